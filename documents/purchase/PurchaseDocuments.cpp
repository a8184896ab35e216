#include "documents/purchase/PurchaseDocuments.h"

#include "documents/framework/VoucherOpener.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"

void InstallPurchaseDocuments() {
    RegisterVoucherEditor(QStringLiteral("TFrmPur_in_multtaxrate"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmPur_in_multtaxrate(ACMD, AVoucherNO);
    });
}

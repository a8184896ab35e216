#include "documents/inventory/InventoryDocuments.h"

#include "documents/framework/VoucherOpener.h"
#include "documents/inventory/TFrmIN.h"

void InstallInventoryDocuments() {
    RegisterVoucherEditor(QStringLiteral("TFrmIN"),
                          [](CMD ACMD, const QString& AVoucherNO) { return new TFrmIN(ACMD, AVoucherNO); });
}

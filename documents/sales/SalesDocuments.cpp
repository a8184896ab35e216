/*
 * Ties the class names of four sales editors to functions that create them, so that an editor can
 * be opened by name. It has to run before one of them is asked for.
 */
#include "documents/sales/SalesDocuments.h"

#include "documents/framework/VoucherOpener.h"
#include "documents/sales/TFrmMultSale_multtaxrate.h"
#include "documents/sales/TFrmOrder_multtaxrate.h"
#include "documents/sales/TFrmQuotation_multtaxrate.h"
#include "documents/sales/TFrmSale_multtaxrate.h"

void InstallSalesDocuments() {
    // The lambda captures nothing and keeps no pointer: every call makes a new editor, which
    // belongs to whoever receives it.
    RegisterVoucherEditor(QStringLiteral("TFrmQuotation_multtaxrate"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmQuotation_multtaxrate(ACMD, AVoucherNO);
    });
    RegisterVoucherEditor(QStringLiteral("TFrmSale_multtaxrate"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmSale_multtaxrate(ACMD, AVoucherNO);
    });
    RegisterVoucherEditor(QStringLiteral("TFrmMultSale_multtaxrate"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmMultSale_multtaxrate(ACMD, AVoucherNO);
    });
    RegisterVoucherEditor(QStringLiteral("TFrmOrder_multtaxrate"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmOrder_multtaxrate(ACMD, AVoucherNO);
    });
}

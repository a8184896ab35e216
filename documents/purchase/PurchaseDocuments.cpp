/*
 * Binds the names of the purchase document editors to functions that create them, so an editor can
 * be opened by name with a command and a voucher number.
 */
#include "documents/purchase/PurchaseDocuments.h"

#include "documents/framework/VoucherOpener.h"
#include "documents/purchase/TFrmPR.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
#include "documents/purchase/TFrmPurchaseOrder_multtaxrate.h"

// Has to run before the first of these editors is requested by name. Each key is plain text equal
// to the class name; the compiler does not check it, so renaming a class leaves the key unchanged.
void InstallPurchaseDocuments() {
    // The function captures nothing and creates a new editor on each call.
    RegisterVoucherEditor(QStringLiteral("TFrmPur_in_multtaxrate"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmPur_in_multtaxrate(ACMD, AVoucherNO);
    });
    RegisterVoucherEditor(QStringLiteral("TFrmPur_in_multbatch_multtaxrate"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmPur_in_multbatch_multtaxrate(ACMD, AVoucherNO);
    });
    RegisterVoucherEditor(QStringLiteral("TFrmMultPur_in_multtaxrate"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmMultPur_in_multtaxrate(ACMD, AVoucherNO);
    });
    RegisterVoucherEditor(QStringLiteral("TFrmMultPur_in_multbatch_multtaxrate"),
                          [](CMD ACMD, const QString& AVoucherNO) {
                              return new TFrmMultPur_in_multbatch_multtaxrate(ACMD, AVoucherNO);
                          });
    RegisterVoucherEditor(QStringLiteral("TFrmPurchaseOrder_multtaxrate"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmPurchaseOrder_multtaxrate(ACMD, AVoucherNO);
    });
    RegisterVoucherEditor(QStringLiteral("TFrmPR"), [](CMD ACMD, const QString& AVoucherNO) {
        return new TFrmPR(ACMD, AVoucherNO);
    });
}

/*
 * Hands the opener one factory per inventory editor, filed under the editor's class name, so that
 * a document can be opened without the opener knowing the classes. It has to run before the first
 * of these documents is opened.
 */
#include "documents/inventory/InventoryDocuments.h"

#include "documents/framework/VoucherOpener.h"
#include "documents/inventory/TFrmIN.h"
#include "documents/inventory/TFrmMove.h"
#include "documents/inventory/TFrmOut.h"
#include "documents/inventory/TFrmOutReq.h"
#include "documents/inventory/TFrmPROD.h"
#include "documents/inventory/TFrmScpgd.h"

namespace {

template <class T>
void Register(const char* AClassName) {
    // Name and type are passed separately, so each call below must pair them correctly.
    RegisterVoucherEditor(QLatin1String(AClassName),
                          [](CMD ACMD, const QString& AVoucherNO) { return new T(ACMD, AVoucherNO); });
}

} // namespace

void InstallInventoryDocuments() {
    Register<TFrmIN>("TFrmIN");
    Register<TFrmIN_multbatch>("TFrmIN_multbatch");
    Register<TFrmMultIN>("TFrmMultIN");
    Register<TFrmMultIN_multbatch>("TFrmMultIN_multbatch");
    Register<TFrmMove>("TFrmMove");
    Register<TFrmMultMove>("TFrmMultMove");
    Register<TFrmOutReq>("TFrmOutReq");
    Register<TFrmPROD>("TFrmPROD");
    Register<TFrmScpgd>("TFrmScpgd");
    Register<TFrmOut>("TFrmOut");
    Register<TFrmMultOut>("TFrmMultOut");
}

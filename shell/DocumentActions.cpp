#include "shell/DocumentActions.h"

#include "documents/framework/VoucherGLForms.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/LocalSettings.h"
#include "shell/ActionRegistry.h"
#include "shell/TFrmNavigate.h"

void RegisterDocumentActions() {
    for (TVoucherType type : VoucherActionTypes()) {
        const QString name = VoucherActionName(type);
        if (!HasVoucherEditor(type)) {
            UnregisterActionTarget(name);
            continue;
        }
        RegisterActionTarget(name, [type] {
            OpenVoucherForm(type, bAutoNewVoucher ? CMD::cmdADD : CMD::cmdNONE, QString(), true);
        });
    }
    // The lists of stored documents open a new window on every choice.
    for (const TVoucherGLDesc& list : VoucherGLDescs()) {
        const TVoucherType type = list.Type;
        RegisterActionTarget(QLatin1String(list.ActionName), [type] { ShowVoucherList(type); });
    }
    // The navigation page's reminder cells open a list preset to the documents they count.
    TFrmNavigate::OpenDocumentList() = [](const QString& AListAction, int AStateItem, int ADateType, int APreset) {
        for (const TVoucherGLDesc& list : VoucherGLDescs())
            if (AListAction == QLatin1String(list.ActionName)) ShowVoucherList(list.Type, AStateItem, ADateType, APreset);
    };
}

#include "shell/DocumentActions.h"

#include "documents/framework/VoucherOpener.h"
#include "foundation/common/LocalSettings.h"
#include "shell/ActionRegistry.h"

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
}

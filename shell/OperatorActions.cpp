#include "shell/OperatorActions.h"

#include "shell/ActionRegistry.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmSetup.h"
#include "shell/TFrmUser.h"
#include "shell/TFrmUserManage.h"

void RegisterOperatorActions() {
    // Every operator may open the operators window: all but the Administrator see their own row.
    RegisterActionTarget("optinfo", [] {
        FrmMain->ShowMDIChild(&TFrmUser::staticMetaObject, [](QWidget* p) { return new TFrmUser(p); });
    });
    RegisterActionTarget("usermanagement",
                         [] { FrmMain->ShowModalForm([](QWidget* p) { return new TFrmUserManage(p); }); });
    RegisterActionTarget("setup", [] { FrmMain->ShowModalForm([](QWidget* p) { return new TFrmSetup(p); }); });
}

// The main window's part in a change of the signed-in operator's rights.

#include "shell/TFrmMain.h"

#include "datamodule/DM.h"
#include "shell/TFrmNavigate.h"
#include "shell/UserRights.h"

void TFrmMain::RightsChanged() {
    auto row = DM->DataFrom(UserRightRowSQL(CurrentUser.ID));
    if (!row->IsEmpty()) DM->AssignRight(*row);
    HideMenu();
    // The navigation page lists what the operator may do now.
    if (TFrmNavigate* page = TFrmNavigate::Instance()) page->LanguageChanged(this);
}

#include "shell/PartnerActions.h"

#include "masterdata/TFrmPartner.h"
#include "shell/ActionRegistry.h"
#include "shell/TFrmMain.h"

void RegisterPartnerActions() {
    // Each list is open once; choosing it again brings it to the front.
    RegisterActionTarget("Gfdw", [] {
        FrmMain->ShowMDIChild(&TFrmGfdw::staticMetaObject, [](QWidget* p) { return new TFrmGfdw(p); });
    });
    RegisterActionTarget("customer", [] {
        FrmMain->ShowMDIChild(&TFrmCustomer::staticMetaObject, [](QWidget* p) { return new TFrmCustomer(p); });
    });
}

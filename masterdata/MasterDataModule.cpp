/*
 * Pairs main-window target names with the class and factory of the list each one opens, and
 * registers the picker and card routines at start-up.
 */
#include "masterdata/MasterDataModule.h"

#include "masterdata/PickerRoutines.h"
#include "masterdata/QuickCards.h"
#include "masterdata/TFrmBmYg.h"
#include "masterdata/TFrmkfhw.h"
#include "masterdata/TFrmwz.h"

const std::vector<TMasterDataTarget>& MasterDataTargets() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<TMasterDataTarget> targets = {
        {QStringLiteral("bmyg"), &TFrmBmYg::staticMetaObject, [](QWidget* p) { return new TFrmBmYg(p); }},
        {QStringLiteral("kfwf"), &TFrmkfhw::staticMetaObject, [](QWidget* p) { return new TFrmkfhw(p); }},
        {QStringLiteral("wzwf"), &TFrmwz::staticMetaObject, [](QWidget* p) { return new TFrmwz(p); }},
    };
    return targets;
}

void InstallMasterData() {
    // The master-data windows register their picker and card routines here as they join the
    // program.
    RegisterPickerRoutines();
    RegisterQuickCards();
}

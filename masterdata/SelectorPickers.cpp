/*
 * Keeps the picker routines in one map under upper-case names, with the category dialog's routine
 * beside it. Both sit in function-local statics that the register and find functions share.
 */
#include "masterdata/SelectorPickers.h"

#include <QHash>

namespace {

// Built on first use, so a routine registered during static initialisation finds the map ready.
QHash<QString, TPickerRoutine>& Pickers() {
    static QHash<QString, TPickerRoutine> pickers;
    return pickers;
}

TSelectCategoryRoutine& SelectCategory() {
    static TSelectCategoryRoutine routine;
    return routine;
}

} // namespace

void RegisterPickerRoutine(const QString& AName, TPickerRoutine ARoutine) {
    if (ARoutine) Pickers().insert(AName.toUpper(), std::move(ARoutine));
    else Pickers().remove(AName.toUpper());
}

TPickerRoutine FindPickerRoutine(const QString& AName) {
    if (AName.isEmpty()) return {};
    return Pickers().value(AName.toUpper());
}

void RegisterSelectCategory(TSelectCategoryRoutine ARoutine) { SelectCategory() = std::move(ARoutine); }

const TSelectCategoryRoutine& SelectCategoryRoutine() { return SelectCategory(); }

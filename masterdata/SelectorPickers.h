#pragma once
// The picker routines that the selector frames' edit buttons and the filter frames' category
// buttons run. The pickers live in the master-data windows, which register their routines
// here by name when they join the program; a button whose routine is not registered is not
// offered.

#include "datamodule/DMCategory.h"

#include <QString>

#include <functional>

class QLineEdit;

// Opens the picker for the edit and writes the chosen value back into it (argument: the edit).
using TPickerRoutine = std::function<void(QLineEdit* AEdit)>;
// The category tree dialog: on OK true with the chosen category's code and caption.
using TSelectCategoryRoutine =
    std::function<bool(TCatgCache& ACache, const QString& AInitCatg, QString& ACatgCode, QString& ACatgName)>;

// An empty routine removes the name.
void RegisterPickerRoutine(const QString& AName, TPickerRoutine ARoutine);
// The routine registered under the name (names compare without regard to case); empty when none.
TPickerRoutine FindPickerRoutine(const QString& AName);

void RegisterSelectCategory(TSelectCategoryRoutine ARoutine);
const TSelectCategoryRoutine& SelectCategoryRoutine();

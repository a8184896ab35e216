#include "foundation/forms/WindowsFacts.h"

#include <QDateTimeEdit>

bool IsWinNT6() { return false; }

bool IsDateTimePickerChecked(const QDateTimeEdit* APicker) {
    return APicker && APicker->dateTime().isValid();
}

/*
 * Gives a fixed platform answer, and reads a picker's tick or date; a null picker counts as
 * unchecked.
 */
#include "foundation/forms/WindowsFacts.h"

#include "foundation/controls/TDBDateTime.h"

#include <QDateTimeEdit>

bool IsWinNT6() { return false; }

bool IsDateTimePickerChecked(const QDateTimeEdit* APicker) {
    if (const auto* p = qobject_cast<const TDBDateTime*>(APicker)) return p->Checked();
    return APicker && APicker->dateTime().isValid();
}

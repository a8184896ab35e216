#pragma once
// Facts of the platform that decide between the system's forms of a question. The idle
// seconds of the screen lock come from platform/os (GetIdleSeconds).

class QDateTimeEdit;

// Windows NT 6 with themes chooses task dialogs; on this platform the answer is always
// no, so every question uses its message-box form.
bool IsWinNT6();
// The picker holds a valid date (its check box is ticked).
bool IsDateTimePickerChecked(const QDateTimeEdit* APicker);

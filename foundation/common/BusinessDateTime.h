#pragma once
// The business date and time in force. The shell sets it at start-up, at sign-in and when the
// operator adjusts it; documents take their default dates from it and numbering uses its date.

#include <QDateTime>

extern QDateTime BusinessDateTime;

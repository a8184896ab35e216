#pragma once
// Starting the update program TarvikUp of the program folder, from the update action, the
// update notice and the sign-in that finds the database older than the program. The caller
// ends the program afterwards, so that the update program can replace its files, but only when
// the update program did start: otherwise the operator is told and keeps working.

#include <QString>

#include <functional>

class QWidget;

// The program folder's update program.
QString UpdateProgramFileName();

// Starts the update program with no parameters; false when it could not be started.
bool StartUpdateProgram();

// Starts it as above; when it could not be started, says so to the operator (over AParent).
bool StartUpdateProgramOrSay(QWidget* AParent);

// Replaces the start (tests record the program instead of starting it); empty restores it.
using TStartProgramHook = std::function<bool(const QString& program)>;
void SetStartUpdateProgramHook(TStartProgramHook hook);

#pragma once
// Starting the update program TarvikUp of the program folder, from the update action, the
// update notice and the sign-in that finds the database older than the program. The caller
// ends the program afterwards, so that the update program can replace its files, but only when
// the update program did start: otherwise the operator is told and keeps working.
//
// Ending the program closes every open window. So the update action first asks the update
// servers whether a release can be had at all and asks the operator; then the windows close
// as an ordinary close closes them (an editor with unsaved changes asks to save, and its Cancel
// stops the update), and only then is the update program started and the program ended.

#include <QString>

#include <functional>

class QWidget;

// The program folder's update program.
QString UpdateProgramFileName();

// Starts the update program with no parameters; false when it could not be started.
bool StartUpdateProgram();

// Starts it as above; when it could not be started, says so to the operator (over AParent).
bool StartUpdateProgramOrSay(QWidget* AParent);

class TFrmMain;

// The update action of the Help menu: looks for the release published on the update servers,
// says so when none can be had or it is not newer than this program, and otherwise asks the
// operator before it installs (InstallUpdate). Nothing closes unless the operator says yes.
void OfferUpdate(TFrmMain* AMain);

// Hands over to the update program for a release already found: closes the open windows as an
// ordinary close does (the update stops when one stays open), starts the update program and
// ends this program without the exit question; a failed start is said and the program goes on.
void InstallUpdate(TFrmMain* AMain);

// Replaces the start (tests record the program instead of starting it); empty restores it.
using TStartProgramHook = std::function<bool(const QString& program)>;
void SetStartUpdateProgramHook(TStartProgramHook hook);

#pragma once
// The standard refusal when the operator lacks a right.

#include <QString>

// Returns AAllowed; when false, first shows "NoRightPlsContactAdmin" in an information box.
bool CheckRight(bool AAllowed);
// Returns AAllowed; when false, sets the message to "NoRightPlsContactAdmin" (no box).
bool CheckRightMsg(bool AAllowed, QString& AMessage);

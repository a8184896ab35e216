#pragma once
// The business clock of the workstation: BusinessDateTime (foundation) follows the system
// clock while DateFollowsClock is set, and otherwise advances one second per tick from the
// moment the operator chose at sign-in.

extern bool DateFollowsClock;

// One tick of the main window's timer.
void TickBusinessClock();

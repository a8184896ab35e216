#pragma once
// The other modules' start-up hooks, run once by the program before its first window: the
// report engine's texts and the list windows' printing (documents), the message boxes'
// captions from the language files (platform/ui), the accounting-period windows with their
// undo (posting), and the master-data windows.

void InitProgramModules();

#pragma once
// The master-data module's start-up hook, run once by the program before its first window:
// the lists, dialogs and pickers of master data register their main-window targets here.

void InstallMasterData();

#pragma once
// Reads the account set's options (foundation/common/DBSettings.h) after sign-in: a row of
// the settings table wins over stock.ini. Errors of the settings query propagate.

void LoadDBSettings();

#pragma once
// The posting context of the running program: the account set's options as the data module
// loaded them at sign-in (LoadDBSettings), the workstation's reminder switch and the signed-in
// operator.

#include "posting/PostingContext.h"

// The account set's number settings and switches, in posting's terms.
TPostingSettings PostingSettingsFromCurrentSettings();

// A context on `Conn` for CurrentUser with those settings; the window layer adds its Ui and
// LotPicker.
TPostingContext PostingContextFromCurrentSettings(tarvik::mysql::TMyConnection& Conn);

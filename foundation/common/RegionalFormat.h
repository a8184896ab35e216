#pragma once
// The workstation's regional formats for texts shown to the operator (never for SQL text,
// which goes through FixedFormatSettings).

#include "foundation/common/FixedFormatSettings.h"

// The default locale's short date and long time, the latter without the time zone the
// toolkit adds to it; DateTimeToStr with these gives what the operator's settings show.
TFormatSettings RegionalFormatSettings();

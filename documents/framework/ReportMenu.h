#pragma once
// Moved down to the list foundation, where master data reaches it too.
#include "foundation/lists/ReportMenu.h"

#include "foundation/forms/TMainFormLink.h"

namespace {
TMainFormLink* gLink = nullptr;
}

void SetMainFormLink(TMainFormLink* ALink) { gLink = ALink; }
TMainFormLink* MainFormLink() { return gLink; }

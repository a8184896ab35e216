/*
 * Keeps one unowned, replaceable link for the process; it stays null until set.
 */
#include "foundation/forms/TMainFormLink.h"

#include <QWidget>

namespace {
TMainFormLink* gLink = nullptr;
}

void SetMainFormLink(TMainFormLink* ALink) { gLink = ALink; }
TMainFormLink* MainFormLink() { return gLink; }

void TMainFormLink::AddMDIChild(QWidget* AForm) { AForm->show(); }

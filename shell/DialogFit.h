#pragma once
// A dialog takes the size its layout asks for and cannot be made smaller than its contents.
// Called before FormCreate (the size it keeps as its design size) and again after it, when the
// texts of the current language are in place.

#include <QWidget>

inline void FitDialogToLayout(QWidget* ADialog) {
    ADialog->setMinimumSize(ADialog->minimumSizeHint());
    ADialog->resize(ADialog->sizeHint().expandedTo(ADialog->minimumSize()));
}

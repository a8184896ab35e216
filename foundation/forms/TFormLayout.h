#pragma once
// The layout file ColWidth.ini of one form: restored when the form is shown and written
// back, only where a value changed, when it closes.

#include <QSize>

class TBaseForm;

class TFormLayout {
public:
    // A dialog opens at its stored size when that is at least what its layout needs, else at
    // its design size; never larger than the screen's available area.
    static void Restore(TBaseForm& AForm);
    static QSize RestoredSize(const QSize& ADesign, const QSize& AMinimum, const QSize& AStored,
                              const QSize& AAvailable);
    // Never fails visibly: a file that cannot be written loses the layout.
    static void Store(TBaseForm& AForm);
};

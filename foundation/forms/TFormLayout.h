#pragma once
// The layout file ColWidth.ini of one form: restored when the form is shown and written
// back, only where a value changed, when it closes.

class TBaseForm;

class TFormLayout {
public:
    static void Restore(TBaseForm& AForm);
    // Never fails visibly: a file that cannot be written loses the layout.
    static void Store(TBaseForm& AForm);
};

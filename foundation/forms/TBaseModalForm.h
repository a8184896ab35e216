#pragma once
// The base of the small modal dialogs: OK, Cancel and Help buttons; Enter moves to the next
// control (not in a memo), Up and Down walk the controls (a combo box keeps its arrows
// until its first or last item).

#include "foundation/forms/TBaseForm.h"

class QPushButton;

class TBaseModalForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TBaseModalForm(QWidget* parent = nullptr);

    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel
    QPushButton* btnHelp;

    // The layout, then the buttons' glyphs.
    void FormShow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The dialog's own handling of a key typed in any of its controls; true swallows it.
    virtual bool FormKeyDown(QWidget* AControl, QKeyEvent* e);
    virtual void btnHelpClick();
};

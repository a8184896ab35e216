#pragma once
// The base of the larger input dialogs: the dialog's controls on PanelClient, the OK,
// Cancel and Help buttons on PanelBottomRight at the bottom; Enter moves to the next
// control except in a memo or a line grid; the arrows keep their own meaning.

#include "foundation/forms/TBaseModalForm.h"

class QWidget;

class TBaseModalInputForm : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TBaseModalInputForm(QWidget* parent = nullptr);

    QWidget* PanelBottom;
    QWidget* PanelBottomRight;
    QWidget* PanelClient;

protected:
    bool FormKeyDown(QWidget* AControl, QKeyEvent* e) override;
};

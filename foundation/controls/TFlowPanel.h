#pragma once
// A panel that lines up the panels placed in it from left to right, wrapping to a new row
// where the width ends, and takes the height its rows need. A panel's position in the line
// is also its tab order; forms keep both, and each panel's visibility, in their layout.

#include <QFrame>

class TFlowLayout;

class TFlowPanel : public QFrame {
    Q_OBJECT
public:
    explicit TFlowPanel(QWidget* parent = nullptr);

    // Appends a panel at the end of the line; the flow panel becomes its parent.
    void AddControl(QWidget* AControl);
    int ControlCount() const;
    QWidget* Controls(int AIndex) const;
    // -1 for a widget that is not placed in this panel.
    int ControlIndex(const QWidget* AControl) const;
    // Moves a panel to that position (clamped to the line); the tab order follows.
    void SetControlIndex(QWidget* AControl, int AIndex);

private:
    void ChainTabOrder();
    TFlowLayout* FLayout;
};

/*
 * Keeps a separate label just above a line edit by placing it again whenever the edit moves,
 * resizes, is shown or gets a new parent, or the caption changes. Being a sibling, the label is
 * not moved or hidden by Qt together with the edit, so the event handlers do it after QLineEdit
 * has handled the event.
 */
#include "foundation/controls/TLabeledEdit.h"

#include <QEvent>
#include <QLabel>

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), FEditLabel(new QLabel(parent)) {
    setProperty("langClass", QStringLiteral("LabeledEdit"));
    FEditLabel->setBuddy(this);
    FEditLabel->hide();
    connect(this, &QObject::objectNameChanged, FEditLabel,
            [this](const QString& name) { FEditLabel->setObjectName(name + QStringLiteral(".EditLabel")); });
}

// The label belongs to the edit even though it sits beside it.
TLabeledEdit::~TLabeledEdit() { delete FEditLabel; }

QString TLabeledEdit::EditLabelCaption() const { return FEditLabel->text(); }

void TLabeledEdit::SetEditLabelCaption(const QString& ACaption) {
    FEditLabel->setText(ACaption);
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel() {
    FEditLabel->adjustSize();
    // Both positions are in the parent's coordinates: an edit at y 50 with a label 15 high puts
    // the label at y 32.
    FEditLabel->move(x(), y() - FEditLabel->height() - 3);
}

void TLabeledEdit::moveEvent(QMoveEvent* e) {
    QLineEdit::moveEvent(e);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    PlaceLabel();
}

void TLabeledEdit::showEvent(QShowEvent* e) {
    QLineEdit::showEvent(e);
    PlaceLabel();
    FEditLabel->show();
}

// The label moves with the edit to its new parent.
void TLabeledEdit::changeEvent(QEvent* e) {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::ParentChange && FEditLabel) {
        FEditLabel->setParent(parentWidget());
        PlaceLabel();
        // setParent hides a widget, so the label has to be shown again when the edit is visible.
        FEditLabel->setVisible(isVisible());
    }
}

void TLabeledEdit::hideEvent(QHideEvent* e) {
    QLineEdit::hideEvent(e);
    FEditLabel->hide();
}

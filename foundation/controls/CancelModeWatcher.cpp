#include "foundation/controls/CancelModeWatcher.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

CancelModeWatcher::CancelModeWatcher(QWidget* AControl, std::function<void()> AOnCancelMode)
    : QObject(AControl), FControl(AControl), FOnCancelMode(std::move(AOnCancelMode)) {
    qApp->installEventFilter(this);
}

CancelModeWatcher::~CancelModeWatcher() { qApp->removeEventFilter(this); }

bool CancelModeWatcher::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the program passes here: only focus losses and presses are looked at.
    if (event->type() != QEvent::FocusOut && event->type() != QEvent::MouseButtonPress) return false;
    if (!watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    const bool inside = target == FControl || FControl->isAncestorOf(target);
    // A press on a control that takes the focus moves the focus before the press arrives;
    // the control still had it when the operator pressed.
    if (event->type() == QEvent::FocusOut && inside &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        FLostFocusToPress = true;
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress) return false;
    const QWidget* focus = QApplication::focusWidget();
    const bool focused = FLostFocusToPress || (focus && (focus == FControl || FControl->isAncestorOf(focus)));
    FLostFocusToPress = false;
    if (focused && !inside && FOnCancelMode) FOnCancelMode();
    return false;
}

#include "foundation/controls/CancelModeWatcher.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

CancelModeWatcher::CancelModeWatcher(QWidget* AControl, std::function<void()> AOnCancelMode)
    : QObject(AControl), FControl(AControl), FOnCancelMode(std::move(AOnCancelMode)) {
    qApp->installEventFilter(this);
}

CancelModeWatcher::~CancelModeWatcher() { qApp->removeEventFilter(this); }

bool CancelModeWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    const QWidget* focus = QApplication::focusWidget();
    const bool focused = focus && (focus == FControl || FControl->isAncestorOf(focus));
    if (focused && target != FControl && !FControl->isAncestorOf(target) && FOnCancelMode) FOnCancelMode();
    return false;
}

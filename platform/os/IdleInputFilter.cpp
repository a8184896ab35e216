/*
 * Measures how long the operator has been idle by restarting a timer on each key or mouse event
 * the application receives. The filter is a direct child of the application object, and both the
 * installer and the reader find it there, so no separate global pointer is kept.
 */
#include "platform/os/IdleInputFilter.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

bool IsOperatorInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

// Started here so that elapsed() has a valid starting point before the first input.
IdleInputFilter::IdleInputFilter(QObject* parent) : QObject(parent) { lastInput_.start(); }

IdleInputFilter* IdleInputFilter::Install(QCoreApplication& app) {
    if (auto* existing = app.findChild<IdleInputFilter*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
    auto* filter = new IdleInputFilter(&app);
    app.installEventFilter(filter);
    return filter;
}

quint32 IdleInputFilter::IdleSeconds() const { return static_cast<quint32>(lastInput_.elapsed() / 1000); }

bool IdleInputFilter::eventFilter(QObject* watched, QEvent* event) {
    if (IsOperatorInput(event->type())) lastInput_.restart();
    // The base class returns false, so input is only observed and still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

quint32 GetIdleSeconds() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return 0;
    const auto* filter = app->findChild<IdleInputFilter*>(QString(), Qt::FindDirectChildrenOnly);
    return filter ? filter->IdleSeconds() : 0;
}

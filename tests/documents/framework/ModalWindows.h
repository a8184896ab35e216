#pragma once
// Window tests answer the modal windows a click opens (message boxes, name input, template
// manager, preview) once they are up.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void OnNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

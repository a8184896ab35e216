#pragma once
// A tab strip that reports double clicks and clicks on its scroll arrows (the main
// window's strip of open windows).

#include <QTabBar>

#include <functional>

class TDblClickTabControl : public QTabBar {
    Q_OBJECT
public:
    explicit TDblClickTabControl(QWidget* parent = nullptr);

    std::function<void(QObject* Sender)> OnDblClick;
    // Before the strip scrolls.
    std::function<void(QObject* Sender)> OnScrollClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

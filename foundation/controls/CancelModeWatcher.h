#pragma once
// Tells a control that the operator pressed the mouse on another window while the control
// had the focus (the moment a drop-down attached to it must close).

#include <QObject>

#include <functional>

class QWidget;

class CancelModeWatcher : public QObject {
    Q_OBJECT
public:
    CancelModeWatcher(QWidget* AControl, std::function<void()> AOnCancelMode);
    ~CancelModeWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FControl;
    std::function<void()> FOnCancelMode;
    bool FLostFocusToPress = false;
};

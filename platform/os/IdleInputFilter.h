#pragma once

// Idle time of the operator: an application-wide event filter notes the last keyboard or
// mouse input, and GetIdleSeconds reads it (the screen lock compares it with its minutes).

#include <QElapsedTimer>
#include <QObject>

class QCoreApplication;

class IdleInputFilter : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once (the application owns it); later calls
    // return the same filter. Idle time counts from the installation until the first input.
    static IdleInputFilter* Install(QCoreApplication& app);

    // Whole seconds since the last keyboard or mouse input.
    quint32 IdleSeconds() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit IdleInputFilter(QObject* parent);
    QElapsedTimer lastInput_;
};

// The idle seconds of the filter installed on the running application; 0 when none is.
quint32 GetIdleSeconds();

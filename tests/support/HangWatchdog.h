#pragma once
// Ends a window test that hangs: a refusal that came back on every focus change would keep the
// window's event loop turning for ever. After the time given the test fails and the binary
// exits, so that the run goes on with the next case.

#include <gtest/gtest.h>

#include <QTimer>

#include <cstdlib>
#include <string>

class HangWatchdog {
public:
    HangWatchdog(const char* AWhat, int AMs = 30000) : FWhat(AWhat) {
        FTimer.setSingleShot(true);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            ADD_FAILURE() << FWhat;
            std::_Exit(1);
        });
        FTimer.start(AMs);
    }

private:
    std::string FWhat;
    QTimer FTimer;
};

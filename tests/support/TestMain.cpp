// main() of every test binary: a Qt application object for the whole run, then GoogleTest.
// Binaries of window tests link the widgets variant (QApplication, offscreen in scripts/test).

#include "foundation/common/LocalTimeZone.h"

#include <gtest/gtest.h>

#ifdef TARVIK_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    // As the program does at start: the local time zone read once, not at every conversion.
    PinLocalTimeZone();
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

// main() of every test binary: a Qt application object for the whole run, then GoogleTest.
// Binaries of window tests link the widgets variant (QApplication, offscreen in scripts/test).

#include <gtest/gtest.h>

#ifdef TARVIK_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

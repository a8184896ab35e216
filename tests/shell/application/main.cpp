// The program's application object for the whole run, then GoogleTest.

#include "shell/TTarvikApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TTarvikApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Checks that a key press or mouse click in the application sets the idle time back to zero.
 */
#include "platform/os/IdleInputFilter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace idle_input_filter_test {

namespace {

// An edit on screen after a little more than a second without input.
class IdleInputFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        IdleInputFilter::Install(*qApp);
        edit.show();
        // Waits past one full second while events are still handled. Without it the idle time
        // would be 0 anyway, and the tests below would pass even if input were ignored.
        QTest::qWait(1100);
        ASSERT_GE(GetIdleSeconds(), 1u);
    }
    QLineEdit edit;
};

} // namespace

TEST(IdleInputFilter, InstallingTwiceGivesTheSameFilter) {
    EXPECT_EQ(IdleInputFilter::Install(*qApp), IdleInputFilter::Install(*qApp));
}

TEST_F(IdleInputFilterTest, KeyPressResetsTheIdleSeconds) {
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(GetIdleSeconds(), 0u);
    EXPECT_EQ(edit.text(), "a");
}

TEST_F(IdleInputFilterTest, MouseClickResetsTheIdleSeconds) {
    QTest::mouseClick(&edit, Qt::LeftButton);
    EXPECT_EQ(GetIdleSeconds(), 0u);
}

} // namespace idle_input_filter_test

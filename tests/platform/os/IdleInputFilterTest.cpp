#include "platform/os/IdleInputFilter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(IdleInputFilter, InstallingTwiceGivesTheSameFilter) {
    EXPECT_EQ(IdleInputFilter::Install(*qApp), IdleInputFilter::Install(*qApp));
}

TEST(IdleInputFilter, KeyPressResetsTheIdleSeconds) {
    IdleInputFilter::Install(*qApp);
    QLineEdit edit;
    edit.show();
    QTest::qWait(1100);
    EXPECT_GE(GetIdleSeconds(), 1u);

    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(GetIdleSeconds(), 0u);
    EXPECT_EQ(edit.text(), "a");
}

TEST(IdleInputFilter, MouseClickResetsTheIdleSeconds) {
    IdleInputFilter::Install(*qApp);
    QLineEdit edit;
    edit.show();
    QTest::qWait(1100);
    EXPECT_GE(GetIdleSeconds(), 1u);

    QTest::mouseClick(&edit, Qt::LeftButton);
    EXPECT_EQ(GetIdleSeconds(), 0u);
}

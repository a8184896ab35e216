// Report-style lists and flow panels keep their layout in ColWidth.ini: list columns hidden
// and shown through the pop-up menu, panels' visibility and position (their tab order).

#include "ProbeForms.h"

#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "tests/support/TempProgramDir.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace list_and_flow_panel_layout_test {

namespace {

// Runs a probe form through open, change and close, then reads ColWidth.ini to see what was kept.
// Session does one such round, and a second Session shows whether a new form takes up the stored
// layout. List columns are switched through the real pop-up menu, while panels are prepared in the
// file or moved by code. Values have to be read after Session returns, because the layout is
// checked as it stands after the close.
class PanelsLayout : public ::testing::Test {
protected:
    void SetUp() override { SetExePath(dir.path()); }
    void TearDown() override { SetExePath(QString()); }

    QString Value(const QString& key) const {
        // The default tells a key that was never written from one stored with a value such as 0.
        return TMemIniFile(dir.file("ColWidth.ini")).ReadString("FrmPanelsProbe", key, "<none>");
    }
    template <typename F> void Session(F act) {
        TFrmPanelsProbe form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        act(form);
        form.close();
    }
    // The operator right-clicks the list and opens the show/hide submenu with the keyboard.
    static QMenu* OpenColumnMenu(TFrmPanelsProbe& f) {
        const QPoint at = f.lvItems->viewport()->mapTo(&f, QPoint(20, 40));
        // Sent to the window rather than to the list, so that the click takes the normal way
        // through the window to the widget under the point.
        QTest::mouseClick(f.windowHandle(), Qt::RightButton, {}, at);
        QMenu* sub = nullptr;
        if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; })) return sub;
        // Down selects the first item of the menu and Right opens its submenu.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        (void)QTest::qWaitFor([&] {
            // Until the submenu opens, the active pop-up is still the outer menu. The submenu is
            // recognised by its three actions, one for each column.
            sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return sub && sub->actions().size() == 3;
        });
        return sub;
    }
    // Walks down to the column's item and presses Enter on it.
    static void ToggleColumn(TFrmPanelsProbe& f, int column) {
        QMenu* sub = OpenColumnMenu(f);
        ASSERT_NE(sub, nullptr);
        // The submenu opens with its first item selected, so column 0 needs no Down and column 1
        // needs one.
        for (int i = 0; i < column; ++i) QTest::keyClick(sub, Qt::Key_Down);
        QTest::keyClick(sub, Qt::Key_Return);
        (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; });
    }
    static QStringList Checks(TFrmPanelsProbe& f) {
        QStringList checks;
        for (int i = 0; i < 3; ++i)
            checks << QString::number(f.lvItems->findChild<QAction*>(QString("lvItems_Columns_%1").arg(i))->isChecked());
        return checks;
    }

    tarvik::test::TempProgramDir dir;
};

} // namespace

TEST_F(PanelsLayout, AListColumnHiddenThroughThePopupMenuComesBackHiddenAndShowsAgainAtWidth100) {
    Session([](TFrmPanelsProbe& f) {
        EXPECT_EQ(Checks(f), QStringList({"1", "1", "1"}));
        ToggleColumn(f, 1);
        EXPECT_TRUE(f.lvItems->isColumnHidden(1));
        EXPECT_EQ(f.lvItems->ColumnWidth(1), 0);
    });
    EXPECT_EQ(Value("lvItems.Columns[1].Width"), "0");
    EXPECT_EQ(Value("lvItems.Columns[0].Width"), "80");

    Session([](TFrmPanelsProbe& f) {
        EXPECT_TRUE(f.lvItems->isColumnHidden(1));
        EXPECT_EQ(Checks(f), QStringList({"1", "0", "1"}));
        ToggleColumn(f, 1);
        EXPECT_FALSE(f.lvItems->isColumnHidden(1));
        // The stored width was 0, so the former width is gone and the column comes back at 100.
        EXPECT_EQ(f.lvItems->ColumnWidth(1), 100);
    });
    EXPECT_EQ(Value("lvItems.Columns[1].Width"), "100");
}

TEST_F(PanelsLayout, FlowPanelsComeBackWithTheirStoredVisibilityAndPositionAndTabInThatOrder) {
    // Written before the form is built. Moving PanelC to 0 pushes PanelA to 1 and PanelB to 2, and
    // the hidden PanelB still keeps its place in the order.
    dir.writeFile("ColWidth.ini", "[FrmPanelsProbe]\nPanelB.Visible=0\nPanelC.TabOrder=0\n");
    Session([](TFrmPanelsProbe& f) {
        EXPECT_EQ(f.PanelTop->Controls(0), f.Panel("PanelC"));
        EXPECT_EQ(f.PanelTop->Controls(1), f.Panel("PanelA"));
        EXPECT_TRUE(f.Panel("PanelB")->isHidden());
        // The order must show on screen as well as in the control list.
        EXPECT_LT(f.Panel("PanelC")->x(), f.Panel("PanelA")->x());
        auto* edit = f.findChild<QLineEdit*>("PanelCEdit");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.findChild<QLineEdit*>("PanelAEdit"));
    });
    EXPECT_EQ(Value("PanelB.Visible"), "0");
    EXPECT_EQ(Value("PanelA.Visible"), "<none>"); // a shown panel counts as stored shown
    EXPECT_EQ(Value("PanelC.TabOrder"), "0");
    EXPECT_EQ(Value("PanelA.TabOrder"), "1");
    EXPECT_EQ(Value("PanelB.TabOrder"), "2");
}

TEST_F(PanelsLayout, AnUnchangedCloseOfListsAndFlowPanelsLeavesTheFileUntouched) {
    // The first round changes the order so that the file exists with real content before its time
    // is set back.
    Session([](TFrmPanelsProbe& f) { f.PanelTop->SetControlIndex(f.Panel("PanelA"), 2); });
    ASSERT_EQ(Value("PanelA.TabOrder"), "2");
    // A day back, so that any rewrite during the next round would show as a newer time.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    {
        QFile file(dir.file("ColWidth.ini"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Also proves that the form really took its layout from the file before closing.
    Session([](TFrmPanelsProbe& f) { EXPECT_EQ(f.PanelTop->Controls(2), f.Panel("PanelA")); });
    // Compared in whole seconds, since a file system may keep times less finely than QDateTime.
    EXPECT_EQ(QFileInfo(dir.file("ColWidth.ini")).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

} // namespace list_and_flow_panel_layout_test

// The handlers every form shares: the history of a combo box and selecting every row of a
// data grid from its pop-up menu.

#include "ProbeForms.h"

#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace shared_handlers_test {

namespace {

// The form is a member, so its constructor, including FormCreate, runs before SetUp sets the
// program folder.
class SharedHandlers : public ::testing::Test {
protected:
    void SetUp() override { SetExePath(dir.path()); }
    // Kept apart from SetUp so that a test can configure the form before it is shown. Keyboard
    // focus needs an active window. A failed assertion here ends only Show, not the calling test.
    void Show() {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override {
        form.close();
        SetExePath(QString());
    }
    tarvik::test::TempProgramDir dir;
    TFrmLayoutProbe form{false};
};

} // namespace

TEST_F(SharedHandlers, LeavingAHistoryBoxAddsANewTrimmedEntryOnce) {
    Show();
    form.BindComboBoxHistory(form.cboAddress);
    struct Case { const char* typed; QStringList items; };
    // The cases build on each other in one box: the first entry is stored trimmed, the repeated
    // and blank ones add nothing, and the new one goes to the end.
    const Case cases[] = {{"  Main Street 1 ", {"Main Street 1"}},
                          {"Main Street 1", {"Main Street 1"}},
                          {"   ", {"Main Street 1"}},
                          {"Harbour Road", {"Main Street 1", "Harbour Road"}}};
    for (const Case& c : cases) {
        form.cboAddress->setFocus();
        // Clears only the edit field and leaves the stored items alone.
        form.cboAddress->clearEditText();
        QTest::keyClicks(form.cboAddress, c.typed);
        // Tab takes the focus away, and leaving the box is what stores the entry.
        QTest::keyClick(form.cboAddress, Qt::Key_Tab);
        QStringList items;
        for (int i = 0; i < form.cboAddress->count(); ++i) items << form.cboAddress->itemText(i);
        EXPECT_EQ(items, c.items) << c.typed;
    }
}

TEST_F(SharedHandlers, SelectAllFromTheGridMenuMarksEveryRowAndGoesToTheFirst) {
    form.DBGrid1->SetMultiSelect(true);
    Show();
    // Starting on the last record makes the later check for record 1 meaningful.
    form.ds.Last();
    const QPoint at = form.DBGrid1->viewport()->mapTo(&form, QPoint(20, 10));
    // Sent to the window rather than the grid, so that Qt treats it as window input and raises the
    // context menu request itself. That is why the point is mapped to form coordinates.
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
    // The entry is recognised by its tag, which does not depend on the language of its text.
    ASSERT_EQ(GetTag(menu->actions().first()), 9);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(form.DBGrid1->SelectedRows().size(), 3);
    EXPECT_EQ(form.ds.RecNo(), 1);
    // The same handler called directly with false clears the selection again.
    form.GridSelectAll(form.DBGrid1, false);
    EXPECT_TRUE(form.DBGrid1->SelectedRows().isEmpty());
}

} // namespace shared_handlers_test

// The balloon tip of an edit: placed at the edit with its texts, gone at the next key, at a
// focus change or after its time-out.

#include "platform/ui/BalloonTip.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace balloon_tip_test {

using namespace tarvik::ui;

namespace {

// The form owns the layout and both edits, so they go with it after each test.
struct Balloon : ::testing::Test {
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form);
        edtPassword = new QLineEdit(&form);
        edtUser = new QLineEdit(&form);
        layout->addWidget(edtUser);
        layout->addWidget(edtPassword);
        form.resize(300, 120);
        form.show();
        form.activateWindow();
        // Keyboard focus takes effect only in an active window, so the tests wait for it here; if
        // it does not come, the assertion ends the set-up and the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edtPassword->setFocus();
    }
    // The active balloon is reached through a free function, not through the fixture, so one left
    // by a failed test would show up in the next.
    void TearDown() override { HideBalloonTip(); }

    QWidget form;
    QLineEdit* edtUser = nullptr;
    QLineEdit* edtPassword = nullptr;
};

// The name is the label's object name, so the balloon has to keep "Title" and "Text" as the names
// of its labels.
QString LabelText(QWidget* balloon, const char* name) { return balloon->findChild<QLabel*>(name)->text(); }

} // namespace

TEST_F(Balloon, AppearsAtTheEditWithTitleAndTextAndGoesAtTheNextKey) {
    ShowEditBalloon(edtPassword, "Error", "Wrong password", TBalloonIcon::Error);
    QWidget* balloon = ActiveBalloonTip();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(LabelText(balloon, "Title"), "Error");
    EXPECT_EQ(LabelText(balloon, "Text"), "Wrong password");
    // The pointer starts at the edit's lower part and the note hangs below it.
    const QRect edit(edtPassword->mapToGlobal(QPoint(0, 0)), edtPassword->size());
    // Both rectangles are in screen coordinates. The point 12 pixels from the note's left, on its
    // top row, must lie inside the edit.
    const QRect note = balloon->frameGeometry();
    EXPECT_TRUE(edit.contains(QPoint(note.left() + 12, note.top()))) << note.topLeft().x() << "," << note.top();
    EXPECT_GT(note.bottom(), edit.bottom());

    // keyClick delivers the event before it returns, so the balloon must be gone at once, without
    // waiting.
    QTest::keyClick(edtPassword, Qt::Key_A);
    EXPECT_EQ(ActiveBalloonTip(), nullptr);
    EXPECT_EQ(edtPassword->text(), "a"); // the key still reaches the edit
}

TEST_F(Balloon, GoesWhenTheFocusLeavesTheEdit) {
    ShowEditBalloon(edtPassword, "Error", "Wrong password", TBalloonIcon::Error);
    ASSERT_NE(ActiveBalloonTip(), nullptr);
    QTest::mouseClick(edtUser, Qt::LeftButton);
    // Sets the focus explicitly so that the change does not depend on the simulated click; it does
    // nothing if the edit already has it.
    edtUser->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(ActiveBalloonTip(), nullptr);
}

TEST_F(Balloon, GoesAfterItsTimeOutAndANewOneReplacesTheOld) {
    // A minute is far longer than the test runs, so this balloon cannot vanish by its own time-out
    // and be mistaken for a replaced one.
    ShowEditBalloon(edtPassword, "", "first", TBalloonIcon::Info, 60000);
    ShowEditBalloon(edtPassword, "", "second", TBalloonIcon::Info, 50);
    QWidget* balloon = ActiveBalloonTip();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(LabelText(balloon, "Text"), "second");
    // isVisibleTo asks whether the label itself is hidden, whatever the state of the balloon
    // around it: an empty title takes no label.
    EXPECT_FALSE(balloon->findChild<QLabel*>("Title")->isVisibleTo(balloon));
    // qWaitFor keeps the event loop running, which the 50 ms time-out needs in order to fire.
    EXPECT_TRUE(QTest::qWaitFor([] { return ActiveBalloonTip() == nullptr; }, 2000));
}

} // namespace balloon_tip_test

// The refusal box, the input dialog and the platform facts.

#include "foundation/forms/CheckRight.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/forms/WindowsFacts.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace rights_and_input_test {

namespace {

// Acts on every modal dialog that opens while `run` runs; returns how many opened.
int WithModal(const std::function<void(QWidget*)>& act, const std::function<void()>& run) {
    // A modal dialog blocks `run` in its own event loop, and the timer keeps firing in that loop,
    // which is how `act` gets its turn. `act` must close the dialog, or `run` never returns.
    int opened = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible() && !w->property("seen").toBool()) {
            // Marked before `act` is called: if `act` lets events run, another tick would
            // otherwise count and handle the same dialog again.
            w->setProperty("seen", true);
            ++opened;
            act(w);
        }
    });
    timer.start(10);
    run();
    return opened;
}

// Points the program folder at a temporary directory for the length of each test.
struct Rights : ::testing::Test {
    void SetUp() override { SetExePath(dir.path()); }
    void TearDown() override { SetExePath(QString()); }
    tarvik::test::TempProgramDir dir;
};

} // namespace

TEST_F(Rights, CheckRightShowsTheRefusalOnceOnlyWhenNotAllowed) {
    const auto close = [](QWidget* w) { static_cast<QDialog*>(w)->accept(); };
    bool result = true;
    EXPECT_EQ(WithModal(close, [&] { result = CheckRight(true); }), 0);
    EXPECT_TRUE(result);
    // The pointer is only compared with null afterwards, because the box may no longer exist once
    // CheckRight has returned.
    QMessageBox* seen = nullptr;
    EXPECT_EQ(WithModal([&](QWidget* w) { seen = qobject_cast<QMessageBox*>(w); close(w); },
                        [&] { result = CheckRight(false); }), 1);
    EXPECT_FALSE(result);
    ASSERT_NE(seen, nullptr);
    QString message;
    // Called outside WithModal, where nothing would close a box, so this variant has to return its
    // answer without opening one.
    EXPECT_FALSE(CheckRightMsg(false, message));
    EXPECT_TRUE(CheckRightMsg(true, message));
}

TEST_F(Rights, InputQueryChangesTheValueOnlyOnOkAndMasksWithThePasswordCharacter) {
    QString value = "old";
    QString shown;
    WithModal([&](QWidget* w) {
                  auto* e = w->findChild<QLineEdit*>("Edit1");
                  QTest::keyClicks(e, "abc");
                  // displayText gives what the operator sees, here the mask characters, while
                  // text() would give the typed letters.
                  shown = e->displayText();
                  static_cast<QDialog*>(w)->reject();
              },
              [&] { EXPECT_FALSE(InputQueryEx("Caption", "Prompt", value, QChar('#'))); });
    EXPECT_EQ(value, "old");
    // The dialog opens in its field with the old value selected: typing replaces it.
    EXPECT_EQ(shown, QString(3, QChar('#')));

    // In the second dialog the letters are dropped: typing 1a2.5x leaves 12.5. The OK button,
    // BitBtn1, hands the text back to `value`.
    WithModal([&](QWidget* w) {
                  auto* e = w->findChild<QLineEdit*>("Edit1");
                  e->clear();
                  QTest::keyClicks(e, "1a2.5x");
                  w->findChild<QPushButton*>("BitBtn1")->click();
              },
              [&] { EXPECT_TRUE(InputQueryEx("Caption", "Qty", value, QChar(), false, true)); });
    EXPECT_EQ(value, "12.5");
}

// The input dialog opens with the cursor in its field: what the operator types at once lands
// there and Enter confirms it.
TEST_F(Rights, TheInputDialogOpensWithTheCursorInItsField) {
    QString value = "old";
    QString focused;
    WithModal(
        [&](QWidget* w) {
            QWidget* focus = w->focusWidget();
            focused = focus ? focus->objectName() : QString();
            // Rejecting here keeps a dialog without focus from blocking the test; the result check
            // then fails instead.
            if (!focus) return static_cast<QDialog*>(w)->reject();
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focus, "sales2024");
            QTest::keyClick(focus, Qt::Key_Return);  // to the OK button
            // Return moves the focus instead of closing the dialog, so the focus widget is asked
            // for again, and Space presses the button it has reached.
            QTest::keyClick(w->focusWidget(), Qt::Key_Space);
        },
        [&] { EXPECT_TRUE(InputQueryEx("New database", "Name", value)); });
    EXPECT_EQ(focused, "Edit1");
    EXPECT_EQ(value, "sales2024");
}

TEST_F(Rights, TheInputDialogsButtonsSpeakTheInterfaceLanguage) {
    for (const auto& [language, ok, cancel] :
         {std::tuple{"ENGLISH", "&OK", "Cancel"}, std::tuple{"CHINESE_SIMPLIFIED", "确定(&O)", "取消(ES&C)"}}) {
        dir.writeFile("Lang/Lang.ini", QStringLiteral("[Default]\nLanguage=%1\n").arg(language).toUtf8());
        // Makes the new Lang.ini count for the next dialog, since strings loaded for the previous
        // language could still be in use.
        InvalidateLanguageStrings();
        QString value = "x", shownOk, shownCancel;
        WithModal(
            [&](QWidget* w) {
                shownOk = w->findChild<QPushButton*>("BitBtn1")->text();
                shownCancel = w->findChild<QPushButton*>("BitBtn2")->text();
                // Cancel ends the dialog, so InputQueryEx must return false in both languages.
                QTest::mouseClick(w->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
            },
            [&] { EXPECT_FALSE(InputQueryEx("Caption", "Prompt", value)); });
        EXPECT_EQ(shownOk, QString::fromUtf8(ok)) << language;
        EXPECT_EQ(shownCancel, QString::fromUtf8(cancel)) << language;
    }
    // Keeps the Chinese strings of the last round from reaching later tests.
    InvalidateLanguageStrings();
}

TEST(WindowsFacts, ThisPlatformIsNeverWindowsNT6) { EXPECT_FALSE(IsWinNT6()); }

} // namespace rights_and_input_test

// The operators window as the Administrator uses it: his own first password, new operators
// with their checks, "select all", copying rights, deleting, and his own rights at once.

#include "OperatorsTestSupport.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"
#include "shell/TFrmPassword.h"
#include "shell/UserRights.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>

namespace operators_test {

namespace {

using namespace shelltest;

// Drives the operators window through its own buttons and fields, then compares the result with
// the user table, the message texts and the signed-in CurrentUser. The class adds nothing to
// OperatorsWindow and only gives the tests their suite name. A typical test opens the window,
// selects a row, edits and saves, and reads the row back with db.scalar or RightValue. Dialogs are
// answered by a handler or a MessageAnswerer set up before the step that raises them, so that
// order has to be kept. ASSERT lines guard what later steps depend on, such as a valid window
// pointer or a finished edit.
class Operators : public OperatorsWindow {};

TEST_F(Operators, AdministratorSetsHisFirstPasswordAndSignsInWithIt) {
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DBEdit1->text(), "Administrator");
    // Starts as true so that the check for false passes only if SetPassWord really wrote to it.
    bool oldFieldShown = true;
    SetPassWord(w, "s3cret", &oldFieldShown);
    EXPECT_FALSE(oldFieldShown);
    // The prefix shows that the column holds an Argon2id hash and not the typed text.
    EXPECT_TRUE(db.scalar("select PassWord from user where UserName='Administrator'")->startsWith("$argon2id$"));
    EXPECT_EQ(w->DBEdit2->text().isEmpty(), false);

    // The screen lock takes the new password.
    bool unlocked = false;
    // The handler is registered before ShowScreenLock, because the dialog must be answered while
    // that call is still running. Visibility is read inside the handler, where the dialog still
    // exists.
    WhenModal<TFrmPassword>([&](TFrmPassword* lock) {
        QTest::keyClicks(lock->edtPassword, "s3cret");
        QTest::keyClick(lock->edtPassword, Qt::Key_Return);
        unlocked = !lock->isVisible();
    });
    FrmMain->ShowScreenLock();
    EXPECT_TRUE(unlocked);

    // A new sign-in refuses the empty password and takes the new one.
    IniWriteString(StockIniFileName(), "style", "lastloginuser", "Administrator");
    QString refused;
    bool signedIn = false;
    // Only the password is typed here, so the operator's name has to come from the lastloginuser
    // setting written above. The first Enter must leave the dialog open with a balloon, or the
    // second attempt would have no field to type into.
    WhenModal<TFrmLogin>([&](TFrmLogin* login) {
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        refused = BalloonTextOn(login->EdtPassWord);
        QTest::keyClicks(login->EdtPassWord, "s3cret");
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        signedIn = !login->isVisible();
    });
    FrmMain->ExecuteAction("Logout");
    EXPECT_EQ(refused, GetLangString("InvalidPassWord"));
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(CurrentUser.UserName, "Administrator");
}

TEST_F(Operators, NewOperatorNeedsANameAndAPasswordAndSelectAllGrantsAllButTheRestrictions) {
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    Click(w, w->ActionNew);
    ASSERT_TRUE(w->Inserting());
    EXPECT_FALSE(w->DBGrid1->isEnabled());
    Click(w, w->ActionSave);
    EXPECT_EQ(BalloonTextOn(w->DBEdit1), GetLangString("NameEmpty"));
    QTest::keyClicks(w->DBEdit1, "u1");
    Click(w, w->ActionSave);
    EXPECT_EQ(BalloonTextOn(w->DBEdit2), GetLangString("shouldsetpasswd"));
    EXPECT_TRUE(w->Inserting());
    // Two saves have been refused by now, first for the missing name and then for the missing
    // password, and neither may leave a row behind.
    EXPECT_FALSE(db.scalar("select ID from user where UserName='u1'").has_value());

    SetPassWord(w, "pw1");
    Tick(w->chkSelectAll);
    Click(w, w->ActionSave);
    ASSERT_FALSE(w->Editing());
    ASSERT_TRUE(db.scalar("select ID from user where UserName='u1'").has_value());
    EXPECT_TRUE(db.scalar("select PassWord from user where UserName='u1'")->startsWith("$argon2id$"));
    // Each right box is expected at 0 if its column is in the cleared list and at 1 otherwise.
    const QStringList cleared = SelectAllClearedColumns();
    for (const TUserRightBox& box : UserRightBoxes()) {
        const QString column = QString::fromLatin1(box.Column);
        EXPECT_EQ(RightValue("u1", column), cleared.contains(column) ? 0 : 1) << box.Column;
    }
    // The loop above takes its expectation from SelectAllClearedColumns. These columns are named
    // outright, so a mistaken change to that list still shows up here.
    for (const char* column : {"No-INV", "NoOffSet", "NoDuplicatePrint", "Invoice", "HideWage"})
        EXPECT_EQ(RightValue("u1", column), 1) << column;
    EXPECT_EQ(RightValue("u1", "LogManage"), 0);
    EXPECT_EQ(RightValue("u1", "HideProhibited"), 0);

    // A name that differs from another only by letter case is refused by the database.
    Click(w, w->ActionNew);
    QTest::keyClicks(w->DBEdit1, "U1");
    SetPassWord(w, "pw");
    // The expected text is made by provoking the same failure directly: U1 is inserted beside u1
    // and the exception goes through ShowDbError. This keeps the server's wording out of the test.
    // Should the insert succeed, the text stays empty and the assertion below stops the test.
    QString expected;
    try {
        TUserRow row;
        row.UserName = "U1";
        tarvik::mysql::TMyQuery q(DM->dmglobal);
        q.ExecSQL(UserInsertSQL(row));
    } catch (const std::exception& e) {
        expected = DM->ShowDbError(e);
    }
    ASSERT_FALSE(expected.isEmpty());
    {
        MessageAnswerer answer;
        Click(w, w->ActionSave);
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts.isEmpty(); }));
        EXPECT_EQ(answer.Texts.first(), expected);
        EXPECT_EQ(answer.Captions.first(), tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Error));
    }
    // A save refused by the database keeps the new record open, so the operator can correct it or
    // undo.
    EXPECT_TRUE(w->Inserting());
    EXPECT_EQ(db.scalar("select count(*) from user where UserName='u1'")->toInt(), 1);
    Click(w, w->ActionUndo);
    EXPECT_FALSE(w->Editing());
}

TEST_F(Operators, CopiedRightsPasteIntoAnotherOperatorButNotHisLimitOrMenuSetting) {
    // Gives u2 values of his own before the paste; the 1 and the 500 must be read back unchanged
    // at the end.
    db.exec("update user set HideProhibited=1, POLimit=500, GoodsInfo=0 where UserName='u2'");
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    SelectUser(w, "Administrator");
    Click(w, w->ActionCopy);
    SelectUser(w, "u2");
    ASSERT_EQ(w->DBEdit1->text(), "u2");
    // The paste goes into a row already being edited, and the checks read the table only after the
    // save.
    Click(w, w->ActionEdit);
    Click(w, w->ActionPaste);
    Click(w, w->ActionSave);
    ASSERT_FALSE(w->Editing());
    for (const TUserRightBox& box : UserRightBoxes())
        EXPECT_EQ(RightValue("u2", box.Column), RightValue("Administrator", box.Column)) << box.Column;
    EXPECT_EQ(RightValue("u2", "HideProhibited"), 1);
    EXPECT_EQ(db.scalar("select POLimit from user where UserName='u2'")->toDouble(), 500.0);
    // The password stays as it was.
    EXPECT_TRUE(VerifyPassWordHash(*db.scalar("select PassWord from user where UserName='u2'"), "pw2"));
}

TEST_F(Operators, TheAdministratorCannotBeDeletedAndADeletedOperatorKeepsHisRightRows) {
    // A row in wr under u2's ID, there to show that deleting the operator leaves it in place.
    db.exec(QStringLiteral("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,0)").arg(U2));
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    SelectUser(w, "Administrator");
    {
        MessageAnswerer answer;
        Click(w, w->ActionDelete);
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts.isEmpty(); }));
        EXPECT_EQ(answer.Texts.first(), GetLangString("AdminCannotBeDeleted"));
    }
    SelectUser(w, "u2");
    {
        // Answering No must keep the row; the same question is answered Yes further down, and only
        // then may u2 be gone.
        MessageAnswerer answer(QMessageBox::No);
        Click(w, w->ActionDelete);
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts.isEmpty(); }));
        EXPECT_EQ(answer.Texts.first(), GetLangString("SureDelete"));
    }
    EXPECT_TRUE(db.scalar("select ID from user where UserName='u2'").has_value());
    {
        MessageAnswerer answer(QMessageBox::Yes);
        Click(w, w->ActionDelete);
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts.isEmpty(); }));
    }
    EXPECT_FALSE(db.scalar("select ID from user where UserName='u2'").has_value());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from wr where ID=%1").arg(U2))->toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from user where UserName='Administrator'")->toInt(), 1);
}

TEST_F(Operators, HisOwnRowAppliesAtOnce) {
    db.exec("update user set HideProhibited=1 where UserName='Administrator'");
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    SelectUser(w, "Administrator");
    // Saved only with a password.
    SetPassWord(w, "s3cret");
    Click(w, w->ActionEdit);
    EXPECT_FALSE(w->DBEdit1->isEnabled());  // the Administrator keeps his name
    QCheckBox* setup = w->findChild<QCheckBox*>("chkSystemSetup");
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->isEnabled());
    ASSERT_TRUE(setup->isChecked());
    // Brings the action up to date before it is read, so that its later disappearance can be put
    // down to the save.
    FrmMain->UpdateActions();
    ASSERT_TRUE(FrmMain->Action("setup")->isVisible());
    w->findChild<QScrollArea*>()->ensureWidgetVisible(setup);
    Tick(setup);
    ASSERT_FALSE(setup->isChecked());
    Click(w, w->ActionSave);
    ASSERT_FALSE(w->Editing());
    EXPECT_EQ(RightValue("Administrator", "SystemSetup"), 0);
    // The save has to change the session in memory as well as the table.
    EXPECT_EQ(CurrentUser.SystemSetup, 0);
    // UpdateActions is not called by the test this time: the save itself must have led to the
    // action being hidden.
    EXPECT_FALSE(FrmMain->Action("setup")->isVisible());
}

TEST_F(Operators, ClosingWithAnEditAsksToSave) {
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    SelectUser(w, "u2");
    Click(w, w->ActionEdit);
    // The typed letter turns the name u2 into u2x, which is what the table is searched for after
    // the Yes.
    QTest::keyClicks(w->DBEdit1, "x");
    {
        MessageAnswerer answer(QMessageBox::Cancel);
        w->close();
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts.isEmpty(); }));
        EXPECT_EQ(answer.Texts.first(), GetLangString("AskSave"));
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Editing());
    // Closing may delete the form. QPointer turns null in that case, so the last check can accept
    // either a deleted or a hidden window without touching a dangling pointer.
    const QPointer<TFrmUser> alive(w);
    {
        MessageAnswerer answer(QMessageBox::Yes);
        w->close();
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts.isEmpty(); }));
    }
    EXPECT_TRUE(db.scalar("select ID from user where UserName='u2x'").has_value());
    EXPECT_TRUE(WaitFor([&] { return alive.isNull() || !alive->isVisible(); }));
}

} // namespace

namespace {

// The sign-in dialog takes the keyboard at once: in the operator box without a remembered
// operator, in the password with one; Enter walks on and signs in.
TEST_F(Operators, TheSignInDialogTakesTheKeyboardAtOnce) {
    // Two rounds: with no remembered name the focus must start in cboUserName, with Administrator
    // remembered it must start in EdtPassWord.
    for (const auto& [last, field] : {std::pair{"", "cboUserName"}, std::pair{"Administrator", "EdtPassWord"}}) {
        IniWriteString(StockIniFileName(), "style", "lastloginuser", last);
        QString focused;
        bool reached = false, signedIn = false;
        WhenModal<TFrmLogin>([&](TFrmLogin* login) {
            // The dialog's own focus: the control that takes the keys once the dialog is active.
            QWidget* focus = login->focusWidget();
            focused = focus ? focus->objectName() : QString();
            // Needed in the first round only, where Enter has to move the focus on to the
            // password; in the second it is there already.
            if (focused == "cboUserName") QTest::keyClick(focus, Qt::Key_Return);
            reached = login->focusWidget() == login->EdtPassWord;
            QTest::keyClick(login->EdtPassWord, Qt::Key_Return);  // the empty password
            signedIn = !login->isVisible();
        });
        FrmMain->ExecuteAction("Logout");
        EXPECT_EQ(focused, field) << last;
        EXPECT_TRUE(reached) << last;
        EXPECT_TRUE(signedIn) << last;
        // In the first round no name was remembered or typed, so the operator box must have
        // offered Administrator by itself.
        EXPECT_EQ(CurrentUser.UserName, "Administrator");
    }
}

} // namespace

} // namespace operators_test

// The operators window for an operator other than the Administrator: his own row only,
// read-only, every write refused when it runs, his own password the one thing he changes;
// also in the window the Administrator left open at the sign-in.

#include "OperatorsTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>

namespace other_operator_test {

namespace {

using namespace shelltest;

// Signs in as u2, an operator who holds SystemSetup but is not the Administrator, and checks what
// the operators window still lets him do. One shared check reads the state of the controls; the
// other calls the write handlers directly and compares the tables user and wr before and after.
// The first test opens the window after the sign-in, the second keeps one that was in the middle
// of an edit. The second check moves the data set to another row and back, so it leaves u2's row
// current for what follows.
class OtherOperator : public OperatorsWindow {
protected:
    // The window shows only u2's row, read-only.
    void ExpectReadOnlyOnHisRow(TFrmUser* w) {
        // The data set still holds the Administrator's row, as the Locate further down shows, so
        // the disabled grid is what keeps a click from reaching it.
        EXPECT_FALSE(w->DBGrid1->isEnabled());
        EXPECT_EQ(w->DBEdit1->text(), "u2");
        // Matters most in the second test, where an edit was under way when the operator changed.
        EXPECT_FALSE(w->Editing());
        for (QAction* a : {w->ActionNew, w->ActionEdit, w->ActionDelete, w->ActionSave, w->ActionUndo, w->ActionCopy,
                           w->ActionPaste})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_FALSE(w->DBEdit1->isEnabled());
        EXPECT_FALSE(w->dbedtPOLimit->isEnabled());
        EXPECT_FALSE(w->chkSelectAll->isEnabled());
        for (QCheckBox* box : w->RightBoxes) EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(w->Button2->isEnabled());
    }

    // Every write handler, run directly, is refused and writes nothing.
    void ExpectEveryWriteRefused(TFrmUser* w) {
        // Whole rows in a fixed order, so that the comparison notices a change in whichever column
        // and does not depend on the order the server returns.
        const auto before = db.rows("select * from user order by ID");
        const auto wrBefore = db.rows("select * from wr order by ID, WarehouseCode");
        // Called as functions because a disabled action would not run its handler, and the refusal
        // inside the handler would go untested.
        const std::vector<std::pair<const char*, std::function<void()>>> handlers = {
            {"New", [w] { w->ActionNewExecute(); }},       {"Edit", [w] { w->ActionEditExecute(); }},
            {"Save", [w] { w->ActionSaveExecute(); }},     {"Delete", [w] { w->ActionDeleteExecute(); }},
            {"Copy", [w] { w->ActionCopyExecute(); }},     {"Paste", [w] { w->ActionPasteExecute(); }},
            {"Add", [w] { w->Button3Click(); }},           {"Modify", [w] { w->Button4Click(); }},
            {"Remove", [w] { w->Button5Click(); }},
        };
        // A fresh answerer for each handler, so the one-element list fails on a missing box as
        // well as on a second one.
        for (const auto& [name, run] : handlers) {
            MessageAnswerer answer;
            run();
            EXPECT_EQ(answer.Texts, QStringList{GetLangString("NoRightPlsContactAdmin")}) << name;
            EXPECT_FALSE(w->Editing()) << name;
        }
        // Another operator's password.
        ASSERT_TRUE(w->Users()->Locate("UserName", {"Administrator"}));
        {
            // The same button is allowed on his own row; here the current row is the
            // Administrator's, so the refusal must come from the row.
            MessageAnswerer answer;
            w->Button2Click();
            EXPECT_EQ(answer.Texts, QStringList{GetLangString("NoRightPlsContactAdmin")});
        }
        EXPECT_EQ(db.rows("select * from user order by ID"), before);
        EXPECT_EQ(db.rows("select * from wr order by ID, WarehouseCode"), wrBefore);
        // Back to u2's row, because the first test goes on to change the password of the current
        // row.
        ASSERT_TRUE(w->Users()->Locate("UserName", {"u2"}));
    }
};

TEST_F(OtherOperator, SeesHisOwnRowReadOnlyAndChangesOnlyHisOwnPassword) {
    // Gives him a warehouse row, so that Modify and Remove have something they could change.
    db.exec(QStringLiteral("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1)").arg(U2));
    SignInAs("u2", "pw2");
    ASSERT_EQ(CurrentUser.UserName, "u2");
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    ExpectReadOnlyOnHisRow(w);
    // Unlike the actions, these buttons take the click and answer it with the refusal.
    for (QPushButton* b : {w->Button3, w->Button4, w->Button5}) {
        MessageAnswerer answer;
        Click(b);
        EXPECT_EQ(answer.Texts, QStringList{GetLangString("NoRightPlsContactAdmin")});
    }
    ExpectEveryWriteRefused(w);

    // Kept to show that the new password does not land in the Administrator's row.
    const QString adminPassWord = *db.scalar("select PassWord from user where UserName='Administrator'");
    // His own password: the old one is asked.
    bool oldAsked = false;
    SetPassWord(w, "new2", &oldAsked, "pw2");
    EXPECT_TRUE(oldAsked);
    EXPECT_TRUE(VerifyPassWordHash(*db.scalar("select PassWord from user where UserName='u2'"), "new2"));
    EXPECT_TRUE(DM->CheckCurrentUserPassWord("new2"));
    EXPECT_EQ(*db.scalar("select PassWord from user where UserName='Administrator'"), adminPassWord);

    // The window never holds a password.
    for (tarvik::data::TDataSet* set : {static_cast<tarvik::data::TDataSet*>(w->Users()),
                                        static_cast<tarvik::data::TDataSet*>(w->WarehouseRights()),
                                        static_cast<tarvik::data::TDataSet*>(w->DepartmentRights())})
        EXPECT_EQ(set->FindField("PassWord"), nullptr);
}

TEST_F(OtherOperator, TheWindowTheAdministratorLeftOpenFollowsTheNextSignIn) {
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    SelectUser(w, "Administrator");
    Click(w, w->ActionEdit);
    ASSERT_TRUE(w->Editing());
    // Becomes null if the sign-in destroys the window, which is checked before w is used again.
    const QPointer<TFrmUser> alive(w);
    SignInAs("u2", "pw2");
    ASSERT_EQ(CurrentUser.UserName, "u2");
    ASSERT_FALSE(alive.isNull());
    ExpectReadOnlyOnHisRow(w);
    ExpectEveryWriteRefused(w);
}

} // namespace

} // namespace other_operator_test

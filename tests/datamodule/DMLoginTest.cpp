/*
 * Checks signing in and the rights that come with it. Login verifies the password, replaces an old
 * plain one by its hash, fills CurrentUser and the form table RightHash, and makes the warehouse
 * and department rights of that operator available. The tests prepare the user, wr and br rows
 * through db, sign in, and then ask dm what the operator may do. The last test takes the rights
 * tables away and expects refusals until they are back.
 */
#include "tests/datamodule/DMTestSupport.h"

#include "datamodule/DMErrors.h"
#include "datamodule/PassWordHash.h"

namespace dm_login_test {

using namespace dmtest;

namespace {

class DMLogin : public DMTest {
protected:
    bool SignIn(const QString& name, const QString& password) {
        // One test signs in several times, so both texts are emptied to keep an earlier message
        // from passing as a new one. A refusal of name or password arrives in error, a database
        // failure in except.
        error.clear();
        except.clear();
        return dm->Login(name, password, error, except);
    }
    QString error, except;
};

TEST_F(DMLogin, LegacyPlainPasswordIsAcceptedOnceAndReplacedByItsHash) {
    // The stored name is "Administrator": the lookup ignores letter case, and CurrentUser.UserName
    // keeps the name as it was typed.
    ASSERT_TRUE(SignIn("administrator", "")) << except.toStdString();
    const QString stored = *db.scalar("select PassWord from user where ID=1");
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_EQ(CurrentUser.PassWord, stored);
    EXPECT_EQ(CurrentUser.UserName, "administrator");
    EXPECT_EQ(CurrentUser.ID, 1);
    EXPECT_TRUE(bLoggedIn);
    // A fresh Argon2 hash would carry a new salt and differ, so the unchanged column below shows
    // that the stored hash was only verified.
    EXPECT_TRUE(SignIn("Administrator", ""));
    EXPECT_EQ(*db.scalar("select PassWord from user where ID=1"), stored);  // verified, not rehashed
    EXPECT_FALSE(SignIn("Administrator", "x"));
    EXPECT_EQ(error, "密码不正确。");
    // The refused sign-in just before has not replaced the current operator, so the check still
    // runs against the Administrator's empty password.
    EXPECT_TRUE(dm->CheckCurrentUserPassWord(""));
    EXPECT_FALSE(dm->CheckCurrentUserPassWord("x"));
}

TEST_F(DMLogin, PasswordDifferingOnlyInCaseIsRefused) {
    // Both stored forms are tried, first the plain text and then its hash. A comparison left to
    // MySQL under a case-insensitive collation would accept "secret" for the plain one.
    db.exec("update user set PassWord='Secret' where ID=1");
    EXPECT_FALSE(SignIn("Administrator", "secret"));
    EXPECT_EQ(error, "密码不正确。");
    EXPECT_EQ(except, "");
    // Only a successful sign-in replaces the plain password; a refused one leaves the row as it
    // was.
    EXPECT_EQ(db.scalar("select PassWord from user where ID=1"), "Secret");
    db.exec("update user set PassWord='" + HashPassWord("Secret") + "' where ID=1");
    EXPECT_FALSE(SignIn("Administrator", "secret"));
    EXPECT_TRUE(SignIn("Administrator", "Secret"));
}

TEST_F(DMLogin, UnknownNameIsRefused) {
    // The quote belongs to the name. Unescaped, it would break the statement and end as a database
    // error in except instead of an unknown name.
    EXPECT_FALSE(SignIn("nobody\"", ""));
    EXPECT_EQ(error, "用户名不存在。");
}

TEST_F(DMLogin, SignInSucceedsWhenTheHashDoesNotFitTheColumn) {
    // An Argon2id hash is far longer than 20 characters, so strict mode refuses to store it. That
    // failure must not block the operator, and the old password keeps working.
    db.exec("alter table user modify PassWord varchar(20) NOT NULL DEFAULT ''; update user set PassWord='old' where ID=1");
    EXPECT_TRUE(SignIn("Administrator", "old")) << except.toStdString();
    EXPECT_EQ(db.scalar("select PassWord from user where ID=1"), "old");
    EXPECT_TRUE(dm->CheckCurrentUserPassWord("old"));
}

TEST_F(DMLogin, UserTableWithoutARightColumnReportsTheDatabaseError) {
    db.exec("alter table user drop column POLimit");
    EXPECT_FALSE(SignIn("Administrator", ""));
    // Nothing the operator typed was wrong, so error stays empty. A caller that shows only error
    // would show nothing here.
    EXPECT_EQ(error, "");
    EXPECT_FALSE(except.isEmpty());
}

TEST_F(DMLogin, RightsFillTheOperatorRecordAndTheFormTable) {
    db.exec("update user set SupplierInfo=1, SupplierInfoRead=1, DraftInBill=0, `No-INV`=1, POLimit=1500.5 where ID=1");
    EXPECT_EQ(dm->RightHash.ValueOf("TFrmGfdw"), -1);  // before the first sign-in
    ASSERT_TRUE(SignIn("Administrator", ""));
    // 2 is reached with both supplier boxes set, 0 is a listed form without the right, and -1 is a
    // form the table does not know. Code that reads these values must keep 0 and -1 apart.
    EXPECT_EQ(dm->RightHash.ValueOf("TFrmGfdw"), 2);
    EXPECT_EQ(dm->RightHash.ValueOf("TFrmIN"), 0);
    EXPECT_EQ(dm->RightHash.ValueOf("TFrmMultIN_multbatch"), 0);
    EXPECT_EQ(dm->RightHash.ValueOf("Tfrmpur_inflhz"), 1);
    EXPECT_EQ(dm->RightHash.ValueOf("TFrmNoSuchForm"), -1);
    // The size is fixed on purpose: a form added to or removed from the table has to change this
    // number too.
    EXPECT_EQ(dm->RightHash.Size(), 102);
    EXPECT_EQ(CurrentUser.No_INV, 1);
    EXPECT_EQ(CurrentUser.DraftInBill, 0);
    EXPECT_DOUBLE_EQ(CurrentUser.poLimit, 1500.5);
    EXPECT_TRUE(dm->OurCompanyCDataSet.Active());
    EXPECT_TRUE(dm->WarehouseCDataSet.Active());
    EXPECT_FALSE(dm->FWzFields.contains("photograph,"));
}

TEST_F(DMLogin, WarehouseAndDepartmentRights) {
    // The clerk is the second user and so gets ID 2, which the wr and br rows use. Warehouse "D
    // has a quote in its code to test the escaping in the lists.
    db.exec("insert into kfm (WarehouseCode, WarehouseName) values ('A','a'),('B','b'),('C','c'),('\"D','d');"
            "insert into bm (DepartmentNO, DepartmentName) values ('01','x'),('02','y');"
            "insert into user (UserName) values ('clerk');"
            "insert into wr (ID, WarehouseCode, `read`, `write`) values (2,'A',1,0),(2,'B',0,1),(2,'\"D',1,1);"
            "insert into br (ID, DepartmentNO, `read`, `write`) values (2,'01',0,0)");
    ASSERT_TRUE(SignIn("Administrator", ""));
    EXPECT_TRUE(dm->HasAllWarehouseRights());
    EXPECT_TRUE(dm->IsWarehouseReadable("C"));
    EXPECT_EQ(dm->GetReadableWarehouseList(false), "\"\\\"D\",\"A\",\"B\",\"C\"");

    ASSERT_TRUE(SignIn("clerk", ""));
    EXPECT_FALSE(dm->HasAllWarehouseRights());
    // The clerk has rows, so only they count: A may be read, B written, "D both, and C, which has
    // no row, neither. Codes are compared exactly, so "a" is not "A".
    EXPECT_TRUE(dm->IsWarehouseReadable("A"));
    EXPECT_FALSE(dm->IsWarehouseWriteable("A"));
    EXPECT_FALSE(dm->IsWarehouseReadable("B"));
    EXPECT_TRUE(dm->IsWarehouseWriteable("B"));
    EXPECT_FALSE(dm->IsWarehouseReadable("C"));
    EXPECT_FALSE(dm->IsWarehouseWriteable("C"));
    EXPECT_FALSE(dm->IsWarehouseReadable("a"));
    EXPECT_EQ(dm->GetReadableWarehouseList(false), "\"\\\"D\",\"A\"");
    EXPECT_EQ(dm->GetWriteableWarehouseList(true), "\"\\\"D\",\"B\"");
    // With no department allowed, the list is one empty text instead of nothing, because in ()
    // without a value is a syntax error.
    EXPECT_EQ(dm->GetReadableDepartmentList(false), "\"\"");
    EXPECT_FALSE(dm->IsDeptWriteable("01"));
    EXPECT_FALSE(dm->HasAllDepartmentRights());

    // Signing in again must drop the clerk's rights completely; C was refused a moment ago.
    ASSERT_TRUE(SignIn("Administrator", ""));
    EXPECT_TRUE(dm->IsWarehouseReadable("C"));
    EXPECT_TRUE(dm->IsDeptWriteable("02"));
}

// Rights that cannot be read (their table renamed on the server) are never "every right": the
// count refuses with the translated error naming the table, a failed load allows nothing, and
// the in-lists read the rights again, refusing while they still cannot be read.
struct TUnreadableRights {
    // Pointers to members let one loop run the same checks on both tables. A row of cases must
    // keep to one family, since Failed and Readable reflect what Load of that same table did.
    const char* Table;
    bool (TDM::*HasAll)();
    void (TDM::*Load)();
    bool (TDM::*Readable)(const QString&);
    QString (TDM::*List)(bool);
    bool TDM::*Failed;
};

TEST_F(DMLogin, RightsThatCannotBeReadAllowNothing) {
    db.exec("insert into kfm (WarehouseCode, WarehouseName) values ('A','a'),('B','b');"
            "insert into bm (DepartmentNO, DepartmentName) values ('A','x'),('B','y');"
            "insert into user (UserName) values ('clerk');"
            "insert into wr (ID, WarehouseCode, `read`, `write`) values (2,'A',1,1);"
            "insert into br (ID, DepartmentNO, `read`, `write`) values (2,'A',1,1)");
    ASSERT_TRUE(SignIn("clerk", "")) << except.toStdString();
    const TUnreadableRights cases[] = {
        {"wr", &TDM::HasAllWarehouseRights, &TDM::LoadWarehouseRights, &TDM::IsWarehouseReadable,
         &TDM::GetReadableWarehouseList, &TDM::WarehouseRightsFailed},
        {"br", &TDM::HasAllDepartmentRights, &TDM::LoadDeptRights, &TDM::IsDeptReadable,
         &TDM::GetReadableDepartmentList, &TDM::DeptRightsFailed},
    };
    // The part before %s is the program's own wording; the server's message follows it. If that
    // part were empty, startsWith would accept any text, hence the assertion below.
    const QString refusal = GetLangString("RightsReadFailed").section("%s", 0, 0);
    ASSERT_FALSE(refusal.isEmpty());
    TDM& d = *dm;
    for (const TUnreadableRights& c : cases) {
        SCOPED_TRACE(c.Table);
        ASSERT_FALSE((d.*c.HasAll)());
        // Renaming keeps the rows, so the same rights can come back at the end of the round.
        db.exec(QString("rename table %1 to %1_kept").arg(c.Table));
        QString said;
        try {
            (d.*c.HasAll)();
            ADD_FAILURE() << "answered without its rows";
        } catch (const EReadRefused& e) {
            said = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(said.startsWith(refusal)) << said.toStdString();
        EXPECT_TRUE(said.contains(QString(".%1'").arg(c.Table))) << "the server's error names the table\n"
                                                                  << said.toStdString();
        // A was readable until now. After the failed load it is refused as well, so rows read
        // earlier do not stay in force.
        EXPECT_ANY_THROW((d.*c.Load)());
        EXPECT_TRUE(d.*c.Failed);
        EXPECT_FALSE((d.*c.Readable)("A")) << "a failed load is no empty list of rows";
        EXPECT_FALSE((d.*c.Readable)("B"));
        EXPECT_ANY_THROW((d.*c.List)(false));
        db.exec(QString("rename table %1_kept to %1").arg(c.Table));
        // This call reads the rights again and clears the flag; the Readable answers below rest on
        // that new load. B stays refused because the clerk's only row is for A.
        EXPECT_EQ((d.*c.List)(false), "\"A\"");
        EXPECT_FALSE(d.*c.Failed);
        EXPECT_TRUE((d.*c.Readable)("A"));
        EXPECT_FALSE((d.*c.Readable)("B"));
    }
}

} // namespace

} // namespace dm_login_test

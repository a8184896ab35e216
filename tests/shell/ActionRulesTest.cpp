// The update rule of the actions over operator profiles, and the period checks before the
// month-end windows open.

#include "shell/ActionRegistry.h"
#include "datamodule/IsAdministrator.h"
#include "posting/PeriodCheck.h"
#include "shell/PeriodServices.h"
#include "tests/support/ShellTestSupport.h"
#include "platform/mysql/MyConnection.h"

#include <QLocale>

namespace action_rules_test {

namespace {

using namespace shelltest;

// Checks which actions and top menus an operator sees and may use, and which month-end windows
// open in which state of the period table. The rule tests build RecUSER records in memory and pass
// them to ActionState and TopMenuVisible, with no database involved. The PeriodChecks fixture
// instead connects to a test database, and its one test moves the pdate table forward step by
// step, so its checks depend on the statements run before them.
RecUSER Administrator() {
    RecUSER u;
    u.UserName = "ADMINISTRATOR";  // the name is compared without regard to case
    // The rights are set through the member pointers of UserRightColumns, so a right added to that
    // table is granted here without a change.
    for (const TUserRightColumn& r : UserRightColumns()) u.*r.Field = 1;
    u.HideProhibited = 0;
    return u;
}

// Selling detail and the supplier read right only; entries without a right are hidden.
RecUSER ClerkHiding() {
    RecUSER u;
    u.UserName = "clerk";
    u.SellingDetail = 1;
    u.SupplierInfoRead = 1;
    u.HideProhibited = 1;
    return u;
}

// Differs from ClerkHiding in HideProhibited alone, so a different result between the two clerks
// comes from that flag.
RecUSER ClerkShowing() {
    RecUSER u = ClerkHiding();
    u.HideProhibited = 0;
    return u;
}

struct Expect {
    const char* action;
    TActionState admin, hiding, showing;
};

// The first value is Visible, the second Enabled: Grey is shown but cannot be used.
constexpr TActionState On{true, true}, Grey{true, false}, Hidden{false, false};

// Each row is tried with three profiles. For "customer", which the clerk has no right to, that
// gives Hidden when HideProhibited is 1 and Grey when it is 0.
TEST(ActionRules, VisibilityAndEnablingFollowTheRightsOfEachProfile) {
    const Expect table[] = {
        {"Gfdw", On, On, On},                        // read right enables the list
        {"customer", On, Hidden, Grey},
        {"xsckmx", On, On, On},
        {"xsckhz", On, Hidden, Grey},
        {"setup", On, Hidden, Grey},
        {"uncarryover", On, Hidden, Grey},           // Administrator only
        {"usermanagement", On, Hidden, Grey},
        {"nav_xsfx", On, On, On},                    // its top menu shows for selling detail
        {"nav_cgfx", On, {false, true}, On},         // hidden with its menu, still enabled
        {"exp", On, On, On},                         // no right
        {"About", On, On, On},
        {"exitsystem", On, On, On},
    };
    for (const Expect& e : table) {
        const TActionDesc* d = FindActionDesc(e.action);
        // An action name missing from the registry ends the test here, before d is dereferenced.
        ASSERT_NE(d, nullptr) << e.action;
        const std::pair<RecUSER, TActionState> cases[] = {
            {Administrator(), e.admin}, {ClerkHiding(), e.hiding}, {ClerkShowing(), e.showing}};
        for (const auto& [user, want] : cases) {
            const TActionState s = ActionState(*d, user);
            // Both clerks have the same user name, so the message adds the hide flag to tell them
            // apart.
            EXPECT_EQ(s.Visible, want.Visible) << e.action << " for " << user.UserName.toStdString()
                                               << " hide=" << int(user.HideProhibited);
            EXPECT_EQ(s.Enabled, want.Enabled) << e.action << " for " << user.UserName.toStdString()
                                               << " hide=" << int(user.HideProhibited);
        }
    }
}

// The cgfx menu is tried with both clerks: their rights are equal, so only HideProhibited decides
// whether it shows.
TEST(ActionRules, TopMenusShowForAnyOfTheirRightsOrWhenNothingIsHidden) {
    EXPECT_TRUE(TopMenuVisible(TMenuGroup::xsfx, ClerkHiding()));
    EXPECT_FALSE(TopMenuVisible(TMenuGroup::cgfx, ClerkHiding()));
    EXPECT_TRUE(TopMenuVisible(TMenuGroup::cgfx, ClerkShowing()));
    EXPECT_TRUE(TopMenuVisible(TMenuGroup::jczlsz, ClerkHiding()));
    EXPECT_TRUE(TopMenuVisible(TMenuGroup::help, ClerkHiding()));
}

// An operator who hides what he may not use and holds the right of one menu item alone still
// finds the top menu that holds the item, for every item of every right-guarded top menu.
TEST(ActionRules, ATopMenuShowsForTheRightOfEachOfItsItems) {
    for (const TActionDesc& d : MainActionTable()) {
        // The empty check also protects the call of Rights.front() below, which is undefined on an
        // empty container.
        if (d.Rights.empty() || d.Menu == TMenuGroup::None || d.Menu == TMenuGroup::jczlsz) continue;
        RecUSER u;
        u.UserName = "clerk";
        u.HideProhibited = 1;
        // Only the first right listed for the action is granted. The call to front() binds tighter
        // than .*, so it yields the member pointer that is then applied to u.
        u.*d.Rights.front() = 1;
        EXPECT_TRUE(TopMenuVisible(d.Menu, u)) << d.Name.toStdString();
        EXPECT_TRUE(ActionState(d, u).Visible) << d.Name.toStdString();
        EXPECT_TRUE(ActionState(d, u).Enabled) << d.Name.toStdString();
    }
}

TEST(ActionRules, AdministratorIsRecognisedWithoutRegardToCase) {
    for (const char* name : {"Administrator", "administrator", "ADMINISTRATOR"}) EXPECT_TRUE(IsAdministrator(name));
    // The whole name has to match; a longer name or a shortened one is not enough.
    for (const char* name : {"Administrator2", "admin", ""}) EXPECT_FALSE(IsAdministrator(name));
}

// The order of the members matters: dir takes the database name from db, so db comes first.
// Destruction runs in reverse, so the connection goes before the database does.
class PeriodChecks : public ProgramFolderTest {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    tarvik::mysql::TMyConnection conn;
    void SetUp() override {
        UseFolder(dir);
        conn.Open(ServerParamsFor(db.name()));
    }
    // Folds the result into one string, "open" or the refusal message, so each expectation also
    // pins down the reason for a refusal.
    QString Check(TPeriodCheck c, const QDateTime& business) {
        QString message;
        return CheckPeriodBeforeOpen(conn, c, business, message) ? QString("open") : message;
    }
};

// The period passes through four states: no period at all, April opened, stock-taking begun, and
// stock-taking finished.
TEST_F(PeriodChecks, MonthEndWindowsOpenOnlyInTheRightPeriodState) {
    const QDateTime april(QDate(2024, 4, 15), QTime(10, 0));
    const QDateTime may(QDate(2024, 5, 3), QTime(9, 30));
    const QDateTime march(QDate(2024, 3, 1), QTime(9, 30));
    EXPECT_EQ(Check(TPeriodCheck::StockTakeOpen, april), GetLangString("NotMakedBill"));
    EXPECT_EQ(Check(TPeriodCheck::BooksOpened, april), GetLangString("NotMakedBill"));
    EXPECT_EQ(posting::GetCurrentQJ(conn), "N/A");

    // With two periods present the later one, 2024/4, is the current one.
    db.exec("insert into pdate (System_Year,System_Month) values (2024,3),(2024,4)");
    EXPECT_EQ(posting::GetCurrentQJ(conn), "2024/4");
    // The period ends at the last millisecond of its month. The text is built with the
    // workstation's locale, as the message is, so the test does not depend on one date format.
    const QString lastOfApril = QLocale().toString(QDateTime(QDate(2024, 4, 30), QTime(23, 59, 59, 999)),
                                                   QLocale::ShortFormat);
    const QString dateError = GetLangString("dateerror");
    QString expected = dateError;
    // Each replacement uses up the first "%s" left, so the order is fixed: business date, current
    // period, end of that period.
    expected.replace(expected.indexOf("%s"), 2, QLocale().toString(may, QLocale::ShortFormat));
    expected.replace(expected.indexOf("%s"), 2, "2024/4");
    expected.replace(expected.indexOf("%s"), 2, lastOfApril);
    EXPECT_EQ(Check(TPeriodCheck::CarryOver, may), expected);
    // 1 March lies before the current period April, so this is refused for a different reason than
    // 3 May, which lies after it.
    EXPECT_EQ(Check(TPeriodCheck::StockTakeOpen, march), GetLangString("IsOverStockTakeAndCarryover"));
    EXPECT_EQ(Check(TPeriodCheck::StockTakeOpen, april), GetLangString("StockTakeBillNotExist"));
    EXPECT_EQ(Check(TPeriodCheck::StockTakeExists, april), GetLangString("StockTakeBillNotExist"));
    // Carrying over needs no stock-taking; only one that has begun and not finished blocks it, as
    // the next step shows.
    EXPECT_EQ(Check(TPeriodCheck::CarryOver, april), "open");
    EXPECT_EQ(Check(TPeriodCheck::BooksOpened, april), "open");

    // StocktakingDate set while KeepingAccountDate is not means that stock-taking is under way.
    db.exec("update pdate set StocktakingDate=\"2024-04-30 18:00:00\" where System_Month=4");
    EXPECT_EQ(Check(TPeriodCheck::StockTakeOpen, april), "open");
    EXPECT_EQ(Check(TPeriodCheck::CarryOver, april), GetLangString("InStockTaking"));
    EXPECT_EQ(Check(TPeriodCheck::StockTakeExists, april), "open");

    // With both dates set the stock-taking is over: it cannot be opened again, and the carry-over
    // is free once more.
    db.exec("update pdate set KeepingAccountDate=\"2024-04-30 19:00:00\" where System_Month=4");
    EXPECT_EQ(Check(TPeriodCheck::StockTakeOpen, april), GetLangString("IsOverStockTake"));
    EXPECT_EQ(Check(TPeriodCheck::CarryOver, april), "open");
}

} // namespace

} // namespace action_rules_test

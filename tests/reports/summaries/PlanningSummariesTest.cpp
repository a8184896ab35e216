// The requisition, production order, out request and job-assignment summaries over documents
// saved by the writers and posted by the dispatcher: each dialog from its menu with its
// defaults, every grouping of each member, the time limit, the out request's customer mask,
// and the job-assignment totals and shares.

#include "tests/reports/planning/PlanningReportFixture.h"
#include "tests/reports/summaries/SummaryRuns.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace planning_summaries_test {

using namespace planningreports;
using namespace summaryruns;

namespace {

class PlanningSummaries : public PlanningReports {
protected:
    void SetUp() override {
        PlanningReports::SetUp();
        SeedRequisitions();
        SeedProductionOrders();
        SeedOutRequests();
        SaveJobAssignment("JA1", {{"A", 5, "E1", 8, 10, 2, 15}, {"A", 1, "E2", 6, 10, 0, 0}});
        PostNow("JA1", vtSCPGD);
    }
};

TEST_F(PlanningSummaries, EachDialogOpensFromItsMenuWithItsDefaults) {
    struct Case {
        const char* menu;
        const char* action;
        QList<int> sums;
        int groups, sumCount;
    };
    for (const Case& c : {Case{"cgfx", "cgsqflhz", {0}, 19, 1}, Case{"scfx", "scdhflhz", {0}, 17, 8},
                          Case{"kcsjfx", "cksqflhz", {0}, 17, 8}, Case{"scfx", "scpgflhz", {0, 1, 2, 3, 4, 5, 6}, 5, 7}}) {
        SCOPED_TRACE(c.action);
        RunSummaryDialog(c.menu, c.action, [&](TSummaryDialog* d) {
            EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstSumFields), c.sums);
            EXPECT_EQ(d->chklstGroupFields->count(), c.groups);
            EXPECT_EQ(d->chklstSumFields->count(), c.sumCount);
            EXPECT_EQ(d->ComboBox1->currentIndex(), 0);
        });
    }
}

TEST_F(PlanningSummaries, RequisitionDeliversEveryColumnForEveryGrouping) { RunMemberTable(TFrmPRFLHZ::Member()); }
TEST_F(PlanningSummaries, ProductionOrderDeliversEveryColumnForEveryGrouping) { RunMemberTable(TFrmPRODFLHZ::Member()); }
TEST_F(PlanningSummaries, OutRequestDeliversEveryColumnForEveryGrouping) { RunMemberTable(TFrmOutReqFLHZ::Member()); }
TEST_F(PlanningSummaries, JobAssignmentDeliversEveryColumnForEveryGrouping) { RunMemberTable(TFrmSCPGFLHZ::Member()); }

// An operator limited to department D1: each planning summary opened from its menu and grouped
// shows D1's documents (Ann's requisition, D1's production order, out request and assignment)
// and none of D2's (Bob's requisition, D2's order and request, D2's assignment of goods Q"1).
// Before, every summary counted D2's documents too.
TEST_F(PlanningSummaries, EachSummaryKeepsTheRowsOfTheOperatorsDepartment) {
    SaveJobAssignment("JA11", {{"A", 5, "E1", 8, 10}}, "D1");
    SaveJobAssignment("JA12", {{"Q\"1", 1, "E2", 4, 10}}, "D2");
    PostNow("JA11", vtSCPGD);
    PostNow("JA12", vtSCPGD);
    ReadableDepartmentsOnly({"D1"});
    ExpectOwnSummaryRowsOnly({
        {"cgfx", "cgsqflhz", 0, "VoucherNO", "PR1", "PR2"},
        {"scfx", "scdhflhz", 0, "VoucherNO", "MO1", "MO3"},
        {"kcsjfx", "cksqflhz", 0, "VoucherNO", "R1", "R2"},
        {"scfx", "scpgflhz", 4, "PartNumber", "A", "Q\"1"},
    });
}

// The requisition sums its quantity whatever is ticked; OK still wants a ticked sum.
TEST_F(PlanningSummaries, TheRequisitionSumsTheQuantityWhateverIsTicked) {
    auto* v = OpenSummaryView(TFrmPRFLHZ::Member(), {2}, {});
    ASSERT_NE(v, nullptr);
    // PR1 (A 3 and 2) and PR2 (Q"1 4) are posted; PR3 is not, and the frame shows every state.
    EXPECT_TRUE(v->Query1.SQL.contains("sum(Quantity) as Quantity"));
    QStringList rows = ShownRows(v, {"PartNumber"});
    EXPECT_TRUE(rows.contains("A")) << rows.join(',').toStdString();
    RunSummaryDialog("cgfx", "cgsqflhz", [&](TSummaryDialog* d) {
        TickItems(d->chklstGroupFields, {2});
        QListWidgetItem* quantity = d->chklstSumFields->item(0);
        QTest::mouseClick(d->chklstSumFields->viewport(), Qt::LeftButton, {},
                          d->chklstSumFields->visualItemRect(quantity).center());
        QTest::keyClick(d->chklstSumFields, Qt::Key_Space);
        ASSERT_EQ(quantity->checkState(), Qt::Unchecked);
        MessageAnswerer answers;
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }, 5000));
        EXPECT_EQ(answers.Texts, QStringList{GetLangString("plsselsumfields")});
        EXPECT_TRUE(d->isVisible());
    });
}

// Production orders and out requests grouped by their time limit show it.
TEST_F(PlanningSummaries, ProductionOrdersAndOutRequestsGroupedByTimeLimitShowIt) {
    for (const TSummaryMember* m : {&TFrmPRODFLHZ::Member(), &TFrmOutReqFLHZ::Member()}) {
        auto* v = OpenSummaryView(*m, {11}, {0});
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(ShownColumns(v), QStringList({"Quantity", "TimeLimit"}));
        EXPECT_GE(v->Query1.RecordCount(), 2);
        for (const QString& r : ShownRows(v, {"TimeLimit"})) EXPECT_FALSE(r.isEmpty());
        v->close();
    }
}

TEST_F(PlanningSummaries, TheOutRequestMasksAnotherOwnersCustomer) {
    CurrentUser.ViewSelfCustomer = 1;
    auto* v = OpenSummaryView(TFrmOutReqFLHZ::Member(), {3}, {0});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(ShownRows(v, {"CustomerNO", "customerName"}), QStringList({"C\"1|***", "C2|Own works", "|"}));
}

// W1 (E1) 8 h with wage 80 and 2 overtime hours with 30, W2 (E2) 6 h with 60.
TEST_F(PlanningSummaries, JobAssignmentsByWorkerShowTotalsAndShares) {
    const TSummaryMember& M = TFrmSCPGFLHZ::Member();
    auto* v = OpenSummaryView(M, {3}, {0, 1, 2, 3, 4, 5, 6});
    ASSERT_NE(v, nullptr);
    const QStringList fields = {"ProdEE", "SubTotalHours", "SubTotalWage", "HoursRate", "WageRate"};
    EXPECT_EQ(ShownRows(v, fields), QStringList({"E1|10.00|110.00|62.50|64.71", "E2|6.00|60.00|37.50|35.29"}));
    EXPECT_TRUE(ShownColumns(v).contains("SubTotalHours"));
    // Overtime hours unticked: E1's total still holds them.
    auto* u = OpenSummaryView(M, {3}, {0, 1, 2, 4, 5, 6});
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(ShownRows(u, {"ProdEE", "SubTotalHours", "SubTotalWage"}), QStringList({"E1|10.00|110.00", "E2|6.00|60.00"}));
    EXPECT_EQ(TotalText(u, "SubTotalHours").remove(','), "16.00");
    // Wages hidden: every wage column and the wage share masked, hours and the piecework wage shown.
    CurrentUser.HideWage = 1;
    auto* h = OpenSummaryView(M, {3}, {0, 1, 2, 3, 4, 5, 6});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ShownRows(h, {"ProdEE", "RegularWage", "OverTimeWage", "SubTotalWage", "WageRate", "HoursRate"}),
              QStringList({"E1|*****|*****|*****|*****|62.50", "E2|*****|*****|*****|*****|37.50"}));
    // The piecework wage is no "Wage" column: shown (blank, as every 0).
    EXPECT_EQ(ShownRows(h, {"InAmount", "ManHours"}), QStringList({"|6.00", "|8.00"}));
    EXPECT_EQ(TotalText(h, "SubTotalWage"), "");
}

// A line whose code names a process, not goods, stays in the summary with an empty name.
TEST_F(PlanningSummaries, AProcessLineStaysWithAnEmptyName) {
    // A process code is no goods code: the line keeps it past the goods key.
    db.exec("set foreign_key_checks=0; update scpgd set PartNumber='PROC1' where VoucherNO='JA1' and No=2; "
            "set foreign_key_checks=1");
    auto* v = OpenSummaryView(TFrmSCPGFLHZ::Member(), {4}, {1});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(ShownRows(v, {"PartNumber", "GoodsName", "ManHours"}), QStringList({"A|Bolt|8.00", "PROC1||6.00"}));
}

TEST_F(PlanningSummaries, TheViewsPrintWithTheirTemplatesInBothLanguages) {
    QTemporaryDir out;
    PrintViewsInBothLanguages(
        {{&TFrmPRFLHZ::Member(), {2}}, {&TFrmPRODFLHZ::Member(), {4}}, {&TFrmOutReqFLHZ::Member(), {4}}, {&TFrmSCPGFLHZ::Member(), {3}}},
        [this](const char* ALanguage, const QString& ASection) { UseShippedTemplate(ALanguage, ASection); },
        [](TBaseDataViewForm* v, const QString& APdf) { return PrintedText(v, APdf); }, out.path());
}

}  // namespace

} // namespace planning_summaries_test

// The job assignment detail and the summary by employee over saved and posted assignments and
// the stock-ins drawn from them: states by the assignment's totals, hours and wages per line and
// per employee, wages hidden under HideWage, and the department tree.

#include "PlanningReportFixture.h"

#include <QAction>
#include <QTreeWidget>

namespace job_assignment_report_test {

using namespace planningreports;

namespace {

// The order is that of the expected summary rows, where InAmount follows the department name and
// SubTotalWage ends the row. The same names are looked up in the detail's dataset, so a field
// added here must exist in both reports.
const QStringList kFigures = {"InAmount",      "ManHours",     "RegularWage", "ManExtraHours",
                              "OverTimeWage",  "SubTotalHours", "SubTotalWage"};

// Looks only one level down and compares the text of column 0 exactly, so a department below
// another must be searched for from its parent. Gives nullptr when no child has that text.
QTreeWidgetItem* Child(QTreeWidgetItem* node, const QString& text) {
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text) return node->child(i);
    return nullptr;
}

TEST_F(PlanningReports, JobAssignmentDetailListsOneAssignmentPerStateByItsTotals) {
    SeedJobAssignments();
    TFrmShowScpgMX* f = OpenPlanning<TFrmShowScpgMX>("scpgmx");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkHideOffset->isVisible());
    EXPECT_NE(f->findChild<QAction*>("N1"), nullptr);
    // JA4 must be closed before the states are searched: like JA1 and JA5 it has no stock-in, and
    // only its closing sets it apart as the single row of state 6.
    CloseFromDetail(f, vtSCPGD, "JA4");
    const struct {
        int State;
        QStringList Lines;
    } cases[] = {{3, {"JA1|1", "JA1|2", "JA5|1"}}, {4, {"JA2|1"}}, {5, {"JA3|1"}}, {6, {"JA4|1"}}};
    // InState searches again for each state, so the SQL checked in the loop belongs to the search
    // just made. JA2 has 2 of its 4 stocked in and JA3 all 3, which puts them into states 4 and 5.
    for (const auto& c : cases) {
        EXPECT_EQ(InState(f, c.State, {"VoucherNO", "NO"}), c.Lines) << "state " << c.State;
        EXPECT_TRUE(f->Query1.SQL.contains("pghz.`offset`")) << f->Query1.SQL.toStdString();
    }
}

TEST_F(PlanningReports, HoursAndWagesAddUpPerLineAndPerEmployeeAndHideUnderHideWage) {
    SeedJobAssignments();
    TFrmShowScpgMX* f = OpenPlanning<TFrmShowScpgMX>("scpgmx");
    ASSERT_NE(f, nullptr);
    // 8 regular hours at 10 and 2 overtime hours at 15.
    const int line = RowOf(f, "VoucherNO", "JA1");
    {
        tarvik::data::TDataSet* ds = f->DataSource1();
        // The record scope lives only in this inner block, so it has ended before Rows walks
        // through the same dataset.
        const tarvik::data::TDataSet::TRecordScope s(*ds, line);
        EXPECT_EQ(ds->FieldByName("ProdEE").AsString(), "E1");
        EXPECT_EQ(ds->FieldByName("RegularWage").DisplayText(), "80.00");
        EXPECT_EQ(ds->FieldByName("OverTimeWage").DisplayText(), "30.00");
        EXPECT_EQ(ds->FieldByName("SubTotalHours").DisplayText(), "10.00");
        EXPECT_EQ(ds->FieldByName("SubTotalWage").DisplayText(), "110.00");
        EXPECT_EQ(ds->FieldByName("DepartmentName").DisplayText(), "Works");
    }
    // The piecework wage is the stocked-in quantity at the processing price.
    EXPECT_EQ(Rows(f, {"VoucherNO", "InQuantity", "InAmount"}),
              (QStringList{"JA1||", "JA1||", "JA2|2.00|4.00", "JA3|3.00|6.00", "JA4||", "JA5||"}));

    TFrmShowScpgEEHz* s = OpenPlanning<TFrmShowScpgEEHz>("scpggstj");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->chkHideOffset->isVisible());
    // E9 is missing from the staff list: not counted.
    EXPECT_EQ(Rows(s, QStringList{"ProdEE", "DepartmentNO", "DepartmentName"} + kFigures),
              (QStringList{"E1|D1|Works|10.00|9.00|90.00|2.00|30.00|11.00|120.00",
                           "E2|D2|Paint||6.00|60.00|||6.00|60.00"}));
    // Each employee's row is the sum of his lines in the detail.
    for (const QString& employee : {QString("E1"), QString("E2")}) {
        const int row = RowOf(s, "ProdEE", employee);
        // Numbers are compared here, not texts, because a figure without a value is shown blank,
        // such as E2's overtime or his InAmount.
        for (const QString& field : kFigures) {
            double lines = 0;
            tarvik::data::TDataSet* ds = f->DataSource1();
            for (int r = 0; r < ds->RecordCount(); ++r) {
                const tarvik::data::TDataSet::TRecordScope scope(*ds, r);
                // Filtering by employee also leaves out JA5, whose E9 has no row in the summary.
                if (ds->FieldByName("ProdEE").AsString() == employee) lines += ds->FieldByName(field).AsFloat();
            }
            const tarvik::data::TDataSet::TRecordScope scope(*s->DataSource1(), row);
            EXPECT_DOUBLE_EQ(s->DataSource1()->FieldByName(field).AsFloat(), lines) << employee.toStdString() << " " << field.toStdString();
        }
    }

    // Both windows are already open and filled, so the flag is checked through a new search in
    // each of them. TearDown sets it back to 0 for the next test.
    CurrentUser.HideWage = 1;
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO", "RegularHourWage", "RegularWage", "OverTimeHourWage", "OverTimeWage",
                       "SubTotalWage", "ManHours", "SubTotalHours", "InAmount", "Quantity"})
                  .first(),
              "JA1|1|*****|*****|*****|*****|*****|8.00|10.00||5.00");
    // A masked column must not give its sum away in the totals row either, so the total is empty
    // while hours, quantities and the piecework amount keep theirs.
    for (const char* wage : {"RegularWage", "OverTimeWage", "SubTotalWage"}) EXPECT_EQ(Total(f, wage), "") << wage;
    // All six lines count here: 8 + 4 + 1 + 0 + 2 + 5 = 20. The summary's total further down is
    // 15, because E9's 5 hours are missing there.
    EXPECT_EQ(Total(f, "ManHours"), "20.00");
    EXPECT_EQ(Total(f, "InAmount"), "10.00");
    EXPECT_EQ(Total(f, "Quantity"), "16.00");
    // The 16 pieces at the processing price of 2.
    EXPECT_EQ(Total(f, "Amount"), "32.00");

    // Both reports are windows of the same MDI area, and the summary is made the active one before
    // its own button is clicked. The form's parent widget is the subwindow that holds it.
    FrmMain->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(s->parentWidget()));
    QTest::mouseClick(s->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(s, {"ProdEE", "RegularWage", "OverTimeWage", "SubTotalWage", "ManHours", "InAmount"}),
              (QStringList{"E1|*****|*****|*****|9.00|10.00", "E2|*****|*****|*****|6.00|"}));
    EXPECT_EQ(Total(s, "SubTotalWage"), "");
    EXPECT_EQ(Total(s, "ManHours"), "15.00");
    EXPECT_EQ(Total(s, "InAmount"), "10.00");
}

TEST_F(PlanningReports, ADepartmentOfTheSummarysTreeKeepsExactlyItsOwnEmployees) {
    SeedJobAssignments();
    TFrmShowScpgEEHz* s = OpenPlanning<TFrmShowScpgEEHz>("scpggstj");
    ASSERT_NE(s, nullptr);
    QTreeWidgetItem* root = s->TreeView1->topLevelItem(0);
    root->setExpanded(true);
    QTreeWidgetItem* works = Child(root, "[D1]Works");
    ASSERT_NE(works, nullptr);
    // Selecting a node filters at once, with no click on refresh. Paint hangs under Works, yet
    // selecting Works must not bring in Paint's E2.
    s->TreeView1->setCurrentItem(works);
    EXPECT_EQ(Rows(s, {"ProdEE"}), QStringList{"E1"});
    works->setExpanded(true);
    s->TreeView1->setCurrentItem(Child(works, "[D2]Paint"));
    EXPECT_EQ(Rows(s, {"ProdEE"}), QStringList{"E2"});
    s->TreeView1->setCurrentItem(root);
    EXPECT_EQ(Rows(s, {"ProdEE"}), (QStringList{"E1", "E2"}));

    // By the start of the work, through its key.
    TFrameDateTimeSearch* dates = s->FrameDateTimeSearch1;
    dates->SetDateByIndex(3);
    dates->SetDateRangeIndex(3);
    dates->SetdtDateTimeFrom(QDateTime(thisMonth.addDays(35), QTime(0, 0)));
    dates->SetdtDateTimeTo(QDateTime(thisMonth.addDays(45), QTime(0, 0)));
    QTest::mouseClick(s->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(s, {"ProdEE", "ManHours"}), QStringList{"E2|4.00"});
    EXPECT_TRUE(s->Query1.SQL.contains("force index (StartDate)")) << s->Query1.SQL.toStdString();
}

}  // namespace

} // namespace job_assignment_report_test

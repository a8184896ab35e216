// The purchase requisition and production order reports over saved and posted documents: the
// need date as date basis on its own key, the line's supplier, the summary's drill-down with a
// typed range to a quoted part number, the production order states and the masked prices.

#include "PlanningReportFixture.h"

#include "foundation/common/SqlText.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFramePartnerFilter.h"

namespace requisition_and_production_report_test {

using namespace planningreports;

namespace {

// The key the plan reads the table by.
QString KeyOf(tarvik::test::TestDatabase& db, const QString& sql, const QString& table) {
    // Column 2 of an explain row is the table, or its alias when the query gives one, and column 5
    // is the key chosen, in the layout that has no partitions column. Callers therefore pass the
    // alias, such as pr or mo.
    for (const auto& row : db.rows("explain " + sql))
        if (row.value(2) == table) return row.value(5);
    // A table missing from the plan gives a text that names it, so the failure can't be mistaken
    // for a table read without a key, whose key column is empty.
    return "(no " + table + ")";
}

// Sets the date basis, the typed range (index 3) and its bounds, then presses the refresh button
// so that the search runs the way a user starts it. The state is left as it was; a caller who
// wants another one sets it first.
void ShowRange(TBaseDataViewForm* f, int ADateBy, const QDateTime& from, const QDateTime& to) {
    TFrameDateTimeSearch* dates = f->FrameDateTimeSearch1;
    dates->SetDateByIndex(ADateBy);
    dates->SetDateRangeIndex(3);
    dates->SetdtDateTimeFrom(from);
    dates->SetdtDateTimeTo(to);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
}

TEST_F(PlanningReports, RequisitionDetailListsByNeedDateOnItsKeyAndByTheLinesSupplier) {
    SeedRequisitions();
    TFrmShowPRMX* f = OpenPlanning<TFrmShowPRMX>("cgsqmx");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkHideOffset->isVisible());
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO", "SupplierName", "DepartmentName", "Employee"}),
              (QStringList{"PR1|1|Own works|Works|Ann", "PR1|2||Works|Ann", "PR2|1|Rival works|Paint|Bob",
                           "PR3|1||Paint|Bob"}));
    EXPECT_EQ(Total(f, "Quantity"), "10.00");

    // Needed next month: only the line that is, whatever its requisition's date.
    ShowRange(f, 3, QDateTime(thisMonth.addDays(35), QTime(0, 0)), QDateTime(thisMonth.addDays(45), QTime(23, 59)));
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO"}), QStringList{"PR1|1"});
    // The hint in the text shows what was asked of the server; the plan read next shows that the
    // key is really used for pr.
    EXPECT_TRUE(f->Query1.SQL.contains("force index (TimeLimit)")) << f->Query1.SQL.toStdString();
    EXPECT_EQ(KeyOf(db, f->Query1.SQL, "pr"), "TimeLimit");

    // The range is widened until all four lines are back, so that the supplier filter has
    // something to narrow. Clearing the filter must then bring the same four back.
    ShowRange(f, 3, QDateTime(thisMonth, QTime(0, 0)), QDateTime(thisMonth.addDays(60), QTime(23, 59)));
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO"}).size(), 4);
    TFrameSupplierFilter* supplier = f->Engine().FrameSupplierFilter1;
    supplier->edtGfdw->setText("S1 - Own works");
    f->DoFilter();
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO"}), QStringList{"PR1|1"});
    supplier->edtGfdw->clear();
    f->DoFilter();
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO"}), (QStringList{"PR1|1", "PR1|2", "PR2|1", "PR3|1"}));
}

TEST_F(PlanningReports, RequisitionSummaryDrillsDownWithItsTypedRangeToAQuotedPartNumber) {
    SeedRequisitions();
    TFrmShowPRHZ* s = OpenPlanning<TFrmShowPRHZ>("cgsqhz");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity", "TCSize"}), (QStringList{"A|6.00|0.60", "Q\"1|4.00|0.40"}));
    // The summary offers no line date.
    EXPECT_EQ(s->Definition().DateFields.size(), 3);

    // The state is set before ShowRange because that function presses refresh, so one search
    // applies both.
    s->FrameDateTimeSearch1->SetStatIndex(1);
    // The odd times matter: a drill-down that passed on only the days would turn 06:30 and 18:15
    // into day limits and fail the comparisons with from and to below.
    const QDateTime from(thisMonth.addDays(-3), QTime(6, 30)), to(thisMonth.addDays(20), QTime(18, 15));
    ShowRange(s, 2, from, to);
    // A falls from 6.00 to 5.00 under this state and range, while the quoted part number keeps its
    // 4.00.
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity"}), (QStringList{"A|5.00", "Q\"1|4.00"}));
    DoubleClickRow(s, RowOf(s, "PartNumber", "Q\"1"));
    ASSERT_EQ(Windows<TFrmShowPRMX>().size(), 1);
    TFrmShowPRMX* d = Windows<TFrmShowPRMX>().front();
    // Slot 20 of Conditions carries the goods of the row that was opened. The part number contains
    // a double quote, which would end the SQL string early if it were not escaped.
    EXPECT_EQ(d->Conditions[20], "pr.PartNumber=\"" + EscapeSQLStr("Q\"1") + "\"");
    EXPECT_EQ(d->FrameDateTimeSearch1->StatIndex(), 1);
    EXPECT_EQ(d->FrameDateTimeSearch1->DateByIndex(), 2);
    EXPECT_EQ(d->FrameDateTimeSearch1->dtDateTimeFrom(), from);
    EXPECT_EQ(d->FrameDateTimeSearch1->dtDateTimeTo(), to);
    EXPECT_EQ(Rows(d, {"VoucherNO", "PartNumber"}), QStringList{"PR2|Q\"1"});
    // The goods condition stays for the detail's later searches.
    QTest::mouseClick(d->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(d, {"VoucherNO"}), QStringList{"PR2"});
}

// A quantity of zero reads as an empty text: MO1 has nothing received and 10.00 remaining, MO3 has
// 5.00 received and nothing remaining.
TEST_F(PlanningReports, ProductionOrderDetailListsOneOrderPerStateAndClosesTheOrderItOpens) {
    SeedProductionOrders();
    TFrmShowPRODMX* f = OpenPlanning<TFrmShowPRODMX>("scdhmx");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkHideOffset->isVisible());
    EXPECT_EQ(Rows(f, {"VoucherNO", "InQuantity", "RemainingQuantity", "DepartmentName"}),
              (QStringList{"MO1||10.00|Works", "MO2|4.00|6.00|Works", "MO3|5.00||Paint", "MO4||3.00|Paint",
                           "MO5||1.00|Paint"}));
    // MO4 is closed before the states are walked through, because state 6 expects to find it
    // there.
    CloseFromDetail(f, vtSCDHD, "MO4");

    // States 3 to 6 divide the orders of state 1 between them: nothing received, partly received,
    // fully received and closed. State 2 holds only MO5, and state 0 lists all five.
    const struct {
        int State;
        QStringList Orders;
    } cases[] = {{3, {"MO1"}}, {4, {"MO2"}}, {5, {"MO3"}}, {6, {"MO4"}}, {1, {"MO1", "MO2", "MO3", "MO4"}}, {2, {"MO5"}},
                 {0, {"MO1", "MO2", "MO3", "MO4", "MO5"}}};
    for (const auto& c : cases) {
        EXPECT_EQ(InState(f, c.State, {"VoucherNO"}), c.Orders) << "state " << c.State;
        // From state 3 on, the search also has to look at the closed mark in the order's head; the
        // wider states are not held to this.
        if (c.State >= 3) {
            EXPECT_TRUE(f->Query1.SQL.contains("mohz.`offset`")) << f->Query1.SQL.toStdString();
        }
    }

    // By the date the goods are needed, through its key.
    f->FrameDateTimeSearch1->SetStatIndex(0);
    ShowRange(f, 3, QDateTime(thisMonth.addDays(35), QTime(0, 0)), QDateTime(thisMonth.addDays(45), QTime(23, 59)));
    EXPECT_EQ(Rows(f, {"VoucherNO"}), QStringList{"MO3"});
    EXPECT_EQ(KeyOf(db, f->Query1.SQL, "mo"), "TimeLimit");
}

TEST_F(PlanningReports, ProductionOrderPricesReadMaskedUnderHidePriceAndTheSummaryDrillsDown) {
    SeedProductionOrders();
    CurrentUser.HidePrice = 1;
    TFrmShowPRODMX* f = OpenPlanning<TFrmShowPRODMX>("scdhmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Rows(f, {"VoucherNO", "UnitPrice", "Amount", "Quantity"}),
              (QStringList{"MO1|*****|*****|10.00", "MO2|*****|*****|10.00", "MO3|*****|*****|5.00",
                           "MO4|*****|*****|3.00", "MO5|*****|*****|1.00"}));
    EXPECT_EQ(Total(f, "Amount"), "");
    // The sums can be checked against the rows: 10 + 10 + 5 + 3 + 1 = 29 ordered and 4 + 5 = 9
    // received, which leaves the 20.00 of the summary below. The masked amount has an empty total,
    // so it can't be read from the totals row.
    EXPECT_EQ(Total(f, "Quantity"), "29.00");
    EXPECT_EQ(Total(f, "InQuantity"), "9.00");

    TFrmShowPRODHz* s = OpenPlanning<TFrmShowPRODHz>("scdhhz");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity", "Amount", "InQuantity", "RemainingQuantity"}),
              QStringList{"A|29.00|*****|9.00|20.00"});
    EXPECT_EQ(Total(s, "Amount"), "");
    DoubleClickRow(s, 0);
    // The detail opened at the start is still there, so the drill-down makes the second window and
    // is taken from the back of the list.
    ASSERT_EQ(Windows<TFrmShowPRODMX>().size(), 2);
    TFrmShowPRODMX* d = Windows<TFrmShowPRODMX>().back();
    EXPECT_EQ(d->Conditions[20], "mo.PartNumber=\"A\"");
    EXPECT_EQ(Rows(d, {"VoucherNO"}).size(), 5);
}

}  // namespace

} // namespace requisition_and_production_report_test

// The stock-in summary and detail over posted stock-ins: rows, totals, reversal pairs, the
// merged view, drill-downs to the detail and to the stock-in.

#include "StockInReportFixture.h"

#include "foundation/common/SqlText.h"

namespace stock_in_report_test {

using namespace stockinreports;

namespace {

// The order fixes the "warehouse|position|quantity|amount" lines that Rows builds. They are
// display texts, so a code comes with its name and numbers carry the two decimals set in StartIn.
const QStringList kSummary = {"WarehouseCode", "PositionCode", "Quantity", "Amount"};

TEST_F(StockInReports, SummaryShowsThisMonthWithReversalsThenLeavesBothDocumentsOutAtTheNextSearch) {
    SeedExamples();
    TFrmShowRkhz* f = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chkHideOffset->isVisible());
    EXPECT_TRUE(f->chkHideOffset->isChecked());
    // W1/P1 adds RK001's 10 and RK003's -4: 6 at 5 is 30. RK002 is dated last month, outside the
    // range the window opens with.
    EXPECT_EQ(Rows(f, kSummary), (QStringList{"W1 - Main|P1 - Shelf|6.00|30.00", "W2 - Cold|P2 - Rack|6.00|30.00"}));
    EXPECT_EQ(Total(f, "PartNumber"), "Total(2)");
    EXPECT_EQ(Total(f, "Quantity"), "12.00");
    EXPECT_EQ(Total(f, "Amount"), "60.00");
    // 12 pieces at the goods' volume of 0.1 each.
    EXPECT_EQ(Total(f, "TCSize"), "1.20");

    // Releasing the button changes nothing until the next search.
    QTest::mouseClick(f->chkHideOffset, Qt::LeftButton);
    // Without a new search the old rows stay, so the count is still two.
    EXPECT_EQ(Rows(f, kSummary).size(), 2);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    // With RK003 left out, W1/P1 is RK001 alone: 10 at 5 is 50.
    EXPECT_EQ(Rows(f, kSummary), (QStringList{"W1 - Main|P1 - Shelf|10.00|50.00", "W2 - Cold|P2 - Rack|6.00|30.00"}));
    // RK002 lies outside the month, so the rows can't show that the reversed document is excluded
    // too. Only the statement proves it.
    EXPECT_TRUE(f->Query1.SQL.contains("rkdhz.voucherno not in (select offsetedvoucherno from rkdhz"));
}

TEST_F(StockInReports, MergedPlacesGiveOneRowWithoutWarehouseAndHideTheWarehouseFilter) {
    SeedExamples();
    TFrmShowRkhz* f = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(f, nullptr);
    auto* frame = f->Engine().FrameWarehouseFilter1;
    EXPECT_TRUE(frame->isVisible());
    QTest::mouseClick(f->chkNoGroupWhse, Qt::LeftButton);
    // Unlike the reversal button, this one takes effect without btnRefresh. The two places of 6
    // add up to 12, worth 60.
    EXPECT_EQ(Rows(f, kSummary), QStringList{"N/A|N/A|12.00|60.00"});
    EXPECT_FALSE(frame->isVisible());
    QTest::mouseClick(f->chkNoGroupWhse, Qt::LeftButton);
    EXPECT_EQ(Rows(f, kSummary).size(), 2);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(StockInReports, DetailColoursThePairAndReleasingHidesBothWithoutAQuery) {
    SeedExamples();
    TFrmShowRkmx* f = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(f, nullptr);
    // RK002 is from last month, so both halves of the pair appear only with the range open to all
    // dates.
    f->FrameDateTimeSearch1->SetDateRangeIndex(4);  // all dates
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    QStringList numbers = Rows(f, {"VoucherNO"});
    EXPECT_EQ(numbers, (QStringList{"RK001", "RK002", "RK003", "RK004"}));
    // RowTextColor returns false for a row without a colour of its own, which reads here as
    // "plain".
    const auto colour = [f](const QString& no) {
        QColor c;
        return f->Engine().RowTextColor(RowOf(f, "VoucherNO", no), c) ? c.name() : QString("plain");
    };
    // The reversing document is red and the one it reverses dark green.
    EXPECT_EQ(colour("RK003"), QColor(Qt::red).name());
    EXPECT_EQ(colour("RK002"), QColor(Qt::darkGreen).name());
    EXPECT_EQ(colour("RK001"), "plain");

    // The rows already fetched are filtered: a line deleted meanwhile still shows.
    db.exec("delete from rkd where VoucherNO='RK004'");
    // A new query would lose RK004, whose line is gone from the table, and leave RK001 alone.
    QTest::mouseClick(f->chkHideOffset, Qt::LeftButton);
    numbers = Rows(f, {"VoucherNO"});
    EXPECT_EQ(numbers, (QStringList{"RK001", "RK004"}));
    // The totals follow the filter: two lines are counted, not the four fetched.
    EXPECT_EQ(Total(f, "VoucherNO"), "Total(2)");
}

TEST_F(StockInReports, SummaryRowOpensTheDetailOfItsGoodsPlaceStateBasisAndCustomRange) {
    SeedExamples();
    TFrmShowRkhz* f = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(f, nullptr);
    TFrameDateTimeSearch* dates = f->FrameDateTimeSearch1;
    dates->SetStatIndex(1);
    dates->SetDateByIndex(2);
    dates->SetDateRangeIndex(3);
    // The uneven times make it plain that the detail received these very bounds and not a range of
    // its own.
    const QDateTime from(lastMonth.addDays(1), QTime(6, 30)), to(thisMonth.addDays(20), QTime(18, 15));
    dates->SetdtDateTimeFrom(from);
    dates->SetdtDateTimeTo(to);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    // RowOf compares the stored value, so it takes the bare code "W2", while Rows would show "W2 -
    // Cold".
    const int row = RowOf(f, "WarehouseCode", "W2");
    ASSERT_GE(row, 0);
    DoubleClickRow(f, row);
    ASSERT_EQ(Windows<TFrmShowRkmx>().size(), 1);
    TFrmShowRkmx* d = Windows<TFrmShowRkmx>().front();
    EXPECT_EQ(d->Conditions[20], "rkd.PartNumber=\"A\"");
    EXPECT_EQ(d->FrameDateTimeSearch1->StatIndex(), 1);
    EXPECT_EQ(d->FrameDateTimeSearch1->DateByIndex(), 2);
    EXPECT_EQ(d->FrameDateTimeSearch1->dtDateTimeFrom(), from);
    EXPECT_EQ(d->FrameDateTimeSearch1->dtDateTimeTo(), to);
    EXPECT_EQ(d->Engine().FrameWarehouseFilter1->cboKF->KeyText(), "W2");
    EXPECT_EQ(d->Engine().FrameWarehouseFilter1->cboHw->KeyText(), "P2");
    EXPECT_EQ(Rows(d, {"VoucherNO", "WarehouseCode"}), QStringList{"RK004|W2 - Cold"});
    // The goods condition stays for the detail's later searches.
    QTest::mouseClick(d->btnRefresh, Qt::LeftButton);
    EXPECT_TRUE(d->Query1.SQL.contains("rkd.PartNumber=\"A\""));
}

TEST_F(StockInReports, APartNumberWithQuoteAndBackslashDrillsToItself) {
    SeedExamples();
    // Two levels of escaping apply: C++ turns the four backslashes into two and MySQL reads those
    // as one, so the stored number is A"\1, the same as the literal given to Save below.
    db.exec("insert into wz (PartNumber,Name,Unit) values ('A\"\\\\1','Odd','pcs')");
    Save("RK005", thisMonth, "A\"\\1", 3, 2, "W1", "P1");
    Post("RK005", QDateTime(thisMonth, QTime(0, 0, 1)));
    TFrmShowRkhz* f = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(f, nullptr);
    const int row = RowOf(f, "PartNumber", "A\"\\1");
    ASSERT_GE(row, 0);
    DoubleClickRow(f, row);
    ASSERT_EQ(Windows<TFrmShowRkmx>().size(), 1);
    TFrmShowRkmx* d = Windows<TFrmShowRkmx>().front();
    // The condition wraps the number in double quotes, so its own quote and backslash must be
    // escaped or the statement would break.
    EXPECT_EQ(d->Conditions[20], "rkd.PartNumber=\"" + EscapeSQLStr("A\"\\1") + "\"");
    EXPECT_EQ(Rows(d, {"VoucherNO", "PartNumber"}), QStringList{"RK005|A\"\\1"});
}

TEST_F(StockInReports, MergedSummaryRowHandsNoPlaceToTheDetail) {
    SeedExamples();
    TFrmShowRkhz* f = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->chkNoGroupWhse, Qt::LeftButton);
    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowRkmx>().size(), 1);
    TFrmShowRkmx* d = Windows<TFrmShowRkmx>().front();
    EXPECT_TRUE(d->Engine().FrameWarehouseFilter1->cboKF->KeyText().isEmpty());
    const QStringList numbers = Rows(d, {"VoucherNO"});
    // These are the documents behind the merged 12: 10 - 4 + 6, from both warehouses.
    EXPECT_EQ(numbers, (QStringList{"RK001", "RK003", "RK004"}));
}

TEST_F(StockInReports, DetailRowOpensTheStockInInViewModeEachTimeInANewEditor) {
    SeedExamples();
    TFrmShowRkmx* f = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(f, nullptr);
    const int row = RowOf(f, "VoucherNO", "RK001");
    ASSERT_GE(row, 0);
    DoubleClickRow(f, row);
    ASSERT_TRUE(WaitFor([] { return Windows<TFrmIN>().size() == 1; }, 10000));
    TFrmIN* editor = Windows<TFrmIN>().front();
    EXPECT_EQ(editor->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(editor->EdtDjbh->text(), "RK001");
    f->activateWindow();
    // The editor just opened is now the active window, so the detail must come forward before its
    // row can be double-clicked again.
    FrmMain->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
    DoubleClickRow(f, RowOf(f, "VoucherNO", "RK001"));
    // The same document opened twice gives two editors; the first isn't reused.
    EXPECT_TRUE(WaitFor([] { return Windows<TFrmIN>().size() == 2; }, 10000));
}

}  // namespace

} // namespace stock_in_report_test

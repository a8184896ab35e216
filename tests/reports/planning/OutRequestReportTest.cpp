// The out request detail and summary over saved and posted requests and the stock-outs that
// issue them: states by line and by the whole request, customers and amounts masked, and the
// summary's customer filter in SQL handed to the detail it opens.

#include "PlanningReportFixture.h"

#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/SelectorPickers.h"
#include "masterdata/TFramePartnerFilter.h"

namespace out_request_report_test {

using namespace planningreports;

namespace {

TEST_F(PlanningReports, OutRequestDetailStatesByLineByReservingRequestAndClosed) {
    SeedOutRequests();
    TFrmShowOutReqMX* f = OpenPlanning<TFrmShowOutReqMX>("cksqmx");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkHideOffset->isVisible());
    EXPECT_FALSE(f->Engine().FrameDepartmentFilter1->cboEmployee->isVisible());
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO", "OutQuantity", "RemainingQuantity", "DepartmentName"}),
              (QStringList{"R1|1|5.00||Works", "R1|2||3.00|Works", "R2|1||2.00|Paint", "R3|1||1.00|Paint",
                           "R4|1||4.00|Paint"}));
    // R3 moves to state 6 by this and drops out of the open lines of state 3, so it has to come
    // before the searches by state.
    CloseFromDetail(f, vtCKSQD, "R3");
    // A line with nothing left is fully issued, not open; the reserving request lists all its
    // lines while any is open.
    const struct {
        int State;
        QStringList Lines;
    } cases[] = {{3, {"R1|2", "R2|1"}}, {4, {"R1|1"}}, {5, {"R1|1", "R1|2"}}, {6, {"R3|1"}}, {2, {"R4|1"}}};
    for (const auto& c : cases) {
        EXPECT_EQ(InState(f, c.State, {"VoucherNO", "NO"}), c.Lines) << "state " << c.State;
        if (c.State >= 3) {
            EXPECT_TRUE(f->Query1.SQL.contains("outreqhz.`offset`")) << f->Query1.SQL.toStdString();
        }
    }
}

TEST_F(PlanningReports, OutRequestCustomersOfOtherOwnersAndAmountsAreMasked) {
    SeedOutRequests();
    // Both flags are set before the windows open, so the very first search has to mask already.
    // TearDown resets them.
    CurrentUser.ViewSelfCustomer = 1;
    CurrentUser.HidePrice = 1;
    TFrmShowOutReqMX* f = OpenPlanning<TFrmShowOutReqMX>("cksqmx");
    ASSERT_NE(f, nullptr);
    // Only a customer of another owner turns into asterisks. R3 has no customer and stays empty,
    // so a missing customer can be told from a hidden one.
    EXPECT_EQ(Rows(f, {"VoucherNO", "customerName", "UnitPrice", "Amount", "Quantity"}),
              (QStringList{"R1|***|*****|*****|3.00", "R1|***|*****|*****|5.00", "R2|Own works|*****|*****|2.00",
                           "R3||*****|*****|1.00", "R4|Own works|*****|*****|4.00"}));
    EXPECT_EQ(Total(f, "Amount"), "");
    EXPECT_EQ(Total(f, "Quantity"), "15.00");
    TFrmShowOutReqHZ* s = OpenPlanning<TFrmShowOutReqHZ>("cksqhz");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity", "Amount", "OutQuantity", "RemainingQuantity"}),
              QStringList{"A|15.00|*****|5.00|10.00"});
    EXPECT_EQ(Total(s, "Amount"), "");
}

TEST_F(PlanningReports, AQuotedCustomerChosenInTheSummaryReachesTheDetailAndACategoryAloneDoesNot) {
    SeedOutRequests();
    TFrmShowOutReqHZ* s = OpenPlanning<TFrmShowOutReqHZ>("cksqhz");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->chkHideOffset->isVisible());
    TFrameCustomerFilter* customer = s->Engine().FrameCustomerFilter1;
    // The text has the form of number, dash and name, and the handler is called by hand after it
    // is set. The double quote in the number must survive both the summary's SQL and the handover
    // to the detail.
    customer->edtCustomer->setText("C\"1 - Quote works");
    customer->edtCustomerSetValue(customer->edtCustomer);
    QTest::mouseClick(s->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity", "OutQuantity", "RemainingQuantity"}),
              QStringList{"A|8.00|5.00|3.00"});
    DoubleClickRow(s, 0);
    ASSERT_EQ(Windows<TFrmShowOutReqMX>().size(), 1);
    TFrmShowOutReqMX* d = Windows<TFrmShowOutReqMX>().back();
    // The goods of the clicked row arrive as a condition of their own, the customer through the
    // filter frame. With the goods alone, the lines of R2, R3 and R4 would be listed too.
    EXPECT_EQ(d->Conditions[20], "outreq.PartNumber=\"A\"");
    EXPECT_EQ(d->Engine().FrameCustomerFilter1->edtCustomer->KeyText(), "C\"1");
    EXPECT_EQ(Rows(d, {"VoucherNO", "NO"}), (QStringList{"R1|1", "R1|2"}));

    // The detail has opened as another window of the area, so the summary is activated again. The
    // customer is then cleared, leaving the category as the only filter.
    FrmMain->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(s->parentWidget()));
    customer->sbtnClearClick();
    // Stands in for the category picker and answers at once with code 2, the seeded Retail
    // category to which both customers belong.
    RegisterSelectCategory([](TCatgCache&, const QString&, QString& code, QString& name) {
        code = "2";
        name = "Retail";
        return true;
    });
    customer->btnMoreCatgClick();
    QTest::mouseClick(s->btnRefresh, Qt::LeftButton);
    // The request without customer is outside the category.
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity"}), QStringList{"A|14.00"});
    DoubleClickRow(s, 0);
    // The first detail is still open, hence two windows, of which the last is taken.
    ASSERT_EQ(Windows<TFrmShowOutReqMX>().size(), 2);
    TFrmShowOutReqMX* all = Windows<TFrmShowOutReqMX>().back();
    EXPECT_TRUE(all->Engine().FrameCustomerFilter1->edtCustomer->text().isEmpty());
    // The detail lists all five lines, 15 pieces against the 14 of the row it was opened from,
    // because R3 comes back in when the category is not handed over.
    EXPECT_EQ(Rows(all, {"VoucherNO"}).size(), 5);
}

}  // namespace

} // namespace out_request_report_test

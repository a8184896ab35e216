// The purchase order detail and summary over saved and posted orders and the receipts drawn
// from them: open, completed and closed lines, the close-order command of the order the
// detail opens, the summary's sums and its drill-down with a typed range.

#include "PurchaseReportFixture.h"

#include "documents/framework/TBaseVoucherForm.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace purchase_order_report_test {

using namespace purchasereports;

namespace {

// The order editor as far as the close-order command needs it (the purchase-order editor is not
// built yet): the base document editor with its own close button, showing the stored order's
// number, memo and posting stamp as an editor shows its head.
class TRecordedOrder : public TBaseVoucherForm {
public:
    TRecordedOrder(CMD ACMD, const QString& ANO) : TBaseVoucherForm(vtCGDHD, ACMD, ANO) {}
    // Nothing is ever stored through this editor; the tests only look at an order and close it.
    bool SaveVoucher() override { return false; }
    // Copies the head of the loaded order from Records into the controls, then lets the base
    // editor finish, so the base code runs with the number, memo and posting stamp already filled
    // in. A blank posting name or date, spaces included, is shown as the notka text.
    void ShowVoucher() override {
        const RecPURCHASEORDERHZ& h = Records.cgdhd.CGDHDHZ;
        const QString notka = GetLangString("notka");
        EdtDjbh->setText(h.VoucherNo);
        EdtBZ->setPlainText(h.Memo);
        LbOperator->setText(h._Operator);
        LbOpDate->setText(h.OperatDate);
        lbKAName->setText(h.KAName.trimmed().isEmpty() ? notka : h.KAName);
        LbKADate->setText(h.KeepingAccountDate.trimmed().isEmpty() ? notka : h.KeepingAccountDate);
        TBaseVoucherForm::ShowVoucher();
    }
};

// Puts TRecordedOrder in the place of the purchase order editor for these tests, so that a double
// click in the detail opens a document whose close button works. The helpers read lines as number
// and line number, such as PO1|2.
class PurchaseOrderReports : public PurchaseReports {
protected:
    QString editorClass;

    void SetUp() override {
        PurchaseReports::SetUp();
        // The class name is looked up with the same batch and pack settings the program is running
        // with, so the registration sits under the name that belongs to those settings.
        editorClass = QString::fromLatin1(VoucherClassFor(vtCGDHD, bmultwpinvoucher, bmultbatch)->ClassName);
        RegisterVoucherEditor(editorClass, [](CMD cmd, const QString& no) { return new TRecordedOrder(cmd, no); });
    }
    void TearDown() override {
        // Registering an empty function takes the editor out again before the base fixture is torn
        // down, so later tests don't get this one.
        RegisterVoucherEditor(editorClass, {});
        PurchaseReports::TearDown();
    }
    static QStringList Lines(TBaseDataViewForm* f) { return Rows(f, {"VoucherNO", "NO"}); }
    // Chooses a state, presses refresh and returns the lines then listed. The state stays chosen
    // afterwards, so the calls leave the window changed for the steps that follow.
    static QStringList InState(TFrmShowPurchaseorderMx* f, int AState) {
        f->FrameDateTimeSearch1->SetStatIndex(AState);
        QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
        return Lines(f);
    }
};

TEST_F(PurchaseOrderReports, DetailTellsOpenCompletedAndClosedLinesApartAndClosesTheOrderItOpens) {
    SeedOrders();
    TFrmShowPurchaseorderMx* f = Open<TFrmShowPurchaseorderMx>("cgdhmx");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkHideOffset->isVisible());
    EXPECT_EQ(Lines(f), (QStringList{"PO1|1", "PO1|2", "PO2|1"}));
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO", "InQuantity", "RemainingQuantity"}),
              (QStringList{"PO1|1|5.00|", "PO1|2|3.00|5.00", "PO2|1||3.00"}));
    // The two lines of PO1 part here: state 3 keeps the one still waiting for goods, state 4 the
    // completed one. PO2 appears only under state 2, and state 5 is empty until an order is
    // closed.
    EXPECT_EQ(InState(f, 3), QStringList{"PO1|2"});
    EXPECT_TRUE(f->Query1.SQL.contains("pohz.`offset`=0"));
    EXPECT_EQ(InState(f, 4), QStringList{"PO1|1"});
    EXPECT_EQ(InState(f, 2), QStringList{"PO2|1"});
    EXPECT_TRUE(InState(f, 5).isEmpty());

    // The search just made found nothing, so a state that lists PO1 must be chosen before there is
    // a row to double-click.
    InState(f, 1);
    DoubleClickRow(f, RowOf(f, "VoucherNO", "PO1"));
    ASSERT_TRUE(WaitFor([] { return Windows<TBaseVoucherForm>().size() == 1; }, 10000));
    TBaseVoucherForm* order = Windows<TBaseVoucherForm>().front();
    EXPECT_EQ(order->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(order->GetVoucherNO(), "PO1");
    // The order closed by its editor's close button, with a reason typed into the question.
    bool asked = false;
    // The answer is prepared before the button is pressed, because the click opens a modal
    // question and would wait inside it.
    WhenModal<QDialog>(
        [&asked](QDialog* d) {
            asked = true;
            auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            ASSERT_NE(memo, nullptr);
            memo->setFocus();
            QTest::keyClicks(memo, "supplier gave up");
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        },
        QStringLiteral("FrmInputQuery"));
    ASSERT_TRUE(order->ToolBtnCloseOrder->isVisible());
    ASSERT_TRUE(order->ToolBtnCloseOrder->isEnabled());
    QTest::mouseClick(order->ToolBtnCloseOrder, Qt::LeftButton);
    // The flag is set at the start of the answer, before the reason is typed, so the wait also
    // needs the modal window to be gone before the results are read.
    ASSERT_TRUE(WaitFor([&asked] { return asked && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_TRUE(order->ToolBtnCloseOrder->isChecked());
    EXPECT_EQ(db.rows("select `offset`,Memo from purchaseorderhz where VoucherNO='PO1'"),
              (QList<QStringList>{{"1", "supplier gave up"}}));
    // Closing works on the whole order: both lines move to state 5, the completed one included,
    // and states 3 and 4 are left empty. State 0 still lists everything.
    EXPECT_EQ(InState(f, 5), (QStringList{"PO1|1", "PO1|2"}));
    EXPECT_TRUE(InState(f, 3).isEmpty());
    EXPECT_TRUE(InState(f, 4).isEmpty());
    EXPECT_EQ(InState(f, 0), (QStringList{"PO1|1", "PO1|2", "PO2|1"}));
}

TEST_F(PurchaseOrderReports, SummarySumsClosedAndUnpostedOrdersAndDrillsDownWithTheTypedRange) {
    SeedOrders();
    // The closed mark is written straight into the table, since this test is about the sums and
    // not about the close command.
    db.exec("update purchaseorderhz set `offset`=1 where VoucherNO='PO1'");
    TFrmShowPurchaseorderHz* f = Open<TFrmShowPurchaseorderHz>("cgdhhz");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkHideOffset->isVisible());
    // Ordered 5 + 8 + 3 = 16, received 5 + 3 = 8, remaining 5 + 3 = 8. The closed PO1 and PO2 both
    // count here.
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity", "InQuantity", "RemainingQuantity"}), QStringList{"A|16.00|8.00|8.00"});
    EXPECT_EQ(Total(f, "Quantity"), "16.00");

    TFrameDateTimeSearch* dates = f->FrameDateTimeSearch1;
    dates->SetStatIndex(1);
    dates->SetDateByIndex(2);
    dates->SetDateRangeIndex(3);
    const QDateTime from(thisMonth.addDays(-3), QTime(6, 30)), to(thisMonth.addDays(20), QTime(18, 15));
    dates->SetdtDateTimeFrom(from);
    dates->SetdtDateTimeTo(to);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    // State 1 leaves out the 3.00 of PO2, so 16.00 becomes 13.00. The detail opened from this row
    // has to list the two lines of PO1, 5.00 and 8.00, that make up that sum.
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity"}), QStringList{"A|13.00"});
    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowPurchaseorderMx>().size(), 1);
    TFrmShowPurchaseorderMx* d = Windows<TFrmShowPurchaseorderMx>().front();
    EXPECT_EQ(d->Conditions[20], "po.PartNumber=\"A\"");
    EXPECT_EQ(d->FrameDateTimeSearch1->StatIndex(), 1);
    EXPECT_EQ(d->FrameDateTimeSearch1->DateByIndex(), 2);
    EXPECT_EQ(d->FrameDateTimeSearch1->dtDateTimeFrom(), from);
    EXPECT_EQ(d->FrameDateTimeSearch1->dtDateTimeTo(), to);
    EXPECT_EQ(Rows(d, {"VoucherNO", "NO"}), (QStringList{"PO1|1", "PO1|2"}));
}

TEST_F(PurchaseOrderReports, DetailMasksPricesAndFiltersByTheOrdersSupplierAndDepartment) {
    SeedOrders();
    db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Buying')");
    // Only PO2 gets a department, so the department filter at the end has exactly one order to
    // find.
    db.exec("update purchaseorderhz set PODepartment='D1' where VoucherNO='PO2'");
    CurrentUser.HidePrice = 1;
    itemssuppliers = 1;
    TFrmShowPurchaseorderMx* f = Open<TFrmShowPurchaseorderMx>("cgdhmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Rows(f, {"VoucherNO", "SupplierNo", "FCNoTaxCostPrice", "ActualAmount", "Quantity"}),
              (QStringList{"PO1|S1|*****|*****|5.00", "PO1|S1|*****|*****|8.00", "PO2|S2|*****|*****|3.00"}));
    f->Engine().FrameSupplierFilter1->edtGfdw->setText("S2 - Rival works");
    f->DoFilter();
    EXPECT_EQ(Lines(f), QStringList{"PO2|1"});
    // The supplier filter is cleared before the department is set. Both pick PO2, so with the
    // supplier still in place the last check would pass even if the department filter did nothing.
    f->Engine().FrameSupplierFilter1->edtGfdw->clear();
    f->Engine().FrameDeptFilter1->cboDept->setText("D1 - Buying");
    f->DoFilter();
    EXPECT_EQ(Rows(f, {"VoucherNO", "DepartmentName"}), QStringList{"PO2|Buying"});
}

}  // namespace

} // namespace purchase_order_report_test

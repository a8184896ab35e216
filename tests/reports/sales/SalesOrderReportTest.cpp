// The sales order detail and summary and the quotation detail over saved and posted documents:
// the order states decided by the header, the close-order command, the summary's server-side
// customer and its drill-down, the salesman's present department, promotion lines, masks and
// discount rates.

#include "SalesOrderReportFixture.h"

#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "masterdata/TFrameCodeFilter.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/SelectorPickers.h"
#include "masterdata/TFramePartnerFilter.h"
#include "shell/TFrmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace sales_order_report_test {

using namespace salesreports;

namespace {

// The order editor as far as the close-order command needs it (the sales order editor is not
// built yet): the base document editor showing the stored order's number, memo and posting.
class TRecordedSalesOrder : public TBaseVoucherForm {
public:
    TRecordedSalesOrder(CMD ACMD, const QString& ANO) : TBaseVoucherForm(vtXSDHD, ACMD, ANO) {}
    // Refuses every save, so the only change to the stored order comes from the close-order
    // command.
    bool SaveVoucher() override { return false; }
    // Copies the header of the loaded order into the base editor's widgets first and hands over to
    // the base afterwards.
    void ShowVoucher() override {
        const RecORDERHZ& h = Records.xsdhd.XSDHDHZ;
        EdtDjbh->setText(h.VoucherNo);
        EdtBZ->setPlainText(h.Memo);
        lbKAName->setText(h.KAName);
        LbKADate->setText(h.KeepingAccountDate);
        TBaseVoucherForm::ShowVoucher();
    }
};

class SalesOrders : public SalesOrderReports {
protected:
    // Kept from SetUp to TearDown so that the name registered is also the one cleared.
    QString editorClass;

    void SetUp() override {
        SalesOrderReports::SetUp();
        // The class name depends on the two settings passed here, so it is looked up rather than
        // written out. Registering the small editor under it makes a double click on an order row
        // open a TRecordedSalesOrder.
        editorClass = QString::fromLatin1(VoucherClassFor(vtXSDHD, bmultwpinvoucher, bmultbatch)->ClassName);
        RegisterVoucherEditor(editorClass, [](CMD cmd, const QString& no) { return new TRecordedSalesOrder(cmd, no); });
    }
    void TearDown() override {
        // An empty factory takes the registration back before the base fixture shuts down, so it
        // does not reach the next test.
        RegisterVoucherEditor(editorClass, {});
        SalesOrderReports::TearDown();
    }
    // Opens SO4 from the detail and closes it with the editor's close-order command.
    void CloseSO4(TFrmShowOrderMx* f) {
        DoubleClickRow(f, RowOf(f, "VoucherNO", "SO4"));
        // A failed ASSERT leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE(WaitFor([] { return Windows<TBaseVoucherForm>().size() == 1; }, 10000));
        TBaseVoucherForm* order = Windows<TBaseVoucherForm>().front();
        EXPECT_EQ(order->GetVoucherNO(), "SO4");
        EXPECT_EQ(order->nowStatus, TEditStatus::desBrow);
        bool asked = false;
        // The answer is prepared before the button is clicked, because a modal dialog can hold the
        // click until it is closed. The handler types a memo and confirms; the flag shows that the
        // dialog really came up.
        WhenModal<QDialog>(
            [&asked](QDialog* d) {
                asked = true;
                auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
                ASSERT_NE(memo, nullptr);
                memo->setFocus();
                QTest::keyClicks(memo, "customer cancelled");
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            },
            QStringLiteral("FrmInputQuery"));
        ASSERT_TRUE(order->ToolBtnCloseOrder->isEnabled());
        QTest::mouseClick(order->ToolBtnCloseOrder, Qt::LeftButton);
        // The flag is set at the start of the handler, so the wait also asks that no modal window
        // is left. Only then is the stored order read.
        ASSERT_TRUE(WaitFor([&asked] { return asked && !QApplication::activeModalWidget(); }, 5000));
        EXPECT_EQ(db.rows("select `offset` from orderhz where VoucherNO='SO4'"), QList<QStringList>{{"1"}});
        order->Discard();
        QApplication::processEvents();
    }
    // Setting the text alone does not tell the frame that a customer was chosen. The second call
    // does, and in the summary it leads to a new statement, whereas the detail tests set the text
    // and call DoFilter.
    static void ChooseCustomer(TFrameCustomerFilter* frame, const QString& text) {
        frame->edtCustomer->setText(text);
        frame->edtCustomerSetValue(frame->edtCustomer);
    }
};

TEST_F(SalesOrders, DetailStatesFollowTheOrdersHeaderAndTheClosedOrder) {
    SeedOrders();
    TFrmShowOrderMx* f = Open<TFrmShowOrderMx>("xsdhmx");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chkHideOffset->isVisible());
    EXPECT_FALSE(f->chkPromotion->isChecked());
    EXPECT_EQ(f->FrameDateTimeSearch1->StatIndex(), 0);
    EXPECT_EQ(f->FrameDateTimeSearch1->DateRangeIndex(), int(drThisMonth));
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO", "OutQuantity", "RemainingQuantity"}),
              (QStringList{"SO1|1|5.00|", "SO1|2|3.00|5.00", "SO2|1||3.00", "SO3|1||2.00", "SO4|1||4.00"}));
    // SO4 has to be closed before the states are read, as it then leaves the open orders of state
    // 3 and appears in state 5.
    CloseSO4(f);
    // Line 1 of SO1 is fully delivered, yet its order is open.
    EXPECT_EQ(InState(f, 3), (QStringList{"SO1|1", "SO1|2", "SO2|1"}));
    EXPECT_TRUE(f->Query1.SQL.contains("sohz.`offset`=0"));
    // SO2 is the one order saved with lockQOH 1, and it is posted and still open.
    EXPECT_EQ(InState(f, 6), QStringList{"SO2|1"});
    EXPECT_EQ(InState(f, 5), QStringList{"SO4|1"});
    EXPECT_TRUE(InState(f, 4).isEmpty());
    // SO3 is the one order never posted. State 0 below puts no limit on the state and brings back
    // all five lines, the closed order included.
    EXPECT_EQ(InState(f, 2), QStringList{"SO3|1"});
    EXPECT_EQ(InState(f, 0).size(), 5);
}

TEST_F(SalesOrders, EveryDateBasisRangesOnTheOrdersHeader) {
    SeedOrders();
    TFrmShowOrderMx* f = Open<TFrmShowOrderMx>("xsdhmx");
    ASSERT_NE(f, nullptr);
    // The position in this list is the index given to SetDateByIndex, so the order of the names
    // matters.
    const QStringList columns = {"OperatDate", "KeepingAccountDate", "OrderDate", "DeliveryDate"};
    for (int basis = 0; basis < 4; ++basis) {
        f->FrameDateTimeSearch1->SetDateByIndex(basis);
        QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
        EXPECT_TRUE(f->Query1.SQL.contains(columns[basis] + " between")) << f->Query1.SQL.toStdString();
        // Basis 1 is the posting date, which the unposted SO3 does not have, so its single line
        // drops out and 4 of the 5 lines stay.
        EXPECT_EQ(Rows(f, {"VoucherNO"}).size(), basis == 1 ? 4 : 5) << basis;
    }
}

TEST_F(SalesOrders, DepartmentIsTheSalesmansPresentOneAndPromotionKeepsStarredLines) {
    // The orders are saved with salesman E1 while he belongs to D1. The move to D2 afterwards
    // shows that the department is read from the person's record when the report runs and is not
    // kept with the order.
    SeedOrders();
    // The salesman moved after the orders were taken.
    db.exec("update person set DepartmentNO='D2' where WorkingNO='E1'");
    TFrmShowOrderMx* f = Open<TFrmShowOrderMx>("xsdhmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Rows(f, {"VoucherNO", "DepartmentNO", "employee", "SupplierName", "customerName"}).value(0),
              "SO1|D2|Seller|Own works|Kettle shop");
    f->Engine().FrameDepartmentFilter1->cboDepartment->setText("D1 - Sales east");
    f->DoFilter();
    EXPECT_TRUE(Rows(f, {"VoucherNO"}).isEmpty());
    f->Engine().FrameDepartmentFilter1->cboDepartment->setText("D2 - Sales west");
    f->DoFilter();
    EXPECT_EQ(Rows(f, {"VoucherNO"}).size(), 5);
    f->Engine().FrameDepartmentFilter1->cboDepartment->clear();
    f->DoFilter();

    // The statement is remembered to show that the promotion box filters the rows already fetched:
    // the rows and the total change, the SQL does not.
    const QString sql = f->Query1.SQL;
    QTest::mouseClick(f->chkPromotion, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"VoucherNO", "NO", "Promotioned"}), QStringList{"SO1|2|*"});
    EXPECT_EQ(f->Query1.SQL, sql);
    // The total follows the visible rows, here the single starred line of 8 out of 22.
    EXPECT_EQ(Total(f, "Quantity"), "8.00");
    QTest::mouseClick(f->chkPromotion, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"VoucherNO"}).size(), 5);

    f->Engine().FrameCustomerFilter1->edtCustomer->setText("C2 - Rival shop");
    f->DoFilter();
    EXPECT_EQ(Rows(f, {"VoucherNO"}), QStringList{"SO2"});
    // Each filter is cleared before the next is tried, since filters left in place would combine.
    f->Engine().FrameCustomerFilter1->edtCustomer->clear();
    f->Engine().FrameXsfsFilter1->edtCode->setText("Retail");
    f->DoFilter();
    EXPECT_EQ(Rows(f, {"VoucherNO"}).size(), 5);
    // Every seeded order is saved with the sale type Retail, so this one has to leave no row.
    f->Engine().FrameXsfsFilter1->edtCode->setText("Wholesale");
    f->DoFilter();
    EXPECT_TRUE(Rows(f, {"VoucherNO"}).isEmpty());
}

TEST_F(SalesOrders, SummarySumsEveryOrderAndRunsANewStatementForACustomer) {
    SeedOrders();
    // Closes SO4 directly in the table, as only its effect on the sums matters here. Its 4 still
    // count: 5 + 8 + 3 + 2 + 4 = 22 ordered, 8 delivered, 14 remaining.
    db.exec("update orderhz set `offset`=1 where VoucherNO='SO4'");
    TFrmShowOrderHz* f = Open<TFrmShowOrderHz>("xsdhhz");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity", "OutQuantity", "RemainingQuantity"}),
              QStringList{"A|22.00|8.00|14.00"});
    EXPECT_EQ(Total(f, "Quantity"), "22.00");
    EXPECT_EQ(Total(f, "RemainingQuantity"), "14.00");

    // Unlike the detail's promotion box, a customer cannot be filtered out of rows already summed
    // by goods. The statement has to be run again with the customer as a condition, which leaves
    // the 3 of SO2.
    const QString before = f->Query1.SQL;
    ChooseCustomer(f->Engine().FrameCustomerFilter1, "C2 - Rival shop");
    EXPECT_NE(f->Query1.SQL, before);
    EXPECT_TRUE(f->Query1.SQL.contains("sohz.CustomerNO=")) << f->Query1.SQL.toStdString();
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity"}), QStringList{"A|3.00"});

    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowOrderMx>().size(), 1);
    TFrmShowOrderMx* d = Windows<TFrmShowOrderMx>().front();
    // The drill-down hands on the goods of the clicked row as a condition and the customer through
    // the filter frame, so the detail lists just the line behind the sum.
    EXPECT_EQ(d->Conditions[20], "so.PartNumber=\"A\"");
    EXPECT_EQ(d->Engine().FrameCustomerFilter1->edtCustomer->text(), "C2 - Rival shop");
    EXPECT_EQ(Rows(d, {"VoucherNO", "NO"}), QStringList{"SO2|1"});
    // The first detail is closed so that the next drill-down is not mistaken for it.
    d->close();
    QApplication::processEvents();

    // Without a customer (a category alone hands nothing on) the detail shows every customer.
    ChooseCustomer(f->Engine().FrameCustomerFilter1, "");
    EXPECT_EQ(Rows(f, {"PartNumber", "Quantity"}), QStringList{"A|22.00"});
    DoubleClickRow(f, 0);
    ASSERT_FALSE(Windows<TFrmShowOrderMx>().isEmpty());
    TFrmShowOrderMx* all = Windows<TFrmShowOrderMx>().back();
    EXPECT_TRUE(all->Engine().FrameCustomerFilter1->edtCustomer->text().isEmpty());
    EXPECT_EQ(Rows(all, {"VoucherNO"}).size(), 5);
}

TEST_F(SalesOrders, SummaryNeedsTheDetailRightAndTheActionsFollowTheirRights) {
    SeedOrders();
    // The right is withdrawn before the summary opens. The summary itself still opens, and only
    // the drill-down is refused with a message.
    CurrentUser.OrderDetail = 0;
    TFrmShowOrderHz* f = Open<TFrmShowOrderHz>("xsdhhz");
    ASSERT_NE(f, nullptr);
    // Has to exist before the double click, as it collects the text of the message that the click
    // brings up.
    MessageAnswerer answers;
    DoubleClickRow(f, 0);
    ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }, 5000));
    EXPECT_EQ(answers.Texts, QStringList{GetLangString("NoRightPlsContactAdmin")});
    EXPECT_TRUE(Windows<TFrmShowOrderMx>().isEmpty());

    struct TActionRight {
        const char* Action;
        // A pointer to the right's field lets one loop switch a different right for each menu
        // action.
        quint8 RecUSER::*Right;
    };
    for (const TActionRight& a : {TActionRight{"xsdhmx", &RecUSER::OrderDetail}, {"xsdhhz", &RecUSER::OrderTotal},
                                  {"xsbjmx", &RecUSER::QuotationDetail}, {"points", &RecUSER::PointsStatement}}) {
        // Each right is tried off and on, and HideMenu is called after each change so that the
        // action's state follows it. The loop leaves all four rights granted.
        CurrentUser.*a.Right = 0;
        FrmMain->HideMenu();
        EXPECT_FALSE(FrmMain->Action(a.Action)->isEnabled()) << a.Action;
        CurrentUser.*a.Right = 1;
        FrmMain->HideMenu();
        EXPECT_TRUE(FrmMain->Action(a.Action)->isEnabled()) << a.Action;
    }
}

TEST_F(SalesOrders, HiddenSellingPricesMaskPricesTaxAndAmountsButNotDiscountTaxRateOrQuantity) {
    SeedOrders();
    SeedQuotations();
    // Set before the windows are opened, so their first rows are already masked.
    CurrentUser.HideSellingPrice = 1;
    TFrmShowOrderMx* f = Open<TFrmShowOrderMx>("xsdhmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Rows(f, {"VoucherNO", "SaleUnitPrice", "NoTaxSalePrice", "FCNoTaxSalePrice", "Tax", "NoTaxAmount",
                       "ActualAmount", "Quantity", "TaxRate"})
                  .value(0),
              "SO1|*****|*****|*****|*****|*****|*****|5.00|0.13");
    // Masked columns get an empty total, since a sum would give away the hidden amounts; the
    // quantity keeps its 22.
    EXPECT_EQ(Total(f, "ActualAmount"), "");
    EXPECT_EQ(Total(f, "Tax"), "");
    EXPECT_EQ(Total(f, "Quantity"), "22.00");

    TFrmShowQuotationMx* q = Open<TFrmShowQuotationMx>("xsbjmx");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(Rows(q, {"VoucherNO", "NO", "SalePrice", "FCNoTaxSalePrice", "NoTaxAmount", "DA", "Quantity"}),
              (QStringList{"QT1|1|*****|*****|*****||2.00", "QT1|2|*****|*****|*****|1.00|3.00",
                           "QT2|1|*****|*****|*****||1.00"}));
    EXPECT_EQ(Total(q, "NoTaxAmount"), "");

    TFrmShowOrderHz* s = Open<TFrmShowOrderHz>("xsdhhz");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Rows(s, {"Quantity", "NoTaxAmount", "Tax", "ActualAmount"}), QStringList{"22.00|*****|*****|*****"});
}

TEST_F(SalesOrders, OrderDetailConvertsTheDiscountRateAndTheQuotationDetailShowsItAsStored) {
    SeedOrders();
    SeedQuotations();
    db.exec("update `order` set DR=10 where VoucherNO='SO1' and NO=1");
    for (const bool converted : {true, false}) {
        // Switched only after the documents are saved, because the writers are meant to store the
        // rates as given. With it on, the order detail shows 100 less the stored rate: 10 becomes
        // 90 and 0 becomes 100.
        bdrat = converted;
        TFrmShowOrderMx* f = Open<TFrmShowOrderMx>("xsdhmx");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Rows(f, {"VoucherNO", "NO", "DR"}).value(0), converted ? "SO1|1|90.00" : "SO1|1|10.00");
        EXPECT_EQ(Rows(f, {"VoucherNO", "NO", "DR"}).value(1), converted ? "SO1|2|100.00" : "SO1|2|0.00");
        TFrmShowQuotationMx* q = Open<TFrmShowQuotationMx>("xsbjmx");
        ASSERT_NE(q, nullptr);
        // The same rows are expected for both settings: the stored 10 as it is, and a rate of 0 as
        // a blank.
        EXPECT_EQ(Rows(q, {"VoucherNO", "NO", "DR"}), (QStringList{"QT1|1|", "QT1|2|10.00", "QT2|1|"})) << converted;
    }
}

TEST_F(SalesOrders, QuotationPromotionAndOtherOwnersCustomersMasked) {
    SeedOrders();
    SeedQuotations();
    // C2 belongs to another owner, so with ViewSelfCustomer set its name is masked while the row
    // stays. QT2, which has no customer at all, shows the same mask.
    SaveQuotation("QT3", "C2", {{"A", 6}});
    CurrentUser.ViewSelfCustomer = 1;
    TFrmShowQuotationMx* q = Open<TFrmShowQuotationMx>("xsbjmx");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(Rows(q, {"VoucherNO", "NO", "customerName"}),
              (QStringList{"QT1|1|Kettle shop", "QT1|2|Kettle shop", "QT2|1|***", "QT3|1|***"}));
    const QString sql = q->Query1.SQL;
    QTest::mouseClick(q->chkPromotion, Qt::LeftButton);
    EXPECT_EQ(Rows(q, {"VoucherNO", "NO"}), QStringList{"QT1|2"});
    EXPECT_EQ(q->Query1.SQL, sql);

    TFrmShowOrderMx* f = Open<TFrmShowOrderMx>("xsdhmx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Rows(f, {"VoucherNO", "customerName"}),
              (QStringList{"SO1|Kettle shop", "SO1|Kettle shop", "SO2|***", "SO3|Kettle shop", "SO4|Kettle shop"}));
}

TEST_F(SalesOrders, DetailRowsOpenTheirDocumentsInViewMode) {
    SeedOrders();
    SeedQuotations();
    const QString name = QString::fromLatin1(VoucherClassFor(vtQUOTATION, bmultwpinvoucher, bmultbatch)->ClassName);
    QStringList opened;
    // Stands in for the quotation editor: it notes the command and number it was called with and
    // returns null, so no editor window is created.
    RegisterVoucherEditor(name, [&opened](CMD cmd, const QString& no) {
        opened << QString("%1 %2").arg(int(cmd)).arg(no);
        return nullptr;
    });
    TFrmShowQuotationMx* q = Open<TFrmShowQuotationMx>("xsbjmx");
    ASSERT_NE(q, nullptr);
    DoubleClickRow(q, RowOf(q, "VoucherNO", "QT2"));
    // The factory refers to a local list, so it is taken out before the test ends.
    RegisterVoucherEditor(name, {});
    EXPECT_EQ(opened, QStringList{QString("%1 QT2").arg(int(CMD::cmdVIEW))});
}

}  // namespace

namespace {

TEST_F(SalesOrders, BothOrderWindowsHideTheSupplierFrameWhileGoodsHaveManySuppliers) {
    SeedOrders();
    // With 0 as the last value, a completed loop leaves the setting off. The windows are opened
    // anew for each value.
    for (const int many : {1, 0}) {
        itemssuppliers = many;
        TFrmShowOrderMx* f = Open<TFrmShowOrderMx>("xsdhmx");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Engine().FrameSupplierFilter1->isHidden(), many == 1);
        TFrmShowOrderHz* s = Open<TFrmShowOrderHz>("xsdhhz");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Engine().FrameSupplierFilter1->isHidden(), many == 1);
        // Still the goods' default supplier.
        EXPECT_EQ(Rows(s, {"supplierno", "CropName"}), QStringList{"S1|Own works"});
    }
}

}  // namespace

namespace {

TEST_F(SalesOrders, SummaryCategoryIsAConditionOfTheStatementAndTheDetailOpensWithoutCustomer) {
    // Puts C2 into category 3 and the other customers into category 2, so that choosing one
    // category separates SO2 from the rest.
    db.exec("insert ignore into cust_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values "
            "(2,1,'Retail','/1/2/'),(3,1,'Trade','/1/3/')");
    db.exec("update customer set I_CATG_ID=if(CustomerNO='C2',3,2)");
    SeedOrders();
    TFrmShowOrderHz* s = Open<TFrmShowOrderHz>("xsdhhz");
    ASSERT_NE(s, nullptr);
    // Replaces the category dialog by an answer of category 2, with true meaning that a choice was
    // made. It is removed right after the click.
    RegisterSelectCategory([](TCatgCache&, const QString&, QString& code, QString& name) {
        code = "2";
        name = "Retail";
        return true;
    });
    s->Engine().FrameCustomerFilter1->btnMoreCatgClick();
    RegisterSelectCategory({});
    EXPECT_TRUE(s->Query1.SQL.contains("customer.I_CATG_ID in (select I_CATG_ID from cust_catg"))
        << s->Query1.SQL.toStdString();
    // SO2 of C2 (another category) is left out.
    EXPECT_EQ(Rows(s, {"PartNumber", "Quantity"}), QStringList{"A|19.00"});
    // The summary shows 22 - 3 = 19, but the category is not handed on. The detail therefore opens
    // with neither customer nor category and lists all five lines, the one of SO2 among them.
    DoubleClickRow(s, 0);
    ASSERT_EQ(Windows<TFrmShowOrderMx>().size(), 1);
    TFrmShowOrderMx* d = Windows<TFrmShowOrderMx>().back();
    EXPECT_TRUE(d->Engine().FrameCustomerFilter1->edtCustomer->text().isEmpty());
    EXPECT_TRUE(d->Engine().FrameCustomerFilter1->CatgID().isEmpty());
    EXPECT_EQ(Rows(d, {"VoucherNO"}).size(), 5);
}

}  // namespace

} // namespace sales_order_report_test

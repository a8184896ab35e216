// The sales delivery detail over posted deliveries: profit, rate and royalty per line, the
// batches a line drew with their totals row and the receipts they open, what an operator
// without prices sees, and the cashier terminal chosen from a language file's list.

#include "SalesDeliveryFixture.h"

#include "documents/framework/VoucherOpener.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TListQuery.h"
#include "reports/TBatchPane.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>

namespace sales_detail_test {

using namespace salesreports;

namespace {

// Posts stock or receipts first and a delivery after them, since the costs and batches expected
// here are those the delivery's posting drew. It then opens the report from the menu and compares
// its rows as texts joined by bars. The batch pane follows the current row of the main grid, so a
// test clicks a row before it reads the pane's own query. Prices, rights and terminals are varied
// through the database, the shared CurrentUser and a language file, set before the windows
// concerned are opened.
class SalesDetail : public SalesReports {
protected:
    // Makes the row current with the mouse, as the operator does.
    static void ClickRow(TBaseDataViewForm* f, int row) {
        TDBGridH* grid = f->DBGrid1;
        // A hidden column has no rectangle to click, so the first shown one is taken.
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
        // A row outside the viewport would put the click point outside it too, so it is scrolled
        // in first.
        grid->scrollTo(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
        QApplication::processEvents();
    }
    static QStringList Batches(TFrmShowSaleMx* f) {
        QStringList rows;
        TListQuery& q = f->Batches->Query2;
        // An inactive query yields an empty list. The totals row is a record of the same query and
        // comes back with the batches.
        for (int r = 0; q.Active() && r < q.RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(q, r);
            rows << q.FieldByName("LotNo").AsString() + "|" + q.FieldByName("Quantity").DisplayText();
        }
        return rows;
    }
    // The lot is compared with the LotNo field, where the totals row holds its caption, so that
    // row can be addressed too. If a lot occurs twice, the last one is clicked.
    static void DoubleClickBatch(TBatchPane* pane, const QString& lot) {
        int row = -1;
        for (int r = 0; r < pane->Query2.RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(pane->Query2, r);
            if (pane->Query2.FieldByName("LotNo").AsString() == lot) row = r;
        }
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_GE(row, 0) << lot.toStdString();
        TDBGridH* batches = pane->DBGridBatchList;
        int column = 0;
        while (column < batches->model()->columnCount() && batches->isColumnHidden(column)) ++column;
        const QPoint at = batches->visualRect(batches->model()->index(row, column)).center();
        QTest::mouseClick(batches->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(batches->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // A purchase receipt of one line with its lot into W1/P1 at 5, saved and posted.
    void Receipt(const QString& no, const QDate& date, const QString& part, double qty, const QString& lot) {
        // With "ignore", a supplier S1 already present does not fail the insert, so a test may
        // call this more than once.
        db.exec("insert ignore into gfdw (SupplierNo,CropName,owner) values ('S1','Own works','Administrator')");
        ACGRKD d;
        auto& h = d.CGRKDHZ;
        h.VoucherNo = no;
        h.SupplierNo = "S1";
        h.Currency = "USD";
        h.ExchangeRate = 1;
        h.WarehouseInDate = date.toString("yyyy-MM-dd");
        h.OperatDate = date.toString("yyyy-MM-dd") + " 08:00:00";
        h._Operator = "Administrator";
        RecPUR_IN l;
        l.VoucherNO = no;
        l.NO = 1;
        l.PartNumber = part;
        l.Quantity = qty;
        // No tax rate is set and the exchange rate is 1, so the three prices are equal and the
        // amounts with and without tax agree: 2 pieces give 10.
        l.NoTaxCostPrice = l.TaxCostPrice = l.FCNoTaxCostPrice = 5;
        l.NoTaxAmount = l.ActualAmount = qty * 5;
        l.RemainingQuantity = qty;
        l.WarehouseCode = "W1";
        l.PositionCode = "P1";
        l.LotNo = lot;
        h.TotalQuantity = qty;
        h.NoTaxTotalAmount = h.TotalAmount = l.NoTaxAmount;
        d.CGRKDS.push_back(l);
        TDMStorage storage(*DM);
        QString error;
        ASSERT_TRUE(storage.SaveCGRKD(d, true, error)) << error.toStdString();
        // Eight o'clock is earlier than the ten o'clock at which Deliver posts, so even a delivery
        // of the same day finds this stock.
        Post(no, QDateTime(date, QTime(8, 0)), vtCGRKD);
    }
};

TEST_F(SalesDetail, ProfitRateAndRoyaltyPerLine) {
    // R: royalty on the price above 8 at 5 %; S: a royalty type of no meaning.
    db.exec("insert into wz (PartNumber,Name,Unit,RoyaltyType,RoyaltyBase,RoyaltyRate) values "
            "('R','Rod','pcs',3,8,0.05),('S','Spring','pcs',7,0,0.5)");
    db.exec("update wz set RoyaltyType=1,RoyaltyRate=0 where PartNumber='A'");
    Stock("RK01", "R", 10, 6);
    Stock("RK02", "S", 10, 6);
    Stock("RK03", "A", 10, 6);
    // A is sold at price 0, which gives a line with a cost of 2 x 6 = 12 and no amount to divide
    // the profit by.
    Deliver("D1", thisMonth, "K1", {{"R", 10, 10}, {"S", 1, 10}, {"A", 2, 0}});
    TFrmShowSaleMx* f = Open<TFrmShowSaleMx>("xsckmx");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->PanelPOS->isVisible());
    EXPECT_FALSE(f->chkPromotion->isChecked());
    EXPECT_EQ(f->cboPOS->count(), 0);  // the shipped files list no terminal
    // R earns 100 - 60 = 40, a rate of 40 %, and a royalty of (10 - 8) x 10 x 0.05 = 1. S has the
    // same rate from 4 on 10 but no royalty.
    EXPECT_EQ(Rows(f, {"PartNumber", "NoTaxAmount", "CostAmount", "profit", "ProfitRate", "Royalty"}),
              (QStringList{"A||12.00|-12.00||",  // no amount: no rate, the profit is minus the cost
                           "R|100.00|60.00|40.00|40.00|1.00", "S|10.00|6.00|4.00|40.00|"}));
    // The royalty of type 1 at rate 0 is 0, not empty.
    EXPECT_EQ(Scalar("select count(*) from xsd where VoucherNO='D1'"), "3");
    // A zero and a null both display as blank, so the null state is read from the fields
    // themselves.
    tarvik::data::TDataSet* ds = f->DataSource1();
    {
        const tarvik::data::TDataSet::TRecordScope s(*ds, RowOf(f, "PartNumber", "A"));
        EXPECT_FALSE(ds->FieldByName("Royalty").IsNull());
        EXPECT_TRUE(ds->FieldByName("ProfitRate").IsNull());
    }
    EXPECT_EQ(Total(f, "VoucherNO"), "Total(3)");
    // 40 + 4 - 12 = 32. The rates are not added up, so their total stays blank.
    EXPECT_EQ(Total(f, "profit"), "32.00");
    EXPECT_EQ(Total(f, "ProfitRate"), "");

    // The performance sums the royalty of its salesman's lines.
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('S1','Sam','')");
    // Deliver was given no salesman, so he is set on the posted header directly.
    db.exec("update xsdhz set Saler='S1' where VoucherNO='D1'");
    TFrmShowXsyj* p = Open<TFrmShowXsyj>("ygxsyj");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Rows(p, {"workingno", "Royalty", "profit"}), QStringList{"S1|1.00|32.00"});
}

TEST_F(SalesDetail, EachLineShowsItsBatchesWithATotalAndABatchOpensItsReceipt) {
    db.exec("update wz set PickMode=1 where PartNumber='B'");
    Receipt("PI05", thisMonth, "B", 2, "L4");
    Stock("RK11", "B", 5, 5, "W1", "P1", "L5", thisMonth.addDays(1));
    // Stocked without a lot, so the delivery's line of A has no batches to show.
    Stock("RK12", "A", 5, 5);
    // The 3 pieces of B exceed the 2 in L4, so the line takes L4 whole and 1 piece from L5.
    Deliver("D1", thisMonth.addDays(2), "K1", {{"B", 3, 10}, {"A", 1, 10}});
    const TVoucherClassRow* row = VoucherClassFor(vtCGRKD, bmultwpinvoucher, bmultbatch);
    ASSERT_NE(row, nullptr);
    const QString name = QString::fromLatin1(row->ClassName);
    QStringList opened;
    // The recorder stands in for the receipt editor under its class name: it notes the command and
    // number and returns no window.
    RegisterVoucherEditor(name, [&opened](CMD cmd, const QString& no) {
        opened << QString("%1 %2").arg(int(cmd)).arg(no);
        return nullptr;
    });
    TFrmShowSaleMx* f = Open<TFrmShowSaleMx>("xsckmx");
    ASSERT_NE(f, nullptr);
    TBatchPane* pane = f->Batches;
    ClickRow(f, RowOf(f, "PartNumber", "B"));
    const QString total = GetLangString("Total");
    EXPECT_EQ(Batches(f), (QStringList{"L4|2.00", "L5|1.00", total + "|3.00"}));
    EXPECT_TRUE(pane->PanelDetail->isVisible());
    EXPECT_TRUE(pane->btnSHBatchList->isEnabled());
    DoubleClickBatch(pane, "L4");
    EXPECT_EQ(opened, QStringList{QString("%1 PI05").arg(int(CMD::cmdVIEW))});
    DoubleClickBatch(pane, total);
    // The totals row belongs to no document, so neither the recorder nor a stock-in window may
    // react.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(Windows<TFrmIN>().isEmpty());
    DoubleClickBatch(pane, "L5");
    // L5 came from a stock-in, which opens in its real window and not through the recorder, hence
    // the wait.
    EXPECT_TRUE(WaitFor([] { return Windows<TFrmIN>().size() == 1; }, 10000));
    // The expectation above does not stop the test, and back() needs a list that is not empty.
    if (!Windows<TFrmIN>().isEmpty()) {
        EXPECT_EQ(Windows<TFrmIN>().back()->EdtDjbh->text(), "RK11");
    }
    // The recorder refers to the local list "opened", so it must be unregistered before the test
    // returns.
    RegisterVoucherEditor(name, {});
    EXPECT_EQ(opened.size(), 1);

    // A line without batches hides the pane and disables its button.
    ClickRow(f, RowOf(f, "PartNumber", "A"));
    EXPECT_TRUE(Batches(f).isEmpty());
    EXPECT_FALSE(pane->PanelDetail->isVisible());
    EXPECT_FALSE(pane->btnSHBatchList->isEnabled());
}

TEST_F(SalesDetail, SellingPricesAndCostsAreMaskedEachByItsOwnRight) {
    Stock("RK01", "A", 50, 6);
    Deliver("D1", thisMonth, "K1", {{"A", 10, 10, "W1", "P1", 0.13}});
    const QStringList selling = {"SalePrice", "NoTaxSalePrice", "FCNoTaxSalePrice", "Tax", "NoTaxAmount",
                                 "ActualAmount"};
    // Profit follows the cost right: an amount of 100 beside a profit of 40 would give away the
    // cost of 60.
    const QStringList cost = {"CostPrice", "CostAmount", "profit", "ProfitRate"};
    const QStringList shown = {"DA", "TaxRate", "Royalty", "DR", "Quantity"};
    struct Case {
        quint8 HideSelling, HideCost;
    };
    // Each pass sets one right and clears the other, so a field masked by the wrong right fails in
    // one of the two.
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        CurrentUser.HideSellingPrice = c.HideSelling;
        CurrentUser.HidePrice = c.HideCost;
        TFrmShowSaleMx* f = Open<TFrmShowSaleMx>("xsckmx");
        ASSERT_NE(f, nullptr);
        tarvik::data::TDataSet* ds = f->DataSource1();
        ASSERT_EQ(ds->RecordCount(), 1);
        const tarvik::data::TDataSet::TRecordScope s(*ds, 0);
        // Comparing the two conditions checks both directions: masked when the right hides it,
        // readable when it does not.
        for (const QString& field : selling)
            EXPECT_EQ(ds->FieldByName(field).DisplayText() == "*****", c.HideSelling == 1) << field.toStdString();
        for (const QString& field : cost)
            EXPECT_EQ(ds->FieldByName(field).DisplayText() == "*****", c.HideCost == 1) << field.toStdString();
        for (const QString& field : shown) EXPECT_NE(ds->FieldByName(field).DisplayText(), "*****") << field.toStdString();
    }
}

// The terminals come from the language file; a chosen one is compared as data, whatever its
// quotes and backslashes.
TEST_F(SalesDetail, TerminalsOfALanguageFileFilterEveryWindowWithoutError) {
    QString sections;
    // In the quoted item a doubled quote stands for one, so the list holds T1 and a"b\.
    for (const char* s : {"FrmShowSaleMx", "FrmShowSaleHz", "FrmShowMonthSaleroom", "FrmShowDailySale"})
        sections += QString("[%1]\r\ncboPOS.Items.CommaText=T1,\"a\"\"b\\\"\r\n").arg(s);
    dir.writeFile("ENGLISH.ini", sections.toUtf8());
    // Strings loaded earlier are dropped, so the windows opened below take their lists from the
    // new file.
    InvalidateLanguageStrings();
    Stock("RK01", "A", 50, 6);
    Deliver("D1", thisMonth, "K1", {{"A", 1, 10}});
    Deliver("D2", thisMonth, "K1", {{"A", 2, 10}});
    db.exec("update xsdhz set posno='T1' where VoucherNO='D1'");
    MessageAnswerer answers;
    // A text that is not in the list gives index -1, which clears the choice instead of failing.
    const auto choose = [](QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        QApplication::processEvents();
    };
    TFrmShowSaleMx* d = Open<TFrmShowSaleMx>("xsckmx");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cboPOS->currentIndex(), -1);
    ASSERT_EQ(d->cboPOS->count(), 2);
    EXPECT_EQ(d->cboPOS->itemText(1), "a\"b\\");
    EXPECT_EQ(Rows(d, {"VoucherNO"}), (QStringList{"D1", "D2"}));
    choose(d->cboPOS, "T1");
    EXPECT_EQ(Rows(d, {"VoucherNO"}), QStringList{"D1"});
    choose(d->cboPOS, "a\"b\\");
    EXPECT_TRUE(Rows(d, {"VoucherNO"}).isEmpty());
    QTest::mouseClick(d->sbtnClear, Qt::LeftButton);
    EXPECT_EQ(Rows(d, {"VoucherNO"}).size(), 2);

    TFrmShowSaleHz* s = Open<TFrmShowSaleHz>("xsckhz");
    TFrmShowMonthSaleroom* m = Open<TFrmShowMonthSaleroom>("monthsaleroom");
    TFrmShowDailySale* day = Open<TFrmShowDailySale>("dailysale");
    ASSERT_TRUE(s && m && day);
    EXPECT_FALSE(m->PanelPOS->isVisible());
    EXPECT_TRUE(day->PanelPOS->isVisible());
    choose(s->cboPOS, "T1");
    EXPECT_EQ(Rows(s, {"Quantity"}), QStringList{"1.00"});
    choose(s->cboPOS, "a\"b\\");
    // An empty result alone could also mean a failed statement; the query must still be open.
    EXPECT_TRUE(s->Query1.Active());
    EXPECT_TRUE(Rows(s, {"Quantity"}).isEmpty());
    // The quote and the backslash each get a backslash in front, so the literal ends where it
    // should.
    EXPECT_TRUE(s->Query1.SQL.contains("xsdhz.posno=\"a\\\"b\\\\\"")) << s->Query1.SQL.toStdString();
    for (TSalePeriodReport* p : std::initializer_list<TSalePeriodReport*>{m, day}) {
        choose(p->cboPOS, "T1");
        // Only D1 carries T1: 1 x 10 = 10, where both deliveries would give 30.
        EXPECT_EQ(Rows(p, {"NoTaxTotalAmount"}), QStringList{"10.00"});
        choose(p->cboPOS, "a\"b\\");
        EXPECT_TRUE(p->Query1.Active());
        EXPECT_TRUE(Rows(p, {"NoTaxTotalAmount"}).isEmpty());
    }
    // The summary's terminal stays chosen behind the detail it opens and when the operator
    // comes back to it by its tab.
    choose(s->cboPOS, "T1");
    ASSERT_EQ(Rows(s, {"Quantity"}), QStringList{"1.00"});
    DoubleClickRow(s, 0);
    // The detail opened at the start is still there, so the double click makes a second one.
    ASSERT_EQ(Windows<TFrmShowSaleMx>().size(), 2);
    ClickTabOf(s);
    EXPECT_EQ(FrmMain->MdiArea->activeSubWindow(), s->parentWidget());
    EXPECT_EQ(s->cboPOS->currentText(), "T1");
    EXPECT_EQ(Rows(s, {"Quantity"}), QStringList{"1.00"});
    // Any message shown since the answerer was created would be listed here, such as an error from
    // a statement with the odd terminal name.
    EXPECT_TRUE(answers.Texts.isEmpty()) << answers.Texts.join('\n').toStdString();
}

}  // namespace

} // namespace sales_detail_test

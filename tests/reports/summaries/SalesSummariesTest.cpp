// The sales order and delivery summaries over documents saved by the writers and posted by
// the dispatcher: the dialogs from the menu with their defaults, every grouping, the sums by
// customer against the posted deliveries, the profit rate of a group and of the totals, the
// price masks, and the sales order's product quantity column.

#include "tests/reports/sales/SalesOrderReportFixture.h"
#include "tests/reports/summaries/SummaryRuns.h"

#include "datamodule/DMErrors.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace sales_summaries_test {

using namespace salesreports;
using namespace summaryruns;

namespace {

// Puts the order and delivery summaries through their dialogs and views and compares the grid with
// figures taken straight from the document tables or set by hand. Tests about the dialog go
// through RunSummaryDialog; the others use OpenSummaryView, which writes the presets, sets the
// grouping and searches with no dialog. The numbers in braces are positions in the group and sum
// lists, so inserting an item there shifts them. CurrentUser is shared state: a right switched on
// in a test has to be switched off again.
class SalesSummaries : public SalesOrderReports {
protected:
    void SetUp() override {
        SalesOrderReports::SetUp();
        SeedOrders();
        // A second customer beside K, so that grouping by customer gives two rows and a totals row
        // that differs from both.
        SaveDelivery("DL2", thisMonth, "C2", {{"A", 3}});
        PostSale("DL2", At(3), vtXSCKD);
    }
    void TearDown() override {
        CurrentUser.HidePrice = 0;
        SalesOrderReports::TearDown();
    }
};

TEST_F(SalesSummaries, EachDialogOpensFromItsMenuWithItsDefaults) {
    struct Case {
        const char* action;
        QList<int> sums;
        // The number of items the two lists offer, ticked or not.
        int groups, sumCount;
    };
    for (const Case& c : {Case{"xsdhflhz", {2, 3, 4}, 25, 12}, Case{"xsckflhz", {2, 3, 4, 5, 6, 7}, 27, 12}}) {
        SCOPED_TRACE(c.action);
        // The body clicks neither button, so RunSummaryDialog cancels the dialog afterwards and no
        // view opens.
        RunSummaryDialog("xsfx", c.action, [&](TSummaryDialog* d) {
            EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstSumFields), c.sums);
            EXPECT_EQ(d->chklstGroupFields->count(), c.groups);
            EXPECT_EQ(d->chklstSumFields->count(), c.sumCount);
            EXPECT_EQ(d->ComboBox1->currentIndex(), 0);
        });
    }
}

// The sums ticked alternate with the group position: position 0 runs with sums 0, 2, 4 and so on,
// position 1 with 1, 3, 5 and so on. One last pass ticks all groups together.
TEST_F(SalesSummaries, SalesOrderDeliversEveryColumnForEveryGrouping) { RunMemberTable(Tfrmorderflhz::Member()); }
TEST_F(SalesSummaries, SalesDeliveryDeliversEveryColumnForEveryGrouping) { RunMemberTable(Tfrmsaleflhz::Member()); }

TEST_F(SalesSummaries, DeliveriesByCustomerEqualThePostedLinesWithTheirProfitRates) {
    const TSummaryMember& M = Tfrmsaleflhz::Member();
    auto* v = OpenSummaryView(M, {13}, M.DefaultSums);
    ASSERT_NE(v, nullptr);
    QStringList posted;
    // The query has no condition on the posting date, so an unposted delivery added to the fixture
    // would be counted here.
    for (const QStringList& r : db.rows("select h.CustomerNO,sum(l.NoTaxAmount),sum(l.Tax),sum(l.ActualAmount),"
                                        "sum(l.CostAmount),sum(l.NoTaxAmount-l.CostAmount) from xsd l join xsdhz h "
                                        "on l.VoucherNO=h.VoucherNO group by h.CustomerNO"))
        posted << QString("%1|%2|%3|%4|%5|%6")
                      .arg(r[0])
                      .arg(r[1].toDouble(), 0, 'f', 2)
                      .arg(r[2].toDouble(), 0, 'f', 2)
                      .arg(r[3].toDouble(), 0, 'f', 2)
                      .arg(r[4].toDouble(), 0, 'f', 2)
                      .arg(r[5].toDouble(), 0, 'f', 2);
    // ValueRows returns sorted text with two decimals, so the expected rows need the same format
    // and order.
    posted.sort();
    EXPECT_EQ(ValueRows(v, {"CustomerNO", "NoTaxAmount", "Tax", "ActualAmount", "CostAmount", "profit"}), posted);
    EXPECT_EQ(ShownColumns(v), QStringList({"CustomerNO", "customerName", "NoTaxAmount", "Tax", "ActualAmount",
                                            "CostAmount", "profit", "ProfitRate"}));

    // Two lines of one customer: 100 at 10 % profit and 900 at 30 %: the group makes 28 %.
    db.exec("update xsd set NoTaxAmount=100,CostAmount=90 where VoucherNO='DL1' and NO=1");
    // K's profit is 10 + 270 = 280 on an amount of 1,000, hence 28 %; averaging the two line rates
    // would give 20 %.
    db.exec("update xsd set NoTaxAmount=900,CostAmount=630 where VoucherNO='DL1' and NO=2");
    // C2 makes 200 - 150 = 50, which is 25 % of 200.
    db.exec("update xsd set NoTaxAmount=200,CostAmount=150 where VoucherNO='DL2'");
    // The updates go straight to the tables, so the open view has to search again before it can
    // show them.
    QTest::mouseClick(v->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(ValueRows(v, {"CustomerNO", "profit", "ProfitRate"}), QStringList({"C2|50.00|25.00", "K|280.00|28.00"}));
    // The totals row: total profit over total amount, 330 of 1,200.
    EXPECT_EQ(TotalText(v, "ProfitRate").remove(',').toDouble(), 27.5);
}

TEST_F(SalesSummaries, HidePriceMasksCostProfitAndRateAndHideSellingPriceTheAmounts) {
    const TSummaryMember& M = Tfrmsaleflhz::Member();
    struct Case {
        quint8 RecUSER::*right;
        QStringList masked, shown;
    };
    // The cases mirror each other: what one right masks, the other leaves readable. The second
    // case makes no claim about ProfitRate, which depends on both cost and amount.
    for (const Case& c : {Case{&RecUSER::HidePrice, {"CostAmount", "profit", "ProfitRate"}, {"NoTaxAmount", "Tax", "ActualAmount"}},
                          Case{&RecUSER::HideSellingPrice, {"NoTaxAmount", "Tax", "ActualAmount"},
                               {"CostAmount", "profit", "Quantity"}}}) {
        // Both rights are cleared first, or the right of the first case would still mask columns
        // in the second.
        CurrentUser.HidePrice = CurrentUser.HideSellingPrice = 0;
        CurrentUser.*c.right = 1;
        auto* v = OpenSummaryView(M, {13}, {0, 2, 3, 4, 5, 6, 7});
        ASSERT_NE(v, nullptr);
        for (const QString& f : c.masked) {
            // The mask is in the display text. ValueRows would format a float field from its
            // number and never meet the asterisks.
            for (const QString& r : ShownRows(v, {f})) EXPECT_EQ(r, "*****") << f.toStdString();
            // A masked column has a blank total, not asterisks. A column missing from the grid
            // fails here too, because TotalText then answers "<no column>".
            EXPECT_EQ(TotalText(v, f), "") << f.toStdString();
        }
        for (const QString& f : c.shown)
            for (const QString& r : ShownRows(v, {f})) EXPECT_NE(r, "*****") << f.toStdString();
        v->close();
    }
    // TearDown clears HidePrice; this right is put back here.
    CurrentUser.HideSellingPrice = 0;
}

TEST_F(SalesSummaries, TheProductQuantityColumnShowsUnderItsTitleWhenTicked) {
    RunSummaryDialog("xsfx", "xsdhflhz", [&](TSummaryDialog* d) {
        TickItems(d->chklstGroupFields, {10});
        // TickItems adds ticks and removes none, so the default sums 2, 3 and 4 stay and the view
        // gets six sums.
        TickItems(d->chklstSumFields, {5, 6, 11});
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    const QList<Tfrmshoworderflhz*> views = Windows<Tfrmshoworderflhz>();
    ASSERT_EQ(views.size(), 1);
    Tfrmshoworderflhz* v = views.first();
    EXPECT_TRUE(ShownColumns(v).contains("ProductQty"));
    const int at = v->DBGrid1->ToColIdx("ProductQty");
    // An index at or past the column count means the field has no column, the same test TotalText
    // makes, and Columns must not be asked for it.
    ASSERT_LT(at, v->DBGrid1->ColumnCount());
    EXPECT_EQ(v->DBGrid1->Columns(at)->TitleCaption(), "Quantity to produce");
    // Posted orders after the deliveries drawn from them.
    QStringList posted;
    for (const QStringList& r : db.rows("select h.CustomerNO,sum(l.OutQuantity),sum(l.RemainingQuantity) from `order` l "
                                        "join orderhz h on l.VoucherNO=h.VoucherNO group by h.CustomerNO"))
        posted << QString("%1|%2|%3").arg(r[0]).arg(r[1].toDouble(), 0, 'f', 2).arg(r[2].toDouble(), 0, 'f', 2);
    posted.sort();
    EXPECT_EQ(ValueRows(v, {"CustomerNO", "OutQuantity", "RemainingQuantity"}), posted);
    // The same dialog again with its default sums: the tick on the product quantity must not carry
    // over. The first view is still open, so two are expected and the last is the new one.
    RunSummaryDialog("xsfx", "xsdhflhz", [&](TSummaryDialog* d) {
        TickItems(d->chklstGroupFields, {10});
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    ASSERT_EQ(Windows<Tfrmshoworderflhz>().size(), 2);
    EXPECT_FALSE(ShownColumns(Windows<Tfrmshoworderflhz>().last()).contains("ProductQty"));
}

// An operator limited to department D1: the order and delivery summaries opened from their menu
// and grouped by document show the documents of Seller (D1) and none of Bob's (D2). Before, both
// summaries counted Bob's documents too.
TEST_F(SalesSummaries, EachSummaryKeepsTheRowsOfTheOperatorsDepartment) {
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E2','Bob','D2')");
    SaveOrder("SO11", "K", {{"A", 1}}, 0, "E1");
    SaveOrder("SO12", "K", {{"A", 1}}, 0, "E2");
    for (const char* no : {"SO11", "SO12"}) PostSale(no, At(5), vtXSDHD);
    SaveDelivery("DL11", thisMonth, "K", {{"A", 1}}, 0, "E1");
    SaveDelivery("DL12", thisMonth, "K", {{"A", 1}}, 0, "E2");
    for (const char* no : {"DL11", "DL12"}) PostSale(no, At(6), vtXSCKD);
    // The rights are narrowed last, after the documents of both sellers have been saved and
    // posted.
    ReadableDepartmentsOnly({"D1"});
    // Group position 0 gives a row per document, so a document number is either there or not, with
    // no sums to compare.
    ExpectOwnSummaryRowsOnly({
        {"xsfx", "xsdhflhz", 0, "VoucherNO", "SO11", "SO12"},
        {"xsfx", "xsckflhz", 0, "VoucherNO", "DL11", "DL12"},
    });
}

// Rights that cannot be read (their table renamed on the server) refuse the summary's search
// with the server's error, in place of the rows of every warehouse or department; the order
// summary, whose lines are kept in no warehouse, reads no warehouse rights.
TEST_F(SalesSummaries, RightsThatCannotBeReadRefuseTheSearch) {
    ReadableDepartmentsOnly({"D1"});
    const QString refusal = GetLangString("RightsReadFailed").section("%s", 0, 0);
    // The text before the placeholder is what the refusal is compared with. If it were empty,
    // startsWith would accept any message.
    ASSERT_FALSE(refusal.isEmpty());
    const struct {
        const TSummaryMember* Member;
        const char* Table;
    } cases[] = {{&Tfrmsaleflhz::Member(), "wr"}, {&Tfrmsaleflhz::Member(), "br"}, {&Tfrmorderflhz::Member(), "br"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Member->ViewSection.toStdString()) + " " + c.Table);
        // The view is opened and searched while the table still has its name, so the refusal below
        // can come only from the second search.
        auto* v = OpenSummaryView(*c.Member, {0}, c.Member->DefaultSums);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->Query1.Active());
        db.exec(QString("rename table %1 to %1_kept").arg(c.Table));
        QString said;
        try {
            v->DoSearch();
            ADD_FAILURE() << "searched without the rights";
        } catch (const EReadRefused& e) {
            said = QString::fromUtf8(e.what());
        }
        // Renamed back before the checks, since the next case opens a view that needs the table.
        // ADD_FAILURE does not throw, so a search that wrongly succeeds gets here as well.
        db.exec(QString("rename table %1_kept to %1").arg(c.Table));
        EXPECT_TRUE(said.startsWith(refusal)) << said.toStdString();
        // The server quotes the table with its schema in front, so for wr the text looked for is
        // .wr' with the closing quote.
        EXPECT_TRUE(said.contains(QString(".%1'").arg(c.Table))) << said.toStdString();
        v->parentWidget()->close();
        QApplication::processEvents();
    }
}

TEST_F(SalesSummaries, TheViewsPrintWithTheirTemplatesInBothLanguages) {
    // The folder and the PDFs in it are deleted when this object goes, so it has to outlive the
    // printing.
    QTemporaryDir out;
    PrintViewsInBothLanguages(
        {{&Tfrmorderflhz::Member(), {2}}, {&Tfrmsaleflhz::Member(), {3}}},
        [this](const char* ALanguage, const QString& ASection) { UseShippedTemplate(ALanguage, ASection); },
        [](TBaseDataViewForm* v, const QString& APdf) { return PrintedText(v, APdf); }, out.path());
}

}  // namespace

} // namespace sales_summaries_test

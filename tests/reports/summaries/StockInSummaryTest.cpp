// The stock-in summary as the operator runs it: the dialog from the menu with its defaults,
// the grouped view it opens, the column presets and the history it writes, and the checks that
// keep the dialog open.

#include "SummaryFixture.h"

#include "shell/TFrmMain.h"

#include "foundation/controls/TDblClickTabControl.h"

namespace stock_in_summary_test {

using namespace summarytest;

namespace {

// Works the stock-in summary's dialog with mouse and keys, then checks the result in the view's
// grid, in the SQL of its Query1 and in the layout file read through Layout. Checks on the dialog
// sit inside the body given to RunDialog, which runs while the dialog is shown; checks on views
// follow once it has returned. Expected figures rest on the seeded examples: in the default date
// range W1 and W2 hold a quantity of 6 and an amount of 30 apiece. Captions are compared as text,
// so the session starts in English.
class StockInSummary : public Summaries {
protected:
    void SetUp() override {
        StartIn("ENGLISH");
        SeedExamples();
    }
    static QList<Tfrmshowrkflhz*> Views() { return Windows<Tfrmshowrkflhz>(); }
};

// The columns that ticking the part number alone brings into the view; the warehouse and the
// ticked sums follow them.
const QStringList kGoodsShown = {"PartNumber", "GoodsName", "Specification", "description1", "description2",
                                 "description3", "ProducingArea", "Unit"};

TEST_F(StockInSummary, OpensWithTheDefaultsAndGroupsByGoodsAndWarehouseInANewView) {
    // Copied out of the dialog, because the history entry is checked against these captions after
    // the dialog has closed.
    QString cap4, cap11, sum1;
    for (int run = 0; run < 2; ++run) {
        RunDialog("rkflhz", [&](TSummaryDialog* d) {
            // Whatever ran before, the dialog opens with the amount ticked and day grouping.
            EXPECT_EQ(TBaseFLSearchForm::Ticked(d->chklstSumFields), QList<int>{1});
            EXPECT_TRUE(TBaseFLSearchForm::Ticked(d->chklstGroupFields).isEmpty());
            EXPECT_EQ(d->ComboBox1->currentIndex(), 0);
            EXPECT_EQ(d->chklstGroupFields->count(), 26);
            EXPECT_EQ(d->chklstSumFields->count(), 6);
            cap4 = d->chklstGroupFields->item(4)->text();
            cap11 = d->chklstGroupFields->item(11)->text();
            sum1 = d->chklstSumFields->item(1)->text();
            // Ticked in another order: the grouping follows the list.
            Tick(d->chklstGroupFields, run == 0 ? QList<int>{11, 4} : QList<int>{4, 11, 23});
            // Month is chosen in both runs, but it shows only in the second, where position 23,
            // the posting date, is ticked. The first run's grouping stays free of dates.
            DateBy(d, 1);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            // OK has closed the dialog by now, so RunDialog does not click cancel.
            EXPECT_FALSE(d->isVisible());
        });
        ASSERT_EQ(Views().size(), run + 1) << "every OK opens another view";
    }
    EXPECT_EQ(cap4, "Part number");
    EXPECT_EQ(cap11, "Warehouse");
    Tfrmshowrkflhz* v = Views().first();
    EXPECT_EQ(v->windowTitle(), "Stock-ins by your own classes    Part number + Warehouse");
    EXPECT_TRUE(v->Query1.SQL.contains("vrkd where 1=1 "));
    EXPECT_TRUE(v->Query1.SQL.trimmed().endsWith(" group by PartNumber,WarehouseCode")) << v->Query1.SQL.toStdString();
    // Joined and lower-cased, so the order of the columns counts but the letter case of the field
    // names does not.
    EXPECT_EQ(Shown(v).join(",").toLower(), (kGoodsShown + QStringList({"WarehouseCode", "Amount"})).join(",").toLower());
    // Reversal button down: the reversed RK002 (last month) is out of range, RK003 counts.
    EXPECT_TRUE(v->chkHideOffset->isChecked());
    // Values writes floats without fixed decimals, hence 30 and not 30.00.
    EXPECT_EQ(Values(v, {"PartNumber", "WarehouseCode", "Amount"}), QStringList({"A|W1|30", "A|W2|30"}));
    // The unticked quantity is the constant 0 of a hidden column, which answers empty.
    EXPECT_EQ(Values(v, {"Quantity"}), QStringList({"", ""}));
    // The totals row is formatted for the locale with two decimals: 30 + 30 = 60.
    EXPECT_EQ(Total(v, "Amount"), QLocale().toString(60.0, 'f', 2));
    // The first column's total counts the rows of the view, here the two groups.
    EXPECT_EQ(Total(v, "PartNumber"), "Total(2)");
    // Button up and searched: neither the reversed document nor its reversal counts.
    QTest::mouseClick(v->chkHideOffset, Qt::LeftButton);
    // The search is a click of its own after the button is released.
    QTest::mouseClick(v->btnRefresh, Qt::LeftButton);
    // RK003 takes 20 off W1 as the reversal of RK002. With the pair left out W1 rises from 30 to
    // 50, and W2 is untouched.
    EXPECT_EQ(Values(v, {"PartNumber", "WarehouseCode", "Amount"}), QStringList({"A|W1|50", "A|W2|30"}));
    EXPECT_TRUE(v->Query1.SQL.trimmed().endsWith("group by PartNumber,WarehouseCode"));

    // The second view: the posting date grouped by month.
    Tfrmshowrkflhz* m = Views().last();
    EXPECT_TRUE(Shown(m).contains("KeepingAccountDate"));
    // The documents in range fall in one month, so there is still one row per warehouse.
    EXPECT_EQ(Values(m, {"WarehouseCode", "KeepingAccountDate"}),
              QStringList({"W1|" + thisMonth.toString("yyyy-MM"), "W2|" + thisMonth.toString("yyyy-MM")}));

    // Hiss holds the number of history entries and His0 is the first of them. The two runs ticked
    // different groups, so both were stored.
    EXPECT_EQ(Layout("frmrkflhz", "Hiss"), "2");
    // The entry lists the captions in list order, groups before sums, although the warehouse was
    // ticked first.
    EXPECT_EQ(Layout("frmrkflhz", "His0"), cap4 + "+" + cap11 + "+" + sum1);
    EXPECT_EQ(Layout("frmshowrkflhz", "DBGrid1.Amount.Width"), "100");
    // A width of -1 marks a column whose sum was not ticked.
    EXPECT_EQ(Layout("frmshowrkflhz", "DBGrid1.Quantity.Width"), "-1");
}

TEST_F(StockInSummary, TheSameCombinationInOtherLetterCaseAddsNoHistoryEntry) {
    // Stored before the dialog opens, so that its history menu already offers the entry.
    WriteLayout("frmrkflhz", "Hiss", "1");
    WriteLayout("frmrkflhz", "His0", "PART NUMBER+warehouse+AMOUNT");
    RunDialog("rkflhz", [&](TSummaryDialog* d) {
        EXPECT_EQ(Captions(d->PopupMenuHis), QStringList{"PART NUMBER+warehouse+AMOUNT"});
        // With the default amount this makes the stored combination again, differing from it in
        // letter case alone.
        Tick(d->chklstGroupFields, {4, 11});
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(Views().size(), 1);
    EXPECT_EQ(Layout("frmrkflhz", "Hiss"), "1");
    EXPECT_EQ(Layout("frmrkflhz", "His1"), "<none>");
}

TEST_F(StockInSummary, NothingTickedInAListSaysSoAndKeepsTheDialogOpenWithNothingStored) {
    struct Case {
        bool group, sum;
        const char* key;
    };
    // The key names the message expected for the list left empty.
    for (const Case c : {Case{true, false, "plsselsumfields"}, Case{false, true, "plsselgroupfields"}}) {
        SCOPED_TRACE(c.key);
        RunDialog("rkflhz", [&](TSummaryDialog* d) {
            // The dialog opens with no group and one sum ticked. The first case therefore has to
            // tick a group and clear the sums, while the second changes nothing.
            if (c.group) Tick(d->chklstGroupFields, {4});
            if (!c.sum) Untick(d->chklstSumFields);
            // Set up before the click that raises the message, so that it is there to record and
            // answer it.
            MessageAnswerer answers;
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            ASSERT_TRUE(WaitFor([&] { return !answers.Texts.isEmpty(); }, 5000));
            EXPECT_EQ(answers.Texts, QStringList{GetLangString(c.key)});
            EXPECT_EQ(answers.Captions, QStringList{GetLangString("MTInformation")});
            // Lets a pending close take effect first; otherwise the dialog could still look open.
            QApplication::processEvents();
            EXPECT_TRUE(d->isVisible());
            EXPECT_NE(d->result(), QDialog::Accepted);
        });
        EXPECT_TRUE(Views().isEmpty());
        EXPECT_EQ(Layout("frmrkflhz", "Hiss"), "<none>");
        EXPECT_EQ(Layout("frmshowrkflhz", "DBGrid1.Amount.Width"), "<none>");
    }
}

TEST_F(StockInSummary, ANewDateRangeRunsTheSameGroupingAgain) {
    RunDialog("rkflhz", [&](TSummaryDialog* d) {
        Tick(d->chklstGroupFields, {11});
        // Quantity joins the amount, which is ticked by default.
        Tick(d->chklstSumFields, {0});
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    ASSERT_EQ(Views().size(), 1);
    Tfrmshowrkflhz* v = Views().first();
    EXPECT_EQ(Values(v, {"WarehouseCode", "Quantity", "Amount"}), QStringList({"W1|6|30", "W2|6|30"}));
    // From the first of last month: RK002 (4 into W1) joins.
    v->FrameDateTimeSearch1->SetdtDateTimeFrom(QDateTime(lastMonth, QTime(0, 0)));
    QTest::mouseClick(v->btnRefresh, Qt::LeftButton);
    // RK002 brings 4 pieces and an amount of 20: W1 goes from 6 to 10 and from 30 to 50. It now
    // offsets its reversal RK003.
    EXPECT_EQ(Values(v, {"WarehouseCode", "Quantity", "Amount"}), QStringList({"W1|10|50", "W2|6|30"}));
    EXPECT_TRUE(v->Query1.SQL.trimmed().endsWith("group by WarehouseCode"));
    // An unticked sum stays in the statement as a constant 0 under its column name, so the view
    // finds the same fields whatever was ticked.
    EXPECT_EQ(v->FSumStr, "sum(Quantity) as Quantity,sum(Amount) as Amount,0 as tcsize,0 as tbsize,"
                          "0 as tgrossweight,0 as tnetweight,");
}

// The caption names the grouping in whichever language the operator switches to, and so does
// the view's tab.
TEST_F(StockInSummary, TheCaptionKeepsItsGroupingThroughAChangeOfLanguage) {
    RunDialog("rkflhz", [&](TSummaryDialog* d) {
        Tick(d->chklstGroupFields, {4, 11});
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    ASSERT_EQ(Views().size(), 1);
    Tfrmshowrkflhz* v = Views().first();
    // The menu is found by the object name of one of its actions, which does not depend on the
    // language shown.
    QMenu* languages = nullptr;
    for (QMenu* m : FrmMain->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String("ENGLISH")) languages = m;
    ASSERT_NE(languages, nullptr);
    const auto choose = [&](const char* ALanguage) {
        for (QAction* a : languages->actions())
            if (a->objectName() == QLatin1String(ALanguage)) a->trigger();
        QApplication::processEvents();
    };
    const auto tabs = [] {
        QStringList t;
        for (int i = 0; i < FrmMain->TabCtrlWindows->count(); ++i) t << FrmMain->TabCtrlWindows->tabText(i).trimmed();
        return t;
    };
    struct Case {
        const char* language;
        QString title;
    };
    // Chinese comes first because the session is already in English; the second case then checks
    // the way back on the same open view, with no new search.
    for (const Case& c : {Case{"CHINESE_SIMPLIFIED", QStringLiteral("入库自定义分类汇总    物品代码 + 库房代码")},
                          Case{"ENGLISH", QStringLiteral("Stock-ins by your own classes    Part number + Warehouse")}}) {
        SCOPED_TRACE(c.language);
        choose(c.language);
        EXPECT_EQ(v->windowTitle(), c.title);
        EXPECT_TRUE(tabs().contains(c.title)) << tabs().join('|').toStdString();
    }
}

}  // namespace

} // namespace stock_in_summary_test

// The employee performance with its department tree and the sales per month and per day: which
// salesmen a department keeps, the drill-down into the detail, department and warehouse rights
// in every window, the period of the chosen date column, first and last numbers, the overall
// rate and the menu item of the day window.

#include "SalesDeliveryFixture.h"
#include "tests/support/ShellTestSupport.h"

#include "foundation/controls/TSelectorEdit.h"
#include "foundation/lists/CategoryTree.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "reports/sales/SalesTerminal.h"
#include "shell/ActionRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>

namespace sales_period_test {

using namespace salesreports;

namespace {

class SalesPeriods : public SalesReports {
protected:
    // Salesmen S1 of D1, S2 of D2 under D1, S3 without department; D4 has no salesman. D5 of S1
    // sells from W2.
    void SeedSalesmen() {
        db.exec("insert into bm (DepartmentNO,DepartmentName,DepartmentPNO) values ('D1','Sales',''),"
                "('D2','Counter','D1')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('S1','Sam','D1'),('S2','Sue','D2'),"
                "('S3','Stan','')");
        DM->LoadDept(true);
        Stock("RK01", "A", 100, 6);
        Stock("RK02", "A", 100, 6, "W2", "P2");
        Deliver("D1", thisMonth, "K1", {{"A", 1, 10}}, "S1");
        Deliver("D2", thisMonth, "K1", {{"A", 2, 10}}, "S2");
        Deliver("D3", thisMonth, "K1", {{"A", 3, 10}}, "S3");
        Deliver("D4", thisMonth, "K2", {{"A", 4, 10}});
        Deliver("D5", thisMonth, "K2", {{"A", 5, 10, "W2", "P2"}}, "S1");
    }
    static QTreeWidgetItem* Node(QTreeWidgetItem* parent, const QString& text) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text) return parent->child(i);
        return nullptr;
    }
    static void Select(TBaseDataFLViewForm* f, QTreeWidgetItem* node) {
        const QRect r = f->TreeView1->visualItemRect(node);
        QTest::mouseClick(f->TreeView1->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    // The salesmen seeded, the performance window opened from its menu item with its root
    // expanded; its node of D1 (null when it is missing).
    QTreeWidgetItem* OpenAtSales(TFrmShowXsyj*& f) {
        SeedSalesmen();
        f = Open<TFrmShowXsyj>("ygxsyj");
        if (!f) return nullptr;
        QTreeWidgetItem* root = f->TreeView1->topLevelItem(0);
        if (!root) return nullptr;
        root->setExpanded(true);
        return Node(root, "[D1]Sales");
    }
};

TEST_F(SalesPeriods, TheTreeKeepsADepartmentsOwnSalesmenAndTheDrillDownOpensTheirLines) {
    SeedSalesmen();
    TFrmShowXsyj* f = Open<TFrmShowXsyj>("ygxsyj");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->PanelTop->isVisible());
    QTreeWidgetItem* root = f->TreeView1->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isSelected());
    EXPECT_EQ(Rows(f, {"workingno", "NoTaxAmount"}),
              (QStringList{"S1|60.00", "S2|20.00", "S3|30.00", "|40.00"}));
    EXPECT_EQ(Total(f, "employee"), "Total(4)");
    EXPECT_EQ(Total(f, "NoTaxAmount"), "150.00");
    EXPECT_EQ(Total(f, "ProfitRate"), "");
    // The root without sub-levels: the sales without a salesman's department.
    QTest::mouseClick(f->btnContainChild, Qt::LeftButton);
    EXPECT_EQ(Rows(f, {"workingno"}), (QStringList{"", "S3"}));
    QTest::mouseClick(f->btnContainChild, Qt::LeftButton);
    root->setExpanded(true);
    QTreeWidgetItem* d1 = Node(root, "[D1]Sales");
    ASSERT_NE(d1, nullptr);
    Select(f, d1);
    EXPECT_EQ(Rows(f, {"workingno", "employee", "NoTaxAmount", "CostAmount", "profit"}),
              QStringList{"S1|Sam|60.00|36.00|24.00"});

    QStringList row;
    for (const char* field : {"NoTaxAmount", "CostAmount", "profit"}) row << Cell(f, "workingno", "S1", field);
    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowSaleMx>().size(), 1);
    TFrmShowSaleMx* d = Windows<TFrmShowSaleMx>().front();
    EXPECT_TRUE(d->Conditions[20].isEmpty());
    EXPECT_EQ(d->Engine().FrameDepartmentFilter1->cboDepartment->text(), "D1 - Sales");
    EXPECT_EQ(d->Engine().FrameDepartmentFilter1->cboEmployee->text(), "S1 - Sam");
    EXPECT_EQ(Rows(d, {"VoucherNO", "DepartmentNO", "Saler"}), (QStringList{"D1|D1|S1", "D5|D1|S1"}));
    EXPECT_EQ((QStringList{Total(d, "NoTaxAmount"), Total(d, "CostAmount"), Total(d, "profit")}), row);
}

// The detail opens over the performance window in the main window's area; behind it and when
// the operator comes back, the tree keeps its department and the rows stay those of it, so
// that a second double-click opens the lines of the row it is on.
TEST_F(SalesPeriods, TheTreeKeepsItsDepartmentBehindTheDetailItOpens) {
    TFrmShowXsyj* f = nullptr;
    QTreeWidgetItem* d1 = OpenAtSales(f);
    ASSERT_NE(d1, nullptr);
    QTreeWidgetItem* d2 = Node(d1, "[D2]Counter");
    if (!d2) {
        d1->setExpanded(true);
        d2 = Node(d1, "[D2]Counter");
    }
    ASSERT_NE(d2, nullptr);
    Select(f, d2);
    ASSERT_EQ(Rows(f, {"workingno"}), QStringList{"S2"});

    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowSaleMx>().size(), 1);
    TFrmShowSaleMx* d = Windows<TFrmShowSaleMx>().front();
    EXPECT_EQ(Rows(d, {"VoucherNO", "Saler"}), QStringList{"D2|S2"});
    EXPECT_EQ(f->TreeView1->currentItem(), d2);
    EXPECT_EQ(Rows(f, {"workingno"}), QStringList{"S2"});

    // Back to the performance window by its tab, as the operator goes.
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sub, nullptr);
    ClickTabOf(f);
    EXPECT_EQ(FrmMain->MdiArea->activeSubWindow(), sub);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->TreeView1->currentItem(), d2);
    EXPECT_TRUE(d2->isSelected());
    EXPECT_EQ(Rows(f, {"workingno"}), QStringList{"S2"});

    // Another department chosen with the mouse, and its row drilled into.
    Select(f, d1);
    ASSERT_EQ(Rows(f, {"workingno"}), QStringList{"S1"});
    DoubleClickRow(f, 0);
    ASSERT_EQ(Windows<TFrmShowSaleMx>().size(), 2);
    TFrmShowSaleMx* d2nd = Windows<TFrmShowSaleMx>().back();
    EXPECT_EQ(Rows(d2nd, {"VoucherNO", "Saler"}), (QStringList{"D1|S1", "D5|S1"}));
    EXPECT_EQ(f->TreeView1->currentItem(), d1);
    EXPECT_EQ(Rows(f, {"workingno"}), QStringList{"S1"});
}

// A level of the department tree cannot be read (the department table renamed on the server):
// expanding it says why with the server's error and leaves the node closed with its mark;
// expanded again once the table is back, the level shows.
TEST_F(SalesPeriods, ALevelThatCannotBeReadIsSaidAndReadAgainAtTheNextExpansion) {
    TFrmShowXsyj* f = nullptr;
    QTreeWidgetItem* d1 = OpenAtSales(f);
    ASSERT_NE(d1, nullptr);
    ASSERT_FALSE(d1->isExpanded());
    Select(f, d1);
    ASSERT_EQ(f->TreeView1->currentItem(), d1);
    MessageAnswerer answers;  // every box answered with OK, its text kept
    QStringList& boxes = answers.Texts;
    db.exec("rename table bm to bm_kept");
    QTest::keyClick(f->TreeView1, Qt::Key_Plus);
    db.exec("rename table bm_kept to bm");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(GetLangString("DeptLevelReadFailed").section("%s", 0, 0)))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("bm")) << "the server's error names the table\n" << boxes[0].toStdString();
    EXPECT_FALSE(d1->isExpanded());
    ASSERT_EQ(d1->childCount(), 1) << "the node keeps its mark: it can be expanded again";
    EXPECT_TRUE(CatgNodeId(d1->child(0)).isEmpty());
    QTest::keyClick(f->TreeView1, Qt::Key_Plus);
    EXPECT_TRUE(d1->isExpanded());
    EXPECT_NE(Node(d1, "[D2]Counter"), nullptr);
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(SalesPeriods, DepartmentAndWarehouseRightsHoldInEveryWindow) {
    SeedSalesmen();
    db.exec(QString("insert into br (ID,DepartmentNO,`read`,`write`) values (%1,'D1',1,1)").arg(CurrentUser.ID));
    DM->LoadDeptRights();
    TFrmShowXsyj* p = Open<TFrmShowXsyj>("ygxsyj");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Rows(p, {"workingno"}), QStringList{"S1"});
    db.exec(QString("delete from br where ID=%1").arg(CurrentUser.ID));
    DM->LoadDeptRights();

    ReadableOnly({"W1"});
    TFrmShowXsyj* p2 = Open<TFrmShowXsyj>("ygxsyj");
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(Rows(p2, {"workingno", "NoTaxAmount"}), (QStringList{"S1|10.00", "S2|20.00", "S3|30.00", "|40.00"}));
    TFrmShowSaleMx* d = Open<TFrmShowSaleMx>("xsckmx");
    TFrmShowSaleHz* s = Open<TFrmShowSaleHz>("xsckhz");
    TFrmShowxskhwzhz* c = Open<TFrmShowxskhwzhz>("xskfwzhz");
    TFrmShowMonthSaleroom* m = Open<TFrmShowMonthSaleroom>("monthsaleroom");
    TFrmShowDailySale* day = Open<TFrmShowDailySale>("dailysale");
    ASSERT_TRUE(d && s && c && m && day);
    EXPECT_EQ(Rows(d, {"VoucherNO"}), (QStringList{"D1", "D2", "D3", "D4"}));
    EXPECT_EQ(Rows(s, {"WarehouseCode", "Quantity"}), QStringList{"W1 - Main|10.00"});
    EXPECT_EQ(Rows(c, {"customerno", "Quantity"}), (QStringList{"K1|6.00", "K2|4.00"}));
    EXPECT_EQ(Rows(m, {"NoTaxTotalAmount"}), QStringList{"100.00"});
    EXPECT_EQ(Rows(day, {"NoTaxTotalAmount"}), QStringList{"100.00"});
}

// Rights that cannot be read (their table renamed on the server) refuse the report: the window
// does not open and says why, in place of the rows of every warehouse or department. Once they
// can be read the window shows the operator's own rows.
TEST_F(SalesPeriods, RightsThatCannotBeReadRefuseTheWindow) {
    SeedSalesmen();
    db.exec(QString("insert into br (ID,DepartmentNO,`read`,`write`) values (%1,'D1',1,1)").arg(CurrentUser.ID));
    DM->LoadDeptRights();
    ReadableOnly({"W1"});
    const QString refusal = GetLangString("RightsReadFailed").section("%s", 0, 0);
    ASSERT_FALSE(refusal.isEmpty());
    const struct {
        const char* Table;
        const char* Action;
    } cases[] = {{"wr", "ygxsyj"}, {"br", "ygxsyj"}, {"wr", "xsckmx"}, {"br", "monthsaleroom"}};
    MessageAnswerer answers;  // every box answered with OK, its text kept
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + c.Action);
        answers.Texts.clear();
        const qsizetype windows = FrmMain->MdiArea->subWindowList().size();
        db.exec(QString("rename table %1 to %1_kept").arg(c.Table));
        ClickMenuItem("xsfx", c.Action);
        const bool said = WaitFor([&] { return !answers.Texts.isEmpty(); }, 10000);
        db.exec(QString("rename table %1_kept to %1").arg(c.Table));
        ASSERT_TRUE(said);
        EXPECT_EQ(answers.Texts.size(), 1) << answers.Texts.join('\n').toStdString();
        EXPECT_TRUE(answers.Texts[0].startsWith(refusal)) << answers.Texts[0].toStdString();
        EXPECT_TRUE(answers.Texts[0].contains(QString(".%1'").arg(c.Table)))
            << "the server's error names the table\n" << answers.Texts[0].toStdString();
        QApplication::processEvents();
        EXPECT_EQ(FrmMain->MdiArea->subWindowList().size(), windows) << "no window with the rows of all";
    }
    TFrmShowXsyj* p = Open<TFrmShowXsyj>("ygxsyj");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Rows(p, {"workingno", "NoTaxAmount"}), QStringList{"S1|10.00"});
    EXPECT_EQ(answers.Texts.size(), 1) << "no further box";
}

TEST_F(SalesPeriods, PeriodsFollowTheDateColumnNumbersSortAsTextAndTheTotalsRateIsOverall) {
    // Entered on 31 January for 1 February, unposted; "9" and "10" of one day.
    Deliver("X1", QDate(2025, 1, 31), "K1", {{"A", 1, 10}}, {}, {}, false, QDate(2025, 2, 1));
    Deliver("9", QDate(2025, 3, 5), "K1", {{"A", 1, 10}}, {}, {}, false);
    Deliver("10", QDate(2025, 3, 5), "K1", {{"A", 1, 10}}, {}, {}, false);
    TFrmShowMonthSaleroom* m = Open<TFrmShowMonthSaleroom>("monthsaleroom");
    ASSERT_NE(m, nullptr);
    m->FrameDateTimeSearch1->SetDateRangeIndex(4);  // all dates
    Refresh(m);
    EXPECT_EQ(Rows(m, {"month", "BeginVoucherNO", "EndVoucherNO"}), (QStringList{"2025-01|X1|X1", "2025-03|10|9"}));
    m->FrameDateTimeSearch1->SetDateByIndex(2);  // the sale date
    Refresh(m);
    EXPECT_EQ(Rows(m, {"month"}), (QStringList{"2025-02", "2025-03"}));

    TFrmShowDailySale* day = Open<TFrmShowDailySale>("dailysale");
    ASSERT_NE(day, nullptr);
    day->FrameDateTimeSearch1->SetDateRangeIndex(4);
    Refresh(day);
    EXPECT_EQ(Rows(day, {"day"}), (QStringList{"2025-01-31", "2025-03-05"}));
    EXPECT_EQ(Total(day, "day"), "Total(2)");

    // 100 at 10 % and 900 at 30 %: the totals row's rate is 28 %, the rows' 10 and 30.
    db.exec("delete from xsd; delete from xsdhz");
    Stock("RK01", "A", 10, 9, "W1", "P1");
    Stock("RK02", "A", 90, 7, "W2", "P2");
    Deliver("D1", thisMonth, "K1", {{"A", 10, 10, "W1", "P1"}});
    Deliver("D2", thisMonth.addDays(1), "K1", {{"A", 90, 10, "W2", "P2"}});
    TFrmShowDailySale* rates = Open<TFrmShowDailySale>("dailysale");
    ASSERT_NE(rates, nullptr);
    EXPECT_EQ(Rows(rates, {"ProfitRate"}), (QStringList{"10.00", "30.00"}));
    EXPECT_EQ(Total(rates, "ProfitRate"), "28.00");
    EXPECT_EQ(Total(rates, "TotalProfit"), "280.00");

    // Without the selling prices the rate is masked too; without the cost prices likewise, the
    // amounts stay.
    CurrentUser.HideSellingPrice = 1;
    TFrmShowMonthSaleroom* hidden = Open<TFrmShowMonthSaleroom>("monthsaleroom");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(Rows(hidden, {"NoTaxTotalAmount", "TotalDA", "ProfitRate", "TotalProfit", "TotalCostAmount"}),
              QStringList{"*****|*****|*****|280.00|720.00"});
    EXPECT_EQ(Total(hidden, "ProfitRate"), "");
    CurrentUser.HideSellingPrice = 0;
    CurrentUser.HidePrice = 1;
    TFrmShowMonthSaleroom* cost = Open<TFrmShowMonthSaleroom>("monthsaleroom");
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(Rows(cost, {"NoTaxTotalAmount", "ProfitRate", "TotalProfit", "TotalCostAmount"}),
              QStringList{"1,000.00|*****|*****|*****"});
}

TEST_F(SalesPeriods, TheDayWindowFollowsTheMonthWindowInTheSalesMenuUnderItsRight) {
    QMenu* menu = FrmMain->TopMenu("xsfx");
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    const qsizetype month = items.indexOf(FrmMain->Action("monthsaleroom"));
    ASSERT_GE(month, 0);
    EXPECT_EQ(items.value(month + 1), FrmMain->Action("dailysale"));
    TFrmShowDailySale* f = Open<TFrmShowDailySale>("dailysale");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Sales by day");

    const TActionDesc* d = FindActionDesc("dailysale");
    ASSERT_NE(d, nullptr);
    RecUSER clerk;
    clerk.UserName = "clerk";
    clerk.SellingDetail = 1;
    clerk.HideProhibited = 1;
    EXPECT_FALSE(ActionState(*d, clerk).Visible);
    clerk.MonthSaleroom = 1;
    EXPECT_TRUE(ActionState(*d, clerk).Visible);
    EXPECT_TRUE(ActionState(*d, clerk).Enabled);
}

}  // namespace

namespace {

// An account set made before the terminal column gets it when the program connects, once.
TEST_F(SalesPeriods, AnOlderSetGetsTheTerminalColumnAtConnect) {
    db.exec("alter table xsdhz drop column posno");
    AddSalesTerminalColumn(DM->dmglobal);
    AddSalesTerminalColumn(DM->dmglobal);
    EXPECT_EQ(Scalar("select concat(COLUMN_TYPE,'|',IS_NULLABLE) from information_schema.COLUMNS where "
                     "TABLE_SCHEMA=database() and TABLE_NAME='xsdhz' and COLUMN_NAME='posno'"),
              "varchar(20)|YES");
    Deliver("D1", thisMonth, "K1", {{"A", 1, 10}}, {}, {}, false);
    EXPECT_EQ(Scalar("select ifnull(posno,'null') from xsdhz where VoucherNO='D1'"), "null");
}

}  // namespace

} // namespace sales_period_test

// The navigation page as operators reach it: the main window's Navigation action and its
// Ctrl+1 … Ctrl+8 items, items listed by registered target and right, the refusal of an item
// without its right, the flow diagram's buttons and arrows, the reminder counts and the cell
// that opens a preset list, and the last tab kept.

#include "tests/support/SignedInFixture.h"
#include "tests/shell/OperatorsTestSupport.h"
#include "datamodule/PassWordHash.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TMdArrow.h"
#include "shell/ActionRegistry.h"
#include "shell/DocumentActions.h"
#include "shell/PeriodActions.h"
#include "shell/ProgramModules.h"
#include "documents/framework/TBaseVoucherGLForm.h"
#include "foundation/lists/DateRange.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "shell/TFrmNavigate.h"
#include "shell/TFrmUser.h"
#include "tests/support/WindowShot.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace navigation_test {

namespace {

using namespace shelltest;

const char* const kPurchaseAnalysis[] = {"cgsqmx", "cgsqhz", "cgdhmx"};

class Navigation : public ProgramFolderTest, public ::testing::WithParamInterface<const char*> {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name())};
    std::unique_ptr<TStartUp> start;
    QStringList ran;
    struct TOpened {
        QString Action;
        int State, DateType, Preset;
    };
    std::vector<TOpened> opened;

    void SetUp() override {
        UseFolder(dir, QString::fromLatin1(GetParam()));
        RegisterShellActions();
        // Stand-ins for windows of other parts: the purchase-analysis reports and one list.
        for (const char* a : kPurchaseAnalysis) RegisterActionTarget(QLatin1String(a), [this, a] { ran << QLatin1String(a); });
        RegisterActionTarget("cgdhdgl", [this] { ran << "cgdhdgl"; });
        TFrmNavigate::OpenDocumentList() = [this](const QString& AAction, int AState, int ADateType, int APreset) {
            opened.push_back({AAction, AState, ADateType, APreset});
        };
        // An operator without rights but reading goods (the sign-in lists the operators known at start).
        db.exec(QStringLiteral("insert into user (UserName,PassWord,HideProhibited,GoodsInfoRead) values (\"u2\",\"%1\",1,1)").arg(HashPassWord("pw")));
        StartSignedIn(start);
    }
    void TearDown() override {
        TFrmNavigate::OpenDocumentList() = {};
        for (const char* a : kPurchaseAnalysis) UnregisterActionTarget(QLatin1String(a));
        UnregisterActionTarget("cgdhdgl");
        EndProgram(start);
        ProgramFolderTest::TearDown();
    }
    QString Shot(const QString& what) const { return QString::fromLatin1(GetParam()) + "-navigation-" + what; }

    TFrmNavigate* Page() {
        EXPECT_TRUE(WaitFor([] { return TFrmNavigate::Instance() != nullptr; }, 10000));
        return TFrmNavigate::Instance();
    }
    static QListWidgetItem* Item(QListWidget* AList, const QString& AAction) {
        for (int i = 0; i < AList->count(); ++i)
            if (QAction* a = FrmMain->Action(AAction); a && AList->item(i)->text().startsWith(QString(a->text()).remove('&').section('(', 0, 0).remove("...")))
                return AList->item(i);
        return nullptr;
    }
    static void Click(QListWidget* AList, QListWidgetItem* AItem) {
        AList->scrollToItem(AItem);
        QTest::mouseClick(AList->viewport(), Qt::LeftButton, {}, AList->visualItemRect(AItem).center());
    }
    // The operator u2, signed in.
    void SignInOperator(int AHideProhibited) {
        db.exec(QStringLiteral("update user set HideProhibited=%1 where UserName='u2'").arg(AHideProhibited));
        IniWriteString(StockIniFileName(), "style", "lastloginuser", "u2");
        WhenModal<TFrmLogin>([](TFrmLogin* login) {
            QTest::keyClicks(login->EdtPassWord, "pw");
            QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
        });
        FrmMain->ExecuteAction("Logout");
        ASSERT_EQ(CurrentUser.UserName, "u2");
    }
};

TEST_P(Navigation, OnePageItsShortcutsAndTheItemsOfRegisteredActions) {
    FrmMain->ExecuteAction("Navigation");
    TFrmNavigate* page = Page();
    ASSERT_NE(page, nullptr);
    FrmMain->ExecuteAction("Navigation");
    int pages = 0;
    for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList()) pages += qobject_cast<TFrmNavigate*>(sub->widget()) ? 1 : 0;
    EXPECT_EQ(pages, 1);

    QTest::keyClick(FrmMain, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(page->PageControl1->currentIndex(), 1);
    // Each list shows the items whose action has a target: the purchase orders' list and the
    // stock-in editor; no purchase requisition editor.
    EXPECT_TRUE(page->ItemCodes(0).contains(1100));
    EXPECT_TRUE(page->ItemCodes(0).contains(1108));
    EXPECT_TRUE(page->ItemCodes(2).contains(2201));
    EXPECT_EQ(page->ItemCodes(1).contains(2103), HasActionTarget("rkd"));
    EXPECT_FALSE(page->ItemCodes(1).contains(2100));
    // The diagram offers no button for an action without a target, and no arrow to it.
    for (QToolButton* b : page->FlowButtons)
        EXPECT_EQ(b->isHidden(), !HasActionTarget(b->property("flowAction").toString())) << b->objectName().toStdString();
    EXPECT_TRUE(page->FlowArrows[0]->isHidden());  // purchase requisition to purchase order
    tarvik::test::SaveWindowShot(FrmMain, Shot("documents"));

    // 1108 opens the operators window.
    QTest::keyClick(FrmMain, Qt::Key_1, Qt::ControlModifier);
    QListWidget* base = page->Lists[0];
    tarvik::test::SaveWindowShot(FrmMain, Shot("basedata"));
    QListWidgetItem* operators = nullptr;
    for (int i = 0; i < base->count(); ++i)
        if (base->item(i)->data(Qt::UserRole).toInt() == 1108) operators = base->item(i);
    ASSERT_NE(operators, nullptr);
    Click(base, operators);
    ASSERT_TRUE(WaitFor([] { return FrmMain->MdiArea->activeSubWindow() && qobject_cast<TFrmUser*>(FrmMain->MdiArea->activeSubWindow()->widget()); }));
}

TEST_P(Navigation, ItemsWithoutTheRightAreHiddenOrRefusedAsTheOperatorChose) {
    SignInOperator(1);
    FrmMain->ExecuteAction("Navigation");
    TFrmNavigate* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->PageControl1->isTabVisible(2));
    EXPECT_TRUE(page->SideButtons[2]->isHidden());
    EXPECT_EQ(page->ItemCodes(0), QList<int>({1104, 1108}));  // the read right admits the goods

    // With HideProhibited 0, saved by the operator's own rights, every item is listed.
    db.exec("update user set HideProhibited=0 where UserName='u2'");
    FrmMain->RightsChanged();
    EXPECT_TRUE(page->PageControl1->isTabVisible(2));
    EXPECT_FALSE(page->SideButtons[2]->isHidden());
    QTest::mouseClick(page->SideButtons[2], Qt::LeftButton);
    EXPECT_EQ(page->PageControl1->currentIndex(), 2);
    QListWidget* purchase = page->Lists[3];
    ASSERT_EQ(purchase->count(), 3);
    MessageAnswerer answer;
    Click(purchase, purchase->item(0));
    EXPECT_EQ(answer.Texts, QStringList{GetLangString("NoRightPlsContactAdmin")});
    EXPECT_TRUE(ran.isEmpty());

    db.exec("update user set PRDetail=1 where UserName='u2'");
    FrmMain->RightsChanged();
    purchase->setCurrentRow(0);
    purchase->setFocus();
    QTest::keyClick(purchase, Qt::Key_Return);
    EXPECT_EQ(ran, QStringList{"cgsqmx"});
}

TEST_P(Navigation, SavingOnesOwnRightsInTheOperatorsWindowRebuildsTheLists) {
    // The Administrator hides what he may not do and lacks the purchase requisition detail.
    db.exec("update user set HideProhibited=1,PRDetail=0,PRTotal=0,PurchaseOrderDetail=0 where UserName='Administrator'");
    FrmMain->RightsChanged();
    FrmMain->ExecuteAction("Navigation");
    TFrmNavigate* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->PageControl1->isTabVisible(2));

    // 1108 opens the operators window; he grants himself the right there and saves.
    QTest::keyClick(FrmMain, Qt::Key_1, Qt::ControlModifier);
    QListWidget* base = page->Lists[0];
    QListWidgetItem* operators = nullptr;
    for (int i = 0; i < base->count(); ++i)
        if (base->item(i)->data(Qt::UserRole).toInt() == 1108) operators = base->item(i);
    ASSERT_NE(operators, nullptr);
    Click(base, operators);
    TFrmUser* w = nullptr;
    ASSERT_TRUE(WaitFor([&w] {
        QMdiSubWindow* sub = FrmMain->MdiArea->activeSubWindow();
        w = sub ? qobject_cast<TFrmUser*>(sub->widget()) : nullptr;
        return w != nullptr;
    }));
    OperatorsDriving::SelectUser(w, "Administrator");
    OperatorsDriving::SetPassWord(w, "s3cret");
    OperatorsDriving::Click(w, w->ActionEdit);
    auto* detail = w->findChild<QCheckBox*>("chkPRDetail");
    ASSERT_NE(detail, nullptr);
    ASSERT_FALSE(detail->isChecked());
    w->findChild<QScrollArea*>()->ensureWidgetVisible(detail);
    OperatorsDriving::Tick(detail);
    ASSERT_TRUE(detail->isChecked());
    OperatorsDriving::Click(w, w->ActionSave);
    ASSERT_FALSE(w->Editing());

    EXPECT_TRUE(page->PageControl1->isTabVisible(2));
    EXPECT_FALSE(page->SideButtons[2]->isHidden());
    EXPECT_EQ(page->ItemCodes(3), QList<int>({4100}));
}

// An operator who hides what he may not use and holds the points statement right alone, given to
// him in the operators window, finds the sales-analysis menu with its points item.
TEST_P(Navigation, AnOperatorWithOnlyThePointsRightSeesItsMenu) {
    // The program again, with its report windows as the program installs them.
    EndProgram(start);
    InitProgramModules();
    RegisterShellActions();
    StartSignedIn(start);
    TFrmUser* w = OperatorsDriving::OpenUsers();
    ASSERT_NE(w, nullptr);
    OperatorsDriving::SelectUser(w, "u2");
    OperatorsDriving::Click(w, w->ActionEdit);
    ASSERT_TRUE(w->Editing());
    for (const char* name : {"chkGoodsInfoRead", "chkPointsStatement"}) {
        auto* box = w->findChild<QCheckBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        w->findChild<QScrollArea*>()->ensureWidgetVisible(box);
        OperatorsDriving::Tick(box);
    }
    ASSERT_FALSE(w->findChild<QCheckBox*>("chkGoodsInfoRead")->isChecked());
    ASSERT_TRUE(w->findChild<QCheckBox*>("chkPointsStatement")->isChecked());
    if (!w->dbchkHideProhibited->isChecked()) OperatorsDriving::Tick(w->dbchkHideProhibited);
    OperatorsDriving::Click(w, w->ActionSave);
    ASSERT_FALSE(w->Editing());

    SignInOperator(1);
    QMenu* sales = FrmMain->TopMenu("xsfx");
    ASSERT_NE(sales, nullptr);
    EXPECT_TRUE(sales->menuAction()->isVisible());
    ASSERT_NE(FrmMain->Action("points"), nullptr);
    EXPECT_TRUE(FrmMain->Action("points")->isVisible());
    EXPECT_TRUE(FrmMain->Action("points")->isEnabled());
    EXPECT_FALSE(FrmMain->TopMenu("cgfx")->menuAction()->isVisible());
}

TEST_P(Navigation, RemindersCountDocumentsAndBatchesAndOpenThePresetList) {
    db.exec("insert into purchaseorderhz (VoucherNO,KeepingAccountDate,TotalRemainingQty,`offset`) values "
            "('P1',null,5,0),('P2',null,5,0),('P3','2024-05-01',5,0),('P4','2024-05-01',0,0),('P5','2024-05-01',5,1);"
            "insert into wz (PartNumber,Name,ShelfLife) values ('G1','g',10);"
            "insert into kcmx (PartNumber,WarehouseCode,PositionCode,Quantity,ProductionDate) values "
            "('G1','A','1',5,date_sub(curdate(),interval 7 day)),"      // expires in 3 days
            "('G1','A','1',2,date_sub(curdate(),interval 11 day)),"     // expired yesterday
            "('G1','A','1',0.001,date_sub(curdate(),interval 8 day))");  // rounds to 0
    DaysNoticeExpired = 7;
    FrmMain->ExecuteAction("nav_xttx");
    TFrmNavigate* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->PageControl1->currentIndex(), int(TFrmNavigate::kReminderTab));
    QTableWidget* bills = page->sgBillCount;
    ASSERT_TRUE(WaitFor([&] { return bills->item(2, 1) && !bills->item(2, 1)->text().isEmpty(); }));
    EXPECT_EQ(bills->item(2, 0)->text(), GetLangString("purchaseorder"));
    EXPECT_EQ(bills->item(2, 1)->text(), "5");
    EXPECT_EQ(bills->item(2, 2)->text(), "2");
    EXPECT_EQ(bills->item(2, 3)->text(), "1");
    EXPECT_EQ(bills->item(12, 1)->text(), "0");  // sales deliveries, the twelfth kind
    QTableWidget* info = page->sgInfo;
    EXPECT_EQ(info->item(1, 0)->text(), "0");  // books not opened
    EXPECT_EQ(info->item(1, 1)->text(), "0");
    EXPECT_EQ(info->item(1, 2)->text(), "1");
    EXPECT_EQ(info->item(1, 3)->text(), "1");
    tarvik::test::SaveWindowShot(FrmMain, Shot("reminders"));

    // The unposted purchase orders open their list preset: state item 2, date type 0, preset 4.
    auto* cell = bills->cellWidget(2, 2);
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell->findChild<QToolButton*>(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Action, "cgdhdgl");
    EXPECT_EQ(opened[0].State, 2);
    EXPECT_EQ(opened[0].DateType, 0);
    EXPECT_EQ(opened[0].Preset, 4);
    // All purchase orders: the list's own action.
    QTest::mouseClick(bills->cellWidget(2, 1)->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{"cgdhdgl"});

    // Refreshed: a new one counts.
    db.exec("insert into purchaseorderhz (VoucherNO,KeepingAccountDate,TotalRemainingQty,`offset`) values ('P6',null,1,0)");
    QTest::mouseClick(page->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(bills->item(2, 1)->text(), "6");

    // Closed and opened again: the last tab.
    page->close();
    ASSERT_TRUE(WaitFor([] { return TFrmNavigate::Instance() == nullptr; }));
    EXPECT_EQ(IniReadInteger(StockIniFileName(), "style", "NavigationPageIndex", -1), int(TFrmNavigate::kReminderTab));
    FrmMain->ExecuteAction("Navigation");
    page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PageControl1->currentIndex(), int(TFrmNavigate::kReminderTab));
}

// A document entered while another window was in front counts once the page is in front
// again; an item whose menu caption ends in "..." shows its caption once, with no hint
// repeating it.
// With the month-end windows installed (their items are listed).
class NavigationWithPeriods : public Navigation {
protected:
    void SetUp() override {
        InstallPeriodActions();
        Navigation::SetUp();
    }
    void TearDown() override {
        Navigation::TearDown();
        RemovePeriodActions();
    }
};

TEST_P(NavigationWithPeriods, CountsAreReadAgainWhenThePageComesBackAndNoItemRepeatsItsCaption) {
    db.exec("insert into purchaseorderhz (VoucherNO,KeepingAccountDate,TotalRemainingQty,`offset`) values "
            "('P1',null,5,0),('P2','2024-05-01',5,0)");
    FrmMain->ExecuteAction("nav_xttx");
    TFrmNavigate* page = Page();
    ASSERT_NE(page, nullptr);
    QTableWidget* bills = page->sgBillCount;
    ASSERT_TRUE(WaitFor([&] { return bills->item(2, 1) && !bills->item(2, 1)->text().isEmpty(); }));
    EXPECT_EQ(bills->item(2, 1)->text(), "2");
    EXPECT_EQ(bills->item(2, 2)->text(), "1");

    // The operators window in front; meanwhile a new order is saved.
    FrmMain->ExecuteAction("optinfo");
    ASSERT_TRUE(WaitFor([] { return FrmMain->MdiArea->activeSubWindow() && qobject_cast<TFrmUser*>(FrmMain->MdiArea->activeSubWindow()->widget()); }));
    db.exec("insert into purchaseorderhz (VoucherNO,KeepingAccountDate,TotalRemainingQty,`offset`) values ('P3',null,1,0)");
    FrmMain->ExecuteAction("Navigation");
    ASSERT_TRUE(WaitFor([&] { return FrmMain->MdiArea->activeSubWindow() && FrmMain->MdiArea->activeSubWindow()->widget() == page; }));
    QTest::keyClick(FrmMain, Qt::Key_8, Qt::ControlModifier);
    ASSERT_EQ(page->PageControl1->currentIndex(), int(TFrmNavigate::kReminderTab));
    ASSERT_TRUE(WaitFor([&] { return bills->item(2, 1) && !bills->item(2, 1)->text().isEmpty(); }));
    EXPECT_EQ(bills->item(2, 1)->text(), "3");
    EXPECT_EQ(bills->item(2, 2)->text(), "2");

    QTest::keyClick(FrmMain, Qt::Key_7, Qt::ControlModifier);
    QListWidget* monthEnd = page->Lists[7];
    QListWidgetItem* generate = nullptr;
    for (int i = 0; i < monthEnd->count(); ++i)
        if (monthEnd->item(i)->data(Qt::UserRole).toInt() == 7100) generate = monthEnd->item(i);
    ASSERT_NE(generate, nullptr);
    const QString caption = QString(FrmMain->Action("genpdb")->text()).remove('&').remove("...");
    ASSERT_TRUE(FrmMain->Action("genpdb")->text().endsWith("...")) << FrmMain->Action("genpdb")->text().toStdString();
    EXPECT_EQ(generate->text().section('\n', 0, 0), caption);
    EXPECT_EQ(generate->toolTip(), QString()) << "no hint that repeats the caption";
    EXPECT_EQ(generate->text().count(caption), 1);
}

// The cells of columns 2 to 7 (one of each rule) open their kind's list with its state item, date type and the
// whole date range, searched: the unposted and the open purchase orders list those rows.
TEST_P(Navigation, ReminderCellsOpenTheirListPresetAndSearched) {
    db.exec("insert into purchaseorderhz (VoucherNO,KeepingAccountDate,TotalRemainingQty,`offset`) values "
            "('P1',null,5,0),('P2',null,5,0),('P3','2024-05-01',5,0),('P4','2024-05-01',0,0),('P5','2024-05-01',5,1)");
    RegisterDocumentActions();  // the document lists' own opener in place of the fixture's
    FrmMain->ExecuteAction("nav_xttx");
    TFrmNavigate* page = Page();
    ASSERT_NE(page, nullptr);
    QTableWidget* bills = page->sgBillCount;
    ASSERT_TRUE(WaitFor([&] { return bills->item(12, 1) && !bills->item(12, 1)->text().isEmpty(); }));
    // Row (1 = requisitions … 12 = sales deliveries), column, the list, state item, date type
    // (-1: the list's own, stored 0).
    struct TCase {
        int Row, Column;
        const char* ListClass;
        int State, DateType;
    };
    const TCase cases[] = {
        {2, 2, "TFrmPurchaseOrderGL", 2, 0}, {2, 3, "TFrmPurchaseOrderGL", 3, 0}, {5, 5, "TFrmSCPGDGL", 3, 0},
        {6, 6, "TFrmRkdgl", 4, 0},           {7, 7, "TFrmOutReqGL", 3, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.Row << " column " << c.Column);
        QWidget* cell = bills->cellWidget(c.Row, c.Column);
        ASSERT_NE(cell, nullptr);
        const int before = FrmMain->MdiArea->subWindowList().size();
        QTest::mouseClick(cell->findChild<QToolButton*>(), Qt::LeftButton);
        ASSERT_EQ(FrmMain->MdiArea->subWindowList().size(), before + 1);
        auto* list = qobject_cast<TBaseVoucherGLForm*>(FrmMain->MdiArea->subWindowList().last()->widget());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(QString(list->metaObject()->className()), QString(c.ListClass));
        EXPECT_EQ(list->FrameDateTimeSearch1->StatIndex(), c.State);
        EXPECT_EQ(list->FrameDateTimeSearch1->DateByIndex(), c.DateType);
        EXPECT_EQ(list->FrameDateTimeSearch1->DateRangeIndex(), int(drAll));
        EXPECT_TRUE(list->Query1.Active()) << "searched";
        if (c.Row == 2) {
            QStringList numbers;
            for (int i = 0; i < list->Query1.RecordCount(); ++i) {
                const tarvik::data::TDataSet::TRecordScope scope(list->Query1, i);
                numbers << list->Query1.FieldByName("VoucherNO").AsString();
            }
            numbers.sort();
            EXPECT_EQ(numbers, c.State == 2 ? QStringList({"P1", "P2"}) : QStringList{"P3"});
        }
        list->close();
        ASSERT_TRUE(WaitFor([&] { return FrmMain->MdiArea->subWindowList().size() == before; }));
    }

    // An operator without the list's right is refused and nothing opens.
    page->close();
    ASSERT_TRUE(WaitFor([] { return TFrmNavigate::Instance() == nullptr; }));
    SignInOperator(0);
    FrmMain->ExecuteAction("nav_xttx");
    page = Page();
    ASSERT_NE(page, nullptr);
    bills = page->sgBillCount;
    ASSERT_TRUE(WaitFor([&] { return bills->item(12, 1) && !bills->item(12, 1)->text().isEmpty(); }));
    const int before = FrmMain->MdiArea->subWindowList().size();
    MessageAnswerer answer;
    QTest::mouseClick(bills->cellWidget(2, 2)->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_EQ(answer.Texts, QStringList{GetLangString("NoRightPlsContactAdmin")});
    EXPECT_EQ(FrmMain->MdiArea->subWindowList().size(), before);
}

TEST_P(Navigation, TheStartUpBoxIsWrittenAtOnce) {
    FrmMain->ExecuteAction("Navigation");
    TFrmNavigate* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->chkShowNav->isChecked());
    QTest::mouseClick(page->chkShowNav, Qt::LeftButton, {}, QPoint(6, page->chkShowNav->height() / 2));
    EXPECT_EQ(IniReadInteger(StockIniFileName(), "style", "Navigation", -1), 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, Navigation, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));
INSTANTIATE_TEST_SUITE_P(Languages, NavigationWithPeriods, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace navigation_test

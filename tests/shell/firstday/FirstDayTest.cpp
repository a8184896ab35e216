// A new firm's first day, walked through the windows as an operator reaches them, in each
// language, on an account set made by the shipped creation script of the language: the master data,
// the opening stock, the books opened, the purchase, the production and the sales of the day,
// the stock reports and the printed delivery, and the month-end with its undo; every figure
// checked where the operator sees it and where the program stored it.

#include "FirstDay.h"

#include "posting/forms/TFrmOpenAccount.h"
#include "tests/support/TimeLimit.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "reports/stock/TFrmShowKCMX.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

namespace firstday {

// 系统开帐: the dialog proposes the business month; after the confirmation the books are
// opened at it, with the opening stock entered, and the dialog shows the opened state.
void FirstDay::OpenTheBooks() {
    MessageAnswerer yes(QMessageBox::Yes);
    bool opened = false;
    int year = 0;
    QString month;
    WhenModal<TFrmOpenAccount>([&](TFrmOpenAccount* d) {
        year = d->edtYear->value();
        month = d->ComboBox1->currentText();
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        opened = WaitFor([&] { return !d->BitBtn1->isEnabled(); }, 20000);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ClickMenuItem("jczlsz", "jxcxtkz");
    ASSERT_TRUE(WaitFor([&] { return opened && NoDialog(); }, 30000)) << yes.Texts.join("|").toStdString();
    ASSERT_EQ(yes.Texts.size(), 2) << yes.Texts.join("|").toStdString();
    EXPECT_EQ(yes.Texts.first(), GetLangString("SureToMakeBill"));
    EXPECT_EQ(year, 2026);
    EXPECT_EQ(month, "03");
    EXPECT_EQ(Scalar("select concat(System_Year,'-',System_Month) from pdate"), "2026-3");
    EXPECT_TRUE(FrmMain->PanelStatusPeriod->text().contains("2026")) << FrmMain->PanelStatusPeriod->text().toStdString();
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'@',PositionCode,'=',cast(FirstQuantity as double),'/',"
                     "cast(FirstAmount as double)) order by PartNumber,PositionCode) from `202603` where FirstQuantity<>0"),
              Scalar("select group_concat(concat(PartNumber,'@',PositionCode,'=',cast(OriginalQuantity as double),'/',"
                     "cast(OriginalAmount as double)) order by PartNumber,PositionCode) from qckc"));
}

// The monthly ledger opened and set to the new month from its period menu, and left open (the
// month-end's undo removes that month).
void FirstDay::OpenTheLedgerOfApril() {
    auto* f = OpenFromMenu<TFrmShowKCMX>("kcsjfx", "kcmx");
    ASSERT_NE(f, nullptr);
    QAction* april = nullptr;
    for (QAction* a : f->FrameDateTimeSearch1->PopupMenuDateRange->findChildren<QAction*>())
        if (a->property("Tag").isValid() && a->property("Tag").toInt() == 202604) april = a;
    ASSERT_NE(april, nullptr) << "April is offered once the month is carried over";
    april->trigger();
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(f->FromMonth(), "202604");
    // A row for each goods item at each place that holds it.
    EXPECT_EQ(f->DataSource1()->RecordCount(), static_cast<int>(Book.size()));
}

// The steps above are the fixture's own (FirstDay.h); the case is the file's.
namespace first_day_test {

TEST_P(FirstDay, AWholeFirstDayThroughTheWindows) {
    // A dialog left open by a failed step would hold the run: the walk ends within its limit.
    const tarvik::test::TimeLimit limit(std::chrono::seconds(900), "the first-day walk");
    ASSERT_NO_FATAL_FAILURE(AddWarehouseWithTwoPositions());
    ASSERT_NO_FATAL_FAILURE(AddDepartmentAndEmployee());
    ASSERT_NO_FATAL_FAILURE(AddGoodsCategoryAndThreeGoods());
    ASSERT_NO_FATAL_FAILURE(AddCustomerAndSupplier());
    ASSERT_NO_FATAL_FAILURE(TypeContactsOfThePartners());
    ASSERT_NO_FATAL_FAILURE(EnterOpeningStockAtTheNewPosition());
    ASSERT_NO_FATAL_FAILURE(OpenTheBooks());
    ASSERT_NO_FATAL_FAILURE(OrderNutsFromTheSupplier());
    ASSERT_NO_FATAL_FAILURE(ReceiveTheOrder());
    ASSERT_NO_FATAL_FAILURE(OrderFiveKits());
    ASSERT_NO_FATAL_FAILURE(IssueTheKitsMaterial());
    ASSERT_NO_FATAL_FAILURE(ReceiveTheFinishedKits());
    ASSERT_NO_FATAL_FAILURE(QuoteBoltsAndKits());
    ASSERT_NO_FATAL_FAILURE(OrderFromTheQuotation());
    ASSERT_NO_FATAL_FAILURE(DeliverTheOrder());
    ASSERT_NO_FATAL_FAILURE(PrintTheDeliveryToPdf());
    FrmMain->MdiArea->closeAllSubWindows();
    ASSERT_NO_FATAL_FAILURE(CheckTheRealTimeStock());
    ASSERT_NO_FATAL_FAILURE(CheckTheMonthlyLedger());
    ASSERT_NO_FATAL_FAILURE(GenerateTheStockTake());
    ASSERT_NO_FATAL_FAILURE(CountOneBoltMissing());
    ASSERT_NO_FATAL_FAILURE(PostTheStockTakeLoss());
    ASSERT_NO_FATAL_FAILURE(CarryOverToApril());
    ASSERT_NO_FATAL_FAILURE(OpenTheLedgerOfApril());
    ASSERT_NO_FATAL_FAILURE(UndoTheCarryOver());
    ASSERT_NO_FATAL_FAILURE(RefreshTheLedgerOfTheUndoneMonth());
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstDay, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace first_day_test
} // namespace firstday

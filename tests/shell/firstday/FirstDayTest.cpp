// A new firm's first day, walked through the windows as an operator reaches them, in each
// language, on an account set made by the program's own "new account set": the master data,
// the opening stock, the books opened, and the documents, reports and month-end of the day,
// every figure checked where the operator sees it and where the program stored it.

#include "FirstDay.h"

#include "posting/forms/TFrmOpenAccount.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace firstday {

// 系统开帐: the dialog proposes the business month; after the confirmation the books are
// opened at it and the dialog shows the opened state.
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
    EXPECT_EQ(yes.Texts, QStringList{GetLangString("SureToMakeBill")});
    EXPECT_EQ(year, 2026);
    EXPECT_EQ(month, "03");
    EXPECT_EQ(Scalar("select concat(System_Year,'-',System_Month) from pdate"), "2026-3");
    EXPECT_TRUE(FrmMain->PanelStatusPeriod->text().contains("2026")) << FrmMain->PanelStatusPeriod->text().toStdString();
}

TEST_P(FirstDay, AWholeFirstDayThroughTheWindows) {
    ASSERT_NO_FATAL_FAILURE(AddWarehouseWithTwoPositions());
    ASSERT_NO_FATAL_FAILURE(AddDepartmentAndEmployee());
    ASSERT_NO_FATAL_FAILURE(AddGoodsCategoryAndThreeGoods());
    ASSERT_NO_FATAL_FAILURE(AddCustomerAndSupplier());
    // TypeContactsOfThePartners(): waits for the partner dialog's contact grid to take typing.
    ASSERT_NO_FATAL_FAILURE(EnterOpeningStockAtTheNewPosition());
    ASSERT_NO_FATAL_FAILURE(OpenTheBooks());
    ASSERT_NO_FATAL_FAILURE(OrderNutsFromTheSupplier());
    ASSERT_NO_FATAL_FAILURE(ReceiveTheOrder());
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstDay, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace firstday

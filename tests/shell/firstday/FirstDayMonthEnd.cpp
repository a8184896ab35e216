// The month-end of the first day from the month-end menu: the stock-take generated, one bolt
// found missing, the loss posted, the month carried over, and the carry-over undone.

#include "FirstDay.h"

#include "documents/periods/TFrmpdblr.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TKeyComboBox.h"
#include "posting/forms/TFrmGenPDB.h"
#include "posting/forms/TFrmJzxy.h"
#include "posting/forms/TFrmProfitAndLossKA.h"
#include "reports/stock/TFrmShowKCMX.h"
#include "shell/TFrmUncarryOver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace firstday {

namespace {

// A month-end dialog of the menu item: OK clicked (its question answered Yes), the dialog left
// with its close button once its OK has gone grey. The texts of the boxes it showed.
template <class T>
QStringList RunPeriodDialog(const QString& AAction) {
    QStringList said;
    bool done = false;
    WhenModal<T>([&](T* d) {
        MessageAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WaitFor([&] { return !d->BitBtn1->isEnabled() || QApplication::activeModalWidget() == d; }, 60000);
        QTest::qWait(100);
        said = yes.Texts;
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        done = true;
    });
    ClickMenuItem("pdgl", AAction);
    WaitFor([&] { return done && QApplication::activeModalWidget() == nullptr; }, 60000);
    return said;
}

} // namespace

// 盘点表生成 at the business moment: the month's table holds the book figures to count.
void FirstDay::GenerateTheStockTake() {
    bool generated = false;
    QStringList said;
    WhenModal<TFrmGenPDB>([&](TFrmGenPDB* d) {
        // The month is counted: "this month is not counted", ticked when the dialog opens, is
        // unticked.
        if (d->CheckBox1->isChecked())
            QTest::mouseClick(d->CheckBox1, Qt::LeftButton, {}, QPoint(d->CheckBox1->height() / 2, d->CheckBox1->height() / 2));
        EXPECT_FALSE(d->CheckBox1->isChecked());
        MessageAnswerer ok;
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WaitFor([&] { return !ok.Texts.isEmpty(); }, 60000);
        said = ok.Texts;
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        generated = true;
    });
    ClickMenuItem("pdgl", "genpdb");
    ASSERT_TRUE(WaitFor([&] { return generated && NoDialog(); }, 60000));
    EXPECT_EQ(said, QStringList{GetLangString("GenStockTakeTableSuccess")});
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'|',WarehouseCode,'|',PositionCode,'|',cast(BillQuantity as double),"
                     "'|',cast(BillAmount as double)) order by PartNumber,PositionCode) from `202603` where BillQuantity<>0"),
              BookRows([](const TBookLine& l, double cost) { return QStringLiteral("%1|%2").arg(l.Held).arg(l.Held * cost); })
                  .join(','));
}

// 盘点表打印及录入: one bolt fewer counted at Shelf A than the books hold, the rest as they say; the count is
// written when the operator leaves the grid.
void FirstDay::CountOneBoltMissing() {
    auto* form = OpenFromMenu<TFrmpdblr>("pdgl", "pdblr");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(WaitFor([&] { return form->Query1.Active(); }, 10000));
    EXPECT_EQ(form->FStockTable, "202603");
    int row = -1;
    {
        tarvik::data::TDataSet* ds = form->DBGrid1->DataSet();
        for (int r = 0; r < ds->RecordCount() && row < 0; ++r) {
            const tarvik::data::TDataSet::TRecordScope scope(*ds, r);
            if (ds->FieldByName("PartNumber").AsString() == "B1" && ds->FieldByName("PositionCode").AsString() == "001")
                row = r;
        }
    }
    ASSERT_GE(row, 0);
    const double counted = Book["B1@001"].Held - 1;
    TypeInCell(form->DBGrid1, row, "ActualQuantity", QString::number(counted));
    EXPECT_EQ(Shown(form->DBGrid1, row, "ActualAmount"), QString::number(counted * 2, 'f', 2));
    // Leaving the grid for the tree's search box writes the count.
    form->cboTreeSearchKeyWord->setFocus();
    QTest::mouseClick(form->cboTreeSearchKeyWord, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        return Scalar("select concat(cast(ActualQuantity as double),'/',cast(ActualAmount as double)) from `202603` "
                      "where PartNumber='B1' and PositionCode='001'") == QStringLiteral("%1/%2").arg(counted).arg(counted * 2);
    }, 10000));
    form->parentWidget()->close();
}

// 盘赢/亏记帐: the missing bolt is written off at its cost; the closing balance follows.
void FirstDay::PostTheStockTakeLoss() {
    const QStringList said = RunPeriodDialog<TFrmProfitAndLossKA>("yqjz");
    EXPECT_EQ(said.size(), 1) << said.join(" | ").toStdString();
    Moved("B1", "001", -1);
    EXPECT_EQ(Scalar("select concat(cast(ProfitAndLossQuantity as double),'/',cast(ProfitAndLossAmount as double),'|',"
                     "cast(FinalQuantity as double),'/',cast(FinalAmount as double)) from `202603` "
                     "where PartNumber='B1' and PositionCode='001'"),
              QStringLiteral("-1/-2|%1/%2").arg(Book["B1@001"].Held).arg(Book["B1@001"].Held * 2));
}

// 库存结转下月: April opens with March's closing balances.
void FirstDay::CarryOverToApril() {
    const QStringList said = RunPeriodDialog<TFrmJzxy>("jzxy");
    EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
    EXPECT_EQ(Scalar("select group_concat(concat(System_Year,'-',System_Month) order by System_Year,System_Month) from pdate"),
              "2026-3,2026-4");
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'|',WarehouseCode,'|',PositionCode,'|',cast(FirstQuantity as double),"
                     "'|',cast(FirstAmount as double)) order by PartNumber,PositionCode) from `202604` where FirstQuantity<>0"),
              BookRows([](const TBookLine& l, double cost) { return QStringLiteral("%1|%2").arg(l.Held).arg(l.Held * cost); })
                  .join(','));
}

// 环境恢复 to the end of March (before its stock-take): April is gone, March is the current month
// again and its loss is undone.
void FirstDay::UndoTheCarryOver() {
    bool done = false;
    QStringList said;
    WhenModal<TFrmUncarryOver>([&](TFrmUncarryOver* d) {
        const int march = d->ComboBoxMonths->findText("2026-03");
        if (march < 0) {
            ADD_FAILURE() << "March is not offered";
            d->reject();
            done = true;
            return;
        }
        d->ComboBoxMonths->setFocus();
        QTest::keyClick(d->ComboBoxMonths, Qt::Key_Home);
        for (int i = 0; i < march; ++i) QTest::keyClick(d->ComboBoxMonths, Qt::Key_Down);
        QTest::mouseClick(d->rbEnd, Qt::LeftButton, {}, QPoint(d->rbEnd->height() / 2, d->rbEnd->height() / 2));
        MessageAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WaitFor([&] { return !d->isVisible(); }, 60000);
        said = yes.Texts;
        done = true;
    });
    ClickMenuItem("help", "uncarryover");
    ASSERT_TRUE(WaitFor([&] { return done && NoDialog(); }, 60000));
    ASSERT_EQ(said.size(), 2) << said.join(" | ").toStdString();
    EXPECT_EQ(said.last(), GetLangString("Finished"));
    // The end of March is the moment before its stock-take: the loss is undone with it.
    Moved("B1", "001", 1);
    EXPECT_EQ(Scalar("select group_concat(concat(System_Year,'-',System_Month)) from pdate"), "2026-3");
    EXPECT_EQ(Scalar("select count(*) from information_schema.tables where table_schema=database() and "
                     "table_name='202604'"),
              "0");
    EXPECT_EQ(Scalar("select concat(cast(FinalQuantity as double),'/',cast(FinalAmount as double)) from `202603` "
                     "where PartNumber='B1' and PositionCode='001'"),
              QStringLiteral("%1/%2").arg(Book["B1@001"].Held).arg(Book["B1@001"].Held * 2));
}

// The monthly ledger opened on April before the undo and refreshed after it says that the
// month no longer exists, in the interface language, and shows the latest month that remains.
void FirstDay::RefreshTheLedgerOfTheUndoneMonth() {
    auto* f = qobject_cast<TFrmShowKCMX*>(FrmMain->findChild<TFrmShowKCMX*>());
    ASSERT_NE(f, nullptr) << "the ledger of April is open";
    MessageAnswerer said;
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    WaitFor(NoDialog);
    EXPECT_EQ(said.Texts, QStringList{FormatLangText(GetLangString("periodnolongerexists"), {QStringLiteral("202604")})});
    // The ledger goes on with the latest month that exists.
    EXPECT_EQ(f->FromMonth(), "202603");
    EXPECT_EQ(f->DataSource1()->RecordCount(), static_cast<int>(Book.size()));
    f->parentWidget()->close();
}

} // namespace firstday

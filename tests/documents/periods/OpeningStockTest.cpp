// The opening stock as the operator reaches it from the basic-data menu: goods added at a
// position through the picker, amount and price following each other, what is pending written
// when the grid is left, every minute and before the books are opened, and nothing written
// once another workstation opened them or where the operator may only read.

#include "PeriodWindowFixture.h"

#include "documents/periods/PeriodRowWriters.h"
#include "documents/periods/TFrmFirst.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/lists/TCategorySidePanel.h"
#include "posting/forms/TFrmOpenAccount.h"

#include <QDateEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using namespace periodwin;

class OpeningStock : public PeriodWindowTest {
protected:
    QStringList picked;  // what the goods picker answers, in its comma-separated form

    void SetUp() override {
        PeriodWindowTest::SetUp();
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName,PriceMode) values ('W1','P\\'1','Quote',3)");
        DM->LoadPosition(true);
        RegisterSelectPartNumber([this](QWidget*, bool multi, const QString&, QString& parts) {
            EXPECT_TRUE(multi);
            parts = picked.isEmpty() ? QString() : picked.join(",") + ",";
        });
    }
    TFrmFirst* Open() {
        TFrmFirst* form = OpenWindow<TFrmFirst>("jczlsz", "first");
        if (form) UnlockGrid(form);
        return form;
    }
    static void UnlockGrid(TFrmFirst* form) {
        ASSERT_TRUE(form->btnLock->isCheckable());
        if (form->btnLock->isVisible() && form->GridReadOnly()) QTest::mouseClick(form->btnLock, Qt::LeftButton);
        EXPECT_FALSE(form->GridReadOnly());
    }
    static QTreeWidgetItem* Node(TFrmFirst* form, const QString& code) {
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
            if ((*it)->text(0).section(" - ", 0, 0) == code) return *it;
        return nullptr;
    }
    static void Choose(TFrmFirst* form, const QString& warehouse, const QString& position = {}) {
        QTreeWidgetItem* w = Node(form, warehouse);
        ASSERT_NE(w, nullptr);
        QTreeWidgetItem* target = w;
        if (!position.isEmpty()) {
            target = nullptr;
            for (int i = 0; i < w->childCount(); ++i)
                if (w->child(i)->text(0).section(" - ", 0, 0) == position) target = w->child(i);
            ASSERT_NE(target, nullptr);
        }
        form->TreeView1->scrollToItem(target);
        QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {}, form->TreeView1->visualItemRect(target).center());
        QApplication::processEvents();
    }
    // New at the chosen node; the texts of the boxes it showed.
    QStringList New(TFrmFirst* form) {
        MessageAnswerer ok;
        QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
        QApplication::processEvents();
        QTest::qWait(200);
        return ok.Texts;
    }
    // Opens the tree's menu through its button and answers whether Delete all is offered;
    // clicks it when asked and offered, else closes the menu.
    static bool DeleteAllFromTreeMenu(TFrmFirst* form, bool click) {
        QApplication::setActiveWindow(form->window());
        QTest::mouseClick(form->btnTreeOP, Qt::LeftButton);
        QMenu* menu = form->Tree->PopupMenu1;
        EXPECT_TRUE(WaitFor([menu] { return menu->isVisible(); }, 3000));
        const bool offered = form->ActionDeleteAll->isEnabled();
        if (click && offered) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form->ActionDeleteAll).center());
        else menu->close();
        QApplication::processEvents();
        return offered;
    }
    // Leaves the grid for the tree, as an operator does.
    static void LeaveGrid(TFrmFirst* form) {
        QApplication::setActiveWindow(form->window());
        form->DBGrid1->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(form->cboTreeSearchKeyWord, Qt::LeftButton);
        form->cboTreeSearchKeyWord->setFocus();
        QApplication::processEvents();
        QTest::qWait(100);
    }
};

TEST_F(OpeningStock, NewAddsThePickedGoodsAtTheirCostPriceAndSkipsDeletedOnes) {
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    // G9 goes after the picker listed it, on another workstation.
    picked = {"G1", "G2", "G9"};
    db.exec("delete from wz where PartNumber='G9'");
    Choose(form, "W1", "P1");
    EXPECT_TRUE(New(form).isEmpty());
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'@',WarehouseCode,'/',PositionCode,'=',round(UnitPrice,2)) "
                     "order by PartNumber) from qckc"),
              "G1@W1/P1=5.00,G2@W1/P1=1.50");
    EXPECT_EQ(form->Query1.RecordCount(), 2);
    EXPECT_FALSE(form->Query1.UpdatesPending());
}

TEST_F(OpeningStock, NewAtAWarehouseAsksForAPosition) {
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    picked = {"G1"};
    Choose(form, "W1");
    EXPECT_EQ(New(form), QStringList{GetLangString("warehousetolarge")});
    EXPECT_EQ(Scalar("select count(*) from qckc"), "0");
}

TEST_F(OpeningStock, AmountAndPriceFollowEachOther) {
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    picked = {"G2"};
    Choose(form, "W1", "P1");
    New(form);
    const int row = RowOf(form->DBGrid1, "G2");
    ASSERT_GE(row, 0);
    TypeInCell(form->DBGrid1, row, "OriginalQuantity", "4");
    TypeInCell(form->DBGrid1, row, "UnitPrice", "2.5");
    EXPECT_EQ(Shown(form->DBGrid1, row, "OriginalAmount"), "10.00");
    TypeInCell(form->DBGrid1, row, "OriginalAmount", "12");
    EXPECT_DOUBLE_EQ(Value(form->DBGrid1, row, "UnitPrice").toDouble(), 3);
    TypeInCell(form->DBGrid1, row, "OriginalQuantity", "0");
    TypeInCell(form->DBGrid1, row, "OriginalAmount", "7");
    EXPECT_DOUBLE_EQ(Value(form->DBGrid1, row, "UnitPrice").toDouble(), 3);
    EXPECT_DOUBLE_EQ(Value(form->DBGrid1, row, "OriginalAmount").toDouble(), 7);
}

TEST_F(OpeningStock, LeavingTheGridAndTheTimerWriteThePendingRows) {
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    picked = {"G1"};
    Choose(form, "W1", "P1");
    New(form);
    int row = RowOf(form->DBGrid1, "G1");
    TypeInCell(form->DBGrid1, row, "OriginalQuantity", "10");
    EXPECT_EQ(Shown(form->DBGrid1, row, "OriginalAmount"), "50.00");
    EXPECT_EQ(Scalar("select round(OriginalQuantity,2) from qckc"), "0.00");
    LeaveGrid(form);
    EXPECT_TRUE(WaitFor([&] { return Scalar("select round(OriginalQuantity,2) from qckc") == "10.00"; }, 5000));
    EXPECT_EQ(Scalar("select round(OriginalAmount,2) from qckc"), "50.00");
    EXPECT_EQ(form->StatusPanel0->text(), FormatLangText(GetLangString("totalqty"), {2, 10.0}));
    EXPECT_EQ(form->StatusPanel1->text(), FormatLangText(GetLangString("totalamount"), {2, 50.0}));

    row = RowOf(form->DBGrid1, "G1");
    TypeInCell(form->DBGrid1, row, "lotNO", "L-7");
    // The automatic save runs every minute; the test shortens the wait.
    EXPECT_TRUE(form->TimerAutoSave->isActive());
    EXPECT_EQ(form->TimerAutoSave->interval(), 60000);
    form->TimerAutoSave->start(50);
    EXPECT_TRUE(WaitFor([&] { return Scalar("select LotNO from qckc") == "L-7"; }, 5000));
}

TEST_F(OpeningStock, OpeningTheBooksWritesThePendingRowFirstAndLeavesTheListReadOnly) {
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    picked = {"G1"};
    Choose(form, "W1", "P1");
    New(form);
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "G1"), "OriginalQuantity", "10");
    ASSERT_TRUE(form->Query1.UpdatesPending());
    {
        MessageAnswerer yes(QMessageBox::Yes);
        bool opened = false;
        WhenModal<TFrmOpenAccount>([&](TFrmOpenAccount* d) {
            d->edtYear->setValue(2024);
            d->ComboBox1->setCurrentIndex(4);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            WaitFor([&] { return !d->BitBtn1->isEnabled(); }, 20000);
            opened = !d->BitBtn1->isEnabled();
            d->reject();
        });
        FrmMain->ExecuteAction("jxcxtkz");
        ASSERT_TRUE(WaitFor([&] { return opened; }, 30000)) << yes.Texts.join("|").toStdString();
    }
    EXPECT_EQ(Scalar("select concat(round(FirstQuantity,2),'/',round(FirstAmount,2)) from `202405` where PartNumber='G1'"),
              "10.00/50.00");
    EXPECT_TRUE(form->BooksOpened());
    EXPECT_TRUE(form->GridReadOnly());
    EXPECT_FALSE(form->TimerAutoSave->isActive()) << "nothing is left to save";
    picked = {"G2"};
    EXPECT_EQ(New(form), QStringList{GetLangString("MakedBill")});
    EXPECT_EQ(Scalar("select count(*) from qckc"), "1");
    // Delete all waits for books not opened, even for the Administrator.
    Choose(form, "W1", "P1");
    EXPECT_FALSE(DeleteAllFromTreeMenu(form, false));
    EXPECT_EQ(Scalar("select count(*) from qckc"), "1");
}

TEST_F(OpeningStock, DeleteAllIsTheAdministratorsAndTakesAQuotedPosition) {
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) values "
            "('G1','W1','P\\'1',1,5,5),('G2','W1','P\\'1',2,1.5,3),('G1','W1','P1',3,5,15)");
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    Choose(form, "W1", "P'1");
    const QString administrator = CurrentUser.UserName;
    CurrentUser.UserName = "Bea";
    EXPECT_FALSE(DeleteAllFromTreeMenu(form, true)) << "another operator is not offered it";
    CurrentUser.UserName = administrator;
    EXPECT_EQ(Scalar("select count(*) from qckc"), "3");
    Choose(form, "W1");
    EXPECT_FALSE(DeleteAllFromTreeMenu(form, false)) << "only at a position";
    Choose(form, "W1", "P'1");
    MessageAnswerer yes(QMessageBox::Yes);
    EXPECT_TRUE(DeleteAllFromTreeMenu(form, true));
    EXPECT_EQ(yes.Texts, QStringList{GetLangString("SureDelete")});
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'@',PositionCode)) from qckc"), "G1@P1");
    EXPECT_EQ(form->Query1.RecordCount(), 0);
}

TEST_F(OpeningStock, BooksOpenedElsewhereRefuseThePendingRowAndLeaveQckcUnchanged) {
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) values "
            "('G1','W1','P1',3,5,15)");
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    Choose(form, "W1", "P1");
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "G1"), "OriginalQuantity", "8");
    ASSERT_TRUE(form->Query1.UpdatesPending());
    OpenBooks();
    MessageAnswerer ok;
    LeaveGrid(form);
    ASSERT_TRUE(WaitFor([&] { return !ok.Texts.isEmpty(); }, 5000));
    EXPECT_EQ(ok.Texts.first(), GetLangString("MakedBill"));
    EXPECT_TRUE(form->BooksOpened());
    EXPECT_FALSE(form->Query1.UpdatesPending());
    EXPECT_EQ(Scalar("select concat(round(OriginalQuantity,2),'/',round(OriginalAmount,2)) from qckc"), "3.00/15.00");
}

TEST_F(OpeningStock, WritesWhereTheOperatorMayOnlyReadAreRefused) {
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) values "
            "('G1','W2','C1',3,5,15)");
    OnlyReadW2();
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    Choose(form, "W2", "C1");
    picked = {"G2"};
    EXPECT_EQ(New(form), QStringList{FormatLangText(GetLangString("nowarehouseright"), {"W2"})});
    // The row's cells take no input.
    const int row = RowOf(form->DBGrid1, "G1");
    ASSERT_GE(row, 0);
    const int column = form->DBGrid1->DataSet()->FieldByName("OriginalQuantity").Index();
    form->DBGrid1->setFocus();
    form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(row, column));
    QTest::keyClick(form->DBGrid1, '9');
    EXPECT_EQ(form->DBGrid1->findChild<QLineEdit*>("CellEdit"), nullptr);
    MessageAnswerer ok;
    form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(row, 0));
    QTest::mouseClick(form->BtnDelete, Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_EQ(ok.Texts, QStringList{FormatLangText(GetLangString("nowarehouseright"), {"W2"})});
    // Whatever reaches the writer for W2 is refused with nothing written.
    EXPECT_THROW(periods::DeleteOpeningStockAt(DM->dmglobal, "W2", "C1",
                                               [](const QString& code) { return DM->IsWarehouseWriteable(code); }),
                 periods::EPeriodRefused);
    EXPECT_EQ(Scalar("select count(*) from qckc"), "1");
}

TEST_F(OpeningStock, TheProductionDateIsChosenInTheControlLaidOverItsCell) {
    db.exec("insert into qckc (PartNumber,WarehouseCode,PositionCode,OriginalQuantity,UnitPrice,OriginalAmount) values "
            "('G1','W1','P1',3,5,15)");
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    Choose(form, "W1", "P1");
    const int row = RowOf(form->DBGrid1, "G1");
    const int column = form->DBGrid1->DataSet()->FieldByName("ProductionDate").Index();
    QApplication::setActiveWindow(form->window());
    form->DBGrid1->setFocus();
    form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(row, column));
    QDateEdit* date = form->ProductionDateEditor->Editor();
    ASSERT_TRUE(WaitFor([&] { return date->isVisible(); }, 3000));
    EXPECT_EQ(date->geometry(), form->DBGrid1->visualRect(form->DBGrid1->currentIndex()));
    QTest::keyClick(form->DBGrid1, '2');
    EXPECT_TRUE(date->hasFocus());
    date->setDate(QDate(2024, 3, 9));
    LeaveGrid(form);
    EXPECT_TRUE(WaitFor([&] { return Scalar("select date(ProductionDate) from qckc") == "2024-03-09"; }, 5000));
}

} // namespace

// The opening stock as the operator reaches it from the basic-data menu: goods added at a
// position through the picker, amount and price following each other, each row written as it
// is entered, what is pending written when the grid is left, every minute and before the
// books are opened, and nothing written once another workstation opened them or where the
// operator may only read; the grid's lock held as the operator left it, and the tree
// following the warehouses and positions saved in the warehouse window.

#include "PeriodWindowFixture.h"
#include "tests/support/PlacesThroughWindows.h"

#include "documents/periods/PeriodRowWriters.h"
#include "documents/periods/TFrmFirst.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/lists/TCategorySidePanel.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/TFrmGetWZ.h"
#include "masterdata/TFrmkfhw.h"
#include "posting/forms/TFrmOpenAccount.h"

#include <QDateEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace opening_stock_test {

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

// The goods picker that New opens lies wholly on the screen, its Select button within reach.
TEST_F(OpeningStock, TheGoodsPickerOfNewOpensWithinTheScreen) {
    RegisterSelectPartNumber(RunSelectPartNumber);
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    Choose(form, "W1", "P1");
    QRect shown, area;
    WhenModal<TFrmGetWZ>([&](TFrmGetWZ* picker) {
        QApplication::processEvents();
        shown = picker->frameGeometry();
        area = picker->screen()->availableGeometry();
        picker->reject();
    });
    QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return shown.isValid() && !QApplication::activeModalWidget(); }, 10000));
    EXPECT_TRUE(area.contains(shown)) << "picker " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                      << shown.height() << " on " << area.width() << "x" << area.height();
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

// Each row is written as soon as it is entered, the grid keeping the focus.
TEST_F(OpeningStock, AnEnteredRowIsWrittenAtOnce) {
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    picked = {"G1"};
    Choose(form, "W1", "P1");
    New(form);
    int row = RowOf(form->DBGrid1, "G1");
    TypeInCell(form->DBGrid1, row, "OriginalQuantity", "10");
    EXPECT_EQ(Shown(form->DBGrid1, row, "OriginalAmount"), "50.00");
    EXPECT_TRUE(WaitFor([&] { return Scalar("select round(OriginalQuantity,2) from qckc") == "10.00"; }, 5000));
    EXPECT_TRUE(form->DBGrid1->hasFocus());
    EXPECT_EQ(Scalar("select round(OriginalAmount,2) from qckc"), "50.00");
    EXPECT_EQ(form->StatusPanel0->text(), FormatLangText(GetLangString("totalqty"), {2, 10.0}));
    EXPECT_EQ(form->StatusPanel1->text(), FormatLangText(GetLangString("totalamount"), {2, 50.0}));
    row = RowOf(form->DBGrid1, "G1");
    TypeInCell(form->DBGrid1, row, "lotNO", "L-7");
    EXPECT_TRUE(WaitFor([&] { return Scalar("select LotNO from qckc") == "L-7"; }, 5000));

    // What a refused write leaves pending is tried again every minute and when the grid is left.
    EXPECT_TRUE(form->TimerAutoSave->isActive());
    EXPECT_EQ(form->TimerAutoSave->interval(), 60000);
    EXPECT_FALSE(form->Query1.UpdatesPending());
}

// The grid's lock: locked when the window opens, its hint saying so. Goods added open it, and
// it stays open across the writes, leaving the grid and coming back, until the operator locks
// it; opened while the grid has the focus, it stays open when the focus moves on.
TEST_F(OpeningStock, TheGridStaysOpenForEntryUntilTheOperatorLocksIt) {
    TFrmFirst* form = OpenWindow<TFrmFirst>("jczlsz", "first");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->GridReadOnly());
    EXPECT_EQ(form->btnLock->toolTip(), GetLangString("FirstGridLocked"));
    EXPECT_TRUE(form->btnLock->toolTip().startsWith(QString::fromUtf8("表格已锁定")));
    Choose(form, "W1", "P3");
    // The operator clicks into the empty grid first, then adds goods.
    QApplication::setActiveWindow(form->window());
    QTest::mouseClick(form->DBGrid1->viewport(), Qt::LeftButton);
    picked = {"G1", "G2"};
    EXPECT_TRUE(New(form).isEmpty());
    EXPECT_FALSE(form->GridReadOnly());
    EXPECT_EQ(form->btnLock->toolTip(), GetLangString("FirstGridUnlocked"));
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "G1"), "OriginalQuantity", "3");
    EXPECT_TRUE(WaitFor([&] { return Scalar("select round(OriginalQuantity,2) from qckc where PartNumber='G1'") == "3.00"; }, 5000));
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "G2"), "OriginalQuantity", "4");
    EXPECT_TRUE(WaitFor([&] { return Scalar("select round(OriginalQuantity,2) from qckc where PartNumber='G2'") == "4.00"; }, 5000));
    LeaveGrid(form);
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "G2"), "UnitPrice", "2");
    EXPECT_TRUE(WaitFor([&] { return Scalar("select round(OriginalAmount,2) from qckc where PartNumber='G2'") == "8.00"; }, 5000));

    // Locked by the operator, the grid takes no typing.
    QTest::mouseClick(form->btnLock, Qt::LeftButton);
    EXPECT_TRUE(form->GridReadOnly());
    EXPECT_EQ(form->btnLock->toolTip(), GetLangString("FirstGridLocked"));
    const int row = RowOf(form->DBGrid1, "G1");
    const int column = form->DBGrid1->DataSet()->FieldByName("OriginalQuantity").Index();
    form->DBGrid1->setFocus();
    form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(row, column));
    QTest::keyClick(form->DBGrid1, '9');
    QLineEdit* editor = form->DBGrid1->findChild<QLineEdit*>("CellEdit");
    EXPECT_TRUE(!editor || !editor->isVisible());
    // Opened again while the grid has the focus, it stays open once the focus leaves.
    ASSERT_TRUE(form->DBGrid1->hasFocus());
    QTest::mouseClick(form->btnLock, Qt::LeftButton);
    LeaveGrid(form);
    EXPECT_FALSE(form->GridReadOnly());
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "G1"), "OriginalQuantity", "5");
    EXPECT_TRUE(WaitFor([&] { return Scalar("select round(OriginalQuantity,2) from qckc where PartNumber='G1'") == "5.00"; }, 5000));
}

// A warehouse and positions added in the warehouse window while the opening stock is open show
// in its tree at once, the chosen node kept, and take opening stock; a position another
// workstation added shows after a refresh.
TEST_F(OpeningStock, PlacesSavedInTheWarehouseWindowShowInTheTreeAndTakeStockAtOnce) {
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    Choose(form, "W1", "P3");
    TFrmkfhw* places = OpenWindow<TFrmkfhw>("jczlsz", "kfwf");
    ASSERT_NE(places, nullptr);
    shelltest::AddPlaces(places, "W5", "New store", {{"N1", "Bay"}, {"N2", "Dock"}});
    // Back to the opening stock through its menu entry.
    ClickMenuItem("jczlsz", "first");
    ASSERT_TRUE(WaitFor([&] {
        QMdiSubWindow* active = FrmMain->MdiArea->activeSubWindow();
        return active && active->widget() == form;
    }));
    EXPECT_EQ(form->SelectedWarehouse(), "W1");
    EXPECT_EQ(form->SelectedPosition(), "P3");
    QTreeWidgetItem* store = Node(form, "W5");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->text(0), "W5 - New store");
    ASSERT_EQ(store->childCount(), 2);
    EXPECT_EQ(store->child(1)->text(0), "N2 - Dock");
    Choose(form, "W5", "N2");
    picked = {"G2"};
    EXPECT_TRUE(New(form).isEmpty());
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "G2"), "OriginalQuantity", "6");
    EXPECT_TRUE(WaitFor([&] {
        return Scalar("select concat(WarehouseCode,'/',PositionCode,'=',round(OriginalQuantity,2)) from qckc") ==
               "W5/N2=6.00";
    }, 5000));

    // Another workstation's position: the refresh reads it, the chosen node kept.
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName,PriceMode) values ('W5','N3','Yard',3)");
    EXPECT_EQ(Node(form, "N3"), nullptr);
    QTest::mouseClick(form->btnRefresh, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Node(form, "N3") != nullptr; }, 5000));
    EXPECT_EQ(form->SelectedPosition(), "N2");
    EXPECT_EQ(form->Query1.RecordCount(), 1);
}

TEST_F(OpeningStock, OpeningTheBooksWritesThePendingRowFirstAndLeavesTheListReadOnly) {
    TFrmFirst* form = Open();
    ASSERT_NE(form, nullptr);
    picked = {"G1"};
    Choose(form, "W1", "P1");
    New(form);
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "G1"), "OriginalQuantity", "10");
    // An entered row is written at once; what may still be pending is written before opening.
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
    OpenBooks();
    MessageAnswerer ok;
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "G1"), "OriginalQuantity", "8");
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

namespace {

class OpeningStockEnglish : public periodwin::PeriodWindowTest {
protected:
    void SetUp() override { SetUpInLanguage("ENGLISH"); }
};

TEST_F(OpeningStockEnglish, TheLockSaysWhatItDoes) {
    TFrmFirst* form = OpenWindow<TFrmFirst>("jczlsz", "first");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->btnLock->toolTip().startsWith("The grid is locked")) << form->btnLock->toolTip().toStdString();
    QTest::mouseClick(form->btnLock, Qt::LeftButton);
    EXPECT_TRUE(form->btnLock->toolTip().startsWith("The grid is unlocked")) << form->btnLock->toolTip().toStdString();
}

} // namespace

} // namespace opening_stock_test

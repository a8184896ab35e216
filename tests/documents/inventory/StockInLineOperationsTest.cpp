// The line commands of the stock-in editor opened from the menu: adding, deleting, copying,
// moving, sorting and merging rows through the title-strip buttons and the grid's pop-up menu,
// with the editor's cell handler refilling what a command left behind.

#include "StockInFixture.h"

#include "documents/inventory/StockColumns.h"
#include "foundation/lists/TfrmSort.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/QuickCards.h"
#include "masterdata/TFrmWzInput.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace stockintest {
namespace stock_in_line_operations_test {
namespace {

class StockInLines : public StockInNew {
protected:
    void SetUp() override {
        StockInNew::SetUp();
        OpenNew();
    }

    // Types a part number and a quantity into the row, as an operator does.
    void EnterLine(int row, const QString& part, const QString& qty) {
        TypeInCell(g, rkdcol::PartNumber, row, part);
        PressEnter(g);
        ASSERT_EQ(g->Col(), rkdcol::Quantity);
        g->InplaceEditor()->selectAll();
        QTest::keyClicks(g->InplaceEditor(), qty);
        PressEnter(g);
    }
    // Clicks a cell (the cursor goes there), then asks for the pop-up menu over it and clicks
    // the item.
    void ClickCell(int col, int row) {
        g->scrollTo(g->model()->index(row - 1, col));  // the operator scrolls the cell into view
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        QApplication::processEvents();
        ASSERT_EQ(g->Row(), row);
        ASSERT_EQ(g->Col(), col);
    }
    void PopupCommand(int col, int row, QAction* item) {
        ClickCell(col, row);
        QWidget* target = g->EditorMode() ? static_cast<QWidget*>(g->InplaceEditor()) : g->viewport();
        const QPoint at = target == g->viewport() ? g->CellRect(col, row).center() : target->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &menuEvent);
        ASSERT_TRUE(WaitFor([this] { return f->PopupMenuEdit->isVisible(); }, 3000));
        QTest::mouseClick(f->PopupMenuEdit, Qt::LeftButton, {}, f->PopupMenuEdit->actionGeometry(item).center());
        QApplication::processEvents();
    }
    QStringList Column(int col) const {
        QStringList cells;
        for (int r = 1; r < g->RowCount(); ++r) cells << g->Cells(col, r);
        return cells;
    }
};

TEST_F(StockInLines, SortingTheQuantitiesComparesTextAndRenumbers) {
    EnterLine(1, "A", "9");
    EnterLine(2, "A", "10");
    EnterLine(3, "A", "100");
    ASSERT_EQ(Column(rkdcol::Quantity), QStringList({"9.00", "10.00", "100.00", ""}));
    bool asked = false;
    QPointer<QTimer> answer = new QTimer;
    answer->setInterval(20);
    QObject::connect(answer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TfrmSort*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        answer->stop();
        asked = true;
        // Nothing is chosen when the dialog opens; the list holds every title after the number.
        EXPECT_EQ(d->cboFields(0)->currentIndex(), -1);
        EXPECT_EQ(d->cboFields(0)->count(), g->ColCount() - 1);
        EXPECT_EQ(d->cboFields(0)->itemText(rkdcol::Quantity - 1),
                  g->Columns()->Items(rkdcol::Quantity)->Title()->Caption());
        d->cboFields(0)->setFocus();
        for (int i = 0; i < rkdcol::Quantity; ++i) QTest::keyClick(d->cboFields(0), Qt::Key_Down);
        EXPECT_TRUE(d->rbAsc(0)->isChecked());
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    answer->start();
    Click(f->btnSort);
    delete answer;
    ASSERT_TRUE(asked);
    EXPECT_EQ(Column(rkdcol::Quantity), QStringList({"", "10.00", "100.00", "9.00"}));
    EXPECT_EQ(Column(rkdcol::NO), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Column(rkdcol::Amount), QStringList({"", "25.00", "250.00", "22.50"}));
}

// The pop-up item "物品属性" opens the goods card of the row under the cursor.
TEST_F(StockInLines, TheItemPropertyItemOpensTheRowsGoodsCard) {
    EnterLine(1, "A", "1");
    EnterLine(2, "B", "2");
    ASSERT_NE(f->MenuItem_ItemProperty, nullptr);
    EXPECT_EQ(f->MenuItem_ItemProperty->text(), GetLangString("ItemProperty"));
    // The cards the program registers at start-up.
    RegisterQuickCards();
    const auto unregister = qScopeGuard([] {
        RegisterEditGoods({});
        RowCardRoutines() = TRowCardRoutines();
    });
    QString card;
    WhenModal<TFrmWzInput>([&card](TFrmWzInput* d) {
        card = d->DBEdit1->text();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    PopupCommand(rkdcol::Quantity, 2, f->MenuItem_ItemProperty);
    ASSERT_TRUE(WaitFor([&card] { return !card.isEmpty() && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_EQ(card, "B");
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"A", "B", ""})) << "the lines stay";
}

TEST_F(StockInLines, CancellingTheSortLeavesTheRows) {
    EnterLine(1, "B", "2");
    EnterLine(2, "A", "1");
    const QStringList before = Column(rkdcol::PartNumber);
    QPointer<QTimer> answer = new QTimer;
    answer->setInterval(20);
    QObject::connect(answer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TfrmSort*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        answer->stop();
        QTest::keyClick(d->cboFields(0), Qt::Key_Down);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    answer->start();
    Click(f->btnSort);
    delete answer;
    EXPECT_EQ(Column(rkdcol::PartNumber), before);
}

// Three editable rows of one part merge into the first with the sum, the amount recomputed by
// the editor's handler and the totals written again; a row drawn from a production order stays.
TEST_F(StockInLines, MergingKeepsTheFirstRowAndLeavesADrawnRow) {
    EnterLine(1, "A", "1");
    EnterLine(2, "A", "5");
    EnterLine(3, "A", "2");
    EnterLine(4, "A", "3");
    g->SetCells(rkdcol::MO, 2, "MO1");  // drawn from a production order
    g->SetCells(rkdcol::Memo, 3, "second");
    PopupCommand(rkdcol::Memo, 1, f->Action_MergeDuplicateItem);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"A", "A", ""}));
    EXPECT_EQ(Column(rkdcol::Quantity), QStringList({"6.00", "5.00", ""}));
    EXPECT_EQ(Column(rkdcol::Amount), QStringList({"15.00", "12.50", ""}));
    EXPECT_EQ(Column(rkdcol::MO), QStringList({"", "MO1", ""}));
    EXPECT_EQ(Column(rkdcol::Memo), QStringList({"", "", ""})) << "a duplicate's other texts go";
    EXPECT_EQ(Column(rkdcol::NO), QStringList({"1", "2", "3"}));
    EXPECT_EQ(f->sgTotal->Cells(rkdcol::Quantity, 0), "11.00");
    EXPECT_EQ(f->sgTotal->Cells(rkdcol::Amount, 0), "27.50");
    EXPECT_EQ(f->sgTotal->Cells(1, 0), GetLangString("Total") + "(3)");
}

TEST_F(StockInLines, CopyingARowAppendsTheCopyAndAnEmptyRow) {
    EnterLine(1, "A", "4");
    ASSERT_EQ(g->RowCount(), 3);
    PopupCommand(rkdcol::Quantity, 2, f->Action_CopyRow);
    EXPECT_EQ(g->RowCount(), 3) << "a row without goods is not copied";
    PopupCommand(rkdcol::Memo, 1, f->Action_CopyRow);
    ASSERT_EQ(g->RowCount(), 4);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"A", "A", ""}));
    EXPECT_EQ(Column(rkdcol::Quantity), QStringList({"4.00", "4.00", ""}));
    EXPECT_EQ(Column(rkdcol::NO), QStringList({"1", "1", ""})) << "the copy shows the source's number";
    EXPECT_EQ(g->Row(), 2) << "the cursor stands on the copy";
}

TEST_F(StockInLines, AddingMovingAndDeletingRows) {
    EnterLine(1, "A", "1");
    EnterLine(2, "B", "2");
    ASSERT_EQ(Column(rkdcol::PartNumber), QStringList({"A", "B", ""}));
    // Up and down follow the cursor's row.
    ClickCell(rkdcol::Memo, 1);
    EXPECT_FALSE(f->Action_MoveUp->isEnabled());
    EXPECT_TRUE(f->Action_MoveDown->isEnabled());
    Click(f->sbtnDown);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"B", "A", ""}));
    EXPECT_EQ(Column(rkdcol::NO), QStringList({"1", "2", "3"}));
    EXPECT_EQ(g->Row(), 2) << "the cursor moves with the row";
    Click(f->sbtnUp);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"A", "B", ""}));
    EXPECT_EQ(g->Row(), 1);
    // A new row comes in at the cursor.
    Click(f->btnAddLine);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"", "A", "B", ""}));
    EXPECT_EQ(Column(rkdcol::NO), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(f->OldCellValue, "");
    // Deleting takes the row under the cursor and writes the totals again.
    for (int i = 0; i < 2; ++i) Click(f->btnDelLine);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({"B", ""}));
    EXPECT_EQ(f->sgTotal->Cells(rkdcol::Quantity, 0), "2.00");
    for (int i = 0; i < 3; ++i) Click(f->btnDelLine);
    EXPECT_EQ(Column(rkdcol::PartNumber), QStringList({""})) << "the last row is only emptied";
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(f->sgTotal->Cells(1, 0), GetLangString("Total") + "(1)");
}

TEST_F(StockInLines, LineCommandsWaitForEditing) {
    Click(f->ToolBtnUndo);
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    for (QAction* a : {f->Action_AddLine, f->Action_DelLine, f->Action_CopyRow, f->Action_MoveUp,
                       f->Action_MoveDown, f->Action_Sort, f->Action_MergeDuplicateItem})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(f->Action_Search->isEnabled());
    EXPECT_TRUE(f->Action_MergeDuplicateItem->isVisible());
    const int rows = g->RowCount();
    f->Action_AddLineExecute();
    EXPECT_EQ(g->RowCount(), rows);
}

} // namespace

} // namespace stock_in_line_operations_test
} // namespace stockintest

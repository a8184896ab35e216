// The opening stock of the first day, entered before the books are opened: goods chosen with
// the goods picker at a position added in this session, quantities and prices typed.

#include "FirstDay.h"

#include "documents/periods/TFrmFirst.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/lists/TCategorySidePanel.h"
#include "masterdata/TFrmGetWZ.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace firstday {

namespace {

QTreeWidgetItem* PositionNode(QTreeWidget* ATree, const QString& AWarehouse, const QString& APosition) {
    for (QTreeWidgetItemIterator it(ATree); *it; ++it) {
        if ((*it)->text(0).section(" - ", 0, 0) != AWarehouse) continue;
        (*it)->setExpanded(true);
        for (int i = 0; i < (*it)->childCount(); ++i)
            if ((*it)->child(i)->text(0).section(" - ", 0, 0) == APosition) return (*it)->child(i);
    }
    return nullptr;
}

// Clicks the goods rows in the picker (the later ones with Ctrl) and takes them.
void PickGoods(TFrmGetWZ* APicker, const QStringList& AParts) {
    TDBGridH* grid = APicker->DBGrid1;
    for (int i = 0; i < AParts.size(); ++i) {
        const int row = FirstDay::RowOf(grid, "PartNumber", AParts.at(i));
        if (row < 0) {
            ADD_FAILURE() << "the picker does not offer " << AParts.at(i).toStdString();
            APicker->reject();
            return;
        }
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier, cell.center());
    }
    QTest::mouseClick(APicker->BtnSelect, Qt::LeftButton);
}

} // namespace

// 期初库存: at the position "Shelf B" that the warehouse list added a moment ago, 新增 opens the
// goods picker; bolts and nuts are taken, their quantities and prices typed, and the rows
// written when the operator leaves the grid.
void FirstDay::EnterOpeningStockAtTheNewPosition() {
    auto* form = OpenFromMenu<TFrmFirst>("jczlsz", "first");
    ASSERT_NE(form, nullptr);
    if (form->btnLock->isVisible() && form->GridReadOnly()) QTest::mouseClick(form->btnLock, Qt::LeftButton);
    QTreeWidgetItem* node = PositionNode(form->TreeView1, "01", "002");
    ASSERT_NE(node, nullptr) << "the opening-stock tree does not show the new position";
    ClickNode(form->TreeView1, node);
    MessageAnswerer said;
    WhenModal<TFrmGetWZ>([](TFrmGetWZ* picker) { PickGoods(picker, {"B1", "N1"}); });
    QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return form->Query1.RecordCount() == 2 && NoDialog(); }, 20000))
        << said.Texts.join("|").toStdString();
    EXPECT_TRUE(said.Texts.isEmpty()) << said.Texts.join("|").toStdString();
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "PartNumber", "B1"), "OriginalQuantity", "10");
    TypeInCell(form->DBGrid1, RowOf(form->DBGrid1, "PartNumber", "N1"), "OriginalQuantity", "40");
    // The prices come from the goods' cost prices; the amounts follow.
    EXPECT_EQ(Shown(form->DBGrid1, RowOf(form->DBGrid1, "PartNumber", "B1"), "OriginalAmount"), "20.00");
    EXPECT_EQ(Shown(form->DBGrid1, RowOf(form->DBGrid1, "PartNumber", "N1"), "OriginalAmount"), "40.00");
    // Leaving the grid for the tree's search box writes the rows.
    form->cboTreeSearchKeyWord->setFocus();
    QTest::mouseClick(form->cboTreeSearchKeyWord, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        return Scalar("select group_concat(concat(PartNumber,'@',WarehouseCode,'/',PositionCode,'=',"
                      "cast(OriginalQuantity as double),'x',cast(UnitPrice as double),'=',cast(OriginalAmount as double)) "
                      "order by PartNumber) from qckc") == "B1@01/002=10x2=20,N1@01/002=40x1=40";
    }, 10000)) << Scalar("select group_concat(PartNumber) from qckc").toStdString();
    EXPECT_TRUE(said.Texts.isEmpty()) << said.Texts.join("|").toStdString();
    Opening("B1", "002", 10);
    Opening("N1", "002", 40);
    form->parentWidget()->close();
}

} // namespace firstday

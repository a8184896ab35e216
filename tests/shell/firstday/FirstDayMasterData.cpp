// The master data of the first day, entered through the basic-data menu's windows.

#include "FirstDay.h"

#include "datamodule/DM.h"
#include "foundation/controls/TRadioGroup.h"
#include "masterdata/TFrmBmYg.h"
#include "masterdata/TFrmBmwfInput.h"
#include "masterdata/TFrmHwInput.h"
#include "masterdata/TFrmKfInput.h"
#include "masterdata/TFrmPersonInput.h"
#include "masterdata/TFrmkfhw.h"
#include "masterdata/TFrmPartner.h"
#include "masterdata/TFrmPartnerInput.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmwz.h"
#include "masterdata/TGoodsCompanionPage.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace firstday {

// 库房及货位信息: the warehouse from the tree menu (its dialog asks for the next one until
// cancelled), then at the warehouse two positions with the list's 增加.
void FirstDay::AddWarehouseWithTwoPositions() {
    auto* list = OpenFromMenu<TFrmkfhw>("jczlsz", "kfwf");
    ASSERT_NE(list, nullptr);
    QString proposed;
    // The handler is set before the menu action is clicked, because a modal dialog can hold that
    // click until it is closed.
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        proposed = d->DBEdit1->text();
        TypeInto(d->DBEdit2, "Main store");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // The dialog for the next warehouse is cancelled; left open, it would keep NoDialog below
        // from becoming true.
        WhenModal<TFrmKfInput>([](TFrmKfInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
    });
    ASSERT_NO_FATAL_FAILURE(TreeAction(list, list->NewWarehouse));
    // Tree nodes read "[code]name", so finding this one shows both the code and the name in the
    // tree.
    ASSERT_TRUE(WaitFor([&] { return NoDialog() && NodeByText(list->TreeView1, "[01]Main store"); }));
    EXPECT_EQ(proposed, "01");
    // The positions are added to the warehouse selected in the tree, which is why both rows below
    // carry code 01.
    ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[01]Main store"));

    const QStringList names{"Shelf A", "Shelf B"};
    QStringList codes;
    int round = 0;
    // A std::function, so that the handler can set itself again for the next dialog. Rounds 0 and
    // 1 enter Shelf A and Shelf B, and the third dialog finds round at 2 and is cancelled. It
    // holds the locals by reference, so the wait below must see the last dialog closed before they
    // go.
    std::function<void(TFrmHwInput*)> answer = [&](TFrmHwInput* d) {
        if (round == names.size()) return QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        codes << d->DBEdit1->text();
        TypeInto(d->DBEdit2, names.at(round++));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WhenModal<TFrmHwInput>(answer);
    };
    WhenModal<TFrmHwInput>(answer);
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return round == names.size() && NoDialog(); }));
    EXPECT_EQ(codes, (QStringList{"001", "002"}));
    // The codes are the ones the dialog proposed, and the price mode 3 is stored without the test
    // touching it.
    EXPECT_EQ(Scalar("select group_concat(concat(WarehouseCode,'/',PositionCode,'=',PositionName,':',PriceMode) "
                     "order by PositionCode) from hw"),
              "01/001=Shelf A:3,01/002=Shelf B:3");
    EXPECT_EQ(Scalar("select WarehouseName from kfm"), "Main store");
    EXPECT_EQ(list->DataSource1()->RecordCount(), 2);
    // The list sits inside a subwindow of the main window's area, so its parent is closed to take
    // the whole window away.
    list->parentWidget()->close();
}

// 部门及员工信息: a department under our company from the tree menu, then an employee in it
// with the list's 增加.
void FirstDay::AddDepartmentAndEmployee() {
    auto* list = OpenFromMenu<TFrmBmYg>("jczlsz", "bmyg");
    ASSERT_NE(list, nullptr);
    // The department is created below the selected node, here the tree's first top-level one.
    ClickNode(list->TreeView1, list->TreeView1->topLevelItem(0));
    QString proposed;
    // One handler is enough: no further department dialog is expected after OK, and one that came
    // up would make the wait below fail.
    WhenModal<TFrmBmwfInput>([&](TFrmBmwfInput* d) {
        proposed = d->DBEdit1->text();
        TypeInto(d->DBEdit2, "Sales");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(TreeAction(list, list->NewSubDep));
    ASSERT_TRUE(WaitFor([&] { return NoDialog() && NodeByText(list->TreeView1, "[01]Sales"); }));
    EXPECT_EQ(proposed, "01");
    ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[01]Sales"));

    QString number;
    WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
        number = d->DBEdit1->text();
        // The list's selected department is already chosen in the dialog; the text before " - " is
        // its code.
        EXPECT_EQ(d->cboDept->currentText().section(" - ", 0, 0), "01");
        TypeInto(d->DBEdit2, "Lin");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WhenModal<TFrmPersonInput>([](TFrmPersonInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
    });
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return NoDialog() && list->DataSource1()->RecordCount() == 1; }));
    EXPECT_EQ(number, "0001");
    EXPECT_EQ(Scalar("select concat(WorkingNO,'|',Name,'|',DepartmentNO) from person"), "0001|Lin|01");
    EXPECT_EQ(Scalar("select DepartmentName from bm where DepartmentNO='01'"), "Sales");
    // The program's cache in memory must know the new employee too, not just the table.
    EXPECT_NE(DM->PersonCache.Get("0001"), nullptr);
    list->parentWidget()->close();
}

namespace {

// Types into a cell of a string grid: the cell clicked, its text replaced by the keys.
void TypeInGridCell(TImpStringgrid* AGrid, int ACol, int ARow, const QString& AText) {
    AGrid->scrollTo(AGrid->model()->index(ARow - AGrid->FixedRows(), ACol));
    QTest::mouseClick(AGrid->viewport(), Qt::LeftButton, {}, AGrid->CellRect(ACol, ARow).center());
    QApplication::processEvents();
    // The keys go to the in-place editor when the click has opened one, otherwise to the grid
    // itself.
    QWidget* target = AGrid->InplaceEditor() && AGrid->InplaceEditor()->isVisible()
                          ? static_cast<QWidget*>(AGrid->InplaceEditor())
                          : static_cast<QWidget*>(AGrid);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    // No Enter follows, so the last text may still be in the editor. Callers click another cell
    // before they press a button that needs the value.
    QTest::keyClicks(target, AText);
}

void ClickGridCell(TImpStringgrid* AGrid, int ACol, int ARow) {
    AGrid->scrollTo(AGrid->model()->index(ARow - AGrid->FixedRows(), ACol));
    QTest::mouseClick(AGrid->viewport(), Qt::LeftButton, {}, AGrid->CellRect(ACol, ARow).center());
    QApplication::processEvents();
}

// APage must be a page of APages, since the click is aimed at the rectangle of its tab.
void ShowPage(QTabWidget* APages, QWidget* APage) {
    QTabBar* bar = APages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(APages->indexOf(APage)).center());
    QApplication::processEvents();
}

// The in-place editor of a tree node being named.
QLineEdit* NodeEditor(QTreeWidget* ATree) {
    // Qt's item views make their editors children of the viewport. Hidden ones are passed over,
    // because a closed editor can linger until it is deleted.
    for (QLineEdit* e : ATree->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

} // namespace

// 物品信息: a category under the tree's root ("所有物品"), named in place, and in it three goods
// through 增加: bolts and nuts bought in, and a kit made of two bolts and four nuts (its bill
// of materials typed on the dialog's page, its material cost rolled up there).
void FirstDay::AddGoodsCategoryAndThreeGoods() {
    auto* list = OpenFromMenu<TFrmwz>("jczlsz", "wzwf");
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* root = list->TreeView1->topLevelItem(0);
    ASSERT_NE(root, nullptr) << "the goods tree has no root";
    // Compared with the stored name instead of a fixed text, so the check holds in each language
    // the test runs in.
    EXPECT_EQ(root->text(0), Scalar("select C_CATG_NAME from wz_catg where I_CATG_ID=1"));
    ClickNode(list->TreeView1, root);
    ASSERT_NO_FATAL_FAILURE(TreeAction(list, list->ActionNewSubNode));
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = NodeEditor(list->TreeView1)) != nullptr; }, 5000));
    editor->selectAll();
    QTest::keyClicks(editor, "Hardware");
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter only ends the editing, so the table is polled until the new category is stored below
    // category 1.
    ASSERT_TRUE(WaitFor([&] { return Scalar("select C_CATG_NAME from wz_catg where I_CATG_PID=1") == "Hardware"; }));
    const QString catg = Scalar("select I_CATG_ID from wz_catg where C_CATG_NAME='Hardware'");
    // The path lists the ids from the root down: a category with id 2 has "/1/2/".
    EXPECT_EQ(Scalar("select C_CATG_PATH from wz_catg where C_CATG_NAME='Hardware'"), "/1/" + catg + "/");
    // With the category selected, the goods added next are filed under its id, which the check of
    // wz below expects.
    ClickNode(list->TreeView1, NodeByText(list->TreeView1, "Hardware"));

    struct TGoods {
        const char* Part;
        const char* Name;
        const char* Cost;
        const char* Selling;
    };
    // Bolts and nuts come before the kit, whose bill of materials names them. The kit's own cost
    // is typed as 0, because its material cost is worked out from the bill.
    const TGoods goods[] = {{"B1", "Bolt", "2", "5"}, {"N1", "Nut", "1", "3"}, {"K1", "Kit", "0", "30"}};
    int round = 0;
    QString bomCost;
    std::function<void(TFrmWzInput*)> answer = [&](TFrmWzInput* d) {
        // Each dialog is made the active window first, since an edit has keyboard focus only in
        // the active window.
        d->activateWindow();
        QApplication::setActiveWindow(d);
        // After three goods the fourth dialog is cancelled, which ends the chain of dialogs.
        if (round == 3) return QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        const TGoods& g = goods[round++];
        TypeInto(d->DBEdit1, g.Part);
        TypeInto(d->cboName->lineEdit(), g.Name);
        TypeInto(d->DBEdit5, g.Cost);
        TypeInto(d->DBEdit4, g.Selling);
        if (QString::fromLatin1(g.Part) == "K1") {
            ShowPage(d->PageControl1, d->TabSheetBOM);
            TImpStringgrid* bom = d->sgBOM;
            // Column 1 takes the part number and column 8 the quantity; row 1 is the bolts, row 2
            // the nuts.
            TypeInGridCell(bom, 1, 1, "B1");
            TypeInGridCell(bom, 8, 1, "2");
            TypeInGridCell(bom, 1, 2, "N1");
            TypeInGridCell(bom, 8, 2, "4");
            // Leaving the last quantity cell puts the 4 into the grid before the button works out
            // the material cost.
            ClickGridCell(bom, 16, 2);
            QTest::mouseClick(d->btnGetPartPrice, Qt::LeftButton);
            // Read while the dialog is still open; it is compared with the stored cost after the
            // wait.
            bomCost = d->dbeBOMCostPrice->text();
        }
        // Set before OK is clicked, so that the next dialog is answered even if it opens within
        // that click.
        WhenModal<TFrmWzInput>(answer);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    };
    WhenModal<TFrmWzInput>(answer);
    QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
    // round is already 3 while the kit is being typed, so the wait also needs the dialogs gone.
    ASSERT_TRUE(WaitFor([&] { return round == 3 && NoDialog(); }, 30000));
    // The casts to double drop trailing zeros, so a stored 2.00 reads as 2. The kit's UnitPrice
    // stays 0, as typed; its 8 is in BOMCostPrice, checked below.
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,'=',Name,':',cast(UnitPrice as double),'/',"
                     "cast(SellingPrice as double),'@',I_CATG_ID) order by PartNumber) from wz"),
              "B1=Bolt:2/5@" + catg + ",K1=Kit:0/30@" + catg + ",N1=Nut:1/3@" + catg);
    // The kit's material: 2 x 2.00 + 4 x 1.00.
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumberList,'x',cast(Quantity as double)) order by NO) from bom "
                     "where PartNumber='K1'"),
              "B1x2,N1x4");
    EXPECT_EQ(Scalar("select cast(BOMCostPrice as double) from wz where PartNumber='K1'"), "8");
    EXPECT_DOUBLE_EQ(bomCost.toDouble(), 8);
    EXPECT_EQ(list->DataSource1()->RecordCount(), 3);
    list->parentWidget()->close();
}

// 客户信息 and 供应商信息: each partner entered with 增加 at the tree's root, proposed number
// taken, the name typed.
void FirstDay::AddCustomerAndSupplier() {
    // The number comes back through a reference, because GoogleTest's ASSERT macros need a
    // function that returns void.
    const auto enter = [&](TFrmPartner* AList, const QString& AName, const QString& AOwnNumber, QString& ANumber) {
        ASSERT_NE(AList, nullptr);
        QTreeWidgetItem* root = AList->TreeView1->topLevelItem(0);
        ASSERT_NE(root, nullptr) << "the partner tree has no root";
        ClickNode(AList->TreeView1, root);
        int shown = 0;
        // The hook belongs to the class TFrmPartner, not to one list, and this handler refers to
        // locals of the lambda. It is therefore emptied again once the dialogs are gone.
        TFrmPartner::OnInputShown() = [&](TFrmPartnerInput& d) {
            // The first dialog enters the partner, the second is cancelled, so a full run leaves
            // shown at 2.
            if (++shown > 1) return QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            // The number proposed by the numbering rule, or the operator's own where none is.
            if (d.DBEdit1->text().trimmed().isEmpty()) TypeInto(d.DBEdit1, AOwnNumber);
            ANumber = d.DBEdit1->text().trimmed();
            TypeInto(d.DBEdit2, AName);
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        };
        QTest::mouseClick(AList->BtnAdd, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return shown == 2 && NoDialog(); }, 20000));
        TFrmPartner::OnInputShown() = {};
        AList->parentWidget()->close();
    };
    QString customer, supplier;
    ASSERT_NO_FATAL_FAILURE(enter(OpenFromMenu<TFrmCustomer>("jczlsz", "customer"), "Corner Shop", "C001", customer));
    ASSERT_NO_FATAL_FAILURE(enter(OpenFromMenu<TFrmGfdw>("jczlsz", "Gfdw"), "Steel Works", "S001", supplier));
    EXPECT_FALSE(customer.isEmpty());
    EXPECT_FALSE(supplier.isEmpty());
    // The 1 is the category of the tree's root, selected before the partner was added. The number
    // is compared as the dialog had it, whether proposed or typed.
    EXPECT_EQ(Scalar("select concat(CustomerNO,'|',CropName,'|',I_CATG_ID) from customer"), customer + "|Corner Shop|1");
    EXPECT_EQ(Scalar("select concat(SupplierNo,'|',CropName,'|',I_CATG_ID) from gfdw"), supplier + "|Steel Works|1");
    CustomerNO = customer;
    SupplierNO = supplier;
}

// The contact and phone of each partner typed into its dialog's contact grid, as the printed
// documents show them.
void FirstDay::TypeContactsOfThePartners() {
    const auto edit = [&](TFrmPartner* AList, const QString& AContact, const QString& APhone) {
        ASSERT_NE(AList, nullptr);
        // No row is chosen before the edit button is clicked; each list holds just the one partner
        // entered earlier.
        ClickNode(AList->TreeView1, AList->TreeView1->topLevelItem(0));
        bool done = false;
        TFrmPartner::OnInputShown() = [&](TFrmPartnerInput& d) {
            // The columns: contact, mobile, phone, ...
            TypeInGridCell(d.sgContact, 0, d.sgContact->FixedRows(), AContact);
            TypeInGridCell(d.sgContact, 2, d.sgContact->FixedRows(), APhone);
            // Clicking the column between them leaves the phone cell, so that its text is in the
            // grid when OK is clicked.
            ClickGridCell(d.sgContact, 1, d.sgContact->FixedRows());
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
            done = true;
        };
        QTest::mouseClick(AList->BtnEdit, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return done && NoDialog(); }, 20000));
        // Emptied because the handler refers to done and to the texts passed in, which end with
        // this call.
        TFrmPartner::OnInputShown() = {};
        AList->parentWidget()->close();
    };
    ASSERT_NO_FATAL_FAILURE(edit(OpenFromMenu<TFrmCustomer>("jczlsz", "customer"), "Mei", "555-0101"));
    ASSERT_NO_FATAL_FAILURE(edit(OpenFromMenu<TFrmGfdw>("jczlsz", "Gfdw"), "Otto", "555-0202"));
    // The first line of the contact grid also has to reach the partner's own row, in Contact and
    // Tel.
    EXPECT_EQ(Scalar("select concat(Contact,'|',Tel) from customer"), "Mei|555-0101");
    EXPECT_EQ(Scalar("select concat(Contact,'|',Tel) from gfdw"), "Otto|555-0202");
}

} // namespace firstday

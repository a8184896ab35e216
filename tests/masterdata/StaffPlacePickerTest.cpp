// The employee picker and the warehouse-and-position screen opened from their selectors'
// edit buttons: choosing an employee writes his title and fires OnSetValue once, Cancel and a
// disabled edit leave the edit alone; the position screen opens without Select and a double
// click closes it.

#include "tests/masterdata/PickerTestSupport.h"
#include "tests/masterdata/SelectorFixture.h"

#include "datamodule/DMTitles.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "masterdata/MasterDataModule.h"
#include "masterdata/SelectorMembers.h"
#include "masterdata/StaffPlacePickers.h"
#include "platform/data/Field.h"
#include "tests/support/WindowShot.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace mdtest;
using tarvik::data::TDataSet;

namespace {

class StaffPlacePickers : public SelectorTest {
protected:
    void SetUp() override {
        SelectorTest::SetUp();
        InstallMasterData();
    }
    void TearDown() override {
        CurrentUser = RecUSER();
        SelectorTest::TearDown();
    }
    // Opens the picker from the selector's edit button; the answer runs inside it.
    template <class T>
    bool OpenFromSelector(TSelectorForm& f, TFrameSelector* sel, std::function<void(T*)> answer) {
        bool ran = false;
        QPointer<QTimer> watch = WhenModal<T>([&, answer](T* p) {
            ran = true;
            answer(p);
            if (p->isVisible()) p->reject();
        });
        QTest::mouseClick(f.edtA, Qt::LeftButton);
        if (!sel->GridPanel1->isVisible()) {
            delete watch;
            return false;
        }
        QTest::mouseClick(sel->btnEdit, Qt::LeftButton);
        delete watch;
        return ran;
    }
    static QPoint RowPoint(TDBGridH* grid, int row) {
        return grid->visualRect(grid->model()->index(row, grid->Columns(0)->Logical())).center();
    }
    static int RowOf(TDataSet& ds, const QString& field, const QString& value) {
        for (int r = 0; r < ds.RecordCount(); ++r) {
            const TDataSet::TRecordScope at(ds, r);
            if (ds.FieldByName(field).AsString() == value) return r;
        }
        return -1;
    }
    // Shows the employees of the department by clicking its node.
    static void ClickDepartment(TFrmGetEmployee* p, const QString& name) { ClickNode(p->TreeView1, name); }
    static void ClickNode(QTreeWidget* tree, const QString& name) {
        if (QTreeWidgetItem* root = tree->topLevelItem(0)) root->setExpanded(true);
        const auto found = tree->findItems(name, Qt::MatchContains | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }
    static void DoubleClickRow(TDBGridH* grid, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, RowPoint(grid, row));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, RowPoint(grid, row));
    }
};

TEST_F(StaffPlacePickers, EmployeeIsChosenByDoubleClickAndFiresOnSetValueOnce) {
    TSelectorForm f;
    auto* sel = new TFrameEESelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    int fired = 0;
    f.edtA->OnSetValue = [&](QObject*) { ++fired; };
    const QString before = GetEmployeeTitl(*DM, "0001");
    f.edtA->setText(before);
    // Cancel leaves the edit.
    EXPECT_TRUE(OpenFromSelector<TFrmGetEmployee>(f, sel, [&](TFrmGetEmployee* p) {
        EXPECT_EQ(p->windowTitle(), "Choose an employee");
        tarvik::test::SaveWindowShot(p, "EmployeePicker_ENGLISH");
        QTest::keyClick(p, Qt::Key_Escape);
    }));
    EXPECT_EQ(f.edtA->text(), before);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(OpenFromSelector<TFrmGetEmployee>(f, sel, [&](TFrmGetEmployee* p) {
        ClickDepartment(p, "Purchase");
        const int row = RowOf(*p->DataSource1(), "WorkingNO", "0002");
        ASSERT_GE(row, 0);
        DoubleClickRow(p->DBGrid1, row);
    }));
    EXPECT_EQ(f.edtA->text(), GetEmployeeTitl(*DM, "0002"));
    EXPECT_EQ(fired, 1);
    // Enter chooses too.
    EXPECT_TRUE(OpenFromSelector<TFrmGetEmployee>(f, sel, [&](TFrmGetEmployee* p) {
        ClickDepartment(p, "Quote dept");
        const int row = RowOf(*p->DataSource1(), "WorkingNO", "0'4");
        ASSERT_GE(row, 0);
        QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, RowPoint(p->DBGrid1, row));
        QTest::keyClick(p->DBGrid1, Qt::Key_Return);
    }));
    EXPECT_EQ(f.edtA->text(), GetEmployeeTitl(*DM, "0'4"));
    EXPECT_EQ(fired, 2);
    // A disabled edit opens nothing.
    bool opened = false;
    QPointer<QTimer> watch = WhenModal<TFrmGetEmployee>([&](TFrmGetEmployee* p) {
        opened = true;
        p->reject();
    });
    f.edtA->setEnabled(false);
    PickEmployee(f.edtA);
    QTest::qWait(100);
    delete watch;
    EXPECT_FALSE(opened);
}

TEST_F(StaffPlacePickers, PositionScreenOpensWithoutSelectAndADoubleClickClosesIt) {
    TSelectorForm f;
    auto* sel = new TFrameWarehouseSelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    const QString kept = GetWarehouseTitl(*DM, "02");
    f.edtA->setText(kept);
    bool selectHidden = false;
    int rows = 0;
    EXPECT_TRUE(OpenFromSelector<TFrmGetKFHW>(f, sel, [&](TFrmGetKFHW* p) {
        EXPECT_EQ(p->windowTitle(), "Choose a position");
        selectHidden = p->BtnSelect->isHidden();
        tarvik::test::SaveWindowShot(p, "PositionScreen_ENGLISH");
        ClickNode(p->TreeView1, "Second store");
        rows = p->DataSource1()->RecordCount();
        ASSERT_GT(rows, 0);
        DoubleClickRow(p->DBGrid1, 0);
        EXPECT_FALSE(p->isVisible()) << "a double click closes the screen";
    }));
    EXPECT_TRUE(selectHidden);
    EXPECT_EQ(f.edtA->text(), kept);
}

} // namespace

// The employee picker and the warehouse-and-position screen opened from their selectors'
// edit buttons: choosing an employee writes his title and fires OnSetValue once, Cancel and a
// disabled edit leave the edit alone; the position screen opens without Select and a double
// click closes it. In the signed-in program the warehouse dialog's "in charge" button opens
// the employee picker, and the employee chosen is stored with the warehouse.

#include "tests/masterdata/MasterWindowFixture.h"
#include "tests/masterdata/PickerTestSupport.h"
#include "tests/masterdata/SelectorFixture.h"

#include "datamodule/DMTitles.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "masterdata/MasterDataModule.h"
#include "masterdata/SelectorMembers.h"
#include "masterdata/StaffPlacePickers.h"
#include "masterdata/TFrmKfInput.h"
#include "platform/data/Field.h"
#include "tests/support/WindowShot.h"

#include <QPushButton>
#include <QTreeWidget>

namespace staff_place_picker_test {

using namespace mdtest;
using tarvik::data::TDataSet;

namespace {

// Clicks the first node of the tree whose caption holds the name (the root expanded).
void ClickNode(QTreeWidget* tree, const QString& name) {
    if (QTreeWidgetItem* root = tree->topLevelItem(0)) root->setExpanded(true);
    const auto found = tree->findItems(name, Qt::MatchContains | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
}
// Shows the employees of the department by clicking its node.
void ClickDepartment(TFrmGetEmployee* p, const QString& name) { ClickNode(p->TreeView1, name); }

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

// --- the employee in charge of a warehouse ---------------------------------------------------

struct InChargeCase {
    const char* Name;
    const char* Language;
    bool NewWarehouse;     // a new warehouse from the tree menu; otherwise "[01]Main store" edited
    const char* Department;
    const char* WorkingNO; // chosen; with Cancel the employee the edit keeps
    bool ByEnter;          // the employee's row clicked and Enter; otherwise double-clicked
    bool Cancel;           // the picker cancelled with Escape instead
};

class WarehouseInCharge : public mdwin::MasterWindowTest, public ::testing::WithParamInterface<InChargeCase> {
protected:
    QString Language() const override { return QString::fromUtf8(GetParam().Language); }
    // The edit buttons run the picker routines that master data registers.
    void RegisterTargets() override { InstallMasterData(); }
    void SetUp() override {
        db.exec("insert into kfm (WarehouseCode,WarehouseName,InCharge) values ('01','Main store','0001');"
                "insert into bm (DepartmentNO,DepartmentName) values ('D1','Sales'),('D2','Purchase'),('D''','Quote dept');"
                "insert into person (WorkingNO,Name,DepartmentNO) values ('0001','Zhang San','D1'),"
                "('0002','Li Si','D2'),('0''4','Quote Person','D''')");
        MasterWindowTest::SetUp();
    }
};

// The "in charge" edit's button in the warehouse dialog (from the tree menu of the warehouses
// list) opens the employee picker; the employee chosen there lands in the edit, the edit's
// OnSetValue fires once, and OK stores the employee's number with the warehouse. Cancel
// leaves the edit and fires nothing.
TEST_P(WarehouseInCharge, ButtonOpensTheEmployeePickerAndTheChosenEmployeeIsStored) {
    const InChargeCase& c = GetParam();
    auto* list = OpenList<TFrmkfhw>(QStringLiteral("kfwf"));
    ASSERT_NE(list, nullptr);
    if (!c.NewWarehouse) MasterWindowTest::ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[01]Main store"));
    QString picker, before, code;
    TPickedIntoEdit picked;
    int fired = 0, firedAtOk = -1;
    mdtest::WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        before = d->edtEE->text();
        code = d->DBEdit1->text();
        if (c.NewWarehouse) TypeInto(d->DBEdit2, "Fresh store");
        d->edtEE->OnSetValue = [&](QObject*) { ++fired; };
        mdtest::WhenModal<TFrmGetEmployee>([&](TFrmGetEmployee* p) {
            picker = p->metaObject()->className();
            tarvik::test::SaveWindowShot(p, QString("InChargePicker_%1_%2").arg(c.Name, c.Language));
            ClickDepartment(p, QString::fromUtf8(c.Department));
            if (c.Cancel) return QTest::keyClick(p, Qt::Key_Escape);
            const int row = RowOf(*p->DataSource1(), "WorkingNO", QString::fromUtf8(c.WorkingNO));
            EXPECT_GE(row, 0);
            if (c.ByEnter) {
                QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, RowPoint(p->DBGrid1, row));
                QTest::keyClick(p->DBGrid1, Qt::Key_Return);
            } else {
                DoubleClickRow(p->DBGrid1, row);
            }
            if (p->isVisible()) p->reject();
        });
        picked = PickIntoEdit(d->edtEE, QString("WarehouseDialogInCharge_%1_%2").arg(c.Name, c.Language));
        firedAtOk = fired;
        // A new warehouse is followed by the next fresh one, which is cancelled.
        if (c.NewWarehouse)
            mdtest::WhenModal<TFrmKfInput>([](TFrmKfInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        if (d->isVisible()) d->reject();
    });
    TreeAction(list, c.NewWarehouse ? list->NewWarehouse : list->EditWarehouse);
    ASSERT_TRUE(shelltest::WaitFor([] { return !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(picked.Opened);
    EXPECT_TRUE(picked.Stayed) << "choosing in the picker does not close the dialog";
    EXPECT_EQ(picker, "TFrmGetEmployee");
    EXPECT_EQ(before, c.NewWarehouse ? QString() : GetEmployeeTitl(*DM, "0001"));
    EXPECT_EQ(picked.Shown, GetEmployeeTitl(*DM, QString::fromUtf8(c.WorkingNO)));
    EXPECT_EQ(firedAtOk, c.Cancel ? 0 : 1);
    EXPECT_EQ(fired, firedAtOk);
    EXPECT_EQ(Scalar(QString("select InCharge from kfm where WarehouseCode='%1'").arg(code)), QString::fromUtf8(c.WorkingNO));
}

INSTANTIATE_TEST_SUITE_P(
    Warehouses, WarehouseInCharge,
    ::testing::Values(InChargeCase{"EditedByDoubleClick", "CHINESE_SIMPLIFIED", false, "Purchase", "0002", false, false},
                      InChargeCase{"NewByEnter", "ENGLISH", true, "Quote dept", "0'4", true, false},
                      InChargeCase{"EditedCancelled", "ENGLISH", false, "Purchase", "0001", false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace staff_place_picker_test

/*
 * Supplies the data and the window that selector tests run against. The master data is inserted
 * once per suite through the suite's connection, while the global user rights and the completion
 * switch are set again before each test. Some codes contain quotes, backslashes or percent signs,
 * so a lookup that builds SQL from typed text is tried with awkward input as well as plain codes.
 * The form is independent of the fixture: a test creates it, binds its edits as needed and calls
 * Show before sending keys.
 */
#pragma once
// An account set holding a few rows of every kind of master data the selectors and filter
// frames show, and a form with edits to bind them to.

#include "datamodule/DM.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/SelectorMembers.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>

#include "tests/support/QtPrinters.h"

namespace mdtest {

class SelectorTest : public MasterDataTest {
protected:
    static void SetUpTestSuite() {
        MasterDataTest::SetUpTestSuite();
        // In this raw string the backslashes reach MySQL unchanged and are resolved there: 'C\\01'
        // is stored as C\01 and 'C''01' as C'01. The text goes through fromUtf8 because one
        // customer name is Chinese.
        suiteDb->exec(QString::fromUtf8(R"(
insert into customer (CustomerNO, CropName, I_CATG_ID) values
  ('C001','Acme Trading',2),('C002','北京贸易',3),('C003','Beta Works',2),('C''01','Quote Ltd',1),
  ('C"01','Double Ltd',1),('C\\01','Slash Ltd',1),('C%01','Percent Ltd',1),('\\''#','Escape Ltd',1);
insert into gfdw (SupplierNo, CropName, I_CATG_ID) values
  ('S001','Alpha Supply',2),('S002','Bravo Supply',3),('S''01','Quote Supply',1),('S"01','Double Supply',1),
  ('S\\01','Slash Supply',1),('S%01','Percent Supply',1),('\\''#','Escape Supply',1);
insert into kfm (WarehouseCode, WarehouseName) values ('01','Main store'),('02','Second store'),('03','Third store'),
  ('0''','Quote store');
update gfdw_catg set C_CATG_NAME='All' where I_CATG_ID=1;
insert into gfdw_catg (I_CATG_ID, I_CATG_PID, C_CATG_NAME, C_CATG_PATH) values
  (2,1,'Metals','/1/2/'),(3,1,'Wood','/1/3/'),(4,2,'Steel','/1/2/4/');
insert into gfdw (SupplierNo, CropName, I_CATG_ID) values ('S003','Steel Supply',4);
insert into hw (WarehouseCode, PositionCode, PositionName) values
  ('01','A01','Shelf A'),('02','A01','Shelf Two A'),('02','B02','Bin B');
insert into bm (DepartmentNO, DepartmentName) values ('D1','Sales'),('D2','Purchase'),('D''','Quote dept');
insert into person (WorkingNO, Name, DepartmentNO) values
  ('0001','Zhang San','D1'),('0002','Li Si','D2'),('0003','Wang Wu','D1'),('0''4','Quote Person','D''');
insert into rkfs (WayOfWarehouseIn) values ('Purchase in'),('Return in'),('Sample in');
insert into wz (PartNumber, Name, Specification, UnitPrice, SellingPrice, encrypt) values
  ('P001','Bolt','M8',1.5,2.25,0),('P002','Secret alloy','X1',10,20,1),('P003','Nut','M8',0.5,0.75,0);
)"));
        // Enough categories that the server reads a category's sub-tree through its path index.
        QStringList filler;
        // Adds 390 categories, 10 to 399, all under Wood with paths such as /1/3/10/. The numbers
        // start above the hand-made 1 to 4, and the sub-tree of Metals stays at two categories.
        for (int i = 10; i < 400; ++i) filler << QString("(%1,3,'F%1','/1/3/%1/')").arg(i);
        suiteDb->exec("insert into gfdw_catg (I_CATG_ID, I_CATG_PID, C_CATG_NAME, C_CATG_PATH) values " + filler.join(','));
        // Refreshes the statistics from which the server chooses between the index and a full
        // scan.
        suiteDb->exec("analyze table gfdw_catg");
    }

    void SetUp() override {
        MasterDataTest::SetUp();
        bAutoCompletePartNumber = true;
        CurrentUser = RecUSER();
        CurrentUser.GoodsInfo = CurrentUser.SupplierInfo = CurrentUser.CustomerInfo = CurrentUser.DeptEEInfo = 1;
    }
};

// A dialog with two selector edits and a plain edit below them, room enough for a list.
struct TSelectorForm {
    QDialog window;
    TSelectorEdit* edtA;
    TSelectorEdit* edtB;
    QLineEdit* other;

    // The edits are children of window and are destroyed with it, so the pointers are valid only
    // as long as this object lives.
    TSelectorForm() {
        auto* layout = new QVBoxLayout(&window);
        edtA = new TSelectorEdit(&window);
        edtA->setObjectName("edtA");
        edtB = new TSelectorEdit(&window);
        edtB->setObjectName("edtB");
        other = new QLineEdit(&window);
        other->setObjectName("other");
        layout->addWidget(edtA);
        layout->addWidget(edtB);
        layout->addWidget(other);
        layout->addStretch(1);
        window.resize(600, 420);
    }
    void Show() {
        window.show();
        window.activateWindow();
        // Key strokes depend on the focus, which needs an active window, so this waits for it. A
        // timeout is recorded as a failure but does not stop the test.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace mdtest

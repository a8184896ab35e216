// An operator limited to one of two warehouses and one of two departments, with purchase prices
// hidden, walked through the windows in each language on an account set made by the shipped
// creation script: the Administrator enters the master data, the opening stock and three
// receipts (one of each warehouse, one of the other department) and the operator with his rights
// through the program's own windows; the operator then signs in and reaches the receipts the
// ways the windows offer. Nothing of the other warehouse or department and no purchase price
// reaches his screen, and the other warehouse is refused to his entries.

#include "FirstDay.h"

#include "../OperatorsTestSupport.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/LangFormat.h"
#include "foundation/lists/TBaseDataForm.h"
#include "shell/BusinessClock.h"
#include "masterdata/TFrmBmYg.h"
#include "masterdata/TFrmBmwfInput.h"
#include "masterdata/TFrmHwInput.h"
#include "masterdata/TFrmKfInput.h"
#include "masterdata/TFrmPersonInput.h"
#include "masterdata/TFrmkfhw.h"
#include "foundation/controls/TKeyComboBox.h"
#include "shell/RightRowDialogs.h"
#include "shell/UserRights.h"
#include "tests/support/TimeLimit.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>

namespace firstday {
namespace {

class RightsWalk : public FirstDay, public OperatorsDriving {
protected:
    // The receipts: of warehouse 01 and department 01, of warehouse 02, of department 02.
    QString Own, OtherWarehouse, OtherDepartment;

    // 库房及货位信息: a second warehouse with one position.
    void AddSecondWarehouse() {
        auto* list = OpenFromMenu<TFrmkfhw>("jczlsz", "kfwf");
        ASSERT_NE(list, nullptr);
        WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
            TypeInto(d->DBEdit2, "Cold store");
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            WhenModal<TFrmKfInput>([](TFrmKfInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
        });
        ASSERT_NO_FATAL_FAILURE(TreeAction(list, list->NewWarehouse));
        ASSERT_TRUE(WaitFor([&] { return NoDialog() && NodeByText(list->TreeView1, "[02]Cold store"); }));
        ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[02]Cold store"));
        bool added = false;
        WhenModal<TFrmHwInput>([&](TFrmHwInput* d) {
            TypeInto(d->DBEdit2, "Rack");
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            WhenModal<TFrmHwInput>([&](TFrmHwInput* next) {
                added = true;
                QTest::mouseClick(next->BitBtn2, Qt::LeftButton);
            });
        });
        QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return added && NoDialog(); }));
        EXPECT_EQ(Scalar("select group_concat(PositionCode) from hw where WarehouseCode='02'"), "001");
        list->parentWidget()->close();
    }

    // 部门及员工信息: a second department with its employee.
    void AddSecondDepartment() {
        auto* list = OpenFromMenu<TFrmBmYg>("jczlsz", "bmyg");
        ASSERT_NE(list, nullptr);
        ClickNode(list->TreeView1, list->TreeView1->topLevelItem(0));
        WhenModal<TFrmBmwfInput>([&](TFrmBmwfInput* d) {
            TypeInto(d->DBEdit2, "Works");
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        ASSERT_NO_FATAL_FAILURE(TreeAction(list, list->NewSubDep));
        ASSERT_TRUE(WaitFor([&] { return NoDialog() && NodeByText(list->TreeView1, "[02]Works"); }));
        ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[02]Works"));
        WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
            TypeInto(d->DBEdit2, "Ma");
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            WhenModal<TFrmPersonInput>([](TFrmPersonInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
        });
        QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return NoDialog() && list->DataSource1()->RecordCount() == 1; }));
        EXPECT_EQ(Scalar("select concat(WorkingNO,'|',DepartmentNO) from person where Name='Ma'"), "0002|02");
        list->parentWidget()->close();
    }

    // 采购入库单: a receipt of ten of the goods at the place, by the department's buyer, saved and
    // posted; its number.
    QString Receive(const QString& AWarehouse, const QString& APosition, const QString& ADepartment,
                    const QString& ABuyer, const QString& APart) {
        auto* f = OpenEditor<TFrmPur_in_multtaxrate>("cgrkd");
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
        ChooseInSelector(f->edtGfdw, SupplierNO);
        ChooseInSelector(f->edtKF, AWarehouse);
        ChooseInSelector(f->edtHw, APosition);
        ChooseInSelector(f->edtDept, ADepartment);
        ChooseInSelector(f->edtEE, ABuyer);
        EnterPart(f, pincol::PartNumber, 1, APart);
        Retype(f->sgVoucherDetail, pincol::Quantity, 1, "10");
        SaveAndPost(f);
        const QString no = f->EdtDjbh->text();
        f->parentWidget()->close();
        return no;
    }

    // 操作员及权限管理: the operator u2 with every right but with purchase prices hidden, reading
    // and writing warehouse 01 and department 01 only.
    void AddLimitedOperator() {
        TFrmUser* w = OpenUsers();
        ASSERT_NE(w, nullptr);
        Click(w, w->ActionNew);
        QTest::keyClicks(w->DBEdit1, "u2");
        SetPassWord(w, "pw2");
        Tick(w->chkSelectAll);
        QCheckBox* hidePrice = w->findChild<QCheckBox*>(QStringLiteral("chkHidePrice"));
        ASSERT_NE(hidePrice, nullptr);
        if (!hidePrice->isChecked()) Tick(hidePrice);
        Click(w, w->ActionSave);
        ASSERT_FALSE(w->Editing());
        SelectUser(w, "u2");
        const auto addRow = [&](const QString& ACode) {
            MessageAnswerer answer;
            WhenModal<TRightRowDialog>([&](TRightRowDialog* d) {
                d->cboCode->setFocus();
                QTest::keyClicks(d->cboCode, ACode);
                if (!d->chkRead->isChecked()) Tick(d->chkRead);
                if (!d->chkWrite->isChecked()) Tick(d->chkWrite);
                QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
                if (d->isVisible()) QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            });
            Click(w->Button3);
            EXPECT_TRUE(answer.Texts.isEmpty()) << answer.Texts.join("|").toStdString();
        };
        addRow("01");
        w->PageControl1->setCurrentIndex(1);
        addRow("01");
        EXPECT_EQ(Scalar("select concat(HidePrice,'|',(select group_concat(concat(WarehouseCode,`read`,`write`)) from wr "
                         "where wr.ID=user.ID),'|',(select group_concat(concat(DepartmentNO,`read`,`write`)) from br "
                         "where br.ID=user.ID)) from user where UserName='u2'"),
                  "1|0111|0111");
        w->parentWidget()->close();
    }

    // Every text the receipt editor shows: the number, the header's edits and the line cells.
    static QStringList ScreenTexts(TBaseVoucherForm* AEditor) {
        QStringList texts;
        for (QLineEdit* e : AEditor->findChildren<QLineEdit*>())
            if (e->isVisible()) texts << e->text();
        TImpStringgrid* g = AEditor->sgVoucherDetail;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) texts << g->GetDisplayValue(c, r);
        return texts;
    }
};

TEST_P(RightsWalk, AnOperatorOfOneWarehouseAndDepartmentSeesNothingElseAndNoPurchasePrice) {
    const tarvik::test::TimeLimit limit(std::chrono::seconds(900), "the rights walk");
    // --- the Administrator's part ---------------------------------------------------------
    ASSERT_NO_FATAL_FAILURE(AddWarehouseWithTwoPositions());
    ASSERT_NO_FATAL_FAILURE(AddSecondWarehouse());
    ASSERT_NO_FATAL_FAILURE(AddDepartmentAndEmployee());
    ASSERT_NO_FATAL_FAILURE(AddSecondDepartment());
    ASSERT_NO_FATAL_FAILURE(AddGoodsCategoryAndThreeGoods());
    ASSERT_NO_FATAL_FAILURE(AddCustomerAndSupplier());
    ASSERT_NO_FATAL_FAILURE(EnterOpeningStockAtTheNewPosition());
    ASSERT_NO_FATAL_FAILURE(OpenTheBooks());
    Own = Receive("01", "001", "01", "0001", "B1");
    OtherWarehouse = Receive("02", "001", "01", "0001", "N1");
    OtherDepartment = Receive("01", "001", "02", "0002", "N1");
    ASSERT_EQ(Scalar("select count(distinct VoucherNO) from pur_inhz where KeepingAccountDate is not null"), "3");
    ASSERT_NO_FATAL_FAILURE(AddLimitedOperator());

    // --- the operator's part ---------------------------------------------------------------
    FrmMain->MdiArea->closeAllSubWindows();
    // The operator added a moment ago signs in through the log-out.
    SignInAs("u2", "pw2");
    ASSERT_EQ(CurrentUser.UserName, "u2");
    // The sign-in takes the clock's date; the day stays the one the receipts were entered on.
    DateFollowsClock = false;
    BusinessDateTime = QDateTime(QDate(2026, 3, 16), QTime(9, 0));
    ASSERT_EQ(CurrentUser.HidePrice, 1);

    // 1. The receipt editor from the menu: every navigation button shows his one receipt, its
    //    prices and amounts masked.
    auto* f = OpenEditor<TFrmPur_in_multtaxrate>("cgrkd");
    ASSERT_NE(f, nullptr);
    for (QToolButton* b : {f->ToolBtnBottom, f->ToolBtnPrior, f->ToolBtnTop, f->ToolBtnNext, f->ToolBtnBottom}) {
        SCOPED_TRACE(b->objectName().toStdString());
        if (b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(f->EdtDjbh->text(), Own);
        const QStringList texts = ScreenTexts(f);
        for (const QString& leak : {OtherWarehouse, OtherDepartment, QStringLiteral("N1"),
                                    QStringLiteral("2.00"), QStringLiteral("20.00")})
            EXPECT_FALSE(texts.contains(leak)) << leak.toStdString();
    }
    // The editor masks the hidden price with asterisks.
    EXPECT_TRUE(QRegularExpression("^\\*+$").match(f->sgVoucherDetail->GetDisplayValue(pincol::TaxCostPrice, 1)).hasMatch());

    // 2. Find: the picker offers his receipt only.
    QStringList listed;
    WhenModal<TBaseVoucherGLForm>([&](TBaseVoucherGLForm* p) {
        for (int k = 0; k < p->Query1.RecordCount(); ++k) {
            const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
            listed << p->Query1.FieldByName("VoucherNO").AsString();
        }
        p->reject();
    });
    QTest::mouseClick(f->ToolBtnSearch, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return NoDialog(); }));
    EXPECT_EQ(listed, QStringList{Own});

    // 3. A new receipt into warehouse 02 is refused when saved.
    QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtGfdw, SupplierNO));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtKF, "02"));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtHw, "001"));
    ASSERT_NO_FATAL_FAILURE(EnterPart(f, pincol::PartNumber, 1, "B1"));
    Retype(f->sgVoucherDetail, pincol::Quantity, 1, "1");
    {
        MessageAnswerer refused;
        QTest::mouseClick(f->ToolBtnSave, Qt::LeftButton);
        ASSERT_TRUE(WaitFor(NoDialog));
        EXPECT_TRUE(refused.Texts.join("|").contains(FormatLangText(GetLangString("nowarehouseright"), {"02"})))
            << refused.Texts.join("|").toStdString();
    }
    EXPECT_EQ(Scalar("select count(*) from pur_inhz"), "3");
    {
        MessageAnswerer no(QMessageBox::No);
        f->close();
        ASSERT_TRUE(WaitFor([&] { return NoDialog(); }));
    }

    // 4. The receipts list from the menu: his receipt only, its amount masked.
    auto* list = OpenFromMenu<TFrmPur_inGL>("crkgl", "cgrkdgl");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return list->Query1.Active(); }));
    QStringList rows;
    for (int k = 0; k < list->Query1.RecordCount(); ++k) {
        const tarvik::data::TDataSet::TRecordScope scope(list->Query1, k);
        rows << list->Query1.FieldByName("VoucherNO").AsString();
        EXPECT_EQ(list->Query1.FieldByName("TotalAmount").DisplayText(), TBaseDataForm::MaskText);
    }
    EXPECT_EQ(rows, QStringList{Own}) << list->Query1.SQL.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, RightsWalk, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace firstday

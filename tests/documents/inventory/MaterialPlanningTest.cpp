// Material planning from the production order and the job assignment opened from the menu:
// the menu's enable rules, the material preview read on OK into a new stock-out, out request or
// purchase requisition that only the operator saves, the quota the completed stock-out passes
// at posting, and the opener's refusal leaving every other window as it was.

#include "MaterialPlanningFixture.h"

#include "documents/inventory/StockEditorParts.h"
#include "documents/inventory/StockLine.h"
#include "documents/purchase/TFrmPR.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/lists/DataExchange.h"
#include "reports/exchange/ExportGridsToFile.h"
#include "tests/reports/exchange/XlsxReader.h"
#include "tests/support/GridTexts.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace stockintest {
namespace material_planning_test {
namespace {

// A stand-in purchase requisition editor for the opener's type 21: the stock-in's columns with
// goods entry through the stock editors' shared line rules; it saves nothing.
class TTestRequisition : public TBaseVoucherForm {
public:
    TTestRequisition(CMD ACMD, const QString& AVoucherNO) : TBaseVoucherForm(vtCGSQD, ACMD, AVoucherNO) {
        setObjectName(QStringLiteral("FrmPR"));
        sgVoucherDetail->SGColumnCommaTextIdent = QStringLiteral("rkdcolumn");
        ApplyStockColumns(*sgVoucherDetail, RKDColumns(), ColumnTitles(QStringLiteral("rkdcolumn"), rkdcol::Count),
                          false, false);
        // Row 0 holds the titles, so two rows leave one empty line ready for the first part
        // number.
        sgVoucherDetail->SetRowCount(2);
        InitTotalGrid();
        SetEditing(false);
    }
    bool SaveVoucher() override { return false; }
    // The cell being left is in iCol and iRow, the one being entered in ACol and ARow. The first
    // pair is copied at the top so that the steps below keep working on the row that was left,
    // whatever happens to the members meanwhile.
    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override {
        if (!GridEditing()) return;
        const int col = iCol, row = iRow;
        // A column beyond Amount is passed as -1. When LeaveStockCell returns true, the whole row
        // is read out, recalculated from the changed column and written back; otherwise the row
        // stays as it is. The base handler runs in both cases, but not when the grid is not in
        // editing.
        if (LeaveStockCell(*this, col <= rkdcol::Amount ? col : -1)) {
            QStringList cells = StockRowCells(*sgVoucherDetail, row, 0);
            StockLineCellChanged(cells, col, NoDesc);
            SetStockRowCells(*sgVoucherDetail, row, 0, cells);
        }
        TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    }
    void PartNumberEntered() override {
        const int row = iRow;
        RecWZ goods;
        // When no goods come back, the row is not filled, no line is added and the base handler is
        // not called.
        if (!EnteredGoods(*this, goods)) return;
        QStringList cells = StockRowCells(*sgVoucherDetail, row, 0);
        FillStockLineFromGoods(cells, goods, NoDesc);
        SetStockRowCells(*sgVoucherDetail, row, 0, cells);
        if (row == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
        RenumberRows();
        TBaseVoucherForm::PartNumberEntered();
    }

private:
    // Both line rules ask for a callback that returns a text. This one answers with an empty
    // string whatever it is given.
    static QString NoDesc(const QString&, double) { return {}; }
};

// One row of the enable table: Order is looked up in the form first, then Edit is applied, and
// Enabled is expected of the stock-out and the out request items alike.
struct TRuleCase {
    const char* Name;
    const char* Order;
    bool Edit;  // the Edit button clicked after the order was unposted elsewhere
    bool Enabled;
};

TEST_F(MaterialPlanning, TheOrdersItemsAreOfferedForAPostedOrderInBrowseModeWithSomethingLeft) {
    // Each stored order fails one condition: PO5 has 4 left to make but is not posted, PO6 is
    // posted but has 0 left.
    StoreOrder("PO5", "P", 4, 4, false);
    StoreOrder("PO6", "P", 4, 0, true);
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->btnMRP->isVisible());
    EXPECT_TRUE(f->Action_MRP->isEnabled());
    EXPECT_EQ(f->PopupMenuMRP->actions(), (QList<QAction*>{f->Action_MRP1, f->Action_MRP2, f->Action_MRP3}));
    // The edited case has to stay last. It clears the posting date of PO3 in the database and
    // leaves the form in edit mode, which would spoil a case that came after it.
    const TRuleCase cases[] = {
        {"posted, 10 left to make", "PO3", false, true},
        {"not posted", "PO5", false, false},
        {"posted, nothing left to make", "PO6", false, false},
        {"being edited", "PO3", true, false},
    };
    for (const TRuleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Find(f, c.Order);
        ASSERT_EQ(f->EdtDjbh->text(), c.Order);
        if (c.Edit) {
            // The date is cleared directly in the table because the case needs PO3 in edit mode;
            // the ASSERT after the click makes sure the form got there, so that a disabled item is
            // due to editing.
            db.exec(QString("update productionorderhz set KeepingAccountDate=NULL where VoucherNO='%1'").arg(c.Order));
            Click(f->ToolBtnEdit);
            ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);
        }
        // (The purchase requisition's item is not offered: no editor for it.)
        for (QAction* a : {f->Action_MRP1, f->Action_MRP2}) EXPECT_EQ(a->isEnabled(), c.Enabled);
    }
    f->Discard();
}

TEST_F(MaterialPlanning, TheJobAssignmentsItemsAreOfferedWhenPostedWhateverItsQuantities) {
    db.exec("insert into scpgdhz (VoucherNO,AssignDate,PRODDept,TotalQuantity,TotalInQty,Operator,OperatDate,"
            "KeepingAccountDate,KAName) values ('J1','2024-06-10 09:00:00','D2',4,4,'Administrator',"
            "'2024-06-10 09:00:00','2024-06-10 09:30:00','Administrator'),('J2','2024-06-10 09:00:00','D2',4,0,"
            "'Administrator','2024-06-10 09:00:00',NULL,'')");
    // The quantities run against the expected result on purpose. J1 has 4 of 4 received and is
    // posted, J2 has 0 of 4 received and is not, so a rule that looked at what is left would give
    // the opposite answer for both.
    db.exec("insert into scpgd (VoucherNO,NO,PartNumber,MO_VoucherNO,MO_NO,Quantity,InQuantity,ProdEE) values "
            "('J1',1,'P','PO3',1,4,4,''),('J2',1,'P','PO3',1,4,0,'')");
    TFrmScpgd* f = OpenJob();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->btnMRP->isVisible());
    for (const auto& [no, enabled] : {std::pair{"J1", true}, std::pair{"J2", false}}) {
        SCOPED_TRACE(no);
        Find(f, no);
        ASSERT_EQ(f->EdtDjbh->text(), no);
        for (QAction* a : {f->Action_MRP1, f->Action_MRP2}) EXPECT_EQ(a->isEnabled(), enabled);
    }
    f->Discard();
}

TEST_F(MaterialPlanning, TheStockOutTakesWhatIsLeftToIssueAndOnceCompletedPassesTheQuota) {
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "PO3");
    const TPreviewed seen = RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->Action_MRP2);
    ASSERT_TRUE(seen.Shown);
    // The fields are part, quantity needed and quantity already issued. The order makes 10 P at 2
    // A each, so 20 are needed; 5 are issued, and the line proposes 20 - 5 = 15.
    EXPECT_EQ(seen.Rows, QStringList{"A|20.00|5"});
    TFrmOut* out = NewEditorOf<TFrmOut>();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Lines(out), QStringList{"A|15.00|PO3"});
    EXPECT_EQ(out->sgVoucherDetail->ColWidths(out->sgVoucherDetail->ToColIndex("OUTMONO")), 100) << "shown";
    EXPECT_EQ(out->sgTotal->Cells(out->Col(rkdcol::Quantity), 0), "15.00") << "the last line is entered too";
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Value("select count(*) from ckdhz"), "1") << "nothing written";

    // The planned line brings part, quantity and order. Warehouse, position and receiver are
    // filled in here, as the operator would, before a save that must raise no message.
    out->edtKF->setText(GetWarehouseTitl(*DM, "W1"));
    out->edtHw->setText(GetPositionTitl(*DM, "W1", "P1"));
    SetReceiver(out, "E1");
    // The number is read before saving and used in the queries afterwards, so they also depend on
    // the save keeping the number shown in the new voucher.
    const QString no = out->EdtDjbh->text();
    EXPECT_EQ(SaveOut(out), QStringList{});
    ASSERT_EQ(out->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(db.rows("select PartNumber,round(Quantity,2),MOVoucherNO from ckd where VoucherNO='" + no + "'"),
              (QList<QStringList>{{"A", "15.00", "PO3"}}));
    EXPECT_EQ(PostOut(out), QStringList{}) << "20 issued of the 20 needed";
    EXPECT_EQ(Value("select KeepingAccountDate is not null from ckdhz where VoucherNO='" + no + "'"), "1");

    // One more: the preview has all 20 issued, the line proposes 0; 1 more is beyond the quota.
    ClickCell(f->sgVoucherDetail, 1, 1);
    const TPreviewed again = RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->Action_MRP2);
    // The issued figure is now 5 + 15 = 20, so the next proposal is 20 - 20 = 0. The line is still
    // created, with quantity 0.
    EXPECT_EQ(again.Rows, QStringList{"A|20.00|20"});
    TFrmOut* more = NewEditorOf<TFrmOut>();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(Lines(more), QStringList{"A|0.00|PO3"});
    more->edtKF->setText(GetWarehouseTitl(*DM, "W1"));
    more->edtHw->setText(GetPositionTitl(*DM, "W1", "P1"));
    SetReceiver(more, "E1");
    TypeQuantity(more, 1, "1");
    // Saving does not apply the quota: the stock-out that goes 1 beyond it is stored without a
    // message, and the refusal comes at posting.
    EXPECT_EQ(SaveOut(more), QStringList{});
    ASSERT_EQ(more->nowStatus, TEditStatus::desBrow);
    const QStringList refused = PostOut(more);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.front(), FormatLangText(GetLangString("overquota"), {1, "A", "PO3", "20.00", 0, "21.00000000"}));
    // The one posted head is the first stock-out, so the refused one stayed unposted. The head
    // that was counted before any save has no posting date either.
    EXPECT_EQ(Value("select count(*) from ckdhz where KeepingAccountDate is not null"), "1");
    more->Discard();
    out->Discard();
    f->Discard();
}

// The material preview shows every title and figure of its list whole, in Chinese and then in
// English under the widths the Chinese session stored.
TEST_F(MaterialPlanning, ThePreviewsColumnsShowTheirTitlesAndFiguresWhole) {
    for (const char* language : {"CHINESE_SIMPLIFIED", "ENGLISH"}) {
        SCOPED_TRACE(language);
        if (GetLanguageName() != QLatin1String(language)) SwitchLanguage(QLatin1String(language));
        TFrmPROD* f = OpenOrder();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->EdtDjbh->text(), "PO3");
        // The lists start with a marker instead of empty. If the callback did not run, the
        // comparisons with an empty list below would fail rather than pass by accident.
        QStringList titles{"<not shown>"}, cells{"<not shown>"};
        // The false argument cancels the preview once the callback has measured it, so no
        // stock-out opens. Pending events are processed first to let the grid take its final
        // layout before cut texts are looked for.
        const TPreviewed seen = RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->Action_MRP2, false, [&](TFrmMOBOM* p) {
            QApplication::processEvents();
            titles = tarvik::test::CutTitles(*p->sgBOM);
            cells = tarvik::test::CutCells(*p->sgBOM);
        });
        ASSERT_TRUE(seen.Shown);
        EXPECT_EQ(seen.Rows, QStringList{"A|20.00|5"});
        EXPECT_EQ(titles, QStringList());
        EXPECT_EQ(cells, QStringList());
        f->Discard();
    }
}

TEST_F(MaterialPlanning, TheProposalIsNotFlooredAndTheOutRequestCarriesTheOrderToo) {
    // Item is a pointer to member, so the table can be written before the form exists;
    // f->*(c.Item) picks the action from the open form.
    struct Case {
        const char* Name;
        double Issued;
        QAction* TFrmPROD::*Item;
        bool Request;
        const char* Line;
    };
    // The need stays at 20 while the issued quantity changes: 20 - 5 gives 15, and 20 - 25 gives
    // -5, which must reach the line with its sign.
    const Case cases[] = {
        {"5 issued, stock-out", 5, &TFrmPROD::Action_MRP2, false, "A|15.00|PO3"},
        {"25 issued, stock-out", 25, &TFrmPROD::Action_MRP2, false, "A|-5.00|PO3"},
        {"5 issued, out request", 5, &TFrmPROD::Action_MRP1, true, "A|15.00|PO3"},
    };
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The issued quantity is changed in the table while the order form stays open, so each
        // preview has to read it afresh. The third case sets it back to 5 after the 25 of the
        // second.
        db.exec(QString("update ckd set Quantity=%1 where VoucherNO='K0'").arg(c.Issued));
        ClickCell(f->sgVoucherDetail, 1, 1);
        const TPreviewed seen = RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->*(c.Item));
        ASSERT_TRUE(seen.Shown);
        // The two editors are different classes, and the conditional operator needs one common
        // type, hence the casts to the base.
        TBaseVoucherForm* made = c.Request ? static_cast<TBaseVoucherForm*>(NewEditorOf<TFrmOutReq>())
                                           : static_cast<TBaseVoucherForm*>(NewEditorOf<TFrmOut>());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(Lines(made), QStringList{c.Line});
        made->Discard();
        QApplication::processEvents();
    }
    EXPECT_EQ(Value("select count(*) from outreqhz"), "1") << "only the fixture's request R1";
    f->Discard();
}

TEST_F(MaterialPlanning, WithoutTheRightNoEditorOpensAndNoOtherWindowChanges) {
    // This unrelated stock-out is open before the menu is used, so that lines sent to the wrong
    // window would show up in it.
    TFrmOut* other = OpenNewStockOut();
    ASSERT_NE(other, nullptr);
    const QStringList before = Lines(other);
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "PO3");

    // Cancelled in the preview: nothing opens.
    const int requests = EditorsOf<TFrmOutReq>().size();
    EXPECT_TRUE(RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->Action_MRP1, false).Shown);
    EXPECT_EQ(EditorsOf<TFrmOutReq>().size(), requests);

    CurrentUser.OutReqBill = 0;
    QString shown;
    // The answer is set up before the menu item runs, because the message box appears during that
    // call. The preview is still shown: the missing right is met after OK.
    const auto box = AnswerBox(&shown);
    ClickCell(f->sgVoucherDetail, 1, 1);
    EXPECT_TRUE(RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->Action_MRP1).Shown);
    EXPECT_EQ(shown, GetLangString("NoRightPlsContactAdmin"));
    EXPECT_EQ(EditorsOf<TFrmOutReq>().size(), requests) << "no editor opens";
    EXPECT_EQ(Lines(other), before) << "the open stock-out receives nothing";
    EXPECT_EQ(Lines(f), (QStringList{"P|10.00"})) << "nor the order";
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    other->Discard();
    f->Discard();
}

TEST_F(MaterialPlanning, ThePurchaseRequisitionTakesOnlyPartsMadeByADepartment) {
    StoreOrder("PO7", "Q", 4, 4, true);
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    Find(f, "PO7");
    ASSERT_EQ(f->EdtDjbh->text(), "PO7");
    // The menu is opened first, and the item's visibility is read while it is showing.
    Click(f->btnMRP);
    QApplication::processEvents();
    EXPECT_FALSE(f->Action_MRP3->isVisible()) << "not offered without an editor for it";
    f->PopupMenuMRP->hide();

    // The editor is registered while the order form is already open. The item then appears at the
    // next opening of the menu, so the form need not be reopened.
    RegisterVoucherEditor("TFrmPR", [](CMD ACMD, const QString& ANo) { return new TTestRequisition(ACMD, ANo); });
    ClickCell(f->sgVoucherDetail, 1, 1);
    const TPreviewed seen = RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->Action_MRP3);
    EXPECT_TRUE(f->Action_MRP3->isVisible());
    EXPECT_EQ(seen.Rows, (QStringList{"A|4.00|0", "S|4.00|0"}));
    TBaseVoucherForm* pr = nullptr;
    // The order form is a TBaseVoucherForm too, so the search goes by voucher type and add mode to
    // find the requisition.
    for (TBaseVoucherForm* e : EditorsOf<TBaseVoucherForm>())
        if (e->nowVoucherType == vtCGSQD && e->nowStatus == TEditStatus::desAdd) pr = e;
    ASSERT_NE(pr, nullptr);
    EXPECT_EQ(Lines(pr), QStringList{"S|4.00"}) << "A names no production department";
    pr->Discard();
    f->Discard();
}

TEST_F(MaterialPlanning, TheRequisitionEditorFillsThePlannedLinesAsTypedOnesAndSavesThem) {
    db.exec("insert into gfdw (SupplierNO,CropName) values ('V1','Forge')");
    db.exec("update wz set SupplierNO='V1' where PartNumber='S'");
    // The supplier was written straight to the tables, so the goods are loaded again before the
    // requisition fills its line from them.
    DM->LoadWz(true);
    StoreOrder("PO7", "Q", 4, 4, true);
    RegisterVoucherEditor("TFrmPR", [](CMD ACMD, const QString& ANo) { return new TFrmPR(ACMD, ANo); });
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    Find(f, "PO7");
    ASSERT_EQ(f->EdtDjbh->text(), "PO7");
    ClickCell(f->sgVoucherDetail, 1, 1);
    const TPreviewed seen = RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->Action_MRP3);
    EXPECT_EQ(seen.Rows, (QStringList{"A|4.00|0", "S|4.00|0"}));
    TFrmPR* pr = NewEditorOf<TFrmPR>();
    ASSERT_NE(pr, nullptr);
    TImpStringgrid* g = pr->sgVoucherDetail;
    EXPECT_EQ(Lines(pr), QStringList{"S|4.00"}) << "A names no production department";
    // The line is filled as a typed one: the goods' texts, its supplier with the name, and
    // one empty line after it.
    EXPECT_EQ(g->Cells(prcol::Name, 1), "Shaft");
    EXPECT_EQ(g->Cells(prcol::Unit, 1), "pcs");
    EXPECT_EQ(g->Cells(prcol::SupplierNO, 1), "V1");
    EXPECT_EQ(g->Cells(prcol::SupplierName, 1), "Forge");
    // Three rows are the titles, the planned line and the empty line.
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(prcol::PartNumber, 2), "");
    EXPECT_EQ(Value("select count(*) from pr"), "0") << "nothing written before the operator saves";

    Click(pr->ToolBtnSave);
    QApplication::processEvents();
    EXPECT_EQ(pr->nowStatus, TEditStatus::desBrow);
    const QString no = pr->EdtDjbh->text();
    EXPECT_EQ(Value(QString("select count(*) from prhz where VoucherNO='%1'").arg(no)), "1");
    // The query joins every stored line into one text. A single S entry therefore proves that the
    // empty second line was not written.
    EXPECT_EQ(Value(QString("select group_concat(concat(PartNumber,'|',round(Quantity),'|',SupplierNO)) from pr where "
                            "VoucherNO='%1'")
                        .arg(no)),
              "S|4|V1");
    pr->Discard();
    f->Discard();
}

TEST_F(MaterialPlanning, AJobAssignmentsLinesAllCarryItsFirstLinesOrder) {
    db.exec("insert into scpgdhz (VoucherNO,AssignDate,PRODDept,TotalQuantity,Operator,OperatDate,KeepingAccountDate,"
            "KAName) values ('J1','2024-06-10 09:00:00','D2',7,'Administrator','2024-06-10 09:00:00',"
            "'2024-06-10 09:30:00','Administrator')");
    db.exec("insert into scpgd (VoucherNO,NO,PartNumber,MO_VoucherNO,MO_NO,Quantity,ProdEE) values "
            "('J1',1,'P','PO3',1,4,''),('J1',2,'R','PO9',1,3,'')");
    TFrmScpgd* f = OpenJob();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "J1");
    QStringList atOnce;
    const TPreviewed seen = RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->Action_MRP2, true, [&atOnce](TFrmMOBOM* p) {
        // The list is read before the button is clicked, since the click is what fills it; the
        // same rows are then carried into the stock-out on OK.
        for (int r = 1; r < p->sgBOM->RowCount(); ++r)
            if (!p->sgBOM->Cells(1, r).isEmpty()) atOnce << p->sgBOM->Cells(1, r);
        QTest::mouseClick(p->btnExpandLevel1, Qt::LeftButton);
    });
    // The preview of a job assignment lists nothing until a node is expanded.
    EXPECT_EQ(atOnce, QStringList{});
    EXPECT_EQ(seen.Rows, (QStringList{"A|8.00|0", "B|3.00|0"}));
    TFrmOut* out = NewEditorOf<TFrmOut>();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Lines(out), (QStringList{"A|8.00|PO3", "B|3.00|PO3"}));
    out->Discard();
    f->Discard();
}

// The preview's Excel button writes the list on screen to the workbook the operator names,
// through the program's grid export; the file read back holds the titles and the rows.
TEST_F(MaterialPlanning, ThePreviewsListIsWrittenToAWorkbook) {
    // The current exchange and the file opener are copied before they are replaced, so that both
    // can be put back afterwards.
    const TDataExchange exchange = DataExchange();
    InstallGridExport();
    const auto opener = ExportOpenFile();
    QStringList opened;
    // Records the file name and reports success instead of opening the workbook in another
    // program.
    ExportOpenFile() = [&opened](const QString& AFile) {
        opened << AFile;
        return true;
    };
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("materials.xlsx"));
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    QStringList titles;
    const TPreviewed seen = RunMenuItem(f->btnMRP, f->PopupMenuMRP, f->Action_MRP2, false, [&](TFrmMOBOM* p) {
        for (int c = 0; c < p->sgBOM->ColCount(); ++c) titles << p->sgBOM->Columns()->Items(c)->Title()->Caption();
        EXPECT_TRUE(p->btnExcel->isVisible());
        // The handler is armed before the click because the file dialog runs its own event loop
        // inside it. The name edit is found by the object name Qt gives it in its own widget
        // dialog, so a native dialog would not work here.
        WhenModal<QFileDialog>([&](QFileDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(file);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(p->btnExcel, Qt::LeftButton);
        QApplication::processEvents();
    });
    // Both are restored before the checks that follow, so a failed ASSERT there cannot leave
    // behind an opener that refers to the local list.
    ExportOpenFile() = opener;
    DataExchange() = exchange;
    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Rows, QStringList{"A|20.00|5"});
    EXPECT_EQ(opened, QStringList{file});
    ASSERT_TRUE(QFile::exists(file));
    const auto cells = tarvik::exchange::test::ReadXlsx(file).Cells(1);
    QMap<int, QStringList> rows;
    for (auto c = cells.cbegin(); c != cells.cend(); ++c) {
        // The keys are cell references; the row number starts at the first digit. For "B2" that is
        // index 1, and the rest, "2", puts the value under row 2.
        const int digit = c.key().indexOf(QRegularExpression("[0-9]"));
        rows[c.key().mid(digit).toInt()] << c.value().Value;
    }
    ASSERT_EQ(rows.size(), 2) << "the titles and the one part";
    for (const QString& title : {titles.value(1), titles.value(8)}) EXPECT_TRUE(rows[1].contains(title)) << title.toStdString();
    EXPECT_TRUE(rows[2].contains("A")) << rows[2].join('|').toStdString();
    // The quantity may be stored as a number or as the formatted text, so both spellings are
    // accepted.
    EXPECT_TRUE(rows[2].contains("20") || rows[2].contains("20.00")) << rows[2].join('|').toStdString();
    f->Discard();
}

} // namespace

} // namespace material_planning_test
} // namespace stockintest

// Commands of the stock-in editor and the opener: edit refusals, the close question, reuse of
// an open editor, rights, and browse-mode line corrections.

#include "StockInFixture.h"

#include "foundation/language/Language.h"
#include "foundation/forms/TBaseModalForm.h"
#include "masterdata/GoodsRoutines.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace stockintest {
namespace stock_in_commands_test {
namespace {

// Checks the stock-in editor's commands on stored and newly entered documents: edit and delete
// refusals, closing, undo and copy, opening through menu or code, and corrections typed into the
// grid. Tests store documents in the tables, open the editor from the menu and press its buttons.
// A modal box holds up the click that raised it, so its answering handler is set up before that
// click. Results are read from nowStatus, the controls and the database. CurrentUser, bbarcode and
// OnBeep outlive an editor, so tests that change them put them back at their end.
TEST_F(StockIn, EditOfAPostedDocumentIsRefused) {
    StoreStockIn("IN1", "2024-01-01 08:00:00");
    db.exec("update rkdhz set KAName='Administrator', KeepingAccountDate='2024-01-02 09:00:00'");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    // Enabled by hand so that the click reaches the command whatever state the editor gave the
    // button; the refusal tested is then the command's own.
    f->Action_Edit->setEnabled(true);
    QString text;
    const auto answerText = AnswerBox(&text);
    Click(f->ToolBtnEdit);
    EXPECT_EQ(text, GetLangString("VoucherCannotBeModify"));
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
}

// The posted test's database error refuses with the translated text; it never reads as
// "not posted".
TEST_F(StockIn, EditRefusesWhenThePostedTestFails) {
    StoreStockIn("IN1", "2024-01-01 08:00:00");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    // Renamed only after the editor has loaded IN1, so the database error falls into the Edit
    // command and not into opening. The name is restored right after the click, ahead of the
    // checks.
    db.exec("alter table rkdhz rename column KeepingAccountDate to KADate");
    QString text;
    const auto answerText = AnswerBox(&text);
    Click(f->ToolBtnEdit);
    db.exec("alter table rkdhz rename column KADate to KeepingAccountDate");
    EXPECT_FALSE(text.isEmpty());
    // The operator must see some text, but not the one for a posted document, because a failed
    // query says nothing about posting.
    EXPECT_NE(text, GetLangString("VoucherCannotBeModify"));
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
}

TEST_F(StockIn, UnderEditSelfAnotherOperatorsDocumentCannotBeEditedOrDeleted) {
    StoreStockIn("IN1", "2024-01-01 08:00:00", {"A"}, "Someone");
    StoreStockIn("IN2", "2024-01-02 08:00:00", {"A"}, CurrentUser.UserName);
    CurrentUser.EditSelf = 1;
    // The editor comes up on IN2, the operator's own document, with both actions on. Prior moves
    // to IN1, entered by Someone, and both go off.
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Action_Edit->isEnabled());
    EXPECT_TRUE(f->Action_Del->isEnabled());
    Click(f->ToolBtnPrior);
    EXPECT_EQ(f->EdtDjbh->text(), "IN1");
    EXPECT_FALSE(f->Action_Edit->isEnabled());
    EXPECT_FALSE(f->Action_Del->isEnabled());
    CurrentUser.EditSelf = 0;
}

TEST_F(StockIn, ClosingANewDocumentAsksAndAFailedSaveKeepsTheWindow) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    // Turns null when the window is destroyed, so the test can tell whether f may still be used.
    QPointer<TFrmIN> alive = f;
    QMessageBox::StandardButton preselected = QMessageBox::NoButton;
    QString text;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        // Text and default button are read before the click, since the box is gone once it is
        // answered.
        text = box->text();
        preselected = box->standardButton(box->defaultButton());
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    f->close();
    QApplication::processEvents();
    EXPECT_EQ(text, GetLangString("AskSave"));
    EXPECT_EQ(preselected, QMessageBox::Cancel);
    ASSERT_TRUE(alive);
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);

    // Yes with an empty number: the save refuses and the window stays.
    f->EdtDjbh->clear();
    // Warehouse and position are filled, so the save is not refused on their account.
    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    WhenModal<QMessageBox>([](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); });
    f->close();
    QApplication::processEvents();
    ASSERT_TRUE(alive);
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);

    // No gives up the document. The window may be destroyed only after close() returns, hence the
    // wait for the pointer to turn null.
    WhenModal<QMessageBox>([](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton); });
    f->close();
    EXPECT_TRUE(WaitFor([&] { return !alive; }, 5000));
}

TEST_F(StockIn, TheMenuAgainBringsTheEditorForwardAndViewOpensASecondOne) {
    StoreStockIn("IN1", "2024-01-01 08:00:00");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    // The number drawn by New and the typed cell mark this very document; both must survive the
    // second menu click.
    const QString drawn = f->EdtDjbh->text();
    f->sgVoucherDetail->SetCells(1, 1, "typed");
    ClickMenuItem("crkgl", "rkd");
    QApplication::processEvents();
    ASSERT_EQ(Editors().size(), 1);
    EXPECT_EQ(f->EdtDjbh->text(), drawn);
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(f->sgVoucherDetail->Cells(1, 1), "typed");

    // Viewing a stored document gets a window of its own, so the one being entered is not
    // disturbed.
    OpenVoucherForm(vtRKD, CMD::cmdVIEW, "IN1", false);
    QApplication::processEvents();
    ASSERT_EQ(Editors().size(), 2);
    int viewing = 0;
    // Searches all editors, so the test does not depend on the order in which they are listed.
    for (TFrmIN* e : Editors())
        if (e->EdtDjbh->text() == "IN1" && e->nowStatus == TEditStatus::desBrow) ++viewing;
    EXPECT_EQ(viewing, 1);
    f->Discard();
}

TEST_F(StockIn, CodesWithoutEditorOpenNothingAndAMissingRightIsRefused) {
    // None of these codes may open an editor or a message box. The last two are passed as bare
    // numbers through a cast.
    for (TVoucherType t : {vtQCKC, vtNoType, static_cast<TVoucherType>(24), static_cast<TVoucherType>(3)})
        OpenVoucherForm(t, CMD::cmdNONE, QString(), true);
    QApplication::processEvents();
    EXPECT_TRUE(Editors().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Takes the right away for this one call; it is given back before the checks.
    CurrentUser.DraftInBill = 0;
    QString text;
    const auto answerText = AnswerBox(&text);
    OpenVoucherForm(vtRKD, CMD::cmdNONE, QString(), true);
    CurrentUser.DraftInBill = 1;
    EXPECT_EQ(text, GetLangString("NoRightPlsContactAdmin"));
    EXPECT_TRUE(Editors().isEmpty());
}

// A saved, even posted, document's memo is corrected from the grid in browse mode; the
// number goes into the statement escaped.
TEST_F(StockIn, BrowseDoubleClickOnAMemoWritesTheStoredLine) {
    StoreStockIn("IN\"1", "2024-01-01 08:00:00", {"A", "B", "A"});
    db.exec("update rkdhz set KAName='Administrator', KeepingAccountDate='2024-01-02 09:00:00'");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    const int memo = g->ToColIndex("Memo");
    ASSERT_GT(memo, 0);
    g->MoveTo(memo, 3);
    WhenModal<TBaseModalForm>([](TBaseModalForm* dlg) {
        auto* m = dlg->findChild<QPlainTextEdit*>("Memo1");
        m->selectAll();
        QTest::keyClicks(m, "fragile");
        dlg->BitBtn1->click();
    });
    // Grid row 3 is model row 2, because the grid counts its header row and the model does not;
    // the column index is the same in both.
    const QRect cell = g->visualRect(g->model()->index(2, memo));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(memo, 3), "fragile");
    EXPECT_EQ(DM->GetFieldValue("rkd", "Memo", "VoucherNO='IN\\\"1' and NO=3").toString(), "fragile");
    EXPECT_EQ(DM->GetFieldValue("rkd", "Memo", "VoucherNO='IN\\\"1' and NO=2").toString(), "");
}

TEST_F(StockIn, GoodsWithANetWeightShowTheWeightColumns) {
    bAutoShowHideByItem = true;
    db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,NetWeight) values ('H','Heavy','pcs',1,4)");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    TImpStringgrid* g = f->sgVoucherDetail;
    const int net = g->ToColIndex("NetWeight"), total = g->ToColIndex("TNetWeight");
    // A width of -1 marks a hidden column. Entering H, with a net weight of 4, opens both net
    // weight columns at width 50, while the gross weight column stays hidden because H has none
    // stored.
    EXPECT_EQ(g->ColWidths(net), -1);
    EXPECT_EQ(g->ColWidths(total), -1);
    TypeInCell(g, 1, 1, "H");
    PressEnter(g);
    EXPECT_EQ(g->ColWidths(net), 50);
    EXPECT_EQ(g->ColWidths(total), 50);
    EXPECT_EQ(g->ColWidths(g->ToColIndex("GrossWeight")), -1);
    f->Discard();
}

TEST_F(StockIn, AWarehouseWithOnePositionFillsThePosition) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    const std::pair<const char*, const char*> cases[] = {{"W1 - Main", "P1 - Shelf"}, {"W2 - Cold", ""}};
    for (const auto& [warehouse, position] : cases) {
        // Old text is put in first, so that clearing shows: W1 replaces it with its single
        // position, W2 must leave it empty.
        f->edtHw->setText("old");
        f->edtKF->setText(warehouse);
        // Setting the text is followed by the control's own notification, called here by hand, and
        // the position is expected as its result.
        f->edtKF->OnSetValue(f->edtKF);
        EXPECT_EQ(f->edtHw->text(), QLatin1String(position)) << warehouse;
    }
    f->Discard();
}

TEST_F(StockIn, CellHandlerRestoresABlankedPartAndFiltersNumberKeys) {
    int beeps = 0;
    // The handler captures a local counter by reference, so it is taken off again at the end of
    // the test.
    TBaseVoucherForm::OnBeep = [&] { ++beeps; };
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    TImpStringgrid* g = f->sgVoucherDetail;
    TypeInCell(g, 1, 1, "A");
    PressEnter(g);
    ASSERT_EQ(g->Cells(1, 1), "A");
    g->MoveTo(1, 1);
    // Selects the whole part number and deletes it; Enter must then bring the old one back.
    QTest::keyClick(g->InplaceEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(g->InplaceEditor(), Qt::Key_Delete);
    PressEnter(g);
    EXPECT_EQ(g->Cells(1, 1), "A") << "a part number cannot be blanked";

    g->MoveTo(13, 1);
    g->InplaceEditor()->selectAll();
    // The letters x and y are rejected with one beep each, while digits, point and E pass. What
    // remains, 1.5E2, is read as 150, and at a price of 2.50 the amount is 375.00.
    QTest::keyClicks(g->InplaceEditor(), "x1.5E2y");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(g->InplaceEditor()->text(), "1.5E2");
    PressEnter(g);
    EXPECT_EQ(g->Cells(13, 1), "150.00");
    EXPECT_EQ(g->Cells(16, 1), "375.00");

    // Descriptions beginning with 12 and 3.5 total 15.5.
    const int desc = g->ToColIndex("QtyDesc");
    g->SetCells(desc, 1, "12box");
    g->SetCells(desc, 2, "3.5pcs");
    FormatQTYDESCFloat = 1;
    // The setting changes while the editor is open, so the total grid is set up again before the
    // totals are calculated.
    f->InitTotalGrid();
    f->CalcTotals();
    EXPECT_EQ(f->sgTotal->Cells(desc, 0), "15.5");
    TBaseVoucherForm::OnBeep = nullptr;
    f->Discard();
}

} // namespace

} // namespace stock_in_commands_test
} // namespace stockintest

namespace stockintest {
namespace stock_in_commands_test {
namespace {

// The goods picker (a test routine here) hands several part numbers to Enter in an empty
// part-number cell: they fill consecutive rows.
TEST_F(StockIn, EnterInAnEmptyPartCellTakesThePickedGoodsIntoConsecutiveRows) {
    struct Case {
        bool barcode;
        int col, row;
    };
    // Three goods fill rows 1 to 3. Normally the cursor ends in column 13, the quantity, of the
    // last filled row; in barcode mode it waits in the part column of row 4, the next empty one.
    for (const Case& c : {Case{false, 13, 3}, Case{true, 1, 4}}) {
        bbarcode = c.barcode;
        RegisterSelectPartNumber([](QWidget*, bool multi, const QString&, QString& out) {
            // The list ends with a comma, which must not produce a fourth line, and A appears
            // twice and must get two rows.
            out = multi ? QStringLiteral("A,B,A,") : QString();
        });
        TFrmIN* f = OpenFromMenu();
        ASSERT_NE(f, nullptr);
        Click(f->ToolBtnNew);
        TImpStringgrid* g = f->sgVoucherDetail;
        g->MoveTo(1, 1);
        g->setFocus();
        QApplication::processEvents();
        PressEnter(g);
        // The picker is unregistered as soon as Enter has used it, ahead of the checks.
        RegisterSelectPartNumber(nullptr);
        EXPECT_EQ(g->Cells(1, 1), "A");
        EXPECT_EQ(g->Cells(1, 2), "B");
        EXPECT_EQ(g->Cells(1, 3), "A");
        EXPECT_EQ(g->Cells(2, 2), "Nut") << "each row is filled from its goods";
        EXPECT_EQ(g->Col(), c.col) << c.barcode;
        EXPECT_EQ(g->Row(), c.row) << c.barcode;
        // The menu brings an open editor forward instead of making a new one, so this one must be
        // gone before the next round.
        f->Discard();
        QApplication::processEvents();
    }
    bbarcode = false;
}

// Undo after a refused save of a new document shows the document loaded before New.
TEST_F(StockIn, UndoShowsTheDocumentLoadedBeforeNew) {
    StoreStockIn("IN1", "2024-01-01 08:00:00", {"A", "B"});
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    // Overwrites part of the new document, so the stored lines can only come back through Undo.
    f->sgVoucherDetail->SetCells(1, 1, "typed");
    Click(f->ToolBtnUndo);
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(f->EdtDjbh->text(), "IN1");
    EXPECT_EQ(f->sgVoucherDetail->Cells(1, 2), "B");
    EXPECT_TRUE(f->Action_Next->isEnabled() || f->Action_Top->isEnabled());
    // Copy turns the loaded document into a new one: the lines stay, but it gets another number
    // and counts as not posted.
    Click(f->ToolBtnCopy);
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_NE(f->EdtDjbh->text(), "IN1");
    EXPECT_EQ(f->sgVoucherDetail->Cells(1, 2), "B") << "the lines stay for the copy";
    EXPECT_EQ(f->LbKADate->text(), GetLangString("notka"));
    f->Discard();
}

// A new document typed and saved, then New and Undo: the saved document comes back with its
// lines' goods texts (name, unit), as when it is loaded.
TEST_F(StockIn, UndoAfterSaveAndNewShowsTheSavedLinesWithTheirGoodsTexts) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnNew);
    // The first document's number is kept to recognise it after Undo, since the second New draws
    // another.
    const QString no = f->EdtDjbh->text();
    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    TImpStringgrid* g = f->sgVoucherDetail;
    TypeInCell(g, 1, 1, "A");
    PressEnter(g);
    ASSERT_EQ(g->Cells(2, 1), "Bolt");
    QString refusal;
    const auto answerRefusal = AnswerBox(&refusal);
    Click(f->ToolBtnSave);
    // An empty text means the save raised no message box.
    ASSERT_EQ(refusal, "");
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    Click(f->ToolBtnNew);
    // A different part is entered, so the A expected after Undo cannot be a leftover in the grid.
    TypeInCell(g, 1, 1, "B");
    PressEnter(g);
    Click(f->ToolBtnUndo);
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(f->EdtDjbh->text(), no);
    // Reads the first line below the header; columns 1, 2 and 12 hold part number, name and unit.
    const auto cell = [&](int col) { return g->Cells(col, g->FixedRows()); };
    EXPECT_EQ(QStringList({cell(1), cell(2), cell(12)}), QStringList({"A", "Bolt", "pcs"}));
    f->Discard();
}

} // namespace

} // namespace stock_in_commands_test
} // namespace stockintest

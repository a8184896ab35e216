// The trade editors' grid aids driven by key and mouse in a minimal trade editor opened from
// the main window's menu: the line rules as the cursor moves, the key filter, the custom tax
// rate, locked rows, rights, browsing, "fx", the unsettled amount and the per-line places.

#include "TestTradeEditor.h"

#include "tests/masterdata/PickerTestSupport.h"
#include "tests/support/SignedInFixture.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TPopupListbox.h"
#include "foundation/language/Language.h"
#include "masterdata/CodeTables.h"
#include "masterdata/MasterDataModule.h"
#include "platform/mysql/MyQuery.h"
#include "shell/DocumentActions.h"

#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "tests/support/QtPrinters.h"

namespace tradetest {
namespace trade_grid_test {
namespace {

using namespace shelltest;
using F = TTradeField;

// Drives a real editor window with clicks and keys. Open fills f and g, FillLine writes cells
// directly, and a line rule runs when a later click leaves a typed cell, so a test types, clicks
// elsewhere and then reads the cells. Both pointers are borrowed from the window, so f has to be
// cleared once its editor is closed.
class TradeGrid : public SignedIn {
protected:
    void RegisterTargets() override {
        InstallMasterData();
        for (const char* name : {"TFrmPur_in_multtaxrate", "TFrmMultPur_in_multtaxrate", "TFrmPurchaseOrder_multtaxrate"}) {
            // TradeLineMemberOf returns null for a name it does not know, and the result is
            // dereferenced on the next line, so a name added to the loop must be one it knows.
            const TTradeLineMember* m = TradeLineMemberOf(QLatin1String(name));
            const TVoucherType type = m->IsPurchaseOrder ? vtCGDHD : vtCGRKD;
            // The factory runs later, when the menu action opens the editor, so it captures the
            // loop's locals by value; references would dangle by then.
            RegisterVoucherEditor(QLatin1String(name), [m, type](CMD ACMD, const QString& ANo) {
                return new TTestTradeEditor(*m, type, ACMD, ANo);
            });
        }
        RegisterDocumentActions();
    }
    void SetUp() override {
        // The base set-up comes first because the database and DM are used below, and the settings
        // assigned after it replace whatever it has left in them.
        SignedIn::SetUp();
        bAutoNewVoucher = false;
        bAutoShowHideByItem = false;
        bAutoMatchWhse = false;
        bbarcode = false;
        bAutoCompletePartNumber = false;  // part numbers typed into the grid's own cell editor
        bqtyCRLF = false;
        bCopyVoucherTitle = false;
        bmultwpinvoucher = false;
        bmultbatch = false;
        bdrat = false;
        // With 1 a changed quantity keeps the discount amount and derives the rate; with 0 the
        // amount follows the rate.
        CalcDiscountBy = 1;
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = FormatDRFloat = 2;
        ShowQOH = 0;
        FLocale = QLocale();
        // Expected texts such as 1,234.50 need this grouping and decimal point whatever the
        // machine's locale is; TearDown puts the old one back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Cold')");
        // W1 has a single position and W2 has two, so that choosing W1 can fill the position by
        // itself while W2 leaves a choice.
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf'),"
                "('W2','C1','Rack'),('W2','C2','Floor')");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice,TaxRate) values ('A','Bolt','pcs',10,0.13)");
        db.exec("insert into taxrate (TaxRate) values (0.13),(0.06)");
        // The lists are loaded after the inserts, since the pick lists are expected to show these
        // rows.
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
        DM->LoadTaxrate(true);
        // The hook is static and captures this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        TBaseVoucherForm::OnBeep = [this] { ++beeps; };
    }
    void TearDown() override {
        // The editor is discarded before the base fixture is taken down; f is null if opening
        // failed or the test has closed the editor itself.
        if (f) f->Discard();
        TBaseVoucherForm::OnBeep = nullptr;
        // CurrentUser outlives a test, so a right withdrawn in one could otherwise carry over into
        // the next.
        CurrentUser.NoEditDR = CurrentUser.NoEditCostPrice = 0;
        QLocale::setDefault(FLocale);
        SignedIn::TearDown();
    }

    // Opens the editor of the kind from the menu, as an operator does, and starts a new document.
    void Open(const char* AAction) {
        ClickMenuItem("crkgl", QLatin1String(AAction));
        // A failed ASSERT ends just this helper, not the calling test. Editor returns the first
        // trade editor it finds, so an earlier one must be gone before Open is called again.
        ASSERT_TRUE(WaitFor([this] { return Editor() != nullptr; }, 10000));
        f = Editor();
        g = f->sgVoucherDetail;
        QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
        ASSERT_EQ(f->nowStatus, TEditStatus::desAdd);
    }
    static TTestTradeEditor* Editor() {
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* e = qobject_cast<TTestTradeEditor*>(sub->widget())) return e;
        return nullptr;
    }
    int C(F AField) const { return f->Col(AField); }
    int MemoCol() const { return g->ToColIndex("Memo"); }
    // A line as a loaded document holds it (Q 1, r 0.13, P 11.30, N 10.00, no discount), the
    // cursor then on the first cell.
    void FillLine(int row, std::vector<std::pair<F, QString>> extra = {}) {
        std::vector<std::pair<F, QString>> cells = {
            {F::PartNumber, "A"},     {F::Quantity, "1.00"},   {F::TaxRate, "0.13"},    {F::Price, "11.30"},
            {F::NoTaxPrice, "10.00"}, {F::DR, "100.00"},       {F::DA, "0.00"},         {F::NoTaxAmount, "10.00"},
            {F::Tax, "1.30"},         {F::ActualAmount, "11.30"}};
        // The extra cells come last and so overwrite the standard ones: a quantity of 2.00
        // replaces 1.00. Writing them runs no line rule, which lets a test plant amounts that do
        // not fit the line.
        for (auto& e : extra) cells.push_back(e);
        g->SetCells(0, row, QString::number(row));
        for (const auto& [field, text] : cells) g->SetCells(C(field), row, text);
        // Filling the last row adds another, so that FillLine(2) can follow FillLine(1).
        if (row == g->RowCount() - 1) g->AppendRow();
        f->GotoFirstCell();
    }
    void ClickCell(int col, int row) {
        // Grid rows count the header as row 0 and model rows do not, so grid row 1 is model row 0.
        // Scrolling first brings the cell into the viewport, where the click has to land.
        g->scrollTo(g->model()->index(row - 1, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        QApplication::processEvents();
    }
    // Types over the current cell's text.
    void TypeOver(const QString& text) {
        TImpGridInplaceEdit* e = g->InplaceEditor();
        ASSERT_TRUE(e && e->isVisible());
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Leaves the cell in edit with its rule still to run. It does not suit cells that refuse the
    // cursor, as the column is checked after the click.
    void TypeInCell(int col, int row, const QString& text) {
        ClickCell(col, row);
        ASSERT_EQ(g->Col(), col);
        TypeOver(text);
    }
    // Opens the current cell's pick list with the mouse and clicks the entry.
    void ChooseWithMouse(const QString& AEntry) {
        TImpGridInplaceEdit* e = g->InplaceEditor();
        QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());
        ASSERT_TRUE(e->ListVisible());
        TPopupListbox* list = e->PickListBox();
        const QList<QListWidgetItem*> items = list->findItems(AEntry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << AEntry.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
        QApplication::processEvents();
    }
    // Opens the list, reads it and closes it again, so that a following ChooseWithMouse starts
    // from a closed one. The result is empty if the button opens no list.
    QStringList PickList() {
        TImpGridInplaceEdit* e = g->InplaceEditor();
        QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());
        QStringList items;
        if (!e->ListVisible()) return items;
        for (int i = 0; i < e->PickListBox()->count(); ++i) items << e->PickListBox()->item(i)->text();
        QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());  // the button closes it again
        return items;
    }
    QString Cell(F AField, int row = 1) const { return g->Cells(C(AField), row); }

    TTestTradeEditor* f = nullptr;
    TImpStringgrid* g = nullptr;
    int beeps = 0;
    QLocale FLocale;
};

TEST_F(TradeGrid, LeavingTheSameNumberRunsNoRuleNorTotalsAndAChangedOneBoth) {
    Open("cgrkd");
    FillLine(1, {{F::NoTaxAmount, "999.99"}});  // a rule would rewrite it
    TypeInCell(C(F::Quantity), 1, "1");
    // The count is read once the cell has been entered and typed over, so the comparison covers
    // just the leaving.
    const int totals = f->Totals;
    ClickCell(MemoCol(), 1);
    EXPECT_EQ(Cell(F::Quantity), "1.00");
    EXPECT_EQ(Cell(F::NoTaxAmount), "999.99");
    EXPECT_EQ(f->Totals, totals);

    // 1234.5 × 10.00 gives 12,345.00 without tax; 13% of it is 1,604.85, together 13,949.85. The
    // planted 999.99 is gone, which shows that the rule ran.
    TypeInCell(C(F::Quantity), 1, "1234.5");
    ClickCell(MemoCol(), 1);
    EXPECT_EQ(Cell(F::Quantity), "1,234.50");
    EXPECT_EQ(Cell(F::NoTaxAmount), "12,345.00");
    EXPECT_EQ(Cell(F::ActualAmount), "13,949.85");
    EXPECT_GT(f->Totals, totals);
    EXPECT_EQ(f->sgTotal->Cells(C(F::ActualAmount), 0), "13,949.85");
    EXPECT_EQ(f->lbRemainAmount->text(), f->sgTotal->Cells(C(F::ActualAmount), 0));
    // Back in the cell the number is edited without grouping.
    ClickCell(C(F::Quantity), 1);
    EXPECT_EQ(Cell(F::Quantity), "1234.50");
}

TEST_F(TradeGrid, LettersBeepInNumberCellsAndPassInTheReceiptsTaxRate) {
    Open("cgrkd");
    FillLine(1);
    TypeInCell(C(F::Quantity), 1, "1x2");
    EXPECT_EQ(g->InplaceEditor()->text(), "12");
    EXPECT_EQ(beeps, 1);
    // The letter a is refused with a beep, while e passes because a number may carry an exponent.
    // The beep counter runs on through the test, so the 2 expected further down means no new beep.
    TypeInCell(C(F::Price), 1, "9a.5e1");
    EXPECT_EQ(g->InplaceEditor()->text(), "9.5e1");
    EXPECT_EQ(beeps, 2);
    TypeInCell(C(F::TaxRate), 1, "abc");
    EXPECT_EQ(g->InplaceEditor()->text(), "abc");
    EXPECT_EQ(beeps, 2);
    TypeInCell(MemoCol(), 1, "xyz");
    EXPECT_EQ(beeps, 2);
}

TEST_F(TradeGrid, TheOrdersTaxRateTakesNumberKeysOnly) {
    Open("cgdhd");
    FillLine(1);
    // The same cell of the receipt lets letters through, so the filter depends on the kind of
    // document.
    TypeInCell(C(F::TaxRate), 1, "0.1z7");
    EXPECT_EQ(g->InplaceEditor()->text(), "0.17");
    EXPECT_EQ(beeps, 1);
    // Leaving the quantity writes it into the remaining quantity.
    TypeInCell(C(F::Quantity), 1, "10");
    ClickCell(MemoCol(), 1);
    EXPECT_EQ(Cell(F::Source), "10.00");
}

TEST_F(TradeGrid, CustomTaxRateChosenWithTheMouseOpensThePickerAndTheRateRecomputes) {
    Open("cgrkd");
    FillLine(1);
    ClickCell(C(F::TaxRate), 1);
    const QString custom = GetLangString("zdy");
    const QStringList before = PickList();
    EXPECT_EQ(before, QStringList({"0.130", "0.060", custom}));
    bool opened = false;
    // The handler is set before the choice because the picker is modal and has to be answered
    // while the click is still being handled.
    mdtest::WhenModal<TFrmCodeTable>([&](TFrmCodeTable* p) {
        opened = true;
        EXPECT_EQ(p->Desc.Kind, TCodeTable::TaxRate);
        mdtest::AnswerInput("0.17");
        QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
        EXPECT_EQ(p->CurrentValue(), "0.17");
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
    });
    ChooseWithMouse(custom);
    // Without this check, a picker that did not come up would leave the expectations in the
    // handler unrun.
    ASSERT_TRUE(opened);
    EXPECT_EQ(Cell(F::TaxRate), "0.17");
    // The chosen rate stands in the cell at once, but the amounts wait for the cell to be left:
    // 10.00 × 1.17 = 11.70 with a tax of 1.70, while the amount without tax stays at 10.00.
    ClickCell(MemoCol(), 1);
    EXPECT_EQ(Cell(F::Price), "11.70");
    EXPECT_EQ(Cell(F::NoTaxAmount), "10.00");
    EXPECT_EQ(Cell(F::Tax), "1.70");
    EXPECT_EQ(Cell(F::ActualAmount), "11.70");
    // The rate added in the picker is in the list at once.
    ClickCell(C(F::TaxRate), 1);
    EXPECT_EQ(PickList(), QStringList({"0.130", "0.060", "0.170", custom}));
}

TEST_F(TradeGrid, ALineFromAPurchaseOrderKeepsItsPartNumberWhileItsQuantityRecomputes) {
    Open("cgrkd");
    FillLine(1, {{F::Source, "PO001"}});
    TypeInCell(C(F::Quantity), 1, "3");
    // ClickCell is used rather than TypeInCell since the cursor is expected elsewhere. Although
    // the part number's cell refuses it, the quantity is still worked out: 3 × 10.00 = 30.00, and
    // 33.90 with 13% tax.
    ClickCell(C(F::PartNumber), 1);
    EXPECT_NE(g->Col(), C(F::PartNumber));
    EXPECT_EQ(Cell(F::PartNumber), "A");
    EXPECT_EQ(Cell(F::NoTaxAmount), "30.00");
    EXPECT_EQ(Cell(F::ActualAmount), "33.90");
    // A line of its own takes another part number's cell.
    FillLine(2);
    ClickCell(C(F::Quantity), 2);
    ClickCell(C(F::PartNumber), 2);
    EXPECT_EQ(g->Col(), C(F::PartNumber));
    EXPECT_EQ(g->Row(), 2);
}

TEST_F(TradeGrid, WithoutTheDiscountRightTheCursorStaysAndTheQuantityTypedStillRecomputes) {
    CurrentUser.NoEditDR = 1;
    Open("cgrkd");
    FillLine(1);
    TypeInCell(C(F::Quantity), 1, "10");
    // The refused clicks keep the cursor in the quantity but still run its rule: 10 × 10.00 =
    // 100.00.
    for (F refused : {F::DR, F::DRDesc, F::DA}) {
        ClickCell(C(refused), 1);
        EXPECT_EQ(g->Col(), C(F::Quantity));
    }
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(Cell(F::NoTaxAmount), "100.00");
    // The cursor stayed in the quantity: what is typed there now is recomputed on the next move.
    TypeOver("20");
    ClickCell(MemoCol(), 1);
    EXPECT_EQ(Cell(F::Quantity), "20.00");
    EXPECT_EQ(Cell(F::NoTaxAmount), "200.00");
    EXPECT_EQ(Cell(F::ActualAmount), "226.00");
}

TEST_F(TradeGrid, BrowsingChangesNothingAndFxIsOffThereAndWithoutThePriceRight) {
    Open("cgrkd");
    EXPECT_TRUE(f->btnCalcFc->isEnabled());
    // The quantity 10 is neither formatted nor matched by the amounts, and a foreign price is
    // present, so a rule or fx that ran while browsing would alter the snapshot.
    FillLine(1, {{F::Quantity, "10"}, {F::FCPrice, "10.00"}});
    QTest::mouseClick(f->ToolBtnUndo, Qt::LeftButton);
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    const QString before = g->GetSnapShot();
    ClickCell(C(F::Quantity), 1);
    ClickCell(MemoCol(), 1);
    ClickCell(C(F::Price), 1);
    EXPECT_EQ(g->GetSnapShot(), before);
    EXPECT_FALSE(f->btnCalcFc->isEnabled());
    f->edtExchangeRate->setText("7.2");
    f->btnCalcFcClick();  // as a shortcut would: still refused
    EXPECT_EQ(g->GetSnapShot(), before);
    f->Discard();
    // Cleared so that TearDown does not use the closed editor; the wait keeps the second Open from
    // finding the old window.
    f = nullptr;
    ASSERT_TRUE(WaitFor([] { return Editor() == nullptr; }, 5000));

    // This time the document is a new one, so the button is off because of the missing right and
    // not because of browsing.
    CurrentUser.NoEditCostPrice = 1;
    Open("cgrkd");
    EXPECT_FALSE(f->btnCalcFc->isEnabled());
}

TEST_F(TradeGrid, FxTurnsForeignPricesIntoPricesAndTheTotalIsTheUnsettledAmount) {
    Open("cgrkd");
    FillLine(1, {{F::Quantity, "2.00"}, {F::FCPrice, "10.00"}, {F::DR, "88.00"}});
    FillLine(2, {{F::Quantity, "3.00"}});  // no foreign-currency price: left as it is
    f->edtExchangeRate->setText("7.2");
    QTest::mouseClick(f->btnCalcFc, Qt::LeftButton);
    // 10.00 × 7.2 = 72.00, with tax 81.36; two pieces make 144.00 plus 18.72 tax, 162.72 in all.
    // The discount rate of 88.00 is kept but not applied.
    EXPECT_EQ(Cell(F::NoTaxPrice), "72.00");
    EXPECT_EQ(Cell(F::Price), "81.36");
    EXPECT_EQ(Cell(F::NoTaxAmount), "144.00");
    EXPECT_EQ(Cell(F::Tax), "18.72");
    EXPECT_EQ(Cell(F::ActualAmount), "162.72");
    EXPECT_EQ(Cell(F::DR), "88.00");
    EXPECT_EQ(Cell(F::NoTaxAmount, 2), "10.00");
    // 162.72 plus the second line's untouched 11.30.
    EXPECT_EQ(f->sgTotal->Cells(C(F::ActualAmount), 0), "174.02");
    EXPECT_EQ(f->lbRemainAmount->text(), "174.02");
}

TEST_F(TradeGrid, PositionsFollowTheRowsWarehouseAndAnOnlyPositionStays) {
    bmultwpinvoucher = true;
    Open("cgrkd");
    // The setting made before opening has to bring up the editor with warehouse and position
    // columns, on which the rest of the test depends.
    ASSERT_EQ(C(F::Warehouse), 1);
    FillLine(1);
    // A warehouse typed: the list offers its positions right away.
    TypeInCell(C(F::Warehouse), 1, "W2");
    ClickCell(C(F::Position), 1);
    EXPECT_EQ(PickList(), QStringList({"C1 - Rack", "C2 - Floor"}));
    // A warehouse with one position chosen with the mouse fills it; leaving keeps it.
    ClickCell(C(F::Warehouse), 1);
    ChooseWithMouse("W1 - Main");
    EXPECT_EQ(Cell(F::Position), "P1 - Shelf");
    ClickCell(C(F::Quantity), 1);
    EXPECT_EQ(Cell(F::Warehouse), "W1 - Main");
    EXPECT_EQ(Cell(F::Position), "P1 - Shelf");
    EXPECT_EQ(Cell(F::QOH), "0.00");
    ClickCell(C(F::Position), 1);
    EXPECT_EQ(PickList(), QStringList({"P1 - Shelf"}));
    // Another warehouse typed over it empties a position that is not its own.
    TypeInCell(C(F::Warehouse), 1, "W2");
    ClickCell(C(F::Quantity), 1);
    EXPECT_EQ(Cell(F::Position), "");
}

// The promotion read of a quantity left goes by the part number's key, whatever the number of
// other goods' promotions.
TEST_F(TradeGrid, PromotionReadGoesByThePartNumberKey) {
    // None of the 5000 goods is A, so reading them all would be wasted work that shows in the
    // plan. The table is analyzed so that the plan rests on its current statistics.
    db.exec("insert into promotion_wz (PartNumber,issale,qty,fcprice,price,promotionfrom,promotionend,promotiontype) "
            "select concat('G', lpad(seq, 7, '0')), seq mod 2, seq mod 20, 1, 2, '2020-01-01', '2099-12-31', 'Local' "
            "from seq_1_to_5000;analyze table promotion_wz");
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open("explain select fcprice,price from promotion_wz where partnumber=\"A\" and promotiontype=\"Local\" and "
           "issale=0 and 10.00>=qty and date(now()) between promotionfrom and promotionend order by qty desc limit 0,1");
    // The type ref means that rows are found by an equal value in an index; a full table scan
    // would show as ALL.
    EXPECT_EQ(q.Value(0, q.FieldByName("type")).AsString(), "ref");
    EXPECT_EQ(q.Value(0, q.FieldByName("key")).AsString(), "PartNumber");
}

} // namespace

} // namespace trade_grid_test
} // namespace tradetest

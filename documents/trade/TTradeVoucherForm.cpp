/*
 * Gives the trade editors their shared grid behaviour: a row is copied into a string list, the
 * line engine changes the copy, and the changed cells are written back. Leaving a cell drives most
 * of this, with iCol, iRow and OldCellValue remembering the cell being left and its former text.
 * Steps that change several rows recompute the totals once at the end. Optional controls such as
 * the rate edit and the remaining amount may be null, so the methods that use them test first.
 */
#include "documents/trade/TTradeVoucherForm.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/VoucherReadRights.h"
#include "datamodule/RecUSER.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/forms/CellNumbers.h"
#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/inventory/StockEditing.h"
#include "documents/trade/TDMTradeLineLookups.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/CodeTables.h"
#include "masterdata/TFramePartnerFilter.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

using F = TTradeField;

TTradeVoucherForm::TTradeVoucherForm(const TTradeLineMember& AMember, TVoucherType AVoucherType, CMD ACMD,
                                     const QString& AVoucherNO, QWidget* parent)
    : TBaseVoucherForm(AVoucherType, ACMD, AVoucherNO, parent), Member(AMember) {
    // The member's description decides the base's flags, so they are set before any grid is built.
    // Both grid callbacks go through RunCommand, as they may read data or open a dialog.
    bIsMultiWP = Member.HasPlaces();
    bIsMultBatch = Member.HasLots();
    sgVoucherDetail->OnPickListSelect = [this](QObject*) { RunCommand([this] { sgVoucherDetailPickListSelect(); }); };
    sgVoucherDetail->OnPicklistDropdown = [this](QObject*, int c, int r, QStringList& list) {
        RunCommand([&] { sgVoucherDetailPicklistDropdown(c, r, list); });
    };
}

TTradeLineEngine TTradeVoucherForm::Engine() {
    // The lookups are made on first use and kept by the form, while the engine is made anew on
    // each call with the settings of that moment. An engine uses the form's lookups and so must
    // not outlive the form.
    if (!FLookups) FLookups = std::make_unique<TDMTradeLineLookups>(*DM);
    return TTradeLineEngine(Member, TTradeLineSettings::Current(), *FLookups);
}

TTradeLineRights TTradeVoucherForm::Rights() const {
    TTradeLineRights r;
    // The sales side follows the right on sale prices, any other side the right on cost prices.
    r.NoEditPrice = (Member.Side == TTradeSide::Sales ? CurrentUser.NoEditSalePrice : CurrentUser.NoEditCostPrice) != 0;
    r.NoEditDR = CurrentUser.NoEditDR != 0;
    return r;
}

QString TTradeVoucherForm::PromotionType() const {
    const auto* edit = findChild<QLineEdit*>(QLatin1String(Member.PromotionTypeEdit));
    return edit ? edit->text() : QString();
}

QStringList TTradeVoucherForm::RowCells(int ARow) const {
    // The list has one entry per column, so a column number of the grid is also the index in the
    // list. The engine relies on that.
    QStringList cells;
    for (int c = 0; c < sgVoucherDetail->ColCount(); ++c) cells << sgVoucherDetail->Cells(c, ARow);
    return cells;
}

void TTradeVoucherForm::SetRowCells(int ARow, const QStringList& ACells) {
    // Only cells that differ are written, so unchanged ones are not set again. A list shorter than
    // the grid leaves the remaining columns alone.
    for (int c = 0; c < sgVoucherDetail->ColCount() && c < ACells.size(); ++c)
        if (sgVoucherDetail->Cells(c, ARow) != ACells[c]) sgVoucherDetail->SetCells(c, ARow, ACells[c]);
}

// --- lines drawn from posted orders ----------------------------------------------------------

bool TTradeVoucherForm::PickOpenOrders(TVoucherType AType, const QString& APartnerTitle, QStringList& ANumbers) {
    // The picker's presets: any date, and the posted orders that are not closed and still have
    // an open quantity.
    constexpr int kAnyDate = 4;
    constexpr int kPostedOpen = 3;
    ANumbers.clear();
    // The pointer owns the picker and destroys it on every exit, although the form is also its
    // parent. The list was emptied before, so a failed or cancelled pick returns false with no
    // numbers.
    std::unique_ptr<TBaseVoucherGLForm> picker(CreateVoucherPicker(AType, this));
    if (!picker) return false;
    picker->FrameDateTimeSearch1->SetDateRangeIndex(kAnyDate);
    picker->FrameDateTimeSearch1->SetStatIndex(kPostedOpen);
    TFramePartnerFilter* partner = picker->FrameSupplierFilter1;
    // The partner filter is the supplier's where the picker has one, otherwise the customer's. A
    // picker with neither opens without a partner preset.
    if (!partner) partner = picker->FrameCustomerFilter1;
    if (partner) {
        partner->edtPartner->setText(APartnerTitle);
        partner->edtPartnerSetValue(partner->edtPartner);
    }
    // An order that is saved but not posted is not offered: the picker says so, or the order
    // the operator just entered would seem lost.
    auto* note = new QLabel(GetLangString(QStringLiteral("PostedOrdersOnly")), picker.get());
    note->setObjectName(QStringLiteral("lbPostedOrdersOnly"));
    picker->PanelTop->AddControl(note);
    // The hook, when one is set, gets the fully prepared picker just before it is shown.
    if (VoucherPickerCreated()) VoucherPickerCreated()(*picker);
    if (picker->exec() != QDialog::Accepted) return false;
    ANumbers = picker->PickedVoucherNOs();
    return true;
}

QString TTradeVoucherForm::DrawnLink(const QString& AVoucherNO, const QString& ALine) {
    return AVoucherNO + QLatin1Char('\n') + ALine;
}

QSet<QString> TTradeVoucherForm::DrawnLinks() const {
    const TImpStringgrid& g = *sgVoucherDetail;
    const int source = Col(F::Source);
    QSet<QString> links;
    // Collects the order number and the order line from two neighbouring cells of each data row.
    // Rows that name no order share one key made of empty parts, and repeated links are held once.
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        links.insert(DrawnLink(g.Cells(source, r).trimmed(), g.Cells(source + 1, r).trimmed()));
    return links;
}

int TTradeVoucherForm::DrawRow() {
    TImpStringgrid& g = *sgVoucherDetail;
    const int last = g.RowCount() - 1;
    // A last row without a part number is reused, so drawing does not leave a gap. With one
    // heading and row 1 empty the result is 1; with row 1 filled, a row is appended and the result
    // is 2.
    if (last < g.FixedRows() || !g.Cells(Col(F::PartNumber), last).trimmed().isEmpty()) g.AppendRow();
    return g.RowCount() - 1;
}

void TTradeVoucherForm::RecalcDrawnRow(int ARow) {
    QStringList cells = RowCells(ARow);
    Engine().RecalcDrawnLine(cells);
    SetRowCells(ARow, cells);
}

void TTradeVoucherForm::FinishDrawing() {
    // Meant to run once after the last drawn row, since columns, numbering and totals are worked
    // out over the whole grid.
    GotoFirstCell();
    AutoShowHideColumns();
    RenumberRows();
    CalcTotals();
    EdtDjbh->setFocus();
}

// --- the cell step ----------------------------------------------------------------------------

void TTradeVoucherForm::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    // The rules act only while the grid takes edits; a locked line's part number is passed by.
    if (!GridEditing()) return;
    if (ACol == Col(F::PartNumber) && !IsRowEditable(ARow)) {
        // The cursor lands there and the base moves it on to the next cell it may edit, as when
        // the cell gets the focus; that move then runs the rule of the cell left before.
        QTimer::singleShot(0, this, [this] {
            // The call runs later from the event loop, when editing may have ended or the cursor
            // moved, so both are tested again. Naming this form as context drops the call if the
            // form is destroyed first.
            if (GridEditing() && sgVoucherDetail->Col() == Col(F::PartNumber))
                sgVoucherDetailCellGotFocus(sgVoucherDetail->Col(), sgVoucherDetail->Row());
        });
        return;
    }
    TTradeLineEngine engine = Engine();
    // A number cell left with no number in it keeps the cursor, its text untouched.
    if (engine.IsNumberCell(iCol) && RefuseCellNumber(*sgVoucherDetail, iCol, iRow, OldCellValue)) {
        CanSelect = false;
        return;
    }
    // The remembered cell can lie outside the grid, for example before any cell was visited. The
    // engine's rule is then skipped, while the base's step below still runs.
    if (iRow >= sgVoucherDetail->FixedRows() && iRow < sgVoucherDetail->RowCount() && iCol >= 0 &&
        iCol < sgVoucherDetail->ColCount()) {
        const int row = iRow;
        QStringList cells = RowCells(row);
        TCellLeft left;
        try {
            left = engine.LeaveCell(cells, iCol, OldCellValue, PromotionType());
        } catch (...) {
            // A read the line's figures need failed: the cursor stays in the cell, the line as it
            // was with the text typed, and the editor says the error (RunCommand). Leaving the
            // cell again runs the rule again.
            CanSelect = false;
            throw;
        }
        // The line goes back to the grid first, because the part number step reads its cells from
        // there and not from this copy.
        SetRowCells(row, cells);
        if (left == TCellLeft::PartNumberEntered) PartNumberEntered();
    }
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    PlaceProductionDatePicker();
    // From here iCol names the cell being entered, no longer the one left. The refusal is
    // therefore about the target, after the rule of the old cell has done its work.
    if (engine.IsRefused(iCol, Rights())) {
        // The cursor stays where it is, and so does the remembered cell: a quantity typed there
        // is compared with its own text on the next move and recomputed.
        CanSelect = false;
        // The grid has not moved yet, so its Col and Row still give the old cell. Without this
        // reset the next move would apply the rule to a cell the cursor never reached.
        iCol = sgVoucherDetail->Col();
        iRow = sgVoucherDetail->Row();
        OldCellValue = sgVoucherDetail->Cells(iCol, iRow);
    }
    if (engine.IsNumberCell(iCol) && iRow >= sgVoucherDetail->FixedRows() && iRow < sgVoucherDetail->RowCount()) {
        // The number cell is shown in plain form for typing, and rewritten only if that changes
        // the text.
        const QString plain = StringFloatSkipping(sgVoucherDetail->Cells(iCol, iRow));
        if (plain != sgVoucherDetail->Cells(iCol, iRow)) sgVoucherDetail->SetCells(iCol, iRow, plain);
    }
}

// --- keys and lists ---------------------------------------------------------------------------

void TTradeVoucherForm::sgVoucherDetailKeyPress(QChar& Key) {
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    // The base may have consumed the key, which it shows by clearing it.
    if (Key.isNull()) return;
    if (nowStatus != TEditStatus::desAdd && nowStatus != TEditStatus::desEdit) return;
    if (!Engine().FiltersKeys(sgVoucherDetail->Col()) || TTradeLineEngine::IsNumberKey(Key)) return;
    // The character is kept for the message, because clearing Key is what stops the grid from
    // typing it.
    const QChar refused = Key;
    Key = QChar();
    MessageBeep();
    TellNumberKeyRefused(*sgVoucherDetail, refused);
}

QWidget* TTradeVoucherForm::AddCurrencyPanel(TSelectorEdit*& ACurrency) {
    // The box is made without a parent and handed to AddHeadPanel at the end. The rate edit and
    // the button are kept in members for the calculation; the button's click is connected in
    // FormShow.
    auto* fc = new QWidget;
    fc->setObjectName(QStringLiteral("PanelFCBox"));
    auto* fl = new QHBoxLayout(fc);
    fl->setContentsMargins(0, 0, 0, 0);
    ACurrency = new TSelectorEdit(fc);
    ACurrency->setObjectName(QStringLiteral("edtCurrency"));
    auto* rateLabel = new QLabel(QStringLiteral("汇率"), fc);
    rateLabel->setObjectName(QStringLiteral("lbExchangeRate"));
    edtExchangeRate = new QLineEdit(fc);
    edtExchangeRate->setObjectName(QStringLiteral("edtExchangeRate"));
    btnCalcFc = new QToolButton(fc);
    btnCalcFc->setObjectName(QStringLiteral("btnCalcFc"));
    btnCalcFc->setText(QStringLiteral("fx"));
    // Clicking the button leaves the focus where it was, so the click does not itself move the
    // operator out of a field.
    btnCalcFc->setFocusPolicy(Qt::NoFocus);
    fl->addWidget(ACurrency, 1);
    fl->addWidget(rateLabel);
    fl->addWidget(edtExchangeRate, 1);
    fl->addWidget(btnCalcFc);
    return AddHeadPanel(QStringLiteral("PanelFC"), QStringLiteral("lbCurrency"), QStringLiteral("币种"), fc);
}

void TTradeVoucherForm::InitTradeGrid(const QString& AKey, const std::vector<TStockColumn>& AColumns, bool AMask) {
    sgVoucherDetail->SGColumnCommaTextIdent = AKey;
    const int count = static_cast<int>(AColumns.size());
    // Prices stay editable for an operator who may not change them: the cursor keeps out.
    ApplyStockColumns(*sgVoucherDetail, AColumns, ColumnTitles(AKey, count), false, AMask);
    // A field name already set is kept; only columns without one take the name from their
    // description. The loop stops at the shorter of the two column counts.
    for (int i = 0; i < count && i < sgVoucherDetail->ColCount(); ++i)
        if (sgVoucherDetail->Columns()->Items(i)->FieldName().isEmpty())
            sgVoucherDetail->Columns()->Items(i)->SetFieldName(QLatin1String(AColumns[static_cast<std::size_t>(i)].Field));
    sgVoucherDetail->SetRowCount(2);
    // The pick list is attached to an existing column, so this must follow the setting up of the
    // columns.
    FillTaxRatePickList();
}

void TTradeVoucherForm::HideCurrencyUnlessLaidOut(QWidget* APanelFC, const QString& ASection) {
    const TMemIniFile layout(GetExePath() + QStringLiteral("ColWidth.ini"));
    // The mere presence of the stored value counts, not what it says: a layout that mentions the
    // panel at all is left in charge. Otherwise the panel and the foreign price column are hidden
    // together.
    if (layout.ValueExists(ASection.isEmpty() ? Section() : ASection, QStringLiteral("PanelFC.Visible"))) return;
    APanelFC->setVisible(false);
    const int fc = sgVoucherDetail->ToColIndex(Member.PriceFieldName(F::FCPrice));
    if (fc >= 0) sgVoucherDetail->SetColWidths(fc, -1);
}

void TTradeVoucherForm::AddSettlementAmounts(const char* ACheckedOutLabel, QLineEdit*& ACheckedOut,
                                             QLineEdit*& ADiscount, bool AMask) {
    // The foot must already have a grid layout, since the cast is not checked. The fields take row
    // 3, columns 0 to 5, as pairs of label and value.
    auto* g = static_cast<QGridLayout*>(PanelFoot->layout());
    const auto amount = [this, AMask](const char* name) {
        auto* e = new QLineEdit(PanelFoot);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        if (AMask) e->setEchoMode(QLineEdit::Password);
        return e;
    };
    ACheckedOut = amount("lbCheckedOutAmount");
    // Kept in a member and not returned, because CalcTotals refreshes this one.
    lbRemainAmount = amount("lbRemainAmount");
    ADiscount = amount("lbDiscountAmount");
    const auto put = [&](int col, const char* label, const char* caption, QLineEdit* field) {
        auto* l = new QLabel(QString::fromUtf8(caption), PanelFoot);
        l->setObjectName(QLatin1String(label));
        g->addWidget(l, 3, col);
        g->addWidget(field, 3, col + 1);
    };
    put(0, ACheckedOutLabel, "已结算金额", ACheckedOut);
    put(2, "Label19", "未结算金额", lbRemainAmount);
    put(4, "Label14", "结算折扣金额", ADiscount);
}

void TTradeVoucherForm::ReverseTradeRows(const std::function<QString(int)>& AWarehouseOf,
                                         const std::function<QString(int)>& APositionOf) {
    TImpStringgrid& g = *sgVoucherDetail;
    const int qty = Col(F::Quantity), part = Col(F::PartNumber), qoh = Col(F::QOH), qtyDesc = Col(F::QtyDesc);
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        const double q = g.GetFloatValue(qty, r);
        // Zero is skipped, as negating it would give -0. A line of quantity 5 and amount 50
        // becomes -5 and -50, and a second call turns it back.
        if (q != 0) {
            g.SetCells(qty, r, FormatFloatN(-q, FormatQtyFloat));
            // The quantity in units follows the line's sign.
            const QString partNumber = g.Cells(part, r).trimmed();
            if (qtyDesc >= 0 && !partNumber.isEmpty()) g.SetCells(qtyDesc, r, GetQtyDesc(*DM, partNumber, -q));
        }
        // Only amounts change sign; prices and rates stay, so quantity times price still agrees
        // with the amounts.
        for (const F f : {F::DA, F::NoTaxAmount, F::Tax, F::ActualAmount}) {
            const double v = g.GetFloatValue(Col(f), r);
            if (v != 0) g.SetCells(Col(f), r, FormatFloatN(-v, FormatAmountFloat));
        }
        // The stock is read again for each row, also where the quantity is 0, with the place the
        // caller supplies for that row.
        if (qoh >= 0)
            g.SetCells(qoh, r,
                       FormatFloatN(GetDocQOH(*DM, g.Cells(part, r).trimmed(), AWarehouseOf(r), APositionOf(r),
                                              QString()),
                                    FormatQtyFloat));
    }
    CalcTotals();
}

void TTradeVoucherForm::FillTaxRatePickList() {
    const int c = Col(F::TaxRate);
    if (c < 0 || c >= sgVoucherDetail->ColCount()) return;
    QStringList rates;
    GetTaxRateList(*DM, rates);
    // The last entry is no rate but a command: choosing it is recognised by this same text in
    // sgVoucherDetailPickListSelect and opens the tax rate table.
    rates << GetLangString(QStringLiteral("zdy"));
    sgVoucherDetail->Columns()->Items(c)->SetPickList(rates);
}

void TTradeVoucherForm::OpenTaxRatePicker() {
    // The cell is remembered before the dialog opens, so the chosen rate goes to the cell that
    // asked for it.
    const int col = sgVoucherDetail->Col(), row = sgVoucherDetail->Row();
    const std::unique_ptr<TFrmCodeTable> picker = CreateCodeTablePicker(TCodeTable::TaxRate);
    const bool chosen = picker->exec() == QDialog::Accepted;
    // Tested before the result, because changes made in the table count even when the dialog is
    // then cancelled.
    if (picker->bUpdate) {
        // The picker wrote the tax-rate table: the cached rates are read again for the list.
        DM->LoadTaxrate(true);
        FillTaxRatePickList();
    }
    tarvik::data::TDataSet* ds = picker->DataSource1();
    if (!chosen || !ds || !ds->Active() || ds->IsEmpty()) return;
    const tarvik::data::TField* rate = ds->FindField(QStringLiteral("TaxRate"));
    if (rate) sgVoucherDetail->SetCells(col, row, TTradeLineEngine::TaxRateText(rate->AsFloat()));
}

void TTradeVoucherForm::sgVoucherDetailPickListSelect() {
    const int col = sgVoucherDetail->Col(), row = sgVoucherDetail->Row();
    if (col == Col(F::TaxRate)) {
        if (sgVoucherDetail->Cells(col, row) == GetLangString(QStringLiteral("zdy"))) OpenTaxRatePicker();
        return;
    }
    // A position belongs to its warehouse, so a newly chosen warehouse replaces the line's
    // position too.
    if (Member.HasPlaces() && col == Col(F::Warehouse))
        sgVoucherDetail->SetCells(Col(F::Position), row,
                                  GetOnePositionTitlByWarehouse(
                                      *DM, TTradeLineEngine::TitleCode(sgVoucherDetail->Cells(col, row))));
}

void TTradeVoucherForm::sgVoucherDetailPicklistDropdown(int ACol, int ARow, QStringList& APicklist) {
    if (!Member.HasPlaces()) return;
    // The warehouses as they are now (one added since the editor opened is offered at once), of
    // those the operator may change: the save refuses any other.
    if (ACol == Col(F::Warehouse)) {
        APicklist = WriteableWarehouseTitles(*DM);
        return;
    }
    if (ACol != Col(F::Position)) return;
    // The positions are those of the warehouse on the row whose list opens, reduced from its title
    // to the code.
    GetPositionList(*DM, APicklist, TTradeLineEngine::TitleCode(sgVoucherDetail->Cells(Col(F::Warehouse), ARow)));
}

// --- foreign currency, totals, locked rows -------------------------------------------------------

bool TTradeVoucherForm::CalcFcAllowed() const {
    return (nowStatus == TEditStatus::desAdd || nowStatus == TEditStatus::desEdit) && !Rights().NoEditPrice;
}

void TTradeVoucherForm::UpdateCalcFcButton() {
    if (btnCalcFc) btnCalcFc->setEnabled(CalcFcAllowed());
}

void TTradeVoucherForm::btnCalcFcClick() {
    // Tested again here, so the rule holds however the method is reached and does not depend on
    // the button being disabled.
    if (!CalcFcAllowed()) return;
    // A missing edit, or text that is no number, gives the rate 0, which is passed on to the
    // engine for every row.
    const double rate = StringToFloatDefSkipping(edtExchangeRate ? edtExchangeRate->text() : QString(), 0);
    TTradeLineEngine engine = Engine();
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        QStringList cells = RowCells(r);
        engine.CalcFc(cells, rate);
        SetRowCells(r, cells);
    }
    CalcTotals();
}

void TTradeVoucherForm::CalcTotals() {
    // The base must run first: it fills the totals grid from which the remaining amount is then
    // copied. A purchase order's field is left alone.
    TBaseVoucherForm::CalcTotals();
    const int c = Col(F::ActualAmount);
    if (lbRemainAmount && !Member.IsPurchaseOrder && c >= 0 && c < sgTotal->ColCount())
        lbRemainAmount->setText(sgTotal->Cells(c, 0));
}

bool TTradeVoucherForm::IsRowEditable(int ARow) { return Engine().IsRowEditable(RowCells(ARow)); }

void TTradeVoucherForm::SetEditing(bool AEditing) {
    // The base goes first, as the button's state depends on the editing status.
    TBaseVoucherForm::SetEditing(AEditing);
    UpdateCalcFcButton();
}

void TTradeVoucherForm::FormShow() {
    // The flag keeps a form shown twice from connecting twice, which would run the calculation two
    // times per click. Binding waits until now because the button does not exist in the
    // constructor.
    if (btnCalcFc && !FCalcFcBound) {
        FCalcFcBound = true;
        connect(btnCalcFc, &QToolButton::clicked, this, [this] { RunCommand([this] { btnCalcFcClick(); }); });
    }
    TBaseVoucherForm::FormShow();
    UpdateCalcFcButton();
}

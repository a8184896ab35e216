#include "documents/trade/TTradeVoucherForm.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/RecUSER.h"
#include "documents/trade/TDMTradeLineLookups.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "masterdata/CodeTables.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

using F = TTradeField;

TTradeVoucherForm::TTradeVoucherForm(const TTradeLineMember& AMember, TVoucherType AVoucherType, CMD ACMD,
                                     const QString& AVoucherNO, QWidget* parent)
    : TBaseVoucherForm(AVoucherType, ACMD, AVoucherNO, parent), Member(AMember) {
    bIsMultiWP = Member.HasPlaces();
    bIsMultBatch = Member.HasLots();
    sgVoucherDetail->OnPickListSelect = [this](QObject*) { RunCommand([this] { sgVoucherDetailPickListSelect(); }); };
    sgVoucherDetail->OnPicklistDropdown = [this](QObject*, int c, int r, QStringList& list) {
        RunCommand([&] { sgVoucherDetailPicklistDropdown(c, r, list); });
    };
}

TTradeLineEngine TTradeVoucherForm::Engine() {
    if (!FLookups) FLookups = std::make_unique<TDMTradeLineLookups>(*DM);
    return TTradeLineEngine(Member, TTradeLineSettings::Current(), *FLookups);
}

TTradeLineRights TTradeVoucherForm::Rights() const {
    TTradeLineRights r;
    r.NoEditPrice = (Member.Side == TTradeSide::Sales ? CurrentUser.NoEditSalePrice : CurrentUser.NoEditCostPrice) != 0;
    r.NoEditDR = CurrentUser.NoEditDR != 0;
    return r;
}

QString TTradeVoucherForm::PromotionType() const {
    const auto* edit = findChild<QLineEdit*>(QLatin1String(Member.PromotionTypeEdit));
    return edit ? edit->text() : QString();
}

QStringList TTradeVoucherForm::RowCells(int ARow) const {
    QStringList cells;
    for (int c = 0; c < sgVoucherDetail->ColCount(); ++c) cells << sgVoucherDetail->Cells(c, ARow);
    return cells;
}

void TTradeVoucherForm::SetRowCells(int ARow, const QStringList& ACells) {
    for (int c = 0; c < sgVoucherDetail->ColCount() && c < ACells.size(); ++c)
        if (sgVoucherDetail->Cells(c, ARow) != ACells[c]) sgVoucherDetail->SetCells(c, ARow, ACells[c]);
}

// --- the cell step ----------------------------------------------------------------------------

void TTradeVoucherForm::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    // The rules act only while the grid takes edits; a locked line's part number is passed by.
    if (!GridEditing()) return;
    if (ACol == Col(F::PartNumber) && !IsRowEditable(ARow)) {
        // The cursor lands there and the base moves it on to the next cell it may edit, as when
        // the cell gets the focus; that move then runs the rule of the cell left before.
        QTimer::singleShot(0, this, [this] {
            if (GridEditing() && sgVoucherDetail->Col() == Col(F::PartNumber))
                sgVoucherDetailCellGotFocus(sgVoucherDetail->Col(), sgVoucherDetail->Row());
        });
        return;
    }
    TTradeLineEngine engine = Engine();
    if (iRow >= sgVoucherDetail->FixedRows() && iRow < sgVoucherDetail->RowCount() && iCol >= 0 &&
        iCol < sgVoucherDetail->ColCount()) {
        const int row = iRow;
        QStringList cells = RowCells(row);
        const TCellLeft left = engine.LeaveCell(cells, iCol, OldCellValue, PromotionType());
        SetRowCells(row, cells);
        if (left == TCellLeft::PartNumberEntered) PartNumberEntered();
    }
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    PlaceProductionDatePicker();
    if (engine.IsRefused(iCol, Rights())) {
        // The cursor stays where it is, and so does the remembered cell: a quantity typed there
        // is compared with its own text on the next move and recomputed.
        CanSelect = false;
        iCol = sgVoucherDetail->Col();
        iRow = sgVoucherDetail->Row();
        OldCellValue = sgVoucherDetail->Cells(iCol, iRow);
    }
    if (engine.IsNumberCell(iCol) && iRow >= sgVoucherDetail->FixedRows() && iRow < sgVoucherDetail->RowCount()) {
        const QString plain = StringFloatSkipping(sgVoucherDetail->Cells(iCol, iRow));
        if (plain != sgVoucherDetail->Cells(iCol, iRow)) sgVoucherDetail->SetCells(iCol, iRow, plain);
    }
}

// --- keys and lists ---------------------------------------------------------------------------

void TTradeVoucherForm::sgVoucherDetailKeyPress(QChar& Key) {
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    if (Key.isNull()) return;
    if (nowStatus != TEditStatus::desAdd && nowStatus != TEditStatus::desEdit) return;
    if (!Engine().FiltersKeys(sgVoucherDetail->Col()) || TTradeLineEngine::IsNumberKey(Key)) return;
    Key = QChar();
    MessageBeep();
}

QWidget* TTradeVoucherForm::AddCurrencyPanel(TSelectorEdit*& ACurrency) {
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
    btnCalcFc->setFocusPolicy(Qt::NoFocus);
    fl->addWidget(ACurrency, 1);
    fl->addWidget(rateLabel);
    fl->addWidget(edtExchangeRate, 1);
    fl->addWidget(btnCalcFc);
    return AddHeadPanel(QStringLiteral("PanelFC"), QStringLiteral("lbCurrency"), QStringLiteral("币种"), fc);
}

void TTradeVoucherForm::FillTaxRatePickList() {
    const int c = Col(F::TaxRate);
    if (c < 0 || c >= sgVoucherDetail->ColCount()) return;
    QStringList rates;
    GetTaxRateList(*DM, rates);
    rates << GetLangString(QStringLiteral("zdy"));
    sgVoucherDetail->Columns()->Items(c)->SetPickList(rates);
}

void TTradeVoucherForm::OpenTaxRatePicker() {
    const int col = sgVoucherDetail->Col(), row = sgVoucherDetail->Row();
    const std::unique_ptr<TFrmCodeTable> picker = CreateCodeTablePicker(TCodeTable::TaxRate);
    const bool chosen = picker->exec() == QDialog::Accepted;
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
    if (Member.HasPlaces() && col == Col(F::Warehouse))
        sgVoucherDetail->SetCells(Col(F::Position), row,
                                  GetOnePositionTitlByWarehouse(
                                      *DM, TTradeLineEngine::TitleCode(sgVoucherDetail->Cells(col, row))));
}

void TTradeVoucherForm::sgVoucherDetailPicklistDropdown(int ACol, int ARow, QStringList& APicklist) {
    if (!Member.HasPlaces() || ACol != Col(F::Position)) return;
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
    if (!CalcFcAllowed()) return;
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
    TBaseVoucherForm::CalcTotals();
    const int c = Col(F::ActualAmount);
    if (lbRemainAmount && !Member.IsPurchaseOrder && c >= 0 && c < sgTotal->ColCount())
        lbRemainAmount->setText(sgTotal->Cells(c, 0));
}

bool TTradeVoucherForm::IsRowEditable(int ARow) { return Engine().IsRowEditable(RowCells(ARow)); }

void TTradeVoucherForm::SetEditing(bool AEditing) {
    TBaseVoucherForm::SetEditing(AEditing);
    UpdateCalcFcButton();
}

void TTradeVoucherForm::FormShow() {
    if (btnCalcFc && !FCalcFcBound) {
        FCalcFcBound = true;
        connect(btnCalcFc, &QToolButton::clicked, this, [this] { RunCommand([this] { btnCalcFcClick(); }); });
    }
    TBaseVoucherForm::FormShow();
    UpdateCalcFcButton();
}

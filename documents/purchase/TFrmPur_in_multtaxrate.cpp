/*
 * Edits a purchase receipt in four class variants that share this code and differ in whether each
 * line has its own warehouse place and its own lot. The class name selects Member, whose HasPlaces
 * and HasLots decide which controls are built. What the lines do not hold is entered once in the
 * head, so the controls of the other arrangement stay null and are tested before use. ShowVoucher
 * and FormToRecord carry data between Records.cgrkd and the form, with RowWarehouse and
 * RowPosition hiding where a place is kept. Saving passes the checks of Action_SaveExecute before
 * the base's save runs.
 */
#include "documents/purchase/TFrmPur_in_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditing.h"
#include "documents/inventory/StockEditorParts.h"
#include "documents/purchase/PurchaseHead.h"
#include "documents/trade/NumberTexts.h"
#include "documents/trade/PurchasePartNumberEntry.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "platform/ini/TMemIniFile.h"
#include "foundation/language/ProgramFolder.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QToolButton>

namespace tfrm_pur_in_multtaxrate {

using P = TColPrecision;
using B = TColButton;
constexpr TAlignment L = taLeftJustify, R = taRightJustify, C = taCenter;

// The 38 line columns: field, read-only, price or amount (masked under HidePrice), button,
// alignment, precision.
const std::vector<TStockColumn>& ReceiptColumns() {
    // The position of an entry is its pincol number. Variants add lot and place columns to this
    // list, so code that addresses the grid turns a pincol number into a real column with Col().
    static const std::vector<TStockColumn> columns = {
        {"NO", false, false, B::Ellipsis, C, P::None},
        {"PartNumber", false, false, B::Ellipsis, L, P::None},
        {"Name", true, false, B::None, L, P::None},
        {"Specification", true, false, B::None, L, P::None},
        {"Description1", true, false, B::None, L, P::None},
        {"Description2", true, false, B::None, L, P::None},
        {"Description3", true, false, B::None, L, P::None},
        {"CSize", true, false, B::None, R, P::Size},
        {"BSize", true, false, B::None, R, P::Size},
        {"GrossWeight", true, false, B::None, R, P::Weight},
        {"NetWeight", true, false, B::None, R, P::Weight},
        {"ProducingArea", true, false, B::None, L, P::None},
        {"Unit", true, false, B::None, L, P::None},
        {"Quantity", false, false, B::Ellipsis, R, P::Qty},
        {"QtyDesc", true, false, B::None, R, P::None},
        {"TaxRate", false, false, B::PickList, R, P::None},
        {"FCNoTaxCostPrice", false, true, B::None, R, P::Price},
        {"TaxCostPrice", false, true, B::None, R, P::Price},
        {"NoTaxCostPrice", false, true, B::None, R, P::Price},
        {"DR", false, false, B::Ellipsis, R, P::None},
        {"DRDesc", true, false, B::None, L, P::None},
        {"DA", false, false, B::None, R, P::Amount},
        {"NoTaxAmount", false, true, B::None, R, P::Amount},
        {"Tax", true, true, B::None, R, P::Amount},
        {"ActualAmount", false, true, B::None, R, P::Amount},
        {"QOH", true, false, B::None, R, P::Qty},
        {"PO", true, false, B::Ellipsis, L, P::None},
        {"PO_NO", true, false, B::None, L, P::None},
        {"Memo", false, false, B::PickList, L, P::None},
        {"TCSize", true, false, B::None, R, P::Size},
        {"TBSize", true, false, B::None, R, P::Size},
        {"TGrossWeight", true, false, B::None, R, P::Weight},
        {"TNetWeight", true, false, B::None, R, P::Weight},
        {"Additional1", false, false, B::None, L, P::None},
        {"Additional2", false, false, B::None, L, P::None},
        {"Additional3", false, false, B::None, L, P::None},
        {"Additional4", false, false, B::None, L, P::None},
        {"Additional5", false, false, B::None, L, P::None},
    };
    return columns;
}

QString Num(double v, int decimals) { return FormatFloatN(v, decimals); }

} // namespace tfrm_pur_in_multtaxrate

// Passes its own class name on, as the three variants below do to the same constructor; the name
// is all that differs between them.
TFrmPur_in_multtaxrate::TFrmPur_in_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmPur_in_multtaxrate("TFrmPur_in_multtaxrate", ACMD, AVoucherNO, parent) {}

// The name comes as text because a C++ object does not yet have its final type while its bases are
// being built. The result of TradeLineMemberOf is dereferenced at once, so the name must be one it
// knows.
TFrmPur_in_multtaxrate::TFrmPur_in_multtaxrate(const char* AClassName, CMD ACMD, const QString& AVoucherNO,
                                               QWidget* parent)
    : TTradeVoucherForm(*TradeLineMemberOf(QLatin1String(AClassName)), vtCGRKD, ACMD, AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("采购入库单编制"));
    PanelTitle->setText(QStringLiteral("采购入库单"));
    CreateHeadPanels();
    CreateFootAmounts();
    CreateGrid();

    // mid(1) drops the leading letter, so "TFrmPur_in_multtaxrate" is passed on as
    // "FrmPur_in_multtaxrate".
    HideCurrencyUnlessLaidOut(PanelFC, QString::fromLatin1(AClassName).mid(1));
    bIsMultiWP = Member.HasPlaces();
    bIsMultBatch = Member.HasLots();
    // Follows CreateGrid, because the columns of the variant must be there before the totals grid
    // is set up.
    InitTotalGrid();

    CreateDrawActions();
    btnBarcode = AddBarcodeButton(*this);
    // Comes last, since the override places the date control that CreateGrid may have made.
    SetEditing(false);
}

TFrmPur_in_multtaxrate::~TFrmPur_in_multtaxrate() = default;

TFrmPur_in_multbatch_multtaxrate::TFrmPur_in_multbatch_multtaxrate(CMD ACMD, const QString& AVoucherNO,
                                                                   QWidget* parent)
    : TFrmPur_in_multtaxrate("TFrmPur_in_multbatch_multtaxrate", ACMD, AVoucherNO, parent) {}

TFrmMultPur_in_multtaxrate::TFrmMultPur_in_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmPur_in_multtaxrate("TFrmMultPur_in_multtaxrate", ACMD, AVoucherNO, parent) {}

TFrmMultPur_in_multbatch_multtaxrate::TFrmMultPur_in_multbatch_multtaxrate(CMD ACMD, const QString& AVoucherNO,
                                                                           QWidget* parent)
    : TFrmPur_in_multtaxrate("TFrmMultPur_in_multbatch_multtaxrate", ACMD, AVoucherNO, parent) {}

void TFrmPur_in_multtaxrate::CreateGrid() {
    // The column key names the receipt's columns with the lot and place columns of the class.
    static const char* const keys[2][2] = {
        {"cgrkdcolumn_multtaxrate", "cgrkdcolumn_multbatch_multtaxrate"},
        {"multcgrkdcolumn_multtaxrate", "multcgrkdcolumn_multbatch_multtaxrate"}};
    // HasPlaces picks the row of the key table and HasLots the column, false counting as 0 and
    // true as 1. Places without lots give keys[1][0], "multcgrkdcolumn_multtaxrate".
    InitTradeGrid(QLatin1String(keys[Member.HasPlaces()][Member.HasLots()]),
                  WithLineLotAndPlace(tfrm_pur_in_multtaxrate::ReceiptColumns(), Member.HasPlaces(), Member.HasLots()), CurrentUser.HidePrice != 0);

    // FPlaces is made only for variants with per-line places. RowWarehouse, RowPosition and the
    // save check take a null FPlaces to mean that the head holds the place.
    if (Member.HasPlaces()) {
        // The per-line place: the warehouses the operator may change; the row number of a line
        // without a place follows the texts as this editor words them.
        FPlaces = std::make_unique<TLineWarehouseCells>(
            sgVoucherDetail,
            TLineWarehouseCells::TColumns{WarehouseCol(), PositionCol(), Col(pincol::PartNumber), Col(pincol::Quantity)},
            TLineWarehouseCells::TTexts{"WarehouseNameEmpty", "PositionNameEmpty", " NO: ", "  NO: "});
        FPlaces->FillWarehouseList();
    }
    if (Member.HasLots()) {
        // The production date is chosen in a date control over its cell; the cell keeps what
        // it holds until a date is chosen.
        FDateEditor = NewGridDateColumn(sgVoucherDetail, DateCol(), [this] { return GridEditing(); });
        FDateEditor->Editor()->setObjectName(QStringLiteral("dtpProductionDate"));
    }
}

void TFrmPur_in_multtaxrate::CreateHeadPanels() {
    AddHeadPanel(QStringLiteral("PanelDate"), QStringLiteral("Label12"), QStringLiteral("入库日期"),
                 NewDateTimeBox(dtpDate, dtpTime));
    edtGfdw = NewHeadSelector("edtGfdw");
    AddHeadPanel(QStringLiteral("PanelGfdw"), QStringLiteral("Label3"), QStringLiteral("供应商"), edtGfdw);
    // With per-line places these two edits are not made, so code that uses edtKF or edtHw has to
    // test for the variant first.
    if (!Member.HasPlaces()) {
        edtKF = NewHeadSelector("edtKF");
        AddHeadPanel(QStringLiteral("PanelKF"), QStringLiteral("Label7"), QStringLiteral("*库房"), edtKF);
        edtHw = NewHeadSelector("edtHw");
        AddHeadPanel(QStringLiteral("PanelHw"), QStringLiteral("Label8"), QStringLiteral("*货位"), edtHw);
    }
    edtDept = NewHeadSelector("edtDept");
    AddHeadPanel(QStringLiteral("PanelDept"), QStringLiteral("Label10"), QStringLiteral("采购部门"), edtDept);
    edtEE = NewHeadSelector("edtEE");
    AddHeadPanel(QStringLiteral("PanelEE"), QStringLiteral("Label4"), QStringLiteral("业务员"), edtEE);
    edtCglx = NewHeadSelector("edtCglx");
    AddHeadPanel(QStringLiteral("PanelCglx"), QStringLiteral("Label21"), QStringLiteral("采购类型"), edtCglx);
    // The lot edit, the check box and the production date are made together, so a test of EdtPc
    // stands for all three.
    if (!Member.HasLots()) {
        EdtPc = new QLineEdit;
        EdtPc->setObjectName(QStringLiteral("EdtPc"));
        AddHeadPanel(QStringLiteral("PanelPc"), QStringLiteral("Label6"), QStringLiteral("批次"), EdtPc);
        QWidget* proBox = NewProductionDateBox(chkProDate, dtpProDate);
        AddHeadPanel(QStringLiteral("PanelProDate"), QStringLiteral("Label23"), QStringLiteral("生产日期"), proBox);
    }
    // Built in each variant although FormShow hides its panel.
    dtpAccountDate = new QDateEdit;
    dtpAccountDate->setObjectName(QStringLiteral("dtpAccountDate"));
    dtpAccountDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    AddHeadPanel(QStringLiteral("PanelAccountDate"), QStringLiteral("lbAccountDate"), QStringLiteral("账期到期付款日"),
                 dtpAccountDate);

    // The currency panel: currency, exchange rate and the "fx" button.
    PanelFC = AddCurrencyPanel(edtCurrency);
    // The rate edit belongs to the panel made just above, so its key filter can only be installed
    // now.
    AcceptNumberKeysOnly(edtExchangeRate);

    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    // Each call sends its panel to the end, so the spare texts follow the memo in their own order.
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());

    if (!edtKF) return;
    // Choosing a warehouse fills in a position at once. The handler takes the code from edtKF
    // itself, so its argument is not needed.
    edtKF->OnSetValue = [this](QObject*) { edtKFSetValue(); };
    // The position list offers the head warehouse's positions only.
    FilterPositionsByWarehouse(edtHw, edtKF);
}

void TFrmPur_in_multtaxrate::CreateFootAmounts() {
    AddSettlementAmounts("Label22", lbCheckedOutAmount, lbDiscountAmount, CurrentUser.HidePrice != 0);
}

void TFrmPur_in_multtaxrate::FormShow() {
    // The base goes first, so that hiding has the last word over anything it shows. The labels are
    // found by object name, and one that is not there is passed over.
    TTradeVoucherForm::FormShow();
    // Settlement amounts and the payment due date are never shown in this editor.
    for (const char* name : {"Label14", "Label22", "Label19"})
        if (auto* l = findChild<QLabel*>(QLatin1String(name))) l->hide();
    for (QWidget* w : {static_cast<QWidget*>(lbDiscountAmount), static_cast<QWidget*>(lbCheckedOutAmount),
                       static_cast<QWidget*>(lbRemainAmount)})
        w->hide();
    if (auto* p = findChild<QWidget*>(QStringLiteral("PanelAccountDate"))) p->hide();
}

void TFrmPur_in_multtaxrate::edtKFSetValue() {
    // Replaces whatever position was there, because one chosen for the former warehouse need not
    // exist in the new one. An empty answer empties the edit.
    if (edtKF) edtHw->setText(GetOnePositionTitlByWarehouse(*DM, KeyOf(edtKF)));
}

// In the variants with per-line places both edits are null and are handed on so.
void TFrmPur_in_multtaxrate::PartNumberEntered() { PurchasePartNumberEntered(*this, edtKF, edtHw); }

void TFrmPur_in_multtaxrate::SetEditing(bool AEditing) {
    TTradeVoucherForm::SetEditing(AEditing);
    // Placed after the base has changed the state, because the control was given GridEditing as
    // its condition; null in variants without a date column.
    if (FDateEditor) FDateEditor->Place();
}

QString TFrmPur_in_multtaxrate::RowWarehouse(int ARow) const {
    // With a head place the row plays no part, and each row gives the same code. Callers such as
    // FormToRecord and the reversal can therefore ask row by row in any variant.
    return FPlaces ? FPlaces->WarehouseCode(ARow) : KeyOf(edtKF);
}

QString TFrmPur_in_multtaxrate::RowPosition(int ARow) const {
    return FPlaces ? FPlaces->PositionCode(ARow) : KeyOf(edtHw);
}

void TFrmPur_in_multtaxrate::ShowVoucher() {
    const ACGRKD& doc = Records.cgrkd;
    const RecPUR_INHZ& h = doc.CGRKDHZ;
    EdtDjbh->setText(h.VoucherNo);
    // Cleared before the lines are looked at; otherwise a document without lines would go on
    // showing the lot of the one before it.
    if (EdtPc) {
        EdtPc->clear();
        chkProDate->setChecked(false);
    }
    if (!doc.CGRKDS.empty()) {
        // The head can show only one place and one lot, and takes those of the first line. Where
        // other lines differ, saving would put the head's values on all of them, which is why
        // ConfirmHeadOverwritesLines asks.
        const RecPUR_IN& first = doc.CGRKDS.front();
        if (EdtPc) ShowLotHead(EdtPc, chkProDate, dtpProDate, first.LotNo, first.ProductionDate);
        if (edtKF) {
            edtKF->setText(GetWarehouseTitl(*DM, first.WarehouseCode));
            // Set after the warehouse, so the stored position stands even if setting the warehouse
            // has filled in another.
            edtHw->setText(GetPositionTitl(*DM, first.WarehouseCode, first.PositionCode));
        }
    }
    edtDept->setText(GetDeptTitl(*DM, h.PODepartment));
    edtEE->setText(GetEmployeeTitl(*DM, h.REPS));
    edtCglx->setText(h.POType);
    edtGfdw->setText(GetSupplierTitl(*DM, h.SupplierNo));
    edtCurrency->setText(h.Currency);
    edtExchangeRate->setText(tfrm_pur_in_multtaxrate::Num(h.ExchangeRate, FormatExchangeRateFloat));
    ShowDateTime(dtpDate, dtpTime, h.WarehouseInDate);
    ShowBaseHead(*this, h.KAName, h.KeepingAccountDate, h._Operator, h.OperatDate, h.Memo, h.Reserved);

    // The totals are the stored ones, not sums of the lines below. The totals grid shares the
    // detail grid's columns, hence Col() here as well.
    sgTotal->SetCells(Col(pincol::Quantity), 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(Col(pincol::DA), 0, FormatAmount(h.TotalDA));
    sgTotal->SetCells(Col(pincol::NoTaxAmount), 0, FormatAmount(h.NoTaxTotalAmount));
    sgTotal->SetCells(Col(pincol::Tax), 0, FormatAmount(h.TotalTax));
    sgTotal->SetCells(Col(pincol::ActualAmount), 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(Col(pincol::TCSize), 0, FormatSize(h.TotalCSize));
    sgTotal->SetCells(Col(pincol::TBSize), 0, FormatSize(h.TotalBSize));
    sgTotal->SetCells(Col(pincol::TGrossWeight), 0, FormatWeight(h.TotalGrossWeight));
    sgTotal->SetCells(Col(pincol::TNetWeight), 0, FormatWeight(h.TotalNetWeight));

    ShowInvoiceHead(*this, h);

    // The numbers' texts are formatted once per load; the cells of the new rows are written
    // without telling the view cell by cell: it paints the grid once afterwards.
    TNumberTexts texts;
    // These functions share one TNumberTexts by reference and differ only in the number of
    // decimals, so equal figures in different columns of a kind read alike.
    const auto qty = [&texts](double v) { return texts.Text(v, FormatQtyFloat); };
    const auto price = [&texts](double v) { return texts.Text(v, FormatPriceFloat); };
    const auto amount = [&texts](double v) { return texts.Text(v, FormatAmountFloat); };
    const auto size = [&texts](double v) { return texts.Text(v, FormatSizeFloat); };
    const auto weight = [&texts](double v) { return texts.Text(v, FormatWeightFloat); };
    ShowStockRows(*this, static_cast<int>(doc.CGRKDS.size()), [&](int r, int i) {
        const RecPUR_IN& l = doc.CGRKDS[static_cast<std::size_t>(i)];
        QStringList c;
        c.reserve(pincol::Count);
        // The chain follows the order of pincol, and item k is written to Col(k), so a field
        // moved, added or left out here shifts all those after it. A promotion mark goes in front
        // of the line number, as in "*3". A line without a source order gets an empty order line
        // number instead of 0.
        c << l.Promotioned + QString::number(l.NO) << l.PartNumber << l.Name << l.Specification << l.description1
          << l.description2 << l.description3 << size(l.CSize) << size(l.BSize) << weight(l.GrossWeight)
          << weight(l.NetWeight) << l.producingarea << l.sUnit << qty(l.Quantity) << l.QtyDesc
          << TTradeLineEngine::TaxRateText(l.TaxRate) << price(l.FCNoTaxCostPrice) << price(l.TaxCostPrice)
          << price(l.NoTaxCostPrice) << texts.Text(l.DR, FormatDRFloat) << l.DRDesc << amount(l.DA)
          << amount(l.NoTaxAmount) << amount(l.Tax) << amount(l.ActualAmount) << qty(l.RemainingQuantity)
          << l.PO_VoucherNo << (l.PO_VoucherNo.isEmpty() ? QString() : QString::number(l.PO_NO)) << l.Memo
          << size(l.TCSize) << size(l.TBSize) << weight(l.TGrossWeight) << weight(l.TNetWeight);
        for (const QString& s : l.Reserved) c << s;
        // The rows are new and empty: only texts are written.
        const QSignalBlocker quiet(sgVoucherDetail->model());
        // Stops at the shorter of the list and pincol::Count, so the number of spare texts cannot
        // carry it past the last column.
        for (int k = 0; k < pincol::Count && k < c.size(); ++k)
            if (!c[k].isEmpty()) sgVoucherDetail->SetCells(Col(k), r, c[k]);
        // A negative column number means that the variant has no such column and the head shows
        // the value.
        if (LotCol() >= 0) {
            sgVoucherDetail->SetCells(LotCol(), r, l.LotNo);
            if (!l.ProductionDate.isEmpty()) sgVoucherDetail->SetCells(DateCol(), r, l.ProductionDate);
        }
        if (WarehouseCol() >= 0) {
            // The cells hold titles while the record holds codes; RowWarehouse and RowPosition
            // give the codes back when the form is read.
            sgVoucherDetail->SetCells(WarehouseCol(), r, GetWarehouseTitl(*DM, l.WarehouseCode));
            sgVoucherDetail->SetCells(PositionCol(), r, GetPositionTitl(*DM, l.WarehouseCode, l.PositionCode));
        }
    });
    // With the model's signals blocked the view was not told of the new texts, so without this
    // call they could stay unseen until something else caused a repaint.
    sgVoucherDetail->viewport()->update();
    TBaseVoucherForm::ShowVoucher();
}

void TFrmPur_in_multtaxrate::FormToRecord(ACGRKD& A) {
    RecPUR_INHZ& h = A.CGRKDHZ;
    const TBaseHeadFields base = BaseHeadFromForm(*this);
    // An empty number on the form leaves the one already in the record alone.
    if (!base.OffsetedVoucherNO.isEmpty()) h.OffsetedVoucherNO = base.OffsetedVoucherNO;
    h.VoucherNo = base.VoucherNO;
    h.PODepartment = KeyOf(edtDept);
    h.REPS = KeyOf(edtEE);
    h.POType = edtCglx->text();
    h.WarehouseInDate = StoredDateTime(dtpDate, dtpTime);
    h._Operator = base.Operator;
    h.OperatDate = base.OperatDate;
    h.Memo = base.Memo;
    h.Reserved = base.Reserved;
    h.SupplierNo = KeyOf(edtGfdw);
    h.Currency = edtCurrency->text();
    // The 0 is the fallback for a text that gives no number.
    h.ExchangeRate = StringToFloatDefSkipping(edtExchangeRate->text(), 0);
    h.TotalQuantity = sgTotal->GetFloatValue(Col(pincol::Quantity), 0);
    h.TotalDA = sgTotal->GetFloatValue(Col(pincol::DA), 0);
    h.NoTaxTotalAmount = sgTotal->GetFloatValue(Col(pincol::NoTaxAmount), 0);
    h.TotalTax = sgTotal->GetFloatValue(Col(pincol::Tax), 0);
    h.TotalAmount = sgTotal->GetFloatValue(Col(pincol::ActualAmount), 0);
    h.InvoiceDate = edtInvoiceDate->text();
    h.InvoiceType = edtInvoiceType->text();
    h.InvoiceNO = edtInvoiceNO->text();
    h.InvoiceAmount = StringToFloatDefSkipping(edtInvoiceAmount->text(), 0);
    h.InvoiceMemo = edtInvoiceMemo->text();

    A.CGRKDS.clear();
    // Worked out once, as it is the same for all lines. The null test covers the variants without
    // the box, and an unticked box gives an empty text, meaning no date.
    const QString production = chkProDate && chkProDate->isChecked()
                                   ? DateToStr(dtpProDate->date(), FixedFormatSettings)
                                   : QString();
    const TImpStringgrid& g = *sgVoucherDetail;
    // Both helpers take pincol numbers and translate them. Lot, date and place columns are not in
    // pincol and are reached through their own functions.
    const auto number = [this, &g](int c, int r) { return g.GetFloatValue(Col(c), r); };
    const auto cell = [this, &g](int c, int r) { return g.Cells(Col(c), r); };
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        RecPUR_IN l;
        l.VoucherNO = h.VoucherNo;
        // A cell reading "*3" yields the number 3 here, and the next statement keeps its star as
        // the promotion mark. ShowVoucher joins the two again.
        l.NO = static_cast<int>(StringToFloatDefSkipping(cell(pincol::NO, r), 0));
        if (cell(pincol::NO, r).startsWith(QLatin1Char('*'))) l.Promotioned = QStringLiteral("*");
        l.PO_VoucherNo = cell(pincol::PO, r).trimmed();
        l.PO_NO = static_cast<int>(number(pincol::PO_NO, r));
        l.PartNumber = cell(pincol::PartNumber, r).trimmed();
        l.TaxRate = number(pincol::TaxRate, r);
        l.Quantity = number(pincol::Quantity, r);
        l.QtyDesc = cell(pincol::QtyDesc, r);
        l.FCNoTaxCostPrice = number(pincol::FCNoTaxCostPrice, r);
        l.TaxCostPrice = number(pincol::TaxCostPrice, r);
        l.NoTaxCostPrice = number(pincol::NoTaxCostPrice, r);
        l.DR = number(pincol::DR, r);
        l.DA = number(pincol::DA, r);
        l.NoTaxAmount = number(pincol::NoTaxAmount, r);
        l.Tax = number(pincol::Tax, r);
        l.ActualAmount = number(pincol::ActualAmount, r);
        l.RemainingQuantity = number(pincol::QOH, r);
        // In a variant with a head place this gives all lines the same warehouse, whatever they
        // held when loaded.
        l.WarehouseCode = RowWarehouse(r);
        l.PositionCode = RowPosition(r);
        // A lot typed into a line is kept as typed; the head's is trimmed.
        l.LotNo = LotCol() >= 0 ? g.Cells(LotCol(), r) : EdtPc->text().trimmed();
        // The line's own cell counts where there is a date column; otherwise the head's date goes
        // to each line.
        l.ProductionDate = DateCol() >= 0 ? g.Cells(DateCol(), r) : production;
        l.Memo = cell(pincol::Memo, r);
        l.DRDesc = cell(pincol::DRDesc, r);
        for (int k = 0; k < 5; ++k) l.Reserved[static_cast<std::size_t>(k)] = cell(pincol::Reserved0 + k, r);
        A.CGRKDS.push_back(std::move(l));
    }
}

bool TFrmPur_in_multtaxrate::SaveVoucher() {
    ACGRKD doc;
    // The form is read into a new record, so a refused save leaves Records.cgrkd as it was. The
    // old number travels along: a receipt loaded as A1 and renumbered A2 reaches the writer with
    // OldVoucherNO A1 and VoucherNo A2.
    doc.OldVoucherNO = Records.cgrkd.CGRKDHZ.VoucherNo;
    FormToRecord(doc);
    QString error;
    // The second argument is true only while adding, which separates a new receipt from a change
    // to a stored one.
    if (!Storage().SaveCGRKD(doc, nowStatus == TEditStatus::desAdd, error)) {
        ShowSaveRefusal(this, error);
        return false;
    }
    Records.cgrkd = doc;
    // The number just saved becomes the old one, so a second save without reloading starts from
    // the number now stored.
    Records.cgrkd.OldVoucherNO = Records.cgrkd.CGRKDHZ.VoucherNo;
    return true;
}

TCommandResult TFrmPur_in_multtaxrate::Action_SaveExecute() {
    // Moving the focus takes it off a cell or edit still being typed in before the checks read the
    // form. An edit that is disabled or hidden is left alone.
    if (EdtDjbh->isEnabled() && EdtDjbh->isVisible()) EdtDjbh->setFocus();
    // A supplier edit holding blanks names no supplier.
    if (edtGfdw->text().trimmed().isEmpty()) {
        ShowBalloonTip(edtGfdw, GetLangString(QStringLiteral("SupplierNoEmpty")), QStringLiteral("MTInformation"),
                       TBalloonIcon::Info);
        edtGfdw->setFocus();
        return TCommandResult::Aborted;
    }
    if (FPlaces) {
        // A refusal here or below returns Aborted at once, so neither the later checks nor the
        // base's save run.
        if (!FPlaces->CheckRows(this)) return TCommandResult::Aborted;
    } else if (!Member.HasLots()) {
        // The lot variant leaves an empty head place to the writer, which names the line.
        if (edtKF->text().trimmed().isEmpty()) {
            RefuseHead(this, edtKF, GetLangString(QStringLiteral("WarehouseNameEmpty")));
            return TCommandResult::Aborted;
        }
        // Comes after the warehouse test, because the text of this refusal is made from the
        // warehouse code.
        if (edtHw->text().trimmed().isEmpty()) {
            RefuseHead(this, edtHw, PositionEmptyText(KeyOf(edtKF)));
            return TCommandResult::Aborted;
        }
    }
    if (DateCol() >= 0) {
        // A production date typed into its cell that is no date is refused by its line.
        const int bad = FirstInvalidDateRow(*sgVoucherDetail, DateCol(), Col(pincol::PartNumber));
        // Zero or more is the grid row of the first bad date; a negative result means there is
        // none.
        if (bad >= 0) {
            RefuseDateRow(*this, QStringLiteral("ProductionDateInvalid"), bad);
            return TCommandResult::Aborted;
        }
    }
    // Asked last, so the operator has to decide only about a document that has passed the checks
    // above.
    if (!ConfirmHeadOverwritesLines()) return TCommandResult::Aborted;
    return TTradeVoucherForm::Action_SaveExecute();
}

bool TFrmPur_in_multtaxrate::ConfirmHeadOverwritesLines() {
    // Only an edited document has stored lines that the head could overwrite.
    if (nowStatus != TEditStatus::desEdit) return true;
    const std::vector<RecPUR_IN>& lines = Records.cgrkd.CGRKDS;
    // The stored lines are compared, not the grid. The two codes are joined by a line break to
    // keep the pairs apart: "A" with "BC" must not equal "AB" with "C".
    const bool places = !Member.HasPlaces() &&
                        LinesDiffer(lines, [](const RecPUR_IN& l) { return l.WarehouseCode + '\n' + l.PositionCode; });
    const bool lots =
        !Member.HasLots() && LinesDiffer(lines, [](const RecPUR_IN& l) { return l.LotNo + '\n' + l.ProductionDate; });
    if (!places && !lots) return true;
    // One question is asked even when both differ, and then it is the one about the place.
    return AskYes(this, places ? QStringLiteral("SaveHeadPlaceToLines") : QStringLiteral("SaveHeadLotToLines"));
}

TCommandResult TFrmPur_in_multtaxrate::Action_NewExecute() {
    const TCommandResult r = TTradeVoucherForm::Action_NewExecute();
    // Any other result is handed back before the lot is touched.
    if (r != TCommandResult::Done) return r;
    // The lot of a new receipt defaults to its number (the first line's where each line has
    // its own); no production date.
    if (EdtPc) {
        EdtPc->setText(EdtDjbh->text());
        chkProDate->setChecked(false);
    } else {
        // EdtPc is missing exactly when the lines have lots, so LotCol() names a real column here.
        sgVoucherDetail->SetCells(LotCol(), sgVoucherDetail->FixedRows(), EdtDjbh->text());
    }
    return r;
}

TCommandResult TFrmPur_in_multtaxrate::Action_redExecute() {
    if (TTradeVoucherForm::Action_redExecute() != TCommandResult::Done) return TCommandResult::Aborted;
    // The reversal carries the business date and time of now, not those of the receipt it
    // reverses.
    dtpDate->setDate(BusinessDateTime.date());
    dtpTime->setTime(BusinessDateTime.time());
    // The settlement figures are set back to zero, so none taken over from the reversed receipt
    // remain.
    for (QLineEdit* e : {lbCheckedOutAmount, lbRemainAmount, lbDiscountAmount}) e->setText(QStringLiteral("0"));
    // The places are passed as functions, so the shared routine need not know whether the line or
    // the head holds them.
    ReverseTradeRows([this](int r) { return RowWarehouse(r); }, [this](int r) { return RowPosition(r); });
    // Comes last, when the date, the amounts and the rows are final.
    return SaveReversal(*this);
}

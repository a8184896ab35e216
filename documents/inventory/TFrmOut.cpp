/*
 * Builds the stock-out editor, moves the document between its widgets and Records.ckd, and guards
 * entry, saving and reversal. One flag chooses the layout: either the head holds a single
 * warehouse and position, or FPlaces exists and each grid row holds its own pair. The stock
 * helpers address cells by stock-in column numbers, which the column map turns into grid columns,
 * so the column list and the map must change together. Loading fills the form from Records.ckd;
 * saving builds a fresh record from the form and replaces Records.ckd only once the storage has
 * accepted it.
 */
#include "documents/inventory/TFrmOut.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "documents/inventory/StockReport.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QToolButton>

#include <cmath>

namespace {

// The stock-in's columns without the production-order line and the job-assignment columns,
// the production-order number, the out request and its line in their place; with a place per
// line the warehouse and position follow the line number.
std::vector<TStockColumn> CKDColumns(bool AMulti) {
    const std::vector<TStockColumn>& plain = RKDColumns();
    std::vector<TStockColumn> columns{plain.front()};
    if (AMulti) {
        columns.push_back({"WarehouseCode", false, false, TColButton::PickList, taLeftJustify, TColPrecision::None});
        columns.push_back({"PositionCode", false, false, TColButton::PickList, taLeftJustify, TColPrecision::None});
    }
    // Starts at begin() + 1 because the line number column is already in place as the first
    // element. The order built here has to agree with Col() and the ckdcol numbers.
    columns.insert(columns.end(), plain.begin() + 1, plain.begin() + rkdcol::MO);
    columns.push_back({"OUTMONO", true, false, TColButton::None, taLeftJustify, TColPrecision::None});
    columns.push_back({"OutReq", true, false, TColButton::None, taLeftJustify, TColPrecision::None});
    columns.push_back({"OutReqNO", true, false, TColButton::None, taLeftJustify, TColPrecision::None});
    // Memo follows straight after the three inserted columns. With MO at 18 these take 18 to 20
    // and Memo lands on 21; with a place per line they take 20 to 22 and Memo lands on 23.
    columns.insert(columns.end(), plain.begin() + rkdcol::Memo, plain.end());
    return columns;
}

} // namespace

TFrmOut::TFrmOut(CMD ACMD, const QString& AVoucherNO, QWidget* parent) : TFrmOut(ACMD, AVoucherNO, false, parent) {}

// Both layouts are built here; the public constructors only fix the flag. FMulti has to be set
// before the body runs, because the head panels, the column list and Shift() all read it.
TFrmOut::TFrmOut(CMD ACMD, const QString& AVoucherNO, bool AMulti, QWidget* parent)
    : TBaseVoucherForm(vtCKD, ACMD, AVoucherNO, parent), FMulti(AMulti) {
    setWindowTitle(QStringLiteral("出库单编制"));
    PanelTitle->setText(QStringLiteral("物资(商品)出库单"));
    CreateHeadPanels();
    // The title panel carries the bill-of-materials explosion.
    btnBOMSplit->show();

    // The identifier also selects the titles fetched below, so it is set before ColumnTitles reads
    // it.
    sgVoucherDetail->SGColumnCommaTextIdent = FMulti ? QStringLiteral("multckdcolumn") : QStringLiteral("ckdcolumn");
    const std::vector<TStockColumn> columns = CKDColumns(FMulti);
    ApplyStockColumns(*sgVoucherDetail, columns,
                      ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, static_cast<int>(columns.size())),
                      CurrentUser.NoEditCostPrice != 0, CurrentUser.HidePrice != 0);
    sgVoucherDetail->SetRowCount(2);
    // The batches a stock-out takes are chosen by posting, not entered.
    bIsMultiWP = FMulti;
    bIsMultBatch = false;
    InitTotalGrid();
    // With the place in the head FPlaces stays null, and the other methods test that pointer to
    // tell where a line's place comes from.
    if (FMulti) CreateLinePlaces();
    CreateDrawButton();
    SetEditing(false);
}

// Defined here rather than in the header because the header only forward declares
// TLineWarehouseCells, and unique_ptr needs the complete type to delete it.
TFrmOut::~TFrmOut() = default;

TFrmMultOut::TFrmMultOut(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmOut(ACMD, AVoucherNO, true, parent) {}

// Translates a stock-in column number into this grid. The line number stays at 0 since the place
// columns come after it; columns before MO move only by Shift(). The stock-in columns strictly
// between MO and Memo do not exist here and give -1, which a caller must test before using it as a
// cell index. From Memo on, four stock-in columns have become three, hence the extra - 1: a
// stock-in Memo at 22 becomes 21, or 23 with a place per line.
int TFrmOut::Col(int ABaseCol) const {
    if (ABaseCol == rkdcol::NO) return 0;
    if (ABaseCol == rkdcol::MO) return MOCol();
    if (ABaseCol > rkdcol::MO && ABaseCol < rkdcol::Memo) return -1;
    return (ABaseCol < rkdcol::MO ? ABaseCol : ABaseCol - 1) + Shift();
}

// The map captures this form, so it must not be kept longer than the form lives.
TStockColMap TFrmOut::ColMap() const {
    return [this](int ABaseCol) { return Col(ABaseCol); };
}

void TFrmOut::CreateHeadPanels() {
    const auto add = [this](const char* APanel, const char* ALabel, const QString& ACaption, QWidget* AInput) {
        return AddHeadPanel(QLatin1String(APanel), QLatin1String(ALabel), ACaption, AInput);
    };
    add("Panel11", "Label12", QStringLiteral("出库日期"), NewDateTimeBox(dtpDate, dtpTime));
    edtCustomer = NewHeadSelector("edtCustomer");
    add("Panel3", "Label3", QStringLiteral("客户"), edtCustomer);
    // With a place per line both edits stay null, which is why the Enter binding below skips null
    // widgets and ShowVoucher tests edtKF.
    if (!FMulti) {
        edtKF = NewHeadSelector("edtKF");
        add("Panel4", "Label7", QStringLiteral("*库房"), edtKF);
        edtHw = NewHeadSelector("edtHw");
        add("Panel5", "Label8", QStringLiteral("*货位"), edtHw);
    }
    edtEE = NewHeadSelector("edtEE");
    add("Panel8", "Label10", QStringLiteral("领用人"), edtEE);
    edtCkfs = NewHeadSelector("edtCkfs");
    add("Panel6", "Label11", QStringLiteral("出库方式"), edtCkfs);
    EdtDhdz = new QComboBox;
    EdtDhdz->setObjectName(QStringLiteral("EdtDhdz"));
    EdtDhdz->setEditable(true);
    // A typed address stays in the edit text only and is not added to the customer's choices.
    EdtDhdz->setInsertPolicy(QComboBox::NoInsert);
    add("PanelDhdz", "lbDhdz", QStringLiteral("到货地址"), EdtDhdz);
    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());
    // Enter in a head control goes on to the next control, not into the grid.
    for (QWidget* w :
         std::initializer_list<QWidget*>{dtpDate, dtpTime, edtCustomer, edtKF, edtHw, edtEE, edtCkfs, EdtDhdz})
        if (w) BindToNext(w);

    edtCustomer->OnSetValue = [this](QObject*) { edtCustomerSetValue(); };
    if (FMulti) return;
    edtKF->OnSetValue = [this](QObject*) { edtKFSetValue(); };
    // The position list offers the head warehouse's positions only.
    FilterPositionsByWarehouse(edtHw, edtKF);
}

void TFrmOut::CreateLinePlaces() {
    // Built after the grid has its columns, since it is given their final positions; Col() already
    // includes the shift here.
    FPlaces = std::make_unique<TLineWarehouseCells>(
        sgVoucherDetail,
        TLineWarehouseCells::TColumns{WarehouseCol, PositionCol, Col(rkdcol::PartNumber), Col(rkdcol::Quantity)});
    FPlaces->FillWarehouseList();
    FPlaces->OnPositionChanged = [this](int row) {
        const QString part = sgVoucherDetail->Cells(Col(rkdcol::PartNumber), row).trimmed();
        sgVoucherDetail->SetCells(Col(rkdcol::QOH), row, part.isEmpty() ? QString() : FormatQty(RowQOH(row, part)));
    };
    // These handlers use FPlaces without a null test, which holds because they are installed only
    // after it has been created.
    sgVoucherDetail->OnPicklistDropdown = [this](QObject*, int c, int r, QStringList& list) {
        FPlaces->PicklistDropdown(c, r, list);
    };
    sgVoucherDetail->OnPickListSelect = [this](QObject*) { FPlaces->PickListSelect(); };
}

// Replaces the position along with the warehouse, so that a position of the previously chosen
// warehouse does not stay behind.
void TFrmOut::edtKFSetValue() { edtHw->setText(GetOnePositionTitlByWarehouse(*DM, KeyOf(edtKF))); }

void TFrmOut::edtCustomerSetValue() {
    QStringList addresses;
    GetAddressList(*DM, addresses, KeyOf(edtCustomer));
    EdtDhdz->clear();
    EdtDhdz->addItems(addresses);
    if (!addresses.isEmpty()) EdtDhdz->setCurrentIndex(0);
}

QString TFrmOut::RowWarehouse(int ARow) const { return FPlaces ? FPlaces->WarehouseCode(ARow) : KeyOf(edtKF); }

QString TFrmOut::RowPosition(int ARow) const { return FPlaces ? FPlaces->PositionCode(ARow) : KeyOf(edtHw); }

// The stock on hand depends on the row's place, so the place has to be settled before this is
// asked.
double TFrmOut::RowQOH(int ARow, const QString& APartNumber) const {
    return GetDocQOH(*DM, APartNumber, RowWarehouse(ARow), RowPosition(ARow), QString());
}

// Judged by the grid cells and not by the loaded record, so a line just drawn and not yet saved is
// locked as well.
bool TFrmOut::IsRowEditable(int ARow) {
    return sgVoucherDetail->Cells(OutReqCol(), ARow).trimmed().isEmpty() &&
           sgVoucherDetail->Cells(MOCol(), ARow).trimmed().isEmpty();
}

void TFrmOut::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    if (!GridEditing()) return;
    // Checked before anything else: a refused number keeps the cursor in its cell, and neither the
    // line's figures nor the base see the move.
    if (RefuseStockNumber(*this, ColMap())) {
        CanSelect = false;
        return;
    }
    // A changed place cell of the line keeps its pair consistent.
    if (StockCellLeft(*this, ColMap()) && FPlaces) FPlaces->CellLeft(iCol, iRow, OldCellValue);
    // ACol and ARow name the cell being entered, while the steps above work on the one being left.
    // In the condition above StockCellLeft has to stay the first operand: with FPlaces first, it
    // would be skipped whenever the place is in the head.
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    StripEnteredStockNumber(*this, ColMap(), CanSelect);
}

void TFrmOut::sgVoucherDetailKeyPress(QChar& Key) {
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    FilterStockNumberKey(*this, ColMap(), Key);
}

// Takes the goods entered in the current row and completes the line. The row is noted at the start
// so every step works on the same one. The place is settled first, because CompleteGoodsRow gets
// the stock on hand through RowQOH, which reads the warehouse and position.
void TFrmOut::PartNumberEntered() {
    const int row = iRow;
    RecWZ goods;
    if (!TakeEnteredGoods(*this, goods)) return;
    const QString entered = sgVoucherDetail->Cells(iCol, row).trimmed();
    if (FPlaces) FPlaces->GoodsEntered(row, entered, &TBaseVoucherForm::FormatQty);
    else TakeHeadPlaceForGoods(*this, edtKF, edtHw, Col(rkdcol::Quantity), row, entered, goods.PartNumber);
    CompleteGoodsRow(*this, ColMap(), row, goods, {},
                     [this](int ARow, const QString& APart) { return RowQOH(ARow, APart); });
}

void TFrmOut::ShowVoucher() {
    const ACKD& doc = Records.ckd;
    const RecCKDHZ& h = doc.CKDHZ;
    // The modes belong to the document shown before and are dropped with it.
    FQtyDescModes.clear();
    EdtDjbh->setText(h.VoucherNO);
    if (edtKF) {
        QString warehouse, position;
        // The head can show only one place, so it takes the first line's; a document without lines
        // leaves both edits empty. Lines at other places are not visible here, which is why
        // ConfirmHeadOverwritesLines checks the record before saving.
        if (!doc.CKDS.empty()) {
            const RecCKD& first = doc.CKDS.front();
            warehouse = GetWarehouseTitl(*DM, first.WarehouseCode);
            position = GetPositionTitl(*DM, first.WarehouseCode, first.PositionCode);
        }
        edtKF->setText(warehouse);
        edtHw->setText(position);
    }
    edtEE->setText(GetEmployeeTitl(*DM, h.DrawerNO));
    edtCkfs->setText(h.WayOfWarehouseOut);
    ShowDateTime(dtpDate, dtpTime, h.WarehouseOutDate);
    ShowBaseHead(*this, h);
    edtCustomer->setText(GetCustomerTitl(*DM, h.CustomerNO));
    QStringList addresses;
    GetAddressList(*DM, addresses, h.CustomerNO);
    EdtDhdz->clear();
    EdtDhdz->addItems(addresses);
    // Set after the items are added, because filling an empty combo box selects its first item and
    // would replace the stored address, which need not be in the list.
    EdtDhdz->setEditText(h.ArrivalsAddr);
    ShowStockTotals(*sgTotal, ColMap(), h, h.TotalQuantity, h.TotalAmount);
    ShowInvoiceHead(*this, h);

    ShowStockRows(*this, static_cast<int>(doc.CKDS.size()), [this, &doc](int r, int i) {
        const RecCKD& l = doc.CKDS[static_cast<std::size_t>(i)];
        QStringList c = StoredStockLineCells(
            {l, l.No, l.PartNumber, l.Quantity, l.UnitPrice, l.Amount, l.RemainingQuantity, l.Memo, l.Reserved});
        // Put under the stock-in's MO number, which the column map sends to this grid's
        // production-order number column.
        c[rkdcol::MO] = l.MOVoucherNO;
        SetStockRowCells(*sgVoucherDetail, ColMap(), r, c);
        sgVoucherDetail->SetCells(OutReqCol(), r, l.OR_VoucherNo);
        // A line without a request shows an empty cell instead of a 0 that would look like a
        // request line.
        sgVoucherDetail->SetCells(OutReqNOCol(), r, l.OR_VoucherNo.isEmpty() ? QString() : QString::number(l.OR_NO));
        if (FPlaces) {
            sgVoucherDetail->SetCells(WarehouseCol, r, GetWarehouseTitl(*DM, l.WarehouseCode));
            sgVoucherDetail->SetCells(PositionCol, r, GetPositionTitl(*DM, l.WarehouseCode, l.PositionCode));
        }
    });
    TBaseVoucherForm::ShowVoucher();
}

// Reads the whole form into the record given, leaving Records.ckd untouched. The totals come from
// the total grid as displayed and are not added up again here, so that grid has to be current
// before the call.
void TFrmOut::FormToRecord(ACKD& AACKD) {
    RecCKDHZ& h = AACKD.CKDHZ;
    BaseHeadToRecord(*this, h);
    const QString no = h.VoucherNO;
    h.DrawerNO = KeyOf(edtEE);
    h.WayOfWarehouseOut = edtCkfs->text();
    h.WarehouseOutDate = StoredDateTime(dtpDate, dtpTime);
    h.ArrivalsAddr = EdtDhdz->currentText();
    h.CustomerNO = KeyOf(edtCustomer);
    h.TotalQuantity = sgTotal->GetFloatValue(Col(rkdcol::Quantity), 0);
    h.TotalAmount = sgTotal->GetFloatValue(Col(rkdcol::Amount), 0);
    h.InvoiceDate = edtInvoiceDate->text();
    h.InvoiceType = edtInvoiceType->text();
    h.InvoiceNO = edtInvoiceNO->text();
    h.InvoiceMemo = edtInvoiceMemo->text();
    h.InvoiceAmount = StringToFloatDefSkipping(edtInvoiceAmount->text(), 0);

    AACKD.CKDS.clear();
    // Each row after the fixed ones becomes a record line; none is filtered out here.
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        const auto cell = [this, r](int ABaseCol) { return sgVoucherDetail->Cells(Col(ABaseCol), r); };
        const auto number = [this, r](int ABaseCol) { return sgVoucherDetail->GetFloatValue(Col(ABaseCol), r); };
        RecCKD l;
        l.VoucherNO = no;
        l.No = StockRowNO(*sgVoucherDetail, r);
        l.OR_VoucherNo = sgVoucherDetail->Cells(OutReqCol(), r).trimmed();
        // The cell is read as a floating-point number, so it is rounded rather than cut: 2.9999
        // gives 3, not 2.
        l.OR_NO = static_cast<int>(std::lround(sgVoucherDetail->GetFloatValue(OutReqNOCol(), r)));
        l.PartNumber = cell(rkdcol::PartNumber).trimmed();
        l.Quantity = number(rkdcol::Quantity);
        l.QtyDesc = cell(rkdcol::QtyDesc);
        l.UnitPrice = number(rkdcol::UnitPrice);
        l.Amount = number(rkdcol::Amount);
        l.RemainingQuantity = number(rkdcol::QOH);
        // With the place in the head these two return the same codes for every row, so saving
        // moves all lines to the head's place.
        l.WarehouseCode = RowWarehouse(r);
        l.PositionCode = RowPosition(r);
        // Kept as the request or the planning wrote it.
        l.MOVoucherNO = sgVoucherDetail->Cells(MOCol(), r);
        l.Memo = cell(rkdcol::Memo);
        for (int k = 0; k < 5; ++k) l.Reserved[static_cast<std::size_t>(k)] = cell(rkdcol::Reserved0 + k);
        AACKD.CKDS.push_back(std::move(l));
    }
}

// The number the document was loaded under travels in OldVoucherNO, so the storage can tell it
// from a number changed in the form. On a refusal Records.ckd still holds the previous state.
bool TFrmOut::SaveVoucher() {
    ACKD doc;
    doc.OldVoucherNO = Records.ckd.CKDHZ.VoucherNO;
    FormToRecord(doc);
    QString error;
    if (!Storage().SaveCKD(doc, nowStatus == TEditStatus::desAdd, error, false)) {
        ShowSaveRefusal(this, error);
        return false;
    }
    Records.ckd = doc;
    // From here on the number just stored is the old one for the next save.
    Records.ckd.OldVoucherNO = Records.ckd.CKDHZ.VoucherNO;
    return true;
}

void TFrmOut::RefuseAt(QWidget* AEdit, const QString& AText) {
    ShowBalloonTip(AEdit, AText, QStringLiteral("MTInformation"), TBalloonIcon::Info);
    AEdit->setFocus();
}

// Not a plain test: when the receiver is empty it also shows the balloon and moves the focus. Both
// saving and drawing from requests stop on true.
bool TFrmOut::ReceiverMissing() {
    if (!edtEE->text().trimmed().isEmpty()) return false;
    RefuseAt(edtEE, FormatLangText(GetLangString(QStringLiteral("cannotbenull")), {LabelCaption(this, "Label10")}));
    return true;
}

bool TFrmOut::ConfirmHeadOverwritesLines() {
    // A new document has no stored places to lose, and with a place per line the head overwrites
    // nothing.
    if (FMulti || nowStatus != TEditStatus::desEdit) return true;
    // Trimmed and in lower case, so "A01 " and "a01" count as one place. The line break keeps the
    // two codes apart: without it "a1" with "b" and "a" with "1b" would both read "a1b".
    const bool places = LinesDiffer(Records.ckd.CKDS, [](const RecCKD& l) {
        return l.WarehouseCode.trimmed().toLower() + '\n' + l.PositionCode.trimmed().toLower();
    });
    return !places || AskYes(this, QStringLiteral("SaveHeadPlaceToLines"));
}

// Checks the place first, then the receiver, and asks about overwriting last, so the operator is
// not questioned about a save that one of the other checks stops anyway.
TCommandResult TFrmOut::Action_SaveExecute() {
    if (FPlaces) {
        if (!FPlaces->CheckRows(this)) return TCommandResult::Aborted;
    } else if (edtKF->text().trimmed().isEmpty()) {
        RefuseAt(edtKF, GetLangString(QStringLiteral("WarehouseNameEmpty")));
        return TCommandResult::Aborted;
    } else if (edtHw->text().trimmed().isEmpty()) {
        RefuseAt(edtHw, PositionEmptyText(KeyOf(edtKF)));
        return TCommandResult::Aborted;
    }
    bool drawn = false;
    // One line with a request number is enough to require the receiver, so the loop ends at the
    // first one found.
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount() && !drawn; ++r)
        drawn = !sgVoucherDetail->Cells(OutReqCol(), r).trimmed().isEmpty();
    if (drawn && ReceiverMissing()) return TCommandResult::Aborted;
    if (!ConfirmHeadOverwritesLines()) return TCommandResult::Aborted;
    return TBaseVoucherForm::Action_SaveExecute();
}

// The base has to finish its part before anything is changed here. Date and rows are then set in
// the form before SaveReversal, since storing reads the form; the stock on hand is asked again for
// each row's own place.
TCommandResult TFrmOut::Action_redExecute() {
    if (TBaseVoucherForm::Action_redExecute() != TCommandResult::Done) return TCommandResult::Aborted;
    dtpDate->setDate(BusinessDateTime.date());
    dtpTime->setTime(BusinessDateTime.time());
    // The request links stay: posting the reversal gives the quantities back to the requests.
    ReverseStockRows(*this, ColMap(), [this](int ARow, const QString& APart) { return RowQOH(ARow, APart); });
    return SaveReversal(*this);
}

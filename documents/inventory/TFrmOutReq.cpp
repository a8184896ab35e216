/*
 * Lets a user enter a request for goods to be issued from stock: head fields above, a grid of
 * lines below and a totals row. ShowVoucher carries Records.cksqd into the controls and
 * FormToRecord carries the controls back, SaveVoucher handing the result to the storage writer. In
 * between, the grid events keep a line consistent: leaving a number cell recalculates its row, and
 * entering a part number fills the row from the goods. Most overrides do their own work around a
 * call to the base form, and whether that call comes first or last matters. Column numbers come
 * from rkdcol for the shared columns and oqcol for 18 to 21.
 */
#include "documents/inventory/TFrmOutReq.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditing.h"
#include "documents/inventory/StockEditorParts.h"
#include "documents/inventory/StockLine.h"
#include "foundation/common/DateGuid.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace tfrm_out_req {

// The stock-in's columns with the out request's own in 18 to 21: the required date (entered
// through the date control), the issued and remaining quantities and the production order.
std::vector<TStockColumn> OutReqColumns() {
    // The four entries are overwritten in place: operator[] does not grow a vector, so the
    // stock-in's list must already reach index 21.
    std::vector<TStockColumn> columns = RKDColumns();
    columns[oqcol::TimeLimit] = {"TimeLimit", false, false, TColButton::None, taLeftJustify, TColPrecision::None};
    columns[oqcol::OutQuantity] = {"OutQuantity", true, false, TColButton::None, taRightJustify, TColPrecision::Qty};
    columns[oqcol::RemainingQuantity] = {"RemainingQuantity", true, false, TColButton::None, taRightJustify,
                                         TColPrecision::Qty};
    columns[oqcol::MO] = {"OUTMONO", true, false, TColButton::None, taLeftJustify, TColPrecision::None};
    return columns;
}

// Handed as a callback to the stock line helpers. A row without a part number, or a call made
// while there is no data module, gives an empty description instead of a lookup.
QString QtyDesc(const QString& APartNumber, double AQty) {
    return APartNumber.isEmpty() || !DM ? QString() : GetQtyDesc(*DM, APartNumber, AQty);
}

// The number cells: quantity, price and amount.
const std::initializer_list<int> kNumberCols = {rkdcol::Quantity, rkdcol::UnitPrice, rkdcol::Amount};

} // namespace tfrm_out_req

// The order counts: the column identifier is set before ColumnTitles reads it, and the date
// control is made before SetEditing(false), whose override places it.
TFrmOutReq::TFrmOutReq(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TBaseVoucherForm(vtCKSQD, ACMD, AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("出库（领料）申请单编制"));
    PanelTitle->setText(QStringLiteral("出库（领料）申请单"));
    CreateHeadPanels();

    sgVoucherDetail->SGColumnCommaTextIdent = QStringLiteral("cksqdcolumn");
    ApplyStockColumns(*sgVoucherDetail, tfrm_out_req::OutReqColumns(), ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, rkdcol::Count),
                      CurrentUser.NoEditCostPrice != 0, CurrentUser.HidePrice != 0);
    sgVoucherDetail->SetRowCount(2);
    InitTotalGrid();
    // The required date is chosen in a date control over its cell.
    FDateEditor = NewGridDateColumn(sgVoucherDetail, oqcol::TimeLimit, [this] { return GridEditing(); });
    FDateEditor->Editor()->setObjectName(QStringLiteral("dtpLimitDate"));
    SetEditing(false);
}

TFrmOutReq::~TFrmOutReq() = default;

void TFrmOutReq::CreateHeadPanels() {
    AddHeadPanel(QStringLiteral("Panel13"), QStringLiteral("Label12"), QStringLiteral("申请日期"),
                 NewDateTimeBox(dtpOutReqDate, dtpOutReqTime, QStringLiteral("dtpOutReqDate"),
                                QStringLiteral("dtpOutReqTime")));
    edtDept = new TSelectorEdit;
    edtDept->setObjectName(QStringLiteral("edtDept"));
    AddHeadPanel(QStringLiteral("Panel6"), QStringLiteral("Label10"), QStringLiteral("申请部门"), edtDept);
    edtCustomer = new TSelectorEdit;
    edtCustomer->setObjectName(QStringLiteral("edtCustomer"));
    AddHeadPanel(QStringLiteral("Panel3"), QStringLiteral("lbCustomer"), QStringLiteral("客户"), edtCustomer);
    CheckBoxLockQOH = new QCheckBox(QStringLiteral("锁定库存"));
    CheckBoxLockQOH->setObjectName(QStringLiteral("CheckBoxLockQOH"));
    AddHeadPanel(QStringLiteral("PanelLockQOH"), QStringLiteral("lbLockQOH"), QString(), CheckBoxLockQOH);
    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    // Each reserved panel is sent to the end in turn, after Panel2, so these panels keep their own
    // order and close the flow.
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());
}

// Judged by the production order cell alone. The text is trimmed, so a cell holding just blanks
// counts as no production order and the row stays editable.
bool TFrmOutReq::IsRowEditable(int ARow) { return sgVoucherDetail->Cells(oqcol::MO, ARow).trimmed().isEmpty(); }

void TFrmOutReq::SetEditing(bool AEditing) {
    TBaseVoucherForm::SetEditing(AEditing);
    // FDateEditor is null until the constructor has made the control, so an earlier call does the
    // base part alone. Placing comes after the base call so that the control is placed by the new
    // state.
    if (FDateEditor) FDateEditor->Place();
}

// A row travels as a list of texts indexed by grid column. Callers read it, change several cells
// and write it back with SetRowCells; until then the grid still shows the old texts.
QStringList TFrmOutReq::RowCells(int ARow) const { return StockRowCells(*sgVoucherDetail, ARow, 0); }

void TFrmOutReq::SetRowCells(int ARow, const QStringList& ACells) { SetStockRowCells(*sgVoucherDetail, ARow, 0, ACells); }

// Needs DM to be set. ShowVoucher calls this for each line it shows, so the cell gives the stock
// at the time of display and not a figure stored with the request.
QString TFrmOutReq::StockOnHand(const QString& APartNumber) const {
    return FormatQty(GetDocQOH(*DM, APartNumber, QString(), QString(), QString()));
}

// Runs when the cursor is about to move: iCol and iRow still name the cell being left, ACol and
// ARow the one aimed at. The cell being left is checked, then tidied, then its row recalculated,
// and only then does the base handle the move.
void TFrmOutReq::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    if (!GridEditing()) return;
    // A number cell left with no number in it keeps the cursor, its text untouched.
    if (RefuseNumberCell(*this, tfrm_out_req::kNumberCols)) {
        CanSelect = false;
        return;
    }
    // LeaveStockCell stands first in the condition so that it runs for whichever column is left;
    // the column test after it just limits the recalculation to the three number cells.
    const int col = iCol, row = iRow;
    if (LeaveStockCell(*this, col) &&
        (col == rkdcol::Quantity || col == rkdcol::UnitPrice || col == rkdcol::Amount)) {
        // Read after LeaveStockCell, so the list holds the reformatted text. Read earlier, it
        // would put the old text back when SetRowCells writes the row.
        QStringList cells = RowCells(row);
        // The remaining quantity follows the quantity, as just reformatted, while the request
        // is edited.
        if (col == rkdcol::Quantity) cells[oqcol::RemainingQuantity] = cells[rkdcol::Quantity];
        // The column is passed along because the helper has to know which of the three numbers the
        // user changed.
        StockLineCellChanged(cells, col, tfrm_out_req::QtyDesc);
        SetRowCells(row, cells);
    }
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    // The base may have refused the move through CanSelect. If it did not, iCol and iRow now name
    // the cell entered, whose text is rewritten for typing.
    if (CanSelect && (iCol == rkdcol::Quantity || iCol == rkdcol::UnitPrice || iCol == rkdcol::Amount))
        sgVoucherDetail->SetCells(iCol, iRow, StringFloatSkipping(sgVoucherDetail->Cells(iCol, iRow)));
}

// The base sees the key first and may change it through the reference; the number filter then
// works on what is left of it.
void TFrmOutReq::sgVoucherDetailKeyPress(QChar& Key) {
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    FilterNumberKey(*this, Key, tfrm_out_req::kNumberCols);
}

void TFrmOutReq::PartNumberEntered() {
    const int row = iRow;
    RecWZ goods;
    // When no goods are found the row stays as typed, and neither the totals nor the base step
    // run.
    if (!EnteredGoods(*this, goods)) return;
    QStringList cells = RowCells(row);
    // Must be taken before FillStockLineFromGoods, which gives a line without a quantity the
    // quantity 1. An empty cell reads as 0, so the remaining quantity becomes 1 as well; a cell
    // with 6 leaves the remaining quantity alone.
    const bool noQuantity = StringToFloatDefSkipping(cells[rkdcol::Quantity], 0) == 0;
    FillStockLineFromGoods(cells, goods, tfrm_out_req::QtyDesc);
    if (noQuantity) cells[oqcol::RemainingQuantity] = QStringLiteral("1");
    cells[rkdcol::QOH] = StockOnHand(goods.PartNumber);
    SetRowCells(row, cells);
    // Goods entered on the last row open a new one below for the next part: with 5 rows, that is
    // row 4. Renumbering follows, so that the new row is included.
    if (row == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
    RenumberRows();
    CalcTotals();
    TBaseVoucherForm::PartNumberEntered();
}

// Needs DM for the department and customer titles. The totals come from the stored head and are
// not added up from the lines here.
void TFrmOutReq::ShowVoucher() {
    const RecOutReqHZ& h = Records.cksqd.CKSQDHZ;
    const std::vector<RecOutReq>& lines = Records.cksqd.CKSQDS;
    edtDept->setText(GetDeptTitl(*DM, h.OutReqDept));
    EdtDjbh->setText(h.VoucherNo);
    ShowDateTime(h.OutReqDate, dtpOutReqDate, dtpOutReqTime);
    edtCustomer->setText(GetCustomerTitl(*DM, h.CustomerNO));
    CheckBoxLockQOH->setChecked(h.lockQOH != 0);
    ShowBaseHead(*this, h);
    sgTotal->SetCells(rkdcol::Quantity, 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(rkdcol::Amount, 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(oqcol::RemainingQuantity, 0, FormatQty(h.TotalRemainingQty));
    sgTotal->SetCells(oqcol::OutQuantity, 0, FormatQty(h.TotalOutQty));

    // The two indexes differ: row is the place in the grid, i the place in the stored lines.
    ShowStockRows(*this, static_cast<int>(lines.size()), [&](int row, int i) {
        const RecOutReq& l = lines[static_cast<std::size_t>(i)];
        // The list starts empty, so SetStoredGoodsCells has to come first: the assignments by
        // index below need a list that already has those entries.
        QStringList c;
        SetStoredGoodsCells(c, l);
        c[rkdcol::NO] = QString::number(l.No);
        c[rkdcol::PartNumber] = l.PartNumber;
        c[rkdcol::Quantity] = FormatQty(l.Quantity);
        c[rkdcol::UnitPrice] = FormatPrice(l.UnitPrice);
        c[rkdcol::Amount] = FormatAmount(l.Amount);
        c[rkdcol::QOH] = StockOnHand(l.PartNumber);
        c[oqcol::TimeLimit] = l.TimeLimit;
        c[oqcol::OutQuantity] = FormatQty(l.OutQuantity);
        c[oqcol::RemainingQuantity] = FormatQty(l.RemainingQuantity);
        c[oqcol::MO] = l.MOVoucherNO;
        c[rkdcol::Memo] = l.Memo;
        for (int k = 0; k < 5; ++k) c[rkdcol::Reserved0 + k] = l.Reserved[static_cast<std::size_t>(k)];
        SetRowCells(row, c);
    });
    TBaseVoucherForm::ShowVoucher();
}

// The totals are taken from the totals row as it stands, so it must be up to date before the call.
// Head fields not assigned here keep what the record held.
void TFrmOutReq::FormToRecord(ACKSQD& AACKSQD) {
    RecOutReqHZ& h = AACKSQD.CKSQDHZ;
    const QString no = EdtDjbh->text().trimmed();
    h.VoucherNo = no;
    // Written with the fixed format settings, so the stored text does not depend on the user's
    // regional settings.
    h.OutReqDate = DateTimeToStr(QDateTime(dtpOutReqDate->date(), dtpOutReqTime->time()), FixedFormatSettings);
    // The box shows a title while the record holds the key, the reverse of the title lookup in
    // ShowVoucher.
    h.OutReqDept = edtDept->KeyText();
    h.TotalQuantity = sgTotal->GetFloatValue(rkdcol::Quantity, 0);
    h.TotalAmount = sgTotal->GetFloatValue(rkdcol::Amount, 0);
    h.TotalRemainingQty = sgTotal->GetFloatValue(oqcol::RemainingQuantity, 0);
    h.TotalOutQty = sgTotal->GetFloatValue(oqcol::OutQuantity, 0);
    h.CustomerNO = edtCustomer->KeyText();
    h._Operator = LbOperator->text();
    h.KAName = lbKAName->text();
    h.OperatDate = LbOpDate->text();
    h.Memo = EdtBZ->toPlainText();
    h.lockQOH = CheckBoxLockQOH->isChecked() ? 1 : 0;
    for (int i = 0; i < 5; ++i) h.Reserved[static_cast<std::size_t>(i)] = edtReserved[i]->text();

    // The lines are rebuilt from the grid; without clearing, filling the same record twice would
    // double them.
    AACKSQD.CKSQDS.clear();
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        const auto cell = [this, r](int c) { return sgVoucherDetail->Cells(c, r); };
        const auto number = [this, r](int c) { return sgVoucherDetail->GetFloatValue(c, r); };
        RecOutReq l;
        l.VoucherNo = no;
        QString noText = cell(rkdcol::NO);
        // The line number can carry a leading star, which toInt would turn into 0. With it
        // removed, "*3" gives 3.
        if (noText.startsWith(QLatin1Char('*'))) noText.remove(0, 1);
        l.No = noText.trimmed().toInt();
        l.PartNumber = cell(rkdcol::PartNumber).trimmed();
        l.Quantity = number(rkdcol::Quantity);
        l.QtyDesc = cell(rkdcol::QtyDesc);
        l.UnitPrice = number(rkdcol::UnitPrice);
        l.Amount = number(rkdcol::Amount);
        l.TimeLimit = cell(oqcol::TimeLimit);
        // Nothing is issued from a request that can still be saved.
        l.OutQuantity = 0;
        // Taken from the quantity and not from the remaining cell: a line of 8 is stored with 0
        // issued and 8 remaining whatever that cell shows.
        l.RemainingQuantity = l.Quantity;
        l.MOVoucherNO = cell(oqcol::MO);
        l.Memo = cell(rkdcol::Memo);
        for (int k = 0; k < 5; ++k) l.Reserved[static_cast<std::size_t>(k)] = cell(rkdcol::Reserved0 + k);
        AACKSQD.CKSQDS.push_back(std::move(l));
    }
}

// The shared save routine gets three steps: fill the record, write it, and tell its number. The
// flag for an existing number is passed on to the writer unchanged, and the writer reports its
// error text through AError.
bool TFrmOutReq::SaveVoucher() {
    return SaveVoucherRecord(
        *this, Records.cksqd, [this](ACKSQD& ADoc) { FormToRecord(ADoc); },
        [this](const ACKSQD& ADoc, bool AFailIfExists, QString& AError) {
            return Storage().SaveCKSQD(ADoc, AFailIfExists, AError);
        },
        [](const ACKSQD& ADoc) { return ADoc.CKSQDHZ.VoucherNo; });
}

TCommandResult TFrmOutReq::Action_SaveExecute() {
    // Blanks alone count as no department. The focus goes to the box so that the user can fill it
    // in at once.
    if (edtDept->text().trimmed().isEmpty()) {
        MessageBox(this, GetLangString(QStringLiteral("DepartmentNOEmpty")),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
        edtDept->setFocus();
        return TCommandResult::Aborted;
    }
    // The writer stores the required date as it stands: text that is no date is refused here,
    // by its line, before the server sees it.
    if (const int row = FirstInvalidDateRow(*sgVoucherDetail, oqcol::TimeLimit, rkdcol::PartNumber); row >= 0) {
        // One row is reported per attempt, so with several bad dates the user meets the next one
        // on the next save.
        RefuseDateRow(*this, QStringLiteral("TimeLimitInvalid"), row);
        return TCommandResult::Aborted;
    }
    return TBaseVoucherForm::Action_SaveExecute();
}

// --- printing -------------------------------------------------------------------------------

void TFrmOutReq::DefineReportFields(QStringList& AList) {
    TBaseVoucherForm::DefineReportFields(AList);
    // The lists are told apart by address, not by content: just the list of the first data set
    // gets the two head fields, while the base has already handled whichever list came in.
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    // The caption is read from the label itself, found by the object name given in
    // CreateHeadPanels. Changing the name in one place alone would leave the report caption empty.
    const auto* date = findChild<QLabel*>(QStringLiteral("Label12"));
    // The spelling is the one templates use.
    AList << QStringLiteral("DeaprtmentName=%1").arg(GetLangString(QStringLiteral("bm")));
    AList << QStringLiteral("OutReqDate=%1").arg(date ? date->text() : QString());
}

// The base answers first, and the fields below then replace its value. The department can be asked
// for by two names, and both give the title shown in the box.
void TFrmOutReq::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TBaseVoucherForm::frxReport1GetValue(VarName, Value);
    if (ReportFieldIs(VarName, QStringLiteral("OutReqDept")) || ReportFieldIs(VarName, QStringLiteral("DeaprtmentName")))
        Value = edtDept->text();
    else if (ReportFieldIs(VarName, QStringLiteral("OutReqDate")))
        Value = CombineDateTime(dtpOutReqDate->dateTime(), QDateTime(QDate(1899, 12, 30), dtpOutReqTime->time()));
}

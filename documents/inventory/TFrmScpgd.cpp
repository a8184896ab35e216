/*
 * Edits, shows, saves and prints a job assignment: goods lines that may refer to a production
 * order, with dates, a worker and hours. The goods part of a line is calculated by the functions
 * shared with stock-in documents, so RowCells copies a grid row into the stock-in column layout
 * and SetRowCells writes the result back. ShowVoucher fills the form from Records.scpgd; on
 * saving, the dates are checked first, then FormToRecord reads the form into a record, works out
 * the wages, and the record goes to storage. The worker list depends on the chosen department and
 * is dropped when that changes.
 */
#include "documents/inventory/TFrmScpgd.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/AmountWords.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/ProductionEditing.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditing.h"
#include "documents/inventory/StockEditorParts.h"
#include "documents/inventory/StockLine.h"
#include "documents/inventory/StockReport.h"
#include "foundation/common/DateGuid.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

namespace tfrm_scpgd {

// Passed as a callback to the shared line functions. Without a part number or a data module it
// gives an empty text and looks nothing up.
QString QtyDesc(const QString& APartNumber, double AQty) {
    return APartNumber.isEmpty() || !DM ? QString() : GetQtyDesc(*DM, APartNumber, AQty);
}

// The job assignment's column of a stock-in column (-1 for the stock-in's own columns 17 to
// 21): the goods columns stand where they stand in the stock-in, memo, line totals and the
// five additional columns four further on.
int JobCol(int ARkdCol) {
    // With stock-in columns 17 to 21 left out and the rest moved by four, column 16 stays 16, 17
    // gives -1 and the memo goes from 22 to 26. Callers must test for -1 before they touch the
    // grid.
    if (ARkdCol <= rkdcol::Amount) return ARkdCol;
    if (ARkdCol < rkdcol::Memo) return -1;
    return ARkdCol + static_cast<int>(pgdcol::Memo) - static_cast<int>(rkdcol::Memo);
}

// Hours are shown and stored with one decimal.
QString Hours(double AHours) { return FormatFloatN(AHours, 1); }

// The number cells: quantity, processing price, amount and the two hours.
const std::initializer_list<int> kNumberCols = {rkdcol::Quantity, rkdcol::UnitPrice, rkdcol::Amount, pgdcol::ManHours,
                                                pgdcol::ManExtraHours};

} // namespace tfrm_scpgd

// The order matters: the head panels create edtDept before its handler is attached, and the grid
// has its columns before the date editor is bound to two of them. SetEditing(false) comes last, so
// that it also places the date editor.
TFrmScpgd::TFrmScpgd(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TBaseVoucherForm(vtSCPGD, ACMD, AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("生产派工单"));
    PanelTitle->setText(QStringLiteral("生产派工单"));
    CreateHeadPanels();
    CreateTitleButtons();

    // Set before the columns are applied, because ColumnTitles looks the titles up under this
    // identifier.
    sgVoucherDetail->SGColumnCommaTextIdent = QStringLiteral("scpgdcolumn");
    // No price right applies to this grid.
    ApplyStockColumns(*sgVoucherDetail, JobAssignmentColumns(),
                      ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, pgdcol::Count), false, false);
    sgVoucherDetail->SetRowCount(2);
    InitTotalGrid();
    FDateEditor = NewGridDateColumns(sgVoucherDetail, {pgdcol::StartDate, pgdcol::EndDate},
                                     [this] { return GridEditing(); }, QStringLiteral("dtpDate"));
    sgVoucherDetail->OnPicklistDropdown = [this](QObject*, int c, int r, QStringList& list) {
        RunCommand([&] { sgVoucherDetailPicklistDropdown(c, r, list); });
    };
    edtDept->OnSetValue = [this](QObject*) { edtDeptSetValue(); };
    SetEditing(false);
}

TFrmScpgd::~TFrmScpgd() = default;

void TFrmScpgd::CreateHeadPanels() {
    AddHeadPanel(QStringLiteral("Panel13"), QStringLiteral("Label12"), QStringLiteral("派工日期"),
                 NewDateTimeBox(dtpAssignDate, dtpAssignTime, QStringLiteral("dtpAssignDate"),
                                QStringLiteral("dtpAssignTime")));
    edtDept = new TSelectorEdit;
    edtDept->setObjectName(QStringLiteral("edtDept"));
    AddHeadPanel(QStringLiteral("Panel6"), QStringLiteral("Label10"), QStringLiteral("生产部门"), edtDept);
    edtsclx = new TSelectorEdit;
    edtsclx->setObjectName(QStringLiteral("edtsclx"));
    AddHeadPanel(QStringLiteral("Panel5"), QStringLiteral("Label8"), QStringLiteral("生产类型"), edtsclx);
    // Panel2 and then the reserved panels are sent to the end one by one, so they follow the
    // panels added above and the reserved ones keep their order.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());
}

// A row that names a production order is not editable. Rows generated by
// TFrmPROD::Action_JASplitExecute fall under this once their MO cell is written, which happens
// there only after DriveNewLine has entered part number, quantity and price.
bool TFrmScpgd::IsRowEditable(int ARow) { return sgVoucherDetail->Cells(pgdcol::MO, ARow).trimmed().isEmpty(); }

void TFrmScpgd::SetEditing(bool AEditing) {
    TBaseVoucherForm::SetEditing(AEditing);
    // The editor does not exist until the constructor has made it, hence the test.
    if (FDateEditor) FDateEditor->Place();
}

// Gives the row as a list indexed by rkdcol, with empty texts where the job assignment has no such
// column. The production order, date, worker and hour cells are not in it.
QStringList TFrmScpgd::RowCells(int ARow) const {
    QStringList cells;
    for (int c = 0; c < rkdcol::Count; ++c) {
        const int col = tfrm_scpgd::JobCol(c);
        cells << (col < 0 ? QString() : sgVoucherDetail->Cells(col, ARow));
    }
    return cells;
}

// The reverse of RowCells: entries without a job column are dropped, and a cell is written only if
// its text differs. A list shorter than rkdcol::Count leaves the remaining cells as they are.
void TFrmScpgd::SetRowCells(int ARow, const QStringList& ACells) {
    for (int c = 0; c < rkdcol::Count && c < ACells.size(); ++c) {
        const int col = tfrm_scpgd::JobCol(c);
        if (col >= 0 && sgVoucherDetail->Cells(col, ARow) != ACells[c]) sgVoucherDetail->SetCells(col, ARow, ACells[c]);
    }
}

// Runs when the cursor moves from one cell to another. Until the base call iCol and iRow are taken
// as the cell being left, which is checked, formatted and calculated; after it they are taken as
// the cell entered.
void TFrmScpgd::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    if (!GridEditing()) return;
    // A number cell left with no number in it keeps the cursor, its text untouched.
    if (RefuseNumberCell(*this, tfrm_scpgd::kNumberCols)) {
        CanSelect = false;
        return;
    }
    const int col = iCol, row = iRow;
    // Hours take no part in the line calculation, so they are only reformatted, and text that
    // gives no number becomes 0. The row is range-checked before it is written. For other cells
    // LeaveStockCell gets -1 right of the amount, since job and stock-in column numbers no longer
    // agree there.
    if (col == pgdcol::ManHours || col == pgdcol::ManExtraHours) {
        // Hours are rewritten with one decimal whenever their cell is left.
        if (row >= sgVoucherDetail->FixedRows() && row < sgVoucherDetail->RowCount())
            sgVoucherDetail->SetCells(col, row, tfrm_scpgd::Hours(StringToFloatDefSkipping(sgVoucherDetail->Cells(col, row), 0)));
    } else if (LeaveStockCell(*this, col <= rkdcol::Amount ? col : -1) &&
               (col == rkdcol::Quantity || col == rkdcol::UnitPrice || col == rkdcol::Amount)) {
        // A change of quantity, price or amount affects the other cells of the line, so the whole
        // row goes through the shared calculation and back.
        QStringList cells = RowCells(row);
        StockLineCellChanged(cells, col, tfrm_scpgd::QtyDesc);
        SetRowCells(row, cells);
    }
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    // The number cell just entered is rewritten through StringFloatSkipping for typing; leaving an
    // hours cell brings back its one-decimal form.
    if (CanSelect && (iCol == rkdcol::Quantity || iCol == rkdcol::UnitPrice || iCol == rkdcol::Amount ||
                      iCol == pgdcol::ManHours || iCol == pgdcol::ManExtraHours))
        sgVoucherDetail->SetCells(iCol, iRow, StringFloatSkipping(sgVoucherDetail->Cells(iCol, iRow)));
}

void TFrmScpgd::sgVoucherDetailKeyPress(QChar& Key) {
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    FilterNumberKey(*this, Key, tfrm_scpgd::kNumberCols);
}

// Fills the worker list when it is first opened for a department and reuses it afterwards. Without
// a department the list is cleared if it was read for another one, and nothing is read. A
// department whose list came back empty is read again at the next opening.
void TFrmScpgd::sgVoucherDetailPicklistDropdown(int ACol, int, QStringList& APickList) {
    if (ACol != pgdcol::ProdEE) return;
    const QString dept = edtDept->KeyText();
    // The list belongs to the department it was read for.
    if (dept != FWorkerDept) APickList.clear();
    if (!APickList.isEmpty() || dept.isEmpty()) return;
    GetEmployeeList(*DM, APickList, dept, TFilter::fFilter);
    FWorkerDept = dept;
}

// The list and the department it was read for are forgotten together, so the next opening reads
// the new department's workers. Workers already entered in lines stay.
void TFrmScpgd::edtDeptSetValue() {
    sgVoucherDetail->Columns()->Items(pgdcol::ProdEE)->SetPickList({});
    FWorkerDept.clear();
}

// Fills the line from the goods record once a part number is accepted; otherwise nothing here
// changes the row. The row is remembered first, so that later steps write to the line the number
// was entered in.
void TFrmScpgd::PartNumberEntered() {
    const int row = iRow;
    RecWZ goods;
    if (!EnteredGoods(*this, goods)) return;
    QStringList cells = RowCells(row);
    FillStockLineFromGoods(cells, goods, tfrm_scpgd::QtyDesc);
    // The processing price replaces the price the shared fill may have set. The line is then
    // calculated as if that price had been typed, so this must come before the recalculation.
    cells[rkdcol::UnitPrice] = FormatPrice(goods.ProcessingPrice);
    StockLineCellChanged(cells, rkdcol::UnitPrice, tfrm_scpgd::QtyDesc);
    SetRowCells(row, cells);
    // Filling the last row adds an empty one for the next line; numbering and totals follow, so
    // that they take in the final set of rows.
    if (row == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
    RenumberRows();
    CalcTotals();
    TBaseVoucherForm::PartNumberEntered();
}

// In browse mode, opens single stored cells for editing: additional columns from Reserved5 on and
// the two dates. The field name comes from the distance to Reserved0, so the column seven further
// on is stored as Reserved7, the same numbering ShowVoucher and FormToRecord use.
void TFrmScpgd::sgVoucherDetailDblClick() {
    TBaseVoucherForm::sgVoucherDetailDblClick();
    if (nowStatus != TEditStatus::desBrow) return;
    const int col = sgVoucherDetail->Col(), row = sgVoucherDetail->Row();
    if (col >= pgdcol::Reserved5 && col < pgdcol::Count)
        EditStoredCell(*this, col, row, QStringLiteral("Reserved%1").arg(col - pgdcol::Reserved0), false);
    else if (col == pgdcol::StartDate)
        EditStoredCell(*this, col, row, QStringLiteral("StartDate"), true);
    else if (col == pgdcol::EndDate)
        EditStoredCell(*this, col, row, QStringLiteral("EndDate"), true);
}

void TFrmScpgd::ShowVoucher() {
    const RecSCPGDHZ& h = Records.scpgd.SCPGDHZ;
    const std::vector<RecSCPGD>& lines = Records.scpgd.SCPGDS;
    EdtDjbh->setText(h.VoucherNo);
    ShowDateTime(h.AssignDate, dtpAssignDate, dtpAssignTime);
    edtDept->setText(GetDeptTitl(*DM, h.PRODDept));
    edtsclx->setText(h.WayOfProduction);
    ShowBaseHead(*this, h);
    // The totals shown are those stored in the head; they are not added up from the lines here.
    sgTotal->SetCells(rkdcol::Quantity, 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(rkdcol::Amount, 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(pgdcol::InQuantity, 0, FormatQty(h.TotalInQty));
    sgTotal->SetCells(pgdcol::InAmount, 0, FormatQty(h.TotalInAmount));
    sgTotal->SetCells(pgdcol::ManHours, 0, tfrm_scpgd::Hours(h.TotalManHours));
    sgTotal->SetCells(pgdcol::ManExtraHours, 0, tfrm_scpgd::Hours(h.TotalManExtraHours));

    // The list starts empty and SetStoredGoodsCells gives it its cells, so it must run before the
    // indexed assignments. They then put the stored line values in place, and SetRowCells moves
    // them to the job columns.
    ShowStockRows(*this, static_cast<int>(lines.size()), [&](int row, int i) {
        const RecSCPGD& l = lines[static_cast<std::size_t>(i)];
        QStringList c;
        SetStoredGoodsCells(c, l);
        c[rkdcol::NO] = QString::number(l.No);
        c[rkdcol::PartNumber] = l.PartNumber;
        c[rkdcol::Quantity] = FormatQty(l.Quantity);
        c[rkdcol::UnitPrice] = FormatPrice(l.UnitPrice);
        c[rkdcol::Amount] = FormatAmount(l.Amount);
        c[rkdcol::Memo] = l.Memo;
        for (int k = 0; k < 5; ++k) c[rkdcol::Reserved0 + k] = l.Reserved[static_cast<std::size_t>(k)];
        SetRowCells(row, c);
        // Writes the columns outside the stock-in layout and skips empty texts. The order line
        // number is blanked when the line names no production order, so that no stray 0 appears.
        const auto set = [this, row](int ACol, const QString& AText) {
            if (!AText.isEmpty()) sgVoucherDetail->SetCells(ACol, row, AText);
        };
        set(pgdcol::MO, l.MO_VoucherNo);
        set(pgdcol::MO_NO, l.MO_VoucherNo.isEmpty() ? QString() : QString::number(l.MO_NO));
        set(pgdcol::StartDate, l.StartDate);
        set(pgdcol::EndDate, l.EndDate);
        set(pgdcol::InQuantity, FormatQty(l.InQuantity));
        set(pgdcol::InAmount, FormatQty(l.InAmount));
        set(pgdcol::ProdEE, l.ProdEE.isEmpty() ? QString() : GetEmployeeTitl(*DM, l.ProdEE));
        set(pgdcol::ManHours, tfrm_scpgd::Hours(l.ManHours));
        set(pgdcol::ManExtraHours, tfrm_scpgd::Hours(l.ManExtraHours));
        // Additional fields 0 to 4 went in through the stock-in layout above; 5 to 29 exist only
        // in this grid and are written directly.
        for (int k = 5; k < 30; ++k) set(pgdcol::Reserved0 + k, l.Reserved[static_cast<std::size_t>(k)]);
    });
    TBaseVoucherForm::ShowVoucher();
}

// Reads head, totals and every row below the fixed ones into the record; no row is filtered out
// here, even one without a part number. InQuantity and InAmount, like their head totals, are set
// to 0 and not read from the grid.
void TFrmScpgd::FormToRecord(ASCPGD& AASCPGD) {
    RecSCPGDHZ& h = AASCPGD.SCPGDHZ;
    const QString no = EdtDjbh->text().trimmed();
    h.VoucherNo = no;
    h.AssignDate = DateTimeToStr(QDateTime(dtpAssignDate->date(), dtpAssignTime->time()), FixedFormatSettings);
    h.PRODDept = edtDept->KeyText();
    h.WayOfProduction = edtsclx->text();
    h.TotalQuantity = sgTotal->GetFloatValue(rkdcol::Quantity, 0);
    h.TotalAmount = sgTotal->GetFloatValue(rkdcol::Amount, 0);
    h.TotalInQty = 0;
    h.TotalInAmount = 0;
    h.TotalManHours = sgTotal->GetFloatValue(pgdcol::ManHours, 0);
    h.TotalManExtraHours = sgTotal->GetFloatValue(pgdcol::ManExtraHours, 0);
    // The wage totals have no cell on the form. They start at 0 because the loop below adds each
    // line's wages to them.
    h.TotalRegularWage = 0;
    h.TotalOverTimeWage = 0;
    h._Operator = LbOperator->text();
    h.KAName = lbKAName->text();
    h.OperatDate = LbOpDate->text();
    h.Memo = EdtBZ->toPlainText();
    for (int i = 0; i < 5; ++i) h.Reserved[static_cast<std::size_t>(i)] = edtReserved[i]->text();

    AASCPGD.SCPGDS.clear();
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        const auto cell = [this, r](int c) { return sgVoucherDetail->Cells(c, r); };
        const auto number = [this, r](int c) { return sgVoucherDetail->GetFloatValue(c, r); };
        RecSCPGD l;
        l.VoucherNo = no;
        QString noText = cell(rkdcol::NO);
        // A leading asterisk is not part of the number: "*3" is stored as 3. Text that is still no
        // number gives 0.
        if (noText.startsWith(QLatin1Char('*'))) noText.remove(0, 1);
        l.No = noText.trimmed().toInt();
        l.MO_VoucherNo = cell(pgdcol::MO).trimmed();
        l.MO_NO = static_cast<int>(StringToFloatDefSkipping(cell(pgdcol::MO_NO), 0));
        l.PartNumber = cell(rkdcol::PartNumber).trimmed();
        l.Quantity = number(rkdcol::Quantity);
        l.QtyDesc = cell(rkdcol::QtyDesc);
        l.UnitPrice = number(rkdcol::UnitPrice);
        l.Amount = number(rkdcol::Amount);
        l.StartDate = cell(pgdcol::StartDate);
        l.EndDate = cell(pgdcol::EndDate);
        l.InQuantity = 0;
        l.InAmount = 0;
        const QString worker = cell(pgdcol::ProdEE).trimmed();
        // The cell holds code and title joined by " - ", and only the code is stored: "12 - Name"
        // gives "12". Text without the separator is kept whole.
        l.ProdEE = worker.isEmpty() ? QString() : worker.split(QStringLiteral(" - ")).front().trimmed();
        l.ManHours = StringToFloatDefSkipping(cell(pgdcol::ManHours), 0);
        l.ManExtraHours = StringToFloatDefSkipping(cell(pgdcol::ManExtraHours), 0);
        l.Memo = cell(pgdcol::Memo);
        for (int k = 0; k < 30; ++k) l.Reserved[static_cast<std::size_t>(k)] = cell(pgdcol::Reserved0 + k);
        // The wages at the worker's rates as the person records hold them now; a line without
        // a worker earns none.
        const RecPerson person = l.ProdEE.isEmpty() ? RecPerson() : GetEmployee(*DM, l.ProdEE);
        l.RegularHourWage = person.RegularHourWage;
        // For example, 8 hours at a rate of 20 give 160, and 1.5 extra hours at 30 give 45; the
        // head totals grow by the same amounts. The rates are stored with the line, beside the
        // wages worked out from them.
        l.RegularWage = l.ManHours * l.RegularHourWage;
        l.OverTimeHourWage = person.OverTimeHourWage;
        l.OverTimeWage = l.ManExtraHours * l.OverTimeHourWage;
        h.TotalRegularWage += l.RegularWage;
        h.TotalOverTimeWage += l.OverTimeWage;
        AASCPGD.SCPGDS.push_back(std::move(l));
    }
}

// Checks the start dates of all rows, then the end dates. The first one that is invalid is
// reported with its row and stops the command before the base form begins to save.
TCommandResult TFrmScpgd::Action_SaveExecute() {
    for (const int col : {pgdcol::StartDate, pgdcol::EndDate})
        if (const int row = FirstInvalidDateRow(*sgVoucherDetail, col, rkdcol::PartNumber); row >= 0) {
            RefuseDateRow(*this, QStringLiteral("StoredDateInvalid"), row);
            return TCommandResult::Aborted;
        }
    return TBaseVoucherForm::Action_SaveExecute();
}

// Supplies the shared save routine with what is special to this document: how to fill the record,
// how to store it and where its number stands.
bool TFrmScpgd::SaveVoucher() {
    return SaveVoucherRecord(
        *this, Records.scpgd, [this](ASCPGD& ADoc) { FormToRecord(ADoc); },
        [this](const ASCPGD& ADoc, bool AFailIfExists, QString& AError) {
            return Storage().SaveSCPGD(ADoc, AFailIfExists, AError);
        },
        [](const ASCPGD& ADoc) { return ADoc.SCPGDHZ.VoucherNo; });
}

// --- printing -------------------------------------------------------------------------------

void TFrmScpgd::DefineReportFields(QStringList& AList) {
    // As in the production order, only the Aliases list of frxUserDataSet1, recognised by address,
    // gets the extra fields. The spelling DeaprtmentName must stay the same here and in
    // frxReport1GetValue, or the field is no longer matched.
    TBaseVoucherForm::DefineReportFields(AList);
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add("AssignDate", LabelCaption(this, "Label12"));
    add("PRODType", LabelCaption(this, "Label8"));
    add("RMBDX", GetLangString(QStringLiteral("DXJE")));
}

// Replaces the base answer for this document's own names and leaves it for others. The amount in
// words comes from the total grid and is masked when the user's HidePrice is set.
void TFrmScpgd::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TBaseVoucherForm::frxReport1GetValue(VarName, Value);
    const auto is = [&](const char* AField) { return ReportFieldIs(VarName, QLatin1String(AField)); };
    if (is("DeaprtmentName") || is("PRODDept"))
        Value = edtDept->text();
    else if (is("AssignDate"))
        Value = CombineDateTime(dtpAssignDate->dateTime(), QDateTime(QDate(1899, 12, 30), dtpAssignTime->time()));
    else if (is("PRODType") || is("WayOfProduction"))
        Value = edtsclx->text();
    else if (is("RMBDX"))
        Value = CurrentUser.HidePrice ? QStringLiteral("***")
                                      : AmountInInterfaceWords(sgTotal->GetFloatValue(rkdcol::Amount, 0));
}

/*
 * Edits a requisition in a grid laid out partly like a stock-in's, so the shared stock helpers get
 * PRCol to translate their column numbers. ShowVoucher copies Records.cgsqd into the controls, and
 * FormToRecord goes the other way when SaveVoucher asks for it. While editing, leaving a cell runs
 * the checks and look-ups of sgVoucherDetailSelectCell, and an entered part number fills the rest
 * of its row in PartNumberEntered. Codes are what the record keeps; names beside them are looked
 * up for display.
 */
#include "documents/purchase/TFrmPR.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/VoucherActions.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditing.h"
#include "documents/inventory/StockEditorParts.h"
#include "documents/inventory/StockLine.h"
#include "documents/inventory/StockReport.h"
#include "documents/purchase/PurchaseFromSources.h"
#include "documents/trade/TradeReportValues.h"
#include "foundation/common/DateGuid.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "masterdata/PickerRoutines.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QToolButton>

namespace {

using P = TColPrecision;
using B = TColButton;
constexpr TAlignment L = taLeftJustify, R = taRightJustify, C = taCenter;

// The 60 line columns; the spare texts 25 to 59 are plain left-aligned cells.
const std::vector<TStockColumn>& PRColumns() {
    // Built on first use and shared afterwards. The position of an entry is its column number and
    // has to agree with prcol: 25 named columns, 0 to 24, then 35 without a field name, which
    // together make prcol::Count, 60.
    static const std::vector<TStockColumn> columns = [] {
        std::vector<TStockColumn> c = {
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
            {"InCharge", false, false, B::PickList, L, P::None},
            {"TimeLimit", false, false, B::None, L, P::None},
            {"SupplierNO", false, false, B::Ellipsis, L, P::None},
            {"SupplierName", true, false, B::None, L, P::None},
            {"QOH", true, false, B::None, R, P::Qty},
            {"Memo", false, false, B::PickList, L, P::None},
            {"TCSize", true, false, B::None, R, P::Size},
            {"TBSize", true, false, B::None, R, P::Size},
            {"TGrossWeight", true, false, B::None, R, P::Weight},
            {"TNetWeight", true, false, B::None, R, P::Weight},
        };
        for (int k = 0; k < 35; ++k) c.push_back({"", false, false, B::None, L, P::None});
        return c;
    }();
    return columns;
}

// The requisition's column of a stock-in column: the goods and quantity columns are the
// stock-in's own places, then the stock figure, memo, line totals and the first five spare
// texts; it has no price, amount or source columns.
int PRCol(int ABase) {
    if (ABase >= rkdcol::NO && ABase <= rkdcol::QtyDesc) return ABase;
    switch (ABase) {
    case rkdcol::QOH: return prcol::QOH;
    case rkdcol::Memo: return prcol::Memo;
    default: break;
    }
    // The block keeps its inner order, so an offset is enough: rkdcol::TCSize + 2 gives 21 + 2 =
    // 23, the requisition's TGrossWeight.
    if (ABase >= rkdcol::TCSize && ABase <= rkdcol::TNetWeight) return prcol::TCSize + ABase - rkdcol::TCSize;
    if (ABase >= rkdcol::Reserved0 && ABase < rkdcol::Count) return prcol::Reserved0 + ABase - rkdcol::Reserved0;
    // -1 means that the requisition has no counterpart; it must not be used as a grid column.
    return -1;
}

// The working number of an employee title ("number - name - department").
QString WorkingNumber(const QString& ATitle) { return ATitle.section(QStringLiteral(" - "), 0, 0).trimmed(); }

} // namespace

TFrmPR::TFrmPR(CMD ACMD, const QString& AVoucherNO, QWidget* parent) : TBaseVoucherForm(vtCGSQD, ACMD, AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("采购申请单编制"));
    PanelTitle->setText(QStringLiteral("采购申请单"));
    CreateHeadPanels();

    sgVoucherDetail->SGColumnCommaTextIdent = QStringLiteral("cgsqdcolumn");
    const std::vector<TStockColumn>& columns = PRColumns();
    ApplyStockColumns(*sgVoucherDetail, columns,
                      ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, static_cast<int>(columns.size())), false,
                      false);
    // Columns that have no field name after ApplyStockColumns get theirs from the table. The spare
    // columns have an empty name there too and are left as they are.
    for (int i = 0; i < prcol::Count; ++i)
        if (sgVoucherDetail->Columns()->Items(i)->FieldName().isEmpty() && *columns[static_cast<std::size_t>(i)].Field)
            sgVoucherDetail->Columns()->Items(i)->SetFieldName(QLatin1String(columns[static_cast<std::size_t>(i)].Field));
    sgVoucherDetail->SetRowCount(2);
    // The person in charge is chosen among the employees of readable departments.
    QStringList employees;
    GetEmployeeList(*DM, employees, QString(), TFilter::fFilter);
    sgVoucherDetail->Columns()->Items(prcol::InCharge)->SetPickList(employees);
    InitTotalGrid();

    // The required date is chosen in a date control over its cell.
    FDateEditor = NewGridDateColumn(sgVoucherDetail, prcol::TimeLimit, [this] { return GridEditing(); });
    FDateEditor->Editor()->setObjectName(QStringLiteral("dtpLimitDate"));
    // The supplier column's button opens the supplier picker.
    auto click = std::move(sgVoucherDetail->OnEditButtonClick);
    // The handler installed before is kept and called first, so the buttons of the other columns
    // go on working. The supplier picker is added behind it and opens only outside the browse
    // state.
    sgVoucherDetail->OnEditButtonClick = [this, click](QObject* ASender) {
        if (click) click(ASender);
        if (nowStatus != TEditStatus::desBrow && sgVoucherDetail->Col() == prcol::SupplierNO)
            RunCommand([this] { PickLineSupplier(); });
    };
    btnBOMSplit->show();
    Action_BOMSO = new QAction(QStringLiteral("销售订单应用BOM"), this);
    Action_BOMSO->setObjectName(QStringLiteral("Action_BOMSO"));
    Action_BOMSO->setToolTip(Action_BOMSO->text());
    Action_BOMSO->setEnabled(false);
    connect(Action_BOMSO, &QAction::triggered, this, [this] { RunCommand([this] { Action_BOMSOExecute(); }); });
    btnBOMSO = NewTitleButton(PanelHelp, "btnBOMSO", Action_BOMSO);
    // Called last, when the grid, the date control and the action exist, because the override also
    // places the date control.
    SetEditing(false);
}

TFrmPR::~TFrmPR() = default;

void TFrmPR::UpdateEditorActions() {
    // The null test covers a call made before the constructor has created the action. The two
    // states are the same ones in which FillFromSalesOrderBOM agrees to work.
    if (Action_BOMSO) Action_BOMSO->setEnabled(nowStatus == TEditStatus::desEdit || nowStatus == TEditStatus::desAdd);
}

// Posted sales orders with something left to deliver, not closed; the last row of a part
// grows, the sales order is not stamped and no row is dropped.
void TFrmPR::Action_BOMSOExecute() { FillFromSalesOrderBOM(*this, {3, false, false}); }

// New panels are appended in the order of these calls. The base's panels are then sent to the end
// one after another, so the order of the SetControlIndex calls is the order in which they appear.
void TFrmPR::CreateHeadPanels() {
    edtEE = NewHeadSelector("edtEE");
    AddHeadPanel(QStringLiteral("PanelEE"), QStringLiteral("Label4"), QStringLiteral("申请人"), edtEE);
    AddHeadPanel(QStringLiteral("PanelPRDate"), QStringLiteral("Label12"), QStringLiteral("申请日期"),
                 NewDateTimeBox(dtpPRDate, dtpPRTime, QStringLiteral("dtpPRDate"), QStringLiteral("dtpPRTime")));
    edtsqlx = NewHeadSelector("edtsqlx");
    AddHeadPanel(QStringLiteral("PanelPrType"), QStringLiteral("lbPrType"), QStringLiteral("申请方式"), edtsqlx);
    // Then the spare texts 2 to 5, the memo and the first spare text.
    for (int i = 1; i < 5; ++i) PanelHead->SetControlIndex(PanelReserved[i], PanelHead->ControlCount());
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    PanelHead->SetControlIndex(PanelReserved[0], PanelHead->ControlCount());
}

// Rows are exchanged in the stock-in's column order, so indexes into the list are rkdcol numbers,
// not prcol ones. SetRowCells expects the same order.
QStringList TFrmPR::RowCells(int ARow) const { return StockRowCells(*sgVoucherDetail, PRCol, ARow); }

void TFrmPR::SetRowCells(int ARow, const QStringList& ACells) { SetStockRowCells(*sgVoucherDetail, PRCol, ARow, ACells); }

QString TFrmPR::StockOnHand(const QString& APartNumber) const {
    return FormatQty(GetDocQOH(*DM, APartNumber, QString(), QString(), QString()));
}

void TFrmPR::SetEditing(bool AEditing) {
    TBaseVoucherForm::SetEditing(AEditing);
    // Placed again after the base has switched the state, since the control was given GridEditing
    // as its condition.
    if (FDateEditor) FDateEditor->Place();
}

void TFrmPR::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    // Outside editing the cursor moves freely: nothing is checked or looked up, and the base is
    // not called.
    if (!GridEditing()) return;
    // A quantity left with no number in it keeps the cursor, its text untouched.
    if (RefuseStockNumber(*this, PRCol)) {
        CanSelect = false;
        return;
    }
    // iCol and iRow still name the cell being left, while ACol and ARow name the one being
    // entered. They are copied before the calls below run.
    const int col = iCol, row = iRow;
    // The goods and quantity columns follow the stock-in's rules; the supplier code names
    // its supplier (an unknown code keeps its text and gets no name).
    if (StockCellLeft(*this, PRCol) && col == prcol::SupplierNO && row >= sgVoucherDetail->FixedRows() &&
        row < sgVoucherDetail->RowCount()) {
        const QString code = sgVoucherDetail->Cells(prcol::SupplierNO, row).trimmed();
        // The code goes back trimmed and the name follows it, so an emptied code also clears the
        // name instead of leaving the former supplier's.
        sgVoucherDetail->SetCells(prcol::SupplierNO, row, code);
        sgVoucherDetail->SetCells(prcol::SupplierName, row, code.isEmpty() ? QString() : GetSupplier(*DM, code).CropName);
    }
    // The base runs once the cell left is complete. The strip step comes last because it concerns
    // the cell entered and needs the base's decision in CanSelect.
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    StripEnteredStockNumber(*this, PRCol, CanSelect);
}

void TFrmPR::sgVoucherDetailKeyPress(QChar& Key) {
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    // The filter works on the key as the base left it, as both share the reference.
    FilterStockNumberKey(*this, PRCol, Key);
}

void TFrmPR::PickLineSupplier() {
    const int row = sgVoucherDetail->Row();
    // An edit that is never shown receives the choice, because the picker delivers its result into
    // an edit. An empty text means nothing was chosen, and the row keeps its supplier.
    QLineEdit chosen;
    PickSupplier(&chosen);
    if (chosen.text().isEmpty()) return;
    sgVoucherDetail->SetCells(prcol::SupplierNO, row, chosen.text().section(QStringLiteral(" - "), 0, 0).trimmed());
    // The name is everything after the first separator: "S01 - North - East" gives the code "S01"
    // and the name "North - East".
    sgVoucherDetail->SetCells(prcol::SupplierName, row, chosen.text().section(QStringLiteral(" - "), 1));
    // The cell under the cursor changed by the picker, not by typing.
    if (row == iRow && iCol == prcol::SupplierNO) OldCellValue = sgVoucherDetail->Cells(prcol::SupplierNO, row);
}

void TFrmPR::PartNumberEntered() {
    const int row = iRow;
    RecWZ goods;
    // When no goods come back, the method ends before the row, the totals or the base's step are
    // touched.
    if (!EnteredGoods(*this, goods)) return;
    QStringList cells = RowCells(row);
    // The quantity description is supplied by a function, so the shared routine needs no access to
    // the data module; an empty part number gets an empty text without a query.
    FillStockLineFromGoods(cells, goods, [](const QString& APart, double AQty) {
        return APart.isEmpty() ? QString() : GetQtyDesc(*DM, APart, AQty);
    });
    cells[rkdcol::QOH] = StockOnHand(goods.PartNumber);
    SetRowCells(row, cells);
    // PRCol maps no stock-in column to the supplier, so these two cells are written straight to
    // the grid. The supplier of the goods replaces whatever the row held.
    sgVoucherDetail->SetCells(prcol::SupplierNO, row, goods.SupplierNO);
    sgVoucherDetail->SetCells(prcol::SupplierName, row,
                              goods.SupplierNO.isEmpty() ? QString() : GetSupplier(*DM, goods.SupplierNO).CropName);
    // Filling the last row opens an empty one below it, so there is a line to go on with. Numbers
    // and totals are worked out afterwards, on the final set of rows.
    if (row == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
    RenumberRows();
    CalcTotals();
    TBaseVoucherForm::PartNumberEntered();
}

void TFrmPR::ShowVoucher() {
    const RecPRHZ& h = Records.cgsqd.CGSQDHZ;
    const std::vector<RecPR>& lines = Records.cgsqd.CGSQDS;
    EdtDjbh->setText(h.VoucherNo);
    ShowDateTime(h.PRDate, dtpPRDate, dtpPRTime);
    edtEE->setText(GetEmployeeTitl(*DM, h.Applicant));
    edtsqlx->setText(h.PrType);
    ShowBaseHead(*this, h);
    // The total shown is the stored one; it is not added up from the lines.
    sgTotal->SetCells(prcol::Quantity, 0, FormatQty(h.TotalQuantity));

    ShowStockRows(*this, static_cast<int>(lines.size()), [&](int row, int i) {
        const RecPR& l = lines[static_cast<std::size_t>(i)];
        QStringList c;
        // The list gets the stock-in's full width at once, so that each rkdcol index used below
        // exists. Places without a value here stay empty.
        for (int k = 0; k < rkdcol::Count; ++k) c << QString();
        SetStoredGoodsCells(c, l);
        c[rkdcol::NO] = QString::number(l.No);
        c[rkdcol::PartNumber] = l.PartNumber;
        c[rkdcol::Quantity] = FormatQty(l.Quantity);
        c[rkdcol::QOH] = StockOnHand(l.PartNumber);
        c[rkdcol::Memo] = l.Memo;
        SetRowCells(row, c);
        // These columns are written by their prcol number, as most of them lie outside the
        // stock-in's layout. An empty text is skipped and leaves its cell alone.
        const auto put = [this, row](int ACol, const QString& AText) {
            if (!AText.isEmpty()) sgVoucherDetail->SetCells(ACol, row, AText);
        };
        put(prcol::InCharge, l.InCharge);
        put(prcol::TimeLimit, l.TimeLimit);
        put(prcol::SupplierNO, l.SupplierNO);
        put(prcol::SupplierName, l.SupplierName);
        // All 35 spare texts are written here, including the first five that PRCol could also
        // reach.
        for (int k = 0; k < 35; ++k) put(prcol::Reserved0 + k, l.Reserved[static_cast<std::size_t>(k)]);
    });
    TBaseVoucherForm::ShowVoucher();
}

void TFrmPR::FormToRecord(ACGSQD& A) {
    RecPRHZ& h = A.CGSQDHZ;
    const QString no = EdtDjbh->text().trimmed();
    h.VoucherNo = no;
    h.PRDate = StoredDateTime(dtpPRDate, dtpPRTime);
    h.Applicant = KeyOf(edtEE);
    h.PrType = KeyOf(edtsqlx);
    // Taken from the totals grid as it stands, so CalcTotals must have run after the last change
    // of a quantity.
    h.TotalQuantity = sgTotal->GetFloatValue(prcol::Quantity, 0);
    h._Operator = LbOperator->text();
    h.KAName = lbKAName->text();
    h.OperatDate = LbOpDate->text();
    h.Memo = EdtBZ->toPlainText();
    for (int i = 0; i < 5; ++i) h.Reserved[static_cast<std::size_t>(i)] = edtReserved[i]->text();

    A.CGSQDS.clear();
    const TImpStringgrid& g = *sgVoucherDetail;
    // Each row below the fixed ones becomes a line, rows without a part number included; nothing
    // is filtered out here.
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        RecPR l;
        l.VoucherNo = no;
        l.No = StockRowNO(g, r);
        l.PartNumber = g.Cells(prcol::PartNumber, r).trimmed();
        l.Quantity = g.GetFloatValue(prcol::Quantity, r);
        l.QtyDesc = g.Cells(prcol::QtyDesc, r);
        // The column holds an employee code: the working number of the title chosen.
        l.InCharge = WorkingNumber(g.Cells(prcol::InCharge, r));
        l.TimeLimit = g.Cells(prcol::TimeLimit, r).trimmed();
        // Only the code goes into the record. The supplier name beside it is not copied, and
        // neither is the stock figure.
        l.SupplierNO = g.Cells(prcol::SupplierNO, r).trimmed();
        l.Memo = g.Cells(prcol::Memo, r);
        for (int k = 0; k < 35; ++k) l.Reserved[static_cast<std::size_t>(k)] = g.Cells(prcol::Reserved0 + k, r);
        A.CGSQDS.push_back(std::move(l));
    }
}

bool TFrmPR::SaveVoucher() {
    // The shared routine is given the three steps that depend on the document type: fill the
    // record, write it, and tell its number. The writer learns from AFailIfExists whether an
    // existing number must be refused, and hands its reason back in AError.
    return SaveVoucherRecord(
        *this, Records.cgsqd, [this](ACGSQD& ADoc) { FormToRecord(ADoc); },
        [this](const ACGSQD& ADoc, bool AFailIfExists, QString& AError) {
            return Storage().SaveCGSQD(ADoc, AFailIfExists, AError);
        },
        [](const ACGSQD& ADoc) { return ADoc.CGSQDHZ.VoucherNo; });
}

TCommandResult TFrmPR::Action_SaveExecute() {
    // The writer stores the required date as it stands: text that is no date is refused here,
    // by its line, before the server sees it.
    if (const int row = FirstInvalidDateRow(*sgVoucherDetail, prcol::TimeLimit, prcol::PartNumber); row >= 0) {
        RefuseDateRow(*this, QStringLiteral("TimeLimitInvalid"), row);
        return TCommandResult::Aborted;
    }
    // Reached only with a negative row, which means that no line has a bad date.
    return TBaseVoucherForm::Action_SaveExecute();
}

// --- printing -------------------------------------------------------------------------------

void TFrmPR::DefineReportFields(QStringList& AList) {
    TBaseVoucherForm::DefineReportFields(AList);
    // Compared by address: only the head data set's own list takes these names, and a copy with
    // the same contents would not.
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    // The name before the equals sign has to match a rule in frxReport1GetValue, which supplies
    // the value; the text after it is the caption.
    AList << QStringLiteral("Applicant=%1").arg(LabelCaption(this, "Label4"));
    AList << QStringLiteral("EmployeeName=%1").arg(GetLangString(QStringLiteral("yg")));
    // The spelling is the one templates use.
    AList << QStringLiteral("DeaprtmentName=%1").arg(GetLangString(QStringLiteral("bm")));
    AList << QStringLiteral("PRDate=%1").arg(LabelCaption(this, "Label12"));
}

void TFrmPR::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TBaseVoucherForm::frxReport1GetValue(VarName, Value);
    // An applicant's title reads "number - name - department" and its items count from 0, so item
    // 1 is the name and item 2 the department. The rules are functions, so an edit is read only
    // when its rule is called.
    const std::vector<TTradeReportRule> rules = {
        {"Applicant", [this] { return QVariant(edtEE->text()); }},
        {"EmployeeName", [this] { return QVariant(TitleItem(edtEE->text(), 1)); }},
        {"DeaprtmentName", [this] { return QVariant(TitleItem(edtEE->text(), 2)); }},
        {"PRDate",
         [this] {
             // A time edit has no day of its own, so its time is put on 1899-12-30, day zero of
             // OLE automation dates.
             return QVariant(CombineDateTime(dtpPRDate->dateTime(), QDateTime(QDate(1899, 12, 30), dtpPRTime->time())));
         }},
    };
    AnswerTradeReportValue(PrintState().frxUserDataSet1.Aliases, VarName, rules, Value);
}

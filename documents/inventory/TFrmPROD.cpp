/*
 * Lets a user write a production order and start further documents from it. ShowVoucher carries
 * Records.scdhd into the head controls and the grid, and FormToRecord gathers them again for
 * SaveVoucher. While the order is edited, the grid events recalculate a row when a number cell is
 * left and fill it when a part number is entered; in the browse mode a double click can instead
 * change single stored cells. The title buttons work through actions whose enabled state follows
 * nowStatus. Shared columns use rkdcol numbers, the order's own use scdcol.
 */
#include "documents/inventory/TFrmPROD.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMTitles.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/VoucherActions.h"
#include "documents/framework/VoucherOpener.h"
#include "documents/inventory/ProductionEditing.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditing.h"
#include "documents/inventory/StockEditorParts.h"
#include "documents/inventory/StockLine.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TGridDateEditor.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QToolButton>

namespace tfrm_prod {

// The stock line helpers call this for the quantity description. It answers with an empty text
// when there is no part number or no data module to ask.
QString QtyDesc(const QString& APartNumber, double AQty) {
    return APartNumber.isEmpty() || !DM ? QString() : GetQtyDesc(*DM, APartNumber, AQty);
}

// The number cells: quantity, processing price and amount.
const std::initializer_list<int> kNumberCols = {rkdcol::Quantity, rkdcol::UnitPrice, rkdcol::Amount};

} // namespace tfrm_prod

// The head controls, actions and date control are all made before SetEditing(false), so that the
// first change of state finds them in place.
TFrmPROD::TFrmPROD(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TBaseVoucherForm(vtSCDHD, ACMD, AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("生产订单编制"));
    PanelTitle->setText(QStringLiteral("生产订单"));
    CreateHeadPanels();
    CreateTitleButtons();

    // Set before the columns are applied, because ColumnTitles looks the titles up by this
    // identifier.
    sgVoucherDetail->SGColumnCommaTextIdent = QStringLiteral("scdhdcolumn");
    // No price right applies to this grid: prices and amounts are shown and editable for all.
    ApplyStockColumns(*sgVoucherDetail, ProductionOrderColumns(),
                      ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, scdcol::Count), false, false);
    sgVoucherDetail->SetRowCount(2);
    InitTotalGrid();
    // One date control serves both the due date and the start date column.
    FDateEditor = NewGridDateColumns(sgVoucherDetail, {scdcol::TimeLimit, scdcol::StartDate},
                                     [this] { return GridEditing(); }, QStringLiteral("dtpLimitDate"));
    SetEditing(false);
}

TFrmPROD::~TFrmPROD() = default;

void TFrmPROD::CreateHeadPanels() {
    AddHeadPanel(QStringLiteral("Panel13"), QStringLiteral("Label12"), QStringLiteral("生产日期"),
                 NewDateTimeBox(dtpOrderDate, dtpOrderTime, QStringLiteral("dtpOrderDate"),
                                QStringLiteral("dtpOrderTime")));
    edtsclx = new TSelectorEdit;
    edtsclx->setObjectName(QStringLiteral("edtsclx"));
    AddHeadPanel(QStringLiteral("Panel5"), QStringLiteral("Label8"), QStringLiteral("生产类型"), edtsclx);
    edtDept = new TSelectorEdit;
    edtDept->setObjectName(QStringLiteral("edtDept"));
    AddHeadPanel(QStringLiteral("Panel6"), QStringLiteral("Label10"), QStringLiteral("生产部门"), edtDept);
    edtPDjbh = new QLineEdit;
    edtPDjbh->setObjectName(QStringLiteral("edtPDjbh"));
    btnOpenPMO = new QToolButton;
    btnOpenPMO->setObjectName(QStringLiteral("btnOpenPMO"));
    btnOpenPMO->setText(QStringLiteral("..."));
    // A click does not take the focus away from the field or cell the user is in.
    btnOpenPMO->setFocusPolicy(Qt::NoFocus);
    // The click goes through RunCommand, as the title actions do, instead of calling the handler
    // directly.
    connect(btnOpenPMO, &QToolButton::clicked, this, [this] { RunCommand([this] { btnOpenPMOClick(); }); });
    AddHeadPanel(QStringLiteral("Panel7"), QStringLiteral("lbPVoucherNo"), QStringLiteral("上级订单"), edtPDjbh,
                 btnOpenPMO);
    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    // Sent to the end one after another, the reserved panels keep their order behind Panel2.
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());
}

// The actions are made first and the buttons bound to them afterwards, so enabling or disabling an
// action carries over to its button.
void TFrmPROD::CreateTitleButtons() {
    const auto action = [this](const char* AName, const QString& ACaption) {
        return NewVoucherAction(this, AName, ACaption);
    };
    Action_MRP = action("Action_MRP", QStringLiteral("MRP运算"));
    // The arrow is optional: if the resource cannot be loaded, the action keeps its caption alone.
    if (const auto glyph = LoadResourceBitmap(QStringLiteral("ArrowDown"))) Action_MRP->setIcon(QIcon(*glyph));
    Action_MOSplit = action("Action_MOSplit", QStringLiteral("生成生产子订单"));
    Action_MoreSO = action("Action_MoreSO", QStringLiteral("引用销售订单"));
    Action_JASplit = action("Action_JASplit", QStringLiteral("生成生产派工单"));
    // Disabled from the start, like the job-assignment split below; UpdateEditorActions enables
    // each of them once the status allows it.
    Action_MoreSO->setEnabled(false);
    connect(Action_MoreSO, &QAction::triggered, this, [this] { RunCommand([this] { Action_MoreSOExecute(); }); });
    connect(Action_MRP, &QAction::triggered, this, [this] { RunCommand([this] { Action_MRPExecute(); }); });
    connect(Action_MOSplit, &QAction::triggered, this, [this] { RunCommand([this] { GenerateSubOrders(); }); });
    connect(Action_JASplit, &QAction::triggered, this, [this] { RunCommand([this] { Action_JASplitExecute(); }); });
    // One callback serves the whole menu, and the voucher type it receives decides which document
    // is generated.
    FMRP = CreateMaterialPlanningMenu(this, [this](TVoucherType AType) {
        RunCommand([this, AType] { GenerateFromMaterialPreview(AType); });
    });
    // These members point to the same objects as FMRP, so a change made through either is seen
    // through both.
    Action_MRP1 = FMRP.Action_MRP1;
    Action_MRP2 = FMRP.Action_MRP2;
    Action_MRP3 = FMRP.Action_MRP3;
    PopupMenuMRP = FMRP.PopupMenuMRP;
    const auto button = [this](const char* AName, QAction* AAction) { return NewTitleButton(PanelHelp, AName, AAction); };
    btnJobAssign = button("btnJobAssign", Action_JASplit);
    btnMorePO = button("btnMorePO", Action_MoreSO);
    btnMOSPLIT = button("btnMOSPLIT", Action_MOSplit);
    btnMRP = button("btnMRP", Action_MRP);
    // An action's icon would otherwise hide its caption, as a tool button shows the icon alone by
    // default.
    btnMRP->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Action_JASplit->setEnabled(false);
}

// The actions must exist before this runs, as they are used without a null test. The first two
// exclude each other: drawing a sales order needs an order being edited or added, the
// job-assignment split one that is merely shown.
void TFrmPROD::UpdateEditorActions() {
    Action_MoreSO->setEnabled(nowStatus == TEditStatus::desEdit || nowStatus == TEditStatus::desAdd);
    Action_JASplit->setEnabled(nowStatus == TEditStatus::desBrow);
    Action_MRP2Update();
    Action_MRP3Update();
}

void TFrmPROD::SetEditing(bool AEditing) {
    TBaseVoucherForm::SetEditing(AEditing);
    // Until the constructor has made the date control there is nothing to place. Afterwards it is
    // placed again at each change of state, once the base has made the change.
    if (FDateEditor) FDateEditor->Place();
}

// Gives the row as a list of texts by column. Changes to the list reach the grid only through
// SetRowCells.
QStringList TFrmPROD::RowCells(int ARow) const { return StockRowCells(*sgVoucherDetail, ARow, 0); }

void TFrmPROD::SetRowCells(int ARow, const QStringList& ACells) { SetStockRowCells(*sgVoucherDetail, ARow, 0, ACells); }

// The cell being left, iCol and iRow, is dealt with before the base handles the move to ACol and
// ARow. A refused number stops everything, so no row is recalculated from text that is no number.
void TFrmPROD::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    if (!GridEditing()) return;
    // A number cell left with no number in it keeps the cursor, its text untouched.
    if (RefuseNumberCell(*this, tfrm_prod::kNumberCols)) {
        CanSelect = false;
        return;
    }
    // LeaveStockCell knows the stock-in's column numbers, and from 17 on this order has columns of
    // its own. A due date cell, column 19, is therefore passed as -1, while a quantity cell is
    // passed under its own number.
    const int col = iCol, row = iRow;
    // Columns 1 to 16 are the stock-in's; the others are left as typed.
    if (LeaveStockCell(*this, col <= rkdcol::Amount ? col : -1) &&
        (col == rkdcol::Quantity || col == rkdcol::UnitPrice || col == rkdcol::Amount)) {
        // The remaining quantity of a line being entered follows its quantity.
        // (Not on a row without goods, whose empty quantity cell is only rewritten as 0.)
        if (col == rkdcol::Quantity && !sgVoucherDetail->Cells(rkdcol::PartNumber, row).trimmed().isEmpty())
            sgVoucherDetail->SetCells(scdcol::RemainingQuantity, row, sgVoucherDetail->Cells(rkdcol::Quantity, row));
        // Read after the remaining quantity has gone straight into the grid, so that list and grid
        // agree. When a quantity goes from 5 to 8, the remaining cell already shows 8 here.
        QStringList cells = RowCells(row);
        StockLineCellChanged(cells, col, tfrm_prod::QtyDesc);
        SetRowCells(row, cells);
    }
    // After this call iCol and iRow name the cell entered, provided that the base left CanSelect
    // true.
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    if (CanSelect && (iCol == rkdcol::Quantity || iCol == rkdcol::UnitPrice || iCol == rkdcol::Amount))
        sgVoucherDetail->SetCells(iCol, iRow, StringFloatSkipping(sgVoucherDetail->Cells(iCol, iRow)));
}

void TFrmPROD::sgVoucherDetailKeyPress(QChar& Key) {
    // The base may alter the key, so the number filter comes second and judges the key as the base
    // left it.
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    FilterNumberKey(*this, Key, tfrm_prod::kNumberCols);
}

// Works on the row the cursor is in. Without matching goods it returns before anything is changed;
// otherwise the row is filled, then numbered and totalled, and the base step comes last.
void TFrmPROD::PartNumberEntered() {
    const int row = iRow;
    RecWZ goods;
    if (!EnteredGoods(*this, goods)) return;
    QStringList cells = RowCells(row);
    // This has to precede the price below, which replaces whatever unit price the goods brought
    // with them.
    FillStockLineFromGoods(cells, goods, tfrm_prod::QtyDesc);
    // Production is priced at the goods' processing price.
    cells[rkdcol::UnitPrice] = FormatPrice(goods.ProcessingPrice);
    // Reported as a change of price, so that the line is worked out again from the processing
    // price.
    StockLineCellChanged(cells, rkdcol::UnitPrice, tfrm_prod::QtyDesc);
    SetRowCells(row, cells);
    // The stock has a column of the order's own, 21, and is written straight to the grid once the
    // row is back in place.
    sgVoucherDetail->SetCells(scdcol::QOH, row, AllWarehousesQOH(goods.PartNumber));
    // Keeps a free row below the one just filled. A part number changed further up adds no row.
    if (row == sgVoucherDetail->RowCount() - 1) sgVoucherDetail->AppendRow();
    RenumberRows();
    CalcTotals();
    TBaseVoucherForm::PartNumberEntered();
}

TCommandResult TFrmPROD::Action_NewExecute() {
    const TCommandResult result = TBaseVoucherForm::Action_NewExecute();
    // FormToRecord stores whatever this box holds, so a number left from the previous order would
    // be saved as the new order's parent. It is cleared whatever the base returned.
    edtPDjbh->clear();
    return result;
}

TCommandResult TFrmPROD::Action_SaveExecute() {
    // The server takes a date or nothing: other text in a date cell is refused by its line.
    for (const int col : {scdcol::TimeLimit, scdcol::StartDate})
        if (const int row = FirstInvalidDateRow(*sgVoucherDetail, col, rkdcol::PartNumber); row >= 0) {
            // The due date column is searched in full before the start dates, so a bad due date in
            // row 5 is reported ahead of a bad start date in row 2.
            RefuseDateRow(*this, QStringLiteral("StoredDateInvalid"), row);
            return TCommandResult::Aborted;
        }
    return TBaseVoucherForm::Action_SaveExecute();
}

// Uses the number in the box, saved or not; a blank box opens nothing.
void TFrmPROD::btnOpenPMOClick() {
    const QString parent = edtPDjbh->text().trimmed();
    if (!parent.isEmpty()) OpenVoucherForm(vtSCDHD, CMD::cmdVIEW, parent, false);
}

void TFrmPROD::sgVoucherDetailDblClick() {
    TBaseVoucherForm::sgVoucherDetailDblClick();
    // While the order is edited the cells are changed in the grid itself, so the stored-cell route
    // is kept to the browse mode.
    if (nowStatus != TEditStatus::desBrow) return;
    // Columns 32 to 96 give their field name by their distance from column 27: column 40 is
    // Reserved13. The first five reserved columns, 27 to 31, are not handled here. The last
    // argument is true for the two date columns only.
    const int col = sgVoucherDetail->Col(), row = sgVoucherDetail->Row();
    if (col >= scdcol::Reserved5 && col < scdcol::Count)
        EditStoredCell(*this, col, row, QStringLiteral("Reserved%1").arg(col - scdcol::Reserved0), false);
    else if (col == scdcol::TimeLimit)
        EditStoredCell(*this, col, row, QStringLiteral("TimeLimit"), true);
    else if (col == scdcol::StartDate)
        EditStoredCell(*this, col, row, QStringLiteral("StartDate"), true);
}

// Fills the controls from the record as it stands in Records.scdhd, with the totals taken from the
// stored head. DM must be set for the department title.
void TFrmPROD::ShowVoucher() {
    const RecPRODHZ& h = Records.scdhd.SCDHDHZ;
    const std::vector<RecPROD>& lines = Records.scdhd.SCDHDS;
    EdtDjbh->setText(h.VoucherNo);
    edtPDjbh->setText(h.PVoucherNo);
    ShowDateTime(h.OrderDate, dtpOrderDate, dtpOrderTime);
    edtDept->setText(GetDeptTitl(*DM, h.PRODDept));
    edtsclx->setText(h.WayOfProduction);
    ShowBaseHead(*this, h);
    sgTotal->SetCells(rkdcol::Quantity, 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(rkdcol::Amount, 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(scdcol::RemainingQuantity, 0, FormatQty(h.TotalRemainingQty));
    sgTotal->SetCells(scdcol::InQuantity, 0, FormatQty(h.TotalInQty));

    ShowStockRows(*this, static_cast<int>(lines.size()), [&](int row, int i) {
        const RecPROD& l = lines[static_cast<std::size_t>(i)];
        // SetStoredGoodsCells must come first, because the list is empty and the assignments by
        // index that follow need existing entries.
        QStringList c;
        SetStoredGoodsCells(c, l);
        c[rkdcol::NO] = QString::number(l.No);
        c[rkdcol::PartNumber] = l.PartNumber;
        c[rkdcol::Quantity] = FormatQty(l.Quantity);
        c[rkdcol::UnitPrice] = FormatPrice(l.UnitPrice);
        c[rkdcol::Amount] = FormatAmount(l.Amount);
        c[scdcol::InQuantity] = FormatQty(l.InQuantity);
        c[scdcol::RemainingQuantity] = FormatQty(l.RemainingQuantity);
        c[scdcol::TimeLimit] = l.TimeLimit;
        c[scdcol::StartDate] = l.StartDate;
        c[scdcol::QOH] = AllWarehousesQOH(l.PartNumber);
        c[scdcol::Memo] = l.Memo;
        // The 70 reserved values take columns 27 to 96, the last ones before Count. The list may
        // be shorter than that, so it is padded first: with 32 entries, writing column 32 appends
        // one empty text.
        for (int k = 0; k < 70; ++k) {
            const int col = scdcol::Reserved0 + k;
            while (c.size() <= col) c << QString();
            c[col] = l.Reserved[static_cast<std::size_t>(k)];
        }
        // Cells are written one by one and empty texts are skipped, so a cell without a value
        // keeps what the grid row already had; the row has to come in blank.
        for (int col = 0; col < c.size() && col < scdcol::Count; ++col)
            if (!c[col].isEmpty()) sgVoucherDetail->SetCells(col, row, c[col]);
    });
    TBaseVoucherForm::ShowVoucher();
}

// Reads the totals row as it stands, so the totals must be current before a save. Head fields that
// are not assigned here are left as they were.
void TFrmPROD::FormToRecord(ASCDHD& AASCDHD) {
    RecPRODHZ& h = AASCDHD.SCDHDHZ;
    const QString no = EdtDjbh->text().trimmed();
    h.VoucherNo = no;
    h.PVoucherNo = edtPDjbh->text().trimmed();
    h.OrderDate = DateTimeToStr(QDateTime(dtpOrderDate->date(), dtpOrderTime->time()), FixedFormatSettings);
    h.PRODDept = edtDept->KeyText();
    // The production type is stored as its text, unlike the department, which is stored as a key;
    // ShowVoucher accordingly puts it back without a title lookup.
    h.WayOfProduction = edtsclx->text();
    h.TotalQuantity = sgTotal->GetFloatValue(rkdcol::Quantity, 0);
    h.TotalAmount = sgTotal->GetFloatValue(rkdcol::Amount, 0);
    h.TotalRemainingQty = sgTotal->GetFloatValue(scdcol::RemainingQuantity, 0);
    h.TotalInQty = sgTotal->GetFloatValue(scdcol::InQuantity, 0);
    h._Operator = LbOperator->text();
    h.KAName = lbKAName->text();
    h.OperatDate = LbOpDate->text();
    h.Memo = EdtBZ->toPlainText();
    for (int i = 0; i < 5; ++i) h.Reserved[static_cast<std::size_t>(i)] = edtReserved[i]->text();

    // Clearing first lets the same record be filled again without repeating its lines. Each grid
    // row below the fixed ones is then added, one without a part number included.
    AASCDHD.SCDHDS.clear();
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        const auto cell = [this, r](int c) { return sgVoucherDetail->Cells(c, r); };
        const auto number = [this, r](int c) { return sgVoucherDetail->GetFloatValue(c, r); };
        RecPROD l;
        l.VoucherNo = no;
        QString noText = cell(rkdcol::NO);
        // A star in front of the number would make toInt return 0, so "*12" is cut to "12" first.
        if (noText.startsWith(QLatin1Char('*'))) noText.remove(0, 1);
        l.No = noText.trimmed().toInt();
        l.PartNumber = cell(rkdcol::PartNumber).trimmed();
        l.Quantity = number(rkdcol::Quantity);
        l.QtyDesc = cell(rkdcol::QtyDesc);
        l.UnitPrice = number(rkdcol::UnitPrice);
        l.Amount = number(rkdcol::Amount);
        l.InQuantity = 0;
        // Taken from its own cell, which sgVoucherDetailSelectCell sets when the quantity of a
        // line with goods is left.
        l.RemainingQuantity = number(scdcol::RemainingQuantity);
        l.TimeLimit = cell(scdcol::TimeLimit);
        l.StartDate = cell(scdcol::StartDate);
        l.Memo = cell(scdcol::Memo);
        // The same 70 columns that ShowVoucher fills, from 27 to 96; both loops and the record's
        // array have to change together.
        for (int k = 0; k < 70; ++k) l.Reserved[static_cast<std::size_t>(k)] = cell(scdcol::Reserved0 + k);
        AASCDHD.SCDHDS.push_back(std::move(l));
    }
}

// Supplies the shared save routine with the parts that depend on the document: how to fill the
// record, which writer stores it and where its number is found. The writer's result and error text
// go back to that routine.
bool TFrmPROD::SaveVoucher() {
    return SaveVoucherRecord(
        *this, Records.scdhd, [this](ASCDHD& ADoc) { FormToRecord(ADoc); },
        [this](const ASCDHD& ADoc, bool AFailIfExists, QString& AError) {
            return Storage().SaveSCDHD(ADoc, AFailIfExists, AError);
        },
        [](const ASCDHD& ADoc) { return ADoc.SCDHDHZ.VoucherNo; });
}

/*
 * Builds and runs the editor of a stock transfer, with source and target either once in the head
 * or in four columns on each line. FMulti, fixed at construction, picks the layout; the RowSrc and
 * RowTgt methods hide the difference, so stock lookup and storing read a row's place the same way
 * in both. ShowVoucher carries Records.dhd into the controls, and FormToRecord gathers them into a
 * new record for SaveVoucher. Saving first passes the place checks and, for an edited head
 * transfer with differing lines, a question to the operator. Entering goods sets the source before
 * the row is completed, because the stock figure is read there.
 */
#include "documents/inventory/TFrmMove.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "platform/mysql/MyQuery.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QToolButton>

#include <tuple>

namespace {

// Warehouse and position codes are keys of a case-insensitive collation, and posting takes
// codes that differ in letter case or trailing blanks for one stock key: the server compares
// the two places as it compares the keys.
bool SamePlace(const QString& AWarehouse1, const QString& APosition1, const QString& AWarehouse2,
               const QString& APosition2) {
    // Holds only if warehouse and position both match. W1/P1 to w1/p1 is the same place, while
    // W1/P1 to W1/P2 is not.
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    // The four values go in through one arg call, which fills all placeholders in a single pass;
    // chained calls would also replace a "%2" that happened to stand inside a code. Mind the
    // order: the warehouses fill 1 and 2, the positions 3 and 4.
    q.Open(QStringLiteral("select \"%1\" collate utf8mb4_general_ci=\"%2\" and \"%3\" collate utf8mb4_general_ci=\"%4\"")
               .arg(EscapeSQLStr(AWarehouse1), EscapeSQLStr(AWarehouse2), EscapeSQLStr(APosition1),
                    EscapeSQLStr(APosition2)));
    return q.Value(0, 0).AsString() == QLatin1String("1");
}

// Place cells hold display text, while comparing, storing and stock lookup need the code taken out
// of it.
QString Code(const QString& ACellText) { return TLineWarehouseCells::CodeOf(ACellText); }

} // namespace

TFrmMove::TFrmMove(CMD ACMD, const QString& AVoucherNO, QWidget* parent) : TFrmMove(ACMD, AVoucherNO, false, parent) {}

// FMulti has to be set before the body runs, since the head panels, the column set and Col() all
// depend on it.
TFrmMove::TFrmMove(CMD ACMD, const QString& AVoucherNO, bool AMulti, QWidget* parent)
    : TBaseVoucherForm(vtDHD, ACMD, AVoucherNO, parent), FMulti(AMulti) {
    setWindowTitle(QStringLiteral("调拔单编制"));
    PanelTitle->setText(QStringLiteral("物资(商品)调拔单"));
    CreateHeadPanels();
    // The title panel carries the bill-of-materials explosion.
    btnBOMSplit->show();

    // The same key selects the column titles below, so it must belong to the column set that
    // DHDColumns returns for this layout.
    sgVoucherDetail->SGColumnCommaTextIdent = FMulti ? QStringLiteral("multdhdcolumn") : QStringLiteral("dhdcolumn");
    const std::vector<TStockColumn> columns = DHDColumns(FMulti);
    // The two price rights are read once, here; a right changed while the editor is open does not
    // reach the grid's columns.
    ApplyStockColumns(*sgVoucherDetail, columns,
                      ColumnTitles(sgVoucherDetail->SGColumnCommaTextIdent, static_cast<int>(columns.size())),
                      CurrentUser.NoEditCostPrice != 0, CurrentUser.HidePrice != 0);
    sgVoucherDetail->SetRowCount(2);
    bIsMultiWP = FMulti;
    bIsMultBatch = false;
    InitTotalGrid();
    // With the places in the head, FSources and FTargets stay null, so each use of them has to be
    // guarded by FMulti.
    if (FMulti) CreateLinePlaces();
    SetEditing(false);
}

// Defined here and not in the header, because the unique_ptr members need the complete
// TLineWarehouseCells to delete it and the header only declares that class.
TFrmMove::~TFrmMove() = default;

TFrmMultMove::TFrmMultMove(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TFrmMove(ACMD, AVoucherNO, true, parent) {}

void TFrmMove::CreateHeadPanels() {
    const auto add = [this](const char* APanel, const char* ALabel, const QString& ACaption, QWidget* AInput) {
        return AddHeadPanel(QLatin1String(APanel), QLatin1String(ALabel), ACaption, AInput);
    };
    // The report looks up its captions by these label names (Label7 for the source warehouse, for
    // instance), so a renamed label must be renamed there too.
    add("Panel11", "Label12", QStringLiteral("调货日期"), NewDateTimeBox(dtpDate, dtpTime));
    if (!FMulti) {
        // The source and target panels are moved like other head panels but never hidden.
        edtSrcKF = NewHeadSelector("edtSrcKF");
        SetTag(add("Panel4", "Label7", QStringLiteral("*源库房"), edtSrcKF), 1);
        edtSrcHw = NewHeadSelector("edtSrcHw");
        SetTag(add("Panel5", "Label8", QStringLiteral("*源货位"), edtSrcHw), 1);
        edtTgtKF = NewHeadSelector("edtTgtKF");
        SetTag(add("Panel6", "Label6", QStringLiteral("*目标库房"), edtTgtKF), 1);
        edtTgtHW = NewHeadSelector("edtTgtHW");
        SetTag(add("Panel7", "Label4", QStringLiteral("*目标货位"), edtTgtHW), 1);
    }
    edtEE = NewHeadSelector("edtEE");
    add("Panel8", "Label10", QStringLiteral("调货人"), edtEE);
    edtDhfs = NewHeadSelector("edtDhfs");
    add("Panel3", "Label11", QStringLiteral("调货方式"), edtDhfs);
    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());
    // Enter in a head control goes on to the next control, not into the grid.
    for (QWidget* w : std::initializer_list<QWidget*>{dtpDate, dtpTime, edtSrcKF, edtSrcHw, edtTgtKF, edtTgtHW, edtEE,
                                                      edtDhfs})
        if (w) BindToNext(w);

    // The handlers below need the four place selectors, which are null when each line has its own
    // places.
    if (FMulti) return;
    edtSrcKF->OnSetValue = [this](QObject*) { edtSrcKFSetValue(); };
    edtTgtKF->OnSetValue = [this](QObject*) { edtTgtKFSetValue(); };
    // Each position list offers the positions of its own warehouse only.
    FilterPositionsByWarehouse(edtSrcHw, edtSrcKF);
    FilterPositionsByWarehouse(edtTgtHW, edtTgtKF);
}

void TFrmMove::CreateLinePlaces() {
    FSources = std::make_unique<TLineWarehouseCells>(
        sgVoucherDetail, TLineWarehouseCells::TColumns{SrcWarehouseCol, SrcPositionCol, Col(rkdcol::PartNumber), -1});
    FTargets = std::make_unique<TLineWarehouseCells>(
        sgVoucherDetail, TLineWarehouseCells::TColumns{TgtWarehouseCol, TgtPositionCol, Col(rkdcol::PartNumber), -1});
    // The source offers the warehouses the operator may change, the target every warehouse.
    FSources->FillWarehouseList();
    FTargets->FillWarehouseList(TFilter::fNoFilter);
    // Only the source reports a changed position, because the on-hand figure is the stock at the
    // source. A row without a part number gets an empty cell instead of a zero.
    FSources->OnPositionChanged = [this](int row) {
        const QString part = sgVoucherDetail->Cells(Col(rkdcol::PartNumber), row).trimmed();
        sgVoucherDetail->SetCells(Col(rkdcol::QOH), row, part.isEmpty() ? QString() : FormatQty(RowQOH(row, part)));
    };
    // The grid has a single handler for its pick lists, so source and target share it; each was
    // given its own pair of columns above.
    sgVoucherDetail->OnPicklistDropdown = [this](QObject*, int c, int r, QStringList& list) {
        FSources->PicklistDropdown(c, r, list);
        FTargets->PicklistDropdown(c, r, list);
    };
    sgVoucherDetail->OnPickListSelect = [this](QObject*) {
        FSources->PickListSelect();
        FTargets->PickListSelect();
    };
}

// Replaces whatever position stood there, so that one of the previously chosen warehouse does not
// stay behind.
void TFrmMove::edtSrcKFSetValue() { edtSrcHw->setText(GetOnePositionTitlByWarehouse(*DM, KeyOf(edtSrcKF))); }

void TFrmMove::edtTgtKFSetValue() { edtTgtHW->setText(GetOnePositionTitlByWarehouse(*DM, KeyOf(edtTgtKF))); }

// The returned function captures this form and must not outlive it. Its result can be -1, for a
// stock-in column that a transfer lacks.
TStockColMap TFrmMove::ColMap() const {
    return [this](int ABaseCol) { return Col(ABaseCol); };
}

// In the head layout ARow plays no part: each row yields the head's code. The three methods below
// work alike.
QString TFrmMove::RowSrcWarehouse(int ARow) const {
    return FMulti ? Code(sgVoucherDetail->Cells(SrcWarehouseCol, ARow)) : KeyOf(edtSrcKF);
}

QString TFrmMove::RowSrcPosition(int ARow) const {
    return FMulti ? Code(sgVoucherDetail->Cells(SrcPositionCol, ARow)) : KeyOf(edtSrcHw);
}

QString TFrmMove::RowTgtWarehouse(int ARow) const {
    return FMulti ? Code(sgVoucherDetail->Cells(TgtWarehouseCol, ARow)) : KeyOf(edtTgtKF);
}

QString TFrmMove::RowTgtPosition(int ARow) const {
    return FMulti ? Code(sgVoucherDetail->Cells(TgtPositionCol, ARow)) : KeyOf(edtTgtHW);
}

// The stock on hand at the row's source.
double TFrmMove::RowQOH(int ARow, const QString& APartNumber) const {
    return GetDocQOH(*DM, APartNumber, RowSrcWarehouse(ARow), RowSrcPosition(ARow), QString());
}

void TFrmMove::sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) {
    if (!GridEditing()) return;
    // A refused stock number keeps the cursor where it is, and the base handler never learns of
    // the move.
    if (RefuseStockNumber(*this, ColMap())) {
        CanSelect = false;
        return;
    }
    // StockCellLeft stands first because it has work to do in both layouts; with FMulti in front,
    // the head layout would skip it. iCol, iRow and OldCellValue still describe the cell being
    // left, so this comes before the base handler gets the new one.
    if (StockCellLeft(*this, ColMap()) && FMulti) {
        // A changed warehouse clears its position; a changed source position reads the stock again.
        FSources->CellLeft(iCol, iRow, OldCellValue);
        FTargets->CellLeft(iCol, iRow, OldCellValue);
    }
    TBaseVoucherForm::sgVoucherDetailSelectCell(ACol, ARow, CanSelect);
    StripEnteredStockNumber(*this, ColMap(), CanSelect);
}

void TFrmMove::sgVoucherDetailKeyPress(QChar& Key) {
    TBaseVoucherForm::sgVoucherDetailKeyPress(Key);
    FilterStockNumberKey(*this, ColMap(), Key);
}

void TFrmMove::PartNumberEntered() {
    // Kept in a local so that all steps below address the row of the entry, even if the current
    // row changes meanwhile.
    const int row = iRow;
    RecWZ goods;
    if (!TakeEnteredGoods(*this, goods)) return;
    const QString entered = sgVoucherDetail->Cells(iCol, row).trimmed();
    // Goods entry sets the source only (of the whole document in the head, of its own row per
    // line); the target is the operator's. A picked stock row's quantity goes into the head
    // editor's row; the editor with a place per line takes only its codes.
    if (FMulti) FSources->GoodsEntered(row, entered, &TBaseVoucherForm::FormatQty);
    else TakeHeadPlaceForGoods(*this, edtSrcKF, edtSrcHw, Col(rkdcol::Quantity), row, entered, goods.PartNumber);
    // A line appended under this one goes to the same target.
    const std::initializer_list<int> carried = {FMulti ? TgtWarehouseCol : -1, FMulti ? TgtPositionCol : -1};
    // Comes after the source has been set, since RowQOH reads the stock at the row's source. In
    // the head layout the carried columns are -1, as the target is not in the grid.
    CompleteGoodsRow(*this, ColMap(), row, goods, carried,
                     [this](int ARow, const QString& APart) { return RowQOH(ARow, APart); });
}

void TFrmMove::ShowVoucher() {
    const ADHD& doc = Records.dhd;
    const RecDHDHZ& h = doc.DHDHZ;
    EdtDjbh->setText(h.VoucherNO);
    if (!FMulti) {
        QString src, srcPos, tgt, tgtPos;
        if (!doc.DHDS.empty()) {
            const RecDHD& first = doc.DHDS.front();
            src = GetWarehouseTitl(*DM, first.SourceWarehouse);
            srcPos = GetPositionTitl(*DM, first.SourceWarehouse, first.SourcePosition);
            tgt = GetWarehouseTitl(*DM, first.TargetWarehouse);
            tgtPos = GetPositionTitl(*DM, first.TargetWarehouse, first.TargetPosition);
        }
        // Each warehouse is written before its position, because setting a warehouse can replace
        // the position; the stored position is the later write.
        edtSrcKF->setText(src);
        edtSrcHw->setText(srcPos);
        edtTgtKF->setText(tgt);
        edtTgtHW->setText(tgtPos);
    }
    edtEE->setText(GetEmployeeTitl(*DM, h.TransferistNO));
    edtDhfs->setText(h.WayOfTransfer);
    ShowDateTime(dtpDate, dtpTime, h.TransferDate);
    ShowStockTotals(*sgTotal, ColMap(), h, h.TotalQuantity, h.TotalAmount);
    ShowBaseHead(*this, h);

    ShowStockRows(*this, static_cast<int>(doc.DHDS.size()), [this, &doc](int r, int i) {
        const RecDHD& l = doc.DHDS[static_cast<std::size_t>(i)];
        SetStockRowCells(*sgVoucherDetail, ColMap(), r,
                         StoredStockLineCells({l, l.NO, l.PartNumber, l.Quantity, l.UnitPrice, l.Amount,
                                               l.SourceRemainingQuantity, l.Memo, l.Reserved}));
        // In the head layout columns 1 to 4 are the transfer's own, and writing places there would
        // overwrite them.
        if (!FMulti) return;
        // Titles of the line's own source and target.
        const std::tuple<int, int, QString, QString> places[] = {
            {SrcWarehouseCol, SrcPositionCol, l.SourceWarehouse, l.SourcePosition},
            {TgtWarehouseCol, TgtPositionCol, l.TargetWarehouse, l.TargetPosition}};
        // A position is looked up together with its warehouse, as its code alone does not name the
        // place.
        for (const auto& [wcol, pcol, warehouse, position] : places) {
            sgVoucherDetail->SetCells(wcol, r, GetWarehouseTitl(*DM, warehouse));
            sgVoucherDetail->SetCells(pcol, r, GetPositionTitl(*DM, warehouse, position));
        }
    });
    TBaseVoucherForm::ShowVoucher();
}

void TFrmMove::FormToRecord(ADHD& AADHD) {
    RecDHDHZ& h = AADHD.DHDHZ;
    BaseHeadToRecord(*this, h);
    const QString no = h.VoucherNO;
    h.TransferistNO = KeyOf(edtEE);
    h.WayOfTransfer = edtDhfs->text();
    h.TransferDate = StoredDateTime(dtpDate, dtpTime);
    h.TotalQuantity = sgTotal->GetFloatValue(Col(rkdcol::Quantity), 0);
    h.TotalAmount = sgTotal->GetFloatValue(Col(rkdcol::Amount), 0);

    AADHD.DHDS.clear();
    // Each row below the fixed ones becomes a line, including one without a part number.
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        const auto number = [this, r](int ABaseCol) { return sgVoucherDetail->GetFloatValue(Col(ABaseCol), r); };
        RecDHD l;
        l.VoucherNO = no;
        l.NO = StockRowNO(*sgVoucherDetail, r);
        l.PartNumber = sgVoucherDetail->Cells(Col(rkdcol::PartNumber), r).trimmed();
        l.Quantity = number(rkdcol::Quantity);
        l.QtyDesc = sgVoucherDetail->Cells(Col(rkdcol::QtyDesc), r);
        l.UnitPrice = number(rkdcol::UnitPrice);
        l.Amount = number(rkdcol::Amount);
        l.SourceRemainingQuantity = number(rkdcol::QOH);
        // In the head layout these four assignments give every line the head's path, replacing
        // whatever paths the loaded lines had.
        l.SourceWarehouse = RowSrcWarehouse(r);
        l.SourcePosition = RowSrcPosition(r);
        l.TargetWarehouse = RowTgtWarehouse(r);
        l.TargetPosition = RowTgtPosition(r);
        l.Memo = sgVoucherDetail->Cells(Col(rkdcol::Memo), r);
        for (int k = 0; k < 5; ++k)
            l.Reserved[static_cast<std::size_t>(k)] = sgVoucherDetail->Cells(Col(rkdcol::Reserved0 + k), r);
        AADHD.DHDS.push_back(std::move(l));
    }
}

bool TFrmMove::SaveVoucher() {
    ADHD doc;
    // The number as loaded goes along with the one now in the form. If A1 is renamed to A2, the
    // record carries A1 as old and A2 as new number.
    doc.OldVoucherNO = Records.dhd.DHDHZ.VoucherNO;
    FormToRecord(doc);
    QString error;
    // Works on a separate record, so a refused save leaves Records.dhd as it was loaded.
    if (!Storage().SaveDHD(doc, nowStatus == TEditStatus::desAdd, error)) {
        ShowSaveRefusal(this, error);
        return false;
    }
    Records.dhd = doc;
    // Moves the old number on to the stored one, here from A1 to A2.
    Records.dhd.OldVoucherNO = doc.DHDHZ.VoucherNO;
    return true;
}

bool TFrmMove::CheckHead() {
    // Each position with the warehouse it belongs to (the refusal names a warehouse without any).
    const std::tuple<TSelectorEdit*, const char*, TSelectorEdit*> filled[] = {
        {edtSrcKF, "WarehouseNameEmpty", nullptr},
        {edtSrcHw, "PositionNameEmpty", edtSrcKF},
        {edtTgtKF, "WarehouseNameEmpty", nullptr},
        {edtTgtHW, "PositionNameEmpty", edtTgtKF}};
    // The first empty field is refused. Each warehouse precedes its position, so when a position
    // is refused, its warehouse is already known to be filled and can be named in the message.
    for (const auto& [edit, key, warehouse] : filled)
        if (edit->text().trimmed().isEmpty()) {
            RefuseHead(this, edit, warehouse ? PositionEmptyText(KeyOf(warehouse)) : GetLangString(QLatin1String(key)));
            return false;
        }
    // Two positions of one warehouse are a transfer; one place is none.
    if (SamePlace(KeyOf(edtSrcKF), KeyOf(edtSrcHw), KeyOf(edtTgtKF), KeyOf(edtTgtHW))) {
        RefuseHead(this, edtSrcKF, GetLangString(QStringLiteral("SamePositionNoTransfer")));
        return false;
    }
    return true;
}

bool TFrmMove::CheckRows() {
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        // Rows without a part number are not checked, so an empty row at the end does not block
        // saving.
        if (sgVoucherDetail->Cells(Col(rkdcol::PartNumber), r).trimmed().isEmpty()) continue;
        const auto empty = [this, r](int ACol) { return sgVoucherDetail->Cells(ACol, r).trimmed().isEmpty(); };
        QString text;
        if (empty(SrcWarehouseCol) || empty(TgtWarehouseCol))
            text = GetLangString(QStringLiteral("WarehouseNameEmpty")) + QStringLiteral(" Line NO: ");
        else if (empty(SrcPositionCol) || empty(TgtPositionCol))
            text = GetLangString(QStringLiteral("PositionNameEmpty")) + QStringLiteral(" Line NO: ");
        else if (SamePlace(RowSrcWarehouse(r), RowSrcPosition(r), RowTgtWarehouse(r), RowTgtPosition(r)))
            text = GetLangString(QStringLiteral("SamePositionNoTransfer")) + QStringLiteral(" Line NO:");
        else
            continue;
        sgVoucherDetail->setFocus();
        // No head control is at fault, hence the null; the focus goes to the grid, and the message
        // ends with the grid row's number.
        RefuseHead(this, nullptr, text + QString::number(r));
        return false;
    }
    return true;
}

bool TFrmMove::ConfirmHeadOverwritesLines() {
    // With a path per line nothing is overwritten, and a new transfer has no stored lines whose
    // paths could be lost.
    if (FMulti || nowStatus != TEditStatus::desEdit) return true;
    const std::vector<RecDHD>& lines = Records.dhd.DHDS;
    // The line break keeps the codes apart: joined without it, A and BC would equal AB and C.
    const bool paths = LinesDiffer(lines, [](const RecDHD& l) {
        return QStringList{l.SourceWarehouse, l.SourcePosition, l.TargetWarehouse, l.TargetPosition}.join(u'\n');
    });
    // Asks only if the paths differ; answering no stops the save.
    return !paths || AskYes(this, QStringLiteral("SaveHeadPathToLines"));
}

TCommandResult TFrmMove::Action_SaveExecute() {
    // The checks come first, so the question about overwriting paths is put only for a transfer
    // that passed them.
    if (!(FMulti ? CheckRows() : CheckHead()) || !ConfirmHeadOverwritesLines()) return TCommandResult::Aborted;
    return TBaseVoucherForm::Action_SaveExecute();
}

TCommandResult TFrmMove::Action_redExecute() {
    // If the base does not finish its part, the date and the rows stay untouched. Otherwise the
    // rows must be reversed before SaveReversal stores them.
    if (TBaseVoucherForm::Action_redExecute() != TCommandResult::Done) return TCommandResult::Aborted;
    dtpDate->setDate(BusinessDateTime.date());
    dtpTime->setTime(BusinessDateTime.time());
    // Source and target stay: the reversal moves the negated quantities along the same path.
    ReverseStockRows(*this, ColMap(), [this](int ARow, const QString& APart) { return RowQOH(ARow, APart); });
    return SaveReversal(*this);
}

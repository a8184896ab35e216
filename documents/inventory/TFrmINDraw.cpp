// Finished goods of production enter stock against posted production orders and job
// assignments: the stock-in draws the open lines of the documents chosen in their picker.
// Posting the stock-in later lowers what stays open on them.

#include "documents/inventory/TFrmIN.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "documents/framework/VoucherActions.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/lists/TFrameDateTimeSearch.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <memory>

namespace {

// Date range without limit and the posted documents that still have open lines.
constexpr int kAnyDate = 4;
// DrawFrom sets both values as positions in the picker's search frame, so they must be kept in
// step with the choices that frame offers.
constexpr int kPostedOpen = 3;

} // namespace

// Both actions start disabled; UpdateEditorActions releases them once the form is in a state where
// lines can be entered. Each button is built on its action, and the action's handler goes through
// RunCommand.
void TFrmIN::CreateDrawButtons() {
    const auto action = [this](const char* AName, const QString& ACaption, const QString& AHint) {
        QAction* a = NewVoucherAction(this, AName, ACaption, AHint);
        a->setEnabled(false);
        return a;
    };
    Action_MoreMO = action("Action_MoreMO", QStringLiteral("引用生产订单"), QStringLiteral("引用生产订单进行生产完工入库"));
    Action_MoreJA = action("Action_MoreJA", QStringLiteral("引用派工单"), QStringLiteral("引用派工单"));
    connect(Action_MoreMO, &QAction::triggered, this, [this] { RunCommand([this] { Action_MoreMOExecute(); }); });
    connect(Action_MoreJA, &QAction::triggered, this, [this] { RunCommand([this] { Action_MoreJAExecute(); }); });
    const auto button = [this](const char* AName, QAction* AAction) { return NewTitleButton(PanelHelp, AName, AAction); };
    btnMoreJA = button("btnMoreJA", Action_MoreJA);
    btnMorePO = button("btnMorePO", Action_MoreMO);
}

// Drawing writes into the grid and the head, so it is offered only while a voucher is being added
// or edited.
void TFrmIN::UpdateEditorActions() {
    const bool entering = nowStatus == TEditStatus::desEdit || nowStatus == TEditStatus::desAdd;
    Action_MoreMO->setEnabled(entering);
    Action_MoreJA->setEnabled(entering);
}

void TFrmIN::Action_MoreMOExecute() { DrawFrom(vtSCDHD); }

void TFrmIN::Action_MoreJAExecute() { DrawFrom(vtSCPGD); }

// The one path behind both draw commands: the type picks the dialog and later the loader. No
// picker or a cancelled one leaves the voucher untouched.
void TFrmIN::DrawFrom(TVoucherType AType) {
    std::unique_ptr<TBaseVoucherGLForm> picker(CreateVoucherPicker(AType, this));
    if (!picker) return;
    picker->FrameDateTimeSearch1->SetDateRangeIndex(kAnyDate);
    picker->FrameDateTimeSearch1->SetStatIndex(kPostedOpen);
    // The hook runs after the search defaults are set, so whatever it does to the picker comes on
    // top of them.
    if (VoucherPickerCreated()) VoucherPickerCreated()(*picker);
    if (picker->exec() != QDialog::Accepted) return;
    const QStringList numbers = picker->PickedVoucherNOs();
    // The numbers were copied out beforehand, so the dialog can go before the documents are loaded
    // and any message about a missing one appears.
    picker.reset();
    for (const QString& no : numbers) {
        if (AType == vtSCDHD) AddProductionOrderLines(no);
        else AddJobAssignmentLines(no);
    }
    // Layout, row numbers and totals are brought up to date once, after the last document; the Add
    // methods leave them alone, so another caller has to do this itself.
    AutoShowHideColumns();
    GotoFirstCell();
    RenumberRows();
    CalcTotals();
    EdtDjbh->setFocus();
}

// Returns the index of a row whose part number is empty, appending one if needed. With one fixed
// row and a single empty row the result is 1; if row 1 already holds a part, row 2 is appended and
// returned.
int TFrmIN::DrawRow() {
    const int last = sgVoucherDetail->RowCount() - 1;
    // The line the operator entered last stays as it is (删除行 may have removed the empty row).
    if (last < sgVoucherDetail->FixedRows() || !sgVoucherDetail->Cells(Col(rkdcol::PartNumber), last).trimmed().isEmpty())
        sgVoucherDetail->AppendRow();
    return sgVoucherDetail->RowCount() - 1;
}

// The order of the steps matters: the part number and the line's own place must be in the row
// before the stock on hand is looked up. An empty source number also blanks its line number, so
// the 0 passed for a missing job assignment never shows. Price and amount are left blank, and the
// totals per line are the unit figures times the drawn quantity: a net weight of 2 and a quantity
// of 60 give 120.
void TFrmIN::AddDrawnLine(const TVoucherLineGoods& AGoods, const QString& APartNumber, double AQty,
                          const QString& AMemo, const QString* AReserved, const QString& AMO, int AMONo,
                          const QString& AJA, int AJANo) {
    const int row = DrawRow();
    const auto set = [this, row](int ABaseCol, const QString& AText) {
        sgVoucherDetail->SetCells(Col(ABaseCol), row, AText);
    };
    set(rkdcol::MO, AMO);
    set(rkdcol::MO_NO, AMO.isEmpty() ? QString() : QString::number(AMONo));
    set(rkdcol::JA, AJA);
    set(rkdcol::JA_NO, AJA.isEmpty() ? QString() : QString::number(AJANo));
    set(rkdcol::PartNumber, APartNumber);
    // A drawn line has no lot yet.
    for (const int c : {LotCol(), DateCol()})
        if (c >= 0) sgVoucherDetail->SetCells(c, row, QString());
    // With places per line the row's warehouse and position are settled here; RowWarehouse and
    // RowPosition read them in the next step. Moved below it, the stock figure would belong to
    // another place.
    if (FPlaces) FPlaces->MatchDrawnLine(row, APartNumber);
    set(rkdcol::QOH, FormatQty(GetDocQOH(*DM, APartNumber, RowWarehouse(row), RowPosition(row), QString())));
    set(rkdcol::Name, AGoods.Name);
    set(rkdcol::Specification, AGoods.Specification);
    set(rkdcol::Desc1, AGoods.description1);
    set(rkdcol::Desc2, AGoods.description2);
    set(rkdcol::Desc3, AGoods.description3);
    set(rkdcol::CSize, FormatSize(AGoods.CSize));
    set(rkdcol::BSize, FormatSize(AGoods.BSize));
    set(rkdcol::GrossWeight, FormatWeight(AGoods.GrossWeight));
    set(rkdcol::NetWeight, FormatWeight(AGoods.NetWeight));
    set(rkdcol::ProducingArea, AGoods.producingarea);
    set(rkdcol::Unit, AGoods.sUnit);
    set(rkdcol::Quantity, FormatQty(AQty));
    set(rkdcol::QtyDesc, AGoods.QtyDesc);
    set(rkdcol::UnitPrice, QString());
    set(rkdcol::Amount, QString());
    set(rkdcol::TCSize, FormatSize(AGoods.CSize * AQty));
    set(rkdcol::TBSize, FormatSize(AGoods.BSize * AQty));
    set(rkdcol::TGrossWeight, FormatWeight(AGoods.GrossWeight * AQty));
    set(rkdcol::TNetWeight, FormatWeight(AGoods.NetWeight * AQty));
    set(rkdcol::Memo, AMemo);
    // AReserved must point to at least five texts, and the five spare columns must follow one
    // another from Reserved0.
    for (int k = 0; k < 5; ++k) set(rkdcol::Reserved0 + k, AReserved[k]);
    // This leaves an empty last row, which DrawRow hands to the next drawn line.
    sgVoucherDetail->AppendRow();
}

namespace {

// The grid already holds the line of the source document.
bool HasLine(const TImpStringgrid& AGrid, int ANoCol, int ALineCol, const QString& AVoucherNO, int ALine) {
    // Line numbers are compared as text. The empty last row cannot match, because the callers turn
    // away an empty document number first.
    for (int r = AGrid.FixedRows(); r < AGrid.RowCount(); ++r)
        if (AGrid.Cells(ANoCol, r).trimmed() == AVoucherNO && AGrid.Cells(ALineCol, r).trimmed() == QString::number(ALine))
            return true;
    return false;
}

// The template accepts spare field arrays of differing length, but N must be at least 5, as must
// the number of line edits. Memo and spare texts already in the head are replaced, so after
// several documents the last one's remain.
template <std::size_t N>
void ShowHeadOf(QPlainTextEdit* AMemo, QLineEdit* const* AReserved, const QString& AHeadMemo,
                const TReserved<N>& AHeadReserved) {
    AMemo->setPlainText(AHeadMemo);
    for (int i = 0; i < 5; ++i) AReserved[i]->setText(AHeadReserved[static_cast<std::size_t>(i)]);
}

} // namespace

// The order is loaded into the shared Records.scdhd, and the loop reads its lines by reference, so
// nothing called from the loop may reload that record.
void TFrmIN::AddProductionOrderLines(const QString& AVoucherNO) {
    const QString no = AVoucherNO.trimmed();
    if (no.isEmpty()) return;
    // Deleted since it was picked: nothing of it, nor of the document read before, is shown.
    if (!Storage().GetASCDHD(no, Records.scdhd)) {
        Records.scdhd = ASCDHD();
        ShowVoucherGone(no);
        return;
    }
    const ASCDHD& order = Records.scdhd;
    ShowHeadOf(EdtBZ, edtReserved, order.SCDHDHZ.Memo, order.SCDHDHZ.Reserved);
    for (const RecPROD& l : order.SCDHDS) {
        // A line drawn from a job assignment carries its production order and line as well, so it
        // also counts as already held here.
        if (HasLine(*sgVoucherDetail, Col(rkdcol::MO), Col(rkdcol::MO_NO), no, l.No)) continue;
        if (l.RemainingQuantity == 0) continue;
        AddDrawnLine(l, l.PartNumber, l.RemainingQuantity, l.Memo, l.Reserved.data(), no, l.No, QString(), 0);
    }
}

// Works like AddProductionOrderLines, but duplicates are recognised by the job assignment's number
// and line, and each drawn line keeps its link to the production order behind it.
void TFrmIN::AddJobAssignmentLines(const QString& AVoucherNO) {
    const QString no = AVoucherNO.trimmed();
    if (no.isEmpty()) return;
    if (!Storage().GetASCPGD(no, Records.scpgd)) {
        Records.scpgd = ASCPGD();
        ShowVoucherGone(no);
        return;
    }
    const ASCPGD& job = Records.scpgd;
    ShowHeadOf(EdtBZ, edtReserved, job.SCPGDHZ.Memo, job.SCPGDHZ.Reserved);
    for (const RecSCPGD& l : job.SCPGDS) {
        if (HasLine(*sgVoucherDetail, Col(rkdcol::JA), Col(rkdcol::JA_NO), no, l.No)) continue;
        // The open quantity is worked out here rather than read from the line: 100 assigned with
        // 40 already in stock draws 60.
        const double open = l.Quantity - l.InQuantity;
        if (open == 0) continue;
        AddDrawnLine(l, l.PartNumber, open, l.Memo, l.Reserved.data(), l.MO_VoucherNo, l.MO_NO, no, l.No);
    }
}

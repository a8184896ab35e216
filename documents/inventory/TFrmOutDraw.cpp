// Material leaves stock against the posted out requests of the receiver's department: the
// stock-out draws the open lines of the requests chosen in their picker. Posting the stock-out
// later lowers what stays open on them; the data module refuses a line of a request of another
// department than the receiver's.

#include "documents/inventory/TFrmOut.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "documents/framework/VoucherActions.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "masterdata/TFrameDepartmentFilter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <memory>

namespace tfrm_out_draw {

// Date range without limit; the posted requests with open quantities that are not closed.
constexpr int kAnyDate = 4;
constexpr int kPostedOpen = 3;

} // namespace tfrm_out_draw

void TFrmOut::CreateDrawButton() {
    Action_MoreOutReq = new QAction(QStringLiteral("引用出库申请单"), this);
    Action_MoreOutReq->setObjectName(QStringLiteral("Action_MoreOutReq"));
    Action_MoreOutReq->setToolTip(QStringLiteral("引用出库申请单"));
    Action_MoreOutReq->setEnabled(false);
    connect(Action_MoreOutReq, &QAction::triggered, this, [this] { RunCommand([this] { Action_MoreOutReqExecute(); }); });
    btnMorePO = NewTitleButton(PanelHelp, "btnMorePO", Action_MoreOutReq);
}

void TFrmOut::UpdateEditorActions() {
    Action_MoreOutReq->setEnabled(nowStatus == TEditStatus::desEdit || nowStatus == TEditStatus::desAdd);
}

void TFrmOut::Action_MoreOutReqExecute() {
    if (ReceiverMissing()) return;
    std::unique_ptr<TBaseVoucherGLForm> picker(CreateVoucherPicker(vtCKSQD, this));
    if (!picker) return;
    picker->FrameDateTimeSearch1->SetDateRangeIndex(tfrm_out_draw::kAnyDate);
    picker->FrameDateTimeSearch1->SetStatIndex(tfrm_out_draw::kPostedOpen);
    // Only the requests of the receiver's department can be drawn.
    if (TFrameDepartmentFilter* dept = picker->FrameDepartmentFilter1) {
        dept->cboDepartment->setText(GetDeptTitl(*DM, GetDepartmentNOByWorkingNO(*DM, KeyOf(edtEE))));
        dept->cboDepartmentSetValue(dept->cboDepartment);
    }
    if (VoucherPickerCreated()) VoucherPickerCreated()(*picker);
    if (picker->exec() != QDialog::Accepted) return;
    const QStringList numbers = picker->PickedVoucherNOs();
    picker.reset();
    for (const QString& no : numbers) AddOutRequestLines(no);
    GotoFirstCell();
    AutoShowHideColumns();
    RenumberRows();
    CalcTotals();
    EdtDjbh->setFocus();
}

int TFrmOut::DrawRow() {
    const int last = sgVoucherDetail->RowCount() - 1;
    // The line the operator entered last stays as it is (删除行 may have removed the empty row).
    if (last < sgVoucherDetail->FixedRows() || !sgVoucherDetail->Cells(Col(rkdcol::PartNumber), last).trimmed().isEmpty())
        sgVoucherDetail->AppendRow();
    return sgVoucherDetail->RowCount() - 1;
}

void TFrmOut::AddOutRequestLines(const QString& AVoucherNO) {
    const QString no = AVoucherNO.trimmed();
    if (no.isEmpty()) return;
    Records.cksqd = ACKSQD();
    // Deleted since it was picked: the head keeps what it showed.
    if (!Storage().GetACKSQD(no, Records.cksqd)) {
        Records.cksqd = ACKSQD();
        ShowVoucherGone(no);
        return;
    }
    const ACKSQD& request = Records.cksqd;
    EdtBZ->setPlainText(request.CKSQDHZ.Memo);
    for (int i = 0; i < 5; ++i) edtReserved[i]->setText(request.CKSQDHZ.Reserved[static_cast<std::size_t>(i)]);
    TImpStringgrid& g = *sgVoucherDetail;
    const auto held = [&g, this, &no](int ALine) {
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            if (g.Cells(OutReqCol(), r).trimmed() == no && g.Cells(OutReqNOCol(), r).trimmed() == QString::number(ALine))
                return true;
        return false;
    };
    for (const RecOutReq& l : request.CKSQDS) {
        if (held(l.No) || l.RemainingQuantity == 0) continue;
        const int row = DrawRow();
        const double qty = l.RemainingQuantity;
        const auto set = [&g, row, this](int ABaseCol, const QString& AText) {
            if (Col(ABaseCol) >= 0) g.SetCells(Col(ABaseCol), row, AText);
        };
        g.SetCells(OutReqCol(), row, request.CKSQDHZ.VoucherNo);
        g.SetCells(OutReqNOCol(), row, QString::number(l.No));
        set(rkdcol::PartNumber, l.PartNumber);
        if (FPlaces) FPlaces->MatchDrawnLine(row, l.PartNumber);
        set(rkdcol::QOH, FormatQty(RowQOH(row, l.PartNumber)));
        set(rkdcol::Name, l.Name);
        set(rkdcol::Specification, l.Specification);
        set(rkdcol::Desc1, l.description1);
        set(rkdcol::Desc2, l.description2);
        set(rkdcol::Desc3, l.description3);
        set(rkdcol::CSize, FormatSize(l.CSize));
        set(rkdcol::BSize, FormatSize(l.BSize));
        set(rkdcol::GrossWeight, FormatWeight(l.GrossWeight));
        set(rkdcol::NetWeight, FormatWeight(l.NetWeight));
        set(rkdcol::ProducingArea, l.producingarea);
        set(rkdcol::Unit, l.sUnit);
        set(rkdcol::UnitPrice, FormatPrice(l.UnitPrice));
        set(rkdcol::Quantity, FormatQty(qty));
        // The description of the request line's whole quantity, as the request stored it.
        set(rkdcol::QtyDesc, l.QtyDesc);
        set(rkdcol::Amount, FormatAmount(l.UnitPrice * qty));
        set(rkdcol::TCSize, FormatSize(l.CSize * qty));
        set(rkdcol::TBSize, FormatSize(l.BSize * qty));
        set(rkdcol::TGrossWeight, FormatWeight(l.GrossWeight * qty));
        set(rkdcol::TNetWeight, FormatWeight(l.NetWeight * qty));
        g.SetCells(MOCol(), row, l.MOVoucherNO);
        set(rkdcol::Memo, l.Memo);
        for (int k = 0; k < 5; ++k) set(rkdcol::Reserved0 + k, l.Reserved[static_cast<std::size_t>(k)]);
        g.AppendRow();
    }
}

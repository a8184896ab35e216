// The purchase order's commands that take lines from elsewhere or divide it: a posted
// requisition taken over, the split into one order per supplier, the bills of materials of a
// sales order, and the operator's own explosion by the purchase settings.

#include "documents/purchase/TFrmPurchaseOrder_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/FieldLengthMemo.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TFrmBomSplit.h"
#include "documents/framework/VoucherActions.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/inventory/StockEditing.h"
#include "documents/purchase/PurchaseFromSources.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/mysql/MyQuery.h"
#include "platform/os/DesktopOpen.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <memory>
#include <optional>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

// Posted requisitions not yet used by an order, not closed.
constexpr int kUnusedRequisitions = 3;
// Posted sales orders with something left to deliver, used by neither purchasing nor
// production, not closed.
constexpr int kUnusedSalesOrders = 5;

// The order of one supplier cut out of the whole order: its lines renumbered under the number,
// the head's totals summed from them.
ACGDHD SupplierOrder(const ACGDHD& AWhole, const QString& ASupplier, const QString& AVoucherNO, bool AFirst) {
    ACGDHD order;
    order.OldVoucherNO = AFirst ? AWhole.OldVoucherNO : AVoucherNO;
    RecPURCHASEORDERHZ& h = order.CGDHDHZ;
    h = AWhole.CGDHDHZ;
    h.VoucherNo = AVoucherNO;
    h.SupplierNo = ASupplier;
    h.TotalQuantity = h.TotalDA = h.NoTaxTotalAmount = h.TotalTax = h.TotalAmount = h.TotalInQty =
        h.TotalRemainingQty = 0;
    int no = 0;
    for (const RecPURCHASEORDER& whole : AWhole.CGDHDS) {
        if (whole.SupplierNo.compare(ASupplier, Qt::CaseInsensitive) != 0) continue;
        RecPURCHASEORDER l = whole;
        l.VoucherNo = AVoucherNO;
        l.No = ++no;
        h.TotalQuantity += l.Quantity;
        h.TotalDA += l.DA;
        h.NoTaxTotalAmount += l.NoTaxAmount;
        h.TotalTax += l.Tax;
        h.TotalAmount += l.ActualAmount;
        h.TotalInQty += l.InQuantity;
        h.TotalRemainingQty += l.RemainingQuantity;
        order.CGDHDS.push_back(std::move(l));
    }
    return order;
}

// The suppliers of the lines in the order they first appear; codes that differ only in letter
// case are one supplier, listed as first met; the empty code is a supplier of its own.
QStringList LineSuppliers(const ACGDHD& AWhole) {
    QStringList suppliers;
    for (const RecPURCHASEORDER& l : AWhole.CGDHDS)
        if (!suppliers.contains(l.SupplierNo, Qt::CaseInsensitive)) suppliers << l.SupplierNo;
    return suppliers;
}

// Whether an order is stored under any of the numbers, as committed by now: the locking read
// sees what another workstation stored after this transaction began, and holds the numbers
// until the end. A number twice among them is taken by the first order under it.
bool NumbersTaken(tarvik::mysql::TMyConnection& AConn, const QStringList& AVoucherNOs) {
    if (AVoucherNOs.isEmpty()) return false;
    QStringList seen, quoted;
    for (const QString& no : AVoucherNOs) {
        if (seen.contains(no, Qt::CaseInsensitive)) return true;
        seen << no;
        quoted << QLatin1Char('"') + EscapeSQLStr(no) + QLatin1Char('"');
    }
    tarvik::mysql::TMyQuery q(AConn);
    q.Open(QStringLiteral("select VoucherNO from purchaseorderhz where VoucherNO in (%1) for update")
               .arg(quoted.join(QLatin1Char(','))));
    return q.RecordCount() > 0;
}

} // namespace

std::function<void(const QString&)>& TFrmPurchaseOrder_multtaxrate::OpenSplitLog() {
    static std::function<void(const QString&)> open = [](const QString& AFileName) { ShellOpen(AFileName); };
    return open;
}

void TFrmPurchaseOrder_multtaxrate::CreateTitleButtons() {
    const auto action = [this](const char* AName, const QString& ACaption, void (TFrmPurchaseOrder_multtaxrate::*AExecute)()) {
        auto* a = new QAction(ACaption, this);
        a->setObjectName(QLatin1String(AName));
        a->setToolTip(ACaption);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, AExecute] { RunCommand([this, AExecute] { (this->*AExecute)(); }); });
        return a;
    };
    Action_UsePR = action("Action_UsePR", QStringLiteral("引用采购申请单"), &TFrmPurchaseOrder_multtaxrate::Action_UsePRExecute);
    Action_VendorSplit = new QAction(QStringLiteral("按供应商拆分单据"), this);
    Action_VendorSplit->setObjectName(QStringLiteral("Action_VendorSplit"));
    Action_VendorSplit->setToolTip(Action_VendorSplit->text());
    Action_VendorSplit->setEnabled(false);
    connect(Action_VendorSplit, &QAction::triggered, this, [this] { RunCommand([this] { Action_VendorSplitExecute(); }); });
    Action_BOMSO = action("Action_BOMSO", QStringLiteral("销售订单应用BOM"), &TFrmPurchaseOrder_multtaxrate::Action_BOMSOExecute);
    const auto button = [this](const char* AName, QAction* AAction) { return NewTitleButton(PanelHelp, AName, AAction); };
    btnBOMSO = button("btnBOMSO", Action_BOMSO);
    btnVendorSplit = button("btnVendorSplit", Action_VendorSplit);
    btnUsePR = button("btnUsePR", Action_UsePR);
}

void TFrmPurchaseOrder_multtaxrate::UpdateEditorActions() {
    const bool editing = nowStatus == TEditStatus::desEdit || nowStatus == TEditStatus::desAdd;
    for (QAction* a : {Action_UsePR, Action_VendorSplit, Action_BOMSO})
        if (a) a->setEnabled(editing);
}

// --- a requisition taken over -----------------------------------------------------------------

void TFrmPurchaseOrder_multtaxrate::Action_UsePRExecute() {
    if (nowStatus != TEditStatus::desEdit && nowStatus != TEditStatus::desAdd) return;
    std::unique_ptr<TBaseVoucherGLForm> picker(CreateVoucherPicker(vtCGSQD, this));
    if (!picker) return;
    picker->FrameDateTimeSearch1->SetStatIndex(kUnusedRequisitions);
    if (VoucherPickerCreated()) VoucherPickerCreated()(*picker);
    if (picker->exec() != QDialog::Accepted) return;
    const QString no = picker->CurrentVoucherNO();
    picker.reset();
    QString error;
    const std::optional<bool> exists = Storage().IsVoucherExist(vtCGSQD, no, error);
    if (!exists) {
        MessageBox(this, error, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
        return;
    }
    if (!*exists) {
        MessageBox(this, GetLangString(QStringLiteral("VoucherNotExist")), GetLangString(QStringLiteral("MTError")),
                   TMsgIcon::Error);
        return;
    }
    if (!UseAgain(this, "askpruse", QStringLiteral("prhz"), QStringLiteral("usedate"), no)) return;
    Records.cgsqd = ACGSQD();
    Storage().GetACGSQD(no, Records.cgsqd);

    const RecPRHZ& head = Records.cgsqd.CGSQDHZ;
    EdtBZ->setPlainText(head.Memo);
    for (int i = 0; i < 5; ++i) edtReserved[i]->setText(head.Reserved[static_cast<std::size_t>(i)]);
    // A part already in the order grows by the requested quantity; a new line gets it less
    // what the stock covers, by BOMPurQty (another setting keeps the part's default quantity).
    for (const RecPR& line : Records.cgsqd.CGSQDS) {
        std::optional<double> newQty;
        if (BOMPurQty >= 0 && BOMPurQty <= 2) newQty = LessStockOnHand(BOMPurQty, line.PartNumber, line.Quantity);
        DrivePartQuantity(line.PartNumber, line.Quantity, newQty, true);
    }
    sgVoucherDetail->setFocus();
    // Stamped at once, before the order is saved, and not undone when it is abandoned.
    StampUsed(QStringLiteral("prhz"), QStringLiteral("usedate"), no);
    DropRowsWithoutQuantity();
}

// --- the split by supplier ------------------------------------------------------------------

bool TFrmPurchaseOrder_multtaxrate::StoreSplit(const ACGDHD& AWhole, const QStringList& ASuppliers,
                                               std::vector<ACGDHD>& AOrders, QString& AError) {
    const bool isNew = nowStatus == TEditStatus::desAdd;
    AOrders.clear();
    if (ASuppliers.size() == 1) {
        ACGDHD order = AWhole;
        order.CGDHDHZ.SupplierNo = ASuppliers.front();
        if (!Storage().SaveCGDHD(order, isNew, AError)) return false;
        AOrders.push_back(std::move(order));
        return true;
    }
    tarvik::mysql::TMyConnection& conn = DM->Connection();
    if (conn.InTransaction()) {
        AError = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    try {
        conn.StartTransaction();
        // The numbering reads the width of the number column for every order; the tables
        // cannot change until the commit, so it is read once.
        const TFieldLengthMemo widths;
        // The further orders' numbers, drawn once the first order is stored: as many at once
        // as the numbering rule can tell beforehand (each as if the ones before were stored),
        // the others one by one after the orders before them.
        QStringList numbers;
        for (int k = 0; k < ASuppliers.size(); ++k) {
            QString number = AWhole.CGDHDHZ.VoucherNo;
            if (k > 0) {
                QStringList drawn;
                if (k == 1) numbers = drawn = DM->GetNewDJBHs(vtCGDHD, static_cast<int>(ASuppliers.size()) - 1, -1);
                else if (k > numbers.size()) drawn = {DM->GetNewDJBH(vtCGDHD, -1)};
                number = k <= numbers.size() ? numbers[k - 1] : drawn.front();
                for (const QString& n : drawn)
                    if (n.trimmed().isEmpty()) AError = GetLangString(QStringLiteral("vendorsplitnonumber"));
                if (AError.isEmpty() && NumbersTaken(conn, drawn))
                    AError = GetLangString(QStringLiteral("VoucherAlreadyExist"));
                if (!AError.isEmpty()) {
                    conn.Rollback();
                    AOrders.clear();
                    return false;
                }
            }
            ACGDHD order = SupplierOrder(AWhole, ASuppliers[k], number, k == 0);
            // The first replaces an edited order's stored version; every further one is new.
            if (!Storage().SaveCGDHD(order, k == 0 ? isNew : true, AError, true)) {
                conn.Rollback();
                AOrders.clear();
                return false;
            }
            AOrders.push_back(std::move(order));
        }
        conn.Commit();
        return true;
    } catch (const std::exception& e) {
        if (conn.InTransaction()) conn.Rollback();
        AOrders.clear();
        AError = DM->ShowDbError(e);
        return false;
    }
}

TCommandResult TFrmPurchaseOrder_multtaxrate::Action_VendorSplitExecute() {
    if (nowStatus != TEditStatus::desEdit && nowStatus != TEditStatus::desAdd) return TCommandResult::Aborted;
    if (EdtDjbh->isEnabled() && EdtDjbh->isVisible()) EdtDjbh->setFocus();
    if (EdtDjbh->text().trimmed().isEmpty()) {
        ShowBalloonTip(EdtDjbh, GetLangString(QStringLiteral("VoucherNOEmpty")), QStringLiteral("MTInformation"),
                       TBalloonIcon::Info);
        return TCommandResult::Aborted;
    }
    TImpStringgrid* g = sgVoucherDetail;
    if (g->IsAllRowEmpty({pocol::PartNumber})) {
        MessageBox(this, GetLangString(QStringLiteral("RowEmpty")), GetLangString(QStringLiteral("MTInformation")),
                   TMsgIcon::Information);
        return TCommandResult::Aborted;
    }
    {
        // Rows without a part number go; no cell work runs for the moves this makes.
        auto handler = std::move(g->OnSelectCell);
        g->OnSelectCell = nullptr;
        for (int r = g->RowCount() - 1; r >= g->FixedRows(); --r)
            if (g->Cells(pocol::PartNumber, r).trimmed().isEmpty()) g->DeleteRow(r);
        g->OnSelectCell = std::move(handler);
        iCol = g->Col();
        iRow = g->Row();
        OldCellValue = g->Cells(iCol, iRow);
    }

    ACGDHD whole;
    whole.OldVoucherNO = Records.cgdhd.CGDHDHZ.VoucherNo;
    FormToRecord(whole);
    const QStringList suppliers = LineSuppliers(whole);
    const QDateTime at = QDateTime::currentDateTime();
    std::vector<ACGDHD> orders;
    QString error;
    if (!StoreSplit(whole, suppliers, orders, error)) {
        // Nothing was stored: the whole order stays being edited.
        g->AppendRow();
        RenumberRows();
        ShowSaveRefusal(this, error);
        return TCommandResult::Aborted;
    }
    Records.cgdhd = orders.front();
    Records.cgdhd.OldVoucherNO = Records.cgdhd.CGDHDHZ.VoucherNo;
    SetEditing(false);
    nowStatus = TEditStatus::desBrow;
    SetNavigationEnabled(true);
    FVchrFetched = true;
    if (orders.size() == 1) {
        // The supplier the order was stored with, as its bare code.
        edtGfdw->setText(suppliers.front());
        UpdateActions();
        return TCommandResult::Done;
    }

    // The log of the orders made, written once they are all committed.
    const QString folder = GetExePath() + QStringLiteral("log");
    QDir().mkpath(folder);
    const QString log = folder + QStringLiteral("/VendorSplit") + at.toString(QStringLiteral("yyyyMMddhhmmss")) +
                        QStringLiteral(".txt");
    WriteLog(FormatLangText(GetLangString(QStringLiteral("vendorsplit")), {whole.CGDHDHZ.VoucherNo}), log, false);
    WriteLog(GetLangString(QStringLiteral("vendorsplit1")), log, false);
    for (const ACGDHD& order : orders)
        WriteLog(QStringLiteral("%1   %2").arg(order.CGDHDHZ.VoucherNo, order.CGDHDHZ.SupplierNo), log, false);
    LoadVoucher(whole.CGDHDHZ.VoucherNo);
    // The grid went from all lines to the first order's: its row layout is settled now, with the
    // rest of the window, instead of by the view's own timer after the window has been painted,
    // which painted the grid a second time.
    sgVoucherDetail->doItemsLayout();
    if (OpenSplitLog()) OpenSplitLog()(log);
    return TCommandResult::Done;
}

// --- bills of materials ---------------------------------------------------------------------

void TFrmPurchaseOrder_multtaxrate::Action_BOMSOExecute() {
    FillFromSalesOrderBOM(*this, {kUnusedSalesOrders, true, true});
}

void TFrmPurchaseOrder_multtaxrate::Action_BOMSplitExecute() {
    if (BOMPurQty == 0) {
        TTradeVoucherForm::Action_BOMSplitExecute();
        return;
    }
    if (nowStatus != TEditStatus::desEdit && nowStatus != TEditStatus::desAdd) return;
    std::vector<std::pair<QString, double>> parts;
    {
        TFrmBomSplit dialog(this);
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (ok && dialog.NodeCount() < 2) return;
        if (ok) parts = dialog.LineParts();
    }
    sgVoucherDetail->setFocus();
    for (const auto& [part, quantity] : parts)
        DrivePartQuantity(part, quantity, LessStockOnHand(BOMPurQty, part, quantity), true);
    sgVoucherDetail->setFocus();
    // Also after a cancel.
    DropRowsWithoutQuantity();
}

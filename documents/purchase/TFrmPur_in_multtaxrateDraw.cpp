// Goods ordered earlier arrive: a purchase receipt draws the open lines of posted purchase
// orders of its supplier, priced as ordered and linked to their order lines. Posting the
// receipt later moves the received quantities off the orders.

#include "documents/purchase/TFrmPur_in_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TLineWarehouseCells.h"
#include "documents/framework/VoucherActions.h"
#include "documents/inventory/StockEditing.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QToolButton>

void TFrmPur_in_multtaxrate::CreateDrawActions() {
    const auto action = [this](const char* AName, const QString& ACaption, const QString& AHint) {
        QAction* a = NewVoucherAction(this, AName, ACaption, AHint);
        a->setEnabled(false);
        return a;
    };
    Action_MorePO = action("Action_MorePO", QStringLiteral("引用采购订单"), QStringLiteral("引用采购订货单"));
    // Cancelling the order link of lines is no part of the receipt: these two do nothing.
    Action_setpoempty = action("Action_setpoempty", QStringLiteral("x"), QStringLiteral("取消引用采购订单"));
    Action_Pay = action("Action_Pay", QStringLiteral("付款"), QStringLiteral("付款"));
    connect(Action_MorePO, &QAction::triggered, this, [this] { RunCommand([this] { Action_MorePOExecute(); }); });
    btnMorePO = NewTitleButton(PanelHelp, "btnMorePO", Action_MorePO);
}

void TFrmPur_in_multtaxrate::UpdateEditorActions() {
    const bool entering = nowStatus == TEditStatus::desEdit || nowStatus == TEditStatus::desAdd;
    Action_MorePO->setEnabled(entering);
    Action_setpoempty->setEnabled(Member.HasPlaces() && entering);
}

void TFrmPur_in_multtaxrate::Action_MorePOExecute() {
    if (edtGfdw->text().isEmpty()) {
        ShowBalloonTip(edtGfdw, GetLangString(QStringLiteral("SupplierNoEmpty")),
                       GetLangString(QStringLiteral("MTInformation")), TBalloonIcon::Info);
        edtGfdw->setFocus();
        return;
    }
    QStringList numbers;
    if (!PickOpenOrders(vtCGDHD, edtGfdw->text(), numbers)) return;
    for (const QString& no : numbers) AddPurchaseOrderLines(no);
    FinishDrawing();
}

void TFrmPur_in_multtaxrate::AddPurchaseOrderLines(const QString& AVoucherNO) {
    const QString no = AVoucherNO.trimmed();
    if (no.isEmpty()) return;
    QString error;
    const std::optional<bool> exists = Storage().IsVoucherExist(vtCGDHD, no, error);
    if (!exists) {
        tarvik::ui::MessageBox(this, error, GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Warning);
        return;
    }
    if (!*exists) return ShowVoucherGone(no);
    // A failed read is an error of the command, never "not posted".
    if (!DM->IsVoucherKeepedAccount(vtCGDHD, no)) {
        tarvik::ui::MessageBox(this, FormatLangText(GetLangString(QStringLiteral("purordernotka")), {no}),
                               GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Warning);
        return;
    }
    ACGDHD& order = Records.cgdhd;
    order = ACGDHD();
    // Deleted since it was checked: the head keeps what it showed.
    if (!Storage().GetACGDHD(no, order)) {
        order = ACGDHD();
        return ShowVoucherGone(no);
    }
    const RecPURCHASEORDERHZ& h = order.CGDHDHZ;

    // Each order marked overwrites the receipt's head.
    edtGfdw->setText(GetSupplierTitl(*DM, h.SupplierNo));
    // An order without department or buyer leaves the ones the operator chose for the receipt.
    if (!h.PODepartment.trimmed().isEmpty()) edtDept->setText(GetDeptTitl(*DM, h.PODepartment));
    if (!h.REPS.trimmed().isEmpty()) edtEE->setText(GetEmployeeTitl(*DM, h.REPS));
    edtCglx->setText(h.POType);
    EdtBZ->setPlainText(h.Memo);
    for (int i = 0; i < 5; ++i) edtReserved[i]->setText(h.Reserved[static_cast<std::size_t>(i)]);
    edtCurrency->setText(h.Currency);
    edtExchangeRate->setText(FormatFloatN(h.ExchangeRate, FormatExchangeRateFloat));

    TImpStringgrid& g = *sgVoucherDetail;
    // The order lines the receipt holds already, read once.
    QSet<QString> present = DrawnLinks();
    std::vector<RecPURCHASEORDER> lines = order.CGDHDS;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const RecPURCHASEORDER& a, const RecPURCHASEORDER& b) { return a.No < b.No; });
    for (const RecPURCHASEORDER& l : lines) {
        const QString lineNo = QString::number(l.No);
        // A negative open quantity is drawn as it is.
        if (l.RemainingQuantity == 0 || present.contains(DrawnLink(h.VoucherNo, lineNo))) continue;
        present.insert(DrawnLink(h.VoucherNo, lineNo));
        const int row = DrawRow();
        const auto set = [&g, row, this](int ABaseCol, const QString& AText) { g.SetCells(Col(ABaseCol), row, AText); };
        if (FPlaces) FPlaces->MatchDrawnLine(row, l.PartNumber);
        set(pincol::PO, h.VoucherNo);
        set(pincol::PO_NO, lineNo);
        set(pincol::PartNumber, l.PartNumber);
        set(pincol::QOH, FormatQty(GetDocQOH(*DM, l.PartNumber, RowWarehouse(row), RowPosition(row), QString())));
        const QString texts[] = {l.Name, l.Specification, l.description1, l.description2, l.description3};
        for (int k = 0; k < 5; ++k) set(pincol::Name + k, texts[k]);
        set(pincol::CSize, FormatSize(l.CSize));
        set(pincol::BSize, FormatSize(l.BSize));
        set(pincol::GrossWeight, FormatWeight(l.GrossWeight));
        set(pincol::NetWeight, FormatWeight(l.NetWeight));
        set(pincol::ProducingArea, l.producingarea);
        set(pincol::Unit, l.sUnit);
        set(pincol::Quantity, FormatQty(l.RemainingQuantity));
        // The description of what is drawn: the open quantity, not the ordered one.
        set(pincol::QtyDesc, GetQtyDesc(*DM, l.PartNumber, l.RemainingQuantity));
        set(pincol::TaxRate, TTradeLineEngine::TaxRateText(l.TaxRate));
        set(pincol::FCNoTaxCostPrice, FormatPrice(l.FCNoTaxCostPrice));
        set(pincol::TaxCostPrice, FormatPrice(l.TaxCostPrice));
        set(pincol::NoTaxCostPrice, FormatPrice(l.NoTaxCostPrice));
        set(pincol::DR, TTradeLineEngine::TaxRateText(l.DR));
        set(pincol::DRDesc, l.DRDesc);
        set(pincol::DA, TTradeLineEngine::TaxRateText(l.DA));
        if (l.RemainingQuantity == l.Quantity) {
            // Nothing received yet: the order's own amounts, exactly.
            set(pincol::NoTaxAmount, FormatAmount(l.NoTaxAmount));
            set(pincol::Tax, FormatAmount(l.Tax));
            set(pincol::ActualAmount, FormatAmount(l.ActualAmount));
            set(pincol::TCSize, FormatSize(l.TCSize));
            set(pincol::TBSize, FormatSize(l.TBSize));
            set(pincol::TGrossWeight, FormatWeight(l.TGrossWeight));
            set(pincol::TNetWeight, FormatWeight(l.TNetWeight));
        } else {
            RecalcDrawnRow(row);
        }
        set(pincol::Memo, l.Memo);
        for (int k = 0; k < 5; ++k) set(pincol::Reserved0 + k, l.Reserved[static_cast<std::size_t>(k)]);
        g.AppendRow();
    }
}

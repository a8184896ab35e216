// Goods ordered or offered earlier are delivered: a sales delivery draws the open lines of
// posted sales orders of its customer, priced as ordered and linked to their order lines, or
// takes over all lines of a quotation. Posting the delivery later moves the delivered
// quantities off the orders.

#include "documents/sales/TFrmSale_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/VoucherActions.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/inventory/StockEditing.h"
#include "documents/sales/SalesEditing.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>

void TFrmSale_multtaxrate::CreateDrawActions() {
    Action_MoreSO = NewVoucherAction(this, "Action_MoreSO", QStringLiteral("引用销售订单"),
                                     QStringLiteral("引用已记账的销售订单的未出库明细"));
    Action_UseQuotation = NewVoucherAction(this, "Action_UseQuotation", QStringLiteral("引用销售报价单"),
                                           QStringLiteral("引用已记账的销售报价单的明细"));
    for (QAction* a : {Action_MoreSO, Action_UseQuotation}) a->setEnabled(false);
    connect(Action_MoreSO, &QAction::triggered, this, [this] { RunCommand([this] { Action_MoreSOExecute(); }); });
    connect(Action_UseQuotation, &QAction::triggered, this,
            [this] { RunCommand([this] { Action_UseQuotationExecute(); }); });
    btnUseQuotation = NewTitleButton(PanelHelp, "btnUseQuotation", Action_UseQuotation);
    btnMorePO = NewTitleButton(PanelHelp, "btnMorePO", Action_MoreSO);
}

void TFrmSale_multtaxrate::UpdateEditorActions() {
    const bool entering = nowStatus == TEditStatus::desEdit || nowStatus == TEditStatus::desAdd;
    Action_MoreSO->setEnabled(entering);
    Action_UseQuotation->setEnabled(entering);
}

// The delivery with its place in the head shows the stock of that place already.
void TFrmSale_multtaxrate::PulledLineAdded(int) {}

void TFrmSale_multtaxrate::Action_MoreSOExecute() {
    if (edtCustomer->text().trimmed().isEmpty()) {
        ShowBalloonTip(edtCustomer, GetLangString(QStringLiteral("CustomerCodeEmpty")),
                       GetLangString(QStringLiteral("MTInformation")), TBalloonIcon::Info);
        edtCustomer->setFocus();
        return;
    }
    QStringList numbers;
    if (!PickOpenOrders(vtXSDHD, edtCustomer->text(), numbers)) return;
    for (const QString& no : numbers) AddSalesOrderLines(no);
    FinishDrawing();
}

void TFrmSale_multtaxrate::AddSalesOrderLines(const QString& AVoucherNO) {
    const QString no = AVoucherNO.trimmed();
    if (no.isEmpty()) return;
    QString error;
    const std::optional<bool> exists = Storage().IsVoucherExist(vtXSDHD, no, error);
    if (!exists) {
        tarvik::ui::MessageBox(this, error, GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Warning);
        return;
    }
    if (!*exists) return ShowVoucherGone(no);
    // A failed read is an error of the command, never "not posted".
    if (!DM->IsVoucherKeepedAccount(vtXSDHD, no)) {
        tarvik::ui::MessageBox(this, FormatLangText(GetLangString(QStringLiteral("ordernotka")), {no}),
                               GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Warning);
        return;
    }
    AXSDHD& order = Records.xsdhd;
    order = AXSDHD();
    // Deleted since it was checked: the head keeps what it showed.
    if (!Storage().GetAXSDHD(no, order)) {
        order = AXSDHD();
        return ShowVoucherGone(no);
    }
    const RecORDERHZ& h = order.XSDHDHZ;

    // Each order taken overwrites the delivery's head, as text: the customer's own events do
    // not run.
    edtCustomer->setText(GetCustomerTitl(*DM, h.CustomerNo));
    // An order without salesperson leaves the one the operator chose for the delivery.
    if (!h.REPS.trimmed().isEmpty()) edtEE->setText(GetEmployeeTitl(*DM, h.REPS));
    edtCurrency->setText(h.Currency);
    edtExchangeRate->setText(FormatFloatN(h.ExchangeRate, FormatExchangeRateFloat));
    edtXsfs->setText(h.SaleType);
    edtFyfs->setText(h.ShipType);
    EdtBZ->setPlainText(h.Memo);
    for (int i = 0; i < 5; ++i) edtReserved[i]->setText(h.Reserved[static_cast<std::size_t>(i)]);
    EdtDhdz->setEditText(h.ArrivalsAddr);

    TImpStringgrid& g = *sgVoucherDetail;
    // The order lines the delivery holds already, read once.
    QSet<QString> present = DrawnLinks();
    const QString warehouse = edtKF ? KeyOf(edtKF) : QString();
    const QString position = edtHw ? KeyOf(edtHw) : QString();
    std::vector<RecORDER> lines = order.XSDHDS;
    std::stable_sort(lines.begin(), lines.end(), [](const RecORDER& a, const RecORDER& b) { return a.NO < b.NO; });
    for (const RecORDER& l : lines) {
        const QString lineNo = QString::number(l.NO);
        // A negative open quantity is drawn as it is.
        if (l.RemainingQuantity == 0 || present.contains(DrawnLink(h.VoucherNo, lineNo))) continue;
        present.insert(DrawnLink(h.VoucherNo, lineNo));
        const int row = DrawRow();
        const auto set = [&g, row, this](int ABaseCol, const QString& AText) { g.SetCells(Col(ABaseCol), row, AText); };
        set(xsdcol::SO, h.VoucherNo);
        set(xsdcol::SO_NO, lineNo);
        set(xsdcol::PartNumber, l.PartNumber);
        set(xsdcol::QOH, FormatQty(GetDocQOH(*DM, l.PartNumber, warehouse, position, QString())));
        const QString texts[] = {l.Name, l.Specification, l.description1, l.description2, l.description3};
        for (int k = 0; k < 5; ++k) set(xsdcol::Name + k, texts[k]);
        set(xsdcol::CSize, FormatSize(l.CSize));
        set(xsdcol::BSize, FormatSize(l.BSize));
        set(xsdcol::GrossWeight, FormatWeight(l.GrossWeight));
        set(xsdcol::NetWeight, FormatWeight(l.NetWeight));
        set(xsdcol::ProducingArea, l.producingarea);
        set(xsdcol::Unit, l.sUnit);
        set(xsdcol::Quantity, FormatQty(l.RemainingQuantity));
        // The description of what is delivered: the open quantity, not the ordered one.
        set(xsdcol::QtyDesc, GetQtyDesc(*DM, l.PartNumber, l.RemainingQuantity));
        set(xsdcol::FCNoTaxSalePrice, FormatPrice(l.FCNoTaxSalePrice));
        set(xsdcol::SalePrice, FormatPrice(l.SaleUnitPrice));
        set(xsdcol::NoTaxSalePrice, FormatPrice(l.NoTaxSalePrice));
        set(xsdcol::TaxRate, TTradeLineEngine::TaxRateText(l.TaxRate));
        set(xsdcol::DR, TTradeLineEngine::TaxRateText(l.DR));
        set(xsdcol::DRDesc, l.DRDesc);
        set(xsdcol::DA, TTradeLineEngine::TaxRateText(l.DA));
        if (l.RemainingQuantity == l.Quantity) {
            // Nothing delivered yet: the order's own amounts, exactly.
            set(xsdcol::NoTaxAmount, FormatAmount(l.NoTaxAmount));
            set(xsdcol::Tax, FormatAmount(l.Tax));
            set(xsdcol::ActualAmount, FormatAmount(l.ActualAmount));
            set(xsdcol::TCSize, FormatSize(l.TCSize));
            set(xsdcol::TBSize, FormatSize(l.TBSize));
            set(xsdcol::TGrossWeight, FormatWeight(l.TGrossWeight));
            set(xsdcol::TNetWeight, FormatWeight(l.TNetWeight));
        } else {
            RecalcDrawnRow(row);
        }
        set(xsdcol::Memo, l.Memo);
        for (int k = 0; k < 5; ++k) set(xsdcol::Reserved0 + k, l.Reserved[static_cast<std::size_t>(k)]);
        PulledLineAdded(row);
        g.AppendRow();
    }
}

void TFrmSale_multtaxrate::Action_UseQuotationExecute() {
    QString no;
    SelectVoucherNO(vtQUOTATION, no);
    if (no.isEmpty() || !Storage().GetAQUOTATION(no, Records.quotation)) return;
    const AQUOTATION& q = Records.quotation;
    const RecQUOTATIONHZ& h = q.QUOTATIONHZ;

    // The quotation's customer and currency; the address list is the customer's, its text
    // stays. No other head field changes, and nothing links the delivery to the quotation.
    edtCustomer->setText(GetCustomerTitl(*DM, h.CustomerNo));
    const QString address = EdtDhdz->currentText();
    QStringList addresses;
    GetAddressList(*DM, addresses, h.CustomerNo);
    EdtDhdz->clear();
    EdtDhdz->addItems(addresses);
    EdtDhdz->setEditText(address);
    edtCurrency->setText(h.Currency);
    edtExchangeRate->setText(FormatFloatN(h.ExchangeRate, FormatExchangeRateFloat));

    // Every line of the quotation, the previous lines (drawn from orders too) replaced.
    ClearGrid();
    TImpStringgrid& g = *sgVoucherDetail;
    const int fixed = g.FixedRows();
    std::vector<RecQUOTATION> lines = q.QUOTATIONS;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const RecQUOTATION& a, const RecQUOTATION& b) { return a.NO < b.NO; });
    g.setUpdatesEnabled(false);
    g.SetRowCount(static_cast<int>(lines.size()) + fixed + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RecQUOTATION& l = lines[i];
        const int r = fixed + static_cast<int>(i);
        QStringList c = SalesLineHeadCells(l, &RecQUOTATION::SalePrice);
        c[0] = QString::number(l.NO);
        // Neither sizes nor weights, and the discount as plain numbers without its text.
        for (int k = xsdcol::CSize; k <= xsdcol::NetWeight; ++k) c[k].clear();
        c[xsdcol::DR] = TTradeLineEngine::TaxRateText(l.DR);
        c[xsdcol::DRDesc].clear();
        c[xsdcol::DA] = TTradeLineEngine::TaxRateText(l.DA);
        for (int k = 0; k < Member.Shift; ++k) c.insert(1, QString());
        SetNewRowCells(g, r, c);
        PulledLineAdded(r);
    }
    g.setUpdatesEnabled(true);
    AutoShowHideColumns();
    CalcTotals();
    RenumberRows();
    GotoFirstCell();
}

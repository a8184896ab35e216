/*
 * Edits a sales order between the widgets and Records.xsdhd. ShowVoucher writes the stored head,
 * totals and lines to the form, FormToRecord reads the form back into a record, and SaveVoucher
 * hands that record to storage and keeps it in Records.xsdhd once accepted. Customer and employee
 * are shown as titles and stored as the keys KeyOf gets from them. Taking over a quotation fills
 * Records.quotation and then the grid, leaving the order's own record alone until the save. Grid
 * rows are built as positional lists of texts, so their order must agree with the column constants
 * used for reading.
 */
#include "documents/sales/TFrmOrder_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/VoucherActions.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/inventory/StockEditing.h"
#include "documents/sales/SalesColumns.h"
#include "documents/sales/SalesEditing.h"
#include "documents/sales/SalesPartNumberEntry.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>

// The head comes first because HideCurrencyUnlessLaidOut takes PanelFC, which CreateHeadPanels
// sets. The quotation action is made before the editing state is set, since UpdateEditorActions
// uses its pointer without testing it.
TFrmOrder_multtaxrate::TFrmOrder_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TTradeVoucherForm(SalesOrderLineMember(), vtXSDHD, ACMD, AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("销售订货单编制"));
    PanelTitle->setText(QStringLiteral("销售订货单"));
    CreateHeadPanels();
    InitTradeGrid(QStringLiteral("xsdhdcolumn_multtaxrate"), SalesOrderColumns(), CurrentUser.HideSellingPrice != 0);
    HideCurrencyUnlessLaidOut(PanelFC);
    InitTotalGrid();
    CreateQuotationAction();
    btnBOMSplit->show();
    SetEditing(false);
}

// The object names given to the labels are also keys: DefineReportFields looks captions up by
// them, for example Label19 for the contract number and Label13 for the address. Renaming one here
// means renaming it there.
void TFrmOrder_multtaxrate::CreateHeadPanels() {
    EdtHtbh = new QLineEdit;
    EdtHtbh->setObjectName(QStringLiteral("EdtHtbh"));
    AddHeadPanel(QStringLiteral("Panel3"), QStringLiteral("Label19"), QStringLiteral("合同编号"), EdtHtbh);
    edtCustomer = NewHeadSelector("edtCustomer");
    AddHeadPanel(QStringLiteral("Panel4"), QStringLiteral("Label3"), QStringLiteral("客户"), edtCustomer);
    edtEE = NewHeadSelector("edtEE");
    AddHeadPanel(QStringLiteral("Panel12"), QStringLiteral("Label10"), QStringLiteral("业务员"), edtEE);
    edtXsfs = NewHeadSelector("edtXsfs");
    AddHeadPanel(QStringLiteral("Panel10"), QStringLiteral("Label11"), QStringLiteral("销售类型"), edtXsfs);
    edtFyfs = NewHeadSelector("edtFyfs");
    AddHeadPanel(QStringLiteral("Panel11"), QStringLiteral("Label6"), QStringLiteral("运输方式"), edtFyfs);
    edtThfs = NewHeadSelector("edtThfs");
    AddHeadPanel(QStringLiteral("Panel13"), QStringLiteral("Label8"), QStringLiteral("提货方式"), edtThfs);
    EdtDhdz = new TKeyComboBox;
    EdtDhdz->setObjectName(QStringLiteral("EdtDhdz"));
    EdtDhdz->setEditable(true);
    EdtDhdz->setInsertPolicy(QComboBox::NoInsert);
    AddHeadPanel(QStringLiteral("Panel14"), QStringLiteral("Label13"), QStringLiteral("到货地址"), EdtDhdz);
    AddHeadPanel(QStringLiteral("Panel6"), QStringLiteral("Label4"), QStringLiteral("交货日期"),
                 NewDateTimeBox(dtpDeliveryDate, dtpDeliveryTime));
    edtZffs = NewHeadSelector("edtZffs");
    AddHeadPanel(QStringLiteral("Panel9"), QStringLiteral("Label7"), QStringLiteral("付款方式"), edtZffs);
    AddHeadPanel(QStringLiteral("Panel5"), QStringLiteral("Label12"), QStringLiteral("订货日期"),
                 NewDateTimeBox(dtpOrderDate, dtpOrderTime));
    dtpOrderDate->setObjectName(QStringLiteral("dtpOrderDate"));
    dtpOrderTime->setObjectName(QStringLiteral("dtpOrderTime"));
    dtpDeliveryDate->setObjectName(QStringLiteral("dtpDeliveryDate"));
    dtpDeliveryTime->setObjectName(QStringLiteral("dtpDeliveryTime"));

    // The currency panel: currency, exchange rate and the "fx" button.
    PanelFC = AddCurrencyPanel(edtCurrency);
    BindNumberEdit(edtExchangeRate);

    // The stock lock: a check box alone in its panel.
    PanelLockQOH = new QWidget(PanelHead);
    PanelLockQOH->setObjectName(QStringLiteral("PanelLockQOH"));
    PanelLockQOH->setProperty("langClass", QStringLiteral("Panel"));
    auto* lock = new QHBoxLayout(PanelLockQOH);
    lock->setContentsMargins(2, 2, 2, 2);
    CheckBoxLockQOH = new QCheckBox(QStringLiteral("锁定库存"), PanelLockQOH);
    CheckBoxLockQOH->setObjectName(QStringLiteral("CheckBoxLockQOH"));
    lock->addWidget(CheckBoxLockQOH);
    PanelHead->AddControl(PanelLockQOH);

    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());

    for (QWidget* w : std::initializer_list<QWidget*>{EdtHtbh, edtCustomer, edtEE, edtXsfs, edtFyfs, edtThfs, EdtDhdz,
                                                      dtpDeliveryDate, dtpDeliveryTime, edtZffs, dtpOrderDate,
                                                      dtpOrderTime, edtCurrency, edtExchangeRate, CheckBoxLockQOH})
        BindToNext(w);
    BindComboBoxHistory(EdtDhdz);
    edtCustomer->OnSetValue = [this](QObject*) { edtCustomerSetValue(); };
}

void TFrmOrder_multtaxrate::CreateQuotationAction() {
    Action_UseQuotation = new QAction(QStringLiteral("引用销售报价单"), this);
    Action_UseQuotation->setObjectName(QStringLiteral("Action_UseQuotation"));
    Action_UseQuotation->setToolTip(QStringLiteral("引用销售报价单"));
    addAction(Action_UseQuotation);
    connect(Action_UseQuotation, &QAction::triggered, this,
            [this] { RunCommand([this] { Action_UseQuotationExecute(); }); });
    btnUseQuotation = NewTitleButton(PanelHelp, "btnUseQuotation", Action_UseQuotation);
}

// Uses the same two states that Action_UseQuotationExecute tests again at its start; that method
// is public and can be called without going through the action.
void TFrmOrder_multtaxrate::UpdateEditorActions() {
    Action_UseQuotation->setEnabled(nowStatus == TEditStatus::desAdd || nowStatus == TEditStatus::desEdit);
}

// True selects the first address of the newly chosen customer. ShowVoucher and the quotation
// takeover pass false, so that loading the list does not choose an address.
void TFrmOrder_multtaxrate::edtCustomerSetValue() { LoadCustomerContacts(EdtDhdz, KeyOf(edtCustomer), true); }

void TFrmOrder_multtaxrate::PartNumberEntered() {
    SalesPartNumberEntered(*this, nullptr, nullptr, edtXsfs->text(), KeyOf(edtCustomer));
}

TCommandResult TFrmOrder_multtaxrate::Action_redExecute() { return TCommandResult::Aborted; }

// Works in the order head, totals, lines, and calls the base last, when all of them stand in the
// form. The totals written here come from the stored head and are not added up from the lines.
void TFrmOrder_multtaxrate::ShowVoucher() {
    const AXSDHD& doc = Records.xsdhd;
    const RecORDERHZ& h = doc.XSDHDHZ;
    EdtDjbh->setText(h.VoucherNo);
    EdtHtbh->setText(h.ContractNo);
    edtCustomer->setText(GetCustomerTitl(*DM, h.CustomerNo));
    LoadCustomerContacts(EdtDhdz, h.CustomerNo, false);
    edtThfs->setText(h.DeliveryType);
    edtXsfs->setText(h.SaleType);
    // Set after LoadCustomerContacts, because filling an editable combo box can change its text.
    // The address stored with the order must win, even when the customer no longer lists it.
    EdtDhdz->setEditText(h.ArrivalsAddr);
    edtEE->setText(GetEmployeeTitl(*DM, h.REPS));
    edtFyfs->setText(h.ShipType);
    edtZffs->setText(h.PayType);
    edtCurrency->setText(h.Currency);
    edtExchangeRate->setText(FormatFloatN(h.ExchangeRate, FormatExchangeRateFloat));
    ShowDateTime(dtpOrderDate, dtpOrderTime, h.OrderDate);
    ShowDateTime(dtpDeliveryDate, dtpDeliveryTime, h.DeliveryDate);
    ShowBaseHead(*this, h);
    CheckBoxLockQOH->setChecked(h.lockQOH != 0);

    sgTotal->SetCells(quotcol::Quantity, 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(quotcol::DA, 0, FormatAmount(h.TotalDA));
    sgTotal->SetCells(quotcol::NoTaxAmount, 0, FormatAmount(h.NoTaxTotalAmount));
    sgTotal->SetCells(quotcol::Tax, 0, FormatAmount(h.TotalTax));
    sgTotal->SetCells(quotcol::ActualAmount, 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(ordercol::TCSize, 0, FormatSize(h.TotalCSize));
    sgTotal->SetCells(ordercol::TBSize, 0, FormatSize(h.TotalBSize));
    sgTotal->SetCells(ordercol::TGrossWeight, 0, FormatWeight(h.TotalGrossWeight));
    sgTotal->SetCells(ordercol::TNetWeight, 0, FormatWeight(h.TotalNetWeight));
    sgTotal->SetCells(ordercol::RemainingQuantity, 0, FormatQty(h.TotalRemainingQty));
    sgTotal->SetCells(ordercol::OutQuantity, 0, FormatQty(h.TotalOutQty));

    // The stock column stays empty for a stored order; the quantity to produce is stored.
    ShowStockRows(*this, static_cast<int>(doc.XSDHDS.size()), [this, &doc](int r, int i) {
        const RecORDER& l = doc.XSDHDS[static_cast<std::size_t>(i)];
        // SalesLineHeadCells supplies the leading cells that quotations and orders share. The
        // order's own cells follow by position: delivered, outstanding, stock, to produce, memo,
        // sizes, weights, reserved. A text inserted or left out shifts every cell after it into
        // the wrong column.
        QStringList c = SalesLineHeadCells(l, &RecORDER::SaleUnitPrice);
        c << FormatQty(l.OutQuantity) << FormatQty(l.RemainingQuantity) << QString() << FormatQty(l.ProductQty)
          << l.Memo << FormatSize(l.TCSize) << FormatSize(l.TBSize) << FormatWeight(l.TGrossWeight)
          << FormatWeight(l.TNetWeight);
        for (const QString& s : l.Reserved) c << s;
        SetNewRowCells(*sgVoucherDetail, r, c);
    });
    TTradeVoucherForm::ShowVoucher();
}

// Takes the totals from the totals row and does not run CalcTotals, so that row must be up to date
// before the call.
void TFrmOrder_multtaxrate::FormToRecord(AXSDHD& A) {
    RecORDERHZ& h = A.XSDHDHZ;
    const TBaseHeadFields base = BaseHeadFromForm(*this);
    h.VoucherNo = base.VoucherNO;
    h.ContractNo = EdtHtbh->text().trimmed();
    h.CustomerNo = KeyOf(edtCustomer);
    h.REPS = KeyOf(edtEE);
    h.SaleType = edtXsfs->text();
    h.ShipType = edtFyfs->text();
    h.DeliveryType = edtThfs->text();
    h.ArrivalsAddr = EdtDhdz->currentText();
    h.PayType = edtZffs->text();
    h.OrderDate = StoredDateTime(dtpOrderDate, dtpOrderTime);
    h.DeliveryDate = StoredDateTime(dtpDeliveryDate, dtpDeliveryTime);
    h.Currency = edtCurrency->text();
    h.ExchangeRate = StringToFloatDefSkipping(edtExchangeRate->text(), 0);
    h.lockQOH = CheckBoxLockQOH->isChecked() ? 1 : 0;
    h.TotalQuantity = sgTotal->GetFloatValue(quotcol::Quantity, 0);
    h.TotalDA = sgTotal->GetFloatValue(quotcol::DA, 0);
    h.NoTaxTotalAmount = sgTotal->GetFloatValue(quotcol::NoTaxAmount, 0);
    h.TotalTax = sgTotal->GetFloatValue(quotcol::Tax, 0);
    h.TotalAmount = sgTotal->GetFloatValue(quotcol::ActualAmount, 0);
    // As the totals row shows them; posting makes the whole quantity outstanding.
    h.TotalRemainingQty = sgTotal->GetFloatValue(ordercol::RemainingQuantity, 0);
    h.TotalOutQty = sgTotal->GetFloatValue(ordercol::OutQuantity, 0);
    h._Operator = base.Operator;
    h.KAName = base.KAName;
    h.OperatDate = base.OperatDate;
    h.Memo = base.Memo;
    h.Reserved = base.Reserved;

    A.XSDHDS.clear();
    const TImpStringgrid& g = *sgVoucherDetail;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        RecORDER l;
        // The head's number is an argument, so h.VoucherNo has to be set before this loop. Memo
        // and Reserved0 are passed because they stand in other columns than in the quotation grid.
        ReadSalesLine(g, r, h.VoucherNo, l, &RecORDER::SaleUnitPrice, ordercol::Memo, ordercol::Reserved0);
        l.ProductQty = g.GetFloatValue(ordercol::ProductQty, r);
        // Nothing is delivered from an order being entered: all of it is still to deliver.
        l.OutQuantity = 0;
        // Needs the quantity ReadSalesLine has just read: an ordered 10 is stored as 0 delivered
        // and 10 outstanding.
        l.RemainingQuantity = l.Quantity;
        A.XSDHDS.push_back(std::move(l));
    }
}

// The form is read into a separate record, and Records.xsdhd is replaced only after storage
// accepts it. A refusal shows the reason and returns false with Records.xsdhd as it was.
bool TFrmOrder_multtaxrate::SaveVoucher() {
    AXSDHD doc;
    // Taken from the last record held, before the form is read, so storage gets both numbers when
    // the operator changes one: an order opened as A1 and retyped as A2 has OldVoucherNO A1 and
    // VoucherNo A2.
    doc.OldVoucherNO = Records.xsdhd.XSDHDHZ.VoucherNo;
    FormToRecord(doc);
    QString error;
    if (!Storage().SaveXSDHD(doc, nowStatus == TEditStatus::desAdd, error)) {
        ShowSaveRefusal(this, error);
        return false;
    }
    Records.xsdhd = doc;
    Records.xsdhd.OldVoucherNO = Records.xsdhd.XSDHDHZ.VoucherNo;
    return true;
}

TCommandResult TFrmOrder_multtaxrate::Action_UseQuotationExecute() {
    if (nowStatus != TEditStatus::desAdd && nowStatus != TEditStatus::desEdit) return TCommandResult::Aborted;
    QString no;
    SelectVoucherNO(vtQUOTATION, no);
    // Picking nothing or failing to load ends the command before the head or the grid is touched,
    // so the lines already entered survive.
    if (no.isEmpty() || !Storage().GetAQUOTATION(no, Records.quotation)) return TCommandResult::Aborted;
    const AQUOTATION& q = Records.quotation;
    const RecQUOTATIONHZ& h = q.QUOTATIONHZ;

    // The customer and the currency of the quotation; the other head fields stay.
    edtCustomer->setText(GetCustomerTitl(*DM, h.CustomerNo));
    LoadCustomerContacts(EdtDhdz, h.CustomerNo, false);
    edtCurrency->setText(h.Currency);
    edtExchangeRate->setText(FormatFloatN(h.ExchangeRate, FormatExchangeRateFloat));

    // Every line of the quotation, the previous lines replaced; one empty row stays below.
    ClearGrid();
    TImpStringgrid& g = *sgVoucherDetail;
    const int fixed = g.FixedRows();
    g.setUpdatesEnabled(false);
    // Three quotation lines under one fixed row give 3 + 1 + 1 = 5 rows: the lines go into rows 1
    // to 3 and row 4 stays empty.
    g.SetRowCount(static_cast<int>(q.QUOTATIONS.size()) + fixed + 1);
    for (std::size_t i = 0; i < q.QUOTATIONS.size(); ++i) {
        const RecQUOTATION& l = q.QUOTATIONS[i];
        const int r = fixed + static_cast<int>(i);
        // The stock figure of the document screens; the quantity to produce from it alone.
        const double stock = GetDocQOH(*DM, l.PartNumber, QString(), QString(), QString());
        // The stock is turned into its displayed text and read back, so the quantity to produce
        // agrees with the figure on screen. With 10 quoted and 4 shown it is 6; with 12 shown it
        // is 0, never negative.
        const double shownStock = StringToFloatDefSkipping(FormatQty(stock), 0);
        QStringList c = SalesLineHeadCells(l, &RecQUOTATION::SalePrice);
        c[0] = QString::number(l.NO);
        // The discount as plain numbers; its text stays behind.
        c[19] = TTradeLineEngine::TaxRateText(l.DR);
        // The indexes count cells in the list SalesLineHeadCells returns, so a change to its
        // layout must be followed here.
        c[20] = QString();
        c[21] = TTradeLineEngine::TaxRateText(l.DA);
        // Same positions as in ShowVoucher: the delivered and outstanding cells are empty, then
        // come stock and quantity to produce, and the memo of the quotation line is not taken
        // over.
        c << QString() << QString() << FormatQty(stock)
          << (shownStock >= l.Quantity ? QStringLiteral("0") : FormatQty(l.Quantity - shownStock)) << QString()
          << FormatSize(l.TCSize) << FormatSize(l.TBSize) << FormatWeight(l.TGrossWeight)
          << FormatWeight(l.TNetWeight);
        SetNewRowCells(g, r, c);
    }
    g.setUpdatesEnabled(true);
    AutoShowHideColumns();
    // The cells were written directly, so the totals row still has to be computed; FormToRecord
    // would otherwise store totals that do not belong to these lines.
    CalcTotals();
    RenumberRows();
    GotoFirstCell();
    return TCommandResult::Done;
}

/*
 * Edits a sales quotation held in Records.quotation. The constructor builds the head and the line
 * grid and offers the delivery terms found in stored quotations. ShowVoucher copies the record to
 * the widgets, FormToRecord reads the widgets into a record, and SaveVoucher replaces
 * Records.quotation with it once storage has accepted it. The contact list depends on the customer
 * field, so the customer has to be in place before LoadContacts runs, and a stored contact is
 * written after it.
 */
#include "documents/sales/TFrmQuotation_multtaxrate.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValueLists.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/inventory/StockEditing.h"
#include "documents/sales/SalesColumns.h"
#include "documents/sales/SalesEditing.h"
#include "documents/sales/SalesPartNumberEntry.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/MasterRecords.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>

namespace {

QString Num(double v, int decimals) { return FormatFloatN(v, decimals); }

// The combo box is created without a parent and is handed to AddHeadPanel afterwards. NoInsert
// keeps typed text in the edit line without adding it to the list on Enter.
TKeyComboBox* NewKeyCombo(const char* AName) {
    auto* c = new TKeyComboBox;
    c->setObjectName(QLatin1String(AName));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

// CreateHeadPanels has to run first: it sets PanelFC for the currency check and creates
// edtDeliveryTerm, which is filled further down.
TFrmQuotation_multtaxrate::TFrmQuotation_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent)
    : TTradeVoucherForm(QuotationLineMember(), vtQUOTATION, ACMD, AVoucherNO, parent) {
    setWindowTitle(QStringLiteral("销售报价单编制"));
    PanelTitle->setText(QStringLiteral("销售报价单"));
    CreateHeadPanels();

    InitTradeGrid(QStringLiteral("bjdcolumn_multtaxrate"), QuotationColumns(), CurrentUser.HideSellingPrice != 0);
    HideCurrencyUnlessLaidOut(PanelFC);
    // The delivery terms used before.
    QStringList terms;
    GetFieldValueList(*DM, terms, QStringLiteral("quotationhz"), QStringLiteral("distinct DeliveryTerm"), QString(),
                      QString(), false);
    // Quotations saved without a delivery term can yield an empty entry among the distinct values;
    // removing it keeps a blank line out of the list.
    terms.removeAll(QString());
    edtDeliveryTerm->addItems(terms);
    InitTotalGrid();

    btnBOMSplit->show();
    SetEditing(false);
}

void TFrmQuotation_multtaxrate::CreateHeadPanels() {
    edtCustomer = NewHeadSelector("edtCustomer");
    AddHeadPanel(QStringLiteral("Panel3"), QStringLiteral("Label3"), QStringLiteral("客户"), edtCustomer);
    edtEE = NewHeadSelector("edtEE");
    AddHeadPanel(QStringLiteral("Panel12"), QStringLiteral("Label10"), QStringLiteral("报价人"), edtEE);
    edtXsfs = NewHeadSelector("edtXsfs");
    AddHeadPanel(QStringLiteral("Panel9"), QStringLiteral("lbWayOfSale"), QStringLiteral("销售方式"), edtXsfs);
    edtFyfs = NewHeadSelector("edtFyfs");
    AddHeadPanel(QStringLiteral("Panel6"), QStringLiteral("lbShipType"), QStringLiteral("运输方式"), edtFyfs);
    EdtQuotationContact = NewKeyCombo("EdtQuotationContact");
    AddHeadPanel(QStringLiteral("Panel11"), QStringLiteral("lbQuotationContact"), QStringLiteral("报价联系人"),
                 EdtQuotationContact);
    edtZffs = NewHeadSelector("edtZffs");
    AddHeadPanel(QStringLiteral("Panel5"), QStringLiteral("lbPayType"), QStringLiteral("付款方式"), edtZffs);
    edtDeliveryTerm = NewKeyCombo("edtDeliveryTerm");
    AddHeadPanel(QStringLiteral("Panel10"), QStringLiteral("lbDeliveryTerm"), QStringLiteral("发货条件"),
                 edtDeliveryTerm);
    AddHeadPanel(QStringLiteral("Panel4"), QStringLiteral("Label12"), QStringLiteral("报价日期"),
                 NewDateTimeBox(dtpDate, dtpTime));

    // The currency panel: currency, exchange rate and the "fx" button.
    PanelFC = AddCurrencyPanel(edtCurrency);
    BindNumberEdit(edtExchangeRate);

    // The head panels follow the number and memo panels of the base in the flow.
    PanelHead->SetControlIndex(Panel2, PanelHead->ControlCount());
    for (QWidget* p : PanelReserved) PanelHead->SetControlIndex(p, PanelHead->ControlCount());

    for (QWidget* w : std::initializer_list<QWidget*>{edtCustomer, edtEE, edtXsfs, edtFyfs, EdtQuotationContact,
                                                      edtZffs, edtDeliveryTerm, dtpDate, dtpTime, edtCurrency,
                                                      edtExchangeRate})
        BindToNext(w);
    BindComboBoxHistory(EdtQuotationContact);
    BindComboBoxHistory(edtDeliveryTerm);
    edtCustomer->OnSetValue = [this](QObject*) { edtCustomerSetValue(); };
}

// Takes the customer from the head field, not from Records.quotation, so it also serves a customer
// just picked and not yet saved. With false the load selects no contact.
void TFrmQuotation_multtaxrate::LoadContacts(bool ASelectFirst) {
    LoadCustomerContacts(EdtQuotationContact, KeyOf(edtCustomer), ASelectFirst);
}

void TFrmQuotation_multtaxrate::edtCustomerSetValue() { LoadContacts(true); }

void TFrmQuotation_multtaxrate::PartNumberEntered() {
    SalesPartNumberEntered(*this, nullptr, nullptr, edtXsfs->text(), KeyOf(edtCustomer));
}

TCommandResult TFrmQuotation_multtaxrate::Action_NewExecute() {
    const TCommandResult r = TTradeVoucherForm::Action_NewExecute();
    if (r != TCommandResult::Done) return r;
    // A customer the head kept offers its contact lines again; the shown one stays.
    if (!KeyOf(edtCustomer).isEmpty()) LoadContacts(false);
    return r;
}

// Shows the stored head, totals and lines, and deals with the contact last, since its list needs
// the customer set near the top.
void TFrmQuotation_multtaxrate::ShowVoucher() {
    const AQUOTATION& doc = Records.quotation;
    const RecQUOTATIONHZ& h = doc.QUOTATIONHZ;
    EdtDjbh->setText(h.VoucherNo);
    edtCustomer->setText(GetCustomerTitl(*DM, h.CustomerNo));
    edtCurrency->setText(h.Currency);
    edtExchangeRate->setText(Num(h.ExchangeRate, FormatExchangeRateFloat));
    ShowDateTime(dtpDate, dtpTime, h.QuotationDate);
    ShowBaseHead(*this, h);
    edtXsfs->setText(h.WayOfSale);
    edtFyfs->setText(h.ShipType);
    edtZffs->setText(h.PayType);
    // If the box does not show the stored term after SetKeyText, the next line writes it as free
    // text. A term missing from the list is therefore still shown, and FormToRecord, which reads
    // currentText, does not lose it.
    edtDeliveryTerm->SetKeyText(h.DeliveryTerm);
    if (edtDeliveryTerm->currentText() != h.DeliveryTerm) edtDeliveryTerm->setEditText(h.DeliveryTerm);
    edtEE->setText(GetEmployeeTitl(*DM, h.OfferNO));

    sgTotal->SetCells(quotcol::Quantity, 0, FormatQty(h.TotalQuantity));
    sgTotal->SetCells(quotcol::DA, 0, FormatAmount(h.TotalDA));
    sgTotal->SetCells(quotcol::NoTaxAmount, 0, FormatAmount(h.NoTaxTotalAmount));
    sgTotal->SetCells(quotcol::Tax, 0, FormatAmount(h.TotalTax));
    sgTotal->SetCells(quotcol::ActualAmount, 0, FormatAmount(h.TotalAmount));
    sgTotal->SetCells(quotcol::TCSize, 0, FormatSize(h.TotalCSize));
    sgTotal->SetCells(quotcol::TBSize, 0, FormatSize(h.TotalBSize));
    sgTotal->SetCells(quotcol::TGrossWeight, 0, FormatWeight(h.TotalGrossWeight));
    sgTotal->SetCells(quotcol::TNetWeight, 0, FormatWeight(h.TotalNetWeight));

    // The stock column stays empty for a stored quotation.
    ShowStockRows(*this, static_cast<int>(doc.QUOTATIONS.size()), [this, &doc](int r, int i) {
        const RecQUOTATION& l = doc.QUOTATIONS[static_cast<std::size_t>(i)];
        QStringList c = SalesLineHeadCells(l, &RecQUOTATION::SalePrice);
        // These texts follow the shared leading cells by position: stock, memo, sizes, weights,
        // then the reserved fields. The order grid has four cells between the shared ones and the
        // memo and this grid has one, so the two lists are not interchangeable.
        c << QString() << l.Memo << FormatSize(l.TCSize) << FormatSize(l.TBSize) << FormatWeight(l.TGrossWeight)
          << FormatWeight(l.TNetWeight);
        for (const QString& s : l.Reserved) c << s;
        // The rows are new and empty: only texts are written.
        SetNewRowCells(*sgVoucherDetail, r, c);
    });
    TBaseVoucherForm::ShowVoucher();
    // The contact list of the customer shown; the stored contact stays shown.
    LoadContacts(false);
    // Written after the list is loaded, because filling the box can change its text. A contact
    // that the customer no longer has is still shown as it was quoted.
    EdtQuotationContact->setEditText(h.QuotationContact);
}

// Reads the totals from the totals row, which must be current before the call. The customer and
// the person quoting are stored as keys taken from the displayed titles.
void TFrmQuotation_multtaxrate::FormToRecord(AQUOTATION& A) {
    RecQUOTATIONHZ& h = A.QUOTATIONHZ;
    const TBaseHeadFields base = BaseHeadFromForm(*this);
    h.VoucherNo = base.VoucherNO;
    h.CustomerNo = KeyOf(edtCustomer);
    h.QuotationDate = StoredDateTime(dtpDate, dtpTime);
    h.WayOfSale = edtXsfs->text();
    h.ShipType = edtFyfs->text();
    h.PayType = edtZffs->text();
    h.DeliveryTerm = edtDeliveryTerm->currentText();
    h.QuotationContact = EdtQuotationContact->currentText();
    h.OfferNO = KeyOf(edtEE);
    h.Currency = edtCurrency->text();
    h.ExchangeRate = StringToFloatDefSkipping(edtExchangeRate->text(), 0);
    h.TotalQuantity = sgTotal->GetFloatValue(quotcol::Quantity, 0);
    h.TotalDA = sgTotal->GetFloatValue(quotcol::DA, 0);
    h.NoTaxTotalAmount = sgTotal->GetFloatValue(quotcol::NoTaxAmount, 0);
    h.TotalTax = sgTotal->GetFloatValue(quotcol::Tax, 0);
    h.TotalAmount = sgTotal->GetFloatValue(quotcol::ActualAmount, 0);
    h._Operator = base.Operator;
    h.KAName = base.KAName;
    h.OperatDate = base.OperatDate;
    h.Memo = base.Memo;
    h.Reserved = base.Reserved;

    A.QUOTATIONS.clear();
    const TImpStringgrid& g = *sgVoucherDetail;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        RecQUOTATION l;
        // The head's number is an argument, so h.VoucherNo must be set before the loop. The
        // quotcol constants tell the shared reader where this grid keeps its memo and reserved
        // fields.
        ReadSalesLine(g, r, h.VoucherNo, l, &RecQUOTATION::SalePrice, quotcol::Memo, quotcol::Reserved0);
        A.QUOTATIONS.push_back(std::move(l));
    }
}

// Records.quotation changes only after storage accepts the new record; a refusal shows its reason
// and returns false with the old record still in place.
bool TFrmQuotation_multtaxrate::SaveVoucher() {
    AQUOTATION doc;
    // The number before the edit: a quotation opened as Q1 and renumbered Q2 goes to storage with
    // OldVoucherNO Q1 and VoucherNo Q2.
    doc.OldVoucherNO = Records.quotation.QUOTATIONHZ.VoucherNo;
    FormToRecord(doc);
    QString error;
    if (!Storage().SaveQUOTATION(doc, nowStatus == TEditStatus::desAdd, error)) {
        ShowSaveRefusal(this, error);
        return false;
    }
    Records.quotation = doc;
    // The record now counts as stored under its new number, Q2 in the example above.
    Records.quotation.OldVoucherNO = Records.quotation.QUOTATIONHZ.VoucherNo;
    return true;
}

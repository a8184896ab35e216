#pragma once
// The sales quotation editor: a customer with one of its contact lines, the quoting employee,
// ways of sale, shipping and payment, a delivery term, the currency, and goods lines on the
// sales line grid (a tax rate per line, prices from the sales price chain). Stored through the
// data module's SaveQUOTATION; the line rules are the trade editors' (TTradeVoucherForm).
// No reversal and no closing; no invoice.

#include "documents/sales/lines/SalesLineGrid.h"
#include "documents/trade/TTradeVoucherForm.h"

class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TKeyComboBox;
class TSelectorEdit;
struct AQUOTATION;

class TFrmQuotation_multtaxrate : public TTradeVoucherForm {
    Q_OBJECT
public:
    TFrmQuotation_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);

    TSelectorEdit *edtCustomer, *edtEE, *edtXsfs, *edtFyfs, *edtZffs, *edtCurrency;
    TKeyComboBox *EdtQuotationContact, *edtDeliveryTerm;
    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QWidget* PanelFC;

    void ShowVoucher() override;
    bool SaveVoucher() override;
    void FormToRecord(AQUOTATION& A);
    void PartNumberEntered() override;
    TCommandResult Action_NewExecute() override;
    // The chosen customer's contact lines, the first selected.
    void edtCustomerSetValue();

    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

private:
    void CreateHeadPanels();
    void LoadContacts(bool ASelectFirst);
};

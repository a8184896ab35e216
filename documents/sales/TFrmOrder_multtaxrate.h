#pragma once
// The sales order editor: contract number, customer with its delivery addresses, salesman, ways
// of sale, shipping, pick-up and payment, order and delivery dates, the currency, a flag that
// reserves stock for the order, and goods lines on the sales line grid that also show the live
// stock of each goods item and the quantity still to produce. A posted quotation's lines can be
// taken over. Stored through the data module's SaveXSDHD; the line rules are the trade
// editors' (TTradeVoucherForm) with the order's member row. Orders are closed, never reversed.

#include "documents/sales/lines/SalesLineGrid.h"
#include "documents/trade/TTradeVoucherForm.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TKeyComboBox;
class TSelectorEdit;
struct AXSDHD;

class TFrmOrder_multtaxrate : public TTradeVoucherForm {
    Q_OBJECT
public:
    TFrmOrder_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);

    QLineEdit* EdtHtbh;
    TSelectorEdit *edtCustomer, *edtEE, *edtXsfs, *edtFyfs, *edtThfs, *edtZffs, *edtCurrency;
    TKeyComboBox* EdtDhdz;
    QDateEdit *dtpOrderDate, *dtpDeliveryDate;
    QTimeEdit *dtpOrderTime, *dtpDeliveryTime;
    QWidget *PanelFC, *PanelLockQOH;
    QCheckBox* CheckBoxLockQOH;
    QAction* Action_UseQuotation;
    QToolButton* btnUseQuotation;

    void ShowVoucher() override;
    bool SaveVoucher() override;
    // The order as the form holds it (OldVoucherNO is left alone).
    void FormToRecord(AXSDHD& A);
    void PartNumberEntered() override;
    // The chosen customer's addresses, the first selected.
    void edtCustomerSetValue();
    // Takes over the lines of a posted quotation picked from the quotation list.
    TCommandResult Action_UseQuotationExecute();
    // Orders are closed, not reversed: nothing happens.
    TCommandResult Action_redExecute() override;

    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

protected:
    void UpdateEditorActions() override;

private:
    void CreateHeadPanels();
    void CreateQuotationAction();
};

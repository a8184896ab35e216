#pragma once
// The purchase order editor (document type 0): head with contract, supplier, order and arrival
// dates, department, buyer, purchase type, shipping and payment way, arrival address and
// currency; the 38-column trade line grid; stored through the data module's SaveCGDHD. The
// line rules are the trade editors' (TTradeVoucherForm) with the order's member row, a part
// number entered fills its line through the purchase part-number entry. Orders are closed,
// never reversed.

#include "documents/trade/TTradeVoucherForm.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TSelectorEdit;
struct ACGDHD;

// The columns of the order's line grid.
namespace pocol {
enum : int {
    NO = 0, PartNumber = 1, Name = 2, CSize = 7, BSize = 8, GrossWeight = 9, NetWeight = 10, ProducingArea = 11,
    Unit = 12, Quantity = 13, QtyDesc = 14, TaxRate = 15, FCNoTaxCostPrice = 16, TaxCostPrice = 17,
    NoTaxCostPrice = 18, DR = 19, DRDesc = 20, DA = 21, NoTaxAmount = 22, Tax = 23, ActualAmount = 24,
    InQuantity = 25, RemainingQuantity = 26, QOH = 27, Memo = 28, TCSize = 29, TBSize = 30, TGrossWeight = 31,
    TNetWeight = 32, Reserved0 = 33, Count = 38
};
}

class TFrmPurchaseOrder_multtaxrate : public TTradeVoucherForm {
    Q_OBJECT
public:
    TFrmPurchaseOrder_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);

    QLineEdit* EdtHtbh;
    TSelectorEdit *edtGfdw, *edtDept, *edtEE, *edtCglx, *edtFyfs, *edtCurrency, *edtZffs;
    QDateEdit *dtpOrderDate, *dtpArriveDate;
    QTimeEdit *dtpOrderTime, *dtpArriveTime;
    QComboBox* EdtDhdz;
    QWidget* PanelFC;
    // The take-over buttons of the title panel: hidden until their commands are built.
    QToolButton *btnUsePR, *btnVendorSplit, *btnBOMSO;

    void ShowVoucher() override;
    bool SaveVoucher() override;
    // The order as the form holds it (OldVoucherNO is left alone).
    void FormToRecord(ACGDHD& A);
    void PartNumberEntered() override;
    // Orders are closed, not reversed: nothing happens.
    TCommandResult Action_redExecute() override;

    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

private:
    void CreateHeadPanels();
};

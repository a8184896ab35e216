#pragma once
// The purchase receipt editor: one supplier, one warehouse and position, one lot number and
// production date in the head for the whole receipt, a tax rate per line. Stored through the
// data module's SaveCGRKD; the line rules are the trade editors' (TTradeVoucherForm), a part
// number entered fills its line through the purchase part-number entry.

#include "documents/trade/TTradeVoucherForm.h"

#include <vector>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TSelectorEdit;

// The columns of the receipt's line grid.
namespace pincol {
enum : int {
    NO = 0, PartNumber = 1, Name = 2, CSize = 7, BSize = 8, GrossWeight = 9, NetWeight = 10, ProducingArea = 11,
    Unit = 12, Quantity = 13, QtyDesc = 14, TaxRate = 15, FCNoTaxCostPrice = 16, TaxCostPrice = 17,
    NoTaxCostPrice = 18, DR = 19, DRDesc = 20, DA = 21, NoTaxAmount = 22, Tax = 23, ActualAmount = 24, QOH = 25,
    PO = 26, PO_NO = 27, Memo = 28, TCSize = 29, TBSize = 30, TGrossWeight = 31, TNetWeight = 32, Reserved0 = 33,
    Count = 38
};
}

class TFrmPur_in_multtaxrate : public TTradeVoucherForm {
    Q_OBJECT
public:
    TFrmPur_in_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);

    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QDateEdit* dtpAccountDate;  // payment due date: printed only, never stored
    TSelectorEdit *edtGfdw, *edtKF, *edtHw, *edtDept, *edtEE, *edtCglx, *edtCurrency;
    QLineEdit* EdtPc;
    QDateEdit* dtpProDate;
    QCheckBox* chkProDate;  // unticked: the receipt has no production date
    QWidget* PanelFC;
    QLineEdit *lbCheckedOutAmount, *lbDiscountAmount;
    QToolButton* btnBarcode;

    void FormShow() override;
    void ShowVoucher() override;
    bool SaveVoucher() override;
    void FormToRecord(ACGRKD& A);
    void PartNumberEntered() override;
    TCommandResult Action_NewExecute() override;
    TCommandResult Action_SaveExecute() override;
    TCommandResult Action_redExecute() override;
    void edtKFSetValue();

    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

private:
    void CreateHeadPanels();
    void CreateFootAmounts();
    // A stored receipt keeps per line what this editor keeps in its head: saving would write
    // the head's place and lot into every line, so the operator is asked first.
    bool ConfirmHeadOverwritesLines();
};

#pragma once
// The purchase receipt editor: one supplier, one warehouse and position, one lot number and
// production date in the head for the whole receipt, a tax rate per line. Stored through the
// data module's SaveCGRKD; the line rules are the trade editors' (TTradeVoucherForm), a part
// number entered fills its line through the purchase part-number entry.
//
// Its three variants keep the lot number and production date (TFrmPur_in_multbatch_multtaxrate),
// the warehouse and position (TFrmMultPur_in_multtaxrate) or all four (TFrmMultPur_in_multbatch_
// multtaxrate) on each line, in columns put in front of the receipt's own columns. One
// implementation serves all four: every rule addresses a column of the plain receipt through
// Col(), and the head controls of what a variant keeps per line are absent (nullptr).
//
// Every receipt draws the open lines of posted purchase orders of its supplier (Action_MorePO):
// the lines keep their link to the order line, and posting the receipt takes the received
// quantities off the orders.

#include "documents/trade/TTradeVoucherForm.h"

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TGridDateEditor;
class TLineWarehouseCells;
class TSelectorEdit;

// The columns of the plain receipt's line grid; a variant has each column from PartNumber on
// further right by its shift (Col()).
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
    ~TFrmPur_in_multtaxrate() override;

    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QDateEdit* dtpAccountDate;  // payment due date: printed only, never stored
    TSelectorEdit *edtGfdw, *edtDept, *edtEE, *edtCglx, *edtCurrency;
    TSelectorEdit* edtKF = nullptr;  // head warehouse and position (none with a place per line)
    TSelectorEdit* edtHw = nullptr;
    QLineEdit* EdtPc = nullptr;       // head lot and production date (none with a lot per line)
    QDateEdit* dtpProDate = nullptr;
    QCheckBox* chkProDate = nullptr;  // unticked: the receipt has no production date
    QWidget* PanelFC;
    QLineEdit *lbCheckedOutAmount, *lbDiscountAmount;
    QToolButton* btnBarcode;
    // Lines drawn from posted purchase orders ("引用采购订单"); the order link's cancel action
    // and the payment action have no effect.
    QAction *Action_MorePO, *Action_setpoempty, *Action_Pay;
    QToolButton* btnMorePO;

    void FormShow() override;
    void ShowVoucher() override;
    bool SaveVoucher() override;
    void FormToRecord(ACGRKD& A);
    void PartNumberEntered() override;
    void SetEditing(bool AEditing) override;
    TCommandResult Action_NewExecute() override;
    TCommandResult Action_SaveExecute() override;
    TCommandResult Action_redExecute() override;
    void edtKFSetValue();

    // --- drawing lines from purchase orders
    // The picker of posted orders of the receipt's supplier; every marked order's lines.
    void Action_MorePOExecute();
    // The order's head into the receipt's head and its open lines not yet in the receipt into
    // the grid, priced as ordered; an order that is not posted is refused by a message.
    void AddPurchaseOrderLines(const QString& AVoucherNO);

    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

    // The grid column of a column of the plain receipt (0 stays 0).
    int Col(int ABaseCol) const { return ABaseCol == 0 ? 0 : ABaseCol + Member.Shift; }
    using TTradeVoucherForm::Col;
    // The line's own lot, production date, warehouse and position columns (-1: in the head).
    int LotCol() const { return Member.LotNoCol; }
    int DateCol() const { return Member.ProductionDateCol; }
    int WarehouseCol() const { return Member.WarehouseCol; }
    int PositionCol() const { return Member.PositionCol; }
    TGridDateEditor* ProductionDateEditor() const { return FDateEditor; }

protected:
    // A variant: its class name (member, column key) and where it keeps place and lot.
    TFrmPur_in_multtaxrate(const char* AClassName, CMD ACMD, const QString& AVoucherNO, QWidget* parent);
    void UpdateEditorActions() override;

private:
    void CreateHeadPanels();
    void CreateFootAmounts();
    void CreateDrawActions();
    void CreateGrid();
    // The codes of the row's warehouse and position: its own cells or the head's.
    QString RowWarehouse(int ARow) const;
    QString RowPosition(int ARow) const;
    // A stored receipt keeps per line what this editor keeps in its head: saving would write
    // the head's place and lot into every line, so the operator is asked first.
    bool ConfirmHeadOverwritesLines();

    TGridDateEditor* FDateEditor = nullptr;
    std::unique_ptr<TLineWarehouseCells> FPlaces;
};

// The receipt with a lot number and production date per line.
class TFrmPur_in_multbatch_multtaxrate : public TFrmPur_in_multtaxrate {
    Q_OBJECT
public:
    TFrmPur_in_multbatch_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
};

// The receipt with a warehouse and position per line.
class TFrmMultPur_in_multtaxrate : public TFrmPur_in_multtaxrate {
    Q_OBJECT
public:
    TFrmMultPur_in_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
};

// The receipt with lot number, production date, warehouse and position per line.
class TFrmMultPur_in_multbatch_multtaxrate : public TFrmPur_in_multtaxrate {
    Q_OBJECT
public:
    TFrmMultPur_in_multbatch_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
};

#pragma once
// The purchase order editor (document type 0): head with contract, supplier, order and arrival
// dates, department, buyer, purchase type, shipping and payment way, arrival address and
// currency; the 38-column trade line grid; stored through the data module's SaveCGDHD. The
// line rules are the trade editors' (TTradeVoucherForm) with the order's member row, a part
// number entered fills its line through the purchase part-number entry. Orders are closed,
// never reversed. An order takes the lines of a posted requisition over, is split into one
// order per supplier of its goods, and is filled from the bills of materials of a sales order.

#include "documents/trade/TTradeVoucherForm.h"

#include <QStringList>

#include <functional>
#include <vector>

class QAction;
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
    // The commands of the title panel's buttons, enabled while the order is entered or changed.
    QAction *Action_UsePR = nullptr, *Action_VendorSplit = nullptr, *Action_BOMSO = nullptr;
    QToolButton *btnUsePR, *btnVendorSplit, *btnBOMSO;

    void ShowVoucher() override;
    bool SaveVoucher() override;
    // The order as the form holds it (OldVoucherNO is left alone). Each line's supplier is its
    // goods' own, read from the goods for all lines at once; without ALineSuppliers they stay
    // empty and nothing is read.
    void FormToRecord(ACGDHD& A, bool ALineSuppliers = true);
    void PartNumberEntered() override;
    // Orders are closed, not reversed: nothing happens.
    TCommandResult Action_redExecute() override;

    // The lines of a posted requisition, merged by part number into the order's lines; the
    // requisition is stamped as used.
    void Action_UsePRExecute();
    // One order per supplier of the lines' goods, all stored in one transaction: the current
    // number keeps the first supplier's lines, every further supplier gets a new number. A
    // refusal stores nothing and leaves the whole order being edited. Several orders are listed
    // in a log file, which is opened.
    TCommandResult Action_VendorSplitExecute();
    // The components of a sales order's sold items, by the purchase settings.
    void Action_BOMSOExecute();
    // The operator's explosion, placed by the purchase settings; rows without a positive
    // quantity go afterwards, also after a cancel. The shared one while BOMPurQty is 0.
    void Action_BOMSplitExecute() override;
    // Opens the split's log file with the desktop; tests replace it.
    static std::function<void(const QString& AFileName)>& OpenSplitLog();

    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

protected:
    void UpdateEditorActions() override;

private:
    void CreateHeadPanels();
    void CreateTitleButtons();
    // Stores the orders of a split in one transaction; false with the reason when refused.
    bool StoreSplit(const ACGDHD& AWhole, const QStringList& ASuppliers, std::vector<ACGDHD>& AOrders,
                    QString& AError);
};

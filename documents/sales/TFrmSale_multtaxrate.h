#pragma once
// The sales delivery editor: one customer with a delivery address, one warehouse and position in
// the head for the whole delivery, a salesperson, ways of sale and shipping, a tax rate per line
// and prices from the sales price chain; the customer's loyalty points may pay for it. Stored
// through the data module's SaveXSCKD; the line rules are the trade editors'
// (TTradeVoucherForm).
//
// Its variant TFrmMultSale_multtaxrate keeps the warehouse and position on each line, in two
// columns after the row number: every rule here addresses a column of this delivery through
// Col(), and the head's warehouse and position edits are absent (nullptr) there.

#include "documents/trade/TTradeVoucherForm.h"

#include <QHash>
#include <QtGlobal>

#include <optional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TKeyComboBox;
class TSelectorEdit;
struct AXSCKD;

// The columns of the delivery's line grid.
namespace xsdcol {
enum : int {
    NO = 0, PartNumber = 1, Name = 2, CSize = 7, BSize = 8, GrossWeight = 9, NetWeight = 10, ProducingArea = 11,
    Unit = 12, Quantity = 13, QtyDesc = 14, TaxRate = 15, FCNoTaxSalePrice = 16, SalePrice = 17, NoTaxSalePrice = 18,
    DR = 19, DRDesc = 20, DA = 21, NoTaxAmount = 22, Tax = 23, ActualAmount = 24, QOH = 25, SO = 26, SO_NO = 27,
    Memo = 28, TCSize = 29, TBSize = 30, TGrossWeight = 31, TNetWeight = 32, Reserved0 = 33, Count = 38
};
}

class TFrmSale_multtaxrate : public TTradeVoucherForm {
    Q_OBJECT
public:
    TFrmSale_multtaxrate(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);

    TSelectorEdit *edtCustomer, *edtEE, *edtFyfs, *edtXsfs, *edtCurrency;
    TSelectorEdit* edtKF = nullptr;  // head warehouse and position (none with a place per line)
    TSelectorEdit* edtHw = nullptr;
    TKeyComboBox* EdtDhdz;
    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QDateEdit* dtpAccountDate;  // collection due date: set by New, printed only, never stored
    QWidget *PanelFC, *PanelPoints;
    QLabel* lbPointsOnHand;
    QCheckBox* chkUsePoints;
    QLineEdit *lbCheckedOutAmount, *lbDiscountAmount;

    void FormShow() override;
    void ShowVoucher() override;
    bool SaveVoucher() override;
    void FormToRecord(AXSCKD& A);
    void PartNumberEntered() override;
    TCommandResult Action_SaveExecute() override;
    TCommandResult Action_redExecute() override;
    // The chosen customer's addresses (the first selected) and points on hand.
    void edtCustomerSetValue();
    // The warehouse's only position.
    void edtKFSetValue();

    // The points this delivery redeems: by the rule from its total, or for the reversal of a
    // delivery paid with points the negated points of that delivery.
    qint64 PointsNeeded() const;

    // --- lines drawn from sales orders and quotations
    // "引用销售订单" appends the open lines of posted sales orders of the customer, linked to
    // their order lines; "引用销售报价单" replaces every line by the lines of one quotation.
    QAction *Action_MoreSO, *Action_UseQuotation;
    QToolButton *btnMorePO, *btnUseQuotation;
    void Action_MoreSOExecute();
    // The order's head into the delivery's head and its open lines not yet in the delivery
    // into the grid, priced as ordered; an order that is not posted is refused by a message.
    void AddSalesOrderLines(const QString& AVoucherNO);
    void Action_UseQuotationExecute();
    // Called for every line a pull put into the grid, once its cells are written.
    virtual void PulledLineAdded(int ARow);
    // The grid column of a column of this delivery (0 stays 0).
    int Col(int ABaseCol) const { return ABaseCol == 0 ? 0 : ABaseCol + Member.Shift; }
    using TTradeVoucherForm::Col;

    // --- printing
    // The columns and head names the delivery's report reads, by its member: the head's
    // warehouse and position only where the lines keep none, the source orders and the totals
    // in the member's columns (the delivery 26, 22, 24; with a place per line 28, 24, 26).
    struct TReportColumns {
        bool HeadPlace;
        int SO, NoTaxAmount, ActualAmount;
    };
    static TReportColumns ReportColumns(const TTradeLineMember& AMember);
    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;
    // The base's lot values, then the lot's discount, amounts and tax; the rest as the line's.
    void frxUserDataSetByBatchsGetValue(const QString& VarName, QVariant& Value) override;
    // The delivery's own alias lines and values for those columns.
    void AddDeliveryReportFields(QStringList& AList, const TReportColumns& AColumns);
    bool DeliveryReportValue(const QString& VarName, QVariant& Value, const TReportColumns& AColumns);

protected:
    // A style of the delivery: its class name (member, column key, layout section).
    TFrmSale_multtaxrate(const char* AClassName, CMD ACMD, const QString& AVoucherNO, QWidget* parent);
    // The codes of the row's warehouse and position: the head's here.
    virtual QString RowWarehouse(int ARow) const;
    virtual QString RowPosition(int ARow) const;
    // Before the save: the head names a warehouse and a position, and the operator agrees to
    // move the lines of a stored delivery kept in several places into the head's.
    virtual bool CheckPlaces();
    void UpdateEditorActions() override;

private:
    void CreateHeadPanels();
    void CreateDrawActions();
    void ShowPointsOnHand();
    // Unticks the redemption box when the settings, the goods, the customer or his points do
    // not allow it, or the operator declines; never stops the save.
    void CheckUsePoints();
    // A stored delivery keeps its place per line; saving would write the head's place into
    // every line, so the operator is asked first (No preselected).
    bool ConfirmHeadPlaceToLines();

    // Set while the reversal of a delivery paid with points is saved: its points, negated.
    std::optional<qint64> FReversalPoints;
    QHash<QString, int> FQtyDescModes;  // by part number, for the printed lots
};

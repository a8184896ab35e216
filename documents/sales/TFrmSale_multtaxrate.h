#pragma once
// The sales delivery editor: one customer with a delivery address, one warehouse and position in
// the head for the whole delivery, a salesperson, ways of sale and shipping, a tax rate per line
// and prices from the sales price chain; the customer's loyalty points may pay for it. Stored
// through the data module's SaveXSCKD; the line rules are the trade editors'
// (TTradeVoucherForm).

#include "documents/trade/TTradeVoucherForm.h"

#include <QtGlobal>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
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

    TSelectorEdit *edtCustomer, *edtKF, *edtHw, *edtEE, *edtFyfs, *edtXsfs, *edtCurrency;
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

private:
    void CreateHeadPanels();
    void ShowPointsOnHand();
    // Unticks the redemption box when the settings, the goods, the customer or his points do
    // not allow it, or the operator declines; never stops the save.
    void CheckUsePoints();
    // A stored delivery keeps its place per line; saving would write the head's place into
    // every line, so the operator is asked first (No preselected).
    bool ConfirmHeadPlaceToLines();

    // Set while the reversal of a delivery paid with points is saved: its points, negated.
    std::optional<qint64> FReversalPoints;
};

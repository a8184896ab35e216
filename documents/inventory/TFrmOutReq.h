#pragma once
// The out-request editor: what a department asks to be issued from stock, optionally for a
// customer, with a required date per line. It names no warehouse; the stock-out that issues
// the goods chooses one. Stored through the data module's SaveCKSQD; every save stores the
// lines as not yet issued (only a request that is not posted can be saved). Once posted, a
// request with "lock stock" ticked reserves its remaining quantities against other
// stock-outs until it is closed. A line made for a production order (material planning)
// keeps its goods.

#include "documents/framework/TBaseVoucherForm.h"

class QCheckBox;
class QDateEdit;
class QTimeEdit;
class TGridDateEditor;

// The out request's own columns; the others are the stock-in's (StockColumns.h, rkdcol).
namespace oqcol {
enum : int { TimeLimit = 18, OutQuantity = 19, RemainingQuantity = 20, MO = 21 };
}

class TFrmOutReq : public TBaseVoucherForm {
    Q_OBJECT
public:
    TFrmOutReq(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
    ~TFrmOutReq() override;

    QDateEdit* dtpOutReqDate;
    QTimeEdit* dtpOutReqTime;
    TSelectorEdit* edtDept;
    TSelectorEdit* edtCustomer;
    QCheckBox* CheckBoxLockQOH;

    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override;
    void sgVoucherDetailKeyPress(QChar& Key) override;
    // A line made for a production order keeps its goods.
    bool IsRowEditable(int ARow) override;
    void SetEditing(bool AEditing) override;
    // Goods entry: the goods' cells, quantity 1 (remaining "1") for a line without one, the
    // stock on hand of all warehouses together.
    void PartNumberEntered() override;
    // The department is required; a required date that is no date is refused by its line.
    TCommandResult Action_SaveExecute() override;
    void ShowVoucher() override;
    bool SaveVoucher() override;
    // Form to record: the head and every grid row, each line not yet issued.
    void FormToRecord(ACKSQD& AACKSQD);
    // The date control floating over a required-date cell while the request is edited.
    TGridDateEditor* LimitDateEditor() const { return FDateEditor; }
    // The head's report fields: department and request date.
    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

private:
    void CreateHeadPanels();
    QStringList RowCells(int ARow) const;
    void SetRowCells(int ARow, const QStringList& ACells);
    // The stock on hand of the part over all warehouses, by the stock-display setting.
    QString StockOnHand(const QString& APartNumber) const;

    TGridDateEditor* FDateEditor = nullptr;
};

#pragma once
// The purchase requisition editor (document type 21): who asks (applicant, requisition type,
// date) and per line the goods, the quantity, the person in charge, the required date (chosen
// in a date control floating over its cell), the proposed supplier and 35 spare texts. No
// prices. Stored through the data module's SaveCGSQD; drawn into purchase orders later. Lines
// written by moving the cursor to the "PartNumber" and "Quantity" columns fill as typed ones
// (the material planning enters its lines so). The lines can come from the bills of materials
// of a sales order's sold items.

#include "documents/framework/TBaseVoucherForm.h"

class QAction;
class QDateEdit;
class QToolButton;
class QTimeEdit;
class TGridDateEditor;
struct ACGSQD;

// The requisition's columns.
namespace prcol {
enum : int {
    NO = 0, PartNumber = 1, Name = 2, CSize = 7, BSize = 8, GrossWeight = 9, NetWeight = 10, Unit = 12,
    Quantity = 13, QtyDesc = 14, InCharge = 15, TimeLimit = 16, SupplierNO = 17, SupplierName = 18, QOH = 19,
    Memo = 20, TCSize = 21, TBSize = 22, TGrossWeight = 23, TNetWeight = 24, Reserved0 = 25, Count = 60
};
}

class TFrmPR : public TBaseVoucherForm {
    Q_OBJECT
public:
    TFrmPR(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
    ~TFrmPR() override;

    QDateEdit* dtpPRDate;
    QTimeEdit* dtpPRTime;
    TSelectorEdit *edtEE, *edtsqlx;

    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override;
    void sgVoucherDetailKeyPress(QChar& Key) override;
    void SetEditing(bool AEditing) override;
    void PartNumberEntered() override;
    // A required date that is no date is refused by its line.
    TCommandResult Action_SaveExecute() override;
    void ShowVoucher() override;
    bool SaveVoucher() override;
    void FormToRecord(ACGSQD& A);
    // The supplier picker of the supplier column: code and name of the choice.
    void PickLineSupplier();
    // The date control over the required-date cell (named "dtpLimitDate").
    TGridDateEditor* LimitDateEditor() const { return FDateEditor; }

    // The components of a sales order's sold items for what is left to deliver.
    QAction* Action_BOMSO = nullptr;
    QToolButton* btnBOMSO = nullptr;
    void Action_BOMSOExecute();

    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

protected:
    void UpdateEditorActions() override;

private:
    void CreateHeadPanels();
    QStringList RowCells(int ARow) const;
    void SetRowCells(int ARow, const QStringList& ACells);
    QString StockOnHand(const QString& APartNumber) const;

    TGridDateEditor* FDateEditor = nullptr;
};

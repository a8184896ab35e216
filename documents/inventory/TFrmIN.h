#pragma once
// The stock-in editor: goods entering stock outside purchasing, one warehouse, position, lot
// and production date in the head for every line. Stored through the data module's SaveRKD.

#include "documents/framework/TBaseVoucherForm.h"

class QCheckBox;
class QDateEdit;
class QTimeEdit;

class TFrmIN : public TBaseVoucherForm {
    Q_OBJECT
public:
    TFrmIN(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);

    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    TSelectorEdit* edtGfdw;
    TSelectorEdit* edtKF;
    TSelectorEdit* edtHw;
    TSelectorEdit* edtEE;
    TSelectorEdit* edtRkfs;
    QLineEdit* EdtPc;
    QDateEdit* dtpProDate;
    QCheckBox* chkProDate;  // the production date's check box: unticked, the lines have none

    void ShowVoucher() override;
    bool SaveVoucher() override;
    void PartNumberEntered() override;
    bool IsRowEditable(int ARow) override;
    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override;
    void sgVoucherDetailKeyPress(QChar& Key) override;
    TCommandResult Action_NewExecute() override;
    TCommandResult Action_SaveExecute() override;
    // The reversal is dated at the business date, with quantities and amounts negated and the
    // stock on hand read again, and stored at once; a refused save is undone.
    TCommandResult Action_redExecute() override;

    // Form to record: the head and every grid row into the record.
    void FormToRecord(ARKD& AARKD);
    void edtKFSetValue();

private:
    QStringList RowCells(int ARow) const;
    void SetRowCells(int ARow, const QStringList& ACells);
};

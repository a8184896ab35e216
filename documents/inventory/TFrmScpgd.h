#pragma once
// The job assignment editor: work of a production department handed to its workers, per line
// the goods, quantity, processing price, start and end date, the worker and his regular and
// overtime hours. The wages follow the workers' hourly rates as the person records hold them
// when the document is saved. Stored through the data module's SaveSCPGD; stock-ins of finished
// goods draw from posted job assignments.

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/inventory/MaterialPlanning.h"

class QAction;
class QMenu;
class QToolButton;
class QDateEdit;
class QTimeEdit;
class TGridDateEditor;

// The job assignment's own columns; 1 to 16 are the stock-in's (rkdcol).
namespace pgdcol {
enum : int {
    StartDate = 17, EndDate = 18, InQuantity = 19, InAmount = 20, ProdEE = 21, ManHours = 22, ManExtraHours = 23,
    MO = 24, MO_NO = 25, Memo = 26, TCSize = 27, Reserved0 = 31, Reserved5 = 36, Count = 61
};
}

class TFrmScpgd : public TBaseVoucherForm {
    Q_OBJECT
public:
    TFrmScpgd(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
    ~TFrmScpgd() override;

    QDateEdit* dtpAssignDate;
    QTimeEdit* dtpAssignTime;
    TSelectorEdit* edtDept;
    TSelectorEdit* edtsclx;
    // Material planning on the title panel: the button pops up the menu of out request (14),
    // stock-out (6) and purchase requisition (21).
    QAction *Action_MRP, *Action_MRP1, *Action_MRP2, *Action_MRP3;
    QMenu* PopupMenuMRP;
    QToolButton* btnMRP;

    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override;
    void sgVoucherDetailKeyPress(QChar& Key) override;
    void sgVoucherDetailDblClick() override;
    // The worker list of column 21: the head department's current employees the operator may
    // see, read once per department.
    void sgVoucherDetailPicklistDropdown(int ACol, int ARow, QStringList& APickList);
    // Another department chosen: the worker list is read again at its next drop-down.
    void edtDeptSetValue();
    // A line made from a production order keeps its goods.
    bool IsRowEditable(int ARow) override;
    void SetEditing(bool AEditing) override;
    void PartNumberEntered() override;
    void ShowVoucher() override;
    bool SaveVoucher() override;
    // A start or end date that is no date is refused by its line before the writer runs.
    TCommandResult Action_SaveExecute() override;
    // Form to record, with each line's wages at its worker's current rates and their totals.
    void FormToRecord(ASCPGD& AASCPGD);
    // Material planning: the menu at the button's lower left corner; the items are enabled for a
    // posted job assignment shown in the browse mode, whatever its quantities.
    void Action_MRPExecute();
    void Action_MRP2Update();
    void Action_MRP3Update();
    // The material preview of the job assignment as last loaded or saved; on OK a new document
    // of the type whose stock-out and out-request lines all carry the production order of the
    // job assignment's first line.
    void GenerateFromMaterialPreview(TVoucherType AVoucherType);
    TGridDateEditor* DateEditor() const { return FDateEditor; }
    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

protected:
    void UpdateEditorActions() override;

private:
    void CreateHeadPanels();
    void CreateTitleButtons();
    // The line's cells in the stock-in's column order (for the shared line arithmetic).
    QStringList RowCells(int ARow) const;
    void SetRowCells(int ARow, const QStringList& ACells);

    TGridDateEditor* FDateEditor = nullptr;
    QString FWorkerDept;  // the department the worker list was read for
    TMaterialPlanningMenu FMRP;
};

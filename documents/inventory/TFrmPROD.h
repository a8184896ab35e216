#pragma once
// The production order editor: what a production department is to make, with quantity,
// processing price, due date and start date per line. Lines are typed, or drawn from one
// posted sales order (its lines merged by part number through the line driver). A posted order
// is the starting point of material documents, sub-orders and job assignments; stock-ins of
// finished goods lower its remaining quantities. Stored through the data module's SaveSCDHD.

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/inventory/MaterialPlanning.h"

class QAction;
class QMenu;
class QDateEdit;
class QTimeEdit;
class QToolButton;
class TGridDateEditor;

// The production order's own columns; 1 to 16 and 22 to 31 are the stock-in's (rkdcol).
namespace scdcol {
enum : int {
    InQuantity = 17, RemainingQuantity = 18, TimeLimit = 19, StartDate = 20, QOH = 21, Memo = 22, TCSize = 23,
    Reserved0 = 27, Reserved5 = 32, Count = 97
};
}

class TFrmPROD : public TBaseVoucherForm {
    Q_OBJECT
public:
    TFrmPROD(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
    ~TFrmPROD() override;

    QDateEdit* dtpOrderDate;
    QTimeEdit* dtpOrderTime;
    TSelectorEdit* edtsclx;
    TSelectorEdit* edtDept;
    QLineEdit* edtPDjbh;
    QToolButton* btnOpenPMO;
    // The title panel's buttons: material planning, sub-orders, drawing a sales order and the
    // job-assignment split.
    QAction *Action_MRP, *Action_MOSplit, *Action_MoreSO, *Action_JASplit;
    QToolButton *btnMRP, *btnMOSPLIT, *btnMorePO, *btnJobAssign;
    // Material planning's menu: out request (14), stock-out (6), purchase requisition (21).
    QAction *Action_MRP1, *Action_MRP2, *Action_MRP3;
    QMenu* PopupMenuMRP;

    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override;
    void sgVoucherDetailKeyPress(QChar& Key) override;
    void sgVoucherDetailDblClick() override;
    void SetEditing(bool AEditing) override;
    // Goods entry: the goods' cells at its processing price, quantity 1 for a line without one,
    // the stock on hand of all warehouses.
    void PartNumberEntered() override;
    void ShowVoucher() override;
    bool SaveVoucher() override;
    TCommandResult Action_NewExecute() override;
    // A due or start date that is no date is refused by its line before the writer runs.
    TCommandResult Action_SaveExecute() override;
    // Form to record: the head and every grid row, nothing received yet.
    void FormToRecord(ASCDHD& AASCDHD);
    // The lines of one posted sales order chosen in its picker drawn into the grid.
    void Action_MoreSOExecute();
    // The parent order opened for viewing (nothing when there is none).
    void btnOpenPMOClick();
    // Material planning: the menu at the button's lower left corner; the items are enabled for a
    // posted order shown in the browse mode with a total remaining quantity above 0.
    void Action_MRPExecute();
    void Action_MRP2Update();
    void Action_MRP3Update();
    // The material preview of the order as last loaded or saved; on OK a new document of the
    // type (14, 6 or 21) in its own editor with the quantities still to issue.
    void GenerateFromMaterialPreview(TVoucherType AVoucherType);
    // Sub-orders: the net requirement of the self-made sub-assemblies in the sub-order dialog;
    // on OK one new production order per production department, with this order as parent,
    // each saved through its Save button (a refused one stays open and the others go on).
    void GenerateSubOrders();
    // The job-assignment split (only in the browse mode): the rule dialog, then one new job
    // assignment per group of lines with equal key, each saved through its Save button.
    void Action_JASplitExecute();
    TGridDateEditor* LimitDateEditor() const { return FDateEditor; }
    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

protected:
    void UpdateEditorActions() override;

private:
    void CreateHeadPanels();
    void CreateTitleButtons();
    QStringList RowCells(int ARow) const;
    void SetRowCells(int ARow, const QStringList& ACells);
    // The merge of one sales-order line into the grid (by exact part number).
    void DrawSalesLine(const QString& APartNumber, double AQty);

    TGridDateEditor* FDateEditor = nullptr;
    TMaterialPlanningMenu FMRP;
};

#pragma once
// The stock-in editor: goods entering stock outside purchasing, in particular finished goods of
// production orders and job assignments. Stored through the data module's SaveRKD. TFrmIN
// keeps one warehouse, position, lot and production date in the head for every line; its
// variants keep the lot and production date (TFrmIN_multbatch), the warehouse and position
// (TFrmMultIN), or all four (TFrmMultIN_multbatch) on each line, in columns put in front of
// the stock-in's own columns. Every rule below addresses a column of the plain stock-in
// through Col(), so one rule serves every variant.

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/inventory/StockEditing.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QTimeEdit;
class TGridDateEditor;
class TLineWarehouseCells;

// Where a stock-in editor keeps the place and the lot of its lines.
struct TStockInStyle {
    bool MultiWP = false;    // warehouse and position per line
    bool MultBatch = false;  // lot number and production date per line
};

class TFrmIN : public TBaseVoucherForm {
    Q_OBJECT
public:
    TFrmIN(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
    ~TFrmIN() override;

    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    TSelectorEdit* edtGfdw;
    TSelectorEdit* edtKF = nullptr;     // head warehouse (none with a warehouse per line)
    TSelectorEdit* edtHw = nullptr;     // head position
    TSelectorEdit* edtEE;
    TSelectorEdit* edtRkfs;
    QLineEdit* EdtPc = nullptr;         // head lot (none with a lot per line)
    QDateEdit* dtpProDate = nullptr;    // head production date
    QCheckBox* chkProDate = nullptr;    // the production date's check box: unticked, the lines have none
    QToolButton* btnBarcode;
    // Lines drawn from posted production orders and job assignments.
    QAction *Action_MoreMO, *Action_MoreJA;
    QToolButton *btnMorePO, *btnMoreJA;

    void ShowVoucher() override;
    bool SaveVoucher() override;
    void PartNumberEntered() override;
    bool IsRowEditable(int ARow) override;
    void SetEditing(bool AEditing) override;
    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override;
    void sgVoucherDetailKeyPress(QChar& Key) override;
    TCommandResult Action_NewExecute() override;
    TCommandResult Action_SaveExecute() override;
    // The reversal is dated at the business date, with quantities and amounts negated and the
    // stock on hand read again, and stored at once; a refused save is undone.
    TCommandResult Action_redExecute() override;
    // The head's report fields: stocker, way, date, lot, production date, warehouse, position
    // (those the head carries) and the total in capital figures.
    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;

    // Form to record: the head and every grid row into the record.
    void FormToRecord(ARKD& AARKD);
    void edtKFSetValue();

    // --- drawing lines from source documents
    void Action_MoreMOExecute();
    void Action_MoreJAExecute();
    // Appends the open lines of the production order (job assignment) that the grid does not
    // hold yet; the head memo and spare fields take the source document's.
    void AddProductionOrderLines(const QString& AVoucherNO);
    void AddJobAssignmentLines(const QString& AVoucherNO);

    // The grid column of a column of the plain stock-in (0 stays 0).
    int Col(int ABaseCol) const { return ABaseCol == 0 ? 0 : ABaseCol + FShift; }
    const TStockInStyle& Style() const { return FStyle; }
    // The columns of the line's own lot, production date, warehouse and position (-1: in the head).
    int LotCol() const { return FStyle.MultBatch ? 1 : -1; }
    int DateCol() const { return FStyle.MultBatch ? 2 : -1; }
    int WarehouseCol() const { return FStyle.MultiWP ? (FStyle.MultBatch ? 3 : 1) : -1; }
    int PositionCol() const { return FStyle.MultiWP ? WarehouseCol() + 1 : -1; }
    TGridDateEditor* ProductionDateEditor() const { return FDateEditor; }

protected:
    TFrmIN(CMD ACMD, const QString& AVoucherNO, TStockInStyle AStyle, QWidget* parent);
    void UpdateEditorActions() override;

private:
    void CreateHeadPanels();
    void CreateDrawButtons();
    TStockColMap ColMap() const;
    // The codes of the row's warehouse and position: its own cells or the head's.
    QString RowWarehouse(int ARow) const;
    QString RowPosition(int ARow) const;
    // The grid's last row is the empty row drawn lines go into; a typed last line stays.
    int DrawRow();
    // Writes one drawn line into the grid's last row and appends an empty row.
    void AddDrawnLine(const TVoucherLineGoods& AGoods, const QString& APartNumber, double AQty,
                      const QString& AMemo, const QString* AReserved, const QString& AMO, int AMONo,
                      const QString& AJA, int AJANo);
    void DrawFrom(TVoucherType AType);
    // Lines whose production date cell holds text that is no date: refused by name.
    bool CheckLineDates();
    // The loaded document keeps per line what this editor keeps in its head: saving would
    // write the head's value into every line, so the operator is asked first.
    bool ConfirmHeadOverwritesLines();

    TStockInStyle FStyle;
    int FShift = 0;
    TGridDateEditor* FDateEditor = nullptr;
    std::unique_ptr<TLineWarehouseCells> FPlaces;
};

// The stock-in with a lot and a production date per line.
class TFrmIN_multbatch : public TFrmIN {
    Q_OBJECT
public:
    TFrmIN_multbatch(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
};

// The stock-in with a warehouse and a position per line.
class TFrmMultIN : public TFrmIN {
    Q_OBJECT
public:
    TFrmMultIN(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
};

// The stock-in with lot, production date, warehouse and position per line.
class TFrmMultIN_multbatch : public TFrmIN {
    Q_OBJECT
public:
    TFrmMultIN_multbatch(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
};

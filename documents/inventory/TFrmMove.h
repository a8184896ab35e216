#pragma once
// The transfer editor: goods moving from one warehouse position to another inside the
// company's stock. Stored through the data module's SaveDHD; posting takes each line out of
// its source and into its target. TFrmMove keeps one source and one target in the head for
// every line; TFrmMultMove keeps both on each line, in four columns put in front of the
// transfer's own. The grid holds the stock-in's line columns without the production-order and
// job-assignment ones, so the stock editors' line rules serve it through the column map.

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditing.h"

#include <memory>

struct TStockReportHead;
class QDateEdit;
class QTimeEdit;
class TLineWarehouseCells;

class TFrmMove : public TBaseVoucherForm {
    Q_OBJECT
public:
    TFrmMove(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
    ~TFrmMove() override;

    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    // The head's source and target (none with a source and target per line).
    TSelectorEdit* edtSrcKF = nullptr;
    TSelectorEdit* edtSrcHw = nullptr;
    TSelectorEdit* edtTgtKF = nullptr;
    TSelectorEdit* edtTgtHW = nullptr;
    TSelectorEdit* edtEE;    // the transferrer
    TSelectorEdit* edtDhfs;  // the way of transfer

    void ShowVoucher() override;
    bool SaveVoucher() override;
    void PartNumberEntered() override;
    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override;
    void sgVoucherDetailKeyPress(QChar& Key) override;
    TCommandResult Action_SaveExecute() override;
    // A transfer of the negated quantities and amounts along the same path, dated at the
    // business date and stored at once; a refused save is undone.
    TCommandResult Action_redExecute() override;
    // The head's report fields: transferrer, way, date, source and target (those the head
    // carries), the total in capital figures and the batches each line's posting took.
    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;
    void frxUserDataSetByBatchsGetValue(const QString& VarName, QVariant& Value) override;

    void FormToRecord(ADHD& AADHD);
    void edtSrcKFSetValue();
    void edtTgtKFSetValue();

    // The grid column of a stock-in column (-1: a transfer has none).
    int Col(int ABaseCol) const { return DHDCol(ABaseCol, FMulti); }
    bool IsMulti() const { return FMulti; }
    // The columns of the line's own source and target (with a place per line).
    static constexpr int SrcWarehouseCol = 1, SrcPositionCol = 2, TgtWarehouseCol = 3, TgtPositionCol = 4;

protected:
    TFrmMove(CMD ACMD, const QString& AVoucherNO, bool AMulti, QWidget* parent);

private:
    void CreateHeadPanels();
    void CreateLinePlaces();
    TStockColMap ColMap() const;
    // The codes of the row's source and target: its own cells or the head's.
    QString RowSrcWarehouse(int ARow) const;
    QString RowSrcPosition(int ARow) const;
    QString RowTgtWarehouse(int ARow) const;
    QString RowTgtPosition(int ARow) const;
    double RowQOH(int ARow, const QString& APartNumber) const;
    bool CheckHead();
    bool CheckRows();
    // The loaded transfer runs along more than one path: saving would send every line along
    // the head's, so the operator is asked first.
    bool ConfirmHeadOverwritesLines();
    // The head as the report names it.
    TStockReportHead ReportHead() const;
    // Whether the report name is a price or amount column of the lines or the totals.
    bool IsMoneyColumn(const QString& VarName) const;

    bool FMulti = false;
    std::unique_ptr<TLineWarehouseCells> FSources, FTargets;
};

// The transfer with a source and a target per line.
class TFrmMultMove : public TFrmMove {
    Q_OBJECT
public:
    TFrmMultMove(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
};

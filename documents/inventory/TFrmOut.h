#pragma once
// The stock-out editor: goods leaving stock outside sales, in particular material issued to a
// receiver against the posted out requests of his department. Stored through the data
// module's SaveCKD; posting draws the batches each line takes and lowers the requests' open
// quantities. TFrmOut keeps one warehouse and position in the head for every line;
// TFrmMultOut keeps them on each line, in two columns put in front of the stock-out's own.
// The grid holds the stock-in's line columns with the production-order number, the out
// request and its line in place of the stock-in's production-order and job-assignment
// columns, so the stock editors' line rules serve it through the column map.

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockEditing.h"

#include <QHash>

#include <memory>

struct TStockReportHead;
class QAction;
class QComboBox;
class QDateEdit;
class QTimeEdit;
class TLineWarehouseCells;

// The stock-out's own columns in the plain grid (two further on with a place per line).
namespace ckdcol {
enum : int { MO = 18, OutReq = 19, OutReqNO = 20, Count = 31 };
}

class TFrmOut : public TBaseVoucherForm {
    Q_OBJECT
public:
    TFrmOut(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
    ~TFrmOut() override;

    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    TSelectorEdit* edtCustomer;
    TSelectorEdit* edtKF = nullptr;  // head warehouse (none with a place per line)
    TSelectorEdit* edtHw = nullptr;  // head position
    TSelectorEdit* edtEE;            // the receiver
    TSelectorEdit* edtCkfs;          // the way of stock-out
    QComboBox* EdtDhdz;              // the arrival address: the customer's contacts, or free text
    // Lines drawn from the receiver's department's posted out requests.
    QAction* Action_MoreOutReq;
    QToolButton* btnMorePO;

    void ShowVoucher() override;
    bool SaveVoucher() override;
    void PartNumberEntered() override;
    // A line drawn from an out request or made for a production order keeps its goods.
    bool IsRowEditable(int ARow) override;
    void sgVoucherDetailSelectCell(int ACol, int ARow, bool& CanSelect) override;
    void sgVoucherDetailKeyPress(QChar& Key) override;
    TCommandResult Action_SaveExecute() override;
    // The negated quantities and amounts from the same place, keeping the request links,
    // dated at the business date and stored at once; a refused save is undone.
    TCommandResult Action_redExecute() override;
    // Receiver, way, date, place (of the head), arrival address and its parts, the total in
    // capital figures and the batches each line's posting took.
    void DefineReportFields(QStringList& AList) override;
    void frxReport1GetValue(const QString& VarName, QVariant& Value) override;
    void frxUserDataSetByBatchsGetValue(const QString& VarName, QVariant& Value) override;

    void FormToRecord(ACKD& AACKD);
    void edtKFSetValue();
    // The customer's contacts become the address choices, its own first and selected.
    void edtCustomerSetValue();

    // --- drawing lines from out requests
    void Action_MoreOutReqExecute();
    // Appends the open lines of the out request that the grid does not hold yet; the head memo
    // and spare fields take the request's.
    void AddOutRequestLines(const QString& AVoucherNO);

    // The grid column of a stock-in column (-1: a stock-out has none).
    int Col(int ABaseCol) const;
    int OutReqCol() const { return ckdcol::OutReq + Shift(); }
    int OutReqNOCol() const { return ckdcol::OutReqNO + Shift(); }
    int MOCol() const { return ckdcol::MO + Shift(); }
    bool IsMulti() const { return FMulti; }
    static constexpr int WarehouseCol = 1, PositionCol = 2;

protected:
    TFrmOut(CMD ACMD, const QString& AVoucherNO, bool AMulti, QWidget* parent);
    void UpdateEditorActions() override;

private:
    int Shift() const { return FMulti ? 2 : 0; }
    void CreateHeadPanels();
    void CreateDrawButton();
    void CreateLinePlaces();
    TStockColMap ColMap() const;
    QString RowWarehouse(int ARow) const;
    QString RowPosition(int ARow) const;
    double RowQOH(int ARow, const QString& APartNumber) const;
    // The receiver is required once a line carries an out request: the balloon at his edit.
    bool ReceiverMissing();
    void RefuseAt(QWidget* AEdit, const QString& AText);
    // The loaded stock-out takes goods from more than one place: saving would move every line
    // to the head's, so the operator is asked first.
    bool ConfirmHeadOverwritesLines();
    // The grid's last row when it is empty, else a new empty row after it.
    int DrawRow();
    TStockReportHead ReportHead() const;

    bool FMulti = false;
    std::unique_ptr<TLineWarehouseCells> FPlaces;
    QHash<QString, int> FQtyDescModes;  // by part number, for the printed batches
};

// The stock-out with a warehouse and a position per line.
class TFrmMultOut : public TFrmOut {
    Q_OBJECT
public:
    TFrmMultOut(CMD ACMD, const QString& AVoucherNO, QWidget* parent = nullptr);
};

#pragma once
// The batch picker ("请选择批次(按住CTRL或Shift可选择多个)"): when goods are issued by the
// operator's choice of batches, the posting shows the batches of the goods at the line's
// position and the operator selects one or several (Ctrl- and Shift-click) and presses 选择
// or double-clicks. The posting's transaction and row locks stay open meanwhile.

#include "foundation/forms/TBaseForm.h"
#include "platform/mysql/MyConnection.h"
#include "posting/PostingContext.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmGetSer : public TBaseForm, public TLotPicker {
    Q_OBJECT
public:
    // The header fields are read on `Conn` (the posting's own connection).
    explicit TFrmGetSer(tarvik::mysql::TMyConnection& Conn, QWidget* parent = nullptr);

    // Shows the batches modally. Chosen: the selected rows in list order, or the current row
    // when none is selected; nothing when the window is closed otherwise or lists no batch.
    std::vector<int> SelectLots(const QString& PartNumber, const QString& WarehouseCode, const QString& PositionCode,
                                const std::vector<TLotRow>& Lots) override;

    QCheckBox* CheckBox1;  // 不显示数量为0的批次
    QTableWidget* DBGrid1;
    QPushButton* BtnSelect;
    QPushButton* BtnClose;
    // Header fields: part number, name, specification, descriptions 1-3, producing area, unit,
    // supplier, warehouse, position.
    QLineEdit *edtPartNumber, *edtName, *edtModel, *edtDescription1, *edtDescription2, *edtDescription3,
        *edtProducingArea, *edtUnit, *edtSupplier, *edtWarehouse, *edtPosition;

private:
    // Lists the batches (without the empty ones while CheckBox1 is ticked) and fills the header.
    void Search();
    void FillHeader();
    QString Scalar(const QString& Sql);

    tarvik::mysql::TMyConnection& FConn;
    QString FPartNumber, FWarehouseCode, FPositionCode;
    std::vector<TLotRow> FLots;
    std::vector<int> FListed;  // the batch id of each grid row
};

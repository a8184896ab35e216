#pragma once
// First-in-first-out cost layers: opening stock rows first, then the lines of posted
// stock-ins, purchase receipts and transfers (at their target) in the order of their posting
// date. Every read locks the layer rows it looks at, so two workstations issuing the same
// goods at the same position draw the layers one after the other.

#include "foundation/common/StockRecords.h"
#include "platform/mysql/MyConnection.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace posting {

using tarvik::mysql::TMyConnection;

struct TCostLayer {
    QString TableName;   // "qckc", "rkd", "pur_in" or "dhd"
    QString VoucherNo;   // empty for "qckc"
    int NO = 0;          // line number, or the qckc ID
    double Quantity = 0; // layer quantity
    double QuantityOut = 0;
    double UnitPrice = 0;
    QDateTime KeepingAccountDate;  // invalid for opening stock
    double Free() const { return Quantity - QuantityOut; }
};

// The oldest open layer of the goods at the position, locked; nullopt when none is open.
// The server does not accept a locking read inside the branches of a union, so the three
// receipt kinds are read one by one and merged by posting date, ties in the order stock-in,
// purchase receipt, transfer.
std::optional<TCostLayer> FindOpenLayer(TMyConnection& conn, const QString& partNumber,
                                        const QString& warehouseCode, const QString& positionCode);
// The layer is drawn empty.
void CloseLayer(TMyConnection& conn, const TCostLayer& layer);
// `quantity` (at the quantity precision) is drawn from the layer.
void DrawFromLayer(TMyConnection& conn, const TCostLayer& layer, double quantity, int qtyDecimals);
// A reversal gives `quantity` (negative) back to the layer an outgoing line was costed from.
void ReturnToLayer(TMyConnection& conn, const TFIFOGetPrice& layer, double quantity, int qtyDecimals);

}  // namespace posting

#pragma once
// First-in-first-out cost layers: opening stock rows first, then the lines of posted
// stock-ins, purchase receipts and transfers (at their target) in the order of their posting
// date. The layers are found by a plain read through the posted condition and the rows found
// are then locked by their primary key, so the lines and headers of documents not yet posted
// are never locked; a posting reads them while it holds the balance rows of the goods at the
// position, so two workstations issuing the same goods there draw the layers one after the
// other.

#include "foundation/common/StockRecords.h"
#include "platform/mysql/MyConnection.h"

#include <QDateTime>
#include <QString>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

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
    bool Open() const { return Quantity > QuantityOut; }
};

// The draws of one posting on its layers, kept until Write: the layers drawn empty are closed
// with one statement per table, each layer drawn in part gets one relative update.
class TLayerDraws {
public:
    // The layer is drawn empty.
    void Close(TCostLayer& layer);
    // `quantity` (at the quantity precision) is drawn from the layer.
    void Draw(TCostLayer& layer, double quantity, int qtyDecimals);
    void Write(TMyConnection& conn);

private:
    struct TPending {
        QString TableName, VoucherNo;
        int NO = 0;
        bool Closed = false;
        double Drawn = 0;  // sum of the draws, each at the quantity precision
        int Decimals = 0;
    };
    std::vector<TPending> m_pending;                      // in the order first drawn
    std::map<std::pair<QString, QString>, size_t> m_index;  // (table, number/line) -> pending
    TPending& Of(const TCostLayer& layer);
};

// The open layers of one goods at one position in the order they are drawn. The opening stock
// is read at once; each receipt kind is read in growing chunks, each chunk locked by key, and
// the kinds are merged by posting date (ties: stock-in, purchase receipt, transfer). One read
// per kind: each kind's chunk is locked in its own table.
class TOpenLayers {
public:
    TOpenLayers(TMyConnection& conn, QString partNumber, QString warehouseCode, QString positionCode);
    ~TOpenLayers();
    TOpenLayers(TOpenLayers&&) noexcept;
    // Reads, in the fixed order opening stock, stock-in, purchase receipt, transfer, enough
    // layers to cover `quantity` when there are that many, so that the draws of a posting
    // normally lock all their layers before the first draw.
    void Reserve(double quantity);
    // The oldest open layer; nullptr when none is left. Valid until the next call.
    TCostLayer* Front();

private:
    struct TCursor;
    TMyConnection* m_conn;
    QString m_part, m_wh, m_pos;
    bool m_openingRead = false;
    double m_openingFree = 0;
    std::deque<TCostLayer> m_layers;  // merged, in drawing order
    std::vector<std::unique_ptr<TCursor>> m_cursors;
    void ReadOpening();
    void Fetch(TCursor& cursor, int rows);
    bool PullReceipt();
};

// The oldest open layer of the goods at the position, locked; nullopt when none is open.
std::optional<TCostLayer> FindOpenLayer(TMyConnection& conn, const QString& partNumber,
                                        const QString& warehouseCode, const QString& positionCode);
// The layer is drawn empty.
void CloseLayer(TMyConnection& conn, const TCostLayer& layer);
// `quantity` (at the quantity precision) is drawn from the layer.
void DrawFromLayer(TMyConnection& conn, const TCostLayer& layer, double quantity, int qtyDecimals);
// A reversal gives `quantity` (negative) back to the layer an outgoing line was costed from.
void ReturnToLayer(TMyConnection& conn, const TFIFOGetPrice& layer, double quantity, int qtyDecimals);

}  // namespace posting

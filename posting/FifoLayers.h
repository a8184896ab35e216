#pragma once
// First-in-first-out cost layers: opening stock rows first, then the lines of posted
// stock-ins, purchase receipts and transfers (at their target) in the order of their posting
// date. The layers are found by a plain read through the posted condition and the rows found
// are then locked by their primary key, so the lines and headers of documents not yet posted
// are never locked; a posting reads them while it holds the balance rows of the goods at the
// position, so two workstations issuing the same goods there draw the layers one after the
// other. The reads go through the layer tables' index of open layers (goods, position, open),
// so that they do not grow with the layers a goods has drawn empty.

#include "foundation/common/StockRecords.h"
#include "platform/mysql/MyConnection.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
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

// The draws of one posting on its layers, kept until Write: one statement per layer table
// closes the layers drawn empty and adds to the others what was drawn from them.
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
    QHash<std::pair<QString, std::pair<QString, int>>, size_t> m_index;  // (table, (number, line)) -> pending
    TPending& Of(const TCostLayer& layer);
};

// What a document draws at one goods and position.
struct TLayerNeed {
    QString PartNumber, WarehouseCode, PositionCode;
    double Quantity = 0;
};

// The open layers of every goods and position of a document, each key's in the order they are
// drawn: opening stock first, then the receipts merged by posting date (ties: stock-in,
// purchase receipt, transfer; within a kind by number, as the server compares numbers, and
// line). The statements do not grow with the document: the opening stock and every receipt
// kind are found by one plain read that starts from the document's goods and positions (each
// once, however many lines name it) and reads each one's open layers through the key that
// holds them, the server sorting nothing; the opening stock is then locked by key with one
// more statement, and each receipt kind by primary key with one more, per kind the oldest
// layers of each key until that kind alone covers the key's quantity. Layers beyond those are
// locked when a draw reaches them.
class TDocumentLayers {
public:
    TDocumentLayers(TMyConnection& conn, const std::vector<TLayerNeed>& needs);
    ~TDocumentLayers();
    TDocumentLayers(const TDocumentLayers&) = delete;
    TDocumentLayers& operator=(const TDocumentLayers&) = delete;
    // The oldest open layer of the key; nullptr when none is left. Valid until the next call.
    TCostLayer* Front(const QString& partNumber, const QString& warehouseCode, const QString& positionCode);

private:
    struct TKeyLayers;
    TMyConnection& m_conn;
    std::map<QString, TKeyLayers> m_keys;  // by StockKey
    QHash<QString, TKeyLayers*> m_byKey;   // the same, for finding a key's layers
    TKeyLayers* Find(const QString& stockKey) const { return m_byKey.value(stockKey); }
    // Finds the open layers of every kind of the keys; gives the ids of the opening stock's rows found.
    QStringList ReadFound(const std::vector<TLayerNeed>& keys);
    void LockOpening(const QStringList& ids);
    // Locks the first `count` found layers of kind `kind` of each key, in one statement.
    void Lock(size_t kind, const std::vector<std::pair<TKeyLayers*, size_t>>& counts);
    bool PullReceipt(TKeyLayers& key);
};

// The plain read that finds the open layers of every kind of the goods and positions of
// `keys` (each once), as the layers of a document send it.
QString FoundLayersSql(const std::vector<TLayerNeed>& keys);

// The oldest open layer of the goods at the position, locked; nullopt when none is open.
std::optional<TCostLayer> FindOpenLayer(TMyConnection& conn, const QString& partNumber,
                                        const QString& warehouseCode, const QString& positionCode);
// The layer is drawn empty.
void CloseLayer(TMyConnection& conn, const TCostLayer& layer);
// `quantity` (at the quantity precision) is drawn from the layer.
void DrawFromLayer(TMyConnection& conn, const TCostLayer& layer, double quantity, int qtyDecimals);
// A reversal gives `quantity` (negative) back to the layer an outgoing line was costed from.
void ReturnToLayer(TMyConnection& conn, const TFIFOGetPrice& layer, double quantity, int qtyDecimals);

// Account sets created before the index of open layers get it, with the column it is built on,
// on each layer table that lacks it: done when the program connects; statements that change
// the schema, so never inside a transaction.
void AddOpenLayerIndexes(TMyConnection& conn);

}  // namespace posting

#include "posting/FifoLayers.h"

#include "platform/mysql/MyQuery.h"
#include "posting/PostingText.h"

#include <algorithm>
#include <cmath>

using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

struct TReceiptKind {
    const char* Table;
    const char* Header;
    const char* UnitPrice;  // expression
    const char* Warehouse;
    const char* Position;
};

// In the order of precedence between receipts posted at the same moment.
const TReceiptKind kReceiptKinds[] = {
    {"rkd", "rkdhz", "rkd.UnitPrice", "WarehouseCode", "PositionCode"},
    {"pur_in", "pur_inhz", "if(pur_in.Quantity=0,0,pur_in.NoTaxAmount/pur_in.Quantity)", "WarehouseCode", "PositionCode"},
    {"dhd", "dhdhz", "dhd.UnitPrice", "TargetWarehouse", "TargetPosition"},
};

// Most postings draw on one or two layers; a long draw reads on in chunks sized from the
// quantity still missing.
constexpr int kFirstChunk = 16;
constexpr int kMaxChunk = 4096;
// Layer rows hold their quantities with eight decimals.
constexpr int kLayerDecimals = 8;
// Closing statements name at most this many layers each.
constexpr int kClosePerStatement = 1000;

bool IsOpening(const QString& table) { return table == QStringLiteral("qckc"); }

// The row of a layer.
QString LayerWhere(const QString& table, const QString& voucherNo, int no) {
    if (IsOpening(table)) return QStringLiteral("ID=%1").arg(no);
    return QStringLiteral("VoucherNO=%1 and NO=%2").arg(SqlStr(voucherNo), QString::number(no));
}

void AddToQuantityOut(TMyConnection& conn, const QString& table, const QString& voucherNo, int no,
                      const QString& quantity) {
    conn.ExecSQL(QStringLiteral("update %1 set QuantityOut=QuantityOut+%2 where %3")
                     .arg(table, quantity, LayerWhere(table, voucherNo, no)));
}

QString CloseAssignment(const QString& table) {
    return IsOpening(table) ? QStringLiteral("QuantityOut=OriginalQuantity") : QStringLiteral("QuantityOut=Quantity");
}

// The value the server stores for a quantity written at `decimals`.
double AtDecimals(double value, int decimals) { return SqlFloat(value, decimals).toDouble(); }

}  // namespace

// ---- draws kept until the end of the costing pass

TLayerDraws::TPending& TLayerDraws::Of(const TCostLayer& layer) {
    const auto key = std::make_pair(layer.TableName, layer.VoucherNo + QLatin1Char('\n') + QString::number(layer.NO));
    const auto [it, added] = m_index.try_emplace(key, m_pending.size());
    if (added) m_pending.push_back({layer.TableName, layer.VoucherNo, layer.NO});
    return m_pending[it->second];
}

void TLayerDraws::Close(TCostLayer& layer) {
    Of(layer).Closed = true;
    layer.QuantityOut = layer.Quantity;
}

void TLayerDraws::Draw(TCostLayer& layer, double quantity, int qtyDecimals) {
    const double drawn = AtDecimals(quantity, qtyDecimals);
    TPending& p = Of(layer);
    p.Drawn += drawn;
    p.Decimals = qtyDecimals;
    // What the next read of the row would give: the decimal sum, not its binary approximation.
    layer.QuantityOut = AtDecimals(layer.QuantityOut + drawn, kLayerDecimals);
}

void TLayerDraws::Write(TMyConnection& conn) {
    std::map<QString, QStringList> closed;  // table -> rows
    for (const TPending& p : m_pending) {
        if (p.Closed) {
            closed[p.TableName] << QStringLiteral("(%1)").arg(LayerWhere(p.TableName, p.VoucherNo, p.NO));
            continue;
        }
        const QString quantity = SqlFloat(p.Drawn, p.Decimals);
        if (quantity.toDouble() != 0) AddToQuantityOut(conn, p.TableName, p.VoucherNo, p.NO, quantity);
    }
    for (const auto& [table, rows] : closed)
        for (qsizetype from = 0; from < rows.size(); from += kClosePerStatement)
            conn.ExecSQL(QStringLiteral("update %1 set %2 where %3")
                             .arg(table, CloseAssignment(table), rows.mid(from, kClosePerStatement).join(QStringLiteral(" or "))));
    m_pending.clear();
    m_index.clear();
}

// ---- open layers of one goods at one position

struct TOpenLayers::TCursor {
    const TReceiptKind* Kind = nullptr;
    std::deque<TCostLayer> Rows;  // read, not yet merged
    bool Exhausted = false;
    QString LastDate, LastNo;     // where the next chunk starts (exclusive)
    int LastLine = 0;
    int Read = 0;
    int LastChunk = 0;
    double ReadFree = 0;
};

TOpenLayers::TOpenLayers(TMyConnection& conn, QString part, QString wh, QString pos)
    : m_conn(&conn), m_part(std::move(part)), m_wh(std::move(wh)), m_pos(std::move(pos)) {
    for (const auto& k : kReceiptKinds) {
        m_cursors.push_back(std::make_unique<TCursor>());
        m_cursors.back()->Kind = &k;
    }
}

TOpenLayers::~TOpenLayers() = default;
TOpenLayers::TOpenLayers(TOpenLayers&&) noexcept = default;

void TOpenLayers::ReadOpening() {
    if (m_openingRead) return;
    m_openingRead = true;
    TMyQuery q(*m_conn);
    q.Open(QStringLiteral("select ID,OriginalQuantity,QuantityOut,UnitPrice from qckc where PartNumber=%1 and WarehouseCode=%2 and PositionCode=%3 and OriginalQuantity>QuantityOut order by ID for update")
               .arg(SqlStr(m_part), SqlStr(m_wh), SqlStr(m_pos)));
    for (int r = 0; r < q.RecordCount(); ++r) {
        m_layers.push_back({QStringLiteral("qckc"), QString(), int(q.Value(r, 0).AsInteger()), q.Value(r, 1).AsFloat(),
                            q.Value(r, 2).AsFloat(), q.Value(r, 3).AsFloat(), QDateTime()});
        m_openingFree += m_layers.back().Free();
    }
}

namespace {

// How many rows the next chunk of a kind reads: twice the last, or, while a known quantity is
// still missing, what the rows read so far suggest with a quarter to spare.
int NextChunk(int lastChunk, int read, double readFree, double missing) {
    int n = lastChunk == 0 ? kFirstChunk : 2 * lastChunk;
    if (missing > 0 && read > 0 && readFree > 0)
        n = std::max(n, int(std::ceil(missing / (readFree / read) * 1.25)) + 1);
    return std::min(n, kMaxChunk);
}

}  // namespace

void TOpenLayers::Fetch(TCursor& c, int rows) {
    const auto& k = *c.Kind;
    const QString t = QString::fromLatin1(k.Table), h = QString::fromLatin1(k.Header);
    // Every value goes in with the one call of arg() that takes it, so that nothing in a value
    // is read as a placeholder.
    const QString at = QStringLiteral("%1.PartNumber=%2 and %1.%3=%4 and %1.%5=%6")
                           .arg(t, SqlStr(m_part), QString::fromLatin1(k.Warehouse), SqlStr(m_wh),
                                QString::fromLatin1(k.Position), SqlStr(m_pos));
    const QString after = c.LastDate.isEmpty()
                              ? QString()
                              : QStringLiteral(" and (%1.KeepingAccountDate,%2.VoucherNo,%2.NO)>(%3,%4,%5)")
                                    .arg(h, t, SqlStr(c.LastDate), SqlStr(c.LastNo), QString::number(c.LastLine));
    // The candidates through the posted condition, by a plain read: a locking read would lock
    // the lines and headers of every document of the goods at the position, those not yet
    // posted among them, and so wait for a posting of one of them that waits for this posting's
    // balance rows. The balance rows this posting holds keep every layer of its keys from
    // moving, and at READ COMMITTED the read sees all that the postings before it committed.
    TMyQuery q(*m_conn);
    q.Open(QStringLiteral("select %2.KeepingAccountDate,%1.VoucherNo,%1.NO,%1.Quantity,%1.QuantityOut,%3 from %1,%2 where %1.VoucherNo=%2.VoucherNo and %2.KeepingAccountDate is not null and %4 and %1.Quantity>%1.QuantityOut and %1.NoGettingPrice=0%5 order by %2.KeepingAccountDate,%1.VoucherNo,%1.NO limit %6")
               .arg(t, h, QString::fromLatin1(k.UnitPrice), at, after, QString::number(rows)));
    const int n = q.RecordCount();
    if (n > 0) {
        c.LastDate = q.Value(n - 1, 0).AsString();
        c.LastNo = q.Value(n - 1, 1).AsString();
        c.LastLine = int(q.Value(n - 1, 2).AsInteger());
    }
    c.Read += n;
    c.LastChunk = rows;
    c.Exhausted = n < rows;
    if (n == 0) return;
    // Then the layer rows found, locked by their primary key and read again: what they hold
    // now is what the draws start from.
    QStringList keys;
    for (int r = 0; r < n; ++r)
        keys << QStringLiteral("(%1,%2)").arg(SqlStr(q.Value(r, 1).AsString()), QString::number(q.Value(r, 2).AsInteger()));
    TMyQuery locked(*m_conn);
    locked.Open(QStringLiteral("set statement in_predicate_conversion_threshold=0 for select VoucherNo,NO,Quantity,QuantityOut,NoGettingPrice from %1 force index (PRIMARY) where (VoucherNo,NO) in (%2) for update")
                    .arg(t, keys.join(u',')));
    std::map<QString, int> lockedRow;
    const auto rowKey = [](const QString& voucherNo, qint64 no) { return voucherNo.toUpper() + u'\n' + QString::number(no); };
    for (int r = 0; r < locked.RecordCount(); ++r)
        lockedRow[rowKey(locked.Value(r, 0).AsString(), locked.Value(r, 1).AsInteger())] = r;
    for (int r = 0; r < n; ++r) {
        const auto it = lockedRow.find(rowKey(q.Value(r, 1).AsString(), q.Value(r, 2).AsInteger()));
        if (it == lockedRow.end()) continue;
        const int l = it->second;
        const double quantity = locked.Value(l, 2).AsFloat(), out = locked.Value(l, 3).AsFloat();
        if (!(quantity > out) || locked.Value(l, 4).AsInteger() != 0) continue;
        c.Rows.push_back({t, q.Value(r, 1).AsString(), int(q.Value(r, 2).AsInteger()), quantity, out,
                          q.Value(r, 5).AsFloat(), q.Value(r, 0).AsDateTime()});
        c.ReadFree += c.Rows.back().Free();
    }
}

void TOpenLayers::Reserve(double quantity) {
    ReadOpening();
    const double missing = quantity - m_openingFree;
    if (missing <= 0) return;
    // A merged draw of `missing` takes from each kind at most the rows until that kind alone
    // covers it.
    for (auto& c : m_cursors)
        while (!c->Exhausted && missing - c->ReadFree > 1e-9)
            Fetch(*c, NextChunk(c->LastChunk, c->Read, c->ReadFree, missing - c->ReadFree));
}

bool TOpenLayers::PullReceipt() {
    TCursor* oldest = nullptr;
    for (auto& c : m_cursors) {
        if (c->Rows.empty() && !c->Exhausted)
            Fetch(*c, NextChunk(c->LastChunk, c->Read, c->ReadFree, 0));
        if (c->Rows.empty()) continue;
        if (!oldest || c->Rows.front().KeepingAccountDate < oldest->Rows.front().KeepingAccountDate) oldest = c.get();
    }
    if (!oldest) return false;
    m_layers.push_back(std::move(oldest->Rows.front()));
    oldest->Rows.pop_front();
    return true;
}

TCostLayer* TOpenLayers::Front() {
    ReadOpening();
    for (;;) {
        while (!m_layers.empty() && !m_layers.front().Open()) m_layers.pop_front();
        if (!m_layers.empty()) return &m_layers.front();
        if (!PullReceipt()) return nullptr;
    }
}

// ---- single statements

std::optional<TCostLayer> FindOpenLayer(TMyConnection& conn, const QString& part, const QString& wh,
                                        const QString& pos) {
    TOpenLayers layers(conn, part, wh, pos);
    if (const TCostLayer* front = layers.Front()) return *front;
    return std::nullopt;
}

void CloseLayer(TMyConnection& conn, const TCostLayer& layer) {
    conn.ExecSQL(QStringLiteral("update %1 set %2 where %3")
                     .arg(layer.TableName, CloseAssignment(layer.TableName),
                          LayerWhere(layer.TableName, layer.VoucherNo, layer.NO)));
}

void DrawFromLayer(TMyConnection& conn, const TCostLayer& layer, double quantity, int qtyDecimals) {
    AddToQuantityOut(conn, layer.TableName, layer.VoucherNo, layer.NO, SqlFloat(quantity, qtyDecimals));
}

void ReturnToLayer(TMyConnection& conn, const TFIFOGetPrice& layer, double quantity, int qtyDecimals) {
    AddToQuantityOut(conn, GetVoucherTable(layer.OVType), layer.OVNO, layer.OVLNO, SqlFloat(quantity, qtyDecimals));
}

}  // namespace posting

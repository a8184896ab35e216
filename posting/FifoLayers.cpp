#include "posting/FifoLayers.h"

#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/PostingText.h"

#include <algorithm>
#include <array>
#include <iterator>

using tarvik::mysql::EMyError;
using tarvik::mysql::TMyQuery;

namespace posting {

namespace fifo_layers {

struct TReceiptKind {
    const char* Table;
    const char* Header;
    const char* UnitPrice;  // expression
    const char* Warehouse;
    const char* Position;
    const char* StockIndex;  // the goods and position, drawn or open
};

// In the order of precedence between receipts posted at the same moment.
const TReceiptKind kReceiptKinds[] = {
    {"rkd", "rkdhz", "rkd.UnitPrice", "WarehouseCode", "PositionCode", "Stock"},
    {"pur_in", "pur_inhz", "if(pur_in.Quantity=0,0,pur_in.NoTaxAmount/pur_in.Quantity)", "WarehouseCode", "PositionCode", "Stock"},
    {"dhd", "dhdhz", "dhd.UnitPrice", "TargetWarehouse", "TargetPosition", "Stock2"},
};

// A layer row is open while it has quantity left and is no reversed receipt; the index of open
// layers leads with the goods and position, then separates the open rows from the drawn ones.
const QString kOpenColumn = QStringLiteral("LayerOpen");
const QString kOpenIndex = QStringLiteral("OpenLayers");

// Server errors of an account set that lacks the index or its column.
constexpr int kNoSuchIndex = 1176, kNoSuchColumn = 1054;
constexpr size_t kKinds = std::size(kReceiptKinds);

// Layer rows hold their quantities with eight decimals.
constexpr int kLayerDecimals = 8;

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

std::pair<QString, qint64> LayerRowKey(const QString& voucherNo, qint64 no) { return {voucherNo.toUpper(), no}; }

} // namespace fifo_layers

// ---- draws kept until the end of the costing pass

TLayerDraws::TPending& TLayerDraws::Of(const TCostLayer& layer) {
    const auto key = std::make_pair(layer.TableName, std::make_pair(layer.VoucherNo, layer.NO));
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) return m_pending[*it];
    m_index.insert(key, m_pending.size());
    m_pending.push_back({layer.TableName, layer.VoucherNo, layer.NO});
    return m_pending.back();
}

void TLayerDraws::Close(TCostLayer& layer) {
    Of(layer).Closed = true;
    layer.QuantityOut = layer.Quantity;
}

void TLayerDraws::Draw(TCostLayer& layer, double quantity, int qtyDecimals) {
    const double drawn = fifo_layers::AtDecimals(quantity, qtyDecimals);
    TPending& p = Of(layer);
    p.Drawn += drawn;
    p.Decimals = qtyDecimals;
    // What the next read of the row would give: the decimal sum, not its binary approximation.
    layer.QuantityOut = fifo_layers::AtDecimals(layer.QuantityOut + drawn, fifo_layers::kLayerDecimals);
}

void TLayerDraws::Write(TMyConnection& conn) {
    // Per table, one row per layer of a list joined to the layer rows by their primary key: a
    // closed layer takes its whole quantity out, another adds what was drawn from it. The list
    // is a JSON array read by json_table; numbers beyond three-byte UTF-8 go as a union of
    // selects, which the server parses far slower for long lists.
    std::map<QString, std::vector<const TPending*>> rows;
    for (const TPending& p : m_pending)
        if (p.Closed || SqlFloat(p.Drawn, p.Decimals).toDouble() != 0) rows[p.TableName].push_back(&p);
    for (const auto& [table, pending] : rows) {
        const bool opening = fifo_layers::IsOpening(table);
        const bool basicPlane = std::none_of(pending.begin(), pending.end(), [](const TPending* p) {
            return std::any_of(p->VoucherNo.begin(), p->VoucherNo.end(), [](QChar c) { return c.isSurrogate(); });
        });
        QStringList list;
        for (const TPending* p : pending) {
            const QString drawn = p->Closed ? QStringLiteral("0") : SqlFloat(p->Drawn, p->Decimals);
            const QString closed = p->Closed ? QStringLiteral("1") : QStringLiteral("0");
            const QString no = QString::number(p->NO);
            if (basicPlane)
                list << (opening ? QStringLiteral("[%1,\"%2\",%3]").arg(no, drawn, closed)
                                 : QStringLiteral("[%1,%2,\"%3\",%4]").arg(JsonStr(p->VoucherNo), no, drawn, closed));
            else if (list.isEmpty())
                list << (opening ? QStringLiteral("select %1 ID,%2 Drawn,%3 Closed").arg(no, drawn, closed)
                                 : QStringLiteral("select %1 VoucherNO,%2 NO,%3 Drawn,%4 Closed").arg(SqlStr(p->VoucherNo), no, drawn, closed));
            else
                list << (opening ? QStringLiteral("select %1,%2,%3").arg(no, drawn, closed)
                                 : QStringLiteral("select %1,%2,%3,%4").arg(SqlStr(p->VoucherNo), no, drawn, closed));
        }
        const QString on = opening ? QStringLiteral("t.ID=v.ID") : QStringLiteral("t.VoucherNO=v.VoucherNO and t.NO=v.NO");
        const QString source =
            !basicPlane ? u'(' + list.join(QStringLiteral(" union all ")) + u')'
            : opening   ? JsonRows(list, QStringLiteral("ID int path '$[0]',Drawn decimal(48,8) path '$[1]',Closed int path '$[2]'"))
                        : JsonRows(list, QStringLiteral("VoucherNO varchar(255) charset utf8mb3 path '$[0]',NO int path '$[1]',"
                                                        "Drawn decimal(48,8) path '$[2]',Closed int path '$[3]'"));
        conn.ExecSQL(QStringLiteral("update %1 v straight_join %2 t force index (PRIMARY) on %3 set t.QuantityOut=if(v.Closed=1,t.%4,t.QuantityOut+v.Drawn)")
                         .arg(source, table, on, opening ? QStringLiteral("OriginalQuantity") : QStringLiteral("Quantity")));
    }
    m_pending.clear();
    m_index.clear();
}

// ---- open layers of every goods and position of a document

namespace fifo_layers {

// Layers taken from the front and added at the back; allocates nothing until the first is
// added (a document holds seven of these for each of its goods and positions).
class TLayerQueue {
public:
    bool empty() const { return head == items.size(); }
    size_t size() const { return items.size() - head; }
    TCostLayer& front() { return items[head]; }
    const TCostLayer& operator[](size_t i) const { return items[head + i]; }
    void push_back(TCostLayer layer) { items.push_back(std::move(layer)); }
    void pop_front() {
        if (++head == items.size()) {
            items.clear();
            head = 0;
        }
    }
    auto begin() const { return items.begin() + std::ptrdiff_t(head); }
    auto end() const { return items.end(); }

private:
    std::vector<TCostLayer> items;
    size_t head = 0;
};

// The keys of a document, each once, as a derived table "o" (P,W,S): a JSON list read by
// json_table, which the server parses and reads far faster than an IN list of triples or a
// union of selects; codes beyond three-byte UTF-8 go as a union of selects.
QString KeysTable(const std::vector<TLayerNeed>& keys) {
    const bool basicPlane = std::none_of(keys.begin(), keys.end(), [](const TLayerNeed& k) {
        const auto wide = [](const QString& s) { return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isSurrogate(); }); };
        return wide(k.PartNumber) || wide(k.WarehouseCode) || wide(k.PositionCode);
    });
    QStringList rows;
    rows.reserve(qsizetype(keys.size()));
    for (const TLayerNeed& k : keys) {
        if (basicPlane)
            rows << QStringLiteral("[%1,%2,%3]").arg(JsonStr(k.PartNumber), JsonStr(k.WarehouseCode), JsonStr(k.PositionCode));
        else if (rows.isEmpty())
            rows << QStringLiteral("select %1 P,%2 W,%3 S").arg(SqlStr(k.PartNumber), SqlStr(k.WarehouseCode), SqlStr(k.PositionCode));
        else
            rows << QStringLiteral("select %1,%2,%3").arg(SqlStr(k.PartNumber), SqlStr(k.WarehouseCode), SqlStr(k.PositionCode));
    }
    if (!basicPlane) return u'(' + rows.join(QStringLiteral(" union all ")) + QStringLiteral(") o");
    return JsonRows(rows, QStringLiteral("P varchar(255) charset utf8mb3 path '$[0]',W varchar(255) charset utf8mb3 path '$[1]',"
                                         "S varchar(255) charset utf8mb3 path '$[2]'")) +
           QStringLiteral(" o");
}

// The plain read of the open layers of every kind of the keys in `keys` (a derived table "o"),
// each key read once per kind through the key that holds the goods and position first: the
// opening stock by its goods and position (rows in the order of their IDs), each receipt kind
// through the index of open layers when `open` (else through its index of every layer of the
// goods and position, for an account set the index could not be added to), then its header by
// its key. No sort on the server: rows by kind (0 the opening stock, then the receipt kinds in
// their order), each carrying what orders it; the drawing order is made here. The last column
// is the number's weight in the numbers' collation, so that receipts posted at the same moment
// are ordered as the server orders their numbers (letter case left out).
QString FoundLayersSql(const QString& keys, bool open) {
    QString sql = QStringLiteral("(select straight_join 0 Kind,qckc.PartNumber,qckc.WarehouseCode,qckc.PositionCode,cast(null as datetime) KeepingAccountDate,"
                                 "'' VoucherNo,qckc.ID NO,qckc.OriginalQuantity,qckc.QuantityOut,qckc.UnitPrice,'' Weight from %1 join qckc force index (Stock) "
                                 "on qckc.PartNumber=o.P and qckc.WarehouseCode=o.W and qckc.PositionCode=o.S where qckc.OriginalQuantity>qckc.QuantityOut)")
                      .arg(keys);
    for (size_t kind = 0; kind < kKinds; ++kind) {
        const auto& k = kReceiptKinds[kind];
        const QString t = QString::fromLatin1(k.Table), h = QString::fromLatin1(k.Header);
        const QString wh = QString::fromLatin1(k.Warehouse), pos = QString::fromLatin1(k.Position);
        sql += QStringLiteral(" union all (select straight_join %1,%2.PartNumber,%2.%3,%2.%4,%5.KeepingAccountDate,%2.VoucherNo,%2.NO,%2.Quantity,%2.QuantityOut,%6,"
                              "hex(weight_string(%2.VoucherNo)) from %7 join %2 force index (%8) on %2.PartNumber=o.P and %2.%3=o.W and %2.%4=o.S%9 "
                              "join %5 force index (PRIMARY) on %5.VoucherNo=%2.VoucherNo where %2.Quantity>%2.QuantityOut and %2.NoGettingPrice=0 "
                              "and %5.KeepingAccountDate is not null)")
                   .arg(QString::number(kind + 1), t, wh, pos, h, QString::fromLatin1(k.UnitPrice), keys,
                        open ? kOpenIndex : QString::fromLatin1(k.StockIndex),
                        open ? QStringLiteral(" and %1.%2=1").arg(t, kOpenColumn) : QString());
    }
    return sql;
}

} // namespace fifo_layers

QString FoundLayersSql(const std::vector<TLayerNeed>& keys) {
    return fifo_layers::FoundLayersSql(fifo_layers::KeysTable(keys), true);
}

struct TDocumentLayers::TKeyLayers {
    QString PartNumber, WarehouseCode, PositionCode;  // as the document names them
    double Need = 0;
    double OpeningFree = 0;
    fifo_layers::TLayerQueue Merged;  // opening stock, then the receipts pulled so far
    // Per receipt kind: found by the plain read and not locked yet, then locked and not merged.
    std::array<fifo_layers::TLayerQueue, fifo_layers::kKinds> Found, Locked;
};

TDocumentLayers::~TDocumentLayers() = default;

TDocumentLayers::TDocumentLayers(TMyConnection& conn, const std::vector<TLayerNeed>& needs) : m_conn(conn) {
    std::vector<TLayerNeed> keys;  // each goods and position once, whatever number of lines name it
    for (const TLayerNeed& n : needs) {
        const QString stockKey = StockKey(n.PartNumber, n.WarehouseCode, n.PositionCode);
        TKeyLayers& key = m_keys[stockKey];
        if (key.PartNumber.isEmpty()) {
            key.PartNumber = n.PartNumber;
            key.WarehouseCode = n.WarehouseCode;
            key.PositionCode = n.PositionCode;
            m_byKey.insert(stockKey, &key);
            keys.push_back({n.PartNumber, n.WarehouseCode, n.PositionCode, 0});
        }
        key.Need += n.Quantity;
    }
    if (m_keys.empty()) return;
    LockOpening(ReadFound(keys));
    for (size_t kind = 0; kind < fifo_layers::kKinds; ++kind) {
        // A merged draw of what the opening stock leaves missing takes from each kind at most
        // the layers until that kind alone covers it.
        std::vector<std::pair<TKeyLayers*, size_t>> counts;
        for (auto& [k, key] : m_keys) {
            const double missing = key.Need - key.OpeningFree;
            double free = 0;
            size_t n = 0;
            for (const TCostLayer& l : key.Found[kind]) {
                if (missing - free <= 1e-9) break;
                free += l.Free();
                ++n;
            }
            if (n > 0) counts.emplace_back(&key, n);
        }
        Lock(kind, counts);
    }
}

QStringList TDocumentLayers::ReadFound(const std::vector<TLayerNeed>& keys) {
    // The candidates of every kind by one plain read: a locking read would lock the lines and
    // headers of every document of the goods, those not yet posted among them, and so wait for
    // a posting of one of them that waits for this posting's balance rows. The balance rows
    // this posting holds keep every layer of its keys from moving, and at READ COMMITTED the
    // read sees all that the postings before it committed. Each branch's plan is pinned: from
    // the document's keys to their open layers and the header by its key, never from the
    // headers' posting dates; the server sorts nothing.
    const QString keysTable = fifo_layers::KeysTable(keys);
    TMyQuery q(m_conn);
    try {
        q.Open(fifo_layers::FoundLayersSql(keysTable, true));
    } catch (const EMyError& e) {
        if (e.ErrorCode() != fifo_layers::kNoSuchIndex && e.ErrorCode() != fifo_layers::kNoSuchColumn) throw;
        q.Open(fifo_layers::FoundLayersSql(keysTable, false));
    }
    std::array<QString, fifo_layers::kKinds> tables;
    for (size_t kind = 0; kind < fifo_layers::kKinds; ++kind) tables[kind] = QString::fromLatin1(fifo_layers::kReceiptKinds[kind].Table);
    struct TFound {
        TKeyLayers* Key;
        size_t Kind;
        QString Weight;  // of the number, in the numbers' collation
        TCostLayer Layer;
    };
    std::vector<TFound> found;
    found.reserve(size_t(q.RecordCount()));
    QStringList openingIds;
    for (int r = 0; r < q.RecordCount(); ++r) {
        TKeyLayers* key = Find(StockKey(q.Value(r, 1).AsString(), q.Value(r, 2).AsString(), q.Value(r, 3).AsString()));
        if (!key) continue;
        const qint64 kind = q.Value(r, 0).AsInteger();
        if (kind == 0) {
            openingIds << QString::number(q.Value(r, 6).AsInteger());
            continue;
        }
        found.push_back({key, size_t(kind - 1), q.Value(r, 10).AsString(),
                         {tables[size_t(kind - 1)], q.Value(r, 5).AsString(), int(q.Value(r, 6).AsInteger()), q.Value(r, 7).AsFloat(),
                          q.Value(r, 8).AsFloat(), q.Value(r, 9).AsFloat(), q.Value(r, 4).AsDateTime()}});
    }
    // Each kind's layers of a key in the order they are drawn: by posting date, then number (as
    // the server compares numbers) and line.
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
        if (a.Key != b.Key) return std::less<>()(a.Key, b.Key);
        if (a.Kind != b.Kind) return a.Kind < b.Kind;
        if (a.Layer.KeepingAccountDate != b.Layer.KeepingAccountDate) return a.Layer.KeepingAccountDate < b.Layer.KeepingAccountDate;
        if (a.Weight != b.Weight) return a.Weight < b.Weight;
        return a.Layer.NO < b.Layer.NO;
    });
    for (TFound& f : found) f.Key->Found[f.Kind].push_back(std::move(f.Layer));
    return openingIds;
}

// The opening stock found, locked by its key in key order and read again.
void TDocumentLayers::LockOpening(const QStringList& ids) {
    if (ids.isEmpty()) return;
    TMyQuery q(m_conn);
    q.Open(KeepInLists() + QStringLiteral("select ID,OriginalQuantity,QuantityOut,UnitPrice,PartNumber,WarehouseCode,PositionCode from qckc force index (PRIMARY) where ID in (%1) order by ID for update")
                              .arg(ids.join(u',')));
    for (int r = 0; r < q.RecordCount(); ++r) {
        const TCostLayer layer{QStringLiteral("qckc"), QString(), int(q.Value(r, 0).AsInteger()), q.Value(r, 1).AsFloat(),
                               q.Value(r, 2).AsFloat(), q.Value(r, 3).AsFloat(), QDateTime()};
        if (!layer.Open()) continue;
        TKeyLayers* key = Find(StockKey(q.Value(r, 4).AsString(), q.Value(r, 5).AsString(), q.Value(r, 6).AsString()));
        if (!key) continue;
        key->Merged.push_back(layer);
        key->OpeningFree += layer.Free();
    }
}

void TDocumentLayers::Lock(size_t kind, const std::vector<std::pair<TKeyLayers*, size_t>>& counts) {
    // In the primary key's order, as a read of the key's range would lock them.
    std::map<std::pair<QString, int>, const TCostLayer*> sorted;
    for (const auto& [key, n] : counts)
        for (size_t i = 0; i < n; ++i) {
            const TCostLayer& l = key->Found[kind][i];
            sorted.emplace(std::make_pair(l.VoucherNo.toUpper(), l.NO), &l);
        }
    if (sorted.empty()) return;
    const bool basicPlane = std::none_of(sorted.begin(), sorted.end(), [](const auto& e) {
        return std::any_of(e.second->VoucherNo.begin(), e.second->VoucherNo.end(), [](QChar c) { return c.isSurrogate(); });
    });
    QStringList keys;
    for (const auto& [k, l] : sorted)
        keys << (basicPlane ? QStringLiteral("[%1,%2]").arg(JsonStr(l->VoucherNo), QString::number(l->NO))
                            : QStringLiteral("(%1,%2)").arg(SqlStr(l->VoucherNo), QString::number(l->NO)));
    // The layer rows found, locked by their primary key and read again: what they hold now is
    // what the draws start from. The keys go as a list joined to the rows by the primary key,
    // which the server reads once, where an IN list of pairs costs it time that grows faster
    // than the list; numbers beyond three-byte UTF-8 keep the IN list.
    const QString table = QString::fromLatin1(fifo_layers::kReceiptKinds[kind].Table);
    TMyQuery locked(m_conn);
    if (basicPlane)
        locked.Open(QStringLiteral("select straight_join t.VoucherNo,t.NO,t.Quantity,t.QuantityOut,t.NoGettingPrice from %1 v join %2 t force index (PRIMARY) "
                                   "on t.VoucherNO=v.VoucherNO and t.NO=v.NO for update")
                        .arg(JsonRows(keys, QStringLiteral("VoucherNO varchar(255) charset utf8mb3 path '$[0]',NO int path '$[1]'")), table));
    else
        locked.Open(KeepInLists() + QStringLiteral("select VoucherNo,NO,Quantity,QuantityOut,NoGettingPrice from %1 force index (PRIMARY) where (VoucherNo,NO) in (%2) for update")
                                       .arg(table, keys.join(u',')));
    QHash<std::pair<QString, qint64>, int> lockedRow;
    lockedRow.reserve(locked.RecordCount());
    for (int r = 0; r < locked.RecordCount(); ++r)
        lockedRow.insert(fifo_layers::LayerRowKey(locked.Value(r, 0).AsString(), locked.Value(r, 1).AsInteger()), r);
    for (const auto& [key, n] : counts)
        for (size_t i = 0; i < n; ++i) {
            TCostLayer layer = std::move(key->Found[kind].front());
            key->Found[kind].pop_front();
            const auto it = lockedRow.constFind(fifo_layers::LayerRowKey(layer.VoucherNo, layer.NO));
            if (it == lockedRow.constEnd()) continue;
            const int l = *it;
            layer.Quantity = locked.Value(l, 2).AsFloat();
            layer.QuantityOut = locked.Value(l, 3).AsFloat();
            if (!layer.Open() || locked.Value(l, 4).AsInteger() != 0) continue;
            key->Locked[kind].push_back(std::move(layer));
        }
}

bool TDocumentLayers::PullReceipt(TKeyLayers& key) {
    size_t oldest = fifo_layers::kKinds;
    for (size_t kind = 0; kind < fifo_layers::kKinds; ++kind) {
        // A draw beyond the layers locked up front locks the rest of the kind's layers found.
        while (key.Locked[kind].empty() && !key.Found[kind].empty()) Lock(kind, {{&key, key.Found[kind].size()}});
        if (key.Locked[kind].empty()) continue;
        if (oldest == fifo_layers::kKinds || key.Locked[kind].front().KeepingAccountDate < key.Locked[oldest].front().KeepingAccountDate)
            oldest = kind;
    }
    if (oldest == fifo_layers::kKinds) return false;
    key.Merged.push_back(std::move(key.Locked[oldest].front()));
    key.Locked[oldest].pop_front();
    return true;
}

TCostLayer* TDocumentLayers::Front(const QString& part, const QString& wh, const QString& pos) {
    TKeyLayers* found = Find(StockKey(part, wh, pos));
    if (!found) return nullptr;
    TKeyLayers& key = *found;
    for (;;) {
        while (!key.Merged.empty() && !key.Merged.front().Open()) key.Merged.pop_front();
        if (!key.Merged.empty()) return &key.Merged.front();
        if (!PullReceipt(key)) return nullptr;
    }
}

// ---- single statements

std::optional<TCostLayer> FindOpenLayer(TMyConnection& conn, const QString& part, const QString& wh,
                                        const QString& pos) {
    TDocumentLayers layers(conn, {{part, wh, pos, 0}});
    if (const TCostLayer* front = layers.Front(part, wh, pos)) return *front;
    return std::nullopt;
}

void CloseLayer(TMyConnection& conn, const TCostLayer& layer) {
    conn.ExecSQL(QStringLiteral("update %1 set %2 where %3")
                     .arg(layer.TableName, fifo_layers::CloseAssignment(layer.TableName),
                          fifo_layers::LayerWhere(layer.TableName, layer.VoucherNo, layer.NO)));
}

void DrawFromLayer(TMyConnection& conn, const TCostLayer& layer, double quantity, int qtyDecimals) {
    fifo_layers::AddToQuantityOut(conn, layer.TableName, layer.VoucherNo, layer.NO, SqlFloat(quantity, qtyDecimals));
}

void ReturnToLayer(TMyConnection& conn, const TFIFOGetPrice& layer, double quantity, int qtyDecimals) {
    fifo_layers::AddToQuantityOut(conn, GetVoucherTable(layer.OVType), layer.OVNO, layer.OVLNO, SqlFloat(quantity, qtyDecimals));
}

void AddOpenLayerIndexes(TMyConnection& conn) {
    QStringList tables;
    for (const auto& k : fifo_layers::kReceiptKinds) tables << SqlStr(QString::fromLatin1(k.Table));
    TMyQuery q(conn);
    q.Open(QStringLiteral("select t.TABLE_NAME from information_schema.TABLES t where t.TABLE_SCHEMA=database() and t.TABLE_NAME in (%1) "
                          "and not exists (select 1 from information_schema.STATISTICS s where s.TABLE_SCHEMA=t.TABLE_SCHEMA "
                          "and s.TABLE_NAME=t.TABLE_NAME and s.INDEX_NAME=%2)")
               .arg(tables.join(u','), SqlStr(fifo_layers::kOpenIndex)));
    QStringList lacking;
    for (int r = 0; r < q.RecordCount(); ++r) lacking << q.Value(r, 0).AsString().toLower();
    // Two workstations connecting together: the second finds both there and adds nothing.
    for (const auto& k : fifo_layers::kReceiptKinds)
        if (lacking.contains(QString::fromLatin1(k.Table)))
            conn.ExecSQL(QStringLiteral("alter table `%1` add column if not exists `%2` tinyint(1) GENERATED ALWAYS AS "
                                        "(`Quantity` > `QuantityOut` and `NoGettingPrice` = 0) VIRTUAL, "
                                        "add index if not exists `%3` (`PartNumber`,`%4`,`%5`,`%2`)")
                             .arg(QString::fromLatin1(k.Table), fifo_layers::kOpenColumn, fifo_layers::kOpenIndex, QString::fromLatin1(k.Warehouse),
                                  QString::fromLatin1(k.Position)));
}

}  // namespace posting

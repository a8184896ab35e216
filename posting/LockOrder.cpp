/*
 * Takes the locks on goods and balance rows that a posting relies on. Both functions first reduce
 * the caller's list to distinct keys through StockKey and then lock in one ordered statement, so
 * neither the caller's order nor its repeats matter. The balance variant has the missing rows
 * created before it reads.
 */
#include "posting/LockOrder.h"

#include "platform/mysql/MyQuery.h"
#include "posting/PostingText.h"

#include <map>

namespace posting {

void LockGoodsRows(tarvik::mysql::TMyConnection& conn, const QStringList& partNumbers, bool forUpdate) {
    std::map<QString, QString> sorted;  // by the goods code as the database compares it
    // Of several spellings with an equal key, emplace keeps the first, so each goods code is
    // listed once.
    for (const QString& part : partNumbers) sorted.emplace(StockKey(part, QString(), QString()), SqlStr(part));
    // Without codes the statement would hold `in ()`, which MySQL rejects as a syntax error.
    if (sorted.empty()) return;
    QStringList list;
    for (const auto& [key, part] : sorted) list << part;
    // By the primary key, in its order: only these rows are locked.
    tarvik::mysql::TMyQuery q(conn);
    q.Open(QStringLiteral("select PartNumber from wz force index (PRIMARY) where PartNumber in (%1) order by PartNumber %2")
               .arg(list.join(u','), forUpdate ? QStringLiteral("for update") : QStringLiteral("lock in share mode")));
}

std::vector<TBalanceRow> LockBalanceRows(tarvik::mysql::TMyConnection& conn, const QString& monthTable,
                                         const std::vector<TBalanceKey>& keys, int priceDecimals, bool wholeGoods) {
    std::map<QString, const TBalanceKey*> sorted;  // by the key as the database compares it
    std::map<QString, QString> parts;
    for (const TBalanceKey& k : keys) {
        // The map points into `keys`, which outlives it. Of two equal keys the first stays, and
        // with it that key's UnitPrice.
        sorted.emplace(StockKey(k.PartNumber, k.WarehouseCode, k.PositionCode), &k);
        parts.emplace(StockKey(k.PartNumber, QString(), QString()), SqlStr(k.PartNumber));
    }
    if (sorted.empty()) return {};
    QStringList partList, tuples;
    for (const auto& [key, part] : parts) partList << part;
    if (!wholeGoods)
        for (const auto& [key, k] : sorted)
            tuples << QStringLiteral("(%1,%2,%3)").arg(SqlStr(k->PartNumber), SqlStr(k->WarehouseCode), SqlStr(k->PositionCode));
    // Only the keys without a row are created, found by a plain read by the primary key.
    std::vector<TBalanceKey> distinct;
    distinct.reserve(sorted.size());
    for (const auto& [key, k] : sorted) distinct.push_back(*k);
    // This must come before the locking read: a row not there yet would be neither locked nor
    // returned.
    CreateMissingBalanceRows(conn, monthTable, distinct, priceDecimals, wholeGoods);
    tarvik::mysql::TMyQuery q(conn);
    const QString where = wholeGoods ? QStringLiteral("PartNumber in (%1)").arg(partList.join(u','))
                                     : QStringLiteral("(PartNumber,WarehouseCode,PositionCode) in (%1)").arg(tuples.join(u','));
    q.Open(KeepInLists() + QStringLiteral("select PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount from `%1` force index (PRIMARY) where %2 order by PartNumber,WarehouseCode,PositionCode for update")
                               .arg(monthTable, where));
    // Rows come in the database's key order, not that of `keys`, and `wholeGoods` can bring more
    // rows than keys, so match them by key and not by index.
    std::vector<TBalanceRow> rows;
    rows.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r)
        rows.push_back({q.Value(r, 0).AsString(), q.Value(r, 1).AsString(), q.Value(r, 2).AsString(), q.Value(r, 3).AsFloat(),
                        q.Value(r, 4).AsFloat(), q.Value(r, 5).AsFloat()});
    return rows;
}

}  // namespace posting

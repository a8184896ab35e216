/*
 * Answers a position's costing method from memory and goes to the database only for one not yet
 * known. Preload and Note fill the map ahead of Of, which reads a missing position singly and
 * keeps the result. A stored entry is not replaced, so repeated questions get the same answer.
 */
#include "posting/PriceModeCache.h"

#include "platform/mysql/MyQuery.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"

namespace posting {

namespace {
// The separator keeps "A","BC" apart from "AB","C". Trailing blanks count here, unlike in
// StockKey.
QString CacheKey(const QString& WarehouseCode, const QString& PositionCode) {
    return (WarehouseCode + QChar(0x1f) + PositionCode).toUpper();
}

// As a read of its own would answer: a position without a row or a method is first in, first
// out, and so is an unknown method.
TPriceMode ModeOf(int mode) {
    return mode < 0 || mode > static_cast<int>(TPriceMode::pmPP) ? TPriceMode::pmFIFO : static_cast<TPriceMode>(mode);
}
}  // namespace

TPriceMode TPriceModeCache::Of(const QString& WarehouseCode, const QString& PositionCode) {
    if (lastMode && WarehouseCode == lastWarehouse && PositionCode == lastPosition) return *lastMode;
    const QString key = CacheKey(WarehouseCode, PositionCode);
    auto it = modes.find(key);
    if (it == modes.end()) it = modes.emplace(key, ReadPriceMode(conn, WarehouseCode, PositionCode)).first;
    lastWarehouse = WarehouseCode;
    lastPosition = PositionCode;
    lastMode = it->second;
    return it->second;
}

void TPriceModeCache::Preload(const std::vector<std::pair<QString, QString>>& Positions) {
    std::map<QString, std::pair<QString, QString>> wanted;  // by the position as the database compares it
    // Spellings that differ only in trailing blanks share one entry, the first; Of reads the
    // others when asked.
    for (const auto& [wh, pos] : Positions)
        if (!modes.count(CacheKey(wh, pos))) wanted.emplace(StockKey(QString(), wh, pos), std::make_pair(wh, pos));
    // An empty IN list would be a syntax error.
    if (wanted.empty()) return;
    QStringList keys;
    for (const auto& [k, p] : wanted) keys << QStringLiteral("(%1,%2)").arg(SqlStr(p.first), SqlStr(p.second));
    tarvik::mysql::TMyQuery q(conn);
    q.Open(KeepInLists() + QStringLiteral("select WarehouseCode,PositionCode,PriceMode from hw force index (PRIMARY) where (WarehouseCode,PositionCode) in (%1)")
                               .arg(keys.join(u',')));
    std::map<QString, int> read;
    for (int r = 0; r < q.RecordCount(); ++r)
        read[StockKey(QString(), q.Value(r, 0).AsString(), q.Value(r, 1).AsString())] = int(q.Value(r, 2).AsInteger());
    // Walks the positions wanted, not the rows found, so one without a row is stored too and Of
    // need not query it.
    for (const auto& [k, p] : wanted) {
        const auto it = read.find(k);
        modes[CacheKey(p.first, p.second)] = ModeOf(it == read.end() ? 0 : it->second);
    }
}

void TPriceModeCache::Note(const QString& WarehouseCode, const QString& PositionCode, std::optional<int> Mode) {
    // emplace leaves a method already known as it is.
    modes.emplace(CacheKey(WarehouseCode, PositionCode), ModeOf(Mode.value_or(0)));
}

}  // namespace posting

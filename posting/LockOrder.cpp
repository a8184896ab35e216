#include "posting/LockOrder.h"

#include "platform/mysql/MyQuery.h"
#include "posting/PostingText.h"

#include <map>

namespace posting {

void LockGoodsRows(tarvik::mysql::TMyConnection& conn, const QStringList& partNumbers, bool forUpdate) {
    std::map<QString, QString> sorted;  // by the goods code as the database compares it
    for (const QString& part : partNumbers) sorted.emplace(StockKey(part, QString(), QString()), SqlStr(part));
    if (sorted.empty()) return;
    QStringList list;
    for (const auto& [key, part] : sorted) list << part;
    // By the primary key, in its order: only these rows are locked.
    tarvik::mysql::TMyQuery q(conn);
    q.Open(QStringLiteral("select PartNumber from wz force index (PRIMARY) where PartNumber in (%1) order by PartNumber %2")
               .arg(list.join(u','), forUpdate ? QStringLiteral("for update") : QStringLiteral("lock in share mode")));
}

}  // namespace posting

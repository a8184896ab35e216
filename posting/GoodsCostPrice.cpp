#include "posting/GoodsCostPrice.h"

#include "foundation/common/WriteLog.h"
#include "platform/mysql/MyError.h"
#include "posting/PostingText.h"

#include <QStringList>
#include <algorithm>
#include <map>

using tarvik::mysql::EMyError;

namespace posting {

namespace {

const QString kProfitRate = QStringLiteral(
    "ProfitRate=if(SellingPrice=0 or 1+TaxRate=0,ProfitRate,Round((1-UnitPrice/(SellingPrice/(1+TaxRate)))*100,2))");

// False when the server refused the statement but the transaction goes on.
bool TryExec(tarvik::mysql::TMyConnection& conn, const QString& sql, const QString& what) {
    try {
        conn.ExecSQL(sql);
        return true;
    } catch (const EMyError& e) {
        if (conn.Aborted()) throw;
        WriteLog(QStringLiteral("goods cost price of %1 not updated: %2").arg(what, e.Message()));
        return false;
    }
}

}  // namespace

void TGoodsCostPrices::Write(tarvik::mysql::TMyConnection& conn, int priceDecimals) {
    if (m_lines.empty()) return;
    // One goods row per goods code as the database compares them; the last line's price.
    std::map<QString, std::pair<QString, QString>> last;
    for (const auto& [part, price] : m_lines)
        last[StockKey(part, QString(), QString())] = {part, SqlFloat(price, priceDecimals)};
    QStringList rows, cases, parts;
    bool basicPlane = true;
    for (const auto& [key, partPrice] : last) {
        rows << QStringLiteral("[%1,\"%2\"]").arg(JsonStr(partPrice.first), partPrice.second);
        cases << QStringLiteral("when %1 then %2").arg(SqlStr(partPrice.first), partPrice.second);
        parts << SqlStr(partPrice.first);
        basicPlane = basicPlane && std::none_of(partPrice.first.begin(), partPrice.first.end(), [](QChar c) { return c.isSurrogate(); });
    }
    // The codes meet the goods rows through the primary key, whatever the UTF-8 character set
    // of the goods table, as a list of three-byte UTF-8 (codes beyond it go by the CASE form).
    // The price arrives as the cost price column holds it (48,8), and the profit rate is
    // computed from it as from the column once written.
    const QString sql =
        basicPlane
            ? QStringLiteral("update %1 v straight_join wz force index (PRIMARY) on wz.PartNumber=v.PartNumber set wz.UnitPrice=v.Price,"
                             "wz.ProfitRate=if(wz.SellingPrice=0 or 1+wz.TaxRate=0,wz.ProfitRate,Round((1-v.Price/(wz.SellingPrice/(1+wz.TaxRate)))*100,2))")
                  .arg(JsonRows(rows, QStringLiteral("PartNumber varchar(255) charset utf8mb3 path '$[0]',Price decimal(48,8) path '$[1]'")))
            // The profit rate is assigned after the cost price and so computed from the new one.
            : QStringLiteral("update wz set UnitPrice=case PartNumber %1 end ,%2 where PartNumber in (%3)")
                  .arg(cases.join(u' '), kProfitRate, parts.join(u','));
    if (TryExec(conn, sql, parts.join(u','))) return;
    for (const auto& [part, price] : m_lines)
        TryExec(conn, QStringLiteral("update wz set UnitPrice=%1 ,%2 where PartNumber=%3")
                          .arg(SqlFloat(price, priceDecimals), kProfitRate, SqlStr(part)),
                part);
}

}  // namespace posting

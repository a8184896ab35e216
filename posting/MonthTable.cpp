/*
 * Names, creates and drops the month stock tables and adds the balance rows a posting is about to
 * lock. The table's definition is put together at run time from the column widths and collation
 * read out of information_schema, so it follows the database it runs in. Creation and row
 * insertion both look first and then write, and both accept that another session may have written
 * in between. Keys are compared through StockKey, not by their raw text.
 */
#include "posting/MonthTable.h"

#include "posting/PostingLookups.h"
#include "posting/PostingText.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

#include <QSet>
#include <QStringList>
#include <map>

using tarvik::mysql::TMyQuery;

namespace posting {

QString MonthTableName(int year, int month) {
    // The month is padded to two digits and the year to four, so year 2024 and month 5 give "2024"
    // + "05" = "202405", and names sort by time.
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

QString MonthTableName(const QDate& date) { return MonthTableName(date.year(), date.month()); }

bool IsTableExist(TMyConnection& conn, const QString& tableName) {
    // The schema is that of the connection's current database. A result without a value counts as
    // 0, that is, as no such table.
    return Scalar(conn, QStringLiteral("select count(*) from information_schema.TABLES where "
                                       "TABLE_SCHEMA=database() and TABLE_NAME=%1")
                            .arg(SqlStr(tableName)))
               .value_or(QStringLiteral("0"))
               .toLongLong() > 0;
}

namespace {

constexpr int kTableExists = 1050;

struct TColumnInfo {
    QString Length;
    QString Charset;
    QString Collation;
};

// Throws when the column isn't found, so that no empty width or character set gets into the create
// statement. The length stays text because it is only pasted into SQL.
TColumnInfo ColumnInfo(TMyConnection& conn, const QString& table, const QString& column) {
    TMyQuery q(conn);
    q.Open(QStringLiteral("select CHARACTER_MAXIMUM_LENGTH,CHARACTER_SET_NAME,COLLATION_NAME from "
                          "information_schema.COLUMNS where TABLE_SCHEMA=database() and "
                          "TABLE_NAME=%1 and COLUMN_NAME=%2")
               .arg(SqlStr(table), SqlStr(column)));
    if (q.RecordCount() == 0)
        throw tarvik::mysql::EMyFieldError(QStringLiteral("%1.%2").arg(table, column));
    return {q.Value(0, 0).AsString(), q.Value(0, 1).AsString(), q.Value(0, 2).AsString()};
}

}  // namespace

// False means that the table was there already or that another session made it first. A caller
// that cleans up after a failure needs this result to tell its own table from someone else's.
bool CreateMonthTable(TMyConnection& conn, const QString& T, int memoWidth) {
    if (IsTableExist(conn, T)) return false;
    const TColumnInfo part = ColumnInfo(conn, QStringLiteral("wz"), QStringLiteral("PartNumber"));
    const QString w2 = ColumnInfo(conn, QStringLiteral("kfm"), QStringLiteral("WarehouseCode")).Length;
    const QString w3 = ColumnInfo(conn, QStringLiteral("hw"), QStringLiteral("PositionCode")).Length;
    // Each name becomes a decimal column with default 0.00. This is why a balance row can be
    // inserted with nothing but its key and still start with zero quantities and amounts.
    static const QStringList movementColumns = {
        QStringLiteral("FirstQuantity"), QStringLiteral("FirstAmount"),
        QStringLiteral("InStockingQuantity"), QStringLiteral("InStockingAmount"),
        QStringLiteral("OutStockingQuantity"), QStringLiteral("OutStockingAmount"),
        QStringLiteral("SaleQuantity"), QStringLiteral("SaleAmount"),
        QStringLiteral("TranferQuantity"), QStringLiteral("TransferAmount"),
        QStringLiteral("FinalQuantity"), QStringLiteral("FinalAmount"),
        QStringLiteral("ProfitAndLossQuantity"), QStringLiteral("ProfitAndLossAmount"),
        QStringLiteral("BillQuantity"), QStringLiteral("BillAmount"),
        QStringLiteral("ActualQuantity"), QStringLiteral("ActualAmount")};
    // The backticks are required: MySQL doesn't accept an unquoted identifier made only of digits,
    // such as 202405.
    QString sql = QStringLiteral("CREATE TABLE `%1` (`PartNumber` varchar(%2) NOT NULL default \"\","
                                 "`UnitPrice` decimal(38,8) default 0.00,")
                      .arg(T, part.Length);
    for (const QString& c : movementColumns) sql += QStringLiteral("`%1` decimal(38,8) default 0.00,").arg(c);
    sql += QStringLiteral("`WarehouseCode` char(%1) NOT NULL default \"\",").arg(w2);
    sql += QStringLiteral("`PositionCode` char(%1) NOT NULL default \"\", ").arg(w3);
    sql += QStringLiteral("`memo` varchar(%1) default \"\",").arg(memoWidth);
    // The primary key starts with PartNumber, so it serves lookups by goods code alone as well as
    // by the full key. The table name is part of the constraint names because InnoDB wants foreign
    // key names unique within a database; fixed names would make the second month's table fail.
    sql += QStringLiteral("PRIMARY KEY  (`PartNumber`,`WarehouseCode`,`PositionCode`), "
                          "KEY `PartNumber` (`PartNumber`), "
                          "CONSTRAINT `deridez_%1_ibfk_1` FOREIGN KEY (`PartNumber`) REFERENCES `wz` (`PartNumber`) ON UPDATE CASCADE, "
                          "CONSTRAINT `deridez_%1_ibfk_2` FOREIGN KEY (`WarehouseCode`, `PositionCode`) REFERENCES `hw` (`WarehouseCode`, `PositionCode`) ON UPDATE CASCADE "
                          ") ENGINE=InnoDB ROW_FORMAT=COMPRESSED DEFAULT CHARSET=%2 COLLATE=%3")
               .arg(T, part.Charset, part.Collation);
    try {
        conn.ExecSQL(sql);
    } catch (const tarvik::mysql::EMyError& e) {
        // Made by another workstation between the look and the statement.
        if (e.ErrorCode() == kTableExists) return false;
        throw;
    }
    return true;
}

void DropEmptyMonthTable(TMyConnection& conn, const QString& T) {
    if (!IsTableExist(conn, T)) return;
    // The inner limit stops at the first row, so the count is 0 or 1 however large the table is. A
    // result without a value is read as 1, which keeps the table.
    if (Scalar(conn, QStringLiteral("select count(*) from (select 1 from `%1` limit 1) x").arg(T))
            .value_or(QStringLiteral("1"))
            .toLongLong() != 0)
        return;
    // IF EXISTS covers a table that another session dropped after the look above.
    conn.ExecSQL(QStringLiteral("drop table IF EXISTS `%1`").arg(T));
}

void CreateMissingBalanceRows(TMyConnection& conn, const QString& monthTable, const std::vector<TBalanceKey>& keys,
                              int priceDecimals, bool byGoods) {
    if (keys.empty()) return;
    QStringList tuples;
    // The list holds either bare goods codes, each once, or full three-column keys; the select
    // below picks its left side to match.
    if (byGoods) {
        std::map<QString, QString> parts;  // by the goods code as the database compares it
        for (const auto& k : keys) parts.emplace(StockKey(k.PartNumber, QString(), QString()), SqlStr(k.PartNumber));
        for (const auto& [key, part] : parts) tuples << part;
    } else {
        for (const auto& k : keys)
            tuples << QStringLiteral("(%1,%2,%3)").arg(SqlStr(k.PartNumber), SqlStr(k.WarehouseCode), SqlStr(k.PositionCode));
    }
    // A plain read by the primary key takes no lock and reads only the keys' rows (with
    // `byGoods`, those of their goods); a row another posting adds meanwhile is caught by IGNORE.
    TMyQuery q(conn);
    q.Open(KeepInLists() + QStringLiteral("select PartNumber,WarehouseCode,PositionCode from `%1` force index (PRIMARY) where %2 in (%3)")
                               .arg(monthTable, byGoods ? QStringLiteral("PartNumber") : QStringLiteral("(PartNumber,WarehouseCode,PositionCode)"),
                                    tuples.join(u',')));
    // Holds the keys that need no insert: first those found in the table, then also those queued
    // in the loop below.
    QSet<QString> present;
    for (int r = 0; r < q.RecordCount(); ++r)
        present.insert(StockKey(q.Value(r, 0).AsString(), q.Value(r, 1).AsString(), q.Value(r, 2).AsString()));
    QStringList missing, priced;
    for (const auto& k : keys) {
        const QString key = StockKey(k.PartNumber, k.WarehouseCode, k.PositionCode);
        if (present.contains(key)) continue;
        present.insert(key);  // a key named twice is created once
        // Keys with a unit cost need a fourth column, hence two lists and two statements. The
        // others leave UnitPrice out, so the column default applies. A cost of 0 still counts as
        // given, since the test is for a value being present. If a key is named twice, the first
        // entry decides which list it joins.
        if (k.UnitPrice)
            priced << QStringLiteral("(%1,%2,%3,%4)").arg(SqlStr(k.PartNumber), SqlFloat(*k.UnitPrice, priceDecimals),
                                                        SqlStr(k.WarehouseCode), SqlStr(k.PositionCode));
        else
            missing << QStringLiteral("(%1,%2,%3)").arg(SqlStr(k.PartNumber), SqlStr(k.WarehouseCode), SqlStr(k.PositionCode));
    }
    // Each insert runs only if its list has entries, since `values` with nothing after it is a
    // syntax error. When every row exists already, nothing is written.
    if (!missing.isEmpty())
        conn.ExecSQL(QStringLiteral("insert ignore into `%1` (PartNumber,WarehouseCode,PositionCode) values %2")
                         .arg(monthTable, missing.join(u',')));
    if (!priced.isEmpty())
        conn.ExecSQL(QStringLiteral("insert ignore into `%1` (PartNumber,UnitPrice,WarehouseCode,PositionCode) values %2")
                         .arg(monthTable, priced.join(u',')));
}

}  // namespace posting

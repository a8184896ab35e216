/*
 * Reads a test database's tables, columns, indexes and foreign keys from information_schema and
 * turns them into one sorted list of text lines, so that two databases can be compared with a
 * plain list comparison. Two further functions supply text the tests run or compare against: the
 * creation script with adapted widths, and files of the test folder. Both return an empty string
 * when the file can't be opened.
 */
#include "tests/updater/SchemaSnapshot.h"

#include "foundation/common/ScriptSplitter.h"

#include <QFile>

namespace tarvik::test {

namespace {

// The query's %1 takes the database name; the name never enters the returned lines, as the selects
// leave it out, so snapshots of two databases can be equal.
QStringList Lines(const TestDatabase& db, const QString& prefix, const QString& sql) {
    QStringList lines;
    for (const QStringList& row : db.rows(sql.arg(db.name()))) lines << prefix + row.join(QLatin1Char('|'));
    return lines;
}

} // namespace

QStringList SchemaSnapshot(const TestDatabase& db) {
    QStringList lines;
    lines << Lines(db, "table|", "select TABLE_NAME,ENGINE,TABLE_COLLATION from information_schema.TABLES "
                                 "where TABLE_SCHEMA='%1'");
    lines << Lines(db, "column|",
                   "select TABLE_NAME,COLUMN_NAME,ORDINAL_POSITION,COLUMN_TYPE,IS_NULLABLE,ifnull(COLUMN_DEFAULT,'<none>'),"
                   "ifnull(CHARACTER_SET_NAME,''),ifnull(COLLATION_NAME,''),EXTRA from information_schema.COLUMNS "
                   "where TABLE_SCHEMA='%1'");
    lines << Lines(db, "index|", "select TABLE_NAME,INDEX_NAME,SEQ_IN_INDEX,COLUMN_NAME,NON_UNIQUE,ifnull(SUB_PART,'') "
                                 "from information_schema.STATISTICS where TABLE_SCHEMA='%1'");
    // KEY_COLUMN_USAGE also lists primary and unique keys. The inner join drops them, since only
    // foreign keys have a row in REFERENTIAL_CONSTRAINTS.
    lines << Lines(db, "foreign key|",
                   "select k.TABLE_NAME,k.CONSTRAINT_NAME,k.ORDINAL_POSITION,k.COLUMN_NAME,k.REFERENCED_TABLE_NAME,"
                   "k.REFERENCED_COLUMN_NAME,r.UPDATE_RULE,r.DELETE_RULE from information_schema.KEY_COLUMN_USAGE k "
                   "join information_schema.REFERENTIAL_CONSTRAINTS r on r.CONSTRAINT_SCHEMA=k.CONSTRAINT_SCHEMA "
                   "and r.CONSTRAINT_NAME=k.CONSTRAINT_NAME and r.TABLE_NAME=k.TABLE_NAME where k.TABLE_SCHEMA='%1'");
    // The queries have no order by, so without this sort equal schemas could give differently
    // ordered lists.
    lines.sort();
    return lines;
}

QString WidenedCreationScript(int voucher, int part, int customer) {
    QFile file(resourcePath(QStringLiteral("dbSQL/CHINESE_SIMPLIFIED/stock.sql")));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    TScriptWidths widths;
    widths.Voucher = voucher;
    widths.Part = part;
    widths.Customer = customer;
    return AdaptWidths(QString::fromUtf8(file.readAll()), widths, DataManagerWidthRules());
}

QString TestFolderFile(const QString& name) {
    QFile file(qEnvironmentVariable("TARVIK_SOURCE_DIR") + QStringLiteral("/tests/updater/") + name);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace tarvik::test

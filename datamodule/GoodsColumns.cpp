/*
 * Renames one column of the goods table after looking up its present columns in the server's
 * catalogue.
 */
#include "datamodule/GoodsColumns.h"

#include "platform/mysql/MyQuery.h"

void RenameGoodsModelColumn(tarvik::mysql::TMyConnection& Connection) {
    tarvik::mysql::TMyQuery q(Connection);
    q.Open(QStringLiteral("select sum(COLUMN_NAME='Model'),sum(COLUMN_NAME='Specification') from "
                          "information_schema.COLUMNS where TABLE_SCHEMA=database() and TABLE_NAME='wz'"));
    // With both columns present the table stays unchanged, as the new name is taken.
    if (q.RecordCount() == 0 || q.Value(0, 0).AsInteger() == 0 || q.Value(0, 1).AsInteger() != 0) return;
    Connection.ExecSQL(QStringLiteral("alter table wz rename column Model to Specification"));
}

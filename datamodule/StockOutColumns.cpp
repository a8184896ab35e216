/*
 * Reads the column's present width and alters the table only when it is below kArrivalsAddrWidth,
 * so a repeated call changes nothing.
 */
#include "datamodule/StockOutColumns.h"

#include "platform/mysql/MyQuery.h"

void WidenStockOutAddress(tarvik::mysql::TMyConnection& Connection) {
    tarvik::mysql::TMyQuery q(Connection);
    q.Open(QStringLiteral("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where "
                          "TABLE_SCHEMA=database() and TABLE_NAME='ckdhz' and COLUMN_NAME='ArrivalsAddr'"));
    // No row means that the current database shows no such column to widen.
    if (q.RecordCount() == 0 || q.Value(0, 0).AsInteger() >= kArrivalsAddrWidth) return;
    Connection.ExecSQL(
        QStringLiteral("alter table ckdhz modify ArrivalsAddr varchar(%1) default NULL").arg(kArrivalsAddrWidth));
}

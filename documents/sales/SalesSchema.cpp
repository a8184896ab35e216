/*
 * Brings the contact columns of three sales header tables and one index up to the current schema.
 * It asks information_schema first and alters only what falls short, so a second run changes
 * nothing.
 */
#include "documents/sales/SalesSchema.h"

#include "platform/mysql/MyQuery.h"

int UpgradeSalesHeadColumns(tarvik::mysql::TMyConnection& Connection) {
    static const char* const kColumns[][2] = {
        {"quotationhz", "QuotationContact"}, {"orderhz", "ArrivalsAddr"}, {"xsdhz", "ArrivalsAddr"}};
    int statements = 0;
    for (const auto& c : kColumns) {
        tarvik::mysql::TMyQuery q(Connection);
        q.Open(QStringLiteral("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where "
                              "TABLE_SCHEMA=database() and TABLE_NAME='%1' and COLUMN_NAME='%2'")
                   .arg(QLatin1String(c[0]), QLatin1String(c[1])));
        // No row means the column is absent and is left alone. A 100-character column is altered;
        // on the next run it reads 520 and is skipped.
        if (q.RecordCount() == 0 || q.Value(0, 0).AsInteger() >= kSalesContactWidth) continue;
        Connection.ExecSQL(QStringLiteral("alter table %1 modify %2 varchar(%3) default NULL")
                               .arg(QLatin1String(c[0]), QLatin1String(c[1]), QString::number(kSalesContactWidth)));
        ++statements;
    }
    tarvik::mysql::TMyQuery keys(Connection);
    // SEQ_IN_INDEX=1 counts only indexes that DeliveryTerm leads, so an index listing it second
    // does not stop the key being added.
    keys.Open(QStringLiteral("select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                             "TABLE_NAME='quotationhz' and COLUMN_NAME='DeliveryTerm' and SEQ_IN_INDEX=1"));
    if (keys.RecordCount() > 0 && keys.Value(0, 0).AsInteger() == 0) {
        Connection.ExecSQL(QStringLiteral("alter table quotationhz add key DeliveryTerm (DeliveryTerm)"));
        ++statements;
    }
    return statements;
}

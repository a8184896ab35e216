/*
 * Adds an auto-increment `RowID` primary key to those tables of a fixed list that exist without
 * one. AddMissingRowKeys asks information_schema for the candidates and alters them one by one, so
 * a repeated run finds nothing left to do.
 */
#include "posting/RowKeys.h"

#include "posting/PostingText.h"
#include "platform/mysql/MyQuery.h"

using tarvik::mysql::TMyQuery;

namespace posting {

// Built on the first call and shared afterwards, so the returned reference stays valid.
const QStringList& RowKeyTables() {
    static const QStringList tables = {
        QStringLiteral("attachments_inbox"),      QStringLiteral("attachments_outbox"),
        QStringLiteral("other_contact_supplier"), QStringLiteral("other_contact_customer"),
        QStringLiteral("batchtrace"),             QStringLiteral("batchreturn"),
        QStringLiteral("sup_wz"),                 QStringLiteral("deridez"),
        QStringLiteral("other_account_supplier"), QStringLiteral("other_account_customer"),
        QStringLiteral("other_contact_ourcompany")};
    return tables;
}

void AddMissingRowKeys(tarvik::mysql::TMyConnection& conn) {
    QStringList names;
    // Quoted as strings, since they are compared with TABLE_NAME values; the alter statement needs
    // backticks instead.
    for (const QString& t : RowKeyTables()) names << SqlStr(t);
    // Present tables that have no primary key yet.
    TMyQuery q(conn);
    // Listed tables absent from the connected schema do not come back, so they are never altered.
    q.Open(QStringLiteral("select t.TABLE_NAME from information_schema.TABLES t where t.TABLE_SCHEMA=database() "
                          "and t.TABLE_NAME in (%1) and not exists (select 1 from information_schema.TABLE_CONSTRAINTS c "
                          "where c.TABLE_SCHEMA=t.TABLE_SCHEMA and c.TABLE_NAME=t.TABLE_NAME and "
                          "c.CONSTRAINT_TYPE='PRIMARY KEY')")
               .arg(names.join(u',')));
    QStringList keyless;
    for (int r = 0; r < q.RecordCount(); ++r) keyless << q.Value(r, 0).AsString();
    // Two workstations connecting together: the second finds the column there and adds nothing.
    for (const QString& t : keyless)
        conn.ExecSQL(QStringLiteral("alter table `%1` add column if not exists `RowID` int(11) NOT NULL AUTO_INCREMENT "
                                    "PRIMARY KEY")
                         .arg(t));
}

}  // namespace posting

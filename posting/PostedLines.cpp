#include "posting/PostedLines.h"

#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/PostingText.h"

#include <QStringList>
#include <atomic>

using tarvik::mysql::EMyError;
using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

struct TPostedKind {
    const char* Lines;
    const char* Header;
    const char* DocDate;  // the header's own date
    const char* Figures;  // what the key holds besides the goods and the dates
};

const TPostedKind kPostedKinds[] = {
    {"pur_in", "pur_inhz", "WarehouseInDate", "`WarehouseCode`,`PositionCode`,`Quantity`,`NoTaxAmount`"},
    {"rkd", "rkdhz", "WarehouseInDate", "`WarehouseCode`,`PositionCode`,`Quantity`,`Amount`"},
    {"ckd", "ckdhz", "WarehouseOutDate", "`WarehouseCode`,`PositionCode`,`Quantity`,`Amount`"},
    {"xsd", "xsdhz", "SaleDate", "`WarehouseCode`,`PositionCode`,`Quantity`,`CostAmount`"},
    {"dhd", "dhdhz", "TransferDate", "`SourceWarehouse`,`SourcePosition`,`TargetWarehouse`,`TargetPosition`,`Quantity`,`Amount`"}};

constexpr int kNoSuchColumn = 1054;
const QString kKey = QStringLiteral("LastDates");

std::atomic<bool> g_carried{true};

// Runs a statement on the copies; an account set they could not be added to goes without.
void OnCopies(TMyConnection& conn, const QString& sql) {
    try {
        conn.ExecSQL(sql);
    } catch (const EMyError& e) {
        if (e.ErrorCode() != kNoSuchColumn) throw;
    }
}

const TPostedKind* KindOf(const QString& lineTable) {
    for (const TPostedKind& k : kPostedKinds)
        if (lineTable.compare(QString::fromLatin1(k.Lines), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

// The copy of kind `k`'s header stamps to the lines `where` selects (" where ..." or empty for
// every line).
void Stamp(TMyConnection& conn, const TPostedKind& k, const QString& where) {
    OnCopies(conn, QStringLiteral("update %1 l straight_join %2 h on h.VoucherNO=l.VoucherNO set l.PostedAt=h.KeepingAccountDate,"
                                  "l.DocDate=if(h.KeepingAccountDate is null,null,h.%3)%4")
                       .arg(QString::fromLatin1(k.Lines), QString::fromLatin1(k.Header), QString::fromLatin1(k.DocDate), where));
}

// The key of the copies: the goods item's lines by date and posting moment, holding the places
// and figures the ledger sums, so that a report reads the lines from the key alone. AReplace:
// the key of an earlier version, by goods and dates alone, is made again.
QString AddKey(const TPostedKind& k, bool AReplace) {
    return QStringLiteral("alter table `%1` %2 `LastDates` (`PartNumber`,`DocDate`,`PostedAt`,%3)")
        .arg(QString::fromLatin1(k.Lines),
             AReplace ? QStringLiteral("drop index `LastDates`, add index") : QStringLiteral("add index if not exists"),
             QString::fromLatin1(k.Figures));
}

}  // namespace

void StampPostedLinesWhere(TMyConnection& conn, const QString& lineTable, const QString& lineCondition) {
    if (const TPostedKind* k = KindOf(lineTable)) Stamp(conn, *k, QStringLiteral(" where ") + lineCondition);
}

void StampPostedLines(TMyConnection& conn, const QString& lineTable, const QString& voucherNo) {
    if (const TPostedKind* k = KindOf(lineTable)) Stamp(conn, *k, QStringLiteral(" where l.VoucherNO=") + SqlStr(voucherNo));
}

void ClearPostedLines(TMyConnection& conn, const QString& headerCondition) {
    for (const TPostedKind& k : kPostedKinds)
        OnCopies(conn, QStringLiteral("update %1 l straight_join %2 h on h.VoucherNO=l.VoucherNO set l.PostedAt=null,l.DocDate=null where %3")
                           .arg(QString::fromLatin1(k.Lines), QString::fromLatin1(k.Header), headerCondition));
}

void AddPostedLineColumns(TMyConnection& conn) {
    QStringList tables;
    for (const TPostedKind& k : kPostedKinds) tables << SqlStr(QString::fromLatin1(k.Lines));
    // Per line table: whether it has the key, and whether the key holds the figures (a set of
    // an earlier version has it by goods and dates alone).
    TMyQuery q(conn);
    q.Open(QStringLiteral("select lower(t.TABLE_NAME),count(s.COLUMN_NAME),sum(s.COLUMN_NAME='Quantity') from information_schema.TABLES t "
                          "left join information_schema.STATISTICS s on s.TABLE_SCHEMA=t.TABLE_SCHEMA and s.TABLE_NAME=t.TABLE_NAME and "
                          "s.INDEX_NAME=%2 where t.TABLE_SCHEMA=database() and t.TABLE_NAME in (%1) group by t.TABLE_NAME")
               .arg(tables.join(u','), SqlStr(kKey)));
    QStringList lacking, narrow;
    for (int r = 0; r < q.RecordCount(); ++r) {
        if (q.Value(r, 1).AsInteger() == 0)
            lacking << q.Value(r, 0).AsString();
        else if (q.Value(r, 2).AsInteger() == 0)
            narrow << q.Value(r, 0).AsString();
    }
    try {
        for (const TPostedKind& k : kPostedKinds) {
            const QString lines = QString::fromLatin1(k.Lines);
            if (narrow.contains(lines)) {
                conn.ExecSQL(AddKey(k, true));
                continue;
            }
            if (!lacking.contains(lines)) continue;
            conn.ExecSQL(QStringLiteral("alter table `%1` add column if not exists `PostedAt` datetime DEFAULT NULL, "
                                        "add column if not exists `DocDate` datetime DEFAULT NULL")
                             .arg(lines));
            Stamp(conn, k, QString());
            // Two workstations connecting together: the second finds the key there.
            conn.ExecSQL(AddKey(k, false));
        }
    } catch (const EMyError&) {
        g_carried = false;
        throw;
    }
}

bool PostedLinesCarried() { return g_carried; }

QString PostedDocDateColumn(const QString& headerTable) {
    for (const TPostedKind& k : kPostedKinds)
        if (headerTable.compare(QString::fromLatin1(k.Header), Qt::CaseInsensitive) == 0) return QString::fromLatin1(k.DocDate);
    return {};
}

TPostedLineValues PostedLineValues(const QString& postedAt, const QString& docDate) {
    if (!g_carried || docDate.isEmpty()) return {};
    return {QStringLiteral(",PostedAt,DocDate"), QStringLiteral(",PostedAt=values(PostedAt),DocDate=values(DocDate)"),
            QLatin1Char(',') + postedAt + QLatin1Char(',') + docDate};
}

}  // namespace posting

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
};

const TPostedKind kPostedKinds[] = {{"pur_in", "pur_inhz", "WarehouseInDate"},
                                    {"rkd", "rkdhz", "WarehouseInDate"},
                                    {"ckd", "ckdhz", "WarehouseOutDate"},
                                    {"xsd", "xsdhz", "SaleDate"},
                                    {"dhd", "dhdhz", "TransferDate"}};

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

// The copy of the header's stamp to its lines (%1 the lines, %2 the header, %3 its date); a
// statement adds its condition as %4.
const QString kStamp = QStringLiteral("update %1 l straight_join %2 h on h.VoucherNO=l.VoucherNO set l.PostedAt=h.KeepingAccountDate,"
                                      "l.DocDate=if(h.KeepingAccountDate is null,null,h.%3)");

const TPostedKind* KindOf(const QString& lineTable) {
    for (const TPostedKind& k : kPostedKinds)
        if (lineTable.compare(QString::fromLatin1(k.Lines), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

// The stamp of kind `k` on the lines `where` (a text with %4 for `value`).
void Stamp(TMyConnection& conn, const TPostedKind& k, const QString& where, const QString& value) {
    OnCopies(conn, (kStamp + where).arg(QString::fromLatin1(k.Lines), QString::fromLatin1(k.Header), QString::fromLatin1(k.DocDate), value));
}

}  // namespace

void StampPostedLinesWhere(TMyConnection& conn, const QString& lineTable, const QString& lineCondition) {
    if (const TPostedKind* k = KindOf(lineTable)) Stamp(conn, *k, QStringLiteral(" where %4"), lineCondition);
}

void StampPostedLines(TMyConnection& conn, const QString& lineTable, const QString& voucherNo) {
    if (const TPostedKind* k = KindOf(lineTable)) Stamp(conn, *k, QStringLiteral(" where l.VoucherNO=%4"), SqlStr(voucherNo));
}

void ClearPostedLines(TMyConnection& conn, const QString& headerCondition) {
    for (const TPostedKind& k : kPostedKinds)
        OnCopies(conn, QStringLiteral("update %1 l straight_join %2 h on h.VoucherNO=l.VoucherNO set l.PostedAt=null,l.DocDate=null where %3")
                           .arg(QString::fromLatin1(k.Lines), QString::fromLatin1(k.Header), headerCondition));
}

void AddPostedLineColumns(TMyConnection& conn) {
    QStringList tables;
    for (const TPostedKind& k : kPostedKinds) tables << SqlStr(QString::fromLatin1(k.Lines));
    TMyQuery q(conn);
    q.Open(QStringLiteral("select lower(t.TABLE_NAME) from information_schema.TABLES t where t.TABLE_SCHEMA=database() and t.TABLE_NAME in (%1) "
                          "and not exists (select 1 from information_schema.STATISTICS s where s.TABLE_SCHEMA=t.TABLE_SCHEMA "
                          "and s.TABLE_NAME=t.TABLE_NAME and s.INDEX_NAME=%2)")
               .arg(tables.join(u','), SqlStr(kKey)));
    QStringList lacking;
    for (int r = 0; r < q.RecordCount(); ++r) lacking << q.Value(r, 0).AsString();
    try {
        for (const TPostedKind& k : kPostedKinds) {
            const QString lines = QString::fromLatin1(k.Lines);
            if (!lacking.contains(lines)) continue;
            conn.ExecSQL(QStringLiteral("alter table `%1` add column if not exists `PostedAt` datetime DEFAULT NULL, "
                                        "add column if not exists `DocDate` datetime DEFAULT NULL")
                             .arg(lines));
            Stamp(conn, k, QString(), QString());
            // Two workstations connecting together: the second finds the key there.
            conn.ExecSQL(QStringLiteral("alter table `%1` add index if not exists `LastDates` (`PartNumber`,`DocDate`,`PostedAt`)").arg(lines));
        }
    } catch (const EMyError&) {
        g_carried = false;
        throw;
    }
}

bool PostedLinesCarried() { return g_carried; }

}  // namespace posting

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

QString Stamp(const TPostedKind& k) {
    return QStringLiteral("update %1 l straight_join %2 h on h.VoucherNO=l.VoucherNO set l.PostedAt=h.KeepingAccountDate,"
                          "l.DocDate=if(h.KeepingAccountDate is null,null,h.%3)")
        .arg(QString::fromLatin1(k.Lines), QString::fromLatin1(k.Header), QString::fromLatin1(k.DocDate));
}

}  // namespace

void StampPostedLinesWhere(TMyConnection& conn, const QString& lineTable, const QString& lineCondition) {
    for (const TPostedKind& k : kPostedKinds)
        if (lineTable.compare(QString::fromLatin1(k.Lines), Qt::CaseInsensitive) == 0)
            OnCopies(conn, Stamp(k) + QStringLiteral(" where ") + lineCondition);
}

void StampPostedLines(TMyConnection& conn, const QString& lineTable, const QString& voucherNo) {
    StampPostedLinesWhere(conn, lineTable, QStringLiteral("l.VoucherNO=%1").arg(SqlStr(voucherNo)));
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
            conn.ExecSQL(Stamp(k));
            // Two workstations connecting together: the second finds the key there.
            conn.ExecSQL(QStringLiteral("alter table `%1` add index if not exists `%2` (`PartNumber`,`DocDate`,`PostedAt`)").arg(lines, kKey));
        }
    } catch (const EMyError&) {
        g_carried = false;
        throw;
    }
}

bool PostedLinesCarried() { return g_carried; }
void SetPostedLinesCarried(bool carried) { g_carried = carried; }

}  // namespace posting

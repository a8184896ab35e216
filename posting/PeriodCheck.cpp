#include "posting/PeriodCheck.h"

#include "posting/PostingText.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

#include <QLocale>

using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

const QString kCurrentPeriod = QStringLiteral(
    "select * from pdate order by system_year desc,system_month desc limit 0,1");

QString RegionalDateTime(const QDateTime& value) {
    return QLocale().toString(value, QLocale::ShortFormat);
}

bool IsSet(const TMyQuery& q, const char* field) {
    return !q.Value(0, q.FieldByName(QString::fromLatin1(field))).IsNull();
}

bool StockTakingOpen(const TMyQuery& q) {
    return IsSet(q, "StocktakingDate") && !IsSet(q, "KeepingAccountDate");
}

// The period columns that decide whether posting is admitted.
QString PeriodState(const TMyQuery& q) {
    QString state;
    for (const char* field : {"System_Year", "System_Month", "StocktakingDate", "KeepingAccountDate", "CarryoverDate"}) {
        const auto v = q.Value(0, q.FieldByName(QString::fromLatin1(field)));
        state += (v.IsNull() ? QStringLiteral("-") : v.AsString()) + u'|';
    }
    return state;
}

// Inside a transaction the current period's row is locked in share mode by its key, so that no
// period operation (they lock it for update) changes the period until the posting ends. The key
// alone is locked, not the gap after the row, where the carry-over adds the next month: a
// posting waiting for a carry-over must not keep it from finishing. After such a wait the
// period the posting read is no longer the current one, so it reads the newest period again.
constexpr int kPeriodReads = 8;

}  // namespace

bool CanKeepingAccount(TMyConnection& conn, const QDateTime& businessDate, QString& ErrorMessage,
                       bool bInStockTaking) {
    TMyQuery newest(conn), locked(conn);
    const TMyQuery* judged = &newest;
    for (int read = 1;; ++read) {
        newest.Open(kCurrentPeriod);
        if (newest.RecordCount() == 0 || !conn.InTransaction()) break;
        locked.Open(QStringLiteral("select * from pdate where system_year=%1 and system_month=%2 lock in share mode")
                        .arg(newest.Value(0, newest.FieldByName(QStringLiteral("System_Year"))).AsString(),
                             newest.Value(0, newest.FieldByName(QStringLiteral("System_Month"))).AsString()));
        if (locked.RecordCount() > 0 && PeriodState(locked) == PeriodState(newest)) break;
        // A plain read in a transaction at REPEATABLE READ goes on seeing the state before the
        // wait; the locked row is then the one to judge by.
        if (read == kPeriodReads) {
            if (locked.RecordCount() > 0) judged = &locked;
            break;
        }
    }
    const TMyQuery& q = *judged;
    if (q.RecordCount() == 0) {
        ErrorMessage = FormatLang(QStringLiteral("NotMakedBill"));
        return false;
    }
    const qint64 year = q.Value(0, q.FieldByName(QStringLiteral("System_Year"))).AsInteger();
    const qint64 month = q.Value(0, q.FieldByName(QStringLiteral("System_Month"))).AsInteger();
    const qint64 P = year * 12 + month;
    const qint64 B = qint64(businessDate.date().year()) * 12 + businessDate.date().month();
    if (P < B) {
        const QDate first(int(year), int(month), 1);
        const QDateTime last(first.addMonths(1).addDays(-1), QTime(23, 59, 59, 999));
        ErrorMessage = FormatLang(QStringLiteral("dateerror"),
                                  {RegionalDateTime(businessDate),
                                   QStringLiteral("%1/%2").arg(QString::number(year), QString::number(month)),
                                   RegionalDateTime(last)});
        return false;
    }
    if (P > B) {
        ErrorMessage = FormatLang(QStringLiteral("IsOverStockTakeAndCarryover"));
        return false;
    }
    if (!bInStockTaking && StockTakingOpen(q)) {
        ErrorMessage = FormatLang(QStringLiteral("InStockTaking"));
        return false;
    }
    if (!IsSet(q, "KeepingAccountDate")) return true;
    if (!IsSet(q, "CarryoverDate")) {
        ErrorMessage = FormatLang(QStringLiteral("IsOverStockTakeButNotCarryover"));
        return false;
    }
    return true;
}

bool IsInStockTaking(TMyConnection& conn, int Y, int M) {
    try {
        TMyQuery q(conn);
        q.Open(QStringLiteral("select * from pdate where system_year=%1 and system_month=%2")
                   .arg(QString::number(Y), QString::number(M)));
        return q.RecordCount() > 0 && StockTakingOpen(q);
    } catch (const tarvik::mysql::EMyException&) {
        return false;
    }
}

bool IsInStockTaking(TMyConnection& conn, const QDateTime& businessDate) {
    try {
        TMyQuery q(conn);
        q.Open(kCurrentPeriod);
        if (q.RecordCount() == 0) return false;
        const qint64 P = q.Value(0, q.FieldByName(QStringLiteral("System_Year"))).AsInteger() * 12 +
                         q.Value(0, q.FieldByName(QStringLiteral("System_Month"))).AsInteger();
        const qint64 B = qint64(businessDate.date().year()) * 12 + businessDate.date().month();
        return P == B && StockTakingOpen(q);
    } catch (const tarvik::mysql::EMyException&) {
        return false;
    }
}

QString GetCurrentQJ(TMyConnection& conn) {
    TMyQuery q(conn);
    q.Open(QStringLiteral("select system_year,system_month from pdate order by system_year desc,system_month desc limit 0,1"));
    if (q.RecordCount() == 0) return QStringLiteral("N/A");
    return q.Value(0, 0).AsString() + u'/' + q.Value(0, 1).AsString();
}

}  // namespace posting

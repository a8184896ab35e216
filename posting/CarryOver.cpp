/*
 * Moves closing stock balances into the following month's table and advances pdate to that month.
 * CarryOver refuses an open transaction, fixes the business date and runs CarryUnderLock under the
 * period lock. There the period is checked, the table and its triggers are created, and the period
 * is checked again inside the transaction that copies the rows and updates pdate.
 * TriggerTemplateText supplies the trigger statements.
 */
#include "posting/CarryOver.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyError.h"
#include "posting/InboundPosting.h"
#include "posting/MonthTable.h"
#include "posting/PeriodCheck.h"
#include "posting/PeriodLock.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

using tarvik::mysql::EMyException;

namespace posting {

namespace {

// Admitted: the business month is the current period and its stock-take is posted.
bool CanCarryOver(TMyConnection& conn, const TCurrentPeriod& p, const QDateTime& B, QString& ErrorMessage) {
    // Months are compared as one running number, so March 2024 gives 2024*12+3 = 24291 and the
    // year needs no separate test.
    const int b = B.date().year() * 12 + B.date().month();
    if (!p.Exists || p.Index() != b || p.CarriedOver) {
        // A message set by CanKeepingAccount takes precedence over the general one; both paths
        // refuse.
        if (!CanKeepingAccount(conn, B, ErrorMessage, false) && !ErrorMessage.isEmpty()) return false;
        ErrorMessage = GetLangString(QStringLiteral("IsOverStockTakeAndCarryover"));
        return false;
    }
    if (p.StockTakePosted) return true;
    ErrorMessage = GetLangString(p.StockTaking ? QStringLiteral("InStockTaking") : QStringLiteral("StockTakeNotPosted"));
    return false;
}

// Progress is optional, and calling an empty std::function would throw.
void Report(const TPeriodProgress& progress, int percent) {
    if (progress) progress(percent);
}

bool CarryUnderLock(TMyConnection& conn, const QDateTime& B, QString& ErrorMessage, const TPeriodProgress& progress) {
    // addMonths clips the day and rolls the year: 31 January gives the last day of February, and
    // December gives January of the next year.
    const QDate next = B.date().addMonths(1);
    const QString C = MonthTableName(B.date());
    const QString N = MonthTableName(next);
    bool tableMade = false;
    // Removes only a table this call created; one found in place stays.
    const auto dropIfMade = [&] {
        if (tableMade) DropEmptyMonthTable(conn, N);
    };
    try {
        if (!CanCarryOver(conn, LockCurrentPeriod(conn), B, ErrorMessage)) return false;
        if (!IsTableExist(conn, C)) {
            ErrorMessage = GetLangString(QStringLiteral("StockTableNotExist"));
            return false;
        }
        Report(progress, 10);
        // Data definition first: it would commit the transaction below. Nothing names N
        // until pdate does. A table of that name is never dropped here: it may already hold
        // the rows of another carry-over; its triggers came with it.
        tableMade = CreateMonthTable(conn, N, 50);
        if (tableMade)
            for (const char* name : {"deridez_after_ins_tr.sql", "deridez_after_upd_tr.sql"}) {
                // A missing or blank template yields empty text and is skipped without an error.
                const QString text = TriggerTemplateText(GetExePath() + QString::fromLatin1(name), N);
                if (!text.isEmpty()) conn.ExecSQL(text);
            }
        Report(progress, 20);
        conn.StartTransaction();
        // The first check ran before the transaction began, so the period is locked and tested
        // again before any row is written.
        if (!CanCarryOver(conn, LockCurrentPeriod(conn), B, ErrorMessage)) {
            conn.Rollback();
            dropIfMade();
            return false;
        }
        // No period names a table found there: rows left by a carry-over that failed or an
        // undo whose drop did not run. They go inside the transaction, so a failure keeps them.
        if (!tableMade) conn.ExecSQL(QStringLiteral("delete from `%1`").arg(N));
        // The closing figures fill both the opening and the final columns: 12 pieces worth 60
        // start the month as 12 and 60 in each pair. A row with quantity 0 but amount 0.05 is
        // still carried; null counts as zero.
        conn.ExecSQL(QStringLiteral(
            "insert into `%1` (PartNumber,UnitPrice,FirstQuantity,FirstAmount,FinalQuantity,FinalAmount,WarehouseCode,PositionCode) "
            "select PartNumber,UnitPrice,FinalQuantity,FinalAmount,FinalQuantity,FinalAmount,WarehouseCode,PositionCode from `%2` "
            "where ifnull(FinalQuantity,0)<>0 or ifnull(FinalAmount,0)<>0").arg(N, C));
        Report(progress, 80);
        conn.ExecSQL(QStringLiteral("update pdate set CarryoverDate=\"%1\"  where System_Year=%2 and system_month=%3")
                         .arg(FixedDateTime(B), QString::number(B.date().year()), QString::number(B.date().month())));
        Report(progress, 90);
        // Shares the transaction with the CarryoverDate update, so the old month cannot be marked
        // carried over without its successor existing.
        conn.ExecSQL(QStringLiteral("insert into pdate (System_Year,System_Month) values (%1,%2)")
                         .arg(QString::number(next.year()), QString::number(next.month())));
        conn.Commit();
        Report(progress, 100);
        return true;
    } catch (const EMyException& e) {
        return FailPeriodOperation(conn, e, ErrorMessage, dropIfMade);
    }
}

}  // namespace

QString TriggerTemplateText(const QString& fileName, const QString& tableName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression placeholder(QStringLiteral("%s"), QRegularExpression::CaseInsensitiveOption);
    for (QString& line : lines) line.replace(placeholder, tableName);
    const QString text = lines.join(QLatin1Char('\n'));
    // Whitespace alone counts as empty, so the caller does not send a blank statement.
    return text.trimmed().isEmpty() ? QString() : text;
}

bool CarryOver(TPostingContext& ctx, QString& ErrorMessage, const TPeriodProgress& progress) {
    auto& conn = ctx.Conn;
    // Copied once so that the checks, table names and pdate changes all use the same month.
    const QDateTime B = BusinessDateTime;
    // Creating a table commits implicitly in MySQL, which would end the caller's transaction
    // early.
    if (conn.InTransaction()) {
        ErrorMessage = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    return RunUnderPeriodLock(conn, ErrorMessage, [&] { return CarryUnderLock(conn, B, ErrorMessage, progress); });
}

}  // namespace posting

/*
 * Decides whether a month-end window may open, by setting the current accounting period against
 * the business date, and holds the pointer to the undo operations. BooksOpened and StockTakeExists
 * are settled before the business month matters; the other checks need the same month first and
 * then look at the stock-take state. The first refusal puts its text in AMessage and ends the
 * check; a pass leaves AMessage untouched.
 */
#include "shell/PeriodServices.h"

#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "posting/PeriodLock.h"

#include <QLocale>

using tarvik::mysql::TMyQuery;

namespace {
// Not owned: nothing here deletes it, so the object must outlive its use or be replaced by null.
TPeriodUndo* gPeriodUndo = nullptr;

QString Regional(const QDateTime& dt) { return QLocale().toString(dt, QLocale::ShortFormat); }

bool AnyPeriodCounted(tarvik::mysql::TMyConnection& conn) {
    TMyQuery q(conn);
    q.Open("select count(*) from pdate where not StocktakingDate is NULL");
    return q.Value(0, 0).AsInteger() > 0;
}
} // namespace

void SetPeriodUndo(TPeriodUndo* AUndo) { gPeriodUndo = AUndo; }
TPeriodUndo* PeriodUndo() { return gPeriodUndo; }

bool CheckPeriodBeforeOpen(tarvik::mysql::TMyConnection& conn, TPeriodCheck ACheck, const QDateTime& ABusinessDate,
                           QString& AMessage) {
    if (ACheck == TPeriodCheck::None) return true;
    // Read outside a transaction: a plain read of the current period, nothing locked.
    const posting::TCurrentPeriod period = posting::LockCurrentPeriod(conn);
    if (!period.Exists) {
        AMessage = GetLangString("NotMakedBill");
        return false;
    }
    if (ACheck == TPeriodCheck::BooksOpened) return true;
    if (ACheck == TPeriodCheck::StockTakeExists) {
        if (AnyPeriodCounted(conn)) return true;
        AMessage = GetLangString("StockTakeBillNotExist");
        return false;
    }
    const qint64 P = period.Index();
    // Months on one running scale, which Index() must share: March 2024 gives 2024 * 12 + 3 =
    // 24291, and December 2023 (24288) directly precedes January 2024 (24289).
    const qint64 B = qint64(ABusinessDate.date().year()) * 12 + ABusinessDate.date().month();
    if (P < B) {
        const QDate first(period.Year, period.Month, 1);
        // The last moment of the period's month, for the message: period 2024/2 gives 29 February
        // 23:59:59.999.
        const QDateTime last(first.addMonths(1).addDays(-1), QTime(23, 59, 59, 999));
        AMessage = FormatLangText(
            GetLangString("dateerror"),
            {Regional(ABusinessDate),
             QStringLiteral("%1/%2").arg(QString::number(period.Year), QString::number(period.Month)), Regional(last)});
        return false;
    }
    if (B < P) {
        AMessage = GetLangString("IsOverStockTakeAndCarryover");
        return false;
    }
    if (ACheck == TPeriodCheck::StockTakeOpen) {
        if (!period.StockTaking) {
            AMessage = GetLangString("StockTakeBillNotExist");
            return false;
        }
        // A posted count refuses further counting until the period is carried over.
        if (period.StockTakePosted && !period.CarriedOver) {
            AMessage = GetLangString("IsOverStockTake");
            return false;
        }
    } else if (period.StockTaking && !period.StockTakePosted) {
        AMessage = GetLangString("InStockTaking");
        return false;
    }
    return true;
}

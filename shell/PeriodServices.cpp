#include "shell/PeriodServices.h"

#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "shell/FormatText.h"

#include <QLocale>

using tarvik::mysql::TMyQuery;

namespace {
TPeriodUndo* gPeriodUndo = nullptr;

const char* const kNewestPeriod =
    "select * from pdate order by system_year desc,system_month desc limit 0,1";

QString Regional(const QDateTime& dt) { return QLocale().toString(dt, QLocale::ShortFormat); }
} // namespace

void SetPeriodUndo(TPeriodUndo* AUndo) { gPeriodUndo = AUndo; }
TPeriodUndo* PeriodUndo() { return gPeriodUndo; }

QString GetCurrentQJ(tarvik::mysql::TMyConnection& conn) {
    try {
        TMyQuery q(conn);
        q.Open("select system_year,system_month from pdate order by system_year desc,system_month desc limit 0,1");
        if (q.RecordCount() == 0) return QStringLiteral("N/A");
        return q.Value(0, 0).AsString() + "/" + q.Value(0, 1).AsString();
    } catch (const std::exception&) {
        return QStringLiteral("N/A");
    }
}

bool CheckPeriodBeforeOpen(tarvik::mysql::TMyConnection& conn, TPeriodCheck ACheck, const QDateTime& ABusinessDate,
                           QString& AMessage, QDateTime* AStockTakeDate) {
    if (ACheck == TPeriodCheck::None) return true;
    TMyQuery q(conn);
    if (ACheck == TPeriodCheck::BooksOpened || ACheck == TPeriodCheck::StockTakeExists) {
        q.Open("select count(*) from pdate");
        if (q.Value(0, 0).AsInteger() == 0) {
            AMessage = GetLangString("NotMakedBill");
            return false;
        }
        if (ACheck == TPeriodCheck::BooksOpened) return true;
        q.Open("select count(*) from pdate where not StocktakingDate is NULL");
        if (q.Value(0, 0).AsInteger() == 0) {
            AMessage = GetLangString("StockTakeBillNotExist");
            return false;
        }
        return true;
    }
    q.Open(QString::fromLatin1(kNewestPeriod));
    if (q.RecordCount() == 0) {
        AMessage = GetLangString("NotMakedBill");
        return false;
    }
    const qint64 year = q.Value(0, q.FieldByName("System_Year")).AsInteger();
    const qint64 month = q.Value(0, q.FieldByName("System_Month")).AsInteger();
    const qint64 P = year * 12 + month;
    const qint64 B = qint64(ABusinessDate.date().year()) * 12 + ABusinessDate.date().month();
    if (P < B) {
        const QDate first(int(year), int(month), 1);
        const QDateTime last(first.addMonths(1).addDays(-1), QTime(23, 59, 59, 999));
        AMessage = FormatText(GetLangString("dateerror"),
                              {Regional(ABusinessDate), QStringLiteral("%1/%2").arg(year).arg(month), Regional(last)});
        return false;
    }
    if (B < P) {
        AMessage = GetLangString("IsOverStockTakeAndCarryover");
        return false;
    }
    const bool counted = !q.Value(0, q.FieldByName("StocktakingDate")).IsNull();
    const bool posted = !q.Value(0, q.FieldByName("KeepingAccountDate")).IsNull();
    const bool carried = !q.Value(0, q.FieldByName("CarryoverDate")).IsNull();
    if (ACheck == TPeriodCheck::StockTakeOpen) {
        if (!counted) {
            AMessage = GetLangString("StockTakeBillNotExist");
            return false;
        }
        if (posted && !carried) {
            AMessage = GetLangString("IsOverStockTake");
            return false;
        }
    } else if (counted && !posted) {
        AMessage = GetLangString("InStockTaking");
        return false;
    }
    if (AStockTakeDate) *AStockTakeDate = q.Value(0, q.FieldByName("StocktakingDate")).AsDateTime();
    return true;
}

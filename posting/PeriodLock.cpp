#include "posting/PeriodLock.h"

#include "datamodule/DMErrors.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "platform/mysql/MyError.h"
#include "posting/InboundPosting.h"
#include "posting/PostingLookups.h"

#include <memory>

using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

QString LockName() { return QStringLiteral("concat('tarvik.periods.',database())"); }

}  // namespace

TPeriodLock::TPeriodLock(TMyConnection& c, int waitSeconds) : conn(c) {
    acquired = Scalar(conn, QStringLiteral("select get_lock(%1,%2)").arg(LockName()).arg(waitSeconds))
                   .value_or(QStringLiteral("0")) == QStringLiteral("1");
}

TPeriodLock::~TPeriodLock() {
    if (!acquired) return;
    try {
        if (conn.Aborted()) conn.Rollback();
        Scalar(conn, QStringLiteral("select release_lock(%1)").arg(LockName()));
    } catch (...) {
        // A lost connection releases its named locks on the server.
    }
}

bool RunUnderPeriodLock(TMyConnection& conn, QString& ErrorMessage, const std::function<bool()>& work) {
    std::unique_ptr<TPeriodLock> lock;
    try {
        lock = std::make_unique<TPeriodLock>(conn);
    } catch (const tarvik::mysql::EMyException& e) {
        ErrorMessage = ShowDbError(e);
        return false;
    }
    if (!lock->Acquired()) {
        ErrorMessage = PeriodBusyText();
        return false;
    }
    return work();
}

TCurrentPeriod LockCurrentPeriod(TMyConnection& conn) {
    TMyQuery q(conn);
    QString sql = QStringLiteral(
        "select System_Year,System_Month,StocktakingDate,KeepingAccountDate,CarryoverDate,"
        "ifnull(VoucherNO_Profit,''),ifnull(VoucherNO_Loss,'') from pdate "
        "order by system_year desc,system_month desc limit 0,1");
    if (conn.InTransaction()) sql += QStringLiteral(" for update");
    q.Open(sql);
    TCurrentPeriod p;
    if (q.RecordCount() == 0) return p;
    p.Exists = true;
    p.Year = int(q.Value(0, 0).AsInteger());
    p.Month = int(q.Value(0, 1).AsInteger());
    p.StockTaking = !q.Value(0, 2).IsNull();
    p.StockTakePosted = !q.Value(0, 3).IsNull();
    p.CarriedOver = !q.Value(0, 4).IsNull();
    p.VoucherNO_Profit = q.Value(0, 5).AsString();
    p.VoucherNO_Loss = q.Value(0, 6).AsString();
    return p;
}

bool FailPeriodOperation(TMyConnection& conn, const std::exception& e, QString& ErrorMessage) {
    ErrorMessage = ShowDbError(e);
    if (conn.InTransaction()) {
        try {
            conn.Rollback();
        } catch (const tarvik::mysql::EMyException&) {
            // The error above is the one the operator must see.
        }
    }
    return false;
}

QString PeriodBusyText() { return GetLangString(QStringLiteral("PeriodOperationBusy")); }

QString FixedDateTime(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
}

}  // namespace posting

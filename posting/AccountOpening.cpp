#include "posting/AccountOpening.h"

#include "foundation/language/Language.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "posting/InboundPosting.h"
#include "posting/MonthTable.h"
#include "posting/PeriodLock.h"
#include "posting/PostingText.h"

#include <QDate>

using tarvik::mysql::EMyException;
using tarvik::mysql::TMyQuery;

namespace posting {

namespace {

// Rows whose amount does not match quantity times unit cost; the refusal names them.
bool CheckOpeningStock(TMyConnection& conn, QString& ErrorMessage) {
    TMyQuery q(conn);
    q.Open(QStringLiteral("select partnumber from qckc where OriginalAmount<>0 and abs(OriginalAmount/OriginalQuantity - unitprice)>0.01"));
    if (q.RecordCount() == 0) return true;
    ErrorMessage = FormatLang(QStringLiteral("initialdataerror"), {q.RecordCount()});
    for (int r = 0; r < q.RecordCount(); ++r) ErrorMessage += QChar(13) + q.Value(r, 0).AsString();
    return false;
}

void FillFromOpeningStock(TMyConnection& conn, const QString& T, const QString& D) {
    // A goods item whose batches at one position add up to quantity 0 (+5 and -5) opens with
    // unit cost 0 instead of failing on the division.
    conn.ExecSQL(QStringLiteral(
        "insert into `%1` (PartNumber,UnitPrice,FirstQuantity,FirstAmount,FinalQuantity,FinalAmount,WarehouseCode,PositionCode) "
        "select PartNumber,if(sum(OriginalQuantity)=0,0,sum(OriginalAmount)/sum(OriginalQuantity)),sum(OriginalQuantity),"
        "sum(OriginalAmount),sum(OriginalQuantity),sum(OriginalAmount),WarehouseCode,PositionCode from qckc "
        "group by partnumber,WarehouseCode,PositionCode").arg(T));
    conn.ExecSQL(QStringLiteral("delete from batchtrace"));
    conn.ExecSQL(QStringLiteral("delete from kcmx"));
    conn.ExecSQL(QStringLiteral(
        "insert into kcmx (LotNo,ProductionDate,StockingDate,PartNumber,Quantity,WarehouseCode,PositionCode) "
        "select qckc.lotNO,qckc.ProductionDate,\"%1\",qckc.PartNumber,qckc.OriginalQuantity,qckc.WarehouseCode,"
        "qckc.PositionCode from qckc,wz where qckc.PartNumber=wz.PartNumber and wz.PickMode in (1,2,3)").arg(D));
}

bool OpenUnderLock(TMyConnection& conn, int AYear, int AMonth, QString& ErrorMessage) {
    const QString T = MonthTableName(AYear, AMonth);
    const QString D = FixedDateTime(QDateTime(QDate(AYear, AMonth, 1), QTime(0, 0, 1)));
    bool tableMade = false;
    const auto dropIfMade = [&] {
        if (tableMade) DropEmptyMonthTable(conn, T);
    };
    try {
        if (LockCurrentPeriod(conn).Exists) {
            ErrorMessage = GetLangString(QStringLiteral("NowStateMakedBill"));
            return false;
        }
        // The month table is made before the transaction: its data definition would commit
        // the transaction. Nothing names it until the pdate row is committed. A table of that
        // name is never dropped here: it may already hold the rows of another opening.
        tableMade = CreateMonthTable(conn, T, 255);
        conn.StartTransaction();
        if (LockCurrentPeriod(conn).Exists) {
            conn.Rollback();
            dropIfMade();
            ErrorMessage = GetLangString(QStringLiteral("NowStateMakedBill"));
            return false;
        }
        // No period names a table found there: rows left by an opening that failed or an undo
        // whose drop did not run. They go inside the transaction, so a failure keeps them.
        if (!tableMade) conn.ExecSQL(QStringLiteral("delete from `%1`").arg(T));
        conn.ExecSQL(QStringLiteral("delete from qckc where OriginalQuantity=0 or OriginalQuantity is null"));
        conn.ExecSQL(QStringLiteral("update qckc set OriginalAmount=UnitPrice*OriginalQuantity where OriginalAmount=0 and UnitPrice<>0"));
        conn.ExecSQL(QStringLiteral("update qckc set UnitPrice=OriginalAmount/OriginalQuantity where OriginalAmount<>0 and UnitPrice=0"));
        if (!CheckOpeningStock(conn, ErrorMessage)) {
            conn.Rollback();
            dropIfMade();
            return false;
        }
        conn.ExecSQL(QStringLiteral("update qckc set QuantityOut=0"));
        FillFromOpeningStock(conn, T, D);
        conn.ExecSQL(QStringLiteral("insert into pdate (System_Year,System_Month) values (%1,%2)")
                         .arg(QString::number(AYear), QString::number(AMonth)));
        conn.ExecSQL(QStringLiteral("update qckc set datetime=\"%1\",ServerTimeOfKA=now(),QuantityOut=0,NoGettingPrice=0").arg(D));
        conn.Commit();
        return true;
    } catch (const EMyException& e) {
        return FailPeriodOperation(conn, e, ErrorMessage, dropIfMade);
    }
}

}  // namespace

bool MakeBill(TPostingContext& ctx, int AYear, int AMonth, QString& ErrorMessage) {
    auto& conn = ctx.Conn;
    if (conn.InTransaction()) {
        ErrorMessage = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    return RunUnderPeriodLock(conn, ErrorMessage, [&] { return OpenUnderLock(conn, AYear, AMonth, ErrorMessage); });
}

}  // namespace posting

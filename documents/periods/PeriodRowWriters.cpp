/*
 * Turns the pending row changes of a data set into SQL statements and runs them as one
 * transaction. The public functions first walk the changes, check the warehouse of each row and
 * collect finished statement texts, so a missing warehouse right throws before the database is
 * touched. RunApply then locks the newest period row, asks the caller's refusal function whether
 * the period still admits the rows, and executes the texts in order. An empty refusal text means
 * go ahead. Values pass through the Sql helpers, which write a missing value as NULL.
 */
#include "documents/periods/PeriodRowWriters.h"

#include "datamodule/ConflictRetry.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"

#include <QDateTime>

using tarvik::data::TDataSet;
using tarvik::data::TUpdateKind;
using tarvik::data::TUpdateRecord;
using tarvik::mysql::TMyConnection;
using tarvik::mysql::TMyQuery;

namespace periods {

// what() gives the message as UTF-8 bytes; Text keeps it as a QString for showing.
EPeriodRefused::EPeriodRefused(const QString& AText, bool APeriodClosed)
    : std::runtime_error(AText.toStdString()), Text(AText), PeriodClosed(APeriodClosed) {}

// Fixed notation with eight decimals keeps exponents out of the statement: 1234.5 becomes
// 1234.50000000. Digits beyond the eighth decimal are rounded, and a value that does not convert
// to a number becomes 0.
QString SqlNumber(const QVariant& AValue) {
    if (AValue.isNull() || !AValue.isValid()) return QStringLiteral("NULL");
    return QString::number(AValue.toDouble(), 'f', 8);
}

namespace {

// The text stands in double quotes, which MySQL reads as a string as long as the ANSI_QUOTES mode
// is off. NULL must stay unquoted, or it would be stored as a word.
QString SqlText(const QVariant& AValue) {
    if (AValue.isNull() || !AValue.isValid()) return QStringLiteral("NULL");
    return "\"" + EscapeSQLStr(AValue.toString()) + "\"";
}

// A missing ID gives "where ID=NULL", which is true for no row, so such an update or delete
// changes nothing.
QString SqlId(const QVariant& AValue) {
    if (AValue.isNull() || !AValue.isValid()) return QStringLiteral("NULL");
    return QString::number(AValue.toLongLong());
}

// A value that does not convert to a date is written as NULL too; fractions of a second are
// dropped.
QString SqlDateTime(const QVariant& AValue) {
    if (AValue.isNull() || !AValue.isValid()) return QStringLiteral("NULL");
    const QDateTime t = AValue.toDateTime();
    if (!t.isValid()) return QStringLiteral("NULL");
    return "\"" + t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + "\"";
}

// The values of one change by field name.
class TChangeValues {
public:
    TChangeValues(const TDataSet& ADataSet, const TUpdateRecord& AChange) : FDataSet(ADataSet), FChange(AChange) {}
    QVariant New(const char* AName) const { return Pick(FChange.NewValues, AName); }
    QVariant Old(const char* AName) const { return Pick(FChange.OldValues, AName); }

private:
    // Values are found by the field's index in the data set. An unknown field, or a value list too
    // short for the index (index 5 with 5 values), gives an invalid variant, which the Sql helpers
    // turn into NULL.
    QVariant Pick(const std::vector<QVariant>& AValues, const char* AName) const {
        const tarvik::data::TField* f = FDataSet.FindField(QLatin1String(AName));
        if (!f || f->Index() >= int(AValues.size())) return {};
        return AValues[size_t(f->Index())];
    }
    // Held by reference: an object of this class must not outlive the data set or the change it
    // reads.
    const TDataSet& FDataSet;
    const TUpdateRecord& FChange;
};

// The newest period row, read under a shared lock: a workstation opening the books, generating
// or posting the stock-take or carrying over locks it for update and waits for this apply (or
// this apply for it), and the state read here is the one committed last.
struct TPeriodRow {
    bool Exists = false;
    int Year = 0, Month = 0;
    bool StockTaking = false, StockTakePosted = false;
};

// Must run inside a transaction, because the shared lock lasts until commit or rollback; outside
// one it would be gone as soon as the select ends. An empty pdate table gives Exists = false,
// which the opening stock takes as books not yet opened.
TPeriodRow LockNewestPeriod(TMyConnection& AConn) {
    TMyQuery q(AConn);
    q.Open(QStringLiteral("select System_Year,System_Month,StocktakingDate,KeepingAccountDate from pdate "
                          "order by system_year desc,system_month desc limit 0,1 lock in share mode"));
    TPeriodRow row;
    if (q.RecordCount() == 0) return row;
    row.Exists = true;
    row.Year = int(q.Value(0, 0).AsInteger());
    row.Month = int(q.Value(0, 1).AsInteger());
    // The two dates serve as flags here: a date that is set means the step has taken place.
    row.StockTaking = !q.Value(0, 2).IsNull();
    row.StockTakePosted = !q.Value(0, 3).IsNull();
    return row;
}

// An empty AWritable function skips the check. The exception carries PeriodClosed = false, so the
// caller can tell a missing warehouse right from a closed period.
void CheckWritable(const TWritable& AWritable, const QVariant& AWarehouseCode) {
    const QString code = AWarehouseCode.toString();
    if (AWritable && !AWritable(code))
        throw EPeriodRefused(FormatLangText(GetLangString(QStringLiteral("nowarehouseright")), {code}), false);
}

// Runs the statements in one transaction after the period check; a conflict with another
// workstation's transaction runs it all again, the period check included.
void RunApply(TMyConnection& AConn, const std::function<QString(const TPeriodRow&)>& ARefusal,
              const std::vector<QString>& AStatements) {
    // Starting the transaction stands outside the try, so a failed start does not lead to a
    // rollback. An error later on rolls back before it is passed on, so that a repeated run begins
    // with a new transaction and a fresh period check.
    conflict_retry::RetryConflicts(AConn, [&] {
        AConn.StartTransaction();
        try {
            // The lock comes before the check and the statements: the period state just read then
            // cannot change until Commit.
            const QString refusal = ARefusal(LockNewestPeriod(AConn));
            if (!refusal.isEmpty()) throw EPeriodRefused(refusal, true);
            for (const QString& sql : AStatements) AConn.ExecSQL(sql);
            AConn.Commit();
        } catch (...) {
            if (AConn.InTransaction()) AConn.Rollback();
            throw;
        }
        return 0;
    });
}

} // namespace

void ApplyOpeningStock(TMyConnection& AConn, const TDataSet& ADataSet, const std::vector<TUpdateRecord>& AChanges,
                       const TWritable& AWritable) {
    // One list feeds both the insert and the update, so a new column has to be added here and, if
    // it is a number or a date, in the choice below. ID is left out because the database assigns
    // it.
    static const char* const kColumns[] = {"PartNumber",   "UnitPrice",    "OriginalQuantity",
                                           "OriginalAmount", "WarehouseCode", "PositionCode",
                                           "QuantityOut",  "LotNO",        "ProductionDate"};
    const auto value = [](const TChangeValues& v, const char* name) {
        const QString n = QLatin1String(name);
        if (n == QLatin1String("UnitPrice") || n == QLatin1String("OriginalQuantity") ||
            n == QLatin1String("OriginalAmount") || n == QLatin1String("QuantityOut"))
            return SqlNumber(v.New(name));
        if (n == QLatin1String("ProductionDate")) return SqlDateTime(v.New(name));
        return SqlText(v.New(name));
    };
    std::vector<QString> statements;
    for (const TUpdateRecord& change : AChanges) {
        const TChangeValues v(ADataSet, change);
        switch (change.Kind) {
        case TUpdateKind::Insert: {
            CheckWritable(AWritable, v.New("WarehouseCode"));
            QStringList names, values;
            for (const char* c : kColumns) {
                names << QLatin1String(c);
                values << value(v, c);
            }
            statements.push_back("INSERT INTO qckc (" + names.join(u',') + ") values (" + values.join(u',') + ")");
            break;
        }
        // A change may move a row to another warehouse, so the operator needs the right for both
        // the old and the new one: moving from W01 to W02 fails if either is closed to him.
        case TUpdateKind::Modify: {
            CheckWritable(AWritable, v.Old("WarehouseCode"));
            CheckWritable(AWritable, v.New("WarehouseCode"));
            QStringList sets;
            for (const char* c : kColumns) sets << QLatin1String(c) + u'=' + value(v, c);
            statements.push_back("UPDATE qckc set " + sets.join(u',') + " where ID=" + SqlId(v.Old("ID")));
            break;
        }
        case TUpdateKind::Delete:
            CheckWritable(AWritable, v.Old("WarehouseCode"));
            statements.push_back("DELETE FROM qckc where ID=" + SqlId(v.Old("ID")));
            break;
        }
    }
    // One period row of whatever month is enough to refuse the opening stock.
    RunApply(AConn, [](const TPeriodRow& p) { return p.Exists ? GetLangString(QStringLiteral("MakedBill")) : QString(); },
             statements);
}

void DeleteOpeningStockAt(TMyConnection& AConn, const QString& AWarehouseCode, const QString& APositionCode,
                          const TWritable& AWritable) {
    CheckWritable(AWritable, AWarehouseCode);
    RunApply(AConn, [](const TPeriodRow& p) { return p.Exists ? GetLangString(QStringLiteral("MakedBill")) : QString(); },
             {"delete from qckc where warehousecode=" + SqlText(AWarehouseCode) + " and positioncode=" + SqlText(APositionCode)});
}

void ApplyStockTake(TMyConnection& AConn, const TDataSet& ADataSet, const std::vector<TUpdateRecord>& AChanges,
                    const QString& ATable, int AYear, int AMonth, const TWritable& AWritable) {
    // Backticks are removed and put back in the statements, so the name may come with or without
    // them. MySQL needs them for a table name made of digits alone, such as 202403.
    const QString table = QString(ATable).remove(u'`');
    std::vector<QString> statements;
    for (const TUpdateRecord& change : AChanges) {
        const TChangeValues v(ADataSet, change);
        // The row is looked up by goods, warehouse and position as they were read, not as they may
        // stand now.
        const QString oldKey = " where PartNumber = " + SqlText(v.Old("PartNumber")) +
                               " and WarehouseCode = " + SqlText(v.Old("WarehouseCode")) +
                               " and PositionCode = " + SqlText(v.Old("PositionCode"));
        switch (change.Kind) {
        // Just the counted figures and the memo are written; a change to the key columns would not
        // reach the table.
        case TUpdateKind::Modify:
            CheckWritable(AWritable, v.Old("WarehouseCode"));
            statements.push_back("update `" + table + "` set ActualQuantity = " + SqlNumber(v.New("ActualQuantity")) +
                                 ",ActualAmount = " + SqlNumber(v.New("ActualAmount")) +
                                 ",memo = " + SqlText(v.New("memo").isNull() ? QVariant(QString()) : v.New("memo")) + oldKey);
            break;
        case TUpdateKind::Insert:
            CheckWritable(AWritable, v.New("WarehouseCode"));
            statements.push_back("insert into `" + table +
                                 "` (PartNumber, ActualQuantity, ActualAmount, WarehouseCode, PositionCode) values (" +
                                 SqlText(v.New("PartNumber")) + ", " + SqlNumber(v.New("ActualQuantity")) + ", " +
                                 SqlNumber(v.New("ActualAmount")) + ", " + SqlText(v.New("WarehouseCode")) + ", " +
                                 SqlText(v.New("PositionCode")) + ")");
            break;
        case TUpdateKind::Delete: {
            // Only a row this count added goes: one that holds an opening balance, a movement of
            // the month or a book balance keeps the month's history and stays.
            CheckWritable(AWritable, v.Old("WarehouseCode"));
            // The conditions go into the delete itself, so the server decides on the figures
            // stored now. If one of the sixteen is not 0, say FinalQuantity = 3, the statement
            // matches no row and ends without an error; ifnull makes an unset figure count as 0.
            QString figures;
            for (const char* c : {"FirstQuantity", "FirstAmount", "InStockingQuantity", "InStockingAmount",
                                  "OutStockingQuantity", "OutStockingAmount", "SaleQuantity", "SaleAmount",
                                  "TranferQuantity", "TransferAmount", "FinalQuantity", "FinalAmount",
                                  "ProfitAndLossQuantity", "ProfitAndLossAmount", "BillQuantity", "BillAmount"})
                figures += QStringLiteral(" and ifnull(%1,0)=0").arg(QLatin1String(c));
            statements.push_back("delete from `" + table + "`" + oldKey + figures);
            break;
        }
        }
    }
    RunApply(AConn,
             [AYear, AMonth](const TPeriodRow& p) {
                 // The newest period must be exactly the one the window counts, with a stock-take
                 // started and not yet posted. Counts for month 4 are refused once month 5 is the
                 // newest row.
                 const bool counting = p.Exists && p.Year == AYear && p.Month == AMonth && p.StockTaking && !p.StockTakePosted;
                 return counting ? QString() : GetLangString(QStringLiteral("IsOverStockTake"));
             },
             statements);
}

} // namespace periods

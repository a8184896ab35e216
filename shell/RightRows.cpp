/*
 * Builds and runs the SQL for an operator's warehouse and department rights, with one set of
 * statements for both tables. RightTableDesc supplies the table and column names, and RowCondition
 * the operator-and-code condition that the existence check, update and delete share. Reading for
 * the grid only returns SQL text, while the writing functions execute at once on the caller's
 * connection and leave errors to the caller, who can pass them to IsDuplicateRightRow.
 */
#include "shell/RightRows.h"

#include "datamodule/DM.h"
#include "foundation/common/SqlText.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

namespace {

QString Text(const QString& AValue) { return QLatin1Char('"') + EscapeSQLStr(AValue) + QLatin1Char('"'); }

QString Flag(bool AValue) { return AValue ? QStringLiteral("1") : QStringLiteral("0"); }

// Operator 7 with warehouse code A01 gives `ID`=7 and `WarehouseCode`="A01". All values go into
// one arg() call, which substitutes in a single pass, so a code that itself contains %1 stays as
// it is.
QString RowCondition(const TRightTableDesc& d, int AID, const QString& ACode) {
    return QStringLiteral("`ID`=%1 and `%2`=%3").arg(QString::number(AID), QLatin1String(d.CodeColumn), Text(ACode));
}

void Exec(tarvik::mysql::TMyConnection& AConnection, const QString& ASQL) {
    tarvik::mysql::TMyQuery q(AConnection);
    q.ExecSQL(ASQL);
}

// MariaDB's ER_DUP_ENTRY.
constexpr int kDuplicateEntry = 1062;

} // namespace

// The descriptions are static, so the returned reference stays valid for callers to keep. Their
// table and column names enter the SQL unescaped and must remain plain identifiers.
const TRightTableDesc& RightTableDesc(TRightTable ATable) {
    static const TRightTableDesc warehouse{"wr", "WarehouseCode", "WarehouseCodeEmpty", "duplicatewhq"};
    static const TRightTableDesc department{"br", "DepartmentNO", "DepartmentNOEmpty", "duplicateb"};
    return ATable == TRightTable::Warehouse ? warehouse : department;
}

QString RightRowsSQL(TRightTable ATable, int AID) {
    const TRightTableDesc& d = RightTableDesc(ATable);
    // The backquotes around read and write are needed, since both are reserved words in MariaDB.
    // With the ID fixed by the condition, the rows come in code order.
    return QStringLiteral("select `%1`,`read`,`write`,`ID` from `%2` where `ID`=%3 order by `ID`,`%1`")
        .arg(QLatin1String(d.CodeColumn), QLatin1String(d.Table), QString::number(AID));
}

std::optional<bool> RightRowExists(TDM& ADM, TRightTable ATable, int AID, const QString& ACode, QString& AError) {
    const TRightTableDesc& d = RightTableDesc(ATable);
    const std::optional<quint32> count = ADM.CheckedRecCount(QLatin1String(d.Table), RowCondition(d, AID, ACode), AError);
    // A failed count must not turn into false, which the dialog would take as a free code.
    if (!count) return std::nullopt;
    return *count > 0;
}

void InsertRightRow(tarvik::mysql::TMyConnection& AConnection, TRightTable ATable, int AID, const QString& ACode,
                    bool ARead, bool AWrite) {
    const TRightTableDesc& d = RightTableDesc(ATable);
    Exec(AConnection, QStringLiteral("insert into `%1` (`ID`,`%2`,`read`,`write`) values (%3,%4,%5,%6)")
                          .arg(QLatin1String(d.Table), QLatin1String(d.CodeColumn), QString::number(AID), Text(ACode),
                               Flag(ARead), Flag(AWrite)));
}

void UpdateRightRow(tarvik::mysql::TMyConnection& AConnection, TRightTable ATable, int AID, const QString& AOldCode,
                    const QString& ACode, bool ARead, bool AWrite) {
    const TRightTableDesc& d = RightTableDesc(ATable);
    // The new code is set while the condition looks for the old one: changing A01 to A02 sets
    // "A02" where the code is "A01". When only the flags change, both codes are the same.
    Exec(AConnection, QStringLiteral("update `%1` set `ID`=%2,`%3`=%4,`read`=%5,`write`=%6 where %7")
                          .arg(QLatin1String(d.Table), QString::number(AID), QLatin1String(d.CodeColumn), Text(ACode),
                               Flag(ARead), Flag(AWrite), RowCondition(d, AID, AOldCode)));
}

void DeleteRightRow(tarvik::mysql::TMyConnection& AConnection, TRightTable ATable, int AID, const QString& ACode) {
    const TRightTableDesc& d = RightTableDesc(ATable);
    Exec(AConnection, QStringLiteral("delete from `%1` where %2").arg(QLatin1String(d.Table), RowCondition(d, AID, ACode)));
}

bool IsDuplicateRightRow(const std::exception& E) {
    // The pointer form of dynamic_cast gives null for other exception types, so they count as no
    // duplicate instead of raising std::bad_cast.
    const auto* error = dynamic_cast<const tarvik::mysql::EMyError*>(&E);
    return error && error->ErrorCode() == kDuplicateEntry;
}

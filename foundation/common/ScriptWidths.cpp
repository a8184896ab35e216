/*
 * Reads column widths from the connected database so that scripts can be adapted to them.
 * ProbeScriptWidths asks GetFieldLength for one column after another, a query each, and turns a
 * missing answer into 0, which AdaptWidths takes as leaving the script's own width alone.
 */
#include "foundation/common/ScriptWidths.h"

#include "foundation/common/SqlText.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

std::optional<int> GetFieldLength(tarvik::mysql::TMyConnection& connection, const QString& table,
                                  const QString& field, const TFieldLengthFailure& onFailure) {
    // Failures leave through here, so the callback, if one was given, hears of them before the
    // empty result goes back.
    const auto failed = [&](const std::exception* error) -> std::optional<int> {
        if (onFailure) onFailure(table, field, error);
        return std::nullopt;
    };
    try {
        tarvik::mysql::TMyQuery query(connection);
        // Between backticks a backtick is escaped by doubling it; the field is a quoted string and
        // takes EscapeSQLStr instead.
        QString quotedTable = table;
        quotedTable.replace(QLatin1Char('`'), QLatin1String("``"));
        query.Open(QString("SHOW COLUMNS FROM `%1` where field=\"%2\"").arg(quotedTable, EscapeSQLStr(field)));
        if (query.RecordCount() == 0) return failed(nullptr);
        const QString type = query.Value(0, query.FieldByName("Type")).AsString();
        const qsizetype open = type.indexOf(QLatin1Char('('));
        const qsizetype close = type.indexOf(QLatin1Char(')'));
        if (open < 0 || close <= open) return failed(nullptr);
        bool ok = false;
        const int width = type.mid(open + 1, close - open - 1).toInt(&ok);
        // A type such as decimal(10,2) has brackets but fails here, since "10,2" is not an
        // integer.
        return ok ? std::optional<int>(width) : failed(nullptr);
    } catch (const tarvik::mysql::EMyException& e) {
        return failed(&e);
    }
}

TScriptWidths ProbeScriptWidths(tarvik::mysql::TMyConnection& connection, const TFieldLengthFailure& onFailure) {
    const auto width = [&](const char* table, const char* field) {
        return GetFieldLength(connection, QString::fromLatin1(table), QString::fromLatin1(field), onFailure).value_or(0);
    };
    TScriptWidths w;
    w.Voucher = width("rkdhz", "VoucherNO");
    w.Customer = width("customer", "CustomerNO");
    w.Supplier = width("gfdw", "SupplierNo");
    w.Part = width("wz", "PartNumber");
    w.Department = width("bm", "DepartmentNO");
    w.Staff = width("person", "WorkingNO");
    return w;
}

/*
 * Turns the type texts of SHOW COLUMNS into character widths and decimal places. One query brings
 * every column, and each type text is then taken as a decimal, an integer or a text type; a column
 * that is none of these, such as a date or a double, enters neither map. Callers look names up in
 * lower case.
 */
#include "datamodule/ColumnSchema.h"

#include "platform/mysql/MyQuery.h"

#include <QRegularExpression>

using tarvik::mysql::TMyQuery;

TColumnSchema ReadColumnSchema(tarvik::mysql::TMyConnection& AConnection, const QString& ATableName) {
    TMyQuery query(AConnection);
    query.Open(QString("SHOW COLUMNS FROM `%1`").arg(ATableName));
    const int nameAt = query.FieldByName("Field"), typeAt = query.FieldByName("Type");
    // The word boundary accepts "int(11)", "int unsigned" and "bigint(20)" alike, so the display
    // width is not needed.
    static const QRegularExpression integer(QStringLiteral("^(tiny|small|medium|big)?int\\b"));
    TColumnSchema schema;
    for (int r = 0; r < query.RecordCount(); ++r) {
        const QString type = query.Value(r, typeAt).AsString().toLower();
        const QString name = query.Value(r, nameAt).AsString().toLower();
        const int open = type.indexOf('('), close = type.indexOf(')');
        const QString inside = open >= 0 && close > open ? type.mid(open + 1, close - open - 1) : QString();
        if (type.startsWith(QLatin1String("decimal("))) {
            // "decimal(48,8)": the places after the comma; "decimal(10)" keeps none.
            schema.Scales.insert(name, inside.contains(',') ? inside.section(',', 1).trimmed().toInt() : 0);
            continue;
        }
        if (integer.match(type).hasMatch()) {
            schema.Scales.insert(name, 0);
            continue;
        }
        // 0 stands for no known width and keeps the column out of Widths. A "text" column gets
        // 65535 / 4 = 16383 characters.
        int width = 0;
        if (type.startsWith(QLatin1String("char(")) || type.startsWith(QLatin1String("varchar("))) {
            width = inside.toInt();
        } else if (type == QLatin1String("tinytext") || type == QLatin1String("text") ||
                   type == QLatin1String("mediumtext")) {
            // These hold bytes: the characters that fit however wide each one is in utf8mb4.
            width = (type == QLatin1String("tinytext") ? 255 : type == QLatin1String("text") ? 65535 : 16777215) / 4;
        }
        if (width > 0) schema.Widths.insert(name, width);
    }
    return schema;
}

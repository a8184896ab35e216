#pragma once
// The lines of an outgoing document held in memory for the whole posting: every column of the
// line table plus the joined goods columns, in line-number order. The costing pass edits it
// and appends the pieces of split lines; the posting writes it back at its end.

#include "platform/mysql/MyConnection.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

namespace posting {

// One line: column name (case-insensitive) to value; a null value is an invalid QVariant.
class TOutLine {
public:
    QVariant Get(const QString& column) const { return values.value(column.toLower()); }
    void Set(const QString& column, const QVariant& value) { values.insert(column.toLower(), value); }
    double Num(const QString& column) const { return Get(column).toDouble(); }
    int Int(const QString& column) const { return Get(column).toInt(); }
    QString Str(const QString& column) const { return Get(column).toString(); }
    bool IsNull(const QString& column) const { return !Get(column).isValid(); }

private:
    QVariantMap values;
};

using TOutLineSet = std::vector<TOutLine>;

// The rows of the statement, in the order returned.
TOutLineSet LoadOutLines(tarvik::mysql::TMyConnection& conn, const QString& sql);

// The value as SQL text of a statement being built: NULL for a null value and for a text that
// reads "null" in any letter case; text escaped in double quotes; numbers with `decimals`
// (-1: integer).
QString SqlText(const QVariant& value);
QString SqlNumber(const QVariant& value, int decimals);

}  // namespace posting

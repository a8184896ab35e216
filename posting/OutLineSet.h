#pragma once
// The lines of an outgoing document held in memory for the whole posting: every column of the
// line table plus the joined goods columns, in line-number order. The costing pass edits it
// and appends the pieces of split lines; the posting writes it back at its end.

#include "platform/mysql/MyConnection.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace posting {

// The columns of a loaded line set, shared by its lines: each name (letter case ignored) is
// resolved to its place once; a spelling asked for before is found without folding its case.
class TOutLineColumns {
public:
    // The place of the column; -1 when the set has no such column.
    int Find(const QString& column);
    // The place of the column, added at the end when the set has none.
    int Add(const QString& column);

private:
    QHash<QString, int> folded;    // by the lower-cased name
    QHash<QString, int> spelled;   // by each spelling asked for
};

// One line: its values by column place; a null value is an invalid QVariant.
class TOutLine {
public:
    TOutLine() : columns(std::make_shared<TOutLineColumns>()) {}
    explicit TOutLine(std::shared_ptr<TOutLineColumns> shared) : columns(std::move(shared)) {}

    // The column's place in every line of the set, for reading and writing by place.
    int Column(const QString& column) const { return columns->Find(column); }
    // The same, the column added to every line of the set when it has none: a hot loop resolves
    // its names once and then reads and writes by place.
    int Place(const QString& column) const { return columns->Add(column); }
    QVariant Get(int place) const { return Value(place); }
    QVariant Get(const QString& column) const { return Get(columns->Find(column)); }
    // The value itself, not a copy; a null one for a place the line has no value at.
    const QVariant& Value(int place) const {
        static const QVariant none;
        return place >= 0 && place < int(values.size()) ? values[size_t(place)] : none;
    }
    void Set(int place, QVariant value) {
        if (place >= int(values.size())) values.resize(size_t(place) + 1);
        values[size_t(place)] = std::move(value);
    }
    void Set(const QString& column, const QVariant& value) { Set(columns->Add(column), value); }
    double Num(const QString& column) const { return Value(columns->Find(column)).toDouble(); }
    int Int(const QString& column) const { return Value(columns->Find(column)).toInt(); }
    QString Str(const QString& column) const { return Text(Value(columns->Find(column))); }
    double Num(int place) const { return Value(place).toDouble(); }
    int Int(int place) const { return Value(place).toInt(); }
    QString Str(int place) const { return Text(Value(place)); }
    bool IsNull(const QString& column) const { return !Get(column).isValid(); }

private:
    // A text value without a conversion: most values a posting reads as text are texts.
    static QString Text(const QVariant& v) {
        return v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : v.toString();
    }
    std::shared_ptr<TOutLineColumns> columns;
    std::vector<QVariant> values;
};

using TOutLineSet = std::vector<TOutLine>;

// The rows of the statement, in the order returned.
TOutLineSet LoadOutLines(tarvik::mysql::TMyConnection& conn, const QString& sql);

// The value as SQL text of a statement being built: NULL for a null value and for a text that
// reads "null" in any letter case; text escaped in double quotes; numbers with `decimals`
// (-1: integer).
QString SqlText(const QVariant& value);
void AppendSqlText(QString& out, const QVariant& value);
QString SqlNumber(const QVariant& value, int decimals);

}  // namespace posting

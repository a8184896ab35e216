#pragma once
// A small writer of Access (Jet 4) databases for the import tests: the catalogue table
// MSysObjects and user tables with text, memo (held in the row), long integer, byte, double
// and date columns, every table on one data page. Checked against mdbtools' own mdb-export.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace tarvik::test::importing {

struct MdbColumn {
    enum class Type { Text, Memo, Ole, LongInt, Byte, Double, DateTime };
    QString name;
    Type type;
};

// A cell: null, text, a number, or a date-time as days since 1899-12-30.
using MdbValue = std::optional<std::variant<QString, double>>;

struct MdbTableData {
    QString name;
    QList<MdbColumn> columns;
    QList<QList<MdbValue>> rows;
};

QByteArray WriteJet4Database(const QList<MdbTableData>& tables);

} // namespace tarvik::test::importing

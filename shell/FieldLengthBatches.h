#pragma once
// Widening the code, name and memo columns of an account set (the data manager's maintenance
// page). Each kind of length is one row: a reference column whose width the operator sees and
// raises, and the columns of every table that hold the same kind of value, described here as
// data. A batch only ever widens: every column gets the larger of the new width and its own
// current width, with the type, null rule and default its row lists, so a memo already wider
// than the goods' memo, or a month table's code, is never cut.

#include <QString>
#include <QStringList>
#include <span>

namespace tarvik::mysql {
class TMyConnection;
}

// One column of a row. A null table stands for every month stock table.
struct TWidenColumn {
    const char* Table;
    const char* Column;
    const char* Type;  // "varchar" or "char"
    const char* Tail;  // null rule and default, as the tables were created: " NOT NULL default ''"
};

struct TWidenRow {
    const char* SpinName;   // the spin edit's component name
    const char* Caption;    // the label's text
    const char* RefTable;
    const char* RefColumn;
    int Design;   // the default width of a new database
    int Maximum;  // the largest width offered
    // Runs its statements one by one on the connection (foreign-key checks untouched), each
    // only when the one before succeeded; the other rows run as a script with the checks off.
    bool Direct;
    std::span<const TWidenColumn> Columns;
};

// The 18 rows in the page's order (the first twelve form the left column).
std::span<const TWidenRow> WidenRows();
const TWidenRow* FindWidenRow(const QString& ASpinName);

// The month stock tables of the connection's database: the tables whose names begin with "2"
// (back-quotes around a name removed before the test).
QStringList MonthStockTables(tarvik::mysql::TMyConnection& AConnection);

// The width of a column's type as the data manager reads it: 0 when it cannot be read, with
// "TDM.GetFieldLength " and the reason in the daily log.
int DataManagerFieldLength(tarvik::mysql::TMyConnection& AConnection, const QString& ATable, const QString& AField);

// The statements of a row for the width N, month tables expanded, each column at the larger
// of N and its current width.
QStringList WidenStatements(tarvik::mysql::TMyConnection& AConnection, const TWidenRow& ARow, int N);

// The largest width a row takes: its fixed maximum, or the reference column's current width
// when that is wider already.
int WidenMaximum(const TWidenRow& ARow, int ACurrent);

enum class TWidenResult { Done, Refused, AboveMaximum };

// Runs a row's batch. Refused (nothing run) when N is below the reference column's current
// width, AboveMaximum (nothing run) when N is above WidenMaximum. A failing statement ends the batch with the database error (the statements before it
// stay applied); the foreign-key checks are on again afterwards in every case.
TWidenResult RunWidenBatch(tarvik::mysql::TMyConnection& AConnection, const TWidenRow& ARow, int N);

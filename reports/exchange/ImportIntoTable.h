#pragma once
// The import of an outside table into a database table: the loop of the import wizard, run
// here on a connection with the source table, the column plan and callbacks for the report
// lines and the progress, so that it runs the same with and without the window.
//
// Rows go in multi-row statements, one transaction per batch of rows. A statement that fails
// makes its batch run again row by row, so every failing row gets its one report line and the
// others stay. With overwrite, the rows of a batch are counted against the table by one
// locking read inside the batch's transaction (a key met earlier in the same import counts as
// existing), so two workstations importing the same new keys cannot both insert them; a
// deadlock runs the batch once more.

#include "platform/data/FieldDef.h"
#include "platform/import/ImportSource.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::mysql {
class TMyConnection;
}

namespace tarvik::exchange {

// How a source text becomes the value of a target column.
//  Text: NULL for a null or empty (trimmed) cell, else the trimmed text escaped in quotes
//        (also dates, times, memos and fixed-length text);
//  Integer: the number read from the text (0 when none), in plain decimal notation (also
//        auto-increment columns);
//  Float: the number read from the text, "0" when it is none (also DECIMAL columns);
//  Boolean: 1 for "1", "true", "yes", "T", 0 for "0", "false", "no", "F" (any case), else NULL.
// Numbers are read in the fixed format whatever the locale: "." is the decimal separator and
// "," groups thousands (1,234.5 is 1234.5).
enum class TImportValueKind { Text, Integer, Float, Boolean };

TImportValueKind ImportValueKind(tarvik::data::TFieldType AType);

// The SQL value of a source cell for a target column (what the statements carry).
QString ImportSqlValue(const std::optional<QString>& ACell, TImportValueKind AKind);

// The report line refusing the record at APosition when its text cell is longer than its
// column of AWidth characters (0: none known): "lineerr" with the row (the position + 2, the
// sheet's row below its title row) and "ImpTextTooLong" naming ATitle, the text's length and
// the width. Empty when the text fits. Characters count as the server counts them.
QString ImportTextTooLong(const std::optional<QString>& ACell, int AWidth, const QString& ATitle, qint64 APosition);

struct TImportColumn {
    TImportColumn() = default;
    TImportColumn(QString AFieldName, int ASourceIndex, TImportValueKind AKind, int AWidth = 0, QString ATitle = {})
        : FieldName(std::move(AFieldName)), SourceIndex(ASourceIndex), Kind(AKind), Width(AWidth),
          Title(std::move(ATitle)) {}

    QString FieldName;   // the target column
    int SourceIndex = -1;  // the source field it is read from
    TImportValueKind Kind = TImportValueKind::Text;
    // The column's width in characters from the live schema (0: none known). A text cell
    // longer than that refuses its row with "ImpTextTooLong" naming Title and the width: the
    // server would only say "at row 1", or cut the text where it is not strict.
    int Width = 0;
    QString Title;  // the column as the operator sees it (the field name when empty)
};

// A column computed for every row the import writes from other columns of that row as it is
// stored then (the goods' profit rate from their prices), when the source gives one of those
// columns and not the computed one itself. The row is found again by its key fields, so rows
// without a key field among the columns get nothing computed. Compute returns nothing to leave
// the column as it is.
struct TImportDerived {
    QString FieldName;
    QStringList Inputs;
    std::function<std::optional<double>(const QList<double>& AInputs)> Compute;
    int Decimals = 2;  // the decimals the computed value is written with
};

struct TImportPlan {
    QString Table;
    // The target columns taken, in the grid's order.
    std::vector<TImportColumn> Columns;
    // Fixed columns that every inserted row receives, with their values as text.
    QList<QPair<QString, QString>> Extra;
    // Target fields that are not imported (an extra column named here is not part of the
    // overwrite condition).
    QStringList OuterList;
    QStringList KeyFields;
    // Update a row whose key matches exactly one stored row (overwrite checked, keys given).
    bool Overwrite = false;
    std::vector<TImportDerived> Derived;
    // Rows per transaction.
    int BatchRows = 500;
};

struct TImportCallbacks {
    // One line of the report.
    std::function<void(const QString& ALine)> ReportLine;
    // After each batch: records done, of how many.
    std::function<void(qint64 APosition, qint64 AMaximum)> Progress;
    // The translated text of a database failure (the data module's translator by default).
    std::function<QString(const std::exception& AError)> ErrorText;
};

struct TImportCounts {
    qint64 Records = 0;
    qint64 Inserted = 0;
    qint64 Updated = 0;
    qint64 Failed() const { return Records - Inserted - Updated; }
};

// Runs the import with its report: "startimport", a rule, a "lineerr" line per failing row
// (a row with a text longer than its column is refused before anything is written)
// (its row number is the record's position + 2, the sheet's row below its title row), then
// a rule, "sumimp" with the record, inserted, updated and failed counts, and "Finished".
// A row whose key field is empty with overwrite on is skipped and counted failed without a
// line. AKeyValues (when given) receives, for every record with a key field among the
// columns, the map from each key field met to the cell as read (null for a null cell).
TImportCounts ImportIntoTable(tarvik::mysql::TMyConnection& AConnection, tarvik::importing::ImportTable& ASource,
                              const TImportPlan& APlan, const TImportCallbacks& ACallbacks,
                              std::vector<QVariantMap>* AKeyValues = nullptr);

} // namespace tarvik::exchange

#pragma once
// The one face of every outside table the import reads: spreadsheets (.xls, .et, .xlsx), text
// files (.csv, .txt), Access databases (.mdb), dBase and FoxPro tables (.dbf) and ODBC data
// sources. A connection string opens a source; the source names its tables; a table names its
// fields, says how many records it holds and then hands them out one by one.
//
// Outside files are hostile input: every reader checks sizes, signatures and offsets before it
// trusts them, and a damaged, truncated, disguised or encrypted file fails with an error naming
// the file and the fault. Opening a table reads it once whole (counting and checking every
// record), so a damaged table fails before anyone writes a row of it; the records are then
// read a second time as they are handed out, never held all at once. Sources are opened
// read-only and never locked or changed.
//
// Cell texts are canonical, whatever the format stored: numbers with "." and no grouping,
// whole numbers without ".0", no exponent below 1e15; dates "yyyy-MM-dd", date-times
// "yyyy-MM-dd HH:mm:ss"; Booleans "1" and "0"; text as stored. An empty cell is null.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace tarvik::importing {

// A failure: the language key of its text, the file (or source) it concerns and the detail
// (a sheet, a line, a library's own message). An empty key means no failure.
struct ImportError {
    QString key;
    QString file;
    QString detail;

    bool Failed() const { return !key.isEmpty(); }
    // The text for the operator: the key's text with the file and the detail put in.
    QString Text() const;
};

// One record: a cell per field, std::nullopt where the cell is null.
using SourceRow = QList<std::optional<QString>>;

struct ImportOptions {
    // Text without a byte-order mark that is not valid UTF-8, dBase tables without a code page
    // and Access 97 text: the interface language's legacy code page (GB18030 under a Chinese
    // interface, Windows-1252 under any other).
    QByteArray legacyEncoding = "windows-1252";
    // For a folder source (text files, dBase tables): the file the operator chose, which is
    // the table to preselect instead of the folder's first.
    QString chosenFile;
};

class ImportTable {
public:
    virtual ~ImportTable() = default;

    // Field names from the header row: trimmed, a blank one named F1, F2 … by its position,
    // duplicates made unique.
    const QStringList& FieldNames() const { return m_fields; }
    // Records after the header, empty ones inside the used range included, trailing empty ones
    // left out: record i is row i + 2 of a spreadsheet.
    qint64 RecordCount() const { return m_count; }

    // The next record (FieldNames().size() cells). False at the end, and false with `error`
    // filled when the source cannot be read any further.
    virtual bool Next(SourceRow& row, ImportError& error) = 0;

protected:
    QStringList m_fields;
    qint64 m_count = 0;
};

class ImportSource {
public:
    virtual ~ImportSource() = default;

    // The tables in a stable order, system and hidden ones left out.
    virtual QStringList TableNames() const = 0;
    // The table to select first: the chosen file of a folder source, else the first table.
    virtual QString PreselectedTable() const;
    // Opens a table by its name (as TableNames gives it); nullptr with `error` filled when
    // there is no such table or it cannot be read.
    virtual std::unique_ptr<ImportTable> OpenTable(const QString& name, ImportError& error) = 0;
};

// Opens the source a connection string names: the strings ImportConnectionString builds
// (recognised by their provider, "Data Source" or "SourceDB" and the file's extension) open
// the file through this folder's readers; any other text is an ODBC connection string.
// nullptr with `error` filled when the source cannot be opened.
std::unique_ptr<ImportSource> OpenImportSource(const QString& connectionString, const ImportOptions& options,
                                               ImportError& error);

} // namespace tarvik::importing

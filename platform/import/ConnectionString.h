#pragma once
// The connection strings the import wizard shows for a chosen file, and their reading back:
// which reader a string names and the file or folder it reads.

#include <QString>

namespace tarvik::importing {

// The connection string for a chosen file, by its lower-cased extension (.et, .xls, .xlsx,
// .csv, .txt, .mdb, .dbf); empty for any other extension. Text files and dBase tables name
// the file's folder (with its final separator).
QString ImportConnectionString(const QString& fileName);

enum class SourceKind { Workbook, OpenXmlWorkbook, TextFolder, Access, DbfFolder, Odbc };

struct ConnectionTarget {
    SourceKind kind = SourceKind::Odbc;
    QString path;        // the file, or the folder of a folder source
    QString chosenFile;  // a folder source's file when the string named the file itself
    QString odbc;        // the ODBC connection string
};

// Recognises the strings above (provider, "Data Source" or "SourceDB", extension); any other
// text is an ODBC connection string (an "MSDASQL" string's extended properties are one too).
ConnectionTarget ParseConnectionString(const QString& connectionString);

// The value of `key` in a "key=value;…" string (keys without regard to case, values in double or
// single quotes with their quotes doubled); a null string when the key is absent.
QString ConnectionValue(const QString& connectionString, const QString& key);

// An ODBC connection string as it may appear in an error text: the data source or driver only.
QString OdbcDisplayName(const QString& connectionString);

} // namespace tarvik::importing

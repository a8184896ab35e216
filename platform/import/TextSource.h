#pragma once
// Text files (".csv", ".txt") as tables: comma-separated fields, the first line the header,
// fields in double quotes with their quotes doubled (line breaks inside them are text),
// lines ending in CR LF or LF. A byte-order mark decides the encoding (UTF-8, UTF-16LE,
// UTF-16BE); without one, text that is valid UTF-8 is UTF-8, any other text is in the legacy
// code page. NUL bytes without a byte-order mark (UTF-16 without a mark, a binary file) and
// sequences the encoding cannot hold are refused with the line they are in; a field or line
// longer than 16 MB is refused too. An empty field is null.

#include "platform/import/ImportSource.h"

namespace tarvik::importing {

// Opens one text file as a table (both passes through the file stream it).
std::unique_ptr<ImportTable> OpenTextTable(const QString& path, const QByteArray& legacyEncoding, ImportError& error);

// The longest field or line a text file may hold, in characters.
constexpr qsizetype kMaxTextField = 16 * 1024 * 1024;

} // namespace tarvik::importing

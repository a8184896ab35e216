#pragma once
// Office Open XML workbooks (".xlsx"): the visible worksheets as tables. Entries are read by
// name from the zip (the strings may follow the sheet in it) and their XML is parsed in pieces,
// so a sheet is streamed however large it is. Shared strings (plain and rich-text runs),
// inline strings, formula strings, Booleans, error cells (null), numbers and dates (the
// built-in date formats and custom formats with y, m, d, h or s; the 1904 date system),
// ISO dates, sparse cells and sheets without a dimension.

#include "platform/import/ImportSource.h"

namespace tarvik::importing {

std::unique_ptr<ImportSource> OpenXlsxSource(const QString& path, ImportError& error);

} // namespace tarvik::importing

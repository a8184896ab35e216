#pragma once
// Excel and WPS workbooks (".xls", ".et"): compound-file workbooks (BIFF5 and BIFF8, shared
// strings, formula results, dates) through FreeXL, and the bare BIFF2–4 worksheet streams
// that older programs and this program's own export write, through a small reader of their
// records (BOF, CODEPAGE, DIMENSIONS, INTEGER, NUMBER, RK, LABEL, BOOLERR, EOF). The first
// bytes choose the reader: a file of any other kind, an encrypted workbook or one whose code
// page cannot be read fails with its error.

#include "platform/import/ImportSource.h"

namespace tarvik::importing {

std::unique_ptr<ImportSource> OpenXlsSource(const QString& path, const QByteArray& legacyEncoding, ImportError& error);

// Files larger than this are not read: a worksheet's cells are held whole.
constexpr qint64 kMaxWorkbookFile = 256 * 1024 * 1024;

} // namespace tarvik::importing

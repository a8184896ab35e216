#pragma once
// The export formats of every preview and the writing of prepared pages in each of them.
// Exports draw or read the prepared pages and evaluate nothing. Every file is written under
// a temporary name beside its target and renamed at the end, so a failed or cancelled
// export leaves no partial file and a file it would replace stays as it was; an existing
// file is replaced without a question.

#include "platform/report/PreparedReport.h"

#include <QString>
#include <functional>
#include <vector>

namespace tarvik::report {

enum class ExportFormat { Pdf, Html, Xls, Xlsx, Xml, Rtf, Bmp, Jpeg, Tiff, Gif, SimpleText, Csv, Mail, Ods, Odt, Dbf };

// The formats the preview offers, in the order of its export menu.
const std::vector<ExportFormat>& ExportFormats();
QString ExportFormatName(ExportFormat format);    // menu text
QString ExportFormatFilter(ExportFormat format);  // file dialog filter
QString ExportFormatExtension(ExportFormat format);
bool IsImageFormat(ExportFormat format);

// Called after each page or block of rows; returning false cancels the export.
using ExportProgress = std::function<bool(int done, int total)>;

struct ExportOptions {
    int codePage = 1252;  // XLS and DBF texts
    double imageDpi = 96;
    ExportProgress progress;
};

struct ExportResult {
    bool ok = false;
    bool cancelled = false;
    QString error;            // why it failed (empty when cancelled)
    QStringList files;        // what was written (one per page for images)
};

// Writes the pages in a file format (every format but mail). Images go one file per page:
// the name, then "_1", "_2" ... before the extension.
ExportResult WritePreparedReport(const PreparedReport& prepared, ExportFormat format, const QString& path,
                                 const ExportOptions& options);
QString PageFileName(const QString& path, int page);

// The code page of XLS and DBF texts: 936 under a Chinese interface, else 1252. The program
// installs the lookup; without one it is 1252.
void SetExportCodePageLookup(std::function<int()> lookup);
int ExportCodePage();

} // namespace tarvik::report

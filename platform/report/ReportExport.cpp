#include "platform/report/ReportExport.h"

#include "platform/export/DbfWriter.h"
#include "platform/export/DelimitedTextWriter.h"
#include "platform/export/ExportFile.h"
#include "platform/export/OdsWriter.h"
#include "platform/export/TXLSWriter.h"
#include "platform/export/WorkbookWriter.h"
#include "platform/export/XmlSpreadsheetWriter.h"
#include "platform/report/PageExports.h"
#include "platform/report/ReportTable.h"
#include "platform/report/ReportTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <deque>
#include <future>

namespace tarvik::report {

namespace {

using exporting::ExportFile;

struct FormatInfo {
    ExportFormat format;
    const char* key;
    const char* name;
    const char* extension;
    const char* filterKey;
    const char* filter;
};

// The preview's export menu, in its order.
const FormatInfo kFormats[] = {
    {ExportFormat::Pdf, "ReportExportPdf", "Export to PDF", "pdf", "ReportPdfFilter", "PDF file (*.pdf)"},
    {ExportFormat::Html, "ReportExportHtml", "HTML file", "html", "ReportHtmlFilter", "HTML file (*.html)"},
    {ExportFormat::Xls, "ReportExportXls", "Excel 97 table (XLS)", "xls", "ReportXlsFilter", "Excel table (*.xls)"},
    {ExportFormat::Xlsx, "ReportExportXlsx", "Excel workbook (XLSX)", "xlsx", "ReportXlsxFilter", "Excel workbook (*.xlsx)"},
    {ExportFormat::Xml, "ReportExportXml", "Excel 2003 XML table", "xml", "ReportXmlFilter", "XML table (*.xml)"},
    {ExportFormat::Rtf, "ReportExportRtf", "Rich text (RTF)", "rtf", "ReportRtfFilter", "Rich text file (*.rtf)"},
    {ExportFormat::Bmp, "ReportExportBmp", "BMP image", "bmp", "ReportBmpFilter", "BMP image (*.bmp)"},
    {ExportFormat::Jpeg, "ReportExportJpeg", "JPEG image", "jpg", "ReportJpegFilter", "JPEG image (*.jpg)"},
    {ExportFormat::Tiff, "ReportExportTiff", "TIFF image", "tif", "ReportTiffFilter", "TIFF image (*.tif)"},
    {ExportFormat::Gif, "ReportExportGif", "GIF image", "gif", "ReportGifFilter", "GIF image (*.gif)"},
    {ExportFormat::SimpleText, "ReportExportText", "Simple text", "txt", "ReportTextFilter", "Text file (*.txt)"},
    {ExportFormat::Csv, "ReportExportCsv", "CSV file", "csv", "ReportCsvFilter", "CSV file (*.csv)"},
    {ExportFormat::Mail, "ReportExportMail", "E-mail", "pdf", "ReportPdfFilter", "PDF file (*.pdf)"},
    {ExportFormat::Ods, "ReportExportOds", "OpenDocument spreadsheet", "ods", "ReportOdsFilter", "OpenDocument spreadsheet (*.ods)"},
    {ExportFormat::Odt, "ReportExportOdt", "OpenDocument text", "odt", "ReportOdtFilter", "OpenDocument text (*.odt)"},
    {ExportFormat::Dbf, "ReportExportDbf", "dBASE table (DBF)", "dbf", "ReportDbfFilter", "dBASE table (*.dbf)"},
};

const FormatInfo& Info(ExportFormat format)
{
    for (const FormatInfo& info : kFormats)
        if (info.format == format)
            return info;
    return kFormats[0];
}

std::function<int()>& CodePageLookup()
{
    static std::function<int()> lookup;
    return lookup;
}

// A text the way a spreadsheet should take it as a number: an optional minus, digits without
// a leading zero (part numbers such as 0012 stay texts), an optional decimal part.
bool IsPlainNumber(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (i < n && text[i] == QLatin1Char('-'))
        ++i;
    const qsizetype digits = i;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i;
    if (i == digits || i - digits > 15 || (text[digits] == QLatin1Char('0') && i - digits > 1))
        return false;
    if (i < n && text[i] == QLatin1Char('.')) {
        const qsizetype fraction = ++i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        if (i == fraction)
            return false;
    }
    return i == n;
}

std::unique_ptr<exporting::SheetWriter> SheetWriterFor(ExportFormat format, int codePage)
{
    switch (format) {
    case ExportFormat::Xls: return std::make_unique<exporting::XlsSheetWriter>(codePage);
    case ExportFormat::Xlsx: return std::make_unique<exporting::WorkbookWriter>();
    case ExportFormat::Xml: return std::make_unique<exporting::XmlSpreadsheetWriter>();
    case ExportFormat::Ods: return std::make_unique<exporting::OdsWriter>();
    case ExportFormat::Dbf: return std::make_unique<exporting::DbfWriter>(codePage);
    default: {
        exporting::DelimitedTextOptions csv;
        csv.separator = QLatin1Char(';');
        csv.byteOrderMark = true;  // spreadsheet programs then read the Chinese texts as UTF-8
        return std::make_unique<exporting::DelimitedTextWriter>(csv);
    }
    }
}

ExportResult WriteTable(const PreparedReport& prepared, ExportFormat format, const QString& path,
                        const ExportOptions& options)
{
    ExportResult result;
    const ReportTable table = TableOfPages(prepared);
    auto writer = SheetWriterFor(format, options.codePage);
    const bool dbf = format == ExportFormat::Dbf;
    // Text formats hold a number as the text it already is.
    const bool numbers = format != ExportFormat::Dbf && format != ExportFormat::Csv;
    if (!writer->Open(path, table.columns)) {
        result.error = writer->ErrorString();
        return result;
    }
    if (dbf && table.headerRow >= 0)
        static_cast<exporting::DbfWriter&>(*writer).SetFieldNames(table.rows[static_cast<size_t>(table.headerRow)]);
    const int total = static_cast<int>(table.rows.size());
    int row = 0;
    for (int r = 0; r < total; ++r) {
        if (dbf && r == table.headerRow)
            continue;
        const QStringList& cells = table.rows[static_cast<size_t>(r)];
        for (int c = 0; c < cells.size(); ++c) {
            if (cells[c].isEmpty())
                continue;
            if (numbers && IsPlainNumber(cells[c]))
                writer->WriteNumber(row, c, cells[c].toDouble());
            else
                writer->WriteText(row, c, cells[c]);
        }
        ++row;
        if ((r % 256 == 255 || r + 1 == total) && options.progress && !options.progress(r + 1, total)) {
            result.cancelled = true;
            return result;  // the writer goes without Finish: nothing is left on disk
        }
    }
    if (!writer->Finish()) {
        result.error = writer->ErrorString();
        return result;
    }
    result.ok = true;
    result.files << path;
    return result;
}

// Writes one file through `write`, which gets the temporary file's name.
template <class Write>
ExportResult WriteOneFile(const QString& path, Write write)
{
    ExportResult result;
    ExportFile target(path);
    if (!target.Create()) {
        result.error = target.ErrorString();
        return result;
    }
    pages::Outcome outcome;
    if (!write(target.TempPath(), outcome)) {
        result.cancelled = outcome.cancelled;
        result.error = outcome.cancelled ? QString() : outcome.error;
        return result;
    }
    if (!target.Commit()) {
        result.error = target.ErrorString();
        return result;
    }
    result.ok = true;
    result.files << path;
    return result;
}

bool WriteBytes(const QString& file, const QByteArray& data, pages::Outcome& outcome)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size() || !out.flush()) {
        outcome.error = out.errorString();
        return false;
    }
    return true;
}

// Pages are drawn one after the other on the caller's thread (fonts are per thread) and
// encoded on several threads at once, a few pages behind; progress and Cancel follow the
// pages as their files are complete.
ExportResult WriteImages(const PreparedReport& prepared, ExportFormat format, const QString& path,
                         const ExportOptions& options)
{
    ExportResult result;
    std::vector<ExportFile> files;
    const int total = static_cast<int>(prepared.pages.size());
    const size_t inFlight = static_cast<size_t>(std::clamp(QThread::idealThreadCount(), 1, 8));
    files.reserve(static_cast<size_t>(total));
    std::deque<std::future<QString>> jobs;
    int done = 0;
    // Waits for the oldest page's file; false when it failed or the operator cancelled.
    const auto finishOne = [&] {
        const QString error = jobs.front().get();
        jobs.pop_front();
        if (!error.isEmpty()) {
            result.error = error;
            return false;
        }
        ++done;
        if (options.progress && !options.progress(done, total)) {
            result.cancelled = true;
            return false;
        }
        return true;
    };
    const auto abandon = [&] {
        for (auto& job : jobs)
            job.wait();
        return result;
    };
    for (int p = 0; p < total; ++p) {
        files.emplace_back(PageFileName(path, p + 1));
        if (!files.back().Create()) {
            result.error = files.back().ErrorString();
            return abandon();
        }
        QImage drawn = pages::PageImage(prepared.pages[static_cast<size_t>(p)], options.imageDpi);
        jobs.push_back(std::async(std::launch::async, [format, image = std::move(drawn), file = files.back().TempPath()] {
            QString error;
            pages::WritePageImage(image, format, file, error);
            return error;
        }));
        if (jobs.size() >= inFlight && !finishOne())
            return abandon();
    }
    while (!jobs.empty())
        if (!finishOne())
            return abandon();
    for (ExportFile& file : files) {
        if (!file.Commit()) {
            result.error = file.ErrorString();
            return result;
        }
        result.files << file.Target();
    }
    result.ok = true;
    return result;
}

} // namespace

const std::vector<ExportFormat>& ExportFormats()
{
    static const std::vector<ExportFormat> formats = [] {
        std::vector<ExportFormat> all;
        for (const FormatInfo& info : kFormats)
            all.push_back(info.format);
        return all;
    }();
    return formats;
}

QString ExportFormatName(ExportFormat format)
{
    const FormatInfo& info = Info(format);
    return Text(QLatin1String(info.key), QString::fromUtf8(info.name));
}

QString ExportFormatFilter(ExportFormat format)
{
    const FormatInfo& info = Info(format);
    return Text(QLatin1String(info.filterKey), QString::fromUtf8(info.filter));
}

QString ExportFormatExtension(ExportFormat format) { return QString::fromLatin1(Info(format).extension); }

bool IsImageFormat(ExportFormat format)
{
    return format == ExportFormat::Bmp || format == ExportFormat::Jpeg || format == ExportFormat::Tiff ||
           format == ExportFormat::Gif;
}

QString PageFileName(const QString& path, int page)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QStringLiteral("_%1").arg(page) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

void SetExportCodePageLookup(std::function<int()> lookup) { CodePageLookup() = std::move(lookup); }

int ExportCodePage()
{
    const auto& lookup = CodePageLookup();
    return lookup ? lookup() : 1252;
}

ExportResult WritePreparedReport(const PreparedReport& prepared, ExportFormat format, const QString& path,
                                 const ExportOptions& options)
{
    if (IsImageFormat(format))
        return WriteImages(prepared, format, path, options);
    switch (format) {
    case ExportFormat::Xls:
    case ExportFormat::Xlsx:
    case ExportFormat::Xml:
    case ExportFormat::Ods:
    case ExportFormat::Dbf:
    case ExportFormat::Csv:
        return WriteTable(prepared, format, path, options);
    case ExportFormat::Odt:
        return WriteOneFile(path, [&](const QString& file, pages::Outcome& outcome) {
            return pages::WriteOdt(prepared, file, options, outcome);
        });
    case ExportFormat::Html:
    case ExportFormat::Rtf:
    case ExportFormat::SimpleText:
        return WriteOneFile(path, [&](const QString& file, pages::Outcome& outcome) {
            const QByteArray data = format == ExportFormat::Html  ? pages::Html(prepared, options, outcome)
                                    : format == ExportFormat::Rtf ? pages::Rtf(prepared, options, outcome)
                                                                  : pages::SimpleText(prepared, options, outcome);
            return !outcome.cancelled && WriteBytes(file, data, outcome);
        });
    case ExportFormat::Pdf:
    case ExportFormat::Mail:
    default:
        return WriteOneFile(path, [&](const QString& file, pages::Outcome& outcome) {
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                outcome.error = out.errorString();
                return false;
            }
            return pages::WritePdf(prepared, out, options, outcome) && out.flush();
        });
    }
}

} // namespace tarvik::report

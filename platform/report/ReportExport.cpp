/*
 * Writes prepared report pages to disk in the format asked for, and supplies the name, file filter
 * and extension of each format. WritePreparedReport picks one of three routes: spreadsheets, CSV
 * and DBF take rows read off the pages through a sheet writer, image formats get one file per page
 * from PageImageExport, and the others fill a single file through WriteOneFile. Each route
 * finishes or commits its output last, so a cancel or an error met while writing returns before
 * that step. Only the image route uses worker threads, whose shared state one mutex guards.
 */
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
#include <condition_variable>
#include <mutex>
#include <thread>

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

// The search goes by value, so the table is free to follow the menu's order. A format without a
// row gets the first one, PDF.
const FormatInfo& Info(ExportFormat format)
{
    for (const FormatInfo& info : kFormats)
        if (info.format == format)
            return info;
    return kFormats[0];
}

// The static variable is built on first use, so the lookup can be installed even while other
// static objects are still being constructed. Until then it is empty, which ExportCodePage tests
// for.
std::function<int()>& CodePageLookup()
{
    static std::function<int()> lookup;
    return lookup;
}

// A text the way a spreadsheet should take it as a number: an optional minus, digits without
// a leading zero (part numbers such as 0012 stay texts), written plain or in groups of three
// separated by commas as amounts print ("1,234.50"), an optional decimal part. `value` gets the
// number.
bool IsPlainNumber(const QString& text, double& value)
{
    // Traced for "-1,234.50": `digits` is 1, the lead is "1", the group adds "234" without its
    // comma, and `plain` ends as "-1234.50", so `value` becomes -1234.5.
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (i < n && text[i] == QLatin1Char('-'))
        ++i;
    const qsizetype digits = i;
    QString plain;
    plain.reserve(n);
    if (i > 0)
        plain += QLatin1Char('-');
    const auto isDigit = [&](qsizetype at) { return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); };
    while (isDigit(i))
        plain += text[i++];
    const qsizetype lead = i - digits;
    // A single zero passes, so "0" and "0.5" are numbers. "0012" has a lead of four and is turned
    // down, as are "-" and ".5", which have no lead.
    if (lead == 0 || (text[digits] == QLatin1Char('0') && lead > 1))
        return false;
    // Thousands groups: a lead of one to three digits, then "," and exactly three digits each.
    if (i < n && text[i] == QLatin1Char(',')) {
        if (lead > 3)
            return false;
        while (i < n && text[i] == QLatin1Char(',')) {
            // The test on the fourth place turns down "1,2345", where more than three digits
            // follow the comma.
            if (!isDigit(i + 1) || !isDigit(i + 2) || !isDigit(i + 3) || isDigit(i + 4))
                return false;
            plain += QStringView(text).mid(i + 1, 3);
            i += 4;
        }
    }
    // A double keeps 15 decimal digits reliably. With 16 or more before the decimal point, as in
    // long serial numbers, the text stays a text so that no digit changes.
    if (plain.size() - (digits > 0 ? 1 : 0) > 15)
        return false;
    if (i < n && text[i] == QLatin1Char('.')) {
        plain += QLatin1Char('.');
        const qsizetype fraction = ++i;
        while (isDigit(i))
            plain += text[i++];
        if (i == fraction)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    value = plain.toDouble(&ok);
    return ok;
}

// Only the DBF writer is given the code page. CSV comes out of the default branch, as would any
// format that WriteTable is called with and that has no case here.
std::unique_ptr<exporting::SheetWriter> SheetWriterFor(ExportFormat format, int codePage)
{
    switch (format) {
    case ExportFormat::Xls: return std::make_unique<exporting::XlsSheetWriter>();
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

// The table's rows go to the writer as they are read from the pages, after one pass that
// finds the columns and the header row the writer needs first.
ExportResult WriteTable(const PreparedReport& prepared, ExportFormat format, const QString& path,
                        const ExportOptions& options)
{
    ExportResult result;
    const TableShape shape = ShapeOfTable(prepared);
    auto writer = SheetWriterFor(format, options.codePage);
    const bool dbf = format == ExportFormat::Dbf;
    // Text formats hold a number as the text it already is.
    const bool numbers = format != ExportFormat::Dbf && format != ExportFormat::Csv;
    if (!writer->Open(path, shape.columns)) {
        result.error = writer->ErrorString();
        return result;
    }
    // The cast relies on SheetWriterFor making a DbfWriter for exactly this format. The names are
    // set after Open and before the first row is written.
    if (dbf && shape.headerRow >= 0)
        static_cast<exporting::DbfWriter&>(*writer).SetFieldNames(shape.header);
    // `r` counts the rows read and `row` the rows written. They part only for DBF, whose header
    // row is read but not written: with the header at 0, table row 1 becomes record 0.
    int r = 0, row = 0;
    const bool written = ForEachTableRow(prepared, [&](const std::vector<const PreparedItem*>& cells, BandType) {
        if (dbf && r == shape.headerRow) {
            ++r;
            return true;
        }
        // Each text in its column: a totals row's totals under the columns they total.
        const std::vector<int> columns = ColumnsOfRow(cells, shape);
        for (size_t i = 0; i < cells.size(); ++i) {
            const QString& text = cells[i]->object.text;
            if (text.isEmpty())
                continue;
            double value = 0;
            if (numbers && IsPlainNumber(text, value))
                writer->WriteNumber(row, columns[i], value);
            else
                writer->WriteText(row, columns[i], text);
        }
        ++row;
        ++r;
        // Progress is asked after every 256 rows and after the last one. The result is false,
        // which ends the walk, only when the callback was called and returned false.
        return !((r % 256 == 0 || r == shape.rows) && options.progress && !options.progress(r, shape.rows));
    });
    if (!written) {
        result.cancelled = true;
        return result;  // the writer goes without Finish: nothing is left on disk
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
    // `write` tells success by its return value; the outcome tells a cancel from an error. A
    // cancel wins, and any error text beside it is dropped.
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

// Pages are drawn and written on worker threads, each taking the next page not yet taken,
// drawing it into an image of its own and writing its file. Progress and Cancel stay on the
// caller's thread and follow the pages as their files are complete, in order. Pages that
// are drawn on the main thread only are drawn and written there, one after the other.
class PageImageExport {
public:
    // The workers start in the constructor's body, when every member is initialised, and may
    // finish pages before Run is called. The vectors have their full size by then and are never
    // resized, so results are stored by page number.
    PageImageExport(const PreparedReport& prepared, ExportFormat format, const QString& path,
                    const ExportOptions& options)
        : m_prepared(prepared), m_format(format), m_path(path), m_options(options),
          m_total(static_cast<int>(prepared.pages.size())), m_files(static_cast<size_t>(m_total)),
          m_errors(static_cast<size_t>(m_total)), m_finished(static_cast<size_t>(m_total), false)
    {
        // `m_threads` then stays empty, which tells Run to draw the pages itself.
        if (pages::DrawnOnTheMainThreadOnly(prepared))
            return;
        pages::KeepFreedMemoryForReuse();
        // One worker per core, but no more than there are pages and at most 8: 16 cores give 3
        // workers for 3 pages and 8 for 100. With no pages one worker still starts, finds nothing
        // to take and ends.
        const int workers = std::clamp(std::min(QThread::idealThreadCount(), m_total), 1, 8);
        for (int i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { Work(); });
    }

    // After a cancel or an error each worker finishes the page it is on, sees `m_stop` and
    // returns. The lock is released before the joins because a worker needs it to store its page.
    ~PageImageExport()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        for (std::thread& thread : m_threads)
            thread.join();
    }

    PageImageExport(const PageImageExport&) = delete;
    PageImageExport& operator=(const PageImageExport&) = delete;

    // Reports the pages in order and renames the files only when all of them are written, so a
    // failure to write page 7 of 10 leaves none of the first six in place. To be called once, as
    // the counters aren't reset.
    ExportResult Run()
    {
        {
            std::unique_lock lock(m_mutex);
            while (m_reported < m_total) {
                if (m_threads.empty()) {
                    // WritePage takes the mutex itself, and a std::mutex can't be locked twice by
                    // one thread. Without workers no other thread touches `m_next`, and the wait
                    // below returns at once because the page is already finished.
                    lock.unlock();
                    WritePage(m_next++, m_image, m_buffers);
                    lock.lock();
                }
                m_changed.wait(lock, [this] { return m_finished[static_cast<size_t>(m_reported)]; });
                if (!Report(lock)) {
                    m_stop = true;
                    return m_result;  // the temporary files go with the exporter
                }
            }
        }
        for (auto& file : m_files) {
            if (!file->Commit()) {
                m_result.error = file->ErrorString();
                return m_result;
            }
            m_result.files << file->Target();
        }
        m_result.ok = true;
        return m_result;
    }

private:
    void Work()
    {
        QImage image;
        pages::ImageBuffers buffers;
        for (;;) {
            int p = 0;
            {
                // The page number is read and advanced under one lock, so no page is taken twice.
                // Holding the lock while drawing would bring the workers down to one page at a
                // time.
                const std::lock_guard lock(m_mutex);
                if (m_stop || m_next == m_total)
                    return;
                p = m_next++;
            }
            WritePage(p, image, buffers);
        }
    }

    // Draws page `p` and writes its file; called without the lock.
    void WritePage(int p, QImage& image, pages::ImageBuffers& buffers)
    {
        pages::DrawPageImage(image, m_prepared.pages[static_cast<size_t>(p)], m_options.imageDpi);
        auto file = std::make_unique<ExportFile>(PageFileName(m_path, p + 1));
        QString error;
        // An error isn't acted on here. It is stored with the page, and Report ends the export
        // when it reaches that page in order.
        if (!file->Create())
            error = file->ErrorString();
        else
            pages::WritePageImage(image, m_format, file->TempPath(), error, buffers);
        const std::lock_guard lock(m_mutex);
        const auto page = static_cast<size_t>(p);
        m_files[page] = std::move(file);
        m_errors[page] = std::move(error);
        m_finished[page] = true;
        // Run waits for this one page only. When pages 1 and 2 are done before page 0, neither
        // wakes it; page 0 does, and Report then goes on through 1 and 2. If Run is in the
        // progress callback, the signal goes unheard, but Report tests `m_finished` again once it
        // has the lock.
        if (p == m_reported)
            m_changed.notify_one();
    }

    // Reports the pages written since, in order; false when one failed or the operator
    // cancelled, which stops the export. Called and left with the lock.
    bool Report(std::unique_lock<std::mutex>& lock)
    {
        while (m_reported < m_total && m_finished[static_cast<size_t>(m_reported)]) {
            const QString& error = m_errors[static_cast<size_t>(m_reported)];
            if (!error.isEmpty()) {
                m_result.error = error;
                return false;
            }
            ++m_reported;
            if (m_options.progress) {
                // The callback runs without the lock, so the workers can store pages and take new
                // ones however long it takes. Only this thread changes `m_reported`.
                lock.unlock();
                const bool go = m_options.progress(m_reported, m_total);
                lock.lock();
                if (!go) {
                    m_result.cancelled = true;
                    return false;
                }
            }
        }
        return true;
    }

    const PreparedReport& m_prepared;
    const ExportFormat m_format;
    const QString m_path;
    const ExportOptions& m_options;
    const int m_total;
    ExportResult m_result;
    QImage m_image;                 // the caller's, when it draws the pages itself
    pages::ImageBuffers m_buffers;

    // Guards the members from `m_next` to `m_stop` while workers run.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 0;  // the first page no worker has taken
    std::vector<std::unique_ptr<ExportFile>> m_files;  // by page
    std::vector<QString> m_errors;
    // A vector<bool> packs neighbouring pages into one byte, so even writes to different pages
    // need the mutex.
    std::vector<bool> m_finished;
    int m_reported = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

ExportResult WriteImages(const PreparedReport& prepared, ExportFormat format, const QString& path,
                         const ExportOptions& options)
{
    PageImageExport exporter(prepared, format, path, options);
    return exporter.Run();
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
    // For page 3, "out/report.v2.bmp" gives "out/report.v2_3.bmp" and "out/report" gives
    // "out/report_3": the suffix is what follows the last dot, and the extra 1 takes off the dot.
    // Only "_%1" goes through arg, so a percent sign in the path is left alone.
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
    // Mail is written as a PDF here, and so is any format without a case of its own.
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
            return !outcome.cancelled && pages::WriteFileBytes(file, data, outcome.error);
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
            // The flush brings out a failed write while the export can still fail. `out` is closed
            // on leaving the lambda, before Commit renames the file.
            return pages::WritePdf(prepared, out, options, outcome) && out.flush();
        });
    }
}

} // namespace tarvik::report

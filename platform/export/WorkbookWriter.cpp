#include "platform/export/WorkbookWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvik::exporting {

namespace {
constexpr int kMaxRow = 1048575;
constexpr int kMaxColumn = 16383;
// A batch is written (or handed over) once it holds so many cells or bytes of text.
constexpr std::size_t kBatchCells = 1024;
constexpr qsizetype kBatchBytes = 256 * 1024;
} // namespace

// The batches are used in turn: the caller fills batch `handed % kBatches` (free while fewer
// than kBatches are handed over and not yet written) and the writing thread writes them in
// the order handed over. Without the thread a full batch is written on the caller's thread.
struct WorkbookWriter::CellQueue {
    static constexpr int kBatches = 4;
    enum class Kind : std::uint8_t { Text, Number, DateTime, Formula };
    struct Cell {
        lxw_row_t row;
        lxw_col_t column;
        Kind kind;
        lxw_format* format;
        union {
            double number;
            qsizetype at;  // a text's or date's place in the batch's bytes
        };
    };
    struct Batch {
        std::vector<Cell> cells;
        QByteArray bytes;  // the texts in UTF-8, null-terminated, and the dates
        qsizetype used = 0;
    };

    CellQueue(lxw_worksheet* sheet, bool overlapped) : sheet(sheet)
    {
        for (Batch& batch : batches)
            batch.cells.reserve(kBatchCells);
        if (overlapped)
            thread = std::thread([this] { Run(); });
    }
    ~CellQueue() { Stop(); }

    void AddText(Kind kind, lxw_row_t row, lxw_col_t column, lxw_format* format, const QString& text)
    {
        // The library copies what it is given, so the bytes are only kept until written.
        Batch& batch = Filling();
        char* end = encoder.appendToBuffer(Room(batch, encoder.requiredSpace(text.size()) + 1), text);
        *end = '\0';
        Add(batch, kind, row, column, format).at = batch.used;
        batch.used = end + 1 - batch.bytes.constData();
        HandOverIfFull(batch);
    }
    void AddNumber(lxw_row_t row, lxw_col_t column, lxw_format* format, double value)
    {
        Batch& batch = Filling();
        Add(batch, Kind::Number, row, column, format).number = value;
        HandOverIfFull(batch);
    }
    void AddDateTime(lxw_row_t row, lxw_col_t column, lxw_format* format, const lxw_datetime& value)
    {
        Batch& batch = Filling();
        std::memcpy(Room(batch, sizeof value), &value, sizeof value);
        Add(batch, Kind::DateTime, row, column, format).at = batch.used;
        batch.used += sizeof value;
        HandOverIfFull(batch);
    }

    // Every cell added is written once this returns; false when the library refused any.
    bool Drain()
    {
        if (!Filling().cells.empty())
            HandOver(false);
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return written == handed; });
        return !failed;
    }

    // Ends the thread, leaving the cells still waiting unwritten (Drain first to write them).
    void Stop()
    {
        if (!thread.joinable())
            return;
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        thread.join();
    }

    lxw_worksheet* sheet;  // set by the caller only while nothing waits

private:
    Batch& Filling() { return batches[handed % kBatches]; }

    static Cell& Add(Batch& batch, Kind kind, lxw_row_t row, lxw_col_t column, lxw_format* format)
    {
        Cell& cell = batch.cells.emplace_back();
        cell.row = row;
        cell.column = column;
        cell.kind = kind;
        cell.format = format;
        return cell;
    }

    // Where `size` more bytes go in the batch's bytes.
    static char* Room(Batch& batch, qsizetype size)
    {
        if (batch.bytes.size() < batch.used + size)
            batch.bytes.resize(std::max(batch.used + size, 2 * batch.bytes.size()));
        return batch.bytes.data() + batch.used;
    }

    void HandOverIfFull(const Batch& batch)
    {
        if (batch.cells.size() >= kBatchCells || batch.used >= kBatchBytes)
            HandOver(true);
    }

    // Passes the batch being filled on; `next`: waits until the next one is free.
    void HandOver(bool next)
    {
        if (!thread.joinable()) {
            failed = !Write(Filling()) || failed;
            return;
        }
        std::unique_lock lock(mutex);
        ++handed;
        changed.notify_all();
        if (next)
            changed.wait(lock, [&] { return handed - written < kBatches; });
    }

    void Run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return written < handed || stop; });
            if (stop)
                return;
            Batch& batch = batches[written % kBatches];
            lock.unlock();
            const bool ok = Write(batch);
            lock.lock();
            failed = !ok || failed;
            ++written;
            changed.notify_all();
        }
    }

    // The batch's cells to the library, in their order; the batch is empty afterwards.
    bool Write(Batch& batch)
    {
        bool ok = true;
        const char* bytes = batch.bytes.constData();
        for (const Cell& c : batch.cells) {
            lxw_error result = LXW_NO_ERROR;
            switch (c.kind) {
            case Kind::Text: result = worksheet_write_string(sheet, c.row, c.column, bytes + c.at, c.format); break;
            case Kind::Number: result = worksheet_write_number(sheet, c.row, c.column, c.number, c.format); break;
            case Kind::DateTime: {
                lxw_datetime value;
                std::memcpy(&value, bytes + c.at, sizeof value);
                result = worksheet_write_datetime(sheet, c.row, c.column, &value, c.format);
                break;
            }
            case Kind::Formula: result = worksheet_write_formula(sheet, c.row, c.column, bytes + c.at, c.format); break;
            }
            ok = ok && result == LXW_NO_ERROR;
        }
        batch.cells.clear();
        batch.used = 0;
        return ok;
    }

    Batch batches[kBatches];
    QStringEncoder encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    // Batches handed over and written so far; the thread's refusals; the thread is to end.
    quint64 handed = 0, written = 0;
    bool failed = false, stop = false;
};

WorkbookWriter::WorkbookWriter(QString sheetName) : SheetWriter(Output::File, std::move(sheetName)) {}

WorkbookWriter::~WorkbookWriter()
{
    m_queue.reset();  // the thread ends first
    if (m_workbook) {
        lxw_workbook_free(m_workbook);  // abandoned: nothing is assembled
        m_workbook = nullptr;
    }
}

bool WorkbookWriter::Begin(int)
{
    m_queue.reset();
    m_failed = false;
    const QByteArray file = QFile::encodeName(TempPath());
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.constData());
    m_workbook = workbook_new_opt(file.constData(), &options);
    if (!m_workbook) {
        m_error = QStringLiteral("%1: the workbook cannot be created").arg(Path());
        return false;
    }
    m_formats.clear();
    m_sheetNames.clear();
    m_sheet = nullptr;
    m_bold = workbook_add_format(m_workbook);
    if (!AddSheet(m_sheetName) || !m_bold) {
        m_error = QStringLiteral("%1: the worksheet cannot be created").arg(Path());
        return false;
    }
    format_set_bold(m_bold);
    m_queue = std::make_unique<CellQueue>(m_sheet, m_overlapped);
    return true;
}

bool WorkbookWriter::Accept(int row, int column)
{
    if (!m_sheet || !m_queue || column < 0 || column > kMaxColumn || row < 0)
        return false;
    if (row > kMaxRow) {
        SkipRow(row);
        return false;
    }
    return true;
}

void WorkbookWriter::WriteText(int row, int column, const QString& text) { WriteText(row, column, text, nullptr); }

void WorkbookWriter::WriteText(int row, int column, const QString& text, lxw_format* format)
{
    if (!Accept(row, column) || text.isEmpty())
        return;
    Measure(column, text);
    m_queue->AddText(CellQueue::Kind::Text, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), format, text);
}

void WorkbookWriter::WriteNumber(int row, int column, double value, lxw_format* format)
{
    if (!Accept(row, column))
        return;
    if (m_autoWidth && column <= kMaxColumn) {
        // As wide as the value with two decimals.
        char digits[320];  // the widest double in fixed notation
        const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
        Widen(column, written.ec == std::errc() ? double(written.ptr - digits) : 0);
    }
    m_queue->AddNumber(static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), format, value);
}

void WorkbookWriter::WriteDateTime(int row, int column, const QDateTime& value, lxw_format* format)
{
    if (!Accept(row, column))
        return;
    if (m_autoWidth)
        Widen(column, value.time().msecsSinceStartOfDay() ? 19 : 10);  // as wide as its digits
    const lxw_datetime dt{value.date().year(), value.date().month(), value.date().day(), value.time().hour(),
                          value.time().minute(), value.time().second() + value.time().msec() / 1000.0};
    m_queue->AddDateTime(static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), format, dt);
}

void WorkbookWriter::WriteFormula(int row, int column, const QString& formula, lxw_format* format)
{
    if (!Accept(row, column))
        return;
    Measure(column, formula);
    m_queue->AddText(CellQueue::Kind::Formula, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), format,
                     formula);
}

lxw_format* WorkbookWriter::CellFormat(bool bold, Align align, const QString& numberFormat)
{
    const QString key =
        QStringLiteral("%1|%2|%3").arg(QString::number(int(bold)), QString::number(int(align)), numberFormat);
    if (lxw_format* known = m_formats.value(key))
        return known;
    if (!m_workbook)
        return nullptr;
    Drain();
    lxw_format* format = workbook_add_format(m_workbook);
    if (bold)
        format_set_bold(format);
    switch (align) {
    case Align::General: break;
    case Align::Left: format_set_align(format, LXW_ALIGN_LEFT); break;
    case Align::Center: format_set_align(format, LXW_ALIGN_CENTER); break;
    case Align::Right: format_set_align(format, LXW_ALIGN_RIGHT); break;
    }
    if (!numberFormat.isEmpty())
        format_set_num_format(format, numberFormat.toUtf8().constData());
    m_formats.insert(key, format);
    return format;
}

void WorkbookWriter::SetColumnFormat(int column, lxw_format* format)
{
    if (column >= 0 && column <= kMaxColumn)
        m_columnFormats.insert(column, format);
}

void WorkbookWriter::Measure(int column, const QString& text)
{
    if (!m_autoWidth || column < 0 || column > kMaxColumn)
        return;
    qsizetype width = text.size();
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 1 : 0;  // wide (CJK) characters take two places
    Widen(column, double(width));
}

void WorkbookWriter::Widen(int column, double width)
{
    if (column >= m_widths.size())
        m_widths.resize(column + 1, 0);
    if (width > m_widths[column])
        m_widths[column] = width;
}

void WorkbookWriter::EndSheet()
{
    if (!m_sheet)
        return;
    QList<int> columns = m_columnFormats.keys();
    for (int c = 0; c < m_widths.size(); ++c)
        if (m_widths[c] > 0 && !m_columnFormats.contains(c))
            columns.push_back(c);
    for (const int c : columns) {
        const double width = m_autoWidth ? std::min(std::max(m_widths.value(c) + 2, 8.0), 255.0) : LXW_DEF_COL_WIDTH;
        if (worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                                 m_columnFormats.value(c)) != LXW_NO_ERROR)
            m_failed = true;
    }
    m_columnFormats.clear();
    m_widths.clear();
}

bool WorkbookWriter::AddSheet(const QString& name)
{
    if (!m_workbook)
        return false;
    Drain();
    EndSheet();
    QString clean;
    for (const QChar c : name)
        clean += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c;
    clean = clean.left(31);
    if (clean.isEmpty() || clean.startsWith(QLatin1Char('\'')))
        clean = QStringLiteral("Sheet%1").arg(m_sheetNames.size() + 1);
    for (int n = 2; m_sheetNames.contains(clean, Qt::CaseInsensitive); ++n) {
        const QString suffix = QStringLiteral("(%1)").arg(n);
        clean = clean.left(31 - suffix.size()) + suffix;
    }
    m_sheet = workbook_add_worksheet(m_workbook, clean.toUtf8().constData());
    if (!m_sheet) {
        m_failed = true;
        return false;
    }
    m_sheetNames.push_back(clean);
    if (m_queue)
        m_queue->sheet = m_sheet;
    return true;
}

void WorkbookWriter::WriteBoldText(int row, int column, const QString& text)
{
    if (!Accept(row, column))
        return;
    Measure(column, text);
    m_queue->AddText(CellQueue::Kind::Text, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), m_bold, text);
}

void WorkbookWriter::WriteNumber(int row, int column, double value) { WriteNumber(row, column, value, nullptr); }

void WorkbookWriter::Drain()
{
    if (m_queue && !m_queue->Drain())
        m_failed = true;
}

bool WorkbookWriter::End()
{
    Drain();
    m_queue.reset();
    EndSheet();
    const lxw_error result = workbook_close(m_workbook);
    m_workbook = nullptr;
    m_sheet = nullptr;
    if (m_failed || result != LXW_NO_ERROR) {
        m_error = QStringLiteral("%1: %2").arg(
            Path(), QString::fromUtf8(lxw_strerror(result != LXW_NO_ERROR ? result : LXW_ERROR_MEMORY_MALLOC_FAILED)));
        return false;
    }
    return true;
}

} // namespace tarvik::exporting

#include "platform/export/WorkbookWriter.h"

#include <QDir>
#include <QFileInfo>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>

namespace tarvik::exporting {

namespace {
constexpr int kMaxRow = 1048575;
constexpr int kMaxColumn = 16383;
} // namespace

WorkbookWriter::WorkbookWriter(QString sheetName) : SheetWriter(Output::File, std::move(sheetName)) {}

WorkbookWriter::~WorkbookWriter()
{
    if (m_workbook) {
        lxw_workbook_free(m_workbook);  // abandoned: nothing is assembled
        m_workbook = nullptr;
    }
}

bool WorkbookWriter::Begin(int)
{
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
    return true;
}

bool WorkbookWriter::Accept(int row, int column)
{
    if (!m_sheet || column < 0 || column > kMaxColumn || row < 0)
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
    if (worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), Utf8(text),
                               format) != LXW_NO_ERROR)
        m_failed = true;
}

const char* WorkbookWriter::Utf8(const QString& text)
{
    // The library copies what it is given, so one buffer serves every cell.
    const qsizetype need = m_encoder.requiredSpace(text.size()) + 1;
    if (m_utf8.size() < need)
        m_utf8.resize(std::max<qsizetype>(need, 256));
    char* end = m_encoder.appendToBuffer(m_utf8.data(), text);
    *end = '\0';
    return m_utf8.constData();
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
    if (worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value, format) !=
        LXW_NO_ERROR)
        m_failed = true;
}

void WorkbookWriter::WriteDateTime(int row, int column, const QDateTime& value, lxw_format* format)
{
    if (!Accept(row, column))
        return;
    Measure(column, QString(value.time().msecsSinceStartOfDay() ? 19 : 10, QLatin1Char('0')));
    lxw_datetime dt{value.date().year(), value.date().month(), value.date().day(), value.time().hour(),
                    value.time().minute(), value.time().second() + value.time().msec() / 1000.0};
    if (worksheet_write_datetime(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), &dt, format) !=
        LXW_NO_ERROR)
        m_failed = true;
}

void WorkbookWriter::WriteFormula(int row, int column, const QString& formula, lxw_format* format)
{
    if (!Accept(row, column))
        return;
    Measure(column, formula);
    if (worksheet_write_formula(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), Utf8(formula),
                                format) != LXW_NO_ERROR)
        m_failed = true;
}

lxw_format* WorkbookWriter::CellFormat(bool bold, Align align, const QString& numberFormat)
{
    const QString key = QStringLiteral("%1|%2|%3").arg(int(bold)).arg(int(align)).arg(numberFormat);
    if (lxw_format* known = m_formats.value(key))
        return known;
    if (!m_workbook)
        return nullptr;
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
    return true;
}

void WorkbookWriter::WriteBoldText(int row, int column, const QString& text)
{
    if (!Accept(row, column))
        return;
    Measure(column, text);
    if (worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), Utf8(text),
                               m_bold) != LXW_NO_ERROR)
        m_failed = true;
}

void WorkbookWriter::WriteNumber(int row, int column, double value) { WriteNumber(row, column, value, nullptr); }

bool WorkbookWriter::End()
{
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

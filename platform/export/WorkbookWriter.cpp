#include "platform/export/WorkbookWriter.h"

#include <QDir>
#include <QFileInfo>
#include <xlsxwriter.h>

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
    m_sheet = workbook_add_worksheet(m_workbook, m_sheetName.toUtf8().constData());
    m_bold = workbook_add_format(m_workbook);
    if (!m_sheet || !m_bold) {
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

void WorkbookWriter::WriteText(int row, int column, const QString& text)
{
    if (Accept(row, column) && !text.isEmpty() &&
        worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                               text.toUtf8().constData(), nullptr) != LXW_NO_ERROR)
        m_failed = true;
}

void WorkbookWriter::WriteBoldText(int row, int column, const QString& text)
{
    if (Accept(row, column) &&
        worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                               text.toUtf8().constData(), m_bold) != LXW_NO_ERROR)
        m_failed = true;
}

void WorkbookWriter::WriteNumber(int row, int column, double value)
{
    if (Accept(row, column) &&
        worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value,
                               nullptr) != LXW_NO_ERROR)
        m_failed = true;
}

bool WorkbookWriter::End()
{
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

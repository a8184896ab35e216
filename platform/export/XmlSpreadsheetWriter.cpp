#include "platform/export/XmlSpreadsheetWriter.h"

#include "platform/export/XmlText.h"

#include <QLocale>

namespace tarvik::exporting {

namespace {
constexpr qsizetype kFlushSize = 1 << 20;
}

XmlSpreadsheetWriter::XmlSpreadsheetWriter(QString sheetName) : m_sheetName(std::move(sheetName)) {}

XmlSpreadsheetWriter::~XmlSpreadsheetWriter() = default;

bool XmlSpreadsheetWriter::Open(const QString& path, int)
{
    m_target = std::make_unique<ExportFile>(path);
    if (!m_target->Open(m_file)) {
        m_error = m_target->ErrorString();
        return false;
    }
    m_buffer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
               "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
               "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
               "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n<Worksheet ss:Name=\"";
    AppendXmlText(m_buffer, m_sheetName);
    m_buffer += "\">\r\n<Table>\r\n";
    m_row = -1;
    m_column = -1;
    return true;
}

void XmlSpreadsheetWriter::Cell(int row, int column, const char* type)
{
    if (row != m_row) {
        if (m_row >= 0)
            m_buffer += "</Row>\r\n";
        m_buffer += row == m_row + 1 ? QByteArray("<Row>") : "<Row ss:Index=\"" + QByteArray::number(row + 1) + "\">";
        m_row = row;
        m_column = -1;
        if (m_buffer.size() >= kFlushSize)
            Flush();
    }
    if (column == m_column + 1)
        m_buffer += "<Cell><Data ss:Type=\"";
    else
        m_buffer += "<Cell ss:Index=\"" + QByteArray::number(column + 1) + "\"><Data ss:Type=\"";
    m_buffer += type;
    m_buffer += "\">";
    m_column = column;
}

void XmlSpreadsheetWriter::WriteText(int row, int column, const QString& text)
{
    Cell(row, column, "String");
    AppendXmlText(m_buffer, text);
    m_buffer += "</Data></Cell>";
}

void XmlSpreadsheetWriter::WriteNumber(int row, int column, double value)
{
    Cell(row, column, "Number");
    m_buffer += QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
    m_buffer += "</Data></Cell>";
}

void XmlSpreadsheetWriter::Flush()
{
    if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
}

bool XmlSpreadsheetWriter::Finish()
{
    if (!m_target || !m_file.isOpen())
        return false;
    if (m_row >= 0)
        m_buffer += "</Row>\r\n";
    m_buffer += "</Table>\r\n</Worksheet>\r\n</Workbook>\r\n";
    Flush();
    const bool written = !m_failed && m_file.flush();
    const QString writeError = m_file.errorString();
    m_file.close();
    if (!m_target->Finish(written, writeError)) {
        m_error = m_target->ErrorString();
        return false;
    }
    return true;
}

} // namespace tarvik::exporting

#include "platform/export/XmlSpreadsheetWriter.h"

#include "platform/export/XmlText.h"

#include <QLocale>

namespace tarvik::exporting {

XmlSpreadsheetWriter::XmlSpreadsheetWriter(QString sheetName) : m_sheetName(std::move(sheetName)) {}

XmlSpreadsheetWriter::~XmlSpreadsheetWriter() = default;

bool XmlSpreadsheetWriter::Open(const QString& path, int)
{
    m_out = std::make_unique<ExportStream>(path);
    if (!m_out->Open()) {
        m_error = m_out->ErrorString();
        return false;
    }
    m_out->data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
               "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
               "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
               "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n<Worksheet ss:Name=\"";
    AppendXmlText(m_out->data, m_sheetName);
    m_out->data += "\">\r\n<Table>\r\n";
    m_row = -1;
    m_column = -1;
    return true;
}

void XmlSpreadsheetWriter::Cell(int row, int column, const char* type)
{
    if (row != m_row) {
        if (m_row >= 0)
            m_out->data += "</Row>\r\n";
        m_out->data += row == m_row + 1 ? QByteArray("<Row>") : "<Row ss:Index=\"" + QByteArray::number(row + 1) + "\">";
        m_row = row;
        m_column = -1;
        m_out->Spill();
    }
    if (column == m_column + 1)
        m_out->data += "<Cell><Data ss:Type=\"";
    else
        m_out->data += "<Cell ss:Index=\"" + QByteArray::number(column + 1) + "\"><Data ss:Type=\"";
    m_out->data += type;
    m_out->data += "\">";
    m_column = column;
}

void XmlSpreadsheetWriter::WriteText(int row, int column, const QString& text)
{
    Cell(row, column, "String");
    AppendXmlText(m_out->data, text);
    m_out->data += "</Data></Cell>";
}

void XmlSpreadsheetWriter::WriteNumber(int row, int column, double value)
{
    Cell(row, column, "Number");
    m_out->data += QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
    m_out->data += "</Data></Cell>";
}

bool XmlSpreadsheetWriter::Finish()
{
    if (!m_out)
        return false;
    if (m_row >= 0)
        m_out->data += "</Row>\r\n";
    m_out->data += "</Table>\r\n</Worksheet>\r\n</Workbook>\r\n";
    if (!m_out->Finish()) {
        m_error = m_out->ErrorString();
        return false;
    }
    return true;
}

} // namespace tarvik::exporting

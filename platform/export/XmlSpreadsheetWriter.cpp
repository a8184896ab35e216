/*
 * Streams a one-sheet XML workbook as text through the output buffer of the base class. Begin
 * writes the head up to the open table, Cell moves to a position and opens the cell, the two Write
 * methods add the value and close the cell, and End closes the last row and the document. Only the
 * last row and column are remembered, so cells must come row by row and from left to right.
 */
#include "platform/export/XmlSpreadsheetWriter.h"

#include "platform/export/XmlText.h"

#include <QLocale>

namespace tarvik::exporting {

XmlSpreadsheetWriter::XmlSpreadsheetWriter(QString sheetName) : SheetWriter(Output::Stream, std::move(sheetName)) {}

bool XmlSpreadsheetWriter::Begin(int)
{
    Out() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
               "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
               "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
               "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n<Worksheet ss:Name=\"";
    AppendXmlText(Out(), m_sheetName);
    Out() += "\">\r\n<Table>\r\n";
    return true;
}

void XmlSpreadsheetWriter::Cell(int row, int column, const char* type)
{
    if (row != m_row) {
        if (m_row >= 0)
            Out() += "</Row>\r\n";
        // Indexes in the file count from 1 and are written only after a gap: after row 2, row 3
        // needs none and row 5 gets index 6.
        Out() += row == m_row + 1 ? QByteArray("<Row>") : "<Row ss:Index=\"" + QByteArray::number(row + 1) + "\">";
        m_row = row;
        // With -1 here, column 0 counts as the next one and needs no index.
        m_column = -1;
        Spill();
    }
    if (column == m_column + 1)
        Out() += "<Cell><Data ss:Type=\"";
    else
        Out() += "<Cell ss:Index=\"" + QByteArray::number(column + 1) + "\"><Data ss:Type=\"";
    Out() += type;
    Out() += "\">";
    m_column = column;
}

void XmlSpreadsheetWriter::WriteText(int row, int column, const QString& text)
{
    Cell(row, column, "String");
    AppendXmlText(Out(), text);
    Out() += "</Data></Cell>";
}

void XmlSpreadsheetWriter::WriteNumber(int row, int column, double value)
{
    Cell(row, column, "Number");
    // The shortest digits that read back as the same double, with a decimal point whatever the
    // locale.
    Out() += QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
    Out() += "</Data></Cell>";
}

bool XmlSpreadsheetWriter::End()
{
    if (m_row >= 0)
        Out() += "</Row>\r\n";
    Out() += "</Table>\r\n</Worksheet>\r\n</Workbook>\r\n";
    return true;
}

} // namespace tarvik::exporting

/*
 * Streams cells as separated text into the buffer kept by SheetWriter. WriteText lets MoveTo add
 * the line ends and separators due since the last cell, then appends the value, through
 * WriteQuotedText if it needs quotes. Cells must come in rising order, since MoveTo can only
 * append. The last line stays open until End.
 */
#include "platform/export/DelimitedTextWriter.h"

#include <QLocale>

namespace tarvik::exporting {

// m_encoder reads m_options and not the moved-from parameter; this relies on m_options being
// declared first.
DelimitedTextWriter::DelimitedTextWriter(DelimitedTextOptions options)
    : SheetWriter(Output::Stream), m_options(std::move(options)), m_encoder(m_options.codePage)
{
    m_separator = m_encoder.Encode(QString(m_options.separator));
    m_lineEnd = m_encoder.Encode(m_options.lineEnd);
}

bool DelimitedTextWriter::Begin(int)
{
    if (!m_encoder.IsValid()) {
        m_error = QStringLiteral("code page %1 is not available").arg(m_options.codePage);
        return false;
    }
    if (m_options.byteOrderMark && m_options.codePage == 65001)
        Out().append("\xEF\xBB\xBF");
    else if (m_options.byteOrderMark && m_options.codePage == 1200)
        Out().append("\xFF\xFE");
    return true;
}

void DelimitedTextWriter::MoveTo(int row, int column)
{
    if (row != m_row) {
        // Ends the current line and writes the rows left out as empty lines.
        const int lineEnds = m_row < 0 ? row : row - m_row;
        for (int i = 0; i < lineEnds; ++i)
            Out().append(m_lineEnd);
        m_row = row;
        m_column = -1;
    }
    const int separators = m_column < 0 ? column : column - m_column;
    for (int i = 0; i < separators; ++i)
        Out().append(m_separator);
    m_column = column;
    Spill();
}

void DelimitedTextWriter::WriteText(int row, int column, const QString& text)
{
    MoveTo(row, column);
    bool quote = false;
    for (const QChar c : text)
        if (c == m_options.separator || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            quote = true;
            break;
        }
    if (!quote) {
        Out().append(m_encoder.Encode(text));
        return;
    }
    // MoveTo runs again in this call but adds nothing, as m_row and m_column already match the
    // cell.
    WriteQuotedText(row, column, text);
}

void DelimitedTextWriter::WriteQuotedText(int row, int column, const QString& text)
{
    MoveTo(row, column);
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    Out().append(m_encoder.Encode(QLatin1Char('"') + quoted + QLatin1Char('"')));
}

void DelimitedTextWriter::WriteNumber(int row, int column, double value)
{
    WriteText(row, column, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool DelimitedTextWriter::End()
{
    if (m_row >= 0)
        Out().append(m_lineEnd);
    return true;
}

} // namespace tarvik::exporting

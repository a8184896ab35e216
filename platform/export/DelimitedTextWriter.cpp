#include "platform/export/DelimitedTextWriter.h"

#include <QLocale>

namespace tarvik::exporting {

DelimitedTextWriter::DelimitedTextWriter(DelimitedTextOptions options)
    : m_options(std::move(options)), m_encoder(m_options.codePage)
{
    m_separator = m_encoder.Encode(QString(m_options.separator));
    m_lineEnd = m_encoder.Encode(m_options.lineEnd);
}

DelimitedTextWriter::~DelimitedTextWriter() = default;

bool DelimitedTextWriter::Open(const QString& path, int)
{
    m_out = std::make_unique<ExportStream>(path);
    if (!m_encoder.IsValid()) {
        m_error = QStringLiteral("code page %1 is not available").arg(m_options.codePage);
        return false;
    }
    if (!m_out->Open()) {
        m_error = m_out->ErrorString();
        return false;
    }
    if (m_options.byteOrderMark && m_options.codePage == 65001)
        m_out->data.append("\xEF\xBB\xBF");
    else if (m_options.byteOrderMark && m_options.codePage == 1200)
        m_out->data.append("\xFF\xFE");
    m_row = -1;
    m_column = -1;
    return true;
}

void DelimitedTextWriter::MoveTo(int row, int column)
{
    if (row != m_row) {
        // Ends the current line and writes the rows left out as empty lines.
        const int lineEnds = m_row < 0 ? row : row - m_row;
        for (int i = 0; i < lineEnds; ++i)
            m_out->data.append(m_lineEnd);
        m_row = row;
        m_column = -1;
    }
    const int separators = m_column < 0 ? column : column - m_column;
    for (int i = 0; i < separators; ++i)
        m_out->data.append(m_separator);
    m_column = column;
    m_out->Spill();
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
        m_out->data.append(m_encoder.Encode(text));
        return;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    m_out->data.append(m_encoder.Encode(QLatin1Char('"') + quoted + QLatin1Char('"')));
}

void DelimitedTextWriter::WriteNumber(int row, int column, double value)
{
    WriteText(row, column, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool DelimitedTextWriter::Finish()
{
    if (!m_out) {
        m_error = QStringLiteral("not open");
        return false;
    }
    if (m_row >= 0)
        m_out->data.append(m_lineEnd);
    if (!m_out->Finish()) {
        m_error = m_out->ErrorString();
        return false;
    }
    return true;
}

} // namespace tarvik::exporting

#pragma once
// Delimited text (CSV and its relatives): the separator, the encoding, the byte-order mark
// and the line end are the caller's. A value holding the separator, a double quote, a
// carriage return or a line feed is written between double quotes with its quotes doubled;
// every line ends with the line end, the last one too.

#include "platform/export/CodePage.h"
#include "platform/export/SheetWriter.h"

namespace tarvik::exporting {

struct DelimitedTextOptions {
    QChar separator = QLatin1Char(',');
    int codePage = 65001;        // 65001 UTF-8, 1200 UTF-16 little-endian, else a Windows code page
    bool byteOrderMark = false;  // UTF-8 and UTF-16 only
    QString lineEnd = QStringLiteral("\r\n");
};

class DelimitedTextWriter : public SheetWriter {
public:
    explicit DelimitedTextWriter(DelimitedTextOptions options = {});

    void WriteText(int row, int column, const QString& text) override;
    void WriteNumber(int row, int column, double value) override;
    // A value always between double quotes (its quotes doubled).
    void WriteQuotedText(int row, int column, const QString& text);

private:
    bool Begin(int columns) override;
    bool End() override;
    void MoveTo(int row, int column);

    DelimitedTextOptions m_options;
    CodePageEncoder m_encoder;
    QByteArray m_separator, m_lineEnd;
};

} // namespace tarvik::exporting

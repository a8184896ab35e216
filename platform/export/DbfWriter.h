#pragma once
// The dBASE III table writer (".dbf"): every field a character field, named from the given
// titles (cut to ten bytes without splitting a character, made unique), the texts in the
// table's code page, which the header's language-driver byte names (936: 0x7A, 1252: 0x03).
// Field widths follow the longest value (at most 254 bytes), so the records are kept until
// Finish writes the table.

#include "platform/export/CodePage.h"
#include "platform/export/SheetWriter.h"

#include <QList>
#include <QStringList>
#include <vector>

namespace tarvik::exporting {

class DbfWriter : public SheetWriter {
public:
    explicit DbfWriter(int codePage);

    // The titles the field names come from; a field without one is named F1, F2, ...
    void SetFieldNames(const QStringList& titles) { m_titles = titles; }
    void WriteText(int row, int column, const QString& text) override;
    void WriteNumber(int row, int column, double value) override;

    static QList<QByteArray> FieldNames(const QStringList& titles, int columns, const CodePageEncoder& encoder);
    static std::uint8_t LanguageDriver(int codePage);

private:
    bool Begin(int columns) override;
    bool End() override;

    CodePageEncoder m_encoder;
    QStringList m_titles;
    int m_columns = 0;
    std::vector<std::vector<QByteArray>> m_records;
};

} // namespace tarvik::exporting

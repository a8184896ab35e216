#pragma once
// The XML spreadsheet format of 2003 (".xml") that office programs open: one worksheet,
// streamed to the file row by row.

#include "platform/export/ExportFile.h"
#include "platform/export/SheetWriter.h"

#include <QByteArray>
#include <memory>

namespace tarvik::exporting {

class XmlSpreadsheetWriter : public SheetWriter {
public:
    explicit XmlSpreadsheetWriter(QString sheetName = QStringLiteral("Sheet1"));
    ~XmlSpreadsheetWriter() override;

    bool Open(const QString& path, int columns = 0) override;
    void WriteText(int row, int column, const QString& text) override;
    void WriteNumber(int row, int column, double value) override;
    bool Finish() override;

private:
    void Cell(int row, int column, const char* type);

    QString m_sheetName;
    std::unique_ptr<ExportStream> m_out;
    int m_row = -1, m_column = -1;
};

} // namespace tarvik::exporting

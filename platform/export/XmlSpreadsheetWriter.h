#pragma once
// The XML spreadsheet format of 2003 (".xml") that office programs open: one worksheet,
// streamed to the file row by row.

#include "platform/export/SheetWriter.h"

namespace tarvik::exporting {

class XmlSpreadsheetWriter : public SheetWriter {
public:
    explicit XmlSpreadsheetWriter(QString sheetName = QStringLiteral("Sheet1"));

    void WriteText(int row, int column, const QString& text) override;
    void WriteNumber(int row, int column, double value) override;

private:
    bool Begin(int columns) override;
    bool End() override;
    void Cell(int row, int column, const char* type);
};

} // namespace tarvik::exporting

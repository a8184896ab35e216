#pragma once
// The OpenDocument spreadsheet writer (".ods"): the table as content.xml in a zip package
// written with minizip (the mimetype entry first and stored, as the format asks).

#include "platform/export/SheetWriter.h"

namespace tarvik::exporting {

class OdsWriter : public SheetWriter {
public:
    explicit OdsWriter(QString sheetName = QStringLiteral("Sheet1"));

    void WriteText(int row, int column, const QString& text) override;
    void WriteNumber(int row, int column, double value) override;

private:
    bool Begin(int columns) override;
    bool End() override;
    void MoveTo(int row, int column);

    QByteArray m_content;  // the rows of content.xml
};

} // namespace tarvik::exporting

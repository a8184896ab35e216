#pragma once
// The OpenDocument spreadsheet writer (".ods"): the table as content.xml in a zip package
// written with minizip (the mimetype entry first and stored, as the format asks).

#include "platform/export/ExportFile.h"
#include "platform/export/SheetWriter.h"

#include <QByteArray>
#include <memory>

namespace tarvik::exporting {

class OdsWriter : public SheetWriter {
public:
    explicit OdsWriter(QString sheetName = QStringLiteral("Sheet1"));
    ~OdsWriter() override;

    bool Open(const QString& path, int columns = 0) override;
    void WriteText(int row, int column, const QString& text) override;
    void WriteNumber(int row, int column, double value) override;
    bool Finish() override;

private:
    void MoveTo(int row, int column);

    QString m_sheetName;
    std::unique_ptr<ExportFile> m_target;
    QByteArray m_content;  // the rows of content.xml
    int m_row = -1, m_column = -1;
};

} // namespace tarvik::exporting

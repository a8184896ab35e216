#pragma once
// The workbook writer (".xlsx", Office Open XML) on libxlsxwriter: one worksheet, written row
// by row in constant memory. Rows beyond the format's 1,048,576 are counted, not written.

#include "platform/export/SheetWriter.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tarvik::exporting {

class WorkbookWriter : public SheetWriter {
public:
    explicit WorkbookWriter(QString sheetName = QStringLiteral("Sheet1"));
    ~WorkbookWriter() override;

    void WriteText(int row, int column, const QString& text) override;
    void WriteNumber(int row, int column, double value) override;
    // A title cell: bold text.
    void WriteBoldText(int row, int column, const QString& text);

private:
    bool Begin(int columns) override;
    bool End() override;
    bool Accept(int row, int column);

    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    bool m_failed = false;
};

} // namespace tarvik::exporting

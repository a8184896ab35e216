#pragma once
// The workbook writer (".xlsx", Office Open XML) on libxlsxwriter, written row by row in
// constant memory: one worksheet, or more named ones (AddSheet), each filled before the next
// begins. Rows beyond the format's 1,048,576 are counted, not written.
//
// Cells may take a format (CellFormat: bold, horizontal alignment, number format); a
// column's format and width (SetColumnFormat, or the width from its longest text when
// AutoWidth is on, as libxlsxwriter fits no column itself) are applied when its sheet ends.
// Texts are always strings, never formulas: only WriteFormula writes a formula.
//
// With SetOverlapped the cells are handed, a batch of them at a time, to a thread of the
// writer's own that makes the library's calls in their order while the caller prepares the
// next ones; a few batches wait at most, so memory stays flat. The library is only ever
// called from one thread at a time: whatever else reaches it (formats, sheets, the end)
// first waits until every cell handed over is written.

#include "platform/export/SheetWriter.h"

#include <QDateTime>
#include <QHash>
#include <QVector>
#include <memory>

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

    enum class Align { General, Left, Center, Right };
    // A format of the workbook (made once, kept until the workbook is written); the number
    // format in the spreadsheet's own notation ("0.00_)", "yyyy-mm-dd;@", "@"), empty for
    // General.
    lxw_format* CellFormat(bool bold, Align align, const QString& numberFormat = QString());
    void WriteText(int row, int column, const QString& text, lxw_format* format);
    void WriteNumber(int row, int column, double value, lxw_format* format);
    void WriteDateTime(int row, int column, const QDateTime& value, lxw_format* format);
    void WriteFormula(int row, int column, const QString& formula, lxw_format* format = nullptr);
    // Ends the current worksheet (its columns' formats and widths) and begins the next one
    // under `name` (characters a sheet name cannot hold become "_", cut to 31, made unique);
    // false when it cannot be added.
    bool AddSheet(const QString& name);
    void SetColumnFormat(int column, lxw_format* format);
    // Columns as wide as their longest text written (wide characters count twice), at least 8.
    void SetAutoWidth(bool on) { m_autoWidth = on; }
    // Cells written on a thread of their own from the next Open on.
    void SetOverlapped(bool on) { m_overlapped = on; }

private:
    bool Begin(int columns) override;
    bool End() override;
    bool Accept(int row, int column);
    void Measure(int column, const QString& text);
    void Widen(int column, double width);
    void EndSheet();
    // The cells on their way to the library: gathered in batches, each written when full
    // (on the writing thread when overlapped), the rest when the library is needed.
    struct CellQueue;
    // Writes or waits for every cell gathered, so that the caller may call the library.
    void Drain();

    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    bool m_failed = false;
    bool m_autoWidth = false;
    bool m_overlapped = false;
    std::unique_ptr<CellQueue> m_queue;
    QHash<QString, lxw_format*> m_formats;
    QHash<int, lxw_format*> m_columnFormats;
    QVector<double> m_widths;
    QStringList m_sheetNames;
};

} // namespace tarvik::exporting

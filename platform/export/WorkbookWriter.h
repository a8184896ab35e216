#pragma once
// The workbook writer (".xlsx", Office Open XML) on libxlsxwriter, written row by row in
// constant memory: one worksheet, or more named ones (AddSheet), each filled before the next
// begins. Rows beyond the format's 1,048,576 are counted, not written.
//
// Cells may take a format (CellFormat: bold, horizontal alignment, number format); a
// column's format and width (SetColumnFormat, or the width from its longest text when
// AutoWidth is on, as libxlsxwriter fits no column itself) are applied when its sheet ends.
// Texts are always strings, never formulas: only WriteFormula writes a formula.

#include "platform/export/SheetWriter.h"

#include <QDateTime>
#include <QHash>
#include <QStringEncoder>
#include <QVector>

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

private:
    bool Begin(int columns) override;
    bool End() override;
    bool Accept(int row, int column);
    void Measure(int column, const QString& text);
    void Widen(int column, double width);
    // `text` in UTF-8, null-terminated, in a buffer kept for the next cell.
    const char* Utf8(const QString& text);
    void EndSheet();

    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    bool m_failed = false;
    bool m_autoWidth = false;
    QHash<QString, lxw_format*> m_formats;
    QHash<int, lxw_format*> m_columnFormats;
    QVector<double> m_widths;
    QStringList m_sheetNames;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_utf8;
};

} // namespace tarvik::exporting

#pragma once
// The report objects beyond texts, pictures, barcodes, lines and frames: how their values
// are read, how a cross tab lays out its cells and how each is drawn.

#include "platform/report/PreparedReport.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QPainter;

namespace tarvik::report {

// A check box is checked by a Boolean true, a non-zero number or the texts "True" and "1".
bool IsChecked(const QVariant& value);

// The picture an OLE object carries (PNG in Base64); a null image when it has none.
QImage StoredPicture(const QString& base64);

// The expressions of a list separated by ";" (not inside quotes or brackets), trimmed.
QStringList SplitExpressions(const QString& list);

// The height (mm) a rich text's markup takes in its object's width.
double RichTextHeight(const ReportObject& object, const QString& html);

// A cross tab's sums: the values met in the row and column expressions (in the order they
// sort) and the summed value of each cell.
class CrossTabSums {
public:
    void Add(const QVariant& row, const QVariant& column, const QVariant& value);
    // The table as text objects with frames placed from the cross tab's corner: a header
    // row, one row per row value with its header and total, and the totals' row.
    std::vector<PreparedItem> Cells(const ReportObject& crossTab, const QString& totalCaption) const;

private:
    struct Key {
        QVariant value;
        QString text;
    };
    static size_t IndexOf(std::vector<Key>& keys, const QVariant& value);
    std::vector<Key> m_rows;
    std::vector<Key> m_columns;
    std::vector<std::vector<double>> m_sums;     // by the order the keys were met
    std::vector<std::vector<bool>> m_filled;
};

// The object's font with its size in pixels of a device of `dpi`.
QFont ObjectFont(const ReportObject& object, double dpi);

// Draws the objects of this file into the object's rectangle in device pixels; `dpi` as
// in RenderPage.
void DrawRichText(QPainter& painter, const QRectF& rect, const ReportObject& object, double dpi);
void DrawCheckBox(QPainter& painter, const QRectF& rect, const PreparedItem& item, double dpi);
void DrawGradient(QPainter& painter, const QRectF& rect, const ReportObject& object);
void DrawChart(QPainter& painter, const QRectF& rect, const PreparedItem& item, double dpi);

} // namespace tarvik::report

/*
 * Measures and draws rich text, check boxes, gradients and charts, and turns a cross tab into
 * ordinary text cells. Rich text and cross tabs are measured in dots of 720 dpi and given out in
 * millimetres, so one size serves every device, while the drawing functions take a rectangle in
 * device pixels with its dpi. A cross tab is filled by one Add per value and then read by Cells,
 * which sorts, totals and places the cells. Charts draw from the categories and series already
 * stored in the item.
 */
#include "platform/report/ReportObjects.h"

#include "platform/report/Values.h"

#include <QAbstractTextDocumentLayout>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace tarvik::report {

namespace {

// Rich texts and cross tabs are laid out at this resolution, whatever draws them later.
constexpr double kLayoutDpi = 720;
constexpr double kMmPerInch = 25.4;
constexpr double kCellPadding = 1.5;  // mm left and right of a cross tab cell's text

// Rich text: the markup in the object's font, as wide as the object.
class RichDocument {
public:
    // The one-pixel image is never drawn on; it only gives the layout its resolution, 720 / 25.4 *
    // 1000 = 28346 dots per metre. It is set before the text so that point sizes turn into dots at
    // 720 dpi. The text width goes in as dots too: 127 mm become 3600.
    RichDocument(const ReportObject& o, const QString& html) : m_device(1, 1, QImage::Format_ARGB32)
    {
        const int dotsPerMeter = static_cast<int>(std::lround(kLayoutDpi / kMmPerInch * 1000));
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
        m_document.documentLayout()->setPaintDevice(&m_device);
        QFont font(o.fontName);
        font.setPointSizeF(o.fontSize);
        m_document.setDefaultFont(font);
        m_document.setDocumentMargin(0);
        m_document.setHtml(html);
        m_document.setTextWidth(o.width / kMmPerInch * kLayoutDpi);
    }
    double HeightMm() const { return m_document.size().height() / kLayoutDpi * kMmPerInch; }
    QTextDocument& Document() { return m_document; }

private:
    // Declared before the document and so destroyed after it, because the document's layout keeps
    // a pointer to this image.
    QImage m_device;
    QTextDocument m_document;
};

// Texts that read as numbers count as numbers, so "9" comes before "10". A mixed list falls into
// two blocks, each in its own order.
bool LessKey(const QVariant& a, const QVariant& b)
{
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x < y;
    if (aNumber != bNumber)
        return aNumber;  // numbers before texts
    return a.toString().localeAwareCompare(b.toString()) < 0;
}

const QColor& SeriesColor(size_t index)
{
    static const QColor colors[] = {QColor(0x1f, 0x5f, 0xbf), QColor(0xe0, 0x6c, 0x1a), QColor(0x2e, 0x9e, 0x44),
                                    QColor(0xc0, 0x2a, 0x2a), QColor(0x7b, 0x4f, 0xb5), QColor(0x8a, 0x6d, 0x3b)};
    return colors[index % std::size(colors)];
}

} // namespace

// Texts are settled before the number test, so the text "2" is unchecked while the number 2 is
// checked. A value that doesn't convert to a number is unchecked.
bool IsChecked(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number != 0;
}

QImage StoredPicture(const QString& base64)
{
    const QByteArray data = QByteArray::fromBase64(base64.trimmed().toLatin1());
    return data.isEmpty() ? QImage() : QImage::fromData(data);
}

// Splits at semicolons outside quotes and brackets: "Sum(a; b); 'x;y'" gives "Sum(a; b)" and
// "'x;y'", with quotes and brackets kept. Brackets inside quotes aren't counted, so a lone one in
// a text doesn't upset the depth.
QStringList SplitExpressions(const QString& list)
{
    QStringList out;
    QString current;
    QChar quote;
    int depth = 0;
    for (const QChar c : list) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('<')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('>')) {
            // The depth stops at 0: a closing bracket without an opening one would otherwise make
            // it negative, and the semicolons after it would no longer split.
            depth = std::max(0, depth - 1);
        } else if (c == QLatin1Char(';') && depth == 0) {
            out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // An empty part after the last semicolon is kept, so "a;" gives two parts; a blank list gives
    // none.
    if (!current.trimmed().isEmpty() || !out.isEmpty())
        out << current.trimmed();
    return out;
}

double RichTextHeight(const ReportObject& object, const QString& html)
{
    return RichDocument(object, html).HeightMm();
}

// A point is 1/72 inch, so 10 pt is 13 pixels at 96 dpi and 100 at 720. setPixelSize takes no size
// below 1, hence the lower limit.
QFont ObjectFont(const ReportObject& o, double dpi)
{
    QFont font(o.fontName);
    font.setPixelSize(std::max(1, static_cast<int>(o.fontSize * dpi / 72.0 + 0.5)));
    font.setBold(o.bold);
    font.setItalic(o.italic);
    return font;
}

// ---- Cross tab ------------------------------------------------------------------------------

size_t CrossTabSums::IndexOf(std::vector<Key>& keys, const QVariant& value)
{
    // Keys are matched by their printed text, so values that print alike share one row or column,
    // and the first of them is kept for sorting. New keys go to the end, so an index once handed
    // out stays good for the sums.
    const QString text = FormatValue(value, QString());
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].text == text)
            return i;
    keys.push_back({value, text});
    return keys.size() - 1;
}

// Each row of sums is only as long as the highest column it has met. After A/X, A/Y and B/X, row A
// has two entries and row B one; Cells reads what lies beyond the end as not filled.
void CrossTabSums::Add(const QVariant& row, const QVariant& column, const QVariant& value)
{
    const size_t r = IndexOf(m_rows, row);
    const size_t c = IndexOf(m_columns, column);
    m_sums.resize(m_rows.size());
    m_filled.resize(m_rows.size());
    m_sums[r].resize(std::max(m_sums[r].size(), c + 1), 0.0);
    m_filled[r].resize(m_sums[r].size(), false);
    bool ok = false;
    const double number = value.toDouble(&ok);
    m_sums[r][c] += ok && std::isfinite(number) ? number : 0.0;  // a value that is no number adds nothing
    // Set even when the value was no number, so the cell then prints its sum of 0 and not a blank.
    m_filled[r][c] = true;
}

// The sums stay in order of arrival and only lists of indexes are sorted. For A/X = 2, A/Y = 3 and
// B/X = 4 the lines hold A 2 3 5, then B 4 blank 4, then the totals 6 3 9. Without data there is
// still a header and a totals row.
std::vector<PreparedItem> CrossTabSums::Cells(const ReportObject& crossTab, const QString& totalCaption) const
{
    const auto order = [](const std::vector<Key>& keys) {
        std::vector<size_t> indexes(keys.size());
        for (size_t i = 0; i < indexes.size(); ++i)
            indexes[i] = i;
        std::stable_sort(indexes.begin(), indexes.end(),
                         [&keys](size_t a, size_t b) { return LessKey(keys[a].value, keys[b].value); });
        return indexes;
    };
    const std::vector<size_t> rows = order(m_rows);
    const std::vector<size_t> columns = order(m_columns);
    const auto sum = [this](size_t r, size_t c) { return c < m_sums[r].size() ? m_sums[r][c] : 0.0; };
    const auto filled = [this](size_t r, size_t c) { return c < m_filled[r].size() && m_filled[r][c]; };
    const auto number = [&crossTab](double v) { return FormatValue(v, crossTab.format); };

    // The table as texts: rows of cells, the first column and the first row are headers.
    std::vector<QStringList> table;
    QStringList header{QString()};
    for (size_t c : columns)
        header << m_columns[c].text;
    header << totalCaption;
    table.push_back(header);
    std::vector<double> columnTotals(columns.size(), 0.0);
    double grand = 0;
    for (size_t r : rows) {
        QStringList line{m_rows[r].text};
        double rowTotal = 0;
        for (size_t i = 0; i < columns.size(); ++i) {
            const double v = sum(r, columns[i]);
            // A cell that never got a value prints blank, though it counts as 0 in the totals.
            line << (filled(r, columns[i]) ? number(v) : QString());
            rowTotal += v;
            columnTotals[i] += v;
        }
        grand += rowTotal;
        line << number(rowTotal);
        table.push_back(line);
    }
    QStringList totals{totalCaption};
    for (double v : columnTotals)
        totals << number(v);
    totals << number(grand);
    table.push_back(totals);

    // Each column as wide as its widest text, each row one line high.
    QFont font = ObjectFont(crossTab, kLayoutDpi);
    const QFontMetricsF metrics(font);
    // The font is measured in pixels of 720 dpi; 25.4 / 720, about 0.035 mm each, brings the sizes
    // back to millimetres.
    const double mmPerPixel = kMmPerInch / kLayoutDpi;
    // One width per header cell. Every line of the table has that many cells, a key, one per
    // column and a total, and the indexing here and below relies on it.
    std::vector<double> widths(header.size(), 0.0);
    for (const QStringList& line : table)
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)],
                                                      metrics.horizontalAdvance(line[c]) * mmPerPixel + 2 * kCellPadding);
    const double rowHeight = metrics.height() * mmPerPixel + 1.0;

    std::vector<PreparedItem> cells;
    cells.reserve(table.size() * widths.size());
    double top = crossTab.top;
    for (size_t r = 0; r < table.size(); ++r) {
        double left = crossTab.left;
        for (size_t c = 0; c < widths.size(); ++c) {
            PreparedItem cell;
            ReportObject& o = cell.object;
            o.type = ObjectType::Text;
            o.name = crossTab.name;
            o.left = left;
            o.top = top;
            o.width = widths[c];
            o.height = rowHeight;
            o.text = table[r][static_cast<qsizetype>(c)];
            o.fontName = crossTab.fontName;
            o.fontSize = crossTab.fontSize;
            o.bold = crossTab.bold || r == 0 || r + 1 == table.size() || c == 0 || c + 1 == widths.size();
            o.italic = crossTab.italic;
            o.hAlign = r == 0 ? HAlign::Center : (c == 0 ? HAlign::Left : HAlign::Right);
            o.vAlign = VAlign::Center;
            o.frame = true;
            o.lineWidth = crossTab.lineWidth;
            cell.columnHeader = r == 0;
            cells.push_back(std::move(cell));
            left += widths[c];
        }
        top += rowHeight;
    }
    return cells;
}

// ---- Drawing --------------------------------------------------------------------------------

void DrawRichText(QPainter& painter, const QRectF& rect, const ReportObject& object, double dpi)
{
    // Lays the text out again at 720 dpi, as RichTextHeight does, and shrinks the painter, for 96
    // dpi by 96 / 720 = 0.133. Lines therefore break at the same places on every device.
    RichDocument rich(object, object.text);
    const double scale = dpi / kLayoutDpi;
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    // The clip rectangle is in document dots, so the device size is divided by the scale the
    // painter applies.
    rich.Document().drawContents(&painter, QRectF(0, 0, rect.width() / scale, rect.height() / scale));
    painter.restore();
}

void DrawCheckBox(QPainter& painter, const QRectF& rect, const PreparedItem& item, double dpi)
{
    const ReportObject& o = item.object;
    const double side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, o.lineWidth * dpi / kMmPerInch));
    painter.setPen(pen);
    // This also matters for the tick, an open path that drawPath would fill if a brush were set.
    painter.setBrush(Qt::NoBrush);
    if (o.frame)
        painter.drawRect(box);
    if (!item.checked)
        return;
    const QRectF mark = box.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
    pen.setWidthF(std::max(1.0, side * 0.12));
    painter.setPen(pen);
    if (o.checkedSymbol == CheckSymbol::Cross) {
        painter.drawLine(mark.topLeft(), mark.bottomRight());
        painter.drawLine(mark.topRight(), mark.bottomLeft());
        return;
    }
    QPainterPath tick;
    tick.moveTo(mark.left(), mark.top() + mark.height() * 0.55);
    tick.lineTo(mark.left() + mark.width() * 0.4, mark.bottom());
    tick.lineTo(mark.right(), mark.top());
    painter.drawPath(tick);
}

void DrawGradient(QPainter& painter, const QRectF& rect, const ReportObject& object)
{
    // From the middle of the first pixel to the middle of the last: the edges take the two
    // colours themselves.
    const bool horizontal = object.direction == GradientDirection::Horizontal;
    const QPointF from = horizontal ? QPointF(rect.left() + 0.5, rect.top()) : QPointF(rect.left(), rect.top() + 0.5);
    const QPointF to = horizontal ? QPointF(rect.right() - 0.5, rect.top()) : QPointF(rect.left(), rect.bottom() - 0.5);
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, QColor(object.startColor));
    gradient.setColorAt(1, QColor(object.endColor));
    painter.fillRect(rect, gradient);
}

// Builds the chart in a scene of its own, renders it once and drops it with the scene. A pie uses
// the first series only, bars and lines use all of them. Without categories or series a bar or
// line chart has no axes, but its title is still drawn.
void DrawChart(QPainter& painter, const QRectF& rect, const PreparedItem& item, double dpi)
{
    // The chart is laid out in device pixels of the object's rectangle, its fonts in pixels
    // of the device, so it looks alike on the screen, on paper and in every file.
    const ReportObject& o = item.object;
    if (rect.width() < 1 || rect.height() < 1)
        return;
    const double k = dpi / kMmPerInch;
    const QFont font = ObjectFont(o, dpi);
    QFont titleFont = font;
    titleFont.setBold(true);

    QGraphicsScene scene;
    auto* chart = new QChart;  // the scene owns it
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setDropShadowEnabled(false);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // 2 mm in pixels: at 96 dpi `k` is 3.78 and the margin 8.
    const int margin = static_cast<int>(std::lround(2 * k));
    chart->setMargins(QMargins(margin, margin, margin, margin));
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(Qt::black);
    chart->setTitle(o.title);

    const QStringList names = SplitExpressions(o.seriesNames);
    const auto seriesName = [&names](size_t s) {
        const auto index = static_cast<qsizetype>(s);
        return index < names.size() ? names[index] : QString::number(s + 1);
    };
    const auto count = static_cast<size_t>(item.categories.size());
    if (o.chartType == ChartType::Pie) {
        auto* pie = new QPieSeries;
        if (!item.series.empty())
            for (size_t i = 0; i < count && i < item.series.front().size(); ++i) {
                QPieSlice* slice = pie->append(item.categories[static_cast<qsizetype>(i)],
                                               std::max(0.0, item.series.front()[i]));
                slice->setColor(SeriesColor(i));
                slice->setBorderColor(Qt::white);
            }
        pie->setPieSize(0.9);
        chart->addSeries(pie);
    } else if (count > 0 && !item.series.empty()) {
        // The value axis from 0 (or the least value below it) to the greatest value.
        double top = 0;
        double bottom = 0;
        for (const std::vector<double>& values : item.series)
            for (double v : values) {
                top = std::max(top, v);
                bottom = std::min(bottom, v);
            }
        // Both limits started at 0, so 5 and 12 give a range of 0 to 12, and -3 and 4 give -3 to
        // 4. They are equal only when no value lies above or below 0; the axis then runs from 0 to
        // 1, as it needs some length.
        if (top == bottom)
            top = bottom + 1;
        auto* categories = new QBarCategoryAxis;
        categories->append(item.categories);
        auto* values = new QValueAxis;
        values->setRange(bottom, top);
        values->applyNiceNumbers();  // round ticks; the axis still starts at 0 or below
        values->setLabelFormat(QStringLiteral("%g"));
        for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(categories), static_cast<QAbstractAxis*>(values)}) {
            axis->setLabelsFont(font);
            axis->setLabelsColor(Qt::black);
            axis->setLinePenColor(Qt::black);
            axis->setGridLineVisible(false);
            axis->setTruncateLabels(false);
        }
        chart->addAxis(categories, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
        if (o.chartType == ChartType::Bar) {
            auto* bars = new QBarSeries;
            bars->setBarWidth(0.7);
            for (size_t s = 0; s < item.series.size(); ++s) {
                auto* set = new QBarSet(seriesName(s));
                // Each set gets one value per category, with 0 where the series is shorter; a line
                // in the other branch just ends there.
                for (size_t i = 0; i < count; ++i)
                    *set << (i < item.series[s].size() ? item.series[s][i] : 0.0);
                // Bars of one colour, edges included.
                set->setColor(SeriesColor(s));
                set->setBorderColor(SeriesColor(s));
                bars->append(set);
            }
            // A series can be attached to an axis only when both are already in the same chart, so
            // addSeries comes first.
            chart->addSeries(bars);
            bars->attachAxis(categories);
            bars->attachAxis(values);
        } else {
            for (size_t s = 0; s < item.series.size(); ++s) {
                auto* line = new QLineSeries;
                line->setName(seriesName(s));
                // The bar category axis has category i at x = i, so the index serves as the x
                // value.
                for (size_t i = 0; i < count && i < item.series[s].size(); ++i)
                    line->append(static_cast<double>(i), item.series[s][i]);
                QPen pen(SeriesColor(s));
                pen.setWidthF(std::max(1.0, 0.5 * k));
                line->setPen(pen);
                chart->addSeries(line);
                line->attachAxis(categories);
                line->attachAxis(values);
            }
        }
    }
    QLegend* legend = chart->legend();
    legend->setVisible(o.legend);
    legend->setAlignment(Qt::AlignRight);
    legend->setFont(font);
    legend->setLabelColor(Qt::black);
    legend->setBackgroundVisible(false);

    // The scene area has the size of the target rectangle, so render doesn't stretch the chart and
    // only moves it to its place on the page.
    const QRectF area(QPointF(0, 0), rect.size());
    chart->setGeometry(area);
    scene.setSceneRect(area);
    scene.render(&painter, rect, area, Qt::IgnoreAspectRatio);
}

} // namespace tarvik::report

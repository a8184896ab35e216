#include "platform/report/ReportObjects.h"

#include "platform/report/Values.h"

#include <QAbstractTextDocumentLayout>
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
    QImage m_device;
    QTextDocument m_document;
};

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
            depth = std::max(0, depth - 1);
        } else if (c == QLatin1Char(';') && depth == 0) {
            out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty() || !out.isEmpty())
        out << current.trimmed();
    return out;
}

double RichTextHeight(const ReportObject& object, const QString& html)
{
    return RichDocument(object, html).HeightMm();
}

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
    const QString text = FormatValue(value, QString());
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].text == text)
            return i;
    keys.push_back({value, text});
    return keys.size() - 1;
}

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
    m_filled[r][c] = true;
}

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
    const double mmPerPixel = kMmPerInch / kLayoutDpi;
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
    RichDocument rich(object, object.text);
    const double scale = dpi / kLayoutDpi;
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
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

void DrawChart(QPainter& painter, const QRectF& rect, const PreparedItem& item, double dpi)
{
    const ReportObject& o = item.object;
    const double k = dpi / kMmPerInch;
    const QFont font = ObjectFont(o, dpi);
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    QRectF area = rect.adjusted(2 * k, 2 * k, -2 * k, -2 * k);
    if (!o.title.isEmpty()) {
        QFont titleFont = font;
        titleFont.setBold(true);
        painter.setFont(titleFont);
        const double h = QFontMetricsF(titleFont, painter.device()).height();
        painter.drawText(QRectF(area.left(), area.top(), area.width(), h), Qt::AlignCenter, o.title);
        painter.setFont(font);
        area.setTop(area.top() + h + k);
    }
    const QStringList names = SplitExpressions(o.seriesNames);
    const bool pie = o.chartType == ChartType::Pie;
    const size_t legendEntries = pie ? static_cast<size_t>(item.categories.size()) : item.series.size();
    if (o.legend && legendEntries > 0) {
        double width = 0;
        QStringList labels;
        for (size_t i = 0; i < legendEntries; ++i) {
            const auto index = static_cast<qsizetype>(i);
            labels << (pie ? item.categories[index] : (index < names.size() ? names[index] : QString::number(i + 1)));
            width = std::max(width, metrics.horizontalAdvance(labels.back()));
        }
        const double square = metrics.height() * 0.7;
        const double legendWidth = width + square + 3 * k;
        double y = area.top();
        for (qsizetype i = 0; i < labels.size(); ++i, y += metrics.height()) {
            const QRectF swatch(area.right() - legendWidth, y + (metrics.height() - square) / 2, square, square);
            painter.fillRect(swatch, SeriesColor(static_cast<size_t>(i)));
            painter.drawText(QRectF(swatch.right() + k, y, width + k, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             labels[i]);
        }
        area.setRight(area.right() - legendWidth - 2 * k);
    }
    if (item.categories.isEmpty() || item.series.empty() || area.width() <= 0 || area.height() <= 0)
        return;
    const auto count = static_cast<size_t>(item.categories.size());

    if (pie) {
        double total = 0;
        for (double v : item.series.front())
            total += std::max(0.0, v);
        if (total <= 0)
            return;
        const double side = std::min(area.width(), area.height());
        const QRectF circle(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        double start = 90 * 16;
        painter.setPen(QPen(Qt::white, 1));
        for (size_t i = 0; i < count; ++i) {
            const double span = -std::max(0.0, item.series.front()[i]) / total * 360 * 16;
            painter.setBrush(SeriesColor(i));
            painter.drawPie(circle, static_cast<int>(std::lround(start)), static_cast<int>(std::lround(span)));
            start += span;
        }
        return;
    }

    // Axes: the value axis from 0 (or the least value below it) to the greatest value.
    double top = 0;
    double bottom = 0;
    for (const std::vector<double>& values : item.series)
        for (double v : values) {
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
    if (top == bottom)
        top = bottom + 1;
    const double labelHeight = metrics.height();
    const QRectF plot(area.left(), area.top(), area.width(), area.height() - labelHeight);
    const auto yOf = [&](double v) { return plot.bottom() - (v - bottom) / (top - bottom) * plot.height(); };
    const double slot = plot.width() / static_cast<double>(count);
    for (size_t i = 0; i < count; ++i)
        painter.drawText(QRectF(plot.left() + slot * static_cast<double>(i), plot.bottom(), slot, labelHeight),
                         Qt::AlignCenter, item.categories[static_cast<qsizetype>(i)]);
    const double series = static_cast<double>(item.series.size());
    for (size_t s = 0; s < item.series.size(); ++s) {
        const std::vector<double>& values = item.series[s];
        if (o.chartType == ChartType::Bar) {
            const double barWidth = slot * 0.7 / series;
            for (size_t i = 0; i < count && i < values.size(); ++i) {
                const double x = plot.left() + slot * (static_cast<double>(i) + 0.15) + barWidth * static_cast<double>(s);
                // On whole device pixels: bars have sharp edges of their own colour.
                const double y0 = std::round(yOf(0));
                const double y1 = std::round(yOf(values[i]));
                painter.fillRect(QRectF(QPointF(std::round(x), std::min(y0, y1)),
                                        QPointF(std::round(x + barWidth), std::max(y0, y1))),
                                 SeriesColor(s));
            }
            continue;
        }
        QPolygonF line;
        for (size_t i = 0; i < count && i < values.size(); ++i)
            line << QPointF(plot.left() + slot * (static_cast<double>(i) + 0.5), yOf(values[i]));
        QPen pen(SeriesColor(s));
        pen.setWidthF(std::max(1.0, 0.5 * k));
        painter.setPen(pen);
        painter.drawPolyline(line);
        painter.setPen(Qt::black);
    }
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
}

} // namespace tarvik::report

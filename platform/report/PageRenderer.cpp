/*
 * Turns a prepared page's items into QPainter calls, converting millimetres to device pixels with
 * a single factor. Items are drawn in their stored order, so a later one covers an earlier one.
 * Plain unframed texts take a short path that shares one font and pen between neighbours, while
 * other items are drawn between save and restore so that their pen, brush or font does not leak.
 * The page layout is worked out separately, for callers to set on the device before a page is
 * drawn.
 */
#include "platform/report/PageRenderer.h"

#include "platform/report/Barcode.h"
#include "platform/report/ReportObjects.h"

#include <QPainter>

namespace tarvik::report {

namespace {

// Without word wrap the single-line flag applies, under which Qt draws line breaks as spaces.
int Alignment(const ReportObject& o)
{
    int flags = o.hAlign == HAlign::Left ? Qt::AlignLeft : (o.hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight);
    flags |= o.vAlign == VAlign::Top ? Qt::AlignTop : (o.vAlign == VAlign::Center ? Qt::AlignVCenter : Qt::AlignBottom);
    return flags | (o.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

} // namespace

void RenderPage(QPainter& painter, const PreparedPage& page, double dpi, const QString& highlight)
{
    // At 254 dpi k is 10, so an object 50 mm from the left starts at x = 500.
    const double k = dpi / 25.4;  // device pixels per millimetre
    const auto rectOf = [k](const ReportObject& o) { return QRectF(o.left * k, o.top * k, o.width * k, o.height * k); };
    const auto pen = [k](double widthMm) {
        QPen p(Qt::black);
        // Keeps thin lines visible: at 96 dpi k is about 3.78, so a 0.1 mm line would be 0.38
        // pixels wide and gets 1 instead.
        p.setWidthF(std::max(1.0, widthMm * k));
        return p;
    };
    // Consecutive texts mostly share their font: it is made and set once for them.
    const ReportObject* fontOf = nullptr;
    const auto sameFont = [](const ReportObject& a, const ReportObject& b) {
        return a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic && a.fontName == b.fontName;
    };
    for (const PreparedItem& item : page.items) {
        const ReportObject& o = item.object;
        const QRectF rect = rectOf(o);
        // The empty highlight is tested first because every string contains the empty string.
        const bool plainText = o.type == ObjectType::Text && item.lines.empty() && !o.frame &&
                               (highlight.isEmpty() || !o.text.contains(highlight, Qt::CaseInsensitive));
        if (plainText) {
            if (!fontOf || !sameFont(*fontOf, o)) {
                painter.setFont(ObjectFont(o, dpi));
                painter.setPen(Qt::black);
                // Points into page.items, which does not change during the loop.
                fontOf = &o;
            }
            painter.drawText(rect, Alignment(o), o.text);
            continue;
        }
        fontOf = nullptr;  // the state below is restored to what it was before the texts
        painter.save();
        switch (o.type) {
        case ObjectType::Text:
            // Filled before the text is drawn, so the yellow lies behind the letters.
            if (!highlight.isEmpty() && o.text.contains(highlight, Qt::CaseInsensitive))
                painter.fillRect(rect, QColor(255, 255, 0, 128));
            painter.setFont(ObjectFont(o, dpi));
            painter.setPen(Qt::black);
            if (item.lines.empty()) {
                painter.drawText(rect, Alignment(o), o.text);
                break;
            }
            // With k = 10, a line with top 5 and height 4 gets a box 50 pixels below the object's
            // top and 40 high. Only the horizontal alignment is kept, since line.top already
            // places the line vertically, and an overlong line runs past its box instead of being
            // wrapped or cut.
            for (const PreparedLine& line : item.lines)
                painter.drawText(QRectF(rect.left(), rect.top() + line.top * k, rect.width(), line.height * k),
                                 (Alignment(o) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine
                                     | Qt::TextDontClip,
                                 line.text);
            break;
        case ObjectType::Picture:
        case ObjectType::OLE:
            if (!item.picture.isNull()) {
                // Fits without distortion: a 200 by 100 picture in a 300 by 300 rectangle becomes
                // 300 by 150, with 75 pixels free above and below.
                const QSizeF size = QSizeF(item.picture.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size),
                                  item.picture);
            }
            break;
        case ObjectType::Barcode:
            // A name that matches no barcode type draws nothing.
            if (const auto type = BarcodeTypeFromName(o.barcodeType))
                DrawBarcode(painter, rect, *type, o.text, o.showText, ObjectFont(o, dpi));
            break;
        case ObjectType::Line:
            painter.setPen(pen(o.lineWidth));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case ObjectType::Frame:
            painter.setPen(pen(o.lineWidth));
            painter.drawRect(rect);
            break;
        case ObjectType::RichText:
            DrawRichText(painter, rect, o, dpi);
            break;
        case ObjectType::CheckBox:
            DrawCheckBox(painter, rect, item, dpi);
            break;
        case ObjectType::Gradient:
            DrawGradient(painter, rect, o);
            break;
        case ObjectType::Chart:
            DrawChart(painter, rect, item, dpi);
            break;
        case ObjectType::CrossTab:  // prepared as its cells
            break;
        }
        const bool framed = o.type == ObjectType::Text || o.type == ObjectType::Picture || o.type == ObjectType::OLE
                            || o.type == ObjectType::RichText || o.type == ObjectType::Chart;
        // Drawn last so that the content cannot cover the frame.
        if (o.frame && framed) {
            painter.setPen(pen(o.lineWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        painter.restore();
    }
}

// QPageSize is given in portrait and the orientation turns it: a 297 by 210 page becomes 210 by
// 297 plus Landscape. The orientation follows from the measurements, not from page.landscape, and
// a square page counts as portrait.
QPageLayout PageLayoutOf(const PreparedPage& page)
{
    const QSizeF portrait(std::min(page.width, page.height), std::max(page.width, page.height));
    const bool landscape = page.width > page.height;
    return QPageLayout(QPageSize(landscape ? portrait : QSizeF(page.width, page.height), QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace tarvik::report

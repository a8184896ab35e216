/*
 * Turns a text into a barcode and paints it into a rectangle. Drawing branches on the type: linear
 * types are encoded by libzint into vector shapes that are scaled to the rectangle, while QR types
 * are encoded by libqrencode into a grid of modules painted as small rectangles. A table ties each
 * type to its stored identifier and its display name, and the lookup by name searches that table.
 */
#include "platform/report/Barcode.h"

#include "platform/report/ReportTexts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <memory>
#include <qrencode.h>
#include <zint.h>

namespace tarvik::report {

namespace {

// EAN-13 and EAN-8 share one libzint symbology, which picks the variant from the number of digits.
// QR types give 0 and take the other drawing path.
int ZintSymbology(BarcodeType type)
{
    switch (type) {
    case BarcodeType::bcCode39: return BARCODE_CODE39;
    case BarcodeType::bcCode128: return BARCODE_CODE128;
    case BarcodeType::bcEAN13:
    case BarcodeType::bcEAN8: return BARCODE_EANX;
    case BarcodeType::bcUPCA: return BARCODE_UPCA;
    case BarcodeType::bcUPCE: return BARCODE_UPCE;
    case BarcodeType::bcInterleaved2of5: return BARCODE_C25INTER;
    default: return 0;
    }
}

struct QRcodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
struct QRinputDeleter {
    void operator()(QRinput* input) const { QRinput_free(input); }
};
struct ZintDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// Encodes all the data as one segment in the given mode. The result is null when the data is empty
// or does not fit the mode, such as a letter in numeric mode or a lower-case letter in
// alphanumeric mode; EncodeQRCode turns null into an all-light symbol.
std::unique_ptr<QRcode, QRcodeDeleter> EncodeInMode(QRencodeMode mode, const QByteArray& data)
{
    // Version 0 lets the library choose the smallest symbol that holds the data.
    std::unique_ptr<QRinput, QRinputDeleter> input(QRinput_new2(0, QR_ECLEVEL_L));
    if (!input || data.isEmpty()
        || QRinput_append(input.get(), mode, static_cast<int>(data.size()),
                          reinterpret_cast<const unsigned char*>(data.constData())) != 0)
        return nullptr;
    return std::unique_ptr<QRcode, QRcodeDeleter>(QRcode_encodeInput(input.get()));
}

void DrawLinear(QPainter& painter, const QRectF& rect, BarcodeType type, const QString& text, bool showText,
                const QFont& font)
{
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    symbol->symbology = ZintSymbology(type);
    // Has to match the UTF-8 bytes passed to the encoder below.
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText ? 1 : 0;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray data = text.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), static_cast<int>(data.size()), 0);
    painter.save();
    // Codes below ZINT_ERROR are warnings, and their symbol is still drawn. The size checks also
    // protect the divisions that follow.
    if (result >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        painter.setPen(Qt::red);
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap,
                         Text(QStringLiteral("ReportBarcodeError"), QStringLiteral("Barcode error: %1"))
                             .arg(QString::fromLatin1(symbol->errtxt)));
        painter.restore();
        return;
    }
    // The two axes scale independently: a symbol 200 units wide in a rectangle 400 wide gets sx =
    // 2, whatever its height.
    const double sx = rect.width() / symbol->vector->width;
    const double sy = rect.height() / symbol->vector->height;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        painter.drawRect(QRectF(rect.left() + r->x * sx, rect.top() + r->y * sy, r->width * sx, r->height * sy));
    painter.setPen(Qt::black);
    for (const zint_vector_string* s = symbol->vector->strings; s; s = s->next) {
        QFont f = font;
        // Qt needs a pixel size above zero, so very flat rectangles are held at 1.
        f.setPixelSize(std::max(1, static_cast<int>(s->fsize * sy)));
        painter.setFont(f);
        const QString str = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        // Measured with the scaled font, because the alignment below depends on the drawn width.
        // For an anchor at 100 and a text 40 wide, centred text (0) starts at 80, right-aligned
        // text (2) at 60, and other values start at the anchor.
        const double w = QFontMetricsF(f).horizontalAdvance(str);
        double x = rect.left() + s->x * sx;
        if (s->halign == 0)
            x -= w / 2;
        else if (s->halign == 2)
            x -= w;
        // With a point, drawText takes y as the baseline, not as the top of the text.
        painter.drawText(QPointF(x, rect.top() + s->y * sy), str);
    }
    painter.restore();
}

} // namespace

const std::vector<BarcodeTypeInfo>& BarcodeTypes()
{
    static const std::vector<BarcodeTypeInfo> types = {
        {BarcodeType::bcCode39, QStringLiteral("bcCode39"), QStringLiteral("Code 39")},
        {BarcodeType::bcCode128, QStringLiteral("bcCode128"), QStringLiteral("Code 128")},
        {BarcodeType::bcEAN13, QStringLiteral("bcEAN13"), QStringLiteral("EAN-13")},
        {BarcodeType::bcEAN8, QStringLiteral("bcEAN8"), QStringLiteral("EAN-8")},
        {BarcodeType::bcUPCA, QStringLiteral("bcUPCA"), QStringLiteral("UPC-A")},
        {BarcodeType::bcUPCE, QStringLiteral("bcUPCE"), QStringLiteral("UPC-E")},
        {BarcodeType::bcInterleaved2of5, QStringLiteral("bcInterleaved2of5"), QStringLiteral("Interleaved 2 of 5")},
        {BarcodeType::bcQRCode_Auto, QStringLiteral("bcQRCode_Auto"), QStringLiteral("QRCode(Encoding Auto)")},
        {BarcodeType::bcQRCode_Numeric, QStringLiteral("bcQRCode_Numeric"), QStringLiteral("QRCode(Encoding Numeric)")},
        {BarcodeType::bcQRCode_Alphanumeric, QStringLiteral("bcQRCode_Alphanumeric"),
         QStringLiteral("QRCode(Encoding Alphanumeric)")},
        {BarcodeType::bcQRCode_ISO_8859_1, QStringLiteral("bcQRCode_ISO_8859_1"),
         QStringLiteral("QRCode(Encoding ISO-8859-1)")},
        {BarcodeType::bcQRCode_UTF8_without_BOM, QStringLiteral("bcQRCode_UTF8_without_BOM"),
         QStringLiteral("QRCode(Encoding UTF-8 without BOM)")},
        {BarcodeType::bcQRCode_UTF8_with_BOM, QStringLiteral("bcQRCode_UTF8_with_BOM"),
         QStringLiteral("QRCode(Encoding UTF-8 with BOM)")},
    };
    return types;
}

// Ignores case; an unknown identifier gives nullopt, so the caller has to choose a fallback.
std::optional<BarcodeType> BarcodeTypeFromName(const QString& identifier)
{
    for (const auto& info : BarcodeTypes())
        if (info.identifier.compare(identifier, Qt::CaseInsensitive) == 0)
            return info.type;
    return std::nullopt;
}

// Relies on the QR ordinals being contiguous from 23 to 28. A further QR type needs this range
// widened and a case in EncodeQRCode, or it would be drawn as a linear one.
bool IsQRCode(BarcodeType type) { return static_cast<int>(type) >= 23 && static_cast<int>(type) <= 28; }

QRSymbol EncodeQRCode(BarcodeType type, const QString& text)
{
    std::unique_ptr<QRcode, QRcodeDeleter> code;
    switch (type) {
    case BarcodeType::bcQRCode_Auto: {
        const QByteArray data = text.toUtf8();
        if (!data.isEmpty())
            code.reset(QRcode_encodeString(data.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
        break;
    }
    case BarcodeType::bcQRCode_Numeric: code = EncodeInMode(QR_MODE_NUM, text.toLatin1()); break;
    case BarcodeType::bcQRCode_Alphanumeric: code = EncodeInMode(QR_MODE_AN, text.toLatin1()); break;
    case BarcodeType::bcQRCode_ISO_8859_1: code = EncodeInMode(QR_MODE_8, text.toLatin1()); break;
    case BarcodeType::bcQRCode_UTF8_without_BOM: code = EncodeInMode(QR_MODE_8, text.toUtf8()); break;
    case BarcodeType::bcQRCode_UTF8_with_BOM:
        // The three bytes are the UTF-8 byte order mark. They make the data non-empty, so even an
        // empty text gives a real symbol here.
        code = EncodeInMode(QR_MODE_8, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
        break;
    default: break;
    }
    QRSymbol symbol;
    const int modules = code ? code->width : 0;
    // One light module is added on each side: 21 modules give size 23 and 529 entries, and the
    // first module lands at index 24. Without a code the size is 2 and all four entries stay
    // light.
    symbol.size = modules + 2;
    symbol.dark.assign(static_cast<size_t>(symbol.size * symbol.size), false);
    for (int r = 0; r < modules; ++r)
        for (int c = 0; c < modules; ++c)
            symbol.dark[static_cast<size_t>((r + 1) * symbol.size + c + 1)] = (code->data[r * modules + c] & 1) != 0;
    return symbol;
}

void DrawBarcode(QPainter& painter, const QRectF& rect, BarcodeType type, const QString& text, bool showText,
                 const QFont& font)
{
    if (!IsQRCode(type)) {
        DrawLinear(painter, rect, type, text, showText, font);
        return;
    }
    const QRSymbol symbol = EncodeQRCode(type, text);
    painter.save();
    // Paints the light modules and the quiet zone, so only dark modules are drawn afterwards. Data
    // that could not be encoded leaves a plain white rectangle without a message.
    painter.fillRect(rect, Qt::white);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The size is at least 2, so this cannot divide by zero. A rectangle 230 wide and a symbol of
    // size 23 give modules 10 wide.
    const double mw = rect.width() / symbol.size;
    const double mh = rect.height() / symbol.size;
    for (int r = 0; r < symbol.size; ++r)
        for (int c = 0; c < symbol.size; ++c)
            if (symbol.IsDark(r, c))
                painter.drawRect(QRectF(rect.left() + c * mw, rect.top() + r * mh, mw, mh));
    painter.restore();
}

} // namespace tarvik::report

#pragma once
// Barcode symbols of the barcode object: linear symbologies drawn through libzint and six
// QR-code types drawn through libqrencode. Templates store a type by its identifier.

#include <QFont>
#include <QString>
#include <optional>
#include <vector>

class QPainter;
class QRectF;

namespace tarvik::report {

enum class BarcodeType : int {
    bcCode39 = 0,
    bcCode128 = 1,
    bcEAN13 = 2,
    bcEAN8 = 3,
    bcUPCA = 4,
    bcUPCE = 5,
    bcInterleaved2of5 = 6,
    // The QR types follow the linear ones; the encoder mode is the ordinal minus 23.
    bcQRCode_Auto = 23,
    bcQRCode_Numeric = 24,
    bcQRCode_Alphanumeric = 25,
    bcQRCode_ISO_8859_1 = 26,
    bcQRCode_UTF8_without_BOM = 27,
    bcQRCode_UTF8_with_BOM = 28,
};

struct BarcodeTypeInfo {
    BarcodeType type;
    QString identifier;   // as stored in templates
    QString displayName;  // as the designer lists it
};

const std::vector<BarcodeTypeInfo>& BarcodeTypes();
std::optional<BarcodeType> BarcodeTypeFromName(const QString& identifier);
bool IsQRCode(BarcodeType type);

// A QR symbol as modules, quiet zone of one module included; data that the type's mode
// cannot encode gives a symbol of its quiet zone only (all light).
struct QRSymbol {
    int size = 2;
    std::vector<bool> dark;  // row by row, size × size
    bool IsDark(int row, int column) const { return dark[static_cast<size_t>(row * size + column)]; }
};
QRSymbol EncodeQRCode(BarcodeType type, const QString& text);

// Draws the symbol over the rectangle (QR: stretched over it, on white). A linear symbol
// that cannot hold the data draws the encoder's message instead.
void DrawBarcode(QPainter& painter, const QRectF& rect, BarcodeType type, const QString& text, bool showText,
                 const QFont& font);

} // namespace tarvik::report

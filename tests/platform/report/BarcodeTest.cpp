/*
 * Draws barcodes into images and reads them back with a decoder, so that the bytes a scanner would
 * see are compared instead of pixels. The parameterised QR and linear tests share one drawing
 * helper and differ in how they state the expected content. Other tests look straight at the
 * encoded module matrix, at the type list, or at a whole report that is loaded, prepared and
 * rendered. Data a type cannot hold is covered too: QR types draw plain white, while the linear
 * EAN-13 case draws a red message.
 */
#include "ReportTestSupport.h"

#include "platform/report/Barcode.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvik::report {
namespace barcode_test {
namespace {

using test::DecodeSymbols;

// Leaves a 20 pixel white margin on each side of the symbol: the default 300 x 300 area gives a
// 340 x 340 image. The symbol's own quiet zone is narrow, so the decoder relies on this extra
// white.
QImage Draw(BarcodeType type, const QString& text, QSize size = QSize(300, 300))
{
    QImage image(size + QSize(40, 40), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawBarcode(painter, QRectF(QPointF(20, 20), QSizeF(size)), type, text, true, QFont(QStringLiteral("Sans")));
    painter.end();
    return image;
}

struct QrCase {
    BarcodeType type;
    const char* text;      // UTF-8
    QByteArray bytes;      // what the symbol holds
};

class QrModes : public ::testing::TestWithParam<QrCase> {};

TEST_P(QrModes, SymbolDecodesBackToItsBytes)
{
    const QImage image = Draw(GetParam().type, QString::fromUtf8(GetParam().text));
    const QStringList symbols = DecodeSymbols(image);
    ASSERT_EQ(symbols.size(), 1) << GetParam().text;
    // The decoded string carries one byte per character, so toLatin1 restores the raw bytes; 数量
    // with its BOM comes back as 3 + 6 = 9 of them. Hex keeps a failure message readable.
    EXPECT_EQ(symbols[0].toLatin1().toHex().toStdString(), GetParam().bytes.toHex().toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    SixTypes, QrModes,
    ::testing::Values(QrCase{BarcodeType::bcQRCode_Auto, "24680", "24680"},
                      QrCase{BarcodeType::bcQRCode_Auto, "P-001 物料", QByteArray("P-001 ") + QString::fromUtf8("物料").toUtf8()},
                      QrCase{BarcodeType::bcQRCode_Numeric, "24680", "24680"},
                      QrCase{BarcodeType::bcQRCode_Alphanumeric, "AB-12 $%", "AB-12 $%"},
                      QrCase{BarcodeType::bcQRCode_ISO_8859_1, "Café", QByteArray("Caf\xE9")},
                      QrCase{BarcodeType::bcQRCode_UTF8_without_BOM, "Café 数量", QString::fromUtf8("Café 数量").toUtf8()},
                      QrCase{BarcodeType::bcQRCode_UTF8_with_BOM, "数量",
                             QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("数量").toUtf8()}));

TEST(QrCode, DataTheModeCannotHoldGivesAWhiteBox)
{
    for (const auto& [type, text] : std::vector<std::pair<BarcodeType, const char*>>{
             {BarcodeType::bcQRCode_Numeric, "ABC"}, {BarcodeType::bcQRCode_Alphanumeric, "abc"},
             {BarcodeType::bcQRCode_Auto, ""}}) {
        const QRSymbol symbol = EncodeQRCode(type, QLatin1String(text));
        // The size counts a quiet module on both sides, so 2 means that no data modules lie
        // between them.
        EXPECT_EQ(symbol.size, 2) << text;
        const QImage image = Draw(type, QLatin1String(text));
        EXPECT_TRUE(DecodeSymbols(image).isEmpty());
        QImage white(image.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        // Comparing the whole image also rules out a frame or an error text, which an empty
        // decoder result would let through.
        EXPECT_EQ(image, white) << text;
    }
}

TEST(QrCode, QuietZoneIsOneModuleOnEverySide)
{
    const QRSymbol symbol = EncodeQRCode(BarcodeType::bcQRCode_Numeric, QStringLiteral("24680"));
    ASSERT_EQ(symbol.size, 23);  // version 1: 21 modules and the quiet zone
    for (int i = 0; i < symbol.size; ++i) {
        EXPECT_FALSE(symbol.IsDark(0, i));
        EXPECT_FALSE(symbol.IsDark(i, 0));
        EXPECT_FALSE(symbol.IsDark(22, i));
        EXPECT_FALSE(symbol.IsDark(i, 22));
    }
    // Index 0 is the quiet zone, so the symbol proper starts at (1, 1) and ends at (21, 21).
    EXPECT_TRUE(symbol.IsDark(1, 1));  // finder pattern corner
}

TEST(QrCode, TypesKeepTheirOrdinalsAndDisplayNames)
{
    // A type inserted ahead of the QR types, or between them, would shift these numbers.
    EXPECT_EQ(static_cast<int>(*BarcodeTypeFromName(QStringLiteral("bcQRCode_Auto"))), 23);
    EXPECT_EQ(static_cast<int>(*BarcodeTypeFromName(QStringLiteral("bcQRCode_UTF8_with_BOM"))), 28);
    EXPECT_EQ(BarcodeTypes().back().displayName, QStringLiteral("QRCode(Encoding UTF-8 with BOM)"));
}

TEST(QrCode, ViewIsSquareAndKeepsItsAlignedEdge)
{
    QTemporaryDir dir;
    test::WriteText(dir.filePath(QStringLiteral("Qr.fr3")), R"(<TarvikReport version="1">
  <Page leftMargin="10" topMargin="10"/>
  <Band type="ReportTitle" height="70">
    <Barcode left="0" width="80" height="30" barcodeType="bcQRCode_Auto">[Code]</Barcode>
    <Barcode left="0" width="80" height="30" barcodeType="bcQRCode_Auto" hAlign="right">[Code]</Barcode>
    <Barcode left="0" top="35" width="80" height="30" barcodeType="bcQRCode_Auto" hAlign="center">[Code]</Barcode>
  </Band>
</TarvikReport>)");
    Report report;
    report.LoadFromFile(dir.filePath(QStringLiteral("Qr.fr3")));
    report.OnGetValue = [](const QString&, QVariant& v) { v = QStringLiteral("P-0001"); };
    const auto prepared = report.PrepareReport();
    ASSERT_TRUE(prepared);
    const auto& items = prepared->pages[0].items;
    // The 80 mm wide box shrinks to its 30 mm height. With the 10 mm page margin, the left edge is
    // 10 for the left-aligned symbol, 10 + 80 - 30 = 60 for the right one and 10 + (80 - 30) / 2 =
    // 35 for the centred one.
    EXPECT_DOUBLE_EQ(items[0].object.width, 30.0);
    EXPECT_DOUBLE_EQ(items[0].object.left, 10.0);
    EXPECT_DOUBLE_EQ(items[1].object.left, 60.0);
    EXPECT_DOUBLE_EQ(items[2].object.left, 35.0);
    EXPECT_EQ(items[0].object.text, QStringLiteral("P-0001"));

    QImage page(static_cast<int>(210 / 25.4 * 200), static_cast<int>(100 / 25.4 * 200), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    RenderPage(painter, prepared->pages[0], 200);
    painter.end();
    // The 45 mm crop holds just the first symbol, which spans 10 to 40 mm both ways; the second
    // starts at x = 60 and the third at y = 45.
    EXPECT_EQ(DecodeSymbols(page.copy(0, 0, static_cast<int>(45 / 25.4 * 200), static_cast<int>(45 / 25.4 * 200))),
              QStringList{QStringLiteral("P-0001")});
}

struct LinearCase {
    BarcodeType type;
    const char* text;
    // Differs from the text where the symbology appends a check digit: for 9638507 the weighted
    // sum is 86, so 4 is added to reach 90.
    const char* decoded;
};

class LinearSymbols : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearSymbols, DecodeBackThroughZbar)
{
    const QImage image = Draw(GetParam().type, QLatin1String(GetParam().text), QSize(600, 200));
    EXPECT_EQ(DecodeSymbols(image), QStringList{QLatin1String(GetParam().decoded)});
}

INSTANTIATE_TEST_SUITE_P(Symbologies, LinearSymbols,
                         ::testing::Values(LinearCase{BarcodeType::bcCode128, "P-0001/ab", "P-0001/ab"},
                                           LinearCase{BarcodeType::bcEAN13, "690123456789", "6901234567892"},
                                           LinearCase{BarcodeType::bcEAN8, "9638507", "96385074"},
                                           LinearCase{BarcodeType::bcCode39, "ABC-123", "ABC-123"}));

TEST(LinearBarcode, DataTheSymbologyRefusesDrawsAMessage)
{
    const QImage image = Draw(BarcodeType::bcEAN13, QStringLiteral("ABC"), QSize(600, 200));
    EXPECT_TRUE(DecodeSymbols(image).isEmpty());
    bool red = false;
    // White fails the green limit and black the red one, so only reddish pixels count. Both loops
    // stop at the first hit.
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 100;
    EXPECT_TRUE(red);
}

} // namespace

} // namespace barcode_test
} // namespace tarvik::report

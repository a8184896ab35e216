#pragma once
// A report template as data: the page, its bands in order and the objects on each band.
// Lengths are millimetres from the top-left corner of the band (objects) or the page.

#include <QString>
#include <vector>

namespace tarvik::report {

enum class BandType { ReportTitle, PageHeader, ColumnHeader, MasterData, PageFooter, ReportSummary };
enum class ObjectType { Text, Picture, Barcode, Line, Frame };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    double left = 0, top = 0, width = 40, height = 6;
    // Text and barcode: literal text with [expression] parts. Picture: expression giving the file.
    QString text;
    QString format;           // display format of the values of [expression] parts
    QString fontName = QStringLiteral("WenQuanYi Micro Hei");
    double fontSize = 10;     // points
    bool bold = false;
    bool italic = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    bool frame = false;       // text and picture: draw a border
    double lineWidth = 0.2;   // line, frame and borders
    QString barcodeType = QStringLiteral("bcCode128");
    bool showText = true;     // linear barcodes: human-readable text under the bars
};

struct ReportBand {
    BandType type = BandType::MasterData;
    QString name;
    double height = 10;
    QString dataSet;          // master data only: user name of the data set it walks
    std::vector<ReportObject> objects;
};

struct ReportPage {
    double width = 210, height = 297;
    bool landscape = false;   // width and height are as printed; the flag tells the printer
    double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10;
    int columns = 1;          // master data records placed across the page (label sheets)
    double columnGap = 0;
};

struct ReportTemplate {
    ReportPage page;
    std::vector<ReportBand> bands;

    bool IsEmpty() const { return bands.empty(); }
};

} // namespace tarvik::report

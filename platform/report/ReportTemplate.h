#pragma once
// A report template as data: the page, its bands in order and the objects on each band.
// Lengths are millimetres from the top-left corner of the band (objects) or the page.

#include <QString>
#include <vector>

namespace tarvik::report {

// Bands in file order make the report's structure: group headers stand before their master
// band (outer groups first), detail bands and group footers after it (inner footers first),
// and a child band right after the band it follows.
enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    PageFooter,
    ReportSummary,
    GroupHeader,
    GroupFooter,
    DetailData,
    Child
};
enum class ObjectType { Text, Picture, Barcode, Line, Frame, RichText, CheckBox, Gradient, OLE, CrossTab, Chart };
enum class CheckSymbol { Tick, Cross };
enum class GradientDirection { Horizontal, Vertical };
enum class ChartType { Bar, Line, Pie };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    double left = 0, top = 0, width = 40, height = 6;
    // Text, rich text (HTML) and barcode: literal text with [expression] parts. Picture and
    // check box: an expression (the file; the checked state). OLE: the picture stored with it
    // (PNG in Base64), or nothing.
    QString text;
    QString format;           // display format of the values of [expression] parts
    QString fontName = QStringLiteral("WenQuanYi Micro Hei");
    double fontSize = 10;     // points
    bool bold = false;
    bool italic = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    bool canGrow = false;     // text: taller than its height when its lines need it
    bool canShrink = false;   // text: lower than its height when its lines need less
    bool frame = false;       // text and picture: draw a border
    double lineWidth = 0.2;   // line, frame and borders
    QString barcodeType = QStringLiteral("bcCode128");
    bool showText = true;     // linear barcodes: human-readable text under the bars
    CheckSymbol checkedSymbol = CheckSymbol::Tick;
    QString startColor = QStringLiteral("#ffffff");  // gradient
    QString endColor = QStringLiteral("#000000");
    GradientDirection direction = GradientDirection::Horizontal;
    // Cross tab and chart: the data set they walk (user name) and their expressions.
    QString dataSet;
    QString rowExpression;       // cross tab
    QString columnExpression;    // cross tab
    QString valueExpression;     // cross tab: summed into its cell
    ChartType chartType = ChartType::Bar;
    QString categoryExpression;  // chart
    QString valueExpressions;    // chart: one series each, separated by ";"
    QString seriesNames;         // chart: the legend's names of the series, separated by ";"
    QString title;               // chart
    bool legend = true;          // chart
};

struct ReportBand {
    BandType type = BandType::MasterData;
    QString name;
    double height = 10;
    QString dataSet;          // master and detail data: user name of the data set it walks
    QString condition;        // group header: the expression whose change starts a new group
    bool canGrow = false;     // the band grows to its lowest object (always with a cross tab)
    bool canShrink = false;   // the band shrinks to its lowest object
    std::vector<ReportObject> objects;

    bool IsDataBand() const { return type == BandType::MasterData || type == BandType::DetailData; }
    // Its height is known only once its objects are evaluated.
    bool IsGrowing() const { return (canGrow || canShrink || HasCrossTab()) && type != BandType::PageFooter; }
    bool HasCrossTab() const
    {
        for (const ReportObject& o : objects)
            if (o.type == ObjectType::CrossTab)
                return true;
        return false;
    }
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

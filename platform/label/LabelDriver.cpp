/*
 * Implements a label driver that logs its calls as text, one that draws labels through QPrinter,
 * and the replaceable factory the program gets its driver from. The drawing driver puts nothing on
 * paper until Print: StartDoc clears a label held in memory, StartArea and PrintBarcodeEx fill it
 * in, and Print paints it. OpenPrinterDriver must come before StartDoc, and StartDoc before the
 * calls that follow up to EndDoc, or they answer kNotReady.
 */
#include "platform/label/LabelDriver.h"

#include "platform/report/Barcode.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace tarvik::label {

// --- recording -------------------------------------------------------------------------------

void RecordingDriver::FailAt(const QString& ACall, int AOccurrence, int ACode) {
    // One failure is held at a time, so a second FailAt replaces the first. Matching calls already
    // in Calls count towards the occurrence.
    FFailCall = ACall;
    FFailOccurrence = AOccurrence;
    FFailCode = ACode;
}

int RecordingDriver::Answer(const QString& ACall, const QString& AText) {
    // Logged before the count below, so the current call counts itself and occurrences start at 1.
    // The bracket in the prefix test keeps "Set" from matching "SetSensor(1)" and "Print" from
    // matching "PrintBarcodeEx(...)".
    Calls << AText;
    if (ACall != FFailCall) return kSuccess;
    int seen = 0;
    for (const QString& c : std::as_const(Calls))
        if (c == ACall || c.startsWith(ACall + QLatin1Char('('))) ++seen;
    // Equality, not "at least": with occurrence 2, the first and third calls still succeed.
    return seen == FFailOccurrence ? FFailCode : kSuccess;
}

namespace {
QString Args(std::initializer_list<QString> AArgs) {
    return QLatin1Char('(') + QStringList(AArgs).join(QLatin1Char(',')) + QLatin1Char(')');
}
QString N(int v) { return QString::number(v); }
} // namespace

int RecordingDriver::OpenPrinterDriver(const QString& APrinterName) {
    return Answer(QStringLiteral("Open"), QStringLiteral("Open") + Args({APrinterName}));
}
int RecordingDriver::StartDoc() { return Answer(QStringLiteral("StartDoc"), QStringLiteral("StartDoc")); }
int RecordingDriver::Set(int AOutMode, int APaperMode, int APrintMode) {
    return Answer(QStringLiteral("Set"), QStringLiteral("Set") + Args({N(AOutMode), N(APaperMode), N(APrintMode)}));
}
int RecordingDriver::SetSensor(int ASensor) {
    return Answer(QStringLiteral("SetSensor"), QStringLiteral("SetSensor") + Args({N(ASensor)}));
}
int RecordingDriver::StartArea(int AMode, int AWidth, int AColumn, int ARow, int ADarkness, int ASpeed,
                               int AReserved1, int AReserved2) {
    return Answer(QStringLiteral("StartArea"),
                  QStringLiteral("StartArea") + Args({N(AMode), N(AWidth), N(AColumn), N(ARow), N(ADarkness),
                                                      N(ASpeed), N(AReserved1), N(AReserved2)}));
}
int RecordingDriver::PrintBarcodeEx(const QString& AData, int AX, int AY, int ARotation, int AType, int AHeight,
                                    int ANumber, int ANumberBase, const QString& AText, int AReserved1,
                                    int AReserved2) {
    return Answer(QStringLiteral("PrintBarcodeEx"),
                  QStringLiteral("PrintBarcodeEx") + Args({AData, N(AX), N(AY), N(ARotation), N(AType), N(AHeight),
                                                           N(ANumber), N(ANumberBase), AText, N(AReserved1),
                                                           N(AReserved2)}));
}
int RecordingDriver::Print(int ACopies, int AReserved1, int AReserved2) {
    return Answer(QStringLiteral("Print"), QStringLiteral("Print") + Args({N(ACopies), N(AReserved1), N(AReserved2)}));
}
int RecordingDriver::EndDoc() { return Answer(QStringLiteral("EndDoc"), QStringLiteral("EndDoc")); }
int RecordingDriver::ClosePrinterDriver() { return Answer(QStringLiteral("Close"), QStringLiteral("Close")); }

// --- raster ----------------------------------------------------------------------------------

struct RasterDriver::Label {
    // Lengths here are already in millimetres. The 40 stands when StartArea is not called, and
    // matches its fallback for a width of zero or less.
    double WidthMm = 40;
    double StartXMm = 0, StartYMm = 0;
    double HeightMm = 0;
    double Ratio = 1;
    report::BarcodeType Type = report::BarcodeType::bcCode39;
    bool ShowText = true;
    QString Data;
    bool HasBarcode = false;
};

namespace {

// The printer's symbology keys: 0-19 with the human-readable text, 20-39 the same without it.
std::optional<report::BarcodeType> Symbology(int AKey) {
    using report::BarcodeType;
    // The remainder folds both halves of the key range together: 4 and 24 both give Code 128. A
    // negative multiple of 20 would also give 0, so the caller checks the range itself.
    switch (AKey % 20) {
    case 0: return BarcodeType::bcCode39;
    case 1: return BarcodeType::bcUPCA;
    case 2: return BarcodeType::bcUPCE;
    case 3: return BarcodeType::bcInterleaved2of5;
    case 4: return BarcodeType::bcCode128;
    case 5: return BarcodeType::bcEAN13;
    case 6: return BarcodeType::bcEAN8;
    default: return std::nullopt;
    }
}

double Mm(int ATenths) { return ATenths / 10.0; }

} // namespace

RasterDriver::RasterDriver() : FLabel(std::make_unique<Label>()) {}
// Defined here because the header only forward-declares Label and QPrinter, and unique_ptr needs
// the complete types to delete them.
RasterDriver::~RasterDriver() = default;

int RasterDriver::OpenPrinterDriver(const QString& APrinterName) {
    FPrinterName = APrinterName;
    FOpen = true;
    return kSuccess;
}

int RasterDriver::StartDoc() {
    if (!FOpen) return kNotReady;
    *FLabel = Label();
    FInDoc = true;
    FPages = 0;
    return kSuccess;
}

int RasterDriver::Set(int, int, int) { return FInDoc ? kSuccess : kNotReady; }
int RasterDriver::SetSensor(int) { return FInDoc ? kSuccess : kNotReady; }

int RasterDriver::StartArea(int, int AWidth, int, int, int, int, int, int) {
    if (!FInDoc) return kNotReady;
    FLabel->WidthMm = AWidth > 0 ? Mm(AWidth) : 40;
    return kSuccess;
}

int RasterDriver::PrintBarcodeEx(const QString& AData, int AX, int AY, int, int AType, int AHeight, int ANumber,
                                 int ANumberBase, const QString&, int, int) {
    if (!FInDoc) return kNotReady;
    const std::optional<report::BarcodeType> type = Symbology(AType);
    // Returns before the label is touched, so a refused symbology leaves an earlier barcode in
    // place for Print.
    if (AType < 0 || AType > 39 || !type) return kUnsupportedBarcode;
    FLabel->Type = *type;
    FLabel->ShowText = AType < 20;
    FLabel->StartXMm = Mm(AX);
    FLabel->StartYMm = Mm(AY);
    FLabel->HeightMm = Mm(AHeight);
    // A zero or negative part falls back to 1, which also avoids dividing by zero; 3 over 1 gives
    // 3.
    FLabel->Ratio = ANumberBase > 0 && ANumber > 0 ? static_cast<double>(ANumber) / ANumberBase : 1;
    FLabel->Data = AData;
    FLabel->HasBarcode = true;
    return kSuccess;
}

int RasterDriver::Print(int ACopies, int, int) {
    if (!FInDoc) return kNotReady;
    // A job of no copies (a reversal's negative quantity) prints nothing.
    if (ACopies <= 0 || !FLabel->HasBarcode) return kSuccess;
    const Label& l = *FLabel;
    // The 2 mm is the margin below the bars: a start of 50 tenths and a height of 80 give 5 + 8 +
    // 2 = 15 mm.
    const double heightMm = l.StartYMm + l.HeightMm + 2;
    FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The output file takes precedence over the printer name; with neither set, QPrinter keeps its
    // default printer.
    if (!FOutputFile.isEmpty()) {
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(FOutputFile);
    } else if (!FPrinterName.isEmpty()) {
        FPrinter->setPrinterName(FPrinterName);
    }
    FPrinter->setFullPage(true);
    FPrinter->setPageLayout(QPageLayout(QPageSize(QSizeF(l.WidthMm, heightMm), QPageSize::Millimeter),
                                        QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(FPrinter.get())) return kPrinterError;
    // Dots per inch become dots per millimetre (254 dpi gives 10), so the drawing below can use
    // label millimetres directly.
    const double dotsPerMm = FPrinter->resolution() / 25.4;
    painter.scale(dotsPerMm, dotsPerMm);
    // The bar ratio widens the symbol; it never runs past the label's right edge.
    const double width = std::min(std::max(l.WidthMm - l.StartXMm, 1.0), 0.6 * (l.WidthMm - l.StartXMm) * l.Ratio);
    // On a 50 mm label starting at 5 mm, 45 mm are free: ratio 1 gives 27 mm, while ratio 3 would
    // give 81 and is cut to 45. The 1 mm minimums keep the rectangle from being empty or inverted.
    const QRectF rect(l.StartXMm, l.StartYMm, std::max(width, 1.0), std::max(l.HeightMm, 1.0));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(6);
    for (int i = 0; i < ACopies; ++i) {
        // The painter's begin already opened the first page, so three copies need two page breaks
        // and no blank page trails.
        if (i > 0) FPrinter->newPage();
        report::DrawBarcode(painter, rect, l.Type, l.Data, l.ShowText, font);
        // Adds up over several Print calls in one document; StartDoc sets it back to zero, so the
        // total can still be read after EndDoc.
        ++FPages;
    }
    // The painter must finish before its printer is destroyed, which EndDoc or the next Print
    // does.
    painter.end();
    return kSuccess;
}

int RasterDriver::EndDoc() {
    if (!FInDoc) return kNotReady;
    FInDoc = false;
    FPrinter.reset();
    return kSuccess;
}

int RasterDriver::ClosePrinterDriver() {
    FOpen = false;
    // Closing also drops an open document, so OpenPrinterDriver and StartDoc are both needed
    // again.
    FInDoc = false;
    return kSuccess;
}

// --- the program's driver ----------------------------------------------------------------------

namespace {
std::function<std::shared_ptr<LabelDriver>()>& Factory() {
    // A function-local static is built on first use, so it is ready even if called during static
    // initialisation. Returning a reference lets SetLabelDriverFactory assign to it.
    static std::function<std::shared_ptr<LabelDriver>()> factory;
    return factory;
}
} // namespace

std::shared_ptr<LabelDriver> CreateLabelDriver() {
    // An empty std::function tests false; calling it would throw, so the raster driver is made
    // instead.
    if (Factory()) return Factory()();
    return std::make_shared<RasterDriver>();
}

void SetLabelDriverFactory(std::function<std::shared_ptr<LabelDriver>()> AFactory) { Factory() = std::move(AFactory); }

} // namespace tarvik::label

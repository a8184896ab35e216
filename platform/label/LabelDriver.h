#pragma once
// The label printer's driver: nine calls, each answering a status code, 1000 for success.
// Lengths are in tenths of a millimetre. Two drivers: one that records the calls (tests), and
// one that prints each label through the system's printer.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;

namespace tarvik::label {

constexpr int kSuccess = 1000;
// A call made out of order (no open printer, no document, no area).
constexpr int kNotReady = 1001;
// The printer could not be opened or started.
constexpr int kPrinterError = 1002;
// The symbology cannot be drawn.
constexpr int kUnsupportedBarcode = 1005;

class LabelDriver {
public:
    virtual ~LabelDriver() = default;
    virtual int OpenPrinterDriver(const QString& APrinterName) = 0;
    virtual int StartDoc() = 0;
    virtual int Set(int AOutMode, int APaperMode, int APrintMode) = 0;
    virtual int SetSensor(int ASensor) = 0;
    virtual int StartArea(int AMode, int AWidth, int AColumn, int ARow, int ADarkness, int ASpeed, int AReserved1,
                          int AReserved2) = 0;
    virtual int PrintBarcodeEx(const QString& AData, int AX, int AY, int ARotation, int AType, int AHeight,
                               int ANumber, int ANumberBase, const QString& AText, int AReserved1,
                               int AReserved2) = 0;
    virtual int Print(int ACopies, int AReserved1, int AReserved2) = 0;
    virtual int EndDoc() = 0;
    virtual int ClosePrinterDriver() = 0;
};

// Records every call as text ("StartDoc", "Set(1,1,1)", "PrintBarcodeEx(A,50,50,1,0,80,1,1,000,0,0)",
// "Close", ...) and answers success, or the chosen code at the chosen occurrence of a call.
class RecordingDriver : public LabelDriver {
public:
    QStringList Calls;
    // The AOccurrence-th call (from 1) of the named call ("StartDoc", "Print", ...) answers ACode.
    void FailAt(const QString& ACall, int AOccurrence, int ACode);

    int OpenPrinterDriver(const QString& APrinterName) override;
    int StartDoc() override;
    int Set(int AOutMode, int APaperMode, int APrintMode) override;
    int SetSensor(int ASensor) override;
    int StartArea(int AMode, int AWidth, int AColumn, int ARow, int ADarkness, int ASpeed, int AReserved1,
                  int AReserved2) override;
    int PrintBarcodeEx(const QString& AData, int AX, int AY, int ARotation, int AType, int AHeight, int ANumber,
                       int ANumberBase, const QString& AText, int AReserved1, int AReserved2) override;
    int Print(int ACopies, int AReserved1, int AReserved2) override;
    int EndDoc() override;
    int ClosePrinterDriver() override;

private:
    int Answer(const QString& ACall, const QString& AText);
    QString FFailCall;
    int FFailOccurrence = 0;
    int FFailCode = kSuccess;
};

// Prints through the system printer of the name: a label as wide as the area's width, as high
// as the barcode and its margin, the barcode at the start point with its height and bar ratio
// (the ratio widens the narrow bar); copies of the label one page each. The hardware settings
// (output, paper, method, sensor, darkness, speed) have no meaning here and are accepted. A
// job of no copies prints nothing and still starts and ends. Symbologies: 39, UPC-A, UPC-E,
// interleaved 2 of 5, 128, EAN-13 and EAN-8, with or without text; the others answer
// kUnsupportedBarcode.
class RasterDriver : public LabelDriver {
public:
    RasterDriver();
    ~RasterDriver() override;
    // Prints into a PDF file instead of the printer (a preview; tests).
    void SetOutputFile(const QString& AFile) { FOutputFile = AFile; }
    // Pages printed by the last document.
    int PagesPrinted() const { return FPages; }

    int OpenPrinterDriver(const QString& APrinterName) override;
    int StartDoc() override;
    int Set(int AOutMode, int APaperMode, int APrintMode) override;
    int SetSensor(int ASensor) override;
    int StartArea(int AMode, int AWidth, int AColumn, int ARow, int ADarkness, int ASpeed, int AReserved1,
                  int AReserved2) override;
    int PrintBarcodeEx(const QString& AData, int AX, int AY, int ARotation, int AType, int AHeight, int ANumber,
                       int ANumberBase, const QString& AText, int AReserved1, int AReserved2) override;
    int Print(int ACopies, int AReserved1, int AReserved2) override;
    int EndDoc() override;
    int ClosePrinterDriver() override;

private:
    struct Label;
    QString FPrinterName;
    QString FOutputFile;
    bool FOpen = false;
    bool FInDoc = false;
    int FPages = 0;
    std::unique_ptr<Label> FLabel;
    std::unique_ptr<QPrinter> FPrinter;
};

// The driver the program prints labels through (the raster driver unless a test installed
// another); the program starts without any vendor library.
std::shared_ptr<LabelDriver> CreateLabelDriver();
// Installs the maker of drivers; an empty one restores the raster driver.
void SetLabelDriverFactory(std::function<std::shared_ptr<LabelDriver>()> AFactory);

} // namespace tarvik::label

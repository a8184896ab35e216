// The label printer's drivers: the recording driver's calls and chosen failure, and the raster
// driver printing labels into a PDF file, one page per copy.

#include "platform/label/LabelDriver.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace label_driver_test {

using namespace tarvik::label;

namespace {

// Runs pdfinfo on the file and picks the page count out of its text: for a line such as "Pages:
// 3", mid(6) drops "Pages:" and the trimmed rest converts to 3. When the tool does not start or
// prints no such line the result is -1, which equals no page count the tests expect.
int PdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

TEST(RecordingDriver, RecordsTheCallsAndFailsAtTheChosenOccurrence) {
    RecordingDriver d;
    // The failure is tied to the second StartDoc: the first succeeds and the one after EndDoc
    // returns 1003.
    d.FailAt(QStringLiteral("StartDoc"), 2, 1003);
    EXPECT_EQ(d.OpenPrinterDriver(QStringLiteral("P1")), kSuccess);
    EXPECT_EQ(d.StartDoc(), kSuccess);
    EXPECT_EQ(d.Set(1, 1, 1), kSuccess);
    EXPECT_EQ(d.PrintBarcodeEx(QStringLiteral("A"), 50, 50, 1, 0, 80, 1, 1, QStringLiteral("000"), 0, 0), kSuccess);
    EXPECT_EQ(d.Print(3, 1, 1), kSuccess);
    EXPECT_EQ(d.EndDoc(), kSuccess);
    EXPECT_EQ(d.StartDoc(), 1003);
    EXPECT_EQ(d.ClosePrinterDriver(), kSuccess);
    // The refused StartDoc is in the list too, so a call is recorded whether or not it succeeds.
    // FailAt itself leaves no entry.
    EXPECT_EQ(d.Calls, (QStringList{"Open(P1)", "StartDoc", "Set(1,1,1)", "PrintBarcodeEx(A,50,50,1,0,80,1,1,000,0,0)",
                                    "Print(3,1,1)", "EndDoc", "StartDoc", "Close"}));
}

TEST(RasterDriver, PrintsOnePagePerCopyAndNothingForNoCopies) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    RasterDriver d;
    d.SetOutputFile(pdf);
    ASSERT_EQ(d.OpenPrinterDriver(QString()), kSuccess);
    struct Case {
        int copies;
        int pages;
    };
    // One opened driver serves the three documents, so the count must start afresh with each:
    // after 3 pages the next case has to report 0.
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{-2, 0}}) {
        // Without this the three-page file of the first case would still be there when the next
        // cases check that none was written.
        QFile::remove(pdf);
        EXPECT_EQ(d.StartDoc(), kSuccess);
        EXPECT_EQ(d.Set(1, 1, 1), kSuccess);
        EXPECT_EQ(d.SetSensor(1), kSuccess);
        EXPECT_EQ(d.StartArea(2, 400, 10, 10, 0, 0, 0, 0), kSuccess);
        EXPECT_EQ(d.PrintBarcodeEx(QStringLiteral("ABC123"), 50, 50, 1, 4, 80, 1, 1, QStringLiteral("000"), 0, 0),
                  kSuccess);
        // Zero and negative copies still return kSuccess; only PagesPrinted and the absent file
        // show that nothing came out.
        EXPECT_EQ(d.Print(c.copies, 1, 1), kSuccess);
        EXPECT_EQ(d.EndDoc(), kSuccess);
        EXPECT_EQ(d.PagesPrinted(), c.pages);
        if (c.pages > 0) EXPECT_EQ(PdfPages(pdf), c.pages);
        else EXPECT_FALSE(QFile::exists(pdf));
    }
    EXPECT_EQ(d.ClosePrinterDriver(), kSuccess);
}

TEST(RasterDriver, AnUnsupportedSymbologyAndCallsOutOfOrderAreRefused) {
    RasterDriver d;
    EXPECT_EQ(d.StartDoc(), kNotReady) << "no printer open";
    ASSERT_EQ(d.OpenPrinterDriver(QString()), kSuccess);
    ASSERT_EQ(d.StartDoc(), kSuccess);
    // Industrial 2 of 5 without text.
    EXPECT_EQ(d.PrintBarcodeEx(QStringLiteral("123"), 50, 50, 1, 30, 80, 1, 1, QStringLiteral("000"), 0, 0),
              kUnsupportedBarcode);
    // Keeps the refusal above meaningful: were the two constants equal, that check would pass for
    // an accepted barcode.
    EXPECT_NE(kUnsupportedBarcode, kSuccess);
    EXPECT_EQ(d.EndDoc(), kSuccess);
    EXPECT_EQ(d.ClosePrinterDriver(), kSuccess);
}

TEST(LabelDriverFactory, TheProgramsDriverIsTheRasterDriverUnlessAnotherIsInstalled) {
    EXPECT_NE(dynamic_cast<RasterDriver*>(CreateLabelDriver().get()), nullptr);
    auto recorder = std::make_shared<RecordingDriver>();
    SetLabelDriverFactory([recorder] { return recorder; });
    EXPECT_EQ(CreateLabelDriver().get(), recorder.get());
    // The installed factory outlives the test, so an empty function is set to bring the raster
    // driver back for whatever runs later in the process.
    SetLabelDriverFactory({});
    EXPECT_NE(dynamic_cast<RasterDriver*>(CreateLabelDriver().get()), nullptr);
}

} // namespace

} // namespace label_driver_test

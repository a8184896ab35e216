// The page images of a long report are drawn and written on several threads: every page file
// must be the one drawing and writing that page alone on one thread makes, byte for byte,
// under the page's own name, with progress reported page by page in order on the caller's
// thread.

#include "ReportTestSupport.h"

#include "platform/report/PageExports.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace tarvik::report {
namespace {

// Small pages with a coloured picture and Chinese text on every one: some fifty pages.
const QByteArray kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvikReport version="1">
  <Page width="120" height="80" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10"/>
  <Band type="PageHeader" height="10">
    <Text width="60" height="8" bold="true">库存 Stock</Text>
    <Picture left="70" width="20" height="8">Logo</Picture>
  </Band>
  <Band type="MasterData" height="8" dataSet="Lines">
    <Text width="50" height="6">[&lt;Lines."Name"&gt;]</Text>
    <Text left="55" width="30" height="6" hAlign="right">[&lt;Lines."Qty"&gt;]</Text>
  </Band>
  <Band type="PageFooter" height="8"><Text width="60" height="6" italic="true">Page [PageNo]</Text></Band>
</TarvikReport>
)";

// A file that can't be opened and an empty file both give an empty array, so callers check for
// emptiness before they compare two results.
QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PageImageExport, EveryPageFileIsTheOneWrittenAloneAndProgressFollowsThePagesInOrder)
{
    QTemporaryDir dir;
    test::WriteText(dir.filePath(QStringLiteral("Stock.fr3")), kTemplate);
    // Names alternate between Chinese and Latin text and the numbers grow with each row, so pages
    // differ in content and a page written under another's name shows up in the comparison.
    std::vector<QVariantMap> rows;
    for (int i = 1; i <= 300; ++i)
        rows.push_back({{QStringLiteral("Name"), i % 2 ? QStringLiteral("螺母 M%1").arg(i) : QStringLiteral("Nut %1").arg(i)},
                        {QStringLiteral("Qty"), i * 0.5}});
    test::RowsDataSet lines(QStringLiteral("Lines"), rows);
    Report report;
    ASSERT_TRUE(report.LoadFromFile(dir.filePath(QStringLiteral("Stock.fr3"))));
    report.AddDataSet(&lines);
    // Draws the picture for the header in code, so no image file is needed. Its 40 by 16 pixels
    // have the same proportions as the 20 by 8 frame in the template. Other names keep the value
    // they came with.
    report.OnGetValue = [](const QString& name, QVariant& value) {
        if (name == QLatin1String("Logo")) {
            QImage logo(40, 16, QImage::Format_RGB32);
            logo.fill(QColor(30, 90, 200));
            value = logo;
        }
    };
    const auto prepared = report.PrepareReport();
    ASSERT_TRUE(prepared.has_value());
    const int pages = static_cast<int>(prepared->pages.size());
    // With few pages the work could finish in order by chance; the check keeps the test meaningful
    // if the template or the rows change.
    ASSERT_GT(pages, 40);

    const QDir out(dir.filePath(QStringLiteral("out")));
    ASSERT_TRUE(QDir().mkpath(out.path()));
    for (const ExportFormat format : {ExportFormat::Bmp, ExportFormat::Jpeg, ExportFormat::Tiff, ExportFormat::Gif}) {
        const QString extension = ExportFormatExtension(format);
        SCOPED_TRACE(extension.toStdString());
        std::vector<int> reported;
        ExportOptions options;
        // Records the calls for the order check below. The vector has no lock, which is sound only
        // while the calls arrive on the one thread checked here.
        options.progress = [&reported, pages](int done, int total) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            EXPECT_EQ(total, pages);
            reported.push_back(done);
            return true;
        };
        const QString path = out.filePath(QStringLiteral("stock.") + extension);
        const ExportResult result = WritePreparedReport(*prepared, format, path, options);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        ASSERT_EQ(result.files.size(), pages);
        ASSERT_EQ(reported.size(), static_cast<size_t>(pages));

        // One set of buffers serves all the single-page writes in turn, so what an earlier page
        // left in it must not show in a later file.
        pages::ImageBuffers buffers;
        for (int p = 0; p < pages; ++p) {
            ASSERT_EQ(reported[static_cast<size_t>(p)], p + 1);
            // Pages are indexed from 0 but named and reported from 1: index 0 belongs to
            // PageFileName(path, 1) and to the first progress value, 1.
            EXPECT_EQ(result.files[p], PageFileName(path, p + 1));
            // Written beside the output folder, not into it, so that it doesn't disturb the file
            // count below. Each page overwrites the one before.
            const QString alone = dir.filePath(QStringLiteral("alone.") + extension);
            QString error;
            ASSERT_TRUE(pages::WritePageImage(pages::PageImage(prepared->pages[static_cast<size_t>(p)], 96), format,
                                              alone, error, buffers))
                << error.toStdString();
            const QByteArray written = Contents(result.files[p]);
            // Without this, two unreadable files would compare as equal.
            ASSERT_FALSE(written.isEmpty());
            // A plain comparison names the page on failure; ASSERT_EQ would print the bytes of
            // both images.
            ASSERT_TRUE(written == Contents(alone)) << "page " << p + 1;
        }
        EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden).size(), pages);  // no temporary file is left
        // Empties the folder so that the count for the next format starts from zero.
        for (const QString& file : out.entryList(QDir::Files | QDir::Hidden))
            QFile::remove(out.filePath(file));
    }
}

} // namespace
} // namespace tarvik::report

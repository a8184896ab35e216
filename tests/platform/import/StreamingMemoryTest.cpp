// A valid large file is streamed: reading a million-row text file or a 200,000-row workbook
// raises the program's peak memory by far less than the file would take when loaded whole.

#include "ImportFixtures.h"

#include "platform/import/ConnectionString.h"
#include "platform/import/ImportSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace tarvik::test::importing {
namespace streaming_memory_test {
namespace {

using namespace tarvik::importing;

// Peak resident memory in kB (VmHWM), after resetting the peak to the present use.
qint64 PeakKb()
{
    QFile status(u"/proc/self/status"_qs);
    // -1 stands for no reading, here and when the line is absent.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Linux sets VmHWM back to the present resident size when "5" is written to clear_refs. The
// buffered text is delivered when refs closes on return, so the reset is done before the caller's
// next reading. If the file can't be opened, the earlier peak stays.
void ResetPeak()
{
    QFile refs(u"/proc/self/clear_refs"_qs);
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Returns the rows actually delivered and puts the table's own figure into count, so the caller
// can check the two independently. Failed opening is recorded by EXPECT and followed by a plain
// return, since ASSERT can't be used in a function that returns a value.
qint64 ReadAllRows(const QString& path, qint64& count)
{
    ImportError error;
    auto source = OpenImportSource(ImportConnectionString(path), {}, error);
    EXPECT_TRUE(source) << error.Text().toStdString();
    if (!source)
        return 0;
    auto table = source->OpenTable(source->PreselectedTable(), error);
    EXPECT_TRUE(table) << error.Text().toStdString();
    if (!table)
        return 0;
    count = table->RecordCount();
    // One row object serves the whole loop, so the test itself collects no rows that would add to
    // the peak.
    SourceRow row;
    qint64 rows = 0;
    while (table->Next(row, error))
        ++rows;
    // The loop also ends when reading fails; only the error tells that from the end of the table.
    EXPECT_FALSE(error.Failed()) << error.Text().toStdString();
    return rows;
}

// In kB like VmHWM: 204,800 kB, that is 200 MiB, for either file.
constexpr qint64 kAllowedKb = 200 * 1024;

// Reads the file's table whole and checks its rows and the rise of the peak memory.
void ExpectStreamed(const QString& path, qint64 rows, const char* what)
{
    // The reset comes before the first reading, so memory used while making the file doesn't hide
    // a rise during the read.
    ResetPeak();
    const qint64 before = PeakKb();
    QElapsedTimer timer;
    timer.start();
    qint64 count = 0;
    EXPECT_EQ(ReadAllRows(path, count), rows);
    EXPECT_EQ(count, rows);
    // The peak can't fall by itself, so one reading at the end catches the highest point of the
    // whole read, even if the memory has been released since.
    const qint64 raised = PeakKb() - before;
    std::printf("%s: read in %lld ms, peak raised by %lld kB (file %lld kB)\n", what,
                static_cast<long long>(timer.elapsed()), static_cast<long long>(raised),
                static_cast<long long>(QFile(path).size() / 1024));
    EXPECT_LT(raised, kAllowedKb);
}

TEST(StreamingMemory, AMillionRowTextFileIsStreamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.csv"_qs);
    {
        // The inner scope closes the file, and so flushes it, before it is read back.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PartNumber,Name,UnitPrice,Qty,Made,Active\r\n");
        QByteArray chunk;
        for (int i = 0; i < 1000000; ++i) {
            // The name holds a comma inside quotes, so a reader that split at every comma would
            // find seven fields. Row 1234 is P1234,"Part, number 1234",234.25,2,2024-03-15,1.
            chunk += "P" + QByteArray::number(i) + ",\"Part, number " + QByteArray::number(i) + "\"," +
                     QByteArray::number(i % 1000) + ".25," + QByteArray::number(i % 77) + ",2024-03-15,1\r\n";
            // Written out in pieces of about 1 MiB; the remainder is written after the loop.
            if (chunk.size() > (1 << 20)) {
                file.write(chunk);
                chunk.clear();
            }
        }
        file.write(chunk);
    }
    ExpectStreamed(path, 1000000, "million-row text file");
}

TEST(StreamingMemory, ATwoHundredThousandRowWorkbookIsStreamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.xlsx"_qs);
    {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter keeps only the current row in memory, so cells must be
        // written row by row, downwards, as the loop does.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = nullptr;
        lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        ASSERT_NE(book, nullptr);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
        const char* header[] = {"PartNumber", "Name", "UnitPrice", "Qty", "Made", "Active"};
        for (int c = 0; c < 6; ++c)
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header[c], nullptr);
        // Row 0 holds the headings, so rows 1 to 200000 give exactly the 200,000 records expected.
        for (lxw_row_t r = 1; r <= 200000; ++r) {
            const QByteArray part = "P" + QByteArray::number(r);
            const QByteArray name = "Part number " + QByteArray::number(r);
            worksheet_write_string(sheet, r, 0, part.constData(), nullptr);
            worksheet_write_string(sheet, r, 1, name.constData(), nullptr);
            worksheet_write_number(sheet, r, 2, r % 1000 + 0.25, nullptr);
            worksheet_write_number(sheet, r, 3, r % 77, nullptr);
            worksheet_write_number(sheet, r, 4, 45366, nullptr);
            worksheet_write_boolean(sheet, r, 5, 1, nullptr);
        }
        // Closing is what assembles the xlsx file, and it also frees the book, so it must come
        // before the read and nothing may use book or sheet afterwards.
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    ExpectStreamed(path, 200000, "200,000-row workbook");
}

} // namespace

} // namespace streaming_memory_test
} // namespace tarvik::test::importing

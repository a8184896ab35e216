// Outside files are hostile input: damaged, truncated, disguised, encrypted or oversized files
// fail with an error that names the file and the fault, within seconds, never with a crash,
// a hang or part of a table.

#include "HostileFiles.h"
#include "ImportFixtures.h"

#include "platform/import/ConnectionString.h"
#include "platform/import/ImportSource.h"
#include "tests/support/TimeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace tarvik::test::importing {
namespace hostile_file_test {
namespace {

using namespace tarvik::importing;
using namespace std::chrono_literals;

// Opens the file's source and reads every table whole; the first error met.
ImportError ReadEverything(const QString& path, qint64& rowsRead)
{
    ImportError error;
    rowsRead = 0;
    std::unique_ptr<ImportSource> source = OpenImportSource(ImportConnectionString(path), {}, error);
    if (!source)
        return error;
    for (const QString& name : source->TableNames()) {
        std::unique_ptr<ImportTable> table = source->OpenTable(name, error);
        if (!table)
            return error;
        SourceRow row;
        while (table->Next(row, error))
            ++rowsRead;
        if (error.Failed())
            return error;
    }
    return error;
}

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, FailsWithItsErrorWithinSeconds)
{
    const HostileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(c.fileName);
    c.write(path);
    if (::testing::Test::HasFatalFailure())
        return;
    const TimeLimit limit(60s, c.name.c_str());
    const auto start = std::chrono::steady_clock::now();
    qint64 rows = 0;
    const ImportError error = ReadEverything(path, rows);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(error.key, c.key) << error.Text().toStdString();
    EXPECT_TRUE(error.Text().contains(QFileInfo(path).fileName())) << error.Text().toStdString();
    EXPECT_LT(took, 20s);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFile, ::testing::ValuesIn(HostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST(HostileFile, TheLineOfBadTextIsNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bad.csv"_qs);
    WriteFile(path, "\xEF\xBB\xBF" "a,b\n1,2\n\"x\ny\",3\n4,\xFF\n");
    qint64 rows = 0;
    const ImportError error = ReadEverything(path, rows);
    EXPECT_EQ(error.key, u"ImpBadText"_qs);
    EXPECT_EQ(error.detail, u"5"_qs);
}

} // namespace

} // namespace hostile_file_test
} // namespace tarvik::test::importing

// Every reader gives the same tables, fields, record count, nulls and texts for the parts
// sheet, whatever format holds it.

#include "ImportFixtures.h"

#include "platform/export/DbfWriter.h"
#include "platform/export/TXLSWriter.h"
#include "platform/import/ConnectionString.h"
#include "platform/import/ImportSource.h"
#include "platform/import/ImportTexts.h"
#include "platform/import/OdbcSource.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tarvik::test::importing {
namespace import_source_test {
namespace {

using namespace tarvik::importing;

// Everything a source gives: its tables, the preselected one and the whole of that table.
struct ReadResult {
    ImportError error;
    QStringList tables;
    QString preselected;
    QStringList fields;
    // Stays -1 when no table could be opened, which tells that case from a table with no records.
    qint64 count = -1;
    QList<SourceRow> rows;
};

// Stops at the first step that fails and returns what was gathered so far, so a caller must look
// at `error` before it trusts the other fields.
ReadResult ReadSource(const QString& connectionString, const ImportOptions& options = {})
{
    ReadResult result;
    std::unique_ptr<ImportSource> source = OpenImportSource(connectionString, options, result.error);
    if (!source)
        return result;
    result.tables = source->TableNames();
    result.preselected = source->PreselectedTable();
    // Opens the preselected table, not the first in the list; the folder test depends on this when
    // it expects the fields of B.csv.
    std::unique_ptr<ImportTable> table = source->OpenTable(result.preselected, result.error);
    if (!table)
        return result;
    result.fields = table->FieldNames();
    // Taken before any row is read, so the tests can compare the announced count with the number
    // of rows that really arrive.
    result.count = table->RecordCount();
    SourceRow row;
    // Next ends the loop both after the last row and on a failure; `error` tells the two apart.
    while (table->Next(row, result.error))
        result.rows.append(row);
    return result;
}

// Makes a row comparable as one text. A null is the bare word null and a present text stands in
// quotes, so an empty text ("") or the text "null" cannot pass for a missing cell. Quotes inside a
// cell are not escaped: a "b" shows as "a "b"".
QString Show(const SourceRow& row)
{
    QStringList cells;
    for (const auto& c : row)
        cells.append(c ? u'"' + *c + u'"' : u"null"_qs);
    return cells.join(u", ");
}

struct SheetCase {
    const char* name;
    // The extension selects the kind of source, since the test builds its connection string from
    // the path alone.
    QString fileName;
    std::function<void(const QString& path)> write;
    // A workbook or database gives the name of its sheet or table; a text or DBF file gives its
    // own file name with the extension, letter case kept (parts.DBF).
    QString table;  // the table the source preselects
};

class SameSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SameSheet, GivesTheSameTableFieldsCountNullsAndTexts)
{
    const SheetCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(c.fileName);
    c.write(path);
    // A fatal assertion inside a writer returns from the writer alone, so the test has to stop
    // here itself or it would go on to read a missing or half-written file.
    if (::testing::Test::HasFatalFailure())
        return;
    ImportOptions options;
    // Set for all formats. The code page 936 text without a byte order mark needs it, while UTF-8
    // without a mark must still be recognised as UTF-8 in spite of it.
    options.legacyEncoding = "GB18030";
    const ReadResult r = ReadSource(ImportConnectionString(path), options);
    ASSERT_FALSE(r.error.Failed()) << r.error.Text().toStdString();
    // Exactly one table may be listed: neither the hidden sheet of the hand-made workbook nor the
    // memo file lying beside a DBF counts as one.
    EXPECT_EQ(r.tables, QStringList{c.table});
    EXPECT_EQ(r.preselected, c.table);
    EXPECT_EQ(r.fields, PartFields());
    const QList<SourceRow> expected = ExpectedPartRows();
    EXPECT_EQ(r.count, expected.size());
    // Fatal, unlike the checks above, because the loop below indexes `rows` by the expected size.
    ASSERT_EQ(r.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Show(r.rows[i]).toStdString(), Show(expected[i]).toStdString()) << "record " << i + 1;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores. parts.et gets the same bytes as the BIFF8 parts.xls, and one DBF case has
// an upper-case extension.
INSTANTIATE_TEST_SUITE_P(
    Formats, SameSheet,
    ::testing::Values(
        SheetCase{"CsvUtf8", u"parts.csv"_qs, [](const QString& p) { WritePartsCsv(p, 65001, false); }, u"parts.csv"_qs},
        SheetCase{"CsvUtf8Bom", u"parts.csv"_qs, [](const QString& p) { WritePartsCsv(p, 65001, true); }, u"parts.csv"_qs},
        SheetCase{"CsvUtf16LeBom", u"parts.txt"_qs, [](const QString& p) { WritePartsCsv(p, 1200, true); }, u"parts.txt"_qs},
        SheetCase{"CsvGb18030", u"parts.csv"_qs, [](const QString& p) { WritePartsCsv(p, 936, false); }, u"parts.csv"_qs},
        SheetCase{"XlsxSharedStrings", u"parts.xlsx"_qs, [](const QString& p) { WritePartsXlsxWriter(p, false); },
                  u"Sheet1"_qs},
        SheetCase{"XlsxConstantMemory", u"parts.xlsx"_qs, [](const QString& p) { WritePartsXlsxWriter(p, true); },
                  u"Sheet1"_qs},
        SheetCase{"XlsxByHand", u"parts.xlsx"_qs, [](const QString& p) { WritePartsXlsxByHand(p); }, u"Parts"_qs},
        SheetCase{"XlsBiff8", u"parts.xls"_qs, [](const QString& p) { CopyPartsXls(p); }, u"Sheet1"_qs},
        SheetCase{"EtBiff8", u"parts.et"_qs, [](const QString& p) { CopyPartsXls(p); }, u"Sheet1"_qs},
        SheetCase{"XlsBareBiff2", u"parts.xls"_qs, [](const QString& p) { WriteFile(p, PartsBiff2()); }, u"Sheet1"_qs},
        SheetCase{"MdbJet4", u"parts.mdb"_qs, [](const QString& p) { WritePartsMdb(p); }, u"parts"_qs},
        SheetCase{"DbfDbase3", u"parts.dbf"_qs, [](const QString& p) { WritePartsDbase3(p); }, u"parts.dbf"_qs},
        SheetCase{"DbfVisualFoxProInteger", u"parts.dbf"_qs, [](const QString& p) { WritePartsVisualFoxPro(p, 'I'); },
                  u"parts.dbf"_qs},
        SheetCase{"DbfVisualFoxProDouble", u"parts.DBF"_qs, [](const QString& p) { WritePartsVisualFoxPro(p, 'B'); },
                  u"parts.DBF"_qs},
        SheetCase{"DbfVisualFoxProCurrency", u"parts.dbf"_qs, [](const QString& p) { WritePartsVisualFoxPro(p, 'Y'); },
                  u"parts.dbf"_qs}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

TEST(ImportWorkbook, TheExportsOwnWorkbookReadsBackWithEveryCharacter)
{
    // The program's own .xls export: Unicode labels, whatever the interface language.
    for (const int rows : {3, 400}) {  // a workbook in mini sectors, and one in whole sectors
        // Names the row count in a failure message, as both sizes run through the same assertions.
        SCOPED_TRACE(rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"export.xls"_qs);
        tarvik::exporting::XlsSheetWriter writer;
        ASSERT_TRUE(writer.Open(path, 3));
        writer.WriteText(0, 0, u"编号"_qs);
        // Column 1 is left without a heading on purpose: the reader must call it F2, from its
        // position counted from one.
        writer.WriteText(0, 2, u"Price"_qs);
        writer.WriteText(1, 0, u"甲-1 ก Café"_qs);
        writer.WriteNumber(1, 1, 65535);
        writer.WriteNumber(1, 2, -0.125);
        writer.WriteText(2, 0, QString());  // an empty text: an empty cell, and the workbook still opens
        // Sheet row 0 holds the headings, so filling up to row `rows` gives exactly `rows`
        // records. With 3 this loop writes one row, with 400 it writes 398.
        for (int r = 3; r <= rows; ++r) writer.WriteNumber(r, 1, 70000);
        ASSERT_TRUE(writer.Finish());
        // windows-1252 has neither Chinese nor Thai letters, so the labels can come back whole
        // only if they are read as Unicode and not through this encoding.
        const ReadResult r = ReadSource(ImportConnectionString(path), {.legacyEncoding = "windows-1252", .chosenFile = {}});
        ASSERT_FALSE(r.error.Failed()) << r.error.Text().toStdString();
        EXPECT_EQ(r.fields, (QStringList{u"编号"_qs, u"F2"_qs, u"Price"_qs}));
        ASSERT_EQ(r.rows.size(), rows);
        EXPECT_EQ(Show(r.rows[0]), u"\"甲-1 ก Café\", \"65535\", \"-0.125\""_qs);
        // Sheet row 2, which got just an empty text, still counts as a record and its cell reads
        // as null, not as "".
        EXPECT_EQ(Show(r.rows[1]), u"null, null, null"_qs);
        EXPECT_EQ(Show(r.rows[rows - 1]), u"null, \"70000\", null"_qs);
    }
}

TEST(ImportDbf, TheExportsOwnTableReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"export.dbf"_qs);
    tarvik::exporting::DbfWriter writer(936);
    writer.SetFieldNames({u"编号"_qs, u"Price"_qs});
    ASSERT_TRUE(writer.Open(path, 2));
    writer.WriteText(0, 0, u"甲-1"_qs);
    writer.WriteNumber(0, 1, 2.5);
    // Row 1 is skipped, so the writer has to fill the gap with a blank record; it is read back
    // below as nulls between the two written ones.
    writer.WriteText(2, 0, u"乙"_qs);
    ASSERT_TRUE(writer.Finish());
    const ReadResult r = ReadSource(ImportConnectionString(path));
    ASSERT_FALSE(r.error.Failed()) << r.error.Text().toStdString();
    // The field written as Price comes back in upper case, while the Chinese name is unchanged.
    EXPECT_EQ(r.fields, (QStringList{u"编号"_qs, u"PRICE"_qs}));
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(Show(r.rows[0]), u"\"甲-1\", \"2.5\""_qs);
    EXPECT_EQ(Show(r.rows[1]), u"null, null"_qs);
    EXPECT_EQ(Show(r.rows[2]), u"\"乙\", null"_qs);
}

// The parts sheet as a table of the tests' private server, read through Debian's MariaDB
// ODBC driver.
class ImportOdbc : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so none of them sees another's database.
    void SetUp() override
    {
        // UnitPrice is a text column because one price is the text "1,234.5". Picture and Price
        // follow the sheet's own columns, so the first six keep their positions.
        QString sql = u"create table parts (PartNumber varchar(20), Name varchar(40), UnitPrice varchar(20), "
                      "Qty int, Made date, Active boolean, Picture blob, Price decimal(12,4)) "
                      "character set utf8mb4;"_qs;
        for (const SourceRow& row : ExpectedPartRows()) {
            QStringList values;
            // Values go in as quoted texts and the server converts them to the column's type.
            // `replace` changes its string in place, hence the copy of the constant cell.
            for (const auto& cell : row)
                values.append(cell ? u"'"_qs + QString(*cell).replace(u"'"_qs, u"''"_qs) + u"'"_qs : u"null"_qs);
            // Picture gets bytes in all records, even the empty one, so a null read from it comes
            // from the column being binary and not from missing data. Price repeats UnitPrice
            // unless that holds a comma: 12.5 is stored as 12.5000, "1,234.5" as null.
            sql += u"insert into parts values ("_qs + values.join(u',') + u", x'00ff', "_qs +
                   (row[2] && !row[2]->contains(u',') ? *row[2] : u"null"_qs) + u");"_qs;
        }
        m_db = std::make_unique<TestDatabase>(sql);
    }
    // The password is a parameter so that a test can pass a wrong one with all else unchanged.
    QString ConnectionString(const QString& password) const
    {
        const ServerParams p = serverParams();
        // The driver is given by its file, so it need not be registered under a name. The last
        // three values go in with one `arg` call, which replaces them in a single pass: a percent
        // sign followed by a digit in the user name is not taken for a place marker.
        return u"DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so;SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5;CHARSET=utf8mb4"_qs
            .arg(p.host)
            .arg(p.port)
            .arg(m_db->name(), p.user, password);
    }
    std::unique_ptr<TestDatabase> m_db;
};

TEST_F(ImportOdbc, GivesTheSameTableFieldsCountNullsAndTexts)
{
    const ReadResult r = ReadSource(ConnectionString(serverParams().password));
    ASSERT_FALSE(r.error.Failed()) << r.error.Text().toStdString();
    EXPECT_EQ(r.tables, QStringList{u"parts"_qs});
    EXPECT_EQ(r.fields, PartFields() + QStringList({u"Picture"_qs, u"Price"_qs}));
    const QList<SourceRow> expected = ExpectedPartRows();
    EXPECT_EQ(r.count, expected.size());
    ASSERT_EQ(r.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // A copy, because the two extra columns are appended to it; the price stays at index 2.
        SourceRow want = expected[i];
        // Binary columns hold no text; a decimal loses the zeros of its scale.
        want.append(std::nullopt);
        // Follows the same rule as the insert in SetUp and must change with it. The stored 12.5000
        // is expected as 12.5, and 7.0000 as 7.
        want.append(want[2] && !want[2]->contains(u',') ? want[2] : std::nullopt);
        EXPECT_EQ(Show(r.rows[i]).toStdString(), Show(want).toStdString()) << "record " << i + 1;
    }
}

// It does not matter whether the source or the table fails to open, as ReadSource hands back the
// error of either. The message must still name the driver, so that the user can tell which
// connection failed.
TEST_F(ImportOdbc, AWrongPasswordFailsWithoutShowingIt)
{
    const ReadResult r = ReadSource(ConnectionString(u"Secret-42x"_qs));
    EXPECT_EQ(r.error.key, u"ImpOdbcError"_qs);
    EXPECT_FALSE(r.error.Text().contains(u"Secret-42x"_qs)) << r.error.Text().toStdString();
    EXPECT_TRUE(r.error.Text().contains(u"libmaodbc"_qs)) << r.error.Text().toStdString();
}

TEST_F(ImportOdbc, DataSourcesOfTheUserAreListedAndOpen)
{
    QTemporaryDir dir;
    const ServerParams p = serverParams();
    // The file holds no user or password; they come with the connection string below, as they
    // would from a user who picks a listed source.
    WriteFile(dir.filePath(u"odbc.ini"_qs), u"[TarvikParts]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so\n"
                                            "SERVER=%1\nPORT=%2\nDATABASE=%3\n"_qs.arg(p.host).arg(p.port).arg(m_db->name())
                                                .toUtf8());
    // unixODBC takes the user's data sources from the file named here. The variable must stay set
    // until ReadSource has connected, since the DSN is looked up then.
    qputenv("ODBCINI", dir.filePath(u"odbc.ini"_qs).toLocal8Bit());
    EXPECT_TRUE(OdbcDataSources().contains(u"TarvikParts"_qs));
    const ReadResult r = ReadSource(u"DSN=TarvikParts;UID=%1;PWD=%2"_qs.arg(p.user, p.password));
    // Cleared before the fatal assertion, which would otherwise leave the test early and let later
    // tests in this process see the temporary file.
    qunsetenv("ODBCINI");
    ASSERT_FALSE(r.error.Failed()) << r.error.Text().toStdString();
    EXPECT_EQ(r.rows.size(), ExpectedPartRows().size());
}

// Checks the fixture with the mdbtools programs, which must be installed. Without this, a mistake
// shared by the fixture's writer and the program's reader would go unnoticed in the MdbJet4 case.
TEST(ImportMdb, TheTestsDatabaseWriterAgreesWithMdbExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"parts.mdb"_qs);
    WritePartsMdb(path);
    QProcess tables;
    tables.start(u"mdb-tables"_qs, {u"-1"_qs, path});
    // Also false when the program cannot be started, not just when it takes longer than 30
    // seconds.
    ASSERT_TRUE(tables.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(tables.readAllStandardOutput()).trimmed(), u"parts"_qs);
    QProcess exporter;
    // The date format is fixed here so that the expected lines do not depend on the tool's
    // default.
    exporter.start(u"mdb-export"_qs, {u"-T"_qs, u"%Y-%m-%d"_qs, path, u"parts"_qs});
    ASSERT_TRUE(exporter.waitForFinished(30000));
    EXPECT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
    // Drops the empty piece after the last line break. The empty record is not lost with it, as it
    // is printed as five commas.
    const QStringList lines = QString::fromUtf8(exporter.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Texts are quoted with inner quotes doubled, numbers are bare and a null is nothing between
    // two commas. The prices are quoted because UnitPrice is a text column here too.
    EXPECT_EQ(lines, (QStringList{u"PartNumber,Name,UnitPrice,Qty,Made,Active"_qs,
                                  u"\"A-001\",\"螺丝钉\",\"12.5\",100,\"2024-03-15\",1"_qs,
                                  u"\"A-002\",,\"1,234.5\",3,\"2023-12-01\",0"_qs,
                                  u",,,,,"_qs,
                                  u"\"B-003\",\"Widget \"\"big\"\"\",\"0.25\",1000000,\"2025-01-31\",1"_qs,
                                  u"\"C-004\",\"齿轮 gear\",\"7\",0,,0"_qs,
                                  u"\"C-005\",\"Bolt, M8\",\"1234567.89\",42,\"2020-02-29\",1"_qs}));
}

TEST(ImportConnection, StringsOfTheWizardNameTheFileOrFolderAndOtherTextIsOdbc)
{
    // Text and DBF connections name the folder with a closing separator, not the file.
    const QString folder = QDir::toNativeSeparators(u"/data/in"_qs) + QDir::separator();
    struct Case {
        QString file;
        SourceKind kind;
    } cases[] = {{u"/data/in/a.xls"_qs, SourceKind::Workbook},     {u"/data/in/a.ET"_qs, SourceKind::Workbook},
                 {u"/data/in/a.xlsx"_qs, SourceKind::OpenXmlWorkbook}, {u"/data/in/a.mdb"_qs, SourceKind::Access}};
    for (const Case& c : cases) {
        // Nothing is created at these paths: the kind must follow from the name alone, whatever
        // the case of its extension.
        const ConnectionTarget t = ParseConnectionString(ImportConnectionString(c.file));
        EXPECT_EQ(t.kind, c.kind) << c.file.toStdString();
        EXPECT_EQ(t.path, QDir::toNativeSeparators(c.file));
    }
    const QString csv = ImportConnectionString(u"/data/in/b.csv"_qs);
    EXPECT_TRUE(csv.contains(u"Data Source="_qs + folder + u";Mode=Share Deny None;Extended Properties=text;"_qs));
    EXPECT_TRUE(csv.endsWith(u"Jet OLEDB:SFP=False"_qs));
    const QString dbf = ImportConnectionString(u"/data/in/c.dbf"_qs);
    EXPECT_EQ(dbf, u"Provider=MSDASQL.1;Extended Properties=\"Driver={Microsoft Visual FoxPro Driver};UID=;PWD=;SourceDB="_qs +
                       folder + u";SourceType=DBF;Exclusive=No;BackgroundFetch=Yes;Collate=Machine;\""_qs);
    EXPECT_EQ(ParseConnectionString(dbf).kind, SourceKind::DbfFolder);
    // An unsupported extension gives an empty string, not an error.
    EXPECT_TRUE(ImportConnectionString(u"/data/in/d.doc"_qs).isEmpty());

    const ConnectionTarget odbc = ParseConnectionString(u"DSN=stock;UID=sa;PWD=secret"_qs);
    EXPECT_EQ(odbc.kind, SourceKind::Odbc);
    EXPECT_EQ(OdbcDisplayName(odbc.odbc), u"stock"_qs);
    // The DBF string above has this same provider yet gives DbfFolder, so the provider alone does
    // not decide. For other drivers the unquoted inner text becomes the ODBC string.
    const ConnectionTarget wrapped =
        ParseConnectionString(u"Provider=MSDASQL.1;Extended Properties=\"DRIVER={MariaDB};PWD=x;\""_qs);
    EXPECT_EQ(wrapped.kind, SourceKind::Odbc);
    EXPECT_EQ(wrapped.odbc, u"DRIVER={MariaDB};PWD=x;"_qs);
    // Keys match without regard to case, and blanks around key and value are dropped. Inside
    // quotes a semicolon is part of the value and a doubled quote stands for one, so "x;""y" gives
    // x;"y.
    EXPECT_EQ(ConnectionValue(u"A=1; Data Source = \"x;\"\"y\" ;B=2"_qs, u"data source"_qs), u"x;\"y"_qs);
}

TEST(ImportFolder, PreselectsTheChosenFileNotTheFirstOfTheFolder)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(u"A.csv"_qs), "x\n1\n");
    WriteFile(dir.filePath(u"B.csv"_qs), "y\n2\n");
    WriteFile(dir.filePath(u"c.txt"_qs), "z\n3\n");
    // Lies in the same folder but must be missing from the table list below.
    WriteFile(dir.filePath(u"d.xlsx"_qs), "not a table of this source");
    // The connection string holds just the folder, so the chosen file has to be passed beside it;
    // A.csv would come first otherwise.
    const ReadResult r = ReadSource(ImportConnectionString(dir.filePath(u"B.csv"_qs)), {.chosenFile = u"B.csv"_qs});
    ASSERT_FALSE(r.error.Failed()) << r.error.Text().toStdString();
    EXPECT_EQ(r.tables, (QStringList{u"A.csv"_qs, u"B.csv"_qs, u"c.txt"_qs}));
    EXPECT_EQ(r.preselected, u"B.csv"_qs);
    EXPECT_EQ(r.fields, QStringList{u"y"_qs});
    // A string that names the file itself preselects it too.
    ImportError error;
    auto source = OpenImportSource(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_qs + dir.filePath(u"c.txt"_qs) +
                                       u";Extended Properties=text;"_qs,
                                   {}, error);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->PreselectedTable(), u"c.txt"_qs);
    // Tables open by the name as listed; the bracketed form is refused with an error of its own.
    EXPECT_FALSE(source->OpenTable(u"[c.txt]"_qs, error));
    EXPECT_EQ(error.key, u"ImpNoTable"_qs);
}

TEST(ImportText, HeaderNamesQuotesLineBreaksAndTrailingEmptyLines)
{
    QTemporaryDir dir;
    // One file mixes the line ends CR LF, LF and CR, and each of them ends a record outside
    // quotes. The break inside the quoted cell belongs to the text and is kept as CR LF.
    WriteFile(dir.filePath(u"t.csv"_qs),
              " Code ,,Code,\"Note\"\r\n"
              "1,\"a \"\"b\"\"\r\nc\",,x\n"
              "\n"
              "2,\"\",z\r"
              "3\n"
              "\n\r\n");
    const ReadResult r = ReadSource(ImportConnectionString(dir.filePath(u"t.csv"_qs)));
    ASSERT_FALSE(r.error.Failed()) << r.error.Text().toStdString();
    // Blanks around a heading are trimmed, an empty heading becomes F and its position, and the
    // second Code gets a number to stay unique.
    EXPECT_EQ(r.fields, (QStringList{u"Code"_qs, u"F2"_qs, u"Code1"_qs, u"Note"_qs}));
    // The blank line between records 1 and 3 counts as a record of nulls, while the two at the end
    // of the file do not.
    ASSERT_EQ(r.count, 4);
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(Show(r.rows[0]), u"\"1\", \"a \"b\"\r\nc\", null, \"x\""_qs);
    EXPECT_EQ(Show(r.rows[1]), u"null, null, null, null"_qs);
    // A quoted empty cell is null just like a bare one, and cells missing at the end of a short
    // line are filled with nulls.
    EXPECT_EQ(Show(r.rows[2]), u"\"2\", null, \"z\", null"_qs);
    EXPECT_EQ(Show(r.rows[3]), u"\"3\", null, null, null"_qs);
}

TEST(ImportTexts, ErrorTextsNameTheFileAndTheFaultThroughTheLookup)
{
    // The detail itself starts with %s, to show that an inserted text is put in as it stands and
    // not taken for another placeholder.
    const ImportError e{u"ImpBadText"_qs, u"/x/a.csv"_qs, u"%s7"_qs};
    EXPECT_EQ(e.Text(), u"The file /x/a.csv holds text that is not in a readable encoding (line %s7)."_qs);
    // The lookup is shared by the whole process and asked when Text() is called, so the error made
    // earlier changes its wording too.
    SetImportTextLookup([](const QString& key, const QString&) { return key + u" %s|%s"_qs; });
    EXPECT_EQ(e.Text(), u"ImpBadText /x/a.csv|%s7"_qs);
    // Removes the lookup again, so that later tests get the built-in English texts.
    SetImportTextLookup({});
    // Every key is in both language files.
    int count = 0;
    const ImportTextKey* keys = ImportTextKeys(count);
    for (const char* file : {"resources/Lang/ENGLISH.ini", "resources/Lang/CHINESE_SIMPLIFIED.ini"}) {
        // TARVIK_SOURCE_DIR must name the root of the source tree, or the language files are not
        // found.
        const QByteArray text = ReadFile(qEnvironmentVariable("TARVIK_SOURCE_DIR") + u'/' + QString::fromLatin1(file));
        // Searching from the line break to the equals sign matches whole keys; a key that is
        // merely the end or beginning of a longer one does not count.
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(text.contains("\n" + QByteArray(keys[i].key) + "=")) << file << " " << keys[i].key;
    }
}

} // namespace

} // namespace import_source_test
} // namespace tarvik::test::importing

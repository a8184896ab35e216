// The import loop on a connection of its own, without the wizard: values by column kind, the
// report, overwrite by key, batches that fall back to single rows, and two workstations
// importing the same new keys at once.

#include "foundation/language/Language.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "platform/mysql/MyScript.h"
#include "reports/exchange/ImportIntoTable.h"
#include "tests/reports/exchange/ExchangeTestSupport.h"
#include "tests/reports/exchange/ImportTestSupport.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <thread>

namespace import_loop_test {

using namespace tarvik::exchange;
using tarvik::exchange::test::MemoryTable;
using tarvik::exchange::test::SetInterfaceLanguage;
using tarvik::importing::SourceRow;
using tarvik::test::TestDatabase;

namespace {

// A null pointer gives an absent cell and "" a present but empty one, so a test can feed the loop
// both kinds.
std::optional<QString> Cell(const char* AText) { return AText ? std::optional<QString>(QString::fromUtf8(AText)) : std::nullopt; }

// Gives each test a database of its own and runs ImportIntoTable on it directly. A test fills the
// table through db, calls Run with a plan and in-memory rows, then checks the returned counts, the
// lines gathered in report and the stored rows. The member conn is declared after db and is
// therefore destroyed before it.
class ImportLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare report lines such as "Import started." and "Row 5: " word for word, so
        // the language must be set before the loop writes any.
        SetInterfaceLanguage(QStringLiteral("ENGLISH"));
        conn.Open(tarvik::test::connectionParams(db.name()));
    }
    void TearDown() override {
        // The default locale holds for the whole process. It is put back here because gtest runs
        // TearDown even when a test that switched to German stops at a failed ASSERT.
        QLocale::setDefault(QLocale::c());
        SetInterfaceLanguage(QStringLiteral("CHINESE_SIMPLIFIED"));
    }
    // Goods columns PartNumber, Name, UnitPrice from the source's first three fields.
    static TImportPlan GoodsPlan(bool AOverwrite) {
        TImportPlan plan;
        plan.Table = QStringLiteral("wz");
        // The number is the zero-based place of the field in the source row, so the order of these
        // three must match the field list that Run gives its MemoryTable.
        plan.Columns = {{QStringLiteral("PartNumber"), 0, TImportValueKind::Text},
                        {QStringLiteral("Name"), 1, TImportValueKind::Text},
                        {QStringLiteral("UnitPrice"), 2, TImportValueKind::Float}};
        // An inserted record takes category 7 from here, while an updated one keeps what it has:
        // the overwrite test finds NEW1 in 7 and A still in 3.
        plan.Extra = {{QStringLiteral("I_CATG_ID"), QStringLiteral("7")}};
        plan.OuterList = {QStringLiteral("I_CATG_ID")};
        // Records are matched on this column without regard to case: "a" meets a stored "A", as
        // the test without overwrite shows.
        plan.KeyFields = {QStringLiteral("PartNumber")};
        plan.Overwrite = AOverwrite;
        return plan;
    }
    TImportCounts Run(const TImportPlan& APlan, const QList<SourceRow>& ARows, std::vector<QVariantMap>* AKeys = nullptr) {
        MemoryTable source({QStringLiteral("PartNumber"), QStringLiteral("Name"), QStringLiteral("UnitPrice")}, ARows);
        // Emptied first, so that Lines and the index checks on report see the lines of the latest
        // run alone.
        report.clear();
        TImportCallbacks callbacks;
        // The callback writes into the fixture's member, so the lines can still be read after the
        // source and the callbacks are gone.
        callbacks.ReportLine = [this](const QString& ALine) { report << ALine; };
        return ImportIntoTable(conn, source, APlan, callbacks, AKeys);
    }
    // The prefix goes into the pattern unescaped and is anchored at the line start. "Row "
    // therefore finds the lines about single records and not the summary, which starts with
    // "Records".
    QStringList Lines(const QString& APrefix) const { return report.filter(QRegularExpression("^" + APrefix)); }

    TestDatabase db;
    tarvik::mysql::TMyConnection conn;
    QStringList report;
};

// The expected values are SQL literals, ready to be put into a statement: text comes trimmed, in
// double quotes and with quotes and backslashes escaped. Blank or absent text becomes NULL, an
// unreadable number becomes 0, and an unknown truth value becomes NULL and not 0.
TEST(ImportValues, EachKindReadsItsCellInTheFixedFormatWhateverTheLocale) {
    struct Case {
        const char* cell;
        TImportValueKind kind;
        const char* value;
    };
    const Case cases[] = {
        {"  Bolt ", TImportValueKind::Text, "\"Bolt\""},
        {"", TImportValueKind::Text, "NULL"},
        {"   ", TImportValueKind::Text, "NULL"},
        {nullptr, TImportValueKind::Text, "NULL"},
        {"a;b", TImportValueKind::Text, "\"a;b\""},
        {"say \"hi\" \\ it's", TImportValueKind::Text, "\"say \\\"hi\\\" \\\\ it\\'s\""},
        {"2024-05-06", TImportValueKind::Text, "\"2024-05-06\""},
        {"1,234.5", TImportValueKind::Float, "1234.5"},
        {"-0.25", TImportValueKind::Float, "-0.25"},
        {"12345678901234.12345678", TImportValueKind::Float, "12345678901234.12345678"},
        {"abc", TImportValueKind::Float, "0"},
        {"1.2.3", TImportValueKind::Float, "0"},
        {nullptr, TImportValueKind::Float, "0"},
        {"1,234", TImportValueKind::Integer, "1234"},
        {"12 pcs", TImportValueKind::Integer, "12"},
        {"letters", TImportValueKind::Integer, "0"},
        {nullptr, TImportValueKind::Integer, "0"},
        {"TRUE", TImportValueKind::Boolean, "1"},
        {"yes", TImportValueKind::Boolean, "1"},
        {"T", TImportValueKind::Boolean, "1"},
        {"1", TImportValueKind::Boolean, "1"},
        {"false", TImportValueKind::Boolean, "0"},
        {"No", TImportValueKind::Boolean, "0"},
        {"f", TImportValueKind::Boolean, "0"},
        {"0", TImportValueKind::Boolean, "0"},
        {"maybe", TImportValueKind::Boolean, "NULL"},
        {nullptr, TImportValueKind::Boolean, "NULL"},
    };
    // German swaps the roles of comma and point, so a conversion that followed the default locale
    // would not read "1,234.5" as 1234.5. Running the same table under both locales shows that the
    // setting has no influence.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases)
            EXPECT_EQ(ImportSqlValue(Cell(c.cell), c.kind), QString::fromUtf8(c.value))
                << c.cell << " under " << locale.name().toStdString();
    }
    // This test has no fixture to put the locale back, so it does so itself before going on.
    QLocale::setDefault(QLocale::c());
    // A date column is handled as text: its cell is quoted as it stands, like "2024-05-06" in the
    // table above, and the server does the reading.
    EXPECT_EQ(ImportValueKind(tarvik::data::TFieldType::DateTime), TImportValueKind::Text);
    EXPECT_EQ(ImportValueKind(tarvik::data::TFieldType::Integer), TImportValueKind::Integer);
}

// Four records take four ways: A is updated, NEW1 inserted, the third has no key and the fourth
// has a name of 60 characters. The last two both count as failed, but just the long name gets a
// line of its own in the report.
TEST_F(ImportLoop, OverwriteUpdatesOneMatchInsertsNewSkipsKeylessAndReportsTheLongName) {
    // Specification and category are not among the plan's mapped columns. They are filled here so
    // that the test can see an update leave them alone.
    db.exec("insert into wz (PartNumber, Name, Specification, UnitPrice, I_CATG_ID) values ('A', 'Old', 'Spec', 1, 3)");
    // Set before the run so that the price "1,234.5" must come out as 1234.5 on a workstation with
    // a decimal comma too. TearDown puts the locale back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::vector<QVariantMap> keys;
    const TImportCounts counts = Run(GoodsPlan(true),
                                     {{Cell("A"), Cell("Alpha"), Cell("1,234.5")},
                                      {Cell("NEW1"), Cell("First; new"), Cell("2")},
                                      {Cell(nullptr), Cell("No key"), Cell("3")},
                                      {Cell("NEW2"), Cell(QString(60, QLatin1Char('n')).toUtf8().constData()), Cell("4")}},
                                     &keys);
    EXPECT_EQ(counts.Records, 4);
    EXPECT_EQ(counts.Inserted, 1);
    EXPECT_EQ(counts.Updated, 1);
    EXPECT_EQ(counts.Failed(), 2);
    EXPECT_EQ(db.rows("select PartNumber, Name, Specification, cast(UnitPrice as double), I_CATG_ID from wz order by PartNumber"),
              QList<QStringList>({{"A", "Alpha", "Spec", "1234.5", "3"}, {"NEW1", "First; new", "", "2", "7"}}));
    // Six lines: start, ruler, the one refused row, ruler, summary, end. The size is asserted
    // first because the checks below index into the list.
    ASSERT_EQ(report.size(), 6) << report.join('\n').toStdString();
    EXPECT_EQ(report[0], "Import started.");
    EXPECT_EQ(report[1], QString(29, '-'));
    // Rows are numbered as in a sheet whose first row is the header, so the fourth record is row
    // 5.
    EXPECT_TRUE(report[2].startsWith("Row 5: ")) << report[2].toStdString();
    EXPECT_TRUE(report[2].contains("Name")) << report[2].toStdString();
    EXPECT_EQ(report[3], QString(29, '-'));
    EXPECT_EQ(report[4], "Records in the source: 4, inserted: 1, updated: 1, failed: 2.");
    EXPECT_EQ(report[5], "Finished.");
    // The key list has one entry per source record, in source order and with the failed ones
    // included, so a caller can pair it with the rows.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].value("PartNumber").toString(), "A");
    // A record without a key still has the key field in its map, with a null value. The two checks
    // tell this apart from a map that lacks the field.
    EXPECT_TRUE(keys[2].contains("PartNumber"));
    EXPECT_TRUE(keys[2].value("PartNumber").isNull());
}

TEST_F(ImportLoop, WithoutOverwriteAnExistingKeyFailsItsRowAndACellKeepsQuotesSemicolonsAndBackslashes) {
    db.exec("insert into wz (PartNumber, Name) values ('A', 'Old')");
    // The second record's "a" collides with the stored "A" and fails as row 3, while its four
    // neighbours go in. Their names hold the characters that could end a literal or a statement
    // early: a semicolon, a lone quote, a lone backslash and a mix of them.
    const TImportCounts counts = Run(GoodsPlan(false), {{Cell("Q1"), Cell("a;b"), Cell("1")},
                                                        {Cell("a"), Cell("dup"), Cell("1")},
                                                        {Cell("Q2"), Cell("\""), Cell("1")},
                                                        {Cell("Q3"), Cell("\\"), Cell("1")},
                                                        {Cell("Q4"), Cell("it's \\\"x\\\"; y"), Cell("1")}});
    EXPECT_EQ(counts.Inserted, 4);
    EXPECT_EQ(counts.Failed(), 1);
    EXPECT_EQ(Lines("Row ").size(), 1);
    EXPECT_TRUE(Lines("Row 3: ").size() == 1) << report.join('\n').toStdString();
    EXPECT_EQ(db.rows("select Name from wz where PartNumber like 'Q%' order by PartNumber"),
              QList<QStringList>({{"a;b"}, {"\""}, {"\\"}, {"it's \\\"x\\\"; y"}}));
}

// The statement holds three semicolons, two inside the quoted name and one that ends the insert,
// so a splitter that ignored quoting would return four pieces and not two. The name also ends in a
// backslash, which must be escaped or it would swallow the closing quote.
TEST_F(ImportLoop, TheStatementSplitterKeepsAQuotedSemicolonInsideItsStatement) {
    const QString value = ImportSqlValue(QString("a;b \"c\"; \\"), TImportValueKind::Text);
    const QString sql = "insert into wz (PartNumber, Name) values (\"S1\"," + value + ");select 1";
    const QStringList statements = tarvik::mysql::SplitSQLStatements(sql);
    ASSERT_EQ(statements.size(), 2);
    // Running the first piece shows that the server reads the escapes back to the very text that
    // went in.
    tarvik::mysql::TMyQuery(conn).ExecSQL(statements[0]);
    EXPECT_EQ(db.scalar("select Name from wz where PartNumber='S1'"), "a;b \"c\"; \\");
}

// Checks that working in batches gives the same result as working row by row. There are 295
// records: 7 fail for their length, 3 repeat a key and count as updates, and the remaining 285 are
// inserted.
TEST_F(ImportLoop, AFailingRowInABatchFailsAloneAndARepeatedKeyCountsAsExisting) {
    TImportPlan plan = GoodsPlan(true);
    plan.BatchRows = 50;
    QList<SourceRow> rows;
    QStringList expectedLines;
    for (int i = 0; i < 230; ++i) {
        // True for i = 5, 42, 79, 116, 153, 190 and 227, so the long names are spread over several
        // batches and each of those must fall back without losing its neighbours.
        const bool tooLong = i % 37 == 5;
        rows.push_back({QString("K%1").arg(i), QString(tooLong ? 60 : 5, QLatin1Char('x')), QString::number(i)});
        // The header is row 1 and i starts at 0, so i = 5 is reported as row 7. This holds because
        // no other records are placed before these.
        if (tooLong) expectedLines << QString("Row %1: ").arg(i + 2);
    }
    // The same new key twice in one batch and once more in the next: inserted once, then
    // updated twice, as one row after the other would have it.
    rows.push_back({Cell("REP"), Cell("one"), Cell("1")});
    rows.push_back({Cell("rep"), Cell("two"), Cell("2")});
    for (int i = 0; i < 60; ++i) {
        rows.push_back({QString("L%1").arg(i), Cell("l"), Cell("0")});
        // Counting from 0, Z1 is record 243 and z1 is record 254. With batches of 50 the border at
        // 250 lies between them, so the repeated key has to be found in the table and not within
        // its own batch.
        if (i == 10) rows.push_back({Cell("Z1"), Cell("z"), Cell("0")});
        if (i == 20) rows.push_back({Cell("z1"), Cell("zz"), Cell("0")});
    }
    // Differs from REP in case and by a trailing space but must still count as the same key. Its
    // name "three" is the one that stays, as it comes last.
    rows.push_back({Cell("Rep "), Cell("three"), Cell("3")});
    const TImportCounts counts = Run(plan, rows);
    const qint64 failed = expectedLines.size();
    EXPECT_EQ(counts.Records, rows.size());
    EXPECT_EQ(counts.Updated, 3);
    EXPECT_EQ(counts.Inserted, rows.size() - failed - 3);
    QStringList lines = Lines("Row ");
    // Keeps just the part up to the colon and the space, such as "Row 7: ", so that the comparison
    // covers which rows failed and in what order but not the error text.
    for (QString& l : lines) l = l.left(l.indexOf(':') + 2);
    EXPECT_EQ(lines, expectedLines);
    EXPECT_EQ(db.scalar("select count(*) from wz"), QString::number(rows.size() - failed - 3));
    EXPECT_EQ(db.rows("select PartNumber, Name from wz where PartNumber in ('rep', 'z1') order by PartNumber"),
              QList<QStringList>({{"REP", "three"}, {"Z1", "zz"}}));
}

// The caller's open transaction must survive the run untouched: the loop neither commits it nor
// rolls it back, and it counts both records as failed with a line for each.
TEST_F(ImportLoop, WhileTheConnectionHoldsATransactionEveryRowFailsAndNothingJoinsIt) {
    conn.StartTransaction();
    const TImportCounts counts = Run(GoodsPlan(false), {{Cell("T1"), Cell("x"), Cell("1")}, {Cell("T2"), Cell("y"), Cell("1")}});
    EXPECT_TRUE(conn.InTransaction());
    conn.Rollback();
    EXPECT_EQ(counts.Failed(), 2);
    EXPECT_EQ(Lines("Row ").size(), 2);
    EXPECT_EQ(db.scalar("select count(*) from wz"), "0");
}

// Both threads import the same 1000 new keys with overwrite on. A key that the other side has
// stored in the meantime must turn into an update, not a failure.
TEST_F(ImportLoop, TwoWorkstationsImportingTheSameNewKeysStoreEachKeyOnce) {
    constexpr int kKeys = 1000;
    QList<SourceRow> rows;
    // Padded to four digits, the keys run from W0000 to W0999.
    for (int i = 0; i < kKeys; ++i) rows.push_back({QString("W%1").arg(i, 4, 10, QLatin1Char('0')), Cell("w"), Cell("1")});
    const TImportPlan plan = GoodsPlan(true);
    TImportCounts counts[2];
    QStringList reports[2];
    std::thread workers[2];
    for (int w = 0; w < 2; ++w)
        workers[w] = std::thread([&, w] {
            // Each thread opens a connection of its own, since one connection cannot serve two
            // threads at once. The rows and the plan are shared but just read, and each thread
            // writes to its own element of counts and reports, so no lock is needed.
            tarvik::mysql::TMyConnection own;
            own.Open(tarvik::test::connectionParams(db.name()));
            MemoryTable source({QStringLiteral("PartNumber"), QStringLiteral("Name"), QStringLiteral("UnitPrice")}, rows);
            TImportCallbacks callbacks;
            callbacks.ReportLine = [&reports, w](const QString& ALine) { reports[w] << ALine; };
            callbacks.ErrorText = [](const std::exception& AError) { return QString::fromUtf8(AError.what()); };
            counts[w] = ImportIntoTable(own, source, plan, callbacks);
        });
    // Both threads must have ended before their counts and reports are read.
    for (auto& t : workers) t.join();
    EXPECT_EQ(db.scalar("select count(*) from wz"), QString::number(kKeys));
    EXPECT_EQ(db.scalar("select count(distinct PartNumber) from wz"), QString::number(kKeys));
    for (int w = 0; w < 2; ++w) {
        EXPECT_EQ(counts[w].Records, kKeys);
        EXPECT_EQ(counts[w].Failed(), 0) << reports[w].join('\n').toStdString();
        EXPECT_TRUE(reports[w].filter(QRegularExpression("^Row ")).isEmpty());
        // The summary is the last line but one, before "Finished."
        EXPECT_EQ(reports[w].value(reports[w].size() - 2),
                  QString("Records in the source: %1, inserted: %2, updated: %3, failed: 0.")
                      .arg(kKeys)
                      .arg(counts[w].Inserted)
                      .arg(counts[w].Updated));
    }
    // Each key is inserted by one side and updated by the other, whichever comes first. If one
    // side inserts 600 and updates 400, the other inserts 400 and updates 600, so both sums are
    // 1000.
    EXPECT_EQ(counts[0].Inserted + counts[1].Inserted, kKeys);
    EXPECT_EQ(counts[0].Updated + counts[1].Updated, kKeys);
}

} // namespace

} // namespace import_loop_test

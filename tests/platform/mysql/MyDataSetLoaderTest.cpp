/*
 * Checks that query results copied into an in-memory data set read back exactly as the server sent
 * them. A test opens a query, hands it to LoadIntoDataSet or AppendIntoDataSet and then reads
 * cells record by record. The small table covers field types and appending, while generated
 * results cover repeated values, runs of equal cells and a load split into chunks. These larger
 * ones aim at places where a value could be taken from the wrong row, or a NULL be mistaken for
 * zero or an empty text.
 */
#include "platform/data/DataSet.h"
#include "platform/data/ParallelChunks.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyDataSetLoader.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "tests/platform/mysql/MyTestSupport.h"

#include <gtest/gtest.h>

namespace my_data_set_loader_test {

using namespace tarvik::mysql;
using tarvik::data::TDataSet;
using tarvik::data::TField;
using tarvik::data::TFieldType;
using tarvik::mysql::test::ParamsFor;
using tarvik::test::TestDatabase;

namespace {

class MyDataSetLoaderTest : public ::testing::Test {
protected:
    // P1 has a value in each column and P2 only its key, so one load shows both the conversion of
    // the types and the handling of NULL.
    TestDatabase db{QStringLiteral(
        "CREATE TABLE wz (PartNumber VARCHAR(13) PRIMARY KEY, Name VARCHAR(60), UnitPrice DECIMAL(18,6), "
        "Qty INT, modi_time DATETIME, made DATE, photo BLOB);"
        "INSERT INTO wz VALUES ('P1', '螺丝', 1.25, 3, '2024-05-06 07:08:09', '2024-05-06', x'0102'),"
        "('P2', NULL, NULL, NULL, NULL, NULL, NULL)")};
    TMyConnection c;
    // Bound to the connection above, which must therefore be declared first and is destroyed last.
    TMyQuery q{c};
    TDataSet ds;
    void SetUp() override { c.Open(ParamsFor(db.name())); }
};

TEST_F(MyDataSetLoaderTest, LoadsFieldsAndValuesOfAQuery) {
    q.Open(QStringLiteral("SELECT * FROM wz ORDER BY PartNumber"));
    LoadIntoDataSet(q, ds);
    ASSERT_EQ(ds.FieldCount(), 7);
    EXPECT_EQ(ds.FieldDefs()[0].DataType, TFieldType::String);
    // The size counts characters, as the column's declaration does, and not the bytes of its
    // encoding.
    EXPECT_EQ(ds.FieldDefs()[0].Size, 13);
    EXPECT_EQ(ds.FieldDefs()[2].DataType, TFieldType::Float);
    EXPECT_EQ(ds.FieldDefs()[3].DataType, TFieldType::Integer);
    EXPECT_EQ(ds.FieldDefs()[4].DataType, TFieldType::DateTime);
    EXPECT_EQ(ds.FieldDefs()[5].DataType, TFieldType::Date);
    EXPECT_EQ(ds.FieldDefs()[6].DataType, TFieldType::Blob);
    ASSERT_EQ(ds.RecordCount(), 2);
    // Record numbers start at 1, and loading leaves the first record current.
    EXPECT_EQ(ds.RecNo(), 1);
    // The column is called Name; the lookup by "name" shows that case does not matter.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("螺丝"));
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("UnitPrice")).AsFloat(), 1.25);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Qty")).AsInteger(), 3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("modi_time")).AsDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("photo")).AsBytes(), QByteArray::fromHex("0102"));
    // Loaded rows are the stored state, not edits, so there is nothing to send back.
    EXPECT_FALSE(ds.UpdatesPending());
    ds.Next();
    // Starts at 1 because field 0 is the key, the one value P2 has.
    for (int f = 1; f < 7; ++f) EXPECT_TRUE(ds.Fields(f).IsNull()) << f;
}

TEST_F(MyDataSetLoaderTest, AppendsNewerRowsByPosition) {
    q.Open(QStringLiteral("SELECT * FROM wz WHERE PartNumber = 'P1'"));
    LoadIntoDataSet(q, ds);
    q.Open(QStringLiteral("SELECT * FROM wz WHERE PartNumber = 'P2'"));
    AppendIntoDataSet(q, ds);
    EXPECT_EQ(ds.RecordCount(), 2);
    q.Open(QStringLiteral("SELECT PartNumber FROM wz"));
    // One column cannot fill seven fields by position. The count checked next is still 2, so the
    // refusal leaves no partly added rows behind.
    EXPECT_THROW(AppendIntoDataSet(q, ds), EMyFieldError);
    EXPECT_EQ(ds.RecordCount(), 2);
}

} // namespace

// A result of 1,000 rows: texts and date-times that repeat, one text that never does, NULLs and
// empty texts among them. Every cell reads as the server sent it, repeated texts share one
// string, and editing one record leaves the others that shared its text as they were.
class MyDataSetLoaderRepeatsTest : public ::testing::Test {
protected:
    // No tables are needed: the rows come from the server's generated sequence seq_1_to_1000.
    TestDatabase db{TestDatabase::Source::Empty};
    TMyConnection c;
    TMyQuery q{c};
    TDataSet ds;
    void SetUp() override {
        c.Open(ParamsFor(db.name()));
        // The periods differ so that values, NULLs and empty texts mix. Row 10 has the unit "单位 1"
        // and a NULL time; row 77 is divisible by 7 and 11 and is NULL, as the test for 7 comes
        // first.
        q.Open(QStringLiteral(
            "SELECT seq AS ID, concat('P', seq) AS Code, "
            "if(seq % 7 = 0, NULL, if(seq % 11 = 0, '', concat('单位 ', seq % 3))) AS Unit, "
            "if(seq % 5 = 0, NULL, timestamp('2024-05-06 07:08:09') + interval (seq % 4) hour) AS Posted "
            "FROM seq_1_to_1000 ORDER BY seq"));
        LoadIntoDataSet(q, ds);
    }
    // Reads one cell with the data set placed on the given record. The index counts from 0, unlike
    // RecNo: Cell(0, ...) reads the record that SetRecNo(1) selects.
    QVariant Cell(int record, const char* field) {
        const TDataSet::TRecordScope at(ds, record);
        return ds.FieldByName(QLatin1String(field)).Value();
    }
};

TEST_F(MyDataSetLoaderRepeatsTest, ReadsEveryCellAsSent) {
    ASSERT_EQ(ds.RecordCount(), 1000);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Unit")).DataType(), TFieldType::String);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Posted")).DataType(), TFieldType::DateTime);
    for (int r = 0; r < 1000; ++r) {
        const int seq = r + 1;
        SCOPED_TRACE(seq);
        EXPECT_EQ(Cell(r, "ID"), QVariant(qint64(seq)));
        const QVariant code = Cell(r, "Code");
        EXPECT_EQ(code.metaType(), QMetaType::fromType<QString>());
        EXPECT_EQ(code.toString(), QStringLiteral("P%1").arg(seq));
        const QVariant unit = Cell(r, "Unit");
        if (seq % 7 == 0) {
            // A NULL is an invalid variant, whereas an empty text is a valid one holding a string.
            // Code that tells the two apart depends on this difference.
            EXPECT_FALSE(unit.isValid());
        } else if (seq % 11 == 0) {
            EXPECT_EQ(unit.metaType(), QMetaType::fromType<QString>());
            EXPECT_TRUE(unit.toString().isEmpty());
        } else {
            EXPECT_EQ(unit.toString(), QStringLiteral("单位 %1").arg(seq % 3));
        }
        // The hour is 7 plus the remainder by 4, so row 3 reads 10:08:09.
        const QVariant posted = Cell(r, "Posted");
        if (seq % 5 == 0)
            EXPECT_FALSE(posted.isValid());
        else
            EXPECT_EQ(posted, QVariant(QDateTime(QDate(2024, 5, 6), QTime(7 + seq % 4, 8, 9))));
    }
}

TEST_F(MyDataSetLoaderRepeatsTest, RepeatedTextsShareOneStringYetEditAlone) {
    // Records 0, 3 and 9 (seq 1, 4 and 10) read "单位 1".
    const QString first = Cell(0, "Unit").toString();
    const QString fourth = Cell(3, "Unit").toString();
    ASSERT_EQ(first, fourth);
    // Compares addresses, not contents: both strings must use the same buffer. Equal texts held in
    // separate copies would pass the check before this one and fail here.
    EXPECT_EQ(first.constData(), fourth.constData());
    ds.SetRecNo(1);
    ds.Edit();
    // Gives the record a different string; the shared buffer must not be written to, or the other
    // records with this unit would change as well.
    ds.FieldByName(QStringLiteral("Unit")).SetAsString(QStringLiteral("changed"));
    ds.Post();
    EXPECT_EQ(Cell(0, "Unit").toString(), QStringLiteral("changed"));
    EXPECT_EQ(Cell(3, "Unit").toString(), QStringLiteral("单位 1"));
    // This record was not read before the edit, so it shows that the stored cell, and not merely a
    // copy taken earlier, kept its text.
    EXPECT_EQ(Cell(9, "Unit").toString(), QStringLiteral("单位 1"));
}

// Cells that repeat the cell above, as a document's lines repeat its header: every kind, with
// NULLs and empty texts between equal values. Each cell reads as sent, whatever stood above.
TEST(MyDataSetLoaderRunsTest, ACellLikeTheOneAboveReadsAsSent) {
    TestDatabase db{TestDatabase::Source::Empty};
    TMyConnection c;
    c.Open(ParamsFor(db.name()));
    TMyQuery q{c};
    // elt picks the entry at position seq, so each list reads downwards as a column. Past the end
    // of a list it gives NULL, which is why Unit is NULL from row 5 on.
    q.Open(QStringLiteral(
        "SELECT seq AS ID, elt(seq, 'A', 'A', NULL, 'A', '', '', NULL, '', 'A', 'B') AS Code, "
        "cast(elt(seq, 2.5, 2.5, NULL, 2.5, 0, 0, NULL, 3, 3, 2.5) AS decimal(10, 2)) AS Price, "
        "cast(elt(seq, 7, 7, NULL, 7, 0, 0, NULL, 0, 7, 8) AS signed) AS Qty, "
        "cast(elt(seq, '2024-05-06', '2024-05-06', NULL, '2024-05-06', '2024-05-07', '2024-05-07', NULL, "
        "'2024-05-07', '2024-05-06', '2024-05-06') AS date) AS Made, "
        "cast(elt(seq, '2024-05-06 07:08:09', '2024-05-06 07:08:09', NULL, '2024-05-06 07:08:09', NULL, NULL, "
        "'2024-05-06 07:08:10', '2024-05-06 07:08:10', '2024-05-06 07:08:09', NULL) AS datetime) AS Posted, "
        "cast(elt(seq, '螺丝', '螺丝', NULL, '螺') AS char(2)) AS Unit "
        "FROM seq_1_to_10 ORDER BY seq"));
    TDataSet ds;
    LoadIntoDataSet(q, ds);
    ASSERT_EQ(ds.RecordCount(), 10);
    // A text of as many characters as its field, in more bytes, is kept whole.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Unit")).Size(), 2);
    const QString units[] = {QStringLiteral("螺丝"), QStringLiteral("螺丝"), QString(), QStringLiteral("螺")};
    for (int r = 0; r < 4; ++r) {
        const TDataSet::TRecordScope at(ds, r);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Unit")).AsString(), units[r]) << r;
    }
    struct TExpected {
        QVariant Code, Price, Qty, Made, Posted;
    };
    const QVariant null;
    const QDate may6(2024, 5, 6), may7(2024, 5, 7);
    const QDateTime at9(may6, QTime(7, 8, 9)), at10(may6, QTime(7, 8, 10));
    // Row 4 repeats row 1 after a NULL, so the value has to come back. Row 7 is NULL after a zero
    // and an empty text, which must not be carried over. Posted changes in other rows than its
    // neighbours, so one column's repetition says nothing about the next.
    const std::vector<TExpected> expected = {
        {QStringLiteral("A"), 2.5, qint64(7), may6, at9},    {QStringLiteral("A"), 2.5, qint64(7), may6, at9},
        {null, null, null, null, null},                      {QStringLiteral("A"), 2.5, qint64(7), may6, at9},
        {QString(""), 0.0, qint64(0), may7, null},           {QString(""), 0.0, qint64(0), may7, null},
        {null, null, null, null, at10},                      {QString(""), 3.0, qint64(0), may7, at10},
        {QStringLiteral("A"), 3.0, qint64(7), may6, at9},    {QStringLiteral("B"), 2.5, qint64(8), may6, null},
    };
    const char* names[] = {"Code", "Price", "Qty", "Made", "Posted"};
    for (int r = 0; r < 10; ++r) {
        const TDataSet::TRecordScope at(ds, r);
        const TExpected& e = expected[size_t(r)];
        const QVariant* want[] = {&e.Code, &e.Price, &e.Qty, &e.Made, &e.Posted};
        for (int f = 0; f < 5; ++f) {
            SCOPED_TRACE(testing::Message() << "row " << r + 1 << " " << names[f]);
            const QVariant got = ds.FieldByName(QLatin1String(names[f])).Value();
            EXPECT_EQ(got.isValid(), want[f]->isValid());
            if (want[f]->isValid()) {
                EXPECT_EQ(got, *want[f]);
                // Variants holding numbers of different types can compare equal, so the type is
                // checked separately: a Qty of 7 must be a 64-bit integer, not a floating-point 7.
                EXPECT_EQ(got.metaType(), want[f]->metaType());
            }
        }
    }
}

// A result large enough to be converted in several chunks at once: every cell reads as sent,
// also where a value repeats across the border of two chunks, and the rows keep their order.
TEST(MyDataSetLoaderChunksTest, ALargeResultReadsEveryCellAsSentInOrder) {
    TestDatabase db{TestDatabase::Source::Empty};
    TMyConnection c;
    c.Open(ParamsFor(db.name()));
    TMyQuery q{c};
    // Enough rows for several chunks; the assertion after the query confirms it.
    const int rows = 120000;
    // Code differs in each row, while Unit keeps its number for a thousand rows and Posted its
    // hour for twenty thousand. Such long runs can continue across a border between chunks.
    q.Open(QStringLiteral("SELECT seq AS ID, concat('P', seq) AS Code, "
                          "if(seq % 7 = 0, NULL, concat('单位 ', seq div 1000)) AS Unit, "
                          "cast(seq % 13 / 4 AS decimal(10, 2)) AS Price, "
                          "if(seq % 5 = 0, NULL, timestamp('2024-05-06') + interval (seq div 20000) hour) AS Posted "
                          "FROM seq_1_to_%1 ORDER BY seq")
               .arg(rows));
    // The limit is given in cells, and five columns make a row, hence the division by 5. If the
    // chunk size grew until one chunk held the whole result, the test would stop here and not pass
    // without trying what it is for.
    ASSERT_GT(tarvik::data::ChunkCountFor(size_t(rows), tarvik::data::kCellsPerChunk / 5), 1u);
    TDataSet ds;
    LoadIntoDataSet(q, ds);
    ASSERT_EQ(ds.RecordCount(), rows);
    // The fields are looked up once and reused: Value reads whichever record the scope in the loop
    // has selected.
    TField& id = ds.FieldByName(QStringLiteral("ID"));
    TField& code = ds.FieldByName(QStringLiteral("Code"));
    TField& unit = ds.FieldByName(QStringLiteral("Unit"));
    TField& price = ds.FieldByName(QStringLiteral("Price"));
    TField& posted = ds.FieldByName(QStringLiteral("Posted"));
    int wrong = 0;
    // Ends after five wrong rows, as a systematic error would otherwise print a message for each
    // of the 120000.
    for (int r = 0; r < rows && wrong < 5; ++r) {
        const int seq = r + 1;
        const TDataSet::TRecordScope at(ds, r);
        // The expected price is worked out in whole hundredths: for row 5, 5 * 100 / 4 = 125,
        // which is 1.25. The integer divisions by 1000 and 20000 match the query's div, so row
        // 40001 has the unit "单位 40" and the time 02:00.
        const bool ok =
            id.Value() == QVariant(qint64(seq)) && code.Value() == QVariant(QStringLiteral("P%1").arg(seq)) &&
            (seq % 7 == 0 ? !unit.Value().isValid()
                          : unit.Value() == QVariant(QStringLiteral("单位 %1").arg(seq / 1000))) &&
            price.Value() == QVariant(double(seq % 13 * 100 / 4) / 100) &&
            (seq % 5 == 0 ? !posted.Value().isValid()
                          : posted.Value() == QVariant(QDateTime(QDate(2024, 5, 6), QTime(seq / 20000, 0))));
        if (!ok) {
            ++wrong;
            ADD_FAILURE() << "row " << seq;
        }
    }
}

} // namespace my_data_set_loader_test

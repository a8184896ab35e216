/*
 * Checks how query results are described, converted and addressed, and how a query sent ahead
 * shares its connection with other statements. The fixture creates one table with a column for
 * each type of interest, a filled row and a row holding only its id, and leaves q open on both
 * rows in id order. Most checks go from a column name to a field and then to a value. The date and
 * time conversions are also tested on values built directly from text, without a server.
 */
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "tests/platform/mysql/MyTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace my_query_test {

using namespace tarvik::mysql;
using tarvik::mysql::test::ParamsFor;
using tarvik::test::TestDatabase;

namespace {

class MyQueryTest : public ::testing::Test {
protected:
    // Row 0 of the result is id 1, row 1 is id 2 with every other column NULL. In the filled row
    // ts is NULL and raw is empty but not NULL, so both cases can be told apart.
    TestDatabase db{QStringLiteral(
        "CREATE TABLE t (id INT PRIMARY KEY, big BIGINT, amount DECIMAL(18,4), rate DOUBLE, "
        "name VARCHAR(20), memo TEXT, code CHAR(3), d DATE, tm TIME, dt DATETIME, ts TIMESTAMP NULL, "
        "pic BLOB, raw VARBINARY(8));"
        "INSERT INTO t VALUES (1, 9007199254740993, 1234.5678, 0.1, '仓库一号', 'memo', 'ABC', "
        "'2024-02-29', '12:34:56', '2024-02-29 23:59:58', NULL, x'00FF10', x'');"
        "INSERT INTO t (id) VALUES (2)")};
    TMyConnection c;
    // q is bound to c while c is still closed, so c has to be declared first; q sends nothing
    // until SetUp has opened the connection.
    TMyQuery q{c};
    void SetUp() override {
        c.Open(ParamsFor(db.name()));
        q.Open(QStringLiteral("SELECT * FROM t ORDER BY id"));
    }
    // Looks the column up by name for each value; a misspelt name throws EMyFieldError from
    // FieldByName rather than reading a wrong column.
    TMyValue V(int row, const char* name) const { return q.Value(row, q.FieldByName(QLatin1String(name))); }
};

TEST_F(MyQueryTest, ColumnsHaveTheirTypeClassAndDeclaredLength) {
    struct Case {
        const char* name;
        TMyFieldKind kind;
        // Compared for Text columns only; the zeros given for other kinds are not checked. For
        // name and code it is the declared length, for memo the 65535 bytes a TEXT can hold.
        int size;
    };
    const Case cases[] = {
        {"id", TMyFieldKind::Integer, 0},   {"big", TMyFieldKind::Integer, 0},
        {"amount", TMyFieldKind::Float, 0}, {"rate", TMyFieldKind::Float, 0},
        {"name", TMyFieldKind::Text, 20},   {"code", TMyFieldKind::Text, 3},
        {"memo", TMyFieldKind::Text, 65535}, {"d", TMyFieldKind::Date, 0},
        {"tm", TMyFieldKind::Time, 0},      {"dt", TMyFieldKind::DateTime, 0},
        {"ts", TMyFieldKind::DateTime, 0},  {"pic", TMyFieldKind::Blob, 0},
        {"raw", TMyFieldKind::Blob, 0},
    };
    ASSERT_EQ(q.FieldCount(), 13);
    for (const Case& k : cases) {
        const TMyField& f = q.Field(q.FieldByName(QLatin1String(k.name)));
        EXPECT_EQ(f.Kind, k.kind) << k.name;
        if (k.kind == TMyFieldKind::Text) {
            EXPECT_EQ(f.Size, k.size) << k.name;
        }
    }
    // A DECIMAL has the same kind as a DOUBLE, so the Decimal flag is what tells amount from rate,
    // and Decimals carries its scale of 4.
    EXPECT_TRUE(q.Field(q.FieldByName(QStringLiteral("amount"))).Decimal);
    EXPECT_EQ(q.Field(q.FieldByName(QStringLiteral("amount"))).Decimals, 4);
    // Names match without regard to case. For an unknown name FieldIndex returns -1 while
    // FieldByName throws, so callers of FieldIndex have to test the result.
    EXPECT_EQ(q.FieldIndex(QStringLiteral("NAME")), q.FieldIndex(QStringLiteral("name")));
    EXPECT_EQ(q.FieldIndex(QStringLiteral("nosuch")), -1);
    EXPECT_THROW(q.FieldByName(QStringLiteral("nosuch")), EMyFieldError);
}

TEST_F(MyQueryTest, ValuesReadInEveryForm) {
    ASSERT_EQ(q.RecordCount(), 2);
    // The number is 2^53 + 1, which a double cannot hold: a conversion through floating point
    // would give 9007199254740992.
    EXPECT_EQ(V(0, "big").AsInteger(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(V(0, "amount").AsFloat(), 1234.5678);
    EXPECT_EQ(V(0, "amount").AsString(), QStringLiteral("1234.5678"));
    // Rounded to the nearest integer, not cut off: 1234.5678 gives 1235.
    EXPECT_EQ(V(0, "amount").AsInteger(), 1235);
    EXPECT_DOUBLE_EQ(V(0, "rate").AsFloat(), 0.1);
    EXPECT_EQ(V(0, "name").AsString(), QStringLiteral("仓库一号"));
    EXPECT_EQ(V(0, "d").AsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // A bare time is placed on 1899-12-30, the day zero that the text cases below use as well.
    EXPECT_EQ(V(0, "tm").AsDateTime(), QDateTime(QDate(1899, 12, 30), QTime(12, 34, 56)));
    EXPECT_EQ(V(0, "dt").AsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    EXPECT_EQ(V(0, "pic").AsBytes(), QByteArray::fromHex("00FF10"));
    EXPECT_FALSE(V(0, "raw").IsNull());
    EXPECT_TRUE(V(0, "raw").AsBytes().isEmpty());
    // Text that is no number is refused, not read as 0; a NULL in the same column does read as 0.
    EXPECT_THROW(V(0, "name").AsFloat(), EMyFieldError);
}

// The server's texts of dates, times and date-times, read as each: what AsDate and AsTime give
// is what AsDateTime gives of the same text.
TEST(MyValueTest, DateAndTimeTextsReadAlike) {
    struct Case {
        const char* Text;
        QDateTime DateTime;
        QDate Date;
        // Valid only when the text is a time that falls on day zero. For a date-time the expected
        // QTime() is invalid, not midnight, even though DateTime has a time of day.
        QTime Time;
    };
    const QDate zero(1899, 12, 30);
    // Fractions are cut to milliseconds: .9999 gives 999 and does not carry into the next day.
    // Times outside one day move the date: 25:00:00 is day zero plus 25 hours, so 1899-12-31
    // 01:00, and -01:00:00 is 1899-12-29 23:00. Zero dates, month 13 and plain words give invalid
    // results without an exception.
    const Case cases[] = {
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QDate(2024, 2, 29), QTime()},
        {"2024-02-29 23:59:58", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), QDate(2024, 2, 29), QTime()},
        {"2024-02-29 23:59:58.123456", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)), QDate(2024, 2, 29),
         QTime()},
        {"2024-02-29 23:59:59.9999", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), QDate(2024, 2, 29),
         QTime()},
        {" 2024-02-29 ", QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QDate(2024, 2, 29), QTime()},
        {"0000-00-00", QDateTime(), QDate(), QTime()},
        {"0000-00-00 00:00:00", QDateTime(), QDate(), QTime()},
        {"2024-13-01", QDateTime(), QDate(), QTime()},
        {"12:34:56", QDateTime(zero, QTime(12, 34, 56)), zero, QTime(12, 34, 56)},
        {"12:34:56.5", QDateTime(zero, QTime(12, 34, 56, 500)), zero, QTime(12, 34, 56, 500)},
        {"25:00:00", QDateTime(QDate(1899, 12, 31), QTime(1, 0)), QDate(1899, 12, 31), QTime()},
        {"-01:00:00", QDateTime(QDate(1899, 12, 29), QTime(23, 0)), QDate(1899, 12, 29), QTime()},
        {"nonsense", QDateTime(), QDate(), QTime()},
    };
    const TMyField field;
    for (const Case& c : cases) {
        const TMyValue v(field, c.Text, static_cast<unsigned long>(std::strlen(c.Text)));
        EXPECT_EQ(v.AsDateTime(), c.DateTime) << c.Text;
        EXPECT_EQ(v.AsDate(), c.Date) << c.Text;
        EXPECT_EQ(v.AsTime(), c.Time) << c.Text;
    }
    // A null text pointer with length 0 stands for SQL NULL.
    const TMyValue null(field, nullptr, 0);
    EXPECT_FALSE(null.AsDate().isValid());
    EXPECT_FALSE(null.AsTime().isValid());
}

TEST_F(MyQueryTest, NullReadsAsEmptyZeroAndInvalid) {
    // Every conversion is tried on each column whatever its kind, so a NULL in name must give 0.0
    // from AsFloat, and one in big an invalid date-time, without throwing.
    for (const char* name : {"big", "amount", "name", "d", "dt", "ts", "pic"}) {
        const TMyValue v = V(1, name);
        EXPECT_TRUE(v.IsNull()) << name;
        EXPECT_TRUE(v.AsString().isEmpty()) << name;
        EXPECT_EQ(v.AsInteger(), 0) << name;
        EXPECT_EQ(v.AsFloat(), 0.0) << name;
        EXPECT_FALSE(v.AsDateTime().isValid()) << name;
    }
    EXPECT_TRUE(V(0, "ts").IsNull());
}

TEST_F(MyQueryTest, RowsAreReadInAnyOrderAndOutOfRangeIsRefused) {
    EXPECT_EQ(q.Value(1, 0).AsInteger(), 2);
    EXPECT_EQ(q.Value(0, 0).AsInteger(), 1);
    EXPECT_EQ(q.Value(1, 0).AsInteger(), 2);
    // Rows run from 0 to 1 and columns from 0 to 12, so 2 and 13 are the first indexes past the
    // end.
    EXPECT_THROW(q.Value(2, 0), EMyFieldError);
    EXPECT_THROW(q.Value(0, 13), EMyFieldError);
}

TEST_F(MyQueryTest, StatementWithoutRowsOpensEmptyAndErrorsPropagate) {
    q.Open(QStringLiteral("UPDATE t SET big = 1 WHERE id = 2"));
    EXPECT_TRUE(q.Active());
    // Zero fields marks a statement that returns no result set; the SELECT below has one field
    // although it finds no row. RecordCount is 0 in both cases.
    EXPECT_EQ(q.FieldCount(), 0);
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_EQ(c.AffectedRows(), 1u);
    q.Open(QStringLiteral("SELECT id FROM t WHERE id > 5"));
    EXPECT_EQ(q.FieldCount(), 1);
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_THROW(q.Open(QStringLiteral("SELEC 1")), EMyError);
    // The failed Open also drops the result that was open before it, so no old rows can be read by
    // mistake.
    EXPECT_FALSE(q.Active());
}

} // namespace

namespace {

// A statement sent ahead: the rows come at Receive(); any other statement on the connection
// first reads its answer into it; a failure is thrown at its own Receive(), not at the
// statement that came next; a query closed or destroyed while it waits keeps the connection
// in step.
TEST_F(MyQueryTest, AQuerySentAheadAnswersAtReceiveAndNeverPutsTheConnectionOutOfStep) {
    TMyQuery ahead(c);
    ahead.Send(QStringLiteral("SELECT name FROM t WHERE id = 1"));
    EXPECT_TRUE(ahead.Waiting());
    ahead.Receive();
    EXPECT_FALSE(ahead.Waiting());
    ASSERT_EQ(ahead.RecordCount(), 1);
    EXPECT_EQ(ahead.Value(0, 0).AsString(), QStringLiteral("仓库一号"));

    // Opening q makes the connection take in the waiting rows first. That ends Waiting before
    // Receive is called, and Receive then only hands over what was kept.
    ahead.Send(QStringLiteral("SELECT id FROM t ORDER BY id"));
    q.Open(QStringLiteral("SELECT COUNT(*) FROM t"));
    EXPECT_EQ(q.Value(0, 0).AsInteger(), 2);
    EXPECT_FALSE(ahead.Waiting());
    ahead.Receive();
    ASSERT_EQ(ahead.RecordCount(), 2);
    EXPECT_EQ(ahead.Value(1, 0).AsInteger(), 2);

    ahead.Send(QStringLiteral("SELEC 1"));
    c.ExecSQL(QStringLiteral("UPDATE t SET big = 7 WHERE id = 2"));
    // The count belongs to the UPDATE; the failed statement before it neither stops it nor alters
    // its result.
    EXPECT_EQ(c.AffectedRows(), 1u);
    try {
        ahead.Receive();
        // ADD_FAILURE records the error and goes on, where FAIL would leave the test and skip the
        // steps below.
        ADD_FAILURE() << "the failed statement sent ahead reported no error";
    } catch (const EMyError& e) {
        // 1064 is the server's code for a syntax error.
        EXPECT_EQ(e.ErrorCode(), 1064);
    }
    EXPECT_FALSE(ahead.Active());

    ahead.Send(QStringLiteral("SELECT id FROM t"));
    ahead.Close();
    {
        TMyQuery gone(c);
        gone.Send(QStringLiteral("SELECT id FROM t"));
    }
    // Two answers were abandoned just before, one by Close and one by a destructor. An unread one
    // would get in the way here; the 7 is the value written by the UPDATE above.
    q.Open(QStringLiteral("SELECT big FROM t WHERE id = 2"));
    EXPECT_EQ(q.Value(0, 0).AsInteger(), 7);
}

} // namespace

} // namespace my_query_test

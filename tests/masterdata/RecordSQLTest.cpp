// The generated statements of the master-data lists, each run on the private server and the
// row read back.

#include "MasterDataFixture.h"
#include "masterdata/RecordSQL.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace record_sql_test {

using tarvik::data::TClientDataSet;
using tarvik::data::TFieldType;

namespace {

class RecordSQL : public mdtest::MasterDataTest {
protected:
    TClientDataSet ds;
    // The row's values as they were before an edit. UpdateRecordStatement compares against them
    // and takes the key for its condition from them.
    THashMap old{256};

    void SetUp() override {
        MasterDataTest::SetUp();
        // The tables are made once and emptied for each test, since the tests count rows and reuse
        // fixed keys.
        db.exec("CREATE TABLE IF NOT EXISTS edge (Code VARCHAR(20) NOT NULL PRIMARY KEY, Name VARCHAR(40), D DATE, DT DATETIME, "
                "Amount DECIMAL(48,8), N INT, Big BIGINT) ENGINE=InnoDB;"
                "CREATE TABLE IF NOT EXISTS bare (ID INT AUTO_INCREMENT PRIMARY KEY, Note VARCHAR(10) DEFAULT 'x') "
                "ENGINE=InnoDB;"
                "DELETE FROM edge; DELETE FROM bare");
        // The fields match the columns of edge except for _name, which has no column there and so
        // must not appear in a generated statement.
        ds.SetFieldDefs({{"Code", TFieldType::String, 20},
                         {"Name", TFieldType::String, 40},
                         {"D", TFieldType::Date, 0},
                         {"DT", TFieldType::DateTime, 0},
                         {"Amount", TFieldType::Float, 0},
                         {"N", TFieldType::Integer, 0},
                         {"Big", TFieldType::Integer, 0},
                         {"_name", TFieldType::String, 0}});
        ds.CreateDataSet();
    }
    // Adds the row to the data set only. It reaches the table when a test runs the insert
    // statement made from it.
    void AddRow(const QString& code, const QString& name) {
        ds.Append();
        ds.FieldByName("Code").SetValue(code);
        ds.FieldByName("Name").SetValue(name);
        ds.FieldByName("D").SetValue(QDate(2024, 3, 1));
        ds.FieldByName("DT").SetValue(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 0)));
        // A third has no finite decimal form, so it shows the cut to eight decimals: 0.33333333.
        ds.FieldByName("Amount").SetValue(1.0 / 3.0);
        ds.FieldByName("N").SetValue(42);
        // This is 2 to the power 53 plus 1, which a double cannot hold; passing through one would
        // turn the final 3 into a 2.
        ds.FieldByName("Big").SetValue(Q_INT64_C(9007199254740993));
        ds.FieldByName("_name").SetValue("display only");
        ds.Post();
    }
    const QStringList& Columns(const QString& table) { return TableColumns(*dm, table); }
    bool Run(const QString& sql) { return dm->ExecSQL(sql, false); }
};

TEST_F(RecordSQL, FieldToSQLValueWritesEachKindAsTheTableSays) {
    struct Case {
        TFieldType Type;
        QVariant Value;
        QString Literal;
    };
    // The pairs worth keeping: the text null is quoted while a missing value is the bare word
    // NULL; a time of midnight is left out and any other is written with an unpadded hour,
    // 9:05:00; floats always carry eight decimals; quotes and backslashes in text get a backslash
    // in front.
    const Case cases[] = {
        {TFieldType::String, QStringLiteral("O\"Neil \\ 'x'"), QStringLiteral("\"O\\\"Neil \\\\ \\'x\\'\"")},
        {TFieldType::String, QStringLiteral("null"), QStringLiteral("\"null\"")},
        {TFieldType::Date, QDate(2024, 3, 1), QStringLiteral("\"2024-03-01\"")},
        {TFieldType::DateTime, QDateTime(QDate(2024, 3, 1), QTime(9, 5, 0)), QStringLiteral("\"2024-03-01 9:05:00\"")},
        {TFieldType::DateTime, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QStringLiteral("\"2024-03-01\"")},
        {TFieldType::DateTime, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), QStringLiteral("\"2024-12-31 23:59:59\"")},
        {TFieldType::Float, 1.5, QStringLiteral("1.50000000")},
        {TFieldType::Float, 1.0 / 3.0, QStringLiteral("0.33333333")},
        {TFieldType::Float, -1234567.125, QStringLiteral("-1234567.12500000")},
        {TFieldType::Integer, 42, QStringLiteral("42")},
        {TFieldType::Integer, Q_INT64_C(9007199254740993), QStringLiteral("9007199254740993")},
        {TFieldType::Boolean, true, QStringLiteral("1")},
        {TFieldType::String, QVariant(), QStringLiteral("NULL")},
        {TFieldType::Float, QVariant(), QStringLiteral("NULL")},
    };
    for (const Case& c : cases) {
        // A data set with one field of the case's type, because the literal depends on the field
        // and not on the value alone.
        TClientDataSet one;
        one.SetFieldDefs({{"F", c.Type, 0}});
        one.CreateDataSet();
        one.Append();
        one.Fields(0).SetValue(c.Value);
        one.Post();
        EXPECT_EQ(FieldToSQLValue(one.Fields(0), c.Value), c.Literal) << c.Literal.toStdString();
    }
}

// An older value written for a field that is null now is NULL: the field's present state
// decides (an update's condition on a key that was cleared matches nothing).
TEST_F(RecordSQL, ANullFieldWritesNullWhateverTheValue) {
    ds.Append();
    ds.Post();
    EXPECT_EQ(FieldToSQLValue(ds.FieldByName("Code"), QStringLiteral("A")), QStringLiteral("NULL"));
}

TEST_F(RecordSQL, InsertWritesEveryNonNullColumnAndTheRowReadsBack) {
    AddRow("K\"1\\", "Widget");
    const QString sql = InsertRecordStatement(ds, "edge", Columns("edge"));
    EXPECT_EQ(sql, "insert into `edge` (Code,Name,D,DT,Amount,N,Big) values (\"K\\\"1\\\\\",\"Widget\",\"2024-03-01\","
                   "\"2024-03-01 9:05:00\",0.33333333,42,9007199254740993)");
    ASSERT_TRUE(Run(sql));
    // The server pads the hour on reading, so 9:05:00 comes back as 09:05:00, and the large
    // integer returns with its last digit intact.
    EXPECT_EQ(db.rows("select Code,Name,D,DT,Amount,N,Big from edge"),
              (QList<QStringList>{{"K\"1\\", "Widget", "2024-03-01", "2024-03-01 09:05:00", "0.33333333", "42",
                                   "9007199254740993"}}));
}

TEST_F(RecordSQL, ARowWhoseColumnsAreAllNullInsertsEmptyLists) {
    TClientDataSet empty;
    empty.SetFieldDefs({{"ID", TFieldType::Integer, 0}, {"Note", TFieldType::String, 10}});
    empty.CreateDataSet();
    empty.Append();
    empty.Post();
    // Null fields are left out of the insert, which here leaves both lists empty. MySQL accepts
    // that form and fills the row with the column defaults.
    const QString sql = InsertRecordStatement(empty, "bare", Columns("bare"));
    EXPECT_EQ(sql, "insert into `bare` () values ()");
    ASSERT_TRUE(Run(sql));
    // The result 1x means one row whose Note has its default x. An explicit NULL would have made
    // the whole concat null.
    EXPECT_EQ(Scalar("select concat(count(*),Note) from bare"), "1x");
}

TEST_F(RecordSQL, UpdateWritesTheChangedColumnsByTheOldKey) {
    AddRow("A\"\\", "Before");
    ASSERT_TRUE(Run(InsertRecordStatement(ds, "edge", Columns("edge"))));
    struct Case {
        const char* What;
        std::function<void()> Change;
        QString Sql;
        QList<QStringList> Rows;
    };
    // The cases run in order on one row and each starts from what the one before left: once the
    // key has become B2, the last case must find the row by B2. Reordering them changes the
    // expected statements and rows.
    const Case cases[] = {
        {"no change", [] {}, QString(), {{"A\"\\", "Before"}}},
        {"display field only", [&] { ds.FieldByName("_name").SetValue("other"); }, QString(), {{"A\"\\", "Before"}}},
        {"name", [&] { ds.FieldByName("Name").SetValue("After"); },
         "update `edge` set Name=\"After\" where Code=\"A\\\"\\\\\"", {{"A\"\\", "After"}}},
        {"key and amount",
         [&] {
             ds.FieldByName("Code").SetValue("B2");
             ds.FieldByName("Amount").SetValue(2.0);
         },
         "update `edge` set Code=\"B2\",Amount=2.00000000 where Code=\"A\\\"\\\\\"", {{"B2", "After"}}},
        {"date to null", [&] { ds.FieldByName("D").Clear(); }, "update `edge` set D=NULL where Code=\"B2\"",
         {{"B2", "After"}}},
    };
    for (const Case& c : cases) {
        // The snapshot is taken anew before each edit. Without it a later case would compare with
        // outdated values and look for a key that is gone.
        dm->DataSetToHasMap(ds, old);
        ds.Edit();
        c.Change();
        // Built while the row is still being edited. When Code changes to B2, the set part has the
        // new key and the condition the old one, which is what the table still holds.
        const QString sql = UpdateRecordStatement(ds, "edge", "Code", QString(), old, Columns("edge"));
        EXPECT_EQ(sql, c.Sql) << c.What;
        // An empty statement means that no table column changed, as when just _name was edited,
        // and there is nothing to run.
        if (!sql.isEmpty()) {
            EXPECT_TRUE(Run(sql)) << c.What;
        }
        ds.Post();
        EXPECT_EQ(db.rows("select Code,Name from edge"), c.Rows) << c.What;
    }
    EXPECT_EQ(Scalar("select D from edge"), "<null>");
    EXPECT_EQ(Scalar("select Amount from edge"), "2.00000000");
}

TEST_F(RecordSQL, UpdateOnATwoColumnKeyNamesBothOldValues) {
    AddRow("C1", "One");
    dm->DataSetToHasMap(ds, old);
    ds.Edit();
    ds.FieldByName("Name").SetValue("Two");
    ds.FieldByName("N").SetValue(7);
    // N is a key column and changed as well, so it appears twice: the new 7 in the set part and
    // the old 42 in the condition.
    EXPECT_EQ(UpdateRecordStatement(ds, "edge", "Code", "N", old, Columns("edge")),
              "update `edge` set Name=\"Two\",N=7 where Code=\"C1\" and N=42");
}

TEST_F(RecordSQL, DeleteQuotesAndEscapesEveryKeyValue) {
    AddRow("D\"\\", "Gone");
    ASSERT_TRUE(Run(InsertRecordStatement(ds, "edge", Columns("edge"))));
    // Key values are passed as text, so even the one for the integer column N is quoted; MySQL
    // converts it when comparing.
    EXPECT_EQ(DeleteRecordStatement("edge", "Code", "D\"\\", "N", "42"),
              "delete from `edge` where `Code`=\"D\\\"\\\\\" and `N`=\"42\"");
    ASSERT_TRUE(Run(DeleteRecordStatement("edge", "Code", "D\"\\", "N", "42")));
    EXPECT_EQ(Scalar("select count(*) from edge"), "0");
}

TEST_F(RecordSQL, ADataSetWithoutFieldsGivesNoStatement) {
    TClientDataSet none;
    // Qt treats a null and an empty QString as equal, so this accepts either as no statement.
    EXPECT_EQ(InsertRecordStatement(none, "edge", Columns("edge")), QString());
    EXPECT_EQ(UpdateRecordStatement(none, "edge", "Code", QString(), old, Columns("edge")), QString());
}

TEST_F(RecordSQL, ColumnsAreReadOncePerTableAndConnection) {
    const quint64 before = dm->dmglobal.StatementCount();
    EXPECT_TRUE(Columns("edge").contains("Amount"));
    // The upper-case name must be answered from the list already read: two calls, yet the counter
    // rises by one.
    EXPECT_TRUE(Columns("EDGE").contains("Amount"));
    EXPECT_EQ(dm->dmglobal.StatementCount() - before, 1u);
    db.exec("alter table edge add Extra int");
    // Connecting again must drop the remembered columns, otherwise Extra, added in the meantime,
    // would stay unknown.
    ASSERT_TRUE(dm->ConnectDB());
    EXPECT_TRUE(Columns("edge").contains("Extra"));
}

} // namespace

} // namespace record_sql_test

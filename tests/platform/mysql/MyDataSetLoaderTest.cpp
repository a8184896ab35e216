#include "platform/data/DataSet.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyDataSetLoader.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "tests/platform/mysql/MyTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvik::mysql;
using tarvik::data::TDataSet;
using tarvik::data::TFieldType;
using tarvik::mysql::test::ParamsFor;
using tarvik::test::TestDatabase;

namespace {

class MyDataSetLoaderTest : public ::testing::Test {
protected:
    TestDatabase db{QStringLiteral(
        "CREATE TABLE wz (PartNumber VARCHAR(13) PRIMARY KEY, Name VARCHAR(60), UnitPrice DECIMAL(18,6), "
        "Qty INT, modi_time DATETIME, made DATE, photo BLOB);"
        "INSERT INTO wz VALUES ('P1', '螺丝', 1.25, 3, '2024-05-06 07:08:09', '2024-05-06', x'0102'),"
        "('P2', NULL, NULL, NULL, NULL, NULL, NULL)")};
    TMyConnection c;
    TMyQuery q{c};
    TDataSet ds;
    void SetUp() override { c.Open(ParamsFor(db.name())); }
};

TEST_F(MyDataSetLoaderTest, LoadsFieldsAndValuesOfAQuery) {
    q.Open(QStringLiteral("SELECT * FROM wz ORDER BY PartNumber"));
    LoadIntoDataSet(q, ds);
    ASSERT_EQ(ds.FieldCount(), 7);
    EXPECT_EQ(ds.FieldDefs()[0].DataType, TFieldType::String);
    EXPECT_EQ(ds.FieldDefs()[0].Size, 13);
    EXPECT_EQ(ds.FieldDefs()[2].DataType, TFieldType::Float);
    EXPECT_EQ(ds.FieldDefs()[3].DataType, TFieldType::Integer);
    EXPECT_EQ(ds.FieldDefs()[4].DataType, TFieldType::DateTime);
    EXPECT_EQ(ds.FieldDefs()[5].DataType, TFieldType::Date);
    EXPECT_EQ(ds.FieldDefs()[6].DataType, TFieldType::Blob);
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("螺丝"));
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("UnitPrice")).AsFloat(), 1.25);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Qty")).AsInteger(), 3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("modi_time")).AsDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("photo")).AsBytes(), QByteArray::fromHex("0102"));
    EXPECT_FALSE(ds.UpdatesPending());
    ds.Next();
    for (int f = 1; f < 7; ++f) EXPECT_TRUE(ds.Fields(f).IsNull()) << f;
}

TEST_F(MyDataSetLoaderTest, AppendsNewerRowsByPosition) {
    q.Open(QStringLiteral("SELECT * FROM wz WHERE PartNumber = 'P1'"));
    LoadIntoDataSet(q, ds);
    q.Open(QStringLiteral("SELECT * FROM wz WHERE PartNumber = 'P2'"));
    AppendIntoDataSet(q, ds);
    EXPECT_EQ(ds.RecordCount(), 2);
    q.Open(QStringLiteral("SELECT PartNumber FROM wz"));
    EXPECT_THROW(AppendIntoDataSet(q, ds), EMyFieldError);
    EXPECT_EQ(ds.RecordCount(), 2);
}

} // namespace

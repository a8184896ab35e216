#include "platform/data/DataSet.h"

#include <gtest/gtest.h>

using namespace tarvik::data;

namespace {

// Five goods rows: code, name, quantity, price.
void fillGoods(TDataSet& ds) {
    ds.SetFieldDefs({{"PartNumber", TFieldType::String, 20},
                     {"Name", TFieldType::String, 40},
                     {"Qty", TFieldType::Integer},
                     {"Price", TFieldType::Float}});
    std::vector<TDataSet::TRow> rows{
        {"A01", "bolt", 5, 1.5},  {"a02", "Nut", 3, 0.25}, {"B01", "washer", 5, QVariant()},
        {"b02", "screw", 1, 2.0}, {"C01", "nail", 8, 0.1},
    };
    ds.LoadRows(std::move(rows));
}

QStringList codesInOrder(TDataSet& ds) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName("PartNumber").AsString();
    return out;
}

} // namespace

TEST(DataSetNavigation, WalksLoadedRowsFromFirstToEof) {
    TDataSet ds;
    fillGoods(ds);
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(codesInOrder(ds), QStringList({"A01", "a02", "B01", "b02", "C01"}));
    EXPECT_EQ(ds.RecNo(), 5);
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_FALSE(ds.Eof());
    ds.First();
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
}

TEST(DataSetNavigation, EmptyDataSetIsAtBothEnds) {
    TDataSet ds;
    ds.SetFieldDefs({{"Code", TFieldType::String, 10}});
    ds.Open();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_TRUE(ds.FieldByName("Code").IsNull());
}

TEST(DataSetNavigation, NullValuesReadAsNullAndEmpty) {
    TDataSet ds;
    fillGoods(ds);
    ds.SetRecNo(3);
    EXPECT_TRUE(ds.FieldByName("price").IsNull());
    EXPECT_EQ(ds.FieldByName("Price").AsString(), "");
    EXPECT_EQ(ds.FieldByName("Price").AsFloat(), 0.0);
}

TEST(DataSetNavigation, MalformedBatchIsRefusedWhole) {
    TDataSet ds;
    fillGoods(ds);
    std::vector<TDataSet::TRow> rows{{"D01", "x", 1, 1.0}, {"D02", "y", "many", 1.0}};
    EXPECT_THROW(ds.LoadRows(std::move(rows)), EDataSetError);
    std::vector<TDataSet::TRow> shortRow{{"D03"}};
    EXPECT_THROW(ds.LoadRows(std::move(shortRow)), EDataSetError);
    EXPECT_EQ(ds.RecordCount(), 5);
}

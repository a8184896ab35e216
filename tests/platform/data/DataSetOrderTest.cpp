/*
 * Checks which records of a TDataSet are visible and in what order: filter callbacks, sort lists,
 * named indexes with key search, and Locate. The tests load the goods records, set a filter or an
 * order, and compare the part numbers that column collects. Because column walks the cursor to the
 * end, checks of the cursor position come before it. Later tests edit, delete and reload records
 * while an order is in force, to show that the view follows.
 */
#include "platform/data/DataSet.h"
#include "tests/platform/data/GoodsFixture.h"

#include <gtest/gtest.h>

namespace data_set_order_test {

using namespace tarvik::data;
using tarvik::data::test::column;
using tarvik::data::test::fillGoods;

TEST(DataSetFilter, CallbackSeesEachRecordAndCountsPassingRows) {
    TDataSet ds;
    fillGoods(ds);
    // The callback reads the record under test through the data set's own fields. Quantities 5, 5
    // and 8 pass; 3 and 1 do not.
    ds.OnFilterRecord = [](TDataSet& d, bool& accept) { accept = d.FieldByName("Qty").AsInteger() >= 5; };
    ds.SetFiltered(true);
    EXPECT_TRUE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(column(ds), QStringList({"A01", "B01", "C01"}));
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST(DataSetFilter, FilterThatLeavesNothingEmptiesTheCursor) {
    TDataSet ds;
    fillGoods(ds);
    ds.OnFilterRecord = [](TDataSet&, bool& accept) { accept = false; };
    ds.SetFiltered(true);
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Eof());
    // With no visible record a field reads as NULL, although the records are still held behind the
    // filter.
    EXPECT_TRUE(ds.FieldByName("PartNumber").IsNull());
}

TEST(DataSetFilter, FailingFilterLeavesTheVisibleRecordsAlone) {
    TDataSet ds;
    fillGoods(ds);
    ds.OnFilterRecord = [](TDataSet& d, bool&) {
        // The throw comes at the third record, after two were already judged; the view must not be
        // left half built, so all five stay visible.
        if (d.FieldByName("PartNumber").AsString() == "B01")
            throw EDataSetError("bad record test");
    };
    EXPECT_THROW(ds.SetFiltered(true), EDataSetError);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST(DataSetFilter, PostedRecordThatNoLongerPassesLeavesTheView) {
    TDataSet ds;
    fillGoods(ds);
    ds.OnFilterRecord = [](TDataSet& d, bool& accept) { accept = d.FieldByName("Qty").AsInteger() >= 5; };
    ds.SetFiltered(true);
    ds.First();
    ds.Edit();
    // A01 drops from 5 to 0 and fails the filter, which is applied again to the record when it is
    // posted.
    ds.FieldByName("Qty").SetAsInteger(0);
    ds.Post();
    EXPECT_EQ(column(ds), QStringList({"B01", "C01"}));
}

// A sort list as given to SortBy and the part numbers expected in that order.
struct SortCase {
    const char* sortList;
    QStringList expected;
};

class DataSetSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(DataSetSort, OrdersVisibleRecords) {
    TDataSet ds;
    fillGoods(ds);
    ds.SortBy(GetParam().sortList);
    EXPECT_EQ(column(ds), GetParam().expected);
}

// In the second list the tie at quantity 5 is settled by PartNumber, A01 before B01. Field names
// and directions are read regardless of case, a descending sort puts NULL last, and an empty list
// gives the order of loading.
INSTANTIATE_TEST_SUITE_P(
    Lists, DataSetSort,
    ::testing::Values(SortCase{"PartNumber", {"A01", "B01", "C01", "a02", "b02"}}, // case counts
                      SortCase{"Qty DESC, PartNumber ASC", {"C01", "A01", "B01", "a02", "b02"}},
                      SortCase{"Price", {"B01", "C01", "a02", "A01", "b02"}}, // NULL first
                      SortCase{"price desc", {"b02", "A01", "a02", "C01", "B01"}},
                      SortCase{"", {"A01", "a02", "B01", "b02", "C01"}}));

TEST(DataSetSort, UnknownFieldOrBadDirectionIsRefused) {
    TDataSet ds;
    fillGoods(ds);
    EXPECT_THROW(ds.SortBy("Colour"), EDataSetError);
    EXPECT_THROW(ds.SortBy("Qty UP"), EDataSetError);
}

TEST(DataSetIndex, CaseInsensitiveIndexWithDescendingFieldAndSeek) {
    TDataSet ds;
    fillGoods(ds);
    ds.AddIndex("byCode", "PartNumber", true);
    // The last argument names the key fields that run downwards: quantities fall from 8 to 1,
    // while part numbers with the same quantity still rise.
    ds.AddIndex("byQtyCode", "Qty;PartNumber", true, "Qty");
    ds.SetIndexName("byCode");
    EXPECT_EQ(column(ds), QStringList({"A01", "a02", "B01", "b02", "C01"}));
    // FindKey searches the index in use, and byCode ignores case, so B02 finds b02.
    EXPECT_TRUE(ds.FindKey({"B02"}));
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "screw");
    EXPECT_FALSE(ds.FindKey({"B03"}));
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "screw"); // a miss leaves the cursor

    ds.SetIndexName("byQtyCode");
    EXPECT_EQ(column(ds), QStringList({"C01", "A01", "B01", "a02", "b02"}));
    EXPECT_TRUE(ds.FindKey({5, "b01"}));
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "washer");
    EXPECT_TRUE(ds.FindKey({5})); // leading key fields only: the first record with Qty 5
    EXPECT_EQ(ds.FieldByName("PartNumber").AsString(), "A01");
}

TEST(DataSetIndex, DeletingTheIndexInUseReturnsToNaturalOrder) {
    TDataSet ds;
    fillGoods(ds);
    ds.AddIndex("sort", "Name", true);
    ds.SetIndexName("sort");
    ds.DeleteIndex("sort");
    EXPECT_TRUE(ds.IndexName().isEmpty());
    EXPECT_EQ(column(ds), QStringList({"A01", "a02", "B01", "b02", "C01"}));
    // FindKey needs an index in use; without one it throws rather than returning false.
    EXPECT_THROW(ds.FindKey({"A01"}), EDataSetError);
    EXPECT_THROW(ds.SetIndexName("sort"), EDataSetError);
}

TEST(DataSetIndex, InsertedRecordTakesItsPlaceInTheIndex) {
    TDataSet ds;
    fillGoods(ds);
    ds.AddIndex("byCode", "PartNumber", true);
    ds.SetIndexName("byCode");
    ds.Append();
    // Ignoring case, A015 comes after A01 and before a02, because the third character 1 is less
    // than 2.
    ds.FieldByName("PartNumber").SetAsString("A015");
    ds.Post();
    // Post takes the cursor along to the record's place in the index, though Append began it at
    // the end.
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(column(ds), QStringList({"A01", "A015", "a02", "B01", "b02", "C01"}));
}

// One Locate call. In options the first flag ignores case and the second accepts a value that is
// only the beginning of the field.
struct LocateCase {
    const char* name;
    const char* fields;
    QVariantList values;
    TLocateOptions options;
    const char* found; // expected PartNumber, nullptr for no match
};

class DataSetLocate : public ::testing::TestWithParam<LocateCase> {};

TEST_P(DataSetLocate, FindsFirstMatchingVisibleRecord) {
    const LocateCase& c = GetParam();
    TDataSet ds;
    fillGoods(ds);
    // Starting on the last record shows that the search covers the records before the cursor, and
    // that a miss leaves the cursor on C01.
    ds.SetRecNo(5);
    const bool found = ds.Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.found != nullptr);
    EXPECT_EQ(ds.FieldByName("PartNumber").AsString(), c.found ? c.found : "C01");
}

// TwoFields must pass over A01, which has quantity 5 but another name. A NULL value matches a NULL
// price, and the text "8" matches the integer 8. The function at the end names each test after its
// case, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSetLocate,
    ::testing::Values(LocateCase{"Exact", "PartNumber", {"b02"}, {}, "b02"},
                      LocateCase{"ExactIsCaseSensitive", "PartNumber", {"B02"}, {}, nullptr},
                      LocateCase{"CaseBlind", "PartNumber", {"B02"}, {true, false}, "b02"},
                      LocateCase{"Partial", "Name", {"was"}, {false, true}, "B01"},
                      LocateCase{"PartialCaseBlind", "Name", {"NU"}, {true, true}, "a02"},
                      LocateCase{"PartialNeedsPrefix", "Name", {"ash"}, {false, true}, nullptr},
                      LocateCase{"TwoFields", "Qty;Name", {5, "washer"}, {}, "B01"},
                      LocateCase{"NullValue", "Price", {QVariant()}, {}, "B01"},
                      LocateCase{"NumberAsText", "Qty", {"8"}, {}, "C01"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataSetIndex, EditedKeyMovesTheRecordAndTheCursorWithIt) {
    TDataSet ds;
    fillGoods(ds);
    ds.SortBy("Qty");
    ds.First(); // b02, quantity 1
    ds.Edit();
    // The order is b02 1, a02 3, A01 5, B01 5, C01 8. Quantity 4 puts b02 behind a02, so it
    // becomes record 2; 9 later puts it last, as record 5.
    ds.FieldByName("Qty").SetAsInteger(4);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("PartNumber").AsString(), "b02");
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Edit();
    ds.FieldByName("Qty").SetAsInteger(9);
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 5);
    EXPECT_EQ(column(ds), QStringList({"a02", "A01", "B01", "C01", "b02"}));
}

// Filtering again reuses the order of the last sort only while it still holds: a record edited
// out of its place while filtered away, a record deleted and inserted, and a reload of the same
// number of records each show in the order in force, ties in natural order.
TEST(DataSetIndex, FilteringAgainAfterChangesKeepsTheOrderInForce) {
    TDataSet ds;
    fillGoods(ds);
    ds.SortBy("Qty DESC");
    EXPECT_EQ(column(ds), QStringList({"C01", "A01", "B01", "a02", "b02"}));
    bool cheapOnly = true;
    ds.OnFilterRecord = [&cheapOnly](TDataSet& d, bool& accept) {
        // A NULL price reads as 0, so B01 passes along with C01 at 0.1 and a02 at 0.25, while A01
        // at 1.5 and b02 at 2.0 do not.
        accept = !cheapOnly || d.FieldByName("Price").AsFloat() < 1.0;
    };
    ds.SetFiltered(true);
    EXPECT_EQ(column(ds), QStringList({"C01", "B01", "a02"}));

    // b02, filtered away, is edited to the most with the filter off.
    ds.SetFiltered(false);
    ds.SetFiltered(false);
    EXPECT_EQ(column(ds), QStringList({"C01", "A01", "B01", "a02", "b02"}));
    ASSERT_TRUE(ds.Locate("PartNumber", {"b02"}));
    ds.Edit();
    ds.FieldByName("Qty").SetAsInteger(9);
    // The new price lets b02 through the filter, and its quantity 9 must now put it first; an
    // order kept from before the edit would show it last.
    ds.FieldByName("Price").SetAsFloat(0.5);
    ds.Post();
    ds.SetFiltered(true);
    EXPECT_EQ(column(ds), QStringList({"b02", "C01", "B01", "a02"}));

    // One record deleted and one inserted: as many records as before, other ones.
    ds.SetFiltered(false);
    ds.Locate("PartNumber", {"C01"});
    ds.Delete();
    ds.Append();
    ds.FieldByName("PartNumber").SetAsString("D01");
    // Quantity 4 belongs between B01 with 5 and a02 with 3, not at the end where the record was
    // appended.
    ds.FieldByName("Qty").SetAsInteger(4);
    ds.FieldByName("Price").SetAsFloat(0.2);
    ds.Post();
    ds.SetFiltered(true);
    EXPECT_EQ(column(ds), QStringList({"b02", "B01", "D01", "a02"}));

    // The records emptied and as many loaded anew, in another order of values.
    ds.EmptyDataSet();
    // Sort and filter stay in force over the reload. E02 and E03 tie at 7 and keep their order of
    // loading; E04 costs 5.0 and shows up only once the filter is off, between quantities 3 and 1.
    ds.LoadRows({{"E01", "x", 1, 0.1}, {"E02", "y", 7, 0.1}, {"E03", "z", 7, 0.2}, {"E04", "w", 2, 5.0},
                 {"E05", "v", 3, 0.3}});
    EXPECT_EQ(column(ds), QStringList({"E02", "E03", "E05", "E01"}));
    ds.SetFiltered(false);
    EXPECT_EQ(column(ds), QStringList({"E02", "E03", "E05", "E04", "E01"}));
}

} // namespace data_set_order_test

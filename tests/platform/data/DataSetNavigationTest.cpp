/*
 * Checks the cursor of TDataSet, the refusal of bad batches, and the bookmarks that point at
 * records. The tests move by record number or step by step and then look at RecNo, Bof, Eof and
 * field values. Bookmarks are taken from the current record and followed through sorting,
 * filtering and deleting; TBookmarkList builds a selection from them that works on whichever
 * record the cursor stands on.
 */
#include "platform/data/BookmarkList.h"
#include "platform/data/DataSet.h"
#include "tests/platform/data/GoodsFixture.h"

#include <gtest/gtest.h>

namespace data_set_navigation_test {

using namespace tarvik::data;

using tarvik::data::test::fillGoods;
using tarvik::data::test::column;

TEST(DataSetNavigation, WalksLoadedRowsFromFirstToEof) {
    TDataSet ds;
    fillGoods(ds);
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(column(ds), QStringList({"A01", "a02", "B01", "b02", "C01"}));
    // column stops at Eof, yet the cursor stays on the last record rather than past it, so Prior
    // then leads to 4 and not back to 5.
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
    // Record numbers start at 1, so 0 means there is no current record; reading a field is still
    // allowed and gives NULL.
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_TRUE(ds.FieldByName("Code").IsNull());
}

// Caches kept by the address of a record's values rely on this serial to know when the
// records they stand on are gone.
TEST(DataSetNavigation, RowsSerialChangesOnlyWhenTheRecordsAreDropped) {
    TDataSet a, b;
    // Even two data sets that were never opened differ, so a serial also tells one data set from
    // another.
    EXPECT_NE(a.RowsSerial(), b.RowsSerial());
    fillGoods(a);
    const quint64 loaded = a.RowsSerial();
    a.Edit();
    a.FieldByName("PartNumber").SetAsString("Z99");
    a.Post();
    a.Append();
    a.FieldByName("PartNumber").SetAsString("Z98");
    a.Post();
    EXPECT_EQ(a.RowsSerial(), loaded);
    a.EmptyDataSet();
    const quint64 emptied = a.RowsSerial();
    EXPECT_NE(emptied, loaded);
    a.Close();
    EXPECT_NE(a.RowsSerial(), emptied);
    // Close must bring a fresh serial, not return to an earlier one, or a cache made for the
    // loaded records would look current again.
    EXPECT_NE(a.RowsSerial(), loaded);
}

TEST(DataSetNavigation, NullValuesReadAsNullAndEmpty) {
    TDataSet ds;
    fillGoods(ds);
    ds.SetRecNo(3);
    // Field names are found regardless of case. AsString and AsFloat turn NULL into an empty text
    // and 0, so IsNull is the call that tells it from a real 0.
    EXPECT_TRUE(ds.FieldByName("price").IsNull());
    EXPECT_EQ(ds.FieldByName("Price").AsString(), "");
    EXPECT_EQ(ds.FieldByName("Price").AsFloat(), 0.0);
}

TEST(DataSetNavigation, MalformedBatchIsRefusedWhole) {
    TDataSet ds;
    fillGoods(ds);
    // The first row is good and the second has a text for the integer Qty; the count of 5 below
    // shows that D01 was not kept either.
    std::vector<TDataSet::TRow> rows{{"D01", "x", 1, 1.0}, {"D02", "y", "many", 1.0}};
    EXPECT_THROW(ds.LoadRows(std::move(rows)), EDataSetError);
    std::vector<TDataSet::TRow> shortRow{{"D03"}};
    EXPECT_THROW(ds.LoadRows(std::move(shortRow)), EDataSetError);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST(DataSetBookmarks, BookmarkFindsItsRecordAfterSortAndFilter) {
    TDataSet ds;
    fillGoods(ds);
    ds.SetRecNo(2);
    const TBookmark nut = ds.GetBookmark();
    ds.SortBy("Name DESC");
    // Sorted descending with upper case lowest, Nut is last and washer first, so GotoBookmark has
    // a real move to make.
    ds.First();
    ASSERT_TRUE(ds.GotoBookmark(nut));
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "Nut");

    // Nut has quantity 3 and is filtered away. Its bookmark is then refused, but works again once
    // the filter is off.
    ds.OnFilterRecord = [](TDataSet& d, bool& accept) { accept = d.FieldByName("Qty").AsInteger() != 3; };
    ds.SetFiltered(true);
    EXPECT_FALSE(ds.BookmarkValid(nut));
    EXPECT_FALSE(ds.GotoBookmark(nut));
    ds.SetFiltered(false);
    EXPECT_TRUE(ds.GotoBookmark(nut));
}

TEST(DataSetBookmarks, DeletedRecordInvalidatesItsBookmark) {
    TDataSet ds;
    fillGoods(ds);
    ds.SetRecNo(4);
    const TBookmark screw = ds.GetBookmark();
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(screw));
    // After a delete the cursor stands on the record that followed, here C01 after b02.
    EXPECT_EQ(ds.FieldByName("PartNumber").AsString(), "C01");
}

TEST(DataSetBookmarks, SelectedListKeepsPickedRecordsAndDropsVanishedOnes) {
    TDataSet ds;
    fillGoods(ds);
    TBookmarkList selected(ds);
    ds.SetRecNo(1);
    selected.SetCurrentRowSelected(true);
    ds.SetRecNo(3);
    selected.SetCurrentRowSelected(true);
    selected.SetCurrentRowSelected(true); // picking twice keeps one entry
    EXPECT_EQ(selected.Count(), 2);
    EXPECT_TRUE(selected.CurrentRowSelected());

    ds.SetRecNo(1);
    ds.Delete();
    // The list is brought in line with the deletion by Refresh, which drops A01 and keeps B01.
    selected.Refresh();
    ASSERT_EQ(selected.Count(), 1);
    ASSERT_TRUE(ds.GotoBookmark(selected.Items(0)));
    EXPECT_EQ(ds.FieldByName("PartNumber").AsString(), "B01");
    // Unselecting acts on the current record, which GotoBookmark has just set to B01.
    selected.SetCurrentRowSelected(false);
    EXPECT_EQ(selected.Count(), 0);
}

} // namespace data_set_navigation_test

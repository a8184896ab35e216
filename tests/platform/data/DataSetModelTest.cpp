/*
 * Checks how TDataSetModel shows a TDataSet to Qt views and carries changes both ways. Each test
 * starts from the five goods records, and cells are read by row and column counted from 0. Edits
 * made through the model land in the data set; edits made on the data set come back as row signals
 * or, after a stretch with controls disabled, as one reset.
 */
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSet.h"
#include "tests/platform/data/GoodsFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace data_set_model_test {

using namespace tarvik::data;
using tarvik::data::test::fillGoods;

namespace {

// The model is built on the still empty data set and SetUp loads the records afterwards, so the
// row counts also show that the model picks up a load.
class DataSetModelTest : public ::testing::Test {
protected:
    void SetUp() override { fillGoods(m_ds); }
    QString text(int row, int column) const { return m_model.index(row, column).data().toString(); }

    TDataSet m_ds;
    // Takes m_ds by name, so it must be declared after it; it is then also destroyed first.
    TDataSetModel m_model{m_ds};
};

} // namespace

TEST_F(DataSetModelTest, ShowsFieldsAsColumnsAndDisplayTextThroughTheHook) {
    EXPECT_EQ(m_model.rowCount(), 5);
    EXPECT_EQ(m_model.columnCount(), 4);
    EXPECT_EQ(m_model.headerData(2, Qt::Horizontal).toString(), "Qty");
    // A price of 0 or none shows empty; others with two decimals.
    m_ds.FieldByName("Price").OnGetText = [](TField& f, QString& t, bool) {
        // AsFloat gives 0 for NULL as well, so one comparison covers both cases; 1.5 becomes
        // "1.50".
        t = f.AsFloat() == 0 ? QString() : QString::number(f.AsFloat(), 'f', 2);
    };
    EXPECT_EQ(text(0, 3), "1.50");
    EXPECT_EQ(text(2, 3), "");
    // The edit role bypasses OnGetText: an editor gets the number 1.5, not the formatted text.
    EXPECT_EQ(m_model.index(0, 3).data(Qt::EditRole).toDouble(), 1.5);
    EXPECT_EQ(m_ds.RecNo(), 1); // painting does not move the cursor
}

TEST_F(DataSetModelTest, ReflectsFilterAndSort) {
    m_ds.OnFilterRecord = [](TDataSet& d, bool& accept) { accept = d.FieldByName("Qty").AsInteger() == 5; };
    m_ds.SetFiltered(true);
    EXPECT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(text(1, 0), "B01");
    m_ds.SortBy("Name");
    EXPECT_EQ(text(0, 0), "A01");
    EXPECT_EQ(text(1, 1), "washer");
}

TEST_F(DataSetModelTest, EditGoesThroughTheDataSetIntoTheChangeLog) {
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(m_model.setData(m_model.index(1, 1), "hex nut"));
    EXPECT_EQ(text(1, 1), "hex nut");
    // setData moves the cursor to the row it edits: row 1 is record 2.
    EXPECT_EQ(m_ds.RecNo(), 2);
    ASSERT_EQ(m_ds.ChangeCount(), 1);
    EXPECT_EQ(m_ds.Changes()[0].OldValues[1].toString(), "Nut");
    EXPECT_EQ(changed.count(), 1);

    EXPECT_FALSE(m_model.setData(m_model.index(1, 2), "lots")); // not a number
    // A refused value must also end the edit it began, with the old quantity 3 still in place.
    EXPECT_EQ(m_ds.State(), TDataSetState::Browse);
    EXPECT_EQ(text(1, 2), "3");
}

TEST_F(DataSetModelTest, EditsOfTheDataSetReachTheModelRowByRow) {
    // One record more or less moves one row of the views, not the whole model (a list of
    // thousands of rows keeps its scroll position and selection).
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&m_model, &QAbstractItemModel::rowsRemoved);
    m_ds.Append();
    m_ds.FieldByName("PartNumber").SetAsString("D01");
    m_ds.Post();
    EXPECT_EQ(m_model.rowCount(), 6);
    EXPECT_EQ(text(5, 0), "D01");
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries parent, first and last row; argument 1 is the first, here 5 after rows
    // 0 to 4.
    EXPECT_EQ(inserted[0].at(1).toInt(), 5);
    m_ds.First();
    m_ds.Delete();
    EXPECT_EQ(m_model.rowCount(), 5);
    EXPECT_EQ(text(0, 0), "a02");
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0].at(1).toInt(), 0);
    EXPECT_EQ(reset.count(), 0);

    // In a sorted set the new record's row is where the order puts it.
    m_ds.SortBy("PartNumber");
    inserted.clear();
    m_ds.Append();
    m_ds.FieldByName("PartNumber").SetAsString("B00");
    m_ds.Post();
    ASSERT_EQ(inserted.count(), 1);
    // Upper case sorts before lower, so B00 goes ahead of B01, C01, D01, a02 and b02, which is row
    // 0.
    const int row = inserted[0].at(1).toInt();
    EXPECT_EQ(text(row, 0), "B00");
    EXPECT_EQ(m_model.currentRow(), row);
}

TEST_F(DataSetModelTest, WithControlsDisabledTheViewsHearOneResetAndNeverReadAGoneRecord) {
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    m_ds.DisableControls();
    m_ds.Last();
    m_ds.Delete();
    m_ds.Last();
    m_ds.Delete();
    EXPECT_EQ(m_model.rowCount(), 5);  // what the views were last told
    // Row 4 still counts for the views, but two of the five records are gone, so reading it gives
    // an invalid value and writing it is refused.
    EXPECT_FALSE(m_model.index(4, 0).data().isValid());
    EXPECT_FALSE(m_model.setData(m_model.index(4, 1), "x"));
    m_ds.EnableControls();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(m_model.rowCount(), 3);
}

TEST_F(DataSetModelTest, FollowsAndMovesTheCurrentRecord) {
    QSignalSpy current(&m_model, &TDataSetModel::currentRowChanged);
    m_ds.SetRecNo(4);
    ASSERT_EQ(current.count(), 1);
    // Record numbers start at 1 and rows at 0, so record 4 is reported as row 3.
    EXPECT_EQ(current.takeFirst().at(0).toInt(), 3);
    m_model.setCurrentRow(1);
    EXPECT_EQ(m_ds.FieldByName("PartNumber").AsString(), "a02");
    EXPECT_EQ(m_model.currentRow(), 1);
}

} // namespace data_set_model_test

/*
 * Exercises editing in TDataSet: the states and events around a record, the log of pending changes
 * and the notices to observers. Every test loads the same five goods with fillGoods, A01 to C01,
 * and works on the cursor's current record. Edits pass from Edit or Insert through Post into the
 * log, which keeps one net change for a record. From there ApplyUpdates hands them to a hook, or
 * CancelUpdates takes them back.
 */
#include "platform/data/DataSet.h"
#include "tests/platform/data/GoodsFixture.h"

#include <gtest/gtest.h>

namespace data_set_edit_test {

using namespace tarvik::data;
using tarvik::data::test::column;
using tarvik::data::test::fillGoods;

TEST(DataSetEdit, StatesAndEventsInOrder) {
    TDataSet ds;
    fillGoods(ds);
    QStringList events;
    // Makes a handler for each event that appends the event's own name, so one list shows the
    // order across all ten.
    auto log = [&events](const char* name) { return [&events, name](TDataSet&) { events << name; }; };
    ds.BeforeEdit = log("BeforeEdit");
    ds.AfterEdit = log("AfterEdit");
    ds.BeforePost = log("BeforePost");
    ds.AfterPost = log("AfterPost");
    ds.BeforeInsert = log("BeforeInsert");
    ds.AfterInsert = log("AfterInsert");
    ds.BeforeCancel = log("BeforeCancel");
    ds.AfterCancel = log("AfterCancel");
    ds.BeforeDelete = log("BeforeDelete");
    ds.AfterDelete = log("AfterDelete");

    ds.Edit();
    EXPECT_EQ(ds.State(), TDataSetState::Edit);
    // No field was changed, but the post events still fire.
    ds.Post();
    ds.Append();
    EXPECT_EQ(ds.State(), TDataSetState::Insert);
    ds.Cancel();
    EXPECT_EQ(ds.State(), TDataSetState::Browse);
    ds.Delete();
    EXPECT_EQ(events, QStringList({"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeInsert",
                                   "AfterInsert", "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete"}));
}

TEST(DataSetEdit, BeforeEventThatAbortsLeavesTheRecordAlone) {
    TDataSet ds;
    fillGoods(ds);
    // An exception from a Before handler stops the operation before the state changes, so no new
    // record is left open.
    ds.BeforeInsert = [](TDataSet&) { throw EAbort(); };
    EXPECT_THROW(ds.Append(), EAbort);
    EXPECT_EQ(ds.State(), TDataSetState::Browse);

    ds.BeforePost = [](TDataSet&) { throw EAbort(); };
    ds.Edit();
    ds.FieldByName("Name").SetAsString("changed");
    EXPECT_THROW(ds.Post(), EAbort);
    // A refused post leaves the record in Edit with the typed value, so it can be corrected or
    // cancelled. Cancel then restores bolt, and nothing has been logged.
    EXPECT_EQ(ds.State(), TDataSetState::Edit);
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "bolt");
    EXPECT_FALSE(ds.UpdatesPending());
}

TEST(DataSetEdit, WritingOutsideEditModeOrAWrongValueIsRefused) {
    TDataSet ds;
    fillGoods(ds);
    // The set is still in Browse here, where fields cannot be written.
    EXPECT_THROW(ds.FieldByName("Name").SetAsString("x"), EDataSetError);
    ds.Edit();
    // Text that is no number is refused, but the record stays in Edit, so the next write goes
    // through.
    EXPECT_THROW(ds.FieldByName("Qty").SetAsString("many"), EDataSetError);
    // Longer than the size of 40 it was loaded with: kept whole, never cut here (the column may
    // have been widened since; what does not fit is refused by the database).
    ds.FieldByName("Name").SetAsString(QString(60, QLatin1Char('x')));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Name").AsString(), QString(60, QLatin1Char('x')));
}

TEST(DataSetEdit, NavigationPostsThePendingEdit) {
    TDataSet ds;
    fillGoods(ds);
    ds.Edit();
    ds.FieldByName("Qty").SetAsInteger(9);
    // Moving away posts the open edit instead of dropping it; the value is read again after
    // returning to the first record.
    ds.Next();
    EXPECT_EQ(ds.State(), TDataSetState::Browse);
    ds.First();
    EXPECT_EQ(ds.FieldByName("Qty").AsInteger(), 9);
}

TEST(DataSetEdit, InsertGoesBeforeTheCurrentRecordAndAppendAtTheEnd) {
    TDataSet ds;
    fillGoods(ds);
    ds.SetRecNo(2);
    ds.Insert();
    ds.FieldByName("PartNumber").SetAsString("X");
    ds.Post();
    // The new record takes position 2 and pushes a02 to 3. The append then lands at 7, after the
    // five loaded records and X.
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Append();
    ds.FieldByName("PartNumber").SetAsString("Y");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 7);
    EXPECT_EQ(column(ds), QStringList({"A01", "X", "a02", "B01", "b02", "C01", "Y"}));
}

TEST(DataSetChangeLog, KeepsNetChangesWithOldAndNewValues) {
    TDataSet ds;
    fillGoods(ds);
    ds.First();
    ds.Edit();
    ds.FieldByName("Qty").SetAsInteger(6);
    ds.Post();
    ds.Edit();
    ds.FieldByName("Qty").SetAsInteger(7); // second edit: still one change, old value kept
    ds.Post();
    ds.Edit();
    ds.Post(); // nothing changed: nothing logged
    ds.Append();
    ds.FieldByName("PartNumber").SetAsString("N1");
    ds.Post();
    // Editing a record that is itself new changes the logged insert; it adds no second entry.
    ds.Edit();
    ds.FieldByName("Name").SetAsString("new one");
    ds.Post();
    ds.Append();
    ds.FieldByName("PartNumber").SetAsString("N2");
    ds.Post();
    ds.Delete(); // inserted and deleted again: nothing to write
    ds.SetRecNo(2);
    ds.Delete();

    const auto& changes = ds.Changes();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].Kind, TUpdateKind::Modify);
    // Index 2 is Qty. The old value is the loaded 5, not the 6 of the first edit, so a writer can
    // still find the stored row by it.
    EXPECT_EQ(changes[0].OldValues[2].toLongLong(), 5);
    EXPECT_EQ(changes[0].NewValues[2].toLongLong(), 7);
    EXPECT_EQ(changes[1].Kind, TUpdateKind::Insert);
    EXPECT_EQ(changes[1].NewValues[0].toString(), "N1");
    EXPECT_EQ(changes[1].NewValues[1].toString(), "new one");
    EXPECT_EQ(changes[2].Kind, TUpdateKind::Delete);
    EXPECT_EQ(changes[2].OldValues[0].toString(), "a02");
}

TEST(DataSetChangeLog, CancelUpdatesRestoresTheLoadedRecords) {
    TDataSet ds;
    fillGoods(ds);
    ds.SetRecNo(3);
    ds.Edit();
    ds.FieldByName("Price").SetAsFloat(9.5);
    ds.Post();
    ds.SetRecNo(1);
    ds.Delete();
    ds.Append();
    ds.FieldByName("PartNumber").SetAsString("N1");
    ds.Post();
    // A01 is gone, so position 2 is now B01, the record whose price was changed above.
    ds.SetRecNo(2);
    ds.Edit();
    ds.Delete(); // a modified record deleted: its original values come back on cancel

    ds.CancelUpdates();
    EXPECT_FALSE(ds.UpdatesPending());
    EXPECT_EQ(column(ds), QStringList({"A01", "a02", "B01", "b02", "C01"}));
    ASSERT_TRUE(ds.Locate("PartNumber", {"B01"}));
    // B01 was loaded without a price. A NULL here shows that the loaded values came back, not the
    // 9.5 it held when it was deleted.
    EXPECT_TRUE(ds.FieldByName("Price").IsNull());
}

TEST(DataSetChangeLog, ApplyHookReceivesChangesAndFailureKeepsThem) {
    TDataSet ds;
    fillGoods(ds);
    ds.Edit();
    ds.FieldByName("Name").SetAsString("hex bolt");
    // Applying without a writer is refused, not silently dropped.
    EXPECT_THROW(ds.ApplyUpdates(), EDataSetError);
    // The edit was never posted by the test; ApplyUpdates posted it before refusing, so it is now
    // one logged change.
    EXPECT_EQ(ds.ChangeCount(), 1);

    // The writer's own exception reaches the caller unchanged and the log is kept, so the same
    // change can be applied again below.
    ds.OnApplyUpdates = [](TDataSet&, const std::vector<TUpdateRecord>&) { throw std::runtime_error("server gone"); };
    EXPECT_THROW(ds.ApplyUpdates(), std::runtime_error);
    EXPECT_EQ(ds.ChangeCount(), 1);

    QStringList written;
    ds.OnApplyUpdates = [&written](TDataSet&, const std::vector<TUpdateRecord>& changes) {
        for (const auto& c : changes)
            written << c.OldValues[1].toString() + "->" + c.NewValues[1].toString();
    };
    ds.ApplyUpdates();
    EXPECT_EQ(written, QStringList({"bolt->hex bolt"}));
    // Only a successful writer empties the log; the record keeps its new name.
    EXPECT_FALSE(ds.UpdatesPending());
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "hex bolt");
}

TEST(DataSetChangeLog, NothingIsLoggedWithLoggingOff) {
    TDataSet ds;
    fillGoods(ds);
    ds.SetLogChanges(false);
    ds.Edit();
    ds.FieldByName("Qty").SetAsInteger(1);
    ds.Post();
    ds.Delete();
    EXPECT_FALSE(ds.UpdatesPending());
    // The edit and the deletion still take effect, leaving four of the five records; just the log
    // stays empty.
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST(DataSetControls, DisabledControlsHearOneChangeAtTheEnd) {
    TDataSet ds;
    fillGoods(ds);
    std::vector<TDataEvent> heard;
    ds.AddObserver([&heard](TDataEvent e, int) { heard.push_back(e); });
    // The calls nest: after two of them the first EnableControls stays silent, and only the second
    // sends a notice. All edits and moves of the loop are summed up in that one DataSetChange.
    ds.DisableControls();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName("Name").SetAsString(ds.FieldByName("Name").AsString().toUpper());
        ds.Post();
    }
    ds.EnableControls();
    EXPECT_TRUE(heard.empty());
    ds.EnableControls();
    EXPECT_EQ(heard, std::vector<TDataEvent>({TDataEvent::DataSetChange}));
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(DataSetChangeLog, DroppingAnInsertKeepsLaterChangesMerged) {
    TDataSet ds;
    fillGoods(ds);
    ds.Append();
    ds.FieldByName("PartNumber").SetAsString("N1");
    ds.Post();
    // The bookmark finds N1 again after the cursor has moved to the first record.
    const TBookmark n1 = ds.GetBookmark();
    ds.First();
    ds.Edit();
    ds.FieldByName("Qty").SetAsInteger(6);
    ds.Post();
    ASSERT_TRUE(ds.GotoBookmark(n1));
    // N1 was logged before the change to the first record. Dropping its entry moves the later one
    // from index 0 + 1 to 0, and the next edit must still find it there.
    ds.Delete();
    ds.First();
    ds.Edit();
    ds.FieldByName("Qty").SetAsInteger(7);
    ds.Post();
    // Had the earlier entry been lost track of, a second change with old value 6 would appear here
    // instead of one change from 5 to 7.
    ASSERT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(ds.Changes()[0].OldValues[2].toLongLong(), 5);
    EXPECT_EQ(ds.Changes()[0].NewValues[2].toLongLong(), 7);
}

} // namespace data_set_edit_test

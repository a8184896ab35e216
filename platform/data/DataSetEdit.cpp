// Editing of records and the change log of a data set.
#include "platform/data/DataSet.h"

#include <algorithm>

namespace tarvik::data {

// Leaves the data set out of editing before a caller moves or adds records. An exception from a
// BeforePost handler passes through, so the caller stops before it has changed anything.
void TDataSet::CheckBrowseMode() {
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        Post();
}

void TDataSet::Edit() {
    checkActive();
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return;
    // An empty view has no current record, so currentRow() would give no usable index into m_rows.
    if (m_view.empty())
        throw EDataSetError(QStringLiteral("Cannot edit: the data set has no current record"));
    fire(BeforeEdit);
    // Editing works on a copy. The stored row stays untouched until Post(), which lets Cancel()
    // simply drop the buffer and lets Post() compare and log old against new values.
    m_buffer = m_rows[currentRow()];
    m_state = TDataSetState::Edit;
    fire(AfterEdit);
}

void TDataSet::Insert() {
    checkActive();
    CheckBrowseMode(); // posting may move the current record
    const qint64 row = currentRow();
    // The new record goes in front of the current one: with m_natural {0, 1, 2} and current row 1
    // it gets natural position 1. Without a current record it goes to the end, and the view
    // position is raised from -1 to 0.
    const auto at = row < 0 ? m_natural.end() : std::find(m_natural.begin(), m_natural.end(), row);
    beginInsert(static_cast<int>(at - m_natural.begin()), std::max(m_pos, 0));
}

void TDataSet::Append() {
    checkActive();
    CheckBrowseMode();
    beginInsert(static_cast<int>(m_natural.size()), RecordCount());
}

void TDataSet::beginInsert(int naturalPos, int viewPos) {
    fire(BeforeInsert);
    // Both positions were worked out before the BeforeInsert handlers ran. Clamping keeps them
    // usable as insertion points if a handler has removed records meanwhile.
    m_insertPos = std::min(naturalPos, static_cast<int>(m_natural.size()));
    m_insertViewPos = std::min(viewPos, RecordCount());
    m_buffer.assign(m_defs.size(), QVariant());
    m_state = TDataSetState::Insert;
    fire(AfterInsert);
}

// Writes the buffer into the stored rows, logs the change, then puts the record where it belongs
// in the view. Outside Edit and Insert it does nothing and fires no events. The state returns to
// Browse before observers are notified, so they see the stored record and not a pending edit.
void TDataSet::Post() {
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    fire(BeforePost);
    if (m_state == TDataSetState::Edit) {
        const qint64 row = currentRow();
        const int oldPos = m_pos;
        // An edit that changed nothing leaves no log entry. Logging comes before the swap because
        // it needs the old and the new values side by side.
        if (m_buffer != m_rows[row]) {
            logChange(TUpdateKind::Modify, row, m_rows[row], m_buffer);
            // Swapped, not moved: the buffer keeps a record's room for the next edit, so
            // filling a column record by record does not allocate for every record.
            m_rows[row].swap(m_buffer);
        }
        m_buffer.clear();
        m_state = TDataSetState::Browse;
        if (!stillInPlace(oldPos)) {
            m_view.erase(m_view.begin() + oldPos);
            placeRow(row, oldPos);
        }
        // A single-record notice is enough only if the same row is still at the same position.
        // Otherwise other records have shifted too, and observers must reread everything.
        if (m_pos == oldPos && currentRow() == row)
            notify(TDataEvent::RecordChange, m_pos);
        else
            notify(TDataEvent::DataSetChange);
    } else {
        // The new row number is the size of m_rows before the append. The values are logged first
        // because the next step moves them out of the buffer.
        const qint64 row = static_cast<qint64>(m_rows.size());
        logChange(TUpdateKind::Insert, row, {}, m_buffer);
        m_rows.push_back(std::move(m_buffer));
        m_deleted.push_back(false);
        m_natural.insert(m_natural.begin() + m_insertPos, row);
        m_buffer.clear();
        m_state = TDataSetState::Browse;
        const int before = RecordCount();
        placeRow(row, m_insertViewPos);
        // The view grows by one only if placeRow() showed the new record at all. If it did not,
        // there is no inserted position to report and a general change is sent.
        if (RecordCount() == before + 1)
            notify(TDataEvent::RecordInsert, m_pos);
        else
            notify(TDataEvent::DataSetChange);
    }
    fire(AfterPost);
}

void TDataSet::Cancel() {
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    fire(BeforeCancel);
    m_buffer.clear();
    m_state = TDataSetState::Browse;
    notify(TDataEvent::RecordChange, m_pos);
    fire(AfterCancel);
}

void TDataSet::Delete() {
    checkActive();
    // A record being inserted exists only in the buffer, so deleting it means cancelling the
    // insert. No delete events fire and nothing is logged.
    if (m_state == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_view.empty())
        throw EDataSetError(QStringLiteral("Cannot delete: the data set has no current record"));
    fire(BeforeDelete);
    // A pending edit is dropped only after BeforeDelete, so a handler that throws leaves the edit
    // as it was.
    if (m_state == TDataSetState::Edit) {
        m_buffer.clear();
        m_state = TDataSetState::Browse;
    }
    const qint64 row = currentRow();
    logChange(TUpdateKind::Delete, row, m_rows[row], {});
    // The slot stays in m_rows so that other row numbers keep their meaning. Without a change log
    // nobody needs the old values, and their memory is released.
    m_deleted[row] = true;
    if (!m_logChanges)
        TRow().swap(m_rows[row]);
    std::erase(m_natural, row);
    const int gone = m_pos;
    m_view.erase(m_view.begin() + m_pos);
    // The next record becomes current, or the previous one if the last was deleted: of three
    // records, deleting position 2 gives 1. Deleting the only record gives -1.
    m_pos = std::min(m_pos, RecordCount() - 1);
    m_bof = m_eof = m_view.empty();
    notify(TDataEvent::RecordDelete, gone);
    fire(AfterDelete);
}

// Keeps at most one entry per row, holding the net change. Insert then modify stays an Insert with
// the newest values, two modifies keep the first old values, insert then delete leaves nothing,
// and modify then delete becomes a Delete with the original values.
void TDataSet::logChange(TUpdateKind kind, qint64 row, const TRow& oldValues, const TRow& newValues) {
    if (!m_logChanges)
        return;
    const auto found = m_changeOfRow.find(row);
    TUpdateRecord* earlier = found == m_changeOfRow.end() ? nullptr : &m_changes[found->second];
    auto add = [&](TUpdateRecord change) {
        m_changeOfRow[row] = m_changes.size();
        m_changes.push_back(std::move(change));
    };
    switch (kind) {
    case TUpdateKind::Insert:
        add({TUpdateKind::Insert, TBookmark{row}, {}, newValues});
        break;
    case TUpdateKind::Modify:
        if (earlier)
            earlier->NewValues = newValues;
        else
            add({TUpdateKind::Modify, TBookmark{row}, oldValues, newValues});
        break;
    case TUpdateKind::Delete:
        if (earlier && earlier->Kind == TUpdateKind::Insert) {
            // Never reached the database: nothing to write.
            m_changes.erase(m_changes.begin() + static_cast<std::ptrdiff_t>(found->second));
            m_changeOfRow.erase(found);
            // Removing an entry shifts the later ones down by one, so the indexes in m_changeOfRow
            // must be rebuilt.
            reindexChanges();
        } else if (earlier) {
            earlier->Kind = TUpdateKind::Delete;
            earlier->NewValues.clear();
        } else {
            add({TUpdateKind::Delete, TBookmark{row}, oldValues, {}});
        }
        break;
    }
}

void TDataSet::reindexChanges() {
    m_changeOfRow.clear();
    for (std::size_t i = 0; i < m_changes.size(); ++i)
        m_changeOfRow[m_changes[i].Bookmark.Row] = i;
}

// Drops a pending edit first, then undoes the log from newest to oldest. Old values in the log
// date from before the first change to a row, so one step per row restores it.
void TDataSet::CancelUpdates() {
    checkActive();
    Cancel();
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) {
        const qint64 row = it->Bookmark.Row;
        switch (it->Kind) {
        case TUpdateKind::Insert:
            m_deleted[row] = true;
            TRow().swap(m_rows[row]);
            std::erase(m_natural, row);
            break;
        case TUpdateKind::Modify:
            m_rows[row] = it->OldValues;
            break;
        case TUpdateKind::Delete: {
            m_rows[row] = it->OldValues;
            m_deleted[row] = false;
            // Back among its neighbours: records keep their identity in arrival order.
            const auto at = std::find_if(m_natural.begin(), m_natural.end(), [row](qint64 r) { return r > row; });
            m_natural.insert(at, row);
            break;
        }
        }
    }
    m_changes.clear();
    m_changeOfRow.clear();
    rebuildView(currentRow());
    notify(TDataEvent::DataSetChange);
}

void TDataSet::MergeChangeLog() {
    m_changes.clear();
    m_changeOfRow.clear();
}

// The log is cleared only after the writer returns. If it throws, the pending changes remain and
// can be applied again. An unchanged data set needs no writer.
void TDataSet::ApplyUpdates() {
    checkActive();
    CheckBrowseMode();
    if (m_changes.empty())
        return;
    if (!OnApplyUpdates)
        throw EDataSetError(QStringLiteral("No writer assigned to apply the pending changes"));
    OnApplyUpdates(*this, m_changes);
    MergeChangeLog();
}

} // namespace tarvik::data

// Structure, life, navigation, bookmarks and notifications of a data set.
#include "platform/data/DataSet.h"

#include "platform/data/CanonicalRows.h"
#include "platform/data/FieldValue.h"
#include "platform/data/ParallelChunks.h"

#include <algorithm>
#include <atomic>

namespace tarvik::data {

namespace {
// fieldValue returns a reference, so "no record" needs a lasting null to refer to.
const QVariant kNull;
}

namespace {
// One counter serves all data sets, so two of them do not get the same number; it is atomic
// because they may live on different threads.
quint64 NextRowsSerial() {
    static std::atomic<quint64> serial{0};
    return ++serial;
}

// Drops every row; the values of a large set (a report's hundred thousand rows) are freed on
// several threads at once.
void DropRows(std::vector<TDataSet::TRow>& rows) {
    // Chunks are counted in rows, as cells per chunk divided by the first row's width. The width
    // is kept at 1 or more to avoid a division by zero.
    const std::size_t width = rows.empty() ? 1 : std::max<std::size_t>(rows.front().size(), 1);
    RunInChunks(rows.size(), kCellsPerChunk / width, [&rows](std::size_t, std::size_t begin, std::size_t end) {
        // The swap releases the row's memory here, on the worker thread; clearing the outer vector
        // afterwards finds empty rows.
        for (std::size_t r = begin; r < end; ++r) TDataSet::TRow().swap(rows[r]);
    });
    rows.clear();
}
} // namespace

TDataSet::TDataSet() : m_rowsSerial(NextRowsSerial()) {}
TDataSet::~TDataSet() { DropRows(m_rows); }

// --- structure

void TDataSet::SetFieldDefs(std::vector<TFieldDef> defs) {
    // All names are checked before anything is closed, so a refused list leaves the data set as it
    // was.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].Name.isEmpty())
            throw EDataSetError(QStringLiteral("Field %1 has no name").arg(i + 1));
        for (std::size_t j = 0; j < i; ++j)
            if (defs[j].Name.compare(defs[i].Name, Qt::CaseInsensitive) == 0)
                throw EDataSetError(QStringLiteral("Duplicate field name '%1'").arg(defs[i].Name));
    }
    Close();
    m_defs = std::move(defs);
    // Sort keys hold field numbers, which mean nothing under the new definitions.
    m_indexDefs.clear();
    m_indexName.clear();
    m_order.clear();
    m_sorted.clear();
    buildFields();
}

void TDataSet::buildFields() {
    // References obtained earlier from Fields or FieldByName end here.
    m_fields.clear();
    m_fields.reserve(m_defs.size());
    for (std::size_t i = 0; i < m_defs.size(); ++i)
        m_fields.push_back(std::make_unique<TField>(*this, static_cast<int>(i)));
}

TField& TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDataSetError(QStringLiteral("Field index %1 out of range").arg(index));
    return *m_fields[index];
}

TField* TDataSet::FindField(const QString& name) const {
    for (const auto& f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const {
    if (TField* f = FindField(name))
        return *f;
    throw EDataSetError(QStringLiteral("Field '%1' not found").arg(name));
}

// --- life

void TDataSet::Open() {
    if (Active())
        return;
    if (m_defs.empty())
        throw EDataSetError(QStringLiteral("Data set has no field definitions"));
    m_state = TDataSetState::Browse;
    rebuildView(-1);
    setPos(m_view.empty() ? -1 : 0);
    m_bof = true;
    notify(TDataEvent::DataSetChange);
}

// A pending edit is dropped, not posted. Closing a closed set resets it again but tells the
// observers nothing.
void TDataSet::Close() {
    const bool wasActive = Active();
    m_state = TDataSetState::Inactive;
    DropRows(m_rows);
    m_rowsSerial = NextRowsSerial();
    m_deleted.clear();
    m_sorted.clear();
    m_natural.clear();
    m_view.clear();
    MergeChangeLog();
    m_buffer.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    if (wasActive)
        notify(TDataEvent::DataSetChange);
}

void TDataSet::checkActive() const {
    if (!Active())
        throw EDataSetError(QStringLiteral("Cannot perform this operation on a closed data set"));
}

namespace {
// Set while LoadCanonicalRows hands its rows to LoadRows.
thread_local bool t_rowsCanonical = false;
} // namespace

// The flag carries the caller's promise into LoadRows without a parameter; the scope object clears
// it even when an exception leaves the call.
void LoadCanonicalRows(TDataSet& dataSet, std::vector<TDataSet::TRow>&& rows) {
    struct TScope {
        TScope() { t_rowsCanonical = true; }
        ~TScope() { t_rowsCanonical = false; }
    } scope;
    dataSet.LoadRows(std::move(rows));
}

void TDataSet::LoadRows(std::vector<TRow>&& rows) {
    // Taken and cleared at once, so that a LoadRows called by an observer during this load
    // converts its own rows as usual.
    const bool canonical = t_rowsCanonical;
    t_rowsCanonical = false;
    if (!Active())
        Open();
    CheckBrowseMode();
    const std::size_t width = m_defs.size();
    // Rows are checked and converted before m_rows is touched: a malformed one leaves the records
    // alone, though the set may have been opened or a pending edit posted by then.
    for (auto& row : rows) {
        if (row.size() != width)
            throw EDataSetError(QStringLiteral("A loaded row has %1 values for %2 fields")
                                    .arg(QString::number(row.size()), QString::number(width)));
        if (!canonical)
            for (std::size_t f = 0; f < width; ++f)
                NormalizeFieldValueInPlace(row[f], m_defs[f]);
    }
    // A record's identity is its index in m_rows. With 100 rows present and 20 loaded, first is
    // 100 and the new records become 100 to 119.
    const qint64 first = static_cast<qint64>(m_rows.size());
    if (m_rows.empty()) {
        m_rows = std::move(rows);
    } else {
        m_rows.reserve(m_rows.size() + rows.size());
        for (auto& row : rows)
            m_rows.push_back(std::move(row));
    }
    m_deleted.resize(m_rows.size(), false);
    m_natural.reserve(m_rows.size());
    for (qint64 r = first; r < static_cast<qint64>(m_rows.size()); ++r)
        m_natural.push_back(r);
    rebuildView(-1);
    setPos(m_view.empty() ? -1 : 0);
    m_bof = true;
    notify(TDataEvent::DataSetChange);
}

void TDataSet::EmptyDataSet() {
    checkActive();
    // The edited record is about to vanish, so the edit is cancelled and not posted.
    if (m_state != TDataSetState::Browse)
        Cancel();
    DropRows(m_rows);
    m_rowsSerial = NextRowsSerial();
    m_deleted.clear();
    m_sorted.clear();
    m_natural.clear();
    m_view.clear();
    MergeChangeLog();
    // Must follow the clearing of m_view, from which setPos derives Bof and Eof.
    setPos(-1);
    notify(TDataEvent::DataSetChange);
}

// --- values

qint64 TDataSet::currentRow() const { return m_pos < 0 ? -1 : m_view[m_pos]; }

// The scoped row goes before the edit buffer, so a grid painted during an edit reads stored
// values, even for the record being edited.
const QVariant& TDataSet::fieldValue(int field) const {
    if (m_scopeRow >= 0)
        return m_rows[m_scopeRow][field];
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return m_buffer[field];
    const qint64 row = currentRow();
    return row < 0 ? kNull : m_rows[row][field];
}

// Refused inside a record scope as well: reads would come from the scoped row while the write went
// to the buffer.
void TDataSet::setFieldValue(int field, const QVariant& value) {
    if ((m_state != TDataSetState::Edit && m_state != TDataSetState::Insert) || m_scopeRow >= 0)
        throw EDataSetError(QStringLiteral("Data set not in edit or insert mode"));
    m_buffer[field] = NormalizeFieldValue(value, m_defs[field]);
}

TDataSet::TRecordScope::TRecordScope(const TDataSet& dataSet, int recordIndex)
    : m_dataSet(dataSet), m_saved(dataSet.m_scopeRow) {
    if (recordIndex < 0 || recordIndex >= dataSet.RecordCount())
        throw EDataSetError(QStringLiteral("Record index %1 out of range").arg(recordIndex));
    // The index is a view position and is turned into an identity: in a view of rows 4, 7, 9,
    // index 1 selects row 7. The saved value lets scopes nest, the outermost restoring -1.
    m_dataSet.m_scopeRow = dataSet.m_view[recordIndex];
}

// Takes an identity directly, without a range check, so the row need not be visible. The bool
// merely tells the two constructors apart.
TDataSet::TRecordScope::TRecordScope(const TDataSet& dataSet, qint64 row, bool)
    : m_dataSet(dataSet), m_saved(dataSet.m_scopeRow) {
    m_dataSet.m_scopeRow = row;
}

TDataSet::TRecordScope::~TRecordScope() { m_dataSet.m_scopeRow = m_saved; }

// --- navigation

void TDataSet::setPos(int pos) {
    const int old = m_pos;
    m_pos = pos;
    // On a view with records both flags become false, even at either end; First, Last, Open and
    // LoadRows set theirs after this call.
    m_bof = m_eof = m_view.empty();
    if (old != pos)
        notify(TDataEvent::Scroll, pos);
}

void TDataSet::First() {
    checkActive();
    CheckBrowseMode();
    setPos(m_view.empty() ? -1 : 0);
    m_bof = true;
}

void TDataSet::Last() {
    checkActive();
    CheckBrowseMode();
    // An empty view gives 0 - 1 = -1, the position for no record.
    setPos(static_cast<int>(m_view.size()) - 1);
    m_eof = true;
}

void TDataSet::Next() {
    checkActive();
    CheckBrowseMode();
    // Eof comes from trying to pass the last record, not from reaching it: with 3 records and
    // m_pos 2, the cursor stays and Eof turns true. A loop until Eof thus handles the last record
    // too.
    if (m_pos + 1 < RecordCount())
        setPos(m_pos + 1);
    else
        m_eof = true;
}

void TDataSet::Prior() {
    checkActive();
    CheckBrowseMode();
    if (m_pos > 0)
        setPos(m_pos - 1);
    else
        m_bof = true;
}

void TDataSet::SetRecNo(int recNo) {
    checkActive();
    CheckBrowseMode();
    if (recNo < 1 || recNo > RecordCount())
        throw EDataSetError(QStringLiteral("Record number %1 out of range").arg(recNo));
    setPos(recNo - 1);
}

// --- bookmarks

TBookmark TDataSet::GetBookmark() const {
    // The new record exists only in the buffer and has no identity yet.
    if (m_state == TDataSetState::Insert)
        return TBookmark{};
    return TBookmark{currentRow()};
}

int TDataSet::findInView(qint64 row) const {
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : static_cast<int>(it - m_view.begin());
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
    // The order matters: the range test guards the access to m_deleted, and the linear search of
    // the view comes last.
    return Active() && bookmark.IsValid() && bookmark.Row < static_cast<qint64>(m_rows.size()) &&
           !m_deleted[bookmark.Row] && findInView(bookmark.Row) >= 0;
}

bool TDataSet::GotoBookmark(const TBookmark& bookmark) {
    if (!BookmarkValid(bookmark))
        return false;
    CheckBrowseMode();
    const int pos = findInView(bookmark.Row); // posting may have moved it
    if (pos < 0)
        return false;
    setPos(pos);
    return true;
}

// --- controls

void TDataSet::DisableControls() { ++m_disableCount; }

void TDataSet::EnableControls() {
    // A surplus call is ignored, so the count cannot fall below zero.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_changedWhileDisabled) {
        // Cleared before the notification, so an observer that disables and enables the controls
        // itself does not cause a second one.
        m_changedWhileDisabled = false;
        notify(TDataEvent::DataSetChange);
    }
}

int TDataSet::AddObserver(TDataObserver observer) {
    m_observers.emplace_back(m_nextObserverId, std::move(observer));
    return m_nextObserverId++;
}

void TDataSet::RemoveObserver(int id) {
    std::erase_if(m_observers, [id](const auto& o) { return o.first == id; });
}

void TDataSet::notify(TDataEvent event, int recordIndex) {
    // Events during this time are not queued; the single DataSetChange at the end stands for them.
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    // Because of the copy, an observer removed by another one during this round still receives the
    // event.
    const auto observers = m_observers; // an observer may remove itself
    for (const auto& o : observers)
        o.second(event, recordIndex);
}

void TDataSet::fire(const TDataSetNotifyEvent& event) {
    if (event)
        event(*this);
}

} // namespace tarvik::data

#pragma once
// In-memory data set: typed fields, records, a cursor over the records in the order of the
// index in force and passing the filter, editing with a change log, and notifications to
// the controls (grids) that show it.
//
// Records are rows of canonical QVariants (see TFieldType). The visible order is a vector
// of record numbers, so filtering and sorting never move record data.

#include "platform/data/Bookmark.h"
#include "platform/data/DataSetError.h"
#include "platform/data/Field.h"
#include "platform/data/FieldDef.h"
#include "platform/data/IndexDef.h"
#include "platform/data/UpdateRecord.h"

#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tarvik::data {

enum class TDataSetState { Inactive, Browse, Edit, Insert };

// What controls are told: the whole content or order changed (DataSetChange), the values
// of the visible record at a position changed (RecordChange), the cursor moved (Scroll), one
// record came to or went from a position (RecordInsert, RecordDelete: the position is the
// record's in the view before the change).
enum class TDataEvent { DataSetChange, RecordChange, Scroll, RecordInsert, RecordDelete };

class TDataSet {
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
    using TFilterRecordEvent = std::function<void(TDataSet& DataSet, bool& Accept)>;
    using TApplyUpdatesEvent = std::function<void(TDataSet& DataSet, const std::vector<TUpdateRecord>& Changes)>;
    using TDataObserver = std::function<void(TDataEvent event, int recordIndex)>;
    using TRow = std::vector<QVariant>;

    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    // --- structure: defined in code or copied from a query result; closes the data set.
    void SetFieldDefs(std::vector<TFieldDef> defs);
    const std::vector<TFieldDef>& FieldDefs() const { return m_defs; }
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TField& Fields(int index) const;
    TField* FindField(const QString& name) const; // names compared without regard to case
    TField& FieldByName(const QString& name) const;

    // --- life
    void Open();  // with the field definitions in force, keeping loaded records
    void Close(); // drops records, change log and edit state
    bool Active() const { return m_state != TDataSetState::Inactive; }
    TDataSetState State() const { return m_state; }
    // Appends records in one batch: no change log, one notification at the end, the cursor
    // on the first record. Opens the data set when closed. Each row holds one value per
    // field in field order (QVariant() for NULL); values are converted to the fields' kinds.
    // The batch is refused whole (EDataSetError) when a row is malformed.
    void LoadRows(std::vector<TRow>&& rows);
    void EmptyDataSet(); // removes every record, without change log
    // Differs between data sets and changes whenever the records are dropped (close, empty):
    // a cache kept by the address of a record's values knows by it that they are gone.
    quint64 RowsSerial() const { return m_rowsSerial; }

    // --- navigation over the visible records (filter and order in force)
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_view.empty(); }
    int RecordCount() const { return static_cast<int>(m_view.size()); }
    int RecNo() const { return m_pos + 1; } // 1-based; 0 when empty
    void SetRecNo(int recNo);

    TBookmark GetBookmark() const;
    bool BookmarkValid(const TBookmark& bookmark) const; // the record exists and is visible
    bool GotoBookmark(const TBookmark& bookmark);         // false (cursor unmoved) when not valid

    // --- controls
    void DisableControls(); // nests; controls hear one DataSetChange when the last is undone
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    int AddObserver(TDataObserver observer);
    void RemoveObserver(int id);

    // --- filter: OnFilterRecord sees the data set positioned on the record it judges.
    TFilterRecordEvent OnFilterRecord;
    void SetFiltered(bool filtered); // (re)applies the filter when switched on
    bool Filtered() const { return m_filtered; }
    void Refresh();                  // applies filter and order again

    // --- indexes and order
    void AddIndex(const QString& name, const QString& fields, bool caseInsensitive = false,
                  const QString& descFields = QString()); // field lists separated by ';'
    void DeleteIndex(const QString& name);
    void ClearIndexDefs();
    const std::vector<TIndexDef>& IndexDefs() const { return m_indexDefs; }
    void SetIndexName(const QString& name); // empty: natural order
    const QString& IndexName() const { return m_indexName; }
    // Order by a list like "f1 ASC, f2 DESC" (items separated by ',' or ';', direction
    // optional); an empty list returns to natural order. Replaces a chosen index.
    void SortBy(const QString& sortList);
    // Seeks the first visible record whose leading key fields of the order in force equal
    // the values; EDataSetError when no index or sort is in force.
    bool FindKey(const QVariantList& keyValues);
    // Moves to the first visible record (in the order in force) whose fields (';'-separated)
    // match the values.
    bool Locate(const QString& keyFields, const QVariantList& keyValues, TLocateOptions options = {});

    // --- editing of the current record
    void Edit();
    void Insert(); // a new record before the current one
    void Append(); // a new record at the end
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert (navigation, sorting and filtering do so first).
    void CheckBrowseMode();

    TDataSetNotifyEvent BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, BeforePost, AfterPost,
        BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;

    // --- change log
    void SetLogChanges(bool on) { m_logChanges = on; }
    bool LogChanges() const { return m_logChanges; }
    const std::vector<TUpdateRecord>& Changes() const { return m_changes; }
    bool UpdatesPending() const { return !m_changes.empty(); }
    int ChangeCount() const { return static_cast<int>(m_changes.size()); }
    void CancelUpdates();  // undoes every pending change
    void MergeChangeLog(); // keeps the data, forgets the pending changes
    // The owner's writer turns the changes into SQL. When it returns, the changes are
    // merged; when it throws, they stay pending and the exception reaches the caller.
    TApplyUpdatesEvent OnApplyUpdates;
    void ApplyUpdates();

    // Reads fields of the visible record at index (0-based) without moving the cursor and
    // without notifications, for painting grids; nests.
    class TRecordScope {
    public:
        TRecordScope(const TDataSet& dataSet, int recordIndex);
        ~TRecordScope();
        TRecordScope(const TRecordScope&) = delete;
        TRecordScope& operator=(const TRecordScope&) = delete;

    private:
        friend class TDataSet;
        TRecordScope(const TDataSet& dataSet, qint64 row, bool);
        const TDataSet& m_dataSet;
        qint64 m_saved;
    };

protected:
    void checkActive() const;
    std::vector<TRow> m_rows;           // by record identity
    std::vector<qint64> m_natural;      // live records in natural order

private:
    friend class TField;
    struct TOrderKey {
        int field;
        bool descending;
        bool caseInsensitive;
    };

    const QVariant& fieldValue(int field) const;
    void setFieldValue(int field, const QVariant& value);

    void buildFields();
    void rebuildView(qint64 keepRow);
    bool sortedStillHolds() const;
    bool passesFilter(qint64 row) const;
    bool rowLess(qint64 a, qint64 b) const;
    int compareRowToKeys(qint64 row, const std::vector<QVariant>& keys) const;
    int findInView(qint64 row) const;
    int insertPosition(qint64 row, int unorderedPos) const;
    void placeRow(qint64 row, int unorderedPos);
    bool stillInPlace(int pos) const;
    void setOrder(std::vector<TOrderKey> order);
    std::vector<TOrderKey> parseKeys(const QStringList& fields, const QStringList& desc, bool ci) const;
    void setPos(int pos);
    void notify(TDataEvent event, int recordIndex = -1);
    void fire(const TDataSetNotifyEvent& event);
    void reindexChanges();
    void beginInsert(int naturalPos, int viewPos);
    void logChange(TUpdateKind kind, qint64 row, const TRow& oldValues, const TRow& newValues);
    qint64 currentRow() const;

    std::vector<TFieldDef> m_defs;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<bool> m_deleted;        // by record identity
    std::vector<qint64> m_view;         // visible records in the order in force
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;
    TDataSetState m_state = TDataSetState::Inactive;
    TRow m_buffer;                      // the record being edited or inserted
    int m_insertPos = 0;                // natural position of the record being inserted
    int m_insertViewPos = 0;
    mutable qint64 m_scopeRow = -1;
    quint64 m_rowsSerial;

    bool m_filtered = false;
    std::vector<TIndexDef> m_indexDefs;
    QString m_indexName;
    std::vector<TOrderKey> m_order;
    // Every live record in the order in force, kept from the last sort: filtering again walks
    // it instead of sorting the visible records anew (checked before use, see sortedStillHolds).
    std::vector<qint64> m_sorted;

    bool m_logChanges = true;
    std::vector<TUpdateRecord> m_changes;
    std::unordered_map<qint64, std::size_t> m_changeOfRow; // record identity -> its entry

    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
    int m_nextObserverId = 1;
    std::vector<std::pair<int, TDataObserver>> m_observers;
};

} // namespace tarvik::data

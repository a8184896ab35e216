/*
 * Shows a data set to Qt views as an editable table and turns its events into model signals. Reads
 * look at a record through a temporary scope, while edits move the current record and run through
 * the usual edit and post cycle, whose notices come back through onDataEvent(). The model keeps
 * its own row count, which changes only together with the signals that tell the views.
 */
#include "platform/data/DataSetModel.h"

#include "platform/data/DataSet.h"

#include <algorithm>

namespace tarvik::data {

TDataSetModel::TDataSetModel(TDataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet) {
    m_rowCount = liveRowCount();
    m_observer = m_dataSet.AddObserver(
        [this](TDataEvent event, int recordIndex) { onDataEvent(static_cast<int>(event), recordIndex); });
}

// The observer captures this, so it must be removed before the model is gone. The data set is held
// by reference and has to outlive the model.
TDataSetModel::~TDataSetModel() { m_dataSet.RemoveObserver(m_observer); }

int TDataSetModel::liveRowCount() const { return m_dataSet.Active() ? m_dataSet.RecordCount() : 0; }

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    // The count the views were last told of: between a change and its notice (controls
    // disabled) the data set may hold fewer records, which data() and setData() check.
    return parent.isValid() ? 0 : m_rowCount;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_dataSet.FieldCount();
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    // The smaller of the announced and the live count applies, so a view asking for a row that has
    // just gone gets an empty value.
    if (!index.isValid() || index.row() >= std::min(rowCount(), liveRowCount()) || index.column() >= columnCount())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // The scope must stay alive until the field has been read, since Fields() takes no row of its
    // own.
    TDataSet::TRecordScope scope(m_dataSet, index.row());
    TField& field = m_dataSet.Fields(index.column());
    return role == Qt::DisplayRole ? QVariant(field.DisplayText()) : field.Value();
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= std::min(rowCount(), liveRowCount()) ||
        index.column() >= columnCount())
        return false;
    try {
        // Record numbers start at 1, model rows at 0. If this or a later step throws, Cancel()
        // below ends any open edit and does nothing if none was started.
        m_dataSet.SetRecNo(index.row() + 1);
        m_dataSet.Edit();
        m_dataSet.Fields(index.column()).SetValue(value);
        m_dataSet.Post();
    } catch (const EDataSetError&) {
        m_dataSet.Cancel(); // the grid keeps the record's stored value
        return false;
    } catch (const EAbort&) {
        m_dataSet.Cancel();
        return false;
    }
    return true;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return QVariant();
    return m_dataSet.Fields(section).FieldName();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

int TDataSetModel::currentRow() const { return m_dataSet.RecNo() - 1; }

void TDataSetModel::setCurrentRow(int row) {
    // Skipping the row that is already current stops a view and the data set from answering each
    // other's change signals endlessly.
    if (row >= 0 && row < std::min(rowCount(), liveRowCount()) && row != currentRow())
        m_dataSet.SetRecNo(row + 1);
}

void TDataSetModel::moveOneRow(bool inserted, int recordIndex) {
    const int after = m_rowCount + (inserted ? 1 : -1);
    // With 5 rows an insert may be at 0 to 5, but a removal only at 0 to 4. If the live count is
    // not exactly one off, more has changed than this event tells, and a full reset takes over.
    if (recordIndex < 0 || recordIndex >= (inserted ? after : m_rowCount) || liveRowCount() != after) {
        onDataEvent(static_cast<int>(TDataEvent::DataSetChange), -1);
        return;
    }
    if (inserted) beginInsertRows(QModelIndex(), recordIndex, recordIndex);
    else beginRemoveRows(QModelIndex(), recordIndex, recordIndex);
    // Qt expects the old count when the begin call is made and the new one by the end call, so the
    // count changes between them.
    m_rowCount = after;
    if (inserted) endInsertRows();
    else endRemoveRows();
    emit currentRowChanged(currentRow());
}

void TDataSetModel::onDataEvent(int event, int recordIndex) {
    switch (static_cast<TDataEvent>(event)) {
    case TDataEvent::DataSetChange:
        beginResetModel();
        m_rowCount = liveRowCount();
        endResetModel();
        emit currentRowChanged(currentRow());
        break;
    case TDataEvent::RecordInsert:
    case TDataEvent::RecordDelete:
        // One row more or less: the views keep their other rows, selection and scroll position.
        moveOneRow(static_cast<TDataEvent>(event) == TDataEvent::RecordInsert, recordIndex);
        break;
    case TDataEvent::RecordChange:
        // A negative or not yet announced row is ignored, because index() would give an invalid
        // index for it.
        if (recordIndex >= 0 && recordIndex < rowCount())
            emit dataChanged(index(recordIndex, 0), index(recordIndex, columnCount() - 1));
        break;
    case TDataEvent::Scroll:
        emit currentRowChanged(recordIndex);
        break;
    }
}

} // namespace tarvik::data

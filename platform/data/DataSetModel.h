#pragma once
// A table model over a data set for the grids: one row per visible record (filter and order
// in force), one column per field. Display texts go through the fields' OnGetText; edits go
// through the data set (edit, set, post). The model follows the data set's cursor and
// moves it when the grid's current row changes.

#include <QAbstractTableModel>

namespace tarvik::data {

class TDataSet;

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSet& dataSet, QObject* parent = nullptr);
    ~TDataSetModel() override;

    TDataSet& DataSet() const { return m_dataSet; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The data set's current record as a model row (-1 when there is none).
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    void onDataEvent(int event, int recordIndex);
    int liveRowCount() const;
    void moveOneRow(bool inserted, int recordIndex);

    TDataSet& m_dataSet;
    int m_observer;
    int m_rowCount = 0;
};

} // namespace tarvik::data

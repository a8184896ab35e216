#pragma once
// In-place editing of a list window's data grid, cell by cell, as the stock entry windows
// need it: columns that are read-only (and shaded in their colour), number cells that take
// the typed text with grouping characters and other noise dropped, cells whose value the
// operator may not see starting empty (what he types is still stored), and columns with an
// ellipsis button. A typed value is written into the row together with what follows from
// it (AfterFieldSet) and posted at once: the change stays in the data set's change log until
// the window applies it.

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>
#include <functional>

class TDBGridH;

namespace tarvik::data {
class TField;
}

class TDataCellEditing : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Installs itself as the grid's delegate; the grid's own painting stays.
    explicit TDataCellEditing(TDBGridH* AGrid);

    void SetReadOnly(const QString& AFieldName, const QColor& AShade = {});
    void SetEditable(const QString& AFieldName);
    bool IsReadOnly(const QString& AFieldName) const;
    void SetEllipsis(const QString& AFieldName);
    // Only these fields take typed values (all others are read-only); empty: every field not
    // marked read-only.
    void SetOnlyEditable(const QStringList& AFieldNames);

    // Runs after a typed value is set, before the row is posted.
    std::function<void(tarvik::data::TField& AField)> AfterFieldSet;
    // The ellipsis button of the field's cell was pressed; the data set stands on the row.
    std::function<void(const QString& AFieldName)> OnEllipsis;
    // Whether the row (a view row of the data set) takes input at all; by default every row.
    std::function<bool(int ARow)> CanEditRow;
    // A write refused by the data set (a value that does not convert, a row being refused).
    std::function<void(const std::exception& e)> OnError;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QString FieldOf(const QModelIndex& index) const;
    void EllipsisPressed(QWidget* AEditor, const QString& AFieldName);

    TDBGridH* FGrid;
    QAbstractItemDelegate* FPainter;
    QHash<QString, QColor> FReadOnly;  // lower-case field name -> shade (invalid: none)
    QSet<QString> FEllipsis;
    QSet<QString> FOnlyEditable;
};

/*
 * Edits grid cells directly in the data set behind the grid, bypassing the item model.
 * createEditor decides whether a cell opens at all, setEditorData fills the editor from the row,
 * and setModelData writes the typed value, lets AfterFieldSet derive further fields and posts the
 * row. Painting and size are passed on to the delegate the grid had before. Field names are kept
 * in lower case in the lookup sets, so callers may write them in either case.
 */
#include "documents/periods/TDataCellEditing.h"

#include "foundation/common/FloatText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

using tarvik::data::TDataSet;
using tarvik::data::TDataSetState;
using tarvik::data::TField;
using tarvik::data::TFieldType;

namespace {

// The in-place editor: a line edit, with the ellipsis button beside it where the column has one.
class TCellEditor : public QWidget {
public:
    // The view gives the focus to the outer widget; the focus proxy passes it on to the line edit.
    // The filled background keeps the painted cell from showing through.
    TCellEditor(QWidget* parent, bool AEllipsis) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        Edit = new QLineEdit(this);
        Edit->setObjectName(QStringLiteral("CellEdit"));
        Edit->setFrame(false);
        row->addWidget(Edit, 1);
        if (AEllipsis) {
            Button = new QToolButton(this);
            Button->setObjectName(QStringLiteral("CellEllipsis"));
            Button->setText(QStringLiteral("..."));
            // Clicking the button leaves the keyboard focus in the line edit.
            Button->setFocusPolicy(Qt::NoFocus);
            row->addWidget(Button);
        }
        setFocusProxy(Edit);
        setAutoFillBackground(true);
    }
    QLineEdit* Edit = nullptr;
    QToolButton* Button = nullptr;
};

bool IsNumber(const TField& f) { return f.DataType() == TFieldType::Float || f.DataType() == TFieldType::Integer; }

} // namespace

// FPainter must be taken before setItemDelegate runs. The other way round it would be this object,
// and paint and sizeHint would call themselves without end.
TDataCellEditing::TDataCellEditing(TDBGridH* AGrid)
    : QStyledItemDelegate(AGrid), FGrid(AGrid), FPainter(AGrid->itemDelegate()) {
    AGrid->setItemDelegate(this);
}

// A second call for the same field replaces its shade, and a call without a colour removes the
// shading.
void TDataCellEditing::SetReadOnly(const QString& AFieldName, const QColor& AShade) {
    FReadOnly.insert(AFieldName.toLower(), AShade);
}

void TDataCellEditing::SetEditable(const QString& AFieldName) { FReadOnly.remove(AFieldName.toLower()); }

// Replaces the earlier list instead of adding to it.
void TDataCellEditing::SetOnlyEditable(const QStringList& AFieldNames) {
    FOnlyEditable.clear();
    for (const QString& n : AFieldNames) FOnlyEditable.insert(n.toLower());
}

bool TDataCellEditing::IsReadOnly(const QString& AFieldName) const {
    const QString n = AFieldName.toLower();
    // A field marked read-only stays so even when it is in the list of editable ones; that list
    // narrows the choice and does not lift a mark.
    return FReadOnly.contains(n) || (!FOnlyEditable.isEmpty() && !FOnlyEditable.contains(n));
}

void TDataCellEditing::SetEllipsis(const QString& AFieldName) { FEllipsis.insert(AFieldName.toLower()); }

// Grid column and data set field share the same index. Out of range or without a data set the name
// is empty, which createEditor takes as not editable.
QString TDataCellEditing::FieldOf(const QModelIndex& index) const {
    TDataSet* ds = FGrid->DataSet();
    if (!ds || index.column() < 0 || index.column() >= ds->FieldCount()) return {};
    return ds->Fields(index.column()).FieldName();
}

// Returning nullptr keeps the view from opening an editor for the cell.
QWidget* TDataCellEditing::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const QString field = FieldOf(index);
    if (field.isEmpty() || IsReadOnly(field) || (CanEditRow && !CanEditRow(index.row()))) return nullptr;
    auto* editor = new TCellEditor(parent, FEllipsis.contains(field.toLower()));
    // createEditor is const by its Qt signature, while EllipsisPressed emits signals, hence the
    // const_cast. The editor is captured so that its text can be committed first.
    if (editor->Button)
        connect(editor->Button, &QToolButton::clicked, this,
                [this, editor, field] { const_cast<TDataCellEditing*>(this)->EllipsisPressed(editor, field); });
    return editor;
}

void TDataCellEditing::EllipsisPressed(QWidget* AEditor, const QString& AFieldName) {
    // What was typed so far counts; the dialog then works on the posted row.
    emit commitData(AEditor);
    emit closeEditor(AEditor, QAbstractItemDelegate::NoHint);
    // The zero timer lets the commit and the closing of the editor finish before the dialog opens.
    // FGrid as context drops the call if the grid is destroyed meanwhile.
    QTimer::singleShot(0, FGrid, [this, AFieldName] {
        if (OnEllipsis) OnEllipsis(AFieldName);
    });
}

void TDataCellEditing::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = static_cast<TCellEditor*>(editor);
    TDataSet* ds = FGrid->DataSet();
    if (!ds || index.row() >= ds->RecordCount()) return;
    TDataSet::TRecordScope scope(*ds, index.row());
    TField& f = ds->Fields(index.column());
    QString text = IsNumber(f) ? f.Text() : f.AsString();
    // A value the operator may not see is not shown for editing either.
    if (text == TBaseDataForm::MaskText || text == QLatin1String("***")) text.clear();
    e->Edit->setText(text);
    e->Edit->selectAll();
}

// The typed text is converted before the row is touched; a number that cannot be read becomes 0.
void TDataCellEditing::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    auto* e = static_cast<TCellEditor*>(editor);
    TDataSet* ds = FGrid->DataSet();
    if (!ds || !ds->Active() || index.row() >= ds->RecordCount()) return;
    TField& f = ds->Fields(index.column());
    const QString typed = e->Edit->text();
    QVariant value;
    if (IsNumber(f)) value = StringToFloatDefSkipping(typed, 0);
    else value = typed;
    try {
        // View rows count from 0 and record numbers from 1, so row 0 is record 1. This also makes
        // the edited row the current one.
        ds->SetRecNo(index.row() + 1);
        // An unchanged value ends here without a post, so merely walking through cells leaves no
        // change: 5 retyped as "5.00" is equal. A number that is null counts as different from 0
        // and is written.
        if (IsNumber(f) ? (!f.IsNull() && f.AsFloat() == value.toDouble()) : f.AsString() == typed) return;
        if (ds->State() == TDataSetState::Browse) ds->Edit();
        f.SetValue(value);
        // Derived fields are set before Post, so they land in the same change of the row as the
        // typed value.
        if (AfterFieldSet) AfterFieldSet(f);
        ds->Post();
    } catch (const std::exception& ex) {
        // Cancel takes back the typed value along with whatever AfterFieldSet had set already, and
        // leaves the data set in browse state for the next cell.
        if (ds->State() != TDataSetState::Browse) ds->Cancel();
        if (OnError) OnError(ex);
    }
}

void TDataCellEditing::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

// The shade goes under the cell's own painting and is left out for selected cells, so that the
// selection stays visible.
void TDataCellEditing::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QColor shade = FReadOnly.value(FieldOf(index).toLower());
    if (shade.isValid() && !(option.state & QStyle::State_Selected)) painter->fillRect(option.rect, shade);
    if (FPainter) FPainter->paint(painter, option, index);
    else QStyledItemDelegate::paint(painter, option, index);
}

QSize TDataCellEditing::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return FPainter ? FPainter->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
}

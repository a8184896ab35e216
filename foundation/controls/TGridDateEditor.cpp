/*
 * Keeps one date edit in step with the grid's current cell. Scrolling calls Place directly, while
 * resizes and repaints seen by the event filter queue it; Place reads the date through FRead and
 * lays the control over the cell. A date picked there goes through Chosen to FWrite. FRow names
 * the row being edited, and FLoading separates dates set by Place from those the operator picks.
 */
#include "foundation/controls/TGridDateEditor.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

TGridDateEditor::TGridDateEditor(QAbstractItemView* AGrid, std::function<bool(int)> AColumn,
                                 std::function<bool()> AEditable, std::function<QDate(int)> ARead,
                                 std::function<bool(int, const QDate&)> AWrite)
    : QObject(AGrid), FGrid(AGrid), FColumn(std::move(AColumn)), FEditable(std::move(AEditable)),
      FRead(std::move(ARead)), FWrite(std::move(AWrite)) {
    FEditor = new QDateEdit(AGrid->viewport());
    FEditor->setObjectName(QStringLiteral("GridDateEditor"));
    FEditor->setCalendarPopup(true);
    FEditor->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    FEditor->hide();
    connect(FEditor, &QDateEdit::dateChanged, this, &TGridDateEditor::Chosen);
    // The grid is watched for typed keys, its viewport for resizes and repaints, and the editor
    // for the keys that give focus back.
    AGrid->installEventFilter(this);
    AGrid->viewport()->installEventFilter(this);
    FEditor->installEventFilter(this);
    const auto place = [this] { Place(); };
    connect(AGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, place);
    connect(AGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, place);
}

// The filters go with this object, which the grid deletes among its children.
TGridDateEditor::~TGridDateEditor() = default;

void TGridDateEditor::Place() {
    if (!FGrid->model() || !FGrid->selectionModel()) return;
    const QModelIndex current = FGrid->currentIndex();
    const bool over = current.isValid() && FColumn(current.column()) && FEditable();
    if (!over) {
        // With no row, Chosen writes nothing.
        FRow = -1;
        FEditor->hide();
        return;
    }
    const QRect cell = FGrid->visualRect(current);
    if (cell.isEmpty()) {
        FEditor->hide();
        return;
    }
    // setDate emits dateChanged, which would write the loaded date straight back to the row;
    // Chosen ignores it while this flag is set.
    FLoading = true;
    FRow = current.row();
    const QDate date = FRead(FRow);
    // A row without a date shows today, but nothing is written until the date changes in the
    // control.
    FEditor->setDate(date.isValid() ? date : QDate::currentDate());
    FLoading = false;
    FEditor->setGeometry(cell);
    FEditor->show();
    FEditor->raise();
}

bool TGridDateEditor::GridKeyPress(int AKey, const QString& AText) {
    // Space and keys without printable text stay with the grid, so navigation there keeps working.
    if (!FEditor->isVisible() || AText.isEmpty() || !AText.at(0).isPrint() || AKey == Qt::Key_Space) return false;
    FEditor->setFocus();
    return true;
}

void TGridDateEditor::Chosen(const QDate& ADate) {
    if (FLoading || FRow < 0 || !FEditor->isVisible()) return;
    // A refused date is replaced on screen by reading the row's own again.
    if (!FWrite(FRow, ADate)) Place();
}

bool TGridDateEditor::eventFilter(QObject* watched, QEvent* event) {
    // Only key, resize and paint events matter, none of which a grid being destroyed sends.
    if (watched == FGrid && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (GridKeyPress(k->key(), k->text())) return true;
    }
    if (watched == FEditor && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Escape and the arrows up and down hand the grid its focus back.
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            FGrid->setFocus();
            return true;
        }
    }
    // The grid repaints whenever its current cell, its rows or its size change: the control
    // follows once the painting is done.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Paint) && watched == FGrid->viewport()) {
        const QModelIndex current = FGrid->currentIndex();
        const bool wanted = current.isValid() && FColumn(current.column()) && FEditable();
        // Asks for a new placement only if visibility, row or geometry differ, so a control that
        // already fits does not queue a call on each repaint.
        if (wanted != FEditor->isVisible() ||
            (wanted && (current.row() != FRow || FEditor->geometry() != FGrid->visualRect(current))))
            QMetaObject::invokeMethod(this, &TGridDateEditor::Place, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

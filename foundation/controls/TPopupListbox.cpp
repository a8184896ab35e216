/*
 * Shows the pick list of a grid's cell editor in a window that does not accept the focus, so keys
 * are handed in through KeyFromEditor. Typed characters build up a search text that selects the
 * first item beginning with it, and other keys go to QListWidget. A mouse release passes through
 * the editor, which closes the list, and then reaches the grid's OnPickListSelect.
 */
#include "foundation/controls/TPopupListbox.h"

#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QElapsedTimer>
#include <QKeyEvent>

namespace {
// The timer starts with the first call and is shared by all lists, so only differences between its
// values mean anything.
qint64 SteadyTicks() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t.elapsed();
}
constexpr qint64 kSearchPauseMs = 2000;
constexpr int kSearchMaxLength = 32;
} // namespace

TPopupListbox::TPopupListbox(TImpGridInplaceEdit* AEditor)
    : QListWidget(AEditor), TickCount(SteadyTicks), FEditor(AEditor) {
    setObjectName(QStringLiteral("PickList"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hide();
}

void TPopupListbox::KeyFromEditor(QKeyEvent* e) { keyPressEvent(e); }

void TPopupListbox::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Escape) FSearchText.clear();
    if (!t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0).unicode() <= 63733) {
        const qint64 now = TickCount();
        // After "b" at 1000 ms, an "o" at 2500 ms searches for "bo", but at 3500 ms it starts
        // again with "o".
        if (now - FSearchTickCount > kSearchPauseMs) FSearchText.clear();
        FSearchTickCount = now;
        // At the length limit further characters are dropped, though they still renew the pause.
        if (FSearchText.size() < kSearchMaxLength) FSearchText += t.at(0);
        for (int i = 0; i < count(); ++i)
            if (item(i)->text().startsWith(FSearchText, Qt::CaseInsensitive)) {
                setCurrentRow(i);
                break;
            }
        // Returning here keeps QListWidget's own keyboard search from handling the same key, even
        // when no item matched.
        return;
    }
    QListWidget::keyPressEvent(e);
}

// Every mouse release over the list closes it (taking the item when the left button
// was released inside) and tells the grid's owner, whether or not a value was taken.
void TPopupListbox::mouseReleaseEvent(QMouseEvent* e) {
    // A grab still held would keep sending mouse events to the viewport after the list has closed.
    if (viewport()->mouseGrabber() == viewport()) viewport()->releaseMouse();
    const QPoint p = e->position().toPoint();
    FEditor->ListMouseUp(e->button(), p);
    QListWidget::mouseReleaseEvent(e);
    FEditor->CloseList(viewport()->rect().contains(p));
    TImpStringgrid* g = FEditor->Grid();
    // Called last, when the editor has already dealt with the release and the list.
    if (g->OnPickListSelect) g->OnPickListSelect(g);
}

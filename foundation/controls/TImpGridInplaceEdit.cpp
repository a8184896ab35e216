/*
 * A line edit on the grid's viewport that edits the current cell and may draw a button at its
 * right end. UpdateContents sets it up from the current column, and the edit style then decides
 * whether the button opens a pick list or fires the grid's button click. Typed text goes to the
 * grid through SetEditText, and keys pass the grid's DoKeyDown and DoKeyPress first. While the
 * list is down the editor keeps the focus and forwards keys to it; CloseList ends that state and
 * stores the choice if accepted.
 */
#include "foundation/controls/TImpGridInplaceEdit.h"

#include "foundation/controls/PasswordCharStyle.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TPopupListbox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <qdrawutil.h>


TImpGridInplaceEdit::TImpGridInplaceEdit(TImpStringgrid* AGrid)
    : QLineEdit(AGrid->viewport()), FGrid(AGrid) {
    setObjectName(QStringLiteral("InplaceEdit"));
    setFrame(false);
    setMouseTracking(true);
    hide();
    FButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setTextMargins(0, 0, FButtonWidth, 0);
    // textEdited is not emitted by setText, so loading a cell in UpdateContents does not write it
    // back to the grid.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { FGrid->SetEditText(t); });
}

// The widget must let go of the password style before the member owning it is destroyed, which
// happens ahead of the base class destructor.
TImpGridInplaceEdit::~TImpGridInplaceEdit() { setStyle(nullptr); }

QRect TImpGridInplaceEdit::ButtonRect() const {
    // An empty rectangle contains no point, so OverButton is false for a plain editor.
    if (FEditStyle == TEditStyle::esSimple) return {};
    return QRect(width() - FButtonWidth, 0, FButtonWidth, height());
}

bool TImpGridInplaceEdit::OverButton(const QPoint& p) const { return ButtonRect().contains(p); }

void TImpGridInplaceEdit::UpdateContents() {
    const TImpColumn* c = FGrid->Columns()->Items(FGrid->Col());
    switch (c->ButtonStyle()) {
    case TImpColumnButtonStyle::cbsPicklist: SetEditStyle(TEditStyle::esPickList); break;
    case TImpColumnButtonStyle::cbsEllipsis: SetEditStyle(TEditStyle::esEllipsis); break;
    default: SetEditStyle(TEditStyle::esSimple); break;
    }
    // The read-only state follows the column on every cell, not only when the style
    // changes: a read-only or masked column must never take typed text.
    setReadOnly(!FGrid->CanEditModify());
    SetPasswordChar(c->PasswordChar());
    setFont(c->Font().Font);
    setAlignment(c->Alignment() == taRightJustify ? Qt::AlignRight
                 : c->Alignment() == taCenter     ? Qt::AlignHCenter
                                                  : Qt::AlignLeft);
    setText(FGrid->Cells(FGrid->Col(), FGrid->Row()));
}

void TImpGridInplaceEdit::SetEditStyle(TEditStyle Value) {
    if (Value == FEditStyle) return;
    FEditStyle = Value;
    // The list is created on first need and kept for later cells; its parent, this editor, deletes
    // it.
    if (Value == TEditStyle::esPickList && !FPickList) FPickList = new TPopupListbox(this);
    setTextMargins(0, 0, Value == TEditStyle::esSimple ? 0 : FButtonWidth, 0);
    update();
}

void TImpGridInplaceEdit::SetPasswordChar(QChar Value) {
    if (Value == FPasswordChar) return;
    FPasswordChar = Value;
    if (Value.isNull()) {
        setEchoMode(QLineEdit::Normal);
        setStyle(nullptr);
        FPasswordStyle.reset();
        return;
    }
    auto s = std::make_unique<PasswordCharStyle>(Value);
    // The new style is installed before the assignment below deletes the old one, so the widget
    // never points at a deleted style. The branch above detaches before its reset for the same
    // reason.
    setStyle(s.get());
    FPasswordStyle = std::move(s);
    setEchoMode(QLineEdit::Password);
}

// --- the list --------------------------------------------------------------------------

void TImpGridInplaceEdit::OpenList() {
    if (FListVisible || FEditStyle != TEditStyle::esPickList || !FPickList) return;
    TImpColumn* c = FGrid->Columns()->Items(FGrid->Col());
    FPickList->setFont(FGrid->GridFont().Font);
    QStringList items = c->PickList();
    // The handler may change the entries for this cell; its result is also stored as the column's
    // pick list.
    if (FGrid->OnPicklistDropdown) {
        QStringList tmp = items;
        FGrid->OnPicklistDropdown(this, FGrid->Col(), FGrid->Row(), tmp);
        items = tmp;
        c->SetPickList(tmp);
    }
    FPickList->clear();
    FPickList->addItems(items);
    const int ih = QFontMetrics(FPickList->font()).height() + 2;
    for (int i = 0; i < FPickList->count(); ++i) FPickList->item(i)->setSizeHint(QSize(0, ih));
    // The list shows at most DropDownRows entries: with rows 18 high, ten entries and a limit of
    // 7, the height is 7 * 18 + 4 = 130.
    const int rows = std::min<int>(FPickList->count(), static_cast<int>(c->DropDownRows()));
    const int h = rows * ih + 4;

    FPickList->setCurrentRow(-1);
    const QString cell = FGrid->Cells(FGrid->Col(), FGrid->Row());
    // Selects the first entry that begins with the cell's text. A blank cell is left out because
    // an empty string is a prefix of any entry and would select the first.
    if (!cell.trimmed().isEmpty())
        for (int i = 0; i < FPickList->count(); ++i)
            if (FPickList->item(i)->text().startsWith(cell, Qt::CaseSensitive)) {
                FPickList->setCurrentRow(i);
                break;
            }

    int w = width();
    const QFontMetrics fm(FPickList->font());
    for (const QString& s : items) w = std::max(w, fm.horizontalAdvance(s) + 10);

    const QPoint top = mapToGlobal(QPoint(0, 0));
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 800, 600);
    int y = top.y() + height();
    // Opens above the cell if there is no room below: on a screen 600 high, a cell at 560 with
    // height 20 and a list of 130 would reach 710, so the list starts at 430.
    if (y + h > screen.bottom() + 1) y = top.y() - h;
    FPickList->setGeometry(top.x(), y, w, h);
    FPickList->show();
    FListVisible = true;
    update();
    // Focus stays in the editor, whose keyPressEvent passes keys on to the list.
    setFocus(Qt::OtherFocusReason);
}

void TImpGridInplaceEdit::CloseList(bool Accept) {
    if (!FListVisible) return;
    // Frees the grab that mouseMoveEvent gives the list's viewport during a drag.
    if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
    const QListWidgetItem* sel = FPickList->currentItem();
    const QString value = sel && sel->isSelected() ? sel->text() : QString();
    const bool has = sel && sel->isSelected();
    FPickList->hide();
    FListVisible = false;
    update();
    // Without a selected row, or in a cell that may not be modified, accepting only closes the
    // list.
    if (Accept && has && FGrid->CanEditModify()) {
        setText(value);
        FGrid->CurrentValue = value;
        FGrid->SetEditText(FGrid->CurrentValue);
    }
}

void TImpGridInplaceEdit::ListMouseUp(Qt::MouseButton Button, const QPoint& Pos) {
    // Only a left release inside the list accepts the entry; another button or a release outside
    // cancels.
    CloseList(Button == Qt::LeftButton && FPickList->viewport()->rect().contains(Pos));
}

// --- keys ------------------------------------------------------------------------------

bool TImpGridInplaceEdit::ListKey(QKeyEvent* e) {
    // Returns true when the key is used up. Enter accepts and Escape cancels an open list; Alt+Up
    // and Alt+Down open a closed list, or close an open one and accept its entry.
    const bool alt = e->modifiers() & Qt::AltModifier;
    const int k = e->key();
    if (FListVisible && !alt && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)) {
        CloseList(k != Qt::Key_Escape);
        return true;
    }
    if (alt && (k == Qt::Key_Up || k == Qt::Key_Down)) {
        if (FListVisible) CloseList(true);
        else OpenList();
        return true;
    }
    return false;
}

bool TImpGridInplaceEdit::event(QEvent* e) {
    // Escape while the list is down closes the list only: the window's own Escape (which
    // closes the window) must not see it.
    if (e->type() == QEvent::ShortcutOverride && FListVisible) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape && !(k->modifiers() & Qt::AltModifier)) {
            // Accepting the override makes Qt deliver Escape as an ordinary key press, which
            // ListKey then uses to close the list.
            k->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // QWidget::event would spend Tab on moving the focus before keyPressEvent saw it, so with
        // goTabs it is handed over here.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            (FGrid->Options() & TImpStringgrid::goTabs)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TImpGridInplaceEdit::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    // The keypad flag is removed so that Ctrl with the keypad's Enter equals ControlModifier in
    // the test below.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (!FGrid->DoKeyDown(key, mods)) return;
    if (FEditStyle == TEditStyle::esPickList) {
        // ListKey comes first, as it must see Enter, Escape and the Alt keys; an open list gets
        // what remains, so nothing is typed into the cell meanwhile.
        if (ListKey(e)) return;
        if (FListVisible) {
            FPickList->KeyFromEditor(e);
            return;
        }
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && (mods & Qt::ControlModifier)) {
        // Ctrl+Enter types no Enter: it only presses the ellipsis button, and with Ctrl alone.
        if (FEditStyle == TEditStyle::esEllipsis && mods == Qt::ControlModifier) FGrid->FireEditButtonClick();
        return;
    }
    const bool forward = FGrid->Options() & TImpStringgrid::goAlwaysShowEditor;
    switch (key) {
    case Qt::Key_Left:
        // Left leaves the cell when all text is selected, which includes an empty cell, where both
        // strings are empty. Otherwise it needs goAlwaysShowEditor and the cursor at the start.
        if (selectedText() == text() || (forward && cursorPosition() == 0 && !hasSelectedText())) {
            FGrid->EditorKeyDown(key, mods);
            return;
        }
        break;
    case Qt::Key_Right:
        // Right leaves only with that option: in "abc" the cursor must be at 3, with nothing or
        // everything selected.
        if (forward && cursorPosition() == text().size() && (!hasSelectedText() || selectedText() == text())) {
            FGrid->EditorKeyDown(key, mods);
            return;
        }
        break;
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Escape: case Qt::Key_Tab: case Qt::Key_Backtab:
        FGrid->EditorKeyDown(key, mods);
        return;
    case Qt::Key_Home: case Qt::Key_End:
        if (mods & Qt::ControlModifier) {
            FGrid->EditorKeyDown(key, mods);
            return;
        }
        break;
    default: break;
    }
    const QString t = e->text();
    // Keys without text and control codes go straight to the line edit, bypassing DoKeyPress;
    // Enter and Backspace are excepted so that the grid can filter them.
    if (t.isEmpty() || (t.at(0).unicode() < 32 && t.at(0) != QLatin1Char('\r') && t.at(0) != QLatin1Char('\b'))) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar ch = t.at(0);
    const QChar typed = ch;
    if (!FGrid->DoKeyPress(ch)) return;
    if (ch == QLatin1Char('\r')) {
        FGrid->PerformNext();
        return;
    }
    // DoKeyPress may have replaced the character. An unchanged one takes the normal path with its
    // original event; a replaced one is inserted here, so the read-only state must be tested here
    // too.
    if (ch == typed) {
        QLineEdit::keyPressEvent(e);
    } else if (!isReadOnly()) {
        insert(QString(ch));
        FGrid->SetEditText(text());
    }
}

// --- mouse -----------------------------------------------------------------------------

void TImpGridInplaceEdit::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && OverButton(e->position().toPoint())) {
        // A press on the button while the list is down closes it without accepting, rather than
        // opening it again.
        if (FListVisible) {
            CloseList(false);
        } else {
            FTracking = true;
            FPressed = true;
            update();
            if (FEditStyle == TEditStyle::esPickList) OpenList();
        }
    }
    QLineEdit::mousePressEvent(e);
}

void TImpGridInplaceEdit::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    setCursor(OverButton(p) ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (FTracking) {
        const bool over = OverButton(p);
        // The button looks pressed only while the pointer is over it, so dragging off before
        // release cancels the click.
        if (over != FPressed) {
            FPressed = over;
            update();
        }
        if (FListVisible) {
            const QPoint lp = FPickList->viewport()->mapFromGlobal(e->globalPosition().toPoint());
            // A drag that began on the button has reached the list. Tracking stops, a press is
            // sent at the same point so the list starts its own selection, and the mouse grab
            // sends it the following moves and the release.
            if (FPickList->viewport()->rect().contains(lp)) {
                StopTracking();
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(lp), e->globalPosition(), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(FPickList->viewport(), &press);
                FPickList->viewport()->grabMouse();
                return;
            }
        }
        return;
    }
    QLineEdit::mouseMoveEvent(e);
}

void TImpGridInplaceEdit::StopTracking() {
    FTracking = false;
    if (FPressed) {
        FPressed = false;
        update();
    }
}

void TImpGridInplaceEdit::mouseReleaseEvent(QMouseEvent* e) {
    // Saved first, since StopTracking clears FPressed and the ellipsis click depends on it.
    const bool wasPressed = FPressed;
    StopTracking();
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && FEditStyle == TEditStyle::esEllipsis && wasPressed)
        FGrid->FireEditButtonClick();
}

void TImpGridInplaceEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click on the button must not select text as it would in the line edit.
    if (OverButton(e->position().toPoint())) return;
    QLineEdit::mouseDoubleClickEvent(e);
}

// --- painting and focus ----------------------------------------------------------------

void TImpGridInplaceEdit::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    if (FEditStyle == TEditStyle::esSimple) return;
    QPainter p(this);
    const QRect r = ButtonRect();
    if (FEditStyle == TEditStyle::esEllipsis) {
        qDrawShadePanel(&p, r, palette(), FPressed, 1, &palette().brush(QPalette::Button));
        // For a button 17 wide starting at 100, the centre is 108 and the dots fall at 105, 108
        // and 111; a pressed button shifts them right by one.
        const int c = r.left() + r.width() / 2 + (FPressed ? 1 : 0);
        p.setPen(Qt::black);
        for (int dx : {-3, 0, 3}) p.drawPoint(c + dx, 10);
    } else {
        QStyleOptionButton b;
        b.initFrom(this);
        b.rect = r;
        b.state = (FPressed ? QStyle::State_Sunken : QStyle::State_Raised) |
                  (FPickList ? QStyle::State_Enabled : QStyle::State_None);
        style()->drawControl(QStyle::CE_PushButtonBevel, &b, &p, this);
        QStyleOption a;
        a.initFrom(this);
        a.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &a, &p, this);
    }
}

void TImpGridInplaceEdit::focusInEvent(QFocusEvent* e) {
    // The password character is set before the focus handling and OnCellGotFocus, so both already
    // find the current column's echo mode.
    SetPasswordChar(FGrid->Columns()->Items(FGrid->Col())->PasswordChar());
    QLineEdit::focusInEvent(e);
    if (FGrid->OnCellGotFocus) FGrid->OnCellGotFocus(this, FGrid->Col(), FGrid->Row());
}

void TImpGridInplaceEdit::focusOutEvent(QFocusEvent* e) {
    if (FGrid->OnCellLostFocus) FGrid->OnCellLostFocus(this, FGrid->Col(), FGrid->Row());
    QLineEdit::focusOutEvent(e);
    // Losing the focus discards the list's selection; OnCellLostFocus has already run by then.
    CloseList(false);
}

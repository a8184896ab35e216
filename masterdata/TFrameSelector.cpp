/*
 * Runs the drop-down list of a TSelectorEdit: it filters the edit's events, shows a shared data
 * set in a grid and writes the chosen row's text back into the edit. Opening the list borrows the
 * set: its index, filter and field handlers are saved, and HideList puts them back through
 * GiveBackDataSet. Typing restarts a half-second timer whose tick narrows the rows. Enter or a
 * left click takes the current row; Escape, leaving the edit or a press elsewhere closes without
 * taking one. Init must bind the edit before the list can open.
 */
#include "masterdata/TFrameSelector.h"

#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetError.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

using tarvik::data::TDataSet;
using tarvik::data::TField;

namespace {

// The frame that has each shared data set borrowed: a frame that borrows a set another
// frame still holds closes that one first, so the saved states nest.
QHash<TDataSet*, TFrameSelector*>& Borrowers() {
    // One table for all selector frames. BorrowDataSet enters a frame and GiveBackDataSet, which
    // the destructor also calls, takes it out, so no pointer to a destroyed frame stays behind.
    static QHash<TDataSet*, TFrameSelector*> borrowers;
    return borrowers;
}

// Notes where the operator presses the mouse while a list is dropped down: the cancel-mode
// hooks of the edit and the grid close the list unless the press was on a selector frame
// or on the edit. Installed on the application after the hooks' watchers, it sees the
// press first.
class TPressRecorder : public QObject {
public:
    // ATarget is kept by reference, so the recorder must not outlive the frame's FPressTarget;
    // HideList destroys it at each close.
    explicit TPressRecorder(QPointer<QWidget>& ATarget, QObject* parent) : QObject(parent), FTarget(ATarget) {
        qApp->installEventFilter(this);
    }
    ~TPressRecorder() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An application-wide filter also sees the press delivered to the native window object,
        // which is no widget and would make the cast invalid.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            FTarget = static_cast<QWidget*>(watched);
        return false;
    }

private:
    QPointer<QWidget>& FTarget;
};

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Keys that open the list when it is closed: not Enter, Escape, Tab or a modifier alone.
bool OpensList(int key) {
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_Tab: case Qt::Key_Backtab:
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
    case Qt::Key_CapsLock: case Qt::Key_NumLock:
        return false;
    default:
        return true;
    }
}

bool IsNavigation(int key) {
    switch (key) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home: case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

constexpr int kRowsShown = 12;
// Allocated once at full size so that prepare hooks can write slots by index, as
// NarrowSelectorSearch does with 0 and 1, without resizing.
constexpr size_t kMatchSlots = 32768;

} // namespace

TFrameSelector::TFrameSelector(QWidget* AOwner) : QFrame(AOwner) {
    setObjectName(QStringLiteral("FrameSelector"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    DBGrid1 = new TDBGridH(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->SetDefaultRowHeight(DBGrid1->fontMetrics().height() + 4);
    // Tab then leaves the grid instead of walking through its cells.
    DBGrid1->setTabKeyNavigation(false);
    layout->addWidget(DBGrid1, 1);
    GridPanel1 = new QWidget(this);
    GridPanel1->setObjectName(QStringLiteral("GridPanel1"));
    auto* strip = new QHBoxLayout(GridPanel1);
    strip->setContentsMargins(2, 2, 2, 2);
    btnEdit = new QPushButton(GetLangString(QStringLiteral("edit")), GridPanel1);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    // The list stays open while the button is pressed: the edit keeps the focus.
    btnEdit->setFocusPolicy(Qt::NoFocus);
    strip->addWidget(btnEdit);
    strip->addStretch(1);
    layout->addWidget(GridPanel1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    // A coarse timer may fire up to 5 % early; the filter waits the whole half second.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    DBGrid1->installEventFilter(this);
    // Mouse events of a scroll area arrive at its viewport, so the release that takes a row is
    // caught there.
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->OnCMCancelMode = [this] { DBGrid1CMCancelMode(); };
    FMatchTypes.assign(kMatchSlots, 0);
    FLogic.assign(kMatchSlots, 0);
}

TFrameSelector::~TFrameSelector() {
    // Marked closed first, so a focus or cancel event raised during the clean-up finds nothing
    // left to close.
    FDroppedDown = false;
    GiveBackDataSet();
    if (FEditGuard) {
        FEditGuard->removeEventFilter(this);
        FEditGuard->OnCMCancelMode = nullptr;
        // Cleared just when it still points at this grid, since another frame may have been bound
        // to the edit meanwhile.
        if (FEditGuard->FDBGrid == DBGrid1) FEditGuard->FDBGrid = nullptr;
    }
}

void TFrameSelector::Init(TSelectorEdit* AEdit) {
    FUsePY = true;
    FEdit = AEdit;
    FEditGuard = AEdit;
    AEdit->FUsePY = FUsePY;
    AEdit->setToolTip(GetLangString(QStringLiteral("SelectorHint")));
    AEdit->FDBGrid = DBGrid1;
    btnEdit->setText(GetLangString(QStringLiteral("edit")));
    // The edit's keys, focus changes and clicks reach the frame before the edit's own
    // handling (the frame may consume Escape); other handlers of the edit keep working.
    AEdit->installEventFilter(this);
    // Initialised again (after a change of language) the edit stays bound once.
    disconnect(FEditChanged);
    FEditChanged = connect(AEdit, &QLineEdit::textChanged, this, [this] { EditChange(); });
    AEdit->OnCMCancelMode = [this] { DBGrid1CMCancelMode(); };
    // Runs last, so the edit's own hook can override the settings made above.
    if (AEdit->OnInit) AEdit->OnInit(AEdit);
}

QString TFrameSelector::GetEditKey() const {
    if (!FEdit) return {};
    const QString t = FEdit->text();
    // Cuts at the first separator: "K01 - North" gives "K01", and a text without " - " is returned
    // whole, trimmed.
    const auto p = t.indexOf(QStringLiteral(" - "));
    return (p < 0 ? t : t.left(p)).trimmed();
}

// --- borrowing the shared data set

void TFrameSelector::SaveIndex() {
    if (FDataSet) OldIndexName = FDataSet->IndexName();
}

void TFrameSelector::RevertIndex() {
    if (FDataSet && FDataSet->IndexName() != OldIndexName) FDataSet->SetIndexName(OldIndexName);
}

void TFrameSelector::SaveFilter() {
    if (!FDataSet) return;
    OldDataSetFilterRecord = FDataSet->OnFilterRecord;
    OldDataSetFiltered = FDataSet->Filtered();
    if (OldDataSetFiltered) FDataSet->SetFiltered(false);
    FDataSet->OnFilterRecord = nullptr;
    // False means borrowed. BorrowDataSet returns early while it is false; saving a second time
    // would store the list's own filter as if it were the set's.
    FReverted = false;
}

void TFrameSelector::RevertFilter() {
    if (FReverted || !FDataSet) return;
    // The old handler goes back before filtering is switched on, so the rows are never judged by
    // this list's matcher again.
    FDataSet->OnFilterRecord = std::move(OldDataSetFilterRecord);
    OldDataSetFilterRecord = nullptr;
    // Switched on again, the set's own filter is evaluated anew.
    if (OldDataSetFiltered || FDataSet->Filtered()) FDataSet->SetFiltered(OldDataSetFiltered);
    FReverted = true;
}

void TFrameSelector::SaveFieldGetText() {
    OldFieldGetText.clear();
    if (!FDataSet) return;
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        OldFieldGetText.push_back(FDataSet->Fields(i).OnGetText);
        // With the handlers off, neither the grid nor the text CloseUp reads is altered by display
        // rules meant for other users of the set.
        FDataSet->Fields(i).OnGetText = nullptr;
    }
}

void TFrameSelector::RevertFieldGetText() {
    if (!FDataSet) return;
    // Handlers are restored by position, and the smaller count keeps the loop in range if the
    // number of fields changed meanwhile.
    const int n = std::min(FDataSet->FieldCount(), static_cast<int>(OldFieldGetText.size()));
    for (int i = 0; i < n; ++i) FDataSet->Fields(i).OnGetText = OldFieldGetText[static_cast<size_t>(i)];
    OldFieldGetText.clear();
}

void TFrameSelector::BorrowDataSet() {
    if (!FReverted) return;
    TDataSet* ds = DataSource1();
    if (!ds) return;
    // The other frame must put its changes back before this one saves, or its temporary filter
    // would be saved here as the set's own.
    if (TFrameSelector* other = Borrowers().value(ds); other && other != this) other->CloseUp(false);
    FDataSet = ds;
    Borrowers().insert(ds, this);
    SaveIndex();
    SaveFilter();
    SaveFieldGetText();
    // Called after the saves, so changes it makes to the index, the filter or the field handlers
    // are undone by GiveBackDataSet.
    DataSetBorrowed();
    BindGrid();
    GridPanel1->setVisible(HasEditButton());
}

void TFrameSelector::GiveBackDataSet() {
    // Detached first, so the grid does not follow the set while its filter and index are switched
    // back.
    DBGrid1->SetDataSet(nullptr);
    if (!FDataSet) return;
    RevertFilter();
    RevertIndex();
    RevertFieldGetText();
    if (Borrowers().value(FDataSet) == this) Borrowers().remove(FDataSet);
    FDataSet = nullptr;
}

void TFrameSelector::BindGrid() {
    DBGrid1->SetDataSet(FDataSet);
    const std::vector<TSelectorColumn> columns = GridColumns();
    bool titles = false;
    for (int i = DBGrid1->ColumnCount() - 1; i >= 0; --i) DBGrid1->Columns(i)->SetWidth(-1);
    for (size_t k = 0; k < columns.size(); ++k) {
        TDBGridColumn* c = DBGrid1->ToColumn(columns[k].FieldName);
        if (!c) continue;
        c->SetIndex(static_cast<int>(k));
        c->SetWidth(columns[k].Width);
        c->SetTitleCaption(columns[k].Title);
        c->SetAlignment(columns[k].RightAligned ? taRightJustify : taLeftJustify);
        // One titled column is enough to show the header, whose height DropDownPosition then adds.
        titles = titles || !columns[k].Title.isEmpty();
    }
    DBGrid1->horizontalHeader()->setVisible(titles);
    SetShowSelection(FShowSelection);
}

// --- showing the list

void TFrameSelector::DropDown() {
    if (!FEdit) return;
    BorrowDataSet();
    if (!FDataSet) return;
    DropDownPosition();
    if (!FDroppedDown) {
        FDroppedDown = true;
        // A press remembered from an earlier opening would otherwise decide whether this one may
        // close.
        FPressTarget = nullptr;
        FPressRecorder = std::make_unique<TPressRecorder>(FPressTarget, nullptr);
    }
    show();
    raise();
}

void TFrameSelector::DropDownPosition() {
    QWidget* form = parentWidget();
    if (!form || !FEdit) return;
    // The list is a child of the form, so the edit's corner is needed in form coordinates.
    const QPoint corner = form->mapFromGlobal(FEdit->mapToGlobal(QPoint(0, 0)));
    const int below = form->height() - (corner.y() + FEdit->height());
    const int above = corner.y();
    int width = std::max(FrameWidth(), FEdit->width());
    // Cut at the form's right edge: a wanted width of 400 at x 300 in a form 600 wide becomes 300.
    width = std::max(1, std::min(width, form->width() - corner.x()));
    // With rows of 20 pixels, a frame width of 1 and neither header nor button strip this is 240 +
    // 2 + 2 = 244. The strip is tested with isVisibleTo because the frame itself may still be
    // hidden.
    int height = DBGrid1->DefaultRowHeight() * kRowsShown + 2 * frameWidth() + 2 +
                 (DBGrid1->horizontalHeader()->isVisible() ? DBGrid1->horizontalHeader()->sizeHint().height() : 0) +
                 (GridPanel1->isVisibleTo(this) ? GridPanel1->sizeHint().height() : 0);
    // Below is preferred, then above, then the larger gap with the height cut to it. For a height
    // of 244 and an edit 24 high: at y 400 in a form of 500 there are 76 below and 400 above, so
    // the top is 156; at y 150 in a form of 300 neither 126 nor 150 is enough, so the list goes
    // above with height 150 and top 0.
    int top;
    if (below >= height) {
        top = corner.y() + FEdit->height();
    } else if (above >= height) {
        top = corner.y() - height;
    } else if (below > above) {
        height = below;
        top = corner.y() + FEdit->height();
    } else {
        height = above;
        top = corner.y() - height;
    }
    int visibleColumns = 0;
    TDBGridColumn* only = nullptr;
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (DBGrid1->Columns(i)->Visible()) {
            ++visibleColumns;
            only = DBGrid1->Columns(i);
        }
    if (visibleColumns == 1) only->SetWidth(std::max(1, width - 30));
    setGeometry(corner.x(), top, width, height);
}

void TFrameSelector::SetShowSelection(bool Value) {
    // More than a colour: ChoosesRow reads this flag, so Enter takes no row while the selection is
    // hidden.
    FShowSelection = Value;
    QPalette p = DBGrid1->style()->standardPalette();
    if (!Value) {
        // No row stands out as chosen.
        p.setColor(QPalette::Highlight, p.color(QPalette::Base));
        p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    }
    DBGrid1->setPalette(p);
}

// --- matching

void TFrameSelector::PrepareMatch(bool ALocate) {
    // These are defaults that the edit's hook may replace. Slot 0 alone is reset, so a hook that
    // names more fields must fill their slots each time. Callers check FDataSet and FEdit
    // beforehand.
    FKeyFields = QStringLiteral("_name");
    FKeyValues = ALocate ? FEdit->text().trimmed() : FEdit->text();
    FMatchTypes[0] = smContains;
    FLogic[0] = slOr;
    const auto& prepare = ALocate ? FEdit->OnPrepareLocate : FEdit->OnPrepareFilter;
    if (prepare) prepare(FEdit, FKeyFields, FKeyValues, FMatchTypes, FLogic);
    FMatcher.Prepare(*FDataSet, FKeyFields, FKeyValues, FMatchTypes, FLogic, FUsePY);
}

void TFrameSelector::DataSetFilterRecord(TDataSet&, bool& Accept) { Accept = FMatcher.Accept(); }

void TFrameSelector::LocateEditText() {
    if (!FDataSet || !FDataSet->Active() || !FEdit) return;
    // A filter left from typing would hide rows from the search below.
    if (FDataSet->Filtered()) FDataSet->SetFiltered(false);
    PrepareMatch(true);
    const QStringList fields = FMatcher.KeyFieldNames();
    bool anyAnd = false;
    for (int i = 0; i < fields.size() && static_cast<size_t>(i) < FLogic.size(); ++i)
        anyAnd = anyAnd || FLogic[static_cast<size_t>(i)] == slAnd;
    // A plain search leaves the full list and just moves to the matching row; an additional
    // condition has to hide rows, so it needs the filter.
    if (anyAnd) {
        FDataSet->OnFilterRecord = [this](TDataSet& d, bool& a) { DataSetFilterRecord(d, a); };
        FDataSet->SetFiltered(true);
    }
    const QString value = FMatcher.FirstKeyValue();
    if (value.isEmpty()) {
        // Nothing to look for: no row is marked, and Enter leaves the edit's text alone.
        SetShowSelection(false);
        return;
    }
    SetShowSelection(true);
    FDataSet->Locate(fields.value(0), {value}, {true, FMatchTypes[0] != smEqual});
}

void TFrameSelector::ApplyFilter() {
    if (!FDataSet || !FDataSet->Active() || !FEdit) return;
    PrepareMatch(false);
    SetShowSelection(!FMatcher.FirstKeyValue().isEmpty());
    FDataSet->OnFilterRecord = [this](TDataSet& d, bool& a) { DataSetFilterRecord(d, a); };
    FDataSet->SetFiltered(true);
    // Puts the cursor on the first match, the row Enter takes unless the operator moves on.
    FDataSet->First();
}

void TFrameSelector::FindEditText(const QString& AField) {
    if (!FDataSet || !FDataSet->Active() || !FEdit) return;
    const QString text = FEdit->text();
    if (!text.isEmpty()) {
        try {
            // The index lookup comes first, then a search on AField; when both fail, or the edit
            // is empty, the first row becomes current.
            if (FDataSet->FindKey({text})) return;
        } catch (const tarvik::data::EDataSetError&) {
            // no index in force: the locate below decides
        }
        if (FDataSet->Locate(AField, {text}, {true, true})) return;
    }
    FDataSet->First();
}

// --- typing

void TFrameSelector::EditChange() {
    if (!FEdit) return;
    LoadData();
    RestartTimer();
}

void TFrameSelector::RestartTimer() {
    // Text set from code in an edit without focus must not start a narrowing.
    if (!FEdit || !FEdit->hasFocus()) return;
    // Each keystroke begins the wait anew: keys at 0, 200 and 400 ms lead to one filtering at 900
    // ms.
    Timer1->stop();
    Timer1->start();
}

void TFrameSelector::Timer1Timer() {
    Timer1->stop();
    if (!FDroppedDown) return;
    ApplyFilter();
    AfterFilter();
}

void TFrameSelector::EditEnter() {
    LoadData();
    // Borrowed before DropDown because LocateEditText needs the set; the borrowing inside DropDown
    // then finds it held and returns.
    BorrowDataSet();
    if (!FDataSet) return;
    DropDownPosition();
    LocateEditText();
    DropDown();
}

void TFrameSelector::EditExit() {
    // Focus that moved into the grid is still inside the list, so the list stays open.
    if (!DBGrid1->hasFocus()) CloseUp(false);
    AfterExit();
}

void TFrameSelector::EditClick() {
    // A click also reopens a list closed with Escape, when the edit kept the focus and no focus
    // event follows.
    FEdit->selectAll();
    LoadData();
    DropDown();
}

void TFrameSelector::EditKeyDown(QKeyEvent* e, bool& Handled) {
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active()) return;
    const int key = e->key();
    if (!FDroppedDown && OpensList(key)) DropDown();
    if (!FDataSet) return;
    if (IsNavigation(key) && !FShowSelection) {
        SetShowSelection(true);
        // With the selection hidden, the first Up or Down just reveals the current row; the paging
        // keys, Home and End reveal it and move as well.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Handled = true;
            return;
        }
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: EnterPressed(Handled); break;
    case Qt::Key_PageUp: ScrollPage(false); break;
    case Qt::Key_PageDown: ScrollPage(true); break;
    case Qt::Key_End: FDataSet->Last(); break;
    case Qt::Key_Home: FDataSet->First(); break;
    case Qt::Key_Up:
        if (FDataSet->RecNo() > 1) FDataSet->Prior();
        Handled = true;
        break;
    case Qt::Key_Down:
        // Record numbers start at 1; the test stops at the last row instead of stepping past it.
        if (FDataSet->RecNo() < FDataSet->RecordCount()) FDataSet->Next();
        Handled = true;
        break;
    default: break;
    }
}

void TFrameSelector::ScrollPage(bool ADown) {
    const int rows = std::max(1, DBGrid1->viewport()->height() / std::max(1, DBGrid1->DefaultRowHeight()));
    // A viewport of 240 with rows of 20 gives a page of 12: from record 5 of 30, down leads to 17
    // and up to -7, clamped to 1. The inner max keeps the upper bound valid for an empty set.
    const int target = std::clamp(FDataSet->RecNo() + (ADown ? rows : -rows), 1, std::max(1, FDataSet->RecordCount()));
    if (!FDataSet->IsEmpty()) FDataSet->SetRecNo(target);
}

// --- messages of the edit and of the grid

void TFrameSelector::DBGrid1WndProc(QEvent* Message, bool& Handled) {
    if (!FDroppedDown) return;
    if (Message->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Message)->key();
        if (IsEnter(key)) {
            EnterPressed(Handled);
        } else if (key == Qt::Key_Escape) {
            CloseUp(false);
            Handled = true;
        }
    } else if (Message->type() == QEvent::Wheel && FEdit && FEdit->hasFocus() && FDataSet) {
        if (static_cast<QWheelEvent*>(Message)->angleDelta().y() < 0) FDataSet->Next();
        else FDataSet->Prior();
        Handled = true;
    }
}

void TFrameSelector::DBGrid1CMCancelMode() {
    if (!FDroppedDown) return;
    // Walks up from the pressed widget, so a press on a child of a selector frame counts as
    // inside. With no press recorded the loop is skipped and the list closes.
    for (QWidget* w = FPressTarget; w; w = w->parentWidget())
        if (w == FEdit || qobject_cast<TFrameSelector*>(w)) return;
    CloseUp(false);
}

void TFrameSelector::DBGrid1Enter() { SetShowSelection(true); }

void TFrameSelector::DBGrid1Exit() {
    if (!FEdit || !FEdit->hasFocus()) CloseUp(false);
}

void TFrameSelector::DBGrid1MouseUp(Qt::MouseButton Button) {
    if (Button == Qt::LeftButton) CloseUp(true);
}

bool TFrameSelector::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool onEdit = FEdit && watched == FEdit;
    const bool onGrid = watched == DBGrid1;
    if (onEdit || onGrid) {
        bool handled = false;
        switch (type) {
        case QEvent::ShortcutOverride: {
            // Enter and Escape belong to the open list, not to the form's shortcuts.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (FDroppedDown && (IsEnter(key) || key == Qt::Key_Escape)) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            DBGrid1WndProc(event, handled);
            // Enter and Escape on an open list are dealt with first; what remains from the edit is
            // navigation or a key that opens the list. A handled key goes no further.
            if (!handled && onEdit) EditKeyDown(static_cast<QKeyEvent*>(event), handled);
            return handled;
        case QEvent::Wheel:
            if (onEdit) DBGrid1WndProc(event, handled);
            return handled;
        case QEvent::FocusIn: {
            // The edit gets the focus back with its window after the window was left (another
            // window, or the picker of the edit button, opened over it): that is no entering, and
            // the shared set, on which a picker may have just chosen a row, stays where it is.
            const bool backWithWindow =
                FLeftWithWindow && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
            if (onGrid) DBGrid1Enter();
            else if (!FReturningFocus && !backWithWindow) EditEnter();
            // The mark covers a single return; the next focus change is judged afresh.
            if (onEdit) FLeftWithWindow = false;
            break;
        }
        case QEvent::FocusOut:
            if (onGrid) {
                DBGrid1Exit();
            } else {
                FLeftWithWindow = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
                EditExit();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (onEdit && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) EditClick();
            break;
        default: break;
        }
        return false;
    }
    if (watched == DBGrid1->viewport() && type == QEvent::MouseButtonRelease)
        DBGrid1MouseUp(static_cast<QMouseEvent*>(event)->button());
    return false;
}

// --- closing

// Enter decides on the text the edit holds now: a narrowing still waiting for the typing
// pause is done first, so that a code typed quickly and taken at once is the one chosen.
// Text that matches no row and that the close would empty is refused with a message and
// stays in the edit, selected, for the operator to correct; Enter then goes no further.
void TFrameSelector::EnterPressed(bool& Handled) {
    if (!FDroppedDown) return;
    // Run by hand, the tick also stops the timer, so the same narrowing does not happen twice.
    if (Timer1->isActive() && FEdit && FEdit->hasFocus()) Timer1Timer();
    if (FEdit && !ChoosesRow() && DropsEditText()) {
        const QString typed = FEdit->text();
        if (DBGrid1->hasFocus()) {
            // Tells the FocusIn branch that this focus comes from code; otherwise EditEnter would
            // run as if the operator had entered the edit.
            FReturningFocus = true;
            FEdit->setFocus(Qt::OtherFocusReason);
            FReturningFocus = false;
        }
        // HideList instead of CloseUp: ValueSelected is not called for a text that was refused.
        HideList();
        FEdit->selectAll();
        Handled = true;
        tarvik::ui::MessageBox(window(), FormatLangText(GetLangString(QStringLiteral("SelectorNoMatch")), {typed}),
                               tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Information);
        // The message box runs its own event loop, so the edit and its focus are checked again
        // afterwards.
        if (FEditGuard && !FEditGuard->hasFocus()) {
            FReturningFocus = true;
            FEditGuard->setFocus(Qt::OtherFocusReason);
            FReturningFocus = false;
        }
        return;
    }
    CloseUp(true);
}

bool TFrameSelector::ChoosesRow() const {
    return FDataSet && FDataSet->Active() && !FDataSet->IsEmpty() && FShowSelection;
}

void TFrameSelector::CloseUp(bool Accept) {
    if (!FDroppedDown) return;
    if (Accept && ChoosesRow()) {
        const std::vector<TSelectorColumn> columns = GridColumns();
        // The first grid column supplies the edit's text; an empty column list is ruled out before
        // front() is called.
        if (TField* f = columns.empty() ? nullptr : FDataSet->FindField(columns.front().FieldName)) {
            const QString text = f->DisplayText();
            // Taking the row already shown does not call OnSetValue, so the owner does not search
            // again for the same value.
            if (text != FEdit->text()) {
                FEdit->setText(text);
                if (FEdit->OnSetValue) FEdit->OnSetValue(FEdit);
            }
        }
    }
    // Reached on closing without a choice too, so OnValidData also sees text that was typed and
    // left.
    ValueSelected();
    if (DBGrid1->hasFocus() && FEdit) {
        FReturningFocus = true;
        FEdit->setFocus(Qt::OtherFocusReason);
        FReturningFocus = false;
    }
    // Last, because the steps above read the borrowed set, and setText may have restarted the
    // timer that HideList stops.
    HideList();
}

void TFrameSelector::HideList() {
    // Cleared before hide(), which can move the focus and bring another CloseUp; that one then
    // returns at once.
    FDroppedDown = false;
    FPressRecorder.reset();
    Timer1->stop();
    hide();
    GiveBackDataSet();
}

void TFrameSelector::ValueSelected() {
    if (!FEdit || !FEdit->OnValidData) return;
    bool valid = true;
    FEdit->OnValidData(FEdit, valid);
}

bool TFrameSelector::HasEditButton() const { return FEdit && FEdit->OnEditButtonClick; }

void TFrameSelector::btnEditClick() {
    // The shared set is given back before the picker opens, so the picker does not work on this
    // list's filter.
    CloseUp(false);
    // The picker opens over the edit's window, whether or not the edit had the focus yet.
    FLeftWithWindow = true;
    if (FEdit && FEdit->OnEditButtonClick) FEdit->OnEditButtonClick(FEdit);
    EditButtonStep();
}

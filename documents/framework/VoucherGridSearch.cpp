// The search bar under the line grid: finds text in the cells forward or backward, wrapping
// at the ends of the grid, and moves the grid cursor to the match.

#include "documents/framework/TBaseVoucherForm.h"

#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Letters a to z as capitals; every other character stays.
QString UpperAZ(const QString& AText) {
    QString s = AText;
    // Each letter is shifted in place within the copy, so 'b' (98) becomes 98 - 97 + 65 = 66, 'B',
    // and the text keeps its length.
    for (QChar& c : s)
        if (c.unicode() >= u'a' && c.unicode() <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    return s;
}

} // namespace

// Needs PanelDataGrid, sgVoucherDetail and Action_Search to exist already: the bar is parented to
// the first, placed below the second and opened by the third.
void TBaseVoucherForm::CreateSearchBar() {
    PanelSerchGrid = new QWidget(PanelDataGrid);
    PanelSerchGrid->setObjectName(QStringLiteral("PanelSerchGrid"));
    auto* l = new QHBoxLayout(PanelSerchGrid);
    l->setContentsMargins(2, 2, 2, 2);
    auto* caption = new QLabel(QStringLiteral("查找："), PanelSerchGrid);
    caption->setObjectName(QStringLiteral("lbSearch"));
    edtSearchText = new QLineEdit(PanelSerchGrid);
    edtSearchText->setObjectName(QStringLiteral("edtSearchText"));
    caption->setBuddy(edtSearchText);
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QToolButton(PanelSerchGrid);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnNext = button("btnNext", QStringLiteral("下一个(&N)"));
    btnPrior = button("btnPrior", QStringLiteral("上一个(&P)"));
    btnHideSearch = button("btnHideSearch", QStringLiteral("x"));
    // The text starts empty, and edtSearchTextChange runs only on a change, so the starting state
    // is set by hand.
    btnNext->setEnabled(false);
    btnPrior->setEnabled(false);
    chkCaseSensetive = new QCheckBox(QStringLiteral("区分大小写"), PanelSerchGrid);
    chkCaseSensetive->setObjectName(QStringLiteral("chkCaseSensetive"));
    Image2 = new QLabel(PanelSerchGrid);
    Image2->setObjectName(QStringLiteral("Image2"));
    // The picture is optional: without it the label stays blank and the note text still shows.
    if (const auto info = LoadResourceBitmap(QStringLiteral("Info"))) Image2->setPixmap(*info);
    Image2->hide();
    lbSearchResultDesc = new QLabel(PanelSerchGrid);
    lbSearchResultDesc->setObjectName(QStringLiteral("lbSearchResultDesc"));
    lbSearchResultDesc->hide();
    l->addWidget(caption);
    l->addWidget(edtSearchText, 1);
    l->addWidget(btnNext);
    l->addWidget(btnPrior);
    l->addWidget(chkCaseSensetive);
    l->addWidget(Image2);
    l->addWidget(lbSearchResultDesc, 1);
    l->addWidget(btnHideSearch);
    PanelSerchGrid->hide();
    // Its buttons leave the grid cursor where it is (as the title strip's do).
    PanelSerchGrid->setFocusPolicy(Qt::ClickFocus);
    PanelSerchGrid->setFocusProxy(sgVoucherDetail);
    // Only a box layout can insert at a position; indexOf + 1 puts the bar directly below the
    // grid.
    if (auto* column = qobject_cast<QBoxLayout*>(PanelDataGrid->layout()))
        column->insertWidget(column->indexOf(sgVoucherDetail) + 1, PanelSerchGrid);

    connect(Action_Search, &QAction::triggered, this, [this] { Action_SearchExecute(); });
    connect(btnHideSearch, &QToolButton::clicked, this, [this] { btnHideSearchClick(); });
    connect(edtSearchText, &QLineEdit::textChanged, this, [this] { edtSearchTextChange(); });
    connect(btnNext, &QToolButton::clicked, this, [this] { btnNextClick(); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { btnPriorClick(); });
    // The form sees the edit's events before the edit does, so Enter can be taken there.
    edtSearchText->installEventFilter(this);
}

void TBaseVoucherForm::Action_SearchExecute() {
    PanelSerchGrid->show();
    edtSearchText->setFocus(Qt::OtherFocusReason);
}

// Hides and nothing more: the search text and the last note are still there when the bar is shown
// again.
void TBaseVoucherForm::btnHideSearchClick() { PanelSerchGrid->hide(); }

void TBaseVoucherForm::ClearSearchNote() {
    // A default palette drops the red and white of a failed search and lets the inherited colours
    // through again.
    edtSearchText->setPalette(QPalette());
    Image2->hide();
    lbSearchResultDesc->hide();
}

// There is one note at a time: a later call overwrites the text of an earlier one.
void TBaseVoucherForm::ShowSearchNote(const QString& AKey) {
    lbSearchResultDesc->setText(GetLangString(AKey));
    Image2->show();
    lbSearchResultDesc->show();
}

void TBaseVoucherForm::edtSearchTextChange() {
    const bool any = !edtSearchText->text().isEmpty();
    btnNext->setEnabled(any);
    btnPrior->setEnabled(any);
    if (!any) ClearSearchNote();
}

// Enter in the search text searches forward.
bool TBaseVoucherForm::edtSearchTextKeyPress(QKeyEvent* AKey) {
    if (AKey->key() != Qt::Key_Return && AKey->key() != Qt::Key_Enter) return false;
    // Enter gets here even with an empty text, when both buttons are disabled; SearchGrid then
    // skips its loop and reports NotFound.
    btnNextClick();
    return true;
}

void TBaseVoucherForm::btnNextClick() { SearchGrid(true); }

void TBaseVoucherForm::btnPriorClick() { SearchGrid(false); }

// Every data cell once, from the one after (before) the cursor round to the cursor's own;
// cells of hidden columns count like the others.
void TBaseVoucherForm::SearchGrid(bool AForward) {
    ClearSearchNote();
    const bool exact = chkCaseSensetive->isChecked();
    const QString wanted = exact ? edtSearchText->text() : UpperAZ(edtSearchText->text());
    const int cols = sgVoucherDetail->ColCount(), fixedCols = sgVoucherDetail->FixedCols();
    const int firstRow = sgVoucherDetail->FixedRows();
    // Data cells are numbered row by row from 0. With 7 columns, 2 of them fixed, and 1 fixed row,
    // perRow is 5, and cell 7 is column 2 + 7 % 5 = 4, row 1 + 7 / 5 = 2. Without data columns
    // count is 0, and the check on it below keeps cellOf from dividing by zero.
    const int perRow = cols - fixedCols;
    const int count = (sgVoucherDetail->RowCount() - firstRow) * perRow;
    const auto cellOf = [&](int k) { return std::pair{fixedCols + k % perRow, firstRow + k / perRow}; };
    bool found = false;
    if (count > 0 && !wanted.isEmpty()) {
        // The reverse of cellOf: column 4, row 2 in the example above gives (2 - 1) * 5 + (4 - 2)
        // = 7.
        const int here = (sgVoucherDetail->Row() - firstRow) * perRow + (sgVoucherDetail->Col() - fixedCols);
        int k = here;
        // Moving before testing leaves the cursor's own cell for last. With count 10 and the
        // cursor on 7, a forward search tests 8, 9, then 0 to 7, so a repeated search goes on to
        // the next match instead of staying on the current one.
        for (int step = 0; step < count && !found; ++step) {
            k += AForward ? 1 : -1;
            if (k >= count || k < 0) {
                k = AForward ? 0 : count - 1;
                ShowSearchNote(AForward ? QStringLiteral("EndOfGrid") : QStringLiteral("BeginOfGrid"));
            }
            const auto [col, row] = cellOf(k);
            const QString text = sgVoucherDetail->Cells(col, row);
            found = (exact ? text : UpperAZ(text)).contains(wanted);
        }
        // Returning here keeps a wrap note from the loop visible, so the user learns that the
        // match lies beyond the end or beginning of the grid.
        if (found) {
            const auto [col, row] = cellOf(k);
            sgVoucherDetail->MoveTo(col, row);
            sgVoucherDetail->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    QPalette alarm = edtSearchText->palette();
    alarm.setColor(QPalette::Base, Qt::red);
    alarm.setColor(QPalette::Text, Qt::white);
    edtSearchText->setPalette(alarm);
    edtSearchText->selectAll();
    edtSearchText->setFocus(Qt::OtherFocusReason);
    // Replaces the wrap note, which a full pass without a match has always set on its way round.
    ShowSearchNote(QStringLiteral("NotFound"));
    MessageBeep();
}

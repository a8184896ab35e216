/*
 * Keeps a table of texts and shows it through a QTableView. The texts stand in FCells by row, the
 * title row included, while the model counts only the rows below it, so a grid row becomes a model
 * row by subtracting FFixedRows. SetCells and, for the cell editor, SetEditText store a text,
 * notify the model and may widen the column by the remembered text widths. FCol and FRow name the
 * current cell; the view's current index and the editor are brought after them. Keys typed on the
 * grid pass OnKeyDown and OnKeyPress before they move the cell or open the editor.
 */
#include "foundation/controls/TImpStringgrid.h"

#include "foundation/controls/ImpStringgridModel.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/common/FloatText.h"
#include "foundation/language/Language.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QPalette>

#include <algorithm>
#include <cstring>
#include <vector>

namespace timp_stringgrid {

// In pixels. It limits automatic growth only: SetColWidths may make a column wider, and such a
// column is then left alone.
constexpr int kAutoWidthCap = 400;
constexpr qsizetype kMeasuredTexts = 20000;  // texts whose width the grid remembers, per font
constexpr std::size_t kMeasuredFonts = 4;    // fonts whose text widths the grid remembers

// A measured text as the key of the remembered widths. It is found by a plain multiplicative
// hash of its characters: a grid filled with a document's lines looks up every cell's text,
// and the library's string hash costs several times the lookup it serves there.
struct TMeasuredText {
    QString Text;
    // Exact comparison by UTF-16 unit, case included. The sizes are compared first because memcmp
    // reads the length of this text from both.
    bool operator==(const TMeasuredText& o) const {
        return Text.size() == o.Text.size() &&
               std::memcmp(Text.constData(), o.Text.constData(), static_cast<std::size_t>(Text.size()) * sizeof(QChar)) == 0;
    }
};

// Mixes eight bytes (four characters) at a time, then a zero-padded rest. A text of five
// characters has ten bytes: one full block and a rest of two. The length goes into the start
// value, so the padding is not confused with real null characters at the end of a longer text.
size_t qHash(const TMeasuredText& AKey, size_t ASeed) noexcept {
    const char* p = reinterpret_cast<const char*>(AKey.Text.constData());
    std::size_t n = static_cast<std::size_t>(AKey.Text.size()) * sizeof(QChar);
    quint64 h = ASeed ^ (n * 0x9E3779B97F4A7C15ull);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 v;
        // Copied instead of read through a cast pointer, because characters need not be aligned
        // for a 64-bit read.
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        // A multiplication carries bits only upwards; folding the high half down lets the low bits
        // depend on the whole block.
        h ^= h >> 32;
    }
    if (n > 0) {
        quint64 v = 0;
        std::memcpy(&v, p, n);
        h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
    }
    // The last folds bring the high bits down again, since the cast below keeps only the low ones
    // where size_t is narrower than 64 bits.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
}

} // namespace timp_stringgrid

// The width of each text the grid has measured, with two blanks, in each of the last few fonts
// it measured in: a document's lines repeat most of their texts, and measuring shapes the text.
// The text a column was last asked about is kept beside: a column's lines mostly repeat the
// text of the line above (a unit, a tax rate, a zero), found again without a lookup.
class TGridTextWidths {
public:
    // The width of a cell's text in ACol (-1: a title's).
    int Width(int ACol, const QFont& AFont, const QString& AText) {
        if (ACol >= 0) {
            // Grown on demand. New entries carry Width -1, which marks a column not yet asked
            // about.
            if (static_cast<std::size_t>(ACol) >= FLast.size()) FLast.resize(static_cast<std::size_t>(ACol) + 1);
            TLast& last = FLast[static_cast<std::size_t>(ACol)];
            // The font is compared too, because a column's font can change while its text stays
            // the same.
            if (last.Width >= 0 && SameText(last.Text, AText) && last.Font == AFont) return last.Width;
            // The two-argument Width does not touch FLast, so the reference stays valid across the
            // call.
            last = TLast{AText, AFont, Width(AFont, AText)};
            return last.Width;
        }
        return Width(AFont, AText);
    }

private:
    struct TFontWidths {
        QFont Font;
        QHash<timp_stringgrid::TMeasuredText, int> Widths;
    };
    struct TLast {
        QString Text;
        QFont Font;
        int Width = -1;
    };

    // The texts of the line above are often the very same string (one number text shared by
    // the lines): its characters, held by the kept copy and so unchanged, need no comparing.
    static bool SameText(const QString& AKept, const QString& AText) {
        if (AKept.size() != AText.size()) return false;
        // With equal lengths, the same buffer and the same start mean the same characters.
        if (AKept.isSharedWith(AText) && AKept.constData() == AText.constData()) return true;
        return timp_stringgrid::TMeasuredText{AKept} == timp_stringgrid::TMeasuredText{AText};
    }

    // The key is the bare text, but the width includes the two blanks, so an empty text still
    // measures as wide as two blanks.
    int Width(const QFont& AFont, const QString& AText) {
        QHash<timp_stringgrid::TMeasuredText, int>& widths = WidthsIn(AFont);
        const timp_stringgrid::TMeasuredText key{AText};
        auto it = widths.constFind(key);
        if (it == widths.constEnd()) {
            // A full table is emptied at once instead of dropping single texts. The iterator from
            // the search is dead after this, and the insert below replaces it.
            if (widths.size() >= timp_stringgrid::kMeasuredTexts) widths.clear();
            it = widths.insert(key, QFontMetrics(AFont).horizontalAdvance(AText + QStringLiteral("  ")));
        }
        return *it;
    }

    // Keeps the fonts in order of last use. With A, B, C, D held, asking for B gives A, C, D, B,
    // and a new font E then drops A. The returned reference holds only until the next call, which
    // may move or erase entries.
    QHash<timp_stringgrid::TMeasuredText, int>& WidthsIn(const QFont& AFont) {
        if (!FFonts.empty() && FFonts.back().Font == AFont) return FFonts.back().Widths;
        for (auto f = FFonts.begin(); f != FFonts.end(); ++f)
            if (f->Font == AFont) {
                // The font measured in last stays at the end, where it is looked for first.
                std::rotate(f, f + 1, FFonts.end());
                return FFonts.back().Widths;
            }
        if (FFonts.size() >= timp_stringgrid::kMeasuredFonts) FFonts.erase(FFonts.begin());
        FFonts.push_back(TFontWidths{AFont, {}});
        return FFonts.back().Widths;
    }

    std::vector<TFontWidths> FFonts;  // the font measured in last at the end
    std::vector<TLast> FLast;         // by column, for the texts of cells
};

// The model has to be set before the size calls at the end, because SetColCount and SetRowCount
// report their changes to it.
TImpStringgrid::TImpStringgrid(QWidget* parent)
    : QTableView(parent), FColumns(this), FTextWidths(std::make_unique<TGridTextWidths>()) {
    FColor = QApplication::palette().color(QPalette::Base);
    FFixedColor = QApplication::palette().color(QPalette::Button);
    FFont = TGridFont{font(), QApplication::palette().color(QPalette::Text), 1};
    FModel = new ImpStringgridModel(this);
    FModel->setParent(this);
    setModel(FModel);
    setItemDelegate(new ImpStringgridDelegate(this));
    // The view's own editing stays off; ShowEditor opens the grid's one editor instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab is handled in EditorKeyDown, which skips read-only and hidden columns.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(FDefaultColWidth);
    SetDefaultRowHeight(24);
    SetColCount(5);
    SetRowCount(5);
    // Watched for the whole application, because the focus moving between the grid and its editor
    // is neither an entry nor an exit, and the grid's own focus events cannot tell that.
    connect(qApp, &QApplication::focusChanged, this, &TImpStringgrid::FocusChanged);
}

TImpStringgrid::~TImpStringgrid() {
    // Cut before the base destructor deletes the child widgets: a focus change during that would
    // call into a grid whose members are already gone.
    disconnect(qApp, &QApplication::focusChanged, this, &TImpStringgrid::FocusChanged);
}

// --- geometry ------------------------------------------------------------------------

void TImpStringgrid::ResetModel() {
    // A reset makes the view drop its current index and can lose the hidden state of columns, so
    // both are restored afterwards from FHiddenCols, FCol and FRow.
    FModel->Reset(true);
    FModel->Reset(false);
    for (int c = 0; c < ColCount(); ++c) setColumnHidden(c, FHiddenCols.contains(c));
    SyncCurrentIndex();
}

void TImpStringgrid::SetColCount(int Value) {
    if (Value < 0 || (Value == ColCount() && !FCells.empty())) return;
    // Columns and the cells of each row change between the two Reset calls, so the view does not
    // read them while their counts differ. Remaining columns keep their texts, new cells are
    // empty.
    FModel->Reset(true);
    while (FColumns.Count() < Value) FColumns.Add();
    while (FColumns.Count() > Value) FColumns.Delete(FColumns.Count() - 1);
    for (auto& r : FCells) {
        while (r.size() < Value) r.append(QString());
        while (r.size() > Value) r.removeLast();
    }
    // Forgets hidden columns that no longer exist, so a column added later at the same place is
    // visible. With 2 and 6 hidden, a count of 5 leaves only 2.
    FHiddenCols.removeIf([Value](int c) { return c >= Value; });
    FModel->Reset(false);
    for (int c = 0; c < ColCount(); ++c) setColumnHidden(c, FHiddenCols.contains(c));
    // The current column falls back to the last one left. This does not go through MoveTo, so
    // OnSelectCell is not asked.
    if (FCol >= Value) FCol = std::max(FFixedCols, Value - 1);
    SyncCurrentIndex();
}

void TImpStringgrid::SetRowCount(int Value) {
    // The count includes the title row and cannot fall below it.
    Value = std::max(Value, FFixedRows);
    const int old = RowCount();
    if (Value == old) return;
    if (Value > old) {
        // The model hears only about rows below the title: growing from 0 to 1 with one fixed row
        // adds nothing to it.
        const bool modelRows = Value > FFixedRows;
        // With one fixed row, growing from 5 to 8 announces model rows 4 to 6. The max keeps the
        // start at 0 when not even the title row existed before.
        const int first = std::max(old, FFixedRows) - FFixedRows;
        if (modelRows) FModel->RowsInserted(first, Value - FFixedRows - 1, true);
        while (RowCount() < Value) FCells.emplace_back(ColCount());
        if (modelRows) FModel->RowsInserted(first, Value - FFixedRows - 1, false);
    } else {
        // The reverse case: from 8 to 5 with one fixed row, model rows 4 to 6 go. The model is
        // told before and after FCells shrinks.
        const int first = Value - FFixedRows;
        const int last = old - FFixedRows - 1;
        if (last >= first) FModel->RowsRemoved(first, last, true);
        FCells.resize(static_cast<size_t>(Value));
        if (last >= first) FModel->RowsRemoved(first, last, false);
        // With no data row left, FRow becomes FFixedRows, a row that does not exist, and
        // SyncCurrentIndex then clears the view's index.
        if (FRow >= Value) FRow = std::max(FFixedRows, Value - 1);
    }
    SyncCurrentIndex();
}

void TImpStringgrid::SetFixedRows(int Value) {
    // There is either one title row, shown by the horizontal header, or none; larger values are
    // cut to 1.
    FFixedRows = std::clamp(Value, 0, 1);
    if (RowCount() < FFixedRows) SetRowCount(FFixedRows);
    horizontalHeader()->setVisible(FFixedRows > 0);
    if (FRow < FFixedRows) FRow = FFixedRows;
    ResetModel();
}

void TImpStringgrid::SetFixedCols(int Value) {
    FFixedCols = std::max(0, Value);
    if (FCol < FFixedCols) FCol = FFixedCols;
    ResetModel();
}

// A hidden column gives -1, the same value that hides it in SetColWidths; a column that does not
// exist gives 0.
int TImpStringgrid::ColWidths(int ACol) const {
    if (ACol < 0 || ACol >= ColCount()) return 0;
    if (FHiddenCols.contains(ACol)) return -1;
    return columnWidth(ACol);
}

void TImpStringgrid::SetColWidths(int ACol, int AWidth) {
    if (ACol < 0 || ACol >= ColCount()) return;
    // Any negative width hides the column; zero or more shows it again at that width.
    if (AWidth < 0) {
        FHiddenCols.insert(ACol);
        setColumnHidden(ACol, true);
        return;
    }
    FHiddenCols.remove(ACol);
    setColumnHidden(ACol, false);
    setColumnWidth(ACol, AWidth);
    // The current cell may have been moved or resized by the change, so an open editor is laid
    // over it again.
    UpdateEditorGeometry();
}

void TImpStringgrid::SetDefaultColWidth(int Value) {
    FDefaultColWidth = Value;
    horizontalHeader()->setDefaultSectionSize(Value);
}

int TImpStringgrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TImpStringgrid::SetDefaultRowHeight(int Value) {
    verticalHeader()->setDefaultSectionSize(Value);
    // The header stands for the title row, so it takes the same height as the data rows.
    horizontalHeader()->setFixedHeight(Value);
}

void TImpStringgrid::SetColor(const QColor& Value) {
    FColor = Value;
    viewport()->update();
}

void TImpStringgrid::SetFixedColor(const QColor& Value) {
    FFixedColor = Value;
    viewport()->update();
}

void TImpStringgrid::SetGridFont(const TGridFont& Value) {
    FFont = Value;
    setFont(Value.Font);
    viewport()->update();
}

// Switching on measures every title and cell at once; switching off leaves the widths as they have
// become.
void TImpStringgrid::SetAutoColumnWidth(bool Value) {
    FAutoColumnWidth = Value;
    if (!Value) return;
    for (int c = 0; c < ColCount(); ++c) {
        if (FFixedRows > 0) GrowColumnForTitle(c);
        for (int r = FFixedRows; r < RowCount(); ++r) GrowColumnForCell(c, r);
    }
}

// Columns only grow: to the text with two blanks, at most to the cap. A column at the cap
// grows no more, and a text already measured in the same font is not measured again.
int TImpStringgrid::GrowableWidth(int ACol) const {
    // The result is the present width, or -1 when the column must not grow, which spares the
    // callers fetching and measuring the text. Hidden columns are tested first because the view
    // reports width 0 for them, which would look growable.
    if (!FAutoColumnWidth || FHiddenCols.contains(ACol)) return -1;
    const int width = columnWidth(ACol);
    return width < timp_stringgrid::kAutoWidthCap ? width : -1;
}

void TImpStringgrid::GrowColumnTo(int ACol, int AWidth, int ATextWidth) {
    // In a column 120 wide, a text of 520 widens it to 400, while a text of 90 changes nothing.
    const int w = std::min(ATextWidth, timp_stringgrid::kAutoWidthCap);
    if (w > AWidth) setColumnWidth(ACol, w);
}

void TImpStringgrid::GrowColumnForTitle(int ACol) {
    const int width = GrowableWidth(ACol);
    if (width < 0) return;
    const TImpColumnTitle* t = FColumns[ACol]->Title();
    // Column -1 keeps the title from displacing the cell text remembered for this column.
    GrowColumnTo(ACol, width, FTextWidths->Width(-1, t->Font().Font, t->Caption()));
}

void TImpStringgrid::GrowColumnForCell(int ACol, int ARow) {
    const int width = GrowableWidth(ACol);
    if (width < 0) return;
    // The displayed text is measured, so a masked column is sized by its mask characters and not
    // by the value behind them.
    GrowColumnTo(ACol, width, FTextWidths->Width(ACol, FColumns[ACol]->Font().Font, GetDisplayValue(ACol, ARow)));
}

// In viewport coordinates. The title row lies above the viewport, hence its negative top, equal to
// the header's height.
QRect TImpStringgrid::CellRect(int ACol, int ARow) const {
    if (ARow < FFixedRows) {
        const auto* h = horizontalHeader();
        return QRect(h->sectionViewportPosition(ACol), -h->height(), h->sectionSize(ACol), h->height());
    }
    return visualRect(FModel->index(ARow - FFixedRows, ACol));
}

// --- current cell ----------------------------------------------------------------------

void TImpStringgrid::SyncCurrentIndex() {
    if (!selectionModel()) return;
    // Raised only while the grid itself sets the index, which marks the change as its own.
    FSyncing = true;
    const QModelIndex i = FModel->index(FRow - FFixedRows, FCol);
    if (i.isValid()) selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    else selectionModel()->clearCurrentIndex();
    FSyncing = false;
}

// True means the cell is current afterwards, also when it already was. Cells out of range or in
// the fixed area are refused, not clamped, so Up on the first data row does nothing; OnSelectCell
// can refuse as well.
bool TImpStringgrid::MoveTo(int ACol, int ARow) {
    if (ACol < FFixedCols || ACol >= ColCount() || ARow < FFixedRows || ARow >= RowCount()) return false;
    if (ACol == FCol && ARow == FRow) return true;
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    if (!can) return false;
    // Read after OnSelectCell, because the handler may have opened or closed the editor.
    const bool editing = EditorMode();
    // The list closes without accepting while FCol and FRow still name the old cell.
    if (editing && FEditor) FEditor->CloseList(false);
    // The cell editor leaves the cell it stood on and comes to the new one: it gives up the
    // focus and takes it again, so its cell focus events fire for every cell that becomes
    // current while the operator edits (the grid itself is not left meanwhile).
    const bool refocus = editing && FEditor && FEditor->hasFocus();
    if (refocus) {
        // Makes FocusChanged ignore the focus coming back from nowhere, so OnEnter does not fire
        // for a move inside the grid.
        FRefocusing = true;
        FEditor->clearFocus();
    }
    FCol = ACol;
    FRow = ARow;
    SyncCurrentIndex();
    scrollTo(FModel->index(FRow - FFixedRows, FCol));
    viewport()->update();
    // With both options set, the editor follows to the new cell if it was open or the grid has the
    // focus. Otherwise an open editor is hidden.
    if ((FOptions & goAlwaysShowEditor) && (FOptions & goEditing) && (editing || hasFocus()))
        ShowEditor();
    else if (editing)
        HideEditor();
    if (refocus) {
        // HideEditor returns the focus only if the editor still had it, and it was cleared above.
        // The grid takes it here, before the flag is lowered.
        if (!QApplication::focusWidget()) setFocus(Qt::OtherFocusReason);
        FRefocusing = false;
    }
    return true;
}

// --- cells -----------------------------------------------------------------------------

QString TImpStringgrid::Cells(int ACol, int ARow) const {
    // Field lookups rely on this: ToColIndex gives -1 for an unknown name, and the value then
    // reads as empty.
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return QString();
    return FCells[static_cast<size_t>(ARow)][ACol];
}

// The program's way to write: it works on read-only columns and does not call OnSetEditText. A
// text for the title row is only stored, without notice to the model or column growth.
void TImpStringgrid::SetCells(int ACol, int ARow, const QString& AValue) {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return;
    FCells[static_cast<size_t>(ARow)][ACol] = AValue;
    if (ARow >= FFixedRows) {
        // Rows written while the model is quiet are painted once afterwards.
        if (!FModel->signalsBlocked()) FModel->CellChanged(ACol, ARow - FFixedRows);
        GrowColumnForCell(ACol, ARow);
    }
    // An equal text is not set again, because setText would move the cursor and drop the undo
    // history.
    if (FEditor && FEditor->isVisible() && ACol == FCol && ARow == FRow && FEditor->text() != AValue)
        FEditor->setText(AValue);
}

// The mask is as long as the value, so "1250" gives four characters. An empty cell stays empty,
// and the title row is not masked.
QString TImpStringgrid::GetDisplayValue(int ACol, int ARow) const {
    const QString v = Cells(ACol, ARow);
    if (ARow >= FFixedRows && ACol >= 0 && ACol < ColCount() && FColumns[ACol]->Masked() && !v.isEmpty())
        return QString(v.size(), FColumns[ACol]->PasswordChar());
    return v;
}

void TImpStringgrid::CopyToClipboard() const {
    QStringList lines;
    const QModelIndexList sel = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    // With one cell or none selected, the current cell is copied. All copied texts are display
    // values, so masked columns give their mask characters.
    if (sel.size() <= 1) {
        lines << GetDisplayValue(FCol, FRow);
    } else {
        // Takes the rectangle around the selection, in model rows: cells at rows 1 and 3, columns
        // 1 and 2, give three lines of two texts, including cells between them that are not
        // selected.
        int r0 = INT_MAX, r1 = -1, c0 = INT_MAX, c1 = -1;
        for (const auto& i : sel) {
            r0 = std::min(r0, i.row()); r1 = std::max(r1, i.row());
            c0 = std::min(c0, i.column()); c1 = std::max(c1, i.column());
        }
        for (int r = r0; r <= r1; ++r) {
            QStringList cells;
            for (int c = c0; c <= c1; ++c) cells << GetDisplayValue(c, r + FFixedRows);
            lines << cells.join(QLatin1Char('\t'));
        }
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// --- columns ---------------------------------------------------------------------------

void TImpStringgrid::InitGrid(const QStringList& ATitles, const QVector<int>& AButtons,
                              const QVector<TAlignment>& AAlignments) {
    const QStringList fields = GetLangString(SGColumnCommaTextIdent + QLatin1Char('_'))
                                   .split(QLatin1Char(','), Qt::KeepEmptyParts);
    // Splitting an empty text still gives one empty part, which would blank the first column's
    // field name.
    const bool hasFields = !GetLangString(SGColumnCommaTextIdent + QLatin1Char('_')).isEmpty();
    for (int i = 0; i < ColCount(); ++i) {
        TImpColumn* c = FColumns[i];
        // ATitles must hold an entry for each column; the other lists may be shorter.
        c->Title()->SetCaption(ATitles.at(i));
        if (hasFields && i < fields.size()) c->SetFieldName(fields[i]);
        if (i < AAlignments.size()) {
            c->Title()->SetAlignment(AAlignments[i]);
            c->SetAlignment(AAlignments[i]);
        }
        if (i < AButtons.size()) {
            // 1 gives the ellipsis button, 2 the pick list; other numbers leave the style as it
            // is.
            if (AButtons[i] == 1) c->SetButtonStyle(TImpColumnButtonStyle::cbsEllipsis);
            else if (AButtons[i] == 2) c->SetButtonStyle(TImpColumnButtonStyle::cbsPicklist);
        }
        GrowColumnForTitle(i);
    }
    horizontalHeader()->viewport()->update();
}

// Compares field name, then caption, column by column and without regard to case. An earlier
// column's caption therefore wins over a later column's field name.
int TImpStringgrid::ToColIndex(const QString& AFieldName) const {
    for (int i = 0; i < ColCount(); ++i) {
        if (FColumns[i]->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0) return i;
        if (FColumns[i]->Title()->Caption().compare(AFieldName, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// The values stay in the cells (saving and totals read them); every way towards the
// operator shows asterisks, and no later colour or read-only setting undoes the mask.
void TImpStringgrid::HideMoneyColumn(const QVector<int>& ACols) {
    for (int i : ACols) {
        if (i < 0 || i >= ColCount()) continue;
        TImpColumn* c = FColumns[i];
        c->SetColor(Qt::white);
        TGridFont tf = c->Title()->Font();
        tf.Color = Qt::black;
        c->Title()->SetFont(tf);
        TGridFont f = c->Font();
        f.Color = Qt::white;
        c->SetFont(f);
        c->SetPasswordChar(QLatin1Char('*'));
        c->SetReadOnly(true);
        // GetDisplayValue asks for this mark; the password character alone would not mask the
        // displayed text.
        c->SetMasked();
    }
    viewport()->update();
    // An open editor took its style and read-only state when it was loaded, so it has to load the
    // cell again.
    if (EditorMode()) FEditor->UpdateContents();
}

void TImpStringgrid::SetColumnReadOnly(const QVector<int>& ACols, bool AHighlight) {
    for (int i : ACols) {
        if (i < 0 || i >= ColCount()) continue;
        FColumns[i]->SetReadOnly(true);
        if (AHighlight) FColumns[i]->SetColor(QColor(192, 220, 192));
    }
}

QString TImpStringgrid::GetValue(int ACol, int ARow) const { return Cells(ACol, ARow); }

QString TImpStringgrid::GetValue(const QString& AFieldName, int ARow) const {
    return GetValue(ToColIndex(AFieldName), ARow);
}

double TImpStringgrid::GetFloatValue(int ACol, int ARow) const {
    // An unknown field name arrives as column -1, whose empty text is converted with 0 as the
    // default.
    return StringToFloatDefSkipping(GetValue(ACol, ARow), 0);
}

double TImpStringgrid::GetFloatValue(const QString& AFieldName, int ARow) const {
    return GetFloatValue(ToColIndex(AFieldName), ARow);
}

void TImpStringgrid::SetValue(int ACol, int ARow, const QString& AValue) { SetCells(ACol, ARow, AValue); }

void TImpStringgrid::SetValue(const QString& AFieldName, int ARow, const QString& AValue) {
    const int c = ToColIndex(AFieldName);
    // A write to an unknown field is dropped without notice.
    if (c >= 0) SetCells(c, ARow, AValue);
}

// Counts data rows whose whole text matches, ignoring case but not blanks.
int TImpStringgrid::Occurs(int ACol, const QString& AValue) const {
    int n = 0;
    for (int r = FFixedRows; r < RowCount(); ++r)
        if (Cells(ACol, r).compare(AValue, Qt::CaseInsensitive) == 0) ++n;
    return n;
}

int TImpStringgrid::IndexOfRow(int ACol, const QString& AValue, const QSet<int>& AExcludeRows) const {
    for (int r = FFixedRows; r < RowCount(); ++r) {
        if (r <= 31 && AExcludeRows.contains(r)) continue;
        if (Cells(ACol, r).compare(AValue, Qt::CaseInsensitive) == 0) return r;
    }
    return -1;
}

// --- rows ------------------------------------------------------------------------------

void TImpStringgrid::ClearRow(int ARow) {
    for (int c = 0; c < ColCount(); ++c) SetCells(c, ARow, QString());
}

// Copies the stored texts, not the displayed ones, in read-only and masked columns too. Column
// settings play no part.
void TImpStringgrid::CopyRow(int AFrom, int ATo) {
    for (int c = 0; c < ColCount(); ++c) SetCells(c, ATo, Cells(c, AFrom));
}

void TImpStringgrid::AppendRow() {
    SetRowCount(RowCount() + 1);
    ClearRow(RowCount() - 1);
}

// Adds a row at the end and shifts texts down from the bottom, so each row is read before it is
// overwritten. Rows A, B, C with B current become A, empty, B, C, and FRow stays on the new empty
// row.
void TImpStringgrid::InsertRow() {
    AppendRow();
    for (int r = RowCount() - 1; r > FRow; --r) CopyRow(r - 1, r);
    ClearRow(FRow);
}

// Shifts the rows below up, from the top down, which leaves the last row empty to be cut off. Of
// A, B, C with A current, B and C remain.
void TImpStringgrid::DeleteCurrentRow() {
    ClearRow(FRow);
    for (int r = FRow; r < RowCount() - 1; ++r) {
        CopyRow(r + 1, r);
        ClearRow(r + 1);
    }
    // The only data row is emptied but kept.
    if (RowCount() > FFixedRows + 1) SetRowCount(RowCount() - 1);
}

void TImpStringgrid::DeleteRow(int ARow) {
    if (ARow < FFixedRows || ARow >= RowCount()) return;
    // The row has to become current first; if OnSelectCell refuses, nothing is deleted.
    if (ARow != FRow && !MoveTo(FCol, ARow)) return;
    DeleteCurrentRow();
}

// An empty list stands for all columns after the fixed ones, hidden ones included.
QVector<int> TImpStringgrid::ColsOrAll(const QVector<int>& ACols) const {
    if (!ACols.isEmpty()) return ACols;
    QVector<int> all;
    for (int c = FFixedCols; c < ColCount(); ++c) all << c;
    return all;
}

void TImpStringgrid::DeleteEmptyRow(const QVector<int>& ACols) {
    const QVector<int> cols = ColsOrAll(ACols);
    int r = FFixedRows;
    while (r < RowCount()) {
        QString s;
        for (int c : cols) s += Cells(c, r);
        // The joined texts are trimmed, so a row holding only blanks counts as empty.
        if (!s.trimmed().isEmpty()) {
            ++r;
            continue;
        }
        // The next row moves into place r, so r is not advanced and that row is tested next.
        // Unlike DeleteCurrentRow, this can remove the last data row.
        for (int k = r; k < RowCount() - 1; ++k) CopyRow(k + 1, k);
        SetRowCount(RowCount() - 1);
    }
}

// Also true when there are no data rows.
bool TImpStringgrid::IsAllRowEmpty(const QVector<int>& ACols) const {
    const QVector<int> cols = ColsOrAll(ACols);
    for (int r = FFixedRows; r < RowCount(); ++r) {
        QString s;
        for (int c : cols) s += Cells(c, r);
        if (!s.trimmed().isEmpty()) return false;
    }
    return true;
}

// Joins the stored texts without separators, an empty cell counting as one blank: "A", empty, "B"
// gives "A B". The trim drops blanks at the ends, so added empty rows at the bottom do not change
// the result.
QString TImpStringgrid::GetSnapShot() const {
    QString s;
    for (int r = FFixedRows; r < RowCount(); ++r)
        for (int c = FFixedCols; c < ColCount(); ++c) {
            const QString v = Cells(c, r);
            s += v.isEmpty() ? QStringLiteral(" ") : v;
        }
    return s.trimmed();
}

// --- movement --------------------------------------------------------------------------

bool TImpStringgrid::IsEditableCell(int ACol, int) const {
    // Editability depends on the column alone; the row argument is not used.
    return ACol >= FFixedCols && ACol < ColCount() && !FHiddenCols.contains(ACol) &&
           !FColumns[ACol]->ReadOnly();
}

bool TImpStringgrid::HasEditableColumn() const {
    for (int c = FFixedCols; c < ColCount(); ++c)
        if (IsEditableCell(c, FRow)) return true;
    return false;
}

void TImpStringgrid::PerformNext() {
    // Without an editable column the loop below would never end.
    if (!HasEditableColumn()) return;
    int col = FCol, row = FRow;
    for (;;) {
        ++col;
        // Past the last column it goes on in the next row, but on the last row it wraps within
        // that row. With columns 1 to 3 and 2 read-only, column 1 leads to 3, and 3 to column 1 of
        // the next row.
        if (col >= ColCount()) {
            col = FFixedCols;
            if (row < RowCount() - 1) ++row;
        }
        if (IsEditableCell(col, row)) break;
    }
    MoveTo(col, row);
}

void TImpStringgrid::PerformPrior() {
    if (!HasEditableColumn()) return;
    int col = FCol, row = FRow;
    for (;;) {
        --col;
        // The mirror of PerformNext: before the first column it goes to the end of the row above,
        // or of the same row when that is the first data row.
        if (col < FFixedCols) {
            col = ColCount() - 1;
            if (row > FFixedRows) --row;
        }
        if (IsEditableCell(col, row)) break;
    }
    MoveTo(col, row);
}

// --- editor ----------------------------------------------------------------------------

bool TImpStringgrid::EditorMode() const { return FEditor && FEditor->isVisible(); }

void TImpStringgrid::SetEditorMode(bool Value) {
    if (Value) ShowEditor();
    else HideEditor();
}

bool TImpStringgrid::CanEditModify() const {
    // Stricter than ShowEditor, which also opens over a read-only column so its text can be seen
    // and selected.
    return (FOptions & goEditing) && FCol >= FFixedCols && FCol < ColCount() && !FColumns[FCol]->ReadOnly();
}

void TImpStringgrid::CreateEditor() {
    if (!FEditor) FEditor = new TImpGridInplaceEdit(this);
}

void TImpStringgrid::ShowEditor(const QString* AStartText) {
    if (!(FOptions & goEditing) || FCol < FFixedCols || FRow < FFixedRows) return;
    CreateEditor();
    // Taken before anything is typed, so Escape can write it back.
    FEditStartText = Cells(FCol, FRow);
    FEditor->UpdateContents();
    // A hidden editor still stands over the cell where it was hidden (the grid left for the goods
    // selector or another control, the cursor moved on meanwhile): it comes over the current
    // cell before it shows.
    FEditor->setGeometry(CellRect(FCol, FRow));
    FEditor->show();
    FEditor->setFocus(Qt::OtherFocusReason);
    // A character typed on the grid replaces the whole text and is stored at once. On a read-only
    // column it is dropped and the present text is selected.
    if (AStartText && CanEditModify()) {
        FEditor->setText(*AStartText);
        SetEditText(*AStartText);
    } else {
        FEditor->selectAll();
    }
}

void TImpStringgrid::HideEditor() {
    if (!FEditor || !FEditor->isVisible()) return;
    // Read before hiding, because a hidden widget no longer has the focus.
    const bool hadFocus = FEditor->hasFocus();
    FEditor->CloseList(false);
    FEditor->hide();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
}

void TImpStringgrid::UpdateEditorGeometry() {
    if (!FEditor || !FEditor->isVisible()) return;
    FEditor->setGeometry(CellRect(FCol, FRow));
}

void TImpStringgrid::updateGeometries() {
    // The base goes first, since the cell's rectangle depends on the new layout; scrolling below
    // keeps the same order.
    QTableView::updateGeometries();
    UpdateEditorGeometry();
}

void TImpStringgrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    UpdateEditorGeometry();
}

// The way for the operator's edits. It writes FCells directly instead of calling SetCells, so the
// editor's text is not set back while it is being typed, and it reports to OnSetEditText.
void TImpStringgrid::SetEditText(const QString& Value) {
    if (FCol < 0 || FRow < 0 || FCol >= ColCount() || FRow >= RowCount()) return;
    if (!CanEditModify()) return;
    FCells[static_cast<size_t>(FRow)][FCol] = Value;
    FModel->CellChanged(FCol, FRow - FFixedRows);
    GrowColumnForCell(FCol, FRow);
    if (OnSetEditText) OnSetEditText(this, FCol, FRow, Value);
}

void TImpStringgrid::FireEditButtonClick() {
    if (OnEditButtonClick) OnEditButtonClick(this);
}

// --- keys and mouse --------------------------------------------------------------------

bool TImpStringgrid::DoKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    // The handler gets the key by reference: setting it to 0 swallows the key, and another value
    // replaces it.
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    return Key != 0;
}

bool TImpStringgrid::DoKeyPress(QChar& Key) {
    // As with key codes, the handler may replace the character, or swallow it by setting a null
    // one.
    if (OnKeyPress) OnKeyPress(this, Key);
    return !Key.isNull();
}

bool TImpStringgrid::focusNextPrevChild(bool next) {
    // With goTabs the focus must not leave on Tab, which moves between cells instead.
    if (FOptions & goTabs) return false;
    return QTableView::focusNextPrevChild(next);
}

bool TImpStringgrid::event(QEvent* e) {
    // Caught here because the base class would use Tab for a focus change before it reached
    // keyPressEvent.
    if (e->type() == QEvent::KeyPress && (FOptions & goTabs)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QTableView::event(e);
}

// Navigation of the grid, for keys typed on the grid and keys the cell editor passes on.
void TImpStringgrid::EditorKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    const bool ctrl = Shift & Qt::ControlModifier;
    // One row less than fits, so a row stays in sight as overlap: a viewport of 240 with rows of
    // 24 gives 9. A page is at least one row.
    const int page = std::max(1, viewport()->height() / std::max(1, DefaultRowHeight()) - 1);
    switch (Key) {
    case Qt::Key_Tab:
        if (!(Shift & Qt::AltModifier)) {
            if (Shift & Qt::ShiftModifier) PerformPrior();
            else PerformNext();
        }
        break;
    case Qt::Key_Backtab:
        if (!(Shift & Qt::AltModifier)) PerformPrior();
        break;
    // Left and Right pass over read-only and hidden columns and wrap between rows, while Up and
    // Down keep the column.
    case Qt::Key_Left: PerformPrior(); break;
    case Qt::Key_Right: PerformNext(); break;
    case Qt::Key_Up: MoveTo(FCol, FRow - 1); break;
    case Qt::Key_Down: MoveTo(FCol, FRow + 1); break;
    // Clamped here because MoveTo refuses rows out of range, and a short last page would not move
    // at all.
    case Qt::Key_PageUp: MoveTo(FCol, std::max(FFixedRows, FRow - page)); break;
    case Qt::Key_PageDown: MoveTo(FCol, std::min(RowCount() - 1, FRow + page)); break;
    // Home and End stay in the row; with Ctrl they stay in the column and go to its first or last
    // row.
    case Qt::Key_Home: MoveTo(ctrl ? FCol : FFixedCols, ctrl ? FFixedRows : FRow); break;
    case Qt::Key_End: MoveTo(ctrl ? FCol : ColCount() - 1, ctrl ? RowCount() - 1 : FRow); break;
    case Qt::Key_Escape:
        if (EditorMode()) {
            // The cell is restored first, with OnSetEditText told, then the editor's own text.
            // With goAlwaysShowEditor the editor stays open.
            SetEditText(FEditStartText);
            FEditor->setText(FEditStartText);
            if (!(FOptions & goAlwaysShowEditor)) HideEditor();
        }
        break;
    default: break;
    }
}

void TImpStringgrid::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    if (!DoKeyDown(key, e->modifiers())) return;
    if (e->matches(QKeySequence::Copy)) {
        CopyToClipboard();
        return;
    }
    switch (key) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Left: case Qt::Key_Right:
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Escape:
        EditorKeyDown(key, e->modifiers());
        return;
    case Qt::Key_F2:
        ShowEditor();
        return;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty()) return;
    // OnKeyPress may change this character, and the tests below use the changed one.
    QChar ch = t.at(0);
    if (!DoKeyPress(ch)) return;
    if (ch == QLatin1Char('\r')) {
        ShowEditor();
        return;
    }
    // Control characters such as Backspace do not start editing.
    if (ch.unicode() >= 32) {
        const QString start(ch);
        ShowEditor(&start);
    }
}

void TImpStringgrid::mousePressEvent(QMouseEvent* e) {
    // A click from the cell editor into another cell moves the editor; only a click from
    // outside brings the focus.
    if (!OwnsWidget(QApplication::focusWidget())) setFocus(Qt::MouseFocusReason);
    const QModelIndex i = indexAt(e->position().toPoint());
    // Other buttons can bring the focus but do not move the current cell.
    if (!i.isValid() || e->button() != Qt::LeftButton) return;
    const int col = i.column(), row = i.row() + FFixedRows;
    if (col == FCol && row == FRow) {
        ShowEditor();
        return;
    }
    MoveTo(col, row);
}

void TImpStringgrid::mouseDoubleClickEvent(QMouseEvent* e) {
    // The first click of the pair has already tried to move here, so another current cell means
    // the move was refused.
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid() && i.column() == FCol && i.row() + FFixedRows == FRow) ShowEditor();
}

// With these two left empty, dragging does not let the view move its selection away from FCol and
// FRow.
void TImpStringgrid::mouseMoveEvent(QMouseEvent*) {}
void TImpStringgrid::mouseReleaseEvent(QMouseEvent*) {}

void TImpStringgrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // The view may choose an index of its own when it gets the focus without one, so the grid's
    // cell is set again.
    SyncCurrentIndex();
    if (!(FOptions & goAlwaysShowEditor) || !(FOptions & goEditing)) return;
    if (EditorMode()) FEditor->setFocus(Qt::OtherFocusReason);
    else ShowEditor();
}

// Walks up the parents, the grid itself included; a null widget belongs to nobody.
bool TImpStringgrid::OwnsWidget(QWidget* w) const {
    for (; w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

void TImpStringgrid::FocusChanged(QWidget* AOld, QWidget* ANow) {
    // No new focus widget means the focus is in between or has left the application, which is not
    // reported as an exit.
    if (!ANow || (FRefocusing && !AOld)) return;
    // A window opened over the grid's own (a picker, a dialog of the cell) takes the focus
    // and gives it back without the grid being left: the cell it works for stays current.
    if (AOld && AOld->window() != ANow->window()) return;
    // Between the grid and its editor both are true, so neither event fires.
    const bool was = OwnsWidget(AOld), is = OwnsWidget(ANow);
    if (!was && is && OnEnter) OnEnter(this);
    if (was && !is && OnExit) OnExit(this);
}

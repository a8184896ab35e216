/*
 * Runs one tab page of rows that belong to a goods item: an editable grid, its row buttons and the
 * SQL that reads and replaces the rows. A descriptor supplies the columns, key columns, number
 * rules and statement parts, so one class serves several kinds of rows. Load or StartEmpty comes
 * first and sets the snapshot that Changed compares with. While the operator edits, each cell is
 * checked, handed to OnCellLeft and formatted as the cursor leaves it, with FEntered keeping the
 * text it had on entry. Write then deletes the item's stored rows and inserts those of the grid.
 */
#include "masterdata/TGoodsCompanionPage.h"

#include "datamodule/DM.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "platform/mysql/MyQuery.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

TGoodsCompanionPage::TGoodsCompanionPage(const TCompanionPageDesc& ADesc, QWidget* parent)
    : QWidget(parent), Desc(ADesc) {
    setObjectName(QLatin1String(ADesc.TabName));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = Buttons = new QHBoxLayout;
    const auto button = [&](const char* AName, const char* AKey, const QString& ADefault) {
        auto* b = new QPushButton(this);
        // The four buttons of every page share their names' texts in the language file.
        b->setObjectName(QString::fromLatin1(AName) + QLatin1String(ADesc.GridName));
        b->setText(ReadLangString(QStringLiteral("FrmWzInput"), QLatin1String(AKey), ADefault));
        // In a dialog a push button is an auto-default by Qt's rule, so Enter could click it;
        // switched off, Enter stays with the grid.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAddRow = button("btnAddRow_", "btnAddRow.Caption", QStringLiteral("增加行"));
    btnDeleteRow = button("btnDeleteRow_", "btnDeleteRow.Caption", QStringLiteral("删除行"));
    btnImport = button("btnImport_", "btnImport.Caption", QStringLiteral("导入"));
    btnExport = button("btnExport_", "btnExport.Caption", QStringLiteral("导出"));
    buttons->addStretch(1);
    Grid = new TImpStringgrid(this);
    Grid->setObjectName(QLatin1String(ADesc.GridName));
    layout->addLayout(buttons);
    layout->addWidget(Grid, 1);

    Grid->SetColCount(ADesc.ColCount);
    Grid->SetFixedCols(ADesc.FixedCols);
    Grid->SGColumnCommaTextIdent = QLatin1String(ADesc.TitleKey);
    Grid->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor | TImpStringgrid::goTabs);
    QVector<TAlignment> alignments(ADesc.ColCount, taLeftJustify);
    for (int c : ADesc.NumberKeyCols) alignments[c] = taRightJustify;
    for (const auto& [c, decimals] : ADesc.FormattedCols) alignments[c] = taRightJustify;
    Grid->InitGrid(LangColumnTitles(QLatin1String(ADesc.TitleKey), ADesc.ColCount), ADesc.Buttons, alignments);
    Grid->SetRowCount(2);

    Grid->OnSelectCell = [this](QObject*, int c, int r, bool& can) { SelectCell(c, r, can); };
    Grid->OnExit = [this](QObject*) {
        // LeaveCell may run a handler that moves the focus; the exit raised by that must not
        // process the same cell a second time.
        if (FLeaving) return;
        const int c = Grid->Col(), r = Grid->Row();
        // A cell left with no number in it keeps its text for the operator to mend: nothing is
        // computed or formatted from it.
        if (IsNumberCol(c) && RefuseCellNumber(*Grid, c, r, FEntered, RuleOf(c))) return;
        LeaveCell(c, r);
        // The text is taken again after formatting, so a later leave compares with what the cell
        // now shows.
        FEntered = Grid->Cells(c, r);
    };
    Grid->OnEnter = [this](QObject*) { FEntered = Grid->Cells(Grid->Col(), Grid->Row()); };
    // Filters single keys in the NumberKeyCols only: digits, signs, E for exponents, the locale's
    // decimal point, Backspace (8) and Enter (13). A text such as "1-E" still passes here; the
    // whole text is tested when the cell is left. Columns listed just in FormattedCols get no key
    // filter, only that later test.
    Grid->OnKeyPress = [this](QObject*, QChar& Key) {
        if (!Desc.NumberKeyCols.contains(Grid->Col())) return;
        const QChar sep = QLocale().decimalPoint().front();
        if (Key == QChar(8) || Key == QChar(13) || Key == u'+' || Key == u'-' || Key.isDigit() || Key == u'E' ||
            Key == u'e' || Key == sep)
            return;
        // The key is kept before it is zeroed, because the message needs the refused character.
        const QChar refused = Key;
        QApplication::beep();
        Key = QChar(0);
        TellNumberKeyRefused(*Grid, refused);
    };
    connect(btnAddRow, &QPushButton::clicked, this, [this] {
        Grid->InsertRow();
        FEntered = Grid->Cells(Grid->Col(), Grid->Row());
    });
    // The current row goes, and only it: the cell the cursor then stands on is entered anew,
    // so that no text of the deleted row is taken for what the new one held.
    connect(btnDeleteRow, &QPushButton::clicked, this, [this] {
        Grid->DeleteCurrentRow();
        FEntered = Grid->Cells(Grid->Col(), Grid->Row());
        ShowRowCount();
    });
    // The hooks are looked at once, here: one installed after the page is built leaves its button
    // hidden.
    btnImport->setVisible(static_cast<bool>(DataExchange().ImportToGrid));
    btnExport->setVisible(static_cast<bool>(DataExchange().ExportGridsToFile));
    connect(btnImport, &QPushButton::clicked, this, [this] { DataExchange().ImportToGrid(Grid); });
    connect(btnExport, &QPushButton::clicked, this, [this] { DataExchange().ExportGridsToFile({Grid}, nullptr); });
}

// Runs while the cursor still stands on the old cell; ACol and ARow name the target. The order
// matters: OnSelecting may veto first, then the old cell is checked, left and formatted, and only
// then is the target prepared for editing.
void TGoodsCompanionPage::SelectCell(int ACol, int ARow, bool& ACanSelect) {
    if (OnSelecting) OnSelecting(ACol, ARow, ACanSelect);
    if (!ACanSelect) return;
    if (FLeaving) return;
    // A number cell left with no number its column takes keeps the cursor, its text untouched.
    const int col = Grid->Col(), row = Grid->Row();
    if (IsNumberCol(col) && RefuseCellNumber(*Grid, col, row, FEntered, RuleOf(col))) {
        ACanSelect = false;
        return;
    }
    LeaveCell(Grid->Col(), Grid->Row());
    // The entered cell shows its plain number while it is edited.
    for (const auto& [col, decimals] : Desc.FormattedCols)
        if (col == ACol && !Grid->Cells(ACol, ARow).isEmpty())
            Grid->SetCells(ACol, ARow, StringFloatSkipping(Grid->Cells(ACol, ARow)));
    // Read after the plain number is put in, so that merely entering a formatted cell does not
    // look like an edit.
    FEntered = Grid->Cells(ACol, ARow);
}

// Calls OnCellLeft before formatting, so the handler sees the text as typed together with the text
// held on entry.
void TGoodsCompanionPage::LeaveCell(int ACol, int ARow) {
    struct TGuard {
        bool& Flag;
        // The assignment sets FLeaving and binds Flag to it; the destructor clears it on every way
        // out, an exception included, otherwise later cells would no longer be checked or
        // formatted.
        ~TGuard() { Flag = false; }
    } guard{FLeaving = true};
    if (OnCellLeft) OnCellLeft(ACol, ARow, FEntered);
    FormatLeftCell(ACol, ARow);
    if (Loaded) ShowRowCount();
}

void TGoodsCompanionPage::FormatLeftCell(int ACol, int ARow) {
    // The handler called before this may have changed the number of rows, so the row is tested
    // again; title rows are not formatted.
    if (ARow < Grid->FixedRows() || ARow >= Grid->RowCount()) return;
    for (const auto& [col, decimals] : Desc.FormattedCols)
        if (col == ACol && !Grid->Cells(ACol, ARow).trimmed().isEmpty())
            Grid->SetCells(ACol, ARow, FormatFloatN(CellNumber(Grid, ACol, ARow), *decimals));
}

// Reads the rows once. A second call returns 0 whatever the first one found, so use RecordCount
// for the number read; without DM the page stays unloaded and can be loaded later. The loop does
// not move the query, so AFill has to reach its record through ARecord.
int TGoodsCompanionPage::Load(
    const QString& APartNumber,
    const std::function<void(const tarvik::mysql::TMyQuery& AQuery, int ARecord, int ARow)>& AFill) {
    if (Loaded || !DM) return 0;
    Loaded = true;
    tarvik::mysql::TMyQuery query(DM->dmglobal);
    query.Open(QString::fromLatin1(Desc.LoadSQL).arg(EscapeSQLStr(APartNumber)) + LoadCondition);
    RecordCount = query.RecordCount();
    // One blank row follows the records for typing: with 1 fixed row and 3 records the grid has 5
    // rows, of which 1 to 3 are filled and 4 is blank.
    Grid->SetRowCount(Grid->FixedRows() + RecordCount + 1);
    for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r)
        for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCells(c, r, QString());
    for (int i = 0; i < RecordCount; ++i) AFill(query, i, Grid->FixedRows() + i);
    Grid->SaveSnapShot();
    return RecordCount;
}

// Makes the present grid the unchanged state without a query. A later Load then does nothing.
void TGoodsCompanionPage::StartEmpty() {
    if (Loaded) return;
    Loaded = true;
    Grid->SaveSnapShot();
}

bool TGoodsCompanionPage::Changed() const { return Grid->IsSnapShotChanged(); }

// DeleteCondition has to select the same rows as LoadCondition: Write deletes by the one and puts
// back rows that were read by the other.
QString TGoodsCompanionPage::DeleteStatement(const QString& APartNumber) const {
    return QLatin1String(Desc.DeleteHead) + EscapeSQLStr(APartNumber) + QLatin1String(Desc.DeleteTail) + DeleteCondition;
}

int TGoodsCompanionPage::FirstRow() const { return Grid->FixedRows(); }
int TGoodsCompanionPage::LastRow() const { return Grid->RowCount() - 1; }

// Only the key columns decide. A row holding just a price counts as empty: it is not counted on
// the tab, its numbers are not tested, and Write drops it.
bool TGoodsCompanionPage::IsRowEmpty(int ARow) const {
    for (int c : Desc.KeyCols)
        if (!Grid->Cells(c, ARow).trimmed().isEmpty()) return false;
    return true;
}

bool TGoodsCompanionPage::AllRowsEmpty() const { return Grid->IsAllRowEmpty(Desc.KeyCols); }

bool TGoodsCompanionPage::IsNumberCol(int ACol) const {
    if (Desc.NumberKeyCols.contains(ACol)) return true;
    for (const auto& [col, decimals] : Desc.FormattedCols)
        if (col == ACol) return true;
    return false;
}

TNumberRule TGoodsCompanionPage::RuleOf(int ACol) const {
    return Desc.PositiveCols.contains(ACol) ? TNumberRule::Positive : TNumberRule::Any;
}

// An empty result means the cell is accepted.
QString TGoodsCompanionPage::CellRefusal(int ACol, int ARow) const {
    return IsNumberCol(ACol) && !IsRowEmpty(ARow) ? NumberRefusal(Grid->Cells(ACol, ARow), RuleOf(ACol)) : QString();
}

// Searches row by row, left to right; ACol and ARow stay untouched when nothing is refused.
bool TGoodsCompanionPage::FirstRefusedCell(int& ACol, int& ARow) const {
    // The cell the cursor stands on first: the cursor cannot leave it while it refuses.
    if (!CellRefusal(Grid->Col(), Grid->Row()).isEmpty()) {
        ACol = Grid->Col();
        ARow = Grid->Row();
        return true;
    }
    for (int r = FirstRow(); r <= LastRow(); ++r)
        for (int c = 0; c < Grid->ColCount(); ++c)
            if (!CellRefusal(c, r).isEmpty()) {
                ACol = c;
                ARow = r;
                return true;
            }
    return false;
}

bool TGoodsCompanionPage::NumberCellsRefused() const {
    int c = 0, r = 0;
    return FirstRefusedCell(c, r);
}

void TGoodsCompanionPage::TellRefusedNumberCell() {
    int col = 0, row = 0;
    if (!FirstRefusedCell(col, row)) return;
    Grid->setFocus(Qt::OtherFocusReason);
    Grid->MoveTo(col, row);
    // The refusal is read at the cursor's position after the move, so the message fits the cell
    // the operator is looking at.
    TellCellNumber(*Grid, CellRefusal(Grid->Col(), Grid->Row()));
}

void TGoodsCompanionPage::ShowRowCount() {
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the grandparent.
    // A page placed elsewhere shows no count.
    auto* tabs = qobject_cast<QTabWidget*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    const int i = tabs ? tabs->indexOf(this) : -1;
    if (i < 0) return;
    int n = 0;
    for (int r = FirstRow(); r <= LastRow(); ++r)
        if (!IsRowEmpty(r)) ++n;
    // The count stands last in parentheses; the caption before it is the language's.
    const QString caption = tabs->tabText(i).remove(QRegularExpression(QStringLiteral("\\(\\d+\\)$")));
    tabs->setTabText(i, n > 0 ? QStringLiteral("%1(%2)").arg(caption, QString::number(n)) : caption);
}

// Replaces all rows of the item: the delete and one insert with a tuple per row go out as a single
// text joined by ";". Check NumberCellsRefused before calling, since a cell without a valid number
// would be read as 0. ATuple must escape its own values.
bool TGoodsCompanionPage::Write(const QString& APartNumber, const QString& AInsertHead,
                                const std::function<QString(int ARow)>& ATuple) {
    if (!DM) return false;
    const QString del = DeleteStatement(APartNumber);
    // An insert head without tuples is no valid SQL, so an empty grid sends the delete alone.
    if (AllRowsEmpty()) return DM->ExecSQL(del, true);
    // Removes the empty rows from the visible grid too, so each row left yields a tuple.
    Grid->DeleteEmptyRow(Desc.KeyCols);
    QStringList tuples;
    for (int r = FirstRow(); r <= LastRow(); ++r) tuples << ATuple(r);
    return DM->ExecSQL(del + QStringLiteral(";") + AInsertHead + tuples.join(QLatin1Char(',')), true);
}

QString SqlNumber(double AValue, int ADecimals) { return FormatFloatFixed(AValue, ADecimals); }

// Text that is no number gives 0, the same as a real zero; callers that must tell them apart test
// the cell first.
double CellNumber(const TImpStringgrid* AGrid, int ACol, int ARow) {
    return StringToFloatDefSkipping(AGrid->Cells(ACol, ARow), 0);
}

// Cuts at the first " - ": "A1 - Box - red" gives "A1", while "A-1" has no blanks around its
// hyphen and stays whole.
QString CodeOfTitle(const QString& ATitle) {
    const int at = ATitle.indexOf(QStringLiteral(" - "));
    return (at < 0 ? ATitle : ATitle.left(at)).trimmed();
}

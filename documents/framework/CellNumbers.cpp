/*
 * Tests cell texts as numbers and keeps a refusal as a property of the grid itself, a key made of
 * column, row and text. RefuseCellNumber writes that key or clears it, and CellNumberRefused
 * rebuilds it from the cursor's cell and compares. Moving the cursor or changing the text
 * therefore ends the refusal at once, even before the next check clears the property.
 */
#include "documents/framework/CellNumbers.h"

#include "foundation/common/ConvertError.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"

#include <QVariant>

namespace {

const char* const kRefused = "RefusedNumberCell";  // "col,row,text" of the cell refused last

// The balloon stands at the cell's editor, or at the grid when no editor is open. It only
// shows: the focus stays where it is, so the balloon brings no leaving or entering of cells.
void Tell(TImpStringgrid& AGrid, const QString& AText) {
    QWidget* at = AGrid.InplaceEditor() && AGrid.InplaceEditor()->isVisible() ? static_cast<QWidget*>(AGrid.InplaceEditor())
                                                                            : static_cast<QWidget*>(&AGrid);
    ShowBalloonTip(at, GetLangString(QStringLiteral("InvalidNumber")).arg(AText), QStringLiteral("MTInformation"),
                   TBalloonIcon::Warning);
}

QString RefusedKey(int ACol, int ARow, const QString& AText) {
    return QStringLiteral("%1,%2,%3").arg(QString::number(ACol), QString::number(ARow), AText);
}

} // namespace

bool IsCellNumberText(const QString& AText) {
    if (AText.trimmed().isEmpty()) return true;
    // Letters are turned away before the parser runs, so what it skips cannot decide about them:
    // "12kg" fails here, while "1e5" goes on to be parsed.
    for (const QChar ch : AText)
        if (ch.isLetter() && ch != QLatin1Char('e') && ch != QLatin1Char('E')) return false;
    try {
        (void)StringToFloatSkipping(AText);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

bool RefuseCellNumber(TImpStringgrid& AGrid, int ACol, int ARow, const QString& AOldValue) {
    if (ARow < AGrid.FixedRows() || ARow >= AGrid.RowCount() || ACol < 0 || ACol >= AGrid.ColCount()) return false;
    const QString text = AGrid.Cells(ACol, ARow);
    // An unchanged text passes even when it is no number, so a cell that already held "n/a" does
    // not trap the cursor. Accepting also drops an earlier refusal.
    if (text.trimmed() == AOldValue.trimmed() || IsCellNumberText(text)) {
        AGrid.setProperty(kRefused, QVariant());
        return false;
    }
    AGrid.setProperty(kRefused, RefusedKey(ACol, ARow, text));
    Tell(AGrid, text);
    return true;
}

void TellNumberKeyRefused(TImpStringgrid& AGrid, QChar AKey) {
    const TImpGridInplaceEdit* e = AGrid.InplaceEditor();
    QString would = e && e->isVisible() ? e->text() : AGrid.Cells(AGrid.Col(), AGrid.Row());
    if (e && e->isVisible()) {
        // The key replaces the selection or goes in at the cursor: with "23" selected in "1234",
        // at is 1 and cut is 2, so typing x gives "1x4".
        const int at = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        const int cut = e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
        would = would.left(at) + AKey + would.mid(at + cut);
    } else {
        would = QString(AKey);
    }
    Tell(AGrid, would);
}

bool CellNumberRefused(const TImpStringgrid& AGrid) {
    const QVariant refused = AGrid.property(kRefused);
    return refused.isValid() &&
           refused.toString() == RefusedKey(AGrid.Col(), AGrid.Row(), AGrid.Cells(AGrid.Col(), AGrid.Row()));
}

#include "foundation/forms/CellNumbers.h"

#include "foundation/common/ConvertError.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace {

const char* const kRefused = "RefusedNumberCell";  // "col,row,text" of the cell refused last

// The balloon stands at the cell's editor, or at the grid when no editor is open. It only
// shows: the focus stays where it is, so the balloon brings no leaving or entering of cells.
void Tell(TImpStringgrid& AGrid, const QString& AText) {
    QWidget* at = AGrid.InplaceEditor() && AGrid.InplaceEditor()->isVisible() ? static_cast<QWidget*>(AGrid.InplaceEditor())
                                                                            : static_cast<QWidget*>(&AGrid);
    ShowBalloonTip(at, AText, QStringLiteral("MTInformation"), TBalloonIcon::Warning);
}

QString RefusedKey(int ACol, int ARow, const QString& AText) {
    return QStringLiteral("%1,%2,%3").arg(QString::number(ACol), QString::number(ARow), AText);
}

QString InvalidNumber(const QString& AText) { return GetLangString(QStringLiteral("InvalidNumber")).arg(AText); }

// The text with the key put where the editor's cursor (or selection) stands.
QString WithKey(const QLineEdit& AEdit, QChar AKey) {
    const int at = AEdit.hasSelectedText() ? AEdit.selectionStart() : AEdit.cursorPosition();
    const int cut = AEdit.hasSelectedText() ? static_cast<int>(AEdit.selectedText().size()) : 0;
    return AEdit.text().left(at) + AKey + AEdit.text().mid(at + cut);
}

} // namespace

bool IsCellNumberText(const QString& AText) {
    if (AText.trimmed().isEmpty()) return true;
    for (const QChar ch : AText)
        if (ch.isLetter() && ch != QLatin1Char('e') && ch != QLatin1Char('E')) return false;
    try {
        (void)StringToFloatSkipping(AText);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

QString NumberRefusal(const QString& AText, TNumberRule ARule) {
    if (!IsCellNumberText(AText)) return InvalidNumber(AText);
    if (AText.trimmed().isEmpty() || ARule == TNumberRule::Any) return {};
    const double value = StringToFloatSkipping(AText);
    if (ARule == TNumberRule::NotNegative && value < 0)
        return GetLangString(QStringLiteral("NumberNegative")).arg(AText);
    if (ARule == TNumberRule::Positive && value <= 0)
        return GetLangString(QStringLiteral("NumberNotPositive")).arg(AText);
    return {};
}

bool RefuseCellNumber(TImpStringgrid& AGrid, int ACol, int ARow, const QString& AOldValue, TNumberRule ARule) {
    if (ARow < AGrid.FixedRows() || ARow >= AGrid.RowCount() || ACol < 0 || ACol >= AGrid.ColCount()) return false;
    const QString text = AGrid.Cells(ACol, ARow);
    const QString refusal = text.trimmed() == AOldValue.trimmed() ? QString() : NumberRefusal(text, ARule);
    if (refusal.isEmpty()) {
        AGrid.setProperty(kRefused, QVariant());
        return false;
    }
    AGrid.setProperty(kRefused, RefusedKey(ACol, ARow, text));
    Tell(AGrid, refusal);
    return true;
}

void TellNumberKeyRefused(TImpStringgrid& AGrid, QChar AKey) {
    const TImpGridInplaceEdit* e = AGrid.InplaceEditor();
    const QString would = e && e->isVisible() ? WithKey(*e, AKey) : QString(AKey);
    Tell(AGrid, InvalidNumber(would));
}

void TellCellNumber(TImpStringgrid& AGrid, const QString& ARefusal) { Tell(AGrid, ARefusal); }

bool CellNumberRefused(const TImpStringgrid& AGrid) {
    const QVariant refused = AGrid.property(kRefused);
    return refused.isValid() &&
           refused.toString() == RefusedKey(AGrid.Col(), AGrid.Row(), AGrid.Cells(AGrid.Col(), AGrid.Row()));
}

bool RefuseEditNumber(QLineEdit* AEdit, TNumberRule ARule, bool AFocus) {
    const QString refusal = NumberRefusal(AEdit->text(), ARule);
    if (refusal.isEmpty()) return false;
    if (AFocus) {
        AEdit->setFocus(Qt::OtherFocusReason);
        ShowBalloonTip(AEdit, refusal, QStringLiteral("MTInformation"), TBalloonIcon::Warning);
        return true;
    }
    // The edit is being left: the balloon waits until the focus has reached its new place, or
    // the change of focus would take it away at once.
    QTimer::singleShot(0, AEdit, [edit = QPointer<QLineEdit>(AEdit), refusal, ARule] {
        if (edit && edit->isVisible() && NumberRefusal(edit->text(), ARule) == refusal)
            ShowBalloonTip(edit, refusal, QStringLiteral("MTInformation"), TBalloonIcon::Warning);
    });
    return true;
}

void TellEditNumberKeyRefused(QLineEdit* AEdit, QChar AKey) {
    ShowBalloonTip(AEdit, InvalidNumber(WithKey(*AEdit, AKey)), QStringLiteral("MTInformation"), TBalloonIcon::Warning);
}

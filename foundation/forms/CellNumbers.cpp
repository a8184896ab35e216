/*
 * Decides whether a text is a number its field takes, and tells the operator in a balloon when it
 * is not. NumberRefusal is the judge: it checks that the text is a number, then its decimal
 * places, then its sign, and an empty result means accepted. For grids, RefuseCellNumber stores
 * the refused cell as a property of the grid, which CellNumberRefused later compares with the
 * current cell. The functions for dialog edits keep no such mark and judge the text anew.
 */
#include "foundation/forms/CellNumbers.h"

#include "foundation/common/ConvertError.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"

#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace {

const char* const kRefused = "RefusedNumberCell";  // "col,row,text" of the cell refused last

// The balloon stands at the cell's editor, or at the grid when no editor is open. It only
// shows: the focus stays where it is, so the balloon brings no leaving or entering of cells.
void Tell(TImpStringgrid& AGrid, const QString& AText) {
    QWidget* at = AGrid.InplaceEditor() && AGrid.InplaceEditor()->isVisible() ? static_cast<QWidget*>(AGrid.InplaceEditor())
                                                                            : static_cast<QWidget*>(&AGrid);
    ShowBalloonTip(at, AText, QStringLiteral("MTInformation"), TBalloonIcon::Warning);
}

// The text is part of the key, so a changed text or a moved cursor no longer matches the stored
// refusal. All three values go into one arg call, so a "%1" typed into the cell is not replaced.
QString RefusedKey(int ACol, int ARow, const QString& AText) {
    return QStringLiteral("%1,%2,%3").arg(QString::number(ACol), QString::number(ARow), AText);
}

QString InvalidNumber(const QString& AText) { return GetLangString(QStringLiteral("InvalidNumber")).arg(AText); }

// The text with the key put where the editor's cursor (or selection) stands.
QString WithKey(const QLineEdit& AEdit, QChar AKey) {
    const int at = AEdit.hasSelectedText() ? AEdit.selectionStart() : AEdit.cursorPosition();
    const int cut = AEdit.hasSelectedText() ? static_cast<int>(AEdit.selectedText().size()) : 0;
    // With "12.5", the "2.5" selected and the key x, at is 1 and cut is 3, which gives "1x".
    return AEdit.text().left(at) + AKey + AEdit.text().mid(at + cut);
}

} // namespace

bool IsCellNumberText(const QString& AText) {
    if (AText.trimmed().isEmpty()) return true;
    // Checked ahead of the conversion, so a letter other than e or E refuses the text whatever the
    // conversion would make of it.
    for (const QChar ch : AText)
        if (ch.isLetter() && ch != QLatin1Char('e') && ch != QLatin1Char('E')) return false;
    try {
        (void)StringToFloatSkipping(AText);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

int DecimalPlaces(const QString& AText) {
    // The order matters: the conversion can throw EConvertError, so it runs only on a text already
    // found to be a number. A zero has no places however it is written.
    if (!IsCellNumberText(AText) || AText.trimmed().isEmpty() || StringToFloatSkipping(AText) == 0) return 0;
    const QString kept = StringFloatSkipping(AText);
    const QString decimal = QLocale().decimalPoint();
    qsizetype exponentAt = kept.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = exponentAt < 0 ? kept : kept.left(exponentAt);
    const qsizetype point = mantissa.indexOf(decimal);
    QString fraction = point < 0 ? QString() : mantissa.mid(point + decimal.size());
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    // With a point as separator, 2.50e-1 has the fraction "5" left, which is 1 place; taking off
    // the power of -1 gives 2, as in 0.25.
    qint64 places = fraction.size();
    if (exponentAt >= 0) {
        bool ok = false;
        const qint64 power = kept.mid(exponentAt + 1).toLongLong(&ok);
        if (ok) places -= power;
        // Trailing zeros of the whole part that the power moves behind the point are no places
        // (1500e-2 is 15).
        if (ok && fraction.isEmpty()) {
            QString whole = point < 0 ? mantissa : mantissa.left(point);
            // For 1500e-2 the count starts at 2 and each of the two zeros takes one off, leaving
            // 0.
            while (whole.endsWith(QLatin1Char('0'))) {
                whole.chop(1);
                --places;
            }
        }
    }
    // A positive power can take the count below 0 (12e3 gives -3), and a large negative one can
    // take it beyond an int.
    return static_cast<int>(std::clamp<qint64>(places, 0, 10000));
}

QString NumberRefusal(const QString& AText, TNumberRule ARule, int AScale) {
    if (!IsCellNumberText(AText)) return InvalidNumber(AText);
    // A blank passes under every rule, so Positive does not make a field compulsory.
    if (AText.trimmed().isEmpty()) return {};
    if (AScale >= 0 && DecimalPlaces(AText) > AScale)
        return GetLangString(QStringLiteral("NumberTooManyDecimals")).arg(AText, QString::number(AScale));
    if (ARule == TNumberRule::Any) return {};
    const double value = StringToFloatSkipping(AText);
    if (ARule == TNumberRule::NotNegative && value < 0)
        return GetLangString(QStringLiteral("NumberNegative")).arg(AText);
    if (ARule == TNumberRule::Positive && value <= 0)
        return GetLangString(QStringLiteral("NumberNotPositive")).arg(AText);
    return {};
}

bool RefuseCellNumber(TImpStringgrid& AGrid, int ACol, int ARow, const QString& AOldValue, TNumberRule ARule) {
    // Fixed rows and places outside the grid are not judged, and an earlier mark stays as it was.
    if (ARow < AGrid.FixedRows() || ARow >= AGrid.RowCount() || ACol < 0 || ACol >= AGrid.ColCount()) return false;
    const QString text = AGrid.Cells(ACol, ARow);
    // An unchanged text passes even when it is no number, so a cell that already held one does not
    // trap the cursor.
    const QString refusal = text.trimmed() == AOldValue.trimmed() ? QString() : NumberRefusal(text, ARule);
    if (refusal.isEmpty()) {
        // Setting an invalid QVariant removes the property, which is what CellNumberRefused takes
        // as no refusal.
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

bool RefuseEditNumber(QLineEdit* AEdit, TNumberRule ARule, bool AFocus, int AScale) {
    const QString refusal = NumberRefusal(AEdit->text(), ARule, AScale);
    if (refusal.isEmpty()) return false;
    if (AFocus) {
        AEdit->setFocus(Qt::OtherFocusReason);
        ShowBalloonTip(AEdit, refusal, QStringLiteral("MTInformation"), TBalloonIcon::Warning);
        return true;
    }
    // The edit is being left: the balloon waits until the focus has reached its new place, or
    // the change of focus would take it away at once.
    QTimer::singleShot(0, AEdit, [edit = QPointer<QLineEdit>(AEdit), refusal, ARule, AScale] {
        // By now the edit may be gone, hidden or mended. The balloon appears only if the same
        // refusal would still be given.
        if (edit && edit->isVisible() && NumberRefusal(edit->text(), ARule, AScale) == refusal)
            ShowBalloonTip(edit, refusal, QStringLiteral("MTInformation"), TBalloonIcon::Warning);
    });
    return true;
}

void TellEditNumberKeyRefused(QLineEdit* AEdit, QChar AKey) {
    ShowBalloonTip(AEdit, InvalidNumber(WithKey(*AEdit, AKey)), QStringLiteral("MTInformation"), TBalloonIcon::Warning);
}

#pragma once
// The number cells of the line grids and the number edits of the dialogs: what is typed there
// is a number the field allows, or the cell (the edit) refuses it and says so in a balloon at
// its editor. The cursor stays in a refusing cell, the editor open, until the number is mended
// or the old one is back; a dialog keeps its OK refused while one of its number edits refuses.

#include <QChar>
#include <QString>

class QLineEdit;
class TImpStringgrid;

// What a number field takes besides being a number: any, none below 0, or none below or at 0.
enum class TNumberRule { Any, NotNegative, Positive };

// Blank, or a number as the grid reads it (thousands separators, blanks and currency signs
// aside); letters other than an exponent's make it no number.
bool IsCellNumberText(const QString& AText);

// The decimal places the number written in the text carries, as the grid reads it: the digits
// after the decimal separator without the trailing zeros, less an exponent's power (1.5e-3
// carries 4, 1.25e1 carries 1); 0 for a whole number or a text that is no number.
int DecimalPlaces(const QString& AText);

// Why the text cannot be stored in a field of the rule, in the interface language ("InvalidNumber",
// "NumberNegative", "NumberNotPositive" with the text); empty when it can (blank can). With
// AScale not below 0 (the decimal places the field's column keeps), a number with more places,
// which the server would store rounded, is refused with "NumberTooManyDecimals".
QString NumberRefusal(const QString& AText, TNumberRule ARule = TNumberRule::Any, int AScale = -1);

// The cell being left holds a changed text that is no number (or one the rule refuses): the
// balloon tells it at the cell's editor and the cell is remembered as refused. True when refused
// (the caller then keeps the cursor in the cell).
bool RefuseCellNumber(TImpStringgrid& AGrid, int ACol, int ARow, const QString& AOldValue,
                      TNumberRule ARule = TNumberRule::Any);

// A key a number cell does not take: the balloon tells what the text would have become.
void TellNumberKeyRefused(TImpStringgrid& AGrid, QChar AKey);

// The balloon at the grid's current cell (its editor) with the refusal of the text.
void TellCellNumber(TImpStringgrid& AGrid, const QString& ARefusal);

// The cursor still stands on a cell refused for its number, the text unmended.
bool CellNumberRefused(const TImpStringgrid& AGrid);

// A number edit of a dialog: the balloon at the edit tells the refusal of its text; with
// AFocus the edit takes the focus first (OK refused), without it the balloon shows once the
// focus has settled where the operator took it. True when refused.
bool RefuseEditNumber(QLineEdit* AEdit, TNumberRule ARule = TNumberRule::Any, bool AFocus = false, int AScale = -1);

// A key a number edit does not take: the balloon tells what the text would have become.
void TellEditNumberKeyRefused(QLineEdit* AEdit, QChar AKey);

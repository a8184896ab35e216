#pragma once
// The number cells of the line grids: what is typed there is a number, or the cell refuses it
// and says so in a balloon at its editor. The cursor stays in a refusing cell, the editor
// open, until the number is mended or the old one is back.

#include <QChar>
#include <QString>

class TImpStringgrid;

// Blank, or a number as the grid reads it (thousands separators, blanks and currency signs
// aside); letters other than an exponent's make it no number.
bool IsCellNumberText(const QString& AText);

// The cell being left holds a changed text that is no number: the balloon tells it at the
// cell's editor and the cell is remembered as refused. True when refused (the caller then
// keeps the cursor in the cell).
bool RefuseCellNumber(TImpStringgrid& AGrid, int ACol, int ARow, const QString& AOldValue);

// A key a number cell does not take: the balloon tells what the text would have become.
void TellNumberKeyRefused(TImpStringgrid& AGrid, QChar AKey);

// The cursor still stands on a cell refused for its number, the text unmended.
bool CellNumberRefused(const TImpStringgrid& AGrid);

#pragma once
// The width in characters of the stored column each column of a line grid writes its text to,
// as the grid's owner last read them from the live schema. An import of lines refuses a text
// longer than its column's width instead of leaving it to fail the save or to be cut.

#include <QList>

class TImpStringgrid;

// One width per grid column, by column index (0: none known).
void SetStoredTextWidths(TImpStringgrid& AGrid, const QList<int>& AWidths);
// The width of the column; 0 when none is known.
int StoredTextWidth(const TImpStringgrid& AGrid, int ACol);

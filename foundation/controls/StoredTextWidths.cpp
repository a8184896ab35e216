/*
 * Keeps a grid's column widths in a dynamic property of the grid object itself.
 */
#include "foundation/controls/StoredTextWidths.h"

#include "foundation/controls/TImpStringgrid.h"

#include <QVariant>

namespace {
const char* const kStoredTextWidths = "StoredTextWidths";
}

void SetStoredTextWidths(TImpStringgrid& AGrid, const QList<int>& AWidths) {
    AGrid.setProperty(kStoredTextWidths, QVariant::fromValue(AWidths));
}

// An unset property or a column outside the list gives 0.
int StoredTextWidth(const TImpStringgrid& AGrid, int ACol) {
    return AGrid.property(kStoredTextWidths).value<QList<int>>().value(ACol, 0);
}

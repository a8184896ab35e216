/*
 * Packs four font style flags into one integer and back; bold with underline gives 2 + 4 = 6.
 */
#include "foundation/controls/TGridFont.h"

int FontStyleToInt(const QFont& AFont) {
    return (AFont.italic() ? 1 : 0) | (AFont.bold() ? 2 : 0) | (AFont.underline() ? 4 : 0) |
           (AFont.strikeOut() ? 8 : 0);
}

void IntToFontStyle(int AValue, QFont& AFont) {
    AFont.setItalic(AValue & 1);
    AFont.setBold(AValue & 2);
    AFont.setUnderline(AValue & 4);
    AFont.setStrikeOut(AValue & 8);
}

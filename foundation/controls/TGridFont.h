#pragma once
// The font of a grid column or title as the layout file keeps it: the face and size,
// the colour the text is drawn in, and the character-set number (kept for the file;
// text drawing does not depend on it).

#include <QColor>
#include <QFont>

struct TGridFont {
    QFont Font;
    QColor Color = Qt::black;
    int Charset = 1;

    bool operator==(const TGridFont& o) const {
        return Font == o.Font && Color == o.Color && Charset == o.Charset;
    }
};

// Stored form of a font style: italic 1, bold 2, underline 4, strike-out 8.
int FontStyleToInt(const QFont& AFont);
void IntToFontStyle(int AValue, QFont& AFont);

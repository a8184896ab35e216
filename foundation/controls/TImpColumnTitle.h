#pragma once
// The title of one line-grid column: caption, alignment, colour and font; each follows
// the grid (or the column, for the font) until it is assigned.

#include "foundation/controls/ImpGridTypes.h"
#include "foundation/controls/TGridFont.h"

#include <QString>

class TImpColumn;

class TImpColumnTitle {
public:
    explicit TImpColumnTitle(TImpColumn* AColumn) : FColumn(AColumn) {}

    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    QString Caption() const;
    void SetCaption(const QString& Value);
    QColor Color() const;
    void SetColor(const QColor& Value);
    TGridFont Font() const;
    void SetFont(const TGridFont& Value);

    TAlignment DefaultAlignment() const { return taLeftJustify; }
    QColor DefaultColor() const;
    TGridFont DefaultFont() const;
    QString DefaultCaption() const { return QString(); }

    void Assign(const TImpColumnTitle& Source);
    void RestoreDefaults();

private:
    TImpColumn* FColumn;
    QString FCaption;
    TGridFont FFont;
    QColor FColor;
    TAlignment FAlignment = taLeftJustify;
};

/*
 * The title stores its values itself, but whether each one counts is recorded in the owning
 * column's AssignedValues under the cvTitle flags. Getters test that flag and fall back to a
 * default; setters store and then set it. The title therefore needs its column for nearly every
 * call and must not outlive it.
 */
#include "foundation/controls/TImpColumnTitle.h"

#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QApplication>
#include <QPalette>

using V = TImpColumnValue;

TAlignment TImpColumnTitle::Alignment() const {
    return FColumn->AssignedValues().contains(V::cvTitleAlignment) ? FAlignment : DefaultAlignment();
}

void TImpColumnTitle::SetAlignment(TAlignment Value) {
    // Equal values are skipped only when already assigned, so a first assignment of the default
    // still sets the flag.
    if (FColumn->AssignedValues().contains(V::cvTitleAlignment) && Value == FAlignment) return;
    FAlignment = Value;
    FColumn->IncludeValue(V::cvTitleAlignment);
}

QString TImpColumnTitle::Caption() const {
    return FColumn->AssignedValues().contains(V::cvTitleCaption) ? FCaption : DefaultCaption();
}

void TImpColumnTitle::SetCaption(const QString& Value) {
    if (FColumn->AssignedValues().contains(V::cvTitleCaption) && Value == FCaption) return;
    FCaption = Value;
    FColumn->IncludeValue(V::cvTitleCaption);
}

QColor TImpColumnTitle::Color() const {
    return FColumn->AssignedValues().contains(V::cvTitleColor) ? FColor : DefaultColor();
}

void TImpColumnTitle::SetColor(const QColor& Value) {
    if (FColumn->AssignedValues().contains(V::cvTitleColor) && Value == FColor) return;
    FColor = Value;
    FColumn->IncludeValue(V::cvTitleColor);
}

TGridFont TImpColumnTitle::Font() const {
    return FColumn->AssignedValues().contains(V::cvTitleFont) ? FFont : DefaultFont();
}

void TImpColumnTitle::SetFont(const TGridFont& Value) {
    FFont = Value;
    FColumn->IncludeValue(V::cvTitleFont);
}

QColor TImpColumnTitle::DefaultColor() const {
    if (auto* g = FColumn->Grid()) return g->FixedColor();
    return QApplication::palette().color(QPalette::Button);
}

// Takes the column's effective font, so an unassigned title follows a font set on the column, and
// the grid's font when the column has none.
TGridFont TImpColumnTitle::DefaultFont() const { return FColumn->Font(); }

void TImpColumnTitle::Assign(const TImpColumnTitle& Source) {
    // Copies only what the source has assigned and resets nothing here; TImpColumn::Assign calls
    // RestoreDefaults first, so no earlier title values remain.
    const auto src = Source.FColumn->AssignedValues();
    if (src.contains(V::cvTitleAlignment)) SetAlignment(Source.Alignment());
    if (src.contains(V::cvTitleColor)) SetColor(Source.Color());
    if (src.contains(V::cvTitleCaption)) SetCaption(Source.Caption());
    if (src.contains(V::cvTitleFont)) SetFont(Source.Font());
}

void TImpColumnTitle::RestoreDefaults() {
    // Removes only the title's flags; the column's own assigned values share the set and must
    // stay.
    for (auto v : {V::cvTitleAlignment, V::cvTitleColor, V::cvTitleCaption, V::cvTitleFont})
        FColumn->ExcludeValue(v);
    FCaption.clear();
    FFont = DefaultFont();
}

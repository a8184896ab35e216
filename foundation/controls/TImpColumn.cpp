/*
 * Each overridable property pairs a stored field with a flag in FAssignedValues: the getter
 * returns the field if the flag is set and otherwise asks the grid for its current default.
 * Setters store the value and set the flag; RestoreDefaults clears the flags, so the column
 * follows the grid again. The title keeps its own flags in the same set, through IncludeValue and
 * ExcludeValue.
 */
#include "foundation/controls/TImpColumn.h"

#include "foundation/controls/TImpGridColumns.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QApplication>
#include <QPalette>

TImpColumn::TImpColumn(TImpGridColumns* ACollection) : FCollection(ACollection) {
    FFont = DefaultFont();
    // A virtual call from a constructor runs this class's CreateTitle, not an override in a
    // derived class.
    FTitle = CreateTitle();
}

std::unique_ptr<TImpColumnTitle> TImpColumn::CreateTitle() {
    return std::make_unique<TImpColumnTitle>(this);
}

TImpStringgrid* TImpColumn::Grid() const { return FCollection ? FCollection->Grid() : nullptr; }

int TImpColumn::Index() const { return FCollection ? FCollection->IndexOf(this) : -1; }

TAlignment TImpColumn::Alignment() const {
    return FAssignedValues.contains(TImpColumnValue::cvAlignment) ? FAlignment : DefaultAlignment();
}

void TImpColumn::SetAlignment(TAlignment Value) {
    // The early return needs the flag as well: assigning a value equal to the default must still
    // pin it against later changes of the grid.
    if (FAssignedValues.contains(TImpColumnValue::cvAlignment) && Value == FAlignment) return;
    FAlignment = Value;
    FAssignedValues.include(TImpColumnValue::cvAlignment);
}

QColor TImpColumn::Color() const {
    return FAssignedValues.contains(TImpColumnValue::cvColor) ? FColor : DefaultColor();
}

void TImpColumn::SetColor(const QColor& Value) {
    if (FAssignedValues.contains(TImpColumnValue::cvColor) && Value == FColor) return;
    FColor = Value;
    FAssignedValues.include(TImpColumnValue::cvColor);
}

TGridFont TImpColumn::Font() const {
    return FAssignedValues.contains(TImpColumnValue::cvFont) ? FFont : DefaultFont();
}

void TImpColumn::SetFont(const TGridFont& Value) {
    FFont = Value;
    FAssignedValues.include(TImpColumnValue::cvFont);
}

bool TImpColumn::ReadOnly() const {
    // Masking is tested before the assigned value, so SetReadOnly(false) cannot open a masked
    // column.
    if (FMasked) return true;
    return FAssignedValues.contains(TImpColumnValue::cvReadOnly) ? FReadonly : DefaultReadOnly();
}

void TImpColumn::SetReadOnly(bool Value) {
    if (FAssignedValues.contains(TImpColumnValue::cvReadOnly) && Value == FReadonly) return;
    FReadonly = Value;
    FAssignedValues.include(TImpColumnValue::cvReadOnly);
}

int TImpColumn::Width() const {
    return FAssignedValues.contains(TImpColumnValue::cvWidth) ? FWidth : DefaultWidth();
}

void TImpColumn::SetWidth(int Value) {
    // Unlike the other setters, this leaves an unassigned column unassigned when given the
    // default: with a default of 64, setting 64 keeps it following the grid, while 80 pins it.
    // Once pinned, 64 is stored like any other width.
    if (FAssignedValues.contains(TImpColumnValue::cvWidth) || Value != DefaultWidth()) {
        FWidth = Value;
        FAssignedValues.include(TImpColumnValue::cvWidth);
    }
}

QChar TImpColumn::PasswordChar() const { return FMasked ? QChar('*') : FPasswordChar; }

QColor TImpColumn::DefaultColor() const {
    if (auto* g = Grid()) return g->Color();
    return QApplication::palette().color(QPalette::Base);
}

TGridFont TImpColumn::DefaultFont() const {
    if (auto* g = Grid()) return g->GridFont();
    return TGridFont{QApplication::font(), Qt::black, 1};
}

int TImpColumn::DefaultWidth() const {
    if (auto* g = Grid()) return g->DefaultColWidth();
    return 64;
}

void TImpColumn::Assign(const TImpColumn& Source) {
    // Clears this column before Source is read, so Source must be a different column. Only values
    // assigned in Source are copied; the rest go on following this column's own grid. Field name,
    // number format and masking are left as they were.
    RestoreDefaults();
    const auto src = Source.AssignedValues();
    if (src.contains(TImpColumnValue::cvColor)) SetColor(Source.Color());
    if (src.contains(TImpColumnValue::cvWidth)) SetWidth(Source.Width());
    if (src.contains(TImpColumnValue::cvFont)) SetFont(Source.Font());
    if (src.contains(TImpColumnValue::cvAlignment)) SetAlignment(Source.Alignment());
    if (src.contains(TImpColumnValue::cvReadOnly)) SetReadOnly(Source.ReadOnly());
    FTitle->Assign(*Source.Title());
    FDropDownRows = Source.FDropDownRows;
    FButtonStyle = Source.FButtonStyle;
    FPickList = Source.FPickList;
    FPasswordChar = Source.FPasswordChar;
}

void TImpColumn::RestoreDefaults() {
    FTitle->RestoreDefaults();
    FAssignedValues.clear();
    FFont = DefaultFont();
    FPickList.clear();
    FButtonStyle = TImpColumnButtonStyle::cbsNone;
}

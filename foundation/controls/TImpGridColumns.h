/*
 * Holds the columns by unique pointer, so a TImpColumn pointer stays valid while others are added
 * or deleted, though its index may shift.
 */
#pragma once
// The column collection of a line grid: one TImpColumn per grid column, index for index.

#include "foundation/controls/TImpColumn.h"

#include <memory>
#include <vector>

class TImpStringgrid;

class TImpGridColumns {
public:
    explicit TImpGridColumns(TImpStringgrid* AGrid) : FGrid(AGrid) {}

    TImpColumn* Add();
    void Delete(int Index);
    int Count() const { return static_cast<int>(FItems.size()); }
    // at() throws std::out_of_range for a bad index, including a negative one, which the cast
    // turns into a huge number.
    TImpColumn* operator[](int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    TImpColumn* Items(int Index) const { return (*this)[Index]; }
    int IndexOf(const TImpColumn* AColumn) const;
    TImpStringgrid* Grid() const { return FGrid; }

    void RestoreDefaults();
    TImpGridColumnsState State() const;
    void SetState(TImpGridColumnsState Value);

private:
    TImpStringgrid* FGrid;
    std::vector<std::unique_ptr<TImpColumn>> FItems;
};

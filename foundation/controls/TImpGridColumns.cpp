/*
 * Owns the columns and derives the collection's state from whether there are any: setting
 * csDefault deletes them all, and adding one makes it csCustomized.
 */
#include "foundation/controls/TImpGridColumns.h"

TImpColumn* TImpGridColumns::Add() {
    FItems.push_back(std::make_unique<TImpColumn>(this));
    return FItems.back().get();
}

// Index is not checked and must be from 0 to Count() - 1; pointers to the deleted column become
// invalid.
void TImpGridColumns::Delete(int Index) { FItems.erase(FItems.begin() + Index); }

int TImpGridColumns::IndexOf(const TImpColumn* AColumn) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].get() == AColumn) return i;
    return -1;
}

void TImpGridColumns::RestoreDefaults() {
    for (auto& c : FItems) c->RestoreDefaults();
}

TImpGridColumnsState TImpGridColumns::State() const {
    return FItems.empty() ? TImpGridColumnsState::csDefault : TImpGridColumnsState::csCustomized;
}

void TImpGridColumns::SetState(TImpGridColumnsState Value) {
    if (Value == TImpGridColumnsState::csDefault) FItems.clear();
}

#pragma once
// A string-keyed table of integers: form class name -> right value (RightHash). A missing
// key answers -1.

#include "foundation/common/TCustomHashMap.h"

class TStringHash : public TCustomHashMap<int> {
public:
    using TCustomHashMap::TCustomHashMap;

    // A repeated key gets the new value.
    void Add(const QString& Key, int Value) {
        if (auto* item = Find(Key)) {
            item->Value = Value;
            return;
        }
        Insert(Key, Value);
    }
    int ValueOf(const QString& Key) const {
        const auto* item = Find(Key);
        return item ? item->Value : -1;
    }
    void Remove(const QString& Key) { RemoveItem(Key); }
};

#pragma once
// A string-keyed map that owns its objects: an object that is replaced, removed or cleared
// is freed. The data module keeps the bill-of-materials lists, the category trees and the
// unit lists in such maps.

#include "foundation/common/TCustomHashMap.h"

#include <memory>
#include <vector>

template <class T>
class TObjHashMap : public TCustomHashMap<std::unique_ptr<T>> {
    using Base = TCustomHashMap<std::unique_ptr<T>>;

public:
    using Base::Base;

    // Stores the object under the key: a present key's old object is freed, unless it is the
    // very object passed again; a new key goes to the head of its bucket.
    void Put(const QString& Key, std::unique_ptr<T> Value) {
        if (auto* item = this->Find(Key)) {
            if (item->Value.get() == Value.get()) {
                (void)Value.release();  // already owned by the map
                return;
            }
            this->Release(item->Value);
            item->Value = std::move(Value);
            return;
        }
        this->Insert(Key, std::move(Value));
    }

    // The object, or nullptr when the key is missing.
    T* Get(const QString& Key) const {
        const auto* item = this->Find(Key);
        return item ? item->Value.get() : nullptr;
    }

    // The object, or `Default` when the key is missing or holds no object.
    T* GetOrDefault(const QString& Key, T* Default) const {
        T* value = Get(Key);
        return value ? value : Default;
    }

    // Unlinks the entry and frees its object; nothing when the key is missing.
    void Remove(const QString& Key) { this->RemoveItem(Key); }

    // The objects (still owned by the map) in the order of KeySet.
    std::vector<T*> Values() const {
        std::vector<T*> values;
        values.reserve(static_cast<std::size_t>(this->Size()));
        this->ForEach([&values](const auto& item) { values.push_back(item.Value.get()); });
        return values;
    }
};

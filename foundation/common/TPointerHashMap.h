#pragma once
// A string-keyed map of records. NotifyDelete sees every record just before the map lets go
// of it (replaced, removed or cleared); the map frees the record afterwards.

#include "foundation/common/TObjHashMap.h"

template <class T>
class TPointerHashMap : public TObjHashMap<T> {
public:
    using TObjHashMap<T>::TObjHashMap;

protected:
    // Does nothing here. A subclass that overrides it clears the map in its own destructor,
    // so that the records still present at the end pass through its override too.
    virtual void NotifyDelete(T& /*Record*/) {}

private:
    void Release(std::unique_ptr<T>& Value) override {
        if (Value) NotifyDelete(*Value);
    }
};

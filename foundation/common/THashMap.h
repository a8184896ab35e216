#pragma once
// A string-keyed map of variant values (forms keep rights and small code tables in it).
// Values are copied in and out.

#include "foundation/common/TCustomHashMap.h"

#include <QVariant>
#include <QVariantList>

class THashMap : public TCustomHashMap<QVariant> {
public:
    using TCustomHashMap::TCustomHashMap;

    // Set by every Put (also one that stores an equal value), cleared by SaveToFile.
    bool FDirty = false;

    void Put(const QString& Key, const QVariant& Value);
    // The value, or an empty variant when the key is missing.
    QVariant Get(const QString& Key) const;
    void Remove(const QString& Key) { RemoveItem(Key); }
    // Copies of the values in the order of KeySet.
    QVariantList Values() const;

    // One line "key=value" per entry in the enumeration order, replacing the file.
    void SaveToFile(const QString& FileName);
    // Puts every line's name and its text after the first "=" (as text); a missing file
    // changes nothing.
    void LoadFromFile(const QString& FileName);
};

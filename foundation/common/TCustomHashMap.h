#pragma once
// The design shared by THashMap, TObjHashMap and TPointerHashMap: a fixed number of buckets
// (the map never grows or rehashes), chains with the newest entry at the head, enumeration
// from bucket 0 to n-1 and along each chain. Operators see this order in category searches,
// so it is part of the behaviour.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <vector>

template <class TValue>
class TCustomHashMap {
public:
    // Size buckets; at least one.
    explicit TCustomHashMap(int Size) : Buckets(static_cast<std::size_t>(Size > 0 ? Size : 1)) {}
    virtual ~TCustomHashMap() { ClearItems(); }
    TCustomHashMap(const TCustomHashMap&) = delete;
    TCustomHashMap& operator=(const TCustomHashMap&) = delete;

    // h := (h rotated left by 2 bits) xor c over the UTF-16 code units of the key.
    virtual quint32 HashOf(const QString& Key) const {
        quint32 h = 0;
        for (const QChar c : Key) h = ((h << 2) | (h >> 30)) ^ c.unicode();
        return h;
    }

    // Keys are compared exactly (binary, case-sensitive).
    bool ContainsKey(const QString& Key) const { return Find(Key) != nullptr; }

    // Every key in the enumeration order.
    QStringList KeySet() const {
        QStringList keys;
        keys.reserve(FCount);
        ForEach([&keys](const THashItem& item) { keys << item.Key; });
        return keys;
    }

    int Size() const { return FCount; }
    bool IsEmpty() const { return FCount == 0; }
    int BucketCount() const { return static_cast<int>(Buckets.size()); }

    // Removes every entry and leaves every bucket empty.
    void Clear() { ClearItems(); }

protected:
    struct THashItem {
        std::unique_ptr<THashItem> Next;
        QString Key;
        TValue Value;
    };

    // Called with the value of an entry that is about to be replaced, removed or cleared.
    virtual void Release(TValue& /*Value*/) {}

    std::unique_ptr<THashItem>& Bucket(const QString& Key) {
        return Buckets[HashOf(Key) % static_cast<quint32>(Buckets.size())];
    }

    THashItem* Find(const QString& Key) const {
        const auto& head = Buckets[HashOf(Key) % static_cast<quint32>(Buckets.size())];
        for (THashItem* item = head.get(); item; item = item->Next.get())
            if (item->Key == Key) return item;
        return nullptr;
    }

    // A new entry at the head of its bucket; the caller has made sure the key is not present.
    void Insert(const QString& Key, TValue Value) {
        auto& head = Bucket(Key);
        auto item = std::make_unique<THashItem>(THashItem{std::move(head), Key, std::move(Value)});
        head = std::move(item);
        ++FCount;
    }

    void RemoveItem(const QString& Key) {
        for (std::unique_ptr<THashItem>* link = &Bucket(Key); *link; link = &(*link)->Next) {
            if ((*link)->Key != Key) continue;
            std::unique_ptr<THashItem> item = std::move(*link);
            *link = std::move(item->Next);
            Release(item->Value);
            --FCount;
            return;
        }
    }

    template <class Visit>
    void ForEach(Visit visit) const {
        for (const auto& head : Buckets)
            for (const THashItem* item = head.get(); item; item = item->Next.get()) visit(*item);
    }

private:
    void ClearItems() {
        // Unlinked one at a time: a long chain must not be freed recursively.
        for (auto& head : Buckets) {
            while (head) {
                std::unique_ptr<THashItem> item = std::move(head);
                head = std::move(item->Next);
                Release(item->Value);
            }
        }
        FCount = 0;
    }

    std::vector<std::unique_ptr<THashItem>> Buckets;
    int FCount = 0;
};

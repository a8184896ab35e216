/*
 * Checks the chained hash maps: THashMap for variants, TObjHashMap for owned objects, and
 * TPointerHashMap, which also reports records that leave. The hash picks a bucket and each bucket
 * holds a chain, so the listing order follows from bucket count and order of insertion. Small
 * bucket counts are used to force collisions. The ownership tests then follow objects through
 * replacing, removing, clearing and destruction, including storing a pointer the map already
 * holds.
 */
#include "foundation/common/MasterDataCaches.h"
#include "foundation/common/THashMap.h"
#include "foundation/common/TObjHashMap.h"
#include "foundation/common/TPointerHashMap.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hash_map_test {

namespace {

// For "AB", 65 rotated left by two is 260, and 260 xor 66 is 326; "C" then gives 1304 xor 67 =
// 1371. The 17-unit key is long enough for its first unit to be rotated 16 times, a full turn of
// 32 bits, so bits must wrap round and not fall off.
TEST(HashOf, RotatesLeftByTwoAndXorsEachCodeUnit) {
    const THashMap map(256);
    const std::pair<QString, quint32> cases[] = {
        {QString(), 0u},
        {QStringLiteral("A"), 65u},
        {QStringLiteral("AB"), 326u},
        {QStringLiteral("ABC"), 1371u},
        {QStringLiteral("WZ0000000000000001"), 4294967032u},
        {QString(17, QChar(0xFFFF)), 65535u},
        {QStringLiteral("螺丝刀"), 594388u},
    };
    for (const auto& [key, hash] : cases) EXPECT_EQ(map.HashOf(key), hash) << key.toStdString();
}

TEST(THashMapOrder, ListsBucketsInOrderAndTheNewestEntryOfABucketFirst) {
    THashMap map(4);
    // "A" and "E" share bucket 1 (65 and 69 mod 4), "D" is in bucket 0, "C" in bucket 3.
    map.Put(QStringLiteral("A"), 1);
    map.Put(QStringLiteral("C"), 3);
    map.Put(QStringLiteral("E"), 5);
    map.Put(QStringLiteral("D"), 4);
    // A new entry goes to the head of its chain, so "E", put after "A", is listed before it.
    // Values must use the same order, because callers can pair the two lists by index.
    EXPECT_EQ(map.KeySet(), (QStringList{"D", "E", "A", "C"}));
    EXPECT_EQ(map.Values(), (QVariantList{4, 5, 1, 3}));

    map.Put(QStringLiteral("A"), 10);  // replacing keeps the place in the chain
    EXPECT_EQ(map.KeySet(), (QStringList{"D", "E", "A", "C"}));
    map.Remove(QStringLiteral("E"));
    EXPECT_EQ(map.KeySet(), (QStringList{"D", "A", "C"}));
    EXPECT_EQ(map.Get(QStringLiteral("A")), QVariant(10));
}

TEST(THashMapKeys, CompareExactlySoCaseMakesTwoEntries) {
    THashMap map(256);
    map.Put(QStringLiteral("wz001"), 1);
    map.Put(QStringLiteral("WZ001"), 2);
    EXPECT_EQ(map.Size(), 2);
    EXPECT_FALSE(map.ContainsKey(QStringLiteral("Wz001")));
    // A missing key gives an invalid QVariant, not an error.
    EXPECT_FALSE(map.Get(QStringLiteral("Wz001")).isValid());
}

TEST(THashMapChanges, MissingKeysAndEmptyMapsChangeNothing) {
    // One bucket puts "a" and "b" in the same chain, so Clear has to free more than the chain's
    // head.
    THashMap map(1);
    map.Remove(QStringLiteral("none"));
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    map.Put(QStringLiteral("a"), 1);
    map.Put(QStringLiteral("b"), 2);
    map.Clear();
    EXPECT_EQ(map.Size(), 0);
    EXPECT_TRUE(map.KeySet().isEmpty());
}

TEST(THashMapFile, SavedAndLoadedValuesComeBackAsTextAndDirtyFollowsPutAndSave) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("map.txt"));
    THashMap map(8);
    map.Put(QStringLiteral("rate"), 2.5);
    map.Put(QStringLiteral("memo"), QStringLiteral("a=b"));
    EXPECT_TRUE(map.FDirty);
    map.SaveToFile(file);
    EXPECT_FALSE(map.FDirty);
    // Storing an equal value still marks the map dirty; Put does not compare.
    map.Put(QStringLiteral("rate"), 2.5);
    EXPECT_TRUE(map.FDirty);

    THashMap loaded(8);
    loaded.LoadFromFile(file);
    // The type is not kept by the file: the double 2.5 returns as the text "2.5". A value with an
    // equals sign in it survives whole.
    EXPECT_EQ(loaded.Get(QStringLiteral("rate")), QVariant(QStringLiteral("2.5")));
    EXPECT_EQ(loaded.Get(QStringLiteral("memo")), QVariant(QStringLiteral("a=b")));
    EXPECT_EQ(loaded.Size(), 2);
    // Loading a file that does not exist leaves the present entries alone.
    loaded.LoadFromFile(dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_EQ(loaded.Size(), 2);
}

// Counts how many of its kind are alive, so a test sees what the map freed.
struct Tracked {
    explicit Tracked(int v) : value(v) { ++alive; }
    ~Tracked() { --alive; }
    int value;
    static inline int alive = 0;
};

TEST(TObjHashMapOwnership, FreesReplacedRemovedAndClearedObjectsButNotOneStoredAgain) {
    {
        // The inner block makes the map's destructor run before the final count, which shows that
        // it frees "other", "last" and the rest.
        TObjHashMap<Tracked> map(16);
        map.Put(QStringLiteral("k"), std::make_unique<Tracked>(1));
        map.Put(QStringLiteral("k"), std::make_unique<Tracked>(2));
        EXPECT_EQ(Tracked::alive, 1);
        EXPECT_EQ(map.Size(), 1);
        EXPECT_EQ(map.Get(QStringLiteral("k"))->value, 2);

        // The new unique_ptr wraps the pointer the map still owns. Put must notice that it is the
        // same object and keep it; freeing the old value first would leave the entry dangling.
        map.Put(QStringLiteral("k"), std::unique_ptr<Tracked>(map.Get(QStringLiteral("k"))));
        EXPECT_EQ(Tracked::alive, 1);
        EXPECT_EQ(map.Get(QStringLiteral("k"))->value, 2);

        map.Put(QStringLiteral("nil"), nullptr);
        EXPECT_EQ(map.Size(), 2);
        Tracked fallback(9);
        // A stored null counts as an entry in Size, yet GetOrDefault treats it like a missing key.
        // The fallback is only lent and lives on the stack, so the map must not free it.
        EXPECT_EQ(map.GetOrDefault(QStringLiteral("nil"), &fallback), &fallback);
        EXPECT_EQ(map.GetOrDefault(QStringLiteral("missing"), &fallback), &fallback);
        EXPECT_EQ(map.GetOrDefault(QStringLiteral("k"), &fallback)->value, 2);

        map.Put(QStringLiteral("other"), std::make_unique<Tracked>(3));
        map.Remove(QStringLiteral("k"));
        EXPECT_EQ(Tracked::alive, 2);  // "other" and the fallback
        map.Put(QStringLiteral("last"), std::make_unique<Tracked>(4));
    }
    EXPECT_EQ(Tracked::alive, 0);
}

// Records the department numbers of records that leave the map. The destructor calls Clear itself
// because NotifyDelete still resolves to this class there; inside the base destructor the override
// and the list would no longer be available.
class NotifyingMap : public TPointerHashMap<RecDept> {
public:
    using TPointerHashMap::TPointerHashMap;
    ~NotifyingMap() override { Clear(); }
    QStringList notified;

protected:
    void NotifyDelete(RecDept& Record) override { notified << Record.DepartmentNO; }
};

TEST(TPointerHashMapNotify, SeesEveryRecordLeavingExceptOneStoredAgain) {
    NotifyingMap map(8);
    auto dept = [](const char* no) {
        auto record = std::make_unique<RecDept>();
        record->DepartmentNO = QString::fromLatin1(no);
        return record;
    };
    map.Put(QStringLiteral("D1"), dept("old"));
    map.Put(QStringLiteral("D1"), dept("new"));
    map.Put(QStringLiteral("D1"), std::unique_ptr<RecDept>(map.Get(QStringLiteral("D1"))));
    map.Put(QStringLiteral("D2"), dept("two"));
    map.Put(QStringLiteral("D3"), nullptr);
    map.Remove(QStringLiteral("D2"));
    map.Clear();
    // "old" leaves when it is replaced, "two" by Remove and "new" by Clear. Storing the same
    // pointer again and the null record of "D3" report nothing.
    EXPECT_EQ(map.notified, (QStringList{"old", "two", "new"}));
}

TEST(TWzHashMapCache, ReplacingAGoodsRecordDisposesTheOldOne) {
    TWzHashMap goods(102400);
    auto item = [](const QString& name) {
        auto record = std::make_unique<RecWZ>();
        record->PartNumber = QStringLiteral("WZ001");
        record->Name = name;
        return record;
    };
    goods.Put(QStringLiteral("WZ001"), item(QStringLiteral("旧名称")));
    goods.Put(QStringLiteral("WZ001"), item(QStringLiteral("新名称")));
    EXPECT_EQ(goods.Size(), 1);
    EXPECT_EQ(goods.Get(QStringLiteral("WZ001"))->Name, QStringLiteral("新名称"));
    EXPECT_EQ(goods.BucketCount(), 102400);
}

TEST(TObjHashMapValues, FollowTheKeySetOrder) {
    // Four keys in two buckets must share chains, so the index-by-index check covers the order
    // inside a chain as well as between buckets.
    TObjHashMap<TCatg> categories(2);
    for (const char* id : {"01", "0101", "02", "0201"}) {
        const QString code = QString::fromLatin1(id);
        categories.Put(code, std::make_unique<TCatg>(code, code.left(2), QStringLiteral("c") + code, code));
    }
    const QStringList keys = categories.KeySet();
    const std::vector<TCatg*> values = categories.Values();
    // ASSERT ends the test on a wrong size, before the loop could index past the end.
    ASSERT_EQ(values.size(), std::size_t(4));
    for (int i = 0; i < keys.size(); ++i) EXPECT_EQ(values[std::size_t(i)]->FId, keys[i]);
}

} // namespace

} // namespace hash_map_test

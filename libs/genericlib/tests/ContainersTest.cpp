/*
 * Exercises the growable array, the 64-bit object ids hashed from names, and the sorted maps keyed
 * by them. The maps depend on the ids' order: LowerBound, Find and InsertOrAssign give right
 * answers only while entries stay sorted by unsigned key, high word first. The array tests pin
 * capacities as well as contents, because growth, Assign and Resize choose their block size
 * differently. Allocation failure is provoked through a counter in the global allocator
 * statistics, which the next allocation uses up.
 */
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"

#include <gtest/gtest.h>

#include <string>

using ZUN::CGrowableArray;
using ZUN::CObjectId;

TEST(GrowableArray, GrowthIsMax16OrDouble)
{
    CGrowableArray<int> a;
    EXPECT_EQ(a.Capacity(), 0u);
    a.PushBack(1);
    EXPECT_EQ(a.Capacity(), 16u);
    for (int i = 2; i <= 16; ++i) a.PushBack(i);
    EXPECT_EQ(a.Capacity(), 16u);
    a.PushBack(17);
    EXPECT_EQ(a.Capacity(), 32u);

    // Assign sizes the block to the source's count, 40, not to its capacity. The next push then
    // doubles from there, giving 80.
    CGrowableArray<int> src;
    for (int i = 0; i < 40; ++i) src.PushBack(i);
    CGrowableArray<int> b;
    b.Assign(src);
    EXPECT_EQ(b.Count(), 40u);
    EXPECT_EQ(b.Capacity(), 40u);
    b.PushBack(40);
    EXPECT_EQ(b.Capacity(), 80u);
    EXPECT_EQ(b[39], 39);
}

TEST(GrowableArray, SelfAssignAndInsertKeepOrder)
{
    CGrowableArray<std::string> a{"a", "c"};
    a.Assign(a);
    ASSERT_EQ(a.Count(), 2u);
    a.InsertAt(1, "b");
    a.InsertAt(0, "start");
    // An index equal to Count() is valid and appends.
    a.InsertAt(a.Count(), "end");
    ASSERT_EQ(a.Count(), 5u);
    EXPECT_EQ(a[0], "start");
    EXPECT_EQ(a[2], "b");
    EXPECT_EQ(a[4], "end");
    a.RemoveAt(0);
    EXPECT_EQ(a[0], "a");
    // Inserting one of the array's own elements while it grows keeps the value intact.
    CGrowableArray<std::string> g;
    // Sixteen elements fill the first block, so the next push must reallocate while its argument
    // still refers to an element of the old block. The value has to be copied before that block
    // goes away; g[3] is the string of 'd'.
    for (int i = 0; i < 16; ++i) g.PushBack(std::string(40, char('a' + i)));
    g.PushBack(g[3]);
    EXPECT_EQ(g[16], std::string(40, 'd'));
}

TEST(GrowableArray, ResizeGivesExactCapacityAndDestroys)
{
    CGrowableArray<std::string> a;
    for (int i = 0; i < 5; ++i) a.PushBack(std::to_string(i));
    EXPECT_EQ(a.Capacity(), 16u);
    // Resize allocates just what is asked, 20, where a push would have doubled 16 to 32. The added
    // elements are default-constructed.
    ASSERT_TRUE(a.Resize(20));
    EXPECT_EQ(a.Capacity(), 20u);
    EXPECT_EQ(a[4], "4");
    EXPECT_TRUE(a[19].empty());
    ASSERT_TRUE(a.Resize(3));
    EXPECT_EQ(a.Count(), 3u);
    EXPECT_EQ(a.Capacity(), 20u);
    // Clear drops the elements but keeps the block for reuse; Destroy gives the block back too.
    a.Clear();
    EXPECT_EQ(a.Capacity(), 20u);
    a.Destroy();
    EXPECT_EQ(a.Capacity(), 0u);
    EXPECT_EQ(a.Data(), nullptr);
}

TEST(GrowableArray, FailedGrowthIsReportedAndKeepsTheArray)
{
    CGrowableArray<int> a;
    for (int i = 0; i < 16; ++i) a.PushBack(i);
    // The array is full at 16, so this push has to allocate and meets the armed failure. It
    // reports null and leaves count and contents as they were.
    ZUN::GetAllocatorStats().failNext = 1;
    EXPECT_EQ(a.PushBack(16), nullptr);
    EXPECT_EQ(a.Count(), 16u);
    EXPECT_EQ(a[15], 15);
    // The comma operator arms the failure just before Reserve runs within the same expression.
    EXPECT_FALSE((ZUN::GetAllocatorStats().failNext = 1, a.Reserve(100)));
    EXPECT_EQ(a.Capacity(), 16u);
    EXPECT_NE(a.PushBack(16), nullptr);
}

TEST(ObjectId, EmptyIdForNullEmptyAndDefault)
{
    const CObjectId fromNull(static_cast<const char*>(nullptr)), fromEmpty(""), byDefault;
    for (const CObjectId* id : {&fromNull, &fromEmpty, &byDefault}) {
        EXPECT_EQ(id->Get64(), 0x33FF64F132C2B49Dull);
        EXPECT_EQ(id->Low(), 0x32C2B49Du);
        EXPECT_EQ(id->High(), 0x33FF64F1u);
    }
    EXPECT_EQ(HashName64(nullptr), 0x33FF64F132C2B49Dull);
    EXPECT_EQ(HashName64(""), 0x33FF64F132C2B49Dull);
    // The 32-bit hash folds the id by XOR of its low and high words.
    EXPECT_EQ(byDefault.Hash32(), 0x32C2B49Du ^ 0x33FF64F1u);
    EXPECT_EQ(sizeof(CObjectId), 16u) << "an id takes a 16-byte slot in arrays";
}

TEST(ObjectId, NamesHashWithTheEngineHash)
{
    CObjectId id("Race.Settings");
    EXPECT_EQ(id.Get64(), ZUN::Hash64("Race.Settings"));
    EXPECT_TRUE(id.EqualsName("Race.Settings"));
    EXPECT_FALSE(id.EqualsName("race.settings"));
    EXPECT_TRUE(CObjectId().EqualsName(""));
    CObjectId other;
    other.SetFromName("Race.Settings");
    EXPECT_TRUE(other.IsEqual(id));
    EXPECT_FALSE(other.IsDifferent(id));
}

TEST(ObjectId, OrderIsHighWordFirstAndUnsigned)
{
    struct Case { uint64_t a, b; bool less; };
    // The first pair has the larger low word but the smaller high word, 1 against 2, so it is
    // less. Pairs two to four would come out the other way if a word were compared as signed. The
    // equal pair shows that the order is strict.
    const Case cases[] = {
        {(1ull << 32) | 0xFFFFFFFFu, 2ull << 32, true},
        {0x80000000ull << 32, 0x7FFFFFFFull << 32, false},
        {0x7FFFFFFFull << 32, 0x80000000ull << 32, true},
        {(5ull << 32) | 1u, (5ull << 32) | 0x80000000u, true},
        {(5ull << 32) | 7u, (5ull << 32) | 7u, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CObjectId::IsLess(CObjectId::FromHash(c.a), CObjectId::FromHash(c.b)), c.less)
            << std::hex << c.a << " < " << c.b;
    }
}

TEST(SortedIdMap, LowerBoundEdges)
{
    SortedIdMap<int> m;
    EXPECT_EQ(m.LowerBound(CObjectId::FromHash(5)), m.end()) << "empty range";
    // The shift puts 10, 20 and 30 into the high word, which decides the order.
    for (uint64_t k : {10ull, 20ull, 30ull}) m.InsertOrAssign(CObjectId::FromHash(k << 32), int(k));
    EXPECT_EQ(m.LowerBound(CObjectId::FromHash(40ull << 32)), m.end()) << "all keys smaller";
    EXPECT_EQ(m.LowerBound(CObjectId::FromHash(20ull << 32))->value, 20) << "equal key";
    EXPECT_EQ(m.LowerBound(CObjectId::FromHash(15ull << 32))->value, 20);
    EXPECT_EQ(m.LowerBound(CObjectId::FromHash(0))->value, 10);
    EXPECT_EQ(m.Find(CObjectId::FromHash(15ull << 32)), m.end()) << "absent between keys: end, not a neighbour";
    EXPECT_EQ(m.Get(CObjectId::FromHash(15ull << 32)), nullptr);
}

TEST(SortedIdMap, InsertOrAssignKeepsOrderAndUniqueness)
{
    SortedIdMap<const char*> m;
    const char* names[] = {"Race.Settings", "Race.FSM", "Physics.Rumble", "MenuPreload", "TextureLibrarySet"};
    for (const char* n : names) {
        // The result pairs a pointer to the entry with a flag that is true for a new key and false
        // when an existing value was overwritten.
        auto r = m.InsertOrAssign(CObjectId(n), n);
        EXPECT_TRUE(r.second);
        ASSERT_NE(r.first, nullptr);
    }
    auto r = m.InsertOrAssign(CObjectId("Race.FSM"), "replaced");
    EXPECT_FALSE(r.second);
    EXPECT_STREQ(r.first->value, "replaced");
    EXPECT_EQ(m.Count(), 5u);
    // Strictly less between neighbours proves two things at once: the entries are sorted and no
    // key occurs twice.
    for (size_t i = 1; i < m.Count(); ++i) EXPECT_TRUE(m[i - 1].key.IsLess(m[i].key));
    EXPECT_TRUE(m.Erase(CObjectId("MenuPreload")));
    EXPECT_FALSE(m.Erase(CObjectId("MenuPreload")));
    EXPECT_EQ(m.Count(), 4u);
    EXPECT_STREQ(*m.Get(CObjectId("Physics.Rumble")), "Physics.Rumble");
}

TEST(SortedKeyMap, InsertAndGetOrInsert)
{
    SortedKeyMap<int> m;
    EXPECT_TRUE(m.Insert(0x80000000u, 1).second);
    EXPECT_TRUE(m.Insert(5, 2).second);
    auto r = m.Insert(5, 3);
    EXPECT_FALSE(r.second);
    EXPECT_EQ(r.first->value, 3);
    // A missing key is inserted with a zero value, and the returned pointer refers to the map's
    // own slot, so writing 9 through it changes what the next lookup finds.
    int* v = m.GetOrInsert(7);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(*v, 0);
    *v = 9;
    EXPECT_EQ(*m.GetOrInsert(7), 9);
    ASSERT_EQ(m.Count(), 3u);
    EXPECT_EQ(m.begin()[0].key, 5u);
    EXPECT_EQ(m.begin()[2].key, 0x80000000u) << "keys compare unsigned";
}

TEST(ObjectIdArray, FindsTheFirstEqualId)
{
    CGrowableArray<CObjectId> ids{CObjectId("a"), CObjectId("b"), CObjectId("b")};
    EXPECT_EQ(FindObjectIdInArray(ids, CObjectId("b")), 1u);
    // The array's count, here 3, stands for "not found", so callers must compare before indexing.
    EXPECT_EQ(FindObjectIdInArray(ids, CObjectId("z")), 3u);
}

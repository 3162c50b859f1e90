// The game-stats registry and the game observer registry.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "libs/db/progression/GameObserverRegistry.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/StatisticRecords.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

// A statistics object whose type id the test chooses.
struct KeyedStats : dblib::Statistic {
    explicit KeyedStats(uint64_t id) : typeId(id) {}
    // Returns the address of the object's own member, so two instances can carry two ids or share
    // one. The pointer is good only as long as the object lives.
    const uint64_t* GetTypeId() const override { return &typeId; }
    uint64_t typeId;
};

} // namespace

TEST(GameStatsRegistry, FindAndQueriesReachAnObjectOnlyWhileRegistered)
{
    dblib::GameStatsRegistry registry;
    dblib::GlobalStats stats;
    stats.Race.Position = 4;
    struct Container : dblib::Statistic {
        const uint64_t* GetTypeId() const override
        {
            // Static because the method returns a pointer to it: a plain local would be gone once
            // the call returned.
            static const uint64_t s_id = ZUN::Hash64("StatsContainer");
            return &s_id;
        }
    } container;
    // Published with the records' class so that the query reaches their members.
    ASSERT_TRUE(registry.Register("Test_StatsContainer", &container, dblib::GlobalStats::GetMetaClass()));
    // The object has to be reachable in two ways, by type id in this registry and by name in the
    // global one. Unregister has to undo both.
    EXPECT_EQ(registry.Find(ZUN::Hash64("StatsContainer")), &container);
    ASSERT_NE(GetGlobalMetadataRegistry()->Find("Test_StatsContainer"), nullptr);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("Test_StatsContainer")->pObject, &container);

    registry.Unregister(&container, dblib::GlobalStats::GetMetaClass());
    EXPECT_EQ(registry.Find(ZUN::Hash64("StatsContainer")), nullptr);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("Test_StatsContainer"), nullptr);
    MetadataPath path;
    // The first part of the path no longer names a published object, so parsing fails before Race
    // or Position are looked at.
    EXPECT_FALSE(path.ParseRegistered("Test_StatsContainer/Race/Position"));
    // Unregistering again changes nothing.
    registry.Unregister(&container, nullptr);
    EXPECT_EQ(registry.GetCount(), 0u);
}

TEST(GameStatsRegistry, PublishedRecordIsReachedByAQueryPath)
{
    dblib::GameStatsRegistry registry;
    // The registry publishes the object it is given with the class it is given.
    KeyedStats keyed(ZUN::Hash64("RaceOnly"));
    ASSERT_TRUE(registry.Register("Test_Keyed", &keyed, dblib::PilotStats::GetMetaClass()));
    MetadataPath path;
    ASSERT_TRUE(path.ParseRegistered("Test_Keyed/Class_Id"));
    MetadataObjectList found;
    ASSERT_TRUE(path.Evaluate(found));
    ASSERT_EQ(found.GetCount(), 1u);
    uint64_t classId = 0;
    std::memcpy(&classId, found.GetObject(0), sizeof(classId));
    // The value read is the Class_Id member of the object, not what GetTypeId returns. KeyedStats
    // overrides GetTypeId with RaceOnly, yet the member still holds the hash of Statistic.
    EXPECT_EQ(classId, ZUN::Hash64("Statistic"));
    // keyed is declared after the registry and so is destroyed first, and the global registry
    // outlives both. Withdrawing it here leaves neither with a pointer to a dead object.
    registry.Unregister(&keyed, nullptr);
}

TEST(GameStatsRegistry, IdsDifferingInTheLowWordAreOrderedHighWordFirstAndBothFound)
{
    dblib::GameStatsRegistry registry;
    // High words 2, 1, 1, 1 and low words 1, 2, FFFFFFFF, 1 give the order d, b, c, a. The low
    // word of c would be -1 if compared as signed and would put c before d. a and d share a low
    // word, so a search by the low word alone would mix them up.
    KeyedStats a(0x0000000200000001ull), b(0x0000000100000002ull), c(0x00000001FFFFFFFFull), d(0x0000000100000001ull);
    for (KeyedStats* s : {&a, &b, &c, &d}) ASSERT_NE(registry.GetOrAdd(s->typeId), nullptr);
    // The slot is asked for again instead of being kept from the loop above, where further ids
    // were still being inserted. The count of 4 afterwards shows that this second round found the
    // entries and added none.
    for (KeyedStats* s : {&a, &b, &c, &d}) *registry.GetOrAdd(s->typeId) = s;
    ASSERT_EQ(registry.GetCount(), 4u);
    const uint64_t order[] = {d.typeId, b.typeId, c.typeId, a.typeId};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(registry.GetEntry(i).uiTypeId, order[i]) << i;
    for (KeyedStats* s : {&a, &b, &c, &d}) EXPECT_EQ(registry.Find(s->typeId), s);
    // This id falls between b and c, so a search that stops at the nearest position must still
    // compare for equality.
    EXPECT_EQ(registry.Find(0x0000000100000003ull), nullptr);
    EXPECT_TRUE(registry.GetEntry(0).szName.empty()) << "an entry added by id has no name";
}

TEST(GameStatsRegistry, ASecondObjectOfTheSameTypeReplacesTheFirst)
{
    dblib::GameStatsRegistry registry;
    KeyedStats first(77), second(77);
    ASSERT_TRUE(registry.Register("Test_First", &first, dblib::PilotStats::GetMetaClass()));
    ASSERT_TRUE(registry.Register("Test_Second", &second, dblib::PilotStats::GetMetaClass()));
    // The type id 77 is the key, not the published name, so two names still make one entry.
    EXPECT_EQ(registry.GetCount(), 1u);
    EXPECT_EQ(registry.Find(77), &second);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("Test_First"), nullptr) << "the replaced object is no longer published";
    // Only the second object is left to withdraw, as the first lost its name when it was replaced.
    registry.Unregister(&second, nullptr);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("Test_Second"), nullptr);
}

namespace {

struct CountingObserver : dblib::GameObserver {
    // The counters are static because the registry creates the observers through a plain function.
    // They outlive a test, so a test that reads them has to reset them first.
    static inline int s_destroyed = 0;
    static inline std::vector<CountingObserver*> s_ticked;
    ~CountingObserver() override { ++s_destroyed; }
    void Update(float frameTime) override
    {
        s_ticked.push_back(this);
        lastTime = frameTime;
    }
    float lastTime = 0.0f;
};
// The registry destroys the observers it creates, so the object is made on the heap and handed
// over without keeping a pointer here.
dblib::GameObserver* MakeCounting() { return MemNew<CountingObserver>(); }
dblib::GameObserver* MakeNothing() { return nullptr; }

} // namespace

TEST(GameObserverRegistry, CreatesByIdTicksOnlyActiveObserversInOrderAndDestroysOnRemove)
{
    CountingObserver::s_destroyed = 0;
    CountingObserver::s_ticked.clear();
    // Declared outside the inner block so that it is still alive at the last count. Its own
    // destructor runs after that check and does not disturb the expected 3.
    CountingObserver stranger; // never listed
    {
        dblib::GameObserverRegistry registry;
        const uint64_t id = ZUN::Hash64("QELRaceObserver");
        // If this creator were still used after the next line, Create would return null and the
        // assertion on the three pointers would fail.
        ASSERT_TRUE(registry.RegisterCreator(id, &MakeNothing));
        ASSERT_TRUE(registry.RegisterCreator(id, &MakeCounting)) << "a second creator replaces the first";
        EXPECT_EQ(registry.GetCreatorCount(), 1u);
        EXPECT_EQ(registry.Create(ZUN::Hash64("Unknown")), nullptr);

        auto* first = static_cast<CountingObserver*>(registry.Create(id));
        auto* inactive = static_cast<CountingObserver*>(registry.Create(id));
        auto* third = static_cast<CountingObserver*>(registry.Create(id));
        ASSERT_TRUE(first && inactive && third);
        EXPECT_FALSE(inactive->IsActive()) << "observers start inactive";
        first->SetActive(true);
        third->SetActive(true);
        registry.UpdateAll(0.25f);
        EXPECT_EQ(CountingObserver::s_ticked, (std::vector<CountingObserver*>{first, third}));
        EXPECT_FLOAT_EQ(first->lastTime, 0.25f);
        EXPECT_EQ(registry.GetObserverCount(), 3u) << "an inactive observer stays listed";

        registry.Remove(first);
        // Remove destroys the observer as well as unlisting it, so first must not be dereferenced
        // from here on.
        EXPECT_EQ(CountingObserver::s_destroyed, 1);
        ASSERT_EQ(registry.GetObserverCount(), 2u);
        // The list closes up: inactive moves from index 1 to 0 and the order of the rest is kept.
        EXPECT_EQ(registry.GetObserverAt(0), inactive);
        registry.Remove(&stranger);
        EXPECT_EQ(registry.GetObserverCount(), 2u) << "an observer not listed is left alone";
        EXPECT_EQ(CountingObserver::s_destroyed, 1);
    }
    // One was destroyed by Remove and two by the registry's destructor, which makes 3.
    EXPECT_EQ(CountingObserver::s_destroyed, 3) << "the registry destroys what is still listed";
}

TEST(GameObserverRegistry, CreatorsAreKeptInIdOrderHighWordFirst)
{
    dblib::GameObserverRegistry registry;
    // Registered from highest to lowest, so the expected list is the exact reverse. The last two
    // share the high word 1, and a signed comparison of their low words would swap them.
    const uint64_t ids[] = {0x0000000200000000ull, 0x00000001FFFFFFFFull, 0x0000000100000000ull};
    for (uint64_t id : ids) ASSERT_TRUE(registry.RegisterCreator(id, &MakeCounting));
    ASSERT_EQ(registry.GetCreatorCount(), 3u);
    EXPECT_EQ(registry.GetCreatorIdAt(0), ids[2]);
    EXPECT_EQ(registry.GetCreatorIdAt(1), ids[1]);
    EXPECT_EQ(registry.GetCreatorIdAt(2), ids[0]);
}

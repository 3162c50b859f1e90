// The pool of an event's results: fixed at creation, items moving between the ranking and
// the cache, copies that either take every item or leave everything as it was.
#include "game/gamedata/results/EventResult.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Allocator.h"

namespace {

// Both descriptors take kItemResultsType as their second argument and neither refers to the other,
// although OtherItem derives from PoolItem in C++. The test of refused copies needs a pool of
// PoolItem to turn OtherItem away.
constexpr ZUN::TypeDescriptor kPoolItemType{"PoolItem", &GameData::kItemResultsType};
constexpr ZUN::TypeDescriptor kOtherItemType{"OtherPoolItem", &GameData::kItemResultsType};

// A participant's points; accumulating adds the points he has in the other result.
class PoolItem : public GameData::ItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kPoolItemType; }
    void Accumulate(const GameData::EventResult& result) override
    {
        // The other result is searched by participant, so positions may differ between the two.
        // The pointer found is used without a null check: AccumulateFrom must call this just for
        // participants the other result lists, and both results must hold PoolItem.
        m_iPoints += static_cast<const PoolItem*>(result.FindResult(GetParticipant()))->m_iPoints;
        // Counts the calls, which tells an item that was skipped from one that had zero points
        // added.
        ++m_iAccumulated;
    }
    void WriteVehicleResults(CAbsVehicleResults&) const override {}
    void Clear() override { m_iPoints = 0; }
    void Reset() override
    {
        // The base reset takes care of the base's members and Clear of the points. Neither touches
        // m_iAccumulated.
        ItemResults::Reset();
        Clear();
    }
    // The copy constructor takes m_iAccumulated along with the points, while CopyFrom leaves that
    // counter as it was.
    ItemResults* Clone() const override { return MemNew<PoolItem>(*this); }
    bool CopyFrom(const ItemResults& other) override
    {
        // The check comes before the cast and the first write, so a refused item keeps its points
        // and its participant.
        if (!CanCopyFrom(other)) return false;
        m_iPoints = static_cast<const PoolItem&>(other).m_iPoints;
        return CopyBaseFrom(other);
    }
    int32_t m_iPoints = 0;
    int32_t m_iAccumulated = 0;
};

class OtherItem : public PoolItem {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOtherItemType; }
    // Without this override the inherited Clone would make a PoolItem out of an OtherItem.
    ItemResults* Clone() const override { return MemNew<OtherItem>(*this); }
};

// An index maps to one fixed id, 0 to "P0", so a test can also name a participant it never added,
// such as 9.
ParticipantId PoolParticipant(int i) { return ParticipantId(ZUN::CObjectId(("P" + std::to_string(i)).c_str())); }
const ZUN::CObjectId kPoolDriver("DRIVER");

// The cast is unchecked: the pool has to hold PoolItem or a class derived from it. A position at
// or past the count gives null, because GetResult does.
PoolItem* Item(const GameData::EventResult& r, uint32_t i) { return static_cast<PoolItem*>(r.GetResult(i)); }

// A result of n participants P0.. with points 10 * (i + 1).
void Fill(GameData::EventResult& r, int n)
{
    for (int i = 0; i < n; ++i) {
        // A failed ASSERT leaves Fill but not the test that called it.
        ASSERT_TRUE(r.AddResult(PoolParticipant(i), kPoolDriver)) << i;
        // Position i is the item just added only if the result was empty at the start, since an
        // add goes to the end of the ranking. Three participants get 10, 20 and 30 points.
        Item(r, uint32_t(i))->m_iPoints = 10 * (i + 1);
    }
}

} // namespace

TEST(EventResult, APoolOfNTakesExactlyNParticipantsEachOnce)
{
    GameData::EventResult r;
    EXPECT_EQ(r.GetItemClassId(), ZUN::CObjectId()) << "no class before a create";
    ASSERT_TRUE(r.CreateItems<PoolItem>(3));
    EXPECT_EQ(r.GetItemClassId(), kPoolItemType.GetId());
    EXPECT_FALSE(r.CreateItems<PoolItem>(3)) << "a pool is created once";
    ASSERT_TRUE(r.AddResult(PoolParticipant(0), kPoolDriver));
    EXPECT_FALSE(r.AddResult(PoolParticipant(0), kPoolDriver)) << "a listed participant, with room left";
    ASSERT_TRUE(r.AddResult(PoolParticipant(1), kPoolDriver));
    ASSERT_TRUE(r.AddResult(PoolParticipant(2), kPoolDriver));
    EXPECT_FALSE(r.AddResult(PoolParticipant(3), kPoolDriver)) << "the pool is used up";
    EXPECT_EQ(r.GetCount(), 3u);
    EXPECT_EQ(r.FindResultIndex(PoolParticipant(2)), 2);
    EXPECT_EQ(r.FindResultIndex(PoolParticipant(9)), -1);
    // With three results the valid positions are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(r.GetResult(3), nullptr);
    EXPECT_TRUE(r.GetResult(1)->GetGameObjHash().IsEqual(kPoolDriver));
    EXPECT_FALSE(r.SetResult(PoolParticipant(0), kPoolDriver, *reinterpret_cast<const CAbsVehicleResults*>(&r), false))
        << "the base takes no race results";
}

TEST(EventResult, RemovingKeepsTheOrderAndTheNextAddReusesTheItemAtTheEnd)
{
    GameData::EventResult r;
    // One item more than the participants added, so the cache is not empty before the removal. It
    // then holds two items, and the next add shows which end is used.
    ASSERT_TRUE(r.CreateItems<PoolItem>(6));
    Fill(r, 5);
    // Taken before the removal, because position 2 belongs to P3 afterwards. The pointer stays
    // usable, as a removed item goes to the cache and is not freed.
    PoolItem* removed = Item(r, 2);
    ASSERT_TRUE(r.RemoveResult(PoolParticipant(2)));
    EXPECT_FALSE(r.RemoveResult(PoolParticipant(2)));
    ASSERT_EQ(r.GetCount(), 4u);
    const int order[] = {0, 1, 3, 4};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(r.GetResult(i)->GetParticipant().IsEqual(PoolParticipant(order[i]))) << i;
    EXPECT_TRUE(removed->GetParticipant().IsEqual(ParticipantId())) << "a removed item is reset";

    ASSERT_TRUE(r.AddResult(PoolParticipant(7), kPoolDriver));
    EXPECT_EQ(r.GetResult(4), removed) << "the last cached item, at the end of the ranking";
    // The cache went from one item to two with the removal and back to one with the add.
    EXPECT_EQ(r.GetCacheCount(), 1u);
}

TEST(EventResult, ClearingKeepsThePoolAndDestroyingAllowsANewOne)
{
    GameData::EventResult r;
    ASSERT_TRUE(r.CreateItems<PoolItem>(3));
    Fill(r, 3);
    // Kept to recognise the item by address after Clear(false). Clear(true) destroys the items, so
    // the pointer must not be followed from then on.
    GameData::ItemResults* last = r.GetResult(2);
    Item(r, 1)->SetStatic(true);
    // The argument decides about static items: false passes over item 1, which keeps its 20
    // points, and true resets it as well.
    ASSERT_TRUE(r.ResetItems(false));
    EXPECT_EQ(Item(r, 0)->m_iPoints, 0);
    EXPECT_EQ(Item(r, 1)->m_iPoints, 20) << "a static item keeps its values";
    ASSERT_TRUE(r.ResetItems(true));
    EXPECT_EQ(Item(r, 1)->m_iPoints, 0);

    ASSERT_TRUE(r.Clear(false));
    EXPECT_EQ(r.GetCount(), 0u);
    EXPECT_EQ(r.GetCacheCount(), 3u);
    EXPECT_FALSE(r.CreateItems<PoolItem>(2)) << "the pool stays";
    ASSERT_TRUE(r.AddResult(PoolParticipant(0), kPoolDriver));
    EXPECT_EQ(r.GetResult(0), last) << "the items come back from the end of the cache, the last result first";

    ASSERT_TRUE(r.Clear(true));
    EXPECT_EQ(r.GetCount() + r.GetCacheCount(), 0u);
    EXPECT_EQ(r.GetMaxDim(), 3u) << "capacity and class stay";
    // Accepted now, while the same call failed after Clear(false). An empty ranking is not enough
    // for a new pool; the cached items have to be gone too.
    EXPECT_TRUE(r.CreateItems<PoolItem>(2));
}

TEST(EventResult, CopiesTakeEveryItemOrChangeNothing)
{
    // The sizes surround the target's three: big has one participant too many and small leaves one
    // item over.
    GameData::EventResult big, small, target;
    ASSERT_TRUE(big.CreateItems<PoolItem>(4));
    Fill(big, 4);
    ASSERT_TRUE(small.CreateItems<PoolItem>(2));
    Fill(small, 2);
    ASSERT_TRUE(target.CreateItems<PoolItem>(3));
    Fill(target, 3);

    EXPECT_FALSE(target.CopyFrom(big)) << "more participants than the pool holds";
    EXPECT_EQ(target.GetCount(), 3u);
    EXPECT_EQ(Item(target, 2)->m_iPoints, 30);

    ASSERT_TRUE(target.CopyFrom(small));
    ASSERT_EQ(target.GetCount(), 2u);
    EXPECT_EQ(target.GetCacheCount(), 1u) << "the surplus item goes to the cache";
    EXPECT_TRUE(target.GetResult(1)->GetParticipant().IsEqual(PoolParticipant(1)));
    EXPECT_EQ(Item(target, 1)->m_iPoints, 20);

    // An item of a class the pool's items refuse: the copy is refused before any change.
    GameData::EventResult mixed;
    ASSERT_TRUE(mixed.CreateItems<OtherItem>(2));
    Fill(mixed, 2);
    // Both fills give P0 10 points. With 99 here, an item overwritten before the refusal would
    // show in the target.
    Item(mixed, 0)->m_iPoints = 99;
    EXPECT_FALSE(target.CopyFrom(mixed));
    EXPECT_EQ(Item(target, 0)->m_iPoints, 10) << "no item was overwritten";
    EXPECT_EQ(target.GetCount(), 2u);

    GameData::EventResult clone;
    // The clone has no pool of its own beforehand. The call gives it the items, the capacity of
    // four and the item class.
    big.CloneInto(clone);
    ASSERT_EQ(clone.GetCount(), 4u);
    EXPECT_EQ(clone.GetMaxDim(), 4u);
    EXPECT_NE(clone.GetResult(0), big.GetResult(0)) << "items of its own";
    EXPECT_EQ(Item(clone, 3)->m_iPoints, 40);
    EXPECT_EQ(clone.GetItemClassId(), big.GetItemClassId());
}

TEST(EventResult, AccumulatingSkipsParticipantsAbsentFromTheEventAndSwapsRank)
{
    GameData::EventResult standings, event;
    ASSERT_TRUE(standings.CreateItems<PoolItem>(3));
    Fill(standings, 3);
    ASSERT_TRUE(event.CreateItems<PoolItem>(3));
    ASSERT_TRUE(event.AddResult(PoolParticipant(2), kPoolDriver));
    Item(event, 0)->m_iPoints = 5;
    standings.AccumulateFrom(event);
    EXPECT_EQ(Item(standings, 0)->m_iAccumulated, 0);
    // P2 stands at position 2 here and at 0 in the event, and still gets 30 + 5 = 35, so the match
    // is by participant.
    EXPECT_EQ(Item(standings, 2)->m_iPoints, 35);

    standings.SwapResults(0, 2);
    EXPECT_TRUE(standings.GetResult(0)->GetParticipant().IsEqual(PoolParticipant(2)));
    standings.SwapResults(0, 7);
    EXPECT_TRUE(standings.GetResult(0)->GetParticipant().IsEqual(PoolParticipant(2))) << "a position past the end changes nothing";
}

TEST(EventResult, NothingAllocatesOnceThePoolIsMade)
{
    GameData::EventResult r, other;
    ASSERT_TRUE(r.CreateItems<PoolItem>(5));
    ASSERT_TRUE(other.CreateItems<PoolItem>(5));
    Fill(other, 4);
    // Read after both pools exist, so that making the items is not counted. The steps below have
    // to manage with the five items r already owns.
    const uint64_t before = ZUN::GetAllocatorStats().allocations;
    Fill(r, 5);
    ASSERT_TRUE(r.RemoveResult(PoolParticipant(2)));
    ASSERT_TRUE(r.AddResult(PoolParticipant(9), kPoolDriver));
    ASSERT_TRUE(r.ResetItems(true));
    ASSERT_TRUE(r.Clear(false));
    Fill(r, 3);
    ASSERT_TRUE(r.CopyFrom(other));
    r.AccumulateFrom(other);
    // Position 3 exists because the copy before it brought four participants. Fill had left three.
    r.SwapResults(0, 3);
    // One ranked and four cached items add up to exactly the pool of five.
    ASSERT_TRUE(r.PrepareLoad(1, 4));
    EXPECT_EQ(ZUN::GetAllocatorStats().allocations, before);
}

TEST(EventResult, ALoadHandsTheHeldItemsBackInSavedOrderAndRefusesMoreThanThePool)
{
    GameData::EventResult r;
    ASSERT_TRUE(r.CreateItems<PoolItem>(5));
    Fill(r, 3);
    const GameData::ItemResults* held[5];
    for (uint32_t i = 0; i < 5; ++i) {
        ASSERT_NE(r.GetSavedSlot(i), nullptr) << i;
        // Slots 0 to 4 run over the whole pool, three ranked and two cached items. Their addresses
        // are noted to compare after the loads.
        held[i] = *r.GetSavedSlot(i);
    }
    EXPECT_EQ(r.GetSavedSlot(5), nullptr);

    EXPECT_FALSE(r.PrepareLoad(4, 2)) << "six saved slots, a pool of five";
    // In 32 bits this sum wraps round to 0, which a plain comparison with the pool size would let
    // through.
    EXPECT_FALSE(r.PrepareLoad(0xFFFFFFFFu, 1)) << "counts that overflow when added";
    EXPECT_EQ(r.GetCount(), 3u);
    EXPECT_EQ(r.GetCacheCount(), 2u);

    ASSERT_TRUE(r.PrepareLoad(4, 1));
    EXPECT_EQ(r.GetCount(), 4u);
    EXPECT_EQ(r.GetCacheCount(), 1u);
    ASSERT_TRUE(r.PrepareLoad(1, 2));
    // The counts ask for 1 + 2 = 3 of the five items. The two left over join the two cached ones,
    // which makes four.
    EXPECT_EQ(r.GetCount(), 1u);
    EXPECT_EQ(r.GetCacheCount(), 4u) << "an item beyond the counts stays in the pool";
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(*r.GetSavedSlot(i), held[i]) << "slot " << i << " keeps its item";
}

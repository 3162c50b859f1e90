// An event's history: items made with the container and handed out in order, slots that
// point to them, and a reset that takes back only what was handed out.
#include "game/gamedata/history/EventHistory.h"

#include <gtest/gtest.h>

#include <string>

#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/SuperSingleStageItemResults.h"

using GameData::EventHistory;
using GameData::EventHistoryItem;

namespace {

// The tests key a row by the id of the container type it stands for. That is a convention here,
// not a need: a row can also go under a free id, as "SecondSuperRow" does further down.
const ZUN::CObjectId kStageRow = GameData::kSingleStageContainerType.GetId();
const ZUN::CObjectId kSuperRow = GameData::kSuperSingleStageContainerType.GetId();
const ZUN::CObjectId kPowerRow = GameData::kPowerStageContainerType.GetId();
const ZUN::CObjectId kRallyRow = GameData::kRallyContainerType.GetId();
const ZUN::CObjectId kChampRow = GameData::kChampionshipContainerType.GetId();
const ZUN::CObjectId kTournamentRow = GameData::kTournamentContainerType.GetId();
const ZUN::CObjectId kHistoryDriver("HISTORY_DRIVER");
// The id comes from the name alone, so two calls with "A" give participants that compare equal.
// The tests rely on this when they look a racer up again instead of keeping the first object.
ParticipantId HistoryRacer(const char* name) { return ParticipantId(ZUN::CObjectId(name)); }

// The rows a rally container sets up.
void AddRallyRows(EventHistory& history)
{
    // The order of these calls fixes the row indexes: stage row 0, super special row 1, power
    // stage row 2. Tests read GetRow(0) and GetRow(1) by number, so a new row belongs at the end.
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(history.AddSingleStageRow(kStageRow, 7));
    ASSERT_TRUE(history.AddSuperSingleStageRow(kSuperRow, 7));
    ASSERT_TRUE(history.AddPowerStageRow(kPowerRow, 1));
}

} // namespace

TEST(EventHistory, ARowHandsOutItsItemsOnceEachUntilReset)
{
    EventHistory history(7);
    AddRallyRows(history);
    // The id alone decides: the refused row would hold another item class and another count, and
    // the history still has three rows afterwards.
    EXPECT_FALSE(history.AddRallyRow(kStageRow, 3)) << "a second row under one id";
    EXPECT_EQ(history.GetRowCount(), 3u);

    // Kept until after the reset, where the same pointer has to come back.
    EventHistoryItem* first = history.TakeItem(kStageRow);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTypeDescriptor(), &GameData::kSingleStageHistoryItemType);
    // Starts at 1 because the first of the seven items is already out; six more takes empty the
    // row.
    for (int i = 1; i < 7; ++i) EXPECT_NE(history.TakeItem(kStageRow), nullptr) << i;
    EXPECT_EQ(history.TakeItem(kStageRow), nullptr) << "the eighth";
    // The failed take must not move the counter. At 8 it would claim an item the row does not
    // have.
    EXPECT_EQ(history.GetRow(0)->UsedItems, 7) << "an exhausted row stays at its count";
    EXPECT_EQ(history.TakeItem(ZUN::CObjectId("NoSuchRow")), nullptr);
    // SetHistoryItem draws on the same supply as TakeItem, so it fails here although slot 0 is
    // within range.
    EXPECT_EQ(history.SetHistoryItem(0, kStageRow), nullptr);
    EXPECT_EQ(history.GetSlot(0), nullptr) << "an exhausted row leaves the slot empty";

    history.Reset();
    // Reset rewinds the row and keeps its items, so a pointer held from before the reset now names
    // an item that can be handed out again.
    EXPECT_EQ(history.TakeItem(kStageRow), first) << "the first item comes back first";
}

TEST(EventHistory, ResetClearsOnlyHandedOutItemsAndEmptiesTheSlots)
{
    EventHistory history(7);
    AddRallyRows(history);
    // This takes the first item of row 1, which leaves EventArray[4] of the same row as one that
    // was never handed out.
    EventHistoryItem* used = history.SetHistoryItem(2, kSuperRow);
    ASSERT_NE(used, nullptr);
    auto* usedSuper = static_cast<GameData::SuperSingleStageHistoryItem*>(used);
    EventHistoryItem* idle = history.GetRow(1)->EventArray[4];
    // Both items get the same single result, so the only difference left between them is that one
    // was handed out.
    for (EventHistoryItem* item : {used, idle})
        ASSERT_TRUE(item->GetResults().AddResult(HistoryRacer("A"), kHistoryDriver));

    history.Reset();
    EXPECT_EQ(history.GetSlotCount(), 7u);
    EXPECT_EQ(history.GetSlot(2), nullptr);
    EXPECT_EQ(used->GetResults().GetCount(), 0u);
    // Adding the result moved one record from the cache to the results, 21 to 20. The reset moves
    // it back, so nothing has to be allocated for the next use.
    EXPECT_EQ(used->GetResults().GetCacheCount(), EventHistoryItem::kPoolSize) << "the pool stays";
    EXPECT_EQ(idle->GetResults().GetCount(), 1u) << "an item never handed out is not touched";
    EXPECT_EQ(usedSuper->GetSingleStageInfo().GetUsedItems(), 0);
}

TEST(EventHistory, SlotsAnswerTheirItemsClassAndTypedGettersOnlyTheirOwn)
{
    // Three slots with two filled give each kind of index below: 0 and 1 hold items, 2 is empty,
    // -1 and 3 are out of range.
    EventHistory history(3);
    ASSERT_TRUE(history.AddChampionshipRow(kChampRow, 1));
    ASSERT_TRUE(history.AddRallyRow(kRallyRow, 1));
    ASSERT_NE(history.SetHistoryItem(0, kChampRow), nullptr);
    ASSERT_NE(history.SetHistoryItem(1, kRallyRow), nullptr);

    // The getter returns a reference, so it has no null to give. An empty slot and a bad index
    // both answer with kInvalidType, and callers must compare against that.
    EXPECT_EQ(history.GetItemTypeDescriptor(-1).GetId(), GameData::kInvalidType.GetId());
    EXPECT_EQ(history.GetItemTypeDescriptor(2).GetId(), GameData::kInvalidType.GetId()) << "an empty slot";
    EXPECT_EQ(&history.GetItemTypeDescriptor(0), &GameData::kChampionshipHistoryItemType);
    // The typed getters check the item's class and answer null on a mismatch, so a caller may try
    // one without asking for the type first.
    EXPECT_NE(history.GetChampionshipItem(0), nullptr);
    EXPECT_EQ(history.GetRallyItem(0), nullptr) << "a championship item is not a rally item";
    EXPECT_NE(history.GetRallyItem(1), nullptr);
    EXPECT_EQ(history.GetTournamentItem(1), nullptr);
    EXPECT_EQ(history.GetRallyItem(2), nullptr);
    EXPECT_EQ(history.GetRallyItem(-1), nullptr);
    EXPECT_EQ(history.SetHistoryItem(3, kRallyRow), nullptr) << "a slot past the count takes nothing";

    // The list gets one entry per slot, empty slots included, so an index in it equals the slot
    // number. Readers must expect null entries.
    ZUN::CGrowableArray<EventHistoryItem*> items;
    history.GetHistoryItems(items);
    ASSERT_EQ(items.Count(), 3u);
    EXPECT_EQ(items[0], history.GetSlot(0));
    EXPECT_EQ(items[2], nullptr);
}

TEST(EventHistory, TheEventMapNamesTheLastRowAddedForEachItemClass)
{
    EventHistory history(1);
    const ZUN::CObjectId secondRow("SecondSuperRow");
    ASSERT_TRUE(history.AddSuperSingleStageRow(kSuperRow, 1));
    // The 2 is the size of the starting list in the row's item; it comes back below as
    // GetEntryCount.
    ASSERT_TRUE(history.AddSuperSingleStageRowWithParticipants(secondRow, 2, 1));
    // The lookup runs from an item class to a row id and holds one row per class. kSuperRow was
    // entered first, then secondRow took its place.
    const ZUN::CObjectId* row = history.FindRowOfItemClass(GameData::kSuperSingleStageHistoryItemType.GetId());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsEqual(secondRow));
    EXPECT_EQ(history.FindRowOfItemClass(GameData::kRallyHistoryItemType.GetId()), nullptr);
    // TakeItem returns the base type. The cast holds because this row was added as a super special
    // row.
    auto* item = static_cast<GameData::SuperSingleStageHistoryItem*>(history.TakeItem(secondRow));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSingleStageInfo().GetEntryCount(), 2u);
}

TEST(EventHistory, ANewItemHasSeedZeroAndAFullEmptyPoolOfItsRecords)
{
    // The items are allocated as the table is built and belong to the test, which frees each one
    // at the end of its loop pass.
    const struct {
        EventHistoryItem* item;
        const ZUN::TypeDescriptor* records;
    } kItems[] = {
        {MemNew<GameData::SingleStageHistoryItem>(), &GameData::kSingleStageItemResultsType},
        {MemNew<GameData::SuperSingleStageHistoryItem>(), &GameData::kSuperSingleStageItemResultsType},
        {MemNew<GameData::PowerStageHistoryItem>(), &GameData::kPowerStageItemResultsType},
        {MemNew<GameData::ChampionshipHistoryItem>(), &GameData::kChampItemResultsType},
        {MemNew<GameData::RallyHistoryItem>(), &GameData::kRallyItemResultsType},
        {MemNew<GameData::TournamentHistoryItem>(), &GameData::kTournamentItemResultsType},
    };
    for (const auto& c : kItems) {
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(c.item->GetRandomSeed(), 0);
        EXPECT_EQ(c.item->GetResults().GetCount(), 0u);
        // Written as a number and not as kPoolSize, so a change of the constant shows up here.
        EXPECT_EQ(c.item->GetResults().GetCacheCount(), 21u);
        EXPECT_EQ(c.item->GetResults().GetItemClassId(), c.records->GetId()) << c.records->GetId().Get64();
        // The target for results is the item's own result object, so what is written through one
        // is seen through the other.
        EXPECT_EQ(&c.item->GetResultTarget(), &c.item->GetResults());
        MemDeleteObject(c.item);
    }
}

TEST(EventHistory, ClonesCopySeedResultsAndASuperSpecialsStartingList)
{
    GameData::SuperSingleStageHistoryItem heat(2);
    // A new item has seed 0, so a clone that missed the seed would show 0 and not 77.
    heat.SetRandomSeed(77);
    ASSERT_TRUE(heat.GetResults().AddResult(HistoryRacer("A"), kHistoryDriver));
    ASSERT_NE(heat.GetSingleStageInfo().AddParticipantInfo(HistoryRacer("A")), nullptr);
    EventHistoryItem* clone = heat.Clone();
    ASSERT_NE(clone, nullptr);
    // Clone returns the base type, so the class is asserted before the cast below depends on it.
    ASSERT_EQ(clone->GetTypeDescriptor(), &GameData::kSuperSingleStageHistoryItemType);
    auto* heatClone = static_cast<GameData::SuperSingleStageHistoryItem*>(clone);
    EXPECT_EQ(clone->GetRandomSeed(), 77);
    EXPECT_EQ(clone->GetResults().FindResultIndex(HistoryRacer("A")), 0);
    EXPECT_NE(clone->GetResults().GetResult(0), heat.GetResults().GetResult(0)) << "items of its own";
    // One of two entries is used, which tells the two numbers apart: the clone takes over the
    // list's size as well as its filled part.
    EXPECT_EQ(heatClone->GetSingleStageInfo().GetUsedItems(), 1);
    EXPECT_EQ(heatClone->GetSingleStageInfo().GetEntryCount(), 2u);
    EXPECT_EQ(heatClone->GetSingleStageInfo().GetStartPosition(HistoryRacer("A")), 0);
    MemDeleteObject(clone);

    GameData::ChampionshipHistoryItem champ;
    champ.SetRandomSeed(5);
    ASSERT_TRUE(champ.GetResults().AddResult(HistoryRacer("B"), kHistoryDriver));
    // Points belong to the championship record and not to the shared base, so a clone that copied
    // base fields alone would lose the 40.
    static_cast<GameData::ChampItemResults*>(champ.GetResults().GetResult(0))->SetPoints(40);
    EventHistoryItem* champClone = champ.Clone();
    ASSERT_NE(champClone, nullptr);
    EXPECT_EQ(champClone->GetRandomSeed(), 5);
    EXPECT_EQ(static_cast<GameData::ChampItemResults*>(champClone->GetResults().GetResult(0))->GetPoints(), 40);
    MemDeleteObject(champClone);
}

TEST(EventHistory, CopyingResultsBeyondThePoolIsRefused)
{
    GameData::RallyHistoryItem item;
    GameData::EventResult big;
    // One more than the 21 records in a history item's pool.
    ASSERT_TRUE(big.CreateRallyItems(22));
    for (int i = 0; i < 22; ++i)
        ASSERT_TRUE(big.AddResult(ParticipantId(ZUN::CObjectId(("H" + std::to_string(i)).c_str())), kHistoryDriver));
    EXPECT_FALSE(item.CopyResultsFrom(big));
    // The refusal comes before anything is copied; the 21 results that would have fitted are not
    // taken over either.
    EXPECT_EQ(item.GetResults().GetCount(), 0u);
    // Removing H0 moves H1 up to index 0 and leaves 21 results. The source was still created for
    // 22, so the limit is on the results it holds, not on the size of its pool.
    big.RemoveResult(ParticipantId(ZUN::CObjectId("H0")));
    EXPECT_TRUE(item.CopyResultsFrom(big));
    EXPECT_EQ(item.GetResults().GetCount(), 21u);
    EXPECT_EQ(item.GetResults().FindResultIndex(ParticipantId(ZUN::CObjectId("H1"))), 0);
}

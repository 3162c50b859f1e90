// Research slots count weeks and departments record what finishes; the team's car records
// save only levels and paint. Saved forms are pinned in the save format's bytes.
#include <gtest/gtest.h>

#include <vector>

#include "game/gamedata/career/CareerCarsState.h"
#include "game/gamedata/career/CareerOffice.h"
#include "game/gamedata/career/CareerResearchContainer.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/db/SpecialIds.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/tests/ExpectedImage.h"

using SaveSystem::BufferStream;
using ZUN::CObjectId;

namespace careerresearchtest {

const CObjectId kUpgrade("UPGRADE");
const CObjectId kEngine("UPGRADE_ENGINE");

// The callback gets a reference to the live slot, which is cleared once the item has finished, so
// the log copies the id and the week count during the call. Reading the slot afterwards would give
// an empty id and no weeks.
struct FinishedLog : GameData::ICareerResearchOwner {
    void OnResearchFinished(const GameData::CareerResearchSlot& slot) override
    {
        items.push_back(slot.ResearchedItemId);
        weeks.push_back(slot.CurrentWeek);
    }
    std::vector<CObjectId> items;
    std::vector<int32_t> weeks;
};

// The office's two departments as a new career sets them up, with `latest` entries in the
// finished list (the career settings' number, written here).
struct Departments : ::testing::Test {
    void SetUp() override
    {
        // This number bounds the list of finished items, not the slots: each department below
        // still gets four slots to research in.
        db.Get().m_CareerSettings.m_iMaxResearchSlot = 2;
        // The array needs its two entries before the calls below, because a set-up for an index
        // outside it does nothing and the department is then never found.
        office.ResearchContainer.ResearchedSlots.Resize(2);
        office.ResearchContainer.SetUpResearchDepartment(0, DB::kOfficeId, 4, &log);
        office.ResearchContainer.SetUpResearchDepartment(1, DB::kGarageId, 4, &log);
    }
    // Members are destroyed in reverse order, so the database and the log outlive the office,
    // whose departments are given the log's address.
    gamedatatest::TestDatabase db;
    FinishedLog log;
    GameData::CareerOffice office;
};

// Saving runs twice over the same object: the first pass only adds up the size, the second writes
// into a buffer of exactly that size. The object must not change between them. A failed write is
// reported as a test failure, but the bytes are still returned.
template <typename T>
std::vector<uint8_t> Save(T& object)
{
    SaveSystem::SerializerTable table;
    GameData::RegisterSaveSerializers(table);
    BufferStream count(table, BufferStream::kModeCount, nullptr, 0);
    count.SerializeObject("Root", T::GetMetaClass(), &object);
    std::vector<uint8_t> bytes(count.GetTotal());
    BufferStream write(table, BufferStream::kModeWrite, bytes.data(), bytes.size());
    write.SerializeObject("Root", T::GetMetaClass(), &object);
    EXPECT_FALSE(write.HasFailed());
    return bytes;
}

// Loading fills the object passed in, so a member that the stream does not hold keeps its earlier
// value. The bytes are taken by value because the stream wants a writable pointer; the caller's
// copy stays as it was.
template <typename T>
bool Load(T& object, std::vector<uint8_t> bytes)
{
    SaveSystem::SerializerTable table;
    GameData::RegisterSaveSerializers(table);
    BufferStream read(table, BufferStream::kModeRead, bytes.data(), bytes.size());
    read.SerializeObject("Root", T::GetMetaClass(), &object);
    return !read.HasFailed();
}

// Stream ids go by address: a member at the start of its record shares the record's id.
void IdMember(SaveSystem::ExpectedImage& e, const char* name, uint32_t streamId, const CObjectId& id)
{
    // A count goes before each member, and a plain member is written like an array of one. For an
    // id the block then holds its 64-bit hash alone, not its text.
    e.Count(1);
    e.Begin(name, streamId);
    e.Value<uint64_t>("ObjectIdHash", id.Get64());
    e.End();
}

} // namespace careerresearchtest

namespace careerresearchtest {

TEST_F(Departments, AdvancingThreeWeeksByTwoAndTwoFinishesOnTheSecondCall)
{
    office.StartDepartmentResearch(DB::kGarageId, kUpgrade, kEngine, 3, CObjectId("LEVEL_2"));
    GameData::CareerResearchSlot* slot = office.GetResearchSlot(DB::kGarageId, 0);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsBusy());
    // Two of three weeks are done, so one is left and neither the finished list nor the owner has
    // heard of the item.
    office.AdvanceAllResearch(2);
    EXPECT_EQ(slot->GetWeeksLeft(), 1);
    EXPECT_EQ(office.GetLatestResearchedCount(DB::kGarageId), 0);
    EXPECT_TRUE(log.items.empty());

    // The second call takes the slot to week 4 of 3. The surplus week is neither cut off nor
    // carried over: the owner and the record both see 4 weeks spent, while the weeks left stop at
    // 0 instead of going to -1.
    office.AdvanceAllResearch(2);
    ASSERT_EQ(log.items.size(), 1u) << "the owner is told once";
    EXPECT_EQ(log.weeks[0], 4);
    ASSERT_EQ(office.GetLatestResearchedCount(DB::kGarageId), 1);
    const GameData::CareerResearchInfo& info = (*office.GetLatestResearchedItems(DB::kGarageId))[0];
    EXPECT_EQ(info.ResearchedItemId, kEngine);
    EXPECT_EQ(info.ExtraParam, CObjectId("LEVEL_2"));
    EXPECT_EQ(info.m_iWeeksSpent, 4);
    EXPECT_EQ(info.m_iWeeksLeft, 0);
    EXPECT_EQ(info.m_iWeeksNeeded, 3);
    EXPECT_FALSE(slot->IsBusy());
    EXPECT_TRUE(slot->ResearchedItemId.IsEmpty()) << "the slot is cleared";
    EXPECT_EQ(slot->TotalWeek, 0);
    EXPECT_EQ(office.GetLatestResearchedCount(DB::kOfficeId), 0) << "the other department is untouched";
}

TEST_F(Departments, AFullLatestListDropsTheItemButStillFreesTheSlot)
{
    // Starts fill the slots from the front, so THIRD sits in slot 2. All three items finish in the
    // same advance, and by the time slot 2 is reached the two list entries are taken. The owner
    // still hears of all three.
    for (int i = 0; i < 3; ++i)
        office.StartDepartmentResearch(DB::kOfficeId, kUpgrade, CObjectId(i == 2 ? "THIRD" : "EARLIER"), 1, CObjectId());
    office.AdvanceAllResearch(1);
    EXPECT_EQ(log.items.size(), 3u);
    EXPECT_EQ(office.GetLatestResearchedCount(DB::kOfficeId), 2) << "two entries, as the settings give";
    EXPECT_EQ(office.GetLatestResearchedItems(DB::kOfficeId)->Count(), 2u);
    // 9 is no valid slot index, so the 0 expected below can only have been written by the search.
    size_t free = 9;
    ASSERT_TRUE(office.FindFreeResearchSlot(DB::kOfficeId, free));
    EXPECT_EQ(free, 0u);
    EXPECT_FALSE(office.GetResearchSlot(DB::kOfficeId, 2)->IsBusy()) << "the dropped item's slot is free";
    EXPECT_TRUE(office.GetResearchSlot(DB::kOfficeId, 2)->ResearchedItemId.IsEmpty()) << "and cleared";
    EXPECT_EQ(office.GetResearchSlot(DB::kOfficeId, 2)->TotalWeek, 0);
    office.ClearLatestResearched(DB::kOfficeId);
    EXPECT_EQ(office.GetLatestResearchedCount(DB::kOfficeId), 0);
}

TEST_F(Departments, AFifthStartOnFourBusySlotsIsIgnored)
{
    for (int i = 0; i < 4; ++i) office.StartDepartmentResearch(DB::kOfficeId, kUpgrade, CObjectId("BUSY"), 5, CObjectId());
    size_t free = 0;
    EXPECT_FALSE(office.FindFreeResearchSlot(DB::kOfficeId, free));
    // Both the id and the week count differ from those of the busy slots, so a start that
    // overwrote even part of a slot would show in the loop below.
    office.StartDepartmentResearch(DB::kOfficeId, kUpgrade, CObjectId("FIFTH"), 2, CObjectId());
    for (size_t i = 0; i < office.GetResearchSlotCount(DB::kOfficeId); ++i) {
        EXPECT_EQ(office.GetResearchSlot(DB::kOfficeId, i)->ResearchedItemId, CObjectId("BUSY")) << i;
        EXPECT_EQ(office.GetResearchSlot(DB::kOfficeId, i)->TotalWeek, 5) << i;
    }
}

TEST_F(Departments, UnknownDepartmentsAndZeroWeekResearchChangeNothing)
{
    const CObjectId lab("LAB");
    office.StartDepartmentResearch(lab, kUpgrade, kEngine, 2, CObjectId());
    EXPECT_EQ(office.GetResearchSlotCount(lab), 0u);
    EXPECT_EQ(office.GetResearchSlot(lab, 0), nullptr);
    EXPECT_EQ(office.GetLatestResearchedItems(lab), nullptr);
    EXPECT_EQ(office.GetResearchSlot(DB::kOfficeId, 4), nullptr);
    // Index 2 lies past the two departments of the fixture. The array is not grown for it, so LAB
    // stays unknown.
    office.ResearchContainer.SetUpResearchDepartment(2, lab, 4, &log);
    EXPECT_EQ(office.ResearchContainer.FindDepartment(lab), nullptr);

    // With zero weeks to count the slot never becomes busy. The advance therefore passes over it,
    // no finish is reported, and advancing the slot directly returns false too.
    office.StartDepartmentResearch(DB::kOfficeId, kUpgrade, kEngine, 0, CObjectId());
    EXPECT_FALSE(office.GetResearchSlot(DB::kOfficeId, 0)->IsBusy()) << "free at once";
    office.AdvanceAllResearch(1);
    EXPECT_TRUE(log.items.empty()) << "and never reported";
    EXPECT_FALSE(office.GetResearchSlot(DB::kOfficeId, 0)->AdvanceResearch(1));
}

TEST(CareerCarsState, ASavedCarHoldsLevelsAndPaintIdsOnlyInArrayOrder)
{
    GameData::SingleCarState car;
    car.m_oVehicleId = CObjectId("CAREER_CAR_A1");
    car.UpgradeStates.m_aUpgradeState.Resize(2);
    car.UpgradeStates.m_aUpgradeState[0] = {CObjectId("UPGRADE_ENGINE"), 3};
    car.UpgradeStates.m_aUpgradeState[1] = {CObjectId("UPGRADE_BRAKES"), 1};
    car.CustomizationStates = {CObjectId("LIVERY_STRIPES"), CObjectId("COLOR_RED"), CObjectId("COLOR_WHITE"), CObjectId()};

    SaveSystem::ExpectedImage e;
    // Root takes 1, UpgradeStates 2 and the two array elements 3 and 4, which leaves 5 for
    // CustomizationStates. Livery is its first member and shares that 5, so the colours go on from
    // 6.
    uint32_t next = 1;
    e.Begin("Root", next++);
    e.Count(1);
    e.Begin("UpgradeStates", next++);
    e.Count(2);
    // Only the level of each upgrade is written. Its position in the array is all that ties it to
    // an upgrade, so a changed order would give the levels to other upgrades.
    for (int32_t level : {3, 1}) {
        e.Begin("UpgradeState", next++);
        e.Count(1);
        e.Value<int32_t>("Level", level);
        e.End();
    }
    e.End();
    e.Count(1);
    e.Begin("CustomizationStates", 5);
    IdMember(e, "Livery", 5, CObjectId("LIVERY_STRIPES"));
    IdMember(e, "PrimaryColor", 6, CObjectId("COLOR_RED"));
    IdMember(e, "SecondaryColor", 7, CObjectId("COLOR_WHITE"));
    // An unset colour is still written, as the empty id's hash, so the record keeps its size
    // whichever colours are chosen.
    IdMember(e, "ThirdColor", 8, CObjectId());
    e.End();
    e.End();

    const std::vector<uint8_t> saved = Save(car);
    // Sizes are compared first so that the loop cannot read past the shorter buffer and a mismatch
    // names its byte.
    ASSERT_EQ(saved.size(), e.bytes.size());
    for (size_t i = 0; i < saved.size(); ++i) ASSERT_EQ(saved[i], e.bytes[i]) << "byte " << i;
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(saved.data() + 12), 2u) << "two upgrades";

    GameData::SingleCarState loaded;
    loaded.m_oVehicleId = CObjectId("KEPT");
    ASSERT_TRUE(Load(loaded, saved));
    EXPECT_EQ(loaded.m_oVehicleId, CObjectId("KEPT")) << "the car's id is the database's, not the save's";
    ASSERT_EQ(loaded.UpgradeStates.m_aUpgradeState.Count(), 2u);
    EXPECT_EQ(loaded.UpgradeStates.m_aUpgradeState[0].Level, 3);
    // The array was sized from the saved count, but its upgrade ids come back empty, since the
    // stream holds none.
    EXPECT_TRUE(loaded.UpgradeStates.m_aUpgradeState[0].m_oUpgradeId.IsEmpty());
    EXPECT_EQ(loaded.CustomizationStates.PrimaryColor, CObjectId("COLOR_RED"));
}

TEST(CareerResearchSave, AnEmptyLatestListWithCountZeroSavesAndLoadsUnchanged)
{
    GameData::CareerResearchSlots dept;
    dept.ResearchSlots.Resize(1);
    dept.ResearchSlots[0].StartResearch(kUpgrade, kEngine, 6, CObjectId());
    // Two of six weeks are set by hand, which should come back as 6 - 2 = 4 weeks left after
    // loading.
    dept.ResearchSlots[0].CurrentWeek = 2;

    SaveSystem::ExpectedImage e;
    e.Begin("Root", 1);
    e.Count(1);
    e.Begin("ResearchSlots", 2);
    IdMember(e, "ResearchedItemType", 2, kUpgrade);
    IdMember(e, "ResearchedItemId", 3, kEngine);
    IdMember(e, "ExtraParam", 4, CObjectId());
    e.Count(1);
    e.Value<int32_t>("CurrentWeek", 2);
    e.Count(1);
    e.Value<int32_t>("TotalWeek", 6);
    e.End();
    // An empty list is a bare zero count with no block after it. The separate number of finished
    // items follows as a member of its own, even when it is 0.
    e.Count(0);
    e.Count(1);
    e.Value<int32_t>("LatestResearchedItemsCount", 0);
    e.End();
    const std::vector<uint8_t> saved = Save(dept);
    ASSERT_EQ(saved, e.bytes);

    GameData::CareerResearchSlots loaded;
    // The target starts with three old entries and a count of 1, to show that loading shrinks the
    // list and overwrites the count rather than adding to what is there.
    loaded.LatestResearchedItems.Resize(3);
    loaded.LatestResearchedItemsCount = 1;
    ASSERT_TRUE(Load(loaded, saved));
    EXPECT_EQ(loaded.LatestResearchedItems.Count(), 0u);
    EXPECT_EQ(loaded.LatestResearchedItemsCount, 0);
    ASSERT_EQ(loaded.ResearchSlots.Count(), 1u);
    EXPECT_EQ(loaded.ResearchSlots[0].GetWeeksLeft(), 4);
    EXPECT_EQ(Save(loaded), saved);
}

} // namespace careerresearchtest

// The career's unlock lists: fixed sizes with used counts, database items listed once, the
// emptiness the career pages ask about, and their saved form.
#include "game/gamedata/career/CareerUnlockInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"

using GameData::CareerUnlockInfo;
using ZUN::CObjectId;

TEST(CareerUnlockInfo, AFullTeamListStaysAsItWas)
{
    // The size given here is the length of the lists from the start. Count() answers that length,
    // while QELTeamsCount says how many entries are in use.
    CareerUnlockInfo info(2);
    info.AppendQelTeam(CObjectId("TEAM_A"));
    info.AppendQelTeam(CObjectId("TEAM_B"));
    // The list has two entries, both in use, so this append is dropped: no entry is overwritten
    // and the used count stays at 2.
    info.AppendQelTeam(CObjectId("TEAM_C"));
    EXPECT_EQ(info.QELTeamsCount, 2);
    ASSERT_EQ(info.QELTeams.Count(), 2u);
    EXPECT_EQ(info.GetQelTeam(1)->TeamID, CObjectId("TEAM_B"));
    EXPECT_EQ(info.GetQelTeam(2), nullptr);
}

TEST(CareerUnlockInfo, VehiclesOrCreditsAloneCountAsEmpty)
{
    CareerUnlockInfo info;
    EXPECT_TRUE(info.IsEmpty());
    ASSERT_NE(info.AppendDBItem(CareerUnlockInfo::kVehicle, CObjectId("CAR"), CObjectId("OBJ"), 3), nullptr);
    info.AppendCredits(5000, 50, CObjectId("OBJ"), 3);
    EXPECT_EQ(info.VehiclesCount, 1);
    EXPECT_EQ(info.CreditsCount, 1);
    // IsEmpty leaves vehicles and credits out, so an empty answer does not mean that nothing was
    // unlocked. Code that needs those two must look at their own counts.
    EXPECT_TRUE(info.IsEmpty());

    // Each other list alone makes the record non-empty.
    using Append = void (*)(CareerUnlockInfo&);
    // The lambdas capture nothing, so they convert to plain function pointers. Each fills one list
    // that IsEmpty has to look at; a new list that should count needs a row here.
    const Append others[] = {
        [](CareerUnlockInfo& i) { i.AppendDBItem(CareerUnlockInfo::kRaceProgram, CObjectId("P"), CObjectId(), 0); },
        [](CareerUnlockInfo& i) { i.AppendDBItem(CareerUnlockInfo::kColor, CObjectId("C"), CObjectId(), 0); },
        [](CareerUnlockInfo& i) { i.AppendDBItem(CareerUnlockInfo::kLivery, CObjectId("L"), CObjectId(), 0); },
        [](CareerUnlockInfo& i) { i.AppendDBItem(CareerUnlockInfo::kEvent, CObjectId("E"), CObjectId(), 0); },
        [](CareerUnlockInfo& i) { i.AppendQelTeam(CObjectId("T")); },
        [](CareerUnlockInfo& i) { i.AppendOfficeSlot(1, CObjectId(), 0); },
        [](CareerUnlockInfo& i) { i.AppendOfficeEmployee(1, CObjectId(), 0); },
        [](CareerUnlockInfo& i) { i.AppendGarageSlot(1, CObjectId(), 0); },
        [](CareerUnlockInfo& i) { i.AppendGarageEmployee(1, CObjectId(), 0); },
    };
    for (size_t k = 0; k < std::size(others); ++k) {
        // A fresh record for each step keeps an entry from an earlier list from hiding one that
        // IsEmpty misses.
        CareerUnlockInfo one;
        others[k](one);
        EXPECT_FALSE(one.IsEmpty()) << k;
        // Setting the used counts back is enough to make the record empty again, since emptiness
        // goes by what is in use and not by the length of the lists.
        one.ClearCounts();
        EXPECT_TRUE(one.IsEmpty()) << k;
    }
}

TEST(CareerUnlockInfo, AListedColourAnswersItsEntryAndOtherKindsDoNothing)
{
    CareerUnlockInfo info(3);
    const CObjectId red("COLOR_RED");
    const GameData::CareerUnlockInfoDBItem* first = info.AppendDBItem(CareerUnlockInfo::kColor, red, CObjectId("OBJ_A"), 11);
    ASSERT_NE(first, nullptr);
    // The item id decides what a duplicate is. The second call brings another objective and seed,
    // 12 instead of 11, but gets the existing entry back and stores neither.
    const GameData::CareerUnlockInfoDBItem* again = info.AppendDBItem(CareerUnlockInfo::kColor, red, CObjectId("OBJ_B"), 12);
    EXPECT_EQ(again, first);
    EXPECT_EQ(info.ColorsCount, 1);
    EXPECT_EQ(again->ObjectiveID, CObjectId("OBJ_A")) << "the first unlock's objective stays";
    EXPECT_EQ(info.GetDBItem(CareerUnlockInfo::kColor, 0)->ObjectiveRandomSeed, 11);

    // These numbers have no database list behind them. Both the append and the look-up must answer
    // null for them, so a caller has to check the result before using it.
    for (int32_t kind : {4, 5, 6, 8, -1}) {
        EXPECT_EQ(info.AppendDBItem(kind, CObjectId("X"), CObjectId(), 0), nullptr) << kind;
        EXPECT_EQ(info.GetDBItem(kind, 0), nullptr) << kind;
    }
    EXPECT_TRUE(info.AppendDBItem(CareerUnlockInfo::kEvent, CObjectId("E1"), CObjectId(), 0));
    EXPECT_EQ(info.EventsCount, 1);
    // The one item counted here is the colour from above; the event must have gone to its own list
    // and no other.
    EXPECT_EQ(info.ColorsCount + info.LiveriesCount + info.RaceProgramsCount + info.VehiclesCount, 1);
}

TEST(CareerUnlockInfo, AFullDatabaseListRefusesNewItems)
{
    CareerUnlockInfo info(1);
    ASSERT_NE(info.AppendDBItem(CareerUnlockInfo::kLivery, CObjectId("L1"), CObjectId(), 0), nullptr);
    EXPECT_EQ(info.AppendDBItem(CareerUnlockInfo::kLivery, CObjectId("L2"), CObjectId(), 0), nullptr);
    // Room is checked before duplicates are searched. L1 is in the list, yet the answer is null,
    // so null from a full list does not say whether the item is already unlocked.
    EXPECT_EQ(info.AppendDBItem(CareerUnlockInfo::kLivery, CObjectId("L1"), CObjectId(), 0), nullptr)
        << "a full list answers nothing, even for a listed item";
    EXPECT_EQ(info.LiveriesCount, 1);
}

TEST(CareerUnlockInfo, ASmallerReserveShortensTheListsAndKeepsTheCounts)
{
    CareerUnlockInfo info(30);
    // Each level equals its index, which lets the checks below tell which entries survived.
    for (int i = 0; i < 4; ++i) info.AppendOfficeEmployee(i, CObjectId(), i);
    info.AppendCredits(100, 1, CObjectId("OBJ"), 7);
    // Reserve sets the length of the lists together, not just of the one in use, and cuts entries
    // off the end.
    info.Reserve(2);
    EXPECT_EQ(info.OfficeEmployees.Count(), 2u);
    EXPECT_EQ(info.Vehicles.Count(), 2u);
    EXPECT_EQ(info.OfficeEmployeesCount, 4) << "the used count is not touched";
    EXPECT_EQ(info.GetOfficeEmployee(1)->Level, 1);
    // Index 2 is below the used count of 4 but past the new length of 2. The getter must therefore
    // check the list's length too, as the count alone would let it read outside.
    EXPECT_EQ(info.GetOfficeEmployee(2), nullptr) << "nothing read past the shortened list";
    // The used count, 4, is already beyond the length, 2. An append that tested for equality alone
    // would take this list for one with room.
    info.AppendOfficeEmployee(9, CObjectId(), 0);
    EXPECT_EQ(info.OfficeEmployeesCount, 4) << "no room left";
    EXPECT_EQ(info.GetCredits(0)->Credits, 100);
    // Growing again does not bring back the entries cut off before; the added places hold
    // defaults.
    info.Reserve(5);
    EXPECT_EQ(info.GarageSlots.Count(), 5u);
    EXPECT_EQ(info.GarageSlots[4].Level, 0) << "new entries are default";
}

TEST(CareerUnlockInfo, SavesAndLoadsEveryListAndCount)
{
    CareerUnlockInfo info(3);
    info.AppendDBItem(CareerUnlockInfo::kRaceProgram, CObjectId("PROGRAM_ROOKIE"), CObjectId("OBJ"), 4);
    info.AppendGarageSlot(2, CObjectId(), 0);
    info.AppendQelTeam(CObjectId("TEAM_A"));
    SaveSystem::SerializerTable table;
    GameData::RegisterSaveSerializers(table);
    // A first pass in count mode, with no buffer, finds how many bytes the object takes. The write
    // pass makes the same call on a buffer of that size, so both passes must visit the same
    // members.
    SaveSystem::BufferStream count(table, SaveSystem::BufferStream::kModeCount, nullptr, 0);
    count.SerializeObject("Root", CareerUnlockInfo::GetMetaClass(), &info);
    std::vector<uint8_t> bytes(count.GetTotal());
    SaveSystem::BufferStream write(table, SaveSystem::BufferStream::kModeWrite, bytes.data(), bytes.size());
    write.SerializeObject("Root", CareerUnlockInfo::GetMetaClass(), &info);
    ASSERT_FALSE(write.HasFailed());

    // Built with 30 entries on purpose: loading has to bring the lists to the saved length of 3
    // and not keep the length of the receiving object.
    CareerUnlockInfo loaded(30);
    SaveSystem::BufferStream read(table, SaveSystem::BufferStream::kModeRead, bytes.data(), bytes.size());
    read.SerializeObject("Root", CareerUnlockInfo::GetMetaClass(), &loaded);
    ASSERT_FALSE(read.HasFailed());
    EXPECT_EQ(loaded.RacePrograms.Count(), 3u) << "the saved list size";
    ASSERT_NE(loaded.GetDBItem(CareerUnlockInfo::kRaceProgram, 0), nullptr);
    EXPECT_EQ(loaded.GetDBItem(CareerUnlockInfo::kRaceProgram, 0)->ItemID, CObjectId("PROGRAM_ROOKIE"));
    EXPECT_EQ(loaded.GetGarageSlot(0)->Level, 2);
    EXPECT_EQ(loaded.QELTeamsCount, 1);

    // Five bytes are taken off the end, so the read runs out after most of the data has been
    // taken. The failure is learned from HasFailed, which a caller has to ask after the read.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 5);
    CareerUnlockInfo target(3);
    SaveSystem::BufferStream shortRead(table, SaveSystem::BufferStream::kModeRead, cut.data(), cut.size());
    shortRead.SerializeObject("Root", CareerUnlockInfo::GetMetaClass(), &target);
    EXPECT_TRUE(shortRead.HasFailed()) << "a short save is refused";
}

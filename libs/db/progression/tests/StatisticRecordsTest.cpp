// The progression library's statistics records: their keys and the life of their arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/db/progression/StatisticRecords.h"
#include "libs/genericlib/MetadataAccessors.h"
#include "platform/engine/Allocator.h"

namespace {

using ZUN::Metadata::Class;
using ZUN::Metadata::Property;

// "Name=kind" per member: the type code, "[n]" for texts and fixed arrays, "r:Class" for
// a nested record, "a:" before a growable array's element.
std::string DescribeClass(const Class* cls)
{
    // Builds one line in property order with a single blank between members and none at the end,
    // because the result is compared as a whole string.
    std::string text;
    for (int32_t i = 0; i < cls->GetPropertyCount(); ++i) {
        const Property* p = cls->GetPropertyAt(i);
        // A member counts as a nested record only if it has both a class and the struct type code.
        // Anything else is written as its decimal type code.
        std::string kind = p->psStruct && p->eType == ZUN::Metadata::kTypeStruct ? "r:" + std::string(p->psStruct->GetName())
                                                                                : std::to_string(int(p->eType));
        // The prefix goes on after the record's name is known, so a growable array of TrackStats
        // reads "a:r:TrackStats".
        if (p->bDynamicArray) kind = "a:" + kind;
        // A plain member has cardinality 1 and gets no suffix. A text of 260 characters reads
        // "6[260]".
        if (p->iCardinality > 1) kind += "[" + std::to_string(p->iCardinality) + "]";
        text += (i ? " " : "") + std::string(p->szName) + "=" + kind;
    }
    return text;
}

} // namespace

TEST(StatisticRecords, MembersKindsAndOrderAreTheQueryKeys)
{
    // Kinds: 0 int, 1 float, 2 bool, 6 narrow text, 11 64-bit id.
    struct Case {
        const char* name;
        const char* members;
    };
    // Whole lines are compared, so a member that is renamed, retyped, added, removed or moved
    // makes its row fail. The spelling of a name is part of the key.
    const Case cases[] = {
        {"GlobalStats",
         "General=r:GenericStats Race=r:RaceStats Championship=r:ChampionshipStats Career=r:CareerStats "
         "Challenges=a:r:ChallengeStats OnlineQuickraceWon=0 OnlineChampionshipWon=0 OnlineTimeAttackWon=0 "
         "ReversedOrderWonRaces=0 PlayedChallenges=0 SettingsPresets=a:r:VehicleSettingsPreset WonDecorations=0 "
         "DecorationsToWin=0 HumanRanDistance=1 RealismMode=6[260]"},
        {"GenericStats", "WonInARowWithoutFall=0 WonInARow=0 Tracks=a:r:TrackStats Teams=a:r:TeamStats"},
        {"RaceStats",
         "Pilot=11 Track=11 Position=0 BrakeTime=1 Laps=0 RaceType=6[260] DifficultyLevel=6[260] Weather=6[260] "
         "WeatherType=6[260] VehicleCategory=6[260] MaxSpeed=1 TrajectoryDistance=1 SkidTime=1 "
         "HumanPilot=r:PilotRaceStats Lap=r:RaceLapStats"},
        {"RaceLapStats", "BrakeTime=1 MaxSpeed=1 LapTime=1 MinSpeed=1 TrajectoryDistance=1 SkidTime=1"},
        {"PilotRaceStats",
         "HumanTireHash=11 DistanceFromPrevious=1 DistanceFromNext=1 DamagePercent=1 WingInclination=1 Aid_Abs=2 "
         "Aid_Esp=2 Aid_Tcs=2"},
        {"ChampionshipStats",
         "Weekends=a:r:Weekend RemainingWeekends=0 CurrWeekend=0 DifficultyLevel=6[260] RankingPostion=0 Pilot=11 "
         "Aid_Abs=2 Aid_Esp=2 Aid_Tcs=2 Finished=2 VehicleCategory=6[260] TiresWearEnabled=2 BikeDamagesEnabled=2 "
         "RulesEnabled=2 IsOfficialChampionship=2"},
        {"CareerStats", "Empty=0 Championships=a:r:ChampionshipStats"},
        {"ChallengeStats", "CategoryHash=11 WonBronzes=0 WonSilvers=0 WonGolds=0 WonPlatinums=0"},
        {"TrackStats", "Class_Id=11 Id=11 Pilots=a:r:PilotStats iRacedTimes=0 HumanWon=0"},
        {"TeamStats", "Class_Id=11 Id=11 HumanWonRaces=0"},
        {"PilotStats", "Class_Id=11 Id=11 Won=0 Raced=0"},
        {"VehicleSettingsPreset", "Id=11 TimesUsed=0"},
        {"Weekend", "Track=11 RacesWon=0 WonPoints=0 Superpole=0 FastestLapsInRaces=0 Race1Won=2 Race2Won=2"},
    };
    for (const Case& c : cases) {
        const Class* cls = ZUN::Metadata::FindClass(c.name);
        ASSERT_NE(cls, nullptr) << c.name << " is registered before the program starts";
        EXPECT_EQ(DescribeClass(cls), c.members) << c.name;
    }
    for (const char* polymorphic : {"TrackStats", "TeamStats", "PilotStats"})
        EXPECT_EQ(ZUN::Metadata::FindClass(polymorphic)->GetParent(), dblib::Statistic::GetMetaClass()) << polymorphic;
    // Index 0 is Track, as the Weekend row above fixes. If the order changes, this line checks
    // another member.
    EXPECT_FALSE(ZUN::Metadata::FindClass("Weekend")->GetPropertyAt(0)->bSaved) << "built with its holder, not saved";
}

TEST(StatisticRecords, NewArrayElementsStartEmptyAndAChampionshipUnranked)
{
    dblib::GlobalStats stats;
    const Class* career = dblib::CareerStats::GetMetaClass();
    const Property* championships = career->FindProperty("Championships");
    // Resize takes the address of the record that holds the array, not of the array itself. With
    // two elements, index 1 below is the last one.
    ASSERT_TRUE(championships->Resize(&stats.Career, 2));
    auto* added = static_cast<dblib::ChampionshipStats*>(championships->GetElementAddress(&stats.Career, 1));
    ASSERT_NE(added, nullptr);
    // The other numbers checked here start at 0 but this one at 999, so zero-filled memory would
    // not do: the new element has to be constructed.
    EXPECT_EQ(added->RankingPostion, 999);
    EXPECT_EQ(added->Weekends.Count(), 0u);
    EXPECT_EQ(added->CurrWeekend, 0);
    EXPECT_FALSE(added->Finished);
    EXPECT_STREQ(added->DifficultyLevel, "");

    const Property* teams = dblib::GenericStats::GetMetaClass()->FindProperty("Teams");
    ASSERT_TRUE(teams->Resize(&stats.General, 1));
    EXPECT_EQ(stats.General.Teams[0].Id, 0u);
    EXPECT_EQ(stats.General.Teams[0].HumanWonRaces, 0);
    // An element of Teams answers with the id of Statistic, not with one made from its own class
    // name.
    EXPECT_EQ(*stats.General.Teams[0].GetTypeId(), ZUN::Hash64("Statistic"));
}

TEST(StatisticRecords, ShrinkingAnArrayOfTracksDestroysTheRemovedTracksAndTheirPilots)
{
    dblib::GenericStats stats;
    const Property* tracks = dblib::GenericStats::GetMetaClass()->FindProperty("Tracks");
    ASSERT_TRUE(tracks->Resize(&stats, 3));
    // Gives three tracks four pilots each, so that removing two tracks has eight pilots to
    // release.
    for (dblib::TrackStats& track : stats.Tracks) ASSERT_TRUE(track.Pilots.Resize(4));
    stats.Tracks[0].Pilots[2].Won = 5;
    // Read after all the arrays have been filled, so that the shrink is the one change between the
    // two readings. If it merely lowered the count without running destructors, the number would
    // not fall.
    const int64_t before = ZUN::GetAllocatorStats().liveBytes.load();
    ASSERT_TRUE(tracks->Resize(&stats, 1));
    // The two removed tracks gave back their pilots' storage.
    EXPECT_LT(ZUN::GetAllocatorStats().liveBytes.load(), before);
    ASSERT_EQ(stats.Tracks.Count(), 1u);
    // The pilot marked with 5 wins above is in track 0, the one that stays. Losing its storage or
    // moving another track into its place would show here.
    EXPECT_EQ(stats.Tracks[0].Pilots[2].Won, 5) << "the kept track keeps its pilots";
}

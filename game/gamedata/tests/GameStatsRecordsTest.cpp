// The game statistics records: their save and query keys, the shared statistics-array
// class, and the container reached through the game-stats registry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/QueryCondition.h"
#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

using ZUN::Metadata::Class;
using ZUN::Metadata::Property;

// One member as "Name=kind": the type code, "[n]" for fixed arrays, "r:Class" for a nested
// record, "a:" for a growable array, "x:Element" for a statistics array of Element.
std::string Describe(const Property* p)
{
    std::string kind;
    // This test has to come before the general one for nested records, because a statistics array
    // is a struct as well and would be described by the shared class name, without its element. A
    // growable array is left to the next branch, where it gets its "a:" prefix.
    if (p->eType == ZUN::Metadata::kTypeStruct && p->psStruct && !p->bDynamicArray &&
        std::strcmp(p->psStruct->GetName(), GameStats::kStatsArrayClassName) == 0) {
        // The class name is shared by the statistics arrays, so the element class is read from the
        // m_oValues member. If the member or its class is missing, "?" appears in the text and the
        // comparison fails in a readable way.
        const Property* values = p->psStruct->FindProperty("m_oValues");
        kind = "x:" + std::string(values && values->psStruct ? values->psStruct->GetName() : "?");
    } else if (p->eType == ZUN::Metadata::kTypeStruct && p->psStruct) {
        kind = "r:" + std::string(p->psStruct->GetName());
    } else {
        kind = std::to_string(int(p->eType));
    }
    // The prefix and the suffix are added to whichever kind was chosen: a growable array of bools
    // reads "a:2" and ten nested records read "r:GameStats::TrackRecord[10]".
    if (p->bDynamicArray) kind = "a:" + kind;
    // A cardinality of 1 is a plain member and gets no brackets.
    if (p->iCardinality > 1) kind += "[" + std::to_string(p->iCardinality) + "]";
    return std::string(p->szName) + "=" + kind;
}

std::string DescribeClass(const Class* cls)
{
    std::string text;
    // Members are joined in the order of their index with one space between them. The comparison
    // therefore fails for a member moved, renamed, added or dropped, not just for one of another
    // kind.
    for (int32_t i = 0; i < cls->GetPropertyCount(); ++i) {
        if (i) text += " ";
        text += Describe(cls->GetPropertyAt(i));
    }
    return text;
}

} // namespace

TEST(GameStatsRecords, MembersKindsAndOrderAreTheSaveKeys)
{
    // Kinds: 0 int, 1 float, 2 bool, 6 narrow text, 7 wide text, 9 enumeration, 11 64-bit id.
    const std::string fav = "r:GameStats_FavouriteInfo";
    // The name is the one handed to FindClass, and the members are the exact text expected from
    // DescribeClass. They are a std::string because several rows are put together with the
    // favourite's text.
    struct Case {
        const char* name;
        std::string members;
    };
    // Names with dots, as in the GameStats_GlobalStats row, are single properties of the outer
    // class that reach a member inside a nested record. They stand in the list beside the nested
    // record itself, so one value can be reached by two names.
    const Case cases[] = {
        {"GameStats_FavouriteInfo", "m_uiFavoriteHash=11 m_zsFavouriteName=7[128] m_uiFavouritionValue=0"},
        {"GameStats::PilotStats", "Id=11 RacedTimes=0 Won=0 DistanceRun=1 m_CategoryID=11"},
        {"GameStats::VehicleStats", "Id=11 RacedTimes=0 Won=0 DistanceRun=1"},
        {"GameStats::SurfaceStats", "Id=11 RacedTimes=0 WonTimes=0"},
        {"GameStats::TrackStats", "Id=11 RacedTimes=0 Won=0"},
        {"GameStats::RallyStats", "Id=11 StagesRacedOnRally=0 CompletedRallies=0 RalliesWon=0"},
        {"GameStats::TrackRecord", "PlayerName=7[19] UsedCar=11 RecordTime=1"},
        {"GameStats::SingleTrackRecordStats", "Id=11 Records=r:GameStats::TrackRecord[10]"},
        {"GameStats::TracksRecordStats", "Class_Id=11 TrackRecords=x:GameStats::SingleTrackRecordStats"},
        {"GameStats::RaceStats",
         "Class_Id=11 Pilot=11 Track=11 Vehicle=11 TrackTime=r:GameStats::TrackRecord PlayerFinished=2 "
         "HasCrossedFinishLine=2 Position=0 BestLapTime=1 RaceResultTime=1 RacedTime=1 DistanceRun=1 LongestSkid=1 "
         "LongestJump=1 HighestJump=1 VehicleDamaged=2 GreenSectors=0 MaxGainedPositionsInSector=0 UsedRespawns=0 "
         "UsedRewind=0 MaxVelocity=1"},
        {"GameStats::EventExtendedStats",
         "CurrentRalliesWonInARow=0 RalliesWonInARow=0 CompletedChamps=0 ChampsWon=0 ChampsPoints=0 "
         "Rallies=x:GameStats::RallyStats RacedRallies=0 WonRallies=0 DifferentRacedRallies=0 "
         "RallyVictoryPercentage=1 FavouriteRally=" + fav},
        {"GameStats::GenericStats",
         "StageInARowWithoutDamage=0 CurrentStageInARowWithoutDamage=0 CurrentStageWonInARow=0 StageWonInARow=0 "
         "DistanceRun=0 RacedTime=0 LongestSkid=1 LongestJump=1 HighestJump=1 GreenSectors=0 UsedRespawns=0 "
         "UsedRewind=0 Tracks=x:GameStats::TrackStats Vehicles=x:GameStats::VehicleStats "
         "Surfaces=x:GameStats::SurfaceStats RacedStages=0 RacedSSStages=0 WonStages=0 WonSSStages=0 "
         "DifferentRacedStages=0 StageVictoryPercentage=1 FavouriteStage=" + fav + " FavouriteCar=" + fav +
         " FavouriteDriver=" + fav + " FavouriteSurface=" + fav},
        {"GameStats_CategoryStats",
         "Id=11 General=r:GameStats::GenericStats SinglePlayerOnlyStats=r:GameStats::EventExtendedStats"},
        {"GameStats_GlobalStats",
         "Class_Id=11 HallOfFameStats=r:GameStats_CategoryStats HallOfFameStats.General.FavouriteStage=" + fav +
         " HallOfFameStats.General.FavouriteCar=" + fav + " HallOfFameStats.General.FavouriteDriver=" + fav +
         " HallOfFameStats.General.FavouriteSurface=" + fav +
         " HallOfFameStats.General.CurrentStageInARowWithoutDamage=0 HallOfFameStats.General.StageInARowWithoutDamage=0"
         " HallOfFameStats.General.CurrentStageWonInARow=0 HallOfFameStats.General.StageWonInARow=0"
         " HallOfFameStats.SinglePlayerOnlyStats.CurrentRalliesWonInARow=0"
         " HallOfFameStats.SinglePlayerOnlyStats.RalliesWonInARow=0 HallOfFameStats.SinglePlayerOnlyStats.FavouriteRally=" +
             fav + " CategoriesStats=x:GameStats_CategoryStats FavouriteCategory=" + fav +
             " Pilots=x:GameStats::PilotStats"},
        {"AchievementStats",
         "m_uiQelAccademyCompletedChallenges=0 m_uiCompletedSingleStages=0 m_uiCompletedSameChampRallies=0 "
         "m_uiCompletedOfficialQelChamps=0 m_uiWonOfficialQelChamps=0 m_uiSingleStagePartyCompleted=0 m_uiModeHash=11 "
         "m_aUnlockedLevels=a:2 m_szCustomTeamName=6[128] m_iCareerEventToComplete=0 m_iOnlineRankLevel=0 "
         "m_iOnlineSSSRankLevel=0 m_iOnlineSecondsRaced=0 m_iOnlineSSSWon=0 m_iPlayerCount=0 m_iLeadingPlayerCount=0"},
        {"GameStats_StatsContainer",
         "Class_Id=11 Race=r:GameStats::RaceStats m_OfflineGameStats=r:GameStats_GlobalStats "
         "m_OnlineGameStats=r:GameStats_GlobalStats StatsMode=9 m_oAchievementStats=r:AchievementStats NumOfWonStars=0"},
        {"dblib::Statistic", "Class_Id=11"},
    };
    for (const Case& c : cases) {
        const Class* cls = ZUN::Metadata::FindClass(c.name);
        // An ASSERT, because DescribeClass follows the pointer without checking it.
        ASSERT_NE(cls, nullptr) << c.name << " is registered before the program starts";
        EXPECT_EQ(DescribeClass(cls), c.members) << c.name;
    }
    // The parent is compared by address, so it has to be the very class object that Statistic
    // returns and not just one with an equal name.
    EXPECT_EQ(ZUN::Metadata::FindClass("GameStats_StatsContainer")->GetParent(), dblib::Statistic::GetMetaClass());

    // The shared name finds the first statistics array class built, whichever element it holds.
    const Class* shared = ZUN::Metadata::FindClass("GameStats_Stats_Array");
    ASSERT_NE(shared, nullptr);
    // Checked before GetPropertyAt is used, since Describe follows the property it is given.
    ASSERT_EQ(shared->GetPropertyCount(), 2);
    EXPECT_EQ(Describe(shared->GetPropertyAt(1)), "m_iUsedElements=0");
    // A search that may start no later than position 0 can only match at the front, which makes
    // this a prefix test. The rest of the element's name is left open, because it depends on which
    // array class was built first.
    EXPECT_EQ(Describe(shared->GetPropertyAt(0)).rfind("m_oValues=a:r:GameStats::", 0), 0u) << Describe(shared->GetPropertyAt(0));
}

TEST(GameStatsRecords, TheHallOfFameNamesReachTheNestedMembers)
{
    GameStats::GlobalStats stats;
    // The two values are written through the nested members and looked up below by names with
    // dots, starting from the outer object.
    stats.HallOfFameStats.General.StageWonInARow = 6;
    stats.HallOfFameStats.SinglePlayerOnlyStats.FavouriteRally.m_uiFavouritionValue = 9;
    const Class* cls = GameStats::GlobalStats::GetMetaClass();
    EXPECT_EQ(cls->FindProperty("HallOfFameStats.General.StageWonInARow")->GetText(&stats), "6");
    const Property* rally = cls->FindProperty("HallOfFameStats.SinglePlayerOnlyStats.FavouriteRally");
    ASSERT_NE(rally, nullptr);
    // Comparing addresses shows that the property leads to the member itself and not to a copy, so
    // writing through it would change the record.
    EXPECT_EQ(rally->GetElementAddress(&stats, 0), &stats.HallOfFameStats.SinglePlayerOnlyStats.FavouriteRally);
}

TEST(GameStatsRecords, AStageKeepsTenRecords)
{
    GameStats::SingleTrackRecordStats stage;
    const Property* records = GameStats::SingleTrackRecordStats::GetMetaClass()->FindProperty("Records");
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->GetElementCount(&stage), 10u);
    EXPECT_EQ(records->GetElementAddress(&stage, 9), &stage.Records[9]);
    // Positions 0 to 9 exist. The first one past the end gives null and not an address outside the
    // array.
    EXPECT_EQ(records->GetElementAddress(&stage, 10), nullptr);
    EXPECT_FALSE(records->Resize(&stage, 11)) << "the fixed array does not grow";
}

TEST(GameStatsRecords, EveryStatisticsObjectReportsTheIdOfStatistic)
{
    GameStats::RaceStats race;
    GameStats::StatsContainer container;
    GameStats::TracksRecordStats records;
    // The pointers lose their type here, so objects and classes have to stay in the same order:
    // ReadElement is given an address and relies on the class at the same index to describe it.
    const void* objects[] = {&race, &container, &records};
    const Class* classes[] = {GameStats::RaceStats::GetMetaClass(), GameStats::StatsContainer::GetMetaClass(),
                              GameStats::TracksRecordStats::GetMetaClass()};
    for (size_t i = 0; i < 3; ++i) {
        const Property* classId = classes[i]->FindProperty("Class_Id");
        ASSERT_NE(classId, nullptr) << classes[i]->GetName();
        // Declared next to the value read through it and used up within one round, so the holder
        // still exists when the id is copied out.
        ZUN::Metadata::ComputedValue holder;
        const void* value = classId->ReadElement(objects[i], 0, holder);
        ASSERT_NE(value, nullptr);
        uint64_t id = 0;
        // Copying the bytes takes the id out of an untyped pointer without assuming its alignment.
        std::memcpy(&id, value, sizeof(id));
        // Read through the reflected Class_Id, three different classes give the same id, that of
        // Statistic. Their own ids come from GetTypeId, so code that has to tell the classes apart
        // cannot use Class_Id for it.
        EXPECT_EQ(id, ZUN::Hash64("Statistic")) << classes[i]->GetName();
    }
    EXPECT_EQ(*container.GetTypeId(), ZUN::Hash64("StatsContainer"));
    EXPECT_EQ(*records.GetTypeId(), ZUN::Hash64("TracksRecordStats"));
}

TEST(GameStatsRecords, TwoStatisticsArraysResolveTheirOwnElementClasses)
{
    GameStats::GenericStats stats;
    // The storage is sized directly and no entry is claimed. The query further down still finds
    // both tracks, so it goes by the array's size and not by the number of claimed entries.
    ASSERT_TRUE(stats.Tracks.m_oValues.Resize(2));
    ASSERT_TRUE(stats.Vehicles.m_oValues.Resize(1));
    stats.Tracks.m_oValues[1].Won = 4;
    stats.Vehicles.m_oValues[0].DistanceRun = 12.5f;
    const Class* cls = GameStats::GenericStats::GetMetaClass();
    const Property* tracks = cls->FindProperty("Tracks");
    const Property* vehicles = cls->FindProperty("Vehicles");
    ASSERT_TRUE(tracks && vehicles);
    EXPECT_STREQ(tracks->psStruct->GetName(), vehicles->psStruct->GetName()) << "one shared class name";
    // The names are equal but the class objects are not. Looking the class up by name could give
    // the wrong element type, so the member's own psStruct is the one to follow.
    EXPECT_NE(tracks->psStruct, vehicles->psStruct);
    const Property* trackValues = tracks->psStruct->FindProperty("m_oValues");
    const Property* vehicleValues = vehicles->psStruct->FindProperty("m_oValues");
    EXPECT_EQ(trackValues->psStruct, GameStats::TrackStats::GetMetaClass());
    EXPECT_EQ(vehicleValues->psStruct, GameStats::VehicleStats::GetMetaClass());

    // A query walks each array with its own element class.
    MetadataPath path;
    // The names are resolved against the class first and the object is supplied to Evaluate, so a
    // path can be built before there is anything to read.
    ASSERT_TRUE(path.Construct("Tracks/m_oValues/Won", cls));
    MetadataObjectList found;
    ASSERT_TRUE(path.Evaluate(found, &stats));
    ASSERT_EQ(found.GetCount(), 2u);
    // The list holds addresses inside the statistics, not copies. Resizing the array would leave
    // them pointing at the old storage.
    EXPECT_EQ(found.GetObject(1), &stats.Tracks.m_oValues[1].Won);
    ASSERT_TRUE(path.Construct("Vehicles/m_oValues/DistanceRun", cls));
    ASSERT_TRUE(path.Evaluate(found, &stats));
    // The same list held two entries from the tracks. A count of 1 shows that Evaluate replaces
    // earlier results and does not add to them.
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found.GetObject(0), &stats.Vehicles.m_oValues[0].DistanceRun);
}

TEST(GameStatsRecords, TheRegisteredContainerIsFoundAndQueriedUntilUnregistered)
{
    // The registry outlives this test and the container is a local object, so the container has to
    // be unregistered before the test ends.
    dblib::GameStatsRegistry* registry = dblib::GetGameStatsRegistry();
    GameStats::StatsContainer container;
    // Online is set on purpose while the streak and the favourite go into the offline half: the
    // queries name their half themselves, and the mode decides only what GetActiveStats returns.
    container.m_eStatsMode = GameStats::StatsMode::Online;
    container.m_OfflineGameStats.HallOfFameStats.General.StageWonInARow = 3;
    const char16_t name[] = u"Col de Brumelle";
    // The size in bytes includes the closing zero: 15 characters and the zero are 16 units, well
    // within the 128 of the field.
    std::memcpy(container.m_OfflineGameStats.FavouriteCategory.m_zsFavouriteName, name, sizeof(name));
    ASSERT_TRUE(registry->Register("GameStats_StatsContainer", &container, GameStats::StatsContainer::GetMetaClass()));
    // Registered as "GameStats_StatsContainer" but found under the hash of "StatsContainer", the
    // id that the container's GetTypeId returns.
    EXPECT_EQ(registry->Find(ZUN::Hash64("StatsContainer")), &container);
    EXPECT_EQ(&container.GetActiveStats(), &container.m_OnlineGameStats);

    struct Case {
        const char* query;
        const char* comparison;
        const char* operand;
        bool holds;
    };
    // The first part of a query names the registered class and the rest walks its members. In
    // these rows an empty comparison acts as equality. Enumeration items and texts match whatever
    // their case, but a text has to match as a whole: "Col de Brume" does not hold for "Col de
    // Brumelle".
    const Case cases[] = {
        {"GameStats_StatsContainer/StatsMode", "", "online", true},
        {"GameStats_StatsContainer/StatsMode", "", "OFFLINE", false},
        {"GameStats_StatsContainer/StatsMode", "", "SPLIT", false}, // no such item
        {"GameStats_StatsContainer/m_OfflineGameStats/HallOfFameStats.General.StageWonInARow", "equals", "3", true},
        {"GameStats_StatsContainer/Class_Id", "equals", "Statistic", true},
        {"GameStats_StatsContainer/m_OfflineGameStats/FavouriteCategory/m_zsFavouriteName", "", "COL DE brumelle", true},
        {"GameStats_StatsContainer/m_OfflineGameStats/FavouriteCategory/m_zsFavouriteName", "", "Col de Brume", false},
    };
    for (const Case& c : cases) {
        // A new condition for each row, so nothing from the row before can affect the answer.
        dblib::QueryCondition condition;
        condition.Set(c.query, c.operand, "", c.comparison);
        EXPECT_EQ(condition.Evaluate(nullptr), c.holds) << c.query << " " << c.operand;
    }

    // Called with the same object and class as the registration. From here on the name leads
    // nowhere.
    registry->Unregister(&container, GameStats::StatsContainer::GetMetaClass());
    EXPECT_EQ(registry->Find(ZUN::Hash64("StatsContainer")), nullptr);
    dblib::QueryCondition after;
    after.Set("GameStats_StatsContainer/StatsMode", "online", "", "");
    // The same query held while the container was registered. Without it the condition is simply
    // false, so callers need no check of their own.
    EXPECT_FALSE(after.Evaluate(nullptr));
}

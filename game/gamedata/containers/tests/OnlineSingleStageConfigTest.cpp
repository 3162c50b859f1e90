// The online game mode's state: published while it lives, its race results of 16 records
// handed to its stage container, and a finished race recorded into the series only in the
// series modes.
#include <string>

#include <gtest/gtest.h>

#include "game/gamedata/containers/OnlineSingleStageConfig.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/containers/tests/ContainerTestSupport.h"
#include "game/gamedata/online/OLPlayerData.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/OnlineConfig.h"
#include "libs/genericlib/MetadataRegistryContext.h"

using GameData::OLSingleStageItemResult;
using GameData::OnlineSingleStageConfig;

namespace {

// Sets the online mode for the test's lifetime.
struct OnlineMode {
    // The mode sits in one global configuration. The initialiser list runs before the body, so the
    // old mode is kept before the new one overwrites it, and the destructor can put it back even
    // when an assertion leaves the test early.
    explicit OnlineMode(int32_t mode) : saved(DB::GetOnlineConfig().m_iOnlineMode) { DB::GetOnlineConfig().m_iOnlineMode = mode; }
    ~OnlineMode() { DB::GetOnlineConfig().m_iOnlineMode = saved; }
    int32_t saved;
};

// Three players: 1 unfinished, 2 on 80 s, 3 on 75 s.
void RunRace(OnlineSingleStageConfig& config)
{
    // The results must be empty on entry: the players are appended, so id 1 lands at index 0 and
    // id 3 at index 2, which is how the loop finds the record it has just added.
    GameData::OLRaceResults& r = config.GetResults();
    // The unfinished player carries -1, the smallest number of the three, together with 300 left
    // to the end. A plain sort by time would therefore put him first instead of last.
    const float totals[] = {-1.0f, 80.0f, 75.0f};
    for (uint64_t id = 1; id <= 3; ++id) {
        GameData::OLPlayerData p;
        p.m_uiPlayerId = id;
        // A failed ASSERT leaves only this helper, which has to return void for it; the calling
        // test is marked as failed but runs on.
        ASSERT_TRUE(r.AddParticipantResult(p));
        auto* item = static_cast<OLSingleStageItemResult*>(r.GetResult(uint32_t(id - 1)));
        item->GetLapResults().SetTotalLapTime(totals[id - 1]);
        item->GetLapResults().SetDistanceToEnd(id == 1 ? 300.0f : 0.0f);
    }
}

// Tells who stands at a place by the player's id. The cast is unchecked and the index must be
// below the count, so call it only on online results that are already filled.
uint64_t IdAt(const GameData::EventResult& r, uint32_t i)
{
    return static_cast<OLSingleStageItemResult*>(r.GetResult(i))->GetPlayer().m_uiPlayerId;
}

} // namespace

TEST(OnlineSingleStageConfig, IsPublishedWhileItLivesWithSixteenRecordsForItsContainer)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    {
        // The inner block ends the configuration's life before the last check of the test, which
        // looks the name up again.
        OnlineSingleStageConfig config;
        const ZUN::RegistryBinding* b = registry->Find(OnlineSingleStageConfig::kPublishedName);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pObject, &config);
        EXPECT_EQ(config.GetResults().GetCacheCount(), 16u);
        EXPECT_EQ(config.GetContainer().GetResults(), &config.GetResults());
        EXPECT_EQ(config.GetTrackKey(), &config.GetPlayerChoice().m_oTrackKey);
        EXPECT_EQ(config.GetChampionship().GetCurrentRaceIndex(), -1);

        RunRace(config);
        // A reset empties the list but keeps its 16 records in the cache. The container must still
        // point at the same results object, or the next race would be written to one list and read
        // from another.
        ASSERT_TRUE(config.ResetRace());
        EXPECT_EQ(config.GetResults().GetCount(), 0u);
        EXPECT_EQ(config.GetResults().GetCacheCount(), 16u);
        EXPECT_EQ(config.GetContainer().GetResults(), &config.GetResults());
    }
    // The destructor has to take the binding back, since one left behind would point at a
    // destroyed object.
    EXPECT_EQ(registry->Find(OnlineSingleStageConfig::kPublishedName), nullptr);
}

TEST(OnlineSingleStageConfig, RecordsARaceInItsFinishingOrderOnlyInTheSeriesModes)
{
    struct Case {
        int32_t mode;
        bool recorded;
    };
    // The modes 101 and 105 border the recorded range 102 to 104 on both sides, so a limit that is
    // off by one shows.
    for (const Case c : {Case{100, false}, Case{101, false}, Case{102, true}, Case{103, true}, Case{104, true},
                         Case{105, false}}) {
        // Declared before the configuration and so destroyed after it: the configuration sees the
        // same mode through its whole life.
        OnlineMode mode(c.mode);
        OnlineSingleStageConfig config;
        GameData::OLChampionship& series = config.GetChampionship();
        // A series of two races with the first made current. The recorded rows are expected in
        // race 0, so the current race must be chosen before the results are recorded.
        series.Setup(2, 0, true, GameData::OLChampionship::kRuleChampionship);
        series.SetCurrentRaceToFirst();
        RunRace(config);
        config.RecordRaceResults();
        // The players were added as 1, 2, 3 and now stand as 3 (75 s), 2 (80 s), 1 (unfinished).
        // This is checked in all six modes: the list is sorted even when nothing goes into the
        // series.
        EXPECT_EQ(IdAt(config.GetResults(), 0), 3u) << c.mode;
        EXPECT_EQ(IdAt(config.GetResults(), 2), 1u) << c.mode;
        EXPECT_EQ(series.GetRace(0)->m_uiCount, c.recorded ? 3u : 0u) << c.mode;
        EXPECT_EQ(series.HasResultsChanged(), c.recorded) << c.mode;
        if (c.recorded) EXPECT_EQ(series.GetRace(0)->m_aRows[0].GetPlayer().m_uiPlayerId, 3u);
    }
}

namespace online_config_race_test {

using containerstest::kLapTrack;
using containerstest::kPointToPoint;

class OnlineRaceStart : public containerstest::SampleGame {
protected:
    void Choose(OnlineSingleStageConfig& config, const ZUN::CObjectId& track)
    {
        GameData::PlayerChoice& c = config.GetPlayerChoice();
        // The whole choice is copied first and the track and rally are set afterwards; the other
        // way round the copy would overwrite them. The reference leads into the configuration, so
        // the fixture's own choice stays as it was.
        c = choice;
        c.m_oTrackKey = track;
        c.m_oRallyKey = ZUN::CObjectId("RALLY_SAMPLE");
        // Both option objects are passed by address. They are members of the fixture and so
        // outlive the configurations, which are locals of the tests.
        config.SetOptions(&options);
        config.SetRaceOptions(&raceOptions);
    }
};

TEST_F(OnlineRaceStart, PreparesTheChosenStageAndTellsTheHudItsMapFlagAndLaps)
{
    struct Case {
        int32_t mode;
        const ZUN::CObjectId* track;
        int32_t laps;
        bool superSpecial;
        int32_t currentStage;
        bool ghostNotice; // the HUD tells when the ghosts are switched
        const char* mapFile; // the stage's own map description
    } cases[] = {
        {101, &kPointToPoint, 5, false, 0, 1, "Data\\Tracks\\HillStage\\HillStage"},
        // The series by time shows the series' race.
        {102, &kPointToPoint, 5, false, 2, 1, "Data\\Tracks\\HillStage\\HillStage"},
        {103, &kLapTrack, 2, true, 0, 1, "Data\\Tracks\\LoopStage\\LoopStage"},
        {104, &kLapTrack, 2, true, 0, 0, "Data\\Tracks\\LoopStage\\LoopStage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OnlineMode mode(c.mode);
        OnlineSingleStageConfig config;
        Choose(config, *c.track);
        config.GetChampionship().Setup(4, 0, true, 0);
        config.GetChampionship().SetCurrentRaceToFirst();
        config.GetChampionship().AdvanceRace();
        // The second step brings the series to race index 2. All four cases go this far, yet only
        // mode 102 expects 2 as the current stage; the others expect 0, so the HUD's number must
        // depend on the mode.
        config.GetChampionship().AdvanceRace();
        ZUN::TString error;
        ASSERT_TRUE(config.StartNextRace(&error)) << error;
        GameData::RaceEvent* race = config.GetRaceEvent();
        ASSERT_NE(race, nullptr);
        ASSERT_NE(race->m_pRaceSettings, nullptr);
        EXPECT_TRUE(race->m_pRaceSettings->Track.IsEqual(*c.track));
        // The laps raced and the laps shown are separate values: a road stage is raced over one
        // lap while the table expects a lap count of 5 on the HUD. On the super special stage both
        // are 2.
        EXPECT_EQ(race->m_pRaceSettings->NumLaps, c.superSpecial ? 2 : 1);

        const GameData::OverprintConfig& o = config.GetOverprintConfig();
        EXPECT_FALSE(o.m_bOfflineFlag);
        EXPECT_EQ(o.m_uiCurrentStage, c.currentStage);
        EXPECT_STREQ(o.m_szFlagTexture, "Flag_FRA.dds");
        EXPECT_STREQ(o.m_szMapFile, c.mapFile);
        EXPECT_EQ(o.m_eHudMode, GameData::OverprintConfig::kOnline);
        EXPECT_EQ(o.m_iLapCount, c.laps);
        EXPECT_EQ(o.m_bSuperSpecial, c.superSpecial);
        EXPECT_EQ(o.m_bGhostDisplay, c.ghostNotice);
        const DB::Vehicle* car = DB::GetRosterEntryVehicle(choice.m_oCurrentRosterKey, choice.m_aoPilotKey[0]);
        ASSERT_NE(car, nullptr);
        // This compares addresses, not text: the HUD points into the car's own record and holds no
        // copy, so the record must stay alive and unmoved while the HUD uses the name.
        EXPECT_EQ(o.m_szGaugeName, car->m_szGaugeName.c_str());

        EXPECT_EQ(config.EndRace(), GameData::EventContainer::kRaceEndProcessed) << "a single race ends at once";
    }
}

// A test run's stand-in stage: the HUD of a road stage shows the stand-in's map (the road
// raced), the super special stage keeps its loop's; with none set each its own.
TEST_F(OnlineRaceStart, TheHudShowsTheStandInStagesMapOnTheRoadStagesItReplaces)
{
    const struct {
        const char* standIn;
        int32_t mode;
        const ZUN::CObjectId* track;
        const char* mapFile;
        const char* mapPicture;
    } cases[] = {
        {"TestStage", 101, &kPointToPoint, "Data\\Tracks\\TestStage\\TestStage", "GfxPak\\TestStageMap.lib"},
        {"TestStage", 103, &kLapTrack, "Data\\Tracks\\LoopStage\\LoopStage", "GfxPak\\LoopStageMap.lib"},
        {"", 101, &kPointToPoint, "Data\\Tracks\\HillStage\\HillStage", "GfxPak\\HillStageMap.lib"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.standIn) + " " + std::to_string(c.mode));
        DB::SetStageStandIn(c.standIn);
        OnlineMode mode(c.mode);
        OnlineSingleStageConfig config;
        Choose(config, *c.track);
        config.GetChampionship().Setup(4, 0, true, 0);
        config.GetChampionship().SetCurrentRaceToFirst();
        ZUN::TString error;
        const bool started = config.StartNextRace(&error);
        // Read before the stand-in goes: the HUD's settings point into its record.
        const std::string mapFile = config.GetOverprintConfig().m_szMapFile ? config.GetOverprintConfig().m_szMapFile : "";
        const std::string mapPicture =
            config.GetOverprintConfig().m_szMapTextureLib ? config.GetOverprintConfig().m_szMapTextureLib : "";
        DB::SetStageStandIn("");
        ASSERT_TRUE(started) << error;
        EXPECT_EQ(mapFile, c.mapFile);
        EXPECT_EQ(mapPicture, c.mapPicture);
        config.EndRace();
    }
}

TEST_F(OnlineRaceStart, TheHudShowsTheGaugeOfTheCarTheLocalPlayersRecordNames)
{
    // The local player's record names a car of another category than the menus' roster;
    // a join straight from the search leaves no roster at all. A remote player comes first.
    const DB::Vehicle* own = DB::FindVehicle(ZUN::CObjectId("CAR_ARDENA_S2"));
    const DB::Vehicle* other = DB::FindVehicle(ZUN::CObjectId("CAR_BOREAL_B4"));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    for (const bool withRoster : {true, false}) {
        SCOPED_TRACE(withRoster);
        OnlineMode mode(101);
        OnlineSingleStageConfig config;
        Choose(config, kPointToPoint);
        // The second pass empties the roster key, so the gauge can no longer be found through the
        // roster and must come from the player's record.
        if (!withRoster) config.GetPlayerChoice().m_oCurrentRosterKey = ZUN::CObjectId();
        ASSERT_TRUE(config.ResetRace());
        GameData::OLPlayerData remote;
        remote.m_uiPlayerId = 2;
        remote.m_pDriver = DB::FindPilot(choice.m_aoPilotKey[1]);
        // The remote player drives the other car and stands at index 0, so code that took the
        // first player instead of the local one would show the wrong gauge.
        remote.m_pCar = other;
        config.GetContainer().AddPlayer(remote, true);
        GameData::OLPlayerData local;
        local.m_uiPlayerId = 1;
        local.m_bIsLocal = true;
        local.m_iListIndex = 1;
        local.m_pDriver = DB::FindPilot(choice.m_aoPilotKey[0]);
        local.m_pCar = own;
        config.GetContainer().AddPlayer(local, true);
        ZUN::TString error;
        ASSERT_TRUE(config.StartNextRace(&error)) << error;
        // The first check wants the very string of the local player's car record, by address; the
        // next one also pins its text.
        EXPECT_EQ(config.GetOverprintConfig().m_szGaugeName, own->m_szGaugeName.c_str());
        EXPECT_STREQ(config.GetOverprintConfig().m_szGaugeName, "Menu\\rpm_gauge.mwf");
    }
}

TEST_F(OnlineRaceStart, AnUnknownTrackOrRallyStartsNothingAndSaysWhich)
{
    OnlineSingleStageConfig config;
    Choose(config, ZUN::CObjectId("NO_SUCH_TRACK"));
    ZUN::TString error;
    EXPECT_FALSE(config.StartNextRace(&error));
    EXPECT_NE(error.find("track"), std::string::npos) << error;
    EXPECT_EQ(config.GetRaceEvent(), nullptr);
    // The flag is still true here, while a race that starts turns it false. A failed start must
    // therefore return before it touches the HUD's settings.
    EXPECT_TRUE(config.GetOverprintConfig().m_bOfflineFlag) << "the HUD is left as it was";

    // Choosing again puts a valid track back, so the rally is the only thing wrong and the error
    // must name it. The same configuration is used on purpose: a failed start may not spoil the
    // next attempt.
    Choose(config, kPointToPoint);
    config.GetPlayerChoice().m_oRallyKey = ZUN::CObjectId("NO_SUCH_RALLY");
    EXPECT_FALSE(config.StartNextRace(&error));
    EXPECT_NE(error.find("rally"), std::string::npos) << error;
    EXPECT_EQ(config.GetRaceEvent(), nullptr);
}

} // namespace online_config_race_test

// The database as the game loads it at start (from the sample installation's sources, on
// a thread of its own) and the look-ups the rest of the game makes on it.
#include "libs/db/Database.h"
#include "libs/db/DataContentRegistry.h"
#include "libs/db/OnlineConfig.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include "DbTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "libs/genericlib/NamedParameterList.h"

namespace {

namespace fs = std::filesystem;

// The path climbs out of the test data folder; weakly_canonical resolves the ".." steps without
// failing when part of the path does not exist. The closing slash is part of the result because
// callers append folder names straight to it.
std::string SampleRoot()
{
    return fs::weakly_canonical(fs::path(QEL_TEST_DATA) / "../../../../sample/installation/files").string() + "/";
}

// Where the "Data\..." files the database names are read from: the sample installation
// (relative to the tests' installation root, the whole disk).
std::string SampleDataRoot() { return SampleRoot().substr(1); }

// Loads a database folder on a plain thread, as the loading worker does, and waits.
DB::Database* LoadOnThread(const std::string& folder)
{
    // The worker writes db and reads both strings by reference; the join keeps them alive for it
    // and orders its write before the return reads the pointer.
    DB::Database* db = nullptr;
    std::string dataRoot = SampleDataRoot();
    std::thread worker([&] { db = DB::LoadGameDatabase(folder.c_str(), dataRoot.c_str()); });
    worker.join();
    return db;
}

} // namespace

// Each test gets a freshly loaded database and has it destroyed at the end, so a test may add
// packages or unload lists without the next one seeing it.
class SampleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the flag so that a true answer from IsGameDataLoaded comes from this load and not
        // from an earlier test's.
        DB::ClearGameDataLoaded();
        db = LoadOnThread(SampleRoot() + "Data/DB/");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use db without
        // a null check of their own; TearDown still runs.
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override { DB::DestroyDatabase(); }

    // As a member it is constructed before SetUp loads the files and destroyed after TearDown, so
    // it covers the whole life of the database.
    dbtest::ParseXmlText parse;
    DB::Database* db = nullptr;
};

namespace {

// The player's own drivers as the game data registers them.
class CustomPilots : public DB::ICustomRecords<DB::IPilot> {
public:
    size_t GetCount() const override { return 2; }
    // The pointers handed out lead into this object, and the range check gives null past the end
    // instead of an address outside the array. The provider is registered by address, so it has to
    // outlive its registration.
    const DB::IPilot* GetAt(size_t i) const override { return i < 2 ? &pilots[i] : nullptr; }
    DB::Pilot pilots[2];
};

class CustomTeams : public DB::ICustomRecords<DB::ITeam> {
public:
    size_t GetCount() const override { return 1; }
    const DB::ITeam* GetAt(size_t i) const override { return i < 1 ? &team : nullptr; }
    DB::Team team;
};

} // namespace

TEST_F(SampleDatabase, LoadsEveryListAndMarksTheGameDataLoaded)
{
    EXPECT_TRUE(DB::IsGameDataLoaded());
    for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
    // Three cars and two bikes.
    EXPECT_EQ(DB::GetVehicleCount(), 5u);
    EXPECT_EQ(db->m_PilotList.GetItemCount(), 6u);
    EXPECT_EQ(db->m_PilotSkillsList.NOfPilots, 6) << "every roster driver has skills";
    EXPECT_EQ(db->m_TeamList.GetItemCount(), 2u);
    EXPECT_EQ(DB::GetDataContentCount(), 2u);
    ASSERT_NE(DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE")), nullptr);
    EXPECT_EQ(DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE"))->m_aStage.Count(), 3u);
    EXPECT_TRUE(DB::IsTrackSuperSpecialStage(ZUN::CObjectId("TRACK_TEST_SSS")));
    EXPECT_FALSE(DB::IsTrackSuperSpecialStage(ZUN::CObjectId("TRACK_TEST_UP")));
    // Stages are counted from 0, and an unknown stage also answers 0, the index of the first
    // stage; the index alone does not show that the stage belongs to the rally.
    EXPECT_EQ(DB::GetRallyStageIndex(ZUN::CObjectId("RALLY_SAMPLE"), ZUN::CObjectId("TRACK_TEST_DOWN")), 2u);
    EXPECT_EQ(DB::GetRallyStageIndex(ZUN::CObjectId("RALLY_SAMPLE"), ZUN::CObjectId("absent")), 0u);

    const ZUN::CObjectId championship("Championship");
    // Positions count from 0, so first place and its 25 points are at 0. The two ways to miss
    // answer differently: position 10 of this table gives -1, a table that does not exist gives 0.
    EXPECT_EQ(DB::GetPointsForPosition(championship, 0), 25);
    EXPECT_EQ(DB::GetPointsForPosition(championship, 1), 18);
    EXPECT_EQ(DB::GetPointsForPosition(championship, 10), -1);
    EXPECT_EQ(DB::GetPointsTableFallback(championship), 0);
    EXPECT_EQ(DB::GetPointsForPosition(ZUN::CObjectId("NoSuchTable"), 0), 0) << "a missing table gives 0";

    ZUN::CGrowableArray<ZUN::CObjectId> categories;
    DB::GetCategoriesForGameMode(ZUN::CObjectId("SinglePlayer"), categories);
    // The cars' two classes and the bikes'.
    EXPECT_EQ(categories.Count(), 3u);
    // The array still holds the three categories from the call before. A caller that reuses one
    // has to empty it itself if an unknown mode should read as no categories.
    DB::GetCategoriesForGameMode(ZUN::CObjectId("NoSuchMode"), categories);
    EXPECT_EQ(categories.Count(), 3u) << "an unknown mode leaves the output";
    EXPECT_TRUE(DB::CategoryAllowsPowerStage(ZUN::CObjectId("QEL")));
    EXPECT_TRUE(DB::IsOfficialChampionship(ZUN::CObjectId("QEL_CHAMP")));
    EXPECT_EQ(DB::FindCategoryByName("SQEL"), DB::FindCategory(ZUN::CObjectId("SQEL")));
    EXPECT_EQ(DB::FindCategoryByName(""), nullptr);

    const DB::Tyre* tyre = DB::FindAssignedTyre(ZUN::CObjectId("TYRES_GRIP"), ZUN::CObjectId("RALLY_SAMPLE"));
    ASSERT_NE(tyre, nullptr);
    EXPECT_TRUE(tyre->GetId().EqualsName("TYRE_TARMAC"));
    EXPECT_TRUE(DB::IsExcludedByList(ZUN::CObjectId("NO_SUPER_SPECIAL"), ZUN::CObjectId("TRACK_TEST_SSS")));
    EXPECT_FALSE(DB::IsExcludedByList(ZUN::CObjectId("NO_SUPER_SPECIAL"), ZUN::CObjectId("TRACK_TEST_UP")));
    EXPECT_FALSE(DB::IsExcludedByList(ZUN::CObjectId("NoList"), ZUN::CObjectId("TRACK_TEST_UP")));

    ASSERT_NE(DB::FindFilterGroup(ZUN::CObjectId("BY_CATEGORY")), nullptr);
    EXPECT_TRUE(DB::FindFilterGroup(ZUN::CObjectId("BY_CATEGORY"))->m_Name.HasId(ZUN::CObjectId("DB_FILTER_CATEGORY")));
    ASSERT_NE(DB::FindPlayerConfigByNumber(3), nullptr);
    EXPECT_TRUE(DB::FindPlayerConfigByNumber(3)->GetId().EqualsName("Player3"));
    // Filled with 9 so that the 0 expected at index 2 has to come from the call, not from an array
    // it left alone.
    uint8_t color[4] = {9, 9, 9, 9};
    DB::GetPlayerConfigColor32(ZUN::CObjectId("Player1"), color);
    EXPECT_EQ(color[0], 255) << "blue first";
    EXPECT_EQ(color[2], 0);
    const DB::ChallengeCategory* academy = DB::FindChallengeCategoryOfChallenge(ZUN::CObjectId("CHALLENGE_BRAKING"));
    ASSERT_NE(academy, nullptr);
    EXPECT_EQ(DB::GetChallengeCategoryIndex(academy), 0u);
}

TEST_F(SampleDatabase, FoldedIdsSkipPlaceholdersAndFallBackToTheMissingContentRecords)
{
    // The placeholder ids give null with either flag. The fallback records stand in for content
    // that was asked for and is absent, which a placeholder does not name.
    const bool fallbacks[] = {false, true};
    for (bool fallback : fallbacks) {
        EXPECT_EQ(DB::FindTrackByHash32(DB::kRandomTrackId.Hash32(), fallback), nullptr);
        EXPECT_EQ(DB::FindTrackByHash32(DB::kInvalidTrackId.Hash32(), fallback), nullptr);
        EXPECT_EQ(DB::FindRallyByHash32(DB::kInvalidRallyId.Hash32(), fallback), nullptr);
        EXPECT_EQ(DB::FindRallyByHash32(DB::kRandomTrackId.Hash32(), fallback), nullptr);
    }
    const ZUN::CObjectId up("TRACK_TEST_UP");
    EXPECT_EQ(DB::FindTrackByHash32(up.Hash32(), false), DB::FindTrack(up));
    EXPECT_EQ(DB::FindTrackByHash32(0x12345678u, false), nullptr);
    EXPECT_EQ(DB::FindTrackByHash32(0x12345678u, true), DB::FindTrack(ZUN::CObjectId("NODLC_STAGE")));
    EXPECT_EQ(DB::FindRallyByHash32(0x12345678u, true), DB::FindRally(ZUN::CObjectId("NODLC_RALLY")));
    // For categories the flag works the other way round: false gives the first category for an
    // unknown fold, true gives null. A call copied from the track or rally look-up would need its
    // flag turned.
    EXPECT_EQ(DB::FindCategoryByHash32(0x12345678u, false), DB::GetCategory(0)) << "the first category";
    EXPECT_EQ(DB::FindCategoryByHash32(0x12345678u, true), nullptr);
    EXPECT_EQ(DB::FindVehicleByHash32(ZUN::CObjectId("CAR_BOREAL_B4").Hash32()), DB::GetVehicle(2));
    EXPECT_EQ(DB::FindVehicleByXLastId(102), DB::GetVehicle(1));
}

TEST_F(SampleDatabase, ThePlayersDriversShadowTheDatabaseButNotTheFirstDriver)
{
    CustomPilots custom;
    // One id is already in the database and the other is new, so the test sees both a shadowed
    // driver and an added one. The number 77 tells the custom record from the database's, whose
    // number is 3.
    custom.pilots[0].m_oId = ZUN::CObjectId("PILOT_MORGAN");
    custom.pilots[0].m_iNumber = 77;
    custom.pilots[1].m_oId = ZUN::CObjectId("PLAYER_MADE");
    DB::SetCustomPilots(&custom);

    const DB::IPilot* first = DB::FindPilot(DB::kNullDbHashId);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetId().EqualsName("PILOT_AUBERT")) << "the first database driver despite custom drivers";
    EXPECT_EQ(DB::FindPilot(ZUN::CObjectId("PILOT_MORGAN")), &custom.pilots[0]) << "a custom driver shadows its id";
    EXPECT_EQ(DB::FindPilot(ZUN::CObjectId("PLAYER_MADE")), &custom.pilots[1]);
    // The database's six drivers take indexes 0 to 5 and the two custom ones 6 and 7, so 8 is the
    // first past the end.
    EXPECT_EQ(DB::GetPilot(6), &custom.pilots[0]) << "running indexes put the database first";
    EXPECT_EQ(DB::GetPilot(8), nullptr);
    EXPECT_EQ(DB::FindPilotByHash32(ZUN::CObjectId("PLAYER_MADE").Hash32()), nullptr) << "folds search the database";
    const DB::ITeam* team = DB::FindTeamOfPilot(DB::FindPilot(ZUN::CObjectId("PILOT_LAINE")));
    ASSERT_NE(team, nullptr);
    EXPECT_TRUE(team->GetId().EqualsName("TEAM_ARDENA"));
    EXPECT_EQ(DB::FindTeamByRecordId(ZUN::CObjectId("CAR_BOREAL_B4")), DB::FindTeam(ZUN::CObjectId("TEAM_BOREAL")));

    // The player's team shadows a database team of its id, but a driver's own team is
    // looked up in the database first.
    CustomTeams teams;
    teams.team.m_oId = ZUN::CObjectId("TEAM_ARDENA");
    // The number 42 tells which record answered. FindTeam takes the custom team first, while the
    // team of a driver and the null id still lead to the database's team, numbered 1.
    teams.team.m_iTeamId = 42;
    DB::SetCustomTeams(&teams);
    EXPECT_EQ(DB::FindTeam(ZUN::CObjectId("TEAM_ARDENA")), &teams.team);
    EXPECT_EQ(DB::FindTeamOfPilot(DB::FindPilot(ZUN::CObjectId("PILOT_LAINE")))->GetTeamId(), 1);
    EXPECT_EQ(DB::FindTeam(DB::kNullDbHashId)->GetTeamId(), 1);
    DB::ClearCustomTeams();
    EXPECT_EQ(DB::FindTeam(ZUN::CObjectId("TEAM_ARDENA"))->GetTeamId(), 1);

    // The providers are locals registered by address, so both are cleared before the test ends.
    // The id then leads to the database's driver again, number 3.
    DB::ClearCustomPilots();
    EXPECT_EQ(DB::FindPilot(ZUN::CObjectId("PILOT_MORGAN"))->GetNumber(), 3);
    EXPECT_EQ(DB::FindPilot(ZUN::CObjectId("PLAYER_MADE")), nullptr);
}

TEST_F(SampleDatabase, StylesPresetsAndOptionDefaultsLoadWithTheContentLists)
{
    EXPECT_EQ(DB::GetGameStyleCount(true), 3u);
    EXPECT_EQ(db->m_PhotoAfxPresetList.GetItemCount(), 2u);
    EXPECT_EQ(DB::GetIdealSettingsCount(), 2u);
    const DB::OptionDefaults* defaults = DB::GetOptionDefaults();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->m_BrakeAssistance.MaxValue, 10);
    EXPECT_TRUE(defaults->m_oGameStyle.EqualsName("STYLE_AMATEUR"));
    EXPECT_NE(DB::FindGameStyle(defaults->m_oGameStyle), nullptr) << "the default style is a stock one";
    EXPECT_EQ(defaults->m_Audio.CodriverTiming, "IN ADVANCE");
}

TEST_F(SampleDatabase, TheOnlineConfigurationLoadsWithTheContentListsAndGoesWithTheDatabase)
{
    // The configuration is not part of the database object: the reference can still be read after
    // DestroyDatabase, which puts the values back to their defaults, 120 to 60 for the
    // not-finished time.
    const DB::OnlineConfig& online = DB::GetOnlineConfig();
    EXPECT_EQ(online.GetNotFinishedTime(), 120.0f) << "the sample's Data\\OLConfig.xml";
    EXPECT_EQ(online.m_Values.m_uiLobbyTimer, 90u);
    EXPECT_EQ(online.GetExperienceAward(ZUN::CObjectId("EXP_WIN")).m_iPoints, 50) << "Data\\OnlineRanks.xml";
    ASSERT_EQ(online.m_aCategories.Count(), 6u);
    // The category pointer is filled in while the configuration is read, so the database's
    // categories have to be loaded first for it to find them.
    EXPECT_NE(online.m_aCategories[0].m_pCategory, nullptr) << "the categories are read before";
    // The variant documents are read with it: the service's key of each match parameter.
    const NamedParameterList& map = online.GetGameToPlatform();
    EXPECT_STREQ(map.GetName(), "game_to_platform");
    EXPECT_EQ(map.GetVariant("rally").GetString(), "QEL_RALLY") << "Data\\OnlineToPlatform.xml";
    EXPECT_EQ(map.GetVariant("champstatus").GetString(), "QEL_CHAMPSTATUS");
    // The match creation defaults of "Data\Onlinespa.xml".
    const NamedParameterList& create = VariantXmlReader::GetInstance().FindDocument("CreateMatchData");
    EXPECT_EQ(create.GetVariant("maxplayers").GetInt(), 8) << "Data\\Onlinespa.xml";
    // The ranks and points tables of "Data\OnlineRanks.xml", both modes.
    EXPECT_EQ(DB::GetOnlineRank(250, nullptr, false), 3);
    EXPECT_EQ(DB::GetOnlineRank(3050, nullptr, false), 10) << "the first level of the second rank";
    EXPECT_EQ(online.m_Ranks.GetMaxRank(nullptr, false), 100);
    EXPECT_EQ(DB::GetOnlineRank(80, nullptr, true), 2) << "the \"sss\" mode";
    EXPECT_EQ(online.m_Ranks.GetPositionStagePoints(0, 8, false), 20);
    EXPECT_EQ(online.m_Ranks.m_aRanks.Count(), 2u);
    // Destroyed inside the test to look at what remains. TearDown calls DestroyDatabase a second
    // time, so that call has to accept that there is no database, and db is set to null because
    // its object is gone.
    DB::DestroyDatabase();
    db = nullptr;
    EXPECT_EQ(online.GetNotFinishedTime(), 60.0f);
    EXPECT_EQ(online.GetExperienceAwardCount(), 0u);
    EXPECT_EQ(online.m_aCategories.Count(), 0u);
}

TEST_F(SampleDatabase, APackAddsAndRemovesRalliesInItsOrder)
{
    const ZUN::CObjectId pack("DLC_PACK_1");
    // The registry refuses rooted paths, so the leading slash is cut off; the rest is relative to
    // the installation root, which is the whole disk here.
    const std::string packFolder = (SampleRoot() + "Data/DLC/Pack1/").substr(1);
    ZUN::TString error;
    // The rally's record, its tracks and its place among the available rallies live in three
    // lists. Each is loaded by its own call under the same package id, and loading one does not
    // fill the others.
    ASSERT_TRUE(LoadDataContentPackage(ZUN::CObjectId("RallyList"), (packFolder + "DB_Rallies.xml").c_str(), pack, &error))
        << error;
    ASSERT_TRUE(LoadDataContentPackage(ZUN::CObjectId("TrackList"), (packFolder + "DB_Tracks.xml").c_str(), pack, &error));
    ASSERT_TRUE(
        LoadDataContentPackage(ZUN::CObjectId("AvailableRallies"), (packFolder + "DB_AvailableRallies.xml").c_str(), pack));
    EXPECT_TRUE(DB::HasRalliesInPackage(pack));
    EXPECT_TRUE(DB::GetRallyPackage(ZUN::CObjectId("RALLY_PACK1")).IsEqual(pack));
    EXPECT_TRUE(DB::GetRallyPackage(ZUN::CObjectId("RALLY_SAMPLE")).IsEqual(DB::DefaultContentId));

    ZUN::CGrowableArray<ZUN::CObjectId> all;
    DB::GetAvailableRallyIds(all);
    ASSERT_EQ(all.Count(), 3u) << "the sample rally, the coast rally and the pack's";
    EXPECT_TRUE(all[0].EqualsName("RALLY_SAMPLE")) << "order index 0 before 33";

    struct Case {
        uint32_t mask;
        size_t rallies;
    };
    // The game's own two rallies come with each of these masks, 0 included. Bit 1 adds the pack's
    // rally and bit 0 adds nothing, so with all bits set the result is the same three.
    const Case cases[] = {{0u, 2u}, {1u << 1, 3u}, {1u << 0, 2u}, {~0u, 3u}};
    for (const Case& c : cases) {
        ZUN::CGrowableArray<ZUN::CObjectId> owned;
        DB::CollectDataContents(owned, c.mask);
        EXPECT_EQ(owned.Count(), c.rallies) << c.mask;
        if (owned.Count() > 0) {
            EXPECT_TRUE(owned[0].EqualsName("RALLY_SAMPLE")) << c.mask;
        }
    }
    // The stages follow the order of the available rallies: sample, coast, pack. The pack's stage
    // can be told to be a super special one from the track record loaded above.
    ZUN::CGrowableArray<ZUN::CObjectId> sss;
    DB::CollectSuperSpecialStageTracks(sss);
    ASSERT_EQ(sss.Count(), 3u);
    EXPECT_TRUE(sss[0].EqualsName("TRACK_TEST_SSS"));
    EXPECT_TRUE(sss[1].EqualsName("TRACK_COAST_SSS"));
    EXPECT_TRUE(sss[2].EqualsName("TRACK_PACK1"));

    UnloadDataContentPackage(ZUN::CObjectId("RallyList"), pack);
    UnloadDataContentPackage(ZUN::CObjectId("AvailableRallies"), pack);
    EXPECT_FALSE(DB::HasRalliesInPackage(pack));
    EXPECT_EQ(DB::FindRally(ZUN::CObjectId("RALLY_PACK1")), nullptr);
    all.Clear();
    DB::GetAvailableRallyIds(all);
    EXPECT_EQ(all.Count(), 2u);
}

TEST_F(SampleDatabase, RostersDamageConfigurationAndReferenceTimesLoadWithTheRest)
{
    const DB::Roster* qel = DB::FindRoster(ZUN::CObjectId("ROSTER_QEL"));
    ASSERT_NE(qel, nullptr);
    EXPECT_EQ(DB::GetRosterAt(0), qel);
    EXPECT_EQ(qel->GetCount(false), 4u);
    EXPECT_EQ(DB::GetRosterEntryVehicle(ZUN::CObjectId("ROSTER_QEL"), ZUN::CObjectId("PILOT_MORGAN")),
              DB::FindVehicle(ZUN::CObjectId("CAR_BOREAL_B4")));
    // Compared by address: an unknown roster answers with a reference to one shared entry, so a
    // caller has no null to test for but can compare with GetSharedEmptyRosterEntry.
    EXPECT_EQ(&DB::FindRosterEntry(ZUN::CObjectId("NO_ROSTER"), ZUN::CObjectId("PILOT_MORGAN")),
              &DB::GetSharedEmptyRosterEntry()) << "an unknown roster gives the shared empty entry";
    EXPECT_EQ(DB::GetOfficialRoster(ZUN::CObjectId("QEL")), qel);
    EXPECT_EQ(DB::GetOfficialRoster(ZUN::CObjectId("SQEL")), qel) << "a derived category takes its source's roster";
    EXPECT_EQ(DB::GetOfficialRoster(ZUN::CObjectId("NO_CATEGORY")), nullptr);
    ZUN::CGrowableArray<ZUN::CObjectId> packages;
    DB::CollectRosterPackages(ZUN::CObjectId("ROSTER_SQEL"), packages);
    ASSERT_EQ(packages.Count(), 3u);
    EXPECT_TRUE(packages[0].IsEqual(DB::DefaultContentId));

    const DB::VehicleDamageConfig* damage = DB::GetDamageConfig();
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->m_aDamages.Count(), 3u);
    EXPECT_EQ(damage->m_aDamageLevels.Count(), 5u);
    EXPECT_FLOAT_EQ(damage->m_uiInitialAvailableTime, 1800.0f);

    EXPECT_EQ(DB::GetDamageMultiplierCount(), 3u);
    EXPECT_EQ(DB::GetDamageMultiplierIndex(ZUN::CObjectId("DAMAGE_LOW")), 1u);
    EXPECT_EQ(DB::GetDamageMultiplierIndex(ZUN::CObjectId("DAMAGE_NONE")), 0u);
    EXPECT_TRUE(DB::GetGameConfigItem(2).EqualsName("DAMAGE_OFF"));
    EXPECT_STREQ(DB::GetPartyColorName(4), "White");
    EXPECT_STREQ(DB::GetPartyColorName(5), "Default");
    EXPECT_EQ(db->m_GameConfig.m_uiTeamNameMaxLength, 24u);

}

// The road stages' reference times are made in the build, from a run of the computer drivers
// on each stage, and added to the committed super special stages' in the built
// "SpecialStagesTimes.xml": read from the source alone every road stage has none, read from
// the built file every stage of every sample rally has a total (none of the simulated
// opponents is "DNF" for want of one), the stages racing one track the same times, the
// slower class's over them.
TEST_F(SampleDatabase, EveryRallysStageHasTheReferenceTimesTheBuildMadeFromTheComputerDriversRun)
{
    const ZUN::CObjectId qel("QEL"), sqel("SQEL");
    // This check has to come before the built file is read, because afterwards the hill stage has
    // its times.
    EXPECT_EQ(DB::FindIdealStageTimes(ZUN::CObjectId("TRACK_HILL")), nullptr) << "the source holds no road stage's";
    // Read from the built file.
    ASSERT_TRUE(dbtest::UseBuiltReferenceTimes(*db, QEL_SAMPLE_REFERENCE_TIMES));
    size_t stages = 0;
    for (size_t i = 0; const DB::Rally* rally = DB::GetRally(i); ++i)
        for (size_t n = 0; n < rally->m_aStage.Count(); ++n) {
            // A stage of a package the sample does not install has no map to race.
            const DB::Track* track = DB::FindTrack(rally->m_aStage[n]);
            if (!track || track->m_szMapFile.empty()) continue;
            const DB::IdealStageTimes* times = DB::FindIdealStageTimes(rally->m_aStage[n]);
            // The last of the kIdealTimeCount slots holds the total, so its index is one below the
            // count.
            EXPECT_GT(DB::GetIdealTime(times, qel, DB::kIdealTimeCount - 1), 0.0f) << "rally " << i << ", stage " << n;
            ++stages;
        }
    // Without a lowest count the loops would also pass if they had skipped all the stages and
    // checked nothing.
    EXPECT_GE(stages, 6u) << "the sample rallies' stages";
    // The sample rally's first stage races the hill stage's 10 km, the coast rally's second
    // the mixed stage's 5 km: about a minute a 2 km at the computer drivers' pace.
    const DB::IdealStageTimes* up = DB::FindIdealStageTimes(ZUN::CObjectId("TRACK_TEST_UP"));
    const DB::IdealStageTimes* hill = DB::FindIdealStageTimes(ZUN::CObjectId("TRACK_HILL"));
    const DB::IdealStageTimes* mixed = DB::FindIdealStageTimes(ZUN::CObjectId("TRACK_COAST_LOCKED"));
    ASSERT_TRUE(up && hill && mixed);
    const float upTotal = DB::GetIdealTime(up, qel, DB::kIdealTimeCount - 1);
    // Ten kilometres at a minute for two come to 300 seconds, and the bounds leave a minute on
    // either side. The mixed stage's five kilometres come to 150, above 120 and below the long
    // stage's total.
    EXPECT_GT(upTotal, 240.0f);
    EXPECT_LT(upTotal, 360.0f);
    const float mixedTotal = DB::GetIdealTime(mixed, qel, DB::kIdealTimeCount - 1);
    EXPECT_GT(mixedTotal, 120.0f);
    EXPECT_LT(mixedTotal, upTotal);
    // The hill stage and the sample rally's first stage race one track, so they agree in every
    // slot, the total included. The slower class may equal the faster one in a slot but not be
    // under it; the totals below are held to a strict difference.
    for (size_t k = 0; k < DB::kIdealTimeCount; ++k) {
        EXPECT_FLOAT_EQ(DB::GetIdealTime(hill, qel, k), DB::GetIdealTime(up, qel, k)) << "sector " << k;
        EXPECT_GE(DB::GetIdealTime(up, sqel, k), DB::GetIdealTime(up, qel, k)) << "sector " << k;
    }
    // The slower class's times are its own car's run, not the fast class's scaled: slower,
    // and by no fixed factor of them.
    const float sqelTotal = DB::GetIdealTime(up, sqel, DB::kIdealTimeCount - 1);
    // For a fast total of 300 seconds the slower class has to lie between 301.5 and 330.
    EXPECT_GT(sqelTotal, upTotal * 1.005f);
    EXPECT_LT(sqelTotal, upTotal * 1.1f);
}

// A super special stage's reference times are its laps, each from the start: the simulated
// field's time of every lap the stage runs (the opponent's when the player retires before
// him, the rally's reference time of a closing super special) comes from them, so each of
// the sample's super special stages has one per lap, growing, the last its total.
TEST_F(SampleDatabase, EverySuperSpecialStagesReferenceTimesGiveEachOfItsLapsFromTheStart)
{
    ZUN::CGrowableArray<ZUN::CObjectId> stages;
    DB::CollectSuperSpecialStageTracks(stages);
    size_t checked = 0;
    for (const ZUN::CObjectId& id : stages) {
        const DB::Track* track = DB::FindTrack(id);
        const DB::IdealStageTimes* times = DB::FindIdealStageTimes(id);
        // A pack's stage that is not loaded has no record here.
        if (!track || !times) continue;
        // Laps use the slots from 0 up and the last slot is the total's, so with five slots a
        // stage can have four laps at most. A larger count would make the loop below take the
        // total for a lap.
        ASSERT_GE(track->m_iLapCount, 1);
        ASSERT_LE(track->m_iLapCount, int32_t(DB::kIdealTimeCount) - 1);
        for (const DB::IdealCategoryTimes& category : times->m_aCategories) {
            // Each lap is timed from the start, so the times have to grow, and starting from 0
            // also demands a first lap above 0. Times of 40 and 77 pass; 40 and 37, the second lap
            // on its own, would fail.
            float before = 0.0f;
            for (int32_t lap = 0; lap < track->m_iLapCount; ++lap) {
                EXPECT_GT(category.m_afTimes[lap], before) << "lap " << lap + 1;
                before = category.m_afTimes[lap];
            }
            EXPECT_FLOAT_EQ(category.m_afTimes[DB::kIdealTimeCount - 1], before) << "the total";
        }
        ++checked;
    }
    // Stages without a track or time record are skipped above, so the count shows that the loop
    // did check some and did not pass on nothing.
    EXPECT_EQ(checked, 2u) << "the test and coast rallies' super special stages";
}

TEST_F(SampleDatabase, StagesFindTheirRallyAndTyreAndPlayerConfigsTheirNumbers)
{
    const DB::Rally* sample = DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE"));
    EXPECT_EQ(DB::FindRallyOfStage(ZUN::CObjectId("TRACK_TEST_DOWN")), sample);
    EXPECT_EQ(DB::FindRallyOfStage(ZUN::CObjectId("NO_STAGE")), nullptr);
    EXPECT_EQ(DB::FindTyreForStage(ZUN::CObjectId("TRACK_TEST_UP"), ZUN::CObjectId("PILOT_AUBERT")),
              DB::FindTyre(ZUN::CObjectId("TYRE_TARMAC")));
    EXPECT_EQ(DB::FindTyreForStage(ZUN::CObjectId("TRACK_TEST_UP"), ZUN::CObjectId("NOBODY")), nullptr);

    // A pack whose rally also runs a sample stage comes after the game's own rallies.
    const ZUN::CObjectId pack("UNLISTED_PACK");
    std::string rallies = dbtest::WriteText("TwoRallies.xml", "<R><Rally Key=\"RALLY_TWO\"><Stage>TRACK_TEST_DOWN</Stage>"
                                                              "</Rally></R>");
    std::string available = dbtest::WriteText("TwoAvailable.xml", "<A><Rally>RALLY_TWO</Rally></A>");
    // Both lists are needed: the rally's record holds the stage, and its entry among the available
    // rallies gives it a place in the order the look-up follows.
    ASSERT_TRUE(db->m_RallyList.LoadPackage(rallies.c_str(), pack, nullptr));
    ASSERT_TRUE(db->m_AvailableRallies.LoadPackage(available.c_str(), pack, nullptr));
    EXPECT_EQ(DB::FindRallyOfStage(ZUN::CObjectId("TRACK_TEST_DOWN")), sample) << "the first in available-rally order";
    // The base package leaves the available rallies alone; RALLY_SAMPLE's own record stays in the
    // rally list. That the stage now leads to RALLY_TWO shows that the look-up follows the
    // available rallies and not the rally records.
    db->m_AvailableRallies.UnloadPackage(DB::DefaultContentId);
    EXPECT_EQ(DB::FindRallyOfStage(ZUN::CObjectId("TRACK_TEST_DOWN")), DB::FindRally(ZUN::CObjectId("RALLY_TWO")));

    EXPECT_TRUE(DB::GetPlayerConfigByNumber(3).EqualsName("Player3"));
    EXPECT_TRUE(DB::IsPlayerConfigId(ZUN::CObjectId("Player3")));
    EXPECT_FALSE(DB::IsPlayerConfigId(ZUN::CObjectId("Player9")));
    EXPECT_EQ(&DB::GetPlayerConfigByNumber(42), &DB::GetSharedEmptyId());
    EXPECT_FALSE(DB::IsPlayerConfigId(DB::GetSharedEmptyId())) << "all four configurations are there";
    db->m_PlayerConfigList.UnloadPackage(DB::DefaultContentId);
    // The id of a missing configuration reads as the empty id, so the empty id then matches it. A
    // caller that may run without all the configurations has to test for an empty id first.
    EXPECT_TRUE(DB::IsPlayerConfigId(DB::GetSharedEmptyId())) << "a missing configuration reads as the empty id";
}

TEST(DatabaseLoad, AMissingOrDamagedFileIsReportedAndTheRestLoads)
{
    dbtest::ParseXmlText parse;
    // A copy of the sample's lists with the points tables gone, the rallies damaged and a
    // pack without a data-content record.
    fs::path folder = fs::path(QelTest::TempFolder()) / "DamagedDB";
    // What an earlier run left has to go first: fs::copy without an overwrite option fails on a
    // file that already exists.
    fs::remove_all(folder);
    fs::copy(SampleRoot() + "Data/DB", folder, fs::copy_options::recursive);
    // With the .bml files gone the lists have to come from the XML files, which are the ones this
    // test replaces.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".bml") fs::remove(entry.path());
    fs::remove(folder / "DB_PointsTables.xml");
    // Each temporary stream is closed at the end of its statement, so the text is written out
    // before the load starts. The rallies file breaks off in its closing tag and so does not
    // parse.
    std::ofstream(folder / "DB_Rallies.xml") << "<Rallies><Rally Key=\"R\"></Rallies";
    std::ofstream(folder / "DB_AvailableRallies.xml") << "<A><Rally>RALLY_SAMPLE</Rally></A>";
    // The first Track has neither key nor children, the second has empty child elements. Both
    // become records with default values, and neither counts as a failure.
    std::ofstream(folder / "DB_Tracks.xml") << "<Tracks><Track/><Track key=\"T\"><Texts/><Length/></Track></Tracks>";

    DB::ClearGameDataLoaded();
    DB::Database* db = LoadOnThread(folder.string() + "/");
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(DB::IsGameDataLoaded()) << "the load ends as done despite failures";
    // The failures stand with the rallies before the points tables. The other two replaced files
    // are well formed and are not among them, even though the rally that one of them names has no
    // record.
    ASSERT_EQ(db->GetLoadFailures().Count(), 2u);
    EXPECT_NE(db->GetLoadFailures()[0].file.find("DB_Rallies.xml"), std::string::npos);
    EXPECT_NE(db->GetLoadFailures()[1].file.find("DB_PointsTables.xml"), std::string::npos);
    for (const DB::LoadFailure& f : db->GetLoadFailures()) EXPECT_FALSE(f.reason.empty()) << f.file;
    // The damaged file is reported by the parser, with its line, not as a missing image.
    const ZUN::TString& damaged = db->GetLoadFailures()[0].reason;
    EXPECT_NE(damaged.find("DB_Rallies.xml:1:"), std::string::npos) << damaged;
    EXPECT_EQ(damaged.find(".bml"), std::string::npos) << damaged;

    EXPECT_EQ(DB::GetVehicleCount(), 5u) << "the other lists load";
    EXPECT_EQ(DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE")), nullptr);
    EXPECT_EQ(DB::GetPointsForPosition(ZUN::CObjectId("Championship"), 0), 0);
    EXPECT_EQ(DB::GetTrack(0)->m_iLapCount, 1) << "text-less elements keep their defaults";
    EXPECT_EQ(DB::GetTrack(1)->m_iLength, 0);
    ZUN::CGrowableArray<ZUN::CObjectId> sss;
    DB::CollectSuperSpecialStageTracks(sss);
    EXPECT_EQ(sss.Count(), 0u) << "a missing rally adds nothing";

    // A package that names no data content goes after every pack.
    std::string late = dbtest::WriteText("LateRallies.xml", "<A><Rally>LATE</Rally></A>");
    // LATE is loaded before PACKED and still ends behind it, as the order does not follow the
    // loading: the game's own rally comes first, then the listed pack's, then that of the unlisted
    // package.
    ASSERT_TRUE(db->m_AvailableRallies.LoadPackage(late.c_str(), ZUN::CObjectId("UNLISTED_PACK"), nullptr));
    std::string pack = dbtest::WriteText("PackRallies.xml", "<A><Rally>PACKED</Rally></A>");
    ASSERT_TRUE(db->m_AvailableRallies.LoadPackage(pack.c_str(), ZUN::CObjectId("DLC_PACK_1"), nullptr));
    ZUN::CGrowableArray<ZUN::CObjectId> all;
    DB::GetAvailableRallyIds(all);
    ASSERT_EQ(all.Count(), 3u);
    EXPECT_TRUE(all[1].EqualsName("PACKED"));
    EXPECT_TRUE(all[2].EqualsName("LATE"));
    DB::DestroyDatabase();
}

TEST(DatabaseLoad, QueriesAnswerNullUntilTheLoadHasFilledEveryList)
{
    dbtest::ParseXmlText parse;
    const std::string folder = SampleRoot() + "Data/DB/";
    const std::string dataRoot = SampleDataRoot();
    const ZUN::CObjectId rally("RALLY_SAMPLE");

    // The start-up load in its steps, as the loading work runs them with other loads between.
    DB::ClearGameDataLoaded();
    // The steps run in this order: Begin creates the database that the loads fill, and End opens
    // it to the queries. In between g_database is already set, so the null answers below are not
    // for want of a database.
    DB::Database* db = DB::BeginGameDatabase(folder.c_str(), dataRoot.c_str());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DB::g_database, db) << "the steps fill the database created";
    DB::LoadDataContents();
    DB::LoadDatabase();
    // The list itself has the record while FindRally gives null: reading through db shows how far
    // the load has come, and the queries hide it until the end.
    ASSERT_NE(db->m_RallyList.FindItem(rally), nullptr) << "the rallies are read";
    EXPECT_EQ(DB::FindRally(rally), nullptr) << "while the content lists are still to come";
    DB::LoadContentData();
    ASSERT_EQ(db->m_VehicleList.GetItemCount(), 5u);
    EXPECT_EQ(DB::GetVehicleCount(), 0u);
    EXPECT_EQ(DB::GetOptionDefaults(), nullptr);
    EXPECT_EQ(DB::GetDamageConfig(), nullptr);
    EXPECT_FALSE(DB::IsGameDataLoaded());
    DB::EndGameDatabase();
    EXPECT_TRUE(DB::IsGameDataLoaded());
    EXPECT_EQ(DB::FindRally(rally), db->m_RallyList.FindItem(rally));
    EXPECT_EQ(DB::GetVehicleCount(), 5u);
    EXPECT_EQ(DB::GetOptionDefaults(), &db->m_OptionDefaults);
    DB::DestroyDatabase();
    EXPECT_EQ(DB::FindRally(rally), nullptr) << "nor after the database has gone";

    // The same load on a worker while this thread keeps asking: an answer, once there, comes
    // from lists that are all filled.
    DB::ClearGameDataLoaded();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        DB::LoadGameDatabase(folder.c_str(), dataRoot.c_str());
        done.store(true);
    });
    while (!done.load()) {
        // Null answers are accepted, as the load may still be running. Once a rally is found, its
        // three stages and the five vehicles of another list have to be there too.
        if (const DB::Rally* found = DB::FindRally(rally)) {
            EXPECT_EQ(found->m_aStage.Count(), 3u);
            EXPECT_EQ(DB::GetVehicleCount(), 5u);
        }
    }
    worker.join();
    EXPECT_NE(DB::FindRally(rally), nullptr);
    DB::DestroyDatabase();
}

TEST(DatabaseLoad, ValuesOutOfTheirRangeAreReportedWithTheirFileAndKey)
{
    dbtest::ParseXmlText parse;
    fs::path folder = fs::path(QelTest::TempFolder()) / "RefusedValuesDB";
    fs::remove_all(folder);
    fs::copy(SampleRoot() + "Data/DB", folder, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".bml") fs::remove(entry.path());
    // One value is below its range and one is not finite, while the file itself parses. Two
    // failures are therefore noted against one file, and its records still load.
    std::ofstream(folder / "DB_Tracks.xml") << "<Tracks><Track key=\"T_LAPS\"><LapCount>-1</LapCount></Track>"
                                               "<Track key=\"T_MAP\"><MapScaleX>-inf</MapScaleX><Length>900</Length>"
                                               "</Track></Tracks>";

    DB::Database* db = LoadOnThread(folder.string() + "/");
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GetLoadFailures().Count(), 2u);
    for (const DB::LoadFailure& f : db->GetLoadFailures())
        EXPECT_NE(f.file.find("DB_Tracks.xml"), std::string::npos) << f.file;
    EXPECT_EQ(db->GetLoadFailures()[0].reason, "Track \"T_LAPS\": LapCount \"-1\" is below 0");
    EXPECT_EQ(db->GetLoadFailures()[1].reason, "Track \"T_MAP\": MapScaleX \"-inf\" is not a finite number");
    const DB::Track* track = DB::FindTrack(ZUN::CObjectId("T_MAP"));
    ASSERT_NE(track, nullptr) << "the record with a refused value is kept";
    // A refused value leaves the field at its default, 0 for the scale and 1 for the laps, and the
    // rest of the record is still read: the Length of 900 follows the refused scale in the same
    // element.
    EXPECT_EQ(track->m_fMapScaleX, 0.0f);
    EXPECT_EQ(track->m_iLength, 900);
    EXPECT_EQ(DB::FindTrack(ZUN::CObjectId("T_LAPS"))->m_iLapCount, 1);
    DB::DestroyDatabase();
}

TEST(OnlineVariantDocuments, MissingFilesAreReportedAndTheTableIsStillGiven)
{
    const std::string folder = QelTest::TempFolder();
    const std::string match = folder + "/NoOnlinespa.xml", platform = folder + "/NoOnlineToPlatform.xml";
    ZUN::TString error;
    // Neither file exists, so the call fails and gives a reason. The table is there under its name
    // all the same, and a caller can ask for it without first checking that the load went well.
    EXPECT_FALSE(DB::GetOnlineConfig().LoadVariantDocuments(match.c_str(), platform.c_str(), &error));
    EXPECT_NE(error.find("NoOnlineToPlatform.xml"), std::string::npos) << error;
    const NamedParameterList& map = DB::GetOnlineConfig().GetGameToPlatform();
    EXPECT_STREQ(map.GetName(), "game_to_platform");
    EXPECT_EQ(&map, &DB::GetOnlineConfig().GetGameToPlatform()) << "one table, made once";
}

// A rally's reference time: the totals of its first three stages, or all of them for the
// whole rally; a closing super special stage is set apart and adds its time for its laps.
TEST_F(SampleDatabase, ARallysReferenceTimeAddsItsStagesTotalsAndAClosingSuperSpecialByItsLaps)
{
    const ZUN::CObjectId pack("IDEAL_PACK");
    std::string stages, eight = "<Rally Key=\"RALLY_EIGHT\">", closing = "<Rally Key=\"RALLY_CLOSING\">";
    for (int i = 1; i <= 8; ++i) {
        const std::string id = "STAGE_" + std::to_string(i);
        // The slower category is written first in each stage, with 1.0 against ten times the stage
        // number. A sum that took the first category instead of the one asked for would give 3
        // where 60 is expected.
        stages += "<Stage key=\"" + id + "\"><Category category=\"SQEL\"><Time sector=\"4\">1.0</Time></Category>"
                  "<Category category=\"QEL\"><Time sector=\"4\">" + std::to_string(10 * i) + "</Time></Category></Stage>";
        eight += "<Stage>" + id + "</Stage>";
        if (i <= 5) closing += "<Stage>" + id + "</Stage>";
    }
    // The total of 500 differs from the second lap's 77, so a sum that took the total slot instead
    // of the lap's would stand out.
    stages += "<Stage key=\"TRACK_TWO_LAPS\"><Category category=\"QEL\"><Time sector=\"0\">40.0</Time>"
              "<Time sector=\"1\">77.0</Time><Time sector=\"4\">500.0</Time></Category></Stage>";
    closing += "<Stage>TRACK_TWO_LAPS</Stage>";
    const std::string times = dbtest::WriteText("IdealPack.xml", "<SpecialStagesTimes>" + stages + "</SpecialStagesTimes>");
    const std::string rallies = dbtest::WriteText("IdealRallies.xml", "<R>" + eight + "</Rally>" + closing + "</Rally></R>");
    // The track record marks the stage as a super special one and gives it two laps, hence the
    // time in slot 1, 77. The numbered stages have no track record in this pack and are taken by
    // their totals.
    const std::string tracks = dbtest::WriteText(
        "IdealTracks.xml", "<Tracks><Track key=\"TRACK_TWO_LAPS\"><IsSuperSingleStage>yes</IsSuperSingleStage>"
                           "<LapCount>2</LapCount></Track></Tracks>");
    ASSERT_TRUE(db->m_IdealTimesList.LoadPackage(times.c_str(), pack, nullptr));
    ASSERT_TRUE(db->m_RallyList.LoadPackage(rallies.c_str(), pack, nullptr));
    ASSERT_TRUE(db->m_TrackList.LoadPackage(tracks.c_str(), pack, nullptr));

    const ZUN::CObjectId qel("QEL");
    struct Case {
        const char* rally;
        bool whole;
        float expected;
    };
    // Without the whole rally, RALLY_CLOSING gives 10 + 20 + 30 for its first three stages and 77
    // for the closing one, 137; with it, 150 and 77, 227. The scaled form multiplies that result,
    // so 137 becomes 205.5.
    const Case cases[] = {
        {"RALLY_EIGHT", false, 10 + 20 + 30},
        {"RALLY_EIGHT", true, 10 + 20 + 30 + 40 + 50 + 60 + 70 + 80},
        {"RALLY_CLOSING", false, 10 + 20 + 30 + 77.0f},
        {"RALLY_CLOSING", true, 10 + 20 + 30 + 40 + 50 + 77.0f},
        {"NO_RALLY", true, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(DB::GetRallyIdealTime(ZUN::CObjectId(c.rally), qel, c.whole), c.expected) << c.rally << c.whole;
        EXPECT_FLOAT_EQ(DB::GetScaledRallyIdealTime(ZUN::CObjectId(c.rally), qel, c.whole, 1.5f), c.expected * 1.5f);
    }
    EXPECT_FLOAT_EQ(DB::GetRallyIdealTime(ZUN::CObjectId("RALLY_EIGHT"), ZUN::CObjectId("SQEL"), false), 3.0f);
    EXPECT_FLOAT_EQ(DB::GetRallyIdealTime(ZUN::CObjectId("RALLY_EIGHT"), ZUN::CObjectId("NO_CATEGORY"), true), 0.0f);
    const DB::IdealStageTimes* lapped = DB::FindIdealStageTimes(ZUN::CObjectId("TRACK_TWO_LAPS"));
    EXPECT_FLOAT_EQ(DB::GetIdealTime(lapped, qel, 0), 40.0f);
    EXPECT_FLOAT_EQ(DB::GetIdealTime(lapped, qel, DB::kIdealTimeCount), 0.0f) << "past the five times";
    EXPECT_FLOAT_EQ(DB::GetIdealTime(nullptr, qel, 4), 0.0f);

    // The stage lists of a rally: the same ids in the same order, nothing more or less.
    const DB::Rally* rally = DB::FindRally(ZUN::CObjectId("RALLY_CLOSING"));
    ASSERT_NE(rally, nullptr);
    ZUN::CGrowableArray<ZUN::CObjectId> list;
    for (const ZUN::CObjectId& stage : rally->m_aStage) list.PushBack(stage);
    EXPECT_TRUE(DB::IsSameStageList(list, rally));
    EXPECT_FALSE(DB::IsSameStageList(list, nullptr));
    // The changes break one condition at a time. The second swap below restores the order, so the
    // shortened list differs from the rally's in its length alone.
    std::swap(list[0], list[1]);
    EXPECT_FALSE(DB::IsSameStageList(list, rally)) << "another order";
    std::swap(list[0], list[1]);
    list.PopBack();
    EXPECT_FALSE(DB::IsSameStageList(list, rally)) << "one id short";
    ZUN::CGrowableArray<ZUN::CObjectId> none;
    EXPECT_FALSE(DB::IsSameStageList(none, rally));
}

// Every button list the sample's menu flows give a page's nav bar ("ButtonList,string,KEY")
// is in the database: a state naming one it lacks shows its bar's buttons without labels.
TEST_F(SampleDatabase, EveryButtonListTheSampleFlowsNameIsDefined)
{
    const std::string marker = "ButtonList,string,";
    size_t named = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(SampleRoot() + "Data/FSM")) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream file(entry.path());
        // The extra brackets round the first iterator keep this from being read as a function
        // declaration.
        const std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (size_t at = xml.find(marker); at != std::string::npos; at = xml.find(marker, at + 1)) {
            const size_t begin = at + marker.size();
            // The key runs from the end of the marker to the next quote, so
            // "ButtonList,string,KEY" gives KEY. Were there no quote, find would give npos and
            // substr would stop at the end of the text.
            const std::string key = xml.substr(begin, xml.find('"', begin) - begin);
            ++named;
            EXPECT_NE(DB::FindButtonList(ZUN::CObjectId(key.c_str())), nullptr)
                << entry.path().filename().string() << " names the button list " << key;
        }
    }
    EXPECT_GT(named, 10u) << "the flows' button lists were found";
}

// Every text a button of the sample's menu and nav bar lists writes down names its entry: as
// many named texts and descriptions load as the file holds such elements, so none of them is
// written in a form the reader does not take (which would leave the bar's label empty).
TEST_F(SampleDatabase, EveryButtonTextOfTheSampleListsNamesItsEntry)
{
    std::ifstream file(SampleRoot() + "Data/DB/DB_ButtonList.xml");
    ASSERT_TRUE(file.good());
    std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Counts opening tags whose name ends right after the given one: the next character must be a
    // space, ">" or "/". A "<ButtonList" has an L after "<Button" and is not counted, nor is
    // "</Button>", whose slash follows the bracket.
    auto countElements = [&](const std::string& tag) {
        size_t count = 0;
        for (size_t at = xml.find("<" + tag); at != std::string::npos; at = xml.find("<" + tag, at + 1)) {
            char next = at + tag.size() + 1 < xml.size() ? xml[at + tag.size() + 1] : '\0';
            if (next == ' ' || next == '>' || next == '/') ++count;
        }
        return count;
    };
    size_t texts = 0, descriptions = 0, buttons = 0;
    for (size_t i = 0; i < db->m_ButtonListGroup.GetItemCount(); ++i) {
        const DB::ButtonList* list = db->m_ButtonListGroup.GetItem(i);
        ASSERT_NE(list, nullptr);
        for (const DB::Button* b : list->m_aButtons) {
            ++buttons;
            // An empty id means that the button got no text from the reader, be it left out of the
            // file or written in a form not taken. The comparison with the raw count below tells
            // the two apart.
            texts += b->m_Text.GetId().IsEmpty() ? 0 : 1;
            descriptions += b->m_Description.GetId().IsEmpty() ? 0 : 1;
        }
    }
    EXPECT_EQ(buttons, countElements("Button"));
    // Without this the two counts would also agree at 0, with nothing read and nothing found.
    EXPECT_GT(countElements("Text"), 0u);
    EXPECT_EQ(texts, countElements("Text"));
    EXPECT_GT(countElements("Description"), 0u);
    EXPECT_EQ(descriptions, countElements("Description"));

    const DB::ButtonList* calendar = DB::FindButtonList(ZUN::CObjectId("NavBarCareerCalendar"));
    ASSERT_NE(calendar, nullptr);
    ASSERT_GE(calendar->m_aButtons.Count(), 3u);
    EXPECT_TRUE(calendar->m_aButtons[0]->m_Text.HasId(ZUN::CObjectId("CAREER_SUBSCRIBE")));
    EXPECT_TRUE(calendar->m_aButtons[2]->m_Text.HasId(ZUN::CObjectId("BACK")));
    const DB::ButtonList* preRace = DB::FindButtonList(ZUN::CObjectId("CareerPreRaceMenu"));
    ASSERT_NE(preRace, nullptr);
    ASSERT_GE(preRace->m_aButtons.Count(), 1u);
    EXPECT_TRUE(preRace->m_aButtons[0]->m_Description.HasId(ZUN::CObjectId("CAREER_PRE_RACE_RACE_DESC")));
}

// The career tables as the database loads them at start, the indexes built over them and
// the career's look-ups: from the sample installation, and from small career folders
// written per test.
#include "libs/db/CareerQueries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "libs/genericlib/Memory.h"

namespace {

namespace fs = std::filesystem;
using ZUN::CObjectId;

std::string CareerSampleRoot()
{
    // Resolves the ".." parts without requiring the path to exist. A canonical path has no slash
    // at its end, so one is added for the callers that append file names.
    return fs::weakly_canonical(fs::path(QEL_TEST_DATA) / "../../../../sample/installation/files").string() + "/";
}

// Turns ids into readable names by testing each against the names given. An id that matches none
// becomes "?", so length and positions are kept and a failed comparison shows where the lists
// differ.
std::vector<std::string> CareerNames(const ZUN::CGrowableArray<CObjectId>& ids, std::initializer_list<const char*> known)
{
    std::vector<std::string> names;
    for (const CObjectId& id : ids) {
        std::string name = "?";
        for (const char* k : known)
            if (id.EqualsName(k)) name = k;
        names.push_back(name);
    }
    return names;
}

// Loads the whole sample installation anew for each test and destroys it afterwards, so no test
// sees changes made by another.
class SampleCareer : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string root = CareerSampleRoot();
        // Drops the leading slash of the absolute root: the data root is passed without it, while
        // the database folder keeps it.
        std::string dataRoot = root.substr(1);
        db = DB::LoadGameDatabase((root + "Data/DB/").c_str(), dataRoot.c_str());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use db
        // without checking it. TearDown still runs.
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override { DB::DestroyDatabase(); }

    dbtest::ParseXmlText parse;
    DB::Database* db = nullptr;
};

TEST_F(SampleCareer, EveryCareerFileLoadsWithoutAFailure)
{
    // Each failure is reported as one of its own with file and reason, so a single run shows every
    // broken file.
    for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
    // The championship, the single rally, the first steps' rally, the knock-out cup, the
    // rookie season's championship and the Ardena cup's rally.
    EXPECT_EQ(DB::GetCareerEventCount(), 6u);
    EXPECT_EQ(DB::GetCareerTokenCount(), 3u);
    EXPECT_EQ(db->m_CareerSettings.m_iCareerYear, 2011);
    EXPECT_EQ(db->m_CareerSettings.m_PilotTierTable.GetItemCount(), 3u);
    const DB::CareerEvent* champ = DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"));
    ASSERT_NE(champ, nullptr);
    EXPECT_TRUE(champ->m_oType.IsEqual(DB::kChampionshipId));
    EXPECT_EQ(champ->m_AllowedVehicles.GetItemCount(), 2u);
    const DB::CareerTournament* cup = DB::FindCareerTournament(CObjectId("TOURNAMENT_CUP"));
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->m_iMaxNumOfPartecipants, 8);
    // Its duels are raced on a stage of the game, which the career event of the cup plays.
    EXPECT_NE(DB::FindTrack(cup->m_oTrack), nullptr);
    // The career event and the tournament are separate records joined by id. The event's type says
    // which of its ids counts, here the tournament's.
    const DB::CareerEvent* cupEvent = DB::FindCareerEvent(CObjectId("EVENT_SAMPLE_CUP"));
    ASSERT_NE(cupEvent, nullptr);
    EXPECT_TRUE(cupEvent->m_oType.IsEqual(DB::kTournamentId));
    EXPECT_EQ(cupEvent->m_oTournamentId, CObjectId("TOURNAMENT_CUP"));
    // The index is the zero-based position in the event list, and the rally is the second entry.
    EXPECT_EQ(DB::GetCareerEventIndex(CObjectId("EVENT_SAMPLE_RALLY")), 1u);
    EXPECT_TRUE(DB::IsQELCareerRaceProgram(CObjectId("PROGRAM_ROOKIE")));
    EXPECT_FALSE(DB::IsExcludedCareerRaceProgram(CObjectId("PROGRAM_ROOKIE")));
    EXPECT_TRUE(DB::IsExcludedCareerRaceProgram(CObjectId("PROGRAM_RETIRED")));
    EXPECT_TRUE(DB::IsExcludedCareerRaceProgram(CObjectId("Race_Program_00"))) << "the first steps' own, never offered";
    EXPECT_NE(DB::FindCareerCategory(CObjectId("SQEL")), nullptr);
    EXPECT_TRUE(DB::IsExcludedCareerEvent(CObjectId("EVENT_RETIRED")));
}

// A season starts again on 1 January of the career year and its date stays in that year:
// a race dated in another year would send the calendar back or past the season's end, and
// a championship's rallies after the first must not be dated before the one they follow.
TEST_F(SampleCareer, EveryCareerEventIsDatedInTheCareerYearAndAChampionshipRunsForward)
{
    const int32_t year = db->m_CareerSettings.m_iCareerYear;
    ASSERT_GT(year, 0);
    // Gives a number for ordering, not a count of days. A day is at most 31, so a factor of 32
    // keeps months apart: 31 January is 63 and 1 February is 65.
    auto dayOf = [](const CDB_Date& d) { return int32_t(d.m_ucMonth) * 32 + int32_t(d.m_ucDay); };
    auto dated = [&](const CDB_Date& d, const std::string& what) {
        EXPECT_EQ(int32_t(d.m_usYear), year) << what << " on " << int(d.m_ucDay) << "/" << int(d.m_ucMonth) << "/" << d.m_usYear;
        EXPECT_TRUE(d.m_ucMonth >= 1 && d.m_ucMonth <= 12 && d.m_ucDay >= 1 && d.m_ucDay <= 31) << what;
    };
    size_t races = 0;
    // Fixes the number of events first, so that an empty table cannot pass by skipping the loop.
    ASSERT_EQ(DB::GetCareerEventCount(), 6u);
    for (size_t i = 0; i < DB::GetCareerEventCount(); ++i) {
        const DB::CareerEvent* event = DB::GetCareerEvent(i);
        ASSERT_NE(event, nullptr);
        const std::string what = "career event " + std::to_string(i);
        if (event->m_oType.IsEqual(DB::kChampionshipId)) {
            const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId);
            ASSERT_NE(championship, nullptr) << what;
            // A championship without rallies would pass the inner loop unchecked.
            ASSERT_FALSE(championship->m_aRally.Empty()) << what;
            // The smallest valid date, 1 January, gives 33, so the first rally passes against 0.
            // The value starts anew for each championship, as separate ones may overlap.
            int32_t previous = 0;
            for (size_t r = 0; r < championship->m_aRally.Count(); ++r) {
                const DB::Rally* rally = DB::FindRally(championship->m_aRally[r]);
                ASSERT_NE(rally, nullptr) << what << ", rally " << r;
                dated(rally->m_Date, what + ", rally " + std::to_string(r));
                // Two rallies on the same day are accepted; only a step back fails.
                EXPECT_GE(dayOf(rally->m_Date), previous) << what << ": rally " << r << " is dated before the one it follows";
                previous = dayOf(rally->m_Date);
                ++races;
            }
        } else if (event->m_oType.IsEqual(DB::kRallyId)) {
            const DB::Rally* rally = DB::FindRally(event->m_oRallyId);
            ASSERT_NE(rally, nullptr) << what;
            dated(rally->m_Date, what);
            ++races;
        } else {
            // Asserted instead of assumed, so an event of a new kind fails here and does not go
            // through without a date check.
            ASSERT_TRUE(event->m_oType.IsEqual(DB::kTournamentId)) << what << " is of no kind the calendar dates";
            const DB::CareerTournament* tournament = DB::FindCareerTournament(event->m_oTournamentId);
            ASSERT_NE(tournament, nullptr) << what;
            dated(tournament->m_Date, what);
            ++races;
        }
    }
    // The championships' three rallies, the three single rallies and the cup.
    EXPECT_EQ(races, 7u);
}

TEST_F(SampleCareer, LinkedIdsSlotsRewardsAndUpgradesAreFound)
{
    // Looks up by the game's car id and returns the career record that links to it, whose own id
    // is CAREER_CAR_A1. Asking with that own id finds nothing.
    const DB::CareerVehicle* a1 = DB::FindCareerVehicleByLinkedId(CObjectId("CAR_ARDENA_A1"));
    ASSERT_NE(a1, nullptr);
    EXPECT_TRUE(a1->GetId().EqualsName("CAREER_CAR_A1"));
    EXPECT_EQ(DB::FindCareerVehicleByLinkedId(CObjectId("CAREER_CAR_A1")), nullptr);
    // The team links to the career vehicle's id, not to the game's car. Going from a car to its
    // team therefore takes two look-ups, one after the other.
    const DB::CareerQELTeamInfo* team = DB::FindCareerTeamInfoByLinkedId(CObjectId("CAREER_CAR_A1"));
    ASSERT_NE(team, nullptr);
    EXPECT_TRUE(team->GetId().EqualsName("TEAM_INFO_ARDENA"));

    EXPECT_EQ(DB::GetCareerOfficeSlotReputation(1), 1000);
    EXPECT_EQ(DB::GetCareerGarageSlotReputation(1), 1500);
    EXPECT_EQ(DB::GetCareerGarageSlotReputation(2), 0);
    ASSERT_NE(DB::FindCareerOfficeSlotByNumber(2), nullptr);
    EXPECT_EQ(DB::FindCareerGarageSlotByNumber(3), nullptr);

    // The reward index counts from 0, so 1 is the second reward. An index past the end or an empty
    // organisation id gives null.
    const DB::CareerReward* second = DB::GetCareerOrganizationReward(CObjectId("REWARDS_CHAMP"), 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_iCredits, 15000);
    EXPECT_EQ(DB::GetCareerOrganizationReward(CObjectId("REWARDS_CHAMP"), 3), nullptr);
    EXPECT_EQ(DB::GetCareerOrganizationReward(CObjectId(), 0), nullptr);

    const CObjectId qel("QEL"), engine("UPGRADE_ENGINE");
    EXPECT_EQ(DB::GetCareerUpgradeMaxLevel(qel, engine), 3);
    EXPECT_EQ(DB::GetCareerUpgradeMaxLevel(qel, CObjectId("UPGRADE_BRAKES")), 1);
    // A category without an entry for the upgrade has maximum level 0, so callers can compare
    // levels without testing for a missing record.
    EXPECT_EQ(DB::GetCareerUpgradeMaxLevel(CObjectId("SQEL"), engine), 0);
    const DB::CareerUpgradeLevel* level2 = DB::FindCareerUpgradeLevelEntry(qel, engine, 2);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->m_iCost, 5000);
    // The highest level is 3, so asking for level 4 gives null.
    EXPECT_EQ(DB::FindCareerUpgradeLevelEntry(qel, engine, 4), nullptr);

    EXPECT_EQ(DB::GetCareerOfficeResearchSkillPoints(1), 10);
    EXPECT_EQ(DB::GetCareerGarageResearchSkillPoints(2), 20);
    EXPECT_EQ(DB::GetCareerGarageResearchSkillPoints(3), 0);
    EXPECT_EQ(DB::GetCareerResearchSlotCount(DB::kGarageId, 9), 2);
    // An unknown kind of slot gives 0 whatever the points are.
    EXPECT_EQ(DB::GetCareerResearchSlotCount(CObjectId("LAB"), 99), 0);

    // A level opens exactly at its threshold: 999 points are still level 1 and 1000 are level 2.
    EXPECT_EQ(DB::GetCareerSponsorLevel(999), 1);
    EXPECT_EQ(DB::GetCareerSponsorLevel(1000), 2);
    EXPECT_EQ(DB::GetCareerSponsorLevelXp(3), 3000);
    // Level 4 lies past the last one and answers 0, so 0 must not be read as a threshold that has
    // been met.
    EXPECT_EQ(DB::GetCareerSponsorLevelXp(4), 0);
}

TEST_F(SampleCareer, ReputationLevelsBelowAtAndAboveEachThreshold)
{
    struct Case {
        int32_t reputation;
        int32_t level;
    };
    // Levels open at 0, 1000 and 3000.
    const Case cases[] = {{0, 1}, {1, 1}, {999, 1}, {1000, 2}, {1001, 2}, {2999, 2}, {3000, 3}, {50000, 3}};
    for (const Case& c : cases) EXPECT_EQ(DB::GetCareerReputationLevel(c.reputation), c.level) << c.reputation;
    EXPECT_EQ(DB::GetCareerReputationForLevel(2), 1000);
    // A level that does not exist answers 0, the same number that level 1 opens at, so the value
    // alone does not tell the two apart.
    EXPECT_EQ(DB::GetCareerReputationForLevel(4), 0);
}

TEST_F(SampleCareer, ViewsAnswerInKeyOrderWithinTheirBounds)
{
    ZUN::CGrowableArray<CObjectId> ids;
    // Colours need 0, 0, 10 and 2000: the range excludes its lower bound.
    EXPECT_EQ(DB::GetCareerColorsByReputation(ids, -1, 5000), 4u);
    EXPECT_TRUE(ids[2].EqualsName("COLOR_SILVER"));
    EXPECT_TRUE(ids[3].EqualsName("COLOR_GOLD"));
    // The look-ups append to the list, so it has to be emptied before each count or index is
    // checked.
    ids.Clear();
    // Above 0 and up to 2000 leaves the colours that need 10 and 2000. Raising the lower bound to
    // 10 below drops the first of them.
    EXPECT_EQ(DB::GetCareerColorsByReputation(ids, 0, 2000), 2u);
    ids.Clear();
    EXPECT_EQ(DB::GetCareerColorsByReputation(ids, 10, 2000), 1u);
    ids.Clear();
    // With equal bounds no value is above the lower and at or below the upper. Nothing is added,
    // so the next look-up can use the list without clearing it.
    EXPECT_EQ(DB::GetCareerColorsByReputation(ids, 2000, 2000), 0u);
    // No event asks reputation (the championship the office negotiates asks PR 2 instead):
    // ties keep the list's order, and a range above 0 holds none.
    EXPECT_EQ(DB::GetCareerEventsByReputation(ids, -1, 1000), 6u) << "the first steps' rally too";
    EXPECT_EQ(CareerNames(ids, {"EVENT_QEL_CHAMP", "EVENT_SAMPLE_RALLY", "EVENT_FIRST_STEPS", "EVENT_SAMPLE_CUP",
                                "EVENT_ROOKIE_CHAMP", "EVENT_ARDENA_CUP_RALLY"}),
              (std::vector<std::string>{"EVENT_QEL_CHAMP", "EVENT_SAMPLE_RALLY", "EVENT_FIRST_STEPS",
                                        "EVENT_SAMPLE_CUP", "EVENT_ROOKIE_CHAMP", "EVENT_ARDENA_CUP_RALLY"}));
    ids.Clear();
    EXPECT_EQ(DB::GetCareerEventsByReputation(ids, 0, 1000), 0u);
    // The list is still empty here because the query before found nothing. The championship asks
    // PR 2, which lies above 0 and within 10.
    EXPECT_EQ(DB::GetCareerEventsByPR(ids, 0, 10), 1u);
    EXPECT_TRUE(ids[0].EqualsName("EVENT_QEL_CHAMP"));
    ids.Clear();
    EXPECT_EQ(DB::GetCareerMechanicsAboveReputation(ids, 0), 1u);
    EXPECT_TRUE(ids[0].EqualsName("MECHANIC_NIEMI"));
    ids.Clear();
    DB::GetCareerStaffMembersSorted(ids);
    EXPECT_EQ(CareerNames(ids, {"STAFF_DUPONT", "STAFF_KORHONEN"}),
              (std::vector<std::string>{"STAFF_DUPONT", "STAFF_KORHONEN"}));
    ZUN::CGrowableArray<int32_t> quantities;
    EXPECT_EQ(DB::GetCareerGarageSlotQuantitiesByReputation(quantities, -1, 2000), 2u);
    // This view gives slot quantities, not ids, in the order of the reputation needed.
    EXPECT_EQ(quantities[1], 2);
    ids.Clear();
    DB::CollectRespectUnlocks(ids, CObjectId("MAKER_ARDENA"), 0, 50);
    EXPECT_EQ(ids.Count(), 1u);
    EXPECT_TRUE(ids[0].EqualsName("TEAM_INFO_ARDENA"));
    // The list is deliberately not cleared: the count staying at 1 shows that this call added
    // nothing.
    DB::CollectRespectUnlocks(ids, CObjectId("MAKER_BOREAL"), 0, 50);
    EXPECT_EQ(ids.Count(), 1u) << "the Boreal team asks no respect: none is crossed";
}

TEST_F(SampleCareer, TokenAndObjectivesIndexes)
{
    // Named by the rookie programme's, the two championship events' lists and the sponsor's.
    const auto* done = DB::GetCareerTokenUsers(CObjectId("TOKEN_ROOKIE_DONE"));
    // Users are grouped by kind: the race programme first, then the events in list order, then the
    // sponsor. The indexes below rely on that order.
    ASSERT_NE(done, nullptr);
    ASSERT_EQ(done->Count(), 4u);
    EXPECT_EQ((*done)[0].kind, DB::CareerTokenUser::RaceProgram);
    EXPECT_EQ((*done)[1].kind, DB::CareerTokenUser::Event);
    EXPECT_TRUE((*done)[1].record.EqualsName("EVENT_QEL_CHAMP"));
    EXPECT_EQ((*done)[2].kind, DB::CareerTokenUser::Event);
    EXPECT_TRUE((*done)[2].record.EqualsName("EVENT_ROOKIE_CHAMP"));
    EXPECT_EQ((*done)[3].kind, DB::CareerTokenUser::Sponsor);
    EXPECT_TRUE((*done)[3].record.EqualsName("SPONSOR_TYRES"));
    // A token that no record is indexed under gives null and not an empty list, so callers have to
    // test the pointer before counting.
    EXPECT_EQ(DB::GetCareerTokenUsers(CObjectId("TOKEN_ROOKIE_STARTED")), nullptr);

    // One look-up covers the objectives of all the tables and returns their common base. The type
    // descriptor tells which concrete class was found.
    const DB::CareerBaseObjective* drift = DB::FindCareerObjectiveById(CObjectId("HIDDEN_LONG_DRIFT"));
    ASSERT_NE(drift, nullptr);
    EXPECT_EQ(drift->GetTypeDescriptor(), &DB::CareerHiddenObjective::kType);
    // This objective is a direct member of the objectives record and not an entry in a table, so
    // the index must point at the member itself.
    EXPECT_EQ(DB::FindCareerObjectiveById(CObjectId("OBJ_SUPER_SPECIAL")), &db->m_CareerObjectives.m_SSSObjective);
    EXPECT_NE(DB::FindCareerObjectiveById(CObjectId("OBJ_STAGE_CLEAN")), nullptr);
    EXPECT_EQ(DB::GetCareerObjectiveIndex(CObjectId("HIDDEN_BIG_JUMP")), 1u);
    // The stage objective is found by the look-up over all objectives but not by this one, so the
    // two cannot be swapped for each other.
    EXPECT_EQ(DB::FindCareerObjective(CObjectId("OBJ_STAGE_CLEAN")), nullptr);

    EXPECT_NE(DB::FindCareerObjectiveGroup(DB::kChampionshipId, 1), nullptr);
    EXPECT_NE(DB::FindCareerObjectiveGroup(DB::kStageId, 0), nullptr) << "the stage objectives' one group";
    EXPECT_EQ(DB::FindCareerObjectiveGroup(DB::kStageId, 1), nullptr);
    // A kind that has no objective table gives null, just as a missing group number does.
    EXPECT_EQ(DB::FindCareerObjectiveGroup(CObjectId("Event"), 1), nullptr);
}

// A career folder written for one test: the files given, nothing else.
class CareerFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the name of the running test, so files written by one test are not
        // read by another.
        folder = QelTest::TempFolder() + "career_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::create_directories(folder + "Career");
    }
    void TearDown() override { DB::DestroyDatabase(); }
    void Write(const std::string& name, const std::string& text) { dbtest::WriteText(Relative(name), text); }
    // WriteText writes under the temporary folder.
    std::string Relative(const std::string& name) const { return folder.substr(QelTest::TempFolder().size()) + name; }
    // The order matters: the views and the two indexes are built from the career tables, so those
    // must be loaded first. The vehicle list is not read here; tests that need it load it
    // afterwards.
    DB::Database* Load()
    {
        DB::Database* db = DB::CreateDatabase(folder.c_str());
        db->LoadRosters();
        db->LoadCareer();
        db->BuildCareerViews();
        db->BuildTokenIndex();
        db->BuildObjectivesIndex();
        return db;
    }

    dbtest::ParseXmlText parse;
    std::string folder;
};

TEST_F(CareerFolder, AMissingObjectivesFileLeavesEveryObjectiveTableEmpty)
{
    DB::Database* db = Load();
    // Nothing was written for this test, so each table has to be empty by its own default and not
    // by what a file says.
    const DB::CareerObjectives& o = db->m_CareerObjectives;
    for (const DB::CareerObjectivesSubTable* t :
         {&o.m_ChampionshipObjectives, &o.m_RallyObjectives, &o.m_TournamentObjectives, &o.m_StageObjectives})
        EXPECT_EQ(t->GetItemCount(), 0u);
    EXPECT_EQ(o.m_HiddenObjectives.GetItemCount(), 0u);
    EXPECT_EQ(o.m_TextEntryBinds.Count(), 0u);
    EXPECT_TRUE(o.m_SSSObjective.GetId().IsEmpty());
    // The settings file is missing too, so this is the default year.
    EXPECT_EQ(db->m_CareerSettings.m_iCareerYear, 2011);
    // Each missing file is reported by its path.
    bool reported = false;
    // Other files are missing as well and have failures of their own, so the loop looks for this
    // one among them and does not compare a count.
    for (const DB::LoadFailure& f : db->GetLoadFailures())
        reported = reported || f.file.find("Career/DB_CareerObjectives.xml") != std::string::npos;
    EXPECT_TRUE(reported);
    // Without any reputation levels the answer is 0, whereas the sample career answers 1 even for
    // a reputation of 0.
    EXPECT_EQ(DB::GetCareerReputationLevel(100), 0);
    EXPECT_EQ(DB::GetCareerOfficeSlotReputation(0), 0);
}

TEST_F(CareerFolder, RepeatedKeysKeepBothRecordsAndCategoryUpgradesAreFoundByCategory)
{
    // The prizes 1 and 2 tell the two records with the same key apart. Look-up by key returns the
    // first, and the second can be reached by its index.
    Write("Career/DB_CareerColorList.xml", R"(<L><CareerColor Key="C"><Prize>1</Prize></CareerColor>
        <CareerColor Key="C"><Prize>2</Prize></CareerColor></L>)");
    // The record is written without a key, and look-up works by its Category.
    Write("Career/DB_CareerCategoryUpgradeList.xml", R"(<L><CareerCategoryUpgrade><Category>QEL</Category></CareerCategoryUpgrade></L>)");
    // The row is written with Key, while this list takes its name from Id, as the next test writes
    // it. The record therefore keeps an empty id and is found under that.
    Write("Career/DB_CareerResearcheSlotList.xml", R"(<L><Slots Key="OFFICE"><Slot/></Slots></L>)");
    Load();
    EXPECT_EQ(DB::GetCareerColorCount(), 2u);
    EXPECT_EQ(DB::FindCareerColor(CObjectId("C"))->m_iPrize, 1);
    EXPECT_EQ(DB::GetCareerColor(1)->m_iPrize, 2);
    EXPECT_NE(DB::FindCareerCategoryUpgrade(CObjectId("QEL")), nullptr);
    EXPECT_NE(DB::GetQueriedDatabase()->m_CareerResearchesSlotsList.FindItem(CObjectId()), nullptr);
}

TEST_F(CareerFolder, ResearchSlotRowsOutOfOrderStillGiveTheHighestReachable)
{
    // The rows stand in the order 20, 0, 10. With 10 points the first row is out of reach and the
    // other two give 1 and 2 slots, so the answer is 2. A scan that stopped at the first row out
    // of reach would find nothing.
    Write("Career/DB_CareerResearcheSlotList.xml", R"(<L><Slots Id="OFFICE">
        <Slot><SkillPoint>20</SkillPoint><AvailableSlotNumber>3</AvailableSlotNumber></Slot>
        <Slot><SkillPoint>0</SkillPoint><AvailableSlotNumber>1</AvailableSlotNumber></Slot>
        <Slot><SkillPoint>10</SkillPoint><AvailableSlotNumber>2</AvailableSlotNumber></Slot></Slots></L>)");
    Load();
    struct Case {
        int32_t points;
        int32_t slots;
    };
    // A row counts from exactly its number of points: 9 gives 1 slot and 10 gives 2, then 19 gives
    // 2 and 20 gives 3.
    const Case cases[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {500, 3}};
    for (const Case& c : cases) EXPECT_EQ(DB::GetCareerResearchSlotCount(DB::kOfficeId, c.points), c.slots) << c.points;
}

TEST_F(CareerFolder, TokensMissingFromTheTokenListAreSkippedAndSharedTokensListEveryUser)
{
    Write("Career/DB_CareerTokenList.xml", R"(<L><CareerToken Key="KNOWN"/></L>)");
    // The colour depends on one listed and one unlisted token. Skipping the unlisted one must not
    // cost the record its entry under the other.
    Write("Career/DB_CareerColorList.xml", R"(<L><CareerColor Key="C"><TokenDependency>KNOWN</TokenDependency>
        <TokenDependency>UNKNOWN</TokenDependency></CareerColor></L>)");
    Write("Career/DB_CareerLiveryList.xml", R"(<L><CareerLivery Key="L"><TokenDependency>KNOWN</TokenDependency></CareerLivery></L>)");
    Load();
    const auto* users = DB::GetCareerTokenUsers(CObjectId("KNOWN"));
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->Count(), 2u);
    EXPECT_EQ((*users)[0].kind, DB::CareerTokenUser::Color);
    EXPECT_TRUE((*users)[0].record.EqualsName("C"));
    EXPECT_EQ((*users)[1].kind, DB::CareerTokenUser::Livery);
    EXPECT_EQ(DB::GetCareerTokenUsers(CObjectId("UNKNOWN")), nullptr);
    // A single entry in the index shows that the unlisted token was left out altogether and not
    // stored without users.
    EXPECT_EQ(DB::GetQueriedDatabase()->m_CareerTokenIndex.Count(), 1u);
}

TEST_F(CareerFolder, AnObjectiveIdGivenTwiceKeepsTheLater)
{
    // The same id stands in two different tables, the hidden objectives coming second. Comparing
    // addresses shows which of the two records the index kept.
    Write("Career/DB_CareerObjectives.xml", R"(<O>
        <ChampionshipObjectivesTable><ObjectivesGroup NumberOfRallies="1"><ObjectiveLevel>
          <CareerChampionshipObjective Key="SAME"/></ObjectiveLevel></ObjectivesGroup></ChampionshipObjectivesTable>
        <HiddenObjectivesTable><Objectives Key="SAME"/></HiddenObjectivesTable></O>)");
    DB::Database* db = Load();
    const DB::CareerBaseObjective* same = DB::FindCareerObjectiveById(CObjectId("SAME"));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same, db->m_CareerObjectives.m_HiddenObjectives.GetItem(0));
}

TEST_F(CareerFolder, PilotTiersSplitTheRankedDriversByTheirShares)
{
    std::string roster = "<Rosters><Roster Key=\"R\"><Category>QEL</Category>";
    for (int i = 1; i <= 10; ++i) {
        roster += "<Item Driver=\"D" + std::to_string(i) + "\" Vehicle=\"CAR\"/>";
        // Placed as the fifth entry, where it would fall into tier 2. Were it counted, that tier
        // would be D3, D4 and CUSTOM_DRIVER, not D3 to D5.
        if (i == 4) roster += "<Item Driver=\"CUSTOM_DRIVER\" Vehicle=\"CAR\"/>";
    }
    Write("DB_Rosters.xml", roster + "</Roster></Rosters>");
    // Level 2 is written before level 1, so the result shows that the shares are given out by
    // level and not by file order. Of ten ranked drivers, 20 percent are D1 and D2, and the next
    // 30 percent are D3 to D5. The shares add up to 50 percent, so D6 to D10 belong to no tier.
    Write("Career/DB_Career.xml", R"(<Career><PilotTierTable>
        <PilotTier><Level>2</Level><Percentage>30</Percentage></PilotTier>
        <PilotTier><Level>1</Level><Percentage>20</Percentage></PilotTier></PilotTierTable></Career>)");
    Load();
    const CObjectId stage("STAGE"), r("R");
    const char* known[] = {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "CUSTOM_DRIVER"};
    auto tier = [&](int32_t t) {
        ZUN::CGrowableArray<CObjectId> out;
        DB::CollectPilotTierDrivers(out, stage, r, t);
        std::vector<std::string> names;
        for (const CObjectId& id : out) {
            std::string name = "?";
            for (const char* k : known)
                if (id.EqualsName(k)) name = k;
            names.push_back(name);
        }
        return names;
    };
    // Without skills the drivers keep the roster's order.
    EXPECT_EQ(tier(1), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(tier(2), (std::vector<std::string>{"D3", "D4", "D5"}));
    // No tier has level 3, so the list stays empty although five drivers are left over.
    EXPECT_TRUE(tier(3).empty());
    CObjectId picked;
    // The number 4 is larger than the tier's three drivers and still picks one. The second of
    // them, D4, fits 4 modulo 3, which is 1.
    DB::PickPilotTierDriver(picked, 4, stage, r, 2);
    EXPECT_TRUE(picked.EqualsName("D4"));
    DB::PickPilotTierDriver(picked, 4, stage, r, 3);
    // picked still held D4 from the call before, so a tier without drivers has to empty the result
    // and not leave it as it was.
    EXPECT_TRUE(picked.IsEmpty());
    ZUN::CGrowableArray<CObjectId> unknown;
    DB::CollectPilotTierDrivers(unknown, stage, CObjectId("NO_ROSTER"), 1);
    EXPECT_EQ(unknown.Count(), 0u);
}

} // namespace

TEST_F(CareerFolder, UpgradesCarryOverToTheSameMakersCarsOfTheCommonCategory)
{
    Write("DB_Vehicles.xml", R"(<L>
        <Vehicle key="GIVEN"><Manufacturer>MAKER_A</Manufacturer></Vehicle>
        <Vehicle key="SISTER"><Manufacturer>MAKER_A</Manufacturer></Vehicle>
        <Vehicle key="RIVAL"><Manufacturer>MAKER_B</Manufacturer></Vehicle>
        <Vehicle key="OTHER_CLASS"><Manufacturer>MAKER_A</Manufacturer></Vehicle></L>)");
    // Each row tests one ground for exclusion: C_SISTER_AGAIN repeats a vehicle, C_RIVAL has
    // another maker, C_OTHER another category, and C_GHOST names a vehicle that does not exist. No
    // settings file is written, so the common category is the default QEL.
    Write("Career/DB_CareerVehicleList.xml", R"(<L>
        <CareerVehicle Key="C_GIVEN"><VehicleKey>GIVEN</VehicleKey><Category>QEL</Category></CareerVehicle>
        <CareerVehicle Key="C_SISTER"><VehicleKey>SISTER</VehicleKey><Category>QEL</Category></CareerVehicle>
        <CareerVehicle Key="C_SISTER_AGAIN"><VehicleKey>SISTER</VehicleKey><Category>QEL</Category></CareerVehicle>
        <CareerVehicle Key="C_RIVAL"><VehicleKey>RIVAL</VehicleKey><Category>QEL</Category></CareerVehicle>
        <CareerVehicle Key="C_OTHER"><VehicleKey>OTHER_CLASS</VehicleKey><Category>OPEN</Category></CareerVehicle>
        <CareerVehicle Key="C_GHOST"><VehicleKey>NOWHERE</VehicleKey><Category>QEL</Category></CareerVehicle></L>)");
    DB::Database* db = Load();
    // Load does not read the vehicles, and the manufacturer is known only from them, so this has
    // to come before the siblings are collected.
    db->LoadContentLists();
    ZUN::CGrowableArray<CObjectId> out;
    DB::CollectCareerVehicleSiblings(out, CObjectId("C_GIVEN"));
    ASSERT_EQ(out.Count(), 1u); // the sister once; not the car itself, the rival or another class
    // The input is a career vehicle's id but the output holds the game's vehicle ids: SISTER, not
    // C_SISTER.
    EXPECT_TRUE(out[0].IsEqual(CObjectId("SISTER")));
    out.Clear();
    DB::CollectCareerVehicleSiblings(out, CObjectId("C_GHOST")); // a car the vehicle list lacks
    DB::CollectCareerVehicleSiblings(out, CObjectId("NOBODY"));
    EXPECT_EQ(out.Count(), 0u);
}

// The programmes the settings do not exclude, and the career cars of the championship
// category by their vehicle, both in database order.
TEST_F(CareerFolder, ProgrammesLeaveOutTheExcludedAndTeamCarsAreThoseWhoseVehicleIsOfTheChampionship)
{
    Write("Career/DB_Career.xml", R"(<Career><CareerExcludedRaceProgramList><CareerExcludedRaceProgram Key="P_OLD"/>
        </CareerExcludedRaceProgramList></Career>)");
    Write("Career/DB_CareerRaceProgramList.xml", R"(<L><CareerRaceProgram Key="P_ONE"/><CareerRaceProgram Key="P_OLD"/>
        <CareerRaceProgram Key="P_TWO"/></L>)");
    // CV_B links to a car of another category and CV_C to one that does not exist. Both have to be
    // left out, which leaves CV_A and CV_D.
    Write("Career/DB_CareerVehicleList.xml", R"(<L><CareerVehicle Key="CV_A"><VehicleKey>V_QEL</VehicleKey></CareerVehicle>
        <CareerVehicle Key="CV_B"><VehicleKey>V_SQEL</VehicleKey></CareerVehicle>
        <CareerVehicle Key="CV_C"><VehicleKey>V_GONE</VehicleKey></CareerVehicle>
        <CareerVehicle Key="CV_D"><VehicleKey>V_QEL_TWO</VehicleKey></CareerVehicle></L>)");
    DB::Database* db = Load();
    const std::string vehicles = dbtest::WriteText(Relative("Vehicles.xml"), R"(<Vehicles>
        <Vehicle key="V_QEL"><Category>QEL</Category></Vehicle><Vehicle key="V_SQEL"><Category>SQEL</Category></Vehicle>
        <Vehicle key="V_QEL_TWO"><Category>QEL</Category></Vehicle></Vehicles>)");
    // The category is read from the vehicle and not from the career record, which gives none here.
    // The list is loaded straight from its file because Load leaves it out.
    ASSERT_TRUE(db->m_VehicleList.LoadPackage(vehicles.c_str(), DB::DefaultContentId, nullptr));

    // Copies the ids into a standard vector, so that content and order can be compared in one
    // step.
    auto names = [](const ZUN::CGrowableArray<CObjectId>& ids) {
        std::vector<CObjectId> out(ids.begin(), ids.end());
        return out;
    };
    ZUN::CGrowableArray<CObjectId> programs;
    programs.PushBack(CObjectId("KEPT"));
    DB::CollectCareerRacePrograms(programs);
    EXPECT_EQ(names(programs), (std::vector<CObjectId>{CObjectId("KEPT"), CObjectId("P_ONE"), CObjectId("P_TWO")}))
        << "appended after what the list held";
    ZUN::CGrowableArray<CObjectId> cars;
    DB::CollectQelCareerVehicles(cars);
    EXPECT_EQ(names(cars), (std::vector<CObjectId>{CObjectId("CV_A"), CObjectId("CV_D")}));
    // The count must agree with what the collecting function returned, as both select by the same
    // rule.
    EXPECT_EQ(DB::CountQelCareerVehicles(), 2u);
}

TEST_F(CareerFolder, EachSettingsValueIsReadOnItsOwnAndAMissingDatabaseAnswersTheDefaults)
{
    // Before there is a database: the settings' own defaults, no records.
    EXPECT_EQ(DB::GetCareerUpdatesDaysStep(), 7);
    EXPECT_FLOAT_EQ(DB::GetSideSponsorPercentage(), 5.0f);
    EXPECT_EQ(DB::GetCommonUpgradesCategory(), CObjectId("QEL"));
    EXPECT_EQ(DB::GetInitialUpgradeValue(), 0);
    EXPECT_EQ(DB::GetCareerTeamManager(), nullptr);
    EXPECT_EQ(DB::GetPilotTierTable(), nullptr);
    EXPECT_EQ(DB::GetCareerSSSObjective(), nullptr);

    // The values differ from the defaults checked above, such as 14 against 7 and 12.5 against 5,
    // so a setting that was not read would show.
    Write("Career/DB_Career.xml", R"(<Career><UpdatesDaysStep>14</UpdatesDaysStep><StartingReputation>250</StartingReputation>
        <SideSponsorPercentage>12.5</SideSponsorPercentage><InitialUpgradeValue>2</InitialUpgradeValue>
        <CommonUpgradesCategory>SQEL</CommonUpgradesCategory>
        <PilotTierTable><PilotTier><Level>1</Level><Percentage>100</Percentage></PilotTier></PilotTierTable>
        <TeamManager Key="STAFF_BOSS"><PR>4</PR></TeamManager><ChiefEngineer Key="MECHANIC_HEAD"><Research>5</Research></ChiefEngineer>
        </Career>)");
    DB::Database* db = Load();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DB::GetCareerUpdatesDaysStep(), 14);
    EXPECT_EQ(DB::GetStartingReputation(), 250);
    EXPECT_FLOAT_EQ(DB::GetSideSponsorPercentage(), 12.5f);
    EXPECT_EQ(DB::GetInitialUpgradeValue(), 2);
    EXPECT_EQ(DB::GetCommonUpgradesCategory(), CObjectId("SQEL"));
    ASSERT_NE(DB::GetPilotTierTable(), nullptr);
    EXPECT_EQ(DB::GetPilotTierTable()->GetItemCount(), 1u);
    ASSERT_NE(DB::GetCareerTeamManager(), nullptr);
    EXPECT_EQ(DB::GetCareerTeamManager()->GetId(), CObjectId("STAFF_BOSS"));
    // The same member is filled from different elements: from PR for the team manager and from
    // Research for the chief engineer.
    EXPECT_EQ(DB::GetCareerTeamManager()->m_iFirstSkill, 4);
    ASSERT_NE(DB::GetCareerChiefEngineer(), nullptr);
    EXPECT_EQ(DB::GetCareerChiefEngineer()->m_iFirstSkill, 5);
    EXPECT_EQ(DB::GetCareerSSSObjective(), &db->m_CareerObjectives.m_SSSObjective);
}

// Respect is per manufacturer: what a rise opens is that manufacturer's teams whose need
// lies above the old respect and at or below the new one, sorted by need.
TEST_F(CareerFolder, ARiseOfAManufacturersRespectOpensItsTeamsWhoseNeedItPasses)
{
    // A team has no manufacturer of its own. It is reached from the team to its career vehicle,
    // from there to the vehicle, and then to that vehicle's Manufacturer, so all three files are
    // needed.
    Write("DB_Vehicles.xml", R"(<L><Vehicle key="V_A"><Manufacturer>MAKER_A</Manufacturer></Vehicle>
        <Vehicle key="V_B"><Manufacturer>MAKER_B</Manufacturer></Vehicle></L>)");
    Write("Career/DB_CareerVehicleList.xml", R"(<L><CareerVehicle Key="CV_A"><VehicleKey>V_A</VehicleKey></CareerVehicle>
        <CareerVehicle Key="CV_B"><VehicleKey>V_B</VehicleKey></CareerVehicle></L>)");
    // Written out of order; two teams need 20.
    Write("Career/DB_CareerQELTeamInfoList.xml", R"(<L>
        <CareerQELTeamInfo Key="T_25" Vehicle="CV_A"><MinimumRespect>25</MinimumRespect></CareerQELTeamInfo>
        <CareerQELTeamInfo Key="T_5" Vehicle="CV_A"><MinimumRespect>5</MinimumRespect></CareerQELTeamInfo>
        <CareerQELTeamInfo Key="T_20" Vehicle="CV_A"><MinimumRespect>20</MinimumRespect></CareerQELTeamInfo>
        <CareerQELTeamInfo Key="T_30" Vehicle="CV_A"><MinimumRespect>30</MinimumRespect></CareerQELTeamInfo>
        <CareerQELTeamInfo Key="T_10" Vehicle="CV_A"><MinimumRespect>10</MinimumRespect></CareerQELTeamInfo>
        <CareerQELTeamInfo Key="T_20_TOO" Vehicle="CV_A"><MinimumRespect>20</MinimumRespect></CareerQELTeamInfo>
        <CareerQELTeamInfo Key="T_OTHER_MAKER" Vehicle="CV_B"><MinimumRespect>20</MinimumRespect></CareerQELTeamInfo>
        </L>)");
    DB::Database* db = Load();
    db->LoadContentLists();
    // Load built the views before the vehicles were there, when no team's manufacturer could be
    // found. They are built again now that the list is loaded.
    db->BuildCareerViews();
    ASSERT_NE(DB::FindRespectTable(CObjectId("MAKER_A")), nullptr);
    // Six of the seven teams belong to this maker. The number also shows that building the views
    // twice did not list a team twice.
    EXPECT_EQ(DB::FindRespectTable(CObjectId("MAKER_A"))->Count(), 6u);
    EXPECT_EQ(DB::FindRespectTable(CObjectId("MAKER_NONE")), nullptr);

    const std::initializer_list<const char*> known = {"T_5", "T_10", "T_20", "T_20_TOO", "T_25", "T_30", "T_OTHER_MAKER"};
    struct Case {
        const char* maker;
        int32_t before, after;
        std::vector<std::string> opened;
    };
    // From 10 to 25, T_10 stays out because its need equals the old respect, and T_25 comes in
    // because its need equals the new one. The two teams that need 20 keep their file order. An
    // unchanged or falling respect opens nothing, and neither does a rise from 30, the highest
    // need.
    const Case cases[] = {
        {"MAKER_A", 10, 25, {"T_20", "T_20_TOO", "T_25"}},
        {"MAKER_A", 25, 25, {}},
        {"MAKER_A", 30, 10, {}},
        {"MAKER_A", -1, 5, {"T_5"}},
        {"MAKER_A", 30, 1000, {}},
        {"MAKER_B", 0, 100, {"T_OTHER_MAKER"}},
        {"MAKER_NONE", 0, 100, {}},
    };
    for (const Case& c : cases) {
        ZUN::CGrowableArray<CObjectId> out;
        out.PushBack(CObjectId("KEPT"));
        DB::CollectRespectUnlocks(out, CObjectId(c.maker), c.before, c.after);
        // KEPT is not among the known names and so reads "?". Finding it first in each result
        // shows that the function appends and leaves earlier entries alone.
        std::vector<std::string> expected{"?"};
        expected.insert(expected.end(), c.opened.begin(), c.opened.end());
        EXPECT_EQ(CareerNames(out, known), expected) << c.maker << " " << c.before << " -> " << c.after;
    }
}

// Every per-record list answers its element by index, and past its end the shared empty id
// (a list of ids) or null (the hidden objective's rewards).
TEST(CareerListAccessors, EachListAnswersItsElementsAndPastTheEndTheEmptyIdOrNull)
{
    const CObjectId a("FIRST"), b("SECOND");
    // Fills each list with the same two ids, so that one loop can check all the accessors alike.
    // The records stand alone here and no database is loaded.
    auto two = [&](ZUN::CGrowableArray<CObjectId>& list) {
        list.PushBack(a);
        list.PushBack(b);
    };
    DB::CareerRaceProgram program;
    DB::CareerEvent event;
    DB::CareerColor colour;
    DB::CareerLivery livery;
    DB::CareerSponsor sponsor;
    DB::CareerVehicle vehicle;
    DB::CareerReward reward;
    DB::ChallengeCategory challenges;
    DB::Category category;
    DB::CareerSettings settings;
    two(program.m_aTokenDependency);
    two(event.m_aTokenDependency);
    two(colour.m_aTokenDependency);
    two(livery.m_aTokenDependency);
    two(sponsor.m_aTokenDependency);
    two(sponsor.m_aHiddenObjectives);
    two(vehicle.m_aTokenDependency);
    two(reward.m_aTokens);
    two(challenges.m_aChallenge);
    two(category.m_aAllowedManufacturers);
    two(settings.m_aExcludeEventList);
    struct Case {
        const char* list;
        // Returns a reference, so the lambdas below state their return type. Without it they would
        // return a copy, and the reference would point to an object already gone.
        std::function<const CObjectId&(size_t)> at;
    };
    const Case cases[] = {
        {"programme tokens", [&](size_t i) -> const CObjectId& { return program.GetTokenDependencyAt(i); }},
        {"event tokens", [&](size_t i) -> const CObjectId& { return event.GetTokenDependencyAt(i); }},
        {"colour tokens", [&](size_t i) -> const CObjectId& { return colour.GetTokenDependencyAt(i); }},
        {"livery tokens", [&](size_t i) -> const CObjectId& { return livery.GetTokenDependencyAt(i); }},
        {"sponsor tokens", [&](size_t i) -> const CObjectId& { return sponsor.GetTokenDependencyAt(i); }},
        {"sponsor objectives", [&](size_t i) -> const CObjectId& { return sponsor.GetHiddenObjectiveAt(i); }},
        {"vehicle tokens", [&](size_t i) -> const CObjectId& { return vehicle.GetTokenDependencyAt(i); }},
        {"reward tokens", [&](size_t i) -> const CObjectId& { return reward.GetTokenAt(i); }},
        {"challenges", [&](size_t i) -> const CObjectId& { return challenges.GetChallengeAt(i); }},
        {"manufacturers", [&](size_t i) -> const CObjectId& { return category.GetAllowedManufacturerAt(i); }},
        {"excluded events", [&](size_t i) -> const CObjectId& { return settings.GetExcludedEventAt(i); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.at(0), a) << c.list;
        EXPECT_EQ(c.at(1), b) << c.list;
        EXPECT_TRUE(c.at(2).IsEmpty()) << c.list << ": the index equal to the length";
        // The largest possible index: a bounds check that added 1 to it would wrap round to 0 and
        // let it through.
        EXPECT_TRUE(c.at(size_t(-1)).IsEmpty()) << c.list;
    }

    DB::CareerHiddenObjective objective;
    EXPECT_EQ(objective.GetRewardAt(0), nullptr);
    objective.m_aRewards.PushBack(MemNew<DB::CareerReward>());
    // The accessor gives back the stored pointer itself and not a copy of the reward.
    EXPECT_EQ(objective.GetRewardAt(0), objective.m_aRewards[0]);
    EXPECT_EQ(objective.GetRewardAt(1), nullptr);
}

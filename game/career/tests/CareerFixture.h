// A fixture career: the sample installation's database with career lists of our own (cars
// outside the championship's upgrade table, colours and a programme behind a reputation
// threshold, an event that needs PR 3, events the office negotiates, rallies a week before
// and after the sample rally, a tournament of the sample cup, people with small wages, a four-step tutorial, a money cap of
// 100000), a new
// career over it, and a test macro controller with every career module registered as the
// career macro controller registers them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/career/CareerBuyableItemsModule.h"
#include "game/career/CareerCarsModule.h"
#include "game/career/CareerCustomCharactersModule.h"
#include "game/career/CareerCustomTeamModule.h"
#include "game/career/CareerOfficeModule.h"
#include "game/career/CareerProgramModule.h"
#include "game/career/CareerStateModule.h"
#include "game/career/CareerStatsModule.h"
#include "game/career/CareerTutorialModule.h"
#include "game/career/CareerUnlockableItemsModule.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DataQueryModule.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"

namespace careertest {

// Paths as the game's files are named: from the root of the disk, which the test program
// takes as its installation, without the leading separator.
inline std::string FromRoot(const std::filesystem::path& path)
{
    // Canonicalising makes the path absolute and resolves links and dot parts, so the first
    // character is the root separator and substr(1) drops just that: "/tmp/careerdb" becomes
    // "tmp/careerdb/". The weak form also accepts a path whose last parts do not exist yet.
    return std::filesystem::weakly_canonical(path).string().substr(1) + "/";
}

inline std::string SampleFiles() { return FromRoot(QEL_SAMPLE_FILES); }

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    // Truncation makes this a full replacement of a file copied from the sample. Binary mode, here
    // and in ReadFile, keeps line endings as they are, so an edited list differs from the sample
    // just where the edit was made.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened reads as an empty string, which makes the search in Replace fail
// and report the path.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Changes the first occurrence of the text and no later one. With a closing root tag as the text
// to find, and new records followed by that same tag as the replacement, the records are appended
// inside the list. The fatal assertion returns from this function alone, so the file stays
// untouched and the caller goes on. Such an assertion needs a void function, which is why it sits
// here and not in the string-returning lambda below.
inline void Replace(const std::filesystem::path& path, const std::string& from, const std::string& to)
{
    std::string text = ReadFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << path << " lacks " << from;
    text.replace(at, from.size(), to);
    WriteFile(path, text);
}

// The fixture database's folder, made once per test program.
inline const std::string& FixtureDatabase()
{
    // The lambda runs on the first call, and later calls reuse its result. Every test in the
    // program therefore loads the same files, and a test that edits them changes what later tests
    // load.
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        // Plain string concatenation adds no separator, so TempFolder has to end with one.
        const fs::path db = QelTest::TempFolder() + "careerdb/";
        // The copy comes before all edits and overwrites what an earlier run left. Without that, a
        // second run over the same folder would search already edited lists, where the old money
        // cap, for example, is gone, and Replace would fail.
        fs::copy(std::string(QEL_SAMPLE_FILES) + "/Data/DB/", db, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path career = db / "Career";
        // Written whole, so none of the sample's career vehicles remain. The prices and thresholds
        // differ to separate the cases: CAREER_FIX_1 costs 0, CAREER_FIX_2 asks money alone,
        // CAREER_FIX_3 asks money and reputation 300, and CAREER_CAR_B4 also names a token.
        WriteFile(career / "DB_CareerVehicleList.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<CareerVehicleList>
  <CareerVehicle Key="CAREER_CAR_A1"><VehicleKey>CAR_ARDENA_A1</VehicleKey><Prize>15000</Prize><MinimumReputation>0</MinimumReputation><Category>QEL</Category></CareerVehicle>
  <CareerVehicle Key="CAREER_CAR_B4"><VehicleKey>CAR_BOREAL_B4</VehicleKey><Prize>40000</Prize><MinimumReputation>1500</MinimumReputation><Category>QEL</Category><TokenDependency>TOKEN_CHAMP_WON</TokenDependency></CareerVehicle>
  <CareerVehicle Key="CAREER_FIX_1"><VehicleKey>CAR_FIX_1</VehicleKey><Prize>0</Prize><MinimumReputation>0</MinimumReputation><Category>SQEL</Category></CareerVehicle>
  <CareerVehicle Key="CAREER_FIX_2"><VehicleKey>CAR_FIX_2</VehicleKey><Prize>5000</Prize><MinimumReputation>0</MinimumReputation><Category>SQEL</Category></CareerVehicle>
  <CareerVehicle Key="CAREER_FIX_3"><VehicleKey>CAR_FIX_3</VehicleKey><Prize>7000</Prize><MinimumReputation>300</MinimumReputation><Category>SQEL</Category><CustomUnlockCondition entry="DB_UNLOCK_FIX_3" row="0"/></CareerVehicle>
</CareerVehicleList>
)");
        // The two colours share the reputation threshold of 100 and differ in prize, 0 against
        // 900.
        Replace(career / "DB_CareerColorList.xml", "</CareerColorList>",
                R"(  <CareerColor Key="COLOR_FREE_LATE"><Prize>0</Prize><MinimumReputation>100</MinimumReputation></CareerColor>
  <CareerColor Key="COLOR_PAID_LATE"><Prize>900</Prize><MinimumReputation>100</MinimumReputation></CareerColor>
</CareerColorList>)");
        // Both programmes ask reputation 100, but PROGRAM_LOCKED names a token as well and lists
        // no event.
        Replace(career / "DB_CareerRaceProgramList.xml", "</CareerRaceProgramList>",
                R"(  <CareerRaceProgram Key="PROGRAM_PRO"><CareerEvent>EVENT_QEL_CHAMP</CareerEvent><MinimumReputation>100</MinimumReputation></CareerRaceProgram>
  <CareerRaceProgram Key="PROGRAM_LOCKED"><MinimumReputation>100</MinimumReputation><TokenDependency>TOKEN_CHAMP_WON</TokenDependency></CareerRaceProgram>
</CareerRaceProgramList>)");
        // Gives the category of the three CAREER_FIX cars a row of its own, which reuses the QEL
        // level lists.
        Replace(career / "DB_CareerCategoryUpgradeList.xml", "</CareerCategoryUpgradeList>",
                R"(  <CareerCategoryUpgrade><Category>SQEL</Category><Upgrade>LEVELS_QEL_ENGINE</Upgrade><Upgrade>LEVELS_QEL_BRAKES</Upgrade><Upgrade>LEVELS_QEL_SUSPENSIONS</Upgrade></CareerCategoryUpgrade>
</CareerCategoryUpgradeList>)");
        // This hits whichever event comes first with a minimum PR of 2. Adding such an event
        // earlier in the sample list would move the change to it.
        Replace(career / "DB_CareerEventList.xml", "<MinimumPR>2</MinimumPR>", "<MinimumPR>3</MinimumPR>");
        // Events the office negotiates (PR 5, 3 and 8 weeks), one it never negotiates (it asks
        // reputation as well), and rallies a week apart.
        Replace(career / "DB_CareerEventList.xml", "</CareerEventList>",
                R"(  <CareerEvent Key="EVENT_BEHIND_REPUTATION"><Type>Rally</Type><RallyId>RALLY_SAMPLE</RallyId><Roster>ROSTER_QEL</Roster><MinimumReputation>500</MinimumReputation><MinimumPR>3</MinimumPR><ResearchTime>3</ResearchTime></CareerEvent>
  <CareerEvent Key="EVENT_NEGOTIATED"><Type>Rally</Type><RallyId>RALLY_SAMPLE</RallyId><Roster>ROSTER_QEL</Roster><MinimumReputation>0</MinimumReputation><MinimumPR>5</MinimumPR><ResearchTime>3</ResearchTime></CareerEvent>
  <CareerEvent Key="EVENT_LONG_TALKS"><Type>Rally</Type><RallyId>RALLY_SAMPLE</RallyId><Roster>ROSTER_QEL</Roster><MinimumReputation>0</MinimumReputation><MinimumPR>5</MinimumPR><ResearchTime>8</ResearchTime></CareerEvent>
  <CareerEvent Key="EVENT_EARLY_RALLY"><Type>Rally</Type><RallyId>RALLY_EARLY</RallyId><Roster>ROSTER_QEL</Roster></CareerEvent>
  <CareerEvent Key="EVENT_LATE_RALLY"><Type>Rally</Type><RallyId>RALLY_LATE</RallyId><Roster>ROSTER_QEL</Roster></CareerEvent>
  <CareerEvent Key="EVENT_CUP"><Type>Tournament</Type><TournamentId>TOURNAMENT_CUP</TournamentId><Roster>ROSTER_QEL</Roster><OrganizationRewards>REWARDS_RALLY</OrganizationRewards></CareerEvent>
</CareerEventList>)");
        // EVENT_EARLY_RALLY and EVENT_LATE_RALLY refer to these keys. Dates are written day first,
        // and the two lie 14 days apart.
        Replace(db / "DB_Rallies.xml", "</Rallies>",
                R"(  <Rally Key="RALLY_EARLY"><Name entry="DB_RALLY_SAMPLE" row="0"/><Stage>TRACK_TEST_UP</Stage><Nation>FRA</Nation><Date>14/1/2011</Date><Surface>Tarmac</Surface></Rally>
  <Rally Key="RALLY_LATE"><Name entry="DB_RALLY_SAMPLE" row="0"/><Stage>TRACK_TEST_UP</Stage><Nation>FRA</Nation><Date>28/1/2011</Date><Surface>Tarmac</Surface></Rally>
</Rallies>)");
        // People with small wages for the pay runs: (PR or research, negotiation or
        // development, efficiency or ability) and the cost.
        Replace(career / "DB_CareerStaffMembersList.xml", "</CareerStaffMembersList>",
                R"(  <StaffMember Key="STAFF_FIFTY"><MinimumReputation>0</MinimumReputation><PR>2</PR><Negotiation>2</Negotiation><Efficiency>2</Efficiency><Cost>50</Cost></StaffMember>
  <StaffMember Key="STAFF_THIRTY"><MinimumReputation>0</MinimumReputation><PR>1</PR><Negotiation>1</Negotiation><Efficiency>1</Efficiency><Cost>30</Cost></StaffMember>
</CareerStaffMembersList>)");
        // The two mechanics have equal skills and differ in cost. With the two staff members
        // above, all four cost 50 + 30 + 50 + 20 = 150.
        Replace(career / "DB_CareerMechanicsList.xml", "</CareerMechanicsList>",
                R"(  <Mechanic Key="MECHANIC_FIFTY"><MinimumReputation>0</MinimumReputation><Research>1</Research><Development>1</Development><Ability>1</Ability><Cost>50</Cost></Mechanic>
  <Mechanic Key="MECHANIC_TWENTY"><MinimumReputation>0</MinimumReputation><Research>1</Research><Development>1</Development><Ability>1</Ability><Cost>20</Cost></Mechanic>
</CareerMechanicsList>)");
        // The search text includes the sample's own cap, so a changed value there fails here
        // instead of leaving the fixture with another limit.
        Replace(career / "DB_Career.xml", "<MaxMoney>99999999</MaxMoney>", "<MaxMoney>100000</MaxMoney>");
        // A local sponsor whom the team manager's PR 3 wins over without research.
        Replace(career / "DB_CareerSponsorList.xml", "</CareerSponsorList>",
                R"(  <CareerSponsor Key="SPONSOR_LOCAL"><Name entry="DB_SPONSOR_FUEL" row="0"/><MinimumPR>2</MinimumPR><InitialLevel>1</InitialLevel></CareerSponsor>
</CareerSponsorList>)");
        // Replaces the whole tutorial. The steps chain through NextStep from Step_00 to Step_03,
        // whose TUTORIAL_END is no key in this list. Each step sets different fields: Step_00
        // names a tag to move on, Step_01 turns NextStepAfterEvent off, Step_02 names a target
        // state without a dialog, and Step_03 has nothing but its successor.
        WriteFile(career / "DB_CareerFirstSteps.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<CareerFirstSteps>
  <TutorialStep Key="Step_00"><Dialog>DIALOG_00</Dialog><FSMLabel>CAREER_HUB</FSMLabel><FromState>ANY_STATE</FromState><ToState>ANY_STATE</ToState><NextStepOnTag>TAG_GO</NextStepOnTag><NextStep>Step_01</NextStep>
    <PagesConfig><MainMenuButtonList>LIST_MAIN</MainMenuButtonList><ShowTeamName>true</ShowTeamName></PagesConfig></TutorialStep>
  <TutorialStep Key="Step_01"><Dialog>DIALOG_01</Dialog><FromState>OFFICE</FromState><ToState>SHOP</ToState><NextStep>Step_02</NextStep><NextStepAfterEvent>false</NextStepAfterEvent><IsShopLiveryColorAvailable>true</IsShopLiveryColorAvailable></TutorialStep>
  <TutorialStep Key="Step_02"><FromState>ANY_STATE</FromState><ToState>GARAGE</ToState><NextStep>Step_03</NextStep></TutorialStep>
  <TutorialStep Key="Step_03"><NextStep>TUTORIAL_END</NextStep></TutorialStep>
</CareerFirstSteps>
)");
        return FromRoot(db);
    }();
    return folder;
}

// Gives each test a freshly loaded database and a new career, while the files on disk are shared.
// The modules work on one career object, so a change made through one of them can be seen by the
// others and by the test.
class CareerModules : public ::testing::Test {
protected:
    // The order matters: the parse option precedes the load, and the load precedes the career and
    // the office. A fatal failure here skips the test body but still runs TearDown, where
    // resetting a pointer not yet filled does nothing.
    void SetUp() override
    {
        // The fixture's lists are read as text.
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        // The lists come from the edited copy, the second folder is the untouched sample. The
        // temporary string behind the second pointer lives until the call returns.
        DB::Database* db = DB::LoadGameDatabase(FixtureDatabase().c_str(), SampleFiles().c_str());
        ASSERT_NE(db, nullptr);
        // Failures are added without stopping, so one run names every list that did not load.
        for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
        career = std::make_unique<GameData::CareerConfig>();
        // A new career's driver and team (what the career's set-up will make).
        career->m_DynamicPilotAddon.m_aDynamicsPilot.Resize(1);
        // Both arrays get their single entry before GetFirstCustomPilot and GetFirstCustomTeam are
        // called further down.
        career->m_DynamicTeamAddon.m_aDynamicsTeam.Resize(1);
        controller = std::make_unique<CMacroController>();
        // The modules get a plain pointer, and the fixture remains the owner of the career.
        state.SetCareer(career.get());
        buyable.SetCareer(career.get());
        unlocks.SetCareer(career.get());
        cars.SetCareer(career.get());
        // A fixed seed makes the module's random draws repeat from run to run. Another seed may
        // change results that tests expect.
        cars.SetRandomSeed(7);
        stats = std::make_unique<CareerStatsModule>();
        stats->SetCareer(career.get());
        tutorial = std::make_unique<CareerTutorialModule>(career.get(), &menuStates);
        // These two modules take single records instead of the whole career, and both are given
        // the same pilot record.
        characters.SetRecords(career->GetFirstCustomPilot(), &career->m_CareerOffice);
        team.SetRecords(career->GetFirstCustomPilot(), career->GetFirstCustomTeam());
        office = std::make_unique<CareerOfficeModule>();
        office->SetCareer(career.get());
        program.SetCareer(career.get());
        // The element type is spelled out because the pointers are of different classes.
        // Registration follows the listed order and stops at the first refusal.
        for (IModule* module : std::initializer_list<IModule*>{&state, &buyable, &unlocks, &cars, stats.get(),
                                                                tutorial.get(), &characters, &team, office.get(),
                                                                &program})
            ASSERT_TRUE(controller->RegisterModule(module));
        ASSERT_TRUE(controller->RegisterModule(&queries));
    }
    void TearDown() override
    {
        // The modules on the heap go first, while the controller and the career they were given
        // still exist. The career goes after the controller, and the database last, as it was
        // loaded before all of them.
        tutorial.reset();
        stats.reset();
        office.reset();
        controller.reset();
        career.reset();
        DB::DestroyDatabase();
    }

    // The player's money and reputation set outright.
    void SetStanding(int32_t money, int32_t reputation)
    {
        // Writes the fields directly and calls no module, so nothing a module does along with a
        // payment or a gain takes place. SetStanding(0, 300), for example, reaches the reputation
        // CAREER_FIX_3 asks but not its price of 7000.
        career->PlayerState.Money = money;
        career->PlayerState.Reputation = reputation;
    }

    // The tutorial is constructed with this object's address, so it has to exist for as long as
    // the tutorial does.
    PublisherHelper<FSMMenuStateEventsObserver> menuStates;
    // Outlives the tutorial, which leaves it when it goes.
    DataQueryModule queries;
    std::unique_ptr<GameData::CareerConfig> career;
    std::unique_ptr<CMacroController> controller;
    // Modules held by value are constructed before SetUp loads the database and destroyed after
    // TearDown has freed the career. One whose constructor needs the database belongs in a pointer
    // filled by SetUp, like the office.
    CareerStateModule state;
    CareerBuyableItemsModule buyable;
    CareerUnlockableItemsModule unlocks;
    CareerCarsModule cars;
    std::unique_ptr<CareerStatsModule> stats;
    std::unique_ptr<CareerTutorialModule> tutorial;
    CareerCustomCharactersModule characters;
    CareerCustomTeamModule team;
    // Made once the database is loaded: it reads the calendar step.
    std::unique_ptr<CareerOfficeModule> office;
    CareerProgramModule program;
};

} // namespace careertest

// The career mode's controller on the sample game: the modules it offers, the pages'
// salary query, the player's pilot, and what it publishes and binds while it lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMParameterList.h"
#include "fsm/LayeredViewState.h"
#include "fsm/ProceedState.h"
#include "fsm/tests/FlowTestSupport.h"
#include "game/flow/states/DialogStateRows.h"
#include "game/flow/director/GameFlowStateRows.h"
#include "game/flow/modules/SaveSystemState.h"
#include "game/savegame/PhantomSaveHelper.h"
#include "platform/engine/FilePaths.h"
#include "game/career/CareerMacroController.h"
#include "game/flow/modes/GameModeTable.h"
#include "game/career/ICareerCustomCharactersModule.h"
#include "game/career/ICareerCustomTeamModule.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerProgram.h"
#include "game/flow/machine/DataQueryModule.h"
#include "game/career/ICareerTutorial.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/dialogs/DialogHelper.h"
#include "game/menu/controllers/ChampionshipOverview.h"
#include "game/menu/controllers/ChampionshipOverviewController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/widget/NamedParameters.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/tests/ContainerTestSupport.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/SpecialIds.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/savesystem/MetadataTargetBinder.h"

namespace {

using modetest::SampleModeGame;
using ZUN::CObjectId;

// A data-query module that asks the providers it was given, in turn.
constexpr ZUN::TypeDescriptor kAskedInTurnType{"AskedInTurn", &ZUN::kIDataQueryModuleTypeDescriptor};
class AskedInTurn : public IDataQueryModule {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kAskedInTurnType; }
    bool Query(const char* question, std::u16string& answer) override
    {
        for (const IQueryDataProvider* provider : providers)
            if (provider->Query(question, answer)) return true;
        return false;
    }
    void AddQueryProvider(IQueryDataProvider* provider) override { providers.push_back(provider); }
    void RemoveQueryProvider(IQueryDataProvider* provider) override
    {
        const auto at = std::find(providers.begin(), providers.end(), provider);
        if (at != providers.end()) providers.erase(at);
    }
    std::vector<IQueryDataProvider*> providers;
};

class CareerController : public SampleModeGame {
public:
    // The player's time and the sample's three computer drivers' 100, 101 and 102 s; the
    // roster's first driver, whose place the career's own driver takes in the scripted
    // times, races too as an opponent, on 103 s.
    static void DriveStageTimes(GameData::EventResult& stage, float playerTime)
    {
        SetStageTimes(stage, 1, {playerTime, 100.0f, 101.0f, 102.0f});
        const ParticipantId aubert(containerstest::kAubert);
        CAbsVehicleResults v;
        v.fRaceTime = 103.0f;
        v.bFinish = true;
        stage.AddResult(aubert, containerstest::kAubert);
        stage.SetResult(aubert, containerstest::kAubert, v, false);
    }

protected:
    void SetUp() override
    {
        SampleModeGame::SetUp();
        dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
        // The phase below the career: the save system with the career's two files.
        below = std::make_unique<CMacroController>();
        below->RegisterModule(&saves);
        saves.BindFile(CObjectId("Career"), CObjectId("Header"));
        saves.BindFile(CObjectId("Career"), CObjectId("Body"));
    }
    void TearDown() override
    {
        below.reset();
        dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
        SampleModeGame::TearDown();
    }
    SaveSystem::MetadataTargetBinder* Binder(const char* file) const
    {
        return saves.FindBinding(CObjectId("Career"), CObjectId(file));
    }

    GameStats::StatsContainer stats;
    SaveSystemModule saves;
    AskedInTurn queries;
    std::unique_ptr<CMacroController> below;
};

TEST_F(CareerController, EveryCareerInterfaceIsTheControllersOwnModule)
{
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    ASSERT_NE(career, nullptr);
    const ZUN::TypeDescriptor* interfaces[] = {
        &CareerTypes::kICareerProgram, &CareerTypes::kICareerState, &CareerTypes::kICareerStats,
        &CareerTypes::kICareerCars, &CareerTypes::kICareerTutorial, &CareerTypes::kICareerOffice,
        &CareerTypes::kICareerUnlockableItemsModule, &CareerTypes::kICareerBuyableItemsModule,
        &CareerTypes::kICareerCustomCharactersModule, &CareerTypes::kICareerCustomTeamModule};
    for (size_t i = 0; i < std::size(interfaces); ++i) {
        IModule* module = career->GetModule(*interfaces[i]);
        ASSERT_NE(module, nullptr) << "interface " << i;
        EXPECT_EQ(module->GetHandler(), career.get()) << "interface " << i;
        EXPECT_TRUE(module->GetTypeDescriptor()->IsA(*interfaces[i])) << "interface " << i;
    }
    EXPECT_EQ(career->GetModule<ISaveSystemModule>(), &saves) << "the phase below answers what the career lacks";
    // The pilot of the career is its own driver.
    EXPECT_EQ(career->GetModule<IPlayerChoices>()->GetPilotKey(0), CareerMacroController::kPlayerPilot);
    EXPECT_EQ(career->GetConfig().m_PlayerChoice.m_aoPilotKey[0], CObjectId("CUSTOM_DRIVER"));
    // The race's damage module works on the career's own record.
    EXPECT_EQ(career->GetCurrentVehicleDamages(), &career->GetConfig().m_VehicleDamages);
}

TEST_F(CareerController, TheSalaryCostIsTheWageTotalInAnyLetterCase)
{
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    ASSERT_NE(career, nullptr);
    GameData::CareerOffice& office = career->GetConfig().m_CareerOffice;
    office.Staffs.Hire(GameData::CareerIds::kOffice, CObjectId("STAFF_DUPONT"), 0);   // 1200
    office.Staffs.Hire(GameData::CareerIds::kGarage, CObjectId("MECHANIC_LEROY"), 0); // 1000
    std::u16string answer = u"kept";
    for (const char* key : {"SALARY_COST", "salary_cost", "Salary_Cost"}) {
        ASSERT_TRUE(career->Query(key, answer)) << key;
        EXPECT_EQ(answer, u"2200") << key;
    }
    answer = u"kept";
    EXPECT_FALSE(career->Query("SALARY", answer));
    EXPECT_FALSE(career->Query("SALARY_COSTS", answer));
    EXPECT_FALSE(career->Query(nullptr, answer));
    EXPECT_EQ(answer, u"kept");
}

TEST_F(CareerController, TheCareerAndItsTutorialAnswerThePagesQuestionsWhileTheCareerLives)
{
    ASSERT_TRUE(below->RegisterModule(&queries));
    {
        std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        ASSERT_EQ(queries.providers.size(), 2u);
        EXPECT_EQ(queries.providers[0], static_cast<IQueryDataProvider*>(career.get()));
        EXPECT_EQ(queries.providers[1], dynamic_cast<IQueryDataProvider*>(career->GetModule<ICareerTutorial>()));
        career->GetConfig().m_CareerOffice.Staffs.Hire(GameData::CareerIds::kOffice, CObjectId("STAFF_DUPONT"), 0);
        std::u16string answer;
        ASSERT_TRUE(queries.Query("salary_cost", answer));
        EXPECT_EQ(answer, u"1200");
    }
    EXPECT_TRUE(queries.providers.empty()) << "both withdrawn with the career";
}

// The welcome step moves on into the first event's pre-race page: the first event's step
// follows, whose end completes the career's first event.
TEST_F(CareerController, TheSamplesWelcomeStepMovesOnFromTheHubIntoTheOffice)
{
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    ASSERT_NE(career, nullptr);
    ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetCurrentStepId(), CObjectId("Step_00")) << "a new career starts on the welcome step";
    tutorial->OnStateTransition(CObjectId("CareerMainMenu"), CObjectId("CareerGarage"));
    EXPECT_EQ(tutorial->GetCurrentStepId(), CObjectId("Step_00")) << "only a change into the office";
    tutorial->OnStateTransition(CObjectId("CareerStaff"), CObjectId("CareerOffice"));
    EXPECT_EQ(tutorial->GetCurrentStepId(), CObjectId("Step_00")) << "only from the hub";
    tutorial->OnStateTransition(CObjectId("CareerMainMenu"), CObjectId("CareerOffice"));
    EXPECT_EQ(tutorial->GetCurrentStepId(), CObjectId("Step_01"));
    tutorial->OnStateTransition(CObjectId("CareerMainMenu"), CObjectId("CareerOffice"));
    EXPECT_EQ(tutorial->GetCurrentStepId(), CObjectId("Step_01")) << "the first event's step waits for its end";
    EXPECT_FALSE(career->GetConfig().IsFirstEventCompleted);
    tutorial->AdvanceStep();
    EXPECT_EQ(tutorial->GetCurrentStepId(), CObjectId("STEP_SHOP"));
    EXPECT_TRUE(career->GetConfig().IsFirstEventCompleted);
}

TEST_F(CareerController, WhileItLivesTheCareerIsPublishedBoundAndCountedAsTheMode)
{
    ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry();
    {
        std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        EXPECT_NE(registry->Find("AchievData.Champ"), nullptr);
        EXPECT_EQ(stats.m_oAchievementStats.m_uiModeHash, ZUN::Hash64("Career"));
        EXPECT_TRUE(career->IsSaveBound());
        ASSERT_NE(Binder("Body"), nullptr);
        EXPECT_EQ(Binder("Body")->GetObject(), &career->GetConfig());
        EXPECT_EQ(Binder("Header")->GetObject(), &career->GetSaveHeader());
    }
    EXPECT_EQ(registry->Find("AchievData.Champ"), nullptr);
    EXPECT_EQ(stats.m_oAchievementStats.m_uiModeHash, 0u);
    EXPECT_FALSE(Binder("Body")->HasObject());
    EXPECT_FALSE(Binder("Header")->HasObject());
}

// The header saved with the career tells the slot list its facts: the player's driver and
// team names, his reputation level, the career's completion and its season.
TEST_F(CareerController, TheCareersHeaderTakesItsFactsWhenItIsSaved)
{
    {
        std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        auto* people = career->GetModule<ICareerCustomCharactersModule>();
        auto* team = career->GetModule<ICareerCustomTeamModule>();
        ASSERT_NE(people, nullptr);
        ASSERT_NE(team, nullptr);
        people->SetName(ICareerCustomCharactersModule::kDriver, u"Ann");
        team->SetTeamName(u"Blue Arrows");
        ASSERT_EQ(team->GetTeamName(), u"Blue Arrows");
        GameData::CareerConfig& config = career->GetConfig();
        config.PlayerState.Reputation = 1500; // the sample's level 2 starts at 1000, level 3 at 3000
        config.SeasonIndex = 2;

        SaveGame::CareerSaveHeader& header = career->GetSaveHeader();
        EXPECT_EQ(header.GetSource(), static_cast<const SaveGame::ISaveHeaderSource*>(career.get()));
        header.OnPreSave();
        EXPECT_TRUE(header.WasSaved());
        EXPECT_EQ(std::u16string(header.m_PlayerName), u"Ann");
        EXPECT_EQ(std::u16string(header.m_TeamName), u"Blue Arrows");
        EXPECT_EQ(header.m_RepLevel, 2);
        EXPECT_EQ(header.m_Completion, 0) << "a new career has completed nothing";
        EXPECT_EQ(header.m_Season, 2);
        // A header of another kind is left as it is.
        SaveGame::SingleRallySaveHeader rally;
        career->FillSaveHeader(rally);
        EXPECT_TRUE(rally.m_PilotHash.IsEmpty());
        EXPECT_FALSE(rally.WasSaved());
    }
}

TEST_F(CareerController, TheDirectorMakesItByTheCareersGameModeName)
{
    const GameModeEntry* entry = FindGameMode("CAREER");
    ASSERT_NE(entry, nullptr);
    std::unique_ptr<GameModeMacroController> career(CreateGameModeController(*entry, nullptr));
    ASSERT_NE(career, nullptr);
    EXPECT_EQ(&career->GetType(), &CareerMacroController::kType);
    EXPECT_EQ(stats.m_oAchievementStats.m_uiModeHash, ZUN::Hash64("Career"));
}

struct FiredLabels : IFSMLabelHandler {
    void FireLabel(const FSMLabel& label) override { fired.emplace_back(label.view()); }
    std::vector<std::string> fired;
};

TEST_F(CareerController, EachFlowEventFiresItsLabel)
{
    using Setup = std::function<void(CareerMacroController&)>;
    using Check = std::function<void(CareerMacroController&)>;
    struct Case {
        const char* what;
        const char* event;
        Setup setUp;
        const char* label; // null: none fired
        bool result;
        Check check;
    };
    const CObjectId kOffice = GameData::CareerIds::kOffice;
    const CObjectId kGarage = GameData::CareerIds::kGarage;
    auto researched = [](const CObjectId& category, int32_t count) {
        return [category, count](CareerMacroController& c) {
            c.GetConfig().m_CareerOffice.ResearchContainer.FindDepartment(category)->LatestResearchedItemsCount = count;
        };
    };
    auto hire = [](int32_t money, std::vector<std::pair<CObjectId, const char*>> people) {
        return [money, people](CareerMacroController& c) {
            size_t slot[2] = {0, 0};
            for (const auto& [category, member] : people)
                c.GetConfig().m_CareerOffice.Staffs.Hire(category, CObjectId(member),
                                                         slot[category.IsEqual(GameData::CareerIds::kGarage)]++);
            c.GetConfig().PlayerState.Money = money;
        };
    };
    auto programme = [](const char* id, int32_t index, bool firstSteps) {
        return [=](CareerMacroController& c) {
            c.GetConfig().IsFirstEventCompleted = true;
            c.GetConfig().IsFirstStepsProgramCompleted = firstSteps;
            c.GetConfig().SelectProgram(CObjectId(id));
            c.GetConfig().CurrentEventIndex = index;
        };
    };
    auto none = [](CareerMacroController&) {};
    const Case cases[] = {
        {"no autosaved career", "HEADERS_LOADED", none, "SAVE_GoToNewCareer", false, nullptr},
        {"before the first event", "LOADED_CAREER", none, "LOAD_GoToFirstRace", true, nullptr},
        {"between events", "LOADED_CAREER", programme("PROGRAM_ROOKIE", 0, true), "LOAD_GoToCareerMenu", true, nullptr},
        {"season over, first steps done", "LOADED_CAREER", programme("PROGRAM_ROOKIE", 2, true), "LOAD_GoToSeasonRecap",
         true, nullptr},
        {"season over in the first steps, its end not run: the season's end first", "LOADED_CAREER",
         programme("PROGRAM_ROOKIE", 2, false), "GoTo_SeasonEnd", true, nullptr},
        {"season over in the first steps, its end run", "LOADED_CAREER",
         [=](CareerMacroController& c) {
             programme("PROGRAM_ROOKIE", 2, false)(c);
             c.GetConfig().SetSeasonEndDone(true);
         },
         "LOAD_GoToSeasonEndDialog", true, nullptr},
        {"first steps done: a new season", "CHOOSE_CAREER_FLOW", programme("PROGRAM_ROOKIE", 1, true),
         "ProgramSelectionLabel", true,
         [](CareerMacroController& c) {
             EXPECT_EQ(c.GetConfig().GetSeasonIndex(), 1u);
             EXPECT_EQ(c.GetConfig().GetCurrentEventIndex(), -1);
         }},
        {"in the first steps: the tutorial step's label", "CHOOSE_CAREER_FLOW",
         [](CareerMacroController& c) { c.GetConfig().CurrentTutorialStep = CObjectId("Step_00"); }, "CAREER_HUB",
         true, [](CareerMacroController& c) { EXPECT_EQ(c.GetConfig().GetSeasonIndex(), 0u); }},
        {"past the tutorial's last step: the hub", "CHOOSE_CAREER_FLOW",
         [](CareerMacroController& c) { c.GetConfig().CurrentTutorialStep = CObjectId(); }, "CAREER_HUB", true, nullptr},
        {"the first event ended in the first steps, the next step without a label: saved, to the hub", "EVENT_ENDED",
         [](CareerMacroController& c) { c.GetConfig().CurrentTutorialStep = CObjectId("Step_01"); },
         "GoTo_SAVE_TO_CareerMainMenu", true,
         [](CareerMacroController& c) {
             EXPECT_EQ(c.GetConfig().CurrentTutorialStep, CObjectId("STEP_SHOP"));
             EXPECT_TRUE(c.GetConfig().IsFirstEventCompleted);
         }},
        {"an event ended past the tutorial's last step", "EVENT_ENDED",
         [](CareerMacroController& c) { c.GetConfig().CurrentTutorialStep = CObjectId("STEP_SHOP"); },
         "GoTo_SAVE_TO_CareerMainMenu", true, nullptr},
        {"the season's end before the tutorial's", "GOTO_SEASON_END",
         [](CareerMacroController& c) { c.GetConfig().CurrentDate.Set(5, 9, 2012); }, "GotoNextSeason_Tutorial", true,
         [](CareerMacroController& c) {
             EXPECT_EQ(c.GetConfig().CurrentDate.m_ucMonth, 1);
             EXPECT_EQ(c.GetConfig().CurrentDate.m_ucDay, 1);
         }},
        {"the season's end after the tutorial's", "GOTO_SEASON_END",
         [](CareerMacroController& c) { c.GetConfig().SetTutorialEnded(); }, "GotoNextSeason", true, nullptr},
        {"no event: a reward", "REWARD_CHECK", none, "toReward", true, nullptr},
        {"no event: a reward after the event", "EE_REWARD_CHECK", none, "toEEReward", true, nullptr},
        {"nothing unlocked", "PRIZE_CHECK", none, "toSkippedPrize", true, nullptr},
        {"credits and cars make no prize", "EE_PRIZE_CHECK",
         [](CareerMacroController& c) {
             c.GetConfig().UnlockInfo.CreditsCount = 1;
             c.GetConfig().UnlockInfo.VehiclesCount = 1;
         },
         "toEESkippedPrize", true, nullptr},
        {"an office slot is a prize", "EE_PRIZE_CHECK",
         [](CareerMacroController& c) { c.GetConfig().UnlockInfo.OfficeSlotsCount = 1; }, "toEventEndedCareerPrizes",
         true, nullptr},
        {"a colour is a prize", "PRIZE_CHECK", [](CareerMacroController& c) { c.GetConfig().UnlockInfo.ColorsCount = 2; },
         "toCareerPrizes", true, nullptr},
        {"garage research done", "EE_RD_REPORT_CHECK", researched(kGarage, 1), "toEECareerReportRD", true, nullptr},
        {"no garage research", "RD_REPORT_CHECK", researched(kOffice, 1), "toSkippedRDReport", true, nullptr},
        {"office research done", "EE_PR_REPORT_CHECK", researched(kOffice, 2), "toEECareerReportPR", true, nullptr},
        {"no office research", "PR_REPORT_CHECK", researched(kGarage, 2), "toSkippedPRReport", true, nullptr},
        {"calendar garage report", "CC_RD_REPORT_CHECK", researched(kGarage, 1), "toCCCareerReportRD", true, nullptr},
        {"calendar office report", "CC_PR_REPORT_CHECK", none, "toCCSkippedPRReport", true, nullptr},
        {"programme garage report", "SP_RD_REPORT_CHECK", none, "toSPSkippedRDReport", true, nullptr},
        {"programme office report", "SP_PR_REPORT_CHECK", researched(kOffice, 1), "toSPCareerReportPR", true, nullptr},
        {"reports read", "NEW_SEASON_REPORT_END", researched(kOffice, 1), "GoTo_SAVE_TO_CareerMainMenu", true,
         [](CareerMacroController& c) { EXPECT_EQ(c.GetModule<ICareerOffice>()->GetLatestResearchedCount(GameData::CareerIds::kOffice), 0); }},
        {"reports skipped", "SKIP_ENDED", researched(kGarage, 1), "GoTo_CareerCalendar", true,
         [](CareerMacroController& c) { EXPECT_EQ(c.GetModule<ICareerOffice>()->GetLatestResearchedCount(GameData::CareerIds::kGarage), 0); }},
        {"a rally ended", "RALLY_ENDED", researched(kGarage, 1), "GoTo_SAVE_TO_CareerMainMenu", true, nullptr},
        {"a QEL programme", "CHECK_QEL_PROGRAM", programme("PROGRAM_ROOKIE", -1, true), "GotoQELTeamSelection", true,
         nullptr},
        {"no programme: to its first date", "CHECK_QEL_PROGRAM", programme("PROGRAM_NONE", -1, true),
         "toSPCheckRDReport", true, nullptr},
        {"the first event's date", "GOTO_DATE_OF_FIRST_EVENT", programme("PROGRAM_ROOKIE", -1, true),
         "toSPCheckRDReport", true,
         [](CareerMacroController& c) {
             EXPECT_EQ(c.GetConfig().CurrentDate.m_ucDay, 21);
             EXPECT_EQ(c.GetConfig().CurrentDate.m_ucMonth, 1);
         }},
        {"a new career's first programme: its calendar", "CHECK_RACE_PROGRAM", none, "GoTo_CareerCalendar", true,
         nullptr},
        {"a programme the database lacks: choose one", "CHECK_RACE_PROGRAM", programme("PROGRAM_NONE", -1, false),
         "ProgramSelectionLabel", true, nullptr},
        {"a programme of the database: its calendar", "CHECK_RACE_PROGRAM", programme("PROGRAM_ROOKIE", 0, false),
         "GoTo_CareerCalendar", true, [](CareerMacroController& c) { EXPECT_EQ(c.GetConfig().GetCurrentEventIndex(), 0); }},
        {"a programme whose events are all run: choose the next", "CHECK_RACE_PROGRAM",
         programme("PROGRAM_ROOKIE", 2, false), "ProgramSelectionLabel", true, nullptr},
        {"nobody to pay", "PAY_CONTRACTS", hire(10, {}), "NoMemberToPayLabel", true, nullptr},
        {"everyone paid", "PAY_CONTRACTS", hire(5000, {{kOffice, "STAFF_DUPONT"}, {kGarage, "MECHANIC_LEROY"}}),
         "PayAllContractsLabel", true, [](CareerMacroController& c) { EXPECT_EQ(c.GetConfig().PlayerState.Money, 2800); }},
        {"some paid after a dismissal", "PAY_CONTRACTS",
         hire(1100, {{kOffice, "STAFF_DUPONT"}, {kGarage, "MECHANIC_LEROY"}}), "PaySomeContractsLabel", true,
         [](CareerMacroController& c) {
             EXPECT_EQ(c.GetConfig().PlayerState.Money, 100);
             EXPECT_FALSE(c.GetModule<ICareerOffice>()->IsMemberHired(GameData::CareerIds::kOffice, CObjectId("STAFF_DUPONT")));
         }},
        {"nobody can be paid", "PAY_CONTRACTS", hire(10, {{kOffice, "STAFF_DUPONT"}}), "PayNoContractsLabel", true,
         [](CareerMacroController& c) { EXPECT_EQ(c.GetModule<ICareerOffice>()->GetFiredMemberCount(), 1); }},
        {"a new season", "NEW_SEASON", none, "ProgramSelectionLabel", true,
         [](CareerMacroController& c) { EXPECT_EQ(c.GetConfig().GetSeasonIndex(), 1u); }},
        {"names are case-sensitive", "new_season", none, nullptr, true,
         [](CareerMacroController& c) { EXPECT_EQ(c.GetConfig().GetSeasonIndex(), 0u); }},
        {"ghost headers", "PHANTOM_HEADERS_LOADED", none, "GoToPhantomLoad", true, nullptr},
        {"an event of the game mode", "START_GAME", none, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        FiredLabels flow;
        career->SetLabelSink(&flow);
        c.setUp(*career);
        FSMLabel out;
        EXPECT_EQ(career->OnEvent(FSMLabel(c.event), out), c.result);
        EXPECT_EQ(flow.fired, c.label ? std::vector<std::string>{c.label} : std::vector<std::string>{});
        if (c.check) c.check(*career);
    }
}

struct CareerFlow : IFSMLabelHandler, IFSMParameterHandler {
    void FireLabel(const FSMLabel& label) override { fired.emplace_back(label.view()); }
    void SetParameter(std::string_view name, bool value) override { list.Set(name, value); }
    bool GetParameter(std::string_view name, bool& o_value) const override { return list.Get(name, o_value); }
    FSMParameterList* GetParameterList() override { return &list; }
    bool Param(std::string_view name) const
    {
        bool value = false;
        EXPECT_TRUE(list.Get(name, value)) << name;
        return value;
    }
    std::vector<std::string> fired;
    FSMParameterList list;
};

// A new career whose labels and flow parameters go to `flow` (which outlives it); null when
// the career could not be made.
std::unique_ptr<CareerMacroController> StartCareer(CareerFlow& flow)
{
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    if (career) {
        career->SetLabelSink(&flow);
        career->SetFsmParams(&flow);
    }
    return career;
}

// A career past its first steps (labels and parameters to `flow`) with the championship
// event started and its first rally under way; null when the career could not be made or
// the event not started.
std::unique_ptr<CareerMacroController> StartChampionshipCareer(CareerFlow& flow)
{
    std::unique_ptr<CareerMacroController> career = StartCareer(flow);
    if (!career) return career;
    career->GetConfig().IsFirstEventCompleted = true;
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    if (program->StartEvent(CObjectId("EVENT_QEL_CHAMP")) < GameData::EventContainer::kNoRace) return nullptr;
    program->StartNextRace(CObjectId("EVENT_QEL_CHAMP"));
    return career;
}

TEST_F(CareerController, TheRaceKindIsTheFirstEventsUntilTheFirstEventIsDoneThenTheRunningEventsKind)
{
    CareerFlow flow;
    std::unique_ptr<CareerMacroController> career = StartCareer(flow);
    ASSERT_NE(career, nullptr);
    FSMLabel out;
    EXPECT_TRUE(career->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(out.view(), "EXIT_TO_RACE_FIRST_EVENT");
    EXPECT_FALSE(flow.Param("IsCarDamaged"));

    career->GetConfig().IsFirstEventCompleted = true;
    EXPECT_TRUE(career->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(out.view(), "EXIT_TO_RACE_CAREER_TOUR") << "no event: neither a championship nor a rally";

    // The sample rally's first stage of three.
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_GE(program->StartEvent(CObjectId("EVENT_SAMPLE_RALLY")), GameData::EventContainer::kNoRace);
    program->StartNextRace(CObjectId("EVENT_SAMPLE_RALLY"));
    ASSERT_TRUE(program->IsCurrentContainerOfKind(GameData::kRallyContainerType.GetId()));
    EXPECT_TRUE(career->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(out.view(), "EXIT_TO_RACE_CAREER_RALLY");
    EXPECT_TRUE(flow.Param("IsFirstStage"));
    EXPECT_FALSE(flow.Param("IsLastStage"));
    // The race's standings are the running rally's.
    auto* results = dynamic_cast<InRaceResultsModule*>(career->GetModule<IInRaceResults>());
    ASSERT_NE(results, nullptr);
    GameData::EventContainer* chain = career->GetConfig().PrimaryEventEvolution.EventContainer;
    ASSERT_NE(chain, nullptr);
    EXPECT_NE(results->GetCurrentEvent(), nullptr);
    EXPECT_EQ(results->GetCurrentEvent(), chain->FindInChain(GameData::kRallyContainerType));
    // The race built next is the stage's, and it is let go when the race is left.
    GameData::RaceEvent* stageRace = nullptr;
    GameData::EventContainer* stage = chain->FindInChain(GameData::kBaseStageContainerType);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->GetRaceEvent(&stageRace), GameData::EventContainer::kRaceReady);
    EXPECT_NE(GameModeMacroController::GetRaceHandOver(), nullptr);
    EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), stageRace);
    career->OnLabel(FSMLabel("FromRace"));
    EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr);
}

TEST_F(CareerController, ARaceLeftByForceGoesToTheMainMenuThroughTheGhostSaveWhenAGhostWaits)
{
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    ASSERT_NE(career, nullptr);
    auto recordGhost = [&] {
        CAbsVehicleResults run;
        run.fRaceTime = 61.5f;
        ASSERT_TRUE(career->GetGhostSlots().StoreRun(0, run, {}, std::vector<uint8_t>(8, 1), true));
        ASSERT_TRUE(career->GetGhostSlots().IsChanged());
    };
    recordGhost();
    career->OnRaceExit(FSMLabel("FromRace_Forced"));
    EXPECT_EQ(career->GetReturnLabel().view(), "GoTo_SAVE_PHANTOM_MainMenu");
    career->OnRaceExit(FSMLabel("FromRace_Forced"));
    EXPECT_EQ(career->GetReturnLabel().view(), "GoToMainMenu") << "the ghost was offered once";

    // Forced to the main menu by the game: the stored label stays, the ghost is dropped.
    career->SetReturnLabel("GoToNextStage");
    recordGhost();
    career->OnRaceExit(FSMLabel("FromRace_ForcedToMain"));
    EXPECT_EQ(career->GetReturnLabel().view(), "GoToNextStage");
    EXPECT_FALSE(career->GetGhostSlots().IsChanged());
}

TEST_F(CareerController, AChampionshipRallyCountsTheStagesAskedForAndItsSuperSpecialStage)
{
    // The sample championship's rally: three stages, one of them a super special stage.
    struct Case {
        int32_t maxStages;
        bool single;
        bool last;
    };
    const Case cases[] = {{0, true, true}, {1, false, false}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxStages);
        std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        CareerFlow flow;
        career->SetLabelSink(&flow);
        career->SetFsmParams(&flow);
        career->GetConfig().IsFirstEventCompleted = true;
        ICareerProgram* program = career->GetModule<ICareerProgram>();
        ASSERT_GE(program->StartEvent(CObjectId("EVENT_QEL_CHAMP")), GameData::EventContainer::kNoRace);
        program->StartNextRace(CObjectId("EVENT_QEL_CHAMP"));
        ASSERT_EQ(program->GetIndexInContainer(GameData::kRallyContainerType.GetId()), 0);
        // The event's length is set as its race starts; the stages asked for after it.
        career->GetConfig().m_PlayerChoice.SetMaxNumStages(c.maxStages);
        FSMLabel out;
        EXPECT_TRUE(career->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        EXPECT_EQ(out.view(), "EXIT_TO_RACE_CAREER_CHAMP");
        EXPECT_EQ(flow.Param("IsSingleStageRally"), c.single);
        EXPECT_EQ(flow.Param("IsLastStage"), c.last);
        EXPECT_TRUE(flow.Param("IsFirstStage"));
    }
}


// --- Races booked after they end

// The stage being driven gets its times: the player `playerTime` seconds, the sample's
// three computer drivers 100, 101 and 102.
// A career past its first event starts the event and prepares its first race.
void StartEventRace(CareerMacroController& career, const char* event)
{
    career.GetConfig().IsFirstEventCompleted = true;
    ICareerProgram* program = career.GetModule<ICareerProgram>();
    ASSERT_GE(program->StartEvent(CObjectId(event)), GameData::EventContainer::kNoRace);
    program->StartNextRace(CObjectId(event));
}

// The race's pages read what the event plays: a championship's race reads the championship
// (its rallies, its rally below it), a rally's the rally alone, a tournament's the tournament.
TEST_F(CareerController, AnEventsRaceReadsTheStandingsOfWhatTheEventPlays)
{
    const CObjectId champ("ChampionshipContainer"), rally("RallyContainer"), tour("TournamentContainer");
    const struct {
        const char* event;
        bool championship, rallyToo, tournament;
        int32_t rallies; // the championship's
    } cases[] = {
        {"EVENT_ROOKIE_CHAMP", true, true, false, 2},
        {"EVENT_QEL_CHAMP", true, true, false, 1},
        {"EVENT_SAMPLE_RALLY", false, true, false, 0},
        {"EVENT_SAMPLE_CUP", false, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        CareerFlow flow;
        career->SetLabelSink(&flow);
        career->SetFsmParams(&flow);
        ASSERT_NO_FATAL_FAILURE(StartEventRace(*career, c.event));
        FSMLabel out;
        EXPECT_TRUE(career->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        const IInRaceResults* results = career->GetModule<IInRaceResults>();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->HasContainer(champ), c.championship);
        EXPECT_EQ(results->HasContainer(rally), c.rallyToo);
        EXPECT_EQ(results->HasContainer(tour), c.tournament);
        EXPECT_EQ(results->GetRaceCount(champ), c.rallies);
        if (c.championship) EXPECT_EQ(results->GetCompletedRaceCount(champ), 0) << "its first rally";
    }
}

// The race of an event is chosen with what the career set for it: the choices the race and
// its pages read are the career's own record (the event's roster, its stage, the career's
// driver) with the category of the career's car, under which the stage driven counts in the
// player's statistics.
TEST_F(CareerController, AnEventsRaceIsChosenWithTheEventsRosterAndTheCategoryOfTheCareersCar)
{
    for (const char* event : {"EVENT_SAMPLE_RALLY", "EVENT_QEL_CHAMP"}) {
        SCOPED_TRACE(event);
        CareerFlow flow;
        std::unique_ptr<CareerMacroController> career = StartCareer(flow);
        ASSERT_NE(career, nullptr);
        ASSERT_NO_FATAL_FAILURE(StartEventRace(*career, event));
        const IPlayerChoices* choices = career->GetModule<IPlayerChoices>();
        ASSERT_NE(choices, nullptr);
        const GameData::PlayerChoice& record = career->GetConfig().m_PlayerChoice;
        EXPECT_EQ(choices->GetCurrentRosterKey(), CObjectId("ROSTER_QEL"));
        EXPECT_FALSE(record.m_oTrackKey.IsEmpty()) << "the event's first stage is chosen";
        EXPECT_EQ(choices->GetTrackKey(), record.m_oTrackKey);
        EXPECT_TRUE(choices->IsPilotChosen(record.m_aoPilotKey[0]));
        EXPECT_EQ(choices->GetTeamCategoryKey(), CObjectId("QEL")) << "the sample's starting car is a QEL car";

        // The stage driven to the finish counts under that category.
        stats.m_OfflineGameStats.Init(12, 64);
        stats.Race.Clear();
        stats.Race.Track = record.m_oTrackKey.Get64();
        stats.Race.PlayerFinished = true;
        stats.Race.HasCrossedFinishLine = true;
        stats.Race.RacedTime = 61.5f;
        stats.Race.DistanceRun = 1200.0f;
        ASSERT_TRUE(stats.UpdateRaceStatistics(choices->GetTeamCategoryKey(), GameStats::RaceOutcome(), nullptr));
        stats.RefreshDerivedStatistics();
        const GameStats::GenericStats& raced = stats.m_OfflineGameStats.HallOfFameStats.General;
        EXPECT_EQ(raced.RacedStages, 1);
        EXPECT_EQ(raced.DistanceRun, 1200);
    }
}

void DriveStage(CareerMacroController& career, float playerTime)
{
    GameData::CareerConfig& config = career.GetConfig();
    GameData::EventContainer* chain = config.GetEventEvolution(config.GetActiveEvolutionIndex() == 1).EventContainer;
    ASSERT_NE(chain, nullptr);
    GameData::EventContainer* stage = chain->FindInChain(GameData::kBaseStageContainerType);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->GetResults(), nullptr);
    CareerController::DriveStageTimes(*stage->GetResults(), playerTime);
}

// Races of the running event, each driven and left with "FromRace", until the career
// stores a label other than "GoToNextStage" (at most `limit` races); the labels stored.
std::vector<std::string> DriveUntilAnEnd(CareerMacroController& career, float playerTime, int32_t limit = 12)
{
    std::vector<std::string> stored;
    for (int32_t race = 0; race < limit; ++race) {
        DriveStage(career, playerTime);
        career.OnRaceExit(FSMLabel("FromRace"));
        stored.emplace_back(career.GetReturnLabel().view());
        if (stored.back() != "GoToNextStage") break;
    }
    return stored;
}

size_t Reported(const CareerMacroController& career, const std::string& event)
{
    size_t n = 0;
    for (const std::string& e : career.GetReportedEvents()) n += e == event;
    return n;
}

TEST_F(CareerController, ARallyEventIsBookedStageByStageUntilItEnds)
{
    CareerFlow flow;
    std::unique_ptr<CareerMacroController> career = StartCareer(flow);
    ASSERT_NE(career, nullptr);
    GameData::CareerConfig& config = career->GetConfig();
    config.IsFirstEventCompleted = true;
    config.m_VehicleDamages.m_aInitialDamages.PushBack(0.5f);
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_GE(program->StartEvent(CObjectId("EVENT_SAMPLE_RALLY")), GameData::EventContainer::kNoRace);
    program->StartNextRace(CObjectId("EVENT_SAMPLE_RALLY"));
    const int32_t moneyBefore = config.PlayerState.Money;
    // The in-race standings come from the running event.
    InRaceResultsModule standings;
    program->SetUpInRaceResults(&standings);
    EXPECT_EQ(standings.GetCurrentEvent(), config.PrimaryEventEvolution.EventContainer);

    const std::vector<std::string> stored = DriveUntilAnEnd(*career, 50.0f);
    ASSERT_GE(stored.size(), 2u) << "the sample rally has more than one stage";
    for (size_t i = 0; i + 1 < stored.size(); ++i) EXPECT_EQ(stored[i], "GoToNextStage") << "stage " << i;
    EXPECT_EQ(stored.back(), "GoToEndEvent");
    EXPECT_TRUE(flow.Param("IsCarDamaged")) << "the damage the car came back with";

    EXPECT_EQ(Reported(*career, "END_STAGE"), stored.size());
    EXPECT_EQ(Reported(*career, "CAREER_RALLY_ENDED"), 1u);
    EXPECT_EQ(Reported(*career, "END_CHAMP_RALLY"), 0u) << "no championship";
    EXPECT_EQ(career->GetEventAdvanceStatus(), GameData::EventContainer::kRaceEndProcessed);
    // The player won the rally: first place, its rewards paid, the car repaired.
    EXPECT_EQ(config.GetLastEventPosition(), 0);
    EXPECT_EQ(program->GetLastEventPosition(), 0);
    EXPECT_EQ(program->GetLastChampionshipPosition(), -1) << "no championship ended";
    EXPECT_GT(config.PlayerState.Money, moneyBefore) << "the rally's first place pays";
    EXPECT_FALSE(config.m_VehicleDamages.HasDamage());
    EXPECT_TRUE(config.PlayerState.CanChangeQelVehicle);
    // The event's place entered its results: ending the event puts it in the palmares.
    FSMLabel out;
    config.IsFirstStepsProgramCompleted = true;
    career->OnEvent(FSMLabel("EVENT_ENDED"), out);
    EXPECT_EQ(Reported(*career, "CAREER_EVENT_ENDED"), 1u);
    int32_t place = -1;
    EXPECT_TRUE(program->GetPalmaresResult(CObjectId("EVENT_SAMPLE_RALLY"), place));
    EXPECT_EQ(place, 0);
}

TEST_F(CareerController, AChampionshipOffersTheGhostAtTheRallysEndNotBetweenItsStages)
{
    CareerFlow flow;
    std::unique_ptr<CareerMacroController> career = StartChampionshipCareer(flow);
    ASSERT_NE(career, nullptr);
    CAbsVehicleResults ghost;
    ghost.fRaceTime = 61.5f;
    ASSERT_TRUE(career->GetGhostSlots().StoreRun(0, ghost, {}, std::vector<uint8_t>(8, 1), true));

    const std::vector<std::string> stored = DriveUntilAnEnd(*career, 50.0f);
    ASSERT_GE(stored.size(), 2u);
    for (size_t i = 0; i + 1 < stored.size(); ++i) EXPECT_EQ(stored[i], "GoToNextStage") << "stage " << i;
    // The sample championship has one rally: its end is the event's end, with the ghost.
    EXPECT_EQ(stored.back(), "GoTo_SAVE_PHANTOM_EndEvent");
    EXPECT_FALSE(career->GetGhostSlots().IsChanged()) << "the ghost was offered";
    EXPECT_EQ(Reported(*career, "END_CHAMP_RALLY"), 1u);
    EXPECT_EQ(Reported(*career, "CAREER_RALLY_ENDED"), 1u);
    EXPECT_EQ(career->GetConfig().GetLastEventPosition(), 0);
    EXPECT_EQ(career->GetConfig().GetLastChampionshipPosition(), 0);
    EXPECT_EQ(career->GetAchievementData().m_CompletedRalliesByPlayer[0].m_CompletedRallies.Count(), 1u);
}

// A championship's rally ending with rallies still to come moves the career's date to the
// race the calendar runs next: the championship's next rally, unless the programme's next
// event comes earlier. In the rookie season the QEL championship's one rally, the coast
// rally, is on the day of the rookie championship's second, so the tie goes to the running
// championship and the date moves to the coast rally's day (11 March), whether the QEL
// championship is still to come, as the game reaches it, or already skipped.
TEST_F(CareerController, AChampionshipsRallyEndMovesTheDateToTheCalendarsNextRace)
{
    struct Case {
        const char* name;
        bool qelChampionshipSkipped;
    };
    const DB::Rally* firstSteps = DB::FindRally(CObjectId("RALLY_FIRST_STEPS"));
    ASSERT_NE(firstSteps, nullptr);
    const DB::Rally* coast = DB::FindRally(CObjectId("RALLY_SAMPLE_COAST"));
    ASSERT_NE(coast, nullptr);
    for (const Case& c : {Case{"the QEL championship to come", false}, Case{"the QEL championship skipped", true}}) {
        SCOPED_TRACE(c.name);
        CareerFlow flow;
        std::unique_ptr<CareerMacroController> career = StartCareer(flow);
        ASSERT_NE(career, nullptr);
        GameData::CareerConfig& config = career->GetConfig();
        ICareerProgram* program = career->GetModule<ICareerProgram>();
        config.IsFirstEventCompleted = true;
        // The rookie season as the game reaches its championship: its rally taken, the
        // championship subscribed as the programme's second event.
        config.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
        config.AdvanceEventIndex();
        ASSERT_GE(program->StartEvent(CObjectId("EVENT_ROOKIE_CHAMP")), GameData::EventContainer::kNoRace);
        program->StartNextRace(CObjectId("EVENT_ROOKIE_CHAMP"));
        if (c.qelChampionshipSkipped) config.AdvanceEventIndex();
        // The first steps' date, before the championship, so that any move of the date shows.
        GameData::DynamicDate before;
        before.Set(firstSteps->m_Date.m_ucDay, firstSteps->m_Date.m_ucMonth, firstSteps->m_Date.m_usYear);
        config.SetCurrentDate(before);

        const std::vector<std::string> stored = DriveUntilAnEnd(*career, 50.0f);
        ASSERT_EQ(stored.back(), "GoToEndRally") << "the championship has a second rally";
        ZUN::CObjectId event, rally;
        program->GetNextEvent(event, rally);
        EXPECT_EQ(event, CObjectId("EVENT_ROOKIE_CHAMP"));
        EXPECT_EQ(rally, CObjectId("RALLY_SAMPLE_COAST"));
        const GameData::DynamicDate now = program->GetCurrentDate();
        EXPECT_EQ(now.m_ucDay, coast->m_Date.m_ucDay);
        EXPECT_EQ(now.m_ucMonth, coast->m_Date.m_ucMonth);
        EXPECT_EQ(now.m_usYear, coast->m_Date.m_usYear);
        EXPECT_EQ(now.m_ucDay, 11);
        EXPECT_EQ(now.m_ucMonth, 3);
    }
}

TEST_F(CareerController, WithoutAGhostTheEventsEndIsThePlainLabel)
{
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    ASSERT_NE(career, nullptr);
    career->GetConfig().IsFirstEventCompleted = true;
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_GE(program->StartEvent(CObjectId("EVENT_QEL_CHAMP")), GameData::EventContainer::kNoRace);
    program->StartNextRace(CObjectId("EVENT_QEL_CHAMP"));
    // The championship's and the rally's starts drew their sponsor levels.
    const GameData::CareerEventEvolution& evolution = career->GetConfig().PrimaryEventEvolution;
    const int32_t mainLevel = career->GetConfig().GetSponsorLevel(evolution.PrimarySponsor);
    ASSERT_GT(mainLevel, 0);
    EXPECT_EQ(program->GetObjectiveCount(DB::kChampionshipId), mainLevel);
    EXPECT_EQ(program->GetObjectiveCount(DB::kRallyId), mainLevel);
    EXPECT_EQ(program->GetObjectiveCount(DB::kStageId), career->GetConfig().GetSponsorLevel(evolution.SecondarySponsor));
    const std::vector<std::string> stored = DriveUntilAnEnd(*career, 150.0f);
    EXPECT_EQ(stored.back(), "GoToEndEvent");
    EXPECT_EQ(program->GetLastChampionshipPosition(), 4);
    EXPECT_EQ(career->GetConfig().GetLastEventPosition(), 4) << "the slowest of five in the rally";
    EXPECT_EQ(career->GetConfig().GetLastChampionshipPosition(), 4) << "and in the championship";
}

TEST_F(CareerController, ARaceEndedWithoutAnEventGoesToTheEventsEnd)
{
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    ASSERT_NE(career, nullptr);
    career->OnRaceExit(FSMLabel("FromRace"));
    EXPECT_EQ(career->GetReturnLabel().view(), "GoToEndEvent");
    EXPECT_TRUE(career->GetReportedEvents().empty()) << "nothing was booked";
}

// The sample's career flow as the game reads it; null (with the factory's reports as
// failures) when it cannot be made.
std::unique_ptr<CFSMFactory> SampleCareerFlowFactory()
{
    auto factory = FlowTest::MakeFactory();
    GameFlow::RegisterStateCreators(*factory);
    GameFlow::RegisterDialogStateCreators(*factory);
    FlowTest::ParseXml parse;
    const std::string saved = ZUN::GetInstallRoot();
    ZUN::SetInstallRoot("/");
    EXPECT_TRUE(factory->LoadDescriptorFile(QEL_SAMPLE_FILES "/Data/FSM/CareerGameModeConf.xml"));
    ZUN::SetInstallRoot(saved.c_str());
    factory->ResolveTemplates();
    for (const std::string& report : factory->GetReports()) ADD_FAILURE() << report;
    return factory;
}

// Where the flow's global jump of that name leads ("" when the flow does not name it).
std::string LabelTarget(const MenuFSM& flow, std::string_view label)
{
    const MenuFSM::GlobalLabel* jump = flow.FindLabel(label);
    return jump ? std::string(jump->target.view()) : std::string();
}

// Whether the flow leaves with that event for its host (the game mode, which hands it to the
// career).
bool LeavesWith(const MenuFSM& flow, std::string_view event)
{
    for (const FSMLabel& exit : flow.GetExitTransitions())
        if (exit.view() == event) return true;
    return false;
}

// A walk of the sample's career flow as the game takes it when the player only confirms:
// a step state's "PROCEED" leads to its state, or is an event the career answers with the
// label that leads on; a page is confirmed ("CONFIRM"). It ends in the first state that is
// neither a step nor a report page (or after too many steps): the report pages shown on
// the way, by their controllers, and where it ended.
struct FlowWalk {
    std::vector<std::string> reports;
    std::string end;
};

FlowWalk WalkReports(const MenuFSM& flow, CareerMacroController& career, CareerFlow& sink, std::string state)
{
    FlowWalk walk;
    auto transition = [](const State& at, std::string_view label) {
        for (const State::Transition& t : at.GetTransitions())
            if (t.label.view() == label) return std::string(t.target.view());
        return std::string();
    };
    for (int32_t step = 0; step < 20; ++step) {
        const State* at = flow.FindState(state);
        if (!at) {
            ADD_FAILURE() << "no state " << state;
            break;
        }
        std::string next;
        if (at->GetTypeDescriptor()->IsA(ProceedState::kType)) {
            next = transition(*at, "PROCEED");
            if (!next.empty() && !flow.FindState(next)) {
                // An event of the career: its label leads on. The flow hands the career only
                // the events it leaves with; any other stays in the step for good.
                EXPECT_TRUE(LeavesWith(flow, next))
                    << state << " steps to " << next << ", which the flow does not leave with";
                sink.fired.clear();
                FSMLabel out;
                career.OnEvent(FSMLabel(next.c_str()), out);
                if (sink.fired.size() != 1) {
                    ADD_FAILURE() << next << " fired " << sink.fired.size() << " label(s)";
                    break;
                }
                next = LabelTarget(flow, sink.fired[0]);
                EXPECT_FALSE(next.empty()) << "the flow does not name " << sink.fired[0];
            }
        } else if (const auto* page = dynamic_cast<const LayeredViewState*>(at)) {
            const Layers::LayerRequest* request = page->FindRequest(0);
            const std::string controller = request ? request->controller.c_str() : "";
            if (controller.rfind("CareerReport", 0) == 0) {
                walk.reports.push_back(controller);
                next = transition(*at, "CONFIRM");
            }
        }
        if (next.empty()) break;
        state = next;
    }
    walk.end = state;
    return walk;
}

// Whichever way reaches the reports, the programme chosen (its first event's date set), a
// skip from the calendar, an event's end (its prizes shown or skipped) or a championship's
// rally's end with rallies still to come (its stage's ghost saved or not), each report is
// shown once: the garage's page when it researched something, then the office's when it
// negotiated something, and the way's end clears both, so neither the next skip, the next
// event's end nor the next rally's end has anything left to report and the same reports
// are not shown twice.
TEST_F(CareerController, TheSampleCareerFlowShowsEachReportOnceWhicheverWayReachesIt)
{
    std::unique_ptr<CFSMFactory> factory = SampleCareerFlowFactory();
    FlowTest::FlowPtr flow(factory->CreateFSM("CareerGameModeConf", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    const CObjectId kOffice = GameData::CareerIds::kOffice;
    const CObjectId kGarage = GameData::CareerIds::kGarage;
    const std::string rd = "CareerReportRDController", pr = "CareerReportPRController";
    // Where the calendar's skip goes when there is something to report.
    std::string calendarReports;
    for (const State::Transition& t : flow->FindState("CareerCalendar")->GetTransitions())
        if (t.label.view() == "CC_REPORT_CHECK") calendarReports = std::string(t.target.view());
    ASSERT_FALSE(calendarReports.empty()) << "the calendar's report check leads nowhere";
    // Where an event's end goes once its prizes are skipped, and once they are shown.
    const std::string eventReports = LabelTarget(*flow, "toSkippedPrize");
    ASSERT_FALSE(eventReports.empty()) << "the skipped prizes lead nowhere";
    std::string afterPrizes;
    for (const State::Transition& t : flow->FindState("CareerPrizes")->GetTransitions())
        if (t.label.view() == "PROCEED") afterPrizes = std::string(t.target.view());
    EXPECT_EQ(afterPrizes, eventReports) << "the prizes page skips the event's reports";
    // Where a championship's rally's end goes, and once its stage's ghost is saved.
    const std::string rallyReports = LabelTarget(*flow, "GoToEndRally");
    ASSERT_FALSE(rallyReports.empty()) << "the rally's end leads nowhere";
    const State* ghostSave = flow->FindState(LabelTarget(*flow, "GoTo_SAVE_PHANTOM_EndRally"));
    ASSERT_NE(ghostSave, nullptr) << "the rally's ghost save leads nowhere";
    for (const char* answer : {"PROCEED_MC", "DISABLED_MC", "EMPTY_MC", "BACK_MC"}) {
        std::string after;
        for (const State::Transition& t : ghostSave->GetTransitions())
            if (t.label.view() == answer) after = std::string(t.target.view());
        EXPECT_EQ(after, rallyReports) << "the rally's ghost save (" << answer << ") skips its reports";
    }

    enum class Way { Programme, Skip, EventEnd, RallyEnd };
    struct Case {
        const char* what;
        Way way;
        int32_t garage, office; // the department's finished items
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"the programme's way, the garage's research", Way::Programme, 1, 0, {rd}},
        {"the programme's way, the office's contract", Way::Programme, 0, 2, {pr}},
        {"the programme's way, both", Way::Programme, 2, 1, {rd, pr}},
        {"the programme's way, nothing", Way::Programme, 0, 0, {}},
        {"a skip, the garage's research", Way::Skip, 1, 0, {rd}},
        {"a skip, the office's contract", Way::Skip, 0, 1, {pr}},
        {"a skip, both", Way::Skip, 3, 1, {rd, pr}},
        {"an event's end, the garage's research", Way::EventEnd, 2, 0, {rd}},
        {"an event's end, the office's contract", Way::EventEnd, 0, 1, {pr}},
        {"an event's end, both", Way::EventEnd, 1, 3, {rd, pr}},
        {"an event's end, nothing", Way::EventEnd, 0, 0, {}},
        {"a rally's end, the garage's research", Way::RallyEnd, 1, 0, {rd}},
        {"a rally's end, the office's contract", Way::RallyEnd, 0, 2, {pr}},
        {"a rally's end, both", Way::RallyEnd, 2, 2, {rd, pr}},
        {"a rally's end, nothing", Way::RallyEnd, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerFlow sink;
        std::unique_ptr<CareerMacroController> career = StartCareer(sink);
        ASSERT_NE(career, nullptr);
        career->GetConfig().IsFirstEventCompleted = true;
        career->GetConfig().IsFirstStepsProgramCompleted = true;
        career->GetConfig().SelectProgram(CObjectId("PROGRAM_ROOKIE"));
        GameData::CareerResearchContainer& research = career->GetConfig().m_CareerOffice.ResearchContainer;
        research.FindDepartment(kGarage)->LatestResearchedItemsCount = c.garage;
        research.FindDepartment(kOffice)->LatestResearchedItemsCount = c.office;
        std::string start = c.way == Way::EventEnd  ? eventReports
                            : c.way == Way::RallyEnd ? rallyReports
                                                     : calendarReports;
        // An event's or a rally's end saves the career on the way back to the hub; the
        // others open the calendar.
        const bool toHub = c.way == Way::EventEnd || c.way == Way::RallyEnd;
        const std::string end = toHub ? "SaveCareer" : "CareerCalendar";
        if (c.way == Way::Programme) {
            FSMLabel out;
            career->OnEvent(FSMLabel("GOTO_DATE_OF_FIRST_EVENT"), out);
            ASSERT_EQ(sink.fired.size(), 1u);
            start = LabelTarget(*flow, sink.fired[0]);
        }
        const FlowWalk first = WalkReports(*flow, *career, sink, start);
        EXPECT_EQ(first.reports, c.shown);
        EXPECT_EQ(first.end, end);
        const ICareerOffice* office = career->GetModule<ICareerOffice>();
        EXPECT_EQ(office->GetLatestResearchedCount(kGarage), 0) << "the garage's report is read";
        EXPECT_EQ(office->GetLatestResearchedCount(kOffice), 0) << "the office's report is read";
        // The way once more, as the next skip would take it were the calendar to ask: nothing.
        const FlowWalk again = WalkReports(*flow, *career, sink, calendarReports);
        EXPECT_TRUE(again.reports.empty());
        EXPECT_EQ(again.end, "CareerCalendar");
        // Nor the next event's end.
        const FlowWalk atEventEnd = WalkReports(*flow, *career, sink, eventReports);
        EXPECT_TRUE(atEventEnd.reports.empty());
        EXPECT_EQ(atEventEnd.end, "SaveCareer");
        // Nor the next rally's end.
        const FlowWalk atRallyEnd = WalkReports(*flow, *career, sink, rallyReports);
        EXPECT_TRUE(atRallyEnd.reports.empty());
        EXPECT_EQ(atRallyEnd.end, "SaveCareer");
    }
}

// Whichever way ends a season, the staff's yearly contracts are paid first ("PAY_CONTRACTS",
// once), then the career's season end ("GOTO_SEASON_END") runs once: it puts the date back
// to 1 January of the career's year and draws the season's mechanics and staff again; past
// the first steps the next season then starts once ("NEW_SEASON") and its programme page
// opens; before the first steps' end the first steps' season-end page opens, no season
// started. Members dismissed for want of money are told of on their own page before the
// season ends. The ways: the calendar's skip of the programme's last event, straight on or,
// the garage or the office having something to report, by the reports first; and the
// season ended by its last event, whose save opens the season's recap (a load of that save
// opens it too), the season end on the recap's back; and, before the first steps' end, a
// career loaded with its season over (its first steps' rally raced to its end, then saved),
// whose load goes by the same season end to the first steps' season-end page. A season whose
// end has run is not ended again: a career skipped to its end, saved and loaded again goes
// straight to the season-end page, its contracts paid once.
TEST_F(CareerController, TheSampleCareerFlowEndsASeasonSkippedToItsEndWithTheCareersSeasonEnd)
{
    std::unique_ptr<CFSMFactory> factory = SampleCareerFlowFactory();
    FlowTest::FlowPtr flow(factory->CreateFSM("CareerGameModeConf", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    const auto transition = FlowTest::TransitionTarget;
    const std::string seasonEnd = transition(flow->FindState("CareerCalendar"), "GOTO_SEASON_END");
    ASSERT_NE(flow->FindState(seasonEnd), nullptr) << "the calendar's season end leads nowhere";
    const std::string calendarReports = transition(flow->FindState("CareerCalendar"), "CC_REPORT_CHECK");
    ASSERT_NE(flow->FindState(calendarReports), nullptr) << "the calendar's report check leads nowhere";
    // The season ended by its last event: saved, then the recap, whose back leads on; a
    // career loaded with its season over opens the same recap.
    const std::string recap = "CareerSeasonRecap";
    const State* save = flow->FindState(LabelTarget(*flow, "GotoSeasonEnd"));
    ASSERT_NE(save, nullptr) << "the event's season end leads nowhere";
    for (const char* answer : {"PROCEED_MC", "DISABLED_MC", "EMPTY_MC", "BACK_MC"})
        EXPECT_EQ(transition(save, answer), recap) << "the season end's save (" << answer << ")";
    EXPECT_EQ(LabelTarget(*flow, "LOAD_GoToSeasonRecap"), recap);
    const std::string afterRecap = transition(flow->FindState(recap), "BACK");
    ASSERT_NE(flow->FindState(afterRecap), nullptr) << "the recap's back leads nowhere";
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    ASSERT_NE(settings, nullptr);
    const CObjectId kOffice = GameData::CareerIds::kOffice;
    const CObjectId kGarage = GameData::CareerIds::kGarage;
    const std::string rd = "CareerReportRDController", pr = "CareerReportPRController";

    struct Case {
        const char* what;
        std::string start;
        bool tutorialOver;
        int32_t garage, office; // the departments' finished items
        const char* end;
        std::vector<std::string> events; // the career's, in order
        std::vector<std::string> reports;
        uint32_t season;
        bool staffed = false; // the office's and the garage's first members hired
        int32_t money = 20000; // the career's money at the season's end
        int32_t moneyAfter = 20000;
        int32_t dismissed = 0;
        bool loaded = false; // the way starts at the load's label ("LOADED_CAREER")
        bool loadedAgain = false; // then saved and loaded again
    };
    const std::vector<std::string> next = {"PAY_CONTRACTS", "GOTO_SEASON_END", "NEW_SEASON"};
    // The sample's yearly contracts of the two members: 1200 and 1000.
    const std::vector<std::string> told = {"ContractsDismissed"};
    const Case cases[] = {
        {"a skip past the tutorial", seasonEnd, true, 0, 0, "CareerProgram", next, {}, 1u},
        {"a skip past the tutorial, both contracts paid", seasonEnd, true, 0, 0, "CareerProgram", next, {}, 1u,
         true, 5000, 2800, 0},
        {"a skip past the tutorial, the office's member dismissed", seasonEnd, true, 0, 0, "CareerProgram", next,
         told, 1u, true, 1100, 100, 1},
        {"a skip before the tutorial's end",
         seasonEnd,
         false,
         0,
         0,
         "CareerSeasonEndDialog",
         {"PAY_CONTRACTS", "GOTO_SEASON_END"},
         {},
         0u},
        {"a skip before the tutorial's end, no contract paid",
         seasonEnd,
         false,
         0,
         0,
         "CareerSeasonEndDialog",
         {"PAY_CONTRACTS", "GOTO_SEASON_END"},
         told,
         0u,
         true,
         10,
         10,
         2},
        {"a skip with both reports",
         calendarReports,
         true,
         1,
         2,
         "CareerProgram",
         {"CC_RD_REPORT_CHECK", "CC_PR_REPORT_CHECK", "SKIP_ENDED", "PAY_CONTRACTS", "GOTO_SEASON_END", "NEW_SEASON"},
         {rd, pr},
         1u},
        {"a skip with the office's report",
         calendarReports,
         true,
         0,
         1,
         "CareerProgram",
         {"CC_RD_REPORT_CHECK", "CC_PR_REPORT_CHECK", "SKIP_ENDED", "PAY_CONTRACTS", "GOTO_SEASON_END", "NEW_SEASON"},
         {pr},
         1u,
         true,
         5000,
         2800,
         0},
        {"a skip with the garage's report before the tutorial's end",
         calendarReports,
         false,
         3,
         0,
         "CareerSeasonEndDialog",
         {"CC_RD_REPORT_CHECK", "CC_PR_REPORT_CHECK", "SKIP_ENDED", "PAY_CONTRACTS", "GOTO_SEASON_END"},
         {rd},
         0u},
        {"a load before the tutorial's end, its rally raced to its end",
         "",
         false,
         0,
         0,
         "CareerSeasonEndDialog",
         {"LOADED_CAREER", "PAY_CONTRACTS", "GOTO_SEASON_END"},
         {},
         0u,
         true,
         5000,
         2800,
         0,
         true},
        {"a load before the tutorial's end, a member dismissed",
         "",
         false,
         0,
         0,
         "CareerSeasonEndDialog",
         {"LOADED_CAREER", "PAY_CONTRACTS", "GOTO_SEASON_END"},
         told,
         0u,
         true,
         1100,
         100,
         1,
         true},
        {"a skip before the tutorial's end, saved and loaded again",
         seasonEnd,
         false,
         0,
         0,
         "CareerSeasonEndDialog",
         {"PAY_CONTRACTS", "GOTO_SEASON_END"},
         {},
         0u,
         true,
         5000,
         2800,
         0,
         false,
         true},
        {"the recap's back, live or loaded", afterRecap, true, 0, 0, "CareerProgram", next, {}, 1u},
        {"the recap's back, the office's member dismissed", afterRecap, true, 0, 0, "CareerProgram", next, told, 1u,
         true, 1100, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerFlow sink;
        std::unique_ptr<CareerMacroController> career = StartCareer(sink);
        ASSERT_NE(career, nullptr);
        GameData::CareerConfig& config = career->GetConfig();
        config.IsFirstEventCompleted = true;
        config.IsFirstStepsProgramCompleted = c.tutorialOver;
        if (c.tutorialOver) config.SetTutorialEnded();
        // The rookie season with its three events taken, on the day of its last.
        config.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
        config.CurrentEventIndex = 2;
        ASSERT_TRUE(config.IsProgramFinished());
        config.SetCurrentDate(GameData::DynamicDate().Set(11, 3, 2011));
        config.m_SeasonMechanicsList.Clear();
        config.m_SeasonStaffList.Clear();
        GameData::CareerResearchContainer& research = config.m_CareerOffice.ResearchContainer;
        research.FindDepartment(kGarage)->LatestResearchedItemsCount = c.garage;
        research.FindDepartment(kOffice)->LatestResearchedItemsCount = c.office;
        if (c.staffed) {
            config.m_CareerOffice.Staffs.Hire(kOffice, CObjectId("STAFF_DUPONT"), 0);
            config.m_CareerOffice.Staffs.Hire(kGarage, CObjectId("MECHANIC_LEROY"), 0);
        }
        config.PlayerState.Money = c.money;

        std::vector<std::string> events, reports;
        std::string state = c.start;
        if (c.loaded) {
            events.push_back("LOADED_CAREER");
            sink.fired.clear();
            FSMLabel out;
            career->OnEvent(FSMLabel("LOADED_CAREER"), out);
            ASSERT_EQ(sink.fired.size(), 1u);
            state = LabelTarget(*flow, sink.fired[0]);
            ASSERT_FALSE(state.empty()) << "the flow does not name " << sink.fired[0];
        }
        for (int32_t step = 0; step < 20; ++step) {
            const State* at = flow->FindState(state);
            ASSERT_NE(at, nullptr) << state;
            std::string to;
            if (at->GetTypeDescriptor()->IsA(ProceedState::kType)) {
                to = transition(at, "PROCEED");
                ASSERT_FALSE(to.empty()) << state << " does not go on";
                if (!flow->FindState(to)) {
                    ASSERT_TRUE(LeavesWith(*flow, to))
                        << state << " stays for good: the flow does not leave with " << to;
                    // The date is the season's until the season's end, the contracts unpaid
                    // until theirs.
                    if (to == "GOTO_SEASON_END") EXPECT_EQ(config.CurrentDate.m_ucMonth, 3);
                    if (to == "PAY_CONTRACTS") EXPECT_EQ(config.PlayerState.Money, c.money);
                    events.push_back(to);
                    sink.fired.clear();
                    FSMLabel out;
                    career->OnEvent(FSMLabel(to.c_str()), out);
                    ASSERT_EQ(sink.fired.size(), 1u) << to;
                    to = LabelTarget(*flow, sink.fired[0]);
                    ASSERT_FALSE(to.empty()) << "the flow does not name " << sink.fired[0];
                }
            } else if (const auto* page = dynamic_cast<const LayeredViewState*>(at)) {
                const Layers::LayerRequest* request = page->FindRequest(0);
                const std::string controller = request ? request->controller.c_str() : "";
                if (state == "ContractsDismissed") {
                    // Its dialog read, the season's end goes on; the page closes on the way,
                    // so that the season-end page (the same page) opens anew and asks.
                    reports.push_back(state);
                    to = transition(at, "CONTRACTS_READ");
                    ASSERT_FALSE(to.empty()) << state << " does not go on";
                    const std::vector<CObjectId>& exits = page->GetExitTransitions();
                    EXPECT_TRUE(std::any_of(exits.begin(), exits.end(),
                                            [](const CObjectId& id) { return id.IsEqual(CObjectId("CONTRACTS_READ")); }))
                        << state << " keeps its page for the next state";
                } else {
                    if (controller.rfind("CareerReport", 0) != 0) break;
                    reports.push_back(controller);
                    to = transition(at, "CONFIRM");
                }
            } else {
                break;
            }
            state = to;
        }
        EXPECT_EQ(state, c.end);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(config.GetSeasonIndex(), c.season);
        EXPECT_EQ(config.PlayerState.Money, c.moneyAfter) << "the yearly contracts";
        EXPECT_EQ(career->GetModule<ICareerOffice>()->GetFiredMemberCount(), c.dismissed);
        EXPECT_EQ(config.CurrentDate.m_ucDay, 1);
        EXPECT_EQ(config.CurrentDate.m_ucMonth, 1);
        EXPECT_EQ(config.CurrentDate.m_usYear, settings->m_iCareerYear);
        if (c.loadedAgain) {
            // What a save carries and a load puts back: the season's end has run.
            config.OnPreSave();
            config.SetSeasonEndDone(false);
            config.OnPostLoad();
            sink.fired.clear();
            FSMLabel out;
            career->OnEvent(FSMLabel("LOADED_CAREER"), out);
            ASSERT_EQ(sink.fired.size(), 1u);
            EXPECT_EQ(LabelTarget(*flow, sink.fired[0]), "CareerSeasonEndDialog") << sink.fired[0];
            EXPECT_EQ(config.PlayerState.Money, c.moneyAfter) << "the yearly contracts paid once";
        }
        EXPECT_FALSE(config.m_SeasonMechanicsList.Empty()) << "the season's mechanics are not drawn again";
        EXPECT_FALSE(config.m_SeasonStaffList.Empty()) << "the season's staff is not drawn again";
        // A season started is a season with none of its events taken.
        EXPECT_EQ(config.IsProgramFinished(), !c.tutorialOver);
        const ICareerOffice* office = career->GetModule<ICareerOffice>();
        EXPECT_EQ(office->GetLatestResearchedCount(kGarage), 0) << "the garage's report is left for later";
        EXPECT_EQ(office->GetLatestResearchedCount(kOffice), 0) << "the office's report is left for later";
    }
}

// The first steps' rally raced to its end closes its season on the hub, its end not run; the
// hub's events then open the programme page straight away ("CHECK_RACE_PROGRAM": no event
// left), and the programme's choice (the page's confirm) pays the staff's yearly contracts
// first, once, before the programme's start reward, as the season's end pays them on every
// other way; the page's opening and its back pay nothing. Members dismissed for want of
// money are told of on the page ("ContractsDismissedDialog"), whose ok goes on with the
// choice. A season whose end has run (the first steps' season-end page answered no, then the
// hub's events) is not charged again, nor is the career saved and loaded again after the
// choice.
TEST_F(CareerController, TheHubsEventsAfterTheFirstStepsRallyPayTheContractsOnceAtTheProgrammesChoice)
{
    std::unique_ptr<CFSMFactory> factory = SampleCareerFlowFactory();
    FlowTest::FlowPtr flow(factory->CreateFSM("CareerGameModeConf", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    const auto transition = FlowTest::TransitionTarget;
    const State* hub = flow->FindState("CareerMainMenu");
    ASSERT_NE(hub, nullptr);
    auto* programmePage = dynamic_cast<LayeredViewState*>(flow->FindState("CareerProgram"));
    ASSERT_NE(programmePage, nullptr);
    EXPECT_EQ(transition(programmePage, "PROGRAM_SELECTED"), "CheckQelProgram");
    EXPECT_EQ(transition(programmePage, "BACK"), "CareerMainMenu");
    const DialogHelper::DialogTrigger* told =
        programmePage->GetSettings().dialog.FindTrigger(CObjectId("ContractsDismissedDialog"));
    ASSERT_NE(told, nullptr) << "the programme page tells no dismissal";
    EXPECT_EQ(told->dialog, "DLG_CAREER_CONTRACTS_DISMISSED");
    ASSERT_EQ(told->answers.size(), 1u);
    EXPECT_TRUE(told->answers[0].first.IsEqual(CObjectId("Ok")));
    EXPECT_EQ(told->answers[0].second.kind, DialogHelper::kFireLabel);
    EXPECT_EQ(told->answers[0].second.outcome, "PROGRAM_SELECTED") << "the dialog's ok goes on with the choice";
    const CObjectId rookie("PROGRAM_ROOKIE");
    const DB::CareerRaceProgram* next = DB::FindCareerRaceProgram(rookie);
    ASSERT_NE(next, nullptr);
    const int32_t reward = next->m_RewardForStart.m_iCredits;
    const CObjectId kOffice = GameData::CareerIds::kOffice;
    const CObjectId kGarage = GameData::CareerIds::kGarage;

    struct Case {
        const char* what;
        bool staffed;        // the office's and the garage's first members hired
        bool seasonEndDone;  // the first steps' season end already ran
        int32_t money;       // the career's money at the rally's end
        int32_t moneyAfter;  // once the contracts are paid (the start reward not counted)
        int32_t dismissed;
        bool unheld = false; // the career's programme one the database does not hold, none of
                             // its events taken: no season to end
    };
    // The sample's yearly contracts of the two members: 1200 and 1000.
    const Case cases[] = {
        {"both contracts paid", true, false, 5000, 2800, 0},
        {"the office's member dismissed", true, false, 1100, 100, 1},
        {"nobody to pay", false, false, 5000, 5000, 0},
        {"the season's end already run", true, true, 5000, 5000, 0},
        {"a programme the database does not hold", true, false, 5000, 5000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerFlow sink;
        std::unique_ptr<CareerMacroController> career = StartCareer(sink);
        ASSERT_NE(career, nullptr);
        GameData::CareerConfig& config = career->GetConfig();
        // The new career's first steps' programme with its rally taken.
        config.IsFirstEventCompleted = true;
        const DB::CareerRaceProgram* firstSteps = DB::FindCareerRaceProgram(config.SelectedProgram);
        ASSERT_NE(firstSteps, nullptr);
        config.CurrentEventIndex = int32_t(firstSteps->m_aCareerEvent.Count()) - 1;
        if (c.unheld) {
            config.SelectedProgram = CObjectId("PROGRAM_NOT_IN_THE_DATABASE");
            config.CurrentEventIndex = -1;
        }
        ASSERT_TRUE(config.IsProgramFinished());
        ASSERT_FALSE(career->GetModule<ICareerTutorial>()->IsTutorialOver());
        if (c.staffed) {
            config.m_CareerOffice.Staffs.Hire(kOffice, CObjectId("STAFF_DUPONT"), 0);
            config.m_CareerOffice.Staffs.Hire(kGarage, CObjectId("MECHANIC_LEROY"), 0);
        }
        config.SetSeasonEndDone(c.seasonEndDone);
        config.PlayerState.Money = c.money;

        // The hub's events: the programme page, no event left; its opening and its back pay
        // nothing.
        const State* events = flow->FindState(transition(hub, "EVENTS"));
        ASSERT_NE(events, nullptr);
        ASSERT_TRUE(events->GetTypeDescriptor()->IsA(ProceedState::kType));
        const std::string check = transition(events, "PROCEED");
        ASSERT_TRUE(LeavesWith(*flow, check)) << check;
        sink.fired.clear();
        FSMLabel out;
        career->OnEvent(FSMLabel(check.c_str()), out);
        ASSERT_EQ(sink.fired.size(), 1u);
        EXPECT_EQ(LabelTarget(*flow, sink.fired[0]), "CareerProgram") << sink.fired[0];
        EXPECT_EQ(config.PlayerState.Money, c.money) << "the page's opening";

        // The page's confirm: the choice of the next season's programme.
        ICareerProgram* program = career->GetModule<ICareerProgram>();
        program->SelectProgram(rookie);
        EXPECT_EQ(config.PlayerState.Money, c.moneyAfter + reward) << "the yearly contracts";
        const ICareerOffice* office = career->GetModule<ICareerOffice>();
        EXPECT_EQ(office->GetFiredMemberCount(), c.dismissed);
        EXPECT_FALSE(config.IsProgramFinished()) << "the next season's programme is chosen";

        // Chosen again (the page opened anew) or saved and loaded again: not charged twice.
        program->SelectProgram(rookie);
        EXPECT_EQ(config.PlayerState.Money, c.moneyAfter + 2 * reward) << "the contracts paid once";
        config.OnPreSave();
        config.SetSeasonEndDone(false);
        config.OnPostLoad();
        sink.fired.clear();
        career->OnEvent(FSMLabel("LOADED_CAREER"), out);
        ASSERT_EQ(sink.fired.size(), 1u);
        EXPECT_EQ(sink.fired[0], "LOAD_GoToCareerMenu");
        EXPECT_EQ(config.PlayerState.Money, c.moneyAfter + 2 * reward) << "the contracts paid once, loaded again";
    }
}

// Every save of the career in the sample's career flow saves the player's progression with
// it: the statistics and stage records of the stages the career drove live there, and a game
// quit on the hub (never leaving the career for the main menu) keeps them with the career.
TEST_F(CareerController, EverySaveOfTheCareerInTheSampleFlowSavesTheProgressionWithIt)
{
    std::unique_ptr<CFSMFactory> factory = SampleCareerFlowFactory();
    FlowTest::FlowPtr flow(factory->CreateFSM("CareerGameModeConf", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    const CObjectId career("Career"), progression("GameProgression"), autosave("AutosaveFlow");
    size_t careerSaves = 0;
    flow->ForEachState([&](const State& state) {
        const auto* save = dynamic_cast<const SaveSystemState*>(&state);
        if (!save) return;
        bool savesCareer = false, savesProgression = false;
        for (const SaveSystemState::Operation& op : save->GetOperations()) {
            savesCareer = savesCareer || (op.first.IsEqual(career) && op.second.IsEqual(autosave));
            savesProgression = savesProgression || (op.first.IsEqual(progression) && op.second.IsEqual(autosave));
        }
        if (!savesCareer) return;
        ++careerSaves;
        EXPECT_TRUE(savesProgression) << state.GetName() << " saves the career alone";
    });
    EXPECT_GE(careerSaves, 1u);
}

// The hub's way out saves the career as every save of the career does (the career's own
// save, "Career" by "AutosaveFlow" with the career's helper), the player's progression with
// it, so that a new career left before its first event is still there when the career is
// opened again; saved or not, the mode then leaves for the main menu.
TEST_F(CareerController, TheHubsWayOutSavesTheCareerWithTheProgression)
{
    std::unique_ptr<CFSMFactory> factory = SampleCareerFlowFactory();
    FlowTest::FlowPtr flow(factory->CreateFSM("CareerGameModeConf", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    const auto transition = FlowTest::TransitionTarget;
    auto operations = [](const SaveSystemState& save) {
        std::vector<std::string> list;
        for (const SaveSystemState::Operation& op : save.GetOperations())
            list.push_back(std::to_string(op.first.Get64()) + "," + std::to_string(op.second.Get64()) + "," +
                           std::to_string(op.helper.Get64()));
        std::sort(list.begin(), list.end());
        return list;
    };
    const auto* saveCareer = dynamic_cast<const SaveSystemState*>(flow->FindState("SaveCareer"));
    ASSERT_NE(saveCareer, nullptr);
    const std::string out = transition(flow->FindState("CareerMainMenu"), "BACK");
    const auto* save = dynamic_cast<const SaveSystemState*>(flow->FindState(out));
    ASSERT_NE(save, nullptr) << "the hub's back (to " << out << ") saves nothing";
    EXPECT_EQ(operations(*save), operations(*saveCareer)) << "the hub's way out saves what the career's save does";
    const CObjectId career("Career"), autosave("AutosaveFlow"), helper("CareerHelper");
    bool savesCareer = false;
    for (const SaveSystemState::Operation& op : save->GetOperations())
        savesCareer = savesCareer || (op.first.IsEqual(career) && op.second.IsEqual(autosave) && op.helper.IsEqual(helper));
    EXPECT_TRUE(savesCareer) << out << " does not save the career";
    for (const char* result : {"PROCEED_MC", "DISABLED_MC", "EMPTY_MC", "BACK_MC"}) {
        SCOPED_TRACE(result);
        const State* leave = flow->FindState(transition(save, result));
        ASSERT_NE(leave, nullptr) << "the save's answer leads nowhere";
        // Saving off: the player is told the career is not saved, then the mode leaves.
        if (std::string(result) == "DISABLED_MC") {
            EXPECT_STREQ(leave->GetName(), "CareerNotSaved");
            leave = flow->FindState(transition(leave, "PROCEED"));
            ASSERT_NE(leave, nullptr) << "the not-saved notice leads nowhere";
        }
        ASSERT_TRUE(leave->GetTypeDescriptor()->IsA(ProceedState::kType));
        const std::string exit = transition(leave, "PROCEED");
        EXPECT_EQ(exit, "EXIT_BACK");
        EXPECT_TRUE(LeavesWith(*flow, exit));
    }
    // A career saved before its first event is done opens on its hub when loaded.
    CareerFlow sink;
    std::unique_ptr<CareerMacroController> loaded = StartCareer(sink);
    ASSERT_NE(loaded, nullptr);
    ASSERT_FALSE(loaded->GetConfig().IsFirstEventCompleted);
    FSMLabel label;
    loaded->OnEvent(FSMLabel("LOADED_CAREER"), label);
    ASSERT_EQ(sink.fired.size(), 1u);
    EXPECT_EQ(LabelTarget(*flow, sink.fired[0]), "CareerMainMenu");
}

// Every label the career stores after a stage of the sample's rally and championship, with
// a ghost recorded on each stage and without, and after a race left from its pause menu, is
// one the sample's career flow names (a label it does not name is dropped, and the flow,
// resumed where it left for the race, would start the race again); so are the labels of a
// championship rally's end with rallies to come (the sample's championship has one rally). A
// ghost-save label leads to the ghost's save, which, saved or not, goes on where the plain
// label leads.
TEST_F(CareerController, TheSampleCareerFlowTakesEveryLabelAStageLeavesWithAndSavesTheGhostFirst)
{
    std::unique_ptr<CFSMFactory> factory = SampleCareerFlowFactory();
    FlowTest::FlowPtr flow(factory->CreateFSM("CareerGameModeConf", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    const std::string ghostForm = "GoTo_SAVE_PHANTOM_";
    size_t ghostSaves = 0;
    auto checkLabel = [&](const std::string& label) {
        SCOPED_TRACE(label);
        const std::string target = LabelTarget(*flow, label);
        ASSERT_FALSE(target.empty()) << "the flow does not name the label";
        ASSERT_NE(flow->FindState(target), nullptr);
        if (label.rfind(ghostForm, 0) != 0) return;
        ++ghostSaves;
        const std::string plain = LabelTarget(*flow, "GoTo" + label.substr(ghostForm.size()));
        ASSERT_FALSE(plain.empty());
        const auto* save = dynamic_cast<const SaveSystemState*>(flow->FindState(target));
        ASSERT_NE(save, nullptr) << target << " saves nothing";
        ASSERT_EQ(save->GetOperations().Count(), 1u);
        EXPECT_TRUE(save->GetOperations()[0].first.IsEqual(SaveGame::PhantomSaveHelper::kPackageId));
        EXPECT_TRUE(save->GetOperations()[0].helper.IsEqual(SavingGameModeMacroController::kPhantomHelperId));
        for (const char* result : {"PROCEED_MC", "DISABLED_MC", "EMPTY_MC", "BACK_MC"}) {
            std::string next;
            for (const State::Transition& t : save->GetTransitions())
                if (t.label.view() == result) next = std::string(t.target.view());
            EXPECT_EQ(next, plain) << result;
        }
    };
    for (const char* event : {"EVENT_SAMPLE_RALLY", "EVENT_QEL_CHAMP"}) {
        for (const bool ghost : {true, false}) {
            SCOPED_TRACE(std::string(event) + (ghost ? " with a ghost on each stage" : " without a ghost"));
            CareerFlow sink;
            std::unique_ptr<CareerMacroController> career = StartCareer(sink);
            ASSERT_NE(career, nullptr);
            ASSERT_NO_FATAL_FAILURE(StartEventRace(*career, event));
            std::vector<std::string> stored;
            for (int32_t race = 0; race < 12; ++race) {
                if (ghost) {
                    CAbsVehicleResults run;
                    run.fRaceTime = 61.5f - float(race);
                    ASSERT_TRUE(career->GetGhostSlots().StoreRun(0, run, {}, std::vector<uint8_t>(8, 1), true));
                }
                DriveStage(*career, 50.0f);
                career->OnRaceExit(FSMLabel("FromRace"));
                stored.emplace_back(career->GetReturnLabel().view());
                if (stored.back().find("NextStage") == std::string::npos) break;
            }
            ASSERT_GE(stored.size(), 2u);
            EXPECT_EQ(stored.back().find("EndEvent") != std::string::npos, true) << stored.back();
            for (const std::string& label : stored) checkLabel(label);
        }
    }
    // The rally's stages and the championship's end each offered their ghost.
    EXPECT_GE(ghostSaves, 3u);

    // A race left from its pause menu, a ghost waiting and not.
    for (const bool ghost : {true, false}) {
        SCOPED_TRACE(ghost ? "left with a ghost waiting" : "left without a ghost");
        CareerFlow sink;
        std::unique_ptr<CareerMacroController> career = StartCareer(sink);
        ASSERT_NE(career, nullptr);
        if (ghost) {
            CAbsVehicleResults run;
            run.fRaceTime = 61.5f;
            ASSERT_TRUE(career->GetGhostSlots().StoreRun(0, run, {}, std::vector<uint8_t>(8, 1), true));
        }
        career->OnRaceExit(FSMLabel("FromRace_Forced"));
        const std::string label(career->GetReturnLabel().view());
        EXPECT_EQ(label.rfind(ghostForm, 0) == 0, ghost) << label;
        checkLabel(label);
    }
    EXPECT_GE(ghostSaves, 4u);
    for (const char* label : {"GoToEndRally", "GoTo_SAVE_PHANTOM_EndRally"}) checkLabel(label);
    // Both ways back to the hub: a race left goes at once, a championship's rally ended goes
    // by the career's reports and then saves the career (the championship as it stands).
    EXPECT_EQ(LabelTarget(*flow, "GoToMainMenu"), "CareerMainMenu");
    EXPECT_EQ(LabelTarget(*flow, "GoToEndRally"), "RallyRDReportCheck");
}

// The championship overview opened from the career's main menu ("MainMenuStandings") shows
// the championship the career runs: the rallies of its calendar in order, with their flags,
// and its field, from the results the career keeps. Opened in a race (no parameter) it reads
// the results of the race under way, which hold no championship before its first race.
TEST_F(CareerController, TheMainMenusChampionshipOverviewShowsTheChampionshipTheCareerRuns)
{
    CareerFlow flow;
    std::unique_ptr<CareerMacroController> career = StartChampionshipCareer(flow);
    ASSERT_NE(career, nullptr);
    const DB::CareerEvent* event = DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"));
    const DB::Championship* championship = event ? DB::FindChampionship(event->m_oChampionshipId) : nullptr;
    ASSERT_TRUE(championship && !championship->m_aRally.Empty());
    const size_t rallies = championship->m_aRally.Count();
    const DB::Rally* first = DB::FindRally(championship->m_aRally[0]);
    const DB::Nation* nation = first ? DB::FindNation(first->m_oNation) : nullptr;
    ASSERT_NE(nation, nullptr);

    ZUN::CXR_MetadataRegistryContext registry;
    RecordingFlow labels;
    // Without the parameter: the race's results, no championship in them before its race.
    {
        ChampionshipOverviewController inRace(nullptr, &registry, &labels, career.get());
        inRace.OnActivate();
        EXPECT_EQ(inRace.GetStandings().Results.Standing.Count(), 0u);
    }
    Widgets::NamedParameters params;
    params.Set("MainMenuStandings", ZUN::GVariant::FromBool(true));
    ChampionshipOverviewController page(nullptr, &registry, &labels, career.get());
    page.SetParameters(&params);
    page.OnActivate();
    const auto& rows = page.GetStandings().Results.Standing;
    ASSERT_GT(rows.Count(), 1u) << "the championship's field";
    for (size_t r = 0; r < rows.Count(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows[r].DriverInfo.Position, int32_t(r + 1));
        ASSERT_EQ(rows[r].Columns.Column.Count(), ChampionshipOverview::kColumns);
        for (size_t i = 0; i < ChampionshipOverview::kColumns; ++i)
            EXPECT_EQ(rows[r].Columns.Column[i].Point.IsIncluded, i < rallies) << "column " << i;
    }
    EXPECT_STREQ(rows[0].Columns.Column[0].RallyFlag, nation->m_szFlagTexture.c_str()) << "the calendar's first rally";
    EXPECT_STREQ(rows[0].Columns.Column[rallies].RallyFlag, "") << "past the calendar";

}

// Once the championship has ended and its slot is free, the main menu's overview shows its
// final standings: every rally of its calendar raced and counted, the player's total its
// points, nothing past the calendar; the standings are the career's, kept by a career loaded
// from a save that carried them, dropped by one loaded from a save that carried none.
TEST_F(CareerController, TheMainMenusChampionshipOverviewShowsTheFinalStandingsOfTheChampionshipEnded)
{
    CareerFlow flow;
    std::unique_ptr<CareerMacroController> career = StartChampionshipCareer(flow);
    ASSERT_NE(career, nullptr);
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    const DB::CareerEvent* event = DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"));
    const DB::Championship* championship = event ? DB::FindChampionship(event->m_oChampionshipId) : nullptr;
    ASSERT_NE(championship, nullptr);
    const size_t rallies = championship->m_aRally.Count();
    ASSERT_EQ(DriveUntilAnEnd(*career, 50.0f).back(), "GoToEndEvent") << "no ghost waits";
    CObjectId endedEvent, endedCar;
    EXPECT_EQ(program->GetEndedChampionship(endedEvent, endedCar), nullptr) << "the championship's slot still runs";
    const CObjectId car = program->GetEventEntry();

    FSMLabel out;
    career->GetConfig().IsFirstStepsProgramCompleted = true;
    career->OnEvent(FSMLabel("EVENT_ENDED"), out);
    ASSERT_FALSE(program->IsEventRunning(CObjectId("EVENT_QEL_CHAMP")));
    const IInRaceResults* ended = program->GetEndedChampionship(endedEvent, endedCar);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(endedEvent, CObjectId("EVENT_QEL_CHAMP"));
    EXPECT_EQ(endedCar, car);
    const CObjectId champ("ChampionshipContainer");
    EXPECT_EQ(ended->GetRaceCount(champ), int32_t(rallies));
    EXPECT_EQ(ended->GetCompletedRaceCount(champ), int32_t(rallies));
    EXPECT_TRUE(ended->IsFinished(champ));

    ZUN::CXR_MetadataRegistryContext registry;
    RecordingFlow labels;
    Widgets::NamedParameters params;
    params.Set("MainMenuStandings", ZUN::GVariant::FromBool(true));
    ChampionshipOverviewController page(nullptr, &registry, &labels, career.get());
    page.SetParameters(&params);
    page.OnActivate();
    const auto& rows = page.GetStandings().Results.Standing;
    ASSERT_GT(rows.Count(), 1u) << "the championship's field";
    const DataView::ChampionshipOverviewRow* player = nullptr;
    for (size_t r = 0; r < rows.Count(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows[r].DriverInfo.Position, int32_t(r + 1));
        ASSERT_EQ(rows[r].Columns.Column.Count(), ChampionshipOverview::kColumns);
        int32_t total = 0;
        for (size_t i = 0; i < ChampionshipOverview::kColumns; ++i) {
            const auto& column = rows[r].Columns.Column[i];
            EXPECT_EQ(column.Point.HasRaced, i < rallies) << "column " << i;
            total += column.Point.Point;
        }
        EXPECT_EQ(rows[r].TotalPoints, total) << "every raced rally counted";
        if (rows[r].DriverInfo.State == DataView::HIGHLIGHTED) player = &rows[r];
        if (r > 0) EXPECT_LE(rows[r].TotalPoints, rows[r - 1].TotalPoints) << "in the final order";
    }
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->DriverInfo.Position, 1) << "the player won every stage";
    EXPECT_GT(player->TotalPoints, 0);

    // A career loaded keeps the standings its save carried: the career holds them packed as
    // its save writes them, and its load reads them back.
    ASSERT_FALSE(career->GetConfig().GetEndedChampionship().empty()) << "packed for the career's saves";
    // A save short of room for the bytes the career holds has the programme pack its standings
    // again for the room it has: here they all fit, and the block carries them whole.
    const std::vector<uint8_t> packed = career->GetConfig().GetEndedChampionship();
    career->GetConfig().SetEndedChampionship(std::vector<uint8_t>(GameData::CareerConfig::kSafeBufferSize, 1));
    career->GetConfig().OnPreSave();
    career->GetConfig().OnPostLoad();
    EXPECT_EQ(career->GetConfig().GetEndedChampionship(), packed);
    career->OnEvent(FSMLabel("LOADED_CAREER"), out);
    CObjectId loadedEvent, loadedCar;
    const IInRaceResults* loaded = program->GetEndedChampionship(loadedEvent, loadedCar);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loadedEvent, CObjectId("EVENT_QEL_CHAMP"));
    EXPECT_EQ(loadedCar, car);
    EXPECT_EQ(loaded->GetCompletedRaceCount(champ), int32_t(rallies));
    EXPECT_TRUE(loaded->IsFinished(champ));
    // One whose save carried none (a save from before they were carried) keeps none.
    career->GetConfig().SetEndedChampionship({});
    career->OnEvent(FSMLabel("LOADED_CAREER"), out);
    EXPECT_EQ(program->GetEndedChampionship(endedEvent, endedCar), nullptr);
}

} // namespace

// A game mode's controller and the race's above it: the mode's steps out of its flow, the
// return label fired on the way back, the 3D backgrounds, the player statistics under the
// race observer, and what the mode hands the race through the flow's data package.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fsm/FSMParameterList.h"
#include "fsm/LayeredViewState.h"
#include "game/dialogs/DialogHelper.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/playermade/DynamicPreset.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/menu/controllers/WreckDialogController.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/containers/DefaultRaceEventBehaviour.h"
#include "game/gamedata/results/RaceResult.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/gamelib/VData.h"
#include "game/flow/modules/GameFlowGlobals.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "game/flow/modules/IRaceEventModule.h"
#include "game/flow/modules/GameModeRaceBehaviourContainerModule.h"
#include "game/flow/modules/IMenuResourcesPreload.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "libs/db/Roster.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceEvents.h"

namespace {

// The running flow as a controller sees it: the labels fired at it and its switches.
struct FlowStandIn : IFSMLabelHandler, IFSMParameterHandler {
    void FireLabel(const FSMLabel& label) override { fired.push_back(std::string(label.view())); }
    void SetParameter(std::string_view name, bool value) override { list.Set(name, value); }
    bool GetParameter(std::string_view name, bool& o_value) const override { return list.Get(name, o_value); }
    FSMParameterList* GetParameterList() override { return &list; }

    std::vector<std::string> fired;
    FSMParameterList list;
};

// A mode as the concrete ones behave: its race kind on "EXIT_TO_RACE", its next step chosen
// when the race is left, its own HUD settings.
struct SingleStageMode : GameModeMacroController {
    void OnStartGame() override { ++starts; }
    void OnExitToRace(FSMLabel& o_label) override { o_label = std::string_view("EXIT_TO_RACE_SSTAGE"); }
    void OnRaceExit(const FSMLabel& returnLabel) override
    {
        exits.push_back(std::string(returnLabel.view()));
        SetReturnLabel(returnLabel.view() == "FromRace" ? "GoToNextPlayer" : "Exit_Race");
    }
    void OnRaceStart() override { ++raceStarts; }
    GameData::OverprintConfig* GetOverprintConfig() override { return &overprint; }

    int starts = 0;
    int raceStarts = 0;
    std::vector<std::string> exits;
    GameData::OverprintConfig overprint;
};

std::vector<std::string> KindsOf(const Background3dConfig::Background3d& entry)
{
    std::vector<std::string> kinds;
    for (const char* name : {"Driver", "Vehicle", "Track", "Menu2d", "Game2d"})
        for (const auto& r : entry.ResourcesList)
            if (r.Type.IsEqual(ZUN::CObjectId(name))) kinds.push_back(name);
    return kinds;
}

TEST(GameModeController, StartGameStaysAndExitToRaceTakesTheModesRaceKind)
{
    SingleStageMode mode;
    FSMLabel out("untouched");
    EXPECT_FALSE(mode.OnEvent(FSMLabel("START_GAME"), out));
    EXPECT_EQ(out.view(), "untouched");
    EXPECT_EQ(mode.starts, 1);
    EXPECT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(out.view(), "EXIT_TO_RACE_SSTAGE");
    EXPECT_TRUE(mode.OnEvent(FSMLabel("SAVE_GAME"), out));
    EXPECT_EQ(out.view(), "SAVE_GAME");
    // The base itself leaves the label as it was given.
    GameModeMacroController base;
    out = std::string_view("EXIT_TO_RACE");
    EXPECT_TRUE(base.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(out.view(), "EXIT_TO_RACE");
    EXPECT_TRUE(base.GetType().IsA(CMacroController::kType));
    EXPECT_EQ(GameModeMacroController::From(&base), &base);
    // The race reaches the same mode through its own view of it; a controller of another
    // kind is no mode to either.
    EXPECT_EQ(IRaceGameMode::From(&base), static_cast<IRaceGameMode*>(&base));
    CMacroController plain;
    EXPECT_EQ(IRaceGameMode::From(&plain), nullptr);
    EXPECT_EQ(GameModeMacroController::From(&plain), nullptr);
    EXPECT_EQ(IRaceGameMode::From(nullptr), nullptr);
}

TEST(GameModeController, OnlyTheFromRaceLabelsFireTheReturnLabel)
{
    SingleStageMode mode;
    FlowStandIn flow;
    mode.SetLabelSink(&flow);
    int setUp = 0;
    struct Case {
        const char* label;
        bool fires;
    };
    const Case cases[] = {{"FromRace", true},          {"FromRace_Forced", true},  {"FromRace_RetiredFromEvent", true},
                          {"FromRace_ForcedToMain", true}, {"FromRace_Error", false}, {"SINGLE_STAGE", false},
                          {"fromrace", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        flow.fired.clear();
        GameModeMacroController::SetRaceHandOver(&setUp);
        mode.SetReturnLabel("GoToNextPlayer");
        EXPECT_TRUE(mode.OnLabel(FSMLabel(std::string_view(c.label))));
        // A race left on an error is not a return: the flow hears the error itself.
        const bool error = std::string_view(c.label) == "FromRace_Error";
        EXPECT_EQ(flow.fired, c.fires ? std::vector<std::string>{"GoToNextPlayer"}
                              : error ? std::vector<std::string>{"FromRace_Error"}
                                      : std::vector<std::string>{});
        EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), c.fires ? nullptr : &setUp);
    }
    // Without a sink nothing is fired, and the hand-over is still cleared.
    mode.SetLabelSink(nullptr);
    EXPECT_TRUE(mode.OnLabel(FSMLabel("FromRace")));
    EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr);
    EXPECT_EQ(flow.fired.size(), 0u);
}

TEST(GameModeController, BackgroundsHoldFiveResourcesInTheirOrder)
{
    GameModeMacroController mode;
    DB::Roster roster; // an empty roster gives the shared empty entry
    const ZUN::CObjectId track("Mexico_AB"), nobody("Nobody");
    mode.SetupToRaceBackground(roster, nobody, track);
    const Background3dConfig::Background3d* toRace = mode.GetBackgrounds().Find(ZUN::CObjectId("ToRace"));
    ASSERT_NE(toRace, nullptr);
    ASSERT_EQ(toRace->ResourcesList.Count(), 5u);
    const char* order[] = {"Driver", "Vehicle", "Track", "Menu2d", "Game2d"};
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(toRace->ResourcesList[i].Type.IsEqual(ZUN::CObjectId(order[i]))) << i;
    EXPECT_TRUE(toRace->ResourcesList[2].Resource.IsEqual(track));
    EXPECT_TRUE(toRace->ResourcesList[3].Resource.IsEqual(ZUN::CObjectId()));
    EXPECT_TRUE(toRace->ResourcesList[4].Resource.IsEqual(ZUN::CObjectId("Game2d")));
    // A sixth resource is refused; an unknown entry takes none; a third entry is not made.
    Background3dConfig& config = mode.GetBackgrounds();
    EXPECT_FALSE(config.AddResource(ZUN::CObjectId("ToRace"), ZUN::CObjectId("Track"), track));
    EXPECT_EQ(toRace->ResourcesList.Count(), 5u);
    EXPECT_FALSE(config.AddResource(ZUN::CObjectId("Elsewhere"), ZUN::CObjectId("Track"), track));
    config.AddEntry(ZUN::CObjectId("Elsewhere"), 5);
    EXPECT_EQ(config.GetEntryCount(), 2u);

    mode.SetupFromRaceBackground();
    const Background3dConfig::Background3d* fromRace = config.Find(ZUN::CObjectId("FromRace"));
    ASSERT_NE(fromRace, nullptr);
    EXPECT_EQ(KindsOf(*fromRace), (std::vector<std::string>{"Driver", "Vehicle", "Track", "Menu2d", "Game2d"}));
    EXPECT_TRUE(fromRace->ResourcesList[3].Resource.IsEqual(ZUN::CObjectId("Menu2d")));
    EXPECT_TRUE(fromRace->ResourcesList[4].Resource.IsEqual(ZUN::CObjectId()));
    // Another player drives next: the game screen shown instead of the menu.
    mode.SetupFromRaceBackgroundForPlayer(roster, nobody, track, true);
    ASSERT_EQ(fromRace->ResourcesList.Count(), 5u);
    EXPECT_TRUE(fromRace->ResourcesList[3].Resource.IsEqual(ZUN::CObjectId()));
    EXPECT_TRUE(fromRace->ResourcesList[4].Resource.IsEqual(ZUN::CObjectId("Game2d")));
    EXPECT_TRUE(fromRace->ResourcesList[2].Resource.IsEqual(track));

    // Reflected: the menus and the race reach an entry's resources by member path.
    const ZUN::Metadata::Class* cls = Background3dConfig::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(ZUN::Metadata::FindClass("Background3dConfig"), cls);
    const ZUN::Metadata::Property* member = nullptr;
    void* type = ZUN::Metadata::Class::GetValueByPath(cls, &config, "ConfigList[FromRace]/ResourcesList[4]/Type", &member);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, &fromRace->ResourcesList[4].Type);
    void* first = ZUN::Metadata::Class::GetValueByPath(cls, &config, "ConfigList[0]/ResourcesList[0]/Resource");
    EXPECT_EQ(first, &config.Find(ZUN::CObjectId("ToRace"))->ResourcesList[0].Resource);
}

TEST(GameModeController, ItsStatisticsRideUnderTheRaceObserverWhileItLives)
{
    QELRaceObserver observer;
    QELChildRaceObserver career;
    observer.AddChild(&career);
    auto* first = new GameModeMacroController();
    auto* second = new GameModeMacroController();
    ASSERT_EQ(observer.GetChildCount(), 3u);
    EXPECT_EQ(observer.GetChildAt(1), &first->GetGameStats());
    EXPECT_EQ(observer.GetChildAt(2), &second->GetGameStats());
    EXPECT_EQ(first->GetGameStats().GetMode(), first);
    EXPECT_EQ(first->GetGameStats().GetInfo().StageWinnerPlayerIndex, -1);
    EXPECT_EQ(first->GetGameStats().GetInfo().GameStats.Count(), QelGameStats::kPlayers);
    // Listed once however often it is added.
    observer.AddChild(&second->GetGameStats());
    EXPECT_EQ(observer.GetChildCount(), 3u);
    delete second;
    delete first;
    ASSERT_EQ(observer.GetChildCount(), 1u);
    EXPECT_EQ(observer.GetChildAt(0), &career);
}

TEST(GameModeController, TheTemporaryPresetIsTheDriversOwnSetUpWhereNoPresetListHasIt)
{
    CInitPhaseMacroController startUp;
    // The main menu offers the player's presets; none of them is the temporary one.
    CMainMenuMacroController menu;
    GameModeMacroController mode;
    DefaultPlayerChoicesModule choices;
    ASSERT_TRUE(mode.RegisterModule(&choices));
    choices.SetCurrentSlot(0);
    struct Case {
        const char* preset;
        bool own;
    };
    for (const Case& c : {Case{"TempPreset", true}, Case{"NOT_A_PRESET", false}, Case{"TempPreset", true}}) {
        choices.GetCurrent().GetPreset(0)->Initialize(ZUN::CObjectId(c.preset), u"Preset");
        mode.GetGameStats().CaptureSetup();
        EXPECT_EQ(mode.GetGameStats().GetInfo().GameStats[0].HasCustomCarSettings, c.own) << c.preset;
    }
}

namespace {

// Hears which preload contexts the race lets go of.
class ReleaseRecorder : public IMenuResourcesPreload {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"ReleaseRecorder", &IMenuResourcesPreload::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    bool Preload(const ZUN::CObjectId&, bool) override { return true; }
    bool PreloadList(const ZUN::CGrowableArray<ZUN::CObjectId>&, bool) override { return true; }
    bool Unload(const ZUN::CObjectId& context) override
    {
        released.push_back(context);
        return true;
    }
    bool IsPreloading() const override { return false; }
    std::vector<ZUN::CObjectId> released;
};

} // namespace

TEST(GameModeController, TheFlowsPackageCarriesBackgroundsHudAndSwitchesToTheRace)
{
    CInitPhaseMacroController startUp;
    SingleStageMode mode;
    FlowStandIn modeFlow;
    modeFlow.SetParameter("IsLastStage", false);
    modeFlow.SetParameter("IsFirstStage", true);
    mode.SetFsmParams(&modeFlow);
    mode.overprint.m_iLapCount = 3;

    ZUN::Metadata::DataPackageClass package("InformationsPackage");
    mode.RegisterConfigBlocks(&package);
    ASSERT_EQ(package.GetMemberCount(), 3u);
    const char* names[] = {"BackGround3dConfig", "OverprintConfig", "FSMParams"};
    for (int i = 0; i < 3; ++i) {
        const ZUN::Metadata::Property& member = package.EnsureClass()->GetOwnProperties()[i];
        EXPECT_STREQ(member.szName, names[i]);
        EXPECT_TRUE(member.bPointer);
        EXPECT_EQ(size_t(member.iOffset), i * sizeof(void*));
    }
    EXPECT_EQ(package.FindMember("BackGround3dConfig")->psStruct, Background3dConfig::GetMetaClass());
    EXPECT_EQ(package.FindMember("FSMParams")->psStruct, FSMParameterList::GetMetaClass());

    // The race is set up with the player's car, and only the menu shown on the way back.
    DB::Roster roster;
    mode.SetupToRaceBackground(roster, ZUN::CObjectId("Nobody"), ZUN::CObjectId("Mexico_AB"));
    mode.GetBackgrounds().Clear(ZUN::CObjectId("FromRace"));
    mode.GetBackgrounds().AddResource(ZUN::CObjectId("FromRace"), ZUN::CObjectId("Menu2d"), ZUN::CObjectId("Menu2d"));
    mode.LoadConfigBlocks(&package);
    void* storage = package.GetStorage();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(package.FindMember("BackGround3dConfig")->GetElementAddress(storage, 0), &mode.GetBackgrounds());
    EXPECT_EQ(package.FindMember("OverprintConfig")->GetElementAddress(storage, 0), &mode.overprint);
    EXPECT_EQ(package.FindMember("FSMParams")->GetElementAddress(storage, 0), &modeFlow.list);

    // The race takes its copies while it is made, and gives the flow's switches to its own flow.
    FlowStandIn raceFlow;
    {
        RaceMacroController race(&package, 0);
        EXPECT_EQ(race.GetOverprintConfig().m_iLapCount, 3);
        const RaceMacroController::BackgroundSelection& shown = race.GetBackgroundSelection();
        EXPECT_TRUE(shown.game2dShown);
        EXPECT_FALSE(shown.menu2dShown) << "the \"Menu2d\" kind of \"ToRace\" has no resource";
        EXPECT_TRUE(shown.track.IsEqual(ZUN::CObjectId("Mexico_AB")));
        race.SetFsmParams(&raceFlow);
        bool value = true;
        ASSERT_TRUE(raceFlow.GetParameter("IsLastStage", value));
        EXPECT_FALSE(value);
        ASSERT_TRUE(raceFlow.GetParameter("IsFirstStage", value));
        EXPECT_TRUE(value);

        // Leaving it normally: the mode's return label, and the "FromRace" background read.
        race.ExitRace();
        EXPECT_EQ(mode.exits, std::vector<std::string>{"FromRace"});
        EXPECT_EQ(mode.GetReturnLabel().view(), "GoToNextPlayer");
        EXPECT_TRUE(race.GetBackgroundSelection().menu2dShown);
        EXPECT_FALSE(race.GetBackgroundSelection().game2dShown);
        ReleaseRecorder preload;
        ASSERT_TRUE(race.RegisterModule(&preload));
        race.ReleasePreloadContexts();
        EXPECT_EQ(preload.released, std::vector<ZUN::CObjectId>{ZUN::CObjectId("CONTEXT_RACE")})
            << "the menu shown keeps its contexts";
    }
    // Without a parameter handler the package carries no switches.
    mode.SetFsmParams(nullptr);
    mode.LoadConfigBlocks(&package);
    EXPECT_EQ(package.FindMember("FSMParams")->GetElementAddress(storage, 0), nullptr);
    RaceMacroController bare(&package, 0);
    EXPECT_EQ(bare.GetFlowParameters().Count(), 0u);
}

TEST(RaceController, TheWayTheRaceIsLeftChoosesTheDirectorsEventAndTheModesLabel)
{
    CGDController director;
    director.Init();
    struct Case {
        const char* name;
        void (*leave)(RaceMacroController&);
        const char* event;
        const char* returnLabel; // null: the mode is not told
    };
    const Case cases[] = {
        {"normal", [](RaceMacroController&) {}, "EXIT_LEAVE_RACE", "FromRace"},
        {"forced", [](RaceMacroController& r) { r.SetExitForced(); }, "FORCED_EXIT", "FromRace_Forced"},
        {"to main", [](RaceMacroController& r) { r.SetExitForcedToMain(); }, "FORCED_EXIT_TO_MAIN", "FromRace_ForcedToMain"},
        {"retired", [](RaceMacroController& r) { r.SetExitRetired(); }, "RETIRED_FROM_EVENT", "FromRace_RetiredFromEvent"},
        {"super rally", [](RaceMacroController& r) { r.SetExitSuperRallyRule(); }, "EXIT_LEAVE_RACE", "FromRace"},
        {"profile", [](RaceMacroController& r) { r.OnProfileChange(); }, "EXIT_PROFILE", nullptr},
        {"invite then error",
         [](RaceMacroController& r) {
             r.OnInviteRequest();
             r.SetExitError();
         },
         "EXIT_INVITE", nullptr},
        {"error", [](RaceMacroController& r) { r.SetExitError(); }, "EXIT_ERROR", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleStageMode mode;
        RaceMacroController race(nullptr, 0);
        race.StartRace();
        EXPECT_EQ(mode.raceStarts, 1);
        EXPECT_EQ(director.GetRaceMode(), 2);
        c.leave(race);
        FSMLabel out;
        EXPECT_TRUE(race.OnEvent(FSMLabel("EXIT_LEAVE_RACE"), out));
        EXPECT_EQ(out.view(), c.event);
        race.ExitRace();
        EXPECT_EQ(director.GetRaceMode(), 0);
        EXPECT_EQ(mode.exits, c.returnLabel ? std::vector<std::string>{c.returnLabel} : std::vector<std::string>{});
    }
}

TEST(RaceController, RetiringAsTheLastPlayerEndsTheEventInTheFlow)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, bool>> flow; // switches the flow has
        bool last;
    };
    const Case cases[] = {
        {"no switches", {}, true},
        {"last of all", {{"IsLastPlayer", true}, {"AreAllOthersRetired", true}}, true},
        {"others still driving", {{"IsLastPlayer", true}, {"AreAllOthersRetired", false}}, false},
        {"not the last", {{"IsLastPlayer", false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceMacroController race(nullptr, 0);
        FlowStandIn flow;
        for (const auto& [name, value] : c.flow) flow.SetParameter(name, value);
        race.SetLabelSink(&flow);
        race.SetFsmParams(&flow);
        FSMLabel out("untouched");
        EXPECT_FALSE(race.OnEvent(FSMLabel("END_RACE_RETIRED"), out));
        EXPECT_EQ(out.view(), "untouched");
        EXPECT_EQ(race.GetExitKind(), RaceMacroController::kExitRetired);
        EXPECT_EQ(flow.fired, std::vector<std::string>{"GoToRetiredFlow"});
        bool value = false;
        EXPECT_TRUE(flow.GetParameter("IsPlayerRetired", value) && value);
        EXPECT_EQ(flow.GetParameter("IsLastStage", value) && value, c.last);
        EXPECT_EQ(flow.GetParameter("AreAllRetired", value) && value, c.last);
    }
    RaceMacroController race(nullptr, 0);
    FlowStandIn flow;
    race.SetLabelSink(&flow);
    FSMLabel out;
    EXPECT_FALSE(race.OnEvent(FSMLabel("END_RACE_SUPER_RALLY_RULE"), out));
    EXPECT_EQ(race.GetExitKind(), RaceMacroController::kExitSuperRallyRule);
    EXPECT_EQ(flow.fired, std::vector<std::string>{"GoToSuperRallyRuleFlow"});
    // Without a sink the event is still kept inside the race.
    race.SetLabelSink(nullptr);
    EXPECT_FALSE(race.OnEvent(FSMLabel("END_RACE_SUPER_RALLY_RULE"), out));
}

// The sample's race flows with results to show on a retirement (the rally, championship,
// single stage, party single stage, super special stage, time attack and challenge ones, and
// the career's rally, championship, first event and tournament ones) tell the race of it
// instead of leaving it at once: the pause and wreck pages' answers lead out of the flow with
// the race's retirement events, and the jumps the race fires back on them lead to states the
// flow has.
TEST(RaceController, TheSampleRaceFlowsTellTheRaceOfARetirementAndNameItsWaysOn)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    struct Way {
        const char* state;
        const char* label;
        const char* event;
    };
    const Way ways[] = {
        {"Pause", "RETIRE_CONFIRMED", "END_RACE_RETIRED"},
        {"Wreck", "EXIT_RETIRE", "END_RACE_RETIRED"},
        {"Wreck", "EXIT_SUPER_RALLY_RULE", "END_RACE_SUPER_RALLY_RULE"},
    };
    // A stage run alone (or a cup's duel) has no rally to go on with: only the retirement.
    const struct {
        const char* flow;
        size_t ways;
    } flows[] = {{"Rally", 3},           {"RallyParty", 3},         {"Championship", 3},     {"ChampionshipParty", 3},
                 {"SingleStage", 2},     {"SingleStageParty", 2},   {"SuperSingleStage", 2}, {"TimeAttack", 2},
                 {"Challenge", 2},
                 {"CareerRally", 3},     {"CareerChampionship", 3}, {"CareerFirstEvent", 3}, {"CareerTournament", 2}};
    for (const auto& [name, count] : flows) {
        SCOPED_TRACE(name);
        FlowTest::FlowPtr machine(factory->CreateFSM(name, nullptr, nullptr));
        ASSERT_NE(machine, nullptr);
        for (size_t w = 0; w < count; ++w) {
            const Way& way = ways[w];
            SCOPED_TRACE(std::string(way.state) + " " + way.label);
            State* state = machine->FindState(way.state);
            ASSERT_NE(state, nullptr);
            std::string target;
            for (const State::Transition& t : state->GetTransitions())
                if (t.label.view() == way.label) target = std::string(t.target.view());
            EXPECT_EQ(target, way.event);
            bool leaves = false;
            for (const FSMLabel& exit : machine->GetExitTransitions()) leaves = leaves || exit.view() == way.event;
            EXPECT_TRUE(leaves) << "the flow passes " << way.event << " out to the race";
            // What the race fires back at the flow on that event.
            RaceMacroController race(nullptr, 0);
            FlowStandIn flow;
            race.SetLabelSink(&flow);
            race.SetFsmParams(&flow);
            FSMLabel out;
            EXPECT_FALSE(race.OnEvent(FSMLabel(way.event), out));
            ASSERT_EQ(flow.fired.size(), 1u);
            EXPECT_EQ(sampleflows::Unnamed(name, flow.fired), std::vector<std::string>{}) << "the flow names every jump";
        }
    }
}

// Every sample race flow of a rally's stage, the career's too, shows the rally's standings
// after the stage's results, whether the stage was finished or retired from: the finish,
// the retirement and the super-rally rule all reach the results page, whose confirm leads
// to the standings, and the standings' two answers lead on to states of the flow.
TEST(RaceController, TheSampleRallyFlowsShowTheRallysStandingsAfterEveryStagesResults)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    const auto targetOf = [](const State& state, std::string_view label) {
        for (const State::Transition& t : state.GetTransitions())
            if (t.label.view() == label && t.condition.view().empty()) return std::string(t.target.view());
        return std::string();
    };
    for (const char* name : {"Rally", "Championship", "CareerRally", "CareerChampionship"}) {
        SCOPED_TRACE(name);
        FlowTest::FlowPtr machine(factory->CreateFSM(name, nullptr, nullptr));
        ASSERT_NE(machine, nullptr);
        for (const char* jump : {"GoToRetiredFlow", "GoToSuperRallyRuleFlow"}) {
            const MenuFSM::GlobalLabel* label = machine->FindLabel(jump);
            ASSERT_NE(label, nullptr) << jump;
            EXPECT_EQ(label->target.view(), "Results") << jump;
        }
        const State* finish = machine->FindState("EndRace");
        ASSERT_NE(finish, nullptr);
        EXPECT_EQ(targetOf(*finish, "CONTINUE"), "Results") << "a stage finished without a win";
        const State* results = machine->FindState("Results");
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(targetOf(*results, "CONFIRM"), "RallyStandings");
        const State* standings = machine->FindState("RallyStandings");
        ASSERT_NE(standings, nullptr);
        for (const char* answer : {"RALLY_IN_PROGRESS", "RALLY_ENDED"}) {
            const std::string next = targetOf(*standings, answer);
            EXPECT_NE(machine->FindState(next), nullptr) << answer << " leads to '" << next << "'";
        }
    }
}

// A wrecked car's question in a rally offers the super-rally rule beside the retirement,
// with the rewind and without it; a stage run alone (or a cup's duel) has no rally to go on
// with, and its questions offer no such answer.
TEST(RaceController, TheSampleRallyFlowsWreckQuestionsOfferTheSuperRallyRule)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    const struct {
        const char* flow;
        bool rally;
    } flows[] = {{"Rally", true},           {"RallyParty", true},          {"Championship", true},
                 {"ChampionshipParty", true}, {"CareerRally", true},       {"CareerChampionship", true},
                 {"CareerFirstEvent", true}, {"SingleStage", false},       {"SingleStageParty", false},
                 {"SuperSingleStage", false}, {"TimeAttack", false},       {"Challenge", false},
                 {"CareerTournament", false}};
    const ZUN::CObjectId superRally("SUPER_RALLY");
    for (const auto& [name, rally] : flows) {
        SCOPED_TRACE(name);
        FlowTest::FlowPtr machine(factory->CreateFSM(name, nullptr, nullptr));
        ASSERT_NE(machine, nullptr);
        auto* wreck = dynamic_cast<LayeredViewState*>(machine->FindState("Wreck"));
        ASSERT_NE(wreck, nullptr);
        for (const char* question : {"DLG_WRECK", "DLG_WRECK_NO_REWIND"}) {
            SCOPED_TRACE(question);
            const DialogHelper::DialogTrigger* trigger =
                wreck->GetSettings().dialog.FindTrigger(ZUN::CObjectId(question));
            ASSERT_NE(trigger, nullptr);
            EXPECT_EQ(trigger->dialog, std::string(question) == "DLG_WRECK"
                                           ? (rally ? "DLG_WRECK_RALLY" : "DLG_WRECK")
                                           : (rally ? "DLG_WRECK_RALLY_NO_REWIND" : "DLG_WRECK_NO_REWIND"));
            std::string outcome;
            for (const auto& [response, answer] : trigger->answers)
                if (response.IsEqual(superRally)) outcome = answer.outcome;
            EXPECT_EQ(outcome, rally ? "CTRL_SUPER_RALLY_RETIRE" : "");
        }
    }
}

namespace {

// The state a label leads to from `state` as the flow takes it: the first entry for the label
// whose switch holds (a switch never set never holds, "!" negates); empty when none does.
std::string TargetWithSwitches(const State& state, std::string_view label, const IFSMParameterHandler& flow)
{
    for (const State::Transition& t : state.GetTransitions()) {
        if (t.label.view() != label) continue;
        if (!t.condition.empty()) {
            bool value = false;
            if (!flow.GetParameter(t.condition.view(), value) || value == t.negated) continue;
        }
        return std::string(t.target.view());
    }
    return {};
}

} // namespace

// In the sample championship flows, single-player, party and the career's, the rally's
// standings lead on to the championship's standings only once the rally has ended: after its
// last stage, or when the player retired from it (the race then marks the stage the last).
// A stage left under the super-rally rule ends that stage only: its "RALLY_ENDED" leaves the
// race for the rally's next stage without the championship's standings. In a party the
// rally ends with the last player's turn of its last stage, or when every player retired.
TEST(RaceController, TheSampleChampionshipFlowsShowTheChampionshipsStandingsOnlyOnceTheRallyHasEnded)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, bool>> mode; // the switches the mode set for the stage
        const char* wayOut;                              // what the race was told, or null
        const char* next;                                // where "RALLY_ENDED" leads
    };
    const Case single[] = {
        {"the last stage finished", {{"IsLastStage", true}}, nullptr, "ChampionshipStandings"},
        {"the last stage retired", {{"IsLastStage", true}}, "END_RACE_RETIRED", "ChampionshipStandings"},
        {"the last stage under the super-rally rule", {{"IsLastStage", true}}, "END_RACE_SUPER_RALLY_RULE",
         "ChampionshipStandings"},
        {"an earlier stage retired", {{"IsLastStage", false}}, "END_RACE_RETIRED", "ChampionshipStandings"},
        {"an earlier stage under the super-rally rule", {{"IsLastStage", false}}, "END_RACE_SUPER_RALLY_RULE",
         "LoadingOut"},
    };
    const Case party[] = {
        {"the last player's last stage finished",
         {{"IsLastStage", true}, {"IsLastPlayer", true}, {"AreAllOthersRetired", false}}, nullptr,
         "ChampionshipStandings"},
        {"another player's last stage finished",
         {{"IsLastStage", true}, {"IsLastPlayer", false}, {"AreAllOthersRetired", false}}, nullptr, "LoadingOut"},
        {"the last player under the super-rally rule on an earlier stage",
         {{"IsLastStage", false}, {"IsLastPlayer", true}, {"AreAllOthersRetired", false}}, "END_RACE_SUPER_RALLY_RULE",
         "LoadingOut"},
        {"the last player retired on an earlier stage, others still driving",
         {{"IsLastStage", false}, {"IsLastPlayer", true}, {"AreAllOthersRetired", false}}, "END_RACE_RETIRED",
         "LoadingOut"},
        {"the last player retired on an earlier stage after all others",
         {{"IsLastStage", false}, {"IsLastPlayer", true}, {"AreAllOthersRetired", true}}, "END_RACE_RETIRED",
         "ChampionshipStandings"},
    };
    const struct {
        const char* flow;
        const Case* cases;
        size_t count;
    } flows[] = {{"Championship", single, std::size(single)},
                 {"CareerChampionship", single, std::size(single)},
                 {"ChampionshipParty", party, std::size(party)}};
    for (const auto& [name, cases, count] : flows) {
        SCOPED_TRACE(name);
        FlowTest::FlowPtr machine(factory->CreateFSM(name, nullptr, nullptr));
        ASSERT_NE(machine, nullptr);
        const State* standings = machine->FindState("RallyStandings");
        ASSERT_NE(standings, nullptr);
        for (size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            FlowStandIn flow;
            for (const auto& [param, value] : c.mode) flow.SetParameter(param, value);
            RaceMacroController race(nullptr, 0);
            race.SetLabelSink(&flow);
            race.SetFsmParams(&flow);
            if (c.wayOut) {
                FSMLabel out;
                EXPECT_FALSE(race.OnEvent(FSMLabel(c.wayOut), out));
            }
            EXPECT_EQ(TargetWithSwitches(*standings, "RALLY_ENDED", flow), c.next);
            EXPECT_EQ(TargetWithSwitches(*standings, "RALLY_IN_PROGRESS", flow), "LoadingOut");
        }
    }
}

// The rally flows' wreck questions name the super-rally rule's penalty: both questions get
// the page's whole minutes ("SRRPenalty", 5 for the sample's 300 s) from its published
// controller when the page opens them, the one with the rewind as the one without.
TEST(RaceController, TheSampleRallyFlowsWreckQuestionsAreToldTheSuperRallyPenalty)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    const std::string root = ZUN::GetInstallRoot();
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES "/"));
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/");
    GetXmlManager()->SetOptions(options);
    ASSERT_NE(db, nullptr);
    for (const char* name :
         {"Rally", "RallyParty", "Championship", "ChampionshipParty", "CareerRally", "CareerChampionship", "CareerFirstEvent"}) {
        SCOPED_TRACE(name);
        FlowTest::FlowPtr machine(factory->CreateFSM(name, nullptr, nullptr));
        ASSERT_NE(machine, nullptr);
        auto* wreck = dynamic_cast<LayeredViewState*>(machine->FindState("Wreck"));
        ASSERT_NE(wreck, nullptr);
        DialogHelper& helper = wreck->GetSettings().dialog;
        ScriptedMessageDispatcher dispatcher;
        helper.SetDispatcher(&dispatcher);
        ZUN::CXR_MetadataRegistryContext registry;
        RaceMacroController race(nullptr, 0);
        WreckDialogController page(nullptr, &registry, nullptr, &race);
        EXPECT_STREQ(page.GetPenaltyText().c_str(), "5");
        page.SetDialogHelper(&helper);
        page.OnActivate();
        helper.Close();
        ASSERT_TRUE(helper.OpenTrigger(ZUN::CObjectId("DLG_WRECK"), &page, &registry, nullptr));
        helper.Close();
        ASSERT_EQ(dispatcher.GetRequests().size(), 2u);
        for (const ScriptedMessageDispatcher::Request& request : dispatcher.GetRequests()) {
            std::string penalty = "(none)";
            for (const auto& [param, value] : request.params)
                if (param == "SRRPenalty") penalty = value.GetString().c_str();
            EXPECT_EQ(penalty, "5") << "question " << request.dialog.Get64();
        }
        page.SetDialogHelper(nullptr);
        helper.SetDispatcher(nullptr);
    }
    DB::DestroyDatabase();
    ZUN::SetInstallRoot(root.c_str());
}

// The pause page's photo item ("PHOTO_MODE") leads, in every sample race flow that shows it,
// to photo mode over the still paused race: the photo-mode page with the frames page and the
// saved-photo panel over it, the preset and photo questions, and its way back to the pause
// page (the pause page closed on the way in). Where the flow has the replay page its photo
// choice opens the same pages over the paused replay and goes back to the replay. The online
// race's pause page has no photo item, and its pause leads to no photo mode.
TEST(RaceController, TheSampleRaceFlowsPauseAndReplayOpenPhotoModeAndComeBack)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    const auto targetOf = [](const State& state, std::string_view label) {
        for (const State::Transition& t : state.GetTransitions())
            if (t.label.view() == label && t.condition.view().empty()) return std::string(t.target.view());
        return std::string();
    };
    const auto closesOn = [](LayeredViewState& state, const char* label) {
        for (const ZUN::CObjectId& exit : state.GetExitTransitions())
            if (exit.IsEqual(ZUN::CObjectId(label))) return true;
        return false;
    };
    const struct {
        int32_t position;
        const char* page;
        const char* controller;
        bool focused;
    } pages[] = {{0, "PhotoMode", "OrbitController", true},
                 {1, "PhotoFrames", "PhotoModeFramesController", false},
                 {2, "ManagePhoto", "ManagePhotoController", false}};
    const struct {
        const char* trigger;
        const char* dialog;
        std::vector<std::pair<const char*, const char*>> answers;
    } questions[] = {
        {"GOTO_SAVE_PRESET",
         "DLG_PHOTO_SAVE_PRESET",
         {{"SLOT_1", "SELECT_SLOT_1"}, {"SLOT_2", "SELECT_SLOT_2"}, {"SLOT_3", "SELECT_SLOT_3"}}},
        {"GOTO_SAVE_PRESET_OVERWRITE",
         "DLG_PHOTO_SAVE_PRESET_OVERWRITE",
         {{"YES", "SELECT_SLOT_OVERWRITE_YES"}, {"NO", "SELECT_SLOT_OVERWRITE_NO"}}},
        {"DELETE_PHOTO", "DLG_PHOTO_DELETE", {{"YES", "DELETE_PHOTO_YES"}}},
        {"SAVE_DIS", "DLG_PHOTO_SAVE_DISABLED", {}},
    };
    // The photo-mode state a state's "PHOTO_MODE" leads to shows the photo pages and asks the
    // photo questions, and its "BACK" returns to where it came from.
    const auto checkPhotoMode = [&](MenuFSM& machine, const char* from, const char* photo, const char* stateType) {
        SCOPED_TRACE(std::string(from) + " to " + photo);
        auto* origin = dynamic_cast<LayeredViewState*>(machine.FindState(from));
        ASSERT_NE(origin, nullptr);
        EXPECT_EQ(targetOf(*origin, "PHOTO_MODE"), photo);
        EXPECT_TRUE(closesOn(*origin, "PHOTO_MODE")) << "the page closes on the way into photo mode";
        auto* state = dynamic_cast<LayeredViewState*>(machine.FindState(photo));
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->GetTypeDescriptor()->GetId().IsEqual(ZUN::CObjectId(stateType)));
        EXPECT_EQ(state->GetRequests().size(), std::size(pages));
        for (const auto& page : pages) {
            const Layers::LayerRequest* request = state->FindRequest(page.position);
            ASSERT_NE(request, nullptr) << page.page;
            EXPECT_STREQ(request->view.c_str(), page.page);
            EXPECT_STREQ(request->controller.c_str(), page.controller);
            EXPECT_EQ(request->focused, page.focused) << page.page;
        }
        for (const auto& question : questions) {
            const DialogHelper::DialogTrigger* trigger =
                state->GetSettings().dialog.FindTrigger(ZUN::CObjectId(question.trigger));
            ASSERT_NE(trigger, nullptr) << question.trigger;
            EXPECT_EQ(trigger->dialog, question.dialog);
            ASSERT_EQ(trigger->answers.size(), question.answers.size()) << question.trigger;
            for (const auto& [response, outcome] : question.answers) {
                std::string found;
                for (const auto& [id, answer] : trigger->answers)
                    if (id.IsEqual(ZUN::CObjectId(response))) found = answer.outcome;
                EXPECT_EQ(found, outcome) << question.trigger << "." << response;
            }
        }
        EXPECT_EQ(targetOf(*state, "BACK"), from);
        EXPECT_TRUE(closesOn(*state, "BACK"));
    };
    for (const char* name : {"SingleStage", "SingleStageParty", "SuperSingleStage", "TimeAttack", "Rally",
                             "RallyParty", "Championship", "ChampionshipParty", "CareerRally",
                             "CareerChampionship", "CareerFirstEvent", "CareerTournament", "Challenge"}) {
        SCOPED_TRACE(name);
        FlowTest::FlowPtr machine(factory->CreateFSM(name, nullptr, nullptr));
        ASSERT_NE(machine, nullptr);
        checkPhotoMode(*machine, "Pause", "PhotoMode", "PauseRaceGameState");
        ASSERT_NE(machine->FindState("Replay"), nullptr);
        checkPhotoMode(*machine, "Replay", "ReplayPhotoMode", "LayeredViewState");
    }
    FlowTest::FlowPtr online(factory->CreateFSM("OnlineRace", nullptr, nullptr));
    ASSERT_NE(online, nullptr);
    const State* pause = online->FindState("Pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(targetOf(*pause, "PHOTO_MODE"), "");
    EXPECT_EQ(online->FindState("PhotoMode"), nullptr);
}

TEST(RaceController, TheBackgroundEntryIsReadInKindOrder)
{
    GameModeMacroController mode;
    ZUN::Metadata::DataPackageClass package("InformationsPackage");
    mode.RegisterConfigBlocks(&package);
    Background3dConfig& config = mode.GetBackgrounds();
    const ZUN::CObjectId toRace("ToRace");
    // Only the menu: only menu-2D shown.
    config.AddResource(toRace, ZUN::CObjectId("Menu2d"), ZUN::CObjectId("Menu2d"));
    mode.LoadConfigBlocks(&package);
    RaceMacroController race(&package, 0);
    EXPECT_TRUE(race.GetBackgroundSelection().menu2dShown);
    EXPECT_FALSE(race.GetBackgroundSelection().game2dShown);
    EXPECT_TRUE(race.GetBackgroundSelection().driver.IsEqual(ZUN::CObjectId()));
    // Reading sorts the entry's resources by kind.
    config.Clear(toRace);
    for (const char* kind : {"Vehicle", "Game2d", "Driver", "Track", "Menu2d"})
        config.AddResource(toRace, ZUN::CObjectId(kind), ZUN::CObjectId(std::string("my") + kind));
    race.ReadBackground3dConfig(&package, toRace);
    const auto& list = config.Find(toRace)->ResourcesList;
    for (size_t i = 1; i < list.Count(); ++i) EXPECT_FALSE(list[i].Type.IsLess(list[i - 1].Type)) << i;
    EXPECT_TRUE(race.GetBackgroundSelection().vehicle.IsEqual(ZUN::CObjectId("myVehicle")));
    EXPECT_TRUE(race.GetBackgroundSelection().driver.IsEqual(ZUN::CObjectId("myDriver")));
    EXPECT_TRUE(race.GetBackgroundSelection().track.IsEqual(ZUN::CObjectId("myTrack")));
    EXPECT_TRUE(race.GetBackgroundSelection().menu2dShown && race.GetBackgroundSelection().game2dShown);
    // A package without the member clears the selection.
    ZUN::Metadata::DataPackageClass empty("InformationsPackage");
    race.ReadBackground3dConfig(&empty, toRace);
    EXPECT_FALSE(race.GetBackgroundSelection().menu2dShown);
    EXPECT_TRUE(race.GetBackgroundSelection().vehicle.IsEqual(ZUN::CObjectId()));
}

TEST(FlowParameters, NamesAreKeptSortedAndCut)
{
    FSMParameterList list;
    for (const char* name : {"IsLastStage", "AreAllRetired", "IsFirstStage", "AreAllRetired"}) list.Set(name, true);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_STREQ(list.At(0).Name, "AreAllRetired");
    EXPECT_STREQ(list.At(1).Name, "IsFirstStage");
    EXPECT_STREQ(list.At(2).Name, "IsLastStage");
    list.Set("IsFirstStage", false);
    bool value = true;
    ASSERT_TRUE(list.Get("IsFirstStage", value));
    EXPECT_FALSE(value);
    EXPECT_FALSE(list.Get("isfirststage", value));
    const std::string longName(100, 'x');
    ASSERT_TRUE(list.Set(longName, true));
    EXPECT_EQ(std::string(list.At(3).Name), std::string(63, 'x'));
    EXPECT_TRUE(list.Get(longName, value));
}

} // namespace

namespace {

struct StillRace : CAbsRace {
    void StepVehicle(int) override {}
};

// What the mode's race-behaviour listeners hear, in order.
struct HeardRaceLife : IGameModeRaceBehaviourListener {
    void OnRacePrepared(CRace*, GameData::EventContainer*, GameData::RaceEvent* built) override
    {
        heard.push_back("prepared");
        raceEvent = built;
    }
    void OnRaceLeft() override { heard.push_back("left"); }
    void OnRaceInterrupted() override { heard.push_back("interrupted"); }
    void OnRaceStarted() override { heard.push_back("started"); }
    void OnRaceEnded() override { heard.push_back("ended"); }
    std::vector<std::string> heard;
    GameData::RaceEvent* raceEvent = nullptr;
};

} // namespace

// The race attached: the mode's listeners hear of it with the race event the mode handed
// over, whose results are the race's own (the ghosts enter their runs there).
TEST(RaceController, AnAttachedRaceReachesTheModeWithTheRaceEventItWasBuiltFrom)
{
    CurrentRace = nullptr;
    RaceController* raceController = RaceController::CreateIfMissing();
    GameData::RaceEvent built;
    {
        SingleStageMode mode;
        GameModeRaceBehaviourContainerModule behaviour;
        HeardRaceLife listener;
        behaviour.AddListener(&listener);
        ASSERT_TRUE(mode.RegisterModule(&behaviour));
        mode.HandOverRace(&built);
        CurrentRace = MemNew<StillRace>();
        RaceMacroController race(nullptr, 0);
        EXPECT_EQ(race.GetRaceEvent(), &built);
        race.AttachRace();
        EXPECT_EQ(listener.heard, std::vector<std::string>{"prepared"});
        EXPECT_EQ(listener.raceEvent, &built);
    }
    EXPECT_EQ(CurrentRace.Get(), nullptr) << "the attached race went with its controller";
    MemDeleteObject(raceController);
}

// The race built next is the handed-over event's: the program's race settings start from
// the defaults and the event fills them; without an event they stay the defaults.
TEST(RaceController, TheProgramsRaceSettingsAreTheHandedOverEventsFromTheDefaultsUp)
{
    CurrentRace = nullptr;
    CAbsRaceSettings& program = GetProgramRaceSettings();
    program.AddParticipant(); // what an earlier race left
    program.NumLaps = 9;

    CAbsRaceSettings eventSettings;
    eventSettings.Track = ZUN::CObjectId("TRACK_TEST_UP");
    eventSettings.RaceType = ERaceType(18);
    GameData::RaceEvent built;
    built.m_pRaceSettings = &eventSettings;
    const uint8_t flags[] = {GameData::RaceEvent::kFlagDriving, GameData::RaceEvent::kFlagIdle,
                             GameData::RaceEvent::kFlagDriving | 2};
    for (int i = 0; i < 3; ++i) {
        auto* car = MemNew<CVehicleCfg>();
        car->Flags = flags[i];
        car->SetParticipantId(ParticipantId::ConstructFromGuid(0x7000 + uint64_t(i)));
        built.vehicles.PushBack({car->ParticipantHash, car});
    }
    {
        SingleStageMode mode;
        mode.HandOverRace(&built);
        RaceMacroController race(nullptr, 0);
        EXPECT_EQ(program.Track, eventSettings.Track);
        EXPECT_EQ(program.RaceType, ERaceType(18));
        EXPECT_EQ(program.NumLaps, 0) << "from the defaults up";
        EXPECT_EQ(program.NumVehicles, 2);
        ASSERT_EQ(program.Partecipant.Count(), 2u) << "the idle car is not raced";
        EXPECT_EQ(program.Partecipant[0]->ParticipantHash, ParticipantId::ConstructFromGuid(0x7000));
        EXPECT_EQ(program.Partecipant[1]->ParticipantHash, ParticipantId::ConstructFromGuid(0x7002));
        mode.HandOverRace(nullptr);
    }
    {
        RaceMacroController race(nullptr, 0);
        EXPECT_EQ(race.GetRaceEvent(), nullptr);
        EXPECT_EQ(program.Partecipant.Count(), 0u);
        EXPECT_EQ(program.NumVehicles, 0);
        EXPECT_EQ(program.Track, ZUN::CObjectId());
    }
}

TEST(RaceController, TheRunningRacesEndReachesTheModesListenersOutsideItsReplayOnly)
{
    CGDController director;
    director.Init();
    StillRace running, other;
    CurrentRace = &running; // a race made clears the current one: both are made first
    struct Case {
        const char* name;
        bool replayShown;
        bool fromAnotherRace;
        int32_t code;
        bool heard;
    };
    const Case cases[] = {
        {"race end", false, false, RaceEvent_RaceEnded, true},
        {"race end during the replay", true, false, RaceEvent_RaceEnded, false},
        {"another race's end", false, true, RaceEvent_RaceEnded, false},
        {"an unknown code", false, false, 12345, false},
        {"a code it does not act on", false, false, RaceEvent_VehicleFinished, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleStageMode mode;
        GameModeRaceBehaviourContainerModule behaviour;
        HeardRaceLife listener;
        behaviour.AddListener(&listener);
        ASSERT_TRUE(mode.RegisterModule(&behaviour));
        const size_t observersBefore = running.GetObserverCount();
        {
            RaceMacroController race(nullptr, 0);
            race.StartRace();
            race.AttachToRace(); // observed once
            EXPECT_EQ(race.GetObservedRace(), &running);
            EXPECT_EQ(running.GetObserverCount(), observersBefore + 1);
            race.SetReplayShown(c.replayShown);
            (c.fromAnotherRace ? race.OnRaceEvent(&other, c.code, 0) : running.Notify(c.code, 0));
            const std::vector<std::string> started{"started"}, ended{"started", "ended"};
            EXPECT_EQ(listener.heard, c.heard ? ended : started);
            // Left: the race's notifications no longer reach the controller.
            race.SetReplayShown(false);
            race.ExitRace();
            EXPECT_EQ(running.GetObserverCount(), observersBefore);
            EXPECT_EQ(race.GetObservedRace(), nullptr);
            running.Notify(RaceEvent_RaceEnded, 0);
            EXPECT_EQ(listener.heard.back(), "left");
            EXPECT_EQ(mode.exits, std::vector<std::string>{"FromRace"});
        }
        EXPECT_EQ(running.GetObserverCount(), observersBefore);
    }
    CurrentRace = nullptr;
}

namespace {

struct SettledRace : CAbsRace {
    void StepVehicle(int) override {}
    void UseSettings(CAbsRaceSettings* settings) { m_pSettings = settings; }
};

// What the mode's race-event module hears, in order.
struct HeardRaceEvents : IRaceEventModule {
    static constexpr ZUN::TypeDescriptor kOwn{"HeardRaceEvents", &IRaceEventModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void OnRaceEnded() override { heard.push_back("ended"); }
    void OnRaceEventUnused() override { heard.push_back("unused"); }
    void OnResultsComplete() override { heard.push_back("classified"); }
    void OnFirstFinishTimer() override { heard.push_back("first finish"); }
    void OnRaceUpdate() override { heard.push_back("update"); }
    std::vector<std::string> heard;
};

} // namespace

TEST(RaceController, TheModesRaceEventModuleHearsTheEndTheCountDownTheClassificationAndAnOnlineRacesSplits)
{
    CGDController director;
    director.Init();
    struct Case {
        const char* name;
        bool online;
        std::vector<int32_t> codes;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"offline", false,
         {RaceEvent_LapCompleted, RaceEvent_PartialTime, RaceEvent_OnlineFirstFinishTimer, RaceEvent_RaceEnded,
          RaceEvent_RaceEnded3},
         {"first finish", "ended", "classified"}},
        {"online", true,
         {RaceEvent_LapCompleted, RaceEvent_PartialTime, RaceEvent_VehicleFinished, RaceEvent_OnlineFirstFinishTimer,
          RaceEvent_RaceEnded, RaceEvent_RaceEnded3},
         {"update", "update", "first finish", "ended", "classified"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAbsRaceSettings settings;
        settings.RaceType = ERaceType(c.online ? CAbsRaceSettings::kRaceTypeOnline : 0);
        SettledRace running;
        running.UseSettings(&settings);
        CurrentRace = &running;
        SingleStageMode mode;
        HeardRaceEvents events;
        ASSERT_TRUE(mode.RegisterModule(&events));
        {
            RaceMacroController race(nullptr, 0);
            race.StartRace();
            race.AttachToRace();
            for (int32_t code : c.codes) running.Notify(code, 0);
            EXPECT_EQ(events.heard, c.heard);
            race.ExitRace();
        }
        running.UseSettings(nullptr);
        CurrentRace = nullptr;
    }
}

namespace {

// A race behaviour that notes what the event's own car of each notified participant holds
// when the race's notification reaches it, then behaves as the default (which stores a car's
// results at its split times).
struct NotedBehaviour : GameData::DefaultRaceEventBehaviour {
    void OnVehicleFinished(GameData::RaceEvent& race, CVehicleCfg& vehicle, int32_t lap) override
    {
        Note(race, vehicle.ParticipantHash);
        DefaultRaceEventBehaviour::OnVehicleFinished(race, vehicle, lap);
    }
    void OnPartialTime(GameData::RaceEvent& race, CVehicleCfg& vehicle, int32_t sector) override
    {
        Note(race, vehicle.ParticipantHash);
        DefaultRaceEventBehaviour::OnPartialTime(race, vehicle, sector);
    }
    void Note(const GameData::RaceEvent& race, const ParticipantId& participant)
    {
        const CVehicleCfg* own = race.FindVehicle(participant);
        noted.push_back(own ? own->Results.fRaceTime : -1.0f);
    }
    std::vector<float> noted;
};

const GameData::SingleStageItemResults* StageItem(const GameData::EventResult& results, const ParticipantId& p)
{
    return static_cast<const GameData::SingleStageItemResults*>(results.FindResult(p));
}

} // namespace

// The race runs on copies of the event's cars and ghosts: what it writes there (a finish, a
// retirement, a remote player's result in his ghost) is what the event stores, at the race
// end, on a remote player's result and as the split times come.
TEST(RaceController, TheEventStoresTheResultsTheRaceWroteIntoItsOwnCopiesOfTheCars)
{
    CGDController director;
    director.Init();
    const ParticipantId driving = ParticipantId::ConstructFromGuid(0x7100);
    const ParticipantId remote = ParticipantId::ConstructFromGuid(0x7101);
    const ZUN::CObjectId pilot("PILOT_RESULTS_A"), remotePilot("PILOT_RESULTS_B");
    struct Case {
        const char* name;
        bool online;
        int32_t code;
        bool splitOnly; // only the car's split time is in yet
    };
    const Case cases[] = {
        {"the race end", false, RaceEvent_RaceEnded, false},
        {"a remote player's result stored", true, RaceEvent_OnlineResultStored, false},
        {"a split time", false, RaceEvent_PartialTime, true},
        {"a finish", false, RaceEvent_VehicleFinished, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAbsRaceSettings eventSettings;
        eventSettings.RaceType = ERaceType(c.online ? CAbsRaceSettings::kRaceTypeOnline : 0);
        GameData::RaceResult results;
        ASSERT_TRUE(results.CreateSingleStageItems(2));
        GameData::RaceEvent built;
        built.m_pRaceSettings = &eventSettings;
        built.m_pResults = &results;
        NotedBehaviour behaviour;
        built.m_pFirstBehaviour = &behaviour;
        // The driving player's car and a ghost of his earlier run (200 s); the remote player
        // races as his ghost only.
        struct Entry {
            ParticipantId participant;
            ZUN::CObjectId pilot;
            uint8_t flags;
            bool ghost;
        };
        const Entry entries[] = {
            {driving, pilot, GameData::RaceEvent::kFlagDriving, false},
            {driving, pilot, GameData::RaceEvent::kFlagGhost, true},
            {remote, remotePilot, GameData::RaceEvent::kFlagGhost, true},
        };
        for (const Entry& e : entries) {
            auto* car = MemNew<CVehicleCfg>();
            car->Flags = e.flags;
            car->Pilot = e.pilot;
            car->SetParticipantId(e.participant);
            car->Results.fRaceTime = e.ghost ? 200.0f : 0.0f;
            car->Results.bFinish = e.ghost;
            (e.ghost ? built.ghosts : built.vehicles).PushBack({e.participant, car});
        }
        for (const auto& [p, who] : {std::pair{driving, pilot}, std::pair{remote, remotePilot}}) {
            built.AddDriver(p, who);
            ASSERT_TRUE(results.AddResult(p, who));
        }
        SingleStageMode mode;
        mode.HandOverRace(&built);
        {
            RaceMacroController race(nullptr, 0);
            // The race's own settings, copied from the program's as the construction does.
            CAbsRaceSettings raced;
            ASSERT_TRUE(raced.CopyFrom(GetProgramRaceSettings()));
            ASSERT_EQ(raced.Partecipant.Count(), 3u);
            CAbsVehicleResults& carRun = raced.Partecipant[0]->Results;
            CAbsVehicleResults& remoteRun = raced.Partecipant[2]->Results;
            carRun.fPartialRaceTime[0] = carRun.fRaceTime = c.splitOnly ? 41.0f : 123.5f;
            carRun.bFinish = !c.splitOnly;
            // The remote player's result, as the online race manager writes it into his ghost.
            remoteRun.fRaceTime = 0.0f;
            remoteRun.bFinish = false;
            remoteRun.bOut = true;
            SettledRace running;
            running.UseSettings(&raced);
            CurrentRace = &running;
            race.StartRace();
            race.AttachToRace();
            VData carSlot;
            carSlot.index = 0;
            RacePartialEvent split{&carSlot, 0};
            running.Notify(c.code, c.code == RaceEvent_PartialTime ? uintptr_t(&split)
                                   : c.code == RaceEvent_VehicleFinished ? uintptr_t(&carSlot) : 0);

            const CVehicleCfg* ownCar = built.vehicles[0].Config;
            EXPECT_FLOAT_EQ(ownCar->Results.fRaceTime, carRun.fRaceTime) << "the event's car holds the race's result";
            EXPECT_FLOAT_EQ(built.ghosts[0].Config->Results.fRaceTime, 200.0f) << "his ghost of the earlier run stays";
            const GameData::SingleStageItemResults* stored = StageItem(results, driving);
            ASSERT_NE(stored, nullptr);
            if (c.code == RaceEvent_PartialTime || c.code == RaceEvent_VehicleFinished) {
                EXPECT_EQ(behaviour.noted, std::vector<float>{carRun.fRaceTime}) << "the behaviours hear it with it";
            }
            if (c.splitOnly) {
                EXPECT_FLOAT_EQ(ownCar->Results.fPartialRaceTime[0], 41.0f);
            } else if (c.code != RaceEvent_VehicleFinished) {
                EXPECT_FLOAT_EQ(stored->GetLapResults().GetTotalLapTime(), 123.5f);
                EXPECT_FALSE(stored->IsRetired());
                const GameData::SingleStageItemResults* remoteStored = StageItem(results, remote);
                ASSERT_NE(remoteStored, nullptr);
                EXPECT_TRUE(remoteStored->IsRetired()) << "the remote player's retirement, not his ghost's old finish";
                EXPECT_TRUE(built.ghosts[1].Config->Results.bOut);
            }
            race.ExitRace();
            running.UseSettings(nullptr);
            CurrentRace = nullptr;
        }
        mode.HandOverRace(nullptr);
        built.m_pFirstBehaviour = nullptr;
    }
}

TEST(RaceController, OneTableGivesEachExitKindItsEventAndReturnLabel)
{
    struct Case {
        int32_t kind;
        const char* event;
        const char* label;
    } cases[] = {
        {RaceMacroController::kExitNormal, "EXIT_LEAVE_RACE", "FromRace"},
        {RaceMacroController::kExitSuperRallyRule, "EXIT_LEAVE_RACE", "FromRace"},
        {RaceMacroController::kExitRetired, "RETIRED_FROM_EVENT", "FromRace_RetiredFromEvent"},
        {RaceMacroController::kExitProfileChange, "EXIT_PROFILE", nullptr},
        {RaceMacroController::kExitInvite, "EXIT_INVITE", nullptr},
        {RaceMacroController::kExitError, "EXIT_ERROR", nullptr},
        {99, "EXIT_LEAVE_RACE", "FromRace"}, // unknown: a normal exit
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(RaceMacroController::ExitEventOf(c.kind), c.event) << c.kind;
        EXPECT_STREQ(RaceMacroController::ReturnLabelOf(c.kind), c.label) << c.kind;
    }
}

// Leaving a stage under the super-rally rule ends the player's car as a wreck that finished,
// which the stage books as wrecked, not retired (his rally goes on); the other cars are left
// as they are, and without a race only the exit kind is kept.
TEST(RaceController, TheSuperRallyRuleEndsThePlayersCarAsAFinishedWreck)
{
    CAbsRaceSettings settings;
    const uint8_t flags[] = {0, CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote, CVehicleCfg::kFlagHuman};
    for (uint8_t f : flags) {
        CVehicleCfg* car = settings.AddParticipant();
        ASSERT_NE(car, nullptr);
        car->Flags = f;
        car->Results.fRaceTime = 42.0f;
        car->Results.bFinish = false;
        car->Results.bWreck = false;
    }
    settings.NumVehicles = 3;
    SettledRace running;
    running.UseSettings(&settings);
    CurrentRace = &running;
    {
        RaceMacroController race(nullptr, 0);
        race.SetExitSuperRallyRule();
        EXPECT_EQ(race.GetExitKind(), RaceMacroController::kExitSuperRallyRule);
    }
    const CAbsVehicleResults& player = settings.Partecipant[2]->Results;
    EXPECT_TRUE(player.bFinish);
    EXPECT_TRUE(player.bWreck);
    for (size_t other : {0u, 1u}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(settings.Partecipant[other]->Results.bFinish);
        EXPECT_FALSE(settings.Partecipant[other]->Results.bWreck);
    }
    GameData::SingleStageItemResults stage;
    stage.SetFromVehicleResults(ParticipantId(ZUN::CObjectId("PLAYER")), ZUN::CObjectId("PILOT"), player);
    EXPECT_TRUE(stage.IsWrecked());
    EXPECT_FALSE(stage.IsRetired());
    running.UseSettings(nullptr);
    CurrentRace = nullptr;

    RaceMacroController alone(nullptr, 0);
    alone.SetExitSuperRallyRule();
    EXPECT_EQ(alone.GetExitKind(), RaceMacroController::kExitSuperRallyRule);
}

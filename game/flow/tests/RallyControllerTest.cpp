// The rally modes' controllers on the sample game: the step after the save headers, the
// race kind of a lone player or a party, the step after each stage and at the rally's end,
// the achievements reported and the record they read.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMParameterList.h"
#include "game/flow/modes/RallyPartyMacroController.h"
#include "game/flow/modes/SinglePlayerRallyMacroController.h"
#include "game/flow/modules/StartupModules.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "libs/gamelib/VehicleCfg.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "libs/db/Roster.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/tests/SaveFolder.h"
#include "platform/engine/FilePaths.h"

#include <fstream>

using namespace containerstest;
using modetest::ModeFlow;
using modetest::SampleModeGame;
using modetest::Steps;

namespace {

// The second track of the test rallies. Choose gives it to the odd stage indices, so neighbouring
// stages differ in track and a ghost of one stage does not fit the next.
const ZUN::CObjectId kRallyDown("TRACK_TEST_DOWN");

// Fixture for both rally modes. A test calls Choose, then Start, and then repeats one turn:
// EXIT_TO_RACE, DriveStage, OnRaceExit with the race's exit label, and OnLabel("FromRace"). No
// race is really run; DriveStage writes the results a race would have left, and the mode decides
// its next step from them and from the exit label.
class RallyGame : public SampleModeGame {
protected:
    void SetUp() override
    {
        // The rally key is written after the base set-up, so nothing the base does to the choice
        // can overwrite it.
        SampleModeGame::SetUp();
        choice.m_oRallyKey = ZUN::CObjectId("RALLY_SAMPLE");
    }
    // The mode as its menus leave it: `players` players on a rally of `stages` stages.
    void Choose(BaseRallyMacroController& mode, ModeFlow& flow, int32_t players, int32_t stages)
    {
        SetPlayers(players);
        GameData::BaseRallyConfig& config = mode.GetConfig();
        GiveChoices(config);
        // Stages are added to what the configuration holds, so the list is emptied first;
        // otherwise the rally could have more than `stages` stages and the tests' last stage would
        // not be the last.
        config.GetRallyConfig().ClearStages();
        // With `stages` 3 the tracks are kPointToPoint, kRallyDown, kPointToPoint.
        for (int32_t s = 0; s < stages; ++s) config.GetRallyConfig().AddStage(s % 2 ? kRallyDown : kPointToPoint);
        Connect(mode, flow);
    }
    // Every driver of the stage gets a time: the players 100 s plus their number, the
    // computer drivers 90 s plus theirs, or the players ahead with `playersWin`; a player
    // in `retired` gets none.
    static void DriveStage(BaseRallyMacroController& mode, int32_t players, bool playersWin,
                           std::initializer_list<int32_t> retired = {})
    {
        // The search asks for the stage container's own type, which is what makes the static_cast
        // valid. A null result stays null through the cast and is caught by the assertion, which
        // leaves this helper but not the calling test. The tests call the helper once EXIT_TO_RACE
        // has been answered, so that the stage to fill is the one being raced.
        auto* stage = static_cast<GameData::BaseStageContainer*>(
            mode.GetConfig().GetRootContainer()->FindInChain(GameData::kBaseStageContainerType));
        ASSERT_NE(stage, nullptr);
        std::array<float, 4> times{};
        for (int32_t i = 0; i < 4; ++i) {
            bool out = false;
            for (int32_t p : retired) out = out || p == i;
            // The comparison picks the faster side: with one player and `playersWin` false the
            // times are 100, 81, 82 and 83; with it true they are 80, 101, 102 and 103. A retired
            // driver gets 0, which stands for no time. All four times are passed on each call, so
            // in a party the whole field has its times from the first player's turn on.
            times[size_t(i)] = out ? 0.0f : ((i < players) == playersWin ? 80.0f : 100.0f) + float(i);
        }
        SetStageTimes(*stage->GetResults(), players, times);
    }
    // One turn: into the race, driven, left with `exit`; the step stored for the way back.
    static std::string Turn(BaseRallyMacroController& mode, ModeFlow& flow, int32_t players, const char* exit,
                            bool playersWin = false, std::initializer_list<int32_t> retired = {})
    {
        FSMLabel out;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // helper returns a string.
        EXPECT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        // The race gets the configuration's own event object, not a copy, so the pointers are
        // compared.
        EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), mode.GetConfig().GetRaceEvent());
        DriveStage(mode, players, playersWin, retired);
        mode.OnRaceExit(FSMLabel(exit));
        // The step is read between the two calls: OnRaceExit chooses and stores it, and
        // OnLabel("FromRace") fires it. The way back carries the same label whatever `exit` was,
        // so the kind of exit matters in OnRaceExit alone.
        std::string step(mode.GetReturnLabel().view());
        mode.OnLabel(FSMLabel("FromRace"));
        EXPECT_EQ(flow.fired.back(), step) << "the stored step is fired on the way back";
        return step;
    }
    static void Start(BaseRallyMacroController& mode, ModeFlow& flow)
    {
        FSMLabel out;
        // OnEvent answers in two ways in these tests. START_GAME and HEADERS_LOADED return false
        // and the mode fires a step of its own into the flow; EXIT_TO_RACE returns true and `out`
        // holds the label to follow. Choose must have connected the flow before, or there is no
        // last step to look at.
        EXPECT_FALSE(mode.OnEvent(FSMLabel("START_GAME"), out));
        EXPECT_EQ(flow.fired.back(), "SAVE_GoToPhantomLoadHeaders");
    }
};

} // namespace

TEST_F(RallyGame, WithoutASavedRallyTheHeadersLeadToANewRally)
{
    ModeFlow flow;
    SinglePlayerRallyMacroController single;
    RallyPartyMacroController party;
    // The casts give both pointers the base type, which the braced list needs to have one element
    // type. No save layer is set on either mode, and that alone must lead to a new rally.
    for (BaseRallyMacroController* mode : {static_cast<BaseRallyMacroController*>(&single),
                                           static_cast<BaseRallyMacroController*>(&party)}) {
        mode->SetLabelSink(&flow);
        FSMLabel out;
        EXPECT_FALSE(mode->OnEvent(FSMLabel("HEADERS_LOADED"), out));
        EXPECT_EQ(out.view(), "HEADERS_LOADED");
        Release(*mode);
    }
    // Both modes write to the same flow, so it holds one step from each.
    EXPECT_EQ(flow.fired, (Steps{"SAVE_GoToNewRally", "SAVE_GoToNewRally"}));
    EXPECT_TRUE(single.GetType().IsA(BaseRallyMacroController::kType));
    EXPECT_TRUE(party.GetType().IsA(GameModeMacroController::kType));
    EXPECT_EQ(single.GetConfig().GetStructId(), GameData::SinglePlayerRallyConfig::kStructId);
    EXPECT_EQ(party.GetConfig().GetStructId(), GameData::RallyPartyConfig::kStructId);
    // An address comparison: the mode hands out the configuration's own overprint settings, so a
    // change to one is seen in the other.
    EXPECT_EQ(single.GetOverprintConfig(), &single.GetConfig().GetOverprintConfig());
}

namespace {

// A save layer knowing the rally packages; `saved` lists one save of each on disk.
void PrepareLayer(SaveSystem::SaveSystemLayer& layer, bool saved)
{
    const std::string folder = SaveSystemTest::FreshFolder("rallysaves");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the layer reads it. The same holds for the other files written here.
    std::ofstream(folder + "/Core.xml") << R"(<SaveCore><PackageDescriptors>
  <PackageDescriptor><PackageId>Rally</PackageId><Name>Rally</Name>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
  <PackageDescriptor><PackageId>PartyRally</PackageId><Name>PartyRally</Name>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
</PackageDescriptors></SaveCore>)";
    std::ofstream(folder + "/Flows.xml") << "<BehaviourFlows/>";
    std::ofstream(folder + "/Layer.xml") << "<SaveSystemLayer><CoreFile>" << folder << "/Core.xml</CoreFile><FlowsFile>"
                                         << folder << "/Flows.xml</FlowsFile></SaveSystemLayer>";
    layer.SetRootFolder(folder.c_str());
    layer.Initialize();
    std::string error;
    ASSERT_TRUE(layer.LoadConfiguration((folder + "/Layer.xml").c_str(), &error)) << error;
    ASSERT_TRUE(layer.PreparePackages());
    // The saves are plain text and not readable packages; the tests need them to be listed, not
    // loaded. They are written after the packages were prepared, so the device has to list its
    // folder again before the count can find them.
    if (saved) {
        std::filesystem::create_directories(folder + "/Saves");
        for (const char* name : {"Rally", "PartyRally"}) std::ofstream(folder + "/Saves/" + name) << "saved";
        layer.GetCore().GetDevice().RefreshInstanceList();
        ASSERT_EQ(layer.CountInstances(ZUN::CObjectId("Rally")), 1);
    }
}

} // namespace

TEST_F(RallyGame, ASavedRallyLeadsToTheLoadChoiceWhileAutosaveIsOn)
{
    // The load choice needs both a save and autosave. The three rows show that either one missing
    // sends the player to a new rally.
    struct Case {
        bool saved;
        bool autosave;
        const char* step;
    } cases[] = {{false, true, "SAVE_GoToNewRally"},
                 {true, true, "SAVE_GoToNewLoadSelection"},
                 {true, false, "SAVE_GoToNewRally"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.saved << c.autosave);
        // The layer is declared before the modes that are given its address, so it is destroyed
        // after them. Each case builds its own, so a save listed in one case cannot count in the
        // next.
        SaveSystem::SaveSystemLayer layer;
        PrepareLayer(layer, c.saved);
        layer.SetAutosaveEnabled(c.autosave, true);
        // Confirms the setting took hold, so a wrong step below points to the mode and not to the
        // layer.
        ASSERT_EQ(layer.IsAutosaveEnabled(), c.autosave);
        ModeFlow flow;
        SinglePlayerRallyMacroController single;
        RallyPartyMacroController party;
        for (BaseRallyMacroController* mode : {static_cast<BaseRallyMacroController*>(&single),
                                               static_cast<BaseRallyMacroController*>(&party)}) {
            mode->SetSaveLayer(&layer);
            mode->SetLabelSink(&flow);
            FSMLabel out;
            EXPECT_FALSE(mode->OnEvent(FSMLabel("HEADERS_LOADED"), out));
            Release(*mode);
        }
        EXPECT_EQ(flow.fired, (Steps{c.step, c.step}));
    }
}

TEST_F(RallyGame, WhileTheModeLivesItsPackageIsBoundWithTheHeaderAndTheConfigurationAsItsFiles)
{
    SaveSystem::SaveSystemLayer layer;
    PrepareLayer(layer, false);
    // The save system with the packages' files, below the modes as the start-up one is.
    SaveSystemModule saveSystem;
    CMacroController host;
    // The modes are not handed this module; they have to find it through the host's registration,
    // so it must be registered before the first mode is made.
    ASSERT_TRUE(host.RegisterModule(&saveSystem));
    const ZUN::CObjectId header("Header"), body("Body"), rally("Rally"), party("PartyRally");
    // The lambda below follows FindBinding's result without a null check, so each package and file
    // pair is made known here first. The pairs start without an object, and the modes fill them
    // in.
    for (const ZUN::CObjectId& package : {rally, party}) {
        saveSystem.BindFile(package, header);
        saveSystem.BindFile(package, body);
    }
    auto bound = [&](const ZUN::CObjectId& package, const ZUN::CObjectId& file) {
        return saveSystem.FindBinding(package, file)->GetObject();
    };
    auto necessary = [&](const ZUN::CObjectId& package) { return layer.GetPackageDescriptor(package)->isNecessary; };
    {
        // Held by pointer so that the test can end this mode's life at a chosen point, while the
        // next one is already bound.
        auto single = std::make_unique<SinglePlayerRallyMacroController>();
        single->SetSaveLayer(&layer);
        EXPECT_EQ(bound(rally, header), &single->GetSaveHeader());
        EXPECT_EQ(bound(rally, body), static_cast<void*>(&single->GetConfig()));
        EXPECT_EQ(single->GetSaveHeader().GetSource(), &single->GetConfig())
            << "the header describes the configuration";
        EXPECT_TRUE(necessary(rally));
        EXPECT_FALSE(necessary(party)) << "each mode binds its own package";
        {
            // A mode on the stack: its destructor at the end of this block is what takes the
            // party's bindings away, and the checks after the block look at the result.
            RallyPartyMacroController partyMode;
            partyMode.SetSaveLayer(&layer);
            EXPECT_EQ(bound(party, header), &partyMode.GetSaveHeader());
            EXPECT_EQ(bound(party, body), static_cast<void*>(&partyMode.GetPartyConfig()));
            EXPECT_TRUE(necessary(party));
        }
        // The pairs themselves are still known, only their objects are gone, and the package is no
        // longer a necessary one. A binding left behind would point into a destroyed mode.
        EXPECT_EQ(bound(party, header), nullptr);
        EXPECT_EQ(bound(party, body), nullptr);
        EXPECT_FALSE(necessary(party));
        EXPECT_EQ(bound(rally, body), static_cast<void*>(&single->GetConfig())) << "the other package stays";

        // The next rally made before the last one went keeps its binding.
        auto next = std::make_unique<SinglePlayerRallyMacroController>();
        // `next` takes over the rally's bindings while `single` still lives. When `single` is
        // destroyed it may clear only what still points to itself; clearing by package name alone
        // would unbind `next`.
        next->SetSaveLayer(&layer);
        single.reset();
        EXPECT_EQ(bound(rally, header), &next->GetSaveHeader());
        EXPECT_EQ(bound(rally, body), static_cast<void*>(&next->GetConfig()));
        EXPECT_TRUE(necessary(rally));
    }
    // `next` went with the block, and this time no later rally holds the package, so the bindings
    // are empty.
    EXPECT_EQ(bound(rally, header), nullptr);
    EXPECT_EQ(bound(rally, body), nullptr);
    EXPECT_FALSE(necessary(rally));
}

TEST_F(RallyGame, ALonePlayerRacesTheRallyStageByStageAndReportsItsEnd)
{
    ModeFlow flow;
    SinglePlayerRallyMacroController mode;
    Choose(mode, flow, 1, 3);
    Start(mode, flow);
    Steps steps;
    for (int32_t stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        FSMLabel out;
        ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        // The mode replaces the general event with the label of its race kind: this one for a lone
        // player's rally, EXIT_TO_RACE_PRALLY for a party's.
        EXPECT_EQ(out.view(), "EXIT_TO_RACE_RALLY");
        EXPECT_TRUE(flow.Param("IsLastPlayer"));
        // Over the three stages the first-stage flag reads true, false, false and the last-stage
        // flag false, false, true. IsLastPlayer is true each time, since a lone player is also the
        // last one of his stage.
        EXPECT_EQ(flow.Param("IsFirstStage"), stage == 0);
        EXPECT_EQ(flow.Param("IsLastStage"), stage == 2);
        EXPECT_FALSE(flow.Param("IsSuperSS"));
        EXPECT_FALSE(flow.Param("IsCarDamaged"));
        EXPECT_EQ(mode.GetConfig().GetCurrentStageIndex(), stage);
        // The player wins the middle stage only, with 80 against 101, 102 and 103. On the other
        // two he has 100 against 81, 82 and 83. This is the single stage win checked in the record
        // below.
        DriveStage(mode, 1, stage == 1);
        mode.OnRaceExit(FSMLabel("FromRace"));
        steps.push_back(std::string(mode.GetReturnLabel().view()));
        mode.OnLabel(FSMLabel("FromRace"));
        // The hand-over is cleared once the mode is back, so a later race cannot pick up this
        // stage's event.
        EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr);
    }
    // After a stage that is not the last, the mode goes back to loading the ghost headers for the
    // next one. Only the last stage leads to the rally's end.
    EXPECT_EQ(steps, (Steps{"SAVE_GoToPhantomLoadHeaders", "SAVE_GoToPhantomLoadHeaders", "GoToEndRally"}));
    EXPECT_EQ(sampleflows::Unnamed("RallyGameModeConf", flow.fired), Steps{}) << "the sample's flow names every step";
    EXPECT_EQ(mode.GetReportedEvents(), (Steps{"END_STAGE", "END_STAGE", "END_STAGE", "END_RALLY"}));
    // The record the achievements read: the player's driver and car, his one stage win,
    // his place in the rally and the other places empty.
    const BaseRallyMacroController::AchievementData& a = mode.GetAchievementData();
    ASSERT_EQ(a.m_aSelectedPilot.Count(), 1u);
    EXPECT_EQ(a.m_aSelectedPilot[0], kAubert);
    const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey);
    ASSERT_NE(roster, nullptr);
    // Checked before the comparison below, because two empty keys would be equal and prove
    // nothing.
    EXPECT_FALSE(roster->FindEntry(kAubert).m_oVehicle.IsEmpty());
    EXPECT_EQ(a.m_aSelectedVehicle[0], roster->FindEntry(kAubert).m_oVehicle);
    EXPECT_EQ(a.m_aWonSpecialStages[0], 1u);
    // The driver list has one entry per player, but the places have four entries whatever the
    // number of players. A place counts from 1, so 0 is free to mean that there is no such player:
    // GetPlayerPosition's 0 is stored as 1.
    ASSERT_EQ(a.m_auPlayerPosition.Count(), 4u);
    EXPECT_EQ(a.m_auPlayerPosition[0], uint32_t(mode.GetConfig().GetPlayerPosition(0) + 1));
    EXPECT_GE(a.m_auPlayerPosition[0], 1u);
    // One sum checks three entries: the values are unsigned and small, so it is 0 only when each
    // of them is 0.
    EXPECT_EQ(a.m_auPlayerPosition[1] + a.m_auPlayerPosition[2] + a.m_auPlayerPosition[3], 0u);
    EXPECT_EQ(a.m_uiNotRetiredPlayerCount, 1u);
    // Published while the mode lives.
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(registry->Find(BaseRallyMacroController::kAchievementName), nullptr);
    Release(mode);
}

TEST_F(RallyGame, AStageLeftRetiredFromTheEventReportsNoStageEnd)
{
    ModeFlow flow;
    SinglePlayerRallyMacroController mode;
    Choose(mode, flow, 1, 2);
    Start(mode, flow);
    EXPECT_EQ(Turn(mode, flow, 1, "FromRace"), "SAVE_GoToPhantomLoadHeaders");
    // The second of two stages, so the rally would end here in any case. What the retirement
    // changes is the report: there is one END_STAGE for two stages, and END_RALLY still comes. The
    // player also gets no time, which leaves the record with no one still in the rally.
    EXPECT_EQ(Turn(mode, flow, 1, "FromRace_RetiredFromEvent", false, {0}), "GoToEndRally");
    EXPECT_EQ(mode.GetReportedEvents(), (Steps{"END_STAGE", "END_RALLY"}));
    EXPECT_EQ(mode.GetAchievementData().m_uiNotRetiredPlayerCount, 0u) << "the only player retired";
    Release(mode);
}

TEST_F(RallyGame, APartyTakesTurnsOnEachStageAndIsToldWhoIsLast)
{
    ModeFlow flow;
    RallyPartyMacroController mode;
    Choose(mode, flow, 3, 2);
    Start(mode, flow);
    Steps steps;
    // Three players on two stages make six races. The stage moves on only after the third player's
    // turn, so the turn index runs 0, 1, 2 and then starts again.
    for (int32_t stage = 0; stage < 2; ++stage) {
        for (int32_t turn = 0; turn < 3; ++turn) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage << " turn " << turn);
            FSMLabel out;
            ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
            EXPECT_EQ(out.view(), "EXIT_TO_RACE_PRALLY");
            EXPECT_EQ(mode.GetConfig().GetCurrentPlayerIndex(), turn);
            // The configuration and the player choices each tell whose turn it is, and they must
            // agree, or the pages would show one player while another drives.
            EXPECT_EQ(mode.GetModule<IPlayerChoices>()->GetCurrentSlot(), turn) << "the race's pages ask whose turn it is";
            EXPECT_EQ(mode.GetConfig().GetOverprintConfig().m_eHudMode, GameData::OverprintConfig::kHotSeat);
            EXPECT_EQ(flow.Param("IsLastPlayer"), turn == 2);
            EXPECT_FALSE(flow.Param("AreAllOthersRetired"));
            EXPECT_FALSE(flow.Param("AreAllRetired"));
            // The players get 100, 101 and 102 and the one computer driver 83, so no player wins a
            // stage.
            DriveStage(mode, 3, false);
            mode.OnRaceExit(FSMLabel("FromRace"));
            steps.push_back(std::string(mode.GetReturnLabel().view()));
            mode.OnLabel(FSMLabel("FromRace"));
        }
    }
    // The step is the same between two players as between two stages. Only the sixth race, the
    // last player on the last stage, leads to the rally's end.
    EXPECT_EQ(steps, (Steps{"SAVE_GoToPhantomLoadHeaders", "SAVE_GoToPhantomLoadHeaders", "SAVE_GoToPhantomLoadHeaders",
                            "SAVE_GoToPhantomLoadHeaders", "SAVE_GoToPhantomLoadHeaders", "GoToEndRally"}));
    EXPECT_EQ(sampleflows::Unnamed("PartyRallyGameModeConf", flow.fired), Steps{}) << "the sample's flow names every step";
    // Six races but two END_STAGE reports: a party's stage ends with its last player, not with
    // each turn.
    EXPECT_EQ(mode.GetReportedEvents(), (Steps{"END_STAGE", "END_STAGE", "END_RALLY"}));
    const BaseRallyMacroController::AchievementData& a = mode.GetAchievementData();
    ASSERT_EQ(a.m_aSelectedPilot.Count(), 3u);
    EXPECT_EQ(a.m_aSelectedPilot[2], kMorgan);
    EXPECT_EQ(a.m_aWonSpecialStages[0] + a.m_aWonSpecialStages[1] + a.m_aWonSpecialStages[2], 0u)
        << "the computer drivers won";
    for (int32_t i = 0; i < 3; ++i) EXPECT_GE(a.m_auPlayerPosition[size_t(i)], 1u) << i;
    // The fourth driver is a computer driver. He has a place in the rally, but the record keeps
    // places for players only.
    EXPECT_EQ(a.m_auPlayerPosition[3], 0u);
    EXPECT_EQ(a.m_uiNotRetiredPlayerCount, 3u);
    Release(mode);
}

TEST_F(RallyGame, EachStageIsRacedWithThePlayersRaceOptionsFromTheMainMenusPackage)
{
    for (int32_t players : {1, 2}) {
        SCOPED_TRACE(players);
        // Declared before the mode, which is given the package's address, so the package outlives
        // it in each round of the loop.
        modetest::MainMenuPackage menu;
        std::unique_ptr<BaseRallyMacroController> mode;
        if (players == 1) mode = std::make_unique<SinglePlayerRallyMacroController>(&menu.package);
        else mode = std::make_unique<RallyPartyMacroController>(&menu.package);
        // The menus' choices only: the options are the package's.
        SetPlayers(players);
        GameData::BaseRallyConfig& config = mode->GetConfig();
        // The choice is assigned directly instead of through Choose, whose GiveChoices call fills
        // the configuration. The race options can then come only from the package, which is what
        // the test is about.
        config.GetPlayerChoice() = choice;
        config.GetRallyConfig().ClearStages();
        config.GetRallyConfig().AddStage(kPointToPoint);
        config.GetRallyConfig().AddStage(kRallyDown);
        ModeFlow flow;
        Connect(*mode, flow);
        Start(*mode, flow);
        for (int32_t stage = 0; stage < 2; ++stage) {
            SCOPED_TRACE(stage);
            FSMLabel out;
            ASSERT_TRUE(mode->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
            auto* container = static_cast<GameData::BaseStageContainer*>(
                config.GetRootContainer()->FindInChain(GameData::kBaseStageContainerType));
            ASSERT_NE(container, nullptr);
            // The options have to reach two places, the event handed to the race and the stage's
            // own settings, so both are compared with the menu.
            modetest::ExpectThePlayersRaceOptions(menu, config.GetRaceEvent(), container->GetRaceSettings());
            for (int32_t turn = 0; turn < players; ++turn) {
                // The first driver's EXIT_TO_RACE was already sent above for the options check.
                // Sending it here for the later drivers only keeps it to one event per race.
                if (turn > 0) ASSERT_TRUE(mode->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
                DriveStage(*mode, players, false);
                mode->OnRaceExit(FSMLabel("FromRace"));
                mode->OnLabel(FSMLabel("FromRace"));
            }
        }
        Release(*mode);
    }
}

TEST_F(RallyGame, ARallyStartsFromThePlayersLastChoicesAndLeavesHisNewOnesInTheMainMenusPackage)
{
    const ZUN::CObjectId kSampleRally("RALLY_SAMPLE");
    for (int32_t players : {1, 2}) {
        SCOPED_TRACE(players);
        modetest::MainMenuPackage menu;
        // A reference into the menu's package and not a copy, so the checks further down see what
        // the mode writes back.
        GameData::PlayerChoice& last = menu.SetLastChoices();
        std::unique_ptr<BaseRallyMacroController> mode;
        if (players == 1) mode = std::make_unique<SinglePlayerRallyMacroController>(&menu.package);
        else mode = std::make_unique<RallyPartyMacroController>(&menu.package);
        GameData::BaseRallyConfig& config = mode->GetConfig();
        // The rally's pages open on the last choices.
        EXPECT_EQ(config.GetPlayerChoice().m_oRallyKey, last.m_oRallyKey);
        EXPECT_EQ(config.GetPlayerChoice().m_oTeamCategoryKey, last.m_oTeamCategoryKey);
        EXPECT_EQ(config.GetPlayerChoice().m_aoPilotKey[0], kLaine);
        // The rally's pages, through the mode's choices: the lone player's category page
        // keeps his driver (the category's roster has him); the party's pages set the number
        // of players, the party's roster and the second player's driver.
        IPlayerChoices* choices = mode->GetModule<IPlayerChoices>();
        ASSERT_NE(choices, nullptr);
        if (players == 1) {
            choices->SetTeamCategory(ZUN::CObjectId("QEL"));
        } else {
            // The number of players is set before the second player's driver, whose slot is 1
            // because slots count from 0.
            ASSERT_TRUE(choices->SetNumPlayers(2));
            choices->SetRoster(ZUN::CObjectId("ROSTER_PARTY"));
            ASSERT_TRUE(choices->SetPilot(1, kMorgan));
        }
        ASSERT_TRUE(choices->SetRally(kSampleRally));
        // What the player chose is his last choice now, saved with the progression.
        EXPECT_EQ(last.m_oRallyKey, kSampleRally);
        EXPECT_EQ(last.m_aoPilotKey[0], kLaine);
        // A lone player's choices must leave the second slot empty; for two players it holds the
        // driver chosen for slot 1.
        EXPECT_EQ(last.m_aoPilotKey[1], players == 1 ? ZUN::CObjectId() : kMorgan);
        // The stages are replaced after SetRally, so whatever stages the chosen rally brought are
        // gone and exactly two are raced.
        config.GetRallyConfig().ClearStages();
        config.GetRallyConfig().AddStage(kPointToPoint);
        config.GetRallyConfig().AddStage(kRallyDown);
        ModeFlow flow;
        Connect(*mode, flow);
        Start(*mode, flow);
        // Each stage is raced by the player's drivers in their cars of the roster.
        const ZUN::CObjectId drivers[] = {kLaine, kMorgan};
        const ZUN::CObjectId cars[] = {ZUN::CObjectId("CAR_ARDENA_A1"), ZUN::CObjectId("CAR_BOREAL_B4")};
        for (int32_t stage = 0; stage < 2; ++stage) {
            for (int32_t turn = 0; turn < players; ++turn) {
                SCOPED_TRACE(::testing::Message() << "stage " << stage << " turn " << turn);
                FSMLabel out;
                ASSERT_TRUE(mode->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
                // Stops the test if the turn is off, since `turn` also picks the expected driver
                // and car below.
                ASSERT_EQ(config.GetCurrentPlayerIndex(), turn);
                ASSERT_NE(config.GetRaceEvent(), nullptr);
                const CVehicleCfg* car = config.GetRaceEvent()->FindVehicle(Player(turn));
                ASSERT_NE(car, nullptr);
                EXPECT_EQ(*car->GetPilot(), drivers[turn]);
                EXPECT_EQ(*car->GetVehicle(), cars[turn]);
                DriveStage(*mode, players, false);
                mode->OnRaceExit(FSMLabel("FromRace"));
                mode->OnLabel(FSMLabel("FromRace"));
            }
        }
        Release(*mode);
    }
}

TEST_F(RallyGame, APartysNextDriverRacesTheRunsDrivenBeforeHimOnTheStage)
{
    ModeFlow flow;
    RallyPartyMacroController mode;
    Choose(mode, flow, 3, 2);
    Start(mode, flow);
    PartyGhosts& ghosts = mode.GetPartyGhosts();
    // Points to the configuration's own flags, so reading it after the loop shows their state at
    // that time.
    uint8_t* used = mode.GetPartyConfig().GetHotSeatPhantomsUsed();
    for (int32_t turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        FSMLabel out;
        ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        EXPECT_EQ(ghosts.GetStore().GetCurrentSlot(), turn) << "the driver's run goes to his own buffer";
        // The flags mark the runs to race against: none for the first driver, 1, 0, 0, 0 for the
        // second and 1, 1, 0, 0 for the third. A driver's own slot stays 0, because his run is
        // still to be driven.
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(ghosts.GetStore().GetNewGhost(i), i < turn ? 1 : 0) << i;
        DriveStage(mode, 3, false);
        // The ghosts kept the driver's run when the race was left.
        mode.GetPartyConfig().GetHotSeatPhantoms().GetSlot(turn)->header.m_bUsed = true;
        // The slot is marked used before this call, in the order a real race has it: the run is
        // kept first and then the race is left. After the third driver the same call path ends the
        // stage.
        mode.OnRaceExit(FSMLabel("FromRace"));
        mode.OnLabel(FSMLabel("FromRace"));
    }
    // The rally has a second stage, so this shows that the runs go at the end of each stage's
    // turns and not only at the end of the rally. They belong to the first stage's track.
    EXPECT_EQ((std::vector<int>{used[0], used[1], used[2], used[3]}), (std::vector<int>{0, 0, 0, 0}))
        << "the stage is over: its runs are dropped";
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(ghosts.GetStore().GetNewGhost(i), 0) << i;
    Release(mode);
}

namespace {

// A run of the stage in the mode's ghost slot, as a ghost load leaves it.
void PutLoadedGhost(SavingGameModeMacroController& mode, const ZUN::CObjectId& track, float time)
{
    // The header is what the mode judges a loaded ghost by: its track decides whether it fits the
    // stage, and its time is the one to beat.
    GameData::PhantomDataSlots::Header run;
    run.VehicleResults.fRaceTime = time;
    run.m_bUsed = true;
    run.TrackHash = track;
    ASSERT_TRUE(mode.GetGhostSlots().StoreLoaded(0, run, {7}));
}

} // namespace

TEST_F(RallyGame, ALonePlayerRacesEachStagesStoredGhostAndHisBetterRunIsTheOneSaved)
{
    ModeFlow flow;
    SinglePlayerRallyMacroController mode;
    Choose(mode, flow, 1, 2);
    Start(mode, flow);
    StageGhost& ghost = mode.GetStageGhost();
    EXPECT_EQ(mode.GetModule<IPhantomModule>(), &ghost.GetModule());
    EXPECT_EQ(mode.GetModule<IGameModeRaceBehaviourModule>(), &ghost.GetRaceBehaviours());
    EXPECT_EQ(ghost.GetRaceBehaviours().GetListenerCount(), 1u) << "the race's life reaches the ghost";
    // The raced ghost, the loaded one and the saved one must share one set of slots. With separate
    // sets a loaded ghost would not be raced and a better run would not reach the save.
    EXPECT_EQ(&ghost.GetStore().GetSlots(), &mode.GetGhostSlots());
    EXPECT_EQ(mode.GetPhantomSaveHelper().GetGhostSlot(0), &mode.GetGhostSlots())
        << "the ghost saved and loaded for a stage is the one raced";

    // The first stage's saved ghost is raced against.
    PutLoadedGhost(mode, kPointToPoint, 90.0f);
    FSMLabel out;
    // EXIT_TO_RACE is where the mode looks at the loaded ghost, so the ghost has to be in the slot
    // before. Its track is the first stage's, and it is accepted.
    ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(ghost.GetStore().GetNewGhost(0), 1);
    EXPECT_EQ(ghost.GetModule().FirstVisibleSlot(), 0u);
    // The player beat it: the ghost module kept his run in the slot when the race was left.
    DriveStage(mode, 1, false);
    CAbsVehicleResults run;
    run.fRaceTime = 85.0f;
    GameData::PhantomDataSlots::RunDescription about;
    about.track = kPointToPoint;
    // The run of 85 s beats the loaded 90 s, so the slot takes it. The stage results say 100 s for
    // the player, so the saving step below follows from the run in the slot and not from the stage
    // time.
    ASSERT_TRUE(mode.GetGhostSlots().StoreRun(0, run, about, {1, 2}, false));
    mode.OnRaceExit(FSMLabel("FromRace"));
    EXPECT_EQ(mode.GetReturnLabel().view(), "Save_Phantom");
    EXPECT_EQ(ghost.GetModule().FirstVisibleSlot(), IPhantomModule::kNoSlot) << "the stage is over";
    EXPECT_FLOAT_EQ(mode.GetGhostSlots().GetSlot(0)->header.VehicleResults.fRaceTime, 85.0f)
        << "the run stays in the slot until it is saved";
    mode.OnLabel(FSMLabel("FromRace"));

    // The next stage's headers empty the slot; a ghost of another stage is not raced.
    mode.OnEvent(FSMLabel("PHANTOM_HEADERS_LOADED"), out);
    // Emptying the slot here keeps the first stage's 85 s from being taken for the second stage's
    // ghost.
    EXPECT_FALSE(mode.GetGhostSlots().GetSlot(0)->header.m_bUsed);
    PutLoadedGhost(mode, kPointToPoint, 90.0f);
    // The second stage is on kRallyDown and the loaded ghost on kPointToPoint. The mode does not
    // race it and also clears the slot; otherwise its 90 s would be the time to beat on a track it
    // was not driven on.
    ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(ghost.GetStore().GetNewGhost(0), 0);
    EXPECT_EQ(ghost.GetModule().FirstVisibleSlot(), IPhantomModule::kNoSlot);
    EXPECT_FALSE(mode.GetGhostSlots().GetSlot(0)->header.m_bUsed)
        << "nor is it the time the player's run must beat";
    Release(mode);
}

TEST_F(RallyGame, AForcedExitEndsTheRallyAndSavesANewGhostFirst)
{
    for (bool newGhost : {false, true}) {
        SCOPED_TRACE(newGhost);
        ModeFlow flow;
        SinglePlayerRallyMacroController mode;
        Choose(mode, flow, 1, 3);
        Start(mode, flow);
        FSMLabel out;
        mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
        if (newGhost) {
            CAbsVehicleResults run;
            run.fRaceTime = 95.0f;
            run.bFinish = true;
            GameData::PhantomDataSlots::RunDescription about;
            about.track = kPointToPoint;
            // The slot is empty before this, so there is no time to beat and the run becomes a new
            // ghost.
            ASSERT_TRUE(mode.GetGhostSlots().StoreRun(0, run, about, std::vector<uint8_t>(16, 1), false));
        }
        mode.OnRaceExit(FSMLabel("FromRace_Forced"));
        // The first of three stages is left, yet both steps lead to the rally's end and not to the
        // next stage. With a new ghost the saving comes first, since the rally's end would
        // otherwise lose it.
        EXPECT_EQ(mode.GetReturnLabel().view(), newGhost ? "Save_Phantom_GoToEndRally" : "GoToEndRally");
        EXPECT_EQ(sampleflows::Unnamed("RallyGameModeConf", {std::string(mode.GetReturnLabel().view())}), Steps{});
        // A forced exit reports neither END_STAGE nor END_RALLY, so an abandoned rally earns
        // nothing.
        EXPECT_TRUE(mode.GetReportedEvents().empty());
        ASSERT_NE(mode.GetConfig().GetRootContainer(), nullptr);
        EXPECT_EQ(mode.GetConfig().GetRootContainer()->GetCurrentState(), GameData::FSM_END) << "the rally is abandoned";
        Release(mode);
    }
}

TEST_F(RallyGame, OnTheWayToEachStageThePartysCarsTakeTheirPlayersColours)
{
    // The sample's players: red, blue (components 0 or 1, alpha 1).
    const uint32_t colours[] = {0xFFFF0000u, 0xFF0000FFu};
    ModeFlow flow;
    RallyPartyMacroController mode;
    Choose(mode, flow, 2, 1);
    Start(mode, flow);
    FSMLabel out;
    ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    const GameData::RaceEvent* event = mode.GetConfig().GetRaceEvent();
    ASSERT_NE(event, nullptr);
    // The event need not hold a car for each player, so missing ones are skipped. The count makes
    // sure that the loop checked at least one car and did not pass on an empty event.
    int32_t coloured = 0;
    for (int32_t i = 0; i < 2; ++i)
        if (const CVehicleCfg* car = event->FindVehicle(Player(i))) {
            EXPECT_EQ(car->m_uiColour, colours[i]) << i;
            ++coloured;
        }
    EXPECT_GT(coloured, 0) << "the player driving now has his car";
    Release(mode);

    // A lone player's rally keeps the cars as they are.
    ModeFlow soloFlow;
    SinglePlayerRallyMacroController solo;
    Choose(solo, soloFlow, 1, 1);
    Start(solo, soloFlow);
    ASSERT_TRUE(solo.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    ASSERT_NE(solo.GetConfig().GetRaceEvent(), nullptr);
    const CVehicleCfg* car = solo.GetConfig().GetRaceEvent()->FindVehicle(Player(0));
    ASSERT_NE(car, nullptr);
    // 0 means that no colour was set; even a black player colour would have its alpha byte filled.
    EXPECT_EQ(car->m_uiColour, 0u);
    Release(solo);
}

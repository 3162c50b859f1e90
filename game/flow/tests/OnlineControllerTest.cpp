// The online game mode's controller on the sample game, over an online manager whose match
// maker is scripted: the session's requests queued while a save runs, the race start from
// the match description, the way back after a race, the stage vote and the statistics
// refresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <fstream>
#include <memory>
#include <optional>
#include <initializer_list>
#include <string>
#include <vector>

#include "fsm/FSMFactory.h"
#include "fsm/FSMParameterList.h"
#include "fsm/MenuFSM.h"
#include "fsm/tests/FlowTestSupport.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/race/OLOverprintHolder.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "cmake/TestTempFolder.h"
#include "game/flow/modes/OnlineMacroController.h"
#include "game/flow/modes/ConfigBlocks.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/RaceOptions.h"
#include "libs/genericlib/DataPackageClass.h"
#include "game/menu/controllers/StageSelectionController.h"
#include "game/flow/modules/InviteModule.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modes/OnlineRaceExperienceOwner.h"
#include "game/flow/modules/IRaceEventModule.h"
#include "game/flow/modules/SoundProviderConfig.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/states/OL_PrepareRaceState.h"
#include "game/online/race/OLOverprint.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceStandings.h"
#include "libs/gamelib/VData.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/gamelib/VehicleCfg.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/genericlib/Memory.h"
#include "game3d/graphic_component/dressing/TrackGfxZun.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "libs/onlinelib/IRaceCollisionListener.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/flow/modes/PhantomUploadFlowHelper.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/gamedata/playermade/GhostStore.h"
#include "libs/onlinelib/TimeStatValue.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/flow/modes/RecordUploadController.h"
#include "game/flow/director/GameFlowStateRows.h"
#include "game/online/controllers/OL_LobbyController.h"
#include "game/online/session/OnlineSession.h"
#include "game/online/models/PTK_OLPlayersListModel.h"
#include "game/flow/modules/SaveSystemState.h"
#include "game/flow/modules/StartupModules.h"
#include "libs/db/Roster.h"
#include "libs/db/Database.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/Unlockable.h"
#include "libs/db/progression/UnlockableMng.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/flow/tests/StoredTrackTimes.h"
#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/OnlineRanks.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/FilePaths.h"

using containerstest::kLapTrack;
using containerstest::kPointToPoint;
using ONLINE::OnlineManagerBase;
using ONLINE::OnlineSessionBase;
using FlowTest::FlowPtr;
using FlowTest::MakeFactory;
using FlowTest::Read;

namespace {

// The mode's flow: the labels fired and the parameters set.
using OnlineFlow = modetest::ModeFlow;

using OnlineLabels = std::vector<std::string>;

// Drives OnlineMacroController through its labels, events and modules and reads back the labels
// fired, the queued actions and the messages sent. The OnlineGame fixture builds a manager over a
// scripted match maker, and ReachLobby walks it through its states until there is a session; a
// test then notifies session events, changes mm.state or calls the controller directly. Much of
// what is touched is shared by the process, such as the online configuration, the install root,
// the database records and CurrentRace, so changes to it are saved and put back. Objects handed
// over by pointer are withdrawn where the manager or session outlives them.
constexpr uint64_t kHost = 0x10;
constexpr uint64_t kClient = 0x21;

// The statistics' names as the program loads them at start-up, set for one test and taken
// away after it.
class SampleStatsRuleset {
public:
    // CGS_Stats is given the address of m_oRuleset, not a ruleset of its own to fill, so this
    // object has to stay alive for as long as statistics are written. A failed load registers
    // nothing; the test then stops at Loaded() and prints the loader's message from Error().
    SampleStatsRuleset()
    {
        m_bLoaded = m_oRuleset.Load("Data/AtlasRuleset.xml");
        if (m_bLoaded) NET::CGS_Stats::SetRuleset(&m_oRuleset);
    }
    // The pointer is cleared in the destructor's body, which runs before the member ruleset is
    // destroyed, so the global never refers to a ruleset that has gone.
    ~SampleStatsRuleset() { NET::CGS_Stats::SetRuleset(nullptr); }
    // Copying is ruled out because the destructor of a copy would clear the global pointer while
    // the first object's test still relies on it.
    SampleStatsRuleset(const SampleStatsRuleset&) = delete;
    SampleStatsRuleset& operator=(const SampleStatsRuleset&) = delete;
    bool Loaded() const { return m_bLoaded; }
    std::string Error() const { return m_oRuleset.GetLastError(); }

private:
    NET::AtlasRuleset m_oRuleset;
    bool m_bLoaded = false;
};

// The sample game with its online descriptions, and a manager whose scripted match maker
// this machine hosts (or joins).
class OnlineGame : public modetest::SampleModeGame {
protected:
    // The steps build on each other: the base game first, then XML parsing switched on and the
    // root moved to the sample files, then the reader's cache emptied so that nothing read earlier
    // under another root is used, and the manager last.
    void SetUp() override
    {
        modetest::SampleModeGame::SetUp();
        savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        VariantXmlReader::GetInstance().Clear();
        // The online mode lives in the global configuration and many tests assign it directly
        // without restoring it. Saving it here and writing it back in TearDown keeps such an
        // assignment from reaching the next test.
        savedMode = DB::GetOnlineConfig().m_iOnlineMode;
        // The game's own session, as the program registers it at start-up.
        ONLINE::CXR_OnlineSession::RegisterWithManager();
        manager = std::make_unique<ONLINE::CXR_OnlineManager>(&mm);
        // The manager gets the addresses of mm and dispatcher. Both are declared before it in the
        // fixture, so they are destroyed after it even if TearDown were not the one to end it.
        manager->SetDispatcher(&dispatcher);
    }
    void TearDown() override
    {
        // The manager goes first, while the session factory, the sample root and the base game are
        // still in place. Clearing the factory afterwards undoes RegisterWithManager, so a manager
        // made by another fixture does not build the game's session by accident.
        manager.reset();
        ONLINE::CXR_OnlineManager::SetSessionFactory(nullptr);
        DB::GetOnlineConfig().m_iOnlineMode = savedMode;
        VariantXmlReader::GetInstance().Clear();
        GetXmlManager()->SetOptions(savedOptions);
        ZUN::SetInstallRoot("/");
        modetest::SampleModeGame::TearDown();
    }
    // Creating (host) or joining into the lobby, as the match maker reports it; the match is
    // of the type given, on the sample's point-to-point stage.
    OnlineSessionBase& ReachLobby(int32_t matchType, bool host = true)
    {
        // Players are appended to the scripted match maker and nothing here empties its list, so a
        // test that comes here a second time clears mm.players first or starts from a fresh
        // ScriptedMatchMaker.
        mm.host = host;
        // The second argument says whether the player is the local one and the third whether he
        // hosts. With host true this machine is kHost; with host false it is kClient, while kHost
        // remains the match's host.
        mm.AddPlayer(kHost, host, true);
        mm.AddPlayer(kClient, !host, false);
        // mm.state is written before each OnStateChanged, so that code asking the match maker
        // during the notification reads the same state the notification carries. Creating or
        // joining comes before the lobby, and the session is fetched after both steps.
        mm.state = host ? OnlineManagerBase::kMMCreating : OnlineManagerBase::kMMJoining;
        manager->OnStateChanged(mm.state);
        mm.state = OnlineManagerBase::kMMLobby;
        manager->OnStateChanged(mm.state);
        OnlineSessionBase* session = manager->GetSession();
        EXPECT_NE(session, nullptr);
        // The type goes straight into its member, while stage and rally are written by name as
        // 32-bit folds of their ids, the form in which the match description carries them. Nothing
        // is notified here: a test that needs the controller to follow the description sends the
        // event itself.
        session->GetMatchData().m_iMatchType = matchType;
        const DB::Track* track = DB::FindTrack(kPointToPoint);
        const DB::Rally* rally = track ? DB::FindRallyOfStage(track->GetId()) : nullptr;
        EXPECT_NE(rally, nullptr);
        EXPECT_TRUE(session->GetMatchData().SetUInt("track", track->GetId().Hash32()));
        EXPECT_TRUE(session->GetMatchData().SetUInt("rally", rally->GetId().Hash32()));
        // The reference belongs to the manager. It is no longer usable once the manager is reset
        // or replaced, so tests that do either fetch nothing more through it.
        return *session;
    }

    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    // Made once the online descriptions can be read, so its match descriptions have their shape.
    std::unique_ptr<ONLINE::CXR_OnlineManager> manager;
    uint32_t savedOptions = 0;
    int32_t savedMode = 0;
};

} // namespace

TEST_F(OnlineGame, TheControllerOffersItsModulesAndIsFoundAmongControllers)
{
    OnlineMacroController online(nullptr, manager.get());
    EXPECT_TRUE(online.GetType().IsA(GameModeMacroController::kType));
    EXPECT_TRUE(online.GetType().GetId().EqualsName("OnlineMacroController"));
    // CastFrom is the way other code finds the online mode among controllers: it gives the object
    // for an online controller, and null both for a plain GameModeMacroController and for a null
    // pointer, so a caller can test the result without checking its input first.
    EXPECT_EQ(OnlineMacroController::CastFrom(&online), &online);
    GameModeMacroController plain;
    EXPECT_EQ(OnlineMacroController::CastFrom(&plain), nullptr);
    EXPECT_EQ(OnlineMacroController::CastFrom(nullptr), nullptr);
    // Asking by interface must give the very object the direct getter gives. The menus hold only
    // the interface, so two different objects would leave them changing state the controller never
    // reads.
    EXPECT_EQ(online.GetModule<IOnlineModule>(), &online.GetOnlineModule());
    EXPECT_NE(online.GetModule<IPlayerChoices>(), nullptr);
    EXPECT_NE(online.GetModule<IPhantomModule>(), nullptr);
    EXPECT_EQ(online.GetModule<IErrorModule>(), &online.GetErrorModule());
    EXPECT_EQ(online.GetModule<IPlayerStatsModule>(), &online.GetPlayerStatsModule())
        << "the login reads the player's statistics";
    EXPECT_FALSE(online.GetErrorModule().IsAttached()) << "until a menu flow attaches it";
    EXPECT_TRUE(online.AreMenusReady());
    EXPECT_EQ(online.GetRaceResultState(), OnlineMacroController::kRaceResultOpen);
    EXPECT_TRUE(online.GetLastTrack().EqualsName("INVALID_TRACK"));
    EXPECT_FALSE(online.GetFlagA());
    EXPECT_FALSE(online.GetFlagB());
    // Construction selected the second ghost slot.
    EXPECT_EQ(online.GetGhostSlot(), 1);
    EXPECT_EQ(online.GetGhostMode(), 1);
    // The configuration's empty stage fell back to the database's first track and its rally.
    const DB::Track* first = DB::GetTrack(0);
    ASSERT_NE(first, nullptr);
    // With a null package the controller has no stage to begin with, so the expected keys are read
    // from database entry 0 and its rally rather than written as names. The test then holds for
    // another order of the sample's stages.
    EXPECT_EQ(online.GetConfig().GetPlayerChoice().m_oTrackKey, first->GetId());
    EXPECT_EQ(online.GetConfig().GetPlayerChoice().m_oRallyKey, DB::FindRallyOfStage(first->GetId())->GetId());
}

TEST_F(OnlineGame, OfTheMainMenusPackageTheModeTakesThePlayersOptionsForItsRacesAndTheirHud)
{
    // The package the main menu leaves: the player's options and race options.
    ZUN::Metadata::DataPackageClass package("InformationsPackage");
    package.AppendMember(ZUN::Metadata::Declare<GameData::Options*>("Options"));
    package.AppendMember(ZUN::Metadata::Declare<GameData::RaceOptions*>("RaceOptions"));
    // The package carries pointers, not option values: each named member is pointed at the
    // fixture's own object. What the test changes in options after the controller is made can
    // therefore still reach the configuration.
    PointConfigBlocks(&package, {{"Options", &options}, {"RaceOptions", &raceOptions}});
    OnlineMacroController online(&package, manager.get());
    GameData::OnlineSingleStageConfig& config = online.GetConfig();
    const GameData::OverprintConfig& hud = config.GetOverprintConfig();
    EXPECT_EQ(hud.m_pOptions, &options);
    // An ASSERT, because the checks below depend on this pointer: the HUD must refer to the video
    // options inside the player's options, not to a set of its own.
    ASSERT_EQ(hud.m_pPlayerVideo, &options.m_VideoOptions);
    // The rev gauge and the start lights show as the player's display options ask.
    const struct {
        bool gauge, lights;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    // The flags are changed after construction and the HUD is asked again, so a value copied once
    // would fail. The rows with one flag off tell the two apart: with gauge false and lights true,
    // a HUD that mixed them up would answer the wrong way round.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gauge " << c.gauge << ", lights " << c.lights);
        options.m_VideoOptions.m_bGauge = c.gauge;
        options.m_VideoOptions.m_bSemaphore = c.lights;
        EXPECT_EQ(hud.ShowGauge(), c.gauge);
        EXPECT_EQ(hud.ShowSemaphore(), c.lights);
    }
    // The race the mode starts is run with them too.
    ZUN::TString error;
    // Starting the next race is what hands both option blocks on to the container the race reads.
    // The error text is filled for the failure message, so a refused start explains itself in the
    // test's output.
    ASSERT_TRUE(config.StartNextRace(&error)) << error;
    EXPECT_EQ(config.GetContainer().GetOptions(), &options);
    EXPECT_EQ(config.GetContainer().GetRaceOptions(), &raceOptions);
}

TEST_F(OnlineGame, WhileActiveTheControllersFlowHearsTheOnlineErrors)
{
    OnlineFlow labels;
    ScriptedMessageDispatcher dialogs;
    OnlineMacroController online(nullptr, manager.get());
    OnlineErrorModule& errors = online.GetErrorModule();
    // The scripted dispatcher takes the place of real dialogs: requests are kept in a list for
    // counting, and the test answers by setting the response itself.
    errors.SetDispatcher(&dialogs);
    online.SetLabelSink(&labels);
    // Activation is what attaches the error module to the flow; before it IsAttached() is false.
    // The sink is set first, so that a label fired from then on has somewhere to go.
    online.Activate();
    EXPECT_TRUE(errors.IsAttached());

    manager->ReportError(46, 13);
    ASSERT_EQ(dialogs.GetRequests().size(), 1u) << "the kick is shown";
    // The label is fired by the answer and not by the report: the error only opens the dialog, and
    // confirming it sends Managable_Error_Label through the controller to its sink.
    errors.GetResponse().SetResponse(ZUN::CObjectId("OK"), ZUN::GVariant());
    EXPECT_EQ(labels.fired, (OnlineLabels{"Managable_Error_Label"})) << "confirmed, it reaches the controller's flow";

    online.Deactivate();
    EXPECT_FALSE(errors.IsAttached());
    // The same pair is reported again after the held errors are cleared. With the request count
    // still 1 and one label fired, it is the detachment that keeps the flow quiet, not an error
    // still being held from before.
    manager->ClearErrors();
    manager->ReportError(46, 13);
    EXPECT_EQ(dialogs.GetRequests().size(), 1u) << "an inactive controller's flow hears nothing";
    EXPECT_EQ(labels.fired.size(), 1u);
    online.SetLabelSink(nullptr);
}

TEST_F(OnlineGame, TheOnlineOverprintOpensWithTheModeAndClosesWhenTheModeEndsWithoutASessionOrInItsMatch)
{
    // An installation with the overprint movie, for the opening only.
    const std::string root = QelTest::TempFolder() + "online-overprint";
    std::filesystem::create_directories(root + "/Menu");
    {
        // The smallest movie the holder can open: one empty frame, written to disk in its own
        // block so that the stream is closed and the bytes are complete before anything tries to
        // load the file.
        MovieWriter writer(1280, 720, 30.0f);
        writer.ShowFrame();
        const std::vector<uint8_t> bytes = writer.Finish(false);
        std::ofstream(root + "/Menu/onlineoverprint.mwf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    CXR_ZPlayer player;
    OLOverprintHolder overprint(&player);
    manager->SetOverprintHolder(&overprint);
    // The controller opens the overprint when it is constructed and looks for the movie under the
    // install root, so the root has to point at the temporary folder before the first controller
    // is made.
    ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
    {
        // The inner blocks are the point of this test: leaving one runs the controller's
        // destructor, and the checks after the brace look at what that end did to the overprint.
        // Three blocks give the three situations, no session, the lobby, and a session outside its
        // match.
        OnlineMacroController online(nullptr, manager.get());
        EXPECT_TRUE(overprint.IsOpen());
        ASSERT_NE(overprint.GetMovie(), nullptr);
        EXPECT_EQ(overprint.GetMovie()->GetLayer(), OLOverprintHolder::kLayer);
    }
    EXPECT_FALSE(overprint.IsOpen()) << "no session: the mode's end closes it";
    EXPECT_EQ(player.GetMovieCount(), 0u);

    {
        OnlineMacroController online(nullptr, manager.get());
        ReachLobby(101);
    }
    EXPECT_FALSE(overprint.IsOpen()) << "in the lobby the match phase runs: the mode's end closes it";
    {
        OnlineMacroController online(nullptr, manager.get());
        // The players of the block before are still in the scripted match maker; both lists are
        // emptied so that ReachLobby adds the pair afresh instead of doubling it.
        mm.players.clear();
        mm.clients.clear();
        ReachLobby(101);
        // The match maker is creating the session again: the session is outside its match.
        mm.state = OnlineManagerBase::kMMCreating;
    }
    EXPECT_TRUE(overprint.IsOpen()) << "a session outside its match phase keeps it";
    // The sample root comes back before the fixture goes on. The holder and the player are locals
    // while the manager belongs to the fixture, so the overprint is closed and withdrawn from the
    // manager before they are destroyed.
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    overprint.Close();
    manager->SetOverprintHolder(nullptr);
}

// Nobody chose a car on the way to the lobby: the local player races a driver of the
// match's category with that driver's car, which his record tells the session; a car he
// has is kept.
// The menus of the match (the set-up pages among them) find the player's car through his
// choices: the lobby gives them the match's category, whose official roster holds his driver.
TEST_F(OnlineGame, TheLobbyGivesTheChoicesTheMatchsCategoryAndItsRosterWithTheDriversCar)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    DefaultPlayerChoicesModule& choices = online.GetPlayerChoices();
    const DB::Category* category = DB::FindCategoryByHash32(uint32_t(session.GetMatchData().GetInt("category")), false);
    ASSERT_NE(category, nullptr);
    const DB::Roster* roster = DB::GetOfficialRoster(category->GetId());
    ASSERT_NE(roster, nullptr);
    // Choices the menus left elsewhere: no roster, a driver of none.
    choices.SetRoster(ZUN::CObjectId());
    // Proves the starting point: with an empty roster key the driver has no car to be found.
    // Without this check the lookups further down could succeed without the lobby having done
    // anything.
    ASSERT_EQ(DB::GetRosterEntryVehicle(choices.GetCurrentRosterKey(), choices.GetPilotKey(0)), nullptr);
    // Events 2 and 1 of the manager must both set the choices. The roster is wiped again at the
    // start of each pass, so the second event cannot pass on what the first one left behind.
    for (int32_t event : {2, 1}) {
        SCOPED_TRACE(event);
        choices.SetRoster(ZUN::CObjectId());
        online.OnNotify(manager.get(), event, 0);
        EXPECT_TRUE(choices.GetTeamCategoryKey().IsEqual(category->GetId()));
        EXPECT_TRUE(choices.GetCurrentRosterKey().IsEqual(roster->GetId()));
        EXPECT_NE(DB::GetRosterEntryVehicle(choices.GetCurrentRosterKey(), choices.GetPilotKey(0)), nullptr)
            << "the driver's car in the match's roster";
    }
    // A changed description is followed too.
    choices.SetRoster(ZUN::CObjectId());
    // The same step is reached from the session's side here. No manager event is sent, so the
    // roster can only have come back through the controller's handling of the changed description.
    session.Notify(OnlineSessionBase::kEventMatchDataChanged, 0);
    EXPECT_TRUE(choices.GetCurrentRosterKey().IsEqual(roster->GetId()));
    // A category the installation does not know is its first, as the session gave the
    // player's record its car.
    ASSERT_TRUE(session.GetMatchData().SetUInt("category", 0x1234));
    choices.SetRoster(ZUN::CObjectId("ROSTER_ELSEWHERE"));
    session.Notify(OnlineSessionBase::kEventMatchDataChanged, 0);
    const DB::Category* first = DB::GetCategory(0);
    ASSERT_NE(first, nullptr);
    const DB::Roster* firstRoster = DB::GetOfficialRoster(first->GetId());
    ASSERT_NE(firstRoster, nullptr);
    EXPECT_TRUE(choices.GetTeamCategoryKey().IsEqual(first->GetId()));
    EXPECT_TRUE(choices.GetCurrentRosterKey().IsEqual(firstRoster->GetId()));
}

TEST_F(OnlineGame, ThePlayerEnteringTheLobbyWithoutACarRacesADriverOfTheCategoryWithHisCar)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    const ONLINE::PlayerData* local = session.GetLocalPlayerRecord();
    ASSERT_NE(local, nullptr);
    // The manager tells the mode the lobby is entered once the player is listed there.
    online.OnNotify(manager.get(), 2, 0);
    const DB::Category* category = DB::FindCategoryByHash32(uint32_t(session.GetMatchData().GetInt("category")), false);
    ASSERT_NE(category, nullptr);
    const DB::Roster* roster = DB::GetOfficialRoster(category->GetId());
    ASSERT_NE(roster, nullptr);
    // The record keeps the driver's id in m_aChoiceIds[0] and the car's in [1], both as 64-bit
    // values. FromHash turns the first back into an id, so that the roster can be asked which car
    // belongs to that driver.
    const ZUN::CObjectId driver = ZUN::CObjectId::FromHash(local->m_aChoiceIds[0]);
    ASSERT_FALSE(driver.IsEmpty());
    const DB::Vehicle* car = DB::GetRosterEntryVehicle(roster->GetId(), driver);
    ASSERT_NE(car, nullptr) << "a driver of the category's roster";
    EXPECT_EQ(local->m_aChoiceIds[1], car->GetId().Get64());

    // Entering the lobby again keeps the car the record has.
    ONLINE::PlayerData other = *local;
    // 77 is an arbitrary value that no lookup produced. If entering the lobby assigned a car
    // again, the driver's own would replace it; its survival shows that a record already naming a
    // car is left alone.
    other.m_aChoiceIds[1] = 77;
    ASSERT_TRUE(session.UpdateLocalPlayerData(other));
    online.OnNotify(manager.get(), 2, 0);
    EXPECT_EQ(session.GetLocalPlayerRecord()->m_aChoiceIds[1], 77u);
}

// The driver the player chose in the mode is his record's from the moment the session is
// made, with his car of the match's category: the welcome block and his first record tell
// the others.
TEST_F(OnlineGame, TheSessionMadeWhileTheModeRunsStartsTheOwnRecordWithTheChosenDriverAndHisCar)
{
    const ZUN::CObjectId morgan("PILOT_MORGAN");
    OnlineMacroController online(nullptr, manager.get());
    // The pilot is chosen before ReachLobby makes the session, and no lobby event is sent by hand
    // afterwards. The driver found in the record therefore comes from the session's own start.
    ASSERT_TRUE(online.GetPlayerChoices().SetPilot(0, morgan));
    OnlineSessionBase& session = ReachLobby(101);
    const ONLINE::PlayerData* local = session.GetLocalPlayerRecord();
    ASSERT_NE(local, nullptr);
    const DB::Category* category = DB::FindCategoryByHash32(uint32_t(session.GetMatchData().GetInt("category")), false);
    ASSERT_NE(category, nullptr);
    const DB::Roster* roster = DB::GetOfficialRoster(category->GetId());
    ASSERT_NE(roster, nullptr);
    // The expected car is worked out from the match's category and its official roster, not from
    // the roster in the player's choices: the same driver may have another car in another roster.
    const DB::Vehicle* car = DB::GetRosterEntryVehicle(roster->GetId(), morgan);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(local->m_aChoiceIds[0], morgan.Get64());
    EXPECT_EQ(local->m_aChoiceIds[1], car->GetId().Get64());
}

// The lobby's level column reads the player's own short statistics (the row the mode read
// from the service at login) from his game data in the session, which the mode hands it.
TEST_F(OnlineGame, TheSessionMadeWhileTheModeRunsCarriesThePlayersShortStatisticsToTheLobbysLevel)
{
    OnlineMacroController online(nullptr, manager.get());
    GameData::OLPlayerShortStats& own = online.GetPlayerStatsModule().GetStats();
    // The points are set and marked valid before the session exists, because the mode hands the
    // statistics over when the session is made. Both are needed: the last part of the test shows
    // that points without the valid mark are not used.
    own.SetStatUInt32("OverallPoints", 4321);
    own.SetValid(true);
    OnlineSessionBase& session = ReachLobby(101);
    // ReachLobby gives the base class, while the players' game data are kept by the game's own
    // session. The cast also confirms that the factory registered in SetUp was the one used.
    auto* game = dynamic_cast<ONLINE::CXR_OnlineSession*>(&session);
    ASSERT_NE(game, nullptr);
    const ONLINE::PlayerGameData* data = game->FindGameData(session.GetLocalPlayerId());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->m_ShortStats.m_bValid);
    EXPECT_EQ(data->m_ShortStats.GetStatValue("OverallPoints"), 4321u);
    // The player's row of the lobby's list shows the level of those points, not the placeholder.
    PTK_OLPlayersListModel players(manager.get());
    // The list's rows follow the session's order of players, so the local row is searched by id
    // rather than assumed. If he is missing, the search ends one past the last row, which the
    // ASSERT below turns into a clear failure.
    int32_t row = 0;
    while (row <= players.GetLast() && session.GetNetPlayerIdAt(uint32_t(row)) != session.GetLocalPlayerId()) ++row;
    ASSERT_LE(row, players.GetLast()) << "the player's own row";
    TextLib::TextEntry level, expected;
    ASSERT_TRUE(players.GetText(row, PTK_OLPlayersListModel::kTextLevelNumber, &level));
    // The expected level comes from the configured rank table for the same 4321 points, so the
    // test checks that the points reach the list and does not depend on the table's thresholds.
    expected.SetNumber(DB::GetOnlineConfig().m_Ranks.GetRank(4321, nullptr, false));
    EXPECT_EQ(level, expected);
    // Without his statistics the level is shown unknown, not blank.
    game->GetGameData(session.GetLocalPlayerId()).m_ShortStats.SetValid(false);
    ASSERT_TRUE(players.GetText(row, PTK_OLPlayersListModel::kTextLevelNumber, &level));
    EXPECT_EQ(level, TextLib::TextEntry(PTK_OLPlayersListModel::kUnknownLevelText, 0));
}

TEST_F(OnlineGame, ARosterCompletedWhileASaveRunsStartsTheRaceOnceWhenTheSaveStateIsLeft)
{
    OnlineFlow labels;
    OnlineMacroController online(nullptr, manager.get());
    online.SetLabelSink(&labels);
    OnlineSessionBase& session = ReachLobby(101);
    EXPECT_EQ(online.GetOnlineModule().GetSessionState(), OnlineManagerBase::kMMLobby);
    EXPECT_TRUE(online.GetOnlineModule().IsHost());

    // A real flow of two states is used instead of calling the module directly, so that entering
    // and leaving SaveSystemState themselves hold back and release the controller.
    auto factory = MakeFactory();
    GameFlow::RegisterStateCreators(*factory);
    ZUN::SetInstallRoot("/");
    // The result is kept in a variable and tested only after the root has been put back; a failed
    // read then leaves the test with the sample root in place.
    const bool read = Read(*factory, "OnlineSave.xml", R"(<F><FSM Type="MenuFSM" Name="Flow"><Property Name="EntryPoint" Value="S"/>
        <State Type="SaveSystemState" Name="S"><Property Name="Transition" Value="PROCEED_MC,Lobby"/></State>
        <State Type="DefaultState" Name="Lobby"/></FSM></F>)");
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    ASSERT_TRUE(read);
    FlowPtr flow(factory->CreateFSM("Flow", &online, nullptr));
    ASSERT_NE(flow, nullptr);
    // Reporting is switched on beforehand, since otherwise the check that the save state switches
    // it off would pass without the state having done anything.
    manager->EnableErrorReporting(true);
    flow->Start("");
    // One frame after the start brings the flow into S. From here until S is left the menus count
    // as not ready, and what the session asks for is queued.
    flow->Update(0.04f);
    ASSERT_STREQ(flow->GetCurrentState()->GetName(), "S");
    EXPECT_FALSE(online.AreMenusReady());
    EXPECT_FALSE(manager->IsErrorReportingEnabled()) << "held back while the save runs";

    // Three events come in, two of them alike: the first roster event queues the race start, the
    // match start queues the wait message, and the second roster event finds its action already
    // there. The queue keeps the order of first arrival, race start before wait.
    session.Notify(OnlineSessionBase::kEventRosterComplete, 0);
    session.Notify(OnlineSessionBase::kEventMatchStarting, 0);
    session.Notify(OnlineSessionBase::kEventRosterComplete, 0);
    EXPECT_TRUE(labels.fired.empty()) << "nothing runs while the save runs";
    ASSERT_EQ(online.GetPendingActions().Count(), 2u) << "a second roster event adds nothing";
    EXPECT_EQ(online.GetPendingActions()[0], OnlineMacroController::kActionStartRace);
    EXPECT_EQ(online.GetPendingActions()[1], OnlineMacroController::kActionShowWait);

    flow->FireLabel("PROCEED_MC");
    // Several frames are given so that the change of state and the release of the queue have time
    // to finish; the count is a margin, and the state is checked by name afterwards.
    for (int i = 0; i < 6; ++i) flow->Update(0.04f);
    ASSERT_STREQ(flow->GetCurrentState()->GetName(), "Lobby");
    EXPECT_TRUE(online.AreMenusReady());
    // A single label although the roster was reported twice, because the queue had dropped the
    // repeat. The wait message was shown once too, and the queue is empty, so leaving another save
    // state later would not repeat either.
    EXPECT_EQ(labels.fired, (OnlineLabels{"GotoRaceExitLabel"}));
    EXPECT_EQ(online.GetDialogs().waitShown, 1);
    EXPECT_EQ(online.GetPendingActions().Count(), 0u);
    EXPECT_FALSE(manager->IsErrorReportingEnabled()) << "the race start holds reporting back again";
    // The race starts on the match's stage, in the first ghost slot.
    EXPECT_EQ(online.GetConfig().GetPlayerChoice().m_oTrackKey, kPointToPoint);
    // Construction had selected slot 1, so 0 shows that starting the race chose the slot.
    EXPECT_EQ(online.GetGhostSlot(), 0);

    // Once the menus are ready, a roster event starts the race at once.
    labels.fired.clear();
    // The same event as before, now with the menus ready: it takes the direct path and fires
    // without another frame of the flow, which is why no Update stands between the event and the
    // check.
    session.Notify(OnlineSessionBase::kEventRosterComplete, 0);
    EXPECT_EQ(labels.fired, (OnlineLabels{"GotoRaceExitLabel"}));
    online.SetLabelSink(nullptr);
}

TEST_F(OnlineGame, ReportingOffBeforeTheSaveStaysOffAfterIt)
{
    OnlineMacroController online(nullptr, manager.get());
    manager->EnableErrorReporting(false);
    // Leave notes whether reporting was on and then switches it off; Rejoin brings back what was
    // noted. Off before means IsReportingWasOff() is true and Rejoin leaves it off; on before
    // means off in between and on again after Rejoin.
    online.GetOnlineModule().Leave();
    EXPECT_TRUE(online.IsReportingWasOff());
    online.GetOnlineModule().Rejoin();
    EXPECT_FALSE(manager->IsErrorReportingEnabled());
    manager->EnableErrorReporting(true);
    online.GetOnlineModule().Leave();
    EXPECT_FALSE(manager->IsErrorReportingEnabled());
    online.GetOnlineModule().Rejoin();
    EXPECT_TRUE(manager->IsErrorReportingEnabled());
}

TEST_F(OnlineGame, TheWayBackFromARaceDependsOnHowItWasLeftTheGhostAndTheAutosave)
{
    // The table reads from left to right: how the race was left, whether autosave is on, whether a
    // new ghost was made, then the label expected and whether errors are reported afterwards. A
    // forced return goes to the main page whatever the next two columns say.
    struct Case {
        const char* label;
        bool autosave;
        bool newGhost;
        const char* next;
        bool reportingOn;
    } cases[] = {
        {"FromRace_Forced", true, false, "BackMainPageLabel", true},
        {"FromRace_Forced", false, true, "BackMainPageLabel", true},
        {"FromRace", false, false, "BackLevelUPOnlyProgLabel", true},
        {"FromRace", true, false, "BackLevelUPOnlyProgLabel", false},
        {"FromRace", true, true, "BackLevelUPLabel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.label << " autosave " << c.autosave << " ghost " << c.newGhost);
        SaveSystem::SaveSystemLayer layer;
        // A layer per row keeps the autosave setting from carrying over. The ASSERT below confirms
        // it took effect, because the rows differ in little else.
        layer.SetAutosaveEnabled(c.autosave, true);
        ASSERT_EQ(layer.IsAutosaveEnabled(), c.autosave);
        OnlineFlow labels;
        OnlineMacroController online(nullptr, manager.get());
        online.SetSaveLayer(&layer);
        online.SetLabelSink(&labels);
        online.GetPlayerChoices().SetTrack(kLapTrack);
        online.SetGhostFlag(0, true);
        // Flag 1 is the one that marks a new ghost. Flag 0 is set in every row only to see what
        // becomes of it: it survives without a new ghost and is cleared together with flag 1 when
        // there is one.
        online.SetGhostFlag(1, c.newGhost);
        // Reporting starts switched off, so a true in the last column must come from the label.
        // The two rows returning by FromRace with autosave on leave it off.
        manager->EnableErrorReporting(false);
        EXPECT_TRUE(online.OnLabel(FSMLabel(c.label)));
        EXPECT_EQ(labels.fired, (OnlineLabels{c.next}));
        EXPECT_EQ(manager->IsErrorReportingEnabled(), c.reportingOn);
        EXPECT_EQ(online.GetGhostFlag(0), !c.newGhost) << "a new ghost clears both flags";
        // The stage in the player's choices becomes the last stage on the way back. The set-up
        // rule uses it later to tell whether the next stage belongs to the same rally.
        EXPECT_EQ(online.GetLastTrack(), kLapTrack);
        online.SetLabelSink(nullptr);
    }
}

TEST_F(OnlineGame, ALostSessionLeavesTheMatchAndTheRaceIsRefusedWithoutOne)
{
    OnlineFlow labels;
    OnlineMacroController online(nullptr, manager.get());
    online.SetLabelSink(&labels);
    manager->EnableErrorReporting(false);
    // OnEvent translates a flow event into the label to follow. A false result refuses the event;
    // the text put in beforehand is only a recognisable start value for the output.
    FSMLabel out("untouched");
    EXPECT_FALSE(online.OnEvent(FSMLabel("EXIT_TO_RACE"), out)) << "no session";
    EXPECT_TRUE(manager->IsErrorReportingEnabled()) << "the loss is reported";
    EXPECT_FALSE(online.OnEvent(FSMLabel("START_GAME"), out));

    ReachLobby(101);
    // With a session EXIT_TO_RACE becomes EXIT_TO_RACE_ONLINE, while an event the mode does not
    // know passes through unchanged, so both calls return true and differ only in the label handed
    // back.
    EXPECT_TRUE(online.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(out.view(), "EXIT_TO_RACE_ONLINE");
    EXPECT_TRUE(online.OnEvent(FSMLabel("SOMETHING"), out));
    EXPECT_EQ(out.view(), "SOMETHING");

    online.SetGhostFlag(1, true);
    // This label does three things at once: it fires ExitBackLabel, resets the manager so that the
    // session is gone, and clears the ghost flag set just above. The session returned by
    // ReachLobby is deliberately not kept in this test.
    EXPECT_TRUE(online.OnLabel(FSMLabel("FromRace_Error")));
    EXPECT_EQ(labels.fired, (OnlineLabels{"ExitBackLabel"}));
    EXPECT_EQ(manager->GetSession(), nullptr) << "the manager was reset";
    EXPECT_FALSE(online.GetGhostFlag(1));
    // A label that the mode has no step for still returns true. Being accepted does not mean that
    // something was fired, so the count of labels is what tells them apart.
    EXPECT_TRUE(online.OnLabel(FSMLabel("FromRace_RetiredFromEvent")));
    EXPECT_EQ(labels.fired.size(), 1u) << "other labels are ignored";
    online.SetLabelSink(nullptr);
}

TEST_F(OnlineGame, TheSeriesStageVoteOpensOnlyBetweenItsRacesButAlwaysInASuperSpecialStageMatch)
{
    // Match type and online mode are set separately because the first lies in the session's
    // description and the second in the global configuration. The last two rows differ only in
    // whether the menus are ready, which shows that a match of type 104 skips the series rule but
    // not that one.
    struct Case {
        int32_t matchType;
        int32_t onlineMode;
        bool secondRace;
        bool menusReady;
        bool opens;
    } cases[] = {
        {103, 103, true, true, false},   // a championship
        {102, 102, false, true, false},  // before the rally's second race
        {102, 102, true, true, true},
        {104, 104, false, true, true},   // super special stage matches vote at any time
        {104, 104, false, false, false}, // not while the menus are busy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.matchType << " mode " << c.onlineMode << " second " << c.secondRace
                                          << " ready " << c.menusReady);
        OnlineFlow labels;
        OnlineMacroController online(nullptr, manager.get());
        online.SetLabelSink(&labels);
        OnlineSessionBase& session = ReachLobby(c.matchType);
        DB::GetOnlineConfig().m_iOnlineMode = c.onlineMode;
        online.SetMenusReady(c.menusReady);
        // A vote event with no vote running has to be ignored. It is sent before StartVote for
        // that reason; the count of opened countdowns must still be zero.
        session.Notify(OnlineSessionBase::kEventVote, 0);
        EXPECT_EQ(online.GetDialogs().votingCountdownOpened, 0) << "no vote runs";
        ASSERT_NE(session.StartVote(OnlineMacroController::kSeriesVote), nullptr);
        // The series as the session's helper leaves it between its races.
        GameData::OLChampionship& series = online.GetConfig().GetChampionship();
        // Three races, starting at the first. AdvanceRace moves on by one, which is the state
        // between the first and the second race of a rally, the one in which the mode 102 row
        // opens the vote.
        series.Setup(3, 0, true, 0);
        series.SetCurrentRaceToFirst();
        if (c.secondRace) series.AdvanceRace();
        // The value sent with the event matters: 0 asks for the countdown and is sent twice to
        // show that it opens once, 1 ends the vote, which fires GotoVotingLabel if the countdown
        // was open and leaves it closed in every row.
        session.NotifyValue(OnlineSessionBase::kEventVote, 0);
        session.NotifyValue(OnlineSessionBase::kEventVote, 0);
        EXPECT_EQ(online.GetDialogs().votingCountdownOpened, c.opens ? 1 : 0) << "the countdown opens once";
        session.NotifyValue(OnlineSessionBase::kEventVote, 1);
        EXPECT_EQ(labels.fired, c.opens ? OnlineLabels{"GotoVotingLabel"} : OnlineLabels{});
        EXPECT_FALSE(online.GetDialogs().votingCountdownOpen);
        online.SetLabelSink(nullptr);
        // The next row calls ReachLobby again, so the session of this one is dropped and the
        // players are taken out of the match maker; otherwise the pair would be listed twice.
        manager->Reset();
        mm.players.clear();
    }
}

TEST_F(OnlineGame, StatisticsAreReadAgainOnceTenMinutesHavePassed)
{
    // The clock is driven by the test, so the limit can be met to the microsecond. The inner block
    // ends the controller, and with it the timer it started, before the real clock takes over
    // again.
    PerformanceClock::DriveByHand();
    {
        OnlineMacroController online(nullptr, manager.get());
        // 600 million microseconds less one is just short of ten minutes counted from the
        // controller's construction, so nothing is read. The single microsecond added next reaches
        // the limit exactly, and that already counts as due.
        PerformanceClock::AdvanceMicroseconds(600ull * 1000000 - 1);
        online.RefreshStatisticsIfDue();
        EXPECT_EQ(online.GetStatisticsRefreshCount(), 0);
        PerformanceClock::AdvanceMicroseconds(1);
        online.RefreshStatisticsIfDue();
        EXPECT_EQ(online.GetStatisticsRefreshCount(), 1) << "at exactly 600 seconds";
        online.RefreshStatisticsIfDue();
        EXPECT_EQ(online.GetStatisticsRefreshCount(), 1) << "the timer started again";
        // The end of a match asks for it too.
        OnlineSessionBase& session = ReachLobby(101);
        // Another 600,000 ms, or 600 s, since the timer was restarted. This time nobody calls
        // RefreshStatisticsIfDue: the session's match-ended event makes the controller ask, and
        // the count goes from 1 to 2.
        PerformanceClock::AdvanceMilliseconds(600000);
        session.Notify(OnlineSessionBase::kEventMatchEnded, 0);
        EXPECT_EQ(online.GetStatisticsRefreshCount(), 2);
    }
    PerformanceClock::StopDrivingByHand();
}

TEST_F(OnlineGame, AGhostSlotKindOtherThanZeroOrOneOnlyClearsTheFlags)
{
    OnlineMacroController online(nullptr, manager.get());
    // One controller serves all rows, so their order matters. Kind 1 selects slot 0 and kind 0
    // selects slot 1; kind 2 follows 1 and must leave 0, and -1 follows 0 and must leave 1. Each
    // row sets both flags first, since clearing them is what every kind has in common.
    struct Case {
        int32_t kind;
        int32_t slot;
        int32_t mode;
    } cases[] = {{1, 0, 0}, {2, 0, 0}, {0, 1, 1}, {-1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        online.SetGhostFlag(0, true);
        online.SetGhostFlag(1, true);
        online.SelectGhostSlot(c.kind);
        EXPECT_EQ(online.GetGhostSlot(), c.slot);
        EXPECT_EQ(online.GetGhostMode(), c.mode);
        EXPECT_FALSE(online.GetGhostFlag(0));
        EXPECT_FALSE(online.GetGhostFlag(1));
    }
}

TEST_F(OnlineGame, TheLobbyTakesTheMatchsStageAndPublishesWhetherItIsASuperSpecialStage)
{
    // The same object receives the labels and holds the flow's parameters, so what the controller
    // publishes for the menus can be read back by name.
    OnlineFlow flow;
    OnlineMacroController online(nullptr, manager.get());
    online.SetLabelSink(&flow);
    online.SetFsmParams(&flow);
    OnlineSessionBase& session = ReachLobby(104);
    // The player's choice is set to another stage than the match's, so that finding the match's
    // stage after the manager's event shows a real change.
    online.GetPlayerChoices().SetTrack(kLapTrack);
    manager->SendEvent(1);
    EXPECT_TRUE(flow.Param("IsSSStage"));
    EXPECT_EQ(online.GetConfig().GetPlayerChoice().m_oTrackKey, kPointToPoint) << "the match's stage";
    // A changed description is followed.
    const DB::Track* lap = DB::FindTrack(kLapTrack);
    ASSERT_NE(lap, nullptr);
    // The description is changed silently and then announced, as two separate steps: the
    // controller does not watch the values, it reads them again when told that they changed.
    ASSERT_TRUE(session.GetMatchData().SetUInt("track", lap->GetId().Hash32()));
    session.Notify(OnlineSessionBase::kEventMatchDataChanged, 0);
    EXPECT_EQ(online.GetConfig().GetPlayerChoice().m_oTrackKey, kLapTrack);
    // The type is now 101 while the stage is the lap track, itself a super special stage in the
    // sample. The parameter turns false all the same, so it follows the type of the match and not
    // the kind of the stage. The type was changed without an event, hence the direct call.
    session.GetMatchData().m_iMatchType = 101;
    online.PublishStageKind();
    EXPECT_FALSE(flow.Param("IsSSStage"));
    // The session start records whether this machine hosts and gives the results pages
    // the configured seconds of the match's kind.
    DB::OnlineConfigValues& values = DB::GetOnlineConfig().m_Values;
    const uint32_t savedSingleStage = values.m_aResultsTimeouts[0];
    // Entry 0 is the one used for this single stage match. The saved value is put back right after
    // the event, before anything is checked: the session took its 33 seconds during the event and
    // still reports them later.
    values.m_aResultsTimeouts[0] = 33;
    session.Notify(OnlineSessionBase::kEventRosterComplete, 0);
    values.m_aResultsTimeouts[0] = savedSingleStage;
    EXPECT_TRUE(flow.Param("IsLocalPlayerHost"));
    auto* game = dynamic_cast<ONLINE::CXR_OnlineSession*>(&session);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetResultsCountdown(), 33);
    // After the reset the references to the session are dead; the remaining checks go through the
    // controller, which must answer without a session: not the host, and no super special stage.
    manager->Reset();
    EXPECT_FALSE(online.GetOnlineModule().IsHost());
    online.PublishStageKind();
    EXPECT_FALSE(flow.Param("IsSSStage")) << "no session";
    online.SetLabelSink(nullptr);
    online.SetFsmParams(nullptr);
}

TEST_F(OnlineGame, ThePlayerKeepsHisSetUpOnlyWithinTheRallyOfHisLastStage)
{
    // The database hands out const records, but the sample stage needs an ideal set-up for this
    // test. The record is shared by every later test, so its old key is saved and written back at
    // the end.
    auto* track = const_cast<DB::Track*>(DB::FindTrack(kPointToPoint));
    ASSERT_NE(track, nullptr);
    const ZUN::CObjectId savedPreset = track->m_oIdealPreset;
    track->m_oIdealPreset = ZUN::CObjectId("SETUP_TARMAC");
    ASSERT_NE(DB::FindIdealSettings(track->m_oIdealPreset), nullptr);
    struct Case {
        const char* lastName;
        bool customised;
        bool takesIdeal;
    } cases[] = {
        {"INVALID_TRACK", true, true}, // no rally before
        {"TRACK_TEST_UP", true, false}, // the same rally: kept
        {"TRACK_TEST_UP", false, true}, // an empty set-up takes the ideal one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lastName << " customised " << c.customised);
        const ZUN::CObjectId last(c.lastName);
        OnlineMacroController online(nullptr, manager.get());
        GameData::PlayerChoice& current = online.GetPlayerChoices().GetCurrent();
        GameData::DynamicPreset own;
        // The player's set-up has a name of its own that differs from the ideal one, so the id
        // found afterwards tells which of the two is in place. Whether it counts as customised is
        // expressed by the empty mark.
        own.Initialize(ZUN::CObjectId("MY_SETUP"));
        own.SetEmpty(!c.customised);
        current.SetPreset(own, 0);
        // The last stage is passed in explicitly here. The ideal set-up is taken if that stage
        // belongs to another rally or to none, or if the player's own is empty; a customised one
        // is kept within the same rally.
        online.ApplyTrackSetup(track, &online.GetPlayerChoices(), last);
        EXPECT_EQ(current.GetPreset(0)->GetId().EqualsName("SETUP_TARMAC"), c.takesIdeal);
        if (c.takesIdeal)
            EXPECT_TRUE(online.GetConfig().GetPlayerChoice().GetPreset(0)->GetId().EqualsName("SETUP_TARMAC"))
                << "the configuration's stage record too";
        // A missing stage or missing choices must simply end the step. Nothing is compared
        // afterwards, as returning normally is all that is asked.
        online.ApplyTrackSetup(nullptr, &online.GetPlayerChoices(), last);
        online.ApplyTrackSetup(track, nullptr, last);
    }
    track->m_oIdealPreset = savedPreset;
}

// The host confirming his choice of stage sets the player's car up from the stage's ideal
// set-up, even where the mode's own step keeps his set-up (his last stage was of the same
// rally); the step does nothing without a stage, choices or an ideal set-up the stage names.
TEST_F(OnlineGame, TheHostsConfirmedStageGivesThePlayerItsIdealSetUp)
{
    auto* track = const_cast<DB::Track*>(DB::FindTrack(kPointToPoint));
    ASSERT_NE(track, nullptr);
    const ZUN::CObjectId savedPreset = track->m_oIdealPreset;
    track->m_oIdealPreset = ZUN::CObjectId("SETUP_TARMAC");
    ASSERT_NE(DB::FindIdealSettings(track->m_oIdealPreset), nullptr);
    OnlineFlow labels;
    OnlineMacroController online(nullptr, manager.get());
    online.SetLabelSink(&labels);
    OnlineSessionBase& session = ReachLobby(101);
    DefaultPlayerChoicesModule& choices = online.GetPlayerChoices();
    // ASSERT leaves only the function it stands in, here the lambda, which is why the lambda
    // returns nothing. The set-up is written through the choices so that it lands where the
    // session's step will look.
    const auto own = [&] {
        GameData::DynamicPreset mine;
        mine.Initialize(ZUN::CObjectId("MY_SETUP"));
        mine.SetEmpty(false);
        ASSERT_TRUE(choices.SetPreset(mine));
    };
    own();
    // The player's set-up is put in once, before the table, so the row that applies the ideal one
    // has to be the last: after it MY_SETUP is gone, and a row expecting it to be kept would have
    // nothing to keep. The rows before it each lack one thing, the stage, the choices or a known
    // set-up.
    struct Case {
        const DB::Track* track;
        IPlayerChoices* choices;
        const char* ideal;
        bool applied;
    } cases[] = {
        {nullptr, &choices, "SETUP_TARMAC", false},
        {track, nullptr, "SETUP_TARMAC", false},
        {track, &choices, "NO_SUCH_SETUP", false},
        {track, &choices, "SETUP_TARMAC", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ideal);
        track->m_oIdealPreset = ZUN::CObjectId(c.ideal);
        EXPECT_EQ(ONLINE::CXR_OnlineSession::ApplyIdealSetup(c.track, c.choices), c.applied);
        EXPECT_EQ(choices.GetPreset().GetId().EqualsName("SETUP_TARMAC"), c.applied);
    }

    // Back from a race on the stage: the mode keeps the player's own set-up for its rally.
    choices.SetTrack(kPointToPoint);
    // Returning from a race on this stage makes it the last stage, so the mode sees the match's
    // stage as one of the same rally. The player's set-up is written again, and the changed
    // description then has to leave it alone.
    online.OnReturnFromRace(FSMLabel("FromRace"));
    own();
    session.Notify(OnlineSessionBase::kEventMatchDataChanged, 0);
    ASSERT_TRUE(choices.GetPreset().GetId().EqualsName("MY_SETUP"));
    // The host's confirmation takes the stage's.
    OL_LobbyController lobby(nullptr, nullptr, nullptr, &online);
    lobby.SetManager(manager.get());
    // The confirmation goes by another path than the mode's step: it applies the stage's ideal
    // set-up without asking for the last stage, so the set-up that was just kept is replaced.
    lobby.HandleEvent("CONFIRM_HOST_CHOICE", ZUN::GVariant());
    EXPECT_TRUE(session.IsHostChoiceConfirmed());
    EXPECT_TRUE(choices.GetPreset().GetId().EqualsName("SETUP_TARMAC"));
    online.SetLabelSink(nullptr);
    track->m_oIdealPreset = savedPreset;
}

TEST_F(OnlineGame, TheHostsConfirmationPutsHisChosenStageElseTheFirstOfTheMatchsRallyInTheMatch)
{
    OnlineFlow labels;
    OnlineMacroController online(nullptr, manager.get());
    online.SetLabelSink(&labels);
    OnlineSessionBase& session = ReachLobby(101);
    DefaultPlayerChoicesModule& choices = online.GetPlayerChoices();
    const DB::Rally* sample = DB::FindRallyOfStage(kPointToPoint);
    const DB::Track* coast = DB::FindTrack(ZUN::CObjectId("TRACK_COAST_OPEN"));
    const DB::Rally* coastRally = coast ? DB::FindRallyOfStage(coast->GetId()) : nullptr;
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(coastRally, nullptr);
    // The two rallies must differ, or the table could not tell whether the rally came from the
    // host's stage or had been in the match all along.
    ASSERT_NE(sample->GetId(), coastRally->GetId());
    ASSERT_GT(sample->m_aStage.Count(), 0u);
    const uint32_t random = ZUN::CObjectId("RANDOM_TRACK").Hash32();
    const uint32_t invalid = ZUN::CObjectId("INVALID_RALLY").Hash32();
    // Each row gives the stage chosen and the rally already in the match, then the rally and stage
    // expected. A chosen stage brings its own rally and overrides the match's. With no stage, the
    // first of the match's rally is taken, and with neither, the match keeps its placeholders and
    // the choice still counts as confirmed.
    struct Case {
        const char* what;
        ZUN::CObjectId chosen;
        uint32_t matchRally;
        uint32_t rally;
        uint32_t track;
    } cases[] = {
        {"the host's stage and its rally", coast->GetId(), invalid, coastRally->GetId().Hash32(),
         coast->GetId().Hash32()},
        {"the host's stage over the match's rally", coast->GetId(), sample->GetId().Hash32(),
         coastRally->GetId().Hash32(), coast->GetId().Hash32()},
        {"no stage chosen: the first of the match's rally", ZUN::CObjectId(), sample->GetId().Hash32(),
         sample->GetId().Hash32(), sample->m_aStage[0].Hash32()},
        {"nothing to take a stage from", ZUN::CObjectId(), invalid, invalid, random},
    };
    OL_LobbyController lobby(nullptr, nullptr, nullptr, &online);
    lobby.SetManager(manager.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choices.GetCurrent().m_oTrackKey = c.chosen;
        // Rally, stage and the confirmed mark are all reset for each row, because the confirmation
        // before wrote into the same match and would otherwise supply the answer of the next row.
        ASSERT_TRUE(session.GetMatchData().SetUInt("rally", c.matchRally));
        ASSERT_TRUE(session.GetMatchData().SetUInt("track", random));
        session.SetHostChoiceConfirmed(false);
        lobby.HandleEvent("CONFIRM_HOST_CHOICE", ZUN::GVariant());
        EXPECT_TRUE(session.IsHostChoiceConfirmed());
        EXPECT_EQ(uint32_t(session.GetMatchData().GetInt("rally")), c.rally);
        EXPECT_EQ(uint32_t(session.GetMatchData().GetInt("track")), c.track);
    }
    online.SetLabelSink(nullptr);
}

// The host's lobby shows the stage he has taken on the stage page, with its rally, before
// the match carries it; until he takes one, and for a stage his choices do not hold, it
// shows the match's own (here the hint that the host selects it).
TEST_F(OnlineGame, TheHostsLobbyShowsTheStageHeTookBeforeTheMatchCarriesIt)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    DefaultPlayerChoicesModule& choices = online.GetPlayerChoices();
    const DB::Track* coast = DB::FindTrack(ZUN::CObjectId("TRACK_COAST_OPEN"));
    ASSERT_NE(coast, nullptr);
    const DB::Rally* coastRally = DB::FindRallyOfStage(coast->GetId());
    ASSERT_NE(coastRally, nullptr);
    // The policy makes this a match whose host picks the stage, and the two placeholder ids mean
    // that none is fixed yet. It is this state in which the lobby has something other than the
    // match's own stage to show.
    ASSERT_TRUE(session.GetMatchData().SetUInt("policy", OL_LobbyController::kPolicyHostChoice));
    ASSERT_TRUE(session.GetMatchData().SetUInt("rally", ZUN::CObjectId("INVALID_RALLY").Hash32()));
    ASSERT_TRUE(session.GetMatchData().SetUInt("track", ZUN::CObjectId("RANDOM_TRACK").Hash32()));
    OL_LobbyController lobby(nullptr, nullptr, nullptr, &online);
    lobby.SetManager(manager.get());
    // The first and third rows both end in the hint, for opposite reasons: in the first a stage is
    // chosen but not taken, in the third it is marked as taken but the key is empty. Only the two
    // together make the lobby show the coast stage.
    struct Case {
        const char* what;
        ZUN::CObjectId chosen;
        bool taken;
        ZUN::CObjectId stage;
        ZUN::CObjectId rally;
    } cases[] = {
        {"nothing taken yet", coast->GetId(), false, ZUN::CObjectId("OL_HOST_SELECT_STAGE"),
         ZUN::CObjectId("OL_HOST_SELECT_RALLY")},
        {"the stage taken", coast->GetId(), true, coast->m_Texts.GetId(), coastRally->m_Name.GetId()},
        {"taken, but no stage in his choices", ZUN::CObjectId(), true, ZUN::CObjectId("OL_HOST_SELECT_STAGE"),
         ZUN::CObjectId("OL_HOST_SELECT_RALLY")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choices.GetCurrent().m_oTrackKey = c.chosen;
        session.SetHostChoiceConfirmed(false);
        // Taking the stage only marks the host's decision for the lobby. It succeeds for the empty
        // key as well, and it writes nothing into the match, which the check after the loop
        // confirms.
        if (c.taken) ASSERT_TRUE(StageSelectionController::TakeAsHostChoice(&session));
        // Nothing is sent to the lobby here, so it is asked to read its texts again before they
        // are compared by id.
        lobby.Refresh(false);
        EXPECT_EQ(lobby.GetStage().GetId(), c.stage);
        EXPECT_EQ(lobby.GetRally().GetId(), c.rally);
    }
    EXPECT_EQ(uint32_t(session.GetMatchData().GetInt("track")), ZUN::CObjectId("RANDOM_TRACK").Hash32())
        << "the match's stage waits for the confirmation";
}

TEST_F(OnlineGame, TheMenusStepCyclesFromThreeBackToZeroBothWays)
{
    OnlineMacroController online(nullptr, manager.get());
    IOnlineModule& module = online.GetOnlineModule();
    // The step runs from 0 to 3. NextStep and PreviousStep only compute a neighbour, 3 to 0 and 0
    // to 3 at the ends, and do not move the stored step: after those calls AdvanceStep still
    // begins at 1.
    EXPECT_EQ(module.GetStep(), 0);
    EXPECT_EQ(module.NextStep(3), 0);
    EXPECT_EQ(module.NextStep(1), 2);
    EXPECT_EQ(module.PreviousStep(0), 3);
    EXPECT_EQ(module.PreviousStep(2), 1);
    std::vector<int32_t> steps;
    for (int i = 0; i < 5; ++i) steps.push_back(module.AdvanceStep());
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 0, 1}));
    EXPECT_EQ(module.GetSessionState(), 0) << "no session";
    EXPECT_TRUE(module.IsControllerReady());
    // Leave is what the save state uses to hold the controller back, and it shows here as a
    // controller that is not ready.
    module.Leave();
    EXPECT_FALSE(module.IsControllerReady());
    // A module without a controller has to survive the whole interface: it answers that it is
    // neither ready nor host, and the other calls return without doing anything the test could
    // see.
    OnlineModule unbound;
    EXPECT_FALSE(unbound.IsControllerReady());
    EXPECT_FALSE(unbound.IsHost());
    unbound.Leave();
    unbound.Rejoin();
    unbound.PreloadCar();
}

TEST(OnlinePairing, TheLocalPlayersPartnerFollowsThePairsOfTheCountedList)
{
    using Player = OnlineMacroController::ListedPlayer;
    constexpr uint64_t kLocal = 7;
    // The index given back counts only the players that have data. In the fourth row player 1 has
    // none, so the local player is at 0 and his partner, third in the list as written, is at 1.
    // With three counted players the one at index 2 has no next and is paired with index 1.
    struct Case {
        const char* what;
        std::vector<Player> players;
        int32_t partner;
    } cases[] = {
        {"first of a pair: the next", {{kLocal, true}, {2, true}, {3, true}}, 1},
        {"second of a pair: the one before", {{1, true}, {kLocal, true}, {3, true}}, 0},
        {"last at an even index: the one before", {{1, true}, {2, true}, {kLocal, true}}, 1},
        {"players without data are not counted", {{1, false}, {kLocal, true}, {3, true}}, 1},
        {"alone", {{kLocal, true}, {2, false}}, -1},
        {"not listed", {{1, true}, {2, true}}, -1},
        {"listed without data", {{1, true}, {kLocal, false}, {3, true}}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(OnlineMacroController::FindPartnerIndex(c.players, kLocal), c.partner) << c.what;
}

TEST_F(OnlineGame, WhileTheMenusAreBusyTheSessionsStartsQueueOneAndTheRosterTwoEachOnce)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    // Puts the controller into the busy state directly, without a flow and its save state, so that
    // the session's events are queued.
    online.OnMenusBusy();
    // Match start and race start share one action, the wait message with value 1, and a complete
    // roster queues the race start with value 2. Five events therefore leave two entries, [1, 2],
    // in the order in which each was first asked for.
    for (const int32_t event : {OnlineSessionBase::kEventMatchStarting, OnlineSessionBase::kEventRaceStarting,
                                OnlineSessionBase::kEventRosterComplete, OnlineSessionBase::kEventRaceStarting,
                                OnlineSessionBase::kEventRosterComplete})
        session.Notify(event, 0);
    ASSERT_EQ(online.GetPendingActions().Count(), 2u) << "each value is kept once";
    EXPECT_EQ(online.GetPendingActions()[0], 1);
    EXPECT_EQ(online.GetPendingActions()[1], 2);
    // Adding by hand goes through the same check for repeats as the session's events, so the queue
    // stays at two.
    online.AddPending(1);
    EXPECT_EQ(online.GetPendingActions().Count(), 2u);
    EXPECT_EQ(online.GetDialogs().waitShown, 0);
}

TEST_F(OnlineGame, TheLobbysStageSetsTheMenuScenesSurfaceAndAnUnknownStageKeepsTheChoice)
{
    // The scene's ground comes from the stage's graphics entry: the one loaded already (the
    // sample's graphics, by an earlier test of the run), else one of this test's own.
    constexpr ZUN::CObjectId kPackage{"OnlineLobbyTestTracks"};
    constexpr ZUN::CObjectId kCoast{"TRACK_COAST_OPEN"};
    // The graphics manager is one object for the whole process. An entry is added only where none
    // exists, under a package of this test's own, so that the UnloadPackage at the end takes away
    // just what was added here.
    if (!CTrackGfxZunMng::GetInstance()->FindTrackGfx(kCoast)) {
        auto* graphics = MemNew<CTrackGfxZun>();
        graphics->m_id = kCoast;
        graphics->m_szId = "TRACK_COAST_OPEN";
        graphics->m_szTerrainType = "SNOW";
        CTrackGfxZunMng::GetInstance()->AddTrack(kPackage, graphics);
    }
    const CTrackGfxZun* entry = CTrackGfxZunMng::GetInstance()->FindTrackGfx(kCoast);
    ASSERT_NE(entry, nullptr);
    // The terrain depends on which entry was found, so the expected tyre surface is not written
    // down. A second module is given the same terrain and its answer is the one compared with.
    Resources3dModule probe;
    probe.SetTrackSurface(entry->m_szTerrainType.c_str());
    // The 3D resources are registered with a controller made before the online one, which finds
    // the module below itself; the online mode has none of its own.
    GameModeMacroController below;
    Resources3dModule resources;
    below.RegisterModule(&resources);
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    ASSERT_TRUE(session.GetMatchData().SetUInt("track", kCoast.Hash32()));
    manager->SendEvent(1);
    EXPECT_EQ(resources.GetShowRoomSurface(), entry->m_szId.c_str());
    EXPECT_EQ(resources.GetTyreSurfaceMode(), probe.GetTyreSurfaceMode());
    EXPECT_EQ(online.GetConfig().GetPlayerChoice().m_oTrackKey, kCoast);

    // A stage that names nothing keeps the stage and the scene; the rally found still applies.
    const DB::Rally* other = DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE_COAST"));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(session.GetMatchData().SetUInt("track", ZUN::CObjectId("NO_SUCH_TRACK").Hash32()));
    ASSERT_TRUE(session.GetMatchData().SetUInt("rally", other->GetId().Hash32()));
    // The scene is set by hand to another surface first. If the unknown stage touched the scene,
    // the surface would change from this one.
    resources.SetTrackSurface("ASPHW");
    session.Notify(OnlineSessionBase::kEventMatchDataChanged, 0);
    EXPECT_EQ(online.GetConfig().GetPlayerChoice().m_oTrackKey, kCoast);
    EXPECT_EQ(online.GetPlayerChoices().GetRallyKey(), other->GetId());
    EXPECT_EQ(resources.GetTyreSurfaceMode(), 1) << "the scene is left as it was (wet tarmac)";
    CTrackGfxZunMng::GetInstance()->UnloadPackage(kPackage);
}

TEST_F(OnlineGame, TheLocalCarIsPreloadedWithItsDriverOnlyWhenTheRosterPairsThem)
{
    // The 3D resources come from a controller further down the stack.
    GameModeMacroController below;
    Resources3dModule resources;
    below.RegisterModule(&resources);
    OnlineMacroController online(nullptr, manager.get());
    ASSERT_EQ(online.GetModule<IResources3dModule>(), &resources);

    // With no driver in the choices the roster can give no car, and the call ends without asking
    // the 3D module for anything.
    online.PreloadLocalCar();
    EXPECT_TRUE(resources.GetMenuCars().empty()) << "no driver chosen";

    const DB::Roster* roster = DB::GetRosterAt(0);
    ASSERT_NE(roster, nullptr);
    ASSERT_GT(roster->GetCount(false), 0u);
    const DB::RosterEntry& entry = roster->GetAt(0);
    // The driver is taken from the roster's own first entry, so roster and driver match and the
    // lookup finds the entry's car. Roster first, then the pilot, since the pilot belongs to the
    // roster chosen.
    ASSERT_TRUE(online.GetPlayerChoices().SetRoster(roster->GetId()));
    ASSERT_TRUE(online.GetPlayerChoices().SetPilot(0, entry.m_oDriver));
    // The menus ask through the online module.
    online.GetModule<IOnlineModule>()->PreloadCar();
    ASSERT_EQ(resources.GetMenuCars().size(), 1u);
    EXPECT_EQ(resources.GetMenuCars()[0].driver, entry.m_oDriver);
    EXPECT_EQ(resources.GetMenuCars()[0].vehicle, entry.m_oVehicle);
    EXPECT_TRUE(resources.GetMenuCars()[0].extra.IsEmpty());
}

TEST_F(OnlineGame, TheOnlineModuleKeepsTheRecordsChosenByFoldedIds)
{
    OnlineMacroController online(nullptr, manager.get());
    IOnlineModule& module = online.GetOnlineModule();
    const DB::Track* track = DB::FindTrack(kPointToPoint);
    ASSERT_NE(track, nullptr);
    const DB::Rally* rally = DB::FindRallyOfStage(track->GetId());
    ASSERT_NE(rally, nullptr);
    // The match description carries records as 32-bit folds, so the module looks them up by that
    // value and remembers what it found; the getter returns the same record without another
    // search.
    EXPECT_EQ(module.SelectTrack(track->GetId().Hash32()), track);
    EXPECT_EQ(module.GetSelectedTrack(), track);
    EXPECT_EQ(module.SelectRally(rally->GetId().Hash32()), rally);
    EXPECT_EQ(module.GetSelectedRally(), rally);

    const uint32_t unknown = ZUN::CObjectId("NO_SUCH_RECORD").Hash32();
    // Unknown values are treated differently by kind. A stage gives a placeholder record, so there
    // is something to show; a rally or category gives null, and the rally selected before is
    // forgotten. Callers have to test the rally for null.
    const DB::Track* placeholder = module.SelectTrack(unknown);
    EXPECT_NE(placeholder, nullptr) << "the not-installed placeholder";
    EXPECT_NE(placeholder, track);
    EXPECT_EQ(module.SelectRally(unknown), nullptr);
    EXPECT_EQ(module.GetSelectedRally(), nullptr);
    EXPECT_EQ(module.SelectCategory(unknown), nullptr);
}

namespace {

// The controller under the online mode (the main menu's) that offers the stored times.
struct MenuBelow : CMacroController {
    // The online mode looks for the stored times further down the stack of controllers, so
    // registering the module here is enough for it to be found.
    explicit MenuBelow(IModule* times) : CMacroController(nullptr) { RegisterModule(times); }
};

struct UploadStates : IObject {
    // State changes and outcomes arrive by the same call. A state change carries the new state as
    // its argument; for the other events the code itself is the message, so the two are kept in
    // separate lists that can be compared in order.
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override
    {
        if (event == PhantomUploadFlowHelper::kStateChanged) states.push_back(int32_t(argument));
        else outcomes.push_back(event);
    }
    std::vector<int32_t> states, outcomes;
};

// The online mode over a menu with stored times, the manager stepping the game's ghost
// upload, and the race's ghost in the mode's first ghost slot.
class OnlineGhostUpload : public OnlineGame {
protected:
    void SetUp() override
    {
        OnlineGame::SetUp();
        // The upload flow has to be known to the manager before the online controller is made: the
        // controller takes it from there and listens to it. The menu with the times comes before
        // the controller as well, since it has to be below it.
        flow = std::make_unique<PhantomUploadFlowHelper>(manager.get(), &dialogs);
        manager->SetGhostUploadFlow(flow.get());
        flow->AddObserver(&heard);
        below = std::make_unique<MenuBelow>(&times);
        online = std::make_unique<OnlineMacroController>(nullptr, manager.get());
        online->GetPlayerChoices().SetTrack(kPointToPoint);
        ghosts = online->GetModule<IPhantomModule>();
        ASSERT_NE(ghosts, nullptr);
        ghosts->SetGhostData(&store);
        // A sound run of 95.25 s on the stage, with a full recording.
        GameData::PhantomDataSlots::Header run;
        // A ghost that counts for an upload needs a finished run with its time, stage, driver and
        // car. The checksum covers the header's contents and is computed last; a field changed
        // afterwards needs a new one.
        run.m_bUsed = true;
        run.VehicleResults.fRaceTime = 95.25f;
        run.VehicleResults.bFinish = true;
        run.TrackHash = kPointToPoint;
        run.DriverHash = ZUN::CObjectId("DRIVER");
        run.VehicleHash = ZUN::CObjectId("CAR");
        run.Checksum = run.ComputeChecksum();
        // The recording is a full buffer of the standard size filled with one value. Its contents
        // are not replayed here, only its presence and size matter to the steps before the
        // transfer.
        ghosts->AddLoadedGhost(run, std::vector<uint8_t>(size_t(GameData::PhantomDataSlots::kStandardBufferSize), 7), 0);
        ASSERT_NE(ghosts->GetGhost(0), nullptr);
    }
    void TearDown() override
    {
        // Taken down in the opposite order of SetUp: the controller first, as it uses the menu
        // below and the flow, then the menu, then the observer and the manager's pointer, and the
        // flow only when nothing refers to it any more.
        online.reset();
        below.reset();
        flow->RemoveObserver(&heard);
        manager->SetGhostUploadFlow(nullptr);
        flow.reset();
        OnlineGame::TearDown();
    }
    // Frames of the manager until the upload is idle again (at most `limit`).
    int32_t StepUntilIdle(int32_t limit)
    {
        int32_t frames = 0;
        while (frames < limit) {
            // The frame is run before the state is looked at, so at least one is counted even if
            // the flow is idle already. A result equal to the limit can also mean that the flow
            // never came to rest, so callers check the state too.
            manager->Update(0.016f);
            ++frames;
            if (flow->GetState() == PhantomUploadFlowHelper::kIdle) break;
        }
        return frames;
    }

    ScriptedMessageDispatcher dialogs;
    StoredTrackTimes times; // as the main menu's progression keeps them
    // Two slots, for the race's ghost and the second one that the online mode selects when it is
    // constructed.
    GameData::GhostStore store{2, GameData::PhantomDataSlots::kStandardBufferSize, 480.0f};
    std::unique_ptr<PhantomUploadFlowHelper> flow;
    UploadStates heard;
    std::unique_ptr<MenuBelow> below;
    std::unique_ptr<OnlineMacroController> online;
    IPhantomModule* ghosts = nullptr;
};

} // namespace

TEST_F(OnlineGhostUpload, TheWrittenStatisticsStartTheUploadQuietlyAndTheManagersFramesRunItToItsEnd)
{
    EXPECT_EQ(online->GetGhostUploadFlow(), flow.get());
    // This is the signal after a race: once the statistics are written, the upload starts by
    // itself, in the logged-in state and with its dialogs switched off.
    manager->OnStatsWritten(true);
    EXPECT_EQ(flow->GetState(), PhantomUploadFlowHelper::kLoggedIn) << "started without a login";
    EXPECT_FALSE(flow->GetShowDialogs());
    ASSERT_NE(flow->GetTrack(), nullptr);
    EXPECT_EQ(flow->GetTrack()->GetId(), kPointToPoint);

    const int32_t frames = StepUntilIdle(20);
    EXPECT_EQ(flow->GetState(), PhantomUploadFlowHelper::kIdle);
    // Checks, upload start, the transfer's answer, then the quiet failure step: one frame
    // each. No player is signed in to an online service here, so the clip helper refuses
    // the upload at once (which refusal depends on what the process set up before).
    EXPECT_EQ(heard.states, (std::vector<int32_t>{3, 5, 7, 8, 10, 0}));
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(heard.outcomes, (std::vector<int32_t>{PhantomUploadFlowHelper::kUploadEndedBadly}));
    const int32_t refusal = flow->GetLastClipResult().state;
    // The refusal's exact number can differ from run to run, so only two values are excluded; 0 is
    // the one that the table of results further down treats as uploaded.
    EXPECT_NE(refusal, 0);
    EXPECT_NE(refusal, 1);
    EXPECT_TRUE(dialogs.GetRequests().empty()) << "after a race nothing is shown";
    // 3600 s is what the stored times give for a stage without an entry, so the value doubles as
    // the sign that nothing was written.
    EXPECT_FLOAT_EQ(times.GetTrackTime(kPointToPoint), 3600.0f) << "a failed transfer stores no time";
}

TEST_F(OnlineGhostUpload, NoUploadStartsForARunNotFasterThanTheStoredOneOrWithoutStatistics)
{
    // The ghost's 95.25 s is faster than the stored 95.2505 s by half a thousandth, less than the
    // thousandth needed, so nothing starts. Against 96.0 s it leads by 0.75 s, and the same ghost
    // is accepted.
    times.SetTrackTime(kPointToPoint, 95.2505f);
    manager->OnStatsWritten(true);
    EXPECT_EQ(flow->GetState(), PhantomUploadFlowHelper::kIdle) << "not a thousandth faster";
    times.SetTrackTime(kPointToPoint, 96.0f);
    EXPECT_TRUE(online->StartGhostUpload(false));
    EXPECT_EQ(flow->GetState(), PhantomUploadFlowHelper::kLoggedIn);

    // Without the stored times (no menu below) nothing can judge the run.
    flow->SetState(PhantomUploadFlowHelper::kIdle);
    online.reset();
    below.reset();
    OnlineMacroController alone(nullptr, manager.get());
    // The same store is attached to the new controller, so what it lacks compared with the one
    // before is the menu with the stored times.
    alone.GetModule<IPhantomModule>()->SetGhostData(&store);
    manager->OnStatsWritten(true);
    EXPECT_EQ(flow->GetState(), PhantomUploadFlowHelper::kIdle);
}

TEST_F(OnlineGhostUpload, TheUploadsEndStoresTheTimeTheLeaderboardNowHolds)
{
    struct Case {
        int32_t result;
        float stored;
    };
    // 0 uploaded and 4 (written without the clip): the run's time; 5 (no improvement): the
    // service's record; other failures: nothing.
    const Case cases[] = {{0, 95.25f}, {4, 95.25f}, {5, 91.5f}, {19, 3600.0f}};
    // The service's record is sent in packed form as one 64-bit number. Its 91.5 s lies below the
    // run's 95.25 s, so the time stored tells which of the two was used.
    ONLINE::TimeStatValue record;
    record.m_fTime = 91.5f;
    record.m_uiKind = ONLINE::TimeStatValue::kKindTimeAttack;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        times.times.clear();
        manager->OnStatsWritten(true);
        // The frames are run until the transfer itself is on its way, the state in which a clip
        // result is expected. The ASSERT ends the loop if the flow gives up before that, which
        // would otherwise go on for ever.
        while (flow->GetState() != PhantomUploadFlowHelper::kUploading) {
            manager->Update(0.016f);
            ASSERT_NE(flow->GetState(), PhantomUploadFlowHelper::kIdle);
        }
        NET::GameClipHelperResult end;
        end.state = c.result;
        end.value = int64_t(record.Pack());
        // The scripted result is delivered before the next frame, ahead of the refusal that the
        // clip helper gives on its own in this environment. After it a few frames bring the flow
        // back to idle.
        flow->OnClipResult(end);
        StepUntilIdle(5);
        ASSERT_EQ(flow->GetState(), PhantomUploadFlowHelper::kIdle);
        // Times pass through the packed form and through float, so half a thousandth is allowed,
        // which is still finer than the thousandth by which runs are compared.
        EXPECT_NEAR(times.GetTrackTime(kPointToPoint), c.stored, 0.0005f);
    }
}

TEST_F(OnlineGhostUpload, TheRecordUploadPageStartsTheUploadAndShowsItsSteps)
{
    RecordingFlow labels;
    // Opening the page is what starts the upload, so no event follows the construction. Unlike the
    // start after a race, it begins with the login and has dialogs shown.
    auto page = std::make_unique<RecordUploadController>(nullptr, nullptr, &labels, online.get(), flow.get());
    EXPECT_EQ(flow->GetState(), PhantomUploadFlowHelper::kLogin) << "started with a login";
    EXPECT_TRUE(flow->GetShowDialogs());
    ASSERT_NE(flow->GetTrack(), nullptr);
    EXPECT_EQ(flow->GetTrack()->GetId(), kPointToPoint) << "the stage chosen";
    EXPECT_EQ(page->GetInfoText().GetId(), ZUN::CObjectId(RecordUploadController::kProgressText));
    EXPECT_EQ(page->GetInfoText().GetRow(), 0);
    EXPECT_FALSE(page->IsCancelShown());
    // The flow's first step had already reached the page while it was being constructed, which is
    // why one refresh is counted before any frame has run.
    EXPECT_EQ(page->GetRefreshCount(), 1) << "each step shown again";
    EXPECT_TRUE(labels.labels.empty());
}

TEST_F(OnlineGhostUpload, TheRecordUploadPageShowsTheFlowsStateAndKeepsAShownCancel)
{
    RecordingFlow labels;
    // Without a flow the page starts nothing and the states are fed in by hand, so a row can jump
    // to any state without leading an upload there.
    RecordUploadController page(nullptr, nullptr, &labels, online.get(), nullptr);
    // Pairs of rows show what is remembered. State 11 after 5 keeps the cancel that 5 had shown,
    // while 12 after 1 has none to keep, though both show text row 2. State 0 after 8 hides the
    // page and the cancel but leaves the text where it was.
    const struct Case {
        int32_t before; // the state shown first (-1: none)
        int32_t state;
        int32_t row;    // the text's row; -1: no text yet
        bool cancel, hidden;
    } cases[] = {
        {-1, 3, -1, false, false}, // logged in: nothing changes
        {-1, 1, 0, false, false},  {-1, 2, 0, false, false},  {-1, 5, 1, true, false},  {-1, 7, 1, true, false},
        {-1, 8, 1, true, false},   {5, 11, 2, true, false},   {1, 12, 2, false, false}, {8, 0, 1, false, true},
        {8, 9, 1, true, false},    // uploaded: the end is told by its notification
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " then " << c.state);
        // A new page for each row, because the text and the cancel of a page depend on the states
        // it has shown before; `before` puts in just the one that the row needs.
        RecordUploadController fresh(nullptr, nullptr, &labels, online.get(), nullptr);
        if (c.before >= 0) fresh.ShowFlowState(c.before);
        fresh.ShowFlowState(c.state);
        if (c.row < 0) {
            EXPECT_TRUE(fresh.GetInfoText().GetId().IsEmpty());
        } else {
            EXPECT_EQ(fresh.GetInfoText().GetId(), ZUN::CObjectId("DIALOG_UPLOAD_OPERATIONS"));
            EXPECT_EQ(fresh.GetInfoText().GetRow(), c.row);
        }
        EXPECT_EQ(fresh.IsCancelShown(), c.cancel);
        EXPECT_EQ(fresh.IsPageHidden(), c.hidden);
    }
    page.HandleEvent("CONTINUE", ZUN::GVariant());
    EXPECT_EQ(labels.labels, std::vector<std::string>{"BACK"});
}

TEST_F(OnlineGhostUpload, TheRecordUploadPagesEndsStoreTheTimeAndLeave)
{
    ONLINE::TimeStatValue better;
    better.m_fTime = 91.5f;
    better.m_uiKind = ONLINE::TimeStatValue::kKindTimeAttack;
    // The two extreme records show how the time is packed: a 24-bit count of thousandths, stored
    // as its distance from the largest value. 0x7FFFFF80 has all 24 bits set, giving 0 s; with
    // none set the time is 16777215 thousandths, or 16777.215 s.
    const struct Case {
        int32_t event;
        int32_t result;   // the clip's result (type 5)
        uint64_t score;   // the service's record
        float stored;     // 3600: nothing stored
        const char* label;
    } cases[] = {
        {PhantomUploadFlowHelper::kGhostUploaded, 0, 0, 95.25f, "UPLOAD_COMPLETED"},
        {PhantomUploadFlowHelper::kUploadEndedBadly, 5, better.Pack(), 91.5f, "BACK"},
        // Bits 7 to 30 of the record's high word all set: no time; none of them: the longest.
        {PhantomUploadFlowHelper::kUploadEndedBadly, 5, uint64_t(0x7FFFFF80u) << 32, 0.0f, "BACK"},
        {PhantomUploadFlowHelper::kUploadEndedBadly, 5, 0, 16777.215f, "BACK"},
        {PhantomUploadFlowHelper::kUploadEndedBadly, 4, better.Pack(), 95.25f, "BACK"},
        {PhantomUploadFlowHelper::kUploadEndedBadly, 19, better.Pack(), 3600.0f, "BACK"},
        {PhantomUploadFlowHelper::kLoginFailureSeen, 0, 0, 3600.0f, "BACK"},
        {PhantomUploadFlowHelper::kInvalidSeen, 0, 0, 3600.0f, "BACK"},
        {PhantomUploadFlowHelper::kCancelledBeforeUpload, 0, 0, 3600.0f, "BACK"},
        {PhantomUploadFlowHelper::kCancelledDuringUpload, 0, 0, 3600.0f, "BACK"},
        {PhantomUploadFlowHelper::kLoginSucceeded, 0, 0, 3600.0f, nullptr},
    };
    // The page stores the time by itself (as in the time attack, where no online mode hears
    // the flow).
    flow->RemoveObserver(online.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.event << ", result " << c.result);
        times.times.clear();
        RecordingFlow labels;
        RecordUploadController page(nullptr, nullptr, &labels, online.get(), flow.get());
        // Constructing the page has already set the flow going, so the labels are emptied to leave
        // only what the event below causes.
        labels.labels.clear();
        NET::GameClipHelperResult end;
        end.state = c.result;
        end.value = int64_t(c.score);
        // Another source's notice is not the page's.
        page.OnNotify(&heard, c.event, uintptr_t(&end));
        EXPECT_TRUE(labels.labels.empty());
        // The argument is the address of the result on this stack frame. That is enough because
        // observers are called before Notify returns; the page has to take what it needs during
        // the call.
        flow->Notify(c.event, uintptr_t(&end));
        EXPECT_NEAR(times.GetTrackTime(kPointToPoint), c.stored, 0.0005f);
        EXPECT_EQ(labels.labels, c.label ? std::vector<std::string>{c.label} : std::vector<std::string>{});
    }
}

TEST_F(OnlineGhostUpload, TheRecordUploadPagesCancelAsksOnceAndTheClosedPageHearsNothing)
{
    RecordingFlow labels;
    auto page = std::make_unique<RecordUploadController>(nullptr, nullptr, &labels, online.get(), flow.get());
    page->HandleEvent("CANCEL", ZUN::GVariant());
    page->HandleEvent("CANCEL", ZUN::GVariant());
    size_t asked = 0;
    // The login may have opened dialogs of its own, so the requests are counted by the cancel
    // question's id instead of taking the length of the list.
    for (const auto& r : dialogs.GetRequests()) asked += r.dialog == ZUN::CObjectId("UPLOAD_CANCEL_DLG") ? 1 : 0;
    EXPECT_EQ(asked, 1u);
    // The labels' receiver lives on after the page. If the closed page were still registered with
    // the flow, the notification below would reach it and a label would show up.
    page.reset();
    flow->Notify(PhantomUploadFlowHelper::kGhostUploaded, 0);
    EXPECT_TRUE(labels.labels.empty());
}

namespace {

// The race's ghosts as the page finds them before the race is left: the run just driven is
// in slot 0 only once it is stored.
struct RunStoringGhosts : DefaultPhantomModule {
    RunStoringGhosts() : DefaultPhantomModule(2) {}
    // Stands in for the race's module, where the run just driven becomes a ghost only when asked
    // for. Calls are counted for any slot, but just slot 0 receives the prepared run.
    void StoreRun(int32_t slot) override
    {
        ++stored;
        if (slot == 0) AddLoadedGhost(run, std::vector<uint8_t>(size_t(GameData::PhantomDataSlots::kStandardBufferSize), 3), 0);
    }
    GameData::PhantomDataSlots::Header run;
    int32_t stored = 0;
};

struct RaceWithGhosts : CMacroController {
    explicit RaceWithGhosts(IModule* ghosts) : CMacroController(nullptr) { RegisterModule(ghosts); }
};

} // namespace

TEST_F(OnlineGhostUpload, TheRecordUploadPageSendsTheRunJustDrivenNotTheSlotsOlderGhost)
{
    // The race has a store of its own, apart from the fixture's, so the two ghosts compared below
    // both come from the module the race offers.
    GameData::GhostStore raceStore{2, GameData::PhantomDataSlots::kStandardBufferSize, 480.0f};
    RunStoringGhosts raceGhosts;
    raceGhosts.SetGhostData(&raceStore);
    GameData::PhantomDataSlots::Header older = *ghosts->GetGhost(0);
    raceGhosts.AddLoadedGhost(older, std::vector<uint8_t>(size_t(GameData::PhantomDataSlots::kStandardBufferSize), 7), 0);
    raceGhosts.run = older;
    // Same stage, driver and car as the older ghost, but 91.75 s instead of 95.25 s, so the time
    // alone tells which run was sent. The checksum has to follow the change of the header.
    raceGhosts.run.VehicleResults.fRaceTime = 91.75f;
    raceGhosts.run.Checksum = raceGhosts.run.ComputeChecksum();
    RaceWithGhosts race(&raceGhosts);

    RecordingFlow labels;
    RecordUploadController page(nullptr, nullptr, &labels, &race, flow.get());
    EXPECT_EQ(raceGhosts.stored, 1) << "the run stored once, as the page opens";
    // Past the login: the checks fill the clip from the ghost the page handed over.
    flow->SetState(PhantomUploadFlowHelper::kLoggedIn);
    for (int32_t i = 0; i < 10 && flow->GetState() != PhantomUploadFlowHelper::kUploading; ++i) manager->Update(0.016f);
    ASSERT_EQ(flow->GetState(), PhantomUploadFlowHelper::kUploading);
    // The clip carries the time packed; unpacked it must be the new run's 91.75 s. A page that
    // read slot 0 before storing the run would have sent 95.25 s.
    EXPECT_NEAR(ONLINE::TimeStatValue::Unpack(uint64_t(flow->GetClip().value)).m_fTime, 91.75f, 0.0005f);
}

namespace {

// The session's record of a player who races the roster entry's driver and car.
void GiveCar(OnlineSessionBase& session, uint64_t id, const DB::RosterEntry& entry)
{
    // The record is written straight into the session's table under the player's id, with driver
    // and car in the two choice fields, as if his own machine had sent it. It also creates the
    // record for a player who had none.
    ONLINE::PlayerData record;
    record.m_uiPlayerId = id;
    record.m_aChoiceIds[0] = entry.m_oDriver.Get64();
    record.m_aChoiceIds[1] = entry.m_oVehicle.Get64();
    session.GetPlayers().Set(record, id);
}

// The cars come from the mode's chosen roster: its first, whose first two cars the host and
// the client take. Null when there is no roster of two cars.
const DB::Roster* SeatHostAndClient(OnlineMacroController& online, OnlineSessionBase& session)
{
    const DB::Roster* roster = DB::GetRosterAt(0);
    // Two cars are needed so that host and client differ. The caller gets null and stops with its
    // own message, because an ASSERT in here would not end the test.
    if (!roster || roster->GetCount(false) < 2) return nullptr;
    online.GetConfig().GetPlayerChoice().m_oCurrentRosterKey = roster->GetId();
    GiveCar(session, kHost, roster->GetAt(0));
    GiveCar(session, kClient, roster->GetAt(1));
    return roster;
}

// The participants the race was given, in the order of the event's results.
std::vector<const GameData::OLPlayerData*> Participants(OnlineMacroController& online)
{
    // The pointers lead into the controller's results. Preparing the next race builds these anew,
    // so a list taken before must not be used after it; the tests below ask again each time.
    std::vector<const GameData::OLPlayerData*> out;
    GameData::OLRaceResults& results = online.GetConfig().GetResults();
    for (uint32_t i = 0; i < results.GetCount(); ++i)
        if (auto* item = dynamic_cast<GameData::OLSingleStageItemResult*>(results.GetResult(i)))
            out.push_back(&item->GetPlayer());
    return out;
}

} // namespace

TEST_F(OnlineGame, TheRaceTakesTheSessionsPlayersInListOrderTheLocalCarDrivenTheOthersAsGhosts)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    mm.AddPlayer(0x33);                      // no record of his yet: no place
    mm.AddPlayer(0x44, false, false, true);  // a spectator watches
    const DB::Roster* roster = SeatHostAndClient(online, session);
    ASSERT_NE(roster, nullptr) << "a roster of at least two cars";
    // The spectator gets a complete record with a car. If he is missing from the race, it is
    // because he only watches, not because his data were not there.
    GiveCar(session, 0x44, roster->GetAt(1));
    DB::GetOnlineConfig().m_iOnlineMode = 101;

    FSMLabel label;
    // Besides filling the event with the players, the preparation writes the label the flow is to
    // follow, so the label's initial contents do not matter.
    online.PrepareExitToRace(label);
    EXPECT_EQ(label.view(), "EXIT_TO_RACE_ONLINE");

    const auto players = Participants(online);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->m_uiPlayerId, kHost);
    // The scripted match maker names players after their id in decimal, and kHost is 0x10, which
    // is 16.
    EXPECT_EQ(players[0]->GetName(), u"player16");
    EXPECT_TRUE(players[0]->m_bIsLocal);
    EXPECT_EQ(players[0]->m_iListIndex, 0);
    EXPECT_EQ(players[0]->GetDriverId(), roster->GetAt(0).m_oDriver);
    ASSERT_NE(players[0]->m_pCar, nullptr);
    EXPECT_EQ(players[0]->m_pCar->GetId(), roster->GetAt(0).m_oVehicle);
    EXPECT_EQ(players[1]->m_uiPlayerId, kClient);
    EXPECT_FALSE(players[1]->m_bIsLocal);
    EXPECT_EQ(players[1]->m_iListIndex, 1);
    ASSERT_NE(players[1]->m_pCar, nullptr);
    EXPECT_EQ(players[1]->m_pCar->GetId(), roster->GetAt(1).m_oVehicle);
    EXPECT_GE(players[1]->m_iRank, 1) << "a rank from the online ranks table";
    EXPECT_FALSE(players[0]->m_bFlag3 || players[1]->m_bFlag3) << "no partner outside a super special stage";

    GameData::RaceEvent* race = online.GetConfig().GetRaceEvent();
    ASSERT_NE(race, nullptr);
    const CVehicleCfg* local = race->FindVehicle(ParticipantId::ConstructFromGuid(kHost));
    const CVehicleCfg* remote = race->FindVehicle(ParticipantId::ConstructFromGuid(kClient));
    ASSERT_NE(local, nullptr);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(race->vehicles.Count(), 1u) << "only the local car is driven";
    bool remoteIsGhost = false;
    // The remote car's configuration is looked for among the ghosts by address, not by name: it
    // has to be the very entry that FindVehicle gives for the client.
    for (size_t i = 0; i < race->ghosts.Count(); ++i) remoteIsGhost |= race->ghosts[i].Config == remote;
    EXPECT_TRUE(remoteIsGhost);
    EXPECT_EQ(race->FindVehicle(ParticipantId::ConstructFromGuid(0x44)), nullptr);

    // A second race starts from an empty event again.
    online.PrepareExitToRace(label);
    EXPECT_EQ(Participants(online).size(), 2u);
}

// A player who joined from the search chose no car from the menus' rosters: the race drives
// the car his record names whatever roster the player's choice holds, none or another one.
TEST_F(OnlineGame, TheLocalCarIsTheOneHisRecordNamesWhateverRosterTheMenusHold)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    const DB::Roster* roster = SeatHostAndClient(online, session);
    ASSERT_NE(roster, nullptr) << "a roster of at least two cars";
    // Looks for a roster that does not know the host's driver, going on until GetRosterAt gives
    // null and keeping the last one that fits. If the sample has none, the table below uses a name
    // that no roster has.
    const DB::Roster* other = nullptr;
    for (size_t i = 0; const DB::Roster* r = DB::GetRosterAt(i); ++i)
        if (r != roster && !DB::GetRosterEntryVehicle(r->GetId(), roster->GetAt(0).m_oDriver)) other = r;
    DB::GetOnlineConfig().m_iOnlineMode = 101;
    struct Row {
        const char* what;
        ZUN::CObjectId menusRoster;
    };
    const Row rows[] = {{"no roster chosen", ZUN::CObjectId()},
                        {"another roster without the driver", other ? other->GetId() : ZUN::CObjectId("NO_SUCH_ROSTER")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The host's record was filled from the first roster by SeatHostAndClient; only the key in
        // the player's choice changes from row to row. The car expected below is the same in both.
        online.GetConfig().GetPlayerChoice().m_oCurrentRosterKey = row.menusRoster;
        FSMLabel label;
        online.PrepareExitToRace(label);
        GameData::RaceEvent* race = online.GetConfig().GetRaceEvent();
        ASSERT_NE(race, nullptr);
        const CVehicleCfg* local = race->FindVehicle(ParticipantId::ConstructFromGuid(kHost));
        ASSERT_NE(local, nullptr) << "the local player drives";
        EXPECT_TRUE(local->IsHuman());
        // Not finding the car in the choices could have made the local player a ghost or left the
        // race without a human driver, so the flags and the first human vehicle are checked as
        // well as the ids.
        EXPECT_FALSE(local->Flags & GameData::RaceEvent::kFlagGhost);
        EXPECT_EQ(local->Vehicle, roster->GetAt(0).m_oVehicle);
        EXPECT_EQ(local->Pilot, roster->GetAt(0).m_oDriver);
        EXPECT_EQ(race->GetFirstHumanVehicle(), local);
    }
}

TEST_F(OnlineGame, EachOnlineModeGivesTheSoundsItsCodeAndTheStatisticsItsGameMode)
{
    OnlineMacroController online(nullptr, manager.get());
    online.PrepareParticipants();
    EXPECT_EQ(online.GetSoundProvider().GetGameModeCode(), -1) << "nothing without a session";
    ReachLobby(101);
    struct Row {
        int32_t mode;
        int32_t code;
        const char* statsMode; // null: left as it was
    };
    // Modes 101, 102 and 103 have a sound code and a statistics mode each. 104 and the unknown 7
    // share code 1 with the single stage, but leave the statistics mode alone, which the marker
    // BEFORE makes visible.
    for (const Row& row : {Row{101, 1, "OLSingleStage"}, Row{102, 3, "OLSingleRally"}, Row{103, 5, "OLChampionship"},
                           Row{104, 1, nullptr}, Row{7, 1, nullptr}}) {
        SCOPED_TRACE(row.mode);
        online.SetStatsMode(ZUN::CObjectId("BEFORE"));
        online.GetSoundProvider().SetGameModeCode(-1);
        DB::GetOnlineConfig().m_iOnlineMode = row.mode;
        online.PrepareParticipants();
        EXPECT_EQ(online.GetSoundProvider().GetGameModeCode(), row.code);
        EXPECT_EQ(online.GetStatsMode(), ZUN::CObjectId(row.statsMode ? row.statsMode : "BEFORE"));
    }
}

TEST_F(OnlineGame, OnASuperSpecialStageThePartnerIsMarkedExceptInModeHundredFourWhereEveryCarIsDriven)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    const DB::Roster* roster = SeatHostAndClient(online, session);
    ASSERT_NE(roster, nullptr) << "a roster of at least two cars";
    const DB::Track* stage = DB::FindTrack(kLapTrack);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(DB::IsTrackSuperSpecialStage(stage->GetId()));
    // The lap track is a super special stage in the database, and that is what brings partners
    // into play here, although the match itself is of type 101.
    online.GetConfig().GetPlayerChoice().m_oTrackKey = stage->GetId();

    DB::GetOnlineConfig().m_iOnlineMode = 101;
    online.PrepareParticipants();
    auto players = Participants(online);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_FALSE(players[0]->m_bFlag3) << "the local player";
    // The counted list is host, client, so the local host at index 0 is paired with index 1. The
    // mark goes to the partner's entry and not to the local player's.
    EXPECT_TRUE(players[1]->m_bFlag3) << "the first of a pair races the second";

    DB::GetOnlineConfig().m_iOnlineMode = 104;
    online.GetConfig().GetPlayerChoice().m_oRallyKey = DB::FindRallyOfStage(stage->GetId())->GetId();
    FSMLabel label;
    // In mode 104 the same two players are prepared again: no entry is marked and the client's car
    // moves from the ghosts to the driven vehicles, which makes two.
    online.PrepareExitToRace(label);
    players = Participants(online);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_FALSE(players[0]->m_bFlag3 || players[1]->m_bFlag3) << "everyone races everyone in mode 104";
    const GameData::RaceEvent* race = online.GetConfig().GetRaceEvent();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->vehicles.Count(), 2u) << "every car driven";
}

TEST_F(OnlineGame, TheStartingGridReadsTheParticipantsAndTheEventOfTheOnlineModeBelowTheRace)
{
    OL_StartingGridController::Event event;
    const GameData::EventResult* result = nullptr;
    {
        GameModeMacroController offline;
        // Called on the class with any controller: it has to find the online mode at or below the
        // one given and fill both outputs. With none to be found it returns false, which the
        // caller has to check before reading them.
        EXPECT_FALSE(OnlineMacroController::ReadGridEvent(&offline, event, result)) << "no online mode runs";
    }
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    const DB::Roster* roster = DB::GetRosterAt(0);
    ASSERT_NE(roster, nullptr);
    // The cars come from the mode's chosen roster.
    online.GetConfig().GetPlayerChoice().m_oCurrentRosterKey = roster->GetId();
    GiveCar(session, kHost, roster->GetAt(0));
    GiveCar(session, kClient, roster->GetAt(1));
    DB::GetOnlineConfig().m_iOnlineMode = 102;
    // The complete roster is what makes the mode take the match's stage into its configuration;
    // the event read below shows that stage and its rally.
    session.Notify(OnlineSessionBase::kEventRosterComplete, 0);
    FSMLabel label;
    online.PrepareExitToRace(label);

    // The race controller is made on top of the online mode and handed in, so the search has to go
    // down the stack from it, as the starting grid's page does during a race.
    RaceMacroController race(nullptr, 0);
    ASSERT_TRUE(OnlineMacroController::ReadGridEvent(&race, event, result));
    // The address is compared, not the contents: the grid reads the mode's live results and sees
    // later changes without asking again.
    ASSERT_EQ(result, &online.GetConfig().GetResults()) << "the mode's own event result";
    ASSERT_EQ(result->GetCount(), 2u);
    const auto* first = dynamic_cast<const GameData::OLSingleStageItemResult*>(result->GetResult(0));
    const auto* second = dynamic_cast<const GameData::OLSingleStageItemResult*>(result->GetResult(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetPlayer().m_uiPlayerId, kHost);
    EXPECT_EQ(second->GetPlayer().m_uiPlayerId, kClient);
    EXPECT_EQ(event.mode, 102);
    ASSERT_NE(event.stage, nullptr);
    EXPECT_EQ(event.stage->GetId(), kPointToPoint);
    ASSERT_NE(event.rally, nullptr);
    EXPECT_EQ(event.rally->GetId(), DB::FindRallyOfStage(kPointToPoint)->GetId());
    EXPECT_EQ(event.series, &online.GetConfig().GetChampionship()) << "the points come from the mode's series";
}

namespace {

struct PreparedRace : CAbsRace {
    // The base class demands this method. No vehicle moves in this test, as the race is only there
    // to be prepared, observed and let go.
    void StepVehicle(int) override {}
};

struct CountingListener : ONLINE::IRaceCollisionListener {
    void AttachToRace() override { ++attached; }
    int attached = 0;
};

// Counts the session's "this machine has loaded the race" notices.
struct LoadedNotices : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t) override
    {
        if (event == ONLINE::OnlineSessionBase::kEventLocalLoaded) ++count;
    }
    int count = 0;
};

struct NoLabels : IFSMTransitionHandler {
    // Keeps the labels the state fires and reports each as handled, so the state can be entered on
    // its own without a flow around it.
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label ? label : "");
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> fired;
};

} // namespace

TEST_F(OnlineGame, TheOnlinePreparationHasTheOverlayFollowTheRaceAndAttachesTheSessionsCollisionListener)
{
    const std::string root = QelTest::TempFolder() + "online-prepare";
    std::filesystem::create_directories(root + "/Menu");
    {
        MovieWriter writer(1280, 720, 30.0f);
        writer.ShowFrame();
        const std::vector<uint8_t> bytes = writer.Finish(false);
        std::ofstream(root + "/Menu/onlineoverprint.mwf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    CXR_ZPlayer player;
    OLOverprintHolder overprint(&player);
    manager->SetOverprintHolder(&overprint);
    ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
    {
        OnlineMacroController online(nullptr, manager.get());
        // The temporary root was needed while the controller opened the movie. Everything after it
        // reads the sample game again, so the root changes back as soon as the controller exists.
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        ASSERT_NE(overprint.GetView(), nullptr);
        OnlineSessionBase& session = ReachLobby(101);
        CountingListener listener;
        session.SetRaceCollisionListener(&listener);
        LoadedNotices loaded;
        session.AddObserver(&loaded);
        // The ways the mode gets its race back: a return, and the mode entered again after
        // the race was left for an invitation (the race does not return to the mode then).
        // Either way the overlay and the race hand-over let the race go, so that the next
        // race, wherever it is built, is followed again.
        const char* const waysBack[] = {"FromRace", "EXIT_INVITE"};
        // The listener and the notices count on through both passes and are not reset, so the
        // number expected is that of the races so far: 1 in the first pass and 2 in the second.
        int32_t raced = 0;
        for (const char* wayBack : waysBack) {
            SCOPED_TRACE(wayBack);
            // A race the state can find as the current one. The test holds it itself: it releases
            // it and clears CurrentRace at the end of each pass.
            CurrentRace = MemNew<PreparedRace>();
            {
                RaceMacroController race(nullptr, 0);
                EXPECT_EQ(OL_PrepareRaceState::FindOnlineManager(&race), manager.get()) << "the online mode's own manager";
                NoLabels flow;
                OL_PrepareRaceState prepare(&flow, "Prepare", &race);
                // Entering the state does the whole preparation in one call: the overlay observes
                // the race, the collision listener is attached, the session is told that the race
                // is loaded, and PROCEED is fired.
                prepare.Enter();
                ++raced;
                EXPECT_EQ(flow.fired, std::vector<std::string>{"PROCEED"});
                EXPECT_TRUE(overprint.GetView()->IsObservingRace());
                EXPECT_EQ(listener.attached, raced);
                // The other machines hear this one has its race loaded: the host's count-down
                // waits for every machine.
                EXPECT_EQ(loaded.count, raced);
                // The race controller lets go of the race before its block ends, because the race
                // itself lives on until the way back has been tested.
                race.DetachFromRace();
            }
            int handedOver = 0;
            // Any non-null address will do, since only its being cleared is checked. It is set
            // after the race controller has gone, so that clearing it is the work of the label
            // below.
            GameModeMacroController::SetRaceHandOver(&handedOver);
            online.GetPlayerChoices().SetTrack(kLapTrack);
            EXPECT_TRUE(online.OnLabel(FSMLabel(wayBack)));
            EXPECT_FALSE(overprint.GetView()->IsObservingRace());
            EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr);
            EXPECT_EQ(online.GetLastTrack(), kLapTrack);
            online.GetPlayerChoices().SetTrack(kPointToPoint);
            if (CAbsRace* race = CurrentRace.Get()) race->Release();
            CurrentRace = nullptr;
        }
        // Listener and notices are locals of this block, while the session can live longer; both
        // are withdrawn from it before they are destroyed. The visibility of the overprints is
        // shared by the process and is reset with them.
        session.SetRaceCollisionListener(nullptr);
        session.RemoveObserver(&loaded);
        Overprints::ResetVisibility();
    }
    overprint.Close();
    manager->SetOverprintHolder(nullptr);
}

TEST_F(OnlineGame, AQuestionStillWaitingIsAnsweredByTheModeOnALabelAndWhenTheModeGoes)
{
    ScriptedMessageDispatcher dialogs;
    {
        OnlineMacroController online(nullptr, manager.get());
        online.SetDialogDispatcher(&dialogs);
        ASSERT_TRUE(online.AskPlayer(ZUN::CObjectId("DIALOG_OL_LEAVE")));
        ASSERT_EQ(dialogs.GetOpenCount(), 1u);
        EXPECT_TRUE(online.GetDialogResponse().GetResponseId().IsEqual(kWaitingResponseId));
        // A label while the question waits: the mode answers it, the dialog goes.
        online.OnLabel(FSMLabel("SomeLabel"));
        // Three things change together when the mode answers its own question: the dialog closes,
        // the stored request goes back to kNoRequest and the response reads as closed. A caller
        // waiting on the response therefore sees an end and does not wait on.
        EXPECT_EQ(dialogs.GetOpenCount(), 0u);
        EXPECT_EQ(online.GetDialogRequest(), IMessageDispatcher::kNoRequest);
        EXPECT_TRUE(online.GetDialogResponse().GetResponseId().IsEqual(kClosedResponseId));

        // An answered question is left alone.
        dialogs.SetAnswer("YES");
        dialogs.SetAnswerDelay(0);
        ASSERT_TRUE(online.AskPlayer(ZUN::CObjectId("DIALOG_OL_LEAVE")));
        // With a delay of 0 the scripted answer is given as soon as the queue is processed. The
        // question is then no longer waiting.
        dialogs.ProcessQueue();
        ASSERT_TRUE(online.GetDialogResponse().GetResponseId().IsEqual(ZUN::CObjectId("YES")));
        const uint64_t answered = online.GetDialogRequest();
        // Cancelling applies to a waiting question only. The request number and the answer YES
        // both stay, so the code that asked can still read what the player decided.
        online.CancelWaitingDialog();
        EXPECT_EQ(online.GetDialogRequest(), answered);
        EXPECT_TRUE(online.GetDialogResponse().GetResponseId().IsEqual(ZUN::CObjectId("YES")));

        // A new question withdraws nothing answered, and stays open while the mode lives.
        dialogs.SetAnswer("");
        ASSERT_TRUE(online.AskPlayer(ZUN::CObjectId("DIALOG_OL_KICK")));
        ASSERT_EQ(dialogs.GetOpenCount(), 1u);
    }
    EXPECT_EQ(dialogs.GetOpenCount(), 0u) << "the mode's going closed its waiting question";
}

namespace {

// What a race gave, as the experience rules read it: two players, the local one first,
// two green sectors, a rally's last race in which he stands first.
class OnlineScriptedRace : public ONLINE::OLExperienceOwner {
public:
    // Points are kept small and different so that each gain can be traced: 5 and 10 for the places
    // on a stage, twice that for a rally, 3 and 7 for green sectors, and levels beginning at 100
    // and 300.
    OnlineScriptedRace()
    {
        for (int32_t points : {5, 10}) {
            DB::OnlineRanks::PositionPoints p;
            p.m_iStagePoints = points;
            p.m_iRallyPoints = points * 2;
            m_ranks.m_aPositionPoints.PushBack(p);
            m_ranks.m_aSuperSpecialPositionPoints.PushBack(p);
        }
        m_ranks.m_aGreenSectorPoints.PushBack(3);
        m_ranks.m_aGreenSectorPoints.PushBack(7);
        DB::OnlineRanks::Thresholds levels;
        levels.PushBack(100);
        levels.PushBack(300);
        m_ranks.m_aLevels[DB::OnlineRanks::DefaultCategory()] = levels;
        // Two players, the first of them local, so his place in this list is the first one; no
        // other field of the results is set.
        m_results.resize(2);
        m_results[0].m_bLocal = true;
    }
    const DB::OnlineRanks* GetOnlineRanks() const override { return &m_ranks; }
    int32_t GetOverallPoints() const override { return 50; }
    const ONLINE::UnfinishedRaceRecords* GetUnfinishedRaceRecords() const override { return nullptr; }
    const DB::Category* FindCategory(uint64_t) const override { return nullptr; }
    const std::vector<ONLINE::OLRaceResult>& GetRaceResults() const override { return m_results; }
    bool IsSuperSpecialStageEvent() const override { return false; }
    // Named bonuses come back with the title asked for and one point, so the list shows which
    // bonus the rules asked for.
    DB::ExperienceGain GetNamedBonus(const char* name) const override
    {
        DB::ExperienceGain gain;
        gain.m_oTitle.SetFromName(name, 0);
        gain.m_iPoints = 1;
        return gain;
    }
    bool GetSeriesStanding(ONLINE::OLSeriesStanding& out) const override
    {
        // The race index counts from 0, so race 1 of 2 is the last one, which is where the points
        // for the whole rally are due. Local position 0 is likewise the first place of two.
        out.m_iPointsRule = 0;
        out.m_iRaceCount = 2;
        out.m_iCurrentRace = 1;
        out.m_iLocalPosition = 0;
        out.m_iStandingCount = 2;
        return true;
    }
    bool GetGreenSectorCount(uint32_t& out) const override
    {
        out = 2;
        return true;
    }
    bool GetLocalGameDataPoints(bool, int32_t& out) const override
    {
        out = 0;
        return true;
    }

private:
    DB::OnlineRanks m_ranks;
    std::vector<ONLINE::OLRaceResult> m_results;
};

// Turns a list of gains into names that can be compared in order. A title can only be tested
// against a known id, so the candidates are tried in turn, and one that is not in the table shows
// as a question mark instead of being dropped.
std::vector<std::string> TitlesOf(const DB::ExperienceGainList& list)
{
    static const char* const kTitles[] = {"OL_EXPERIENCE_SS_POS",       "OL_EXPERIENCE_SSS_VICTORY",
                                          "OL_EXPERIENCE_RALLY_POS",    "OL_EXPERIENCE_GREEN_SECTORS",
                                          "RallyParticipation",         "ParticipationBonus",
                                          "OL_EXPERIENCE_PARTICIPATION"};
    std::vector<std::string> titles;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        std::string found = "?";
        for (const char* t : kTitles)
            if (list.GetGain(i).m_oTitle.HasId(ZUN::CObjectId(t))) found = t;
        titles.push_back(found);
    }
    return titles;
}

} // namespace

TEST_F(OnlineGame, TheRacesExperienceFollowsHowItEndedAndTheModeInTheRulesOrder)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineScriptedRace race;
    // What is gained depends on the mode and on whether the race was finished: 101 unfinished
    // gives the participation bonus in place of the points for the place, 102 adds the two rally
    // gains because the scripted series is at its last race, and 104 gives the victory alone.
    struct Case {
        int32_t mode;
        bool finished;
        std::vector<std::string> titles;
    } cases[] = {
        {101, true, {"OL_EXPERIENCE_SS_POS", "OL_EXPERIENCE_GREEN_SECTORS"}},
        {102, true, {"OL_EXPERIENCE_SS_POS", "RallyParticipation", "OL_EXPERIENCE_RALLY_POS",
                     "OL_EXPERIENCE_GREEN_SECTORS"}},
        {104, false, {"OL_EXPERIENCE_SSS_VICTORY"}},
        {101, false, {"ParticipationBonus", "OL_EXPERIENCE_GREEN_SECTORS"}},
    };
    DB::ExperienceGainList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + (c.finished ? 1 : 0));
        // The same list is passed in again and again, and each call has to start it anew: the
        // titles are compared as a whole, so gains left from the row before would show.
        online.ApplyExperienceGains(list, race, nullptr, c.mode, c.finished);
        EXPECT_EQ(list.m_iOnlineMode, c.mode);
        EXPECT_EQ(TitlesOf(list), c.titles);
    }
    // The cheat's level comes last, once: the manager's count is cleared.
    manager->GainOneLevel();
    online.ApplyExperienceGains(list, race, nullptr, 101, true);
    EXPECT_EQ(TitlesOf(list), (std::vector<std::string>{"OL_EXPERIENCE_SS_POS", "OL_EXPERIENCE_GREEN_SECTORS",
                                                         "OL_EXPERIENCE_PARTICIPATION"}));
    EXPECT_EQ(list.GetGain(2).m_iPoints, 200) << "level 2 runs from 100 to 299";
    EXPECT_EQ(manager->GetGainOneLevel(), 0);
    online.ApplyExperienceGains(list, race, nullptr, 101, true);
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST_F(OnlineGame, TheRaceEndGainsExperienceAndWritesOnlyWhileTheMatchIsInGameTheHostLoggingThePlaces)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineScriptedRace race;
    DB::GetOnlineConfig().m_iOnlineMode = 101;
    std::vector<ONLINE::RaceResultEntry> results(2);
    results[0].m_uiPlayerId = kHost;
    results[0].m_bLocal = true;
    results[0].m_bFinished = results[0].m_bHasTime = true;
    results[1].m_uiPlayerId = kClient;
    results[1].m_bFinished = results[1].m_bHasTime = true;
    ONLINE::RaceStatistics statistics;
    statistics.m_fRaceTime = 95.0f;
    // The statistics' names as the program loads them at start-up.
    SampleStatsRuleset ruleset;
    ASSERT_TRUE(ruleset.Loaded()) << ruleset.Error();
    // Picks the log lines out of everything the match maker was asked to send: byte 0 is 88 for
    // such a message, byte 1 is its kind and byte 2 its value. Shorter messages are passed over
    // before their bytes are read.
    auto logEvents = [&] {
        std::vector<std::pair<int, int>> out; // (kind, value)
        for (const auto& sent : mm.sent)
            if (sent.bytes.size() >= 3 && sent.bytes[0] == 88) out.push_back({sent.bytes[1], sent.bytes[2]});
        return out;
    };

    // Without a match the race still earns its experience, and nothing is written.
    DB::GetOnlineConfig().m_ExperienceGains.Clear();
    EXPECT_FALSE(online.WriteRaceStatistics(race, results, statistics));
    EXPECT_EQ(TitlesOf(DB::GetOnlineConfig().m_ExperienceGains),
              (std::vector<std::string>{"OL_EXPERIENCE_SS_POS", "OL_EXPERIENCE_GREEN_SECTORS"}));
    EXPECT_EQ(manager->GetStatsWrittenResult(), 0);

    ReachLobby(101, true);
    // A session alone is not enough: the result is false in the lobby as well, the manager's
    // result stays 0 and no log line is sent.
    EXPECT_FALSE(online.WriteRaceStatistics(race, results, statistics)) << "in the lobby";
    EXPECT_EQ(manager->GetStatsWrittenResult(), 0);
    EXPECT_TRUE(logEvents().empty());

    // The state is changed in the match maker without telling the manager. The write asks for the
    // state at that moment, so this is enough to count as in game.
    mm.state = OnlineManagerBase::kMMRacing;
    mm.sent.clear();
    EXPECT_TRUE(online.WriteRaceStatistics(race, results, statistics));
    // The points and statistics went to the match maker, which reports no statistics here:
    // the write counts as failed, never as done.
    EXPECT_EQ(manager->GetStatsWrittenResult(), 2);
    // Kind 4 with value 0 is the winner's line, and kind 3 carries the place as its value, here 2.
    // The host sends both, in the order of the results handed in.
    EXPECT_EQ(logEvents(), (std::vector<std::pair<int, int>>{{4, 0}, {3, 2}})) << "the winner, then second place";
}

TEST_F(OnlineGame, AClientsRaceEndWritesWithoutLoggingThePlaces)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineScriptedRace race;
    std::vector<ONLINE::RaceResultEntry> results(2);
    results[0].m_uiPlayerId = kHost;
    results[1].m_uiPlayerId = kClient;
    results[1].m_bLocal = true;
    ReachLobby(101, false);
    mm.state = OnlineManagerBase::kMMRacing;
    mm.sent.clear();
    // A joiner writes his statistics too, so the call returns true; it is the log of the places
    // that is left to the host, and no message beginning with 88 may be found.
    EXPECT_TRUE(online.WriteRaceStatistics(race, results, {}));
    for (const auto& sent : mm.sent) EXPECT_NE(sent.bytes.empty() ? 0 : sent.bytes[0], 88);
}

namespace {

// The race's players in the configuration's results: (id, local, stage time; < 0 unfinished).
void FillResults(OnlineMacroController& online, const std::vector<std::tuple<uint64_t, bool, float>>& rows)
{
    // The results are emptied first, so one test can call this again for each of its cases. The
    // rows keep the order given and are not sorted: a test that needs the finishing order sorts
    // them itself.
    online.GetConfig().ResetRace();
    GameData::OLRaceResults& results = online.GetConfig().GetResults();
    for (size_t i = 0; i < rows.size(); ++i) {
        GameData::OLPlayerData player;
        player.m_uiPlayerId = std::get<0>(rows[i]);
        player.m_bIsLocal = std::get<1>(rows[i]);
        ASSERT_TRUE(results.AddParticipantResult(player));
        auto* item = dynamic_cast<GameData::OLSingleStageItemResult*>(results.GetResult(uint32_t(i)));
        ASSERT_NE(item, nullptr);
        // The entry read back at position i has to be the player just added; the time would
        // otherwise be written to somebody else. An ASSERT in here leaves just this helper, but it
        // still marks the test as failed.
        ASSERT_EQ(item->GetPlayer().m_uiPlayerId, std::get<0>(rows[i]));
        ASSERT_EQ(item->GetPlayer().m_bIsLocal, std::get<1>(rows[i]));
        const float time = std::get<2>(rows[i]);
        if (time >= 0.0f) {
            item->GetLapResults().SetTotalLapTime(time);
            // A distance of 0 to the end is what makes the run a finished one. For a negative time
            // no time is set and 250 is left to go, which reads as not finished.
            item->GetLapResults().SetDistanceToEnd(0.0f);
        } else {
            item->GetLapResults().SetDistanceToEnd(250.0f);
        }
    }
}

} // namespace

TEST_F(OnlineGame, ItsRaceEventModuleTellsTheRacesSoundsTheLocalPlayersPlaceOnlyWhileTheResultsAreOpen)
{
    OnlineMacroController online(nullptr, manager.get());
    EXPECT_EQ(online.GetModule<IRaceEventModule>(), &online.GetRaceEventModule());
    EXPECT_EQ(online.GetRaceEventModule().GetController(), &online);
    ISoundProviderConfig& sounds = online.GetSoundProvider();
    // The others have 60 and 62 s: 61 is second and 59 first. A player who has not finished gets
    // no position but kind 4, and when the results are closed neither is given, though the times
    // are those of the first row.
    struct Case {
        const char* name;
        int32_t resultState;
        float localTime;
        int32_t position; // -1: none given
        int32_t kind;
    } cases[] = {
        {"second, results open", OnlineMacroController::kRaceResultOpen, 61.0f, 2, -1},
        {"first, results open", OnlineMacroController::kRaceResultOpen, 59.0f, 1, -1},
        {"not finished", OnlineMacroController::kRaceResultOpen, -1.0f, -1, 4},
        {"results closed", 0, 61.0f, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The local player's row comes first in the records, whatever his place.
        FillResults(online, {{kClient, true, c.localTime}, {kHost, false, 60.0f}, {0x33, false, 62.0f}});
        // The provider keeps its progress between rows, so it is switched off and on again with a
        // neutral value. What is read below then comes from this row's call.
        sounds.SetStageProgress(false, 0);
        sounds.SetStageProgress(true, -2); // nothing given yet: no position, no kind
        online.SetRaceResultState(c.resultState);
        online.GetRaceEventModule().OnFirstFinishTimer();
        EXPECT_EQ(sounds.GetStageProgress().position, c.position);
        EXPECT_EQ(sounds.GetStageProgress().kind, c.kind);
    }
}

TEST_F(OnlineGame, AtItsRacesEndTheRaceEventModuleWritesTheRacesOwnResultsInFinishingOrder)
{
    OnlineMacroController online(nullptr, manager.get());
    SampleStatsRuleset ruleset;
    ASSERT_TRUE(ruleset.Loaded()) << ruleset.Error();
    DB::GetOnlineConfig().m_iOnlineMode = 101;
    ReachLobby(101, true);
    mm.state = OnlineManagerBase::kMMRacing;
    // The host (local) second, the client first; an unused record stays out.
    FillResults(online, {{kHost, true, 61.0f}, {kClient, false, 60.0f}});
    mm.sent.clear();
    online.GetRaceEventModule().OnRaceEnded();
    std::vector<std::tuple<int, int, uint64_t>> logged; // (kind, value, player)
    for (const auto& sent : mm.sent) {
        // A line needs 11 bytes: three for mark, kind and value, then eight for the player's id.
        // The size is tested first, since the id is read without further checks.
        if (sent.bytes.size() < 11 || sent.bytes[0] != 88) continue;
        uint64_t player = 0;
        // The id is sent with its lowest byte first, so byte 3 gives bits 0 to 7 and byte 10 the
        // top eight.
        for (int i = 0; i < 8; ++i) player |= uint64_t(sent.bytes[size_t(3 + i)]) << (8 * i);
        logged.push_back({sent.bytes[1], sent.bytes[2], player});
    }
    // The host was entered first but was slower, so the client's line coming first shows that the
    // module sorted the results itself before writing them.
    EXPECT_EQ(logged, (std::vector<std::tuple<int, int, uint64_t>>{{4, 0, kClient}, {3, 2, kHost}}))
        << "the client won, the host second";
    EXPECT_EQ(manager->GetStatsWrittenResult(), 2) << "submitted (no match maker here reports statistics)";
    EXPECT_FALSE(TitlesOf(DB::GetOnlineConfig().m_ExperienceGains).empty());
}

// The host's race over, he ends the match's game (his session takes everyone back to the
// lobby once they have left the race); a client's end waits for his way out of the race, and
// a match no longer in game is not ended again.
TEST_F(OnlineGame, AtItsRacesEndTheHostEndsTheMatchsGameAndAClientLeavesItRunning)
{
    SampleStatsRuleset ruleset;
    ASSERT_TRUE(ruleset.Loaded()) << ruleset.Error();
    DB::GetOnlineConfig().m_iOnlineMode = 101;
    struct Case {
        const char* name;
        bool host;
        int32_t state;
        int ends;
    } cases[] = {
        {"host in game", true, OnlineManagerBase::kMMRacing, 1},
        {"client in game", false, OnlineManagerBase::kMMRacing, 0},
        {"host, the game already ended", true, OnlineManagerBase::kMMEnded, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with an empty match maker and a manager of its own, so that ends
        // counts from 0 and no earlier session is left. The controller is declared inside the loop
        // and is gone before the next pass replaces the manager.
        mm = SessionTest::ScriptedMatchMaker{};
        manager = std::make_unique<ONLINE::CXR_OnlineManager>(&mm);
        manager->SetDispatcher(&dispatcher);
        OnlineMacroController online(nullptr, manager.get());
        OnlineSessionBase& session = ReachLobby(101, c.host);
        const uint64_t own = c.host ? kHost : kClient;
        // The status before is kept because a case that ends nothing must leave it as it was,
        // whatever it happened to be.
        const int32_t before = session.GetPlayerStatus(own);
        mm.state = c.state;
        FillResults(online, {{own, true, 61.0f}, {c.host ? kClient : kHost, false, 60.0f}});
        online.GetRaceEventModule().OnRaceEnded();
        // The game is ended only when this machine hosts and the match is still in game. In the
        // third case the state is already the ended one, so a second request would be one too
        // many.
        EXPECT_EQ(mm.ends, c.ends);
        EXPECT_EQ(session.GetPlayerStatus(own), c.ends ? OnlineSessionBase::kStatusRaceOver : before);
    }
}

TEST_F(OnlineGame, RacesLeftUnfinishedCostPointsAtEveryRaceEndUntilTheStatisticsAreWritten)
{
    OnlineMacroController online(nullptr, manager.get());
    // The online module reaches the controller's records; they outlive the race and the match.
    IOnlineModule& module = online.GetOnlineModule();
    ONLINE::UnfinishedRaceRecords* records = module.GetUnfinishedRaceRecords();
    ASSERT_EQ(records, &online.GetUnfinishedRaceRecords());
    OnlineModule unbound;
    EXPECT_EQ(unbound.GetUnfinishedRaceRecords(), nullptr);
    const DB::OnlineRanks& ranks = DB::GetOnlineConfig().m_Ranks;
    // The sample's two values are pinned first, as the sum expected below rests on them. With
    // another configuration the test stops here instead of failing on the points.
    ASSERT_EQ(ranks.m_iDisconnectionNegativePoints, -40);
    ASSERT_EQ(ranks.m_iDisconnectionNegativeMinPoints, -10);
    // Collects the points and the detail text of each loss in the global list. The detail holds
    // the number of races as text, so both the sum and the count behind it can be compared.
    auto malus = [] {
        std::vector<std::pair<int32_t, std::u16string>> found; // (points, races)
        const DB::ExperienceGainList& list = DB::GetOnlineConfig().m_ExperienceGains;
        for (uint32_t i = 0; i < list.GetCount(); ++i)
            if (list.GetGain(i).m_oTitle.HasId(ZUN::CObjectId("OL_EXPERIENCE_NOT_FINISHED")))
                found.push_back({list.GetGain(i).m_iPoints, std::u16string(list.GetGain(i).m_oDetail.GetLiteralText())});
        return found;
    };
    FillResults(online, {{kHost, true, 61.0f}, {kClient, false, 60.0f}});

    // Both races are recorded while the records are inactive. They cost nothing yet, but they are
    // kept: once SetActive is called, the same two are charged without being counted again.
    records->CountUp(0, false, false);
    records->CountUp(0, false, false);
    online.WriteRaceStatistics();
    EXPECT_TRUE(malus().empty()) << "records count only while active";

    records->SetActive(true);
    for (int race = 0; race < 2; ++race) {
        SCOPED_TRACE(race);
        // Two races at the smaller loss of 10 make -20. The second pass gives the same -20 and not
        // -40, because the records are charged anew at each race end and are not used up by it.
        online.WriteRaceStatistics();
        // Two races left, no points yet: two of the smaller loss.
        EXPECT_EQ(malus(), (std::vector<std::pair<int32_t, std::u16string>>{{-20, u"2"}})) << "at every race end";
    }

    // Written: the loss was counted once and for all.
    manager->OnStatsWritten(true);
    EXPECT_EQ(records->GetRecordCount(), 0u);
    online.WriteRaceStatistics();
    EXPECT_TRUE(malus().empty());
}

TEST_F(OnlineGame, TheEndedRacesOwnerReadsTheSeriesStandingOnceTheSeriesHasBegun)
{
    OnlineMacroController online(nullptr, manager.get());
    // The local host second in the race, the client first (the results in the race's order,
    // as the series takes them).
    FillResults(online, {{kHost, true, 61.0f}, {kClient, false, 60.0f}});
    // The series takes the order of the results as the order of finishing, so they are sorted
    // before a race is given to it.
    online.GetConfig().GetResults().SortByRank();
    GameData::OLChampionship& series = online.GetConfig().GetChampionship();
    series.Reset();
    series.SetLocalParticipant(kHost);
    // The owner refers to the controller's results and is made before any series is known.
    // SetSeries comes later, which allows both refusals to be seen: without a series and with one
    // that has not begun.
    OnlineRaceExperienceOwner race(online.GetConfig().GetResults(), nullptr, false);
    ONLINE::OLSeriesStanding standing;
    EXPECT_FALSE(race.GetSeriesStanding(standing)) << "no series";
    race.SetSeries(&series);
    EXPECT_FALSE(race.GetSeriesStanding(standing)) << "not begun";
    struct Case {
        uint32_t rule;
        int32_t pointsRule;
    } cases[] = {{GameData::OLChampionship::kRuleChampionship, 1}, {GameData::OLChampionship::kRuleTotalTime, 0},
                 {GameData::OLChampionship::kRuleSuperSpecialStage, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The same series serves all rules in turn. After each Reset the local participant is
        // named again before Setup, and the first race is finished so that there are standings to
        // read.
        series.Reset();
        series.SetLocalParticipant(kHost);
        series.Setup(3, 0, true, c.rule);
        series.SetCurrentRaceToFirst();
        series.OnRaceFinished(online.GetConfig().GetResults());
        ASSERT_TRUE(race.GetSeriesStanding(standing));
        EXPECT_EQ(standing.m_iPointsRule, c.pointsRule);
        EXPECT_EQ(standing.m_iRaceCount, 3);
        // Race and position both count from 0: after the first of three races the current one is
        // still 0, and position 1 means second place.
        EXPECT_EQ(standing.m_iCurrentRace, 0);
        EXPECT_EQ(standing.m_iStandingCount, 2);
        EXPECT_EQ(standing.m_iLocalPosition, 1) << "second behind the client";
    }
}

TEST_F(OnlineGame, TheEndedRacesOwnerTakesTheLocalRaceFromTheGameStatisticsWhenTheyObservedIt)
{
    OnlineMacroController online(nullptr, manager.get());
    FillResults(online, {{kHost, true, 61.5f}, {kClient, false, 60.0f}});
    OnlineRaceExperienceOwner race(online.GetConfig().GetResults(), nullptr, false);
    // 99 is only a start value to make the output recognisable. The return value decides: false
    // means that no count is known, which is not the same as no green sectors.
    uint32_t sectors = 99;
    EXPECT_FALSE(race.GetGreenSectorCount(sectors)) << "nothing observed";
    EXPECT_NEAR(race.GetLocalStatistics().m_fRaceTime, 61.5f, 1e-3f) << "the result row's time stands";
    EXPECT_EQ(race.GetLocalStatistics().m_uiRespawns, 0u);
    GameStats::RaceStats observed;
    observed.RacedTime = 62.25f;
    observed.DistanceRun = 2450.0f;
    observed.GreenSectors = 3;
    // The statistics can hold a negative number when respawns were not counted. It has to arrive
    // as 0 in the unsigned field, where it would otherwise turn into a huge count.
    observed.UsedRespawns = -2; // no count
    observed.HighestJump = 1.5f;
    observed.LongestJump = 12.0f;
    observed.LongestSkid = 40.0f;
    // From here the observed race takes precedence over the result row: the time changes from 61.5
    // to 62.25 s, and the fields the row does not have are filled as well.
    race.SetRaceStats(&observed);
    ASSERT_TRUE(race.GetGreenSectorCount(sectors));
    EXPECT_EQ(sectors, 3u);
    const ONLINE::RaceStatistics& local = race.GetLocalStatistics();
    EXPECT_EQ(local.m_fRaceTime, 62.25f);
    EXPECT_EQ(local.m_fDistance, 2450.0f);
    EXPECT_EQ(local.m_uiGreenSectors, 3u);
    EXPECT_EQ(local.m_uiRespawns, 0u);
    EXPECT_EQ(local.m_fHighestJump, 1.5f);
    EXPECT_EQ(local.m_fLongestJump, 12.0f);
    EXPECT_EQ(local.m_fLongestSkid, 40.0f);
}

TEST_F(OnlineGame, AtASeriesLastRaceTheHostAlsoLogsTheSeriesWinner)
{
    OnlineMacroController online(nullptr, manager.get());
    SampleStatsRuleset ruleset;
    ASSERT_TRUE(ruleset.Loaded()) << ruleset.Error();
    ReachLobby(101, true);
    mm.state = OnlineManagerBase::kMMRacing;
    // The client wins the race and so the series standings; the host (local) is second.
    FillResults(online, {{kHost, true, 61.0f}, {kClient, false, 60.0f}});
    online.GetConfig().GetResults().SortByRank();
    // A series line is due only at the last race of a series mode. With one race the first is also
    // the last: kind 6 in mode 103 and kind 5 in 102. Three races leave two to go, and 101 is no
    // series even though one has been set up.
    struct Case {
        int32_t mode;
        uint32_t rule;
        uint32_t races;
        int kind; // 0: no series line
    } cases[] = {{103, GameData::OLChampionship::kRuleChampionship, 1, 6},
                 {102, GameData::OLChampionship::kRuleTotalTime, 1, 5},
                 {103, GameData::OLChampionship::kRuleChampionship, 3, 0},
                 {101, GameData::OLChampionship::kRuleChampionship, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + int(c.races));
        DB::GetOnlineConfig().m_iOnlineMode = c.mode;
        GameData::OLChampionship& series = online.GetConfig().GetChampionship();
        series.Reset();
        series.SetLocalParticipant(kHost);
        series.Setup(c.races, 0, true, c.rule);
        series.SetCurrentRaceToFirst();
        // The race is entered into the series before the statistics are written, since the winner
        // is read from the standings this produces.
        series.OnRaceFinished(online.GetConfig().GetResults());
        mm.sent.clear();
        EXPECT_TRUE(online.WriteRaceStatistics());
        std::vector<std::pair<int, uint64_t>> lines; // (kind, player) of the series lines
        for (const auto& sent : mm.sent) {
            // The lines for the places are sent as well and are passed over here; only kinds 5 and
            // 6 name the winner of a series.
            if (sent.bytes.size() < 11 || sent.bytes[0] != 88 || (sent.bytes[1] != 5 && sent.bytes[1] != 6)) continue;
            uint64_t player = 0;
            for (int i = 0; i < 8; ++i) player |= uint64_t(sent.bytes[size_t(3 + i)]) << (8 * i);
            lines.push_back({sent.bytes[1], player});
        }
        if (c.kind)
            EXPECT_EQ(lines, (std::vector<std::pair<int, uint64_t>>{{c.kind, kClient}}));
        else
            EXPECT_TRUE(lines.empty());
    }
}


namespace {

// An achievement that never unlocks and writes down each event that made it check. A report
// that unlocks one of the sample's achievements checks everything again: those repeated
// checks of one report are written once.
class EventLogAchievement : public dblib::Unlockable {
public:
    // The context is the name of the event on which the achievement is checked, so registering one
    // object per event name is enough to hear which events were reported.
    EventLogAchievement(const char* event, std::vector<std::string>* log) : m_pLog(log) { m_szContext = event; }
    void OnUnlocked() override {}
    bool Check() override
    {
        // Only repeats directly after each other are dropped. The same event reported again after
        // a different one is written once more, so the order of the reports stays visible.
        if (m_pLog->empty() || m_pLog->back() != m_szContext.c_str()) m_pLog->emplace_back(m_szContext.c_str());
        return false;
    }

private:
    std::vector<std::string>* m_pLog;
};

} // namespace

TEST_F(OnlineGame, LeavingTheRaceEndsTheStageTakesTheSuperSpecialWinsAndTellsTheAchievementsInOrder)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101);
    const DB::Roster* roster = SeatHostAndClient(online, session);
    ASSERT_NE(roster, nullptr) << "a roster of at least two cars";
    DB::GetOnlineConfig().m_iOnlineMode = 101;
    FSMLabel label;
    online.PrepareExitToRace(label);
    const GameData::OnlineSingleStageContainer& stage = online.GetConfig().GetContainer();
    // The state of the running stage is remembered instead of naming it, and the later check asks
    // only that leaving the race changed it.
    const auto runningState = stage.GetCurrentState();

    std::vector<std::string> heard;
    dblib::UnlockableMng* achievements = DB::GetAchievements();
    ASSERT_NE(achievements, nullptr);
    // Listed the other way round, so that only the order of the reports orders the log.
    achievements->Add(MemNew<EventLogAchievement>("END_ONLINE_STAGE", &heard));
    achievements->Add(MemNew<EventLogAchievement>("END_STAGE", &heard));
    GameStats::StatsContainer stats;
    // -1 cannot be a number of wins, so it shows whether the value was written at all, both here
    // and in the last part, where it has to stay.
    stats.m_oAchievementStats.m_iOnlineSSSWon = -1;
    dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
    struct Unregister {
        GameStats::StatsContainer* stats;
        // Takes the container out of the global registry even when an ASSERT leaves the test
        // early; the registry would otherwise keep the address of a local object.
        ~Unregister()
        {
            if (stats) dblib::GetGameStatsRegistry()->Unregister(stats, GameStats::StatsContainer::GetMetaClass());
        }
    } unregister{&stats};
    online.GetPlayerStatsModule().GetStats().GetOrAddStat("SSS_WON").SetInt(7);

    // The race controller hands the mode below it the return label when the race is left.
    GameModeMacroController& mode = online;
    // The call goes through the base class, as the race controller knows the mode below it only as
    // a GameModeMacroController. The online mode's own end of the stage has to be reached from
    // there.
    mode.OnRaceExit(FSMLabel(std::string_view("FromRace")));
    EXPECT_NE(stage.GetCurrentState(), runningState) << "the stage container ended its race";
    // The 7 wins were set in the player's online statistics and are copied into the achievement
    // statistics. This has to come before the reports, which check the achievements against those
    // values.
    EXPECT_EQ(stats.m_oAchievementStats.m_iOnlineSSSWon, 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"END_STAGE", "END_ONLINE_STAGE"}));

    // Without the game's statistics the achievements still hear the stage's end.
    dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
    // The container has already been taken out by hand, so the guard is told to leave it alone and
    // does not remove it a second time.
    unregister.stats = nullptr;
    stats.m_oAchievementStats.m_iOnlineSSSWon = -1;
    heard.clear();
    online.OnStageEnd(FSMLabel(std::string_view("FromRace_Forced")));
    EXPECT_EQ(heard, (std::vector<std::string>{"END_STAGE", "END_ONLINE_STAGE"}));
    EXPECT_EQ(stats.m_oAchievementStats.m_iOnlineSSSWon, -1);
}

namespace {

// An online race of the given settings, the program's current race while it lives; on a
// session's dispatcher when one is given.
struct CurrentOnlineRace {
    explicit CurrentOnlineRace(CAbsRaceSettings& settings, OnlineSessionBase* session = nullptr,
                               NET::MessageDispatcher* dispatcher = nullptr)
        : race(MemNew<CRaceOnline>())
    {
        race->SetComponentsFile(nullptr);
        // The session is attached before Init, which sets the race up from what it has been given,
        // and the race becomes the current one only after it. The result of Init is kept for the
        // test, as a constructor cannot use ASSERT.
        if (session) race->SetOnlineSession(session, dispatcher);
        initialised = race->Init(&settings);
        CurrentRace = race;
    }
    ~CurrentOnlineRace()
    {
        // The global pointer is cleared before the race is released, so that nothing can reach a
        // race that is being destroyed through it.
        CurrentRace = nullptr;
        race->Release();
    }
    // A copy would release the same race a second time and clear CurrentRace while the first is
    // still in use.
    CurrentOnlineRace(const CurrentOnlineRace&) = delete;
    CurrentOnlineRace& operator=(const CurrentOnlineRace&) = delete;

    CRaceOnline* race;
    bool initialised = false;
};

// An online race of one lap whose cars are the players named, each driven by a human: the
// host's on this machine, the others' remote.
void OnlineRaceOfHumans(CAbsRaceSettings& settings, std::initializer_list<uint64_t> ids)
{
    for (uint64_t id : ids) {
        CVehicleCfg* cfg = settings.AddParticipant();
        // Human and remote are separate marks: every player counts as driven by a human, and all
        // but the host also as driven on another machine. The id ties the car to the session's
        // player.
        cfg->Flags = id == kHost ? CVehicleCfg::kFlagHuman : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
        cfg->SetParticipantId(ParticipantId::ConstructFromGuid(id));
    }
    settings.NumVehicles = int32_t(ids.size());
    settings.NumLaps = 1;
    settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
}

// The online race the match closes under: this machine's player and two others, one of them
// finished; the race's end events counted.
struct ClosingRace {
    ClosingRace()
    {
        for (int i = 0; i < 3; ++i) {
            CVehicleCfg* cfg = settings.AddParticipant();
            cfg->Flags = i == 0 ? CVehicleCfg::kFlagHuman : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
        }
        settings.NumVehicles = 3;
        settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
        // The race can only be built from finished settings, so it sits in an optional that is
        // filled here. Being declared after ends and settings, it is also destroyed before them,
        // while the observer it refers to still exists.
        current.emplace(settings);
        race = current->race;
        EXPECT_TRUE(current->initialised);
        // Car 1 has finished before the match closes. It is the one that shows the difference
        // between a finisher, who keeps his result, and the others, who are retired.
        race->GetVData(1)->results->bFinish = true;
        race->AddObserver(&ends);
    }
    CAbsVehicleResults& Results(int i) { return *race->GetVData(i)->results; }

    struct Ends : IObject {
        // The comparison gives 0 or 1, so only the race's end is counted and its other events add
        // nothing.
        void OnNotify(IObject*, int32_t event, uintptr_t) override { count += event == RaceEvent_RaceEnded; }
        int count = 0;
    } ends;
    CAbsRaceSettings settings;
    std::optional<CurrentOnlineRace> current;
    CRaceOnline* race = nullptr;
};

} // namespace

TEST_F(OnlineGame, AMatchClosingUnderTheRaceWritesAtOnceUnlessTheRaceHasBegunAndTheHostReportsTheEnd)
{
    SampleStatsRuleset ruleset;
    ASSERT_TRUE(ruleset.Loaded()) << ruleset.Error();
    DB::GetOnlineConfig().m_iOnlineMode = 101;
    enum RaceKind { kNoRace, kWaiting, kBegun };
    // What decides is whether the race has begun. With no race, or one still waiting, the results
    // close and are written at once. A begun race gives the state kRaceResultClosedRunning and
    // nothing is written yet, for host and client alike.
    struct Case {
        const char* name;
        RaceKind race;
        bool host;
        int32_t state;
        bool written;
    } cases[] = {
        {"no race, client", kNoRace, false, OnlineMacroController::kRaceResultClosed, true},
        {"race not begun, host", kWaiting, true, OnlineMacroController::kRaceResultClosed, true},
        {"race begun, client", kBegun, false, OnlineMacroController::kRaceResultClosedRunning, false},
        {"race begun, host", kBegun, true, OnlineMacroController::kRaceResultClosedRunning, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mm = SessionTest::ScriptedMatchMaker{};
        manager = std::make_unique<ONLINE::CXR_OnlineManager>(&mm);
        manager->SetDispatcher(&dispatcher);
        OnlineMacroController online(nullptr, manager.get());
        OnlineSessionBase& session = ReachLobby(101, c.host);
        mm.state = OnlineManagerBase::kMMRacing;
        // The local player has not finished, as is usual when a match closes under him; the other
        // one has a time of 60 s.
        FillResults(online, {{c.host ? kHost : kClient, true, -1.0f}, {c.host ? kClient : kHost, false, 60.0f}});
        std::unique_ptr<ClosingRace> race;
        if (c.race != kNoRace) race = std::make_unique<ClosingRace>();
        if (c.race == kBegun) race->race->BeginRace();
        // Emptied so that gains found afterwards can only come from this case, where they serve as
        // the sign that the write has run.
        DB::GetOnlineConfig().m_ExperienceGains.Clear();

        // The host's controller follows its session from the lobby on and hears event 32
        // there; a joiner's is told directly (this scripted joiner was never welcomed).
        if (c.host) online.OnNotify(&session, OnlineSessionBase::kEventRaceClosing, 0);
        else online.OnRaceClosing();
        EXPECT_EQ(online.GetRaceResultState(), c.state);
        EXPECT_EQ(!TitlesOf(DB::GetOnlineConfig().m_ExperienceGains).empty(), c.written)
            << "the race's experience is the first step of the write";
        EXPECT_EQ(mm.ends, c.host ? 1 : 0) << "only the host ends the match";
        if (c.host) EXPECT_EQ(session.GetPlayerStatus(kHost), OnlineSessionBase::kStatusRaceOver);
        if (!race) continue;
        EXPECT_EQ(race->ends.count, c.race == kBegun ? 1 : 0) << "a race that has begun ends itself";
        // When the match closes, each of the three cars ends up finished, including those still on
        // the way. What tells them apart is the disconnected mark, which car 1 must not have.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(race->Results(i).bFinish) << i;
        EXPECT_FALSE(race->Results(1).bDisconnected) << "the finisher is not retired";
        if (c.race == kWaiting) EXPECT_TRUE(race->Results(0).bDisconnected && race->Results(2).bDisconnected);
    }

    // Without a session nothing happens.
    mm = SessionTest::ScriptedMatchMaker{};
    manager = std::make_unique<ONLINE::CXR_OnlineManager>(&mm);
    OnlineMacroController alone(nullptr, manager.get());
    // The manager is new and has never reached a lobby, so there is no session. The result state
    // has to stay open, because there was no match whose results could close.
    alone.OnRaceClosing();
    EXPECT_EQ(alone.GetRaceResultState(), OnlineMacroController::kRaceResultOpen);
}

TEST_F(OnlineGame, TheSessionMadeWhileTheModeRunsTellsItsSpectatorsTheCurrentRace)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101, true);
    auto* game = dynamic_cast<ONLINE::CXR_OnlineSession*>(&session);
    ASSERT_NE(game, nullptr);
    // Both helpers are asked, as either of them may serve the session depending on the kind of
    // match, and both have to describe the same current race.
    ONLINE::SessionHelperBase* helpers[] = {&game->GetSingleStageHelper(), &game->GetMultiStageHelper()};
    ONLINE::MsgSpectatorInfo info;
    for (ONLINE::SessionHelperBase* helper : helpers) EXPECT_FALSE(helper->FillSpectatorInfo(info)) << "no race";

    CAbsRaceSettings settings;
    OnlineRaceOfHumans(settings, {kHost, kClient});
    CurrentOnlineRace current(settings, &session, &dispatcher);
    ASSERT_TRUE(current.initialised);
    CRaceOnline* race = current.race;
    race->Start(0);
    // The client has passed two splits, at 12.5 and 30.0 s. These times are all that is set; the
    // state of each sector has to be derived from them.
    race->GetVData(1)->results->fPartialRaceTime[0] = 12.5f;
    race->GetVData(1)->results->fPartialRaceTime[1] = 30.0f;
    // In the count-down nobody drives a sector yet; once the race has begun each drives the
    // first he has not done.
    for (bool begun : {false, true}) {
        if (begun) race->BeginRace();
        for (ONLINE::SessionHelperBase* helper : helpers) {
            ASSERT_TRUE(helper->FillSpectatorInfo(info)) << begun;
            ASSERT_EQ(info.m_aEntries.size(), 2u) << begun;
            EXPECT_EQ(info.m_aEntries[0].m_Key.m_uiPlayerId, kHost);
            EXPECT_EQ(info.m_aEntries[1].m_Key.m_uiPlayerId, kClient);
            EXPECT_EQ(info.m_aEntries[0].m_aSmall[0], begun ? 1 : 2) << begun;
            // The values can be read from the two passes: 0 for a sector already done, 1 for the
            // one being driven and 2 for one still ahead. With two splits done the client's third
            // entry is 2 during the count-down and becomes 1 once the race has begun.
            const uint8_t client[5] = {0, 0, uint8_t(begun ? 1 : 2), 2, 2};
            for (int i = 0; i < 5; ++i) EXPECT_EQ(info.m_aEntries[1].m_aSmall[i], client[i]) << begun << " " << i;
        }
    }
}

TEST_F(OnlineGame, ALapOrSplitRefillsTheRacesParticipantTableThoseWithResultsFirst)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101, true);
    mm.AddPlayer(0x33);
    // Slots: the local host, the client, a third player.
    CAbsRaceSettings settings;
    const uint64_t ids[] = {kHost, kClient, 0x33};
    // The session needs a record of each player of the race, since the third one is removed from
    // it later and the race has to hear of that.
    for (uint64_t id : ids) session.AddPlayer(id);
    OnlineRaceOfHumans(settings, {kHost, kClient, 0x33});
    CurrentOnlineRace current(settings, &session, &dispatcher);
    ASSERT_TRUE(current.initialised);
    CRaceOnline* race = current.race;
    race->Start(0);
    race->GetVData(1)->results->fPartialRaceTime[0] = 12.5f;
    race->GetVData(1)->results->fPartialRaceTime[1] = 30.0f;

    IRaceEventModule& events = online.GetRaceEventModule();
    // The module is called as the race calls it at a lap or split. It reads the current race and
    // fills the standings again from the start, so the order can change from one call to the next.
    events.OnRaceUpdate();
    RaceStandings& table = race->GetStandings();
    ASSERT_EQ(table.GetParticipantCount(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(table.Entries[i].Participant, race->GetVData(int(i))->participant) << i;
    EXPECT_EQ(table.Entries[1].SplitTimes[0], 12.5f);
    EXPECT_EQ(table.Entries[1].SplitTimes[1], 30.0f);
    EXPECT_EQ(table.Entries[1].SplitTimes[2], 0.0f);
    EXPECT_FALSE(table.Entries[2].OutOfRace);

    // The third player leaves the match: his result is in, and he comes first.
    ASSERT_NE(race->GetOnlineManager(), nullptr);
    // Removing the player from the session is enough: the race's online manager notices it and
    // puts him on its finished list. The table is filled only at the next update, which is why the
    // call follows.
    ASSERT_TRUE(session.RemovePlayer(0x33));
    ASSERT_EQ(race->GetOnlineManager()->GetFinishedList().size(), 1u);
    events.OnRaceUpdate();
    ASSERT_EQ(table.GetParticipantCount(), 3u);
    // The order goes from slots 0, 1, 2 to 2, 0, 1: the player whose result is in moves to the
    // front and the others keep their order among themselves.
    EXPECT_EQ(table.Entries[0].Participant, race->GetVData(2)->participant);
    EXPECT_TRUE(table.Entries[0].OutOfRace) << "he left";
    EXPECT_EQ(table.Entries[1].Participant, race->GetVData(0)->participant);
    EXPECT_EQ(table.Entries[2].Participant, race->GetVData(1)->participant);
    EXPECT_EQ(table.Entries[2].SplitTimes[1], 30.0f);

    // Without a race nothing is filled (and nothing breaks).
    CurrentRace = nullptr;
    online.FillRaceParticipantTable();
    // The race is made the current one again after the check, so that the program's state agrees
    // with the object that still holds it.
    CurrentRace = race;
}

TEST_F(OnlineGame, TheRacesParticipantTableListsThePlayersRacedAsPhantomsToo)
{
    OnlineMacroController online(nullptr, manager.get());
    OnlineSessionBase& session = ReachLobby(101, true);
    mm.AddPlayer(0x33);
    for (uint64_t id : {kHost, kClient, uint64_t(0x33)}) session.AddPlayer(id);
    // As the single stage builds it: the host's own car, the client's ghost; the third
    // player has nothing in this race.
    CAbsRaceSettings settings;
    CVehicleCfg* own = settings.AddParticipant();
    own->Flags = CVehicleCfg::kFlagHuman;
    own->SetParticipantId(ParticipantId::ConstructFromGuid(kHost));
    // Set to 1 although a second participant follows: the ghost is part of the settings but not
    // one of the race's vehicles, so it gets no vehicle slot of its own.
    settings.NumVehicles = 1;
    CVehicleCfg* ghost = settings.AddParticipant();
    ghost->Flags = CVehicleCfg::kFlagRemote | CVehicleCfg::kFlagPhantom;
    ghost->SetParticipantId(ParticipantId::ConstructFromGuid(kClient));
    settings.NumLaps = 1;
    settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
    CurrentOnlineRace current(settings, &session, &dispatcher);
    ASSERT_TRUE(current.initialised);
    CRaceOnline* race = current.race;
    race->Start(0);
    // A ghost has no vehicle data in the race, so its split time is written to the results in its
    // own configuration. The table has to look there for this player.
    ghost->Results.fPartialRaceTime[0] = 12.5f;

    IRaceEventModule& events = online.GetRaceEventModule();
    events.OnRaceUpdate();
    RaceStandings& table = race->GetStandings();
    ASSERT_EQ(table.GetParticipantCount(), 3u);
    const ParticipantId host = ParticipantId::ConstructFromGuid(kHost), client = ParticipantId::ConstructFromGuid(kClient),
                        third = ParticipantId::ConstructFromGuid(0x33);
    EXPECT_EQ(table.Entries[0].Participant, host) << "the race's car first";
    EXPECT_EQ(table.Entries[1].Participant, client);
    EXPECT_EQ(table.Entries[1].SplitTimes[0], 12.5f) << "his ghost's results";
    // The third player has neither a car nor a ghost and is still listed. The table therefore
    // covers the session's players and not just those who appear in the race.
    EXPECT_EQ(table.Entries[2].Participant, third);

    // The third player leaves: his result is in, and he comes first.
    ASSERT_TRUE(session.RemovePlayer(0x33));
    events.OnRaceUpdate();
    ASSERT_EQ(table.GetParticipantCount(), 3u);
    // He comes first for the same reason as a driver would, because his result is in. The host's
    // car and the client's ghost follow in the order they had before.
    EXPECT_EQ(table.Entries[0].Participant, third);
    EXPECT_TRUE(table.Entries[0].OutOfRace);
    EXPECT_EQ(table.Entries[1].Participant, host);
    EXPECT_EQ(table.Entries[2].Participant, client);
}

namespace {

// The invitation's side of the profiles as the online mode asks it.
struct HeldInvitation : IInviteProfiles {
    bool HasPlayer(int32_t index) const override { return index == 0; }
    int32_t GetActivePlayerIndex() const override { return 0; }
    void CopyInviteData(uint8_t (&destination)[kInviteDataSize]) const override { destination[0] = 0; }
    void AcceptInvite() override {}
    // Counted instead of merely noted, because the mode must drop an invitation once at most, and
    // not at all if it was used.
    void DropInvite() override { ++dropped; }
    bool IsInviteForOtherPlayer() const override { return otherPlayer; }
    bool HasPendingInvite() const override { return held; }
    int dropped = 0;
    bool held = false;
    bool otherPlayer = false;
};

} // namespace

// An invitation for the active player leads to its match once he is logged in: before the
// login's end the flow's "InvitePending" has the login lead there; one that brought him to
// the mode is still held when the mode starts. One for another player leaves the mode.
TEST_F(OnlineGame, AnInvitationLeadsToItsMatchOnceLoggedInAndAnotherPlayersLeavesTheMode)
{
    // Two things decide: whose invitation it is and the login level. Another player's leads out of
    // the mode at once. For the active player level 3 goes on to the match, and level 0 leaves the
    // invitation waiting. The two ways of asking must give the same answer.
    struct Case {
        const char* what;
        bool otherPlayer;
        int32_t loginLevel;
        bool fireOnly; // the director's re-entry (FireInviteRequestLabel) rather than the module's call
        OnlineLabels fired;
        bool waiting;
    };
    const Case cases[] = {
        {"logged out", false, 0, false, {}, true},
        {"logged in", false, 3, false, {"ProcessInviteLabel"}, false},
        {"logged in, re-entered", false, 3, true, {"ProcessInviteLabel"}, false},
        {"logged out, re-entered", false, 0, true, {}, true},
        {"another player's", true, 3, false, {"InviteRequestLabel"}, false},
        {"another player's, re-entered", true, 3, true, {"InviteRequestLabel"}, false},
    };
    for (const Case& c : cases) {
        OnlineFlow flow;
        HeldInvitation profiles;
        InviteModule invite{nullptr, &profiles, manager.get()};
        // Held by pointer so that the test can end the mode at a chosen moment and then look at
        // the profiles, which outlive it.
        auto made = std::make_unique<OnlineMacroController>(nullptr, manager.get());
        OnlineMacroController& online = *made;
        online.SetInviteModule(&invite);
        online.SetLabelSink(&flow);
        online.SetFsmParams(&flow);
        profiles.otherPlayer = c.otherPlayer;
        manager->SetLoginLevel(c.loginLevel);
        // Reporting is off before the request. For the player's own invitation it has to come on,
        // even when the login is still to come.
        manager->EnableErrorReporting(false);
        if (c.fireOnly) online.FireInviteRequestLabel();
        else online.OnInviteRequest();
        EXPECT_EQ(flow.fired, c.fired) << c.what;
        EXPECT_EQ(online.IsInviteWaiting(), c.waiting) << c.what;
        bool pending = false;
        // The parameter may not have been set at all. Get returns false in that case, so a missing
        // parameter counts the same as one that is false.
        EXPECT_EQ(flow.list.Get("InvitePending", pending) && pending, c.waiting) << c.what;
        if (!c.otherPlayer) EXPECT_TRUE(manager->IsErrorReportingEnabled()) << c.what << ": the join's errors are told";
        online.SetLabelSink(nullptr);
        online.SetFsmParams(nullptr);
        // The mode ending with the invitation still waiting for the login drops it.
        made.reset();
        EXPECT_EQ(profiles.dropped, c.waiting ? 1 : 0) << c.what;
    }

    // The mode started with an invitation still held (the main menu took it and came here):
    // the login's end leads to its match; none held, none another player's, the main page.
    for (const bool held : {true, false}) {
        OnlineFlow flow;
        HeldInvitation profiles;
        // The invitation is held before the mode is activated, and no request is made. Activation
        // itself has to find it and set the parameter; no label is fired yet, as the login comes
        // first.
        profiles.held = held;
        InviteModule invite{nullptr, &profiles, manager.get()};
        OnlineMacroController online(nullptr, manager.get());
        online.SetInviteModule(&invite);
        online.SetLabelSink(&flow);
        online.SetFsmParams(&flow);
        online.Activate();
        bool pending = false;
        EXPECT_EQ(flow.list.Get("InvitePending", pending) && pending, held);
        EXPECT_TRUE(flow.fired.empty());
        online.Deactivate();
        online.SetLabelSink(nullptr);
        online.SetFsmParams(nullptr);
    }
    manager->SetLoginLevel(0);
}

// An invitation taken leaves behind the match the player was in or joining: the error module
// forgets an error of the joins, the match or its connection it held, a network error it
// keeps. One for another player leaves the mode and touches nothing.
TEST_F(OnlineGame, AnInvitationTakenForgetsTheHeldErrorOfTheMatchButNotANetworkOne)
{
    struct Case {
        int32_t code;
        bool otherPlayer;
        bool forgotten;
    };
    // Codes 40, 41, 42 and 46 belong to the joins and the match and are forgotten; 45 and 47 stay.
    // The last row repeats code 40 with another player's invitation and shows that the error then
    // stays as well.
    const Case cases[] = {
        {40, false, true},  {41, false, true},  {42, false, true},
        {46, false, true},  {45, false, false}, {47, false, false},
        {40, true, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.code) + (c.otherPlayer ? ", another player's" : "");
        OnlineFlow flow;
        ScriptedMessageDispatcher dialogs;
        HeldInvitation profiles;
        profiles.otherPlayer = c.otherPlayer;
        InviteModule invite{nullptr, &profiles, manager.get()};
        OnlineMacroController online(nullptr, manager.get());
        OnlineErrorModule& errors = online.GetErrorModule();
        errors.SetDispatcher(&dialogs);
        online.SetInviteModule(&invite);
        online.SetLabelSink(&flow);
        online.SetFsmParams(&flow);
        online.Activate();
        // Each mode's end resets the manager: logged in again for this one.
        manager->SetLoginLevel(3);
        // Errors left over from the case before are cleared and reporting is switched on before
        // the new one is reported; otherwise it might not be taken up by the module at all.
        manager->ClearErrors();
        manager->EnableErrorReporting(true);
        manager->ReportError(c.code, 2);
        // Confirms that the module really holds the error before the invitation is taken. Without
        // it, a row expecting the error to be forgotten would pass even if it had never arrived.
        ASSERT_EQ(errors.GetCurrentError(), (ONLINE::OnlineErrorPair{c.code, 2})) << what << ": held";
        online.OnInviteRequest();
        EXPECT_EQ(flow.fired, (OnlineLabels{c.otherPlayer ? "InviteRequestLabel" : "ProcessInviteLabel"})) << what;
        EXPECT_EQ(errors.GetCurrentError().IsSet(), !c.forgotten) << what;
        if (!c.forgotten) EXPECT_EQ(errors.GetCurrentError().m_iCode, c.code) << what;
        online.Deactivate();
        online.SetLabelSink(nullptr);
        online.SetFsmParams(nullptr);
    }
    manager->ClearErrors();
    manager->SetLoginLevel(0);
}

// The race construction's pre-loading step: the states it passes, the track of the previous
// race skipping the pre-loading, which participants get composed textures and driver texts,
// the composed textures waited for until the texture sequence has run their batches, and a
// track that cannot be built failing the construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/SetManager.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelTeamXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/PreLoadingStep.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/ThreadManager.h"

using namespace ResourceManagement;

namespace {

// Builds tracks as plain composites, or refuses them.
class PreLoadingTrackBuilder : public QEL_GraphicResourceManager {
public:
    // The composite is registered under exactly the id asked for, with no parts added to it. That
    // lets a test compare the tracked track's id with the one TrackId() works out on its own.
    Resource* CreateTrack(const Id& id, const Params& request) override
    {
        // A null result is how a builder says it cannot make the track;
        // ATrackThatCannotBeBuiltFailsTheConstruction relies on it.
        if (refuse) return nullptr;
        ResourceComposite r({id, -1}, &GetResourcesManager());
        BeginComposite(r, id, ZUN::CObjectId("Track"), &request);
        return RegisterComposite(r);
    }
    bool refuse = false;
};

// Gives each test an installation on disk with one track, two managers reading it, and a step
// ready to run. Tests add their participants first, then drive the step frame by frame.
class PreLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XML manager is shared by the whole process, so its options are kept here and put
        // back in TearDown. Parsing has to be on before the two XML files below are read.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        // The count makes the folder and the track name differ from test to test: the first test
        // gets preloading-1 and PreTrack1.
        const std::string root = QelTest::TempFolder() + "preloading-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(root + "Data/Tracks/P");
        // The root has to be set before the managers are initialised, because they are given the
        // bare names Types.xml and Sets.xml.
        ZUN::SetInstallRoot(root.c_str());
        std::ofstream(root + "Data/Tracks/P/P.scn") << "[SceneDatabase]\nScnFile0 = Tracks\\P\\P\n";
        std::ofstream(root + "Types.xml")
            << "<Resources><Resource Type=\"Track\" Params=\"TrackPathAndFileName\" "
               "CommandId=\"0x724A5AC13AB6759C\"/></Resources>";
        // The PreLoading set is empty and the Race set holds just the track, so a run depends on
        // one built resource. The second set's id matches the game mode given to the settings
        // below.
        std::ofstream(root + "Sets.xml") << "<SetData><ResourceSet Id=\"PreLoading\"/><ResourceSet Id=\"Race\">"
                                            "<Resource Type=\"Track\"/></ResourceSet></SetData>";
        m_trackName = "PreTrack" + std::to_string(s_count);
        auto* track = MemNew<CTrackGfxZun>();
        track->m_id = ZUN::CObjectId(std::string_view(m_trackName));
        track->m_szId = m_trackName;
        track->m_szSceneFile = "Data\\Tracks\\P\\P.scn";
        // The track manager is shared and keeps the track after the test. The fixture never frees
        // it, and the numbered name keeps it apart from the tracks of other tests.
        CTrackGfxZunMng::GetInstance()->AddTrack(ZUN::CObjectId("DEFAULT_CONTENT"), track);

        // The resource types come first, since the sets are read against this graphics manager. A
        // failed ASSERT ends SetUp here, before the race data is filled; TearDown still runs.
        graphics.Initialize("Types.xml", nullptr);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        ASSERT_TRUE(sets.Initialize("Sets.xml", &graphics, &engine)) << sets.GetInitializeError();

        settings.Track = ZUN::CObjectId(std::string_view(m_trackName));
        settings.GameMode = ZUN::CObjectId("Race");
        data.m_pGraphics = &graphics;
        data.m_pSets = &sets;
        data.m_pSettings = &settings;
    }
    void TearDown() override
    {
        // The worker is declared before the managers and so is destroyed after them. Stopping it
        // here keeps its thread from running while they are taken down.
        worker.Stop();
        // The settings are a member of the fixture, so the race data lets go of its pointer before
        // its own destructor runs.
        data.m_pSettings = nullptr;
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // A participant's place in the list becomes its index, which the tests use to name it. Call
    // this once per test: NumVehicles is set to the size of this list, not added to.
    void Participants(std::initializer_list<std::pair<uint8_t, const char*>> list)
    {
        for (const auto& [flags, pilot] : list) {
            CVehicleCfg* p = settings.AddParticipant();
            p->Flags = flags;
            p->Pilot = ZUN::CObjectId(pilot);
        }
        settings.NumVehicles = int32_t(list.size());
    }
    // One call a frame, the worker's completions taken after each; the states seen.
    std::vector<int> RunToEnd()
    {
        // Each state is read after the call, so the first entry is where the first call led, not
        // the state the step started in. The last entry belongs to the call that finished.
        std::vector<int> states;
        // The limit stops a step that never ends from hanging the test; such a run gives 3000
        // entries, which is why tests check for fewer. Frames 0 to 20 sleep for 0, later ones for
        // 1, so short runs stay quick and long ones leave the worker time.
        for (int frame = 0; frame < 3000; ++frame) {
            const bool done = step.Run(&data);
            states.push_back(step.GetState());
            if (done) break;
            ZUN::Sleep(frame > 20 ? 1 : 0);
            engine.RunFrame();
        }
        return states;
    }
    // Makes the id from the settings' track through a request, the way a resource is named by its
    // type and parameters, so it changes if settings.Track does.
    ZUN::CObjectId TrackId()
    {
        SetParameterList list;
        EXPECT_TRUE(AddTrackRequest(settings.Track, list));
        return graphics.MakeResourceId(ZUN::CObjectId("Track"), &list.front().params, 0);
    }

    // Members are destroyed in reverse order: the step first, then the race data and settings,
    // then the sets and graphics managers, then the worker and the engine that they were given
    // pointers to. Keep this order when adding members.
    ZUN::CThreadManager engine;
    WorkingThread worker;
    PreLoadingTrackBuilder graphics;
    SetManager sets{&worker};
    CAbsRaceSettings settings;
    RaceConstruction::RaceData data;
    QEL_PreLoadingStep step;

private:
    static inline int s_count = 0;
    std::string m_trackName;
    uint32_t m_options = 0;
};

// A whole pre-loading of its own (installation, managers, worker, thread manager) for the
// pilots given, run to its end.
class PreLoadingRace {
public:
    // Does not turn XML parsing on itself, so it has to be made inside a PreLoading test, whose
    // SetUp has done so. Without threads, the graphics manager gets no thread manager, while the
    // sets are still given the engine.
    PreLoadingRace(const std::vector<const char*>& pilots, bool withThreads = true)
    {
        static int s_races = 0;
        const std::string root = QelTest::TempFolder() + "preloading-race-" + std::to_string(++s_races) + "/";
        std::filesystem::create_directories(root + "Data/Tracks/P");
        // This object lives inside a fixture that has its own root, so the destructor restores
        // that one and not a fixed path.
        m_savedRoot = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(root.c_str());
        std::ofstream(root + "Data/Tracks/P/P.scn") << "[SceneDatabase]\nScnFile0 = Tracks\\P\\P\n";
        // CarTextures is declared with TeamId and CarId so that a test can work out the id of a
        // team's textures for a car. No set below names the type, so a request for it has to come
        // from a participant.
        std::ofstream(root + "Types.xml")
            << "<Resources><Resource Type=\"Track\" Params=\"TrackPathAndFileName\" "
               "CommandId=\"0x724A5AC13AB6759C\"/><Resource Type=\"CarTextures\" Params=\"TeamId,CarId\"/>"
               "</Resources>";
        std::ofstream(root + "Sets.xml") << "<SetData><ResourceSet Id=\"PreLoading\"/><ResourceSet Id=\"Race\">"
                                            "<Resource Type=\"Track\"/></ResourceSet></SetData>";
        // The prefix differs from the fixture's PreTrack, as both kinds of track end up in the
        // same shared manager.
        const std::string name = "PreRaceTrack" + std::to_string(s_races);
        auto* track = MemNew<CTrackGfxZun>();
        track->m_id = ZUN::CObjectId(std::string_view(name));
        track->m_szId = name;
        track->m_szSceneFile = "Data\\Tracks\\P\\P.scn";
        CTrackGfxZunMng::GetInstance()->AddTrack(ZUN::CObjectId("DEFAULT_CONTENT"), track);
        graphics.Initialize("Types.xml", nullptr);
        EXPECT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        EXPECT_TRUE(sets.Initialize("Sets.xml", &graphics, &engine)) << sets.GetInitializeError();
        if (withThreads) graphics.SetThreadManager(&engine);
        settings.Track = ZUN::CObjectId(std::string_view(name));
        settings.GameMode = ZUN::CObjectId("Race");
        for (const char* pilot : pilots) settings.AddParticipant()->Pilot = ZUN::CObjectId(pilot);
        settings.NumVehicles = int32_t(pilots.size());
        data.m_pGraphics = &graphics;
        data.m_pSets = &sets;
        data.m_pSettings = &settings;
    }
    ~PreLoadingRace()
    {
        worker.Stop();
        data.m_pSettings = nullptr;
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }
    // Runs the step to its end; the commands its driver-texts state added to the thread
    // manager (counted as that state ends), and in syncsLeft those still there at the end.
    size_t PostedDriverTexts()
    {
        // The count is taken just before and just after each call made in the driver-texts state.
        // With 2 commands before and 3 after, posted is 1. Should the state last several frames,
        // the last one counts; should it never be reached, both values stay 0.
        size_t posted = 0;
        size_t before = 0;
        for (int frame = 0; frame < 3000; ++frame) {
            const bool atTexts = step.GetState() == QEL_PreLoadingStep::kDriverTexts;
            if (atTexts) before = engine.GetSyncCount();
            const bool done = step.Run(&data);
            if (atTexts) posted = engine.GetSyncCount() - before;
            if (done) break;
            ZUN::Sleep(frame > 20 ? 1 : 0);
            engine.RunFrame();
        }
        // The loop stops before the engine's frame when the step is done. These frames give a
        // command posted late the second hook that writes it and the synchronisation point after,
        // where it is let go.
        engine.RunFrame();
        engine.RunFrame();
        // Signed, because the engine may hold fewer commands now than before the texts: 1 left
        // against 2 before gives -1, where an unsigned difference would wrap round.
        syncsLeft = int64_t(engine.GetSyncCount()) - int64_t(before);
        return posted;
    }

    ZUN::CThreadManager engine;
    WorkingThread worker;
    PreLoadingTrackBuilder graphics;
    SetManager sets{&worker};
    CAbsRaceSettings settings;
    RaceConstruction::RaceData data;
    QEL_PreLoadingStep step;
    // Has a meaning once PostedDriverTexts has returned; 0 means the count is back to what it was
    // before the texts.
    int64_t syncsLeft = 0;

private:
    std::string m_savedRoot;
};

// A local human has the human flag without the remote one. The tests use flags of 0 for a
// participant that is no human.
constexpr uint8_t kPreLoadingLocal = CVehicleCfg::kFlagHuman;
constexpr uint8_t kPreLoadingRemote = CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;

} // namespace

TEST_F(PreLoading, ANewTrackPassesEveryStateAndEndsWhenTheTrackIsTracked)
{
    Participants({{kPreLoadingLocal, "A"}, {0, "B"}, {kPreLoadingLocal, "C"}, {kPreLoadingRemote, "D"}});
    const std::vector<int> states = RunToEnd();
    ASSERT_FALSE(data.IsFailed()) << data.m_report;
    // Ten states on the way and the final return to kBegin make eleven. The check also protects
    // the range of ten taken below.
    ASSERT_GE(states.size(), 11u);
    EXPECT_EQ(states.back(), QEL_PreLoadingStep::kBegin) << "ready for the next race";
    const std::vector<int> firsts(states.begin(), states.begin() + 10);
    // An exact match means that each of the first ten states took a single call; repeated waiting
    // could show only after them.
    EXPECT_EQ(firsts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    std::vector<ResourceId> tracks;
    EXPECT_EQ(sets.GetTrackedResources(ZUN::CObjectId("Track"), tracks), 1u);
    EXPECT_EQ(tracks[0].id, TrackId());

    // The first local human, then every participant that is not a local human.
    std::vector<int32_t> carJobs;
    // Jobs for glass are left out, so that the list names participants by their car job alone.
    for (const QEL_PreLoadingStep::TextureJob& j : step.GetTextureJobs())
        if (!j.glass) carJobs.push_back(j.participant);
    EXPECT_EQ(carJobs, (std::vector<int32_t>{0, 1, 3})) << "the second local human gets no job";
    EXPECT_EQ(step.GetDriverTextsParticipant(), -1) << "no player-made driver, no driver texts";
}

// The local human is prepared before everybody else, wherever it stands; a second local
// human is prepared by neither pass, a remote human like anybody else.
TEST(PreLoadingOrder, TheLocalHumanComesFirstAndTheOthersKeepTheirOrder)
{
    // In the first case the local human at 2 moves to the front and 0, 1, 3 follow. In the second,
    // 1 is the first local human, the remote human at 0 and the one at 2 follow, and 3 is dropped.
    // With no local human the order is unchanged.
    struct Case {
        std::vector<uint8_t> flags;
        std::vector<int32_t> order;
    } cases[] = {
        {{0, 0, kPreLoadingLocal, 0}, {2, 0, 1, 3}},
        {{kPreLoadingRemote, kPreLoadingLocal, 0, kPreLoadingLocal}, {1, 0, 2}},
        {{0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        CAbsRaceSettings settings;
        for (uint8_t f : c.flags) settings.AddParticipant()->Flags = f;
        settings.NumVehicles = int32_t(c.flags.size());
        std::vector<int32_t> order;
        // This is called on the class, without a step, race data or managers, so plain settings
        // are enough and the fixture is not needed.
        QEL_PreLoadingStep::PrepareParticipants(settings, [&order](int32_t i) { order.push_back(i); });
        EXPECT_EQ(order, c.order);
    }
}

// The local human at 2 is prepared first, yet the texts go to participant 1. The choice therefore
// follows the index in the settings, not the order of preparation.
TEST_F(PreLoading, OnlyTheFirstPlayerMadeDriverGetsItsTexts)
{
    const char* custom = "CUSTOM_DRIVER";
    Participants({{0, "A"}, {0, custom}, {kPreLoadingLocal, custom}});
    RunToEnd();
    EXPECT_EQ(step.GetDriverTextsParticipant(), 1);
}

// The texts go to the render side as one command on the engine's thread manager, only for
// a race with a player-made driver, whatever their number; it writes at the next second hook
// and is let go at the synchronisation point after.
TEST_F(PreLoading, APlayerMadeDriversTextsArePostedOnceAndLetGoOnceWritten)
{
    const char* custom = "CUSTOM_DRIVER";
    // The third case has two player-made drivers and still expects one command, which tells one
    // command per race from one per driver.
    for (const auto& [pilots, posted] : {std::pair<std::vector<const char*>, size_t>{{"A", "B"}, 0},
                                         {{"A", custom}, 1},
                                         {{custom, "B", custom}, 1}}) {
        SCOPED_TRACE(pilots.size());
        PreLoadingRace race(pilots);
        EXPECT_EQ(race.PostedDriverTexts(), posted);
        EXPECT_EQ(race.syncsLeft, 0) << "let go once written";
    }
}

// The participant's own customisation reaches the requests: a player-made crew of a team
// asks for that team's textures of its car; with the default customisation it asks for none.
TEST_F(PreLoading, APlayerMadeDriversOwnCustomisationAsksForItsTeamsCarTextures)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        PreLoadingRace race({"CUSTOM_DRIVER"});
        // The parsers map ids to the short names used in resource parameters: V_Kestrel becomes
        // the CarId Kestrel and T_Blue the TeamId Blue. They have to be filled before the step
        // runs.
        QelVehicleXmlParser::GetInstance()->Add(ZUN::CObjectId("V_Kestrel"), "Kestrel");
        QelPilotXmlParser::GetInstance()->Add(ZUN::CObjectId("CUSTOM_DRIVER"), "999");
        QelTeamXmlParser::GetInstance()->Add(ZUN::CObjectId("T_Blue"), "Blue");
        CVehicleCfg& driver = *race.settings.Partecipant[0];
        driver.Vehicle = ZUN::CObjectId("V_Kestrel");
        // The crew flag, the team flag and the team id are set together; the other pass leaves the
        // whole customisation at its default.
        if (own) {
            driver.Customization.m_bCustomCrew = true;
            driver.Customization.m_crewLivery.m_iTeamFlag = 1;
            driver.Customization.m_teamId = ZUN::CObjectId("T_Blue");
        }
        // Called for its run to the end; the count it returns does not matter here.
        race.PostedDriverTexts();
        ResourceParams textures;
        textures.AddParam(ZUN::CObjectId("TeamId"), "Blue");
        textures.AddParam(ZUN::CObjectId("CarId"), "Kestrel");
        // The same type and parameters give the same id, so this one can be looked for among the
        // requests. It is checked for being empty first, as an empty id would make the search
        // below meaningless.
        const ZUN::CObjectId teamTextures = race.graphics.MakeResourceId(ZUN::CObjectId("CarTextures"), &textures, 0);
        ASSERT_FALSE(teamTextures.IsEmpty());
        const std::vector<ZUN::CObjectId>& asked = race.step.GetRequestedIds();
        EXPECT_EQ(std::find(asked.begin(), asked.end(), teamTextures) != asked.end(), own);
    }
    // The parsers are shared by the process, so the names are removed for the tests that follow.
    QelVehicleXmlParser::GetInstance()->Clear();
    QelPilotXmlParser::GetInstance()->Clear();
    QelTeamXmlParser::GetInstance()->Clear();
}

// The livery a player-made driver's car is painted in is loaded for it whether its crew is
// its own or not: a livery the definitions know adds its request to those of the same car
// without one.
TEST_F(PreLoading, APlayerMadeDriversLiveryIsAskedForWithACrewOfItsOwnOrNot)
{
    CLiveryGfxZun stripes;
    stripes.m_id = ZUN::CObjectId("L_Stripes");
    stripes.m_szId = "Stripes";
    LiveryDefinitions::GetInstance()->Add(stripes);
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        // Indexed by the bool known: 0 holds the number of requests with an unknown livery, 1 the
        // number with a known one.
        size_t asked[2] = {0, 0};
        for (const bool known : {false, true}) {
            PreLoadingRace race({"CUSTOM_DRIVER"});
            QelVehicleXmlParser::GetInstance()->Add(ZUN::CObjectId("V_Kestrel"), "Kestrel");
            QelPilotXmlParser::GetInstance()->Add(ZUN::CObjectId("CUSTOM_DRIVER"), "999");
            CVehicleCfg& driver = *race.settings.Partecipant[0];
            driver.Vehicle = ZUN::CObjectId("V_Kestrel");
            driver.Customization.m_bCustomCrew = own;
            // Both passes name a livery and a colour, so the one difference between them is
            // whether the definitions hold that livery.
            driver.Customization.m_crewLivery.m_liveryId = ZUN::CObjectId(known ? "L_Stripes" : "L_Unknown");
            driver.Customization.m_crewLivery.m_colors[0] = 0xFF1A2B3Cu;
            driver.Customization.m_crewLivery.m_iColorCount = 1;
            ResourceParams livery;
            // The result tells whether the livery was found, which confirms that the set-up
            // differs as intended before the requests are counted.
            EXPECT_EQ(BuildLiveryParams(driver.Vehicle, driver.Customization, livery), known);
            race.PostedDriverTexts();
            asked[known] = race.step.GetRequestedIds().size();
        }
        // Everything else about the two races is alike, so comparing the counts is enough and the
        // livery's own id is not needed.
        EXPECT_EQ(asked[1], asked[0] + 1);
    }
    LiveryDefinitions::GetInstance()->Clear();
    QelVehicleXmlParser::GetInstance()->Clear();
    QelPilotXmlParser::GetInstance()->Clear();
}

// The texts are not posted, and the reason has to appear in the report. The test does not ask
// whether the construction counts as failed.
TEST_F(PreLoading, WithoutAThreadManagerThePlayerMadeDriversTextsAreReportedUnwritten)
{
    PreLoadingRace race({"CUSTOM_DRIVER"}, false);
    EXPECT_EQ(race.PostedDriverTexts(), 0u);
    EXPECT_NE(race.data.m_report.find("no thread manager for the player-made driver's texts"), std::string::npos)
        << race.data.m_report;
}

TEST_F(PreLoading, TheTrackOfThePreviousRaceGoesStraightToTheRaceSet)
{
    Participants({{kPreLoadingLocal, "A"}});
    const ZUN::CObjectId id = TrackId();
    // Registering a composite under the track's id stands for the track left over from the last
    // race. It does not go through CreateTrack, and it needs no parameters because the id is
    // already made.
    ResourceComposite previous({id, -1}, &graphics.GetResourcesManager());
    graphics.BeginComposite(previous, id, ZUN::CObjectId("Track"), nullptr);
    ASSERT_NE(graphics.RegisterComposite(previous), nullptr);

    const std::vector<int> states = RunToEnd();
    // Two states and the closing kBegin are the shortest run possible here. The second entry shows
    // that the states between the two requests, texture composing among them, were skipped.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], QEL_PreLoadingStep::kRequestPreLoading);
    EXPECT_EQ(states[1], QEL_PreLoadingStep::kRequestRaceSet);
    EXPECT_TRUE(step.GetTextureJobs().empty()) << "no textures composed again";
    EXPECT_FALSE(data.IsFailed());
}

TEST_F(PreLoading, ATrackThatCannotBeBuiltFailsTheConstruction)
{
    Participants({{kPreLoadingLocal, "A"}});
    // The request is still made as usual; it is the build that fails. The step must notice this,
    // report it and return to kBegin instead of waiting for a track that will not come.
    graphics.refuse = true;
    const std::vector<int> states = RunToEnd();
    ASSERT_LT(states.size(), 3000u) << "the step does not wait for ever";
    EXPECT_TRUE(data.IsFailed());
    EXPECT_NE(data.m_report.find("could not be built"), std::string::npos) << data.m_report;
    EXPECT_EQ(step.GetState(), QEL_PreLoadingStep::kBegin);
}

// The race set is the game mode's: a mode the installation has no set for fails the
// construction with the reason instead of waiting for a track nobody asked for.
TEST_F(PreLoading, AGameModeWithoutAResourceSetFailsTheConstruction)
{
    Participants({{kPreLoadingLocal, "A"}});
    // Replaces the Race mode from SetUp; Sets.xml has no set with this id.
    settings.GameMode = ZUN::CObjectId("NoSuchMode");
    const std::vector<int> states = RunToEnd();
    ASSERT_LT(states.size(), 3000u) << "the step does not wait for ever";
    EXPECT_TRUE(data.IsFailed());
    EXPECT_NE(data.m_report.find("no resource set for the race's game mode"), std::string::npos) << data.m_report;
    EXPECT_EQ(step.GetState(), QEL_PreLoadingStep::kBegin);
}

TEST_F(PreLoading, WithoutResourceManagersTheStepFinishesAtOnce)
{
    // The graphics manager is still there, so one missing manager is enough for the first call to
    // return true.
    data.m_pSets = nullptr;
    EXPECT_TRUE(step.Run(&data));
    EXPECT_EQ(step.GetState(), QEL_PreLoadingStep::kBegin);
}

// The participant's car textures, as the pre-loading set would have built them.
static void RegisterCarTextures(QEL_GraphicResourceManager& graphics, const CVehicleCfg& p)
{
    ResourceParams car, textures;
    // The car and crew ids are taken from the participant's own car parameters, so the textures
    // get the id that the step will look for. A failed ASSERT in this helper leaves the helper,
    // not the test that called it.
    ASSERT_TRUE(BuildCarParams(p.Vehicle, p.Pilot, ZUN::CObjectId(), 0, car));
    textures.AddParam(ZUN::CObjectId("CarId"), car.GetParam(ZUN::CObjectId("CarId")).view());
    textures.AddParam(ZUN::CObjectId("CrewId"), car.GetParam(ZUN::CObjectId("CrewId")).view());
    const ZUN::CObjectId id = graphics.MakeResourceId(ZUN::CObjectId("CarTextures"), &textures, 0);
    ResourceComposite set({id, -1}, &graphics.GetResourcesManager());
    graphics.BeginComposite(set, id, ZUN::CObjectId("CarTextures"), nullptr);
    ASSERT_NE(graphics.RegisterComposite(set), nullptr);
}

TEST_F(PreLoading, ACarsTexturesAreWaitedForUntilTheTextureSequenceHasRunTheirBatch)
{
    Participants({{kPreLoadingLocal, "A"}});
    RegisterCarTextures(graphics, *settings.Partecipant[0]);
    // The sequence needs a worker and a place in the engine's frames to run a batch. The next test
    // leaves out both calls, and its step never gets past kWaitCarTextures.
    graphics.GetTextureSequence().SetWorker(&worker);
    graphics.SetUpTextureSequence(&engine);

    int waitingFrames = 0;
    bool handedOver = false;
    // Written out instead of using RunToEnd, because the sequence has to be looked at after each
    // call as well as the state.
    for (int frame = 0; frame < 3000; ++frame) {
        const bool done = step.Run(&data);
        if (step.GetState() == QEL_PreLoadingStep::kWaitCarTextures) {
            ++waitingFrames;
            // Kept once true, since the sequence may have let go of the batch by a later frame.
            handedOver = handedOver || graphics.GetTextureSequence().GetData() != nullptr;
        }
        if (done) break;
        ZUN::Sleep(frame > 20 ? 1 : 0);
        engine.RunFrame();
    }
    EXPECT_FALSE(data.IsFailed()) << data.m_report;
    EXPECT_TRUE(handedOver) << "the batch went to the texture sequence";
    // How many frames the worker takes depends on the machine; the step waits at least one.
    EXPECT_GE(waitingFrames, 1) << "the step waits for the texture sequence";
    // One participant with registered car textures gives one job, and it has to be marked finished
    // before the step may end.
    ASSERT_EQ(step.GetTextureJobs().size(), 1u);
    EXPECT_TRUE(step.GetTextureJobs()[0].finished);
    EXPECT_EQ(step.GetState(), QEL_PreLoadingStep::kBegin);
    // The sequence is part of the graphics manager, which outlives the step, so it is destroyed
    // here while the step and its batch still exist.
    graphics.DestroyTextureSequence();
}

TEST_F(PreLoading, WithoutATextureSequenceAHandedOverBatchKeepsTheStepWaiting)
{
    Participants({{kPreLoadingLocal, "A"}});
    RegisterCarTextures(graphics, *settings.Partecipant[0]);
    // Nothing runs the batch, so 200 frames with sleeps are a long enough wait to show that the
    // step does not give up. A single call returning true fails the test.
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_FALSE(step.Run(&data));
        ZUN::Sleep(frame > 20 ? 1 : 0);
        engine.RunFrame();
    }
    EXPECT_EQ(step.GetState(), QEL_PreLoadingStep::kWaitCarTextures);
    ASSERT_EQ(step.GetTextureJobs().size(), 1u);
    EXPECT_FALSE(step.GetTextureJobs()[0].finished);
    // The sequence holds the batch the step owns: it goes before the step does.
    graphics.DestroyTextureSequence();
}

// Building a race from its track: the loading step (scene file through the track's graphics
// entry, surface, race, extra data, checkpoints, markers), the transfer step making it the
// current race at the first hook, the set-up step starting it on its grid and streaming its
// world; and the release of what was built.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libs/gamelib/tests/DrivingWorldSetup.h"
#include "RaceTestSupport.h"
#include "SampleInstallation.h"
#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceFactory.h"
#include "libs/gamelib/RaceGraphicsBuilder.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/network/match/NetPlayerBase.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/engine/Allocator.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Object.h"
#include "platform/engine/StreamingManager.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/Threads.h"

namespace RaceConstructionTest {

using RaceConstruction::RaceData;

using RaceTest::ReadStageSource;

// The sample stage's ground and a track of files around it, in the test program's own
// folder; its graphics entry under a track id of the test's own.
class TrackBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XML manager outlives the test, so its options are kept here and put back in
        // TearDown; the parse flag is added to whatever was set before.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        ASSERT_TRUE(m_files.Open());
        // The counter goes up before use, so the first test gets "build-1" and the second
        // "build-2", and no test reads files another one wrote.
        m_root = QelTest::TempFolder() + "build-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root + "Data/Tracks/T");
        // The race's car is built from the sample's own settings files.
        RaceTest::SampleInstallation::CopyCarSettings(m_root);
        // From here relative game paths such as "Data/Tracks/T/T.adj" lead into the test's folder,
        // which is where Write puts its files.
        ZUN::SetInstallRoot(m_root.c_str());
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        // The materials catalogue is shared by the tests, so a name is added only when it is
        // missing; a second test finds the first one's entries and adds none.
        for (const char* name : {"TARMAC", "GRASS", "GRAVEL", "MUD", "SNOW"})
            if (!materials->FindMaterial(ZUN::CObjectId(name))) materials->AddMaterial(ZUN::CObjectId(name));
        // The ground is kept as readable text in the sample and turned here into the binary form
        // the loading step reads, so a fault in the source stops the set-up before a race is
        // built.
        CollisionLib::AdjMapBuilder mesh;
        ZUN::TString error;
        ASSERT_TRUE(mesh.ParseText(ReadStageSource("TestStage.adj.mesh"), error)) << error;
        ZUN::CGrowableArray<uint8_t> bytes;
        ASSERT_TRUE(mesh.Build(bytes, error)) << error;
        Write("T.adj", std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Count()));
        Write("m.xml", RaceTest::kStageMarkers);
        Write("cp.xml", "<Checkpoints><ABTrack>T</ABTrack><SegmentA><Checkpoint id=\"0\">36</Checkpoint>"
                        "<Checkpoint id=\"1\">72</Checkpoint></SegmentA></Checkpoints>");
        Write("x.xml", "<ExtraData><Game><StartClockData StartClockHour=\"9\"/></Game></ExtraData>");
        // The track manager keeps the entries of earlier tests, so each test has a track id of its
        // own, "Track1" and then "Track2", and cannot pick up an earlier scene file.
        m_track = "Track" + std::to_string(s_count);
        // The streaming manager is shared too; without the reset, a list or a position left by the
        // previous test could satisfy this one's checks.
        ZUN::Streaming::Manager::GetInstance()->Reset();

        RaceTest::FillSettings(settings, 3);
        // Every participant drives the sample car, the one whose settings files were copied into
        // the test's folder above.
        for (CVehicleCfg* p : settings.Partecipant) p->Vehicle = ZUN::CObjectId("TestCar");
        settings.Track = ZUN::CObjectId(std::string_view(m_track));
        ASSERT_TRUE(worker.Start(&engine));
    }
    void TearDown() override
    {
        // The worker stops first, so that no loading work is still using the race data when it is
        // released. A test that has released its data itself sets the pointer to null, which keeps
        // it from being released twice here.
        worker.Stop();
        if (data) RaceConstruction::ReleaseRaceData(data);
        m_files.Close();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the bytes of the built ground as they are on every platform. The
        // stream is a temporary, so the file is closed and complete when this statement ends.
        std::ofstream(m_root + "Data/Tracks/T/" + name, std::ios::binary) << text;
    }
    // Removing a file that is not there is no error, so a test can call this without knowing what
    // an earlier case left.
    void Remove(const std::string& name) { std::filesystem::remove(m_root + "Data/Tracks/T/" + name); }
    // The sample car's settings file of that name, as the test's installation holds it.
    std::string CarFile(const char* name) const { return m_root + "Data/Physics/Vehicles/TestCar/" + name; }
    // More participants in the sample car, all computer-driven.
    void AddCars(int count)
    {
        // NumVehicles is raised by the same count as the participants, since the settings hold
        // both. AddCars(2) on the fixture's three gives five of each.
        for (int i = 0; i < count; ++i) settings.AddParticipant()->Vehicle = ZUN::CObjectId("TestCar");
        settings.NumVehicles += count;
    }
    // The track's scene file and its graphics entry.
    void Scene(const std::string& keys)
    {
        Write("T.scn", "[SceneDatabase]\n" + keys);
        // The entry is handed to the track manager and not freed here. The race finds it through
        // the track id in the settings, and through it the scene file written above.
        auto* track = MemNew<CTrackGfxZun>();
        track->m_id = ZUN::CObjectId(std::string_view(m_track));
        track->m_szId = m_track;
        track->m_szSceneFile = "Data\\Tracks\\T\\T.scn";
        CTrackGfxZunMng::GetInstance()->AddTrack(ZUN::CObjectId("DEFAULT_CONTENT"), track);
    }
    // Frames until the race data is ready; the current race seen after each frame.
    void Build()
    {
        // The factory starts the construction and returns its record at once; the steps then
        // advance as the frames below run. A test that builds again must release the previous
        // record first, since this overwrites the pointer.
        data = factory.CreateRaceData(settings, RaceConstruction::RaceRequest{}, &engine, nullptr, &worker);
        ASSERT_NE(data, nullptr);
        for (int i = 0; i < 5000 && !data->m_bReady; ++i) {
            // Frames 0 to 20 only yield; from frame 21 on each one waits a little, so that the
            // worker thread gets time to load. The limit of 5000 frames turns a construction that
            // never finishes into a failed test instead of a hang.
            ZUN::Sleep(i > 20 ? 1 : 0);
            engine.RunFrame();
            // Taken after the frame, so the entry shows the step the sequence reached in it and
            // the race that was current by then.
            seen.push_back({factory.GetSequence().GetCurrentIndex(), CurrentRace});
        }
        // Ready means that the construction has come to its end, not that it went well: the tests
        // of refused files pass through here too and then look at IsFailed.
        ASSERT_TRUE(data->m_bReady);
    }
    struct Seen {
        // Index of the step the sequence stands at, from 0; it is 6 once the last of the six steps
        // is done.
        size_t step;
        CAbsRace* current;
    };

    CAbsRaceSettings settings;
    ZUN::CThreadManager engine;
    WorkingThread worker;
    RaceConstruction::RaceFactory factory;
    RaceData* data = nullptr;
    std::vector<Seen> seen;

private:
    static inline int s_count = 0;
    std::string m_root;
    std::string m_track;
    uint32_t m_options = 0;
    RaceTest::SampleInstallation m_files;
};

// Ends with a line break so that a test can append keys of its own. It names no render pipeline,
// environment or track lines, which the tests that need them add.
constexpr const char kWholeTrack[] = "AdjFile = T.adj\nMarkersFile = m.xml\nCheckpoints = cp.xml\n"
                                     "ExtraData = x.xml\nScnFile0 = T.bin\n";

TEST_F(TrackBuild, TheThreeStepsBuildTheRaceOfTheTrackAndStartItOnItsGrid)
{
    Scene(kWholeTrack);
    // A list without entries is enough for streaming to start, which the checks on the streaming
    // manager below depend on.
    Write("T_streaming.tml", "<Streaming/>");
    settings.Weather = ZUN::CObjectId("Fog");
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    CRace* race = data->m_pRace;
    ASSERT_NE(race, nullptr);
    ASSERT_NE(data->m_pTrackSurface, nullptr);
    EXPECT_EQ(race->GetTrackSurface(), data->m_pTrackSurface);
    EXPECT_EQ(race->GetStartClockHour(), 9) << "the extra data was read";
    // "T" is the ABTrack name written in cp.xml, not the track id of the settings.
    float lane[4];
    EXPECT_TRUE(race->FindLaneSegments(ZUN::CObjectId("T"), 180.0f, lane)) << "the checkpoints were read";
    // The markers are also published under a fixed name in the global registry, and the entry
    // there must be the race's own object, not a second copy.
    const ZUN::RegistryBinding* markers = GetGlobalMetadataRegistry()->Find(CRace::kMarkersName);
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->pObject, race->GetMarkers());
    // Compared by address: the race must point at the copy held by its record and not at the
    // caller's settings, which the caller may change or drop while the race runs.
    EXPECT_EQ(race->GetSettings(), data->m_pSettings) << "the race runs on the data's copy";
    EXPECT_NE(race->GetSettings(), &settings);
    EXPECT_EQ(race->GetSettings()->NumVehicles, 3);

    // Every car stands on its grid marker on the stage's ground, facing up the stage.
    const float grid[3][2] = {{-2.0f, 30.0f}, {2.0f, 26.0f}, {-2.0f, 22.0f}};
    for (int i = 0; i < 3; ++i) {
        CXR_PhysicsComponent* car = race->GetVehicleManager()->GetVehicle(i)->GetPhysicsComponent();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->HasTerrain()) << i;
        const ZUN::GVector3& p = car->m_oReference.m_vPos;
        EXPECT_NEAR(p.x, grid[i][0], 0.01f) << i;
        EXPECT_NEAR(p.z, grid[i][1], 0.01f) << i;
        // The stage rises 2 cm for each metre of z. At z = 30 the ground is 0.6 high, so the
        // chassis must stand at 0.6 plus its ride height, to within 5 cm.
        EXPECT_NEAR(p.y - 0.02f * p.z, car->RideHeight, 0.05f) << i << " on the ground";
        // The third row of the rotation is the car's forward axis, so a z part of 1 means that the
        // nose points straight along +z.
        EXPECT_NEAR(car->m_oReference.m_mRotation.m[2][2], 1.0f, 1e-3f) << i;
    }
    EXPECT_EQ(race->GetVehicleManager()->GetPlayManager()->GetFinishLineCount(), 1);
    EXPECT_FLOAT_EQ(race->GetVehicleManager()->GetPlayManager()->GetFinishLine(0).z, 190.0f);

    // The position is that of the first grid place, z = 30, so the world around the front of the
    // grid is what gets streamed first.
    ZUN::Streaming::RuntimeInfo around = ZUN::Streaming::Manager::GetInstance()->GetUpdateParameters();
    EXPECT_TRUE(around.bHasPosition);
    EXPECT_FLOAT_EQ(around.vPosition.z, 30.0f) << "streaming starts around the grid's first point";

    // The race's world: made with the race, given the weather when the race was activated,
    // and the one the track's world streams into.
    ASSERT_NE(data->m_pWorld, nullptr);
    EXPECT_EQ(race->GetGameWorld(), data->m_pWorld);
    EXPECT_EQ(data->m_pWorld->GetClassId(), ZUN::CGameWorld::kClassId);
    EXPECT_TRUE(data->m_pWorld->GetWeather().EqualsName("Fog"));
    EXPECT_EQ(ZUN::Streaming::Manager::GetInstance()->GetWorld(), data->m_pWorld);
}

// Notes where the construction stood when it was told the race is complete.
class CompletionWatch : public RaceConstruction::RaceGraphics {
public:
    // Keeps a reference to the factory's sequence, so the factory must outlive the watch; in the
    // test it belongs to the fixture and does.
    explicit CompletionWatch(const WorkSequence::Sequence& sequence) : m_sequence(sequence) {}
    GraphicModule::IGraphicModule* FindModule(uint64_t) override { return nullptr; }
    bool DeleteModule(uint64_t) override { return false; }
    // The step and the current race are noted at the moment of the call because both move on: when
    // Build returns, the index already stands past the last step.
    void CompleteConstruction() override
    {
        ++completions;
        atStep = m_sequence.GetCurrentIndex();
        current = CurrentRace;
    }
    int completions = 0;
    size_t atStep = 0;
    CAbsRace* current = nullptr;

private:
    const WorkSequence::Sequence& m_sequence;
};

TEST_F(TrackBuild, TheSixStepsRunInTheirOrderAndTheLastCompletesTheRaceGraphics)
{
    WorkSequence::Sequence& sequence = factory.GetSequence();
    ASSERT_EQ(sequence.GetStepCount(), 6u);
    // The steps the factory gives no access to are null here and skipped by the identity check;
    // the casts after the loop check their types instead.
    const WorkSequence::SequenceStep* order[] = {&factory.GetPreLoadingStep(), nullptr, nullptr, nullptr,
                                                 &factory.GetWriteDriverNameStep(), &factory.GetFinalStep()};
    const int kinds[] = {0, 3, 0, 3, 1, 0};
    for (size_t i = 0; i < 6; ++i) {
        if (order[i]) EXPECT_EQ(sequence.GetStep(i), order[i]) << i;
        EXPECT_EQ(sequence.GetStep(i)->GetKind(), kinds[i]) << i;
    }
    EXPECT_NE(dynamic_cast<QEL_LoadingStep*>(sequence.GetStep(1)), nullptr);
    EXPECT_NE(dynamic_cast<RaceConstruction::TransferStep*>(sequence.GetStep(2)), nullptr);
    EXPECT_NE(dynamic_cast<QEL_SetupStep*>(sequence.GetStep(3)), nullptr);

    CompletionWatch watch(sequence);
    // Set before Build, because the construction reports to the graphics the factory holds when
    // its last step runs.
    factory.SetRaceGraphics(&watch);
    Scene(kWholeTrack);
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    EXPECT_EQ(watch.completions, 1);
    EXPECT_EQ(watch.atStep, 5u) << "completed by the last step";
    EXPECT_EQ(watch.current, data->m_pRace) << "after the transfer made the race current";
    // A frame may leave the index where it is or move it by several, so only going backwards is an
    // error. The last value must be 6, one past the final step's index 5.
    size_t previous = 0;
    for (const Seen& s : seen) {
        EXPECT_GE(s.step, previous) << "steps only move forward";
        previous = s.step;
    }
    EXPECT_EQ(previous, 6u);
    EXPECT_EQ(QEL_FinalStep::FindHumanVehicle(*data), data->m_pRace->GetVehicleManager()->GetVehicle(0))
        << "the first participant is the local human";
}

// Race graphics made by a builder: what the race tells them, in order.
class RecordingGraphics : public RaceConstruction::RaceGraphics {
public:
    // The log belongs to the builder and not to this object, because the destructor writes to it
    // as well and the test reads it after the race has deleted the graphics.
    explicit RecordingGraphics(std::vector<std::string>* log) : m_log(log) {}
    ~RecordingGraphics() override { m_log->push_back("deleted"); }
    GraphicModule::IGraphicModule* FindModule(uint64_t) override { return nullptr; }
    bool DeleteModule(uint64_t) override { return false; }
    void CompleteConstruction() override { m_log->push_back("complete"); }
    void TakeVehicles(CXR_BaseVehicle* const*, size_t count) override
    {
        m_log->push_back("vehicles " + std::to_string(count));
    }
    // The class id is compared, so the log tells a real game world from any other object or none.
    // Null is returned since the recorder keeps no world.
    ZUN::CGameWorld* SetWorld(ZUN::Object* object) override
    {
        m_log->push_back(object && object->GetClassId() == ZUN::CGameWorld::kClassId ? "world" : "other");
        return nullptr;
    }
    // The path goes into the log and true is returned without opening a file, so the construction
    // goes on as if the modules had been loaded.
    bool LoadModules(const char* path, std::string*) override
    {
        m_log->push_back(path);
        return true;
    }
    void SetUp() override { m_log->push_back("set up"); }
    void SetupVehicleGraphics(CRace&, int32_t setUpValue) override
    {
        m_log->push_back("vehicle graphics " + std::to_string(setUpValue));
    }
    void ResetGraphics() override { m_log->push_back("reset graphics"); }
    void CreateFinishLines(const float* distances, size_t count, CollisionLib::Terrain* terrain,
                           const CXR_SampledSpline& spline) override
    {
        std::string line = "finish lines";
        for (size_t i = 0; i < count; ++i) line += " " + std::to_string(int(std::lround(distances[i])));
        m_log->push_back(line + (terrain ? " on the ground" : "") + " of " +
                         std::to_string(int(std::lround(spline.GetLength()))));
    }
    // Counted instead of logged: the log then holds just the one-time events and can be compared
    // whole, however many frames run.
    void Update(float, float) override { ++frames; }
    int frames = 0;

private:
    std::vector<std::string>* m_log;
};

class RecordingBuilder : public RaceConstruction::RaceGraphicsBuilder {
public:
    // Made with the engine's allocator because the race takes ownership and deletes it. The test
    // must not delete it too.
    RaceConstruction::RaceGraphics* Create(int parameter) override
    {
        log.push_back("made for " + std::to_string(parameter));
        made = MemNew<RecordingGraphics>(&log);
        return made;
    }
    std::vector<std::string> log;
    // Valid while the race lives; once the race data is released it points at a deleted object, so
    // the frame count is read before that.
    RecordingGraphics* made = nullptr;
};

TEST_F(TrackBuild, TheRaceOwnsTheGraphicsItsBuilderMakesAndDrivesThemThroughItsLife)
{
    RecordingBuilder builder;
    // The installed builder is shared by the whole program. The one found here is put back
    // straight after Build and before the first check that can leave the test, so later tests do
    // not get a pointer to this local object.
    RaceConstruction::RaceGraphicsBuilder* before = RaceConstruction::RaceGraphicsBuilder::GetInstalled();
    RaceConstruction::RaceGraphicsBuilder::Install(&builder);
    Scene(kWholeTrack);
    Build();
    RaceConstruction::RaceGraphicsBuilder::Install(before);
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    ASSERT_NE(builder.made, nullptr);
    EXPECT_EQ(data->m_pRace->GetVehicleManager()->GetRaceGraphics(), builder.made);
    // The race starts once during its construction; the final step completes the race's own
    // graphics when the factory was given none.
    // The cars' graphics are bound once the race has started them.
    const std::vector<std::string> built = {"made for 3",   "vehicles 3",          "world", "Data/GraphicManager.xml",
                                            "set up",       "vehicle graphics 0",  "complete"};
    EXPECT_EQ(builder.log, built);

    // The construction has already started the race once, so these two starts must add nothing to
    // the log; a second "set up" would show in the comparison at the end.
    data->m_pRace->Start(0);
    data->m_pRace->Start(1);
    data->m_pRace->Update(0, 0.02f, 0.02f);
    data->m_pRace->Update(0, 0.02f, 0.02f);
    // Exactly the two updates made here: the frames run during the construction must not have
    // updated the graphics.
    EXPECT_EQ(builder.made->frames, 2);
    // Released by hand while the builder still exists, since the deletion of the graphics writes
    // to the builder's log.
    RaceConstruction::ReleaseRaceData(data);
    data = nullptr;
    std::vector<std::string> lived = built;
    lived.push_back("reset graphics");
    lived.push_back("deleted");
    EXPECT_EQ(builder.log, lived)
        << "set up at the first start only, let go of the cars before the race goes, deleted with its vehicles";
}

// Counts the synchronisation points the engine runs it at.
class FrameCounter : public ZUN::ThreadSync {
public:
    // The count lives in the graphics that install the counter, so the counter must have left the
    // world before those graphics are gone.
    explicit FrameCounter(int* frames) : m_frames(frames) {}

protected:
    bool ThirdHook() override
    {
        ++*m_frames;
        return false;
    }

private:
    int* m_frames;
};

// Race graphics whose hand-over at the transfer step is a frame counter in the race's world,
// as the skid hand-over is; the counter leaves the world with the graphics.
class HandOverGraphics : public RaceConstruction::RaceGraphics {
public:
    // Undoes SetWorld and InstallSkidManager in reverse: the counter leaves the world first and
    // the reference goes last, because the world may not outlive it. Without a world there is no
    // counter either, as InstallSkidManager makes one only when a world is held.
    ~HandOverGraphics() override
    {
        if (!world) return;
        if (counter) world->RemoveThreadSync(counter);
        ZUN::ObjectRef::Release(world);
    }
    GraphicModule::IGraphicModule* FindModule(uint64_t) override { return nullptr; }
    bool DeleteModule(uint64_t) override { return false; }
    void CompleteConstruction() override { framesAtCompletion = frames; }
    // Keeps the first game world it is given, with a reference of its own so that the world lasts
    // until the destructor. A later call, a null or an object of another class changes nothing and
    // returns the world held so far, if there is one.
    ZUN::CGameWorld* SetWorld(ZUN::Object* object) override
    {
        if (world || !object || object->GetClassId() != ZUN::CGameWorld::kClassId) return world;
        world = static_cast<ZUN::CGameWorld*>(object);
        ZUN::ObjectRef::AddRef(world);
        return world;
    }
    // Does nothing before a world is known or when the counter already exists, so repeated calls
    // still give one count a frame. Whether the world was active is noted at this moment, because
    // the last step changes it.
    void InstallSkidManager() override
    {
        if (!world || counter) return;
        counter = MemNew<FrameCounter>(&frames);
        world->AddThreadSync(counter);
        activeAtInstall = world->IsActive();
    }
    ZUN::CGameWorld* world = nullptr;
    FrameCounter* counter = nullptr;
    // Starts as true, the value the test refuses, so a hand-over that never took place cannot pass
    // for one made to a world not yet ready.
    bool activeAtInstall = true;
    int frames = 0;
    // Starts at -1 to tell a completion that never came from one that came before any frame was
    // counted, which gives 0.
    int framesAtCompletion = -1;
};

class HandOverBuilder : public RaceConstruction::RaceGraphicsBuilder {
public:
    RaceConstruction::RaceGraphics* Create(int) override { return made = MemNew<HandOverGraphics>(); }
    HandOverGraphics* made = nullptr;
};

TEST_F(TrackBuild, TheLastStepReadiesTheWorldAndFromThenTheEngineRunsItsHandOverEveryFrame)
{
    HandOverBuilder builder;
    RaceConstruction::RaceGraphicsBuilder* before = RaceConstruction::RaceGraphicsBuilder::GetInstalled();
    RaceConstruction::RaceGraphicsBuilder::Install(&builder);
    Scene(kWholeTrack);
    Build();
    RaceConstruction::RaceGraphicsBuilder::Install(before);
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    ASSERT_NE(builder.made, nullptr);
    HandOverGraphics& graphics = *builder.made;
    ASSERT_EQ(graphics.world, data->m_pWorld);
    EXPECT_EQ(data->m_pWorld->GetThreadManager(), &engine) << "the world's syncs go to the race's engine";
    EXPECT_FALSE(graphics.activeAtInstall) << "the transfer step hands it over to a world not yet ready";
    EXPECT_EQ(graphics.framesAtCompletion, 0) << "not run before the construction's end";
    EXPECT_TRUE(data->m_pWorld->IsActive());
    EXPECT_TRUE(data->m_pWorld->m_bWorldReady);
    // No sync may still be waiting in the world at this point: all of them must have reached the
    // engine, or the counter below would stand still.
    EXPECT_EQ(data->m_pWorld->GetPendingThreadSyncCount(), 0u);

    // Build may have run the counter in its last frames, so the test measures from here. If it
    // stands at 2 now, it must stand at 5 after the three frames.
    const int frames = graphics.frames;
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    EXPECT_EQ(graphics.frames, frames + 3) << "one synchronisation a frame";
    const size_t syncs = engine.GetSyncCount();
    // The graphics are deleted along with the race, so the reference to them above must not be
    // used after this line.
    RaceConstruction::ReleaseRaceData(data);
    data = nullptr;
    EXPECT_LT(engine.GetSyncCount(), syncs) << "the race's end takes its syncs back";
}

TEST_F(TrackBuild, OnlyTheTransferStepMakesTheRaceCurrentAtItsHook)
{
    Scene(kWholeTrack);
    // An earlier race is made current so that there is something to clear; otherwise a null
    // current race at step 2 would prove nothing.
    CRace previous;
    previous.Activate();
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    bool loadedSeen = false;
    for (const Seen& s : seen) {
        // Index 2 means that loading, step 1, is done and the transfer has yet to run. From index
        // 3 on the transfer has run and the new race must be current in every frame.
        if (s.step == 2) {
            loadedSeen = true;
            EXPECT_EQ(s.current, nullptr) << "the new race cleared the current race and is not current yet";
        }
        if (s.step >= 3) EXPECT_EQ(s.current, data->m_pRace);
    }
    // Without a frame caught at step 2 the null check in the loop would never have run, and the
    // test would pass without testing it.
    EXPECT_TRUE(loadedSeen) << "a frame between loading and transfer";
    EXPECT_EQ(CurrentRace, data->m_pRace);
    RaceConstruction::ReleaseRaceData(data);
    data = nullptr;
    // Releasing the current race must also clear the global pointer, which would otherwise refer
    // to a deleted race.
    EXPECT_EQ(CurrentRace, nullptr);
}

// What the loading and set-up steps' hand-overs see of the race when they run.
class LoadingWatch : public QEL_LoadingStep {
public:
    // The text describes the race at the time of the call. A plain "resources" therefore means
    // that the checkpoints were already read and the markers were not; any other order adds words
    // and fails the comparison.
    void AttachRaceResources(RaceData& d) override
    {
        float lane[4];
        order.push_back(std::string("resources") + (d.m_pRace->GetMarkers() ? " after the markers" : "") +
                        (d.m_pRace->FindLaneSegments(ZUN::CObjectId("T"), 180.0f, lane) ? "" : " before the checkpoints"));
    }
    // A plain "vehicles" means that the markers were still to come when the cars' graphics were
    // attached.
    void AttachVehicleGraphics(RaceData& d) override
    {
        order.push_back(std::string("vehicles") + (d.m_pRace->GetMarkers() ? " after the markers" : ""));
    }
    std::vector<std::string> order;
};
// Notes for each hand-over whether the streaming manager was running: the race graphics are
// expected before streaming starts, the crews' colours after.
class SetupWatch : public QEL_SetupStep {
public:
    void BuildRaceGraphics(RaceData&) override
    {
        order.push_back(std::string("graphics") + (ZUN::Streaming::Manager::GetInstance()->IsRunning() ? " streaming" : ""));
    }
    void ColourCrews(RaceData&) override
    {
        order.push_back(std::string("crews") + (ZUN::Streaming::Manager::GetInstance()->IsRunning() ? " streaming" : ""));
    }
    std::vector<std::string> order;
};

TEST_F(TrackBuild, TheHandOversRunBetweenTheTrackFilesAndTheMarkersAndAroundTheStreamingSetUp)
{
    Scene(kWholeTrack);
    Write("T_streaming.tml", "<Streaming/>");
    // The record is put together by hand instead of by the factory, so that the watching steps can
    // stand in for the usual ones. It is stored in the fixture's member, so TearDown releases it
    // even when a check ends the test early.
    data = MemNew<RaceData>();
    ASSERT_NE(data, nullptr);
    data->m_pSettings = MemNew<CAbsRaceSettings>();
    ASSERT_TRUE(data->m_pSettings->CopyFrom(settings));
    data->m_pThreadManager = &engine;
    LoadingWatch loading;
    // Run is called directly, on the test's own thread and without the worker, so the order is
    // complete as soon as it returns.
    ASSERT_TRUE(loading.Run(data));
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    EXPECT_EQ(loading.order, (std::vector<std::string>{"resources", "vehicles"}));
    ASSERT_NE(data->m_pRace->GetMarkers(), nullptr);
    SetupWatch setup;
    // Runs on the race the loading step left in the record, so it must come second. The transfer
    // step is left out: the set-up does not need the race to be current.
    ASSERT_TRUE(setup.Run(data));
    EXPECT_EQ(setup.order, (std::vector<std::string>{"graphics", "crews streaming"}));
}

TEST_F(TrackBuild, TheMergedStreamingListWinsOverThePlainOne)
{
    struct Case {
        bool merged, plain;
        const char* runs;
    };
    const Case cases[] = {
        {true, true, "Data\\Tracks\\T\\T_streaming_merged.tml"},
        {false, true, "Data\\Tracks\\T\\T_streaming.tml"},
        {false, false, ""},
    };
    for (const Case& c : cases) {
        SceneFile scene;
        // The key is declared before the text is read, so that the scene file knows it when it
        // meets the line.
        scene.AddKey("ScnFile0", "bin", 0);
        const std::string text = "[SceneDatabase]\nScnFile0 = T.bin\n";
        ASSERT_TRUE(scene.LoadFromText("Data\\Tracks\\T\\T.scn", text.data(), text.size()));
        // Both lists are removed first because the cases share one folder: the first case leaves
        // both files behind, and the second must find just the plain one.
        Remove("T_streaming_merged.tml");
        Remove("T_streaming.tml");
        if (c.merged) Write("T_streaming_merged.tml", "<Streaming/>");
        if (c.plain) Write("T_streaming.tml", "<Streaming/>");
        ZUN::Streaming::Manager* streaming = ZUN::Streaming::Manager::GetInstance();
        // Clears what the previous case started, so a list name found below can only come from
        // this StartStreaming.
        streaming->Reset();
        QEL_SetupStep::StartStreaming(scene, nullptr);
        EXPECT_EQ(streaming->GetRunList(), c.runs);
        EXPECT_EQ(streaming->IsRunning(), *c.runs != 0);
        EXPECT_EQ(streaming->GetDrivePath(), "") << "data paths have no drive";
    }
}

TEST_F(TrackBuild, ATrackWithoutMarkersBuildsAndReportsIt)
{
    Scene("AdjFile = T.adj\n");
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    ASSERT_NE(data->m_pRace, nullptr);
    EXPECT_EQ(data->m_pRace->GetMarkers(), nullptr);
    // The report is not just for failures: a missing key is noted there while IsFailed stays
    // false, so a filled report does not mean that the race was not built.
    EXPECT_NE(data->m_report.find("MarkersFile"), std::string::npos) << data->m_report;
    // With no markers there is no grid point to stream around, so no position may be claimed.
    EXPECT_FALSE(ZUN::Streaming::Manager::GetInstance()->GetUpdateParameters().bHasPosition);
}

TEST_F(TrackBuild, TheWorldTakesTheTracksWorldFilesAndAFileItRefusesIsReportedNotFatal)
{
    Write("T_world.xml", "<WorldXmlConfig WorldName=\"T\"><WorldRenderSection ClassId=\"Default\" WRSectionName=\"Static\" "
                         "ObjectFlag=\"Static\"/><Scene Type=\"Race\"><RenderSectionName Name=\"Static\"/></Scene>"
                         "</WorldXmlConfig>");
    Write("T_env.xml", "<RenderLib::SceneEnvSettings/>");
    Write("T_seq.xml", "<Sequence/>");
    // The keys hold bare file names. They are looked up beside the scene file, so "T_world.xml"
    // becomes "Data\Tracks\T\T_world.xml" in the checks below.
    Scene(std::string(kWholeTrack) + "RenderPipeFile = T_world.xml\nEnvFile = T_env.xml\nSeqFile = T_seq.xml\n");
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    EXPECT_EQ(data->m_pWorld->GetRenderPipeFile(), "Data\\Tracks\\T\\T_world.xml");
    EXPECT_EQ(data->m_pWorld->GetSequenceFile(), "Data\\Tracks\\T\\T_seq.xml");
    ASSERT_NE(data->m_pWorld->GetConfiguration(), nullptr) << "the pipeline configures the race's world";
    EXPECT_NE(data->m_pWorld->GetCurrentCamera(), nullptr) << "the camera its scenes are seen through";
    // Trouble with a world file is reported with these words in front, so their absence means that
    // all three files were taken.
    EXPECT_EQ(data->m_report.find("the race world"), std::string::npos) << data->m_report;
}

// A stage that names no render pipeline still races, but its world has no scene to draw it
// in: the construction says so.
TEST_F(TrackBuild, AStageWithoutARenderPipelineIsReported)
{
    Scene(kWholeTrack);
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    EXPECT_NE(data->m_report.find("names no \"RenderPipeFile\""), std::string::npos) << data->m_report;
    EXPECT_EQ(data->m_pWorld->GetConfiguration(), nullptr);
}

TEST_F(TrackBuild, MissingLightAlongTheTrackIsReportedByKeyAndTheRaceStillBuilds)
{
    // The file is never written, so the loading has to come upon a name that leads nowhere. The
    // report must give both the key and the full path, which is what someone repairing the track
    // needs.
    Scene(std::string(kWholeTrack) + "SHAlongTrack = Missing.tsh\n");
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    ASSERT_NE(data->m_pRace, nullptr);
    EXPECT_NE(data->m_report.find("the race world: SHAlongTrack \"Data\\Tracks\\T\\Missing.tsh\""), std::string::npos)
        << data->m_report;
}

TEST_F(TrackBuild, TheSurfaceFollowsItsExtensionInAnyCase)
{
    struct Case {
        const char* value;
        bool surface;
    };
    const Case cases[] = {{"T.adj", true}, {"T.ADJ", true}, {"T.bmp", false}, {"", false}};
    // The file layer finds "T.ADJ" as "T.adj": the extension alone decides the kind.
    for (const Case& c : cases) {
        RaceData one;
        // The scene file and the surface are freed by hand at the end of each pass, because the
        // record itself stands on the stack and ReleaseRaceData would free the record too.
        one.m_pSceneFile = MemNew<SceneFile>();
        QEL_LoadingStep::DeclareTrackKeys(*one.m_pSceneFile);
        const std::string text = std::string("[SceneDatabase]\nAdjFile = ") + c.value + "\n";
        ASSERT_TRUE(one.m_pSceneFile->LoadFromText("Data\\Tracks\\T\\T.scn", text.data(), text.size()));
        // The result is true in every case: a value that is not an .adj file gives no surface but
        // is no failure. Whether there is a surface is checked on its own in the next line.
        EXPECT_TRUE(QEL_LoadingStep::LoadTrackSurface(one)) << c.value << one.m_report;
        EXPECT_EQ(one.m_pTrackSurface != nullptr, c.surface) << c.value;
        MemDeleteObject(one.m_pTrackSurface);
        MemDeleteObject(one.m_pSceneFile);
    }
}

TEST_F(TrackBuild, AGroundThatDoesNotLoadFailsTheLoadingStepNamingTheFile)
{
    // The file exists but holds no ground, so what fails is reading its content and not finding
    // it.
    Write("bad.adj", "not a ground");
    Scene("AdjFile = bad.adj\n");
    Build();
    EXPECT_TRUE(data->IsFailed());
    EXPECT_NE(data->m_report.find("bad.adj"), std::string::npos) << data->m_report;
    // The ground is loaded before the race is made, so a failure here leaves the record without a
    // race.
    EXPECT_EQ(data->m_pRace, nullptr);
}

// Lines that cannot be read leave a race without a finish, which could never end: refused.
TEST_F(TrackBuild, TrackLinesThatDoNotLoadFailTheLoadingStepNamingTheFile)
{
    Write("bad.buf", "not track lines");
    // Everything else in the track is whole, so the failure can come only from the added track
    // lines.
    Scene(std::string(kWholeTrack) + "BufFile = bad.buf\n");
    Build();
    EXPECT_TRUE(data->IsFailed());
    EXPECT_NE(data->m_report.find("bad.buf: the track lines cannot be read: "), std::string::npos) << data->m_report;
}

TEST_F(TrackBuild, ACarWhoseSettingsAreRefusedFailsTheLoadingStepNamingTheCarTheFileAndTheKey)
{
    // The player's settings of the sample car, with a body of no mass.
    std::ifstream in(CarFile("PlayerData.xml"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search must match the settings file exactly. It is checked before the replacement, since
    // replacing at npos would throw instead of failing with a clear message.
    const size_t mass = text.find("<fMass>1200</fMass>");
    ASSERT_NE(mass, std::string::npos);
    // 19 is the length of the text found: 7 characters for the opening tag, 4 for 1200 and 8 for
    // the closing tag.
    text.replace(mass, 19, "<fMass>0</fMass>");
    // Overwrites the copy in the test's own folder and leaves the sample itself as it was. The
    // temporary stream is closed before Build reads the file.
    std::ofstream(CarFile("PlayerData.xml"), std::ios::binary) << text;
    Scene(kWholeTrack);
    Build();
    EXPECT_TRUE(data->IsFailed());
    for (const char* part : {"vehicle 0 (TestCar) cannot be built", "PlayerData.xml", "\"Vehicle.fMass\""})
        EXPECT_NE(data->m_report.find(part), std::string::npos) << part << " in: " << data->m_report;
    // No race runs a car that cannot be built: the race made for the settings keeps no vehicles.
    ASSERT_NE(data->m_pRace, nullptr);
    EXPECT_EQ(data->m_pRace->GetVehicleManager(), nullptr);
    // A failed loading step must keep the transfer from making this half-built race the current
    // one.
    EXPECT_NE(CurrentRace, data->m_pRace);
}

TEST_F(TrackBuild, CarsBeyondTheGridsMarkersStandBehindTheLastOneOnTheGroundApart)
{
    // Three markers, the last two rows 8 m apart in its lane: five cars.
    AddCars(2);
    Scene(kWholeTrack);
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    CXR_BaseVehicleManager* vehicles = data->m_pRace->GetVehicleManager();
    // The last marker stands at x = -2, z = 22. Each further car goes 8 m back in the same lane:
    // car 3 to 22 - 8 = 14 and car 4 to 22 - 16 = 6.
    const float behind[2][2] = {{-2.0f, 14.0f}, {-2.0f, 6.0f}};
    for (int i = 0; i < 5; ++i) {
        const CXR_PhysicsComponent* car = vehicles->GetVehicle(i)->GetPhysicsComponent();
        ASSERT_NE(car, nullptr);
        const ZUN::GVector3& p = car->m_oReference.m_vPos;
        if (i >= 3) {
            EXPECT_NEAR(p.x, behind[i - 3][0], 0.01f) << i;
            EXPECT_NEAR(p.z, behind[i - 3][1], 0.01f) << i;
            EXPECT_NEAR(car->m_oReference.m_mRotation.m[2][2], 1.0f, 1e-3f) << i << " facing the last marker's way";
        }
        EXPECT_NEAR(p.y - 0.02f * p.z, car->RideHeight, 0.05f) << i << " on the ground";
        // Each car is compared with those before it, so every pair is seen once. Only the distance
        // along the ground counts: cars 0 and 1, at (-2, 30) and (2, 26), are about 5.7 m apart.
        for (int j = 0; j < i; ++j) {
            const ZUN::GVector3 d = p - vehicles->GetVehicle(j)->GetPhysicsComponent()->m_oReference.m_vPos;
            EXPECT_GE(std::sqrt(d.x * d.x + d.z * d.z), 4.0f) << j << " and " << i;
        }
    }
}

TEST_F(TrackBuild, ACarTheGroundBehindTheGridCannotHoldFailsTheSetUpNamingTheGrid)
{
    // The sixteenth car would stand 2 m before the stage's ground begins, 80 m behind its
    // line's start.
    AddCars(13);
    // With the fixture's three there are 16 cars, numbered 0 to 15. Car 15 is the thirteenth
    // behind the last marker, at z = 22 - 13 * 8 = -82, while car 14 at -74 still has ground under
    // it.
    Scene(kWholeTrack);
    Build();
    EXPECT_TRUE(data->IsFailed());
    EXPECT_NE(data->m_report.find("\"StartingGrid\""), std::string::npos) << data->m_report;
    // The number counts from 0, so the sixteenth car is reported as car 15.
    EXPECT_NE(data->m_report.find("car 15"), std::string::npos) << data->m_report;
}

TEST_F(TrackBuild, OnlineSettingsBuildTheOnlineRaceWithItsManager)
{
    Scene(kWholeTrack);
    // Both online types must give the same class of race. The factory is used for both builds,
    // which also shows that it can build again after a race is released.
    for (ERaceType type : {EOnlineRace, EOnlineTimeAttack}) {
        settings.RaceType = type;
        Build();
        ASSERT_FALSE(data->IsFailed()) << data->m_report;
        auto* online = dynamic_cast<CRaceOnline*>(data->m_pRace);
        ASSERT_NE(online, nullptr) << int(type);
        ASSERT_NE(online->GetOnlineManager(), nullptr);
        EXPECT_TRUE(online->GetOnlineManager()->IsStarted()) << "started with the race";
        EXPECT_TRUE(online->WasStartARestart());
        // Released inside the loop because the next Build overwrites the pointer, and TearDown
        // would then free just the second race.
        RaceConstruction::ReleaseRaceData(data);
        data = nullptr;
    }
}

TEST_F(TrackBuild, TheOnlineRaceFollowsTheMatchTheGamesOnlineManagerHoldsWhenItIsBuilt)
{
    Scene(kWholeTrack);
    settings.RaceType = EOnlineRace;
    // No match: the race has no session to send through.
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    auto* alone = dynamic_cast<CRaceOnline*>(data->m_pRace);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetOnlineManager()->GetSession(), nullptr);
    RaceConstruction::ReleaseRaceData(data);
    data = nullptr;

    // The game's online manager in its match's lobby, its sessions on a dispatcher of their own.
    SessionTest::ScriptedMatchMaker mm;
    // The local player is made the host of the match, which the race built on it must take over;
    // see the IsHost check below.
    mm.host = true;
    mm.AddPlayer(0x10, true, true);
    mm.AddPlayer(0x11);
    // Declared before the online manager that uses it, so it is destroyed after it; the match
    // maker above is too.
    NET::MessageDispatcher dispatcher;
    {
        ONLINE::CXR_OnlineManager online(&mm);
        online.SetDispatcher(&dispatcher);
        // The match maker's own state is changed before the manager is told, so the two agree if
        // the manager asks while it handles the change. The same order is kept for the lobby and
        // for going idle.
        mm.state = ONLINE::OnlineManagerBase::kMMCreating;
        online.OnStateChanged(ONLINE::OnlineManagerBase::kMMCreating);
        mm.state = ONLINE::OnlineManagerBase::kMMLobby;
        online.OnStateChanged(ONLINE::OnlineManagerBase::kMMLobby);
        ONLINE::OnlineSessionBase* session = online.GetSession();
        ASSERT_NE(session, nullptr);
        ASSERT_EQ(&session->GetDispatcher(), &dispatcher);

        Build();
        ASSERT_FALSE(data->IsFailed()) << data->m_report;
        auto* race = dynamic_cast<CRaceOnline*>(data->m_pRace);
        ASSERT_NE(race, nullptr);
        NetRaceMng* manager = race->GetOnlineManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetSession(), session);
        EXPECT_TRUE(manager->IsHost()) << "the match's host hosts the race";
        // The race messages of the match reach the race: one from a stranger is refused by it.
        NET::CNetPlayerBase stranger(nullptr, 0);
        // 0x99 is neither of the match's two players, 0x10 and 0x11, so the race has to treat the
        // sender as unknown.
        stranger.SetId(0x99);
        const uint8_t loaded = NetRaceMng::kMsgLoaded;
        // The count is taken first because only the difference matters. A rise by one shows that
        // the message came through the match's dispatcher to this race and was turned away there.
        const uint32_t refused = manager->GetRefusedCount();
        dispatcher.Dispatch(&loaded, 1, &stranger);
        EXPECT_EQ(manager->GetRefusedCount(), refused + 1);
        // The match maker going idle frees the session under the running race: the race
        // loses it and touches it no more (its clock and its end run without it).
        mm.state = ONLINE::OnlineManagerBase::kMMIdle;
        online.OnStateChanged(ONLINE::OnlineManagerBase::kMMIdle);
        ASSERT_EQ(online.GetSession(), nullptr);
        EXPECT_TRUE(manager->IsSessionLost());
        EXPECT_EQ(manager->GetSession(), nullptr);
        EXPECT_EQ(race->Session(), nullptr);
        // Both calls would use the session if there were one. They are made after it is gone, to
        // show that the race does not reach for the freed object.
        race->ReadOnlineClock();
        race->EndForAll();
        // The race is released while the online manager still exists; the manager goes at the end
        // of this block, before the next build.
        RaceConstruction::ReleaseRaceData(data);
        data = nullptr;
    }
    // Once the manager is gone the next race has no session again.
    Build();
    ASSERT_FALSE(data->IsFailed()) << data->m_report;
    // The race type is unchanged since the first build, which checked the class with a dynamic
    // cast, so a static cast is enough here.
    EXPECT_EQ(static_cast<CRaceOnline*>(data->m_pRace)->GetOnlineManager()->GetSession(), nullptr);
}

// Fails the one allocation of a race's size; every other goes through.
class NoRoomForARace : public ZUN::IAllocator {
public:
    explicit NoRoomForARace(ZUN::IAllocator* next) : m_next(next) {}
    void* Allocate(size_t size, const char* f, int l, const char* t, int k) override
    {
        // A race is recognised by its size alone. The flag is shared with the aligned allocation
        // below, so whichever of the two is asked first refuses once and later requests of the
        // same size succeed.
        if (size == sizeof(CRace) && !refused) {
            refused = true;
            return nullptr;
        }
        return m_next->Allocate(size, f, l, t, k);
    }
    void* AllocateZeroed(size_t c, size_t s) override { return m_next->AllocateZeroed(c, s); }
    void* Reallocate(void* b, size_t s, const char* f, int l, const char* t) override
    {
        return m_next->Reallocate(b, s, f, l, t);
    }
    // Blocks are passed straight to the allocator behind, so memory taken before this one was
    // installed can be freed while it is in place, and the other way round.
    int Free(void* b, const char* f, int l, const char* t, int k) override { return m_next->Free(b, f, l, t, k); }
    void* AlignedAllocate(size_t s, size_t a, const char* f, int l, const char* t, int k) override
    {
        if (s == sizeof(CRace) && !refused) {
            refused = true;
            return nullptr;
        }
        return m_next->AlignedAllocate(s, a, f, l, t, k);
    }
    void* AlignedReallocate(void* b, size_t s, size_t a, const char* f, int l, const char* t) override
    {
        return m_next->AlignedReallocate(b, s, a, f, l, t);
    }
    int AlignedFree(void* b, const char* f, int l, const char* t, int k) override
    {
        return m_next->AlignedFree(b, f, l, t, k);
    }
    bool refused = false;

private:
    ZUN::IAllocator* m_next;
};

TEST_F(TrackBuild, ARaceThatCannotBeAllocatedFailsTheLoadingStep)
{
    Scene(kWholeTrack);
    RaceData* one = MemNew<RaceData>();
    // The record and its settings are allocated before the refusing allocator is installed, so
    // they play no part in the refusal.
    one->m_pSettings = MemNew<CAbsRaceSettings>();
    ASSERT_TRUE(one->m_pSettings->CopyFrom(settings));
    NoRoomForARace refusing(ZUN::IAllocator::Instance());
    // Installed just around the step and taken out before the first check, because it is a local
    // object that must not stay the program's allocator when the test returns.
    ZUN::IAllocator* previous = ZUN::IAllocator::SetInstance(&refusing);
    QEL_LoadingStep step;
    // The result is not looked at; the outcome is read from the record, as the tests that build
    // through the factory do.
    step.Run(one);
    ZUN::IAllocator::SetInstance(previous);
    // Shows that the failure comes from the refused allocation; a step that failed earlier would
    // leave the flag unset.
    EXPECT_TRUE(refusing.refused);
    EXPECT_TRUE(one->IsFailed());
    EXPECT_EQ(one->m_pRace, nullptr);
    EXPECT_NE(one->m_report.find("no memory for the race"), std::string::npos) << one->m_report;
    // What was loaded before is freed with the record, without a race.
    EXPECT_NE(one->m_pSceneFile, nullptr);
    EXPECT_NE(one->m_pTrackSurface, nullptr);
    // Taken while the record still holds the scene file and the surface, so the release must bring
    // the number of live bytes down.
    const int64_t live = ZUN::GetAllocatorStats().liveBytes;
    RaceConstruction::ReleaseRaceData(one);
    EXPECT_LT(ZUN::GetAllocatorStats().liveBytes, live);
}

TEST(RaceSettings, ACopyHasItsOwnParticipantsAndEveryValue)
{
    CAbsRaceSettings a;
    RaceTest::FillSettings(a, 2);
    a.Partecipant[1]->Vehicle = ZUN::CObjectId("TestCar");
    a.RaceType = ETimeAttack;
    a.MaxRaceTime = 55.0f;
    a.Track = ZUN::CObjectId("TestStage");
    a.m_fLapTargetTime = 3.0f;
    CAbsRaceSettings b;
    // The target starts with more participants than the source, five against two, so the copy has
    // to drop the old ones and not just write over the first two.
    RaceTest::FillSettings(b, 5);
    ASSERT_TRUE(b.CopyFrom(a));
    ASSERT_EQ(b.Partecipant.Count(), 2u);
    // The participants are compared by address here and by value in the next line: equal content
    // in objects of their own, so either settings can be freed or changed without touching the
    // other.
    EXPECT_NE(b.Partecipant[1], a.Partecipant[1]);
    EXPECT_TRUE(b.Partecipant[1]->Vehicle.IsEqual(a.Partecipant[1]->Vehicle));
    EXPECT_EQ(b.NumVehicles, 2);
    EXPECT_EQ(b.RaceType, ETimeAttack);
    EXPECT_EQ(b.MaxRaceTime, 55.0f);
    EXPECT_TRUE(b.Track.IsEqual(a.Track));
    EXPECT_EQ(b.m_fLapTargetTime, 3.0f);
}

} // namespace RaceConstructionTest

// The loading step's two hand-overs: which built resources go into the race's world (the
// phantoms' labels, the set's cars, cockpits, phantoms, course markers and dirt), the track's
// world found or built and released with the race, and each vehicle's car and cockpit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/SetManager.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/LoadingStep.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/ThreadManager.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// Builds a track as a world of its own (counted), or refuses; counts the builds.
class TrackBuilder : public QEL_GraphicResourceManager {
public:
    // The step under test reaches this override when the track is not yet held, so a test can
    // count or refuse builds without real scene data. One test also calls it by hand to play a
    // track built earlier.
    Resource* CreateTrack(const Id& id, const Params& request) override
    {
        // Counted before the refusal, so a refused attempt is a build too.
        ++builds;
        if (refuse) return nullptr;
        WorldResource r({id, -1}, &GetResourcesManager());
        BeginWorld(r, id, Names::kTrack, &request);
        // The empty world stands in for the track's scene; its address is what the tests compare
        // with the race data and the race world's source.
        r.SetObject(MemNew<ZUN::CWorld>());
        // When registering fails, the world still belongs to the local resource, and its contents
        // must be released here or they would leak.
        if (!RegisterWorld(r)) r.ReleaseContents();
        // The local resource ends with this call, so the result is looked up again under the same
        // key and is the one the manager holds.
        return FindResource({id, -1});
    }
    int builds = 0;
    bool refuse = false;
};

// The resource types the fixture's manager knows. RaceCar and CockpitAndHands list no parameters
// of their own but nest the types that do. Types without Params, such as DriverName or Checkpoint,
// are told apart in the tests by an index or by a name.
constexpr const char kTypes[] = R"(<Resources>
  <Resource Type="Track" Params="TrackPathAndFileName"/>
  <Resource Type="TyreTexture" Params="Brand,TerranType"/>
  <Resource Type="Car" Params="CarId,CrewId"/>
  <Resource Type="CrewDriver" Params="CrewId,ParticipantId"/>
  <Resource Type="CrewCodriver" Params="CrewId,ParticipantId"/>
  <Resource Type="RaceCar"><Resource Type="TyreTexture"/><Resource Type="CrewDriver"/>
    <Resource Type="CrewCodriver"/><Resource Type="Car"/></Resource>
  <Resource Type="Cockpit" Params="CarId,CockpitId"/>
  <Resource Type="Hands" Params="HandsId"/>
  <Resource Type="CockpitAndHands"><Resource Type="Cockpit"/><Resource Type="Hands"/></Resource>
  <Resource Type="DriverName"/>
  <Resource Type="PhantomCar"/>
  <Resource Type="Checkpoint"/>
  <Resource Type="ChallengeSign"/>
  <Resource Type="DirtTexture"/>
</Resources>)";

// Every test gets a fresh manager, sets and race data from SetUp, but the race itself exists only
// after Participants has run. Collecting or attaching therefore comes after that call. Resources
// enter through Register, under the id built from type, parameters and index, or through Track,
// which also lists them with the sets.
class LoadingHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XML manager is shared by the whole process: its options are kept here so that
        // TearDown can put them back.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        // The counter gives each test a folder and a track name of its own, such as
        // loading-hooks-1 and LoadTrack1, so nothing is read from an earlier test's files.
        const std::string root = QelTest::TempFolder() + "loading-hooks-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(root + "Data/Tracks/L");
        // The root is set before anything is loaded, because the files below are opened by names
        // relative to it.
        ZUN::SetInstallRoot(root.c_str());
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the scene file is loaded further down. The value holds single
        // backslashes once written.
        std::ofstream(root + "Data/Tracks/L/L.scn") << "[SceneDatabase]\nScnFile0 = Tracks\\L\\L\n";
        std::ofstream(root + "Types.xml") << kTypes;
        std::ofstream(root + "Sets.xml") << "<SetData><ResourceSet Id=\"Race\"/></SetData>";
        m_trackName = "LoadTrack" + std::to_string(s_count);
        // The track's entry goes to a shared manager under DEFAULT_CONTENT, and TearDown unloads
        // that same package. The pointer is still read below for the scene file's name.
        auto* track = MemNew<CTrackGfxZun>();
        track->m_id = CObjectId(std::string_view(m_trackName));
        track->m_szId = m_trackName;
        track->m_szSceneFile = "Data\\Tracks\\L\\L.scn";
        track->m_szTerrainType = "GRAV";
        track->m_bReflection = true;
        CTrackGfxZunMng::GetInstance()->AddTrack(CObjectId("DEFAULT_CONTENT"), track);
        QelPilotXmlParser::GetInstance()->Add(CObjectId("P_Lind"), "Lind");
        QelVehicleXmlParser::GetInstance()->Add(CObjectId("V_Kestrel"), "Kestrel");

        // The types come first: the sets are initialised against this manager.
        graphics.Initialize("Types.xml", nullptr);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        ASSERT_TRUE(sets.Initialize("Sets.xml", &graphics, &engine)) << sets.GetInitializeError();

        settings.Track = CObjectId(std::string_view(m_trackName));
        // The race data only borrows the manager and the sets, which are members of the fixture,
        // while the settings and the scene file are allocated for it. It has to be released before
        // those members are destroyed, which TearDown does.
        data = MemNew<RaceConstruction::RaceData>();
        data->m_pGraphics = &graphics;
        data->m_pSets = &sets;
        data->m_pSettings = MemNew<CAbsRaceSettings>();
        data->m_pSceneFile = MemNew<SceneFile>();
        // The keys are declared before Load; the tests later read ScnFile0 from this scene file to
        // work out the track's id.
        QEL_LoadingStep::DeclareTrackKeys(*data->m_pSceneFile);
        ASSERT_TRUE(data->m_pSceneFile->Load(track->m_szSceneFile.c_str())) << data->m_pSceneFile->GetLastError();
    }
    void TearDown() override
    {
        // Released first, while the manager and the sets it points at still exist. Tests that
        // release the race themselves leave null here, so this call also has to accept null.
        RaceConstruction::ReleaseRaceData(data);
        QelPilotXmlParser::GetInstance()->Clear();
        QelVehicleXmlParser::GetInstance()->Clear();
        CTrackGfxZunMng::GetInstance()->UnloadPackage(CObjectId("DEFAULT_CONTENT"));
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // Participants of the given flags (all driving the listed car with the listed driver),
    // the first `racing` of them racing; the race made with its world.
    void Participants(std::initializer_list<uint8_t> flags, int racing)
    {
        CAbsRaceSettings& s = *data->m_pSettings;
        s.Track = settings.Track;
        // Every participant has the same driver and car, so only the flags and the position in the
        // list tell them apart.
        for (uint8_t f : flags) {
            CVehicleCfg* p = s.AddParticipant();
            p->Flags = f;
            p->Pilot = CObjectId("P_Lind");
            p->Vehicle = CObjectId("V_Kestrel");
        }
        // The racing count is given apart from the flags: five flags with `racing` 3 make five
        // participants, of which three race.
        s.NumVehicles = racing;
        data->m_pRace = MemNew<CRace>();
        data->m_pRace->SetComponentsFile(nullptr);
        // An ASSERT in a helper leaves only the helper, not the test that called it; the test
        // would go on with a race that is not set up.
        ASSERT_TRUE(data->m_pRace->Init(&s));
        // The world is created by class id through the registry, which returns the base type. The
        // cast holds because the id asked for is CGameWorld's own.
        data->m_pWorld = static_cast<ZUN::CGameWorld*>(
            ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
        ASSERT_NE(data->m_pWorld, nullptr);
        data->m_pRace->SetGameWorld(data->m_pWorld);
    }
    // A component resource registered under the id; the component is the test's.
    Resource* Register(const CObjectId& type, const ResourceParams* request, unsigned index,
                       GCLib::GraphicComponentInterface* component)
    {
        // The id comes from type, parameters and index together. A test must pass the same three
        // values the loading step will use, or the step will not find the resource.
        const CObjectId id = graphics.MakeResourceId(type, request, index);
        GraphicComponentResource r({id, -1}, &graphics.GetResourcesManager());
        graphics.BeginGraphicComponent(r, id, type, request);
        r.SetObject(component);
        return graphics.RegisterGraphicComponent(r);
    }
    // A resource of the type tracked by the sets under its own name.
    Resource* Track(const CObjectId& type, const char* name, GCLib::GraphicComponentInterface* component)
    {
        // Each tracked resource is its own: registered under a name of its own.
        const CObjectId id(name);
        GraphicComponentResource own({id, -1}, &graphics.GetResourcesManager());
        graphics.BeginGraphicComponent(own, id, type, nullptr);
        own.SetObject(component);
        Resource* r = graphics.RegisterGraphicComponent(own);
        SetManager::TrackerHelper::GroupItem item;
        item.id = {id, -1};
        // The tracker gets only the key, filed under the type; the resource itself stays with the
        // manager.
        sets.GetTracker().AddItem(type, item);
        return r;
    }
    // Starts from an empty list on each call, so a test can change a setting and collect again.
    // The order of the result matters to the comparisons.
    std::vector<Resource*> Collected()
    {
        std::vector<Resource*> out;
        QEL_LoadingStep::CollectRaceResources(*data, out);
        return out;
    }
    // The index is the vehicle's place in the race. With the same car, driver and track, it is the
    // only thing that makes two vehicles' parameters differ.
    ResourceParams RaceCarParams(int index)
    {
        ResourceParams params;
        EXPECT_TRUE(BuildRaceCarParams(CObjectId("V_Kestrel"), CObjectId("P_Lind"), CObjectId(), settings.Track, index,
                                       VehicleCustomization(), params));
        return params;
    }
    // No vehicle index goes in here, unlike a car's parameters: the same car and driver give the
    // same cockpit whatever the place in the race.
    ResourceParams CockpitParams()
    {
        ResourceParams params;
        const VehicleCustomization custom;
        EXPECT_TRUE(BuildCockpitAndHandsParams(CObjectId("V_Kestrel"), CObjectId("P_Lind"), CObjectId(), &custom, params));
        return params;
    }

    // Owners first: the components outlive the resources and the race that point at them.
    GCLib::GraphicComponentInterface components[8];
    ZUN::CThreadManager engine;
    // Declared before the sets, which take its address. Members are destroyed in reverse order, so
    // the sets go first, then the manager, then this.
    WorkingThread worker;
    TrackBuilder graphics;
    SetManager sets{&worker};
    CAbsRaceSettings settings;
    // Owned through TearDown. A test that releases it earlier must set it to null, or it would be
    // released twice.
    RaceConstruction::RaceData* data = nullptr;
    QEL_LoadingStep step;

private:
    // Static because the test framework makes a new fixture object for each test; a plain member
    // would start at 0 every time.
    static inline int s_count = 0;
    std::string m_trackName;
    uint32_t m_options = 0;
};

constexpr uint8_t kLocal = CVehicleCfg::kFlagHuman;
// A remote player is human as well, so the human flag alone does not mean a local player. A
// computer driver has no flags: 0.
constexpr uint8_t kRemote = CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
constexpr uint8_t kPhantom = CVehicleCfg::kFlagPhantom;

} // namespace

// The phantoms are participants 1, 3 and 4, yet their labels are 1, 2 and 3: the number counts
// phantoms, not places in the list.
TEST_F(LoadingHooks, PhantomLabelsAreNumberedFromOneOverThePhantomsAndOnlyWhenNamesAreShown)
{
    Participants({kLocal, kPhantom, 0, kPhantom, kPhantom}, 3);
    Resource* first = Register(Names::kDriverName, nullptr, 1, &components[0]);
    Resource* second = Register(Names::kDriverName, nullptr, 2, &components[1]);
    // The third phantom's label was never built: it is skipped. No label is numbered 0.
    ASSERT_NE(Register(Names::kDriverName, nullptr, 0, &components[2]), nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    data->m_pSettings->ShowDriverName = false;
    EXPECT_TRUE(Collected().empty()) << "no labels while names are hidden, whatever the phantoms";

    data->m_pSettings->ShowDriverName = true;
    EXPECT_EQ(Collected(), (std::vector<Resource*>{first, second}));
}

// The resources are tracked in roughly the reverse of the expected order, so the result shows the
// step's own order of types and not the order of registration.
TEST_F(LoadingHooks, AChallengeHandsItsSignsAndAnyOtherRaceItsGatesAfterCarsCockpitsAndPhantoms)
{
    Participants({kLocal, 0}, 2);
    Resource* dirt = Track(Names::kDirtTexture, "dirt", &components[0]);
    Resource* gate = Track(Names::kCheckpoint, "gate", &components[1]);
    Resource* sign = Track(Names::kChallengeSign, "sign", &components[2]);
    Resource* phantom = Track(Names::kPhantomCar, "phantom", &components[3]);
    Resource* cockpit = Track(Names::kCockpitAndHands, "cockpit", &components[4]);
    Resource* car = Track(Names::kRaceCar, "car", &components[5]);

    EXPECT_EQ(Collected(), (std::vector<Resource*>{car, cockpit, phantom, gate, dirt}));
    // Only the race type changes between the two collections: the sign takes the gate's place and
    // the rest stays the same.
    data->m_pSettings->RaceType = EChallenge;
    EXPECT_EQ(Collected(), (std::vector<Resource*>{car, cockpit, phantom, sign, dirt}));
}

TEST_F(LoadingHooks, AMissingTrackIsBuiltShownByTheRaceWorldAndUnloadedWithTheRace)
{
    Participants({kLocal}, 1);
    ASSERT_TRUE(QEL_LoadingStep::AttachTrackWorld(*data)) << data->m_report;
    EXPECT_EQ(graphics.builds, 1);
    ASSERT_EQ(data->m_createdKeys.size(), 1u);
    ResourceParams request;
    // The request is put together again from the scene file's value, so the id computed here
    // matches only if the step asked for the track with the same parameter.
    request.AddParam(Names::kTrackPathAndFileName, data->m_pSceneFile->GetValue("ScnFile0"));
    const CObjectId trackId = graphics.MakeResourceId(Names::kTrack, &request, 0);
    EXPECT_EQ(data->m_createdKeys[0].id, trackId);
    auto* track = static_cast<WorldResource*>(graphics.FindResource({trackId, -1}));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(data->m_pTrackWorld, track->GetObject());
    EXPECT_EQ(data->m_pWorld->GetSourceWorld(), data->m_pTrackWorld) << "the race world shows the track";

    RaceConstruction::ReleaseRaceData(data);
    data = nullptr;
    EXPECT_FALSE(graphics.ContainsResource({trackId, -1})) << "released with the race, as no set will";
}

// A recorded key marks a world the race must unload itself. A track that was there before belongs
// to the sets, so its key must not be recorded.
TEST_F(LoadingHooks, ATrackTheSetsBuiltIsUsedAsItIsAndNotRecorded)
{
    Participants({kLocal}, 1);
    ResourceParams request;
    request.AddParam(Names::kTrackPathAndFileName, data->m_pSceneFile->GetValue("ScnFile0"));
    Resource* track = graphics.CreateTrack(graphics.MakeResourceId(Names::kTrack, &request, 0), request);
    ASSERT_NE(track, nullptr);
    // The build made by hand above is cleared, so the count shows only what the step does.
    graphics.builds = 0;
    ASSERT_TRUE(QEL_LoadingStep::AttachTrackWorld(*data));
    EXPECT_EQ(graphics.builds, 0);
    EXPECT_TRUE(data->m_createdKeys.empty());
    EXPECT_EQ(data->m_pTrackWorld, static_cast<WorldResource*>(track)->GetObject());
    // The sets' own unloading, here by hand once the race is gone.
    const ResourceId id = track->GetResourceId();
    RaceConstruction::ReleaseRaceData(data);
    data = nullptr;
    // True shows that the track outlived the race and was still there to unload.
    EXPECT_TRUE(sets.UnloadUntracked(id));
}

// The refusal must leave no trace but the report: no world in the race data, no source for the
// race world and no key to unload later. The report names the scene path so that the missing track
// can be found.
TEST_F(LoadingHooks, ATrackThatCannotBeBuiltLeavesTheRaceWithoutATrackWorldAndSaysSo)
{
    Participants({kLocal}, 1);
    graphics.refuse = true;
    EXPECT_FALSE(QEL_LoadingStep::AttachTrackWorld(*data));
    EXPECT_EQ(data->m_pTrackWorld, nullptr);
    EXPECT_EQ(data->m_pWorld->GetSourceWorld(), nullptr);
    EXPECT_TRUE(data->m_createdKeys.empty());
    EXPECT_NE(data->m_report.find("Tracks\\L\\L"), std::string::npos) << data->m_report;
}

// SetUp marks the track's graphics entry as reflecting; the world starts at 0 and takes the flag
// only when the race's resources are attached.
TEST_F(LoadingHooks, TheTrackGraphicsReflectionReachesTheRaceWorld)
{
    Participants({kLocal}, 1);
    EXPECT_EQ(data->m_pWorld->GetReflection(), 0);
    step.AttachRaceResources(*data);
    EXPECT_EQ(data->m_pWorld->GetReflection(), 1);
    EXPECT_NE(data->m_pTrackWorld, nullptr);
}

TEST_F(LoadingHooks, EveryVehicleGetsItsCarAndOnlyTheLocalPlayerACockpit)
{
    // A local player, a computer driver, a player on another machine; the computer driver's
    // car was not built.
    Participants({kLocal, 0, kRemote}, 3);
    const ResourceParams first = RaceCarParams(0), third = RaceCarParams(2);
    // Both cars are registered with index 0; their ids differ through the place inside the
    // parameters, 0 and 2. Place 1 is left out on purpose.
    ASSERT_NE(Register(Names::kRaceCar, &first, 0, &components[0]), nullptr);
    ASSERT_NE(Register(Names::kRaceCar, &third, 0, &components[2]), nullptr);
    const ResourceParams cockpit = CockpitParams();
    // All three participants share this car and driver, so the missing cockpits of vehicles 1 and
    // 2 come from who drives them and not from a missing resource.
    ASSERT_NE(Register(Names::kCockpitAndHands, &cockpit, 0, &components[5]), nullptr);

    step.AttachVehicleGraphics(*data);
    CXR_BaseVehicleManager* vehicles = data->m_pRace->GetVehicleManager();
    ASSERT_EQ(vehicles->GetVehicleCount(), 3);
    EXPECT_EQ(vehicles->GetVehicle(0)->GetGraphicComponent(), &components[0]);
    EXPECT_EQ(vehicles->GetVehicle(0)->GetCockpitGraphicComponent(), &components[5]);
    EXPECT_EQ(vehicles->GetVehicle(1)->GetGraphicComponent(), nullptr) << "a car not built is skipped";
    EXPECT_EQ(vehicles->GetVehicle(1)->GetCockpitGraphicComponent(), nullptr);
    EXPECT_EQ(vehicles->GetVehicle(2)->GetGraphicComponent(), &components[2]);
    EXPECT_EQ(vehicles->GetVehicle(2)->GetCockpitGraphicComponent(), nullptr) << "a remote player has no cockpit";
}

// The 3D resources module starting the race's construction: the race of the settings built at
// the engine's hooks and made current, the menu's vehicle choices committed, the race's
// resource set taken from the settings, the race's own car put on the turntable on the
// race's ground, and the construction's record freed once whoever held the race released it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/flow/modules/Resources3dModule.h"
#include "game3d/graphic_component/dressing/TrackGfxZun.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/tests/DrivingWorldSetup.h"
#include "libs/gamelib/tests/SampleInstallation.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/world/WorldViewSettings.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/StreamingManager.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/Threads.h"

namespace resources3d_race_construction_test {

using ZUN::CObjectId;

// A snowy track of files around the sample stage's ground, in the test's own folder, and
// three participants of whom the second is the local player.
class RaceConstructionStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        ASSERT_TRUE(m_files.Open());
        m_root = QelTest::TempFolder() + "menu-race-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root + "Data/Tracks/T");
        // The race's car is built from the sample's own settings files.
        RaceTest::SampleInstallation::CopyCarSettings(m_root);
        // The shipped materials first: the catalogue reads its file only while empty, and
        // the program's start-up in another test of this process reads it.
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        if (materials->GetMaterials().Empty()) materials->LoadMaterials("Data/Materials.xml");
        ZUN::SetInstallRoot(m_root.c_str());
        for (const char* name : {"TARMAC", "GRASS", "GRAVEL", "MUD", "SNOW"})
            if (!materials->FindMaterial(CObjectId(name))) materials->AddMaterial(CObjectId(name));
        CollisionLib::AdjMapBuilder mesh;
        ZUN::TString error;
        ASSERT_TRUE(mesh.ParseText(RaceTest::ReadStageSource("TestStage.adj.mesh"), error)) << error;
        ZUN::CGrowableArray<uint8_t> bytes;
        ASSERT_TRUE(mesh.Build(bytes, error)) << error;
        Write("T.adj", std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Count()));
        Write("m.xml", RaceTest::kStageMarkers);
        Write("T.scn", "[SceneDatabase]\nAdjFile = T.adj\nMarkersFile = m.xml\n");
        ZUN::Streaming::Manager::GetInstance()->Reset();

        for (int i = 0; i < 3; ++i) {
            CVehicleCfg* p = settings.AddParticipant();
            p->Vehicle = CObjectId("TestCar");
            p->Pilot = CObjectId(("MENU_RACE_DRIVER_" + std::to_string(i)).c_str());
        }
        settings.Partecipant[1]->Flags = CVehicleCfg::kFlagHuman;
        settings.NumVehicles = 3;
        settings.GameMode = CObjectId("SingleStage");
        ASSERT_TRUE(worker.Start(&engine));
        module.SetThreadManager(&engine);
        module.SetConstructionWorker(&worker);
    }
    void TearDown() override
    {
        module.ReleaseRaceData();
        worker.Stop();
        m_files.Close();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_root + "Data/Tracks/T/" + name, std::ios::binary) << text;
    }
    // The track's graphics entry, under an id of the test's own, on snow.
    CObjectId ListTrack(const char* sceneFile = "Data\\Tracks\\T\\T.scn", const char* suffix = "")
    {
        const std::string name = "MenuRaceTrack" + std::to_string(s_count) + suffix;
        auto* track = MemNew<CTrackGfxZun>();
        track->m_id = CObjectId(name.c_str());
        track->m_szId = name.c_str();
        track->m_szSceneFile = sceneFile;
        track->m_szTerrainType = "SNOW";
        CTrackGfxZunMng::GetInstance()->AddTrack(CObjectId("DEFAULT_CONTENT"), track);
        return track->m_id;
    }
    // Engine frames until the construction has ended; false when it never did.
    bool RunUntilBuilt()
    {
        for (int i = 0; i < 5000; ++i) {
            if (module.GetRaceData() && module.GetRaceData()->m_bReady) return true;
            ZUN::Sleep(i > 20 ? 1 : 0);
            engine.RunFrame();
        }
        return false;
    }

    CAbsRaceSettings settings;
    ZUN::CThreadManager engine;
    WorkingThread worker;
    ResourceManagement::SetManager sets; // outlives the module that observes it
    Resources3dModule module;

private:
    static inline int s_count = 0;
    std::string m_root;
    uint32_t m_options = 0;
    RaceTest::SampleInstallation m_files;
};

TEST_F(RaceConstructionStart, TheRaceOfTheSettingsIsBuiltCurrentAndFollowedUntilItsHolderReleasesIt)
{
    settings.Track = ListTrack();
    ParticipantId chosen(CObjectId("MENU_RACE_DRIVER_2"));
    module.SetVehicleOverride(chosen, {CObjectId("OtherCar"), CObjectId("Livery")});
    ASSERT_EQ(module.GetCommittedOverrideCount(), 0u);

    ASSERT_TRUE(module.StartRaceConstruction(settings, WorldViewSettings()));
    EXPECT_EQ(module.GetCommittedOverrideCount(), 1u) << "the menus' choices go to the race";
    EXPECT_EQ(module.GetRaceResourceSet(), CObjectId("SingleStage"));
    EXPECT_FALSE(module.StartRaceConstruction(settings, WorldViewSettings())) << "one race at a time";
    EXPECT_FALSE(module.ReleaseRaceData()) << "the construction still runs on its record";
    EXPECT_FALSE(module.IsRaceConstructed());

    ASSERT_TRUE(RunUntilBuilt());
    ASSERT_TRUE(module.IsRaceConstructed()) << module.GetRaceConstructionReport();
    RaceConstruction::RaceData* data = module.GetRaceData();
    CRace* race = data->m_pRace;
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(CurrentRace.Get(), race);
    EXPECT_EQ(race->GetSettings(), data->m_pSettings);
    EXPECT_NE(data->m_pSettings, &settings) << "the race runs on a copy of the settings";
    EXPECT_EQ(data->m_pSettings->GetRacingCount(), 3);
    ASSERT_NE(data->m_pRequest, nullptr);
    EXPECT_EQ(data->m_pRequest->aWords[0] & 0xFF, 1u) << "the view settings' fog switch leads the request";

    // The race's loading closes: the race's ground under the car, and the local player's
    // car (the second participant's) taken once the sets have it.
    module.SetResourceSetManager(&sets);
    module.OnMenuState("EnterRaceLoadingClose");
    EXPECT_EQ(module.GetTyreSurfaceMode(), Resources3dModule::kSurfaceSnow);
    EXPECT_TRUE(module.GetRequestedCar().IsEmpty()) << "the car is not built yet";
    ResourceManagement::SetManager::TrackerHelper::GroupItem item;
    item.id.id = module.MakeRaceCarId(*settings.Partecipant[1], 1);
    ASSERT_NE(item.id.id, module.MakeRaceCarId(*settings.Partecipant[0], 0));
    ASSERT_TRUE(sets.GetTracker().AddItem(ResourceManagement::Names::kCar, item));
    module.OnMenuState("EnterRaceLoadingClose");
    EXPECT_EQ(module.GetRequestedCar(), item.id.id);
    EXPECT_TRUE(module.IsSceneActive());
    EXPECT_TRUE(module.IsCarVisible());

    // The flow that took the race over releases it: the module's record forgets it and is
    // freed at the next synchronisation point.
    race->Release();
    EXPECT_EQ(CurrentRace.Get(), nullptr);
    EXPECT_FALSE(module.IsRaceConstructed());
    ASSERT_EQ(module.GetRaceData(), data);
    EXPECT_EQ(data->m_pRace, nullptr);
    EXPECT_EQ(data->m_pWorld, nullptr);
    module.SyncPoint();
    EXPECT_EQ(module.GetRaceData(), nullptr);
    EXPECT_TRUE(module.ReleaseRaceData()) << "nothing left to free";
}

TEST_F(RaceConstructionStart, ARaceThatCannotBeBuiltIsNeverConstructedAndSaysWhy)
{
    // A listed track whose scene file is not there.
    settings.Track = ListTrack("Data\\Tracks\\T\\Missing.scn");
    ASSERT_TRUE(module.StartRaceConstruction(settings, WorldViewSettings()));
    ASSERT_TRUE(RunUntilBuilt());
    EXPECT_TRUE(module.GetRaceData()->IsFailed());
    EXPECT_FALSE(module.IsRaceConstructed());
    EXPECT_FALSE(module.GetRaceConstructionReport().empty());
    EXPECT_EQ(CurrentRace.Get(), nullptr);
    // The next race can be started; the failed record goes first.
    settings.Track = ListTrack("Data\\Tracks\\T\\T.scn", "Again");
    ASSERT_TRUE(module.StartRaceConstruction(settings, WorldViewSettings()));
    ASSERT_TRUE(RunUntilBuilt());
    EXPECT_TRUE(module.IsRaceConstructed()) << module.GetRaceConstructionReport();
    // A race nobody took over goes with the record.
    EXPECT_TRUE(module.ReleaseRaceData());
    EXPECT_EQ(CurrentRace.Get(), nullptr);
}

TEST(RaceConstructionRequest, WithoutAnEngineNothingStartsAndTheViewSettingsAreTheRequestsBytes)
{
    CAbsRaceSettings settings;
    Resources3dModule module;
    EXPECT_FALSE(module.StartRaceConstruction(settings, WorldViewSettings()));
    EXPECT_EQ(module.GetRaceData(), nullptr);

    WorldViewSettings view;
    view.m_bEnabled = false;
    view.m_bFeatures[2] = false;
    view.m_bFeatures[7] = false;
    view.m_fAspectRatio = 4.0f / 3.0f;
    view.m_iMode = 2;
    view.m_iMultisample = 4;
    const RaceConstruction::RaceRequest request = Resources3dModule::MakeRaceRequest(view);
    uint32_t aspect = 0;
    std::memcpy(&aspect, &view.m_fAspectRatio, 4);
    EXPECT_EQ(request.aWords[0], 0x0101010100010100ull) << "fog off, the third effect off";
    EXPECT_EQ(request.aWords[1], (uint64_t(aspect) << 32) | 0x00u) << "the eighth effect off, then the aspect";
    EXPECT_EQ(request.aWords[2], (uint64_t(4) << 32) | 2u);
}

} // namespace resources3d_race_construction_test

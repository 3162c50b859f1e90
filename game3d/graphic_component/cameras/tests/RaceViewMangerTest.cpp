// The race camera manager: the camera tree built from a track's scene file and the camera
// files of an installation, the followed car, cycling cameras and cars, and the player's
// camera kept from one race to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RaceCameraSupport.h"
#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/cameras/QelTargetList.h"
#include "game3d/graphic_component/cameras/FinishlineCamera.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "game3d/graphic_component/cameras/SemaphoreCamera.h"
#include "game3d/graphic_component/cameras/StartCameraSet.h"
#include "game3d/graphic_component/dressing/GameConfig.h"
#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"
#include "libs/cameralib/behaviours/NearplaneAdjuster.h"
#include "libs/cameralib/cameras/CelebrationCamera.h"
#include "libs/cameralib/cameras/OldTvCameraSet.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/targets/SplineParameterSpecializer.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/LoadingStep.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/physics/Driver.h"
#include "libs/physics/MXRider.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCamerasXml = R"(<?xml version="1.0"?>
<Camera m_uiClassId="CameraSet" m_szCameraName="Cameras">
  <psCameras m_uiClassId="CameraSet" m_szCameraName="Game Cameras">
    <psCameras m_uiClassId="RearCamera" m_szCameraName="Rear"/>
    <psCameras m_uiClassId="InternalCamera" m_szCameraName="Bonnet" m_vLocalPos="0, 1.1, 0.9"/>
    <psCameras m_uiClassId="RearCamera" m_szCameraName="Far"/>
  </psCameras>
  <psCameras m_uiClassId="CameraSet" m_szCameraName="Replay Cameras">
    <psCameras m_uiClassId="StillCamera" m_szCameraName="Stand"/>
  </psCameras>
  <psCameras m_uiClassId="CameraSet" m_szCameraName="Highlight Cameras">
    <psCameras m_uiClassId="RearCamera" m_szCameraName="Show"/>
  </psCameras>
</Camera>
)";

constexpr const char* kOrbitXml = R"(<?xml version="1.0"?>
<Camera m_uiClassId="OrbitCamera" m_szCameraName="Orbit Camera"/>
)";

constexpr const char* kTrackCamerasXml = R"(<?xml version="1.0"?>
<Camera m_uiClassId="CameraSet" m_szCameraName="Track">
  <psCameras m_uiClassId="StillCamera" m_szCameraName="Bend"/>
  <psCameras m_uiClassId="StillCamera" m_szCameraName="Crest"/>
  <psCameras m_uiClassId="StillCamera" m_szCameraName="bend"/>
</Camera>
)";

// An installation in the test's folder with the camera files and a track.
struct Installation {
    std::string root = QelTest::TempFolder() + "racecam/";
    uint32_t savedOptions = GetXmlManager()->GetOptions();

    Installation()
    {
        // Each test starts from the base files only: a gamma-correction file an earlier test
        // wrote would be read.
        fs::remove_all(root);
        Write("Data/Cameras/Cameras.xml", kCamerasXml);
        Write("Data/Cameras/OrbitCamera.xml", kOrbitXml);
        Write("Data/Tracks/Stage/Cameras.XML", kTrackCamerasXml);
        ZUN::SetInstallRoot(root.c_str());
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~Installation()
    {
        GetXmlManager()->SetOptions(savedOptions);
        ZUN::SetInstallRoot(nullptr);
    }
    void Write(const std::string& name, const std::string& text)
    {
        fs::create_directories(fs::path(root + name).parent_path());
        std::ofstream(root + name) << text;
    }
    // A scene file of the stage with the lines given; loaded with the race's keys.
    void Scene(SceneFile& scene, const std::string& name, const std::string& lines)
    {
        Write("Data/Tracks/Stage/" + name, "[SceneDatabase]\n" + lines);
        QEL_LoadingStep::DeclareTrackKeys(scene);
        ASSERT_TRUE(scene.Load(("Data\\Tracks\\Stage\\" + name).c_str())) << scene.GetLastError();
    }
};

// The installation's own files, read as the game reads them, for the test's life.
struct ShippedInstallation {
    uint32_t savedOptions = GetXmlManager()->GetOptions();

    ShippedInstallation()
    {
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES "/");
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~ShippedInstallation()
    {
        GetXmlManager()->SetOptions(savedOptions);
        ZUN::SetInstallRoot(nullptr);
    }
    // The test stage's scene, loaded with the race's keys.
    void LoadTestStage(SceneFile& scene)
    {
        QEL_LoadingStep::DeclareTrackKeys(scene);
        ASSERT_TRUE(scene.Load("Data\\Tracks\\TestStage\\TestStage.scn")) << scene.GetLastError();
    }
};

struct ManagerRig {
    racecam::RaceOf field{2};
    CXR_GameConfig config;
    CXR_RaceViewManger mng;

    void Load(const SceneFile* scene)
    {
        field.Vehicle(0).LocalHuman = true;
        mng.SetGameConfig(&config);
        mng.LoadRaceCameras(&field.race, nullptr, scene, "Sunny");
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) mng.UpdateRaceCameras(0.04f);
    }
};

float PlayersGamma(const cameralib::CXR_AfxCorrectionBehaviour&) { return 0.5f; }

const char* NameOf(const cameralib::CXR_Camera* c) { return c && c->GetParams() ? c->GetParams()->m_szCameraName : ""; }

} // namespace

TEST(RaceViewManger, TheSceneFileNameGivesTheTrackVariant)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Data\\Tracks\\Stage_CD.scn", "_CD"}, {"Data\\Tracks\\Stage.scn", "_AB"}, {"Stage-CD.scn", "_AB"},
        {"_EF.scn", "_EF"},                    {"EF.scn", "_AB"},                   {"", "_AB"},
    };
    for (const auto& [path, suffix] : cases) EXPECT_STREQ(CXR_RaceViewManger::TrackVariantSuffix(path).c_str(), suffix) << path;
}

TEST(RaceViewManger, BuildsTheRaceCameraTreeAndStartsOnGameCameras)
{
    Installation install;
    SceneFile scene;
    install.Scene(scene, "Stage_CD.scn", "CamFile=Cameras.XML\n");
    ManagerRig rig;
    rig.Load(&scene);
    CXR_RaceViewManger& m = rig.mng;
    ASSERT_NE(m.GetCameras(), nullptr);
    ASSERT_NE(m.GetGameCameras(), nullptr);
    EXPECT_NE(m.GetReplayCameras(), nullptr);
    EXPECT_NE(m.GetHighlightCameras(), nullptr);
    ASSERT_NE(m.GetOrbitCamera(), nullptr);
    EXPECT_TRUE(CXR_RaceViewManger::IsOrbitCamera(m.GetOrbitCamera()));
    EXPECT_STREQ(m.GetLibrary().GetNameSuffix(), "_CD");
    EXPECT_EQ(m.GetBehaviourCount(), 0u) << "no gamma-correction file, no gamma correction";
    // The track's XML cameras, written ".XML", with the earlier of two same-named ones gone.
    auto* tv = dynamic_cast<cameralib::CXR_CameraSet*>(m.GetTvCameras());
    ASSERT_NE(tv, nullptr);
    ASSERT_EQ(tv->GetEntryCount(), 2u);
    EXPECT_STREQ(NameOf(tv->GetEntry(0)), "Crest");
    EXPECT_STREQ(NameOf(tv->GetEntry(1)), "bend");
    // Nothing is current before the first frame.
    EXPECT_EQ(m.GetGameCameraIndex(), -1);
    m.SetTargetVehicle(&rig.field.Vehicle(0), true);
    rig.Frames(1);
    EXPECT_EQ(m.GetCurrentEntry(), m.GetCameras());
    EXPECT_EQ(m.GetCameras()->GetCurrentEntry(), m.GetGameCameras());
    EXPECT_EQ(m.GetGameCameraIndex(), 0);
    EXPECT_EQ(rig.field.race.GetVData(0)->vehicle->GetCameraTarget(), m.GetCurrentTarget());
}

TEST(RaceViewManger, OtherCameraFilesAreReadAsTvCameraFiles)
{
    Installation install;
    install.Write("Data/Tracks/Stage/Track.cam", R"(<?xml version="1.0"?>
<TvCameras Version="2">
  <default_group>
    <CAMERA index="0" szName="Hairpin" vPosition="10, 2, 30" fStartPos="100" fStopPos="300"/>
    <CAMERA index="1" szName="Flat" vPosition="1, 1, 1" fStartPos="300" fStopPos="400"/>
  </default_group>
</TvCameras>
)");
    SceneFile scene;
    install.Scene(scene, "Stage.scn", "CamFile=Track.cam\n");
    ManagerRig rig;
    cameralib::CXR_OldTvCameraSet::SXR_Params::SetTvAfxEnabled(true);
    rig.Load(&scene);
    auto* tv = dynamic_cast<cameralib::CXR_CameraSet*>(rig.mng.GetTvCameras());
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(tv->GetEntryCount(), 2u);
    // The race turns the files' own after-effect sections off before reading them.
    EXPECT_FALSE(cameralib::CXR_OldTvCameraSet::SXR_Params::IsTvAfxEnabled());
    for (size_t i = 0; i < tv->GetEntryCount(); ++i)
        EXPECT_STREQ(tv->GetEntry(i)->GetParams()->m_szAfxVirtualCameraName, "Track") << i;
    EXPECT_STREQ(rig.mng.GetLibrary().GetNameSuffix(), "_AB");
}

TEST(RaceViewManger, TheTracksAfterEffectFlowIsReadResolvedAndBoundToItsCameras)
{
    Installation install;
    install.Write("Data/Tracks/Stage/AfxCameras.xml", R"(<?xml version="1.0"?>
<Camera m_uiClassId="CameraSet" m_szCameraName="Track">
  <psCameras m_uiClassId="StillCamera" m_szCameraName="Corner" m_szAfxVirtualCameraName="Bend"/>
</Camera>
)");
    install.Write("Data/Tracks/Stage/Stage.afl", R"(<?xml version="1.0"?>
<AfxFlow>
  <VirtualCamera Name="Stage" Weather="Any" DefaultForExtern="true">
    <Params><CLUT><Exposure>1.5</Exposure><CLUTTexture>stage_lut</CLUTTexture></CLUT></Params>
    <VirtualCamera Name="Bend" Weather="Sunny" FileName="[Track]Bend.xml"/>
  </VirtualCamera>
  <VirtualCamera Name="Wet" Weather="Rainy"/>
</AfxFlow>
)");
    install.Write("Data/Tracks/Stage/Bend.xml",
                  "<Afx><AfxParams VirtualCamera=\"Bend\"><CLUT><Contrast>0.8</Contrast></CLUT></AfxParams></Afx>");
    SceneFile scene;
    install.Scene(scene, "Stage.scn", "CamFile=AfxCameras.xml\nAfxFlowFile=Stage.afl\n");
    ManagerRig rig;
    rig.Load(&scene);
    const cameralib::VirtualCameraLibrary& afx = rig.mng.GetLibrary();
    EXPECT_EQ(afx.GetLoadError(), "");
    EXPECT_EQ(afx.Find("Wet"), nullptr) << "another weather than the race's";
    const cameralib::VirtualCamera* bend = afx.Find("Bend");
    ASSERT_NE(bend, nullptr);
    EXPECT_TRUE(bend->computed);
    EXPECT_FLOAT_EQ(bend->afx.m_Bloom.m_CLUT.m_fExposure, 1.5f);
    EXPECT_FLOAT_EQ(bend->afx.m_Bloom.m_CLUT.m_fContrast, 0.8f) << "from the file listed in the track's folder";
    auto* tv = dynamic_cast<cameralib::CXR_CameraSet*>(rig.mng.GetTvCameras());
    ASSERT_NE(tv, nullptr);
    ASSERT_EQ(tv->GetEntryCount(), 1u);
    EXPECT_EQ(tv->GetEntry(0)->GetBoundAfx(), &bend->afx);
    EXPECT_LT(afx.GetCollected().IndexOf(ZUN::CObjectId("stage_lut")), afx.GetCollected().Count());

    // A flow that is not there says why and the cameras stand all the same; a track without
    // one has no fault.
    SceneFile gone;
    install.Scene(gone, "Gone.scn", "AfxFlowFile=Gone.afl\n");
    ManagerRig without;
    without.Load(&gone);
    EXPECT_NE(without.mng.GetLibrary().GetLoadError().find("Gone"), std::string::npos);
    EXPECT_NE(without.mng.GetGameCameras(), nullptr);
    SceneFile none;
    install.Scene(none, "None.scn", "CamFile=AfxCameras.xml\n");
    ManagerRig plain;
    plain.Load(&none);
    EXPECT_EQ(plain.mng.GetLibrary().GetLoadError(), "");
    EXPECT_EQ(plain.mng.GetLibrary().GetCount(), 0u);
}

TEST(RaceViewManger, TheTracksNodeFileNameSplitsIntoTheTimeLinesNameAndSectorLetters)
{
    const std::string tooLong = std::string(300, 'x') + "AB.sba";
    const struct {
        const char* value;
        bool taken;
        const char* name;
        const char* pair;
    } cases[] = {
        {"Data\\Tracks\\Stage\\StageAfx_AB.sba", true, "Data\\Tracks\\Stage\\StageAfx_", "AB"},
        {"cd.sba", true, "", "cd"},
        {"Stage_A.sba", false, "Old", "XY"},
        {"A.sba", false, "Old", "XY"},
        {"Stage_A1.sba", false, "Old", "XY"},
        {"StageAB", false, "Old", "XY"},
        {"", false, "Old", "XY"},
        {tooLong.c_str(), false, "Old", "XY"},
    };
    for (const auto& c : cases) {
        cameralib::CXR_AfxTimeLineBehav::SXR_Params record;
        std::strcpy(record.m_szFileName, "Old");
        std::strcpy(record.m_szSectorPair, "XY");
        EXPECT_EQ(CXR_RaceViewManger::SetTimeLineNodeFile(c.value, record), c.taken) << c.value;
        EXPECT_STREQ(record.m_szFileName, c.name) << c.value;
        EXPECT_STREQ(record.m_szSectorPair, c.pair) << c.value;
    }
}

TEST(RaceViewManger, TheTimeLineRecordFollowsTheGammaCorrectionWithTheTracksNodeFile)
{
    Installation install;
    install.Write("Data/Cameras/GammaCorrectionParams.xml",
                  "<GammaCorrectionParams><m_aParameters m_szParameterName=\"CLUT.Gamma\"/></GammaCorrectionParams>");
    install.Write("Data/Cameras/SplineBasedAfx.xml", "<SplineBasedAfx/>");
    SceneFile scene;
    install.Scene(scene, "Stage.scn", "SplineBasedAfx=StageAfx_AB.sba\n");
    ManagerRig rig;
    rig.Load(&scene);
    const CXR_RaceViewManger& m = rig.mng;
    ASSERT_NE(m.GetParams(), nullptr);
    const auto& behaviours = m.GetParams()->m_oBehaviours;
    ASSERT_EQ(behaviours.Count(), 2u);
    EXPECT_EQ(*behaviours[0]->GetClassId(), cameralib::AfxCorrectionBehaviourClassId());
    ASSERT_EQ(*behaviours[1]->GetClassId(), cameralib::AfxTimeLineBehavClassId());
    const auto* timeLine = static_cast<const cameralib::CXR_AfxTimeLineBehav::SXR_Params*>(behaviours[1]);
    EXPECT_STREQ(timeLine->m_szFileName, "Data\\Tracks\\Stage\\StageAfx_");
    EXPECT_STREQ(timeLine->m_szSectorPair, "AB");
    ASSERT_EQ(m.GetBehaviourCount(), 2u);
    const auto* behaviour = dynamic_cast<const cameralib::CXR_AfxTimeLineBehav*>(m.GetBehaviour(1));
    ASSERT_NE(behaviour, nullptr);
    // The stage has no such node file: the behaviour says so and runs on its default nodes.
    EXPECT_NE(behaviour->GetLoadError().find("StageAfx_AB.sba"), std::string::npos) << behaviour->GetLoadError();

    // Without the track's key the record keeps the file name it was read with.
    SceneFile plain;
    install.Scene(plain, "Plain.scn", "");
    ManagerRig other;
    other.Load(&plain);
    ASSERT_EQ(other.mng.GetParams()->m_oBehaviours.Count(), 2u);
    EXPECT_STREQ(static_cast<const cameralib::CXR_AfxTimeLineBehav::SXR_Params*>(
                     other.mng.GetParams()->m_oBehaviours[1])->m_szFileName,
                 "");
}

TEST(RaceViewManger, TheTimeLinesEndNodeStandsAtTheTracksLengthBeforeAnyCarIsOnIt)
{
    Installation install;
    install.Write("Data/Cameras/SplineBasedAfx.xml", "<SplineBasedAfx/>");
    SceneFile scene;
    install.Scene(scene, "Stage.scn", "");
    // A straight track of 1500 m; the followed car has not reached a sample of it yet.
    constexpr float kLength = 1500.0f;
    std::vector<CXR_SplineInfo> samples(16);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i].m_vPosition = {0, 0, 100.0f * float(i)};
        samples[i].m_fDistanceToEnd = kLength - 100.0f * float(i);
    }
    CXR_SampledSpline track;
    ASSERT_TRUE(track.Assign(samples.data(), int(samples.size()), kLength, false));
    ManagerRig rig;
    rig.field.Vehicle(0).LocalHuman = true;
    rig.mng.SetGameConfig(&rig.config);
    rig.mng.LoadRaceCameras(&rig.field.race, &track, &scene, "Sunny");
    EXPECT_FLOAT_EQ(rig.mng.GetContext().targetState.track.trackLength, kLength) << "known from the load on";
    const cameralib::CXR_AfxTimeLineBehav* timeLine = nullptr;
    for (size_t i = 0; i < rig.mng.GetBehaviourCount() && !timeLine; ++i)
        timeLine = dynamic_cast<const cameralib::CXR_AfxTimeLineBehav*>(rig.mng.GetBehaviour(i));
    ASSERT_NE(timeLine, nullptr);

    rig.mng.SetTargetVehicle(&rig.field.Vehicle(0), true);
    rig.Frames(2);
    EXPECT_FLOAT_EQ(rig.mng.GetContext().targetState.track.trackLength, kLength) << "off the samples, still the track's";
    EXPECT_FLOAT_EQ(rig.mng.GetContext().targetState.track.distanceToEnd, -1.0f);
    // The empty time line completed on activation: one node at the start, one at the end.
    const auto& nodes = timeLine->GetNodes();
    ASSERT_EQ(nodes.Count(), 2u);
    EXPECT_FLOAT_EQ(nodes[0].m_fSplinePos, 0.0f);
    EXPECT_FLOAT_EQ(nodes[1].m_fSplinePos, kLength);
}

TEST(RaceViewManger, TheTrackCamerasTakeTheShippedNearPlaneAdjusterAndTheTracksStretches)
{
    Installation install;
    install.Write("Data/Tracks/Stage/OwnAdjuster.xml", R"(<?xml version="1.0"?>
<Camera m_uiClassId="CameraSet" m_szCameraName="Track">
  <m_oBehaviours m_uiClassId="NearplaneAdjuster" m_MaxNearPlane="99"/>
  <m_oBehaviours m_uiClassId="BehavSmorzer" m_szName="Spring"/>
  <m_oBehaviours m_uiClassId="NearplaneAdjuster" m_MaxNearPlane="98"/>
  <psCameras m_uiClassId="StillCamera" m_szCameraName="Corner"/>
</Camera>
)");
    install.Write("Data/Tracks/Stage/Stretches.xml", R"(<?xml version="1.0"?>
<SplineParameterSpecializer>
  <m_DefaultRange m_fCollisionNearPlaneMargin="0.75"/>
</SplineParameterSpecializer>
)");
    const char* const scn = "CamFile=OwnAdjuster.xml\nCamSplineSpecializer=Stretches.xml\n";
    // Without the shipped adjuster the track's own stay; the stretches are the track's.
    {
        SceneFile scene;
        install.Scene(scene, "Own.scn", scn);
        ManagerRig rig;
        rig.Load(&scene);
        ASSERT_NE(rig.mng.GetTvCameras(), nullptr);
        EXPECT_EQ(rig.mng.GetTvCameras()->GetParams()->m_oBehaviours.Count(), 3u);
        ASSERT_NE(rig.mng.GetSplineParameterSpecializer(), nullptr);
        EXPECT_FLOAT_EQ(rig.mng.GetSplineParameterSpecializer()->GetDefaultRange().m_fCollisionNearPlaneMargin, 0.75f);
    }
    install.Write("Data/Cameras/TvNearPlaneAdjuster.xml",
                  "<TvNearPlaneAdjuster m_MinNearPlane=\"0.5\" m_MaxNearPlane=\"4\"/>");
    SceneFile scene;
    install.Scene(scene, "Shipped.scn", scn);
    ManagerRig rig;
    rig.Load(&scene);
    const auto& behaviours = rig.mng.GetTvCameras()->GetParams()->m_oBehaviours;
    ASSERT_EQ(behaviours.Count(), 2u);
    EXPECT_NE(*behaviours[0]->GetClassId(), cameralib::NearplaneAdjusterClassId());
    ASSERT_EQ(*behaviours[1]->GetClassId(), cameralib::NearplaneAdjusterClassId());
    EXPECT_FLOAT_EQ(static_cast<const cameralib::CXR_NearplaneAdjuster::SXR_Params*>(behaviours[1])->m_MaxNearPlane, 4.0f);

    // A track without stretches of its own gets an empty set of them.
    SceneFile plain;
    install.Scene(plain, "Plain.scn", "");
    ManagerRig other;
    other.Load(&plain);
    ASSERT_NE(other.mng.GetSplineParameterSpecializer(), nullptr);
    EXPECT_FLOAT_EQ(other.mng.GetSplineParameterSpecializer()->GetDefaultRange().m_fCollisionNearPlaneMargin, -1.0f);
}

TEST(RaceViewManger, AMissingTrackCameraFileGivesAnEmptyTrackSet)
{
    Installation install;
    SceneFile scene;
    install.Scene(scene, "Stage.scn", "CamFile=Missing.cam\n");
    ManagerRig rig;
    rig.Load(&scene);
    auto* tv = dynamic_cast<cameralib::CXR_CameraSet*>(rig.mng.GetTvCameras());
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(tv->GetEntryCount(), 0u);
}

TEST(RaceViewManger, GameCameraIndexIsMinusOneWhenNothingIsSelected)
{
    Installation install;
    ManagerRig rig;
    rig.Load(nullptr);
    rig.mng.SetTargetVehicle(&rig.field.Vehicle(0), true);
    rig.Frames(1);
    rig.mng.GetGameCameras()->SelectCameraByName("NoSuchCamera");
    rig.Frames(1);
    EXPECT_EQ(rig.mng.GetGameCameras()->GetCurrentIndex(), 3);
    EXPECT_EQ(rig.mng.GetGameCameraIndex(), -1);
    rig.mng.SetGameCameraIndex(7); // out of range: nothing
    rig.mng.SetGameCameraIndex(2);
    rig.Frames(1);
    EXPECT_EQ(rig.mng.GetGameCameraIndex(), 2);
}

TEST(RaceViewManger, TheChosenGameCameraIsChosenAgainNextRace)
{
    Installation install;
    CXR_GameConfig config;
    {
        ManagerRig rig;
        rig.Load(nullptr);
        rig.mng.SetGameConfig(&config);
        rig.mng.SetTargetVehicle(&rig.field.Vehicle(0), true);
        rig.Frames(1);
        rig.mng.NextGameCamera();
        rig.Frames(1);
        EXPECT_EQ(rig.mng.GetGameCameraIndex(), 1);
    }
    EXPECT_EQ(config.m_uiRaceCameraHash, ZUN::Hash32("Bonnet"));
    ManagerRig next;
    next.mng.SetGameConfig(&config);
    next.mng.LoadRaceCameras(&next.field.race, nullptr, nullptr, "Wet");
    next.mng.SetTargetVehicle(&next.field.Vehicle(0), true);
    next.Frames(1);
    EXPECT_EQ(next.mng.GetGameCameraIndex(), 1);
}

// Looking back from the bonnet turns the view round from the next frame on, as a cut, until
// the player looks ahead again; a replay or a rewind refuses a new look back, but a look back
// begun before a rewind still ends during it.
TEST(RaceViewManger, TheLookBackTurnsTheCameraRoundOutsideReplaysAndRewinds)
{
    Installation install;
    ManagerRig rig;
    rig.Load(nullptr);
    rig.mng.SetTargetVehicle(&rig.field.Vehicle(0), true);
    rig.Frames(1);
    rig.mng.NextGameCamera();
    rig.Frames(2);
    ASSERT_STREQ(NameOf(rig.mng.GetActiveLeafCamera()), "Bonnet");
    const ZUN::GVector3 ahead = rig.mng.GetTarget() - rig.mng.GetEye();
    ASSERT_GT(ahead.LengthSq(), 0.01f);
    ASSERT_FALSE(rig.mng.GetContext().cut);
    rig.mng.SetLookBack(true);
    EXPECT_TRUE(rig.mng.IsLookingBack());
    EXPECT_TRUE(rig.mng.GetContext().cut);
    rig.Frames(1);
    EXPECT_TRUE(rig.mng.IsLookingBack()) << "kept over the frame";
    EXPECT_LT(ahead.Dot(rig.mng.GetTarget() - rig.mng.GetEye()), 0.0f) << "the view turned round";
    rig.mng.SetLookBack(false);
    EXPECT_TRUE(rig.mng.GetContext().cut);
    rig.Frames(1);
    EXPECT_GT(ahead.Dot(rig.mng.GetTarget() - rig.mng.GetEye()), 0.0f) << "looking ahead again";

    struct Case {
        const char* shown;
        bool replay, rewind;
    };
    for (const Case& c : {Case{"a replay", true, false}, Case{"a rewind", false, true}}) {
        rig.mng.SetReplayCameras(c.replay);
        rig.mng.SetRewindActive(c.rewind);
        rig.mng.SetLookBack(true);
        EXPECT_FALSE(rig.mng.IsLookingBack()) << "during " << c.shown;
        rig.mng.SetReplayCameras(false);
        rig.mng.SetRewindActive(false);
    }
    rig.mng.SetLookBack(true);
    rig.mng.SetRewindActive(true);
    rig.mng.SetLookBack(false);
    EXPECT_FALSE(rig.mng.IsLookingBack());
}

TEST(RaceViewManger, TheFollowedCarIsPublishedWhileTheManagerLives)
{
    Installation install;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    {
        ManagerRig rig;
        rig.Load(nullptr);
        EXPECT_EQ(registry->Find(CXR_RaceViewManger::kHighlightedName), nullptr);
        rig.mng.SetTargetVehicle(&rig.field.Vehicle(1), false);
        rig.Frames(1);
        const ZUN::RegistryBinding* b = registry->Find(CXR_RaceViewManger::kHighlightedName);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pObject, &rig.field.Vehicle(1));
        EXPECT_EQ(rig.mng.GetTargetVehicle(), &rig.field.Vehicle(1));
    }
    EXPECT_EQ(registry->Find(CXR_RaceViewManger::kHighlightedName), nullptr);
}

TEST(RaceViewManger, AFollowedBikesRiderBodyPlacesTheHeadAndCarriesItsDazement)
{
    Installation install;
    ManagerRig rig;
    rig.Load(nullptr);
    // Car 0 has a driver only: the head stands 0.3 above the frame, undazed.
    auto* driver = MemNew<Physics::Driver>();
    driver->DazementPercentage = 0.9f;
    rig.field.cars[0]->physics.GetElements().PushBack(driver);
    rig.field.cars[0]->physics.m_sInput.cDriver = int8_t(-127);
    rig.mng.SetTargetVehicle(&rig.field.Vehicle(0), false);
    rig.Frames(1);
    const cameralib::SecondaryTargetState& r = rig.mng.GetContext().secondaryTargetState;
    EXPECT_EQ(r.matrix.m[3][1], 0.3f);
    EXPECT_EQ(r.driverDazement, 0.0f);
    EXPECT_FLOAT_EQ(r.driverInput, -1.0f);
    EXPECT_EQ(r.valid, 1);

    // Car 1 is a bike: its rider body's head and dazement reach the cameras.
    auto* body = MemNew<Physics::Driver>();
    body->DazementPercentage = 0.25f;
    rig.field.cars[1]->physics.GetElements().PushBack(body);
    rig.field.cars[1]->physics.GetElements().PushBack(MemNew<Physics::MXRider>());
    rig.mng.SetTargetVehicle(&rig.field.Vehicle(1), false);
    rig.Frames(2);
    EXPECT_FLOAT_EQ(r.driverDazement, 0.25f);
    EXPECT_EQ(r.matrix.m[3][1], body->GetHeadTransform().m[3][1]);
    EXPECT_EQ(r.previousMatrix.m[3][1], body->GetHeadTransform().m[3][1]) << "the last frame's head";
}

TEST(RaceViewManger, NeighbourOfTwoCarsWithOneHiddenIsTheStartingCar)
{
    ManagerRig rig;
    rig.mng.LoadRaceCameras(&rig.field.race, nullptr, nullptr, "Sunny");
    rig.field.cars[0]->play.SetNeighbours(1, 1);
    rig.field.cars[1]->play.SetNeighbours(0, 0);
    rig.field.Vehicle(1).Visible = false;
    EXPECT_EQ(rig.mng.FindNeighbourVehicle(&rig.field.Vehicle(0), CXR_RaceViewManger::kNeighbourAhead, false),
              &rig.field.Vehicle(0));
    rig.field.Vehicle(1).Visible = true;
    EXPECT_EQ(rig.mng.FindNeighbourVehicle(&rig.field.Vehicle(0), CXR_RaceViewManger::kNeighbourAhead, false),
              &rig.field.Vehicle(1));
    // Without a car: the local human's.
    rig.field.Vehicle(1).LocalHuman = true;
    rig.field.race.GetVData(1)->flags = CVehicleCfg::kFlagHuman;
    rig.field.race.GetVData(0)->flags = 0;
    EXPECT_EQ(rig.mng.FindNeighbourVehicle(nullptr, CXR_RaceViewManger::kNeighbourAhead, false), &rig.field.Vehicle(1));
}

TEST(RaceViewManger, ReplayAndRewindSwitches)
{
    Installation install;
    ManagerRig rig;
    rig.Load(nullptr);
    rig.mng.SetTargetVehicle(&rig.field.Vehicle(0), true);
    rig.Frames(1);
    rig.mng.SetReplayCameras(true);
    rig.Frames(1);
    EXPECT_EQ(rig.mng.GetCameras()->GetCurrentEntry(), rig.mng.GetReplayCameras());
    EXPECT_TRUE(rig.mng.GetModeId().IsEqual(ZUN::CObjectId("Replay")));
    rig.mng.SetCameraResetMode(5); // blocked while the replay cameras run
    EXPECT_EQ(rig.mng.GetResetMode(), 0);
    rig.mng.SetReplayCameras(false);
    EXPECT_TRUE(rig.mng.GetModeId().IsEmpty());
    // The replay over, the cameras the player drives with are shown again.
    rig.Frames(1);
    EXPECT_EQ(rig.mng.GetCameras()->GetCurrentEntry(), rig.mng.GetGameCameras());
    // The target list publishes the rewind flag.
    const auto* rewind = rig.mng.GetQelTargetList()->FindStateVar(ZUN::CObjectId("Rewind"));
    ASSERT_NE(rewind, nullptr);
    EXPECT_EQ(rewind->GetValue(*rig.mng.GetQelTargetList()), 0.0f);
    rig.mng.SetRewindActive(true);
    EXPECT_EQ(rewind->GetValue(*rig.mng.GetQelTargetList()), 1.0f);
}

TEST(RaceViewManger, CameraKindsAndTheEndOfTheRace)
{
    Installation install;
    install.Write("Data/Cameras/ExtraCameras.xml", R"(<?xml version="1.0"?>
<FileList><Files FileName="Data\Cameras\Retire.xml"/></FileList>
)");
    install.Write("Data/Cameras/Retire.xml", R"(<?xml version="1.0"?>
<Camera m_uiClassId="StillCamera" m_szCameraName="OnlineRetire"/>
)");
    ManagerRig rig;
    rig.Load(nullptr);
    auto* game = rig.mng.GetGameCameras();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(CXR_RaceViewManger::IsRearCamera(game->GetEntry(0)));
    EXPECT_FALSE(CXR_RaceViewManger::IsRearCamera(game->GetEntry(1)));
    EXPECT_FALSE(CXR_RaceViewManger::IsTmx2001Camera(game->GetEntry(0)));
    EXPECT_FALSE(CXR_RaceViewManger::IsOrbitCamera(nullptr));
    // The retired participant's camera is an extra camera of the manager; celebration is absent.
    rig.mng.SelectEndCamera(false);
    ASSERT_LT(size_t(rig.mng.GetRequestedIndex()), rig.mng.GetEntryCount());
    EXPECT_STREQ(NameOf(rig.mng.GetEntry(size_t(rig.mng.GetRequestedIndex()))), "OnlineRetire");
    rig.mng.SelectEndCamera(true);
    EXPECT_EQ(size_t(rig.mng.GetRequestedIndex()), rig.mng.GetEntryCount());
    // Points closer than a millimetre never hit anything.
    ZUN::GVector3 hit, normal;
    EXPECT_FALSE(rig.mng.IsLineBlocked({1, 2, 3}, {1, 2, 3.0001f}, hit, normal));
}

TEST(RaceViewManger, TheShippedCameraFileGivesEveryRaceSet)
{
    ShippedInstallation shipped;
    {
        SceneFile scene;
        ASSERT_NO_FATAL_FAILURE(shipped.LoadTestStage(scene));
        CXR_RaceViewManger::SetGammaValueSource(&PlayersGamma);
        ManagerRig rig;
        rig.Load(&scene);
        CXR_RaceViewManger::SetGammaValueSource(nullptr);
        CXR_RaceViewManger& m = rig.mng;
        // The gamma correction read from the shipped file follows the player's gamma; the
        // time line's record follows it, with no node file: the test stage names none.
        ASSERT_NE(m.GetParams(), nullptr);
        const auto& behaviours = m.GetParams()->m_oBehaviours;
        ASSERT_EQ(behaviours.Count(), 2u);
        EXPECT_EQ(*behaviours[0]->GetClassId(), cameralib::AfxCorrectionBehaviourClassId());
        const auto* gamma = static_cast<const cameralib::CXR_AfxCorrectionBehaviour::SXR_Params*>(behaviours[0]);
        EXPECT_EQ(gamma->multiplierSource, &PlayersGamma);
        EXPECT_EQ(gamma->m_aParameters.Count(), 4u);
        ASSERT_EQ(*behaviours[1]->GetClassId(), cameralib::AfxTimeLineBehavClassId());
        EXPECT_STREQ(static_cast<const cameralib::CXR_AfxTimeLineBehav::SXR_Params*>(behaviours[1])->m_szFileName, "");
        ASSERT_EQ(m.GetBehaviourCount(), 2u);
        EXPECT_NE(dynamic_cast<cameralib::CXR_AfxCorrectionBehaviour*>(m.GetBehaviour(0)), nullptr);
        EXPECT_NE(dynamic_cast<cameralib::CXR_AfxTimeLineBehav*>(m.GetBehaviour(1)), nullptr);
        // The test stage's own cameras.
        auto* tv = dynamic_cast<cameralib::CXR_CameraSet*>(m.GetTvCameras());
        ASSERT_NE(tv, nullptr);
        ASSERT_EQ(tv->GetEntryCount(), 2u);
        EXPECT_STREQ(NameOf(tv->GetEntry(0)), "StartGantry");
        EXPECT_STREQ(NameOf(tv->GetEntry(1)), "FinishStand");
        // The stage's after-effect flow: the finish stand takes its own look over the stage's.
        EXPECT_EQ(m.GetLibrary().GetLoadError(), "");
        const cameralib::VirtualCamera* stand = m.GetLibrary().Find("FinishStand");
        ASSERT_NE(stand, nullptr);
        EXPECT_EQ(tv->GetEntry(1)->GetBoundAfx(), &stand->afx);
        EXPECT_EQ(tv->GetEntry(0)->GetBoundAfx(), nullptr);
        EXPECT_FLOAT_EQ(stand->afx.m_Bloom.m_CLUT.m_fExposure, 1.15f);
        EXPECT_FLOAT_EQ(stand->afx.m_Bloom.m_CLUT.m_fContrast, 1.1f);
        EXPECT_TRUE(stand->afx.m_Haze.HazeActive);
        EXPECT_TRUE(stand->afx.m_MotionBlur.m_bActive);
        ASSERT_NE(m.GetCameras(), nullptr);
        ASSERT_NE(m.GetGameCameras(), nullptr);
        ASSERT_NE(m.GetReplayCameras(), nullptr);
        ASSERT_NE(m.GetHighlightCameras(), nullptr);
        EXPECT_EQ(m.GetGameCameras()->GetEntryCount(), 4u);
        // The cockpit's grade while looking back is the stage flow's, flatter than the stage's.
        const auto* cockpit = dynamic_cast<const cameralib::CXR_PhysicCockpitCamera*>(m.GetGameCameras()->GetEntry(2));
        ASSERT_NE(cockpit, nullptr);
        EXPECT_FLOAT_EQ(cockpit->GetLookBackAfx().m_Bloom.m_CLUT.m_fContrast, 0.6f);
        EXPECT_FLOAT_EQ(cockpit->GetDamageAfx().m_Bloom.m_CLUT.m_fExposure, 2.5f);
        EXPECT_EQ(m.GetReplayCameras()->GetEntryCount(), 2u);
        EXPECT_EQ(m.GetHighlightCameras()->GetEntryCount(), 1u);
        SemaphoreCamera* semaphore = nullptr;
        FinishlineCamera* finish = nullptr;
        for (size_t i = 0; i < m.GetCameras()->GetEntryCount(); ++i) {
            cameralib::CXR_Camera* entry = m.GetCameras()->GetEntry(i);
            if (std::string(NameOf(entry)) == "SemaphoreCamera") semaphore = dynamic_cast<SemaphoreCamera*>(entry);
            if (std::string(NameOf(entry)) == "FinishlineCamera") finish = dynamic_cast<FinishlineCamera*>(entry);
        }
        ASSERT_NE(semaphore, nullptr) << "the count-down's camera set, made by the game's factory";
        EXPECT_NE(finish, nullptr);
        // One child camera along a time line per group of two count-down phases.
        EXPECT_EQ(semaphore->GetEntryCount(), 2u);
        m.SetTargetVehicle(&rig.field.Vehicle(0), true);
        rig.Frames(1);
        EXPECT_EQ(m.GetCameras()->GetCurrentEntry(), m.GetGameCameras());
        EXPECT_EQ(m.GetGameCameraIndex(), 0);
        // The cameras over the loaded race before the start, in their order; the first
        // step of the start lights shows the first of them.
        StartCameraSet* start = m.GetStartCameras();
        ASSERT_NE(start, nullptr) << "made by the game's factory";
        EXPECT_EQ(start->GetParent(), m.GetCameras());
        ASSERT_EQ(start->GetEntryCount(), 3u);
        EXPECT_STREQ(NameOf(start->GetEntry(0)), "GridFlyOver");
        EXPECT_STREQ(NameOf(start->GetEntry(2)), "StartLine");
        EXPECT_EQ(StartCameraSet::OfRace(&rig.field.race), nullptr) << "the race was given no cameras yet";
        rig.field.race.SetCameraManager(&m);
        EXPECT_EQ(StartCameraSet::OfRace(&rig.field.race), start);
        ASSERT_TRUE(start->Advance());
        rig.Frames(1);
        EXPECT_EQ(m.GetCameras()->GetCurrentEntry(), start);
        EXPECT_EQ(start->GetCurrentEntry(), start->GetEntry(0));
        rig.field.race.SetCameraManager(nullptr);
    }
}

// The online race shows the local player's finish from the end camera it asks for by name;
// the sample's are extra cameras of the manager. Its celebration draws back and up behind
// the car while the car parks: each frame of its move (eight seconds) the eye stands behind
// and above the car and near it, the car turning as it stops.
TEST(RaceViewManger, TheShippedEndCamerasFollowTheCarAfterTheFinish)
{
    ShippedInstallation shipped;
    {
        SceneFile scene;
        ASSERT_NO_FATAL_FAILURE(shipped.LoadTestStage(scene));
        ManagerRig rig;
        rig.Load(&scene);
        CXR_RaceViewManger& m = rig.mng;
        m.SelectEndCamera(false);
        ASSERT_LT(size_t(m.GetRequestedIndex()), m.GetEntryCount()) << "no camera \"OnlineRetire\"";
        EXPECT_STREQ(NameOf(m.GetEntry(size_t(m.GetRequestedIndex()))), "OnlineRetire");

        Physics::Vehicle& car = rig.field.cars[0]->physics;
        auto place = [&](float heading, const ZUN::GVector3& at) {
            car.m_oReference.m_mRotation.SetIdentity();
            const float c = std::cos(heading), s = std::sin(heading);
            // Rows: across, up, along the car.
            car.m_oReference.m_mRotation.m[0][0] = c;
            car.m_oReference.m_mRotation.m[0][2] = -s;
            car.m_oReference.m_mRotation.m[2][0] = s;
            car.m_oReference.m_mRotation.m[2][2] = c;
            car.m_oReference.m_vPos = at;
        };
        ZUN::GVector3 at{0.0f, 0.0f, 100.0f};
        place(0.0f, at);
        m.SetTargetVehicle(&rig.field.Vehicle(0), true);
        rig.Frames(2);
        m.SelectEndCamera(true);
        ASSERT_LT(size_t(m.GetRequestedIndex()), m.GetEntryCount()) << "no camera \"CelebrationCamera\"";
        rig.Frames(1);
        ASSERT_NE(dynamic_cast<cameralib::CXR_CelebrationCamera*>(m.GetCurrentEntry()), nullptr);
        // The car at 30 m/s braking to a stop over the move, turning a quarter right.
        float speed = 30.0f, heading = 0.0f;
        for (int frame = 0; frame < 200; ++frame) {
            SCOPED_TRACE(frame);
            speed = std::max(0.0f, speed - 8.0f * 0.04f);
            heading = std::min(1.57f, heading + 0.02f);
            at = at + ZUN::GVector3{std::sin(heading), 0.0f, std::cos(heading)} * (speed * 0.04f);
            place(heading, at);
            // The race's clock moves the cameras.
            rig.field.race.RestoreRaceClock(0.04f * float(frame + 1), frame + 1);
            rig.Frames(1);
            const ZUN::GVector3 forward{std::sin(heading), 0.0f, std::cos(heading)};
            const ZUN::GVector3 toEye = m.GetEye() - at;
            EXPECT_LT(toEye.Dot(forward), 0.0f) << "the eye is not behind the car";
            EXPECT_GT(toEye.y, 0.0f) << "the eye is not above the car";
            EXPECT_LT(toEye.Length(), 30.0f) << "the eye does not follow the car";
        }
    }
}

// Each of the shipped player's cameras decides, every frame, whether the followed car is drawn
// and whether it is seen from its cockpit: a human's car in the cockpit camera is seen from
// inside it, the cockpit's looking back hides it, a computer's car in the cockpit camera is
// drawn from outside; the next camera, and the replay's after the cockpit, show it again.
TEST(RaceViewManger, TheShippedCamerasShowTheFollowedCarOrSeeItFromItsCockpit)
{
    ShippedInstallation shipped;
    {
        SceneFile scene;
        ASSERT_NO_FATAL_FAILURE(shipped.LoadTestStage(scene));
        ManagerRig rig;
        rig.Load(&scene);
        CXR_RaceViewManger& m = rig.mng;
        CVehicleCfg human, computer;
        human.Flags = CVehicleCfg::kFlagHuman;
        computer.Flags = 0;
        CXR_BaseVehicle& car = rig.field.Vehicle(0);
        m.SetTargetVehicle(&car, true);
        rig.Frames(1);
        ASSERT_NE(m.GetGameCameras(), nullptr);
        const struct {
            const CVehicleCfg* driver;
            int camera; // index in Game Cameras
            bool lookBack, replay;
            const char* shown;
            bool visible, cockpitView;
        } cases[] = {
            {&human, 0, false, false, "Rear", true, false},
            {&human, 1, false, false, "Bonnet", true, false},
            {&human, 2, false, false, "Cockpit", true, true},
            {&human, 2, true, false, "Cockpit", false, false},
            {&human, 3, false, false, "Chase", true, false},
            {&computer, 2, false, false, "Cockpit", true, false},
            {&human, 2, false, false, "Cockpit", true, true},
            {&human, 2, false, true, "Follow", true, false},
        };
        for (const auto& c : cases) {
            rig.field.cars[0]->physics.SetConfig(c.driver);
            m.SetReplayCameras(c.replay);
            if (!c.replay) m.ResetCameras();
            m.SetGameCameraIndex(c.camera);
            m.SetLookBack(c.lookBack);
            rig.Frames(2);
            const std::string at = std::string(c.shown) + (c.lookBack ? " looking back" : "") +
                                   (c.driver == &human ? ", a human's car" : ", a computer's car");
            EXPECT_STREQ(NameOf(m.GetActiveLeafCamera()), c.shown) << at;
            EXPECT_EQ(car.Visible, c.visible) << at;
            EXPECT_EQ(car.CockpitView, c.cockpitView) << at;
            m.SetLookBack(false);
        }
        m.SetReplayCameras(false);
        rig.field.cars[0]->physics.SetConfig(nullptr);
    }
}

// The shipped replay's still camera stands over the test stage, behind its start, and looks
// down the road: its view meets the ground on the stage, well in from the start's edge.
TEST(RaceViewManger, TheShippedRoadsideCameraLooksUpTheStage)
{
    ShippedInstallation shipped;
    SceneFile scene;
    ASSERT_NO_FATAL_FAILURE(shipped.LoadTestStage(scene));
    ManagerRig rig;
    rig.Load(&scene);
    CXR_RaceViewManger& m = rig.mng;
    m.SetTargetVehicle(&rig.field.Vehicle(0), true);
    rig.Frames(1);
    ASSERT_NE(m.GetReplayCameras(), nullptr);
    m.SetReplayCameras(true);
    m.GetReplayCameras()->RequestIndex(1);
    rig.Frames(2);
    ASSERT_STREQ(NameOf(m.GetActiveLeafCamera()), "Roadside");
    // The stage: 12 m of road from its start edge at z = 0 up +z, the ground at height 0 there.
    const ZUN::GVector3 eye = m.GetEye();
    const ZUN::GVector3 look = m.GetTarget() - eye;
    ASSERT_GT(eye.y, 0.5f) << "the eye stands over the ground";
    ASSERT_LT(look.y, 0.0f) << "the camera looks down to the ground";
    const ZUN::GVector3 ground = eye + look * (-eye.y / look.y);
    EXPECT_GE(ground.z, 5.0f) << "where the view meets the ground, into the stage";
    EXPECT_LE(std::fabs(ground.x), 6.0f) << "where the view meets the ground, on the road";
    m.SetReplayCameras(false);
}

// Every race the program makes is seen through a race camera manager of its own from its
// construction; loaded with the camera files the race names, the race's frame updates it and
// the camera it drives stands at its eye.
TEST(RaceViewManger, ARaceOwnsItsCameraManagerAndItsFramesDriveTheViewCamera)
{
    Installation inst;
    racecam::RaceOf field{2};
    auto* views = dynamic_cast<CXR_RaceViewManger*>(field.race.GetRaceViewManager());
    ASSERT_NE(views, nullptr) << "the race was made without its camera manager";
    EXPECT_EQ(field.race.GetCameraManager(), views);
    EXPECT_FALSE(views->IsLoaded());
    CXR_GameConfig config;
    views->SetGameConfig(&config);
    field.Vehicle(0).LocalHuman = true;
    views->LoadRaceCameras(&field.race, nullptr, nullptr, "Sunny", CRace::kCamerasFile, CRace::kOrbitCameraFile);
    ASSERT_TRUE(views->IsLoaded());
    ASSERT_NE(views->GetOrbitCamera(), nullptr) << CRace::kOrbitCameraFile;
    auto* camera = new ZUN::CCamera();
    ZUN::ObjectRef::AddRef(camera);
    views->SetViewCamera(camera);
    views->FollowPlayerVehicle(true);
    EXPECT_EQ(views->GetTargetVehicle(), &field.Vehicle(0));
    field.cars[0]->physics.m_oReference.m_vPos = ZUN::GVector3{10.0f, 0.0f, 20.0f};
    field.race.Update(0, 0.04f, 0.04f);
    const ZUN::GVector3 eye = views->GetEye();
    EXPECT_LT((camera->GetWorldPosition() - eye).Length(), 1e-3f) << "the race's frame drives the view camera";
    EXPECT_GT((eye - ZUN::GVector3{0.0f, 0.0f, 0.0f}).Length(), 1.0f) << "the camera follows the car, not the origin";
    views->SetViewCamera(nullptr);
    EXPECT_EQ(views->GetViewCamera() == camera, false);
    ZUN::ObjectRef::Release(camera);
}

// The cameras a player turns (photo mode's) read the race's input: each frame hands the
// race's input manager to the camera context, none when the race has none.
TEST(RaceViewManger, EachFrameGivesTheCamerasTheRacesInput)
{
    Installation inst;
    racecam::RaceOf field{2};
    auto* views = dynamic_cast<CXR_RaceViewManger*>(field.race.GetRaceViewManager());
    ASSERT_NE(views, nullptr);
    CXR_GameConfig config;
    views->SetGameConfig(&config);
    field.Vehicle(0).LocalHuman = true;
    views->LoadRaceCameras(&field.race, nullptr, nullptr, "Sunny", CRace::kCamerasFile, CRace::kOrbitCameraFile);
    ASSERT_TRUE(views->IsLoaded());
    auto* camera = new ZUN::CCamera();
    ZUN::ObjectRef::AddRef(camera);
    views->SetViewCamera(camera);
    views->FollowPlayerVehicle(true);
    ZUN::CInputManager input;
    field.race.SetInputManager(&input);
    views->UpdateRaceCameras(0.04f);
    EXPECT_EQ(views->GetContext().inputManager, &input);
    field.race.SetInputManager(nullptr);
    views->UpdateRaceCameras(0.04f);
    EXPECT_EQ(views->GetContext().inputManager, nullptr);
    views->SetViewCamera(nullptr);
    ZUN::ObjectRef::Release(camera);
}

// The race construction's set-up of the graphics above the race core, as this library
// installs it: the race's modules bound one by one to the race's world, cars and cameras.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/modules/BenderVolumeModule.h"
#include "game3d/graphic_component/modules/GraphicModuleRegistrations.h"
#include "game3d/graphic_component/modules/PhotoModeLodModule.h"
#include "game3d/graphic_component/modules/QelRaceGraphicsSetUp.h"
#include "game3d/graphic_component/modules/WaterInteractionModule.h"
#include "game3d/graphic_component/modules/tests/ModulesTestSupport.h"
#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"
#include "game3d/graphic_component/vehicle/QelPilotLodBehaviour.h"
#include "game3d/resources/GraphicComponentResource.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

TEST(RaceGraphicsSetUp, TheLibrarysSetUpIsInstalledOnceItIsLoaded)
{
    EXPECT_EQ(RaceConstruction::RaceGraphicsSetUp::GetInstalled(), &QelRaceGraphicsSetUp::GetInstance());
}

TEST(RaceGraphicsSetUp, TheRacesModulesAreBoundOneByOneToItsWorldCarsAndCameras)
{
    ASSERT_TRUE(GraphicModule::RegisterGraphicModules());
    const std::string path = std::string(QEL_SAMPLE_FILES) + "/Data/GraphicManager.xml";
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    CXR_GraphicsManager graphics;
    std::string reason;
    const bool loaded = graphics.LoadModules(path.c_str(), &reason);
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(loaded) << reason;
    using namespace GraphicModule;
    auto* water = static_cast<WaterInteractionModule*>(graphics.GetModules().Find(WaterInteractionModule::kClassId));
    auto* bender = static_cast<BenderVolumeModule*>(graphics.GetModules().Find(BenderVolumeModule::kClassId));
    auto* photo = static_cast<PhotoModeLodModule*>(graphics.GetModules().Find(PhotoModeLodModule::kClassId));
    ASSERT_TRUE(water && bender && photo);

    moduletest::CameraWorld scene;
    CAbsRaceSettings settings;
    for (int i = 0; i < 2; ++i) {
        CVehicleCfg* p = settings.AddParticipant();
        p->Flags = i == 0 ? CVehicleCfg::kFlagHuman : 0;
        p->Vehicle = ZUN::CObjectId("TestCar");
    }
    settings.NumVehicles = 2;
    CRace race;
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    ASSERT_EQ(race.GetVehicleManager()->GetVehicleCount(), 2);
    RaceConstruction::RaceData data;
    data.m_pRace = &race;
    data.m_pWorld = scene.world;
    data.m_pRaceGraphics = &graphics;
    QelRaceGraphicsSetUp& setUp = QelRaceGraphicsSetUp::GetInstance();

    // Each car read as one without physics: four points each.
    water->SetFrameReader([](const CXR_BaseVehicle&, CXR_GraphicsManager::SVehicleFrame* frame) {
        *frame = CXR_GraphicsManager::SVehicleFrame{};
    });
    EXPECT_FALSE(water->IsReady());
    setUp.SetupWaterInteraction(data);
    EXPECT_TRUE(water->IsReady());
    EXPECT_EQ(water->GetPoints().size(), 8u) << "four points for each of the two cars";
    EXPECT_FALSE(bender->IsReady()) << "bound only with the local human";

    setUp.SetupLocalHumanModules(data, race.GetVehicleManager()->GetVehicle(0));
    EXPECT_TRUE(bender->IsReady());

    EXPECT_FALSE(photo->IsReady());
    setUp.SetupPhotoModeLod(data);
    EXPECT_TRUE(photo->IsReady());

    // Without the race there is nothing to bind to: nothing changes.
    RaceConstruction::RaceData none;
    none.m_pRaceGraphics = &graphics;
    setUp.SetupWaterInteraction(none);
    EXPECT_EQ(water->GetPoints().size(), 8u);
    data.m_pRace = nullptr;
    data.m_pWorld = nullptr;
    data.m_pRaceGraphics = nullptr;
    none.m_pRaceGraphics = nullptr;
}

namespace {

// A component that answers its named parts and behaviours.
class Part : public GCLib::GraphicComponentInterface {
public:
    GCLib::GraphicComponentInterface* FindChild(const ZUN::CObjectId& id) const override
    {
        auto it = children.find(id.Get64());
        return it == children.end() ? nullptr : it->second;
    }
    GCLib::GraphicComponentInterface* FindChildComponent(const ZUN::CObjectId& id) const override
    {
        auto it = components.find(id.Get64());
        return it == components.end() ? nullptr : it->second;
    }
    GCLib::GraphicBehaviourInterface* FindBehaviour(uint64_t nameHash) const override
    {
        auto it = behaviours.find(nameHash);
        return it == behaviours.end() ? nullptr : it->second;
    }
    std::map<uint64_t, GCLib::GraphicComponentInterface*> children, components;
    std::map<uint64_t, GCLib::GraphicBehaviourInterface*> behaviours;
};

constexpr const char kTypes[] = R"(<Resources>
  <Resource Type="TyreTexture" Params="Brand,TerranType"/>
  <Resource Type="Car" Params="CarId,CrewId,ParticipantId"/>
  <Resource Type="CrewDriver" Params="CrewId,ParticipantId"/>
  <Resource Type="CrewCodriver" Params="CrewId,ParticipantId"/>
  <Resource Type="RaceCar">
    <Resource Type="TyreTexture"/>
    <Resource Type="CrewDriver"/>
    <Resource Type="CrewCodriver"/>
    <Resource Type="Car"/>
  </Resource>
</Resources>)";

class CameraDetail : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        const std::string root = QelTest::TempFolder() + "camera-detail/";
        std::filesystem::create_directories(root);
        ZUN::SetInstallRoot(root.c_str());
        std::ofstream(root + "Types.xml") << kTypes;
        QelPilotXmlParser::GetInstance()->Add(ZUN::CObjectId("P_Lind"), "Lind");
        QelVehicleXmlParser::GetInstance()->Add(ZUN::CObjectId("V_Kestrel"), "Kestrel");
        graphics.Initialize("Types.xml", nullptr);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        for (int i = 0; i < 2; ++i) {
            CVehicleCfg* p = settings.AddParticipant();
            p->Pilot = ZUN::CObjectId("P_Lind");
            p->Vehicle = ZUN::CObjectId("V_Kestrel");
        }
        settings.NumVehicles = 2;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetCameraManager(&cameras);
        data.m_pGraphics = &graphics;
        data.m_pSettings = &settings;
        data.m_pRace = &race;
    }
    void TearDown() override
    {
        data.m_pGraphics = nullptr;
        data.m_pSettings = nullptr;
        data.m_pRace = nullptr;
        QelPilotXmlParser::GetInstance()->Clear();
        QelVehicleXmlParser::GetInstance()->Clear();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    void Register(const ZUN::CObjectId& type, const ResourceManagement::ResourceParams& request,
                  GCLib::GraphicComponentInterface* component)
    {
        const ZUN::CObjectId id = graphics.MakeResourceId(type, &request, 0);
        ResourceManagement::GraphicComponentResource r({id, -1}, &graphics.GetResourcesManager());
        graphics.BeginGraphicComponent(r, id, type, &request);
        r.SetObject(component);
        ASSERT_NE(graphics.RegisterGraphicComponent(r), nullptr);
    }

    // Owners first: the cameras outlive the behaviours listening to them, the parts and
    // behaviours the resources that point at them.
    cameralib::CXR_CameraMng cameras;
    GCLib::CameraBasedLodBehaviour carDetail;
    QelPilotLodBehaviour crewDetail;
    GCLib::CameraBasedLodBehaviour notACrewsDetail;
    Part parts[8];
    ResourceManagement::QEL_GraphicResourceManager graphics;
    CAbsRaceSettings settings;
    CRace race;
    RaceConstruction::RaceData data;

private:
    uint32_t m_options = 0;
};

} // namespace

TEST_F(CameraDetail, EachRaceCarsBodyGetsThePhotoModeAndStartLightsLevels)
{
    using namespace ResourceManagement;
    const VehicleCustomization none;
    // The first car with its body and the body's race part; the second without a body.
    parts[2].behaviours[ZUN::Hash64("CameraBasedLodBehaviour")] = &carDetail;
    parts[1].children[ZUN::CObjectId("Race").Get64()] = &parts[2];
    parts[0].components[ZUN::CObjectId("Vehicle").Get64()] = &parts[1];
    for (int i = 0; i < 2; ++i) {
        ResourceParams car;
        ASSERT_TRUE(BuildRaceCarParams(ZUN::CObjectId("V_Kestrel"), ZUN::CObjectId("P_Lind"), ZUN::CObjectId(),
                                       settings.Track, i, none, car));
        Register(Names::kRaceCar, car, &parts[i == 0 ? 0 : 3]);
    }
    QelRaceGraphicsSetUp::GetInstance().SetupCameraLod(data);
    EXPECT_EQ(carDetail.GetCameraLod(ZUN::CObjectId("PhotoModeCamera")), 0);
    EXPECT_EQ(carDetail.GetCameraLod(ZUN::CObjectId("SemaphoreCamera")), 1);
}

TEST_F(CameraDetail, OnlyACrewThatChoosesItsDetailByCameraFollowsTheRacesCameras)
{
    using namespace ResourceManagement;
    const VehicleCustomization none;
    parts[4].behaviours[ZUN::Hash64("LodSelection")] = &crewDetail;
    parts[5].children[ZUN::CObjectId("Race").Get64()] = &parts[4];
    parts[6].behaviours[ZUN::Hash64("LodSelection")] = &notACrewsDetail;
    parts[7].children[ZUN::CObjectId("Race").Get64()] = &parts[6];
    for (int i = 0; i < 2; ++i) {
        ResourceParams crew;
        ASSERT_TRUE(BuildCrewParams(ZUN::CObjectId("P_Lind"), ZUN::CObjectId(), i, &none, crew));
        Register(Names::kCrewDriver, crew, &parts[i == 0 ? 5 : 7]);
    }
    QelRaceGraphicsSetUp::GetInstance().SetupCrew(data, Names::kCrewCodriver);
    EXPECT_EQ(crewDetail.GetCameraManager(), nullptr) << "the co-drivers are not these crews";
    QelRaceGraphicsSetUp::GetInstance().SetupCrew(data, Names::kCrewDriver);
    EXPECT_EQ(crewDetail.GetCameraManager(), &cameras);
    EXPECT_EQ(notACrewsDetail.GetCameraManager(), nullptr);
    crewDetail.SetCameraManager(nullptr);
}

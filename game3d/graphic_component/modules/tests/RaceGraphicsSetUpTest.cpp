// The race construction's set-up of the graphics above the race core, as this library
// installs it: the race's modules bound one by one to the race's world, cars and cameras.
#include <gtest/gtest.h>

#include <string>

#include "game3d/graphic_component/modules/BenderVolumeModule.h"
#include "game3d/graphic_component/modules/GraphicModuleRegistrations.h"
#include "game3d/graphic_component/modules/PhotoModeLodModule.h"
#include "game3d/graphic_component/modules/QelRaceGraphicsSetUp.h"
#include "game3d/graphic_component/modules/WaterInteractionModule.h"
#include "game3d/graphic_component/modules/tests/ModulesTestSupport.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/xmllib/XmlMng.h"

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

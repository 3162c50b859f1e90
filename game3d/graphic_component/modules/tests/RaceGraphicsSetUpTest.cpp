// The race construction's set-up of the graphics above the race core, as this library
// installs it: the race's modules bound one by one to the race's world, cars and cameras.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/cockpit/GameVehicleComponentMaker.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/modules/BenderVolumeModule.h"
#include "game3d/graphic_component/modules/GraphicModuleRegistrations.h"
#include "game3d/graphic_component/modules/PhantomModule.h"
#include "game3d/graphic_component/modules/LodSelectionModule.h"
#include "game3d/graphic_component/modules/PhotoModeLodModule.h"
#include "game3d/graphic_component/modules/QelRaceGraphicsSetUp.h"
#include "game3d/graphic_component/modules/SSSFadeVehicleModule.h"
#include "game3d/graphic_component/modules/WaterInteractionModule.h"
#include "game3d/graphic_component/modules/tests/ModulesTestSupport.h"
#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"
#include "game3d/graphic_component/vehicle/CrewCodriverBehaviour.h"
#include "game3d/graphic_component/vehicle/CrewDriverBehaviour.h"
#include "game3d/graphic_component/vehicle/GraphicComponentDriverName.h"
#include "game3d/graphic_component/vehicle/QelPilotLodBehaviour.h"
#include "game3d/resources/GraphicComponentResource.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/ResourcesManager.h"
#include "game3d/resources/TextureResource.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/db/Database.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/SetupStep.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/GfxFontRegistry.h"
#include "libs/zunutils/tests/FontFiles.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldManager.h"

TEST(RaceGraphicsSetUp, TheLibrarysSetUpIsInstalledOnceItIsLoaded)
{
    // The address is compared: the race core sees only the installed interface, and it must be
    // this library's single instance. Nothing in the test installs it, so that has to happen on
    // loading.
    EXPECT_EQ(RaceConstruction::RaceGraphicsSetUp::GetInstalled(), &QelRaceGraphicsSetUp::GetInstance());
}

TEST(RaceGraphicsSetUp, TheRacesModulesAreBoundOneByOneToItsWorldCarsAndCameras)
{
    ASSERT_TRUE(GraphicModule::RegisterGraphicModules());
    const std::string path = std::string(QEL_SAMPLE_FILES) + "/Data/GraphicManager.xml";
    // Saved and restored around the load, before the assertion, because the XML manager is shared
    // by all tests in the program.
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
    // The module pointers are used without further checks from here on, so the test stops if one
    // is missing.
    ASSERT_TRUE(water && bender && photo);

    moduletest::CameraWorld scene;
    CAbsRaceSettings settings;
    for (int i = 0; i < 2; ++i) {
        CVehicleCfg* p = settings.AddParticipant();
        // The first car is the local human's and the second has no flags; the human modules are
        // later bound to vehicle 0.
        p->Flags = i == 0 ? CVehicleCfg::kFlagHuman : 0;
        p->Vehicle = ZUN::CObjectId("TestCar");
    }
    settings.NumVehicles = 2;
    CRace race;
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    ASSERT_EQ(race.GetVehicleManager()->GetVehicleCount(), 2);
    RaceConstruction::RaceData data;
    // The race data only borrows these locals; the pointers are cleared again at the end of the
    // test.
    data.m_pRace = &race;
    data.m_pWorld = scene.world;
    data.m_pRaceGraphics = &graphics;
    QelRaceGraphicsSetUp& setUp = QelRaceGraphicsSetUp::GetInstance();

    // Each car read as one without physics: four points each.
    water->SetFrameReader([](const CXR_BaseVehicle&, CXR_GraphicsManager::SVehicleFrame* frame) {
        *frame = CXR_GraphicsManager::SVehicleFrame{};
    });
    // Readiness is checked before and after each step, so a module that was ready from the start
    // could not pass for one bound by its step.
    EXPECT_FALSE(water->IsReady());
    setUp.SetupWaterInteraction(data);
    EXPECT_TRUE(water->IsReady());
    EXPECT_EQ(water->GetPoints().size(), 8u) << "four points for each of the two cars";
    EXPECT_FALSE(bender->IsReady()) << "bound only with the local human";

    // Vehicle 0 is the participant flagged as human above.
    setUp.SetupLocalHumanModules(data, race.GetVehicleManager()->GetVehicle(0));
    EXPECT_TRUE(bender->IsReady());

    EXPECT_FALSE(photo->IsReady());
    setUp.SetupPhotoModeLod(data);
    EXPECT_TRUE(photo->IsReady());

    auto* detail = static_cast<LodSelectionModule*>(graphics.GetModules().Find(LodSelectionModule::kClassId));
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->IsReady());
    // Needs only the world: the module becomes ready although no car has graphics to enter.
    setUp.SetupLodSelection(data);
    EXPECT_TRUE(detail->IsReady()) << "bound to the race's world";
    EXPECT_TRUE(detail->GetEntries().empty()) << "cars built without graphics take no place";

    // Without the race there is nothing to bind to: nothing changes.
    RaceConstruction::RaceData none;
    none.m_pRaceGraphics = &graphics;
    setUp.SetupWaterInteraction(none);
    // The points of the earlier binding must survive; a set-up without a race returns without
    // clearing them.
    EXPECT_EQ(water->GetPoints().size(), 8u);
    // Drops the borrowed pointers so that neither race data still refers to the test's locals when
    // it is destroyed.
    data.m_pRace = nullptr;
    data.m_pWorld = nullptr;
    data.m_pRaceGraphics = nullptr;
    none.m_pRaceGraphics = nullptr;
}

namespace {

// A component that answers its named parts and behaviours.
class Part : public GCLib::GraphicComponentInterface {
public:
    // Children and components are kept in separate maps, so a part entered for one lookup is not
    // found by the other. This way a test also fixes which of the two lookups the set-up uses at
    // each level.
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
    // Keyed by the hash of the behaviour's name, as the tests insert with ZUN::Hash64.
    GCLib::GraphicBehaviourInterface* FindBehaviour(uint64_t nameHash) const override
    {
        auto it = behaviours.find(nameHash);
        return it == behaviours.end() ? nullptr : it->second;
    }
    std::map<uint64_t, GCLib::GraphicComponentInterface*> children, components;
    std::map<uint64_t, GCLib::GraphicBehaviourInterface*> behaviours;
};

// The resource types this installation knows. Params lists what goes into a type's key, and
// [CrewId] in a path is replaced by the crew's asset name, so "Lind" gives
// Data\Crew\Lind\Animations.xml. CrewCodriver names no animation list, and DriverName has no
// parameters, so labels differ only by their number; tests below depend on both.
constexpr const char kTypes[] = R"(<Resources>
  <Resource Type="TyreTexture" Params="Brand,TerranType"/>
  <Resource Type="Car" Params="CarId,CrewId,ParticipantId"/>
  <Resource Type="CrewDriver" Params="CrewId,ParticipantId">
    <File Label="GraphicConfig" Path="Data/Crews/[CrewId]/Driver.xml"/>
    <File Label="AnimationList" Path="Data\Crew\[CrewId]\Animations.xml"/>
  </Resource>
  <Resource Type="CrewCodriver" Params="CrewId,ParticipantId"/>
  <Resource Type="PhantomCar" Params="CarId,ParticipantId"/>
  <Resource Type="DriverName">
    <File Label="FontFile" Path="Icons\LabelFont.fnt"/>
    <File Label="IconBin" Path="Data\Icons\Label.bin"/>
    <File Label="GraphicConfig" Path="Icons/Label.xml"/>
    <File Label="BehaviourConfig" Path="Icons/LabelBehaviours.xml"/>
  </Resource>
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
        // Text parsing is added to the options in force and stays on for the whole test; TearDown
        // puts the saved value back.
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        root = QelTest::TempFolder() + "camera-detail/";
        std::filesystem::create_directories(root);
        // Relative paths such as "Types.xml" are resolved against this folder, so it must be set
        // before the resource manager is initialised.
        ZUN::SetInstallRoot(root.c_str());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when Initialize reads it.
        std::ofstream(root + "Types.xml") << kTypes;
        // The parsers are singletons that turn ids into asset names, P_Lind into "Lind" and
        // V_Kestrel into "Kestrel". They must know them before any resource parameters are built.
        QelPilotXmlParser::GetInstance()->Add(ZUN::CObjectId("P_Lind"), "Lind");
        QelVehicleXmlParser::GetInstance()->Add(ZUN::CObjectId("V_Kestrel"), "Kestrel");
        graphics.Initialize("Types.xml", nullptr);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        // Both participants have the same driver and the same car, so their resources can differ
        // only by the participant's number.
        for (int i = 0; i < 2; ++i) {
            CVehicleCfg* p = settings.AddParticipant();
            p->Pilot = ZUN::CObjectId("P_Lind");
            p->Vehicle = ZUN::CObjectId("V_Kestrel");
        }
        settings.NumVehicles = 2;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        // The crew set-up takes the camera manager from the race, so it has to be there before
        // that step is called.
        race.SetCameraManager(&cameras);
        data.m_pGraphics = &graphics;
        data.m_pSettings = &settings;
        data.m_pRace = &race;
    }
    void TearDown() override
    {
        // Runs while the members still exist, so the race data no longer points at them when they
        // are destroyed.
        data.m_pGraphics = nullptr;
        data.m_pSettings = nullptr;
        data.m_pRace = nullptr;
        // Parsers, options and install root are shared by the process; without this, the names and
        // the folder would carry over into later tests.
        QelPilotXmlParser::GetInstance()->Clear();
        QelVehicleXmlParser::GetInstance()->Clear();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // Files a component under the id the set-up works out for itself from the same type and
    // parameters. If the request differs in one key parameter, the set-up simply does not find the
    // component.
    void Register(const ZUN::CObjectId& type, const ResourceManagement::ResourceParams& request,
                  GCLib::GraphicComponentInterface* component)
    {
        const ZUN::CObjectId id = graphics.MakeResourceId(type, &request, 0);
        // The resource built here is a local carrier; the manager's own entry is what
        // RegisterGraphicComponent returns. The component stays the fixture's.
        ResourceManagement::GraphicComponentResource r({id, -1}, &graphics.GetResourcesManager());
        graphics.BeginGraphicComponent(r, id, type, &request);
        r.SetObject(component);
        // Inside a helper a failed assertion leaves only the helper; the calling test goes on with
        // the failure recorded.
        ASSERT_NE(graphics.RegisterGraphicComponent(r), nullptr);
    }

    // Owners first: the cameras outlive the behaviours listening to them, the parts and
    // behaviours the resources that point at them.
    cameralib::CXR_CameraMng cameras;
    GCLib::CameraBasedLodBehaviour carDetail;
    QelPilotLodBehaviour crewDetail;
    GCLib::CameraBasedLodBehaviour notACrewsDetail;
    // Shared out by index: the race car test uses 0 to 3 and the crew detail test 4 to 7.
    Part parts[8];
    GCLib::CrewDriverBehaviour driverAnimations;
    GCLib::CrewCodriverBehaviour codriverAnimations;
    Part crewParts[5];
    moduletest::Component phantomCars[2], phantomLabels[2];
    GCLib::GraphicComponentDriverName namePlates;
    ResourceManagement::QEL_GraphicResourceManager graphics;
    CAbsRaceSettings settings;
    CRace race;
    RaceConstruction::RaceData data;
    std::string root;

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
    // The set-up has to walk three levels: component "Vehicle" of the car, child "Race" of the
    // body, then the behaviour by name. Each link is entered in the map that its lookup reads.
    parts[1].children[ZUN::CObjectId("Race").Get64()] = &parts[2];
    parts[0].components[ZUN::CObjectId("Vehicle").Get64()] = &parts[1];
    for (int i = 0; i < 2; ++i) {
        ResourceParams car;
        ASSERT_TRUE(BuildRaceCarParams(ZUN::CObjectId("V_Kestrel"), ZUN::CObjectId("P_Lind"), ZUN::CObjectId(),
                                       settings.Track, i, none, car));
        // The second car is parts[3], which has no children at all. The set-up must pass over it
        // without failing.
        Register(Names::kRaceCar, car, &parts[i == 0 ? 0 : 3]);
    }
    QelRaceGraphicsSetUp::GetInstance().SetupCameraLod(data);
    // Each camera id maps to a detail level: 0 for the photo mode camera and 1 for the start
    // lights' camera.
    EXPECT_EQ(carDetail.GetCameraLod(ZUN::CObjectId("PhotoModeCamera")), 0);
    EXPECT_EQ(carDetail.GetCameraLod(ZUN::CObjectId("SemaphoreCamera")), 1);
}

TEST_F(CameraDetail, OnlyACrewThatChoosesItsDetailByCameraFollowsTheRacesCameras)
{
    using namespace ResourceManagement;
    const VehicleCustomization none;
    // The behaviour name is the same for both crews, but only the first is a QelPilotLodBehaviour.
    // The name alone must therefore not decide who is given the cameras.
    parts[4].behaviours[ZUN::Hash64("LodSelection")] = &crewDetail;
    parts[5].children[ZUN::CObjectId("Race").Get64()] = &parts[4];
    parts[6].behaviours[ZUN::Hash64("LodSelection")] = &notACrewsDetail;
    parts[7].children[ZUN::CObjectId("Race").Get64()] = &parts[6];
    for (int i = 0; i < 2; ++i) {
        ResourceParams crew;
        ASSERT_TRUE(BuildCrewParams(ZUN::CObjectId("P_Lind"), ZUN::CObjectId(), i, &none, crew));
        // The crew's root part is registered, not its race part, so the set-up has to go through
        // the child "Race" as well.
        Register(Names::kCrewDriver, crew, &parts[i == 0 ? 5 : 7]);
    }
    // Run first with the other crew type: no co-driver is registered here, so a set-up that
    // ignored its type argument would show up at once.
    QelRaceGraphicsSetUp::GetInstance().SetupCrew(data, Names::kCrewCodriver);
    EXPECT_EQ(crewDetail.GetCameraManager(), nullptr) << "the co-drivers are not these crews";
    QelRaceGraphicsSetUp::GetInstance().SetupCrew(data, Names::kCrewDriver);
    EXPECT_EQ(crewDetail.GetCameraManager(), &cameras);
    EXPECT_EQ(notACrewsDetail.GetCameraManager(), nullptr);
    // Ends the behaviour's tie to the camera manager while both objects still exist.
    crewDetail.SetCameraManager(nullptr);
}

TEST_F(CameraDetail, EachCrewMembersAnimationsTakeTheListItsResourceTypeNamesForTheCrew)
{
    using namespace ResourceManagement;
    const VehicleCustomization none;
    // Gives the co-driver a list beforehand, so that an unwanted overwrite can be seen in the
    // checks below.
    codriverAnimations.SetAnimationsFile("Data\\Crew\\Own.xml");
    // The first driver with its race part; the second without one; one co-driver.
    Part& driverRace = crewParts[0];
    // Names for places in crewParts: index 0 is the first driver's race part, 1 and 2 are the
    // drivers, 3 and 4 the co-driver's race part and the co-driver.
    Part* drivers = &crewParts[1];
    Part& codriverRace = crewParts[3];
    Part& codriver = crewParts[4];
    driverRace.behaviours[ZUN::Hash64("AnimationsBehaviour")] = &driverAnimations;
    drivers[0].children[ZUN::CObjectId("Race").Get64()] = &driverRace;
    codriverRace.behaviours[ZUN::Hash64("AnimationsBehaviour")] = &codriverAnimations;
    codriver.children[ZUN::CObjectId("Race").Get64()] = &codriverRace;
    for (int i = 0; i < 2; ++i) {
        ResourceParams crew;
        ASSERT_TRUE(BuildCrewParams(ZUN::CObjectId("P_Lind"), ZUN::CObjectId(), i, &none, crew));
        // The second driver has no "Race" child and has to be skipped.
        Register(Names::kCrewDriver, crew, &drivers[i]);
        if (i == 0) Register(Names::kCrewCodriver, crew, &codriver);
    }
    QelRaceGraphicsSetUp::GetInstance().SetupCrew(data, Names::kCrewDriver);
    // The path is the type's AnimationList with [CrewId] filled in as "Lind", the asset name
    // registered for P_Lind.
    EXPECT_STREQ(driverAnimations.GetAnimationsFile(), "Data\\Crew\\Lind\\Animations.xml") << "the crew's own list";
    EXPECT_STREQ(codriverAnimations.GetAnimationsFile(), "Data\\Crew\\Own.xml") << "the drivers' set-up only";
    // The list is read at once; this installation has no such file, which the step reports.
    EXPECT_NE(data.m_report.find("the crew's animation list Data\\Crew\\Lind\\Animations.xml: "), std::string::npos)
        << data.m_report;
    // The report collects text over several steps, so its state is kept and compared with the one
    // after the co-drivers' step.
    const std::string reported = data.m_report;
    QelRaceGraphicsSetUp::GetInstance().SetupCrew(data, Names::kCrewCodriver);
    EXPECT_STREQ(codriverAnimations.GetAnimationsFile(), "Data\\Crew\\Own.xml")
        << "a type that names no list leaves the behaviour's own";
    EXPECT_EQ(data.m_report, reported) << "nothing read, nothing reported";
}

TEST_F(CameraDetail, PhantomsJoinTheModuleWithTheirCarsAndTheirLabelsOnlyWhenNamesAreShown)
{
    using namespace ResourceManagement;
    ASSERT_TRUE(GraphicModule::RegisterGraphicModules());
    const std::string path = std::string(QEL_SAMPLE_FILES) + "/Data/GraphicManager.xml";
    const uint32_t options = GetXmlManager()->GetOptions();
    // Adds to the options in place of replacing them, since the fixture has already changed them
    // for this test.
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    CXR_GraphicsManager modules;
    std::string reason;
    // The sample's module file, outside this test's installation.
    ZUN::SetInstallRoot("/");
    const bool loaded = modules.LoadModules(path.c_str(), &reason);
    // The test's own folder comes back before the assertion, because the resources used afterwards
    // are looked up there.
    ZUN::SetInstallRoot(root.c_str());
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(loaded) << reason;
    auto* phantoms =
        static_cast<GraphicModule::PhantomModule*>(modules.GetModules().Find(GraphicModule::PhantomModule::kClassId));
    ASSERT_NE(phantoms, nullptr);
    data.m_pRaceGraphics = &modules;

    // Three phantoms after the racing cars: the first and the third have cars, numbered 0
    // and 1 over the phantoms whose car was built; each car has its label.
    for (int i = 0; i < 3; ++i) {
        // The two racing cars hold places 0 and 1 among the participants, so the phantoms get 2, 3
        // and 4.
        CVehicleCfg* p = settings.AddParticipant();
        p->Flags = CVehicleCfg::kFlagPhantom;
        p->Vehicle = ZUN::CObjectId(i == 1 ? "V_Unbuilt" : "V_Kestrel");
    }
    moduletest::Component* cars = phantomCars;
    moduletest::Component* labels = phantomLabels;
    for (int i = 0; i < 2; ++i) {
        ResourceParams car;
        // The number i counts built phantom cars, not participants: the third phantom, participant
        // 4, takes car 1.
        ASSERT_TRUE(BuildPhantomCarParams(ZUN::CObjectId("V_Kestrel"), ZUN::CObjectId(), i, car));
        // This id matters beyond the lookup: the set-up makes it the participant id of the
        // phantom, and the record is found under it.
        cars[i].SetId(ZUN::CObjectId(i == 0 ? "GhostCarA" : "GhostCarB"));
        Register(Names::kPhantomCar, car, &cars[i]);
        // Label numbers start at 1 while car numbers start at 0, so car 0 goes with label 1 and
        // car 1 with label 2.
        const ZUN::CObjectId label = graphics.MakeResourceId(Names::kDriverName, nullptr, unsigned(i + 1));
        GraphicComponentResource r({label, -1}, &graphics.GetResourcesManager());
        graphics.BeginGraphicComponent(r, label, Names::kDriverName, nullptr);
        r.SetObject(&labels[i]);
        ASSERT_NE(graphics.RegisterGraphicComponent(r), nullptr);
    }
    // The phantom without a car of its own is the default car's: none was built for it.
    QelVehicleXmlParser::GetInstance()->SetDefaultAsset(ZUN::CObjectId(), "NoSuchCar");

    settings.ShowDriverName = false;
    QelRaceGraphicsSetUp::GetInstance().SetupPhantoms(data);
    // Three phantoms but two records: the one without a car makes none and does not use up a
    // number either.
    ASSERT_EQ(phantoms->GetRecordCount(), 2u);
    const ParticipantId first(cars[0].GetId()), second(cars[1].GetId());
    // Participant 3 lies between the two that are checked; the numbering skips it, so the second
    // car belongs to participant 4.
    EXPECT_TRUE(settings.Partecipant[2]->ParticipantHash.IsEqual(first)) << "the phantom is known by its car";
    EXPECT_TRUE(settings.Partecipant[4]->ParticipantHash.IsEqual(second));
    ASSERT_NE(phantoms->FindRecord(first), nullptr);
    EXPECT_EQ(phantoms->FindRecord(first)->name, nullptr) << "no labels while names are not shown";

    settings.ShowDriverName = true;
    // Running the set-up again must complete the existing records with their labels and not add
    // new ones.
    QelRaceGraphicsSetUp::GetInstance().SetupPhantoms(data);
    ASSERT_EQ(phantoms->GetRecordCount(), 2u) << "the same phantoms again";
    EXPECT_EQ(phantoms->FindRecord(first)->name, &labels[0]);
    EXPECT_EQ(phantoms->FindRecord(second)->name, &labels[1]);
    EXPECT_EQ(phantoms->GetSplineTexture(), nullptr) << "no ghost path picture was imported";

    // The imported path picture (no key parameters) reaches the module, and holds on while
    // the module has it; a resource of that name that is not a texture gives none.
    ZUN::ITexture* picture = ZUN::CTextureManager::Create(ZUN::kClassTexture2D); // our reference
    // Made without parameters and with number 0, so one path picture serves the whole race.
    const ZUN::CObjectId splineId = graphics.MakeResourceId(Names::kPhantomSpline, nullptr, 0);
    {
        // Scoped so that the local resource is gone before the references are counted.
        TextureResource spline({splineId, -1}, &graphics.GetResourcesManager());
        graphics.BeginTexture(spline, splineId, Names::kPhantomSpline, nullptr);
        spline.SetObject(picture);
        ASSERT_NE(graphics.RegisterTexture(spline), nullptr);
    }
    QelRaceGraphicsSetUp::GetInstance().SetupPhantoms(data);
    EXPECT_EQ(phantoms->GetSplineTexture(), picture);
    // Removing hands the entry over to the caller, who unloads and deletes it. The module must by
    // then hold a reference of its own, or the picture would hang on the test's alone.
    Resource* removed = graphics.RemoveResource({splineId, -1});
    ASSERT_NE(removed, nullptr);
    removed->Unload();
    MemDeleteObject(removed);
    // AddRef returns the new count: the test's reference, the module's and the one just taken make
    // 3. The next line gives that one back, leaving 2.
    EXPECT_EQ(ZUN::ObjectRef::AddRef(picture), 3) << "ours and the module's, the resource's given back";
    ZUN::ObjectRef::Release(picture);
    {
        // The same id now belongs to a graphic component, so the set-up has to check the kind of
        // the resource before it uses it as a texture.
        GraphicComponentResource notATexture({splineId, -1}, &graphics.GetResourcesManager());
        graphics.BeginGraphicComponent(notATexture, splineId, Names::kPhantomSpline, nullptr);
        notATexture.SetObject(&labels[0]);
        ASSERT_NE(graphics.RegisterGraphicComponent(notATexture), nullptr);
    }
    QelRaceGraphicsSetUp::GetInstance().SetupPhantoms(data);
    EXPECT_EQ(phantoms->GetSplineTexture(), nullptr);
    // A result of 0 shows that the test's reference was the last, so the module released its own
    // when the lookup gave no texture.
    EXPECT_EQ(ZUN::ObjectRef::Release(picture), 0) << "the module let the picture go";
    // The module is separated from any phantom register before it is destroyed at the end of the
    // test.
    phantoms->AttachToPhantoms(nullptr);
    data.m_pRaceGraphics = nullptr;
}

TEST_F(CameraDetail, APhantomsNameLabelShowsItsDriverAndLevelAndIsKnownByThePhantomsId)
{
    using namespace ResourceManagement;
    ASSERT_TRUE(GraphicModule::RegisterGraphicModules());
    const std::string path = std::string(QEL_SAMPLE_FILES) + "/Data/GraphicManager.xml";
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    CXR_GraphicsManager modules;
    std::string reason;
    // The sample path is given in full, so the install root is set to "/" for the load and
    // returned to the test's folder afterwards.
    ZUN::SetInstallRoot("/");
    const bool loaded = modules.LoadModules(path.c_str(), &reason);
    ZUN::SetInstallRoot(root.c_str());
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(loaded) << reason;
    data.m_pRaceGraphics = &modules;

    CVehicleCfg* ghost = settings.AddParticipant();
    ghost->Flags = CVehicleCfg::kFlagPhantom;
    ghost->Vehicle = ZUN::CObjectId("V_Kestrel");
    // The bytes C3 A4 are one character, U+00E4, in UTF-8. Copying byte by byte into the UTF-16
    // text would give two characters and fail the comparison below.
    ghost->DriverName = "M\xc3\xa4rta Lind";
    ghost->m_wsLevelLabel = u"Level 12";
    ResourceParams car;
    // Car number 0: this is the first phantom whose car is built, so its label is number 1.
    ASSERT_TRUE(BuildPhantomCarParams(ZUN::CObjectId("V_Kestrel"), ZUN::CObjectId(), 0, car));
    phantomCars[0].SetId(ZUN::CObjectId("GhostCarA"));
    Register(Names::kPhantomCar, car, &phantomCars[0]);

    // The label's icon objects: "level", "name" and one the set-up does not write. The plates
    // are made ready as the name display's build does it in the program.
    for (const char* plateName : {"level", "other", "name"}) {
        ZUN::TRef<ZUN::CObject3d> plate(new ZUN::CObject3d());
        plate->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(ZUN::TRef<ZUN::Material>(new ZUN::Material()).Get())).Get());
        namePlates.AddObject3d(plate.Get(), plateName);
    }
    ResourceManagement::VehicleComponentMaker* maker = QEL_GraphicResourceManager::GetInstance().GetVehicleComponentMaker();
    ASSERT_NE(maker, nullptr) << "the vehicle graphics installed their maker";
    maker->SetUpDriverName(&namePlates, nullptr, nullptr, 2, 0xFF54DB40u);
    // Three plates give two entries: "other" is passed over.
    ASSERT_EQ(namePlates.GetNameEntryCount(), 2u);
    const ZUN::CObjectId labelId = graphics.MakeResourceId(Names::kDriverName, nullptr, 1);
    {
        GraphicComponentResource r({labelId, -1}, &graphics.GetResourcesManager());
        graphics.BeginGraphicComponent(r, labelId, Names::kDriverName, nullptr);
        r.SetObject(&namePlates);
        // The label is registered before the set-up runs, as the set-up only looks labels up.
        ASSERT_NE(graphics.RegisterGraphicComponent(r), nullptr);
    }

    // Names not shown: the label is not touched.
    settings.ShowDriverName = false;
    QelRaceGraphicsSetUp::GetInstance().SetupPhantoms(data);
    // Entry 0 exists since the plates were made ready, so it can be read; its text must still be
    // empty.
    EXPECT_TRUE(namePlates.GetNameEntry(0)->text.empty());
    EXPECT_FALSE(namePlates.GetId().IsEqual(ZUN::CObjectId("GhostCarA")));

    settings.ShowDriverName = true;
    QelRaceGraphicsSetUp::GetInstance().SetupPhantoms(data);
    // The label takes over the id of the phantom's car, the same id under which the module's
    // record is found.
    EXPECT_TRUE(namePlates.GetId().IsEqual(ZUN::CObjectId("GhostCarA"))) << "known as the phantom it names";
    EXPECT_EQ(namePlates.GetNameEntry(0)->id, ZUN::CObjectId("name"));
    EXPECT_EQ(namePlates.GetNameEntry(0)->text, u"M\u00e4rta Lind") << "the driver's name, read as UTF-8";
    EXPECT_EQ(namePlates.GetNameEntry(1)->id, ZUN::CObjectId("level"));
    // The level text is already UTF-16 and arrives unchanged.
    EXPECT_EQ(namePlates.GetNameEntry(1)->text, u"Level 12");
    ASSERT_NE(static_cast<GraphicModule::PhantomModule*>(modules.GetModules().Find(GraphicModule::PhantomModule::kClassId))
                  ->FindRecord(ParticipantId(ZUN::CObjectId("GhostCarA"))),
              nullptr);
    // Done before the local manager and its modules end.
    static_cast<GraphicModule::PhantomModule*>(modules.GetModules().Find(GraphicModule::PhantomModule::kClassId))
        ->AttachToPhantoms(nullptr);
    data.m_pRaceGraphics = nullptr;
}

namespace {

// The label's icon scene: one root holding the plates "name" and "level" (named with the
// label's decoration), each a mesh whose material has the name slot.
class LabelIconLoader : public ResourcesManager::FileLoader {
public:
    // No file is opened: the scene is built in memory whatever path is asked for, and the error
    // string is left alone.
    ZUN::CWorld* LoadWorldArchive(const char* path, bool, std::string*) override
    {
        ZUN::CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        // The world is handed to the caller with this reference on it.
        ZUN::ObjectRef::AddRef(world);
        auto* root = new ZUN::CObject3d();
        // The root's id comes from the requested path, so it matches whichever archive name the
        // caller used.
        root->SetId(ZUN::CObjectId(path).Get64());
        world->GetObjectManager().Add(root);
        // The part after the "@" is the decoration. The configuration written by the test has
        // m_szDecoration="Label" and the object names "name" and "level", which together give
        // these two ids.
        for (const char* plateName : {"name@Label", "level@Label"}) {
            ZUN::TRef<ZUN::Material> material(new ZUN::Material());
            // The slot is identified by the same constant the label component uses for its name
            // texture.
            material->AddResourceSlot(ZUN::Graphics::ParamSemantic::FromId(GCLib::GraphicComponentDriverName::kNameTextureSlot));
            auto* plate = new ZUN::CObject3d();
            plate->SetId(ZUN::CObjectId(plateName).Get64());
            plate->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(material.Get())).Get());
            root->AddChild(plate);
            // Each plate is both a child of the root and entered in the world's object manager, as
            // the root is.
            world->GetObjectManager().Add(plate);
        }
        return world;
    }
};

} // namespace

TEST_F(CameraDetail, APhantomsLabelBuiltAsTheProgramBuildsItShowsItsDriverAndLevel)
{
    using namespace ResourceManagement;
    ASSERT_TRUE(GraphicModule::RegisterGraphicModules());
    const std::string path = std::string(QEL_SAMPLE_FILES) + "/Data/GraphicManager.xml";
    // Built without an engine, the label has no synchronisation point to be deleted at: it
    // belongs to its user, here the test, and goes after the modules that point into it.
    struct OwnedLabel {
        GCLib::GraphicComponentInterface* label = nullptr;
        ~OwnedLabel()
        {
            // Null if the test ended before the label was built, since a failed assertion leaves
            // early.
            if (label) MemDeleteObject(label);
        }
    } owned;
    CXR_GraphicsManager modules;
    std::string reason;
    ZUN::SetInstallRoot("/");
    // The options are not touched here: the fixture has already switched text parsing on for the
    // whole test.
    const bool loaded = modules.LoadModules(path.c_str(), &reason);
    ZUN::SetInstallRoot(root.c_str());
    ASSERT_TRUE(loaded) << reason;
    data.m_pRaceGraphics = &modules;

    // The label's font, configuration and behaviours beside the icon scene.
    std::filesystem::create_directories(root + "Icons");
    const std::string written = fonttest::WriteFont("LabelFont", 256, 256, fonttest::kThreeGlyphs, "s\n0\n");
    // A font consists of three files, all needed beside each other. Overwriting is allowed because
    // the folder may still hold those of an earlier run.
    for (const char* ext : {".BIN", ".MET", ".SPC"})
        std::filesystem::copy_file(written + "LabelFont" + ext, root + "Icons/LabelFont" + ext,
                                   std::filesystem::copy_options::overwrite_existing);
    // Lists the two plates as objects with the same logical names, which the set-up later uses to
    // tell the driver's name from the level.
    std::ofstream(root + "Icons/Label.xml")
        << "<?xml version=\"1.0\"?><sGraphicConfig m_szGraphicComponentName=\"Label\" m_szDecoration=\"Label\" "
           "m_uiNumLod=\"1\" m_uiCLassId=\"0x3E0BAF06\">"
           "<m_pObjsInfoList m_szObject3dName=\"name\" m_szObjectLogicalName=\"name\"/>"
           "<m_pObjsInfoList m_szObject3dName=\"level\" m_szObjectLogicalName=\"level\"/></sGraphicConfig>";
    std::ofstream(root + "Icons/LabelBehaviours.xml") << "<BehaviourConfig m_BehaviourConfigurationName=\"Label\"/>";
    LabelIconLoader icons;
    // Initialised only if that has not happened yet, so an already running resource manager is not
    // set up twice.
    if (!graphics.GetResourcesManager().IsInitialized()) graphics.GetResourcesManager().Initialize(nullptr, 64);
    // The loader is a local of this test, so it is taken out again in the last line. It must be in
    // place before the label is built, because the build loads the icon scene through it.
    graphics.GetResourcesManager().SetFileLoader(&icons);
    // The maker is what turns the loaded configuration into the label component, so it too has to
    // be set before the build.
    graphics.SetVehicleComponentMaker(&GameVehicleComponentMaker::GetInstance());

    // The label the race's first phantom takes, built by the program's work.
    const ZUN::CObjectId labelId = graphics.MakeResourceId(Names::kDriverName, nullptr, 1);
    // Builds and registers in one go, unlike the tests above that register a finished component.
    // On failure it gives null and the manager keeps the reason.
    Resource* label = graphics.CreateDriverName(labelId, ResourceParams());
    ASSERT_NE(label, nullptr) << graphics.GetLastBuildError();
    // A resource holds a general component, so the dynamic cast checks that the build made a
    // driver name label and not another kind.
    auto* plates = dynamic_cast<GCLib::GraphicComponentDriverName*>(static_cast<GraphicComponentResource*>(label)->GetObject());
    ASSERT_NE(plates, nullptr);
    // Taken over at once, so that the label is also deleted when a later assertion ends the test
    // early.
    owned.label = plates;
    ASSERT_EQ(plates->GetNameEntryCount(), 2u) << "the build made the plates ready";

    CVehicleCfg* ghost = settings.AddParticipant();
    ghost->Flags = CVehicleCfg::kFlagPhantom;
    ghost->Vehicle = ZUN::CObjectId("V_Kestrel");
    ghost->DriverName = "Ola Berg";
    ghost->m_wsLevelLabel = u"Level 3";
    ResourceParams car;
    ASSERT_TRUE(BuildPhantomCarParams(ZUN::CObjectId("V_Kestrel"), ZUN::CObjectId(), 0, car));
    phantomCars[0].SetId(ZUN::CObjectId("GhostCarB"));
    Register(Names::kPhantomCar, car, &phantomCars[0]);
    settings.ShowDriverName = true;
    // From here the path is the same as with a hand-made label: the set-up finds label 1 for
    // phantom car 0 and fills its two entries.
    QelRaceGraphicsSetUp::GetInstance().SetupPhantoms(data);

    EXPECT_TRUE(plates->GetId().IsEqual(ZUN::CObjectId("GhostCarB")));
    EXPECT_EQ(plates->GetNameEntry(0)->id, ZUN::CObjectId("name"));
    EXPECT_EQ(plates->GetNameEntry(0)->text, u"Ola Berg");
    EXPECT_EQ(plates->GetNameEntry(0)->value, 2);
    EXPECT_EQ(plates->GetNameEntry(1)->id, ZUN::CObjectId("level"));
    EXPECT_EQ(plates->GetNameEntry(1)->text, u"Level 3");
    // Both plates must write with the very font object the registry has under "LabelFont", the
    // name of the files copied above.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(plates->GetNameEntry(i)->writer.GetFont(), GfxFontRegistry::GetInstance().Find("LabelFont")) << i;

    // Clearing starts with what points at others: the module leaves the phantoms, the race data
    // drops the manager, and then the label's resource goes.
    static_cast<GraphicModule::PhantomModule*>(modules.GetModules().Find(GraphicModule::PhantomModule::kClassId))
        ->AttachToPhantoms(nullptr);
    data.m_pRaceGraphics = nullptr;
    Resource* removed = graphics.RemoveResource({labelId, -1});
    ASSERT_NE(removed, nullptr);
    // Unloading and deleting the resource does not delete the label component; the guard at the
    // top does that once the modules are gone.
    removed->Unload();
    MemDeleteObject(removed);
    graphics.GetResourcesManager().SetFileLoader(nullptr);
}

TEST(SuperSpecialFade, TheOtherCarIsHiddenCloseByAndFullyShownFromTheFadeDistance)
{
    using GraphicModule::SSSFadeVehicleModule;
    const struct {
        float gap;
        uint8_t opacity;
    } cases[] = {
        {0.0f, 0},    {9.99f, 0},     {-9.99f, 0},   {10.0f, 25},  {-10.0f, 25},
        {50.0f, 127}, {99.9f, 254},   {100.0f, 255}, {250.0f, 255}, {-250.0f, 255},
    };
    for (const auto& c : cases) EXPECT_EQ(SSSFadeVehicleModule::OpacityAt(c.gap), c.opacity) << c.gap;
}

TEST(SuperSpecialFade, OnlyTwoCarsOnASuperSpecialStageAreBoundAndTheOtherFadesByTheirGap)
{
    ASSERT_TRUE(GraphicModule::RegisterGraphicModules());
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    // The install root is saved as found, since this test has no fixture to restore it.
    const std::string root = ZUN::GetInstallRoot();
    ZUN::SetInstallRoot("/");
    // The stage's kind is read from the game database, so it must be loaded before the races are
    // set up. It is destroyed again at the end.
    ASSERT_NE(DB::LoadGameDatabase((std::string(QEL_SAMPLE_FILES) + "/Data/DB/").c_str(), ""), nullptr);
    CXR_GraphicsManager graphics;
    std::string reason;
    const bool loaded = graphics.LoadModules((std::string(QEL_SAMPLE_FILES) + "/Data/GraphicManager.xml").c_str(), &reason);
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(root.c_str());
    ASSERT_TRUE(loaded) << reason;
    auto* fade = static_cast<GraphicModule::SSSFadeVehicleModule*>(
        graphics.GetModules().Find(GraphicModule::SSSFadeVehicleModule::kClassId));
    ASSERT_NE(fade, nullptr);

    // The computer's car first, the local human's second: the human's is the reference.
    const struct {
        const char* track;
        int cars;
        bool bound;
    } cases[] = {{"TRACK_TEST_SSS", 2, true}, {"TRACK_TEST_SSS", 3, false}, {"TRACK_TEST_UP", 2, false}};
    for (const auto& c : cases) {
        // Adds the track and the number of cars to every failure message from this round of the
        // loop.
        SCOPED_TRACE(std::string(c.track) + " with " + std::to_string(c.cars));
        CAbsRaceSettings settings;
        for (int i = 0; i < c.cars; ++i) {
            CVehicleCfg* p = settings.AddParticipant();
            p->Flags = i == 1 ? CVehicleCfg::kFlagHuman : 0;
            p->Vehicle = ZUN::CObjectId("TestCar");
        }
        settings.NumVehicles = c.cars;
        settings.Track = ZUN::CObjectId(c.track);
        CRace race;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        RaceConstruction::RaceData data;
        data.m_pRace = &race;
        data.m_pSettings = &settings;
        data.m_pRaceGraphics = &graphics;
        // The module is shared by all rounds. Without the reset it would still be ready from the
        // first case and the unbound ones would fail.
        fade->SetReferenceVehicle(nullptr);
        fade->SetFadedVehicle(nullptr);
        CXR_BaseVehicle* reference = nullptr;
        CXR_BaseVehicle* faded = nullptr;
        // Answers whether there is a pair and fills both pointers, which stay null here until it
        // does.
        EXPECT_EQ(QEL_SetupStep::FindSuperSpecialPair(data, reference, faded), c.bound);
        // Called only with a pair, the way the step's answer is meant to be used.
        if (c.bound) QelRaceGraphicsSetUp::GetInstance().SetupSuperSpecialFade(data, reference, faded);
        EXPECT_EQ(fade->IsReady(), c.bound);
        if (c.bound) {
            // The roles follow the human flag and not the order: participant 1 is the reference
            // although it comes second.
            EXPECT_EQ(fade->GetReferenceVehicle(), race.GetVData(1)->vehicle);
            EXPECT_EQ(fade->GetFadedVehicle(), race.GetVData(0)->vehicle);
            // Without their play components the gap is unknown: nothing changes.
            fade->Update(0.96f, 0.04f);
            EXPECT_TRUE(faded->Visible);
            CXR_PlayComponent human, other;
            reference->SetPlayComponent(&human);
            faded->SetPlayComponent(&other);
            // The gap is the difference of the distances to the finish: 500 - 495 = 5 m, under the
            // 10 m below which the opacity is 0.
            human.SetDistanceToFinish(500.0f);
            other.SetDistanceToFinish(495.0f);
            fade->Update(1.0f, 0.04f);
            EXPECT_FALSE(faded->Visible) << "5 m apart: hidden";
            // 500 - 380 = 120 m, beyond the 100 m of full opacity, so the car must come back.
            other.SetDistanceToFinish(380.0f);
            fade->Update(1.04f, 0.04f);
            EXPECT_TRUE(faded->Visible) << "far apart: shown again";
            EXPECT_TRUE(reference->Visible) << "the human's car never fades";
            // The play components are locals of this block, so the cars let go of them before it
            // ends.
            reference->SetPlayComponent(nullptr);
            faded->SetPlayComponent(nullptr);
        }
        // The race and its settings end with this round; the race data gives up its pointers to
        // them first.
        data.m_pRace = nullptr;
        data.m_pSettings = nullptr;
        data.m_pRaceGraphics = nullptr;
    }
    // The races have ended by now, so the module must not keep a pointer to one of their cars.
    fade->SetReferenceVehicle(nullptr);
    fade->SetFadedVehicle(nullptr);
    DB::DestroyDatabase();
}

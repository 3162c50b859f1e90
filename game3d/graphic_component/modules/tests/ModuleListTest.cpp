// The race graphics manager's module list: made from the module file, updated in order, an
// unusable wiper dropped by the set-up or by the race construction's last step.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"

#include "game3d/graphic_component/modules/BenderVolumeModule.h"
#include "game3d/graphic_component/modules/GraphicModuleRegistrations.h"
#include "game3d/graphic_component/modules/LodSelectionModule.h"
#include "game3d/graphic_component/modules/PhantomModule.h"
#include "game3d/graphic_component/modules/PhotoModeLodModule.h"
#include "game3d/graphic_component/modules/SSSFadeVehicleModule.h"
#include "game3d/graphic_component/modules/RaceModuleBinding.h"
#include "game3d/graphic_component/modules/WaterInteractionModule.h"
#include "game3d/graphic_component/modules/WiperGraphicModule.h"
#include "game3d/graphic_component/modules/tests/ModulesTestSupport.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/FinalStep.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// A module that records its configurations and updates.
std::vector<std::string>* g_log = nullptr;

// One body serves several module classes: N sets the class id and is printed in the log, so a log
// line tells which instantiation wrote it.
template <int N>
class Recorder : public GraphicModule::IGraphicModule {
public:
    // Recorder<0> gets exactly the hash of the bare name, which is what an element with
    // ClassId="Test::Recorder" asks for; Recorder<1> and Recorder<2> take the two ids after it.
    static constexpr uint64_t kClassId = ZUN::Hash64("Test::Recorder") + N;
    // There is nothing to bind a recorder to, so it reports ready from the moment it is made.
    bool IsReady() const override { return true; }
    uint64_t GetClassId() const override { return kClassId; }
    void Configure(const CXR_XmlElement*) override
    {
        // Only N is written and the element is ignored, so the log counts configurations but says
        // nothing about their settings. The null check covers recorders that run while no fixture
        // collects.
        if (g_log) g_log->push_back("configure " + std::to_string(N));
    }
    void Update(float time, float frameTime) override
    {
        // The time is cut to a whole number to keep the expected strings simple: 7.0f on
        // Recorder<2> gives "update 2 7". The frame time is left out.
        if (g_log) g_log->push_back("update " + std::to_string(N) + " " + std::to_string(int(time)));
    }
};

template <int N>
GraphicModule::IGraphicModule* MakeRecorder()
{
    return MemNew<Recorder<N>>();
}

// The registry is a process-wide singleton, so the creators registered here stay after the test
// ends. The log does not: g_log points into the fixture only between SetUp and TearDown.
struct ModuleList : ::testing::Test {
    void SetUp() override
    {
        auto* registry = GraphicModule::ModuleRegistry::GetInstance();
        // Runs again before each test of the fixture, registering the same creator under the same
        // id.
        registry->RegisterCreator(Recorder<1>::kClassId, &MakeRecorder<1>);
        registry->RegisterCreator(Recorder<2>::kClassId, &MakeRecorder<2>);
        g_log = &log;
    }
    // The log dies with the fixture, so the global pointer must be cleared first.
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
};

} // namespace

TEST_F(ModuleList, CreateModuleMakesOneModulePerClassId)
{
    CXR_GraphicsManager graphics;
    GraphicModule::IGraphicModule* first = graphics.CreateModule(Recorder<1>::kClassId);
    ASSERT_NE(first, nullptr);
    // A class id can be in the list once. Asking again gives null, not the module already there,
    // so a caller that wants the existing one has to use Find.
    EXPECT_EQ(graphics.CreateModule(Recorder<1>::kClassId), nullptr);
    // An id without a creator in the registry also gives null, and neither refusal adds an entry:
    // the count below stays 1.
    EXPECT_EQ(graphics.CreateModule(ZUN::Hash64("Unregistered")), nullptr);
    EXPECT_EQ(graphics.GetModules().Count(), 1u);
    EXPECT_EQ(graphics.GetModules().Find(Recorder<1>::kClassId), first);
}

TEST_F(ModuleList, RemovingKeepsTheOrderOfTheOthersAndUpdatesRunInListOrder)
{
    CXR_GraphicsManager graphics;
    // Recorder<2> is made before Recorder<1> so that creation order and id order differ; the log
    // then shows that updates follow creation order.
    graphics.CreateModule(Recorder<2>::kClassId);
    graphics.CreateModule(GraphicModule::WaterInteractionModule::kClassId);
    graphics.CreateModule(Recorder<1>::kClassId);
    graphics.Update(7.0f, 0.04f);
    // The water module stands between the two recorders but writes nothing to the log, so two
    // lines are expected from three modules.
    EXPECT_EQ(log, (std::vector<std::string>{"update 2 7", "update 1 7"}));
    // The pointer is fetched before the removal, because afterwards the list can no longer find it
    // and it still has to be deleted.
    GraphicModule::IGraphicModule* water = graphics.GetModules().Find(GraphicModule::WaterInteractionModule::kClassId);
    EXPECT_TRUE(graphics.GetModules().Remove(GraphicModule::WaterInteractionModule::kClassId));
    // The result tells whether something was taken out, so the second removal of the same id is
    // false.
    EXPECT_FALSE(graphics.GetModules().Remove(GraphicModule::WaterInteractionModule::kClassId));
    ASSERT_EQ(graphics.GetModules().Count(), 2u);
    // Recorder<2> stays at index 0 and Recorder<1> moves from index 2 to index 1: the gap is
    // closed without swapping the last module into it.
    EXPECT_EQ(graphics.GetModules().At(0)->GetClassId(), Recorder<2>::kClassId);
    EXPECT_EQ(graphics.GetModules().At(1)->GetClassId(), Recorder<1>::kClassId);
    MemDeleteObject(water); // removed modules are the caller's
}

TEST_F(ModuleList, TwoElementsOfOneClassConfigureOneModuleTwiceAndUnknownOnesMakeNothing)
{
    // Six elements, of which two count. The others have no ClassId, an empty one, one that nobody
    // registered, and a known class under a tag other than Module; none of them may make a module
    // or stop the loading.
    moduletest::Document doc(R"(<GraphicManager>
        <Module ClassId="Test::Recorder"/>
        <Module/>
        <Module ClassId=""/>
        <Module ClassId="Nobody"/>
        <Other ClassId="GraphicModule::LodSelectionModule"/>
        <Module ClassId="Test::Recorder"/>
    </GraphicManager>)");
    ASSERT_NE(doc.Root(), nullptr) << doc.Error();
    // Our hash of "Test::Recorder" is Recorder<0>'s id: register it under that name.
    GraphicModule::ModuleRegistry::GetInstance()->RegisterCreator(ZUN::Hash64("Test::Recorder"), &MakeRecorder<0>);
    CXR_GraphicsManager graphics;
    graphics.LoadModules(doc.Root());
    // The second recorder element finds the module made by the first and configures it again, so
    // there is one module but two "configure 0" lines.
    EXPECT_EQ(graphics.GetModules().Count(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"configure 0", "configure 0"}));
}

TEST_F(ModuleList, AMissingFileLoadsNothingAndSaysWhich)
{
    CXR_GraphicsManager graphics;
    std::string reason;
    // The overload taking a path reports failure by its result and puts the cause, with the file's
    // name, into the string; the module list stays empty.
    EXPECT_FALSE(graphics.LoadModules("Data/NoSuchGraphicManager.xml", &reason));
    EXPECT_NE(reason.find("NoSuchGraphicManager"), std::string::npos) << reason;
    EXPECT_EQ(graphics.GetModules().Count(), 0u);
}

TEST(GraphicManagerFile, TheSampleFileMakesEveryModuleWithItsSettings)
{
    ASSERT_TRUE(GraphicModule::RegisterGraphicModules());
    const std::string path = std::string(QEL_SAMPLE_FILES) + "/Data/GraphicManager.xml";
    // The options belong to the shared XML manager, so they are saved here and put back before the
    // first assertion on the result. A failed load then returns from the test without leaving text
    // parsing switched on for the tests that follow.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    CXR_GraphicsManager graphics;
    std::string reason;
    const bool loaded = graphics.LoadModules(path.c_str(), &reason);
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(loaded) << reason;
    const ClassIdList& modules = graphics.GetModules();
    // The wiper is expected as well: loading alone drops no module, that happens when the race is
    // bound or completed. EXPECT inside the loop lets one run report every missing id.
    for (uint64_t id : {GraphicModule::LodSelectionModule::kClassId, GraphicModule::PhotoModeLodModule::kClassId,
                        GraphicModule::PhantomModule::kClassId,
                        GraphicModule::BenderVolumeModule::kClassId, GraphicModule::WiperGraphicModule::kClassId,
                        GraphicModule::WaterInteractionModule::kClassId,
                        GraphicModule::SSSFadeVehicleModule::kClassId})
        EXPECT_NE(modules.Find(id), nullptr) << std::hex << id;
    // The cast relies on the list being keyed by class id: what Find returns for this id is taken
    // to be a BenderVolumeModule.
    auto* bender = static_cast<GraphicModule::BenderVolumeModule*>(modules.Find(GraphicModule::BenderVolumeModule::kClassId));
    EXPECT_FLOAT_EQ(bender->GetConfig().m_WidthScale, 1.5f);
    EXPECT_FLOAT_EQ(bender->GetConfig().m_LengthScale, 1.2f);
    EXPECT_FLOAT_EQ(bender->GetConfig().m_Offset.y, 0.2f);
    auto* ghosts = static_cast<GraphicModule::PhantomModule*>(modules.Find(GraphicModule::PhantomModule::kClassId));
    EXPECT_FLOAT_EQ(ghosts->GetConfig().m_Reflectivity, 0.6f);
    EXPECT_FLOAT_EQ(ghosts->GetConfig().m_HueShift, 0.1f);
    // The ghost pool's capacity follows the configured slot count, here five.
    EXPECT_EQ(ghosts->GetGhostPool().GetCapacity(0), 5);
    // Unbound modules skip their updates.
    graphics.Update(1.0f, 0.04f);
}

TEST(GraphicModulesFuzzSeeds, EverySeedLoadsOrIsRefusedWithoutHarm)
{
    ASSERT_TRUE(GraphicModule::RegisterGraphicModules());
    for (const char* name : {"sample_graphic_manager.bin", "odd_elements.bin", "truncated.bin", "garbage.bin"}) {
        const std::string path = std::string(QEL_FUZZ_CORPUS) + "/" + name;
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        std::vector<uint8_t> bytes(65536);
        // The buffer is first made 64 KiB and then shrunk to the bytes read, so the loader sees
        // the seed's true length. A seed longer than 65536 bytes would be cut there.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        CXR_XmlDoc* doc = GetXmlManager()->Open("Seed.xml", true);
        // True only if the image loads and has a root element. For truncated.bin either outcome is
        // accepted, since nothing below tests it.
        const bool image = doc->LoadBinaryImage(bytes.data(), bytes.size()) && doc->GetRootElement();
        CXR_GraphicsManager graphics;
        if (image) graphics.LoadModules(doc->GetRootElement());
        // The document is closed while the modules are still alive, so the checks after this line
        // may read the modules but no longer the elements.
        GetXmlManager()->Close(doc);
        if (std::string(name) == "sample_graphic_manager.bin") EXPECT_EQ(graphics.GetModules().Count(), 6u);
        if (std::string(name) == "odd_elements.bin") {
            // The refused element left the module as it was; the second configured it.
            auto* bender = static_cast<GraphicModule::BenderVolumeModule*>(
                graphics.GetModules().Find(GraphicModule::BenderVolumeModule::kClassId));
            // Stops before the count if the module is absent; one module in all means the two
            // elements shared it.
            ASSERT_NE(bender, nullptr);
            EXPECT_EQ(graphics.GetModules().Count(), 1u);
        }
        if (std::string(name) == "garbage.bin") EXPECT_FALSE(image);
    }
}

TEST(RaceModuleBinding, TheSetUpBindsEveryModuleAndDropsAnUnreadyWiper)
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

    moduletest::CameraWorld scene;
    CXR_BaseVehicle player(nullptr), other(nullptr);
    PhantomsRegister ghosts;
    GraphicModule::RaceModuleBinding race;
    race.world = scene.world;
    race.player = &player;
    // Both cars go into the list the water module reads, while the two super special pointers
    // below name them singly: one is the reference, the other fades against it.
    race.vehicles = {&player, &other};
    race.phantoms = &ghosts;
    race.superSpecialReference = &player;
    race.superSpecialFaded = &other;
    GraphicModule::BindRaceModules(graphics, race);

    const ClassIdList& modules = graphics.GetModules();
    EXPECT_EQ(modules.Find(GraphicModule::WiperGraphicModule::kClassId), nullptr) << "no cockpit, no drops";
    ASSERT_EQ(modules.Count(), 6u);
    // Whatever the binding leaves in the list must be ready. The class id is printed because the
    // loop would otherwise not tell which module failed.
    for (size_t i = 0; i < modules.Count(); ++i) EXPECT_TRUE(modules.At(i)->IsReady()) << std::hex << modules.At(i)->GetClassId();
    auto* water = static_cast<GraphicModule::WaterInteractionModule*>(
        modules.Find(GraphicModule::WaterInteractionModule::kClassId));
    // Two cars with four points each give 8, already present after the binding and before any
    // update.
    EXPECT_EQ(water->GetPoints().size(), 8u) << "four points for each car without physics";
    graphics.Update(1.0f, 0.04f);
    // The update carries the module's points over to the world, so the world's count goes to the
    // same 8.
    EXPECT_EQ(scene.world->GetWaterInteractionPointCount(), 8u);
}

TEST(RaceModuleBinding, TheFinalConstructionStepDropsAWiperThatIsNotUsableAndCompletesTheGraphics)
{
    // The final step names the wiper through a constant of its own. This stops the build if that
    // constant and the module's id ever part.
    static_assert(QEL_FinalStep::kWiperModuleClassId == GraphicModule::WiperGraphicModule::kClassId);
    ASSERT_TRUE(GraphicModule::RegisterGraphicModules());
    const std::string path = std::string(QEL_SAMPLE_FILES) + "/Data/GraphicManager.xml";
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    CXR_GraphicsManager graphics;
    std::string reason;
    const bool loaded = graphics.LoadModules(path.c_str(), &reason);
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(loaded) << reason;
    // Taken before the step runs, so the comparison below holds however many modules the sample
    // file lists.
    const size_t count = graphics.GetModules().Count();
    ASSERT_NE(graphics.GetModules().Find(GraphicModule::WiperGraphicModule::kClassId), nullptr);

    RaceConstruction::RaceData data;
    // The graphics manager is the only part of the race data that is filled in, and the step still
    // has to succeed.
    data.m_pRaceGraphics = &graphics;
    QEL_FinalStep step;
    EXPECT_TRUE(step.Run(&data));
    EXPECT_EQ(graphics.GetModules().Find(GraphicModule::WiperGraphicModule::kClassId), nullptr)
        << "an unbound wiper is not usable";
    EXPECT_EQ(graphics.GetModules().Count(), count - 1) << "the other modules stay, unbound as they are";
    EXPECT_TRUE(graphics.IsConstructionComplete());
    // The step has already deleted the wiper, so a further deletion finds nothing and answers
    // false.
    EXPECT_FALSE(graphics.DeleteModule(GraphicModule::WiperGraphicModule::kClassId));
}

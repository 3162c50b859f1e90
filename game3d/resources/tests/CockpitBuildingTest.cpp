// The in-car view and the name plates built as resources: a cockpit whose configuration
// fails replaced once by the invalid cockpit, cockpit and hands linked only together, the
// wipers the car's data enables, and one name texture per text item of its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicFactory.h"
#include "game3d/resources/CockpitConfigParam.h"
#include "game3d/resources/PilotConfigParam.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/GfxFontRegistry.h"
#include "libs/zunutils/tests/FontFiles.h"
#include "libs/zunutils/ObjectUtilities.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Object.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/WorldManager.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// Scenes of one categorised object named after the file.
class CockpitSceneLoader : public ResourcesManager::FileLoader {
public:
    // Any path succeeds here, so a build in these tests never fails for want of a scene, only for
    // its configuration or font. The object's id is made from the path, which lets a test tell
    // from a scene which file it came from.
    ZUN::CWorld* LoadWorldArchive(const char* path, bool, std::string*) override
    {
        loads.push_back(path);
        ZUN::CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        // The world is handed back with one reference already taken.
        ZUN::ObjectRef::AddRef(world);
        auto* o = new ZUN::CObject3d();
        o->SetId(CObjectId(path).Get64());
        // Marks the object so that a test can see whether the build kept or cleared the categories
        // of the scene.
        SetObjectCategory(o, "Cockpit");
        world->GetObjectManager().Add(o);
        return world;
    }
    // Paths in the order they were asked for, with the backslashes of the type declarations. The
    // tests read both the count and the order.
    std::vector<std::string> loads;
};

// Plain components in place of the vehicle graphics, and what was asked of them.
class RecordingMaker : public VehicleComponentMaker {
public:
    GCLib::GraphicComponentInterface* MakeVehicle(GCLib::GraphicComponentInterface*, GCLib::GraphicComponentInterface*,
                                                  GCLib::GraphicComponentInterface*, const CrewSeats&) override
    {
        return GCLib::CreateGraphicComponent(GCLib::GraphicComponent::kClassId, nullptr);
    }
    // Overwrites what the previous link recorded, so `linked` and `lastParts` describe the latest
    // call, while wipers and names pile up until a test clears them.
    GCLib::GraphicComponentInterface* MakeCockpit(GCLib::GraphicComponentInterface* cockpit,
                                                  GCLib::GraphicComponentInterface* hands,
                                                  const CockpitParts& parts) override
    {
        linked = {cockpit, hands};
        lastParts = parts;
        return GCLib::CreateGraphicComponent(GCLib::GraphicComponent::kClassId, nullptr);
    }
    void SetCockpitWiper(GCLib::GraphicComponentInterface*, int index, float angle, float speed) override
    {
        wipers.push_back({index, angle, speed});
    }
    void SetUpDriverName(GCLib::GraphicComponentInterface* name, ZUN::CEngine*, CGfxFont* font, uint32_t nameValue,
                         uint32_t levelColour) override
    {
        names.push_back({name, font, nameValue, levelColour});
    }
    // Answers with what the test stored, whatever component is passed, so `itemSizes` has to be
    // filled before a pool is built.
    std::vector<std::pair<uint32_t, uint32_t>> GetTextItemSizes(GCLib::GraphicComponentInterface*) override
    {
        return itemSizes;
    }

    struct Wiper {
        int index;
        float angle, speed;
    };
    // A pair of null pointers until a cockpit and hands are linked.
    std::pair<GCLib::GraphicComponentInterface*, GCLib::GraphicComponentInterface*> linked{};
    CockpitParts lastParts;
    std::vector<Wiper> wipers;
    struct NameDisplay {
        GCLib::GraphicComponentInterface* component;
        CGfxFont* font;
        uint32_t nameValue, levelColour;
    };
    std::vector<NameDisplay> names;
    std::vector<std::pair<uint32_t, uint32_t>> itemSizes;
};

// A bracketed name in a path is filled from the request's parameter of that name: CockpitId "Anna"
// gives Data\Cockpits\Anna.bin. DriverName is declared twice, once with neither parameters nor
// files and once with NameSet, and the tests use both: an empty request has no font to load, one
// with NameSet does.
const char* const kCockpitTypes =
    "<Resources>"
    "<Resource Type=\"Cockpit\" Params=\"CarId,CockpitId\">"
    "<File Label=\"CockpitBin\" Path=\"Data\\Cockpits\\[CockpitId].bin\"/>"
    "<File Label=\"GraphicConfig\" Path=\"Cockpits\\[CarId].xml\"/>"
    "<File Label=\"BehaviourConfig\" Path=\"Behaviours.xml\"/></Resource>"
    "<Resource Type=\"Hands\" Params=\"CrewId\">"
    "<File Label=\"HandsBin\" Path=\"Data\\Hands\\[CrewId].bin\"/>"
    "<File Label=\"GraphicConfig\" Path=\"Cockpits\\Hands.xml\"/>"
    "<File Label=\"BehaviourConfig\" Path=\"Behaviours.xml\"/></Resource>"
    "<Resource Type=\"CockpitAndHands\"><Resource Type=\"Cockpit\"/><Resource Type=\"Hands\"/></Resource>"
    "<Resource Type=\"DriverName\"/>"
    "<Resource Type=\"DriverName\" Params=\"NameSet\">"
    "<File Label=\"FontFile\" Path=\"Cockpits\\PlateNames.fnt\"/>"
    "<File Label=\"IconBin\" Path=\"Data\\Icons\\Plate.bin\"/>"
    "<File Label=\"GraphicConfig\" Path=\"Cockpits\\Rally1.xml\"/>"
    "<File Label=\"BehaviourConfig\" Path=\"Behaviours.xml\"/></Resource>"
    "<Resource Type=\"DriverNameTexturePool\"><Resource Type=\"DriverName\"/></Resource>"
    "</Resources>";

// Gives each test its own install folder, XML options and resource manager. Members are destroyed
// in reverse order of declaration, so `graphics` goes first, while the threads, loader and maker
// it was given pointers to still exist.
class CockpitBuilding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XML manager is shared by the whole process, so its options are kept here and put
        // back in TearDown. The parse option is added to them instead of replacing them.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // The counter keeps the folders apart, so a configuration removed by one test is not
        // missing in the next. The closing slash matters because file names are appended directly
        // to this string.
        m_root = QelTest::TempFolder() + "cockpits-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root + "Cockpits");
        // Has to come before Initialize, which is given the bare name Types.xml. The files it
        // needs are written before that call as well.
        ZUN::SetInstallRoot(m_root.c_str());
        Write("Types.xml", kCockpitTypes);
        Write("Behaviours.xml", "<BehaviourConfig m_BehaviourConfigurationName=\"Plain\"/>");
        // Everything can be configured at the start; a test that needs a failure removes the file
        // concerned with Unconfig before it builds.
        for (const char* name : {"Rally1", "GFX_ZUN__Invalid", "Hands"}) Config(name);
        graphics.GetResourcesManager().Initialize(nullptr, 64);
        graphics.GetResourcesManager().SetFileLoader(&loader);
        graphics.SetThreadManager(&threads);
        graphics.SetVehicleComponentMaker(&maker);
        graphics.Initialize("Types.xml", nullptr);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
    }
    void TearDown() override
    {
        // Counts down from the last index to 0 and does nothing for an empty manager. The
        // decrement sits in the condition because an unsigned index can never be below zero.
        for (size_t i = graphics.GetResourceCount(); i-- > 0;)
            if (graphics.GetResourceAt(i)->GetClassId() == Names::kGraphicComponentResource)
                graphics.GetResourceAt(i)->ReleaseContents();
        threads.RunFrame();
        graphics.GetResourcesManager().SetFileLoader(nullptr);
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read by the very next call. The folder has to exist already.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root + name) << text; }
    void Config(const std::string& car)
    {
        Write("Cockpits/" + car + ".xml", "<sGraphicConfig m_szGraphicComponentName=\"" + car +
                                              "\" m_uiNumLod=\"1\" m_uiCLassId=\"0xAEDF2B08\"/>");
    }
    // Makes later builds for this car fail at the configuration while their scene still loads.
    // Removing a file that is already gone is harmless.
    void Unconfig(const std::string& car) { std::filesystem::remove(m_root + "Cockpits/" + car + ".xml"); }
    // The two values steer different files: the car picks the configuration, the cockpit picks the
    // scene. ("Rally1", "Anna") means Cockpits\Rally1.xml with Data\Cockpits\Anna.bin, so one can
    // be made to fail without the other.
    static ResourceParams CockpitRequest(const char* car, const char* cockpit)
    {
        ResourceParams request;
        request.AddParam(Names::kCarId, car);
        request.AddParam(Names::kCockpitId, cockpit);
        return request;
    }
    static ResourceParams HandsRequest()
    {
        ResourceParams request;
        request.AddParam(Names::kCrewId, "Anna");
        return request;
    }
    // The id is derived from the request itself, so a link that later carries the same request as
    // a sub-request, without an id, can reach this cockpit. The settings may be null.
    Resource* BuildCockpit(const ResourceParams& request, const CockpitConfigParam* settings)
    {
        return graphics.CreateCockpit(graphics.MakeResourceId(Names::kCockpit, &request, 0), request, settings);
    }

    ZUN::CThreadManager threads;
    CockpitSceneLoader loader;
    RecordingMaker maker;
    QEL_GraphicResourceManager graphics;

private:
    // Shared by the tests of this fixture and raised before use, so the first folder is
    // cockpits-1.
    static inline int s_count = 0;
    std::string m_root;
    uint32_t m_options = 0;
};

} // namespace

TEST_F(CockpitBuilding, AFailingConfigurationBuildsTheSameIdFromTheInvalidCockpitWithCategoriesCleared)
{
    Unconfig("Rally1");
    const ResourceParams request = CockpitRequest("Rally1", "Anna");
    const CObjectId id = graphics.MakeResourceId(Names::kCockpit, &request, 0);
    CockpitConfigParam settings;
    Resource* cockpit = graphics.CreateCockpit(id, request, &settings);
    ASSERT_NE(cockpit, nullptr) << graphics.GetLastBuildError();
    EXPECT_EQ(cockpit->GetResourceId().id, id);
    ASSERT_EQ(loader.loads.size(), 2u);
    EXPECT_EQ(loader.loads[1], "Data\\Cockpits\\GFX_ZUN__Invalid.bin");
    ZUN::CWorld* scene = cockpit->GetFileWorldByLabel(Names::kCockpitBin);
    ASSERT_NE(scene, nullptr);
    ZUN::CObject3d* object = scene->GetObjectManager().GetAt(0);
    EXPECT_EQ(object->GetId(), CObjectId("Data\\Cockpits\\GFX_ZUN__Invalid.bin").Get64());
    EXPECT_FALSE(ObjectHasCategory(object, "Cockpit")) << "the stand-in's categories are cleared";
    EXPECT_TRUE(settings.m_bAssetsFound) << "the caller's settings stay as they were";

    // With its configuration the car's own cockpit keeps its categories.
    const ResourceParams own = CockpitRequest("GFX_ZUN__Invalid", "Own");
    Resource* built = BuildCockpit(own, &settings);
    ASSERT_NE(built, nullptr) << graphics.GetLastBuildError();
    EXPECT_TRUE(ObjectHasCategory(built->GetFileWorldByLabel(Names::kCockpitBin)->GetObjectManager().GetAt(0), "Cockpit"));
}

// With both configurations gone the replacement fails too. Replacing it by itself again would
// never end, so the build has to give up with null and an error text.
TEST_F(CockpitBuilding, TheInvalidCockpitStandsInOnlyOnce)
{
    Unconfig("Rally1");
    Unconfig("GFX_ZUN__Invalid");
    CockpitConfigParam settings;
    EXPECT_EQ(BuildCockpit(CockpitRequest("Rally1", "Anna"), &settings), nullptr);
    EXPECT_EQ(loader.loads.size(), 2u) << "the car's cockpit, then the invalid one, then no more";
    EXPECT_FALSE(graphics.GetLastBuildError().empty());
}

TEST_F(CockpitBuilding, HandsWithoutConfigurationAreNotRegistered)
{
    Unconfig("Hands");
    const ResourceParams request = HandsRequest();
    const CObjectId id = graphics.MakeResourceId(Names::kHands, &request, 0);
    EXPECT_EQ(graphics.CreateHands(id, request, nullptr), nullptr);
    EXPECT_EQ(graphics.FindResource({id, -1}), nullptr);
    // A failed build must not leave its id pending, just as it must not leave a resource behind.
    EXPECT_FALSE(graphics.IsPending(id));
}

TEST_F(CockpitBuilding, LinkingWithOnlyACockpitIsCancelledAndALaterRequestWithBothBuildsIt)
{
    const ResourceParams cockpitRequest = CockpitRequest("Rally1", "Anna");
    Resource* cockpit = BuildCockpit(cockpitRequest, nullptr);
    ASSERT_NE(cockpit, nullptr) << graphics.GetLastBuildError();
    const ResourceParams handsRequest = HandsRequest();
    PilotConfigParam handsSettings;
    Resource* hands =
        graphics.CreateHands(graphics.MakeResourceId(Names::kHands, &handsRequest, 0), handsRequest, &handsSettings);
    ASSERT_NE(hands, nullptr) << graphics.GetLastBuildError();
    // Taken after both builds and just before the link that fails, so a difference afterwards can
    // come from that link alone.
    const int32_t cockpitHolders = cockpit->GetRefCount();

    ResourceParams onlyCockpit;
    // The empty id leaves the cockpit to be found from its parameters.
    onlyCockpit.AddSubRequest(Names::kCockpit, cockpitRequest, CObjectId());
    const CObjectId id("InCarView");
    EXPECT_EQ(graphics.LinkCockpitAndHands(id, onlyCockpit, nullptr), nullptr);
    EXPECT_FALSE(graphics.IsPending(id));
    EXPECT_EQ(graphics.FindResource({id, -1}), nullptr);
    EXPECT_EQ(cockpit->GetRefCount(), cockpitHolders) << "the cancelled link gives the cockpit back";

    // A copy with the hands added, requested under the same id as before. The missing hands are
    // thus the sole difference between the cancelled link and the one that works.
    ResourceParams both = onlyCockpit;
    both.AddSubRequest(Names::kHands, handsRequest, CObjectId());
    Resource* linked = graphics.LinkCockpitAndHands(id, both, nullptr);
    ASSERT_NE(linked, nullptr) << graphics.GetLastBuildError();
    EXPECT_EQ(maker.linked.first, static_cast<GraphicComponentResource*>(cockpit)->GetObject());
    EXPECT_EQ(maker.linked.second, static_cast<GraphicComponentResource*>(hands)->GetObject());
    EXPECT_EQ(maker.lastParts.frontGlass, CObjectId("Glass_F"));
    EXPECT_EQ(maker.lastParts.sideGlass, CObjectId("GLASS_FL"));
    EXPECT_EQ(maker.lastParts.wiperBehaviour, CObjectId("WiperBehaviour"));
    EXPECT_EQ(static_cast<GraphicComponentResource*>(linked)->GetObject()->GetId(), id);
    EXPECT_TRUE(maker.wipers.empty()) << "no settings, no wipers";
}

TEST_F(CockpitBuilding, OnlyEnabledWiperRecordsChangeTheCockpit)
{
    const ResourceParams cockpitRequest = CockpitRequest("Rally1", "Anna");
    const ResourceParams handsRequest = HandsRequest();
    ASSERT_NE(BuildCockpit(cockpitRequest, nullptr), nullptr);
    ASSERT_NE(graphics.CreateHands(graphics.MakeResourceId(Names::kHands, &handsRequest, 0), handsRequest, nullptr),
              nullptr);
    ResourceParams both;
    both.AddSubRequest(Names::kCockpit, cockpitRequest, CObjectId());
    both.AddSubRequest(Names::kHands, handsRequest, CObjectId());

    // The four combinations of the two flags. Index 0 is the left record and 1 the right, so
    // {false, true} must give the single index 1, not a renumbered 0.
    const struct {
        bool left, right;
        std::vector<int> expected;
    } cases[] = {{true, false, {0}}, {false, true, {1}}, {true, true, {0, 1}}, {false, false, {}}};
    int n = 0;
    for (const auto& c : cases) {
        // The values are speed, angle and enabled, in that order: the left wiper has speed 2 and
        // angle 60.
        const CockpitConfigParam::WiperRecord wipers[2] = {{2.0f, 60.0f, c.left}, {3.0f, 70.0f, c.right}};
        CockpitConfigParam settings;
        // The settings hold a pointer to the local array, which therefore has to live until the
        // link below has returned.
        settings.m_pWipers = wipers;
        // The maker lives through all four cases, so the wipers of the previous one have to go
        // first.
        maker.wipers.clear();
        // A new id for each case, View1 to View4, so that none of them meets a view that is
        // already built.
        ASSERT_NE(graphics.LinkCockpitAndHands(CObjectId(("View" + std::to_string(++n)).c_str()), both, &settings),
                  nullptr);
        ASSERT_EQ(maker.wipers.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const int index = c.expected[i];
            EXPECT_EQ(maker.wipers[i].index, index);
            EXPECT_EQ(maker.wipers[i].angle, wipers[index].m_fAngle) << "the record's second value is the angle";
            EXPECT_EQ(maker.wipers[i].speed, wipers[index].m_fSpeed);
        }
    }
}

TEST_F(CockpitBuilding, TheNamePoolGetsOneTextureOfItsSizePerTextItem)
{
    // The name display as its own build would have registered it.
    const CObjectId nameId("DriverName");
    GraphicComponentResource plate({nameId, -1}, &graphics.GetResourcesManager());
    graphics.BeginGraphicComponent(plate, nameId, Names::kDriverName, nullptr);
    plate.SetObject(GCLib::CreateGraphicComponent(GCLib::GraphicComponent::kClassId, &threads));
    ASSERT_NE(graphics.RegisterGraphicComponent(plate), nullptr);

    // No two sizes agree and width differs from height in each, so a swapped pair or a changed
    // order would show.
    maker.itemSizes = {{256, 64}, {128, 32}, {512, 16}};
    ResourceParams request;
    // The display is named by its explicit id here, since its parameters are empty.
    request.AddSubRequest(Names::kDriverName, ResourceParams(), nameId);
    Resource* pool = graphics.CreateDriverNameTexturePool(CObjectId("NamePool"), request);
    ASSERT_NE(pool, nullptr) << graphics.GetLastBuildError();
    // The alias is a fixed name, independent of the id the pool was requested under.
    EXPECT_EQ(pool->GetAlias().id, CObjectId("DriverNameTextureNamePool"));
    ZUN::CWorld* world = static_cast<WorldResource*>(pool)->GetObject();
    ASSERT_NE(world, nullptr);
    ZUN::TManager<ZUN::ITexture>& textures = world->GetTextureManager();
    ASSERT_EQ(textures.GetSize(), maker.itemSizes.size());
    for (size_t i = 0; i < textures.GetSize(); ++i) {
        EXPECT_EQ(textures.GetAt(i)->GetWidth(), maker.itemSizes[i].first) << i;
        EXPECT_EQ(textures.GetAt(i)->GetHeight(), maker.itemSizes[i].second) << i;
    }

    EXPECT_EQ(graphics.CreateDriverNameTexturePool(CObjectId("NoNames"), ResourceParams()), nullptr)
        << "without its name display nothing is made";
    EXPECT_FALSE(graphics.IsPending(CObjectId("NoNames")));
}

TEST_F(CockpitBuilding, ANameDisplayWithoutItsFontIsNotBuilt)
{
    const CObjectId id("Names");
    // Empty parameters select the DriverName declaration without files, so there is no font to
    // find.
    EXPECT_EQ(graphics.CreateDriverName(id, ResourceParams()), nullptr);
    EXPECT_FALSE(graphics.IsPending(id)) << "the id is free for a later build";
    EXPECT_EQ(graphics.FindResource({id, -1}), nullptr);
    EXPECT_NE(graphics.GetLastBuildError().find("font"), std::string::npos) << graphics.GetLastBuildError();
}

TEST_F(CockpitBuilding, ANameDisplayWithItsFontAndIconsIsBuiltFromACopyOfTheIcons)
{
    // A bitmap font of the test's own making, beside the cockpit configurations.
    const std::string written = fonttest::WriteFont("PlateNames", 256, 256, fonttest::kThreeGlyphs, "s\n0\n");
    // The type names Cockpits\PlateNames.fnt, but what is put there are three files sharing that
    // base name. The same base name is the key under which the font is looked up in the registry
    // further down.
    for (const char* ext : {".BIN", ".MET", ".SPC"}) {
        std::ifstream in(written + "PlateNames" + ext, std::ios::binary);
        Write(std::string("Cockpits/PlateNames") + ext, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    ResourceParams request;
    // Having a NameSet selects the declaration with font and icons. Its value appears in none of
    // the paths and only takes part in the request.
    request.AddParam(CObjectId("NameSet"), "Race");
    const CObjectId id = graphics.MakeResourceId(Names::kDriverName, &request, 0);
    Resource* built = graphics.CreateDriverName(id, request);
    ASSERT_NE(built, nullptr) << graphics.GetLastBuildError();
    EXPECT_TRUE(graphics.GetLastBuildError().empty());
    EXPECT_EQ(built->GetClassId(), Names::kGraphicComponentResource);
    auto* component = static_cast<GraphicComponentResource*>(built)->GetObject();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetId(), id);

    ASSERT_EQ(maker.names.size(), 1u);
    EXPECT_EQ(maker.names[0].component, component);
    ASSERT_NE(GfxFontRegistry::GetInstance().Find("PlateNames"), nullptr);
    EXPECT_EQ(maker.names[0].font, GfxFontRegistry::GetInstance().Find("PlateNames"));
    // The test passes neither this value nor the colour; both are supplied by the build.
    EXPECT_EQ(maker.names[0].nameValue, 2u);
    EXPECT_EQ(maker.names[0].levelColour, 0xFF54DB40u);

    // The icons stay the file cache's; the component draws a copy of their hierarchy.
    EXPECT_NE(built->GetFileWorldByLabel(Names::kIconBin), nullptr);
    ZUN::CWorld* copy = built->GetFileWorldByLabel(Names::kCloned);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, built->GetFileWorldByLabel(Names::kIconBin));
    ASSERT_EQ(copy->GetObjectManager().GetSize(), 1u);
    EXPECT_EQ(copy->GetObjectManager().GetAt(0)->GetId(), CObjectId("Data\\Icons\\Plate.bin").Get64());
    // The loader never sets this property, so it was added while the component was being built.
    EXPECT_NE(copy->GetObjectManager().GetAt(0)->GetProperty(ZUN::Hash64("IS_VEHICLE_OBJECT")), nullptr);

    // The same id and request give back the same resource, and the maker is not asked to set up
    // the names a second time.
    EXPECT_EQ(graphics.CreateDriverName(id, request), built) << "built once";
    EXPECT_EQ(maker.names.size(), 1u);
}

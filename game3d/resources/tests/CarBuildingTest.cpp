// Cars, crews and tyre textures built from their scenes: the wheels, rims and strap placed
// at the wheel dummies per surface, the tyre textures on the wheel materials of their
// surface, a crew scene read again for a second user, and a car whose behaviour file fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/resources/PilotConfigParam.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/VehicleConfigParam.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/ObjectUtilities.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Object.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/WorldManager.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// Slot number shared by setup and checks: the wheel materials declare it, and the tests read the
// tyre texture back from it with GetMaterialTexture.
constexpr uint32_t kTyreDiffuseSlot = 0x264084FEu;

// The material is named by the hash of its text and declares the tyre slot but sets no texture in
// it, so a texture found there later was put there by the manager under test.
ZUN::Material* WheelMaterial(const std::string& name)
{
    auto* m = new ZUN::Material();
    m->SetNameId(CObjectId(std::string_view(name)).Get64());
    m->AddResourceSlot(ZUN::Graphics::ParamSemantic::FromId(kTyreDiffuseSlot));
    return m;
}

// Without a height the object keeps its default bounding box. With or without a parent it is added
// to the world's object manager, so scene code can find it there by index or id.
ZUN::CObject3d* AddSceneObject(ZUN::CWorld* world, const std::string& name, float height = 0.0f,
                          ZUN::CObject3d* parent = nullptr)
{
    auto* o = new ZUN::CObject3d();
    o->SetId(CObjectId(std::string_view(name)).Get64());
    // Only the vertical extent varies. It is the figure the spare wheel's offset is worked out
    // from: a dummy of 0.8 less a rim of 0.5 gives 0.3.
    if (height > 0.0f) o->SetBoundingBox({{0.0f, 0.0f, 0.0f}, {1.0f, height, 1.0f}});
    if (parent) parent->AddChild(o);
    world->GetObjectManager().Add(o);
    return o;
}

// A wheel part with `meshes` meshes, each with a material of its own.
ZUN::CObject3d* AddWheelPart(ZUN::CWorld* world, const std::string& name, float height, int meshes)
{
    // The mesh number becomes one digit in the material name, so "BELT@Car" with one mesh gets
    // "BELT@Car_material0". A single digit keeps names right for up to ten meshes.
    ZUN::CObject3d* o = AddSceneObject(world, name, height);
    for (int i = 0; i < meshes; ++i) o->AddMesh(new ZUN::CMesh(WheelMaterial(name + "_material" + char('0' + i))));
    return o;
}

// Builds the local matrix for all five dummies, not just the spare. An offset wrongly given to a
// road wheel would therefore also change its y, where the test looks for it. The position lies in
// row 3, as the checks read it.
ZUN::GMatrix DummyMatrix(float x, float y, float z)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    // The spare wheel's dummy lies on its side: its first axis points up.
    m(0, 0) = 0.0f;
    m(0, 1) = 1.0f;
    m.SetTranslation({x, y, z});
    return m;
}

// Scenes made in memory by path; a texture archive gets one texture.
class CarSceneLoader : public ResourcesManager::FileLoader {
public:
    using Maker = std::function<void(ZUN::CWorld*)>;
    // Makes a new world on every call by running the path's maker again, so two loads of one path
    // give equal ids but separate objects. A path without a maker fails with an error text and a
    // null world.
    ZUN::CWorld* LoadWorldArchive(const char* path, bool, std::string* error) override
    {
        // Counted before the lookup, so a request for a path without a scene counts too.
        ++loads[path];
        auto it = scenes.find(path);
        if (it == scenes.end()) {
            *error = std::string(path) + ": no such scene";
            return nullptr;
        }
        ZUN::CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        // The world is handed over with a reference already taken here, before the maker fills it.
        ZUN::ObjectRef::AddRef(world);
        it->second(world);
        return world;
    }
    // Adds one new texture, named after the completed path, to the world it is given, and always
    // succeeds. Textures of two surfaces thus differ in name and pointer, and a test finds the
    // texture of a newly loaded file at index 0.
    bool LoadTextureArchive(ZUN::CWorld* world, const char* path, std::string*) override
    {
        ++loads[path];
        auto* t = new ZUN::CTexture2D();
        t->SetNameId(CObjectId(path).Get64());
        world->GetTextureManager().Add(t);
        return true;
    }
    // Keyed by the completed path, with single backslashes at run time. A maker must be in place
    // before the build that asks for its path; assigning again affects later loads only.
    std::map<std::string, Maker> scenes;
    std::map<std::string, int> loads;
};

// Types as the game describes them, with bracketed names filled from the request: CarId "Car1"
// turns the car's file into Data\Cars\Car1.bin. A car's behaviour file also carries its id, so a
// test can make one car fail by not writing that file. Both crew types name the same individual
// scene, which the second-load test relies on.
const char* const kCarTypes =
    "<Resources>"
    "<Resource Type=\"TyreTexture\" Params=\"TerranType\">"
    "<File Label=\"diffuse\" Path=\"Data\\Tyres\\[TerranType].bin\" IsTexture=\"true\"/></Resource>"
    "<Resource Type=\"Car\" Params=\"CarId,CrewId\">"
    "<File Label=\"RaceCarBin\" Path=\"Data\\Cars\\[CarId].bin\"/>"
    "<File Label=\"GraphicConfig\" Path=\"Car.xml\"/>"
    "<File Label=\"BehaviourConfig\" Path=\"[CarId]Behaviours.xml\"/>"
    "<File Label=\"CarTexture\" Path=\"Data\\Cars\\[CarId]Textures.bin\" IsTexture=\"true\"/>"
    "<Resource Type=\"TyreTexture\"/></Resource>"
    "<Resource Type=\"CrewDriver\" Params=\"CrewId\">"
    "<File Label=\"CrewIndividualBin\" Path=\"Data\\Crew\\[CrewId].bin\"/>"
    "<File Label=\"CrewAnimationsBin\" Path=\"Data\\Crew\\Animations.bin\"/>"
    "<File Label=\"GraphicConfig\" Path=\"Crew.xml\"/>"
    "<File Label=\"BehaviourConfig\" Path=\"Behaviours.xml\"/></Resource>"
    "<Resource Type=\"CrewCodriver\" Params=\"CrewId\">"
    "<File Label=\"CrewIndividualBin\" Path=\"Data\\Crew\\[CrewId].bin\"/>"
    "<File Label=\"CrewAnimationsBin\" Path=\"Data\\Crew\\Animations.bin\"/>"
    "<File Label=\"GraphicConfig\" Path=\"Crew.xml\"/>"
    "<File Label=\"BehaviourConfig\" Path=\"Behaviours.xml\"/></Resource>"
    "<Resource Type=\"CarTextures\" Params=\"CrewId\">"
    "<File Label=\"CarChassisDiffTexture\" Path=\"Data\\Cars\\Chassis[CrewId].bin\" IsTexture=\"true\"/>"
    "<File Label=\"FakeDirtTexture\" Path=\"Data\\Cars\\Dirt.bin\" IsTexture=\"true\"/></Resource>"
    "<Resource Type=\"MenuCar\"><Resource Type=\"Car\"/><Resource Type=\"CarTextures\"/>"
    "<Resource Type=\"TyreTexture\"/></Resource>"
    "<Resource Type=\"CustomMenuCar\"><Resource Type=\"Car\"/><Resource Type=\"TyreTexture\"/></Resource>"
    "<Resource Type=\"PhantomCar\" Params=\"CarId\">"
    "<File Label=\"PhantomCarBin\" Path=\"Data\\Cars\\[CarId].bin\"/>"
    "<File Label=\"GraphicConfig\" Path=\"Car.xml\"/>"
    "<File Label=\"BehaviourConfig\" Path=\"Behaviours.xml\"/></Resource>"
    "</Resources>";

// Gives each test its own folder, loader and graphics manager. The XML options, the install root
// and the buffer controllers' manager are shared by the whole process, so SetUp changes them and
// TearDown puts them back or stops them.
class CarBuilding : public ::testing::Test {
protected:
    // The order matters: the root and the XML files come first because Initialize reads Types.xml,
    // and the loader and thread manager are in place before anything is built.
    void SetUp() override
    {
        // Kept so that TearDown can restore them; the XML manager outlives the fixture.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // A running number gives each test in the process a folder of its own, so behaviour files
        // written by one test are not found by the next.
        m_root = QelTest::TempFolder() + "cars-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root);
        ZUN::SetInstallRoot(m_root.c_str());
        Write("Types.xml", kCarTypes);
        // Two textures are set on all of the chassis's materials under the names "Chassis_Anna"
        // and "dirt01". The menu car test looks these names up to see which textures replaced
        // them.
        Write("Car.xml", "<sGraphicConfig m_szGraphicComponentName=\"Car\" m_szDecoration=\"Car\" m_uiNumLod=\"1\" "
                         "m_uiCLassId=\"0xAEDF2B08\"><m_pObjsInfoList m_szObject3dName=\"CHASSIS\">"
                         "<m_pTextureSetList m_bAllMaterial=\"true\" m_szTextureName=\"Chassis_Anna\" "
                         "m_bUseTextNameDecorated=\"false\" m_eTextureType=\"eLAYERTEXTURE0\"/>"
                         "<m_pTextureSetList m_bAllMaterial=\"true\" m_szTextureName=\"dirt01\" "
                         "m_bUseTextNameDecorated=\"false\" m_eTextureType=\"eSPECULARMAP\"/>"
                         "</m_pObjsInfoList></sGraphicConfig>");
        Write("Crew.xml", "<sGraphicConfig m_szGraphicComponentName=\"Crew\" m_uiNumLod=\"1\" "
                          "m_uiCLassId=\"0xAEDF2B08\"><m_pObjsInfoList m_szObject3dName=\"BODY\"/></sGraphicConfig>");
        // Serves the crew members and the phantom car. Race cars need a file of their own: Car1
        // gets one here, Car2 has none until its test writes it.
        Write("Behaviours.xml", "<BehaviourConfig m_BehaviourConfigurationName=\"Plain\"/>");
        Write("Car1Behaviours.xml", "<BehaviourConfig m_BehaviourConfigurationName=\"Car1\"/>");
        GCLib::BufferControllersManager::Instance().Start(&threads, 64);
        graphics.GetResourcesManager().Initialize(nullptr, 64);
        graphics.GetResourcesManager().SetFileLoader(&loader);
        graphics.SetThreadManager(&threads);
        graphics.Initialize("Types.xml", nullptr);
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // manager that did not read its types.
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        // The crew scene holds a single object, which is why the crew test can take index 0 of
        // each world as the body.
        loader.scenes["Data\\Crew\\Anna.bin"] = [](ZUN::CWorld* w) {
            AddWheelPart(w, "BODY@Crew", 1.0f, 1);
        };
        // An empty scene still has to be registered, since a path without a maker is a failed
        // load.
        loader.scenes["Data\\Crew\\Animations.bin"] = [](ZUN::CWorld*) {};
    }
    // Undoes SetUp in an order that lets components end properly: their contents are released, one
    // frame runs to reach the synchronisation point, and only then do the buffer controllers stop.
    // The loader is detached and the shared settings go back last.
    void TearDown() override
    {
        // Components go at the next synchronisation point, on the test's thread manager.
        for (size_t i = graphics.GetResourceCount(); i-- > 0;)
            if (graphics.GetResourceAt(i)->GetClassId() == Names::kGraphicComponentResource)
                graphics.GetResourceAt(i)->ReleaseContents();
        threads.RunFrame();
        GCLib::BufferControllersManager::Instance().Stop();
        graphics.GetResourcesManager().SetFileLoader(nullptr);
        // Without this the next SetUp would save the changed options as if they were the original
        // ones.
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // The stream is a temporary, so the file is closed when the statement ends and a build on the
    // next line can read it. Writing a name again replaces its text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root + name) << text; }

    // The car scene: a chassis holding the five wheel dummies (the spare one 0.8 high),
    // the tarmac rim (0.5 high) and the tyre templates of the given letters and surfaces.
    void CarScene(const std::string& car, bool strap, std::vector<std::string> tyres)
    {
        // The maker runs later, at load time, so it holds copies of the flag and the names.
        // Calling this again for the same car replaces its scene for later loads and leaves a car
        // already built as it is.
        loader.scenes["Data\\Cars\\" + car + ".bin"] = [strap, tyres](ZUN::CWorld* w) {
            ZUN::CObject3d* chassis = AddSceneObject(w, "CHASSIS@Car");
            // The dummies are children of the chassis, so the positions are relative to it. The
            // spare sits above and behind at z -2; the road dummies below differ only in the signs
            // of x and z.
            AddSceneObject(w, "DUMMY_RADIUS_RC@Car", 0.8f, chassis)->SetLocalMatrix(DummyMatrix(0.0f, 1.0f, -2.0f));
            AddSceneObject(w, "DUMMY_RADIUS_FL@Car", 0.6f, chassis)->SetLocalMatrix(DummyMatrix(-1.0f, 0.3f, 1.5f));
            AddSceneObject(w, "DUMMY_RADIUS_FR@Car", 0.6f, chassis)->SetLocalMatrix(DummyMatrix(1.0f, 0.3f, 1.5f));
            AddSceneObject(w, "DUMMY_RADIUS_RL@Car", 0.6f, chassis)->SetLocalMatrix(DummyMatrix(-1.0f, 0.3f, -1.5f));
            AddSceneObject(w, "DUMMY_RADIUS_RR@Car", 0.6f, chassis)->SetLocalMatrix(DummyMatrix(1.0f, 0.3f, -1.5f));
            // The rim and the parts after it have no parent and no position: they are templates,
            // to be copied to the dummies.
            AddWheelPart(w, "RIM_ASPH@Car", 0.5f, 1);
            if (strap) AddWheelPart(w, "BELT@Car", 0.1f, 1);
            // Two meshes per tyre let the tests see the order of the materials, which the copies
            // mark with A and B.
            for (const std::string& t : tyres) AddWheelPart(w, t, 0.6f, 2);
        };
    }
    // Leaves out the wheel occlusion, which default settings add, as the cancelled-build test
    // shows by using them.
    VehicleConfigParam NoOcclusion() const
    {
        VehicleConfigParam settings;
        settings.m_bWheelOcclusion = false;
        return settings;
    }
    // The crew is the same for every car. Its id is also part of the name of the copied scene, as
    // in "Data\Cars\Car2.binAnna_Cloned".
    ResourceParams CarRequest(const std::string& car) const
    {
        ResourceParams request;
        request.AddParam(Names::kCarId, car);
        request.AddParam(Names::kCrewId, "Anna");
        return request;
    }
    // The car's name serves as resource id too, so a second build in one test needs another name.
    // A failed build gives null, because the cast of a null resource is null. The component still
    // belongs to its resource; callers only borrow it.
    GCLib::GraphicComponentInterface* BuildCar(const std::string& car)
    {
        const ResourceParams request = CarRequest(car);
        const VehicleConfigParam settings = NoOcclusion();
        Resource* built = graphics.CreateRaceCar(CObjectId(std::string_view(car)), request, &settings);
        auto* resource = dynamic_cast<GraphicComponentResource*>(built);
        return resource ? resource->GetObject() : nullptr;
    }
    // Looks up by the name without its decoration: "BELT_ASPH" finds the object whose id is made
    // from "BELT_ASPH@Car". Null means the car has no such part.
    static ZUN::CObject3d* Part(GCLib::GraphicComponentInterface* car, const char* name)
    {
        return car->FindObject3d(CObjectId(name));
    }

    // Members are destroyed in reverse order, so the graphics manager goes before the loader and
    // the thread manager it was given pointers to. Keep these two declared above it.
    ZUN::CThreadManager threads;
    CarSceneLoader loader;
    QEL_GraphicResourceManager graphics;

private:
    // Static because the test framework makes a new fixture object for each test; a plain member
    // would start from 0 every time.
    static inline int s_count = 0;
    std::string m_root;
    uint32_t m_options = 0;
};

} // namespace

// Builds one car without the strap template and one with it, to show that the strap alone depends
// on the template while the spare and road wheels come either way.
TEST_F(CarBuilding, ASpareDummyWithoutStrapTemplateStillGetsItsWheels)
{
    CarScene("Car1", false, {"WHEEL_D_ASPH@Tyres_D"});
    GCLib::GraphicComponentInterface* car = BuildCar("Car1");
    ASSERT_NE(car, nullptr) << graphics.GetLastBuildError();
    for (const char* name : {"WHEEL_D_ASPH_RC", "RIM_ASPH_RC", "WHEEL_D_ASPH_FL", "RIM_ASPH_RR"})
        EXPECT_NE(Part(car, name), nullptr) << name;
    EXPECT_EQ(Part(car, "BELT_ASPH"), nullptr);

    // Car1 is already built, so the strapped scene is made under its path and then lent to a new
    // car id, which also needs its own behaviour file.
    CarScene("Car1", true, {"WHEEL_D_ASPH@Tyres_D"});
    Write("Car1bBehaviours.xml", "<BehaviourConfig m_BehaviourConfigurationName=\"Car1b\"/>");
    loader.scenes["Data\\Cars\\Car1b.bin"] = loader.scenes["Data\\Cars\\Car1.bin"];
    GCLib::GraphicComponentInterface* strapped = BuildCar("Car1b");
    ASSERT_NE(strapped, nullptr) << graphics.GetLastBuildError();
    ZUN::CObject3d* strap = Part(strapped, "BELT_ASPH");
    ASSERT_NE(strap, nullptr) << "with its template the spare wheel gets the strap";
    // The object found by its short name carries the decorated id.
    EXPECT_EQ(strap->GetId(), CObjectId("BELT_ASPH@Car").Get64());
}

TEST_F(CarBuilding, AMissingTemplateSkipsOnlyItsLetterAndSurface)
{
    // Three pairs of letter and surface are offered; the other combinations must be passed over
    // without failing the car.
    CarScene("Car1", false, {"WHEEL_D_ASPH@Tyres_D", "WHEEL_M_GRAV@Tyres_M", "WHEEL_D_SNOW@Tyres_D"});
    GCLib::GraphicComponentInterface* car = BuildCar("Car1");
    ASSERT_NE(car, nullptr) << graphics.GetLastBuildError();
    // Each absent part has a present neighbour: M lacks tarmac but has gravel, and D lacks gravel
    // but has snow. The gravel rim is absent because the scene has only a tarmac one, yet the M
    // gravel tyre is still placed.
    const struct {
        const char* name;
        bool present;
    } cases[] = {
        {"WHEEL_D_ASPH_FL", true},  {"WHEEL_M_ASPH_FL", false}, {"WHEEL_M_GRAV_FL", true},
        {"WHEEL_D_GRAV_FL", false}, {"WHEEL_D_SNOW_FR", true},  {"WHEEL_P_ASPHD_FR", false},
        {"RIM_ASPH_FL", true},      {"RIM_GRAV_FL", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Part(car, c.name) != nullptr, c.present) << c.name;
}

// Compares the placed parts with their dummies' positions. The spare's tyre, rim and strap all
// rise from 1.0 to 1.3, while the road parts stay at 0.3.
TEST_F(CarBuilding, OnlyTheSpareWheelIsOffset)
{
    CarScene("Car1", true, {"WHEEL_D_ASPH@Tyres_D"});
    GCLib::GraphicComponentInterface* car = BuildCar("Car1");
    ASSERT_NE(car, nullptr) << graphics.GetLastBuildError();
    // The spare dummy is 0.8 high, the rim 0.5: 0.3 along the dummy's first axis (up).
    const struct {
        const char* name;
        float x, y, z;
    } cases[] = {
        {"WHEEL_D_ASPH_RC", 0.0f, 1.3f, -2.0f}, {"RIM_ASPH_RC", 0.0f, 1.3f, -2.0f}, {"BELT_ASPH", 0.0f, 1.3f, -2.0f},
        {"WHEEL_D_ASPH_FL", -1.0f, 0.3f, 1.5f}, {"RIM_ASPH_RR", 1.0f, 0.3f, -1.5f}, {"WHEEL_D_ASPH_FR", 1.0f, 0.3f, 1.5f},
    };
    for (const auto& c : cases) {
        ZUN::CObject3d* part = Part(car, c.name);
        ASSERT_NE(part, nullptr) << c.name;
        // The local position can be compared with the dummy's directly because both hang under the
        // chassis, which the last check of the loop confirms.
        const ZUN::GMatrix& m = part->GetLocalMatrix();
        EXPECT_NEAR(m(3, 0), c.x, 1e-5f) << c.name;
        EXPECT_NEAR(m(3, 1), c.y, 1e-5f) << c.name;
        EXPECT_NEAR(m(3, 2), c.z, 1e-5f) << c.name;
        ASSERT_NE(part->GetParent(), nullptr) << c.name;
        EXPECT_EQ(part->GetParent()->GetId(), CObjectId("CHASSIS@Car").Get64()) << "hung where its dummy hangs";
    }
}

// A template's children (here a valve on the tyre) come with every instance, into the car's
// world with their instance as parent.
TEST_F(CarBuilding, EachWheelInstanceBringsItsTemplatesChildrenIntoTheCarsWorld)
{
    CarScene("Car1", false, {"WHEEL_D_ASPH@Tyres_D"});
    // The earlier maker is copied out first and captured by value. Calling it through the map from
    // inside the new maker would call the new maker itself without end.
    const CarSceneLoader::Maker plain = loader.scenes["Data\\Cars\\Car1.bin"];
    loader.scenes["Data\\Cars\\Car1.bin"] = [plain](ZUN::CWorld* w) {
        plain(w);
        ZUN::CObject3d* tyre = nullptr;
        for (size_t i = 0; i < w->GetObjectManager().GetSize(); ++i)
            if (auto* o = dynamic_cast<ZUN::CObject3d*>(w->GetObjectManager().GetAt(i));
                o && o->GetId() == CObjectId("WHEEL_D_ASPH@Tyres_D").Get64())
                tyre = o;
        // A fatal check may stand in this lambda because it returns nothing. It leaves only the
        // lambda, so the build goes on with a scene that has no valve.
        ASSERT_NE(tyre, nullptr);
        AddWheelPart(w, "VALVE@Tyres_D", 0.05f, 1);
        // The valve was added last, so it is at the final index. Making it a child after adding it
        // leaves the template valve both in the world's manager and under its tyre.
        tyre->AddChild(dynamic_cast<ZUN::CObject3d*>(w->GetObjectManager().GetAt(w->GetObjectManager().GetSize() - 1)));
    };
    GCLib::GraphicComponentInterface* car = BuildCar("Car1");
    ASSERT_NE(car, nullptr) << graphics.GetLastBuildError();
    ZUN::CWorld* world = car->GetWorld();
    ASSERT_NE(world, nullptr);
    // All five positions are checked, the spare included, since each takes its own copy of the
    // template.
    for (const char* name : {"WHEEL_D_ASPH_RC", "WHEEL_D_ASPH_FL", "WHEEL_D_ASPH_FR", "WHEEL_D_ASPH_RL", "WHEEL_D_ASPH_RR"}) {
        ZUN::CObject3d* wheel = Part(car, name);
        ASSERT_NE(wheel, nullptr) << name;
        ASSERT_EQ(wheel->GetChildCount(), 1u) << name;
        const ZUN::CObject3d* valve = wheel->GetChild(0);
        EXPECT_EQ(valve->GetId(), CObjectId("VALVE@Tyres_D").Get64()) << name;
        // Compared by pointer, not by id: the five valves share one id, so an id search would
        // accept another wheel's valve.
        bool inWorld = false;
        for (size_t i = 0; i < world->GetObjectManager().GetSize(); ++i)
            inWorld = inWorld || world->GetObjectManager().GetAt(i) == valve;
        EXPECT_TRUE(inWorld) << name << "'s valve is in no world";
    }
}

// The copy's material name is the wheel's name, a letter for the mesh and the decoration: mesh 0
// of WHEEL_D_ASPH_FR gives "WHEEL_D_ASPH_FRA@Car" and mesh 1 gives "WHEEL_D_ASPH_FRB@Car".
TEST_F(CarBuilding, InstancedWheelMaterialsAreNamedAfterTheWheelInMeshOrder)
{
    CarScene("Car1", false, {"WHEEL_D_ASPH@Tyres_D"});
    GCLib::GraphicComponentInterface* car = BuildCar("Car1");
    ASSERT_NE(car, nullptr) << graphics.GetLastBuildError();
    ZUN::CObject3d* wheel = Part(car, "WHEEL_D_ASPH_FR");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->GetMeshArray(), nullptr);
    ASSERT_EQ(wheel->GetMeshArray()->size(), 2u);
    EXPECT_EQ((*wheel->GetMeshArray())[0]->GetMaterial()->GetNameId(), CObjectId("WHEEL_D_ASPH_FRA@Car").Get64());
    EXPECT_EQ((*wheel->GetMeshArray())[1]->GetMaterial()->GetNameId(), CObjectId("WHEEL_D_ASPH_FRB@Car").Get64());
    // A found material has an index of 0 or more; a negative answer means the component does not
    // know the name.
    EXPECT_GE(car->FindMaterialByName("WHEEL_D_ASPH_FLB@Car"), 0) << "the component knows the copies' materials";
    EXPECT_NE((*wheel->GetMeshArray())[1]->GetMaterial(),
              (*Part(car, "WHEEL_D_ASPH_FL")->GetMeshArray())[1]->GetMaterial())
        << "every wheel has materials of its own";
}

// Tries four surfaces against a dry tarmac, a wet tarmac and a gravel material. Any of the three
// tarmac names must reach both tarmac materials, even though the scene has no plain ASPH tyre.
TEST_F(CarBuilding, TarmacVariantsOfTheTyreTextureUseTheTarmacMaterials)
{
    CarScene("Car1", false, {"WHEEL_P_ASPHD@Tyres_P", "WHEEL_P_ASPHW@Tyres_P", "WHEEL_D_GRAV@Tyres_D"});
    GCLib::GraphicComponentInterface* car = BuildCar("Car1");
    ASSERT_NE(car, nullptr) << graphics.GetLastBuildError();
    const int32_t dry = car->FindMaterialByName("WHEEL_P_ASPHD_FRB@Car");
    const int32_t wet = car->FindMaterialByName("WHEEL_P_ASPHW_RLB@Car");
    const int32_t gravel = car->FindMaterialByName("WHEEL_D_GRAV_FLB@Car");
    // These stop the test early, since a negative index could not be used to ask for a texture
    // below.
    ASSERT_GE(dry, 0);
    ASSERT_GE(wet, 0);
    ASSERT_GE(gravel, 0);
    const struct {
        const char* surface;
        bool tarmac;
    } cases[] = {{"ASPHD", true}, {"ASPHW", true}, {"ASPH", true}, {"GRAV", false}};
    for (const auto& c : cases) {
        // Removes what the previous surface left, so that a texture found afterwards comes from
        // this case alone.
        graphics.ClearTyreMaterialTextures(car);
        ResourceParams request;
        request.AddParam(Names::kTerranType, c.surface);
        Resource* tyre = graphics.CreateTyreTexture(CObjectId(std::string("Tyre") + c.surface), request);
        ASSERT_NE(tyre, nullptr) << c.surface;
        // The resource goes by the bare surface name as its alias, although its id here is "Tyre"
        // and the surface joined.
        EXPECT_EQ(tyre->GetAlias().id, CObjectId(c.surface));
        ZUN::ITexture* texture = tyre->GetFileWorldByLabel(CObjectId("diffuse"))->GetTextureManager().GetAt(0);
        graphics.ApplyTyreMaterialTextures(car, tyre);
        for (int32_t material : {dry, wet, gravel}) {
            // Starts at null for each material, so a slot that gives nothing cannot show the
            // previous material's texture.
            ZUN::Object* set = nullptr;
            car->GetMaterialTexture(material, kTyreDiffuseSlot, &set);
            const bool onTarmac = material != gravel;
            // The texture is expected exactly when material and surface are of the same kind. For
            // GRAV the dry material gives true against false, so no texture; the gravel one gives
            // false against false, so it must have it.
            EXPECT_EQ(set == texture, onTarmac == c.tarmac) << c.surface << " material " << material;
        }
    }
    // No check follows: this only shows that the call accepts a null tyre resource and returns.
    graphics.ApplyTyreMaterialTextures(car, nullptr);
}

// Driver and codriver use the same individual scene. Each needs objects of its own, so the file is
// read twice instead of being shared.
TEST_F(CarBuilding, ACrewSceneAlreadyLoadedIsLoadedAgainForTheSecondCrewMember)
{
    ResourceParams request;
    request.AddParam(Names::kCrewId, "Anna");
    PilotConfigParam settings;
    Resource* driver = graphics.CreateCrewIndividual(CObjectId("Driver"), Names::kCrewDriver, request, &settings);
    ASSERT_NE(driver, nullptr) << graphics.GetLastBuildError();
    EXPECT_EQ(loader.loads["Data\\Crew\\Anna.bin"], 1);
    Resource* codriver = graphics.CreateCrewIndividual(CObjectId("Codriver"), Names::kCrewCodriver, request, &settings);
    ASSERT_NE(codriver, nullptr) << graphics.GetLastBuildError();
    EXPECT_EQ(loader.loads["Data\\Crew\\Anna.bin"], 2) << "read a second time";
    // The second reading is registered under the path with "_LoadedTwice" added, which keeps it
    // apart from the first.
    EXPECT_FALSE(graphics.GetResourcesManager().FindFile(CObjectId("Data\\Crew\\Anna.bin_LoadedTwice")).IsInvalid());

    auto* first = static_cast<GraphicComponentResource*>(driver)->GetObject();
    auto* second = static_cast<GraphicComponentResource*>(codriver)->GetObject();
    ZUN::CObject3d* a = first->GetWorld()->GetObjectManager().GetAt(0);
    ZUN::CObject3d* b = second->GetWorld()->GetObjectManager().GetAt(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "the two crew members share no object";
    // Both bodies come from the same maker, so their ids agree while the objects differ.
    EXPECT_EQ(a->GetId(), b->GetId());
    EXPECT_NE(a->GetProperty(ZUN::Hash64("IS_VEHICLE_OBJECT")), nullptr);
    EXPECT_EQ(first->GetId(), CObjectId("Driver"));
    // The same id asked for again gives the resource already built, not a third reading.
    EXPECT_EQ(graphics.CreateCrewIndividual(CObjectId("Driver"), Names::kCrewDriver, request, &settings), driver)
        << "a built crew member is answered";
}

// Runs the same request twice, first without Car2's behaviour file and then with it. The second
// success shows that the failed build left neither a pending id nor a held child or copied scene
// in the way.
TEST_F(CarBuilding, ACarWhoseBehaviourFileFailsIsCancelledAndGivesItsChildrenBack)
{
    CarScene("Car2", false, {"WHEEL_D_ASPH@Tyres_D"});
    ResourceParams tyreRequest;
    tyreRequest.AddParam(Names::kTerranType, "ASPH");
    // The id is derived from type and parameters, as it is for the car's sub-request, so the car
    // finds this texture instead of needing another.
    const CObjectId tyreId = graphics.MakeResourceId(Names::kTyreTexture, &tyreRequest, 0);
    Resource* tyre = graphics.CreateTyreTexture(tyreId, tyreRequest);
    ASSERT_NE(tyre, nullptr);
    // The baseline for both outcomes: the count must be back here after the failure and one higher
    // once a car really holds the texture.
    const int32_t holders = tyre->GetRefCount();

    ResourceParams request = CarRequest("Car2");
    request.AddSubRequest(Names::kTyreTexture, tyreRequest, CObjectId());
    VehicleConfigParam settings; // with its wheel occlusion, which must go too
    EXPECT_EQ(graphics.CreateRaceCar(CObjectId("Car2"), request, &settings), nullptr);
    EXPECT_NE(graphics.GetLastBuildError().find("Car2Behaviours.xml"), std::string::npos)
        << graphics.GetLastBuildError();
    EXPECT_FALSE(graphics.IsPending(CObjectId("Car2"))) << "the id is free for a later build";
    EXPECT_EQ(tyre->GetRefCount(), holders) << "the tyre texture is given back";
    EXPECT_TRUE(graphics.GetResourcesManager().FindFile(CObjectId("Data\\Cars\\Car2.binAnna_Cloned")).IsInvalid())
        << "the scene copied for the car is not kept";
    // Collecting first means that a copy merely put aside for release would show up in the count.
    graphics.GetResourcesManager().Collect();
    EXPECT_EQ(graphics.GetResourcesManager().GetReleasedCount(), 0u) << "nor waits among the released files";

    Write("Car2Behaviours.xml", "<BehaviourConfig m_BehaviourConfigurationName=\"Car2\"/>");
    Resource* built = graphics.CreateRaceCar(CObjectId("Car2"), request, &settings);
    ASSERT_NE(built, nullptr) << graphics.GetLastBuildError();
    EXPECT_EQ(tyre->GetRefCount(), holders + 1);
    auto* car = static_cast<GraphicComponentResource*>(built)->GetObject();
    ZUN::CObject3d* occlusion = car->FindObject3d(CObjectId("WheelOcclusion"));
    ASSERT_NE(occlusion, nullptr);
    // With a car id of "Car2" the decoration is "@Car" followed by that id, unlike the plain
    // "@Car" of the wheel parts.
    EXPECT_EQ(occlusion->GetId(), CObjectId("WheelOcclusion@CarCar2").Get64());
    EXPECT_NE(built->FindFileEntry(Names::kCloned), nullptr);
    // The car is built over the copy, so the copy is marked for transfer, while the file it was
    // made from is not.
    EXPECT_TRUE(built->FindFileEntry(Names::kCloned)->transfer);
    EXPECT_FALSE(built->FindFileEntry(Names::kRaceCarBin)->transfer);
}

namespace {

// Ids are derived from the request, so the same surface here always leads to the same tyre
// resource.
ResourceParams TyreRequest(const char* surface)
{
    ResourceParams request;
    request.AddParam(Names::kTerranType, surface);
    return request;
}

} // namespace

// Linking builds no car: it finds the parts already registered by their requests and puts the
// textures on the existing component. It is tried first without the textures, then with the full
// set.
TEST_F(CarBuilding, AMenuCarPutsTheChassisDirtAndTyreTexturesOnItsCar)
{
    CarScene("Car1", false, {"WHEEL_D_GRAV@Tyres_D"});
    const ResourceParams carRequest = CarRequest("Car1");
    const VehicleConfigParam settings = NoOcclusion();
    Resource* built =
        graphics.CreateRaceCar(graphics.MakeResourceId(Names::kCar, &carRequest, 0), carRequest, &settings);
    ASSERT_NE(built, nullptr) << graphics.GetLastBuildError();
    GCLib::GraphicComponentInterface* car = static_cast<GraphicComponentResource*>(built)->GetObject();
    const ResourceParams tyreRequest = TyreRequest("GRAV");
    Resource* tyre = graphics.CreateTyreTexture(graphics.MakeResourceId(Names::kTyreTexture, &tyreRequest, 0), tyreRequest);
    ASSERT_NE(tyre, nullptr);
    // Taken before the first link, to see that a refused one leaves no holder behind.
    const int32_t carHolders = built->GetRefCount();

    ResourceParams texturesRequest;
    texturesRequest.AddParam(Names::kCrewId, "Anna");
    // The car's textures as their own build (files alone) registers them.
    const CObjectId texturesId = graphics.MakeResourceId(Names::kCarTextures, &texturesRequest, 0);
    ASSERT_TRUE(graphics.LoadFilesResource({texturesId, -1}, Names::kCarTextures, texturesRequest));
    // This request names the car alone, so both the car textures and the tyre texture are left
    // out.
    ResourceParams withoutTextures;
    withoutTextures.AddSubRequest(Names::kCar, carRequest, CObjectId());
    EXPECT_EQ(graphics.LinkMenuCar(CObjectId("MenuCar0"), withoutTextures), nullptr);
    EXPECT_EQ(built->GetRefCount(), carHolders) << "the refused menu car gives its car back";
    EXPECT_FALSE(graphics.IsPending(CObjectId("MenuCar0")));

    ResourceParams request = withoutTextures;
    request.AddSubRequest(Names::kCarTextures, texturesRequest, CObjectId());
    request.AddSubRequest(Names::kTyreTexture, tyreRequest, CObjectId());
    Resource* menuCar = graphics.LinkMenuCar(CObjectId("MenuCar1"), request);
    ASSERT_NE(menuCar, nullptr) << graphics.GetLastBuildError();
    // The menu car only joins other resources and has no component class of its own.
    EXPECT_EQ(menuCar->GetClassId(), Resource::kUndefinedClassId);
    Resource* textures = graphics.FindResource({texturesId, -1});
    ASSERT_NE(textures, nullptr);
    ZUN::ITexture* chassis =
        textures->GetFileWorldByLabel(CObjectId("CarChassisDiffTexture"))->GetTextureManager().GetAt(0);
    ZUN::ITexture* dirt = textures->GetFileWorldByLabel(CObjectId("FakeDirtTexture"))->GetTextureManager().GetAt(0);
    // The names come from Car.xml, but the textures found under them must now be the ones from the
    // car textures resource.
    EXPECT_EQ(car->FindTexture(CObjectId("Chassis_Anna")), chassis) << "the chassis named after the crew";
    EXPECT_EQ(car->FindTexture(CObjectId("dirt01")), dirt);
    ZUN::Object* onTyre = nullptr;
    car->GetMaterialTexture(car->FindMaterialByName("WHEEL_D_GRAV_FLB@Car"), kTyreDiffuseSlot, &onTyre);
    EXPECT_EQ(onTyre, tyre->GetFileWorldByLabel(CObjectId("diffuse"))->GetTextureManager().GetAt(0));
}

// Starts with gravel textures and changes to tarmac. The two surfaces use different materials, so
// merely setting the new texture would leave the old one on the gravel wheels.
TEST_F(CarBuilding, ACustomisedCarLosesItsOldTyreTexturesBeforeTakingTheNewOnes)
{
    CarScene("Car1", false, {"WHEEL_D_GRAV@Tyres_D", "WHEEL_D_ASPH@Tyres_D"});
    const ResourceParams carRequest = CarRequest("Car1");
    const VehicleConfigParam settings = NoOcclusion();
    Resource* built =
        graphics.CreateRaceCar(graphics.MakeResourceId(Names::kCar, &carRequest, 0), carRequest, &settings);
    ASSERT_NE(built, nullptr) << graphics.GetLastBuildError();
    GCLib::GraphicComponentInterface* car = static_cast<GraphicComponentResource*>(built)->GetObject();
    const ResourceParams gravelRequest = TyreRequest("GRAV");
    Resource* gravel =
        graphics.CreateTyreTexture(graphics.MakeResourceId(Names::kTyreTexture, &gravelRequest, 0), gravelRequest);
    ASSERT_NE(gravel, nullptr);
    graphics.ApplyTyreMaterialTextures(car, gravel);
    const int32_t gravelWheel = car->FindMaterialByName("WHEEL_D_GRAV_RRB@Car");
    const int32_t tarmacWheel = car->FindMaterialByName("WHEEL_D_ASPH_RRB@Car");
    ZUN::Object* set = nullptr;
    car->GetMaterialTexture(gravelWheel, kTyreDiffuseSlot, &set);
    // Makes sure there is a gravel texture to lose; without it the later null check would prove
    // nothing.
    ASSERT_NE(set, nullptr);

    const ResourceParams tarmacRequest = TyreRequest("ASPH");
    ResourceParams request;
    request.AddSubRequest(Names::kCar, carRequest, CObjectId());
    request.AddSubRequest(Names::kTyreTexture, tarmacRequest, CObjectId());
    // Created before the call, so that the customised car's sub-request leads to a tyre texture
    // that exists.
    Resource* tarmac =
        graphics.CreateTyreTexture(graphics.MakeResourceId(Names::kTyreTexture, &tarmacRequest, 0), tarmacRequest);
    ASSERT_NE(tarmac, nullptr);
    ASSERT_NE(graphics.CustomizeCar(CObjectId("Custom"), request), nullptr) << graphics.GetLastBuildError();
    // Cleared so that the pointer read before the change cannot pass for the result of the next
    // query.
    set = nullptr;
    car->GetMaterialTexture(gravelWheel, kTyreDiffuseSlot, &set);
    EXPECT_EQ(set, nullptr) << "the gravel tyres lost their texture";
    car->GetMaterialTexture(tarmacWheel, kTyreDiffuseSlot, &set);
    EXPECT_EQ(set, tarmac->GetFileWorldByLabel(CObjectId("diffuse"))->GetTextureManager().GetAt(0));

    // A request with tyres but no car is refused, and its id must not stay pending.
    ResourceParams noCar;
    noCar.AddSubRequest(Names::kTyreTexture, tarmacRequest, CObjectId());
    EXPECT_EQ(graphics.CustomizeCar(CObjectId("NoCar"), noCar), nullptr);
    EXPECT_FALSE(graphics.IsPending(CObjectId("NoCar")));
}

// The phantom takes a copy of the car's scene and gets no wheels, so source and copy must hold the
// same number of objects: the chassis, five dummies and the rim, seven in all.
TEST_F(CarBuilding, APhantomCarIsBuiltOverACopyOfItsScene)
{
    CarScene("Car1", false, {});
    ResourceParams request;
    request.AddParam(Names::kCarId, "Car1");
    Resource* phantom = graphics.CreatePhantomCar(CObjectId("Phantom"), request);
    ASSERT_NE(phantom, nullptr) << graphics.GetLastBuildError();
    const Resource::FileEntry* source = phantom->FindFileEntry(Names::kPhantomCarBin);
    const Resource::FileEntry* copy = phantom->FindFileEntry(Names::kCloned);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(source->transfer);
    EXPECT_TRUE(copy->transfer) << "only the copy reaches the race world";
    // A fatal check, because index 0 of both worlds is read below.
    ASSERT_GT(copy->world->GetObjectManager().GetSize(), 0u);
    EXPECT_EQ(copy->world->GetObjectManager().GetSize(), source->world->GetObjectManager().GetSize());
    EXPECT_NE(copy->world->GetObjectManager().GetAt(0), source->world->GetObjectManager().GetAt(0));
    // The request has no crew, so nothing stands between the path and "_Cloned", unlike the name
    // of a race car's copy.
    EXPECT_FALSE(graphics.GetResourcesManager().FindFile(CObjectId("Data\\Cars\\Car1.bin_Cloned")).IsInvalid());
}

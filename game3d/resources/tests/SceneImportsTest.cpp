// The game manager's other imports: course markers copied from their scene into worlds of
// their own, the effect files loaded by the render device, the ghost spline's texture, the
// menu world, the mesh priorities and the particle records; each builds its resource or
// fails with its reason and leaves nothing registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/renderlib/sections/MeshPriorityTable.h"
#include "libs/renderlib/world/MenuWorld.h"
#include "libs/renderlib/world/WorldViewSettings.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/DdsHeader.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/Object.h"
#include "platform/render/Effect.h"
#include "platform/render/Engine.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/WorldManager.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// Built in a function so that the engine member can take filled-in parameters in its own
// initializer.
ZUN::SEngineParams SmallDisplay()
{
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 320;
    params.m_uiDisplayHeight = 180;
    return params;
}

// Makes for every scene a world whose table lists a child before its root (the first
// object is not the top of its hierarchy), or an empty world for the paths named "Empty".
class SceneLoader : public ResourcesManager::FileLoader {
public:
    // Builds the world in memory: no file is opened, and the flag and the error string are
    // ignored. The path decides the content: Data\Signs\EmptySign.bin gives a world with no
    // objects, Data\Signs\GatePost.bin one with a root and its child. Null is not returned, so an
    // import that fails in these tests fails for another reason than the load.
    ZUN::CWorld* LoadWorldArchive(const char* path, bool, std::string*) override
    {
        // Counted before the early return, so empty scenes count too; the tests read this number
        // to tell a second load from a reused scene.
        ++loads;
        ZUN::CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        ZUN::ObjectRef::AddRef(world);
        if (std::string(path).find("Empty") != std::string::npos) return world;
        auto* root = new ZUN::CObject3d();
        auto* child = new ZUN::CObject3d();
        root->AddChild(child);
        // The root alone carries this property, so finding it on an object tells the root, or a
        // copy of it, from the child.
        root->SetProperty("MarkerRoot", ZUN::GVariant::FromText(path));
        // The child lands at index 0. An import that copied just the first object would lose the
        // root and its property, so it has to climb to the top of the hierarchy first.
        world->GetObjectManager().Add(child);
        world->GetObjectManager().Add(root);
        return world;
    }
    int loads = 0;
};

class SceneImports : public ::testing::Test {
protected:
    // The order matters: the install root must be set before Types.xml is read by its relative
    // name, and the loader is in place before the graphic manager starts on the type table.
    void SetUp() override
    {
        // The device reads effect manifests through the mounted file system, as the game does.
        ZUN::IFileSystem::MountDefaultFileSystem();
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // Raises the counter that m_tag has already read as s_count + 1, so both give the same
        // number: the first test gets the folder scene-imports-1 and effects such as ImportA1.fx.
        m_root = QelTest::TempFolder() + "scene-imports-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root + "Media/Shaders");
        std::filesystem::create_directories(m_root + "Gfx");
        ZUN::SetInstallRoot(m_root.c_str());
        // The imports find their files by label. A bracketed name in a path is replaced by the
        // request's parameter: Look = Spline turns Gfx\[Look].dds into Gfx\Spline.dds. The Set of
        // Shaders appears in no path, so it has no say in which files are read.
        Write("Types.xml",
              "<Resources>"
              "<Resource Type=\"Checkpoint\"><File Label=\"TrackSignBin\" Path=\"Data\\Signs\\GatePost.bin\"/>"
              "</Resource>"
              "<Resource Type=\"ChallengeSign\"><File Label=\"TrackSignBin\" Path=\"Data\\Signs\\EmptySign.bin\"/>"
              "</Resource>"
              "<Resource Type=\"Shaders\" Params=\"Set\">"
              "<File Label=\"Effect\" Path=\"ImportA" + m_tag + ".fx\"/>"
              "<File Label=\"Effect\" Path=\"ImportB" + m_tag + ".fx\"/>"
              "<File Label=\"Effect\" Path=\"ImportC" + m_tag + ".fx\"/></Resource>"
              "<Resource Type=\"PhantomSpline\" Params=\"Look\">"
              "<File Label=\"PhantomSplineTexture\" Path=\"Gfx\\[Look].dds\"/></Resource>"
              "<Resource Type=\"MenuWorld\" Params=\"Scene\">"
              "<File Label=\"MenuWorldSceneFile\" Path=\"Gfx\\[Scene].scn\"/></Resource>"
              "<Resource Type=\"CarMeshPriorityXml\"><File Label=\"Priorities\" Path=\"Gfx\\Priority.xml\"/></Resource>"
              "<Resource Type=\"ParticleSystem\" Params=\"Effect\">"
              "<File Label=\"SLegacyPSystem\" Path=\"Gfx\\[Effect]System.xml\"/></Resource>"
              "<Resource Type=\"ParticleType\" Params=\"Effect\">"
              "<File Label=\"SLegacyPType\" Path=\"Gfx\\[Effect]Type.xml\"/></Resource>"
              "</Resources>");
        graphics.GetResourcesManager().Initialize(nullptr, 64);
        graphics.GetResourcesManager().SetFileLoader(&loader);
        graphics.Initialize("Types.xml", &engine);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
    }
    // Runs before the fixture's members are destroyed, so the engine and the loader are still
    // alive while the texture sequence goes and the loader is detached. The options and the
    // install root belong to the process and would otherwise carry over into the next test.
    void TearDown() override
    {
        graphics.DestroyTextureSequence();
        graphics.GetResourcesManager().SetFileLoader(nullptr);
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the next line reads it. Folders are not created: a name must lie in the root, Gfx or
    // Media/Shaders.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root + name) << text; }
    static ResourceParams Request(const char* key, const std::string& value)
    {
        ResourceParams r;
        r.AddParam(CObjectId(key), value.c_str());
        return r;
    }
    // Index 0 of the type. The same type and request give the same id again, which is why tests
    // may repeat the call instead of keeping the id.
    CObjectId IdOf(const char* type, const ResourceParams& request)
    {
        return graphics.MakeResourceId(CObjectId(type), &request, 0);
    }
    size_t FileCount()
    {
        std::vector<ResourcesManager::FileHandle> handles;
        graphics.GetResourcesManager().ListFiles(handles);
        return handles.size();
    }
    // The registry is the process's: effect names differ from test to test.
    const std::string m_tag = std::to_string(s_count + 1);
    std::string m_root;

    ZUN::CEngine engine{SmallDisplay()}; // outlives the manager's resources
    SceneLoader loader;
    QEL_GraphicResourceManager graphics;

private:
    static inline int s_count = 0;
    uint32_t m_options = 0;
};

} // namespace

// Two markers, index 1 and 2 of one type, share one scene but not one world. The checks go from
// the copy's shape through the resource's two file entries to a repeated request, which must hand
// back the first resource without another load.
TEST_F(SceneImports, EveryMarkerOwnsACopyOfItsScenesHierarchyFiledUnderItsOwnName)
{
    // Markers of one type are told apart by their index.
    const CObjectId id = graphics.MakeResourceId(CObjectId("Checkpoint"), nullptr, 0);
    const CObjectId checkpoint("Checkpoint");
    const ResourceParams none;
    Resource* a = graphics.CreateTrackSign(graphics.MakeResourceId(checkpoint, nullptr, 1), checkpoint, none);
    ASSERT_NE(a, nullptr) << graphics.GetLastBuildError();
    Resource* b = graphics.CreateTrackSign(graphics.MakeResourceId(checkpoint, nullptr, 2), checkpoint, none);
    ASSERT_NE(b, nullptr) << graphics.GetLastBuildError();
    EXPECT_NE(a, b);
    EXPECT_EQ(loader.loads, 1) << "the scene is read once and copied for each marker";

    ZUN::CWorld* worldA = static_cast<WorldResource*>(a)->GetObject();
    ZUN::CWorld* worldB = static_cast<WorldResource*>(b)->GetObject();
    ASSERT_NE(worldA, nullptr);
    ASSERT_NE(worldB, nullptr);
    EXPECT_NE(worldA, worldB);
    // The whole hierarchy from the top of the first object, its properties with it.
    ASSERT_EQ(worldA->GetObjectManager().GetSize(), 2u);
    ZUN::CObject3d* top = worldA->GetObjectManager().GetAt(0);
    EXPECT_EQ(top->GetParent(), nullptr);
    EXPECT_EQ(top->GetChildCount(), 1u);
    // The 10 is the length of MarkerRoot; the two must change together.
    EXPECT_NE(top->GetProperty(ZUN::Hash64("MarkerRoot", 10)), nullptr);
    EXPECT_NE(worldB->GetObjectManager().GetAt(0), top) << "each marker moves its own objects";

    // The scene kept as it is, the copy handed to the race world.
    ASSERT_EQ(a->GetFileCount(), 2u);
    EXPECT_EQ(a->GetFileAt(0).label, CObjectId("TrackSignBin"));
    EXPECT_FALSE(a->GetFileAt(0).transfer);
    EXPECT_EQ(a->GetFileAt(1).label, Names::kCloned);
    EXPECT_TRUE(a->GetFileAt(1).transfer);
    EXPECT_EQ(a->GetFileAt(1).world, worldA);

    EXPECT_EQ(graphics.CreateTrackSign(graphics.MakeResourceId(checkpoint, nullptr, 1), checkpoint, none), a)
        << "built once per id";
    EXPECT_NE(id, graphics.MakeResourceId(checkpoint, nullptr, 1));
    EXPECT_EQ(loader.loads, 1);
}

// The scene loads but has nothing to copy. The failure must leave the resource count as it was and
// the id no longer pending, so that the id is not blocked by the failed attempt.
TEST_F(SceneImports, AMarkerSceneWithoutObjectsBuildsNothing)
{
    const ResourceParams none;
    const CObjectId id = graphics.MakeResourceId(CObjectId("ChallengeSign"), nullptr, 1);
    const size_t before = graphics.GetResourceCount();
    EXPECT_EQ(graphics.CreateTrackSign(id, CObjectId("ChallengeSign"), none), nullptr);
    EXPECT_NE(graphics.GetLastBuildError().find("holds no object"), std::string::npos) << graphics.GetLastBuildError();
    EXPECT_EQ(graphics.GetResourceCount(), before);
    EXPECT_FALSE(graphics.IsPending(id));
    // A type whose files name no marker scene.
    EXPECT_EQ(graphics.CreateTrackSign(CObjectId("NoScene"), CObjectId("Shaders"), Request("Set", "x")), nullptr);
    EXPECT_NE(graphics.GetLastBuildError().find("TrackSignBin"), std::string::npos);
}

// The type lists the effects as A, B, C, and here B has no file. The import fails as a whole, yet
// A stays in the device; once B is written the same id succeeds, even though A's file has been
// deleted in between.
TEST_F(SceneImports, OneMissingEffectRegistersNothingAndTheEffectsBeforeItStayLoaded)
{
    Write("Media/Shaders/ImportA" + m_tag + ".fx", "Normal\n");
    Write("Media/Shaders/ImportC" + m_tag + ".fx", "Normal\n");
    const ResourceParams request = Request("Set", "Race");
    const CObjectId id = IdOf("Shaders", request);
    EXPECT_EQ(graphics.ImportShaders(id, request), nullptr);
    EXPECT_NE(graphics.GetLastBuildError().find("ImportB" + m_tag + ".fx"), std::string::npos)
        << "the refused file is named: " << graphics.GetLastBuildError();
    EXPECT_EQ(graphics.FindResource({id, -1}), nullptr);
    EXPECT_FALSE(graphics.IsPending(id));

    // The first effect is declared in the device: it loads without its file now.
    std::filesystem::remove(m_root + "Media/Shaders/ImportA" + m_tag + ".fx");
    // The file is gone, so a non-null result has to come from what the device kept of the failed
    // import.
    ZUN::CEffect* kept = engine.GetRenderDevice()->LoadEffect(("ImportA" + m_tag + ".fx").c_str());
    ASSERT_NE(kept, nullptr);
    ZUN::ObjectRef::Release(kept);

    Write("Media/Shaders/ImportB" + m_tag + ".fx", "Normal\n");
    Resource* shaders = graphics.ImportShaders(id, request);
    ASSERT_NE(shaders, nullptr) << graphics.GetLastBuildError();
    EXPECT_EQ(graphics.ImportShaders(id, request), shaders);
}

// The missing picture comes first, so that the file count can show that a failed load files no
// world; the good one then adds exactly one.
TEST_F(SceneImports, TheGhostSplineTextureLivesInAWorldOfItsOwnAndAMissingOneKeepsNothing)
{
    // Header for a 4 by 2 picture, followed by 4 * 2 * 4 = 32 bytes, four for each pixel. Binary
    // mode keeps the platform from rewriting newline bytes.
    const std::vector<uint8_t> header = DdsHeader::Make(4, 2);
    std::ofstream(m_root + "Gfx/Spline.dds", std::ios::binary)
        << std::string(header.begin(), header.end()) << std::string(4 * 2 * 4, '\x7f');
    const size_t filesBefore = FileCount();
    const ResourceParams missing = Request("Look", "NoSpline");
    EXPECT_EQ(graphics.ImportPhantomSplineTextures(IdOf("PhantomSpline", missing), missing), nullptr);
    EXPECT_NE(graphics.GetLastBuildError().find("NoSpline"), std::string::npos) << graphics.GetLastBuildError();
    EXPECT_EQ(FileCount(), filesBefore) << "no world filed for a texture that did not load";
    EXPECT_EQ(graphics.FindResource({IdOf("PhantomSpline", missing), -1}), nullptr);

    const ResourceParams request = Request("Look", "Spline");
    Resource* spline = graphics.ImportPhantomSplineTextures(IdOf("PhantomSpline", request), request);
    ASSERT_NE(spline, nullptr) << graphics.GetLastBuildError();
    EXPECT_EQ(spline->GetClassId(), Names::kTextureResource);
    ZUN::ITexture* texture = static_cast<TextureResource*>(spline)->GetObject();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(spline->GetFileCount(), 1u);
    EXPECT_EQ(spline->GetFileAt(0).label, Names::kPhantomSplineTexture);
    ASSERT_NE(spline->GetFileAt(0).world, nullptr);
    EXPECT_TRUE(spline->GetFileAt(0).world->GetTextureManager().Contains(texture));
    EXPECT_EQ(FileCount(), filesBefore + 1);
}

// The scene file is a text list that points to the world archive: Scene = Front gives
// Gfx\Front.scn, whose ScnFile0 names Gfx\Front.bin. That archive is not on disk; SceneLoader
// answers for it.
TEST_F(SceneImports, TheMenuWorldTakesItsViewSettingsAndTheObjectsOfItsScene)
{
    Write("Gfx/Front.scn", "[SceneDatabase]\nScnFile0 = Gfx\\Front.bin\n");
    const ResourceParams request = Request("Scene", "Front");
    WorldViewSettings settings;
    // The other features keep their defaults, which is why fog is expected as 1 below while bloom
    // is 0.
    settings.m_bFeatures[2] = false; // no bloom
    settings.m_fAspectRatio = 4.0f / 3.0f;
    Resource* menu = graphics.CreateMenuWorld(IdOf("MenuWorld", request), request, settings);
    ASSERT_NE(menu, nullptr) << graphics.GetLastBuildError();
    auto* world = static_cast<RenderLib::MenuWorld*>(static_cast<WorldResource*>(menu)->GetObject());
    ASSERT_NE(world, nullptr);
    // The static_cast above checks nothing at run time; the class id shows that the object really
    // is a menu world.
    EXPECT_EQ(world->GetClassId(), RenderLib::MenuWorld::kClassId);
    EXPECT_EQ(world->GetId(), IdOf("MenuWorld", request).Get64());
    EXPECT_EQ(world->GetEffectSwitches().bloom, 0);
    EXPECT_EQ(world->GetEffectSwitches().fog, 1);
    EXPECT_FLOAT_EQ(world->GetEffectSwitches().aspectRatio, 4.0f / 3.0f);
    EXPECT_EQ(loader.loads, 1);
    size_t fromScene = 0;
    // Counts by property and not by total size, so objects without the mark do not disturb the
    // result. The scene brings two objects, but the child has no MarkerRoot, so the expected count
    // is 1, not 2.
    for (size_t i = 0; i < world->GetObjectManager().GetSize(); ++i)
        if (world->GetObjectManager().GetAt(i)->GetProperty(ZUN::Hash64("MarkerRoot", 10))) ++fromScene;
    EXPECT_EQ(fromScene, 1u) << "the scene's objects moved into the menu world";
    ASSERT_EQ(menu->GetFileCount(), 1u);
    EXPECT_EQ(menu->GetFileAt(0).label, Names::kMenuWorldSceneFile);

    EXPECT_EQ(graphics.CreateMenuWorld(IdOf("MenuWorld", request), request, settings), menu);
    EXPECT_EQ(loader.loads, 1);
}

// The file is absent on the first call and written before the second, with one id for both: a
// failed read must not block a later one. The type has no parameters, and its name serves as the
// id.
TEST_F(SceneImports, TheMeshPrioritiesAreReadIntoTheTableOrNothingIsRegistered)
{
    EXPECT_EQ(graphics.CreateCarMeshPriority(CObjectId("CarMeshPriorityXml")), nullptr);
    EXPECT_NE(graphics.GetLastBuildError().find("Priority.xml"), std::string::npos) << graphics.GetLastBuildError();
    EXPECT_EQ(graphics.FindResource({CObjectId("CarMeshPriorityXml"), -1}), nullptr);

    Write("Gfx/Priority.xml", "<MeshPriorityXml><Model Name=\"ImportedCar\"/></MeshPriorityXml>");
    Resource* priorities = graphics.CreateCarMeshPriority(CObjectId("CarMeshPriorityXml"));
    ASSERT_NE(priorities, nullptr) << graphics.GetLastBuildError();
    // The list is read back from the shared table, not from the resource.
    const RenderLib::MeshPriorityXml* xml = RenderLib::MeshPriorityTable::GetInstance()->GetXml();
    ASSERT_NE(xml, nullptr);
    ASSERT_EQ(xml->Model.Count(), 1u);
    EXPECT_STREQ(xml->Model[0].Name.c_str(), "ImportedCar");
}

// A record file holds one element named after the record, with the fields as attributes. Effect =
// Spray picks SpraySystem.xml and SprayType.xml. Effect = Bad has a system file with a word where
// a number belongs and no type file, which gives one failure by value and one by missing file.
TEST_F(SceneImports, ParticleRecordsAreReadFromTheirFilesAndARefusedValueIsNamed)
{
    Write("Gfx/SpraySystem.xml", "<ZUN_SLegacyPSystem m_szSystemName=\"Spray\" m_uiMaxParticles=\"80\" "
                                 "m_fEmissionRate=\"120\"/>");
    Write("Gfx/SprayType.xml", "<ZUN_SLegacyPType m_szPTypeName=\"Drop\" m_fAgeLimit=\"1.5\"/>");
    Write("Gfx/BadSystem.xml", "<ZUN_SLegacyPSystem m_uiMaxParticles=\"many\"/>");
    const ResourceParams spray = Request("Effect", "Spray");
    Resource* system = graphics.ImportParticleSystem(IdOf("ParticleSystem", spray), spray);
    ASSERT_NE(system, nullptr) << graphics.GetLastBuildError();
    EXPECT_EQ(system->GetClassId(), Names::kParticleSystemResource);
    const ZUN_SLegacyPSystem* emits = static_cast<ResourceImpl<ZUN_SLegacyPSystem>*>(system)->GetObject();
    ASSERT_NE(emits, nullptr);
    EXPECT_STREQ(emits->m_szSystemName, "Spray");
    EXPECT_EQ(emits->m_uiMaxParticles, 80u);
    EXPECT_FLOAT_EQ(emits->m_fEmissionRate, 120.0f);

    Resource* type = graphics.ImportParticleType(IdOf("ParticleType", spray), spray);
    ASSERT_NE(type, nullptr) << graphics.GetLastBuildError();
    EXPECT_EQ(type->GetClassId(), Names::kParticleTypeResource);
    const ZUN_SLegacyPType* looks = static_cast<ResourceImpl<ZUN_SLegacyPType>*>(type)->GetObject();
    ASSERT_NE(looks, nullptr);
    EXPECT_STREQ(looks->m_szPTypeName, "Drop");
    EXPECT_FLOAT_EQ(looks->m_fAgeLimit, 1.5f);

    const ResourceParams bad = Request("Effect", "Bad");
    // Taken after both Spray records are registered, so the two failures below must add nothing to
    // it.
    const size_t before = graphics.GetResourceCount();
    EXPECT_EQ(graphics.ImportParticleSystem(IdOf("ParticleSystem", bad), bad), nullptr);
    EXPECT_NE(graphics.GetLastBuildError().find("m_uiMaxParticles"), std::string::npos) << graphics.GetLastBuildError();
    EXPECT_EQ(graphics.ImportParticleType(IdOf("ParticleType", bad), bad), nullptr) << "no such file";
    EXPECT_NE(graphics.GetLastBuildError().find("BadType.xml"), std::string::npos) << graphics.GetLastBuildError();
    EXPECT_EQ(graphics.GetResourceCount(), before);
}

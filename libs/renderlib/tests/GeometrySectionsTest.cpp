// The default, skybox and no-flag sections: what each draws, the sky's colour, placement
// and stretched far plane, and the pulsing grey of objects no section took.
#include "libs/renderlib/sections/DefaultRenderSection.h"
#include "libs/renderlib/sections/NoFlagRenderSection.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/sections/SkyboxRenderSection.h"
#include "libs/renderlib/sections/WaterInteractionRenderSection.h"
#include "libs/renderlib/world/Base3dWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/tests/ConfigurationFiles.h"
#include "platform/engine/Hash.h"
#include "platform/render/Effect.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"

using namespace RenderLib;
using ZUN::RenderEventKind;

namespace {

// Built from the section's own constant, so the materials made here, the section's writes and the
// values read back all use one key.
constexpr auto kSkySemantic = ZUN::Graphics::ParamSemantic::FromId(SkyboxRenderSection::kSkyColourSemantic);

// An object drawing itself that notes the camera's far distance at the time.
struct FarNoting : ZUN::CObject3d {
    int Render(void* context, void* device, void* camera, int flags) override
    {
        // The far distance is noted before the base class draws, while the section's pass is still
        // running; a test can then compare it with what the camera holds after the pass. The
        // camera arrives as an untyped pointer, so the cast relies on the section handing over a
        // CCamera.
        fars.push_back(static_cast<ZUN::CCamera*>(camera)->GetFar());
        return ZUN::CObject3d::Render(context, device, camera, flags);
    }
    std::vector<float> fars;
};

// Gives each test an engine, a world with its environment settings, a recording device and one
// camera. Sections and scene objects made through the helpers are tracked in two lists, which
// TearDown empties in a fixed order before it counts the render objects still alive.
class GeometrySections : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterWorldConstructionKinds();
        // Taken before any render object is made, so that TearDown can require the same count
        // again; an object a test forgets to release fails that test there.
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_world = MemNew<Base3dWorld>();
        // The world is kept by a plain pointer, so the fixture takes its own reference here and
        // gives it back in TearDown.
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), nullptr));
        m_env = SceneEnvSettings::Create();
        // Tests change the sky through m_env after this call and expect the next render to follow,
        // so the pointer must go on naming the settings the world uses.
        m_world->SetSceneEnvSettings(m_env);
        m_camera = new ZUN::CCamera();
        m_held.emplace_back(m_camera);
        // The last two numbers are the near and far distances, 0.5 and 1000. The sky tests compare
        // against them to see that the camera gets its own range back.
        m_camera->SetProjection(1.0f, 1.5f, 0.5f, 1000.0f);
        m_effect = new ZUN::CEffect("Sky");
        m_effect->AddTechnique("Main");
        m_held.emplace_back(m_effect);
    }
    void TearDown() override
    {
        // Sections go first, while the objects, the world and the device they were set up with
        // still exist. Each drops its links before the reference taken in NewSection is released.
        for (CWorldRenderSection* s : m_sections) {
            s->ReleaseLinks();
            ZUN::ObjectRef::Release(s);
        }
        m_held.clear();
        ZUN::ObjectRef::Release(m_world);
        // The engine goes after the world that was attached to it, and the count below is taken
        // last, once everything the fixture owns has been let go.
        m_engine.reset();
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    // Makes a section ready to draw: referenced, listed for TearDown, given its plug-in and both
    // enable bits, then initialized with the device and the world. A test that wants a section
    // which does not draw clears the render bit afterwards.
    template <typename T>
    T* NewSection(uint32_t sorter = kSorterNone, uint32_t plugIn = kPlugInSort)
    {
        T* s = MemNew<T>();
        ZUN::ObjectRef::AddRef(s);
        m_sections.push_back(s);
        s->SetPlugIn(CreatePlugInWithSorter(plugIn, sorter));
        s->SetEnableFlags(kEnableUpdate | kEnableRender);
        s->Initialize(&m_device, m_engine->GetThreadManager(), m_world);
        return s;
    }
    // Each call gives a new material, but all of them share one effect and one technique. That
    // lets a sorter by effect put several of them under a single technique begin.
    ZUN::Material* SkyMaterial()
    {
        auto* material = new ZUN::Material();
        material->SetEffect(m_effect);
        material->SetTechniqueByName("Main");
        // No colour expected in these tests is negative, so a parameter the section never wrote
        // cannot pass for a written one.
        const float none[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
        // The size is in bytes: four floats of four bytes make 16.
        material->AddParam(kSkySemantic, 16, none);
        m_held.emplace_back(material);
        return material;
    }
    // Object and mesh are both put in m_held, so the returned plain pointer stays good until
    // TearDown whatever a section does with the object.
    ZUN::CObject3d* MeshObject(ZUN::Material* material)
    {
        auto* o = new ZUN::CObject3d();
        auto* mesh = new ZUN::CMesh(material);
        o->AddMesh(mesh);
        m_held.emplace_back(o);
        m_held.emplace_back(mesh);
        return o;
    }
    void Add(CWorldRenderSection* s, ZUN::CObject3d* o)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with an object the section did not take.
        ASSERT_TRUE(s->TryAddObject(o));
        // The render phase is run straight after the add, so that the object has arrived in the
        // section by the time the test draws.
        s->RenderPhase();
    }
    void PlaceCamera(float x, float y, float z, float yawDegrees = 0.0f)
    {
        ZUN::GMatrix m;
        // The factor turns degrees into radians. The rotation call fills the whole matrix, so the
        // translation has to be set after it or it would be lost.
        D3DXMatrixRotationYawPitchRoll(&m, yawDegrees * 0.01745329f, 0.0f, 0.0f);
        m.SetTranslation({x, y, z});
        m_camera->SetLocalMatrix(m);
    }
    ZUN::GVector4 SkyParam(ZUN::Material* material)
    {
        // The result of the lookup is not checked, so the vector starts from zeros rather than
        // from undefined values.
        ZUN::GVector4 v{0.0f, 0.0f, 0.0f, 0.0f};
        material->FindVector4Param(kSkySemantic, &v);
        return v;
    }
    size_t Count(RenderEventKind kind) const
    {
        size_t n = 0;
        // The comparison is a bool and adds 1 for an event of the wanted kind and 0 for the
        // others.
        for (const ZUN::RenderEvent& e : m_device.GetEvents()) n += e.kind == kind;
        return n;
    }
    int Render(CWorldRenderSection* s)
    {
        // Starting a frame drops the events of the one before, so the counts read afterwards
        // belong to this render alone. The null argument is the visibility list: without one, no
        // object is left out on that account.
        m_device.BeginFrame();
        return s->Render(&m_device, m_camera, nullptr, 0, 0.0f, 0.0f);
    }

    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    Base3dWorld* m_world = nullptr;
    SceneEnvSettings* m_env = nullptr;
    // Held by value, so it is still there when TearDown releases the sections that were
    // initialized with its address.
    ZUN::CRenderDevice m_device;
    // The camera and the effect are plain pointers whose references sit in m_held; once that list
    // is cleared in TearDown neither may be used.
    ZUN::CCamera* m_camera = nullptr;
    ZUN::CEffect* m_effect = nullptr;
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
    std::vector<CWorldRenderSection*> m_sections;
};

TEST_F(GeometrySections, SectionsAreCreatedByTheirClassIds)
{
    const uint32_t ids[] = {kSectionDefault, kSectionSkybox, kSectionNoFlag, kSectionGlows, kSectionGlowsNoClear,
                            kSectionPriority};
    for (uint32_t id : ids) {
        // The plug-in, sorter and reflection arguments are the same for all ids, so the id alone
        // decides which class comes back.
        CWorldRenderSection* s = CreateRenderSectionById(id, kPlugInSort, kSorterMeshesByEffect, kReflectionNone);
        // ASSERT rather than EXPECT, because the next lines use the pointer; the id is printed in
        // hexadecimal to show which one the factory did not know.
        ASSERT_NE(nullptr, s) << std::hex << id;
        ZUN::ObjectRef::AddRef(s);
        EXPECT_EQ(id, s->GetClassId());
        ZUN::ObjectRef::Release(s);
    }
}

// The two objects have different materials of one effect and technique, so the sorter by effect
// gives two draws under one technique begin.
TEST_F(GeometrySections, DefaultSectionDrawsItsObjectsOnlyWithTheRenderBit)
{
    auto* s = NewSection<DefaultRenderSection>(kSorterMeshesByEffect);
    Add(s, MeshObject(SkyMaterial()));
    Add(s, MeshObject(SkyMaterial()));
    EXPECT_EQ(1, Render(s));
    EXPECT_EQ(2u, Count(RenderEventKind::kDraw));
    EXPECT_EQ(1u, Count(RenderEventKind::kTechniqueBegin));
    s->SetEnableFlags(kEnableUpdate);
    // The render still returns 1 with the render bit cleared. The return value therefore does not
    // tell whether anything was drawn; only the empty event list does.
    EXPECT_EQ(1, Render(s));
    EXPECT_EQ(0u, m_device.GetEventCount());
}

TEST_F(GeometrySections, WaterSectionDrawsItsObjectsAsTheDefaultSectionDoes)
{
    // No sorter is given here, since a single object has no order to test.
    auto* s = NewSection<WaterInteractionRenderSection>();
    Add(s, MeshObject(SkyMaterial()));
    EXPECT_EQ(1, Render(s));
    EXPECT_EQ(1u, Count(RenderEventKind::kDraw));
    s->SetEnableFlags(kEnableUpdate);
    Render(s);
    EXPECT_EQ(0u, m_device.GetEventCount());
}

TEST_F(GeometrySections, DefaultSectionDrawsLowQualityLevelsAndGivesTheModelsTheirLevelBack)
{
    auto* s = NewSection<DefaultRenderSection>();
    auto* model = new ZUN::CLODModel3d();
    m_held.emplace_back(model);
    ZUN::Material* fine = SkyMaterial();
    ZUN::Material* coarse = SkyMaterial();
    model->AddLODMesh(0, new ZUN::CMesh(fine));
    // These meshes are not put in m_held: the model alone keeps them, and the live count in
    // TearDown shows whether they went with it.
    model->AddLODMesh(1, new ZUN::CMesh(coarse));
    model->SetActiveLOD(0);
    // The letter names a level counted from a, so "b" is level 1, the coarse mesh, while the
    // active level stays 0.
    model->SetProperty("LowQualityLOD", ZUN::GVariant::FromText("b"));
    s->SetLowQualityModels(true);
    Add(s, model);
    ASSERT_EQ(1u, s->GetLowQualityLodCount());
    Render(s);
    // Collects the material of each technique begin. Comparing the whole list shows that the
    // coarse material was drawn and also that the fine one was not drawn beside it.
    std::vector<const void*> drawnWith;
    for (const ZUN::RenderEvent& e : m_device.GetEvents())
        if (e.kind == RenderEventKind::kTechniqueBegin) drawnWith.push_back(e.subject);
    EXPECT_EQ(std::vector<const void*>{coarse}, drawnWith);
    // The level is changed for the length of the render only; a model left at level 1 would stay
    // coarse for whatever draws it next.
    EXPECT_EQ(0, model->GetActiveLOD());
}

TEST_F(GeometrySections, StaticInstancingModelsAreHeldAtTheirLowQualityLevelWhileDrawn)
{
    {
        // Lives only in this inner block; the configuration the world has read is still used after
        // the block ends.
        ConfiguredWorldXml xml;
        // The categories are one string split at semicolons, and the model category "rocks" below
        // matches the entry "Rocks" in spite of its case.
        const std::string file = RenderLibTest::WriteFile(
            "StaticCategories.xml", R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="Stage" StaticZUNCategories="Static;Rocks"/>
)xml");
        m_world->Configure(file.c_str(), nullptr, nullptr);
    }
    ASSERT_NE(nullptr, m_world->GetConfiguration());
    auto* s = NewSection<DefaultRenderSection>();
    // Builds a model with four levels, each with a mesh of its own. A null letter would leave the
    // low quality level unset, though each call below passes one.
    auto instancing = [&](const char* category, const char* letter) {
        auto* model = new ZUN::CInstancingLODModel3d();
        m_held.emplace_back(model);
        for (uint32_t level = 0; level < 4; ++level) model->AddLODMesh(level, new ZUN::CMesh(SkyMaterial()));
        model->SetProperty("ZUN_Category", ZUN::GVariant::FromText(category));
        if (letter) model->SetProperty("LowQualityLOD", ZUN::GVariant::FromText(letter));
        return model;
    };
    // Three cases: a listed category with level 2 as its target, an unlisted category with the
    // same letter, and a listed category with target 1 that will already stand at level 3.
    ZUN::CInstancingLODModel3d* rocks = instancing("rocks", "c");
    ZUN::CInstancingLODModel3d* free = instancing("Foliage", "c");
    ZUN::CInstancingLODModel3d* held = instancing("Static", "b");
    s->SetLowQualityModels(true);
    for (ZUN::CObject3d* o : {static_cast<ZUN::CObject3d*>(rocks), static_cast<ZUN::CObject3d*>(free),
                              static_cast<ZUN::CObject3d*>(held)})
        Add(s, o);
    // Foliage is not among the static categories, so its letter does not count and only two of the
    // three models are held.
    EXPECT_EQ(2u, s->GetLowQualityInstancingCount());
    *rocks->GetConfig() = {0, 0, 1};
    *free->GetConfig() = {0, 0, 1};
    // Held at level 3 already: a less detailed level is never replaced by a finer one.
    *held->GetConfig() = {1, 3, 1};
    // Applying and restoring are called directly instead of through a render, because a render
    // does both and would leave nothing to look at in between.
    s->ApplyLowQualityLods(m_camera);
    EXPECT_EQ(1, rocks->GetConfig()->m_bFirstSwitch);
    // Level 0 is raised to the 2 that "c" stands for, with the first switch set along with it. For
    // the model at 3 with target 1 the larger number wins, so it stays at 3.
    EXPECT_EQ(2, rocks->GetConfig()->m_iLevel);
    EXPECT_EQ(0, free->GetConfig()->m_bFirstSwitch);
    EXPECT_EQ(3, held->GetConfig()->m_iLevel);
    s->RestoreLods();
    // Both fields come back as they were before the apply, not as fixed defaults: 0 and 0 for one
    // model, 1 and 3 for the other.
    EXPECT_EQ(0, rocks->GetConfig()->m_bFirstSwitch);
    EXPECT_EQ(0, rocks->GetConfig()->m_iLevel);
    EXPECT_EQ(1, held->GetConfig()->m_bFirstSwitch);
    EXPECT_EQ(3, held->GetConfig()->m_iLevel);
}

// The default section prepares each visible instancing model for the camera that draws it:
// only the copies in that camera's view are drawn, from the model's selection, each level in
// one draw; turned round, the camera's next frame draws the copy behind it.
TEST_F(GeometrySections, DefaultSectionDrawsAnInstancingModelsCopiesInTheCamerasViewOnly)
{
    auto* s = NewSection<DefaultRenderSection>();
    auto* model = new ZUN::CInstancingLODModel3d();
    m_held.emplace_back(model);
    auto* mesh = new ZUN::CMesh(SkyMaterial());
    m_held.emplace_back(mesh);
    // The box is that of one copy, two units wide around the copy's own place. The view test needs
    // this size per copy, not the extent of all copies together.
    mesh->SetLocalBoundingBoxSingleInstance({{-1, -1, -1}, {1, 1, 1}});
    model->AddMesh(mesh);
    model->AddLODMesh(0, mesh);
    // The model has two instance buffers, chosen by this flag. Both get the same three copies, so
    // the result does not depend on which one is read.
    for (bool previous : {false, true}) {
        ZUN::CInstanceBuffer* buffer = model->GetInstanceBuffer(previous);
        buffer->SetFormat(ZUN::InstanceData::kTranslation | ZUN::InstanceData::kRotation | ZUN::InstanceData::kUniformScale);
        // With the camera at the origin looking along +z, the copies at 10 and 30 are ahead and
        // the one at -40 is behind.
        for (float z : {10.0f, -40.0f, 30.0f}) {
            ZUN::InstanceData copy;
            copy.translation = {0.0f, 0.0f, z};
            buffer->GetEntries().push_back(copy);
        }
    }
    // Level 0 takes all three copies, starting with the first; choosing among them is left to the
    // section's preparation for the camera.
    model->SetLevelInstances(0, 0, 3);
    Add(s, model);
    // Returns the number of copies for each instance buffer bound in the frame. Events with a null
    // subject bind no buffer and are passed over; the others must name the model's selection
    // buffer, not one of the two filled above.
    auto drawnCopies = [&]() {
        std::vector<uint32_t> copies;
        for (const ZUN::RenderEvent& e : m_device.GetEvents())
            if (e.kind == RenderEventKind::kInstanceBuffer && e.subject) {
                EXPECT_EQ(e.subject, model->GetSelectionBuffer());
                copies.push_back(e.value);
            }
        return copies;
    };
    PlaceCamera(0.0f, 0.0f, 0.0f);
    Render(s);
    // A list with the single entry 2 says two things: the far copy was left out, and the two kept
    // were not split over two binds.
    EXPECT_EQ(drawnCopies(), std::vector<uint32_t>{2}) << "the two copies ahead, in one draw";
    EXPECT_EQ(1u, Count(RenderEventKind::kDraw));
    // Half a turn puts +z behind the camera. Only the copy at -40 remains, so a selection kept
    // from the frame before would show up as 2.
    PlaceCamera(0.0f, 0.0f, 0.0f, 180.0f);
    Render(s);
    EXPECT_EQ(drawnCopies(), std::vector<uint32_t>{1}) << "the copy behind, turned round";
    ASSERT_NE(model->GetSelectionBuffer(), nullptr);
    // The count alone could be right with the wrong copy, so the position of the one selected is
    // checked as well.
    EXPECT_FLOAT_EQ(model->GetSelectionBuffer()->GetEntries()[0].translation.z, -40.0f);
}

// Differs from PlainScene in the class id alone, so any difference in the sky's settings below
// comes from that id.
struct EnvMapScene : CWorldScene {
    uint32_t GetClassId() const override { return kSceneEnvMap; }
};
struct PlainScene : CWorldScene {
    uint32_t GetClassId() const override { return kSceneDefault; }
};

TEST_F(GeometrySections, TheSceneASkyIsListedInSetsHowItsColourIsMade)
{
    {
        ConfiguredWorldXml xml;
        const std::string file = RenderLibTest::WriteFile("SkyWorld.xml", R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="Stage">
  <WorldRenderSection ClassId="Skybox" WRSectionName="Sky" ObjectFlag="Sky"/>
  <Scene Type="Main"><RenderSectionName Name="Sky"/></Scene>
</WorldXmlConfig>
)xml");
        ASSERT_TRUE(m_world->LoadConfiguration(file.c_str()));
    }
    m_engine->RunFrame(0.0f, 1.0f / 60);
    // The section is looked up by the hash of its WRSectionName. The cast gives null if the
    // section found under that name is of another class, which the check below then reports.
    auto* sky = dynamic_cast<SkyboxRenderSection*>(m_world->FindRenderSection(ZUN::Hash64("Sky")));
    ASSERT_NE(nullptr, sky);
    // A reference into the world's own configuration, so it must not be used after another load.
    const sWorldSceneXML& config = m_world->GetConfiguration()->Scene[0];
    const struct {
        CWorldScene* scene;
        bool interpolation, multiplier;
    } cases[] = {{MemNew<EnvMapScene>(), false, true}, {MemNew<PlainScene>(), true, false}};
    // The second case reverses both flags of the first on the same section. Each build must
    // therefore write both values, not merely switch one on.
    for (const auto& c : cases) {
        ZUN::ObjectRef::AddRef(c.scene);
        ZUN::CGrowableArray<SceneEntryDesc> entries;
        m_world->BuildSceneEntries(c.scene, config, entries);
        EXPECT_EQ(1u, entries.Count());
        EXPECT_EQ(c.interpolation, sky->GetColourInterpolation());
        EXPECT_EQ(c.multiplier, sky->GetSkyMultiplier());
        ZUN::ObjectRef::Release(c.scene);
    }
}

TEST_F(GeometrySections, SkyStretchesTheFarPlaneForItsPassAlone)
{
    auto* s = NewSection<SkyboxRenderSection>();
    auto* sky = new FarNoting();
    m_held.emplace_back(sky);
    // Half the box's diagonal is the sky's radius: 500.
    sky->SetBoundingBox({{-500.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f}});
    Add(s, sky);
    EXPECT_FLOAT_EQ(500.0f, s->GetSkyRadius());
    // Puts the sky at height 0, which makes the camera's height of 10 the whole vertical distance.
    m_env->m_sSky.VerticalOffsetDelta = 0.0f;
    PlaceCamera(3.0f, 10.0f, -4.0f);
    EXPECT_EQ(1, Render(s));
    ASSERT_EQ(1u, sky->fars.size());
    // The camera is 10 above the sky and the radius is 500, so (10 + 500) * 1.1 = 561; the
    // camera's x and z do not count. The value replaces the far distance even though the camera's
    // own 1000 is larger.
    EXPECT_FLOAT_EQ(561.0f, sky->fars[0]);
    EXPECT_FLOAT_EQ(1000.0f, m_camera->GetFar());
    EXPECT_FLOAT_EQ(0.5f, m_camera->GetNear());

    // Below the sky's height the distance counts the same.
    m_env->m_sSky.VerticalOffsetDelta = 30.0f;
    Render(s);
    // The camera at 10 is now 20 below the sky at 30, so the distance is 20, not -20: (20 + 500) *
    // 1.1 = 572.
    EXPECT_FLOAT_EQ(float((20.0 + 500.0) * 1.1), sky->fars[1]);
}

TEST_F(GeometrySections, SkyWithoutObjectsLeavesTheCameraAlone)
{
    auto* s = NewSection<SkyboxRenderSection>();
    // An empty section returns 1 like one that has drawn, and it leaves neither an event nor a
    // changed far distance behind.
    EXPECT_EQ(1, Render(s));
    EXPECT_EQ(0u, m_device.GetEventCount());
    EXPECT_FLOAT_EQ(1000.0f, m_camera->GetFar());
}

TEST_F(GeometrySections, SkyFollowsTheCameraTurnedByTheEnvironmentAtItsHeight)
{
    auto* s = NewSection<SkyboxRenderSection>();
    ZUN::CObject3d* sky = MeshObject(SkyMaterial());
    ZUN::GMatrix scaled;
    D3DXMatrixScaling(&scaled, 2.0f, 2.0f, 2.0f);
    // This position must be gone after the first render, while the scale of 2 set before it must
    // survive.
    scaled.SetTranslation({5.0f, 5.0f, 5.0f});
    sky->SetLocalMatrix(scaled);
    Add(s, sky);
    m_env->m_sSky.VerticalOffsetDelta = -50.0f;
    m_env->m_sSky.RotationDelta = 90.0f;
    PlaceCamera(100.0f, 20.0f, 300.0f);
    // Two frames, because a turn added to the last frame's result would pass the first time and
    // reach 180 degrees the second time, with m(0, 0) at -2 instead of 0.
    for (int frame = 0; frame < 2; ++frame) {
        Render(s);
        const ZUN::GMatrix& m = sky->GetLocalMatrix();
        // Absolute every frame: at the camera's x and z, at the sky's height.
        EXPECT_FLOAT_EQ(100.0f, m(3, 0));
        EXPECT_FLOAT_EQ(-50.0f, m(3, 1));
        EXPECT_FLOAT_EQ(300.0f, m(3, 2));
        // Scale kept, a quarter turn about the vertical: x goes to -z or +z, y stays up.
        EXPECT_NEAR(2.0f, m(1, 1), 1e-5f);
        EXPECT_NEAR(0.0f, m(0, 0), 1e-5f);
        // The absolute value accepts a quarter turn in either direction; only the kept scale of 2
        // is required.
        EXPECT_NEAR(2.0f, std::fabs(m(0, 2)), 1e-5f);
    }
}

TEST_F(GeometrySections, SkyColourFollowsTheSceneKindAndTheEnvironment)
{
    auto& sky = m_env->m_sSky;
    sky.fDiffuseMultiplierRed = 0.2f;
    sky.fDiffuseMultiplierGreen = 0.4f;
    sky.fDiffuseMultiplierBlue = 0.6f;
    m_env->EnvMapping.SkyDiffuseMultiplier = 3.0f;
    // Used by the luminance cases alone: with 0.25 a quarter of the lit red and three quarters of
    // the unlit red are mixed, 0.25 * 0.2 + 0.75 * 1 = 0.8.
    m_world->SetSkyboxFactor(0.25f);
    const struct {
        const char* name;
        bool interpolation, multiplier, luminance;
        // The red multiplier used without light. An unset or negative value switches the mixing
        // off for that channel, and the lit colour is kept.
        float unlitRed;
        ZUN::GVector3 expected;
    } cases[] = {
        // No light, the direction (0, 0.99, 0): no horizontal part, factor 1, the lit colour.
        {"interpolated, no light", true, false, false, 1.0f, {0.2f, 0.4f, 0.6f}},
        // The world's factor whatever the light: 0.75 unlit + 0.25 lit (only red is set).
        {"luminance", true, false, true, 1.0f, {0.75f + 0.05f, 0.4f, 0.6f}},
        {"luminance, unlit unset", true, false, true, kUnsetFloat, {0.2f, 0.4f, 0.6f}},
        {"luminance, unlit negative", true, false, true, -1.0f, {0.2f, 0.4f, 0.6f}},
        {"environment map", false, true, true, 1.0f, {0.6f, 1.2f, 1.8f}},
    };
    // Each case gets its own section and material. A section writes only when its colour changes,
    // and the material starts at -1, so no case can pass on what an earlier one wrote.
    for (const auto& c : cases) {
        auto* s = NewSection<SkyboxRenderSection>();
        ZUN::Material* material = SkyMaterial();
        Add(s, MeshObject(material));
        s->SetColourInterpolation(c.interpolation);
        s->SetSkyMultiplier(c.multiplier);
        // The environment is shared by all cases, so both fields are set each time. In the last
        // case the luminance flag is on but has no effect: the colour is the lit one times 3.
        sky.LuminanceInterpolation = c.luminance;
        sky.RedMultNoLight = c.unlitRed;
        // The camera is turned by 60 degrees to show that its heading does not matter while the
        // light direction has no horizontal part.
        PlaceCamera(0.0f, 0.0f, 0.0f, 60.0f);
        Render(s);
        const ZUN::GVector4 written = SkyParam(material);
        EXPECT_NEAR(c.expected.x, written.x, 1e-5f) << c.name;
        EXPECT_NEAR(c.expected.y, written.y, 1e-5f) << c.name;
        EXPECT_NEAR(c.expected.z, written.z, 1e-5f) << c.name;
        EXPECT_EQ(1.0f, written.w) << c.name;
    }
}

TEST_F(GeometrySections, SkyColourIsWrittenOnlyWhenItChanges)
{
    auto* s = NewSection<SkyboxRenderSection>();
    ZUN::Material* material = SkyMaterial();
    Add(s, MeshObject(material));
    s->SetColourInterpolation(true);
    m_env->m_sSky.fDiffuseMultiplierRed = 0.5f;
    Render(s);
    EXPECT_FLOAT_EQ(0.5f, SkyParam(material).x);
    // Someone else's value stays while the sky colour does not change...
    const ZUN::GVector4 other{9.0f, 9.0f, 9.0f, 9.0f};
    // The section compares with the colour it wrote last, not with what the material holds. A
    // value put in from outside therefore stays until the sky colour itself changes.
    material->SetVector4Param(kSkySemantic, &other);
    Render(s);
    EXPECT_FLOAT_EQ(9.0f, SkyParam(material).x);
    // ...and is replaced when it does.
    m_env->m_sSky.fDiffuseMultiplierRed = 0.7f;
    Render(s);
    EXPECT_FLOAT_EQ(0.7f, SkyParam(material).x);
}

TEST_F(GeometrySections, SkyColourReachesParametersOnlyTheEffectKnows)
{
    auto* s = NewSection<SkyboxRenderSection>();
    auto* material = new ZUN::Material();
    material->SetEffect(m_effect);
    material->SetTechniqueByName("Main");
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Stored as a parameter the material itself does not know, so it is read back below through
    // the raw call and not through SkyParam.
    material->AddUnknownParam(kSkySemantic, 16, none);
    m_held.emplace_back(material);
    Add(s, MeshObject(material));
    m_env->m_sSky.fDiffuseMultiplierGreen = 0.25f;
    Render(s);
    float got[4] = {};
    // Must succeed before the values mean anything: the array starts at zero, and a failed read
    // would look like a parameter nobody wrote.
    ASSERT_TRUE(material->GetUnknownParamRaw(kSkySemantic, got, sizeof(got)));
    EXPECT_FLOAT_EQ(0.25f, got[1]);
    EXPECT_FLOAT_EQ(1.0f, got[3]);
}

TEST_F(GeometrySections, NoFlagObjectsPulseGreyWithAPeriodOf51Frames)
{
    auto* s = NewSection<NoFlagRenderSection>();
    ZUN::CObject3d* a = MeshObject(SkyMaterial());
    ZUN::CObject3d* b = MeshObject(SkyMaterial());
    Add(s, a);
    Add(s, b);
    Render(s);
    // The pulse starts at 0 and moves by 5 before it is used, so the first frame already draws
    // with 5.
    EXPECT_EQ(5u, s->GetPulse());
    // Pairs of state and value for the blend states, in the order they were set. The colour comes
    // first, with the pulse repeated in all four bytes.
    std::vector<std::pair<uint32_t, uint32_t>> states;
    for (const ZUN::RenderEvent& e : m_device.GetEvents())
        if (e.kind == RenderEventKind::kState && e.stateKind == kRenderStateBlend) states.emplace_back(e.flags, e.value);
    const std::vector<std::pair<uint32_t, uint32_t>> expected{
        {kRenderStateBlendColour, 0x05050505u},
        {kRenderStateBlendEnable, 1},
        {kRenderStateSourceBlend, kBlendFactorColour},
        {kRenderStateDestinationBlend, kBlendFactorInverseColour}};
    EXPECT_EQ(expected, states);
    EXPECT_EQ(1u, a->GetRenderCount());
    EXPECT_EQ(1u, b->GetRenderCount());
    // The states are given back after the pass.
    EXPECT_EQ(0u, m_device.GetRenderState(kRenderStateBlend, kRenderStateBlendEnable));
    // Fifty more renders make 51 in all, and 51 * 5 = 255 is where the pulse goes back to 0. The
    // render after that gives 5 again.
    for (int frame = 1; frame < 51; ++frame) Render(s);
    EXPECT_EQ(0u, s->GetPulse());
    Render(s);
    EXPECT_EQ(5u, s->GetPulse());
    s->SetEnableFlags(kEnableUpdate);
    Render(s);
    // A frame that is not drawn does not move the pulse, so the period counts drawn frames. The
    // object's count agrees: 52 renders out of 53 calls.
    EXPECT_EQ(5u, s->GetPulse());
    EXPECT_EQ(52u, a->GetRenderCount());
}

// What the section drew in its last frame: the shown objects in its order; a hidden one is
// neither drawn nor told, one taken out since is left out, a frame not drawn tells none.
TEST_F(GeometrySections, NoFlagSectionTellsTheObjectsItDrewLastFrame)
{
    auto* s = NewSection<NoFlagRenderSection>();
    ZUN::CObject3d* a = MeshObject(SkyMaterial());
    ZUN::CObject3d* hidden = MeshObject(SkyMaterial());
    ZUN::CObject3d* b = MeshObject(SkyMaterial());
    Add(s, a);
    Add(s, hidden);
    Add(s, b);
    hidden->SetHidden(true);
    EXPECT_TRUE(s->GetLastDrawn().empty()) << "nothing drawn yet";
    Render(s);
    // The extra parentheses keep the comma in the braces from being read as a second macro
    // argument.
    EXPECT_EQ((std::vector<const ZUN::CObject3d*>{a, b}), s->GetLastDrawn());
    EXPECT_EQ(0u, hidden->GetRenderCount());
    ASSERT_TRUE(s->RemoveObject(a));
    // No render lies between the removal and this check, so taking an object out must also take it
    // out of the record; otherwise the list would keep a pointer to an object the section no
    // longer has.
    EXPECT_EQ((std::vector<const ZUN::CObject3d*>{b}), s->GetLastDrawn());
    s->SetEnableFlags(kEnableUpdate);
    Render(s);
    EXPECT_TRUE(s->GetLastDrawn().empty());
}

// A rim's disc carries the mesh and hangs under the rim its wheel set hides: whatever the
// section, the disc is not drawn while the rim is hidden, though its own flag is clear, and
// is drawn again once the rim shows; the section's record names what it drew.
TEST_F(GeometrySections, AnObjectUnderAHiddenObjectIsNotDrawnThoughItsOwnFlagIsClear)
{
    const struct {
        const char* what;
        CWorldRenderSection* section;
    } cases[] = {
        {"default, sorted", NewSection<DefaultRenderSection>(kSorterMeshesByEffect)},
        {"default, presorted", NewSection<DefaultRenderSection>(kSorterMeshesByEffect, kPlugInPresort)},
        {"default, presorted in real time", NewSection<DefaultRenderSection>(kSorterMeshesByEffect, kPlugInRealtimePresort)},
        {"no-flag", NewSection<NoFlagRenderSection>()},
    };
    for (const auto& c : cases) {
        ZUN::CObject3d* rim = MeshObject(SkyMaterial());
        ZUN::CObject3d* disc = MeshObject(SkyMaterial());
        ZUN::CObject3d* body = MeshObject(SkyMaterial());
        // Only the disc and the body are added to the section. The rim is known to it solely as
        // the disc's parent, so its hidden flag has to be looked up through that link.
        rim->AddChild(disc);
        Add(c.section, disc);
        Add(c.section, body);
        // Hidden, shown and hidden again, without adding anything in between: a list sorted once
        // and kept must still follow the flag in both directions.
        for (bool hidden : {true, false, true}) {
            rim->SetHidden(hidden);
            ASSERT_EQ(1, Render(c.section));
            const auto& drawn = c.section->GetDrawnRecord();
            EXPECT_FALSE(disc->IsHidden()) << c.what;
            // Mesh draws and objects drawing themselves are different event kinds, and the sum
            // fits whichever way a section draws. The body is always one of them, so 1 means the
            // disc was left out.
            EXPECT_EQ(hidden ? 1u : 2u, Count(RenderEventKind::kDraw) + Count(RenderEventKind::kSelfDraw)) << c.what;
            EXPECT_EQ(!hidden, std::find(drawn.begin(), drawn.end(), disc) != drawn.end())
                << c.what << (hidden ? ": the disc drawn under its hidden rim" : ": the disc not drawn under its rim");
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), body), drawn.end()) << c.what;
            EXPECT_EQ(hidden ? 1u : 2u, drawn.size()) << c.what;
        }
    }
}

// The record is what the last render drew, as drawn: an object of two meshes twice, an
// object the frame's visibility leaves out not at all, nothing after a render that drew
// nothing; once warm, a render records into the room it already has.
TEST_F(GeometrySections, TheSectionRecordsWhatItsLastRenderDrewInTheRoomItHas)
{
    auto* s = NewSection<DefaultRenderSection>(kSorterMeshesByEffect);
    ZUN::CObject3d* twice = MeshObject(SkyMaterial());
    // A second mesh on the same object, which is why the record is expected to name this object
    // twice.
    twice->AddMesh(new ZUN::CMesh(SkyMaterial()));
    ZUN::CObject3d* seen = MeshObject(SkyMaterial());
    ZUN::CObject3d* unseen = MeshObject(SkyMaterial());
    Add(s, twice);
    Add(s, seen);
    Add(s, unseen);
    EXPECT_TRUE(s->GetDrawnRecord().empty()) << "nothing drawn yet";
    // One entry for each object in the order they were added; the zero leaves out the third. The
    // Render helper passes no such list, so the section is called directly here.
    const uint32_t visibility[] = {1, 1, 0};
    m_device.BeginFrame();
    ASSERT_EQ(1, s->Render(&m_device, m_camera, visibility, 0, 0.0f, 0.0f));
    std::vector<const ZUN::CObject3d*> drawn = s->GetDrawnRecord();
    // Both lists are sorted by address, because this test is about which objects are recorded and
    // how often, not about the order the sorter gave them.
    std::sort(drawn.begin(), drawn.end());
    std::vector<const ZUN::CObject3d*> expected{twice, twice, seen};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, drawn);
    // The address of the record's storage. If the second render had to allocate a larger block the
    // address would change, so an equal address shows that the room was used again.
    const ZUN::CObject3d* const* room = s->GetDrawnRecord().data();
    m_device.BeginFrame();
    ASSERT_EQ(1, s->Render(&m_device, m_camera, visibility, 0, 0.0f, 0.0f));
    EXPECT_EQ(3u, s->GetDrawnRecord().size());
    EXPECT_EQ(room, s->GetDrawnRecord().data()) << "the warm record allocates nothing";
    s->SetEnableFlags(kEnableUpdate);
    Render(s);
    EXPECT_TRUE(s->GetDrawnRecord().empty()) << "a render that drew nothing records nothing";
}

} // namespace

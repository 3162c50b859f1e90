// The glow sections (clearing or not, the scene depth bound into their materials) and the
// priority section (the mesh-priority table, matching decorated mesh names, the viewing
// angle choosing a drawing order, batches of one effect and technique).
#include "libs/renderlib/sections/GlowsRenderSection.h"
#include "libs/renderlib/sections/GlowsRenderSectionNoClear.h"
#include "libs/renderlib/sections/MeshPriorityTable.h"
#include "libs/renderlib/sections/PriorityRenderSection.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/world/Base3dWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

// Both keys come from the glow section's own constants, so a test looks exactly where the section
// binds the depth and its rectangle.
constexpr auto kDepthSlot = ZUN::Graphics::ParamSemantic::FromId(GlowsRenderSection::kDepthTextureSemantic);
constexpr auto kRectangle = ZUN::Graphics::ParamSemantic::FromId(GlowsRenderSection::kDepthRectangleSemantic);

// Like a plain world fixture, but with a render target manager attached, which the glow tests need
// for their depth targets. The priority tests build on it too.
class SectionTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterWorldConstructionKinds();
        // Read before the first render object exists; TearDown compares with it after the last one
        // should be gone.
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_targets = std::make_unique<PrivateRenderTargetManager>();
        RenderTargetSettings settings;
        // A 4:3 render buffer: the 16:9 picture covers its middle three quarters.
        settings.height = 768;
        ASSERT_TRUE(m_targets->Initialize(m_engine.get(), settings));
        m_world = MemNew<Base3dWorld>();
        ZUN::ObjectRef::AddRef(m_world);
        // The manager is initialized first, because the world is given it together with the
        // engine.
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), m_targets.get()));
        m_camera = new ZUN::CCamera();
        m_held.emplace_back(m_camera);
        m_effect = new ZUN::CEffect("Car");
        m_effect->AddTechnique("Main");
        m_held.emplace_back(m_effect);
    }
    void TearDown() override
    {
        // The sections are released before the objects, the world and the targets, since they may
        // still be linked to any of these.
        for (CWorldRenderSection* s : m_sections) {
            s->ReleaseLinks();
            ZUN::ObjectRef::Release(s);
        }
        m_held.clear();
        ZUN::ObjectRef::Release(m_world);
        // The targets were set up on the engine and handed to the world, so they go after the
        // world and before the engine.
        m_targets.reset();
        m_engine.reset();
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    // No sorter is given, so any order seen in the draws comes from the plug-in or from the
    // section itself. The plug-in can be chosen because the priority section must work both with a
    // kept list and with one made at each draw.
    template <typename T>
    T* NewSection(uint32_t plugIn = kPlugInSort)
    {
        T* s = MemNew<T>();
        ZUN::ObjectRef::AddRef(s);
        m_sections.push_back(s);
        s->SetPlugIn(CreatePlugInWithSorter(plugIn, kSorterNone));
        s->SetEnableFlags(kEnableUpdate | kEnableRender);
        s->Initialize(&m_device, m_engine->GetThreadManager(), m_world);
        return s;
    }
    // All these materials share one effect and technique, and therefore count as one batch for the
    // priority section unless a test sets another effect.
    ZUN::Material* NewMaterial()
    {
        auto* material = new ZUN::Material();
        material->SetEffect(m_effect);
        material->SetTechniqueByName("Main");
        m_held.emplace_back(material);
        return material;
    }
    ZUN::CObject3d* MeshObject(ZUN::Material* material, const char* meshName = nullptr)
    {
        auto* o = new ZUN::CObject3d();
        auto* mesh = new ZUN::CMesh(material);
        // The name is stored as a hash only, so matching is exact: "Glass" and "Glass@car07" have
        // nothing in common. Without a name the mesh keeps its default id.
        if (meshName) mesh->SetNameId(ZUN::Hash64(meshName));
        o->AddMesh(mesh);
        m_held.emplace_back(o);
        m_held.emplace_back(mesh);
        return o;
    }
    int Render(CWorldRenderSection* s)
    {
        m_device.BeginFrame();
        return s->Render(&m_device, m_camera, nullptr, 0, 0.0f, 0.0f);
    }
    // The materials in the order the drawer took them up.
    std::vector<const void*> MaterialsDrawn() const
    {
        std::vector<const void*> out;
        for (const ZUN::RenderEvent& e : m_device.GetEvents()) {
            // The first material of a batch shows up with the technique begin, later ones only
            // with their own parameters. Both kinds are needed to list every material once.
            const bool taken = e.kind == RenderEventKind::kTechniqueBegin ||
                               (e.kind == RenderEventKind::kParameters && e.flags == ZUN::kParametersMaterial);
            if (taken) out.push_back(e.subject);
        }
        return out;
    }

    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<PrivateRenderTargetManager> m_targets;
    Base3dWorld* m_world = nullptr;
    ZUN::CRenderDevice m_device;
    ZUN::CCamera* m_camera = nullptr;
    ZUN::CEffect* m_effect = nullptr;
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
    std::vector<CWorldRenderSection*> m_sections;
};

using GlowSections = SectionTestBase;

TEST_F(GlowSections, GlowsClearToTransparentBlackAndNoClearDrawsOver)
{
    auto* glows = NewSection<GlowsRenderSection>();
    auto* over = NewSection<GlowsRenderSectionNoClear>();
    // Both sections get one object of the same make, so the clear is the only difference to look
    // for.
    for (CWorldRenderSection* s : {static_cast<CWorldRenderSection*>(glows), static_cast<CWorldRenderSection*>(over)}) {
        s->TryAddObject(MeshObject(NewMaterial()));
        s->RenderPhase();
    }
    EXPECT_EQ(1, Render(glows));
    // Checked before the first event is read, since an empty frame has no event 0.
    ASSERT_LT(0u, m_device.GetEventCount());
    // The clear must be the very first event, otherwise it would wipe what had already been drawn.
    // Only the colour flag may be set, so the scene's depth survives for the glows to use.
    const ZUN::RenderEvent& clear = m_device.GetEvent(0);
    EXPECT_EQ(RenderEventKind::kClear, clear.kind);
    EXPECT_EQ(uint32_t(ZUN::kClearColor), clear.flags);
    EXPECT_EQ(0u, clear.colour.ToARGB());
    EXPECT_EQ(1.0f, clear.z);
    EXPECT_EQ(0u, clear.stencil);
    Render(over);
    for (const ZUN::RenderEvent& e : m_device.GetEvents()) EXPECT_NE(RenderEventKind::kClear, e.kind);
    // Shows that the section without a clear did draw; an empty frame would also contain no clear.
    EXPECT_EQ(1u, std::count_if(m_device.GetEvents().begin(), m_device.GetEvents().end(),
                                [](const ZUN::RenderEvent& e) { return e.kind == RenderEventKind::kDraw; }));
}

TEST_F(GlowSections, TheSceneDepthIsBoundWithThePartOfItTheViewportCovers)
{
    auto* glows = NewSection<GlowsRenderSection>();
    ZUN::Material* material = NewMaterial();
    // Negative numbers cannot be part of a rectangle within 0 to 1, so they show whether the
    // section wrote it.
    const float none[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    material->AddParam(kRectangle, 16, none);
    glows->TryAddObject(MeshObject(material));
    auto rectangle = [&] {
        ZUN::GVector4 r;
        material->FindVector4Param(kRectangle, &r);
        return r;
    };

    // Target 4: a 1024 x 768 buffer whose 16:9 viewport starts 96 rows down.
    TargetSet set;
    set.inputDepth = m_targets->GetTarget(GlowsRenderSection::kViewportTarget);
    // A reference is taken on behalf of the set before the set is handed to the section.
    ZUN::ObjectRef::AddRef(set.inputDepth);
    glows->SetTargets(&m_device, set);
    glows->RenderPhase();
    EXPECT_EQ(set.inputDepth, glows->GetBoundDepthTexture());
    EXPECT_EQ(set.inputDepth, material->GetResource(kDepthSlot));
    EXPECT_FLOAT_EQ(0.0f, rectangle().x);
    // The 16:9 picture is 1024 * 9 / 16 = 576 rows high in a buffer of 768. It starts at 96 / 768
    // = 0.125 and covers 576 / 768 = 0.75; across, it fills the whole width.
    EXPECT_FLOAT_EQ(0.125f, rectangle().y);
    EXPECT_FLOAT_EQ(1.0f, rectangle().z);
    EXPECT_FLOAT_EQ(0.75f, rectangle().w);

    // Any other depth: the whole of it, taken up at the next synchronisation.
    TargetSet other;
    other.inputDepth = m_targets->GetTarget(kTargetSceneDepth);
    ZUN::ObjectRef::AddRef(other.inputDepth);
    glows->SetTargets(&m_device, other);
    // No object has been added since the last phase, so the changed depth alone must cause the new
    // binding here.
    glows->SyncPhase();
    EXPECT_EQ(other.inputDepth, material->GetResource(kDepthSlot));
    EXPECT_FLOAT_EQ(0.0f, rectangle().y);
    // Start and height are both written again; values left from the viewport target would read
    // 0.125 and 0.75.
    EXPECT_FLOAT_EQ(1.0f, rectangle().w);
}

TEST_F(GlowSections, NewObjectsAreBoundOnceTheyHaveArrived)
{
    auto* glows = NewSection<GlowsRenderSection>();
    TargetSet set;
    set.inputDepth = m_targets->GetTarget(kTargetSceneDepth);
    ZUN::ObjectRef::AddRef(set.inputDepth);
    glows->SetTargets(&m_device, set);
    glows->RenderPhase();
    ZUN::Material* late = NewMaterial();
    // The depth was bound before this material existed. Its arrival must ask for another binding,
    // although the depth itself is unchanged.
    glows->TryAddObject(MeshObject(late));
    glows->RenderPhase();
    // The request is used up by the same phase that brought the object in, so the glow is bound
    // before its first draw.
    EXPECT_FALSE(glows->IsRebindPending());
    EXPECT_EQ(set.inputDepth, late->GetResource(kDepthSlot));
}

// Two orders for one car. The order of the names inside a group is the drawing order; "car" and
// "glass" show that case does not matter, and the two NoSuch names must be passed over. The Inside
// ranges run to 181 and -181 because a bound itself does not match, and an angle of exactly 180
// has to fall within one of them.
const char* const kPriorityXml = R"xml(<?xml version="1.0"?>
<MeshPriorityXml>
  <Model Name="Car">
    <MeshLogicalGroup Name="Body">
      <Mesh Name="Body" bReference="true"/>
    </MeshLogicalGroup>
    <MeshLogicalGroup Name="Glass">
      <Mesh Name="Glass"/>
    </MeshLogicalGroup>
    <MeshLogicalGroup Name="Numbers">
      <Mesh Name="N0"/><Mesh Name="N1"/><Mesh Name="N2"/><Mesh Name="N3"/><Mesh Name="N4"/><Mesh Name="N5"/>
    </MeshLogicalGroup>
  </Model>
  <Model Name="Driver">
    <MeshLogicalGroup Name="Head"><Mesh Name="Head"/></MeshLogicalGroup>
  </Model>
  <Group szGroupName="Outside">
    <Angles minAngle="-90" maxAngle="90"/>
    <Meshes ModelName="car">
      <MeshLogicalGroupName Name="Body"/>
      <MeshLogicalGroupName Name="glass"/>
      <MeshLogicalGroupName Name="Numbers"/>
      <MeshLogicalGroupName Name="NoSuchGroup"/>
    </Meshes>
    <Meshes ModelName="NoSuchModel"><MeshLogicalGroupName Name="Body"/></Meshes>
  </Group>
  <Group szGroupName="Inside">
    <Angles minAngle="90" maxAngle="181"/>
    <Angles minAngle="-181" maxAngle="-90"/>
    <Meshes ModelName="Car">
      <MeshLogicalGroupName Name="Glass"/>
      <MeshLogicalGroupName Name="Body"/>
    </Meshes>
  </Group>
</MeshPriorityXml>
)xml";

class PrioritySection : public SectionTestBase {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the sections made later need its world and engine.
        SectionTestBase::SetUp();
        ConfiguredWorldXml xml;
        ASSERT_TRUE(m_table.Load(RenderLibTest::WriteFile("CarMeshPriority.xml", kPriorityXml).c_str()));
    }
    // Setup is left to the caller, because it builds the mesh names from the decorations the table
    // has at that moment; decorations have to be added before it.
    PriorityRenderSection* NewPriority()
    {
        auto* s = NewSection<PriorityRenderSection>(kPlugInPresort);
        // The section gets a pointer to the fixture's table, which lives on until after TearDown
        // has released the sections.
        s->SetMeshPriorityTable(&m_table);
        return s;
    }
    // With a yaw of 0 the camera looks along +z, the same way as an object whose matrix is the
    // identity. The yaw is therefore also the size of the viewing angle.
    void Look(float yawDegrees)
    {
        ZUN::GMatrix m;
        D3DXMatrixRotationYawPitchRoll(&m, yawDegrees * 0.01745329f, 0.0f, 0.0f);
        m.SetTranslation({0.0f, 2.0f, -10.0f});
        m_camera->SetLocalMatrix(m);
    }

    MeshPriorityTable m_table;
};

TEST_F(PrioritySection, TableTakesDecorationsByModelNameInAnyCase)
{
    ASSERT_NE(nullptr, m_table.GetXml());
    EXPECT_EQ(2u, m_table.GetXml()->Model.Count());
    EXPECT_EQ(2u, m_table.GetXml()->Group.Count());
    EXPECT_EQ(2u, m_table.GetXml()->Group[1].Angles.Count());
    EXPECT_TRUE(m_table.GetXml()->Model[0].MeshLogicalGroup[0].Mesh[0].bReference);
    EXPECT_TRUE(m_table.AddDecoration("CAR", "car07"));
    // A second decoration of the same model is added to the first, not put in its place, so the
    // count below is 2.
    EXPECT_TRUE(m_table.AddDecoration("car", "car08"));
    // The file has no model of this name, and the call says so instead of creating one.
    EXPECT_FALSE(m_table.AddDecoration("Codriver", "crew"));
    EXPECT_EQ(2u, m_table.GetXml()->Model[0].Decorations.Count());
    m_table.ClearDecorations();
    EXPECT_EQ(0u, m_table.GetXml()->Model[0].Decorations.Count());

    // A file that cannot be read leaves the table without a record.
    EXPECT_FALSE(m_table.Load((RenderLibTest::RunDir() + "Missing.xml").c_str()));
    EXPECT_EQ(nullptr, m_table.GetXml());
    EXPECT_FALSE(m_table.AddDecoration("Car", "car07"));
    m_table.ClearDecorations();
}

TEST_F(PrioritySection, AFileWithAnAngleOutOfRangeOrAValueRefusedLeavesNoTableAndSaysWhere)
{
    // The place in the message counts from 1, so the second Angles element is "angle 2". NaN needs
    // a case of its own, because it compares false with both limits and a test for "below or
    // above" would let it pass. For text that is no number, only the attribute's name is looked
    // for.
    const struct {
        const char* angles;
        const char* error;
    } cases[] = {
        {R"(<Angles minAngle="-90" maxAngle="900"/>)", "group \"Outside\" angle 1 maxAngle: 900 is not within -360..360"},
        {R"(<Angles minAngle="0" maxAngle="90"/><Angles minAngle="nan" maxAngle="90"/>)",
         "group \"Outside\" angle 2 minAngle: nan is not within -360..360"},
        {R"(<Angles minAngle="wide" maxAngle="90"/>)", "minAngle"},
    };
    ConfiguredWorldXml xml;
    for (const auto& c : cases) {
        // Each case overwrites the same file, so the path in the error is the same but the place
        // within it differs.
        const std::string file = RenderLibTest::WriteFile(
            "BadPriority.xml", std::string("<MeshPriorityXml><Group szGroupName=\"Outside\">") + c.angles +
                                   "</Group></MeshPriorityXml>");
        EXPECT_FALSE(m_table.Load(file.c_str())) << c.angles;
        EXPECT_EQ(nullptr, m_table.GetXml()) << c.angles;
        EXPECT_NE(std::string::npos, m_table.GetError().find(file)) << m_table.GetError();
        EXPECT_NE(std::string::npos, m_table.GetError().find(c.error)) << m_table.GetError();
    }
    // The sample's own reads, and a good load clears the error.
    EXPECT_TRUE(m_table.Load(RenderLibTest::WriteFile("CarMeshPriority.xml", kPriorityXml).c_str()));
    EXPECT_TRUE(m_table.GetError().empty());
}

TEST_F(PrioritySection, SetupNamesEveryDecoratedMeshAndEachGroupsOrder)
{
    // Only the car is decorated. The driver's Head mesh therefore yields no name, and the count is
    // 1 + 1 + 6 = 8.
    m_table.AddDecoration("Car", "car07");
    auto* s = NewPriority();
    ASSERT_TRUE(s->Setup());
    // Body, Glass, six numbers; the driver has no decoration.
    ASSERT_EQ(8u, s->GetKnownIdCount());
    // A known name is the mesh name, an @ and the decoration, hashed as one string.
    EXPECT_EQ(ZUN::Hash64("Body@car07"), s->GetKnownId(0));
    EXPECT_EQ(ZUN::Hash64("Glass@car07"), s->GetKnownId(1));
    // The reference is the mesh marked bReference in the table; its object's matrix is what the
    // viewing angle is measured from.
    EXPECT_EQ(ZUN::Hash64("Body@car07"), s->GetReferenceMeshId());
    ASSERT_EQ(2u, s->GetAngleGroupCount());
    // The arguments are the angle group and the index of the known name; the result is its place
    // in that group's order. Outside, N5 with index 7 comes last at 7. Inside, the glass is listed
    // first, so index 1 has place 0 and the body place 1.
    EXPECT_EQ(0u, s->GetGroupOrder(0, 0));
    EXPECT_EQ(1u, s->GetGroupOrder(0, 1));
    EXPECT_EQ(7u, s->GetGroupOrder(0, 7));
    EXPECT_EQ(1u, s->GetGroupOrder(1, 0));
    EXPECT_EQ(0u, s->GetGroupOrder(1, 1));
    // Names the inside order does not list stay at 0.
    EXPECT_EQ(0u, s->GetGroupOrder(1, 4));
}

TEST_F(PrioritySection, DecoratedMeshNamesMatchAndPlainOnesDoNot)
{
    m_table.AddDecoration("Car", "car07");
    auto* s = NewPriority();
    s->Setup();
    ZUN::Material* body = NewMaterial();
    ZUN::Material* glass = NewMaterial();
    ZUN::Material* plain = NewMaterial();
    // The glass is added first although it must be drawn last from outside, so keeping the order
    // of adding would fail.
    s->TryAddObject(MeshObject(glass, "Glass@car07"));
    s->TryAddObject(MeshObject(plain, "Glass"));
    s->TryAddObject(MeshObject(body, "Body@car07"));
    s->RenderPhase();
    Look(0.0f);
    Render(s);
    // The mesh named plainly "Glass" does not count: two of three objects match.
    EXPECT_EQ(2u, s->GetMatchCount());
    ASSERT_NE(nullptr, s->GetReferenceMatrix());
    EXPECT_EQ(0, s->GetCurrentGroup());
    // Outside: the body (order 0) before the glass (order 1); the unmatched mesh has
    // order 0 too and shares the body's batch.
    const std::vector<const void*> drawn = MaterialsDrawn();
    ASSERT_EQ(3u, drawn.size());
    EXPECT_EQ(glass, drawn.back());

    // From the other side the glass comes first.
    Look(180.0f);
    // Rounding may put the angle just on either side of 180 or -180. Both Inside ranges reach past
    // it, so the group is the same.
    Render(s);
    EXPECT_EQ(1, s->GetCurrentGroup());
    // The body has place 1 here and the glass place 0, the reverse of the order from outside.
    EXPECT_EQ(glass, MaterialsDrawn().front());

    // New objects: matches and the reference are forgotten until the next draw.
    s->TryAddObject(MeshObject(NewMaterial(), "Head"));
    s->RenderPhase();
    EXPECT_EQ(0u, s->GetMatchCount());
    EXPECT_EQ(nullptr, s->GetReferenceMatrix());
    EXPECT_EQ(-1, s->GetCurrentGroup());
}

TEST_F(PrioritySection, AListThePlugInMakesAnewIsOrderedAgainNotTheOneBefore)
{
    m_table.AddDecoration("Car", "car07");
    // The sort plug-in makes its list at every draw, of the objects not hidden.
    auto* s = NewSection<PriorityRenderSection>(kPlugInSort);
    s->SetMeshPriorityTable(&m_table);
    s->Setup();
    ZUN::Material* body = NewMaterial();
    ZUN::Material* glass = NewMaterial();
    ZUN::CObject3d* window = MeshObject(glass, "Glass@car07");
    ZUN::CObject3d* shell = MeshObject(body, "Body@car07");
    // Added in the reverse of the order expected in the draws, so the section has to do the
    // ordering.
    s->TryAddObject(window);
    s->TryAddObject(shell);
    s->RenderPhase();
    Look(0.0f);
    Render(s);
    ASSERT_EQ(2u, MaterialsDrawn().size());

    // The glass hidden, the same angle group: the plug-in's list loses its item, and the
    // section orders and draws the list it has now, never the items of the one before (a
    // plug-in that makes its items anew may have let them go).
    window->SetHidden(true);
    Render(s);
    ASSERT_EQ(1u, s->GetOrderedList().size());
    EXPECT_EQ(body, s->GetOrderedList()[0]->mesh->GetMaterial());
    EXPECT_EQ((std::vector<const void*>{body}), MaterialsDrawn());
    // The group is the same as before the glass was hidden. A section that ordered again only on a
    // change of group would have kept the old list.
    EXPECT_EQ(0, s->GetCurrentGroup());
    window->SetHidden(false);
    Render(s);
    EXPECT_EQ(2u, s->GetOrderedList().size());
    EXPECT_EQ((std::vector<const void*>{body, glass}), MaterialsDrawn());

    // The reference's own object hidden (a cockpit view hides the body): what is left is
    // still ordered by the body's angle and drawn.
    shell->SetHidden(true);
    Render(s);
    EXPECT_EQ((std::vector<const void*>{glass}), MaterialsDrawn());
    EXPECT_EQ(0, s->GetCurrentGroup());
}

TEST_F(PrioritySection, OneEffectAndTechniqueFormOneBatchKeyedByTheMeanOrder)
{
    m_table.AddDecoration("Car", "car07");
    auto* s = NewPriority();
    s->Setup();
    ZUN::Material* material = NewMaterial();
    // Group orders 2 and 5 (N0 and N3 after body and glass).
    s->TryAddObject(MeshObject(material, "N0@car07"));
    s->TryAddObject(MeshObject(material, "N3@car07"));
    s->TryAddObject(MeshObject(NewMaterial(), "Body@car07"));
    s->RenderPhase();
    Look(0.0f);
    Render(s);
    // One effect and technique for all three: one batch, the mean of 2, 5 and 0.
    ASSERT_EQ(1u, s->GetBatches().size());
    // Whole-number division: 7 / 3 gives 2, and the rest is dropped.
    EXPECT_EQ((2u + 5u + 0u) / 3u, s->GetBatches()[0].key);

    // With the body drawn by another effect, orders 2 and 5 batch alone with the key 3.
    auto* pair = NewPriority();
    pair->Setup();
    auto* other = new ZUN::CEffect("Other");
    other->AddTechnique("Main");
    m_held.emplace_back(other);
    ZUN::Material* bodyMaterial = NewMaterial();
    bodyMaterial->SetEffect(other);
    bodyMaterial->SetTechniqueByName("Main");
    // The pair is added before the body, but its batch must come second, since batches are drawn
    // by rising key.
    pair->TryAddObject(MeshObject(material, "N0@car07"));
    pair->TryAddObject(MeshObject(material, "N3@car07"));
    pair->TryAddObject(MeshObject(bodyMaterial, "Body@car07"));
    pair->RenderPhase();
    Render(pair);
    ASSERT_EQ(2u, pair->GetBatches().size());
    EXPECT_EQ(0u, pair->GetBatches()[0].key);
    // The mean of 2 and 5 is 3.5, cut down to 3.
    EXPECT_EQ(3u, pair->GetBatches()[1].key);
    // Both ends of a batch are inclusive, so a difference of 1 means two items.
    EXPECT_EQ(1u, pair->GetBatches()[1].last - pair->GetBatches()[1].first);
    // Every item of a batch carries its key as its position.
    ASSERT_EQ(3u, pair->GetOrderedList().size());
    EXPECT_EQ(3u, pair->GetOrderedList()[2]->sortedPosition);
    EXPECT_EQ(bodyMaterial, pair->GetOrderedList()[0]->mesh->GetMaterial());
}

TEST_F(PrioritySection, ViewingAngleLiesInMinus180To180)
{
    ZUN::GMatrix reference;
    reference.SetIdentity();
    // Looking exactly along the car, and exactly against it (x and z turned about y).
    ZUN::GMatrix along, against;
    along.SetIdentity();
    against.SetIdentity();
    // The turned matrix is written by hand with exact -1 values. A rotation call given 180 degrees
    // in radians would bring in rounding, and the equality check on 180 could fail.
    against(0, 0) = -1.0f;
    against(2, 2) = -1.0f;
    EXPECT_EQ(0.0f, PriorityRenderSection::ViewingAngle(reference, along));
    EXPECT_EQ(180.0f, PriorityRenderSection::ViewingAngle(reference, against));
    const struct {
        float yaw;
        float angle;
    } cases[] = {{30.0f, 30.0f}, {150.0f, 150.0f}, {-30.0f, 30.0f}, {-150.0f, 150.0f}, {90.0f, 90.0f}};
    for (const auto& c : cases) {
        ZUN::GMatrix camera;
        D3DXMatrixRotationYawPitchRoll(&camera, c.yaw * 0.01745329f, 0.0f, 0.0f);
        const float angle = PriorityRenderSection::ViewingAngle(reference, camera);
        // The absolute value is compared, so the test fixes the size of the angle but not which
        // side of the car counts as positive.
        EXPECT_NEAR(c.angle, std::fabs(angle), 1e-3f) << c.yaw;
        // The two sides of the car have opposite signs.
        ZUN::GMatrix mirrored;
        D3DXMatrixRotationYawPitchRoll(&mirrored, -c.yaw * 0.01745329f, 0.0f, 0.0f);
        // A negative product means that the two signs differ and that neither angle is zero. This
        // is what lets ranges such as -90..90 and 90..181 tell the sides apart.
        EXPECT_LT(angle * PriorityRenderSection::ViewingAngle(reference, mirrored), 0.0f) << c.yaw;
    }
}

TEST_F(PrioritySection, AnAngleOnARangeBoundSelectsNothingAndNothingIsDrawn)
{
    m_table.AddDecoration("Car", "car07");
    auto* s = NewPriority();
    s->Setup();
    s->TryAddObject(MeshObject(NewMaterial(), "Body@car07"));
    s->RenderPhase();
    // Exactly side on: 90 degrees, the bound of both groups.
    Look(90.0f);
    // Drawing nothing is not an error for the section: it returns 1 with no group chosen. Both
    // groups end at 90 and neither includes it, so no order applies.
    EXPECT_EQ(1, Render(s));
    EXPECT_EQ(-1, s->GetCurrentGroup());
    EXPECT_TRUE(s->GetOrderedList().empty());
    EXPECT_TRUE(MaterialsDrawn().empty());
}

TEST_F(PrioritySection, WithoutATableNothingIsOrderedOrDrawn)
{
    auto* s = NewSection<PriorityRenderSection>(kPlugInPresort);
    // Setup succeeds without a table and simply knows no names. The decorated mesh below then
    // matches nothing, and the frame stays without a single event.
    EXPECT_TRUE(s->Setup());
    EXPECT_EQ(0u, s->GetKnownIdCount());
    s->TryAddObject(MeshObject(NewMaterial(), "Body@car07"));
    s->RenderPhase();
    Render(s);
    EXPECT_EQ(0u, m_device.GetEventCount());
}

} // namespace

// The shared mesh drawer: how few technique and material changes a list costs, passes,
// views set for mirrored objects, objects drawing themselves, the low-resolution material's
// techniques, and the view transform left as it was.
#include "libs/renderlib/sections/DefaultRenderSection.h"
#include "libs/renderlib/sections/SectionDrawItem.h"
#include "libs/renderlib/settings/MaterialParams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/render/Archive.h"
#include "platform/render/Camera.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/VertexBuffer.h"
#include "platform/render/World.h"
#include "platform/render/Effect.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SkinController.h"

using namespace RenderLib;
using ZUN::RenderEventKind;

namespace {

// An object that draws itself and notes the view it was drawn with.
struct SelfDrawing : ZUN::CObject3d {
    // The view is noted before the base class runs, so views gets one entry per call even if the
    // base call fails. The cast relies on the drawer handing a CRenderDevice in the second
    // argument. The base call must stay, since the tests read the render count and the self-draw
    // events that come from it.
    int Render(void* context, void* device, void* camera, int flags) override
    {
        views.push_back(static_cast<ZUN::CRenderDevice*>(device)->GetTransform(ZUN::kTransformView));
        return ZUN::CObject3d::Render(context, device, camera, flags);
    }
    std::vector<ZUN::GMatrix> views;
};

// Products of such matrices just add their offsets, which keeps expected values easy to work out:
// (0, -10, 0) combined with the fixture's camera view (1, 2, 3) gives (1, -8, 3).
ZUN::GMatrix Translation(float x, float y, float z)
{
    ZUN::GMatrix m;
    m.SetIdentity();
    m.SetTranslation({x, y, z});
    return m;
}

// The tests build effects, materials and items through the helpers, draw them with Draw, and then
// read back what the device recorded. Nothing is rendered to a screen; the event list is the whole
// evidence.
class MeshDrawer : public ::testing::Test {
protected:
    // The view is given an offset so that a restored camera view can be told from an identity
    // matrix. It is set before BeginFrame, which drops the events recorded so far; the other way
    // round, this transform would be counted among those the drawer sets.
    void SetUp() override
    {
        m_section = MemNew<DefaultRenderSection>();
        ZUN::ObjectRef::AddRef(m_section);
        m_cameraView = Translation(1.0f, 2.0f, 3.0f);
        m_device.SetTransform(ZUN::kTransformView, m_cameraView);
        m_device.BeginFrame();
    }
    // The test body's locals, such as mirror matrices and palettes that items point to, are
    // already gone at this point, so nothing may be drawn from here on. The counted objects stay
    // alive until m_held is destroyed with the fixture.
    void TearDown() override
    {
        m_items.clear();
        ZUN::ObjectRef::Release(m_section);
    }

    // Takes pairs of technique name and number of passes: {"Three", 3} gives one technique with
    // the passes 0, 1 and 2. The returned pointer carries no reference for the caller; m_held
    // keeps the effect alive.
    ZUN::CEffect* Effect(std::vector<std::pair<const char*, uint32_t>> techniques)
    {
        auto* effect = new ZUN::CEffect("Test");
        for (auto& t : techniques) effect->AddTechnique(t.first, t.second);
        m_held.emplace_back(effect);
        return effect;
    }
    // The effect goes in before the technique is chosen, because the name refers to a technique of
    // that effect. Two calls with the same arguments give two distinct materials that share one
    // technique, which the parameter tests depend on.
    ZUN::Material* MaterialOf(ZUN::CEffect* effect, const char* technique)
    {
        auto* material = new ZUN::Material();
        material->SetEffect(effect);
        material->SetTechniqueByName(technique);
        m_held.emplace_back(material);
        return material;
    }
    // Without a material the item gets no mesh and is marked as drawing itself. Without an object
    // a fresh one is made and held; an object passed in must be held by the caller, because the
    // item stores bare pointers.
    SectionDrawItem* Item(ZUN::Material* material, ZUN::CObject3d* object = nullptr)
    {
        if (!object) {
            object = new ZUN::CObject3d();
            m_held.emplace_back(object);
        }
        auto* mesh = material ? new ZUN::CMesh(material) : nullptr;
        if (mesh) m_held.emplace_back(mesh);
        m_items.push_back(std::make_unique<SectionDrawItem>());
        SectionDrawItem* item = m_items.back().get();
        item->mesh = mesh;
        item->object = object;
        // This points at the object's own matrix instead of copying it, so the object has to
        // outlive the item. A test may point it at another matrix afterwards.
        item->worldMatrix = &object->GetWorldMatrix();
        item->selfDrawn = mesh == nullptr;
        return item;
    }
    // The result of DrawObjects is passed through. It is 1 even for an empty list or one whose
    // items are all skipped, so a 1 is no proof that something was drawn; the events have to be
    // checked as well.
    int Draw(const SectionDrawList& list, bool lowRes = false)
    {
        return m_section->DrawObjects(list, &m_device, &m_camera, lowRes);
    }
    // The pointers lead into the device's own event store and keep the order of recording. Read
    // them before the next BeginFrame or draw, and call this again afterwards.
    std::vector<const ZUN::RenderEvent*> Events(RenderEventKind kind) const
    {
        std::vector<const ZUN::RenderEvent*> out;
        for (const ZUN::RenderEvent& e : m_device.GetEvents())
            if (e.kind == kind) out.push_back(&e);
        return out;
    }
    // Gives the kind of parameter update for each such event, in order. An item whose parameters
    // go in with the technique's begin adds nothing here.
    std::vector<uint32_t> Parameters() const
    {
        std::vector<uint32_t> out;
        for (const ZUN::RenderEvent* e : Events(RenderEventKind::kParameters)) out.push_back(e->flags);
        return out;
    }

    // The world of the scene scenetool builds from text geometry
    // (tools/scenetool/tests/Geometry.scene.xml), held by the test: a quad and a rock with
    // buffers, and a mesh without geometry, all of the material "Stone" of effect "Lit.fx".
    ZUN::CWorld* LoadGeometryScene()
    {
        // Binary mode keeps the bytes unchanged on platforms that translate line ends in text
        // files.
        std::ifstream in(std::string(QEL_SCENETOOL_TESTS) + "/Geometry.bin", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ZUN::Archive::Contents contents;
        std::string error;
        if (!ZUN::Archive::Parse(bytes.data(), bytes.size(), contents, &error)) {
            // The parser's message is reported here, while the null result lets the caller stop
            // with its own ASSERT; an ASSERT cannot be used in a function that returns a value.
            ADD_FAILURE() << error;
            return nullptr;
        }
        ZUN::CWorld* world = ZUN::Archive::BuildWorld(contents, ZUN::Archive::kFileWorldClassId);
        if (!world) return nullptr;
        m_held.emplace_back(world);
        // BuildWorld hands over a reference of its own. It is dropped only after m_held has taken
        // one, because in the opposite order the count could reach zero and the world would be
        // gone before it is held.
        ZUN::ObjectRef::Release(world);
        return world;
    }
    // The manager's entries are typed more generally than CMesh, so an entry of another class
    // comes back as null. Callers check for that before they use the mesh.
    static ZUN::CMesh* MeshOf(ZUN::CWorld* world, size_t i)
    {
        return dynamic_cast<ZUN::CMesh*>(world->GetMeshManager().GetAt(i));
    }

    // Declared ahead of m_held, so it is destroyed after the held objects and they can still reach
    // the device while they go.
    ZUN::CRenderDevice m_device;
    ZUN::CCamera m_camera;
    // A bare pointer whose single reference is taken in SetUp and given back in TearDown.
    DefaultRenderSection* m_section = nullptr;
    // The view set in SetUp, kept as the value to compare the device's view with after a draw.
    ZUN::GMatrix m_cameraView;
    // Keeps the effects, materials, objects and meshes alive for the whole test, since draw items
    // and lists refer to them by bare pointer.
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
    // Items are allocated one by one so that their addresses stay fixed when this vector grows;
    // draw lists hold those addresses.
    std::vector<std::unique_ptr<SectionDrawItem>> m_items;
};

// The first item's parameters go in with the technique's begin and leave no parameter event. That
// is why two items produce a single entry, the matrix update of the second.
TEST_F(MeshDrawer, SameMaterialAndTechniqueTwiceBeginsOnceAndUpdatesOnlyMatrices)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    const SectionDrawList list{Item(material), Item(material)};
    EXPECT_EQ(1, Draw(list));
    EXPECT_EQ(1u, Events(RenderEventKind::kTechniqueBegin).size());
    EXPECT_EQ(1u, Events(RenderEventKind::kTechniqueEnd).size());
    EXPECT_EQ(1u, Events(RenderEventKind::kPassBegin).size());
    EXPECT_EQ(2u, Events(RenderEventKind::kDraw).size());
    // The second item only hands its matrices over.
    EXPECT_EQ(std::vector<uint32_t>{ZUN::kParametersMatrix}, Parameters());
    // The technique has to be closed at the end of the list, not left open for a later call.
    EXPECT_FALSE(material->IsBegun());
}

// The technique stays open across the two items, so the second material's own and shared values
// are applied while it is active. Such changes need a commit to take effect inside a running pass,
// hence exactly one commit, which belongs to the second item.
TEST_F(MeshDrawer, AnotherMaterialOfTheSameTechniqueAppliesItsParametersWithoutBeginning)
{
    ZUN::CEffect* effect = Effect({{"Main", 1}});
    const SectionDrawList list{Item(MaterialOf(effect, "Main")), Item(MaterialOf(effect, "Main"))};
    Draw(list);
    EXPECT_EQ(1u, Events(RenderEventKind::kTechniqueBegin).size());
    EXPECT_EQ((std::vector<uint32_t>{ZUN::kParametersMaterial, ZUN::kParametersShared}), Parameters());
    EXPECT_EQ(1u, effect->GetCommitCount());
}

TEST_F(MeshDrawer, AMaterialWithoutAnEffectStillBeginsItsTechniqueFirst)
{
    // Its effect and technique (none) equal the drawer's empty cache: it must not be taken
    // for a technique already begun.
    auto* bare = new ZUN::Material();
    m_held.emplace_back(bare);
    Draw({Item(bare), Item(bare)});
    // This has to be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(1u, Events(RenderEventKind::kTechniqueBegin).size());
    EXPECT_EQ(bare, Events(RenderEventKind::kTechniqueBegin)[0]->subject);
    EXPECT_EQ(2u, Events(RenderEventKind::kDraw).size());
    EXPECT_FALSE(bare->IsBegun());
}

// The order 0, 1, 2, 0, 1, 2 shows that an item goes through all its passes before the next item
// starts. Two items with three passes make six passes and six draws, yet the technique is begun
// once.
TEST_F(MeshDrawer, EachPassDrawsTheMeshOnceInPassOrder)
{
    ZUN::Material* material = MaterialOf(Effect({{"Three", 3}}), "Three");
    const SectionDrawList list{Item(material), Item(material)};
    Draw(list);
    std::vector<uint32_t> passes;
    for (const ZUN::RenderEvent* e : Events(RenderEventKind::kPassBegin)) passes.push_back(e->value);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 1, 2}), passes);
    EXPECT_EQ(6u, Events(RenderEventKind::kDraw).size());
    EXPECT_EQ(1u, Events(RenderEventKind::kTechniqueBegin).size());
    // Every begun pass is ended.
    EXPECT_EQ(6u, Events(RenderEventKind::kPassEnd).size());
}

// The list a, b, a is deliberately unsorted. The drawer keeps the given order and does not group
// equal materials, so two techniques cost three begins. Sorting is left to whoever builds the
// list.
TEST_F(MeshDrawer, ChangingTechniqueEndsTheOldOneFirst)
{
    ZUN::CEffect* effect = Effect({{"A", 1}, {"B", 1}});
    ZUN::Material* a = MaterialOf(effect, "A");
    ZUN::Material* b = MaterialOf(effect, "B");
    const SectionDrawList list{Item(a), Item(b), Item(a)};
    Draw(list);
    std::vector<std::pair<RenderEventKind, const void*>> order;
    // Both kinds of event are gathered in one pass over the list, because two separate Events
    // calls would lose how begins and ends interleave.
    for (const ZUN::RenderEvent& e : m_device.GetEvents())
        if (e.kind == RenderEventKind::kTechniqueBegin || e.kind == RenderEventKind::kTechniqueEnd)
            order.emplace_back(e.kind, e.subject);
    const std::vector<std::pair<RenderEventKind, const void*>> expected{
        {RenderEventKind::kTechniqueBegin, a}, {RenderEventKind::kTechniqueEnd, a},
        {RenderEventKind::kTechniqueBegin, b}, {RenderEventKind::kTechniqueEnd, b},
        {RenderEventKind::kTechniqueBegin, a}, {RenderEventKind::kTechniqueEnd, a}};
    EXPECT_EQ(expected, order);
}

TEST_F(MeshDrawer, MirroredItemsDrawWithTheirMatrixBeforeTheCameraViewAndTheViewIsRestored)
{
    const ZUN::GMatrix mirror = Translation(0.0f, -10.0f, 0.0f);
    // The two matrices differ so that picking the wrong one shows: with current at 1 the offset
    // (0, 0, 7) applies and the view becomes (1, 2, 10), whereas matrix 0 would give (101, 2, 3).
    DynamicReflectionRecord reflection;
    reflection.matrices[0] = Translation(100.0f, 0.0f, 0.0f);
    reflection.matrices[1] = Translation(0.0f, 0.0f, 7.0f);
    reflection.current = 1;
    // One object serves all three items, so its views list holds the three views in drawing order.
    auto* object = new SelfDrawing();
    m_held.emplace_back(object);
    SectionDrawItem* mirrored = Item(nullptr, object);
    mirrored->reflectionMatrix = &mirror;
    SectionDrawItem* plain = Item(nullptr, object);
    SectionDrawItem* dynamic = Item(nullptr, object);
    dynamic->reflectionMatrix = &mirror; // the world's dynamic reflection wins
    // The item stores the record's address as an integer, so nothing keeps the record alive. It
    // must exist until Draw has returned.
    dynamic->dynamicReflection = reinterpret_cast<uintptr_t>(&reflection);
    Draw({mirrored, plain, dynamic});

    ZUN::GMatrix mirroredView, dynamicView;
    D3DXMatrixMultiply(&mirroredView, &mirror, &m_cameraView);
    D3DXMatrixMultiply(&dynamicView, &reflection.matrices[1], &m_cameraView);
    ASSERT_EQ(3u, object->views.size());
    EXPECT_TRUE(mirroredView.Equals(object->views[0]));
    EXPECT_TRUE(m_cameraView.Equals(object->views[1]));
    EXPECT_TRUE(dynamicView.Equals(object->views[2]));
    // The last item is mirrored, so this checks the restoring at the end of the list and not
    // merely the change between two items.
    EXPECT_TRUE(m_cameraView.Equals(m_device.GetTransform(ZUN::kTransformView)));
}

// Two neighbours with the same mirror share one view change. Counting the events, instead of
// comparing the final view, is what catches a redundant change.
TEST_F(MeshDrawer, TheViewIsSetOnlyWhenAnItemsViewDiffers)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    const ZUN::GMatrix mirror = Translation(0.0f, -10.0f, 0.0f);
    SectionDrawItem* first = Item(material);
    SectionDrawItem* second = Item(material);
    SectionDrawItem* third = Item(material);
    first->reflectionMatrix = &mirror;
    second->reflectionMatrix = &mirror;
    Draw({first, second, third});
    size_t viewSets = 0;
    // The comparison adds 1 for a view transform and 0 for any other, so world matrices set per
    // item do not count.
    for (const ZUN::RenderEvent* e : Events(RenderEventKind::kTransform)) viewSets += e->flags == ZUN::kTransformView;
    // The mirror once for two items, then the camera's view back for the third.
    EXPECT_EQ(2u, viewSets);
    EXPECT_TRUE(m_cameraView.Equals(m_device.GetTransform(ZUN::kTransformView)));

    // A list without mirrored items leaves the view alone altogether.
    m_device.BeginFrame();
    Draw({third});
    for (const ZUN::RenderEvent* e : Events(RenderEventKind::kTransform)) EXPECT_NE(ZUN::kTransformView, e->flags);
}

TEST_F(MeshDrawer, OnlySelfDrawnItemsBeginNoTechniqueAndEachDrawsItselfOnce)
{
    auto* a = new SelfDrawing();
    auto* b = new SelfDrawing();
    m_held.emplace_back(a);
    m_held.emplace_back(b);
    // The hidden item shares object b with a visible one. A render count of 1 for b therefore
    // shows that the hidden item was left out, and not that b went undrawn.
    SectionDrawItem* hidden = Item(nullptr, b);
    hidden->visible = false;
    Draw({Item(nullptr, a), Item(nullptr, b), hidden});
    EXPECT_TRUE(Events(RenderEventKind::kTechniqueBegin).empty());
    EXPECT_TRUE(Events(RenderEventKind::kDraw).empty());
    EXPECT_EQ(1u, a->GetRenderCount());
    EXPECT_EQ(1u, b->GetRenderCount());
    EXPECT_EQ(2u, Events(RenderEventKind::kSelfDraw).size());
}

// The self-drawing item stands first in the list and still has to be drawn last, so the drawer
// handles the list in two rounds.
TEST_F(MeshDrawer, SelfDrawnObjectsComeAfterTheMeshes)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    auto* self = new SelfDrawing();
    m_held.emplace_back(self);
    Draw({Item(nullptr, self), Item(material)});
    const auto& events = m_device.GetEvents();
    size_t draw = 0, selfDraw = 0;
    // The loop keeps the last index of either kind; with one mesh and one self-drawn object that
    // is the index of its single event.
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind == RenderEventKind::kDraw) draw = i;
        if (events[i].kind == RenderEventKind::kSelfDraw) selfDraw = i;
    }
    EXPECT_LT(draw, selfDraw);
}

// The constructor argument gives the material a class the drawer does not handle. Such an item is
// passed over without an error, so the call still reports 1, just as it does for an empty list.
TEST_F(MeshDrawer, MaterialsOfOtherClassesAreSkippedSilently)
{
    auto* plain = new ZUN::Material(0x12345678u);
    m_held.emplace_back(plain);
    EXPECT_EQ(1, Draw({Item(plain)}));
    EXPECT_TRUE(Events(RenderEventKind::kDraw).empty());
    EXPECT_EQ(1, Draw({}));
}

TEST_F(MeshDrawer, LowResolutionBeginsATechniqueOnlyWhenTheSkinningKindChanges)
{
    // Three techniques stand for the kinds of skinning an item's techniqueIndex selects. All items
    // are drawn with this one effect's material in low resolution, whatever their own effect is.
    ZUN::CEffect* lowResEffect = Effect({{"Generic", 1}, {"Skinned_1Weight", 1}, {"Skinned_4Weights", 1}});
    ZUN::Material* lowRes = MaterialOf(lowResEffect, "Generic");
    m_section->SetLowResMaterial(lowRes, false);
    // Each object of an effect of its own: only the skinning kind keeps the technique.
    SectionDrawItem* a = Item(MaterialOf(Effect({{"Main", 1}}), "Main"));
    SectionDrawItem* b = Item(MaterialOf(Effect({{"Main", 1}}), "Main"));
    SectionDrawItem* c = Item(MaterialOf(Effect({{"Main", 1}}), "Main"));
    // The indices 0, 0 and 2 give two begins: one for the first item, none for the second, and
    // another when the index changes to 2.
    a->techniqueIndex = 0;
    b->techniqueIndex = 0;
    c->techniqueIndex = 2;
    Draw({a, b, c}, true);
    const auto begins = Events(RenderEventKind::kTechniqueBegin);
    ASSERT_EQ(2u, begins.size());
    for (const ZUN::RenderEvent* e : begins) EXPECT_EQ(lowRes, e->subject);
    // The last technique begun stays the active one, so after the third item the material must
    // hold the handle for index 2.
    EXPECT_EQ(m_section->GetLowResTechnique(2), lowRes->GetActiveTechniqueHandle());
    EXPECT_EQ(3u, Events(RenderEventKind::kDraw).size());
    // The second item hands the low-resolution material's parameters to its effect instead.
    EXPECT_EQ(1u, lowResEffect->GetCommitCount());

    // Without low-resolution drawing asked for, the objects' own materials draw.
    m_device.BeginFrame();
    Draw({a, b, c}, false);
    for (const ZUN::RenderEvent* e : Events(RenderEventKind::kTechniqueBegin)) EXPECT_NE(lowRes, e->subject);
}

// The low-resolution material takes over values from the object's material at draw time. Both
// start with zero colours, so the values read back from it can only have come from the draw.
TEST_F(MeshDrawer, LowResolutionMaterialTakesTheObjectsScaledColoursAndTexture)
{
    ZUN::CEffect* lowResEffect = Effect({{"Generic", 1}});
    ZUN::Material* lowRes = MaterialOf(lowResEffect, "Generic");
    const ZUN::GVector4 zero{0.0f, 0.0f, 0.0f, 0.0f};
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    // Both materials need the two parameters in place before values can be written or copied; 16
    // bytes hold the four floats of a vector.
    for (ZUN::Material* m : {lowRes, material}) {
        m->AddParam(MakeInternalParamSemantic(0), 16, &zero);
        m->AddParam(MakeInternalParamSemantic(1), 16, &zero);
    }
    const ZUN::GVector4 ambient{0.5f, 0.25f, 1.0f, 1.0f}, diffuse{1.0f, 1.0f, 0.5f, 1.0f};
    SetInternalVector4Param(material, 0, &ambient);
    SetInternalVector4Param(material, 1, &diffuse);
    auto* texture = new ZUN::Material(); // any counted object stands for a texture here
    m_held.emplace_back(texture);
    SetMaterialResourceByIndex(material, 9, texture);
    material->SetRenderFlags(0x55u);
    m_section->SetLowResMaterial(lowRes, false);
    // The first scale applies to colour 0 and the second to colour 1. Ambient (0.5, 0.25, 1) times
    // 2 becomes (1, 0.5, 2), so the result is not limited to 1; diffuse (1, 1, 0.5) times 0.5
    // becomes (0.5, 0.5, 0.25).
    m_section->SetLowResParamScales(2.0f, 0.5f);
    Draw({Item(material)}, true);

    ZUN::GVector4 got;
    ASSERT_TRUE(GetInternalVector4Param(lowRes, 0, &got));
    EXPECT_FLOAT_EQ(1.0f, got.x);
    EXPECT_FLOAT_EQ(0.5f, got.y);
    EXPECT_FLOAT_EQ(2.0f, got.z);
    ASSERT_TRUE(GetInternalVector4Param(lowRes, 1, &got));
    EXPECT_FLOAT_EQ(0.5f, got.x);
    EXPECT_FLOAT_EQ(0.25f, got.z);
    // No texture in slot 0: the one of slot 9 stands in for it.
    EXPECT_EQ(texture, GetMaterialResourceByIndex(lowRes, 0));
    // The render flags travel with the colours and the texture.
    EXPECT_EQ(0x55u, lowRes->GetRenderFlags());
}

TEST_F(MeshDrawer, InstancedMeshesBindTheirInstanceStreamWithTheRepeatOfTheirIndexBuffer)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    SectionDrawItem* instanced = Item(material);
    SectionDrawItem* single = Item(material);
    auto* buffer = new ZUN::CInstanceBuffer(ZUN::InstanceData::kTranslation);
    m_held.emplace_back(buffer);
    instanced->mesh->SetGeometry(4, 8, 36, 12);
    // The index buffer holds the mesh's 36 indices 16 times over, and 576 / 36 = 16 is the repeat
    // count expected on the stream event below.
    instanced->mesh->SetIndexBuffer(36 * 16);
    // The 64 and 100 have to come back unchanged as the flags and the value of the stream event.
    instanced->mesh->SetInstanceBuffer(buffer, 64, 100);
    Draw({instanced, single});
    const auto streams = Events(RenderEventKind::kInstanceBuffer);
    ASSERT_EQ(2u, streams.size());
    EXPECT_EQ(buffer, streams[0]->subject);
    EXPECT_EQ(64u, streams[0]->flags);
    EXPECT_EQ(100u, streams[0]->value);
    EXPECT_EQ(16u, streams[0]->count);
    // The plain mesh after it unbinds the stream.
    EXPECT_EQ(nullptr, streams[1]->subject);
    // 36 indices make 12 triangles, the count the mesh was set up with; instancing does not change
    // it.
    EXPECT_EQ(12u, Events(RenderEventKind::kDraw)[0]->value);
}

TEST_F(MeshDrawer, SkinnedItemsBindThePaletteOrSkinInSoftwareAtTheRenderPass)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    auto* shader = new ZUN::SkinController();
    auto* software = new ZUN::SkinController();
    m_held.emplace_back(shader);
    m_held.emplace_back(software);
    // The palette's address is compared further down, so the device must be given this very array
    // and not a copy.
    ZUN::GMatrix palette[2];
    shader->SetSkinMatrixPalette(palette, 2);
    // This controller has no palette. Its vertices are skinned on the processor, once for the
    // single item that uses it.
    software->EnableSoftwareSkinning(true, true);
    SectionDrawItem* a = Item(material);
    SectionDrawItem* b = Item(material);
    a->skinController = shader;
    b->skinController = software;
    Draw({a, b});
    const auto palettes = Events(RenderEventKind::kSkinPalette);
    ASSERT_FALSE(palettes.empty());
    EXPECT_EQ(palette, palettes[0]->subject);
    EXPECT_EQ(2u, palettes[0]->value);
    EXPECT_EQ(1u, software->GetSoftwareSkinningCount());
    // Software skinning uses index 0, as if the mesh were not skinned, because the vertices are
    // already transformed when they are drawn. With a palette the index is 1, or 2 once the mesh
    // carries four bone weights.
    EXPECT_EQ(0u, GetSkinTechniqueIndex(a->mesh, software));
    a->mesh->SetFourBoneWeights(true);
    EXPECT_EQ(2u, GetSkinTechniqueIndex(a->mesh, shader));
    EXPECT_EQ(1u, GetSkinTechniqueIndex(b->mesh, shader));
}

// Mirroring reverses the winding of triangles, so culling has to be inverted while such a section
// draws and must be back to normal for whatever draws next.
TEST_F(MeshDrawer, MirroredSectionsCullInvertedWhileTheyDraw)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    m_section->SetReflectionMode(kReflectionPrecomputed);
    Draw({Item(material)});
    bool inverted = false;
    // The last matching event decides, so a later event with another value would turn the result
    // false again.
    for (const ZUN::RenderEvent* e : Events(RenderEventKind::kState))
        if (e->stateKind == kRenderStateMisc && e->flags == kRenderStateInvertedCull) inverted = e->value == 1;
    EXPECT_TRUE(inverted);
    // The draw's own context gave the state back.
    EXPECT_EQ(0u, m_device.GetRenderState(kRenderStateMisc, kRenderStateInvertedCull));
}

} // namespace

// The scene scenetool builds from text geometry (tools/scenetool/tests/Geometry.scene.xml),
// drawn mesh by mesh: every draw names its buffers and layout and reads within them; the
// mesh without geometry is drawn as one without buffers.
TEST_F(MeshDrawer, AScenetoolSceneDrawsFromItsBuffers)
{
    ZUN::CWorld* world = LoadGeometryScene();
    ASSERT_NE(world, nullptr);
    SectionDrawList list;
    std::vector<ZUN::CMesh*> meshes;
    for (size_t i = 0; i < world->GetMeshManager().GetSize(); ++i) {
        ZUN::CMesh* mesh = MeshOf(world, i);
        ASSERT_NE(mesh, nullptr);
        SectionDrawItem* item = Item(mesh->GetMaterial());
        // Item made a mesh of its own for the material; the scene's mesh replaces it so that the
        // real buffers are drawn. The replaced one simply stays in m_held.
        item->mesh = mesh;
        list.push_back(item);
        meshes.push_back(mesh);
    }
    ASSERT_EQ(meshes.size(), 3u);
    ASSERT_EQ(1, Draw(list));
    const auto draws = Events(RenderEventKind::kDraw);
    ASSERT_EQ(draws.size(), meshes.size());
    size_t withBuffers = 0;
    for (size_t i = 0; i < draws.size(); ++i) {
        ZUN::CMesh* mesh = meshes[i];
        const ZUN::SBufferDraw& d = draws[i]->GetBufferDraw();
        // A mesh without geometry still causes a draw event, marked as having no buffers, so the
        // draws and the meshes stay in step by index.
        if (mesh->GetVertexBufferCount() == 0) {
            EXPECT_EQ(uint32_t(ZUN::kDrawNoBuffers), draws[i]->flags) << i;
            continue;
        }
        ++withBuffers;
        EXPECT_EQ(uint32_t(ZUN::kDrawIndexed), draws[i]->flags) << i;
        EXPECT_EQ(mesh->GetVertexBuffer(0)->GetSerial(), d.streams[0].serial) << i;
        EXPECT_EQ(mesh->GetIndexBuffer()->GetSerial(), d.indices) << i;
        EXPECT_EQ(mesh->GetVertexDeclaration(), d.declaration) << i;
        // This bound and the equality below it together mean that the draw starts at index 0 and
        // covers the whole index buffer.
        EXPECT_LE(d.startIndex + d.indexCount, mesh->GetIndexBuffer()->GetIndexCount()) << i;
        EXPECT_EQ(d.indexCount, mesh->GetIndexBuffer()->GetIndexCount()) << i;
        EXPECT_LE(d.firstVertex + d.vertexCount, mesh->GetVertexBuffer(0)->GetVertexCount()) << i;
    }
    EXPECT_EQ(withBuffers, 2u);
    EXPECT_EQ(0u, m_device.GetRefusedDrawCount());

    // Six indices from index 3 of the quad's six, as two triangles, reach past its indices.
    ZUN::CMesh* quad = meshes[0];
    ASSERT_EQ(quad->GetIndexBuffer()->GetIndexCount(), 6u);
    // This draw goes straight to the device, so the buffers have to be bound by hand; in the other
    // draws the drawer does it.
    quad->BindBuffers(&m_device);
    // Two triangles need 2 * 3 = 6 indices, and starting at 3 they would end at 9, past the 6
    // there are. The call reports 0, yet the refused draw is still recorded.
    EXPECT_EQ(0, m_device.DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 0, 0, quad->GetNumVertices(), 3, 2));
    EXPECT_TRUE(m_device.GetEvents().back().flags & ZUN::kDrawRefused);
    EXPECT_EQ(1u, m_device.GetRefusedDrawCount());
}

// The same scene with its effect file in place: the pass its meshes draw in records the
// values of the effect's uniforms bound to engine values as they stood when it began, and
// each draw inside it those values at the draw (its own world transform), so that a backend
// can replay every draw with the values it was made with.
TEST_F(MeshDrawer, AScenesDrawnPassRecordsItsWorldViewProjectionAndTimes)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(QelTest::TempFolder()) / "EngineValues";
    fs::create_directories(root / "Media" / "Shaders");
    // The file name has to be that of the effect the scene's material names. The stream is a
    // temporary, so the file is written out and closed at the end of the statement, before
    // anything loads it.
    std::ofstream(root / "Media" / "Shaders" / "Lit.fx")
        << "effect 1\ntechnique Main\npass\nprogram Lit.glsl\nuniform Diffuse float4\n"
           "uniform WorldViewProjection float4x4\nuniform Times float2\n";
    std::ofstream(root / "Media" / "Shaders" / "Lit.glsl") << "[vertex]\nvoid main() {}\n[fragment]\nvoid main() {}\n";
    // The game mounts the disk's file system at start; the installation is this folder.
    ZUN::IFileSystem::MountDefaultFileSystem();
    const std::string savedRoot = ZUN::GetInstallRoot();
    ASSERT_TRUE(ZUN::SetInstallRoot(root.string().c_str()));
    // Puts the previous installation folder back on every way out of the test, including an early
    // return from a failed ASSERT. The root applies to the whole process, so without this later
    // tests would look for files in the temporary folder.
    struct RootBack {
        std::string root;
        ~RootBack() { ZUN::SetInstallRoot(root.empty() ? nullptr : root.c_str()); }
    } rootBack{savedRoot};

    // The scene is loaded after the installation folder is set, because building it is what looks
    // up the effect file there.
    ZUN::CWorld* world = LoadGeometryScene();
    ASSERT_NE(world, nullptr);

    const size_t meshCount = world->GetMeshManager().GetSize();
    ASSERT_EQ(meshCount, 3u);
    std::vector<ZUN::GMatrix> worlds;
    // Each mesh gets an offset of its own: (1, 0, -2), (2, 0.5, -2) and (3, 1, -2). Equal ones
    // would hide a draw that recorded another mesh's matrix. The vector is filled completely
    // before the items take addresses into it, since growth would move the elements.
    for (size_t i = 0; i < meshCount; ++i) worlds.push_back(Translation(float(i + 1), 0.5f * float(i), -2.0f));
    SectionDrawList list;
    std::vector<ZUN::CMesh*> meshes;
    for (size_t i = 0; i < meshCount; ++i) {
        ZUN::CMesh* mesh = MeshOf(world, i);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->GetMaterial()->GetEffect(), nullptr);
        SectionDrawItem* item = Item(mesh->GetMaterial());
        item->mesh = mesh;
        item->worldMatrix = &worlds[i];
        list.push_back(item);
        meshes.push_back(mesh);
    }
    // The matrix is not symmetric, so values recorded transposed or multiplied in the wrong order
    // do not match.
    ZUN::GMatrix projection = ZUN::GMatrix::IDENTITY;
    projection.m[0][0] = 2.0f;
    projection.m[1][1] = 3.0f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -0.5f;
    m_device.SetTransform(ZUN::kTransformProjection, projection);
    m_device.SetTimes(12.5f, 0.25f);
    ASSERT_EQ(1, Draw(list));

    // The recorded block is 18 floats: 16 for the matrix and 2 for the times, 72 bytes in all.
    // Exact comparison works because the inputs are small fractions that binary floats hold
    // without rounding. For the first mesh the world and view offsets add up to (2, 2, 1) before
    // the projection applies.
    const auto expectEngineValues = [&](const uint8_t* at, const ZUN::GMatrix& w, const char* where) {
        const ZUN::GMatrix wvp = w * m_cameraView * projection;
        float recorded[18];
        std::memcpy(recorded, at, sizeof recorded);
        for (int k = 0; k < 16; ++k) EXPECT_EQ(recorded[k], (&wvp.m[0][0])[k]) << where << " element " << k;
        EXPECT_EQ(recorded[16], 12.5f) << where;
        EXPECT_EQ(recorded[17], 0.25f) << where;
    };

    const auto passes = Events(RenderEventKind::kPassBegin);
    ASSERT_EQ(passes.size(), 1u); // one material, one technique: one pass for the three meshes
    const ZUN::SPassRecord& pass = passes[0]->GetPass();
    ASSERT_NE(pass.pass, nullptr);
    // These 16 bytes are the one float4 uniform of the effect, stored apart from the engine
    // values.
    ASSERT_EQ(pass.valueBytes, 16u);
    float diffuse[4];
    std::memcpy(diffuse, m_device.GetPassValues() + pass.valueOffset, sizeof diffuse);
    EXPECT_EQ(diffuse[0], 0.5f);
    EXPECT_EQ(diffuse[3], 1.0f);
    ASSERT_EQ(pass.engineBytes, 64u + 8u);
    // The pass begins when the first mesh is reached, so it carries that mesh's matrix. The later
    // meshes draw inside the same pass, and just the values kept per draw tell them apart.
    expectEngineValues(m_device.GetPassValues() + pass.engineOffset, worlds[0], "pass");

    const auto draws = Events(RenderEventKind::kDraw);
    ASSERT_EQ(draws.size(), meshCount);
    size_t withBuffers = 0;
    for (size_t i = 0; i < draws.size(); ++i) {
        if (meshes[i]->GetVertexBufferCount() == 0) continue;
        ++withBuffers;
        const ZUN::SBufferDraw& d = draws[i]->GetBufferDraw();
        ASSERT_EQ(d.engineBytes, 64u + 8u) << i;
        expectEngineValues(m_device.GetPassValues() + d.engineOffset, worlds[i], "draw");
    }
    EXPECT_EQ(withBuffers, 2u);
}

// A tree model of the world drawn instanced as the section plug-ins hand it on: its level's
// mesh (the scene's quad, with buffers) draws from the model's instance buffer bound as the
// stream after the quad's own, read once per instance from the level's first instance, its
// layout part of the draw's; a level asking for instances past the buffer is refused.
TEST_F(MeshDrawer, AnInstancedModelsMeshDrawsItsInstancesFromAPerInstanceStream)
{
    ZUN::CWorld* world = LoadGeometryScene();
    ASSERT_NE(world, nullptr);
    ZUN::CMesh* quad = MeshOf(world, 0);
    ASSERT_NE(quad, nullptr);
    ASSERT_EQ(quad->GetVertexBufferCount(), 1u);
    auto* model = new ZUN::CInstancingLODModel3d();
    m_held.emplace_back(model);
    // The quad becomes level 0 of the model, the level that the calls below address.
    model->AddLODMesh(0, quad);
    ZUN::CInstanceBuffer* instances = model->GetDrawnInstanceBuffer();
    instances->SetFormat(ZUN::InstanceData::kTranslation | ZUN::InstanceData::kUniformScale);
    // The entries are filled between Lock and Unlock, and the format is chosen before that.
    ASSERT_TRUE(instances->Lock(ZUN::CInstanceBuffer::kLockWrite));
    instances->GetEntries().resize(4);
    for (size_t i = 0; i < 4; ++i) {
        // Entry i gets the offset (10 * i, 1, -i) and the scale 0.5 + i, so the values read back
        // reveal which entry they came from.
        instances->GetEntries()[i].translation = {float(i) * 10.0f, 1.0f, -float(i)};
        instances->GetEntries()[i].uniformScale = 0.5f + float(i);
    }
    instances->Unlock();
    // This frame the level draws the instances 1 to 3.
    model->SetLevelInstances(0, 1, 3);
    ASSERT_EQ(model->SetCurrentInstanceBufferRange(0, 0), 1);
    // The item takes the model as its object, which is how the draw finds the instances; the mesh
    // by itself knows nothing of them.
    SectionDrawItem* item = Item(quad->GetMaterial(), model);
    item->mesh = quad;
    ASSERT_EQ(1, Draw({item}));

    const auto draws = Events(RenderEventKind::kDraw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->flags, uint32_t(ZUN::kDrawIndexed));
    const ZUN::SBufferDraw& d = draws[0]->GetBufferDraw();
    EXPECT_EQ(d.instances, 3u);
    EXPECT_EQ(d.instanceStream, instances);
    EXPECT_EQ(d.streams[0].serial, quad->GetVertexBuffer(0)->GetSerial());
    EXPECT_FALSE(d.streams[0].perInstance);
    const ZUN::SStreamBinding& stream = d.streams[1];
    ASSERT_EQ(stream.buffer, instances);
    EXPECT_TRUE(stream.perInstance);
    EXPECT_EQ(stream.stride, uint32_t(sizeof(ZUN::InstanceData)));
    // Starting at instance 1 moves the stream by exactly one entry. An offset of 0 would draw the
    // entries 0 to 2.
    EXPECT_EQ(stream.offset, stream.stride);
    // The layout reads the translation and the uniform scale from stream 1.
    ASSERT_NE(d.declaration, nullptr);
    // Elements of stream 0 belong to the quad's own vertices. The two left over follow the
    // buffer's format: three floats for the translation, one for the scale.
    std::vector<ZUN::SVertexElement> fromInstances;
    for (const ZUN::SVertexElement& e : d.declaration->GetElements())
        if (e.stream == 1) fromInstances.push_back(e);
    ASSERT_EQ(fromInstances.size(), 2u);
    EXPECT_EQ(fromInstances[0].type, ZUN::CVertexDeclaration::kTypeFloat3);
    EXPECT_EQ(fromInstances[1].type, ZUN::CVertexDeclaration::kTypeFloat1);
    // What a backend reads for the first instance drawn is the second entry.
    float translation[3], scale;
    // Reading goes through the recorded offsets, the way a consumer of the record would do it.
    // Entry 1 holds the translation (10, 1, -1) and the scale 0.5 + 1 = 1.5.
    std::memcpy(translation, stream.buffer->GetData() + stream.offset + fromInstances[0].offset, sizeof translation);
    std::memcpy(&scale, stream.buffer->GetData() + stream.offset + fromInstances[1].offset, sizeof scale);
    EXPECT_EQ(translation[0], 10.0f);
    EXPECT_EQ(translation[2], -1.0f);
    EXPECT_EQ(scale, 1.5f);
    EXPECT_EQ(m_device.GetRefusedDrawCount(), 0u);

    // Four instances from the second run past the four entries.
    m_device.BeginFrame();
    // The range would end at 1 + 4 = 5 with four entries there. Setting it still succeeds and Draw
    // still returns 1; the refusal shows in the event and in the device's counter.
    model->SetLevelInstances(0, 1, 4);
    ASSERT_EQ(model->SetCurrentInstanceBufferRange(0, 0), 1);
    ASSERT_EQ(1, Draw({item}));
    const auto refused = Events(RenderEventKind::kDraw);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0]->flags & ZUN::kDrawRefused);
    EXPECT_EQ(m_device.GetRefusedDrawCount(), 1u);
}

// The shared mesh drawer: how few technique and material changes a list costs, passes,
// views set for mirrored objects, objects drawing themselves, the low-resolution material's
// techniques, and the view transform left as it was.
#include "libs/renderlib/sections/DefaultRenderSection.h"
#include "libs/renderlib/sections/SectionDrawItem.h"
#include "libs/renderlib/settings/MaterialParams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "platform/render/Archive.h"
#include "platform/render/Camera.h"
#include "platform/render/IndexBuffer.h"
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
    int Render(void* context, void* device, void* camera, int flags) override
    {
        views.push_back(static_cast<ZUN::CRenderDevice*>(device)->GetTransform(ZUN::kTransformView));
        return ZUN::CObject3d::Render(context, device, camera, flags);
    }
    std::vector<ZUN::GMatrix> views;
};

ZUN::GMatrix Translation(float x, float y, float z)
{
    ZUN::GMatrix m;
    m.SetIdentity();
    m.SetTranslation({x, y, z});
    return m;
}

class MeshDrawer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_section = MemNew<DefaultRenderSection>();
        ZUN::ObjectRef::AddRef(m_section);
        m_cameraView = Translation(1.0f, 2.0f, 3.0f);
        m_device.SetTransform(ZUN::kTransformView, m_cameraView);
        m_device.BeginFrame();
    }
    void TearDown() override
    {
        m_items.clear();
        ZUN::ObjectRef::Release(m_section);
    }

    ZUN::CEffect* Effect(std::vector<std::pair<const char*, uint32_t>> techniques)
    {
        auto* effect = new ZUN::CEffect("Test");
        for (auto& t : techniques) effect->AddTechnique(t.first, t.second);
        m_held.emplace_back(effect);
        return effect;
    }
    ZUN::Material* MaterialOf(ZUN::CEffect* effect, const char* technique)
    {
        auto* material = new ZUN::Material();
        material->SetEffect(effect);
        material->SetTechniqueByName(technique);
        m_held.emplace_back(material);
        return material;
    }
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
        item->worldMatrix = &object->GetWorldMatrix();
        item->selfDrawn = mesh == nullptr;
        return item;
    }
    int Draw(const SectionDrawList& list, bool lowRes = false)
    {
        return m_section->DrawObjects(list, &m_device, &m_camera, lowRes);
    }
    std::vector<const ZUN::RenderEvent*> Events(RenderEventKind kind) const
    {
        std::vector<const ZUN::RenderEvent*> out;
        for (const ZUN::RenderEvent& e : m_device.GetEvents())
            if (e.kind == kind) out.push_back(&e);
        return out;
    }
    std::vector<uint32_t> Parameters() const
    {
        std::vector<uint32_t> out;
        for (const ZUN::RenderEvent* e : Events(RenderEventKind::kParameters)) out.push_back(e->flags);
        return out;
    }

    ZUN::CRenderDevice m_device;
    ZUN::CCamera m_camera;
    DefaultRenderSection* m_section = nullptr;
    ZUN::GMatrix m_cameraView;
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
    std::vector<std::unique_ptr<SectionDrawItem>> m_items;
};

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
    EXPECT_FALSE(material->IsBegun());
}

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
    ASSERT_EQ(1u, Events(RenderEventKind::kTechniqueBegin).size());
    EXPECT_EQ(bare, Events(RenderEventKind::kTechniqueBegin)[0]->subject);
    EXPECT_EQ(2u, Events(RenderEventKind::kDraw).size());
    EXPECT_FALSE(bare->IsBegun());
}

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

TEST_F(MeshDrawer, ChangingTechniqueEndsTheOldOneFirst)
{
    ZUN::CEffect* effect = Effect({{"A", 1}, {"B", 1}});
    ZUN::Material* a = MaterialOf(effect, "A");
    ZUN::Material* b = MaterialOf(effect, "B");
    const SectionDrawList list{Item(a), Item(b), Item(a)};
    Draw(list);
    std::vector<std::pair<RenderEventKind, const void*>> order;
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
    DynamicReflectionRecord reflection;
    reflection.matrices[0] = Translation(100.0f, 0.0f, 0.0f);
    reflection.matrices[1] = Translation(0.0f, 0.0f, 7.0f);
    reflection.current = 1;
    auto* object = new SelfDrawing();
    m_held.emplace_back(object);
    SectionDrawItem* mirrored = Item(nullptr, object);
    mirrored->reflectionMatrix = &mirror;
    SectionDrawItem* plain = Item(nullptr, object);
    SectionDrawItem* dynamic = Item(nullptr, object);
    dynamic->reflectionMatrix = &mirror; // the world's dynamic reflection wins
    dynamic->dynamicReflection = reinterpret_cast<uintptr_t>(&reflection);
    Draw({mirrored, plain, dynamic});

    ZUN::GMatrix mirroredView, dynamicView;
    D3DXMatrixMultiply(&mirroredView, &mirror, &m_cameraView);
    D3DXMatrixMultiply(&dynamicView, &reflection.matrices[1], &m_cameraView);
    ASSERT_EQ(3u, object->views.size());
    EXPECT_TRUE(mirroredView.Equals(object->views[0]));
    EXPECT_TRUE(m_cameraView.Equals(object->views[1]));
    EXPECT_TRUE(dynamicView.Equals(object->views[2]));
    EXPECT_TRUE(m_cameraView.Equals(m_device.GetTransform(ZUN::kTransformView)));
}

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
    SectionDrawItem* hidden = Item(nullptr, b);
    hidden->visible = false;
    Draw({Item(nullptr, a), Item(nullptr, b), hidden});
    EXPECT_TRUE(Events(RenderEventKind::kTechniqueBegin).empty());
    EXPECT_TRUE(Events(RenderEventKind::kDraw).empty());
    EXPECT_EQ(1u, a->GetRenderCount());
    EXPECT_EQ(1u, b->GetRenderCount());
    EXPECT_EQ(2u, Events(RenderEventKind::kSelfDraw).size());
}

TEST_F(MeshDrawer, SelfDrawnObjectsComeAfterTheMeshes)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    auto* self = new SelfDrawing();
    m_held.emplace_back(self);
    Draw({Item(nullptr, self), Item(material)});
    const auto& events = m_device.GetEvents();
    size_t draw = 0, selfDraw = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind == RenderEventKind::kDraw) draw = i;
        if (events[i].kind == RenderEventKind::kSelfDraw) selfDraw = i;
    }
    EXPECT_LT(draw, selfDraw);
}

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
    ZUN::CEffect* lowResEffect = Effect({{"Generic", 1}, {"Skinned_1Weight", 1}, {"Skinned_4Weights", 1}});
    ZUN::Material* lowRes = MaterialOf(lowResEffect, "Generic");
    m_section->SetLowResMaterial(lowRes, false);
    // Each object of an effect of its own: only the skinning kind keeps the technique.
    SectionDrawItem* a = Item(MaterialOf(Effect({{"Main", 1}}), "Main"));
    SectionDrawItem* b = Item(MaterialOf(Effect({{"Main", 1}}), "Main"));
    SectionDrawItem* c = Item(MaterialOf(Effect({{"Main", 1}}), "Main"));
    a->techniqueIndex = 0;
    b->techniqueIndex = 0;
    c->techniqueIndex = 2;
    Draw({a, b, c}, true);
    const auto begins = Events(RenderEventKind::kTechniqueBegin);
    ASSERT_EQ(2u, begins.size());
    for (const ZUN::RenderEvent* e : begins) EXPECT_EQ(lowRes, e->subject);
    EXPECT_EQ(m_section->GetLowResTechnique(2), lowRes->GetActiveTechniqueHandle());
    EXPECT_EQ(3u, Events(RenderEventKind::kDraw).size());
    // The second item hands the low-resolution material's parameters to its effect instead.
    EXPECT_EQ(1u, lowResEffect->GetCommitCount());

    // Without low-resolution drawing asked for, the objects' own materials draw.
    m_device.BeginFrame();
    Draw({a, b, c}, false);
    for (const ZUN::RenderEvent* e : Events(RenderEventKind::kTechniqueBegin)) EXPECT_NE(lowRes, e->subject);
}

TEST_F(MeshDrawer, LowResolutionMaterialTakesTheObjectsScaledColoursAndTexture)
{
    ZUN::CEffect* lowResEffect = Effect({{"Generic", 1}});
    ZUN::Material* lowRes = MaterialOf(lowResEffect, "Generic");
    const ZUN::GVector4 zero{0.0f, 0.0f, 0.0f, 0.0f};
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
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
    EXPECT_EQ(0x55u, lowRes->GetRenderFlags());
}

TEST_F(MeshDrawer, InstancedMeshesBindTheirInstanceStreamWithTheRepeatOfTheirIndexBuffer)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    SectionDrawItem* instanced = Item(material);
    SectionDrawItem* single = Item(material);
    static const int kBuffer = 0;
    instanced->mesh->SetGeometry(4, 8, 36, 12);
    instanced->mesh->SetIndexBuffer(36 * 16);
    instanced->mesh->SetInstanceBuffer(&kBuffer, 64, 100);
    Draw({instanced, single});
    const auto streams = Events(RenderEventKind::kInstanceBuffer);
    ASSERT_EQ(2u, streams.size());
    EXPECT_EQ(&kBuffer, streams[0]->subject);
    EXPECT_EQ(64u, streams[0]->flags);
    EXPECT_EQ(100u, streams[0]->value);
    EXPECT_EQ(16u, streams[0]->count);
    // The plain mesh after it unbinds the stream.
    EXPECT_EQ(nullptr, streams[1]->subject);
    EXPECT_EQ(12u, Events(RenderEventKind::kDraw)[0]->value);
}

TEST_F(MeshDrawer, SkinnedItemsBindThePaletteOrSkinInSoftwareAtTheRenderPass)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    auto* shader = new ZUN::SkinController();
    auto* software = new ZUN::SkinController();
    m_held.emplace_back(shader);
    m_held.emplace_back(software);
    ZUN::GMatrix palette[2];
    shader->SetSkinMatrixPalette(palette, 2);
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
    EXPECT_EQ(0u, GetSkinTechniqueIndex(a->mesh, software));
    a->mesh->SetFourBoneWeights(true);
    EXPECT_EQ(2u, GetSkinTechniqueIndex(a->mesh, shader));
    EXPECT_EQ(1u, GetSkinTechniqueIndex(b->mesh, shader));
}

TEST_F(MeshDrawer, MirroredSectionsCullInvertedWhileTheyDraw)
{
    ZUN::Material* material = MaterialOf(Effect({{"Main", 1}}), "Main");
    m_section->SetReflectionMode(kReflectionPrecomputed);
    Draw({Item(material)});
    bool inverted = false;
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
    std::ifstream in(std::string(QEL_SCENETOOL_TESTS) + "/Geometry.bin", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ZUN::Archive::Contents contents;
    std::string error;
    ASSERT_TRUE(ZUN::Archive::Parse(bytes.data(), bytes.size(), contents, &error)) << error;
    ZUN::CWorld* world = ZUN::Archive::BuildWorld(contents, ZUN::Archive::kFileWorldClassId);
    ASSERT_NE(world, nullptr);
    m_held.emplace_back(world);
    ZUN::ObjectRef::Release(world);
    SectionDrawList list;
    std::vector<ZUN::CMesh*> meshes;
    for (size_t i = 0; i < world->GetMeshManager().GetSize(); ++i) {
        auto* mesh = dynamic_cast<ZUN::CMesh*>(world->GetMeshManager().GetAt(i));
        ASSERT_NE(mesh, nullptr);
        SectionDrawItem* item = Item(mesh->GetMaterial());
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
        if (mesh->GetVertexBufferCount() == 0) {
            EXPECT_EQ(uint32_t(ZUN::kDrawNoBuffers), draws[i]->flags) << i;
            continue;
        }
        ++withBuffers;
        EXPECT_EQ(uint32_t(ZUN::kDrawIndexed), draws[i]->flags) << i;
        EXPECT_EQ(mesh->GetVertexBuffer(0)->GetSerial(), d.streams[0].serial) << i;
        EXPECT_EQ(mesh->GetIndexBuffer()->GetSerial(), d.indices) << i;
        EXPECT_EQ(mesh->GetVertexDeclaration(), d.declaration) << i;
        EXPECT_LE(d.startIndex + d.indexCount, mesh->GetIndexBuffer()->GetIndexCount()) << i;
        EXPECT_EQ(d.indexCount, mesh->GetIndexBuffer()->GetIndexCount()) << i;
        EXPECT_LE(d.firstVertex + d.vertexCount, mesh->GetVertexBuffer(0)->GetVertexCount()) << i;
    }
    EXPECT_EQ(withBuffers, 2u);
    EXPECT_EQ(0u, m_device.GetRefusedDrawCount());

    // Six indices from index 3 of the quad's six, as two triangles, reach past its indices.
    ZUN::CMesh* quad = meshes[0];
    ASSERT_EQ(quad->GetIndexBuffer()->GetIndexCount(), 6u);
    quad->BindBuffers(&m_device);
    EXPECT_EQ(0, m_device.DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 0, 0, quad->GetNumVertices(), 3, 2));
    EXPECT_TRUE(m_device.GetEvents().back().flags & ZUN::kDrawRefused);
    EXPECT_EQ(1u, m_device.GetRefusedDrawCount());
}

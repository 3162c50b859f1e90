// The tessellable terrain section: the shared displaced grid and its stitched half-
// resolution list, the grid sized from the first patch, the path each patch is drawn by, and
// the sub-meshes its tessellation controllers are handed.
#include "libs/renderlib/sections/TessellablePVSRenderSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Effect.h"
#include "platform/render/Engine.h"
#include "platform/render/MeshManager.h"
#include "platform/render/PVSWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TessellatedHMeshController.h"

using namespace RenderLib;

namespace {

std::vector<uint32_t> IndicesOf(ZUN::IIndexBuffer* buffer)
{
    std::vector<uint32_t> out;
    if (!buffer) return out;
    for (uint32_t i = 0; i < buffer->GetIndexCount(); ++i) out.push_back(buffer->ReadIndex(buffer->GetData(), i));
    return out;
}

// How many of the triangles hold the point (x, z) (in cells of the grid of `a` columns)
// strictly inside; a point off every edge is held once by a list that covers the grid.
int StitchedTrianglesHolding(const std::vector<uint32_t>& indices, uint32_t a, double x, double z)
{
    const uint32_t w = a + 1;
    int held = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        double side[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t p = indices[t + k], q = indices[t + (k + 1) % 3];
            const double px = p % w, pz = p / w, qx = q % w, qz = q / w;
            side[k] = (qx - px) * (z - pz) - (qz - pz) * (x - px);
        }
        if ((side[0] > 0 && side[1] > 0 && side[2] > 0) || (side[0] < 0 && side[1] < 0 && side[2] < 0)) ++held;
    }
    return held;
}

// Twice the area the triangles cover, in cells of the grid of `a` columns: each triangle's
// corners turned back into (column, row).
double TwiceCoveredArea(const std::vector<uint32_t>& indices, uint32_t a)
{
    const uint32_t w = a + 1;
    double sum = 0.0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const double x0 = indices[t] % w, y0 = indices[t] / w;
        const double x1 = indices[t + 1] % w, y1 = indices[t + 1] / w;
        const double x2 = indices[t + 2] % w, y2 = indices[t + 2] / w;
        sum += std::fabs((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0));
    }
    return sum;
}

TEST(TessellableGrid, ASixtyFourGridHasItsVerticesAndAlternatingDiagonals)
{
    ZUN::IIndexBuffer* stitched = nullptr;
    ZUN::CMesh* grid = TessellablePVSRenderSection::BuildPatchGrid({0, 0, 0}, {64.0f, 64.0f}, 64, 64, false, &stitched);
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(4225u, grid->GetNumVertices());
    EXPECT_EQ(24576u, grid->GetNumIndices());
    EXPECT_EQ(ZUN::CMesh::kTriangleList, grid->GetPrimitiveType());
    const std::vector<uint32_t> full = IndicesOf(grid->GetIndexBuffer());
    EXPECT_EQ((std::vector<uint32_t>{0, 65, 1, 1, 65, 66}), std::vector<uint32_t>(full.begin(), full.begin() + 6));
    EXPECT_EQ((std::vector<uint32_t>{1, 66, 67, 1, 67, 2}), std::vector<uint32_t>(full.begin() + 6, full.begin() + 12));
    EXPECT_DOUBLE_EQ(2.0 * 64 * 64, TwiceCoveredArea(full, 64));

    // The stitched list: 6 indices per corner, 9 per odd border cell, 6 per interior cell
    // of odd row and column; it covers the whole patch with no index past the grid.
    ASSERT_NE(nullptr, stitched);
    const std::vector<uint32_t> half = IndicesOf(stitched);
    const size_t oddBorder = 4 * 31, oddInterior = 31 * 31;
    EXPECT_EQ(6 * 4 + 9 * oddBorder + 6 * oddInterior, half.size());
    EXPECT_DOUBLE_EQ(2.0 * 64 * 64, TwiceCoveredArea(half, 64));
    for (uint32_t i : half) ASSERT_LT(i, 4225u);
    ZUN::ObjectRef::Release(stitched);
    ZUN::ObjectRef::Release(grid);
}

TEST(TessellableGrid, SmallGridsStitchEveryBorderCellToTheHalfResolutionInside)
{
    for (uint32_t cells : {2u, 4u, 6u, 8u}) {
        std::vector<uint32_t> list;
        TessellablePVSRenderSection::BuildStitchedIndices(cells, cells, list);
        EXPECT_DOUBLE_EQ(2.0 * cells * cells, TwiceCoveredArea(list, cells)) << cells;
    }
    std::vector<uint32_t> wide;
    TessellablePVSRenderSection::BuildStitchedIndices(8, 4, wide);
    EXPECT_DOUBLE_EQ(2.0 * 8 * 4, TwiceCoveredArea(wide, 8));
}

// The stitched list lays the patch's ground down once everywhere: a point of each quarter of
// every cell (off every edge the list can have, all of them along the grid's lines or its
// diagonals) lies in exactly one triangle, so no hole opens to what lies under the ground
// and no two triangles fight over a pixel. Its outline is the grid's full-resolution border:
// the edges only one triangle has are the border's unit steps, each once.
TEST(TessellableGrid, TheStitchedListCoversEveryCellOnceInsideItsFullResolutionBorder)
{
    const struct {
        uint32_t a, b;
    } grids[] = {{2, 2}, {4, 4}, {6, 6}, {8, 4}, {10, 10}, {20, 20}, {64, 64}};
    const double quarters[4][2] = {{0.5, 0.2}, {0.8, 0.5}, {0.5, 0.8}, {0.2, 0.5}};
    for (const auto& grid : grids) {
        std::vector<uint32_t> list;
        TessellablePVSRenderSection::BuildStitchedIndices(grid.a, grid.b, list);
        ASSERT_FALSE(list.empty()) << grid.a << " x " << grid.b;
        int wrong = 0;
        for (uint32_t row = 0; row < grid.b; ++row)
            for (uint32_t column = 0; column < grid.a; ++column)
                for (const auto& q : quarters) {
                    const int held = StitchedTrianglesHolding(list, grid.a, column + q[0], row + q[1]);
                    if (held != 1 && wrong++ < 4)
                        ADD_FAILURE() << grid.a << " x " << grid.b << ": the point " << column + q[0] << ", " << row + q[1]
                                      << " lies in " << held << " triangle(s)";
                }
        EXPECT_EQ(0, wrong) << grid.a << " x " << grid.b;
        // Each edge as (lower index, higher index) and how many triangles have it.
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        for (size_t t = 0; t + 2 < list.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const uint32_t p = list[t + k], q = list[t + (k + 1) % 3];
                ++edges[{std::min(p, q), std::max(p, q)}];
            }
        const uint32_t w = grid.a + 1;
        std::set<std::pair<uint32_t, uint32_t>> outline, border;
        for (const auto& [edge, count] : edges)
            if (count == 1) outline.insert(edge);
        for (uint32_t c = 0; c < grid.a; ++c) {
            border.insert({c, c + 1});
            border.insert({grid.b * w + c, grid.b * w + c + 1});
        }
        for (uint32_t r = 0; r < grid.b; ++r) {
            border.insert({r * w, (r + 1) * w});
            border.insert({r * w + grid.a, (r + 1) * w + grid.a});
        }
        EXPECT_EQ(border, outline) << grid.a << " x " << grid.b << ": the outline is the full-resolution border";
    }
}

TEST(TessellableGrid, GridsThatCannotBeBuiltOrHalvedGiveNothing)
{
    const struct {
        float size;
        uint32_t cellsX, cellsZ;
        bool grid, stitched;
    } cases[] = {
        {64.0f, 64, 64, true, true},
        {64.0f, 63, 64, true, false}, // odd: the halving would run off the grid
        {64.0f, 64, 1, true, false},
        {64.0f, 0, 64, false, false}, // no cell: every step would divide by zero
        {0.0f, 64, 64, false, false}, // no area
    };
    for (const auto& c : cases) {
        ZUN::IIndexBuffer* stitched = nullptr;
        ZUN::CMesh* grid =
            TessellablePVSRenderSection::BuildPatchGrid({0, 0, 0}, {c.size, c.size}, c.cellsX, c.cellsZ, false, &stitched);
        EXPECT_EQ(c.grid, grid != nullptr) << c.cellsX << " x " << c.cellsZ << ", " << c.size;
        EXPECT_EQ(c.stitched, stitched != nullptr) << c.cellsX << " x " << c.cellsZ << ", " << c.size;
        ZUN::ObjectRef::Release(stitched);
        ZUN::ObjectRef::Release(grid);
    }
}

TEST(TessellableGrid, TheCompactGridPacksPositionAndTextureCoordinates)
{
    ZUN::CMesh* grid = TessellablePVSRenderSection::BuildPatchGrid({0, 0, 0}, {8.0f, 4.0f}, 2, 2, true, nullptr);
    ASSERT_NE(nullptr, grid);
    ZUN::IVertexBuffer* vb = grid->GetVertexBuffer(0);
    ASSERT_NE(nullptr, vb);
    // Vertex 5: row 1, column 2 (the far x edge, middle row).
    float v[4];
    std::memcpy(v, vb->GetData() + 5 * 16, sizeof v);
    EXPECT_FLOAT_EQ(4.0f, v[0]);
    EXPECT_FLOAT_EQ(0.0f, v[1]);
    EXPECT_FLOAT_EQ(1.0f, v[2]);
    EXPECT_FLOAT_EQ(0.5f, v[3]);
    ZUN::ObjectRef::Release(grid);
}

class TessellableSection : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterWorldConstructionKinds();
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_targets = std::make_unique<PrivateRenderTargetManager>();
        RenderTargetSettings settings;
        settings.heightMapDivisor = m_divisor;
        settings.heightMapExtent = 200.0f;
        settings.heightMapFullDetailRadius = 10.0f;
        ASSERT_TRUE(m_targets->Initialize(m_engine.get(), settings));
        m_world = MemNew<Base3dWorld>();
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), m_targets.get()));
        m_effect = Hold(new ZUN::CEffect("Terrain"));
        for (const char* t : {"MainTechnique", "DisplaceTechnique", "DisplaceRTTechniqueOpt"}) m_effect->AddTechnique(t);
        m_camera = Hold(new ZUN::CCamera());
        m_source = Hold(MemNew<ZUN::CPVSWorld>());
        m_scene = MemNew<CDefaultWorldScene>();
        ZUN::ObjectRef::AddRef(m_scene);
        ASSERT_TRUE(m_scene->Initialize(&m_device, m_engine->GetThreadManager(), nullptr, m_world, ""));
    }
    void TearDown() override
    {
        if (m_section) {
            m_section->ReleaseLinks();
            ZUN::ObjectRef::Release(m_section);
        }
        m_scene->DetachFromWorld();
        ZUN::ObjectRef::Release(m_scene);
        m_world->SetSourceWorld(nullptr);
        m_held.clear();
        ZUN::ObjectRef::Release(m_world);
        m_engine.reset();
        m_targets.reset();
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    template <typename T>
    T* Hold(T* object)
    {
        m_held.emplace_back(object);
        return object;
    }
    TessellablePVSRenderSection* NewSection()
    {
        m_section = MemNew<TessellablePVSRenderSection>();
        ZUN::ObjectRef::AddRef(m_section);
        m_section->SetPlugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
        m_section->SetEnableFlags(kEnableUpdate | kEnableRender);
        m_section->Initialize(&m_device, m_engine->GetThreadManager(), m_world);
        m_section->SetScene(m_scene);
        return m_section;
    }
    // A terrain patch of `size` units at (x, 0, z), one mesh of one triangle.
    ZUN::CObject3d* Patch(float size, float x, float z, bool withController = false)
    {
        auto* o = Hold(new ZUN::CObject3d());
        auto* material = Hold(new ZUN::Material());
        material->SetEffect(m_effect);
        material->SetTechniqueByName("MainTechnique");
        auto* mesh = Hold(new ZUN::CMesh(material));
        mesh->SetGeometry(ZUN::CMesh::kTriangleList, 3, 3, 1);
        mesh->SetLocalBoundingBoxSingleInstance({{-size * 0.5f, 0.0f, -size * 0.5f}, {size * 0.5f, 1.0f, size * 0.5f}});
        o->AddMesh(mesh);
        o->SetBoundingBox({{-size * 0.5f, 0.0f, -size * 0.5f}, {size * 0.5f, 1.0f, size * 0.5f}});
        o->SetProperty(ZUN::Hash64("ZUN_Category"), ZUN::GVariant::FromText("Terrain"));
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation({x, 0.0f, z});
        o->SetLocalMatrix(m);
        if (withController) o->AddController(Hold(new ZUN::TessellatedHMeshController()));
        return o;
    }
    void Frame()
    {
        m_scene->Update(0.0f, 0.0f);
        m_section->Update(m_camera, 0.0f, 0.0f);
        m_world->WaitForTasks();
        m_scene->SyncPhase();
        m_section->SyncPhase();
        m_section->RenderPhase();
    }
    // The primitive counts of the frame's draws, in order.
    std::vector<uint32_t> DrawnPrimitives() const
    {
        std::vector<uint32_t> out;
        for (const ZUN::RenderEvent& e : m_device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kDraw) out.push_back(e.value);
        return out;
    }

    float m_divisor = 0.0f;
    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<PrivateRenderTargetManager> m_targets;
    Base3dWorld* m_world = nullptr;
    CWorldScene* m_scene = nullptr;
    ZUN::CRenderDevice m_device;
    ZUN::CCamera* m_camera = nullptr;
    ZUN::CPVSWorld* m_source = nullptr;
    ZUN::CEffect* m_effect = nullptr;
    TessellablePVSRenderSection* m_section = nullptr;
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
};

class TessellableSectionHalfTexels : public TessellableSection {
protected:
    void SetUp() override
    {
        m_divisor = 0.5f;
        TessellableSection::SetUp();
    }
};

TEST_F(TessellableSectionHalfTexels, TheFirstPatchSizesTheGridByTheHeightMapsTexel)
{
    TessellablePVSRenderSection* s = NewSection();
    s->TryAddObject(Patch(64.0f, 0.0f, 0.0f));
    EXPECT_EQ(128u, s->GetCellsX());
    EXPECT_EQ(128u, s->GetCellsZ());
    ASSERT_NE(nullptr, s->GetGridMesh());
    EXPECT_EQ(129u * 129u, s->GetGridMesh()->GetNumVertices());
    ASSERT_NE(nullptr, s->GetCompactGridMesh());
    EXPECT_NE(nullptr, s->GetStitchedIndexBuffer());
    // The displacement fades in from the height map's extent less two patches, over one.
    EXPECT_FLOAT_EQ(200.0f - 128.0f, s->GetFade().x);
    EXPECT_FLOAT_EQ(64.0f, s->GetFade().y);
}

TEST_F(TessellableSection, APatchUnderOneUnitBuildsNoGrid)
{
    TessellablePVSRenderSection* s = NewSection();
    ZUN::CObject3d* tiny = Patch(0.6f, 0.0f, 0.0f);
    s->TryAddObject(tiny);
    EXPECT_EQ(nullptr, s->GetGridMesh());
    EXPECT_EQ(nullptr, s->GetStitchedIndexBuffer());
    EXPECT_NE(nullptr, s->FindRecord(tiny)) << "the object still has its record";
}

TEST_F(TessellableSection, WithoutAHeightMapOnlyPatchesNearTheCameraAreDisplaced)
{
    TessellablePVSRenderSection* s = NewSection();
    ZUN::CObject3d* nearPatch = Patch(8.0f, 30.0f, 0.0f); // 900 < 1000
    ZUN::CObject3d* farPatch = Patch(8.0f, 32.0f, 0.0f);  // 1024
    s->TryAddObject(farPatch);
    s->TryAddObject(nearPatch);
    ASSERT_NE(nullptr, s->GetGridMesh());
    SectionDrawItem items[2];
    const ZUN::CObject3d* objects[2] = {farPatch, nearPatch};
    SectionDrawList list;
    for (int i = 0; i < 2; ++i) {
        items[i].object = const_cast<ZUN::CObject3d*>(objects[i]);
        items[i].mesh = (*objects[i]->GetMeshArray())[0].Get();
        items[i].worldMatrix = &objects[i]->GetWorldMatrix();
        list.push_back(&items[i]);
    }
    m_device.BeginFrame();
    s->DrawTessellated(list, &m_device, m_camera);
    // The displaced grid first (64 × 64 cells, two triangles each), then the far patch's own
    // triangle, with the technique of each path.
    EXPECT_EQ((std::vector<uint32_t>{64u * 64u * 2u, 1u}), DrawnPrimitives());
    EXPECT_EQ(nullptr, m_device.GetHeightMap());
    // The draw's tally: one patch on the grid with its 65 × 65 vertices, one on its own mesh.
    EXPECT_EQ(1u, s->GetLastDrawTally().displacedPatches);
    EXPECT_EQ(65u * 65u, s->GetLastDrawTally().displacedVertices);
    EXPECT_EQ(1u, s->GetLastDrawTally().ownMeshPatches);
}

// On a height map, a patch whose middle lies on the map (shrunk by half a patch and 0.1) is
// drawn as the compact grid with the map's technique, one off it from its own mesh; a patch
// whose effect has no map technique keeps its own mesh too (the compact grid holds only
// places in the patch, no ground to draw with another technique). The tally tells the map's
// patches apart.
TEST_F(TessellableSection, OnAHeightMapThePatchesOnItAreDrawnAsTheCompactGrid)
{
    TessellablePVSRenderSection* s = NewSection();
    m_device.SetHeightMap(m_targets->GetTarget(kTargetSceneDepth));
    m_device.SetHeightMapRectWorldSpace({-50.0f, -50.0f, 100.0f, 100.0f});
    ZUN::CEffect* plain = Hold(new ZUN::CEffect("TerrainWithoutMap"));
    for (const char* t : {"MainTechnique", "DisplaceTechnique"}) plain->AddTechnique(t);
    const struct {
        float x;
        bool withMapTechnique;
        bool onGrid;
    } cases[] = {{0.0f, true, true}, {45.8f, true, true}, {46.0f, true, false}, {0.0f, false, false}};
    std::vector<ZUN::CObject3d*> patches;
    for (const auto& c : cases) {
        patches.push_back(Patch(8.0f, c.x, 0.0f));
        if (!c.withMapTechnique) (*patches.back()->GetMeshArray())[0]->GetMaterial()->SetEffect(plain);
    }
    for (ZUN::CObject3d* p : patches) s->TryAddObject(p);
    ASSERT_NE(nullptr, s->GetCompactGridMesh());
    const uint32_t grid = s->GetCompactGridMesh()->GetNumPrimitives();
    for (size_t i = 0; i < patches.size(); ++i) {
        SectionDrawItem item;
        item.object = patches[i];
        item.mesh = (*patches[i]->GetMeshArray())[0].Get();
        item.worldMatrix = &patches[i]->GetWorldMatrix();
        SectionDrawList list{&item};
        m_device.BeginFrame();
        s->DrawTessellated(list, &m_device, m_camera);
        EXPECT_EQ((std::vector<uint32_t>{cases[i].onGrid ? grid : 1u}), DrawnPrimitives()) << i;
        const ZUN::Material* material = item.mesh->GetMaterial();
        const ZUN::CEffect::Technique* technique = material->GetEffect()->FindTechnique(material->GetActiveTechniqueHandle());
        ASSERT_NE(nullptr, technique) << i;
        EXPECT_EQ(cases[i].onGrid ? "DisplaceRTTechniqueOpt" : "MainTechnique", std::string(technique->name.c_str())) << i;
        const auto& tally = s->GetLastDrawTally();
        EXPECT_EQ(cases[i].onGrid ? 1u : 0u, tally.heightMapPatches) << i;
        EXPECT_EQ(cases[i].onGrid ? 1u : 0u, tally.displacedPatches) << i;
        EXPECT_EQ(cases[i].onGrid ? uint64_t(s->GetCompactGridMesh()->GetNumVertices()) : 0u, tally.displacedVertices) << i;
        EXPECT_EQ(cases[i].onGrid ? 0u : 1u, tally.ownMeshPatches) << i;
        EXPECT_EQ(0u, tally.stitchedPatches) << i;
    }
    m_device.SetHeightMap(nullptr);
}

TEST_F(TessellableSection, ACentredPatchOutsideTheFullDetailRegionDrawsTheStitchedList)
{
    TessellablePVSRenderSection* s = NewSection();
    const float e = s->GetFullDetailHalfExtent().x;
    ASSERT_GT(e, 0.0f);
    m_device.SetHeightMap(m_targets->GetTarget(kTargetSceneDepth));
    m_device.SetHeightMapRectWorldSpace({-100.0f, -100.0f, 200.0f, 200.0f});
    const struct {
        float x;
        bool stitched;
    } cases[] = {{0.0f, false}, {e, false}, {e + 0.5f, true}, {-e - 0.5f, true}};
    std::vector<ZUN::CObject3d*> patches;
    for (const auto& c : cases) patches.push_back(Patch(8.0f, c.x, 0.0f, true));
    for (ZUN::CObject3d* p : patches) s->TryAddObject(p);
    ASSERT_NE(nullptr, s->GetCompactGridMesh());
    ASSERT_NE(nullptr, s->GetStitchedIndexBuffer());
    const uint32_t full = s->GetCompactGridMesh()->GetNumPrimitives();
    const uint32_t stitched = s->GetStitchedIndexBuffer()->GetIndexCount() / 3;
    ASSERT_LT(stitched, full);
    for (size_t i = 0; i < patches.size(); ++i) {
        SectionDrawItem item;
        item.object = patches[i];
        item.mesh = (*patches[i]->GetMeshArray())[0].Get();
        item.worldMatrix = &patches[i]->GetWorldMatrix();
        item.tessellation = true;
        SectionDrawList list{&item};
        m_device.BeginFrame();
        s->DrawTessellated(list, &m_device, m_camera);
        EXPECT_EQ((std::vector<uint32_t>{cases[i].stitched ? stitched : full}), DrawnPrimitives()) << cases[i].x;
        EXPECT_EQ(cases[i].stitched ? 1u : 0u, s->GetLastDrawTally().stitchedPatches) << cases[i].x;
        EXPECT_EQ(1u, s->GetLastDrawTally().heightMapPatches) << cases[i].x;
    }
    m_device.SetHeightMap(nullptr);
}

// A patch of 16 m cut into two sub-meshes of 8 m across (x -8 to 0 and 0 to 8 round the
// patch's middle at x 20): the grid (sized by the first sub-mesh) is drawn at each sub-mesh's
// middle on that sub-mesh's share of the patch's pictures, the left half's scale a half and
// offset none, the right half's offset a half; a sub-mesh drawn from its own mesh keeps the
// patch's matrix (its vertices lie in the patch's space), and a patch without a controller
// reads its pictures whole, whatever share the draw before it left.
TEST_F(TessellableSection, SubMeshesOfAPatchAreDrawnAtTheirMiddlesOnTheirShareOfItsPictures)
{
    TessellablePVSRenderSection* s = NewSection();
    m_device.SetHeightMap(m_targets->GetTarget(kTargetSceneDepth));
    m_device.SetHeightMapRectWorldSpace({-100.0f, -100.0f, 200.0f, 200.0f});
    auto* patch = Hold(new ZUN::CObject3d());
    auto* material = Hold(new ZUN::Material());
    material->SetEffect(m_effect);
    material->SetTechniqueByName("MainTechnique");
    ZUN::CMesh* halves[2] = {Hold(new ZUN::CMesh(material)), Hold(new ZUN::CMesh(material))};
    for (int k = 0; k < 2; ++k) {
        halves[k]->SetGeometry(ZUN::CMesh::kTriangleList, 3, 3, 1);
        halves[k]->SetLocalBoundingBoxSingleInstance({{-8.0f + 8.0f * float(k), 0.0f, -8.0f}, {8.0f * float(k), 1.0f, 8.0f}});
        patch->AddMesh(halves[k]);
    }
    patch->SetBoundingBox({{-8.0f, 0.0f, -8.0f}, {8.0f, 1.0f, 8.0f}});
    patch->SetProperty(ZUN::Hash64("ZUN_Category"), ZUN::GVariant::FromText("Terrain"));
    ZUN::GMatrix at = ZUN::GMatrix::IDENTITY;
    at.SetTranslation({20.0f, 0.0f, 0.0f});
    patch->SetLocalMatrix(at);
    patch->AddController(Hold(new ZUN::TessellatedHMeshController()));
    ZUN::CObject3d* plain = Patch(8.0f, -20.0f, 0.0f);
    ASSERT_TRUE(s->TryAddObject(patch));
    s->TryAddObject(plain);
    ASSERT_NE(nullptr, s->GetCompactGridMesh());
    EXPECT_FLOAT_EQ(8.0f, s->GetPatchSize().x) << "the grid spans one sub-mesh";
    const struct {
        ZUN::CObject3d* object;
        int half; // -1: the object's own first mesh
        bool onMap;
        float worldX;
        ZUN::GVector4 share;
    } cases[] = {
        {patch, 0, true, 16.0f, {0.5f, 1.0f, 0.0f, 0.0f}},
        {patch, 1, true, 24.0f, {0.5f, 1.0f, 0.5f, 0.0f}},
        {patch, 1, false, 20.0f, {0.5f, 1.0f, 0.5f, 0.0f}},
        {plain, -1, true, -20.0f, {1.0f, 1.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.worldX) + (c.onMap ? " on the map" : " off it"));
        SectionDrawItem item;
        item.object = c.object;
        item.mesh = c.half < 0 ? (*c.object->GetMeshArray())[0].Get() : halves[c.half];
        item.worldMatrix = &c.object->GetWorldMatrix();
        item.tessellation = c.onMap;
        SectionDrawList list{&item};
        m_device.BeginFrame();
        s->DrawTessellated(list, &m_device, m_camera);
        // The sub-meshes' grids stand past the full-detail region round the map's middle (the
        // stitched list); a patch without a controller is drawn whole.
        ASSERT_NE(nullptr, s->GetStitchedIndexBuffer());
        const uint32_t stitched = s->GetStitchedIndexBuffer()->GetIndexCount() / 3;
        const uint32_t grid = s->GetCompactGridMesh()->GetNumPrimitives();
        EXPECT_EQ((std::vector<uint32_t>{!c.onMap ? 1u : c.half < 0 ? grid : stitched}), DrawnPrimitives());
        EXPECT_FLOAT_EQ(c.worldX, m_device.GetTransform(ZUN::kTransformWorld).m[3][0]);
        EXPECT_FLOAT_EQ(0.0f, m_device.GetTransform(ZUN::kTransformWorld).m[3][2]);
        const ZUN::GVector4& share = m_device.GetHeightMapTesselUVScaleOffset();
        EXPECT_FLOAT_EQ(c.share.x, share.x);
        EXPECT_FLOAT_EQ(c.share.y, share.y);
        EXPECT_FLOAT_EQ(c.share.z, share.z);
        EXPECT_FLOAT_EQ(c.share.w, share.w);
    }
    m_device.SetHeightMap(nullptr);
}

TEST_F(TessellableSection, ControllersAreHandedTheSubMeshesOfVisiblePatchesOnly)
{
    ZUN::CObject3d* seen = Patch(8.0f, 0.0f, 0.0f, true);
    ZUN::CObject3d* hidden = Patch(8.0f, 8.0f, 0.0f, true);
    ZUN::CObject3d* plain = Patch(8.0f, 16.0f, 0.0f);
    for (ZUN::CObject3d* o : {seen, hidden, plain}) m_source->GetObjectManager().Add(o);
    m_world->SetSourceWorld(m_source);
    TessellablePVSRenderSection* s = NewSection();
    ASSERT_TRUE(s->TryAddObject(seen));
    auto* seenController = static_cast<ZUN::TessellatedHMeshController*>(
        seen->GetControllerById(ZUN::TessellatedHMeshController::kControllerId));
    auto* hiddenController = static_cast<ZUN::TessellatedHMeshController*>(
        hidden->GetControllerById(ZUN::TessellatedHMeshController::kControllerId));
    ZUN::CMesh* sub[2] = {Hold(new ZUN::CMesh()), Hold(new ZUN::CMesh())};
    ZUN::CGrowableArray<ZUN::CMesh*> visible, second;
    visible.PushBack(sub[0]);
    second.PushBack(sub[1]);
    seenController->ScriptVisibleMeshes(visible, second);
    hiddenController->ScriptVisibleMeshes(visible, second);
    Frame(); // the block is built
    for (ZUN::CObject3d* o : {hidden, plain}) s->TryAddObject(o);
    m_source->SetVisibleSet({0, 1, 2});
    Frame();
    Frame();
    ASSERT_EQ(1u, hiddenController->GetGivenVisible().Count()) << "in sight, it is given its sub-meshes";
    // Out of sight: no longer searched, and handed nothing.
    m_source->SetVisibleSet({0, 2});
    Frame();
    const uint32_t searched = hiddenController->GetFindCount();
    Frame();
    ASSERT_NE(nullptr, s->FindRecord(plain));
    EXPECT_EQ(nullptr, s->FindRecord(plain)->controller);
    EXPECT_GT(seenController->GetFindCount(), 0u);
    EXPECT_EQ(searched, hiddenController->GetFindCount()) << "only visible patches are searched";
    ASSERT_EQ(1u, seenController->GetGivenVisible().Count());
    EXPECT_EQ(sub[0], seenController->GetGivenVisible()[0]);
    EXPECT_EQ(sub[1], seenController->GetGivenSecond()[0]);
    EXPECT_GT(hiddenController->GetSetCount(), 0u);
    EXPECT_EQ(0u, hiddenController->GetGivenVisible().Count()) << "a patch out of sight is given nothing";
    // Without a controller the object's own meshes are its visible ones.
    ASSERT_EQ(1u, s->FindRecord(plain)->visibleMeshes.Count());
    EXPECT_EQ((*plain->GetMeshArray())[0].Get(), s->FindRecord(plain)->visibleMeshes[0]);
}

// A stage without a visibility database: every patch of the block is searched, its
// controller's frustum test choosing. Through the plug-ins as the world draws them, three
// patches along the camera's view on the height map take the levels their distance from the
// map's middle gives: full resolution within the full-detail region, the stitched list past
// it, their own meshes off the map; a patch drawn from its own mesh keeps its own index list.
TEST_F(TessellableSectionHalfTexels, ThePatchesLevelsFollowTheirDistanceFromTheMapsMiddle)
{
    for (const uint32_t plugIn : {kPlugInSort, kPlugInPresort}) {
        SCOPED_TRACE(plugIn == kPlugInSort ? "sort plug-in" : "presort plug-in");
        ZUN::CWorld* plain = Hold(MemNew<ZUN::CWorld>());
        const float along[] = {0.0f, 40.0f, 300.0f};
        std::vector<ZUN::CObject3d*> patches;
        for (float z : along) {
            patches.push_back(Patch(8.0f, 0.0f, z, true));
            plain->GetObjectManager().Add(patches.back());
        }
        m_world->SetSourceWorld(plain);
        TessellablePVSRenderSection* s = NewSection();
        s->SetPlugIn(CreatePlugInWithSorter(plugIn, kSorterNone));
        for (ZUN::CObject3d* p : patches) ASSERT_TRUE(s->TryAddObject(p));
        ASSERT_NE(nullptr, s->GetCompactGridMesh());
        ASSERT_NE(nullptr, s->GetStitchedIndexBuffer());
        ASSERT_EQ(10.0f, s->GetFullDetailHalfExtent().x);
        m_device.SetHeightMap(m_targets->GetTarget(kTargetSceneDepth));
        const ZUN::GVector4 map = s->GetHeightMapRect(m_camera);
        ASSERT_GT(map.z, 300.0f) << "the map reaches past the second patch only";
        ASSERT_LT(map.z, 600.0f);
        m_device.SetHeightMapRectWorldSpace(map);
        Frame();
        Frame();
        const uint32_t seen[] = {1, 1, 1};
        m_device.BeginFrame();
        s->Render(&m_device, m_camera, seen, 0, 0.0f, 0.0f);
        const uint32_t full = s->GetCompactGridMesh()->GetNumPrimitives();
        const uint32_t stitched = s->GetStitchedIndexBuffer()->GetIndexCount() / 3;
        ASSERT_LT(stitched, full);
        EXPECT_EQ((std::vector<uint32_t>{full, stitched, 1u}), DrawnPrimitives());
        const auto& tally = s->GetLastDrawTally();
        EXPECT_EQ(2u, tally.heightMapPatches);
        EXPECT_EQ(1u, tally.stitchedPatches);
        EXPECT_EQ(1u, tally.ownMeshPatches);
        m_device.SetHeightMap(nullptr);
        m_section->ReleaseLinks();
        ZUN::ObjectRef::Release(m_section);
        m_section = nullptr;
        m_world->SetSourceWorld(nullptr);
    }
}

} // namespace

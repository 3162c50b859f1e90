// The windscreen as the wipers and mirrors see it: points on the glass turned into texture
// coordinates, the wiper frames read from the cockpit's wiper objects, and the rear-view
// texture put on the mirror glasses.
#include <cstring>

#include <gtest/gtest.h>

#include "CockpitTestParts.h"
#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/gclib/HiddenBehaviour.h"
#include "platform/render/IndexBufferManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/VertexBufferManager.h"

namespace {

using ZUN::GVector3;

struct Vertex {
    float x, y, z, u, v;
};

template <typename T>
ZUN::TRef<T> Adopt(T* created)
{
    ZUN::TRef<T> held(created);
    ZUN::ObjectRef::Release(created);
    return held;
}

// A mesh of the vertices (positions, then texture coordinates of set 2) and the indices;
// `uvSet` and `withIndices` build the faulty ones.
ZUN::TRef<ZUN::CMesh> MakeMesh(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices,
                               uint8_t uvSet = 2, bool withIndices = true)
{
    const ZUN::SVertexElement layout[] = {{0, ZUN::CVertexDeclaration::kTypeFloat3, 0, 0},
                                          {12, ZUN::CVertexDeclaration::kTypeFloat2, 6, uvSet},
                                          {0, ZUN::CVertexDeclaration::kTypeEnd, 255, 0}};
    ZUN::TRef<ZUN::CMesh> mesh(new ZUN::CMesh());
    auto buffer = Adopt(ZUN::CVertexBufferManager::Create(0x45966538, static_cast<uint32_t>(vertices.size()), layout, 0));
    std::memcpy(buffer->Lock(ZUN::IVertexBuffer::kLockDiscard), vertices.data(), vertices.size() * sizeof(Vertex));
    buffer->Unlock();
    mesh->AddVertexBuffer(buffer.Get());
    if (withIndices) {
        auto index = Adopt(ZUN::CIndexBufferManager::Create(0x4CFFFFCE, static_cast<uint32_t>(indices.size()), 0));
        std::memcpy(index->Lock(ZUN::IIndexBuffer::kLockDiscard), indices.data(), indices.size() * 2);
        index->Unlock();
        mesh->AddIndexBuffer(index.Get());
    }
    return mesh;
}

// A 2 x 1 pane in the XY plane, its texture stretched over it.
ZUN::TRef<ZUN::CMesh> MakePane()
{
    return MakeMesh({{0, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {2, 1, 0, 1, 1}}, {0, 1, 2, 2, 1, 3});
}

} // namespace

TEST(Windscreen, PointsTakeTheTextureCoordinatesOfTheNearestPointOfThePane)
{
    ZUN::TRef<ZUN::CMesh> pane = MakePane();
    const struct {
        GVector3 point;
        float u, v, squaredDistance;
    } cases[] = {
        {{2, 1, 0}, 1.0f, 1.0f, 0.0f},        // on a vertex: that vertex's coordinates
        {{1, 0.5f, 0.3f}, 0.5f, 0.5f, 0.09f}, // above the middle
        {{0.5f, 0.25f, -1}, 0.25f, 0.25f, 1.0f},
        {{5, 0.5f, 0}, 1.0f, 0.5f, 9.0f},     // beyond the right edge: on the edge
        {{-1, -1, 0}, 0.0f, 0.0f, 2.0f},      // beyond a corner: the corner
    };
    for (const auto& c : cases) {
        float distance = -1.0f;
        ZUN::GVector2 uv;
        ASSERT_TRUE(GameCockpitGraphicComponent::FindNearestTriangleUV(c.point, pane.Get(), &distance, &uv));
        EXPECT_NEAR(uv.x, c.u, 1e-5f) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_NEAR(uv.y, c.v, 1e-5f) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_NEAR(distance, c.squaredDistance, 1e-5f);
    }
    EXPECT_FALSE(pane->GetIndexBuffer()->IsLocked()) << "every lock is given back";
    EXPECT_FALSE(pane->GetVertexBuffer(0)->IsLocked());
}

TEST(Windscreen, TrianglesAreReadAsAListOfThreeIndicesEach)
{
    // Two separate triangles; read as a strip the second one would never be looked at.
    ZUN::TRef<ZUN::CMesh> mesh = MakeMesh({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0},
                                           {10, 0, 0, 0.25f, 0.75f}, {11, 0, 0, 0.3f, 0.3f}, {10, 1, 0, 0.6f, 0.9f}},
                                          {0, 1, 2, 3, 4, 5});
    const ZUN::GVector2 uv = GameCockpitGraphicComponent::ProjectToWindscreen(GVector3{10.2f, 0.2f, 0.0f}, nullptr);
    EXPECT_EQ(uv.x, 0.5f) << "no meshes: the middle of the texture";
    std::vector<ZUN::TRef<ZUN::CMesh>> meshes{mesh};
    // Above the second triangle's last corner.
    const ZUN::GVector2 hit = GameCockpitGraphicComponent::ProjectToWindscreen(GVector3{10.0f, 1.0f, 0.5f}, &meshes);
    EXPECT_FLOAT_EQ(hit.x, 0.6f);
    EXPECT_FLOAT_EQ(hit.y, 0.9f);
}

TEST(Windscreen, TheNearestOfSeveralMeshesGivesTheCoordinates)
{
    ZUN::TRef<ZUN::CMesh> near = MakePane();
    ZUN::TRef<ZUN::CMesh> far = MakeMesh({{0, 0, 5, 0.9f, 0.9f}, {2, 0, 5, 0.9f, 0.9f}, {0, 1, 5, 0.9f, 0.9f}}, {0, 1, 2});
    for (bool nearFirst : {true, false}) {
        std::vector<ZUN::TRef<ZUN::CMesh>> meshes;
        meshes.push_back(nearFirst ? near : far);
        meshes.push_back(nearFirst ? far : near);
        const ZUN::GVector2 uv = GameCockpitGraphicComponent::ProjectToWindscreen(GVector3{1.0f, 0.5f, 1.0f}, &meshes);
        EXPECT_FLOAT_EQ(uv.x, 0.5f) << nearFirst;
        EXPECT_FLOAT_EQ(uv.y, 0.5f) << nearFirst;
    }
}

TEST(Windscreen, MeshesWithoutWhatTheSearchReadsGiveNoResult)
{
    const std::vector<Vertex> triangle{{0, 0, 0, 0.1f, 0.1f}, {1, 0, 0, 0.1f, 0.1f}, {0, 1, 0, 0.1f, 0.1f}};
    ZUN::TRef<ZUN::CMesh> noIndices = MakeMesh(triangle, {}, 2, false);
    ZUN::TRef<ZUN::CMesh> otherSet = MakeMesh(triangle, {0, 1, 2}, 0);
    ZUN::TRef<ZUN::CMesh> pastTheEnd = MakeMesh(triangle, {0, 1, 7});
    ZUN::TRef<ZUN::CMesh> empty(new ZUN::CMesh());
    ZUN::TRef<ZUN::CMesh> locked = MakeMesh(triangle, {0, 1, 2});
    locked->GetIndexBuffer()->Lock(0);
    for (ZUN::CMesh* mesh : {noIndices.Get(), otherSet.Get(), empty.Get(), locked.Get()}) {
        float distance = -1.0f;
        ZUN::GVector2 uv;
        EXPECT_FALSE(GameCockpitGraphicComponent::FindNearestTriangleUV(GVector3{0, 0, 0}, mesh, &distance, &uv));
        EXPECT_EQ(distance, -1.0f);
    }
    locked->GetIndexBuffer()->Unlock();
    EXPECT_FALSE(GameCockpitGraphicComponent::FindNearestTriangleUV(GVector3{0, 0, 0}, nullptr, nullptr, nullptr));

    std::vector<ZUN::TRef<ZUN::CMesh>> meshes{noIndices, otherSet, pastTheEnd, empty};
    const ZUN::GVector2 uv = GameCockpitGraphicComponent::ProjectToWindscreen(GVector3{0, 0, 0}, &meshes);
    EXPECT_EQ(uv.x, 0.5f) << "a triangle naming a vertex past the buffer is skipped";
    EXPECT_EQ(uv.y, 0.5f);
}

namespace {

// A cockpit with a windscreen pane turned a quarter about Y and moved to (10, 2, 0), and the
// six wiper objects at the world positions of chosen points of the pane.
struct WiperCockpit {
    WiperCockpit()
    {
        glass = ZUN::TRef<ZUN::CObject3d>(new ZUN::CObject3d());
        glass->AddMesh(MakePane().Get());
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        // Rows are the local axes in the world: x to -z, y to y, z to x.
        m.m[0][0] = 0; m.m[0][2] = -1;
        m.m[2][0] = 1; m.m[2][2] = 0;
        m.m[3][0] = 10; m.m[3][1] = 2;
        glass->SetLocalMatrix(m);
        cockpit.AddObject3d(glass.Get(), "Glass");
        cockpit.AddItem("Windscreen", {{"Glass", ""}}, "Glass_F", GCLib::GraphicItem::kClassId);
        // Pane point (x, y, z) stands at world (z + 10, y + 2, -x).
        Place("WIPER_L", 10, 2, -1);      // pane (1, 0): texture (0.5, 0)
        Place("WIPER_L_START", 10, 2.5f, 0); // pane (0, 0.5): texture (0, 0.5)
        Place("WIPER_L_END", 10, 2.5f, -2);  // pane (2, 0.5): texture (1, 0.5)
        Place("WIPER_R", 10, 2.5f, -1);      // pane (1, 0.5): texture (0.5, 0.5)
        Place("WIPER_R_START", 10, 3, -1);   // pane (1, 1): texture (0.5, 1)
        Place("WIPER_R_END", 10, 3, -2);     // pane (2, 1): texture (1, 1)
    }
    void Place(const char* name, float x, float y, float z)
    {
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.m[3][0] = x;
        m.m[3][1] = y;
        m.m[3][2] = z;
        cockpit.Add(name)->SetLocalMatrix(m);
    }
    ZUN::TRef<ZUN::CObject3d> glass;
    CockpitTest::Part cockpit, hands;
};

} // namespace

TEST(Windscreen, PrepareReadsTheWiperFramesFromTheWindscreen)
{
    WiperCockpit w;
    w.cockpit.AddBehaviour(GCLib::HiddenBehaviour::kClassFollowInput, "WiperBehaviour");
    GameCockpitGraphicComponent unit(&w.cockpit, &w.hands);
    unit.SetWindscreenTag(ZUN::CObjectId("Glass_F"));
    unit.SetWiperBehaviourName(ZUN::CObjectId("WiperBehaviour"));
    ASSERT_EQ(unit.FindWindscreenObject(), w.glass.Get());
    ASSERT_TRUE(unit.Prepare());

    const struct {
        int index;
        float pivot[2], toStart[2], toEnd[2];
    } expected[] = {
        // toEnd.u widened by a fifth of (toEnd.u - toStart.u): 0.5 + 0.2 x 1 = 0.7, doubled.
        {0, {0.0f, -1.0f}, {-1.0f, 1.0f}, {1.4f, 1.0f}},
        // 0.5 + 0.2 x (0.5 - 0) = 0.6, doubled.
        {1, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.2f, 1.0f}},
    };
    for (const auto& e : expected) {
        const WindscreenWiperSweep& s = unit.GetWiperSweep(e.index);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(s.pivot[k], e.pivot[k], 1e-5f) << "wiper " << e.index << " component " << k;
            EXPECT_NEAR(s.toStart[k], e.toStart[k], 1e-5f) << "wiper " << e.index << " component " << k;
            EXPECT_NEAR(s.toEnd[k], e.toEnd[k], 1e-5f) << "wiper " << e.index << " component " << k;
        }
    }
}

TEST(Windscreen, NoWiperFramesWithoutTheWiperBehaviourOrTheWindscreen)
{
    for (bool withBehaviour : {false, true}) {
        WiperCockpit w;
        if (withBehaviour) w.cockpit.AddBehaviour(GCLib::HiddenBehaviour::kClassFollowInput, "WiperBehaviour");
        GameCockpitGraphicComponent unit(&w.cockpit, &w.hands);
        unit.SetWiperBehaviourName(ZUN::CObjectId("WiperBehaviour"));
        // With the behaviour, the windscreen tag names no item.
        unit.SetWindscreenTag(ZUN::CObjectId(withBehaviour ? "Glass_R" : "Glass_F"));
        ASSERT_TRUE(unit.Prepare());
        EXPECT_EQ(unit.GetWiperSweep(0).pivot[1], 0.0f) << withBehaviour;
        EXPECT_EQ(unit.GetWiperSweep(1).toEnd[0], 0.0f) << withBehaviour;
    }
}

TEST(Windscreen, MirrorTextureGoesOnEveryMaterialOfTheMirrorGlasses)
{
    const auto slot = ZUN::Graphics::ParamSemantic::FromId(GameCockpitGraphicComponent::kMirrorTextureSlot);
    const auto makeGlass = [&](ZUN::TRef<ZUN::Material>* materials, int count) {
        ZUN::TRef<ZUN::CObject3d> glass(new ZUN::CObject3d());
        for (int i = 0; i < count; ++i) {
            materials[i] = ZUN::TRef<ZUN::Material>(new ZUN::Material());
            materials[i]->AddResourceSlot(slot);
            glass->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(materials[i].Get())).Get());
        }
        return glass;
    };
    ZUN::TRef<ZUN::Material> left[2], dash[1];
    ZUN::TRef<ZUN::CObject3d> leftGlass = makeGlass(left, 2);
    ZUN::TRef<ZUN::CObject3d> dashboard = makeGlass(dash, 1);
    CockpitTest::Part cockpit, hands;
    cockpit.AddObject3d(leftGlass.Get(), "L_GLASS_MIRROR"); // no right glass
    cockpit.AddObject3d(dashboard.Get(), "DASHBOARD");
    GameCockpitGraphicComponent unit(&cockpit, &hands);

    ZUN::TRef<ZUN::CTexture2D> rear(new ZUN::CTexture2D());
    unit.SetMirrorTexture(rear.Get());
    EXPECT_EQ(left[0]->GetResource(slot), rear.Get());
    EXPECT_EQ(left[1]->GetResource(slot), rear.Get());
    EXPECT_EQ(dash[0]->GetResource(slot), nullptr) << "only the mirror glasses";

    GameCockpitGraphicComponent noCockpit(nullptr, &hands);
    noCockpit.SetMirrorTexture(rear.Get()); // nothing to do, nothing breaks
}

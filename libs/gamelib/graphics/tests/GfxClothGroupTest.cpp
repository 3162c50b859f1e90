// The cloth drawn in the race's world: one object per cloth kind with a strip per cloth,
// rewritten only when a cloth of the kind moved, came, was rebuilt or went, torn cloths
// drawn in two parts, and the render side's upload through the group's sync once the world
// runs. The graphics manager builds the groups from the race's physics at the transfer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/components/PhysicsSimulation.h"
#include "game/race/animators/ClothListener.h"
#include "game/race/animators/ClothManager.h"
#include "game/race/animators/tests/ClothTestSupport.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/GfxClothGroup.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/tests/EngineWorldTestSupport.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/zunutils/OverlayObj.h"
#include "libs/zunutils/OverlayVertexCursor.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/WorldManager.h"

namespace {

using PhysicsAnimators::ClothDictionary;
using PhysicsAnimators::ClothInstance;
using PhysicsAnimators::ClothManager;
using PhysicsAnimators::ClothProperties;

// A tape of 3 columns and 4 rows, at most `strips` drawn.
ClothProperties Tape(int32_t strips)
{
    ClothProperties p;
    p.HorizontalSteps = 2;
    p.VerticalSteps = 3;
    p.MaxStrips = strips;
    p.TopAttachPoint = {0.0f, 1.0f, 0.0f};
    p.LinkReductionFactor = 0.0f;
    p.Object3dName = ZUN::CObjectId("ClothTape");
    p.Flag = "tape";
    return p;
}

class ClothGroup : public ::testing::Test, protected GameWorldTest::EngineWorld<> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWorld());
        // The scene's reference object of the tapes.
        reference = new ZUN::CObject3d();
        ZUN::ObjectRef::AddRef(reference);
        reference->SetId(ZUN::CObjectId("ClothTape").Get64());
        material = new ZUN::Material();
        ZUN::ObjectRef::AddRef(material);
        ZUN::TRef<ZUN::CMesh> mesh(new ZUN::CMesh(material));
        reference->AddMesh(mesh.Get());
        world->GetObjectManager().Add(reference);
    }
    void TearDown() override
    {
        CloseWorld();
        ZUN::ObjectRef::Release(reference);
        ZUN::ObjectRef::Release(material);
        PhysicsAnimators::SetClothDictionary(nullptr);
    }
    GfxClothGroup::Params Params() const
    {
        GfxClothGroup::Params params;
        params.ReferenceObject = ZUN::CObjectId("ClothTape");
        params.UVOffset = {0.5f, 0.25f};
        params.ClothType = ClothDictionary::kTape;
        return params;
    }
    static ZUN::GVector3 At(const GfxClothGroup& group, int buffer, size_t vertex)
    {
        const float* f = &group.GetVertices(buffer)[vertex * GfxClothGroup::kVertexFloats + 2];
        return {f[0], f[1], f[2]};
    }

    ZUN::CObject3d* reference = nullptr;
    ZUN::Material* material = nullptr;
};

TEST_F(ClothGroup, AStripPerClothWithTwoSpareVerticesARowAndTheScenesMaterial)
{
    ClothTest::SetKinds(Tape(2));
    ClothManager cloth;
    GfxClothGroup group;
    ASSERT_TRUE(group.Build(world, 3, 4, 2, &cloth, Params()));
    EXPECT_EQ(group.GetStripWidth(), 5);
    EXPECT_EQ(group.GetStripHeight(), 4);
    ZUN::COverlayObj* object = group.GetObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetMaterial(), material);
    const ZUN::GVariant* shadow = object->GetProperty(ZUN::Hash64("DoNotCastDynamicShadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->GetBool());
    // Two triangles a cell: 4 x 3 cells x 6 indices a strip, strip 1 after strip 0's 20
    // vertices.
    ZUN::IIndexBuffer* indices = object->GetMesh(0)->GetIndexBuffer();
    ASSERT_NE(indices, nullptr);
    ASSERT_EQ(indices->GetIndexCount(), 2u * 4u * 3u * 6u);
    const auto* index = static_cast<const uint16_t*>(indices->Lock(0));
    ASSERT_NE(index, nullptr);
    EXPECT_EQ((std::vector<uint16_t>(index, index + 6)), (std::vector<uint16_t>{0, 1, 5, 1, 6, 5}));
    EXPECT_EQ(index[72], 20);
    indices->Unlock();
    // Both buffers uploaded whole: texture coordinates across the grid plus the offset, every
    // vertex out of sight while nothing hangs.
    for (int b = 0; b < 2; ++b) {
        ZUN::OverlayVertexCursor c;
        ASSERT_TRUE(c.Open(object->GetVertexBuffer(b), 0));
        const float* uv = c.At(7, c.uv); // row 1, column 2
        EXPECT_FLOAT_EQ(uv[0], 2.0f / 4.0f + 0.5f);
        EXPECT_FLOAT_EQ(uv[1], 1.0f / 3.0f + 0.25f);
        EXPECT_FLOAT_EQ(c.At(39, c.position)[1], GfxClothGroup::kHidden);
        EXPECT_FLOAT_EQ(c.At(39, c.normal)[1], 1.0f);
        c.Close();
    }
    // A grid without cells, or past what 16-bit indices reach, is refused.
    GfxClothGroup flat, huge;
    EXPECT_FALSE(flat.Build(world, 3, 1, 2, &cloth, Params()));
    EXPECT_FALSE(huge.Build(world, 66, 65, 64, &cloth, Params()));
    EXPECT_EQ(huge.GetObject(), nullptr);
}

TEST_F(ClothGroup, OnlyAFrameInWhichAClothCameMovedOrWentIsRewritten)
{
    ClothTest::SetKinds(Tape(2));
    ClothManager cloth;
    ClothTest::PolePairs poles(3);
    GfxClothGroup group;
    ASSERT_TRUE(group.Build(world, 3, 4, 2, &cloth, Params()));
    const int b = group.GetBuffer();

    group.Update();
    EXPECT_FALSE(group.IsChanged(b)) << "nothing hangs";
    // A new cloth is drawn and rewritten though it rests.
    cloth.CreateCloth(ClothDictionary::kTape, &poles.slots[0], &poles.slots[1]);
    ClothInstance& first = cloth.GetInstance(0);
    ASSERT_TRUE(first.active);
    group.Update();
    EXPECT_TRUE(group.IsChanged(b));
    EXPECT_EQ(group.GetDrawn(), std::vector<size_t>{0});
    // Row 1: its three points, then the last one twice.
    for (int32_t k = 0; k < 3; ++k) EXPECT_TRUE(At(group, b, 5 + size_t(k)).Equals(first.Position(1, k))) << k;
    EXPECT_TRUE(At(group, b, 8).Equals(first.Position(1, 2)));
    EXPECT_TRUE(At(group, b, 9).Equals(first.Position(1, 2)));
    const std::vector<float> written = group.GetVertices(b);

    // At rest: nothing noted, nothing written.
    group.Update();
    EXPECT_FALSE(group.IsChanged(b));
    EXPECT_EQ(group.GetVertices(b), written);
    // Disturbed: rewritten every frame.
    first.simulating = true;
    group.Update();
    EXPECT_TRUE(group.IsChanged(b));

    // Torn at column 0: column 0, the top row's vertices 0 and 1, then columns 1 and 2.
    ASSERT_TRUE(first.Tear(0));
    group.Update();
    EXPECT_TRUE(At(group, b, 10).Equals(first.Position(2, 0)));
    EXPECT_TRUE(At(group, b, 11).Equals(first.Position(0, 0)));
    EXPECT_TRUE(At(group, b, 12).Equals(first.Position(0, 1)));
    EXPECT_TRUE(At(group, b, 13).Equals(first.Position(2, 1)));
    EXPECT_TRUE(At(group, b, 14).Equals(first.Position(2, 2)));

    // Three cloths for two strips: the third is not drawn.
    first.simulating = false;
    cloth.CreateCloth(ClothDictionary::kTape, &poles.slots[2], &poles.slots[3]);
    cloth.CreateCloth(ClothDictionary::kTape, &poles.slots[4], &poles.slots[5]);
    group.Update();
    EXPECT_EQ(group.GetDrawn(), (std::vector<size_t>{0, 1}));
    // A cloth that goes is no longer drawn, and its going is a change: its strip is hidden.
    cloth.GetListener().OnObjectReleased(poles.slots[0]);
    group.Update();
    EXPECT_TRUE(group.IsChanged(b));
    EXPECT_EQ(group.GetDrawn(), (std::vector<size_t>{1, 2}));
    group.Update();
    EXPECT_FALSE(group.IsChanged(b));
}

TEST_F(ClothGroup, TheGraphicsBuildAGroupPerKindAndTheWorldUploadsChangesOnItsRenderSide)
{
    ClothTest::SetKinds(Tape(4));
    PhysicsSimulation physics(2);
    CXR_GraphicsManager graphics;
    graphics.BuildClothGroups(&physics);
    EXPECT_EQ(graphics.GetClothGroupCount(), 0u) << "no world";
    graphics.SetWorld(world);
    graphics.BuildClothGroups(&physics);
    EXPECT_EQ(graphics.GetClothGroupCount(), 0u) << "no cloth";

    physics.SetClothAnimator(std::make_unique<ClothManager>());
    auto& cloth = static_cast<ClothManager&>(*physics.GetClothAnimator());
    ClothTest::PolePairs poles(1);
    graphics.BuildClothGroups(&physics);
    ASSERT_EQ(graphics.GetClothGroupCount(), 3u);
    GfxClothGroup& tapes = *graphics.GetClothGroup(0);
    EXPECT_EQ(tapes.GetParams().ClothType, 0);
    EXPECT_EQ(graphics.GetClothGroup(2)->GetParams().ClothType, 2);
    EXPECT_EQ(tapes.GetMaxStrips(), 4);
    EXPECT_GE(world->GetObjectManager().Find(tapes.GetObject()), 0);

    world->ActivateForRace();
    cloth.CreateCloth(ClothDictionary::kTape, &poles.slots[0], &poles.slots[1]);
    graphics.Update(1.0f / 30, 1.0f / 30);
    const int b = tapes.GetBuffer();
    ASSERT_TRUE(tapes.IsChanged(b));
    Frame(); // the render side uploads
    ZUN::OverlayVertexCursor c;
    ASSERT_TRUE(c.Open(tapes.GetObject()->GetVertexBuffer(b), 0));
    const float* p = c.At(5, c.position);
    EXPECT_FLOAT_EQ(p[1], cloth.GetInstance(0).Position(1, 0).y);
    c.Close();
    EXPECT_EQ(tapes.GetObject()->GetCurrentMeshSet(), b);

    // Leaving the world takes the groups and their syncs back.
    graphics.SetWorld(nullptr);
    EXPECT_EQ(graphics.GetClothGroupCount(), 0u);
    Frame();
}

} // namespace

// The skinning side of the engine stand-in: controllers found on their objects by id, a
// skeleton compiling its joints into a palette, and the manager skinning and synchronising
// only its software-skinned controllers.
#include "platform/render/Object3d.h"
#include "platform/render/Skeleton.h"
#include "platform/render/SkinController.h"
#include "platform/render/SkinControllerManager.h"

#include <gtest/gtest.h>

using namespace ZUN;

// The object owns its controller: skin has no TRef of its own, so the live count can only return
// to its start if the object releases it when destroyed.
TEST(SkinController, FoundOnItsObjectByIdAndHeldByIt)
{
    // Read before the block, because the count is compared after it, once both TRefs are gone.
    const int64_t live = CRenderObject::GetLiveCount();
    {
        TRef<CObject3d> object(new CObject3d());
        auto* skin = new SkinController();
        EXPECT_EQ(nullptr, object->GetControllerById(SkinController::kControllerId));
        EXPECT_TRUE(object->AddController(skin));
        // The object refuses a second controller while it has one with this id. A refused
        // controller is not taken over, so the TRef is what frees it; a bare pointer here would
        // leave the live count one too high.
        TRef<SkinController> second(new SkinController());
        EXPECT_FALSE(object->AddController(second.Get()));
        EXPECT_EQ(skin, object->GetControllerById(SkinController::kControllerId));
        EXPECT_EQ(nullptr, object->GetControllerById(0x5B97553Eu));
        EXPECT_FALSE(object->AddController(nullptr));
    }
    EXPECT_EQ(live, CRenderObject::GetLiveCount());
}

TEST(Skeleton, CompilesAsManyJointsAsThePaletteHolds)
{
    // Three joints against a palette of four: entries 0 to 2 are written from the skeleton, and
    // entry 3 shows that compiling stops at the last joint.
    TRef<CSkeleton> skeleton(new CSkeleton(3));
    GMatrix moved = GMatrix::IDENTITY;
    moved.m[3][0] = 5.0f;
    skeleton->SetJointMatrix(2, moved);
    skeleton->SetJointMatrix(7, moved); // no such joint
    CGrowableArray<GMatrix> palette;
    palette.Resize(4);
    CSkeleton::CompileSkinMatrixPalette(skeleton.Get(), palette, 0);
    // Joint 0 was never set, so it compiles to the identity.
    EXPECT_TRUE(palette[0].Equals(GMatrix::IDENTITY));
    EXPECT_TRUE(palette[2].Equals(moved));
    EXPECT_TRUE(palette[3].Equals(GMatrix()));
    // A null skeleton compiles nothing and is not counted, so the count stays at the one real
    // call.
    CSkeleton::CompileSkinMatrixPalette(nullptr, palette, 0);
    EXPECT_EQ(1u, skeleton->GetCompileCount());
}

// One skinning call and two synchronising calls give the counters different values, 1 and 2, so a
// mix-up between them would show. The manager counts its own calls, each controller the times it
// was worked on.
TEST(SkinControllerManager, SkinsAndSynchronisesOnlySoftwareSkinnedControllers)
{
    TRef<SkinController> software(new SkinController());
    software->EnableSoftwareSkinning(true, false);
    TRef<SkinController> shader(new SkinController());
    SkinControllerManager manager;
    EXPECT_TRUE(manager.Add(software.Get()));
    // The same controller is refused a second time; held twice, it would be skinned twice in one
    // run and its count would be 2.
    EXPECT_FALSE(manager.Add(software.Get()));
    EXPECT_TRUE(manager.Add(shader.Get()));
    manager.DoSoftwareSkinning();
    manager.SynchronizeSoftwareSkinnedMeshes();
    manager.SynchronizeSoftwareSkinnedMeshes();
    EXPECT_EQ(1u, manager.GetSoftwareSkinningRuns());
    EXPECT_EQ(2u, manager.GetSynchronizeRuns());
    EXPECT_EQ(1u, software->GetSoftwareSkinningCount());
    EXPECT_EQ(2u, software->GetSynchronizeCount());
    EXPECT_EQ(0u, shader->GetSoftwareSkinningCount());
    EXPECT_EQ(0u, shader->GetSynchronizeCount());
    manager.RemoveAll();
    // Only the test's own TRef is left, so the manager has given back every reference it took.
    EXPECT_EQ(1, software->GetRefCount());
}

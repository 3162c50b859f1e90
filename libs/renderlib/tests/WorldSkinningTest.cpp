// A world's skinning: controllers queued as objects enter and leave, the queues applied at the
// synchronisation (with rendering on or off), the update side's skinning task queued once a
// frame while the world animates, the palettes compiled in the render phase, and the
// instancing LOD models of the collidable objects prepared before the scenes draw.
#include "libs/renderlib/world/WorldSkinning.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/WorldManager.h"

using namespace RenderLib;
using ZUN::CSkeleton;
using ZUN::SkinController;
using ZUN::TRef;

namespace {

// Which way of skinning a controller is set up for, and so which queue it should land in. Neither
// leaves both switches off.
enum class Kind { Palette, Software, Neither };

// The TRef takes the new skeleton's reference, so the test keeps it alive for as long as it holds
// the TRef.
TRef<CSkeleton> Skeleton(uint32_t joints) { return TRef<CSkeleton>(new CSkeleton(joints)); }

// The controller comes back with a reference count of 1, the caller's. Null skeletons are passed
// on as they are, which gives tests a controller with an empty slot. The second argument of
// EnableSoftwareSkinning tells whether the skinning is done at the render pass; here it is not.
TRef<SkinController> Controller(Kind kind, std::initializer_list<CSkeleton*> skeletons = {})
{
    TRef<SkinController> c(new SkinController());
    c->EnableCompileSkinPaletteAtRenderPass(kind == Kind::Palette);
    c->EnableSoftwareSkinning(kind == Kind::Software, false);
    for (CSkeleton* s : skeletons) c->AddSkeleton(s);
    return c;
}

// Gives 0 for a missing entry as well as for one with no controllers; HasEntry tells the two
// apart.
size_t EntryControllers(const WorldSkinning::PaletteTable& table, const CSkeleton* skeleton)
{
    for (const WorldSkinning::PaletteEntry& e : table)
        if (e.skeleton == skeleton) return e.controllers.Count();
    return 0;
}

// Searches by skeleton instead of position, because the table keeps entries from earlier steps of
// a test.
bool HasEntry(const WorldSkinning::PaletteTable& table, const CSkeleton* skeleton)
{
    for (const WorldSkinning::PaletteEntry& e : table)
        if (e.skeleton == skeleton) return true;
    return false;
}

} // namespace

TEST(WorldSkinning, TransferredControllersAreQueuedByTheirKind)
{
    WorldSkinning skinning;
    TRef<CSkeleton> skeleton = Skeleton(3);
    TRef<SkinController> software = Controller(Kind::Software);
    // Both ways of skinning are now switched on, and software skinning at the render pass as well.
    // The checks below show that software skinning wins: the controller goes to the additions, not
    // to the palettes.
    software->EnableSoftwareSkinning(true, true);
    software->EnableCompileSkinPaletteAtRenderPass(true);
    TRef<SkinController> palette = Controller(Kind::Palette, {skeleton.Get()});
    TRef<SkinController> neither = Controller(Kind::Neither, {skeleton.Get()});

    // Having a skeleton is not enough to be queued; one of the two switches has to be on.
    skinning.QueueTransferredController(neither.Get());
    EXPECT_FALSE(skinning.IsChangePending());

    skinning.QueueTransferredController(software.Get());
    // Queuing the same controller again adds neither a second entry nor a second reference: the
    // count of 2 is the test's and the queue's.
    skinning.QueueTransferredController(software.Get());
    ASSERT_EQ(1u, skinning.GetPendingAdditions().Count());
    EXPECT_EQ(2, software->GetRefCount());
    // Skinned by the update side from now on.
    EXPECT_FALSE(software->IsSkinPaletteCompiledAtRenderPass());
    EXPECT_TRUE(software->IsSoftwareSkinningEnabled());
    EXPECT_FALSE(software->IsSoftwareSkinningDoneAtRenderPass());

    skinning.QueueTransferredController(palette.Get());
    ASSERT_EQ(1u, skinning.GetPendingPalettes().Count());
    // This refers into the pending list, which Synchronize empties, so it may be used only before
    // that call.
    const WorldSkinning::PaletteEntry& entry = skinning.GetPendingPalettes()[0];
    EXPECT_EQ(skeleton.Get(), entry.skeleton);
    // A new palette has one matrix per joint, three here, and starts as identity until a render
    // phase compiles it.
    ASSERT_EQ(3u, entry.palette.Count());
    for (const ZUN::GMatrix& m : entry.palette) EXPECT_TRUE(m.Equals(ZUN::GMatrix::IDENTITY));
    // Palette entries do not hold their controllers.
    EXPECT_EQ(1, palette->GetRefCount());
    EXPECT_TRUE(skinning.IsChangePending());

    // Applies the queues: the software-skinned controller moves to the manager, the palette entry
    // to the table, and both pending lists end up empty.
    skinning.Synchronize();
    EXPECT_FALSE(skinning.IsChangePending());
    EXPECT_TRUE(skinning.GetControllerManager().Contains(software.Get()));
    EXPECT_TRUE(skinning.GetPendingAdditions().Empty());
    EXPECT_TRUE(skinning.GetPendingPalettes().Empty());
    EXPECT_EQ(1u, EntryControllers(skinning.GetPaletteTable(), skeleton.Get()));
    // The manager holds its own reference; the queue's went.
    EXPECT_EQ(2, software->GetRefCount());
}

TEST(WorldSkinning, TransferringAnObjectQueuesItsSkinController)
{
    WorldSkinning skinning;
    TRef<ZUN::CObject3d> plain(new ZUN::CObject3d());
    TRef<ZUN::CObject3d> skinned(new ZUN::CObject3d());
    TRef<SkinController> controller = Controller(Kind::Software);
    skinned->AddController(controller.Get());
    // An object without a skin controller and a null object are both passed over without leaving a
    // change pending.
    skinning.QueueTransferredObject(plain.Get());
    skinning.QueueTransferredObject(nullptr);
    EXPECT_FALSE(skinning.IsChangePending());
    skinning.QueueTransferredObject(skinned.Get());
    ASSERT_EQ(1u, skinning.GetPendingAdditions().Count());
    // Removing before the synchronisation does two things: it takes the addition back and still
    // queues a removal.
    skinning.QueueRemovedObject(skinned.Get());
    EXPECT_TRUE(skinning.GetPendingAdditions().Empty());
    EXPECT_EQ(1u, skinning.GetPendingRemovals().Count());
}

// The table has one entry per skeleton, and an entry lists each of its controllers once. Merging
// pending palettes must keep both rules, whether the repeat comes from the queue or from the
// table.
TEST(WorldSkinning, PalettesMergeBySkeleton)
{
    WorldSkinning skinning;
    TRef<CSkeleton> shared = Skeleton(2);
    TRef<CSkeleton> fresh = Skeleton(4);
    TRef<SkinController> first = Controller(Kind::Palette, {shared.Get()});
    skinning.QueueTransferredController(first.Get());
    skinning.Synchronize();
    ASSERT_EQ(1u, skinning.GetPaletteTable().Count());

    // A controller of two skeletons, one in the table already, one new, and a null slot.
    TRef<SkinController> second = Controller(Kind::Palette, {shared.Get(), nullptr, fresh.Get()});
    skinning.QueueTransferredController(second.Get());
    // The repeat must not list the controller twice under either of its skeletons.
    skinning.QueueTransferredController(second.Get());
    // The one already in the table arrives again with it: it is listed once.
    skinning.QueueTransferredController(first.Get());
    // The null slot makes no entry, so the two are the shared skeleton with the second and first
    // controllers, and the fresh one with the second.
    ASSERT_EQ(2u, skinning.GetPendingPalettes().Count());
    EXPECT_EQ(2u, EntryControllers(skinning.GetPendingPalettes(), shared.Get()));
    skinning.Synchronize();

    const WorldSkinning::PaletteTable& table = skinning.GetPaletteTable();
    ASSERT_EQ(2u, table.Count());
    // The existing entry keeps its place and its palette of two joints. Its first controller stays
    // in front although it came later in the pending list; the second is appended behind it, and
    // the new skeleton follows as a new entry.
    EXPECT_EQ(shared.Get(), table[0].skeleton);
    EXPECT_EQ(2u, table[0].palette.Count());
    ASSERT_EQ(2u, table[0].controllers.Count());
    EXPECT_EQ(first.Get(), table[0].controllers[0]);
    EXPECT_EQ(second.Get(), table[0].controllers[1]);
    EXPECT_EQ(fresh.Get(), table[1].skeleton);
    EXPECT_EQ(4u, table[1].palette.Count());
    ASSERT_EQ(1u, table[1].controllers.Count());
    EXPECT_EQ(second.Get(), table[1].controllers[0]);
}

// Each case brings the controller to a different stage, removes it, and checks what one
// synchronisation leaves behind. The first three have been synchronised, so they sit in the
// manager or the table; the last two are still waiting in a queue.
TEST(WorldSkinning, PendingRemovals)
{
    enum class Setup { SoftwareInManager, PaletteSharingItsSkeleton, PaletteAlone, QueuedAdditionOnly, PendingPaletteOnly };
    struct Case {
        const char* name;
        Setup setup;
        size_t managerAfter;   // controllers left in the manager
        size_t entriesAfter;   // palette table entries left
        bool reArmed;          // the removed controller compiles its palette again
    };
    const Case cases[] = {
        {"software-skinned leaves the manager", Setup::SoftwareInManager, 0, 0, false},
        {"palette shared: the entry keeps the other", Setup::PaletteSharingItsSkeleton, 0, 1, true},
        {"palette alone: the entry is erased", Setup::PaletteAlone, 0, 0, true},
        {"queued addition is undone", Setup::QueuedAdditionOnly, 0, 0, false},
        {"pending palette left empty is dropped", Setup::PendingPaletteOnly, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldSkinning skinning;
        TRef<CSkeleton> skeleton = Skeleton(2);
        TRef<SkinController> other = Controller(Kind::Palette, {skeleton.Get()});
        // The software-skinned controllers get the skeleton too, and still leave no palette entry
        // behind: having a skeleton does not make one.
        TRef<SkinController> removed =
            Controller(c.setup == Setup::SoftwareInManager || c.setup == Setup::QueuedAdditionOnly ? Kind::Software
                                                                                                   : Kind::Palette,
                       {skeleton.Get()});
        skinning.QueueTransferredController(removed.Get());
        if (c.setup == Setup::PaletteSharingItsSkeleton) skinning.QueueTransferredController(other.Get());
        // Skipped for the two cases that must find the controller still queued when its removal
        // arrives.
        if (c.setup != Setup::QueuedAdditionOnly && c.setup != Setup::PendingPaletteOnly) skinning.Synchronize();
        // A palette controller that stopped compiling (it was handed over elsewhere) is
        // armed again when it leaves.
        if (removed->IsSkinPaletteCompiledAtRenderPass()) removed->EnableCompileSkinPaletteAtRenderPass(false);

        // The second call must not queue the removal again. In the last two cases the first call
        // has already emptied the queue the controller was waiting in.
        skinning.QueueRemovedController(removed.Get());
        skinning.QueueRemovedController(removed.Get());
        EXPECT_EQ(1u, skinning.GetPendingRemovals().Count());
        EXPECT_TRUE(skinning.GetPendingAdditions().Empty());
        EXPECT_TRUE(skinning.GetPendingPalettes().Empty());
        skinning.Synchronize();

        EXPECT_EQ(c.managerAfter, skinning.GetControllerManager().GetSize());
        EXPECT_EQ(c.entriesAfter, skinning.GetPaletteTable().Count());
        if (c.entriesAfter) EXPECT_EQ(1u, EntryControllers(skinning.GetPaletteTable(), skeleton.Get()));
        // The switch is off for every case before the removal, so finding it on means that the
        // removal turned it on. That happens for palette controllers and not for software-skinned
        // ones.
        EXPECT_EQ(c.reArmed, removed->IsSkinPaletteCompiledAtRenderPass());
        EXPECT_TRUE(skinning.GetPendingRemovals().Empty());
        // Only the test's own reference is left.
        EXPECT_EQ(1, removed->GetRefCount());
    }
}

// A controller that leaves and comes back before the synchronisation must end up where it was, not
// be dropped by the removal that is still queued.
TEST(WorldSkinning, TransferringAgainUndoesAQueuedRemoval)
{
    WorldSkinning skinning;
    TRef<CSkeleton> skeleton = Skeleton(1);
    TRef<SkinController> palette = Controller(Kind::Palette, {skeleton.Get()});
    TRef<SkinController> software = Controller(Kind::Software);
    // Its single slot is null, so there is no skeleton to make a palette entry under.
    TRef<SkinController> boneless = Controller(Kind::Palette, {nullptr});
    for (SkinController* c : {palette.Get(), software.Get(), boneless.Get()}) skinning.QueueTransferredController(c);
    skinning.Synchronize();
    for (SkinController* c : {palette.Get(), software.Get(), boneless.Get()}) skinning.QueueRemovedController(c);
    ASSERT_EQ(3u, skinning.GetPendingRemovals().Count());
    skinning.QueueTransferredController(palette.Get());
    skinning.QueueTransferredController(software.Get());
    // Without a skeleton, a palette controller does not take its removal back.
    skinning.QueueTransferredController(boneless.Get());
    ASSERT_EQ(1u, skinning.GetPendingRemovals().Count());
    EXPECT_EQ(boneless.Get(), skinning.GetPendingRemovals()[0]);
    skinning.Synchronize();
    // The controllers taken back are still in place after the synchronisation, while the boneless
    // one has lost the reference its removal held.
    EXPECT_TRUE(skinning.GetControllerManager().Contains(software.Get()));
    EXPECT_EQ(1u, EntryControllers(skinning.GetPaletteTable(), skeleton.Get()));
    EXPECT_EQ(1, boneless->GetRefCount());
}

// The controllers are spread over every place that can list them: the manager, the table, and the
// queues for additions, palettes and removals.
TEST(WorldSkinning, ClearLetsGoOfEverything)
{
    TRef<CSkeleton> skeleton = Skeleton(2);
    TRef<SkinController> held = Controller(Kind::Software);
    TRef<SkinController> added = Controller(Kind::Software);
    TRef<SkinController> removed = Controller(Kind::Palette, {skeleton.Get()});
    // Palette entries point to their controllers without holding them, so these are declared
    // outside the block and outlive the skinning object.
    TRef<SkinController> palette = Controller(Kind::Palette, {skeleton.Get()});
    {
        WorldSkinning skinning;
        skinning.QueueTransferredController(held.Get());
        skinning.QueueTransferredController(removed.Get());
        skinning.Synchronize();
        skinning.QueueTransferredController(added.Get());
        skinning.QueueTransferredController(palette.Get());
        skinning.QueueRemovedController(removed.Get());
        skinning.Clear();
        EXPECT_FALSE(skinning.IsChangePending());
        EXPECT_EQ(0u, skinning.GetControllerManager().GetSize());
        EXPECT_TRUE(skinning.GetPaletteTable().Empty());
        EXPECT_TRUE(skinning.GetPendingPalettes().Empty());
        // Each of these was held in one place: by the manager, by the additions and by the
        // removals. The palette controller is left out because its entry never held a reference.
        for (SkinController* c : {held.Get(), added.Get(), removed.Get()}) EXPECT_EQ(1, c->GetRefCount());
        // Clearing again with nothing left must not release anything twice.
        skinning.Clear();
        // Destroying what is still queued lets go as well.
        skinning.QueueTransferredController(added.Get());
        skinning.QueueRemovedController(removed.Get());
    }
    EXPECT_EQ(1, added->GetRefCount());
    EXPECT_EQ(1, removed->GetRefCount());
}

// --- In the world's frame ---

class SkinningWorldFixture : public TWorldFixture<Base3dWorld> {
protected:
    // The test's references go before the base fixture tears down. Palette entries do not keep
    // their controllers alive, so no palette may be compiled from here on.
    void TearDown() override
    {
        m_controllers.clear();
        m_skeletons.clear();
        TWorldFixture::TearDown();
    }
    // Queued as if an object carrying it had been transferred.
    SkinController* Add(Kind kind, bool softwareAtRenderPass = false)
    {
        // The vectors hold the references, so the plain pointer returned stays valid until
        // TearDown. A growing vector moves its TRefs, not the controllers they point to.
        m_skeletons.push_back(Skeleton(2));
        m_controllers.push_back(Controller(kind, {m_skeletons.back().Get()}));
        SkinController* c = m_controllers.back().Get();
        m_world->GetSkinning().QueueTransferredController(c);
        // This has to follow the queuing, which turns skinning at the render pass off again; set
        // earlier, the flag would be lost.
        if (softwareAtRenderPass) c->EnableSoftwareSkinning(true, true);
        return c;
    }
    ZUN::SkinControllerManager& Manager() { return m_world->GetSkinning().GetControllerManager(); }

    std::vector<TRef<CSkeleton>> m_skeletons;
    std::vector<TRef<SkinController>> m_controllers;
};

// What matters is the number of runs of the manager, not of controllers. Each change of state gets
// a frame to take effect before the count is read, and the frames after it are compared with that
// reading.
TEST_F(SkinningWorldFixture, TheSkinningTaskIsQueuedOnceAFrameWhileTheWorldAnimates)
{
    SkinController* atRenderPass = Add(Kind::Software, true);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    // The controller is still queued when this frame begins and reaches the manager at its
    // synchronisation.
    Frame();
    ASSERT_EQ(1u, Manager().GetSize());
    // Skinned at the render pass only: the update side has nothing to do.
    Frame();
    EXPECT_EQ(0u, Manager().GetSoftwareSkinningRuns());

    SkinController* first = Add(Kind::Software);
    SkinController* second = Add(Kind::Software);
    Frame();
    ASSERT_EQ(3u, Manager().GetSize());
    // Read after the two have joined, so the next two frames must add exactly 2, not 2 per
    // controller.
    const uint32_t runs = Manager().GetSoftwareSkinningRuns();
    Frame();
    Frame();
    // One task per frame for the whole manager, however many controllers need it.
    EXPECT_EQ(runs + 2, Manager().GetSoftwareSkinningRuns());
    EXPECT_EQ(first->GetSoftwareSkinningCount(), second->GetSoftwareSkinningCount());
    // The controller skinned at the render pass does not cause a run by itself, but it is covered
    // by the runs the others cause.
    EXPECT_EQ(first->GetSoftwareSkinningCount(), atRenderPass->GetSoftwareSkinningCount());

    m_world->SetPaused(true);
    Frame(); // the update that pauses the world follows this frame's update phase
    const uint32_t paused = Manager().GetSoftwareSkinningRuns();
    Frame();
    Frame();
    EXPECT_EQ(paused, Manager().GetSoftwareSkinningRuns());
    m_world->SetPaused(false);
    Frame();
    Frame();
    // Only growth is asked for, since the first frame after resuming may still pass without a run.
    EXPECT_GT(Manager().GetSoftwareSkinningRuns(), paused);

    // Switched off for updates: no update phase, no task.
    m_world->SetEnabledAll(ZUN::kWorldRender);
    Frame();
    // Read one frame after the switch, so a run from the frame in which it took effect would not
    // count against the check.
    const uint32_t off = Manager().GetSoftwareSkinningRuns();
    Frame();
    EXPECT_EQ(off, Manager().GetSoftwareSkinningRuns());
}

// A step on this world moves the animators of its source world. Minus one stands for the engine's
// last frame time, and any other step used here is taken as it is.
TEST_F(SkinningWorldFixture, AnimateStepTakesTheEnginesFrameTimeForMinusOne)
{
    auto* source = MemNew<ZUN::CWorld>();
    ZUN::ObjectRef::AddRef(source);
    auto* animator = new ZUN::CAnimator();
    source->GetAnimatorManager().Add(animator);
    m_world->SetSourceWorld(source);
    Frame(); // the engine's frame time is now 0.5
    m_world->AnimateStep(-1.0f);
    // The animator started at 0 and the frame above did not move it, so 0.5 is this one step. The
    // explicit step of 0.25 then brings it to 0.75.
    EXPECT_FLOAT_EQ(0.5f, animator->GetTime());
    m_world->AnimateStep(0.25f);
    EXPECT_FLOAT_EQ(0.75f, animator->GetTime());
    // Detached before the test gives up its reference, so the world does not go on using a source
    // that may be gone.
    m_world->SetSourceWorld(nullptr);
    ZUN::ObjectRef::Release(source);
}

TEST_F(SkinningWorldFixture, SynchronisationAppliesTheQueuesWithRenderingOnOrOff)
{
    // Even a disabled world has to synchronise; otherwise objects moved in and out meanwhile would
    // pile up in the queues.
    for (uint32_t flags : {ZUN::kWorldDisabled, ZUN::kWorldUpdate, ZUN::kWorldAll}) {
        SCOPED_TRACE(flags);
        m_world->SetEnabledAll(flags);
        // Lets the new flags take effect before the run count is read. Controllers from earlier
        // passes stay in the world, so the checks look for the new ones instead of counting.
        Frame();
        const uint32_t syncs = Manager().GetSynchronizeRuns();
        SkinController* software = Add(Kind::Software);
        SkinController* palette = Add(Kind::Palette);
        Frame();
        EXPECT_EQ(syncs + 1, Manager().GetSynchronizeRuns());
        EXPECT_TRUE(Manager().Contains(software));
        EXPECT_TRUE(HasEntry(m_world->GetSkinning().GetPaletteTable(), palette->GetSkeleton(0)));
        EXPECT_FALSE(m_world->GetSkinning().IsChangePending());
        // The first frame synchronised the manager before adding the new controller to it, so that
        // controller's count reaches 1 only here.
        Frame();
        // Handed to the render side from the synchronisation after it joined the manager.
        EXPECT_EQ(1u, software->GetSynchronizeCount());
    }
}

TEST_F(SkinningWorldFixture, TheRenderPhaseCompilesEachPaletteAndHandsItToItsControllers)
{
    SkinController* a = Add(Kind::Palette);
    SkinController* b = Add(Kind::Palette);
    // Shares a's skeleton but no longer compiles at the render pass.
    m_controllers.push_back(Controller(Kind::Palette, {a->GetSkeleton(0)}));
    SkinController* handedOver = m_controllers.back().Get();
    m_world->GetSkinning().QueueTransferredController(handedOver);
    // Switched off after the queuing, because the switch is what gets a controller into the
    // palettes. It stays listed under a's skeleton but must not be handed the result.
    handedOver->EnableCompileSkinPaletteAtRenderPass(false);
    m_world->GetSkinning().Synchronize();
    // Three controllers make two entries, since two of them share a skeleton.
    ASSERT_EQ(2u, m_world->GetSkinning().GetPaletteTable().Count());

    // Rendering off: nothing is compiled.
    m_world->SetEnabledAll(ZUN::kWorldUpdate);
    Frame();
    Frame();
    EXPECT_EQ(0u, a->GetSkeleton(0)->GetCompileCount());
    EXPECT_EQ(0u, a->GetPaletteSetCount());

    ZUN::GMatrix pose = ZUN::GMatrix::IDENTITY;
    // Any value off the identity would do: palettes start as identity, so an uncompiled one would
    // otherwise look right.
    pose.m[3][1] = 2.0f;
    a->GetSkeleton(0)->SetJointMatrix(1, pose);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    Frame();
    const WorldSkinning::PaletteTable& table = m_world->GetSkinning().GetPaletteTable();
    // Two frames give two compiles per skeleton, even for the one listed with two controllers. The
    // frames with rendering off added none.
    EXPECT_EQ(2u, a->GetSkeleton(0)->GetCompileCount());
    EXPECT_EQ(2u, b->GetSkeleton(0)->GetCompileCount());
    EXPECT_EQ(2u, a->GetPaletteSetCount());
    // The controller is given the table's own matrices, not a copy. Whatever moves or frees that
    // palette leaves the controller with a stale pointer until the next hand-over.
    EXPECT_EQ(table[0].palette.Data(), a->GetSkinMatrixPalette());
    EXPECT_EQ(2u, a->GetSkinMatrixPaletteCount());
    EXPECT_TRUE(a->GetSkinMatrixPalette()[1].Equals(pose));
    EXPECT_EQ(table[1].palette.Data(), b->GetSkinMatrixPalette());
    EXPECT_EQ(0u, handedOver->GetPaletteSetCount());
}

TEST_F(SkinningWorldFixture, ClearAndDestructionReleaseTheSkinLists)
{
    SkinController* software = Add(Kind::Software);
    // Gives the palette table an entry, so that finding it empty after Clear means something.
    Add(Kind::Palette);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    SkinController* queued = Add(Kind::Software);
    m_world->GetSkinning().QueueRemovedController(software);
    EXPECT_EQ(3, software->GetRefCount()); // the test, the manager, the removal queue
    // The counts are read after Clear and a further frame, so the test does not depend on which of
    // the two lets go of a reference.
    m_world->Clear();
    Frame();
    EXPECT_EQ(1, software->GetRefCount());
    EXPECT_EQ(1, queued->GetRefCount());
    EXPECT_TRUE(m_world->GetSkinning().GetPaletteTable().Empty());

    // A world destroyed without Clear lets go of what it still holds.
    auto* other = MemNew<Base3dWorld>();
    ZUN::ObjectRef::AddRef(other);
    // One controller is brought into this world's manager and the other into its removal queue,
    // although it was never added here. Each place holds a reference, which makes both counts 2.
    other->GetSkinning().QueueTransferredController(queued);
    other->GetSkinning().Synchronize();
    other->GetSkinning().QueueRemovedController(software);
    EXPECT_EQ(2, queued->GetRefCount());
    EXPECT_EQ(2, software->GetRefCount());
    // This is the world's only reference, so the release destroys it, and the manager and the
    // removal queue must give theirs up.
    ZUN::ObjectRef::Release(other);
    EXPECT_EQ(1, queued->GetRefCount());
    EXPECT_EQ(1, software->GetRefCount());
}

// The work list serves one frame: its records are prepared, released and forgotten. The three
// records cover an instancing model, an ordinary object and no object at all.
TEST_F(SkinningWorldFixture, InstancingModelsOfTheCollidableObjectsArePreparedOnceAndReleased)
{
    TRef<ZUN::CInstancingLODModel3d> model(new ZUN::CInstancingLODModel3d());
    TRef<ZUN::CObject3d> plain(new ZUN::CObject3d());
    TRef<CDeformableCollidableObj3d> instance(new CDeformableCollidableObj3d(model.Get()));
    TRef<CDeformableCollidableObj3d> other(new CDeformableCollidableObj3d(plain.Get()));
    TRef<CDeformableCollidableObj3d> empty(new CDeformableCollidableObj3d());
    CDeformableCollidableObj3dManager& collidables = m_world->GetCollidableObjects();
    for (CDeformableCollidableObj3d* r : {instance.Get(), other.Get(), empty.Get()})
        EXPECT_TRUE(collidables.AddToThirdWorkList(r));
    // A record already in the list is refused and takes no second reference, so the count of 2 is
    // the test's and the list's.
    EXPECT_FALSE(collidables.AddToThirdWorkList(instance.Get()));
    EXPECT_EQ(2, instance->GetRefCount());

    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    // Only the instancing model has anything to prepare, and it gets the engine's device and the
    // world's render camera. The other two records are still released along with it.
    EXPECT_EQ(1u, model->GetPrepareCount());
    EXPECT_EQ(m_engine->GetRenderDevice(), model->GetLastDevice());
    EXPECT_EQ(m_world->GetRenderCamera(), model->GetLastCamera());
    EXPECT_TRUE(collidables.GetThirdWorkList().Empty());
    for (CDeformableCollidableObj3d* r : {instance.Get(), other.Get(), empty.Get()}) EXPECT_EQ(1, r->GetRefCount());
    Frame();
    // The list was emptied by the frame before, so without a new request the model is not prepared
    // again.
    EXPECT_EQ(1u, model->GetPrepareCount());
}

TEST(DeformableCollidableObj3dManager, ClearReleasesEachReferenceOnce)
{
    TRef<CDeformableCollidableObj3d> record(new CDeformableCollidableObj3d());
    {
        CDeformableCollidableObj3dManager manager;
        // Clearing a manager that has never held anything must work too.
        manager.Clear();
        manager.Add(record.Get());
        manager.AddToThirdWorkList(record.Get());
        // The manager's main list and its work list each take their own reference, on top of the
        // test's.
        EXPECT_EQ(3, record->GetRefCount());
        manager.Clear();
        // The first Clear brought the count from 3 to 1; this one must find nothing left to
        // release.
        manager.Clear();
        EXPECT_EQ(1, record->GetRefCount());
        EXPECT_EQ(0u, manager.GetCount());
        // Left in the work list so that the destructor has to release it.
        manager.AddToThirdWorkList(record.Get());
    }
    EXPECT_EQ(1, record->GetRefCount());
}

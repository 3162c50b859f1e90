// Objects, cameras, lights, worlds and schedulers of the engine stand-in: hierarchies and
// matrices, culling on a real frustum, worlds gated by their enable flags and made by
// class id, tasks run on worker threads, and every reference given back at teardown.
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/Scheduler.h"
#include "platform/render/World.h"
#include "platform/render/WorldManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "libs/genericlib/Memory.h"

using namespace ZUN;

namespace {

GMatrix Translation(float x, float y, float z)
{
    // D3DXMatrixTranslation writes the whole matrix, so `m` needs no setup; the offset lands in
    // the fourth row.
    GMatrix m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// The reference taken here belongs to the caller, who must give it back with Release, or the live
// counts compared at the end of a test no longer match. The box reaches 1 unit to each side of the
// object's origin.
CObject3d* NewObject()
{
    auto* o = new CObject3d();
    ObjectRef::AddRef(o);
    o->SetBoundingBox({{-1, -1, -1}, {1, 1, 1}});
    return o;
}

} // namespace

TEST(Object3d, WorldMatrixFollowsTheParentAndReparenting)
{
    // The count is compared with this starting value, not with zero, so objects alive outside the
    // test don't matter. The inner block ends before the comparison.
    const int64_t before = CRenderObject::GetLiveCount();
    {
        CObject3d* root = NewObject();
        CObject3d* other = NewObject();
        CObject3d* child = NewObject();
        root->SetLocalMatrix(Translation(10, 0, 0));
        other->SetLocalMatrix(Translation(0, 5, 0));
        child->SetLocalMatrix(Translation(1, 2, 3));
        root->AddChild(child);
        EXPECT_TRUE(child->GetWorldPosition().Equals(GVector3{11, 2, 3}));
        // Only the parent moves, after the child's position has already been asked for once. The
        // child must still answer 20 + 1 = 21, so a world matrix kept from the first call would
        // fail here.
        root->SetLocalMatrix(Translation(20, 0, 0));
        EXPECT_TRUE(child->GetWorldPosition().Equals(GVector3{21, 2, 3}));
        // Adding to a second parent also takes the child off the first. Its local matrix stays, so
        // its place becomes (0 + 1, 5 + 2, 0 + 3).
        other->AddChild(child);
        EXPECT_EQ(0u, root->GetChildCount());
        EXPECT_EQ(other, child->GetParent());
        EXPECT_TRUE(child->GetWorldPosition().Equals(GVector3{1, 7, 3}));
        // A parent cannot become a child of its own descendant.
        child->AddChild(other);
        // Had the call been accepted, the two would be each other's parent and the hierarchy would
        // have no root for GetRoot to find.
        EXPECT_EQ(nullptr, other->GetParent());
        EXPECT_EQ(other, child->GetRoot());
        // The child still hangs under `other` here; the count below matches only once the
        // hierarchy has let go of it as well.
        ObjectRef::Release(child);
        ObjectRef::Release(root);
        ObjectRef::Release(other);
    }
    EXPECT_EQ(before, CRenderObject::GetLiveCount());
}

TEST(Object3d, PropertiesByNameHash)
{
    CObject3d o;
    EXPECT_EQ(nullptr, GetObjPropertyByHash(&o, Hash64("ZUN_Category")));
    o.SetProperty(Hash64("ZUN_Category"), GVariant::FromText("Cars"));
    o.SetProperty(Hash64("NotRenderable"), GVariant::FromBool(true));
    // Setting a hash that is already there replaces its value, so three calls leave two
    // properties.
    o.SetProperty(Hash64("ZUN_Category"), GVariant::FromText("Trees"));
    ASSERT_NE(nullptr, GetObjPropertyByHash(&o, Hash64("ZUN_Category")));
    EXPECT_EQ(2u, o.GetPropertyCount());
    // A null object is allowed and answers like a missing property.
    EXPECT_EQ(nullptr, GetObjPropertyByHash(nullptr, Hash64("ZUN_Category")));
}

TEST(Object3d, PropertiesKeepTheirNamesAndOrderAndFlagsChangeUnderAMask)
{
    CObject3d o;
    // Set by hash alone, the property has no name to keep. The later call with the text "Bare" has
    // the same hash, so it finds this entry, gives it its name and the value 2, and leaves it at
    // index 0 ahead of "Cars".
    o.SetProperty(Hash64("Bare"), GVariant::FromInt(1));
    o.SetProperty("Cars", GVariant::FromText("1"));
    o.SetProperty("Bare", GVariant::FromInt(2));
    ASSERT_EQ(2u, o.GetPropertyCount());
    EXPECT_EQ("Bare", o.GetPropertyNameAt(0));
    EXPECT_EQ(2, o.GetPropertyAt(0).GetInt());
    EXPECT_EQ(Hash64("Cars"), o.GetPropertyHashAt(1));
    EXPECT_EQ("Cars", o.GetPropertyNameAt(1));
    EXPECT_EQ(0u, o.GetFlags());
    // The second argument picks the bits that may change: 0xFF under 0x60 sets just 0x60. With the
    // full mask below, 0x20 replaces the lot and so clears 0x40.
    o.SetFlags(0xFF, 0x60);
    EXPECT_EQ(0x60u, o.GetFlags());
    o.SetFlags(0x20, 0xFFFFFFFFu);
    EXPECT_EQ(0x20u, o.GetFlags());
}

// A rim's disc hangs under the rim its wheel set hides: hiding an object hides all that hangs
// under it, for drawing and for the frustum test, while each keeps its own flag; showing it
// again shows them again, but for one hidden in its own right.
TEST(Object3d, HidingAnObjectHidesWhatHangsUnderItAndShowingShowsItAgain)
{
    CCamera camera;
    camera.SetProjection(1.0f, 16.0f / 9.0f, 0.5f, 100.0f);
    CObject3d* rim = NewObject();
    CObject3d* disc = NewObject();
    CObject3d* valve = NewObject();
    CObject3d* cap = NewObject();
    // Only the rim is moved. The others keep their own local matrices unset and so sit with it 10
    // units ahead of the camera, which leaves hiding as the only reason for one to fail the
    // frustum test.
    rim->SetLocalMatrix(Translation(0, 0, 10));
    rim->AddChild(disc);
    disc->AddChild(valve);
    rim->AddChild(cap);
    cap->SetHidden(true);
    const struct {
        const char* what;
        const CObject3d* object;
        bool hiddenShown, hiddenHidden; // in its hierarchy, with the rim shown and hidden
    } cases[] = {
        {"the rim", rim, false, true},
        {"its disc", disc, false, true},
        {"the disc's valve", valve, false, true},
        {"a cap hidden in its own right", cap, true, true},
    };
    // The third pass shows the rim again after it was hidden, which catches a hidden state pushed
    // down to the children and never taken back.
    for (bool hideRim : {false, true, false}) {
        rim->SetHidden(hideRim);
        for (const auto& c : cases) {
            const bool hidden = hideRim ? c.hiddenHidden : c.hiddenShown;
            EXPECT_EQ(hidden, c.object->IsHiddenInHierarchy()) << c.what << (hideRim ? ", rim hidden" : ", rim shown");
            EXPECT_EQ(!hidden, c.object->IsVisible(camera.GetFrustum())) << c.what;
        }
        // Each keeps its own flag: only the rim's and the cap's are set.
        EXPECT_EQ(hideRim, rim->IsHidden());
        EXPECT_FALSE(disc->IsHidden());
        EXPECT_FALSE(valve->IsHidden());
    }
    // Taken off the hidden rim, the disc shows again.
    rim->SetHidden(true);
    // The valve is not touched itself: it shows again because its chain of parents now ends at the
    // disc.
    rim->RemoveChild(disc);
    EXPECT_FALSE(disc->IsHiddenInHierarchy());
    EXPECT_FALSE(valve->IsHiddenInHierarchy());
    ObjectRef::Release(disc);
    ObjectRef::Release(valve);
    ObjectRef::Release(cap);
    ObjectRef::Release(rim);
}

TEST(Camera, CullsObjectsOutsideItsFrustum)
{
    CCamera camera;
    camera.SetProjection(1.0f, 16.0f / 9.0f, 0.5f, 100.0f);
    // Each box reaches 1 unit around its place. At the origin it spans z from -1 to 1 and so
    // crosses the near plane at 0.5, which counts as visible; at 150 it starts at 149, past the
    // far plane at 100.
    struct Case {
        const char* what;
        GVector3 at;
        bool hidden, visible;
    } cases[] = {
        {"ahead", {0, 0, 10}, false, true},
        {"behind", {0, 0, -10}, false, false},
        {"far to the side", {50, 0, 10}, false, false},
        {"beyond the far plane", {0, 0, 150}, false, false},
        {"straddling the near plane", {0, 0, 0}, false, true},
        {"hidden ahead", {0, 0, 10}, true, false},
    };
    for (const Case& c : cases) {
        CObject3d o;
        o.SetBoundingBox({{-1, -1, -1}, {1, 1, 1}});
        o.SetLocalMatrix(Translation(c.at.x, c.at.y, c.at.z));
        o.SetHidden(c.hidden);
        EXPECT_EQ(c.visible, o.IsVisible(camera.GetFrustum())) << c.what;
    }
    // Turning the camera round brings the object behind it into view.
    GMatrix turned;
    // Half a turn about y points the camera's +z view towards -z, where the object stands. The
    // frustum was already used above, so it has to follow the new matrix.
    D3DXMatrixRotationY(&turned, 3.14159265f);
    camera.SetLocalMatrix(turned);
    CObject3d behind;
    behind.SetBoundingBox({{-1, -1, -1}, {1, 1, 1}});
    behind.SetLocalMatrix(Translation(0, 0, -10));
    EXPECT_TRUE(behind.IsVisible(camera.GetFrustum()));
}

TEST(Camera, ApplySetsTheDeviceTransformsAndViewport)
{
    CRenderDevice device;
    CCamera camera;
    camera.SetLocalMatrix(Translation(0, 0, -5));
    camera.SetViewport(SViewport{0, 0, 640, 360, 0.0f, 1.0f});
    camera.Apply(&device);
    // The view matrix is the inverse of the camera's own: a camera at z = -5 moves the world by
    // +5, held in the fourth row.
    EXPECT_EQ(5.0f, device.GetTransform(kTransformView).m[3][2]);
    EXPECT_EQ(640u, device.GetViewport().Width);
}

TEST(Light, KindsAndDirection)
{
    CLight sun(kClassDirectionalLight);
    EXPECT_EQ(kClassDirectionalLight, sun.GetClassId());
    GMatrix down;
    D3DXMatrixRotationX(&down, 3.14159265f / 2);
    sun.SetLocalMatrix(down);
    // A light shines along its local +z. A quarter turn about x takes (0, 0, 1) to (0, -1, 0),
    // straight down; the tolerance covers the rounded value of pi.
    EXPECT_NEAR(-1.0f, sun.GetDirection().y, 1e-6f);
    EXPECT_EQ(kClassAmbientLight, CLight(kClassAmbientLight).GetClassId());
}

namespace {

// Counts the calls that reach it, so a test can tell which of the two a frame made. Both return 1,
// the value the test also expects from Initialize.
struct CountingWorld : CWorld {
    static constexpr uint32_t kClassId = 0x7E57D001u;
    uint32_t GetClassId() const override { return kClassId; }
    int Update(float, float) override
    {
        ++updates;
        return 1;
    }
    int Render(CRenderDevice*, float, float) override
    {
        ++renders;
        return 1;
    }
    int updates = 0, renders = 0;
};

// Registers the class while the program's static objects are built, before a test runs; without it
// Create would not know the id.
TRegistrar<CWorld, CountingWorld, unsigned int> s_world(CountingWorld::kClassId);

} // namespace

TEST(World, CreatedByClassIdAndGatedByItsEnableFlags)
{
    const int64_t before = CRenderObject::GetLiveCount();
    {
        SEngineParams params;
        CEngine engine(params);
        EXPECT_EQ(nullptr, CWorldManager::Create(0x0BADC0DEu));
        // The downcast holds because this id is registered for CountingWorld alone. The test takes
        // no reference of its own: after AddWorld the engine's teardown has to free the world.
        auto* world = static_cast<CountingWorld*>(CWorldManager::Create(CountingWorld::kClassId));
        ASSERT_NE(nullptr, world);
        EXPECT_EQ(CountingWorld::kClassId, world->GetClassId());
        EXPECT_EQ(1, world->Initialize());
        ASSERT_TRUE(engine.GetWorldManager()->AddWorld(world));
        // The counts are running totals, not calls per step: update only takes them from (1, 1) to
        // (2, 1), render only to (2, 2), and the disabled world stays there.
        struct Step {
            uint32_t flags;
            int updates, renders;
        } steps[] = {{kWorldAll, 1, 1}, {kWorldUpdate, 2, 1}, {kWorldRender, 2, 2}, {kWorldDisabled, 2, 2}};
        for (const Step& s : steps) {
            world->SetEnabled(s.flags);
            engine.RunFrame(0.0f, 1.0f / 60);
            EXPECT_EQ(s.updates, world->updates) << s.flags;
            EXPECT_EQ(s.renders, world->renders) << s.flags;
        }
        // The camera, like the material below, is handed over without a reference kept here, so
        // the live count at the end shows whether the world gave it back.
        auto* camera = new CCamera();
        world->SetCurrentCamera(camera);
        auto* material = new Material();
        world->GetMaterialManager().Add(material);
        // The same material a second time is refused, so the list holds it once.
        EXPECT_FALSE(world->GetMaterialManager().Add(material));
        CObject3d* object = NewObject();
        world->GetObjectManager().Add(object);
        // Gives back the test's own reference from NewObject; the object stays in the world's
        // list, which now keeps it alive.
        ObjectRef::Release(object);
        EXPECT_EQ(1u, world->GetObjectManager().GetSize());
    }
    // The engine released the world, the world its lists and camera.
    EXPECT_EQ(before, CRenderObject::GetLiveCount());
}

namespace {

// The counter is atomic because several worker threads raise it at once; with a plain int,
// increments could be lost and the exact totals would fail.
struct TaskState {
    std::atomic<int> runs{0};
};

// The argument must point to a TaskState that lives until the task has run, as only the bare
// pointer is passed on.
void CountTask(void* argument) { ++static_cast<TaskState*>(argument)->runs; }

} // namespace

TEST(Scheduler, RunsPushedTasksOnItsThreadsAndWaitsForAll)
{
    CScheduler scheduler;
    TaskState state;
    // Not started: the task runs on the caller's thread at once.
    scheduler.PushTask(&CountTask, &state);
    EXPECT_EQ(1, state.runs.load());
    // One entry for each thread, in thread order, so thread 0 is given processor 2.
    const uint32_t processors[3] = {2, 1, 0};
    ASSERT_TRUE(scheduler.Initialize("Base3dWorldScheduler", 3, processors, 0));
    // A running scheduler refuses to be set up again and keeps its three threads, not the two
    // asked for here.
    EXPECT_FALSE(scheduler.Initialize("again", 2, nullptr, 0));
    EXPECT_EQ(3u, scheduler.GetThreadCount());
    EXPECT_EQ(2u, scheduler.GetProcessor(0));
    for (int frame = 0; frame < 20; ++frame) {
        for (int i = 0; i < 100; ++i) scheduler.PushTask(&CountTask, &state);
        scheduler.WaitForEndOfAllTasks();
        // Read straight after the wait, so a wait that returned with tasks still queued or running
        // could show as a short count. After the first frame the total is 1 + 100 = 101.
        EXPECT_EQ(1 + (frame + 1) * 100, state.runs.load());
    }
    // 20 frames of 100 tasks make 2000; the one run on the caller's thread before the start is
    // counted too.
    EXPECT_EQ(2001u, scheduler.GetCompletedCount());
    scheduler.Shutdown();
    EXPECT_FALSE(scheduler.IsRunning());
}

TEST(Scheduler, ZeroThreadsMeansOne)
{
    CScheduler scheduler;
    // A count of 0 is raised to one thread, so pushed tasks have somewhere to run. A null
    // processor list is accepted, and the negative priority is kept as given.
    ASSERT_TRUE(scheduler.Initialize("Base3dWorldSecondScheduler", 0, nullptr, -2));
    EXPECT_EQ(1u, scheduler.GetThreadCount());
    EXPECT_EQ(-2, scheduler.GetPriority());
}

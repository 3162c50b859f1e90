// The race graphics manager over a race: the world it accepts, the set-up of every vehicle,
// the frame (vehicles, mirrors, drawables, timed effects, track emitters), the scene
// component entries, the reset, and the builder the vehicle manager uses.
#include <gtest/gtest.h>

#include "game/components/DeformableSkeletonState.h"
#include "game3d/graphic_component/vehicle/DeformationBehaviour.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/gclib/BehaviourGroup.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/vehicle/AttachPartBehaviour.h"
#include "game3d/graphic_component/vehicle/AttachablePartLinks.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"
#include "game3d/graphic_component/vehicle/DirtBehaviour.h"
#include "game3d/graphic_component/vehicle/DirtWheelBehaviour.h"
#include "libs/gamelib/AbsRace.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/RaceGraphicsBuilder.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/graphics/GraphicsManagerBuilder.h"
#include "libs/gamelib/graphics/RaceDrawable.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/ThreadReflectionMatrix.h"
#include "platform/render/Camera.h"
#include "platform/render/Object3d.h"
#include "platform/render/PointEmitter.h"

using GCLib::BehaviourInputVehicle;
using GCLib::CockpitBehaviourInput;

namespace {

// Counts the calls of Release instead of freeing anything, so a Part can live on the stack and
// still be read after the manager has released it.
class Part : public GCLib::OwnedGraphicComponent<CXR_BaseVehicle> {
public:
    void Release() override { ++released; }
    int released = 0;
};

// A race car with its body and crew but no cockpit.
struct LifeCar {
    // Members are built in the order they are declared: the three components first, then the car
    // that takes their addresses, then the vehicle. Destruction runs the other way, so the vehicle
    // goes while the car it points to still exists. Keep this order when adding members.
    LifeCar()
    {
        vehicle.SetGraphicComponent(&car);
    }
    // The cast is unchecked: it holds only while the body's input is a BehaviourInputVehicle. A
    // body without an input gives null, which is why the tests assert on the result before they
    // read through it.
    BehaviourInputVehicle* Body() { return static_cast<BehaviourInputVehicle*>(body.GetInput()); }

    GCLib::GraphicComponentVehicle body;
    Part driver, codriver;
    GameGraphicVehicle car{&body, &driver, &codriver};
    CXR_BaseVehicle vehicle{"NoComponentsForGraphicsTests.xml"};
};

// Each vehicle's frame: its body placed at the x of its `GraphicsIndex`.
void PlacedFrame(const CXR_BaseVehicle& vehicle, CXR_GraphicsManager::SVehicleFrame* frame)
{
    *frame = CXR_GraphicsManager::SVehicleFrame{};
    // The frame was cleared just above, so whatever is not set from here on has its default value.
    // This flag makes the body matrix count for a local car.
    frame->m_bHasPhysics = true;
    // Row 3 of a matrix holds the translation, so a vehicle with index 8 stands at x 8. Different
    // indices let a test tell which vehicle a pose came from.
    frame->m_mBody.m[3][0] = float(vehicle.GraphicsIndex);
    frame->m_fSpeed = 10.0f;
}

// Writes its calls into a log that belongs to the test. The destructor writes there too, so the
// log must outlive the drawable and any manager that holds it.
class CountingDrawable : public RaceDrawable {
public:
    explicit CountingDrawable(std::vector<const char*>* log) : m_log(log) {}
    ~CountingDrawable() override { m_log->push_back("gone"); }
    void Update(float, float stepped, const ZUN::CCamera*) override
    {
        m_log->push_back("update");
        // Keeps the second time argument, so a test that passes two different times can tell that
        // the stepped one arrived.
        lastStep = stepped;
    }
    void Reset() override { m_log->push_back("reset"); }
    void SetVisible(bool visible) override
    {
        m_log->push_back("visible");
        // The base call keeps the drawable's own visibility in step; the log alone would leave it
        // unchanged.
        RaceDrawable::SetVisible(visible);
    }
    float lastStep = 0.0f;

private:
    std::vector<const char*>* m_log;
};

} // namespace

TEST(RaceGraphics, OnlyAGameWorldIsKept)
{
    // The registry creates by class id and returns the base type, so the result has to be cast
    // down to the game world.
    ZUN::CGameWorld* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ASSERT_NE(world, nullptr);
    // The test holds a reference of its own, so the world lives until the Release at the end,
    // whatever SetWorld takes or drops in between.
    ZUN::ObjectRef::AddRef(world);
    ZUN::CCamera other;
    CXR_GraphicsManager graphics;
    EXPECT_EQ(graphics.SetWorld(world), world);
    EXPECT_EQ(graphics.GetWorld(), world);
    // A camera fits the parameter type but is no game world, so the class has to be checked at run
    // time. A refused object also removes the world that was set before, rather than leaving it in
    // place.
    EXPECT_EQ(graphics.SetWorld(&other), nullptr);
    EXPECT_EQ(graphics.GetWorld(), nullptr) << "another class clears the world";
    EXPECT_EQ(graphics.SetWorld(nullptr), nullptr);
    ZUN::ObjectRef::Release(world);
}

TEST(RaceGraphics, TheSetUpGivesAVehicleWithoutCockpitItsThreeInputs)
{
    // Declared before the manager, so the manager, which holds pointers into the car, is destroyed
    // first.
    LifeCar c;
    CXR_BaseVehicle* vehicles[] = {&c.vehicle};
    CXR_GraphicsManager graphics;
    graphics.TakeVehicles(vehicles, 1);
    graphics.SetUp();
    ASSERT_NE(c.Body(), nullptr);
    EXPECT_EQ(c.Body()->GetClassId(), BehaviourInputVehicle::kClassId);
    ASSERT_NE(c.driver.GetInput(), nullptr);
    ASSERT_NE(c.codriver.GetInput(), nullptr);
    EXPECT_EQ(c.driver.GetInput()->GetClassId(), CockpitBehaviourInput::kClassId);
    EXPECT_EQ(c.codriver.GetInput()->GetClassId(), CockpitBehaviourInput::kClassId);

    // Remembered to show that a second set-up does not replace the input: code that keeps the
    // pointer between set-ups relies on this for local cars.
    BehaviourInputVehicle* first = c.Body();
    graphics.SetUp();
    EXPECT_EQ(c.Body(), first) << "a local car keeps its input";

    // After this the components point to no input, so an input pointer taken earlier, such as
    // `first`, must not be used any more.
    graphics.ReleaseInputs();
    EXPECT_EQ(c.body.GetInput(), nullptr);
    EXPECT_EQ(c.driver.GetInput(), nullptr);
    EXPECT_EQ(c.codriver.GetInput(), nullptr);
}

TEST(RaceGraphics, ARemoteCarGetsANewInputAtEachSetUpAndShowsItsNetworkPose)
{
    LifeCar c;
    c.vehicle.Remote = true;
    // Puts the physics body at x 40 while the network pose stays at x 0, so the x alone tells
    // which of the two the frame used.
    c.vehicle.GraphicsIndex = 40;
    CXR_BaseVehicle* vehicles[] = {&c.vehicle};
    CXR_GraphicsManager graphics;
    graphics.SetFrameReader(&PlacedFrame);
    graphics.TakeVehicles(vehicles, 1);
    graphics.SetUp();
    ASSERT_NE(c.Body(), nullptr);
    // The pose of a remote car is read from StoredMatrix. It is written after the set-up, because
    // the set-up makes the input that holds it.
    c.Body()->StoredMatrix.m[3][2] = -9.0f;
    graphics.Update(0.02f, 0.02f);
    EXPECT_FLOAT_EQ(c.Body()->m_mWorld.m[3][2], -9.0f) << "the network pose";
    EXPECT_FLOAT_EQ(c.Body()->m_mWorld.m[3][0], 0.0f) << "not the physics body";

    // Replaces the remote car's input, so the pointer has to be fetched again through Body() and
    // the pose written above is lost.
    graphics.SetUp();
    ASSERT_NE(c.Body(), nullptr);
    // The content is compared and not the pointer, since the allocator may place the new input
    // where the old one was.
    EXPECT_FLOAT_EQ(c.Body()->StoredMatrix.m[3][2], 0.0f) << "a fresh input, whatever its address";

    // The flag is read in the frame itself: the car changes from network pose to physics without
    // another set-up.
    c.vehicle.Remote = false;
    graphics.Update(0.02f, 0.02f);
    EXPECT_FLOAT_EQ(c.Body()->m_mWorld.m[3][0], 40.0f) << "a local car follows its physics";
}

TEST(RaceGraphics, TheFrameFillsEveryVehicleAndFollowsTheTargetsCockpitView)
{
    LifeCar a, b;
    a.vehicle.GraphicsIndex = 3;
    b.vehicle.GraphicsIndex = 8;
    CXR_BaseVehicle* vehicles[] = {&a.vehicle, &b.vehicle};
    ZUN::CGameWorld* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ZUN::ObjectRef::AddRef(world);
    {
        // The inner scope ends the manager before the test gives back its reference to the world.
        CXR_GraphicsManager graphics;
        graphics.SetWorld(world);
        graphics.SetFrameReader(&PlacedFrame);
        graphics.TakeVehicles(vehicles, 2);
        // The target is the second vehicle, so a manager that simply took the first one would fail
        // the checks of the view below.
        graphics.SetCameraTarget(&b.vehicle);
        graphics.SetUp();
        EXPECT_EQ(world->GetCockpitRequest(), 0) << "the set-up tells the world the view: outside";
        graphics.Update(0.02f, 0.02f);
        EXPECT_FLOAT_EQ(a.Body()->m_mWorld.m[3][0], 3.0f);
        EXPECT_FLOAT_EQ(b.Body()->m_mWorld.m[3][0], 8.0f);
        // The speed of the frame reaches the crew's input as well as the body's, so one read of
        // the vehicle serves its several components.
        EXPECT_FLOAT_EQ(static_cast<CockpitBehaviourInput*>(b.driver.GetInput())->Speed, 10.0f);

        // The view is polled at the update: changing the flag on the vehicle is enough, and the
        // world hears of it with the next frame, in both directions.
        b.vehicle.CockpitView = true;
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(world->GetCockpitRequest(), 1);
        b.vehicle.CockpitView = false;
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(world->GetCockpitRequest(), 0);

        // Giving up the vehicles has to clear the camera target as well, or the manager would go
        // on reading a vehicle it no longer holds.
        graphics.TakeVehicles(nullptr, 0);
        EXPECT_EQ(graphics.GetVehicleCount(), 0u);
        // Set so that a target still followed would show: the request would then become 1 at the
        // next update.
        b.vehicle.CockpitView = true;
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(world->GetCockpitRequest(), 0) << "a vehicle that went is no longer followed";
    }
    ZUN::ObjectRef::Release(world);
}

TEST(RaceGraphics, DisablingAnEntryThatIsNotEnabledChangesNothing)
{
    Part p1, p2, p3, outsider;
    CXR_GraphicsManager graphics;
    graphics.AddComponentEntry(&p1, 0);
    graphics.AddComponentEntry(&p2, 0);
    graphics.AddComponentEntry(&p3, 0);
    ASSERT_EQ(graphics.GetEnabledEntryCount(), 3u);

    // The enabled entries form the front part of the list and a count marks its end. Disabling p1
    // swaps it with the last enabled entry and lowers the count: p1, p2, p3 with 3 enabled becomes
    // p3, p2, p1 with 2. The order of the entries is therefore not kept.
    graphics.DisableComponentEntry(&p1);
    EXPECT_EQ(graphics.GetEnabledEntryCount(), 2u);
    EXPECT_EQ(graphics.GetComponentEntry(2), &p1) << "swapped past the last enabled entry";
    EXPECT_EQ(graphics.GetComponentEntry(0), &p3);

    // Two entries that are not in the enabled part: p1 is in the list but already disabled, and
    // the outsider was not added yet. Lowering the count for either would disable p2 by mistake.
    // The casts give the braced list a single element type.
    for (GCLib::GraphicComponentInterface* again : {static_cast<GCLib::GraphicComponentInterface*>(&p1),
                                                    static_cast<GCLib::GraphicComponentInterface*>(&outsider)}) {
        graphics.DisableComponentEntry(again);
        EXPECT_EQ(graphics.GetEnabledEntryCount(), 2u);
        EXPECT_EQ(graphics.GetComponentEntry(0), &p3);
        EXPECT_EQ(graphics.GetComponentEntry(1), &p2);
        EXPECT_EQ(graphics.GetComponentEntry(2), &p1);
    }

    // The list is p3, p2 | p1 with 2 enabled. The new entry must land at index 2, inside the
    // enabled part, so the disabled p1 moves on to index 3.
    graphics.AddComponentEntry(&outsider, 0);
    EXPECT_EQ(graphics.GetEnabledEntryCount(), 3u);
    EXPECT_EQ(graphics.GetComponentEntry(2), &outsider) << "a new entry joins the enabled part";
    EXPECT_EQ(graphics.GetComponentEntry(3), &p1);

    graphics.Reset();
    // The disabled p1 is among them: the release goes over the whole list and not just its enabled
    // part, and reaches an entry once.
    for (Part* p : {&p1, &p2, &p3, &outsider}) EXPECT_EQ(p->released, 1) << "the reset releases every entry";
}

TEST(RaceGraphics, TimedEffectsFollowTheFieldSize)
{
    struct Case {
        size_t entries, vehicles;
        bool online;
        int items;
        float life;
    };
    // Two entries with two vehicles get 2 items that last 1000000 s, and three with three already
    // get 21 items for 5 s, so the limit lies between them. Online lowers the full field to 8
    // items and 3 s. With more vehicles than entries, as in 3 of 4, the small setting applies
    // again whatever the number.
    const Case cases[] = {
        {2, 2, false, 2, 1000000.0f}, {10, 10, false, 21, 5.0f}, {10, 10, true, 8, 3.0f},
        {3, 3, false, 21, 5.0f},      {3, 4, false, 2, 1000000.0f}, // ghosts in the race
    };
    for (const Case& c : cases) {
        // A new manager for each case, so that no capacity or age is left over from the case
        // before.
        CXR_GraphicsManager graphics;
        graphics.ConfigureTimedEffects(c.entries, c.vehicles, c.online);
        SlotPool& slots = graphics.GetParticleManager().GetEffectSlots();
        EXPECT_EQ(slots.GetCapacity(0), c.items) << c.entries << " of " << c.vehicles;
        EXPECT_FLOAT_EQ(slots.GetReleaseAge(), c.life) << c.entries << " of " << c.vehicles;
    }
}

TEST(RaceGraphics, TimedEffectsAgeWithTheSteppedTimeAndGoAtTheReset)
{
    CXR_GraphicsManager graphics;
    // Ten of ten offline gives the release age of 5 s that the steps below are measured against.
    graphics.ConfigureTimedEffects(10, 10, false);
    SlotPool& slots = graphics.GetParticleManager().GetEffectSlots();
    int level = 0;
    ASSERT_NE(slots.Allocate(&level), nullptr);
    // The two times differ on purpose. By the stepped time the item is now 4 s old, still below 5,
    // so it stays.
    graphics.Update(1.0f, 4.0f);
    EXPECT_EQ(slots.GetUsedCount(0), 1);
    // The age becomes 4 + 1.5 = 5.5 s and the slot is freed. By the first argument it would be
    // just 2 s old and still in use.
    graphics.Update(1.0f, 1.5f);
    EXPECT_EQ(slots.GetUsedCount(0), 0) << "older than 5 s by the stepped time";
    // A fresh item, far from its release age, so that its end can come from the reset alone.
    ASSERT_NE(slots.Allocate(&level), nullptr);
    graphics.Reset();
    EXPECT_EQ(slots.GetUsedCount(0), 0);
}

TEST(RaceGraphics, TrackEmittersSwitchByRangeAndView)
{
    ZUN::CCamera camera;
    camera.SetProjection(1.2f, 1.0f, 0.1f, 1000.0f);
    // The eye at the origin looking down +z.
    CXR_GraphicsManager graphics;
    graphics.SetCamera(&camera);
    struct Case {
        ZUN::GVector3 at;
        bool withRange;
        bool on;
    };
    // One range shared by the emitters that have one. It is handed over by address because a null
    // pointer means no range at all.
    const float range = 50.0f;
    // An emitter is on when it is both in view and within its range. The first and the last case
    // each fail one of the two conditions, and the second shows that a distance equal to the
    // range, 50 of 50, still counts as inside.
    const Case cases[] = {
        {{0.0f, 0.0f, 60.0f}, true, false},  // visible but beyond its range
        {{0.0f, 0.0f, 50.0f}, true, true},   // at its range
        {{0.0f, 0.0f, 400.0f}, false, true}, // no range
        {{0.0f, 0.0f, -20.0f}, true, false}, // near but behind the camera
    };
    // Made at full size at once: the manager is given the addresses of the elements, and a vector
    // that grew later would move them.
    std::vector<ZUN::CPointEmitter> emitters(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The odd emitters start switched on and the even ones off. Case 2 must therefore be
        // switched on and case 3 off, while cases 0 and 1 must keep the state they start with.
        if (i % 2) emitters[i].SwitchOn();
        graphics.AddEmitterEntry(&emitters[i], cases[i].at, cases[i].withRange ? &range : nullptr);
    }
    graphics.Update(0.02f, 0.02f);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(emitters[i].IsSwitchedOn(), cases[i].on) << i;
}

TEST(RaceGraphics, TheMirrorReflectsThroughItsPlanePlacedWithTheBody)
{
    // A plane through (0, 0, 4) facing -z, car at x 3: n = (0, 0, -1), d = 4.
    const ZUN::GMatrix m = CXR_GraphicsManager::ReflectionMatrix(ZUN::GPlane{0.0f, 0.0f, -2.0f, 8.0f});
    // The last row is the translation -2dn, here z = -2 * 4 * -1 = 8. A point at z 5 goes to -5 +
    // 8 = 3, as far before the plane z = 4 as it was behind it.
    const float expected[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 8, 1}};
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(m.m[r][col], expected[r][col], 1e-6f) << r << "," << col;

    // A tilted plane: I - 2nn' with translation -2dn.
    const float a = 0.6f, b = 0.8f, d = -2.5f;
    // Here 0.6 and 0.8 already give a unit normal. The first diagonal term is 1 - 0.72 = 0.28 and
    // the translation is (3, 4, 0).
    const ZUN::GMatrix t = CXR_GraphicsManager::ReflectionMatrix(ZUN::GPlane{a, b, 0.0f, d});
    EXPECT_NEAR(t.m[0][0], 1.0f - 2.0f * a * a, 1e-6f);
    EXPECT_NEAR(t.m[0][1], -2.0f * a * b, 1e-6f);
    EXPECT_NEAR(t.m[1][1], 1.0f - 2.0f * b * b, 1e-6f);
    EXPECT_NEAR(t.m[2][2], 1.0f, 1e-6f);
    EXPECT_NEAR(t.m[3][0], -2.0f * a * d, 1e-6f);
    EXPECT_NEAR(t.m[3][1], -2.0f * b * d, 1e-6f);
    // A point on the plane stays; one off it goes to the other side.
    ZUN::GVector3 on{a * -d, b * -d, 5.0f}, moved;
    on.TransformCoord(moved, t);
    EXPECT_NEAR(moved.x, on.x, 1e-5f);
    EXPECT_NEAR(moved.y, on.y, 1e-5f);

    LifeCar c;
    c.vehicle.GraphicsIndex = 3;
    CXR_BaseVehicle* vehicles[] = {&c.vehicle};
    CXR_GraphicsManager graphics;
    graphics.SetFrameReader(&PlacedFrame);
    graphics.TakeVehicles(vehicles, 1);
    graphics.SetUp();
    CXR_GraphicsManager::SMirror mirror;
    mirror.m_pVehicle = &c.vehicle;
    // Point and normal are given in the space of the car. With the body at x 3 the point comes to
    // x 4 in the world, and the plane has to be placed anew with each frame as the car moves.
    mirror.m_vLocalPoint = {1.0f, 0.0f, 0.0f};
    mirror.m_vLocalNormal = {1.0f, 0.0f, 0.0f};
    graphics.AddMirror(mirror);
    graphics.Update(0.02f, 0.02f);
    // The plane x = 4: a point at x 5 reflects to x 3.
    ZUN::GVector3 p{5.0f, 1.0f, 2.0f}, r;
    // With n = (1, 0, 0) and d = -4 the translation in x is 8, so x 5 becomes -5 + 8 = 3, while y
    // and z are kept.
    p.TransformCoord(r, graphics.GetMirror(0).m_mReflection);
    EXPECT_NEAR(r.x, 3.0f, 1e-5f);
    EXPECT_NEAR(r.y, 1.0f, 1e-5f);
    EXPECT_TRUE(graphics.GetMirror(0).m_bActive);
    // Visibility is read at the update, so the mirror stops with the next frame and stays in the
    // list.
    c.vehicle.Visible = false;
    graphics.Update(0.02f, 0.02f);
    EXPECT_FALSE(graphics.GetMirror(0).m_bActive) << "a hidden car's mirror rests";
    // A mirror holds a plain pointer to its vehicle, so it may not stay behind once the vehicles
    // are given up.
    graphics.TakeVehicles(nullptr, 0);
    EXPECT_EQ(graphics.GetMirrorCount(), 0u) << "a mirror goes with its vehicle";
}

TEST(RaceGraphics, DrawablesUpdateEachFrameReshowAtSetUpAndGoAtTheReset)
{
    // Lives outside the scope of the manager, because the last drawable writes to it while the
    // manager is being destroyed.
    std::vector<const char*> log;
    {
        CXR_GraphicsManager graphics;
        // The manager takes ownership and deletes the drawable itself. This pointer may be read
        // just as long as the manager holds it, which is until the reset below.
        auto* marked = MemNew<CountingDrawable>(&log);
        graphics.AddDrawable(marked, CXR_GraphicsManager::kReshowAtSetUp);
        graphics.AddDrawable(MemNew<CountingDrawable>(&log), 0);
        graphics.SetUp();
        EXPECT_EQ(log, (std::vector<const char*>{"visible"})) << "only the marked drawable";
        log.clear();
        graphics.Update(0.02f, 0.5f);
        EXPECT_EQ(log, (std::vector<const char*>{"update", "update"}));
        EXPECT_FLOAT_EQ(marked->lastStep, 0.5f);
        log.clear();
        graphics.Reset();
        // The order matters: a drawable is reset and deleted before the next one is touched, so a
        // drawable's Reset must not rely on the ones that came before it in the list.
        EXPECT_EQ(log, (std::vector<const char*>{"reset", "gone", "reset", "gone"}));
        EXPECT_EQ(graphics.GetDrawableCount(), 0u);
        // Added after the reset and never removed, so that the destructor of the manager has
        // something left to delete.
        graphics.AddDrawable(MemNew<CountingDrawable>(&log), 0);
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<const char*>{"gone"})) << "the manager deletes what it still holds";
}

TEST(RaceGraphics, TheInstalledBuilderMakesTheRaceGraphics)
{
    // The installed builder is shared by the whole program. It is remembered here and put back at
    // the end, so that other tests find what they had before.
    RaceConstruction::RaceGraphicsBuilder* before = RaceConstruction::RaceGraphicsBuilder::GetInstalled();
    CXR_GraphicsManagerBuilder::InstallDefault();
    RaceConstruction::RaceGraphicsBuilder* builder = RaceConstruction::RaceGraphicsBuilder::GetInstalled();
    ASSERT_NE(builder, nullptr);
    // The caller owns what Create returns. The argument travels through the builder into the
    // manager, where GetParameter gives it back.
    RaceConstruction::RaceGraphics* made = builder->Create(7);
    // The builder returns the base type; the dynamic cast shows that the object behind it really
    // is the graphics manager.
    auto* graphics = dynamic_cast<CXR_GraphicsManager*>(made);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(graphics->GetParameter(), 7);
    MemDeleteObject(made);
    RaceConstruction::RaceGraphicsBuilder::Install(before);
}

namespace {

// A behaviour of any class that counts its resets.
class CountedBehaviour : public GCLib::GraphicBehaviourInterface {
public:
    // The id is free to choose, so one class can pose as any behaviour that code recognises by its
    // class id alone.
    explicit CountedBehaviour(uint32_t classId) : m_classId(classId) {}
    uint32_t GetClassId() const override { return m_classId; }
    void Update(GCLib::BehaviourInput*) override {}
    void Reset() override { ++resets; }
    int resets = 0;

private:
    uint32_t m_classId;
};

// A component with named groups of behaviours, children and an input.
class GroupedComponent : public GCLib::GraphicComponentInterface {
public:
    GCLib::BehaviourGroup* AddGroup(const char* name)
    {
        // Groups are held by pointer, so the address returned here stays valid when later groups
        // make the vector grow.
        groups.push_back(std::make_unique<GCLib::BehaviourGroup>());
        groups.back()->SetName(name);
        return groups.back().get();
    }
    GCLib::BehaviourGroup* FindGroup(uint64_t hash) const override
    {
        // Groups are matched by the hash of the name. The first match wins if a name was added
        // twice, and an unknown hash gives null.
        for (const auto& g : groups)
            if (g->GetNameHash() == hash) return g.get();
        return nullptr;
    }
    size_t GetChildCount() const override { return children.size(); }
    // There is no range check: the index must be below GetChildCount().
    GCLib::GraphicComponentInterface* GetChildAt(size_t i) const override { return children[i]; }
    GCLib::BehaviourInput* GetInput() const override { return input; }
    void SetInput(GCLib::BehaviourInput* value) override { input = value; }

    std::vector<std::unique_ptr<GCLib::BehaviourGroup>> groups;
    // Children and input are borrowed, not owned; they have to outlive the calls that walk through
    // them.
    std::vector<GCLib::GraphicComponentInterface*> children;
    GCLib::BehaviourInput* input = nullptr;
};

} // namespace

TEST(RaceGraphics, ResetBehavioursResetsTheRaceGroupsStatefulBehavioursDownTheChildren)
{
    // Every class that keeps race state, and two that do not.
    const uint32_t stateful[] = {0x1CA9F504u, 0x335C3CBCu, 0x37391895u, 0x38C4725Au,
                                 0x7572536Au, 0xBC46F180u, 0xEFD26124u, 0xF19BDE1Du};
    const uint32_t stateless[] = {0x02A3D4EBu, 0x12345678u};
    // Filled with the stateful classes first and the stateless ones after them, so the index alone
    // tells the final check which count to expect.
    std::vector<std::unique_ptr<CountedBehaviour>> behaviours;
    GroupedComponent parent, child, grandchild;
    // The child in the middle has no group at all. The walk must go on past a component without a
    // "Race" group, or the grandchild's behaviour would not be reached.
    parent.children = {&child};
    child.children = {&grandchild};
    GCLib::BehaviourGroup* race = parent.AddGroup("Race");
    for (uint32_t id : stateful) {
        behaviours.push_back(std::make_unique<CountedBehaviour>(id));
        race->AddEntry(behaviours.back().get(), 0);
    }
    for (uint32_t id : stateless) {
        behaviours.push_back(std::make_unique<CountedBehaviour>(id));
        race->AddEntry(behaviours.back().get(), 0);
    }
    // The same class outside the "Race" group stays as it is.
    CountedBehaviour other(0x1CA9F504u);
    parent.AddGroup("Main")->AddEntry(&other, 0);
    CountedBehaviour deep(0xF19BDE1Du);
    grandchild.AddGroup("Race")->AddEntry(&deep, 0);
    GCLib::BehaviourInput input;
    // One input on the stack shared by three components. The reset may therefore only clear their
    // pointers; deleting the input through them would be fatal.
    parent.input = child.input = grandchild.input = &input;

    CXR_GraphicsManager::ResetBehaviours(&parent);

    // The first eight behaviours must count exactly one reset, which also shows that none is
    // visited twice; the two after them must count none.
    for (size_t i = 0; i < behaviours.size(); ++i)
        EXPECT_EQ(behaviours[i]->resets, i < std::size(stateful) ? 1 : 0) << std::hex << behaviours[i]->GetClassId();
    EXPECT_EQ(other.resets, 0);
    EXPECT_EQ(deep.resets, 1);
    EXPECT_EQ(parent.input, nullptr);
    EXPECT_EQ(child.input, nullptr);
    EXPECT_EQ(grandchild.input, nullptr);
    CXR_GraphicsManager::ResetBehaviours(nullptr); // nothing
}

TEST(RaceGraphics, TheTargetRecordTakesTheTargetsBoxCentreAndUprightHeading)
{
    ZUN::CGameWorld* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ASSERT_NE(world, nullptr);
    ZUN::ObjectRef::AddRef(world);
    LifeCar a;
    CXR_GraphicsManager graphics;
    graphics.SetWorld(world);
    CXR_BaseVehicle* vehicles[] = {&a.vehicle};
    graphics.TakeVehicles(vehicles, 1);
    graphics.SetUp();
    // A reference into the world's own record: the later calls write to this same slot, so the
    // checks below see their results without fetching it again.
    ZUN::CGameWorld::STargetSlot& slot = world->GetTargetRecord()->Current();
    // A value that is clearly left over, to show that the record is cleared even when there is no
    // target to fill it.
    slot.m_uiCounter = 7;
    graphics.UpdateTargetRecord(); // no target: only cleared
    EXPECT_EQ(slot.m_uiCounter, 0u);

    // The body turned a quarter about the vertical (first axis along -z) and moved to x 10.
    ZUN::GMatrix body = ZUN::GMatrix::IDENTITY;
    body.m[0][0] = 0.0f, body.m[0][2] = -1.0f;
    body.m[2][0] = 1.0f, body.m[2][2] = 0.0f;
    body.m[3][0] = 10.0f;
    ASSERT_NE(a.Body(), nullptr);
    // Written straight into the input and followed by UpdateTargetRecord alone, so no vehicle
    // frame comes between to place the body again.
    a.Body()->m_mWorld = body;
    graphics.SetCameraTarget(&a.vehicle);
    graphics.UpdateTargetRecord();
    EXPECT_EQ(slot.m_uiCounter, 1u);
    EXPECT_FLOAT_EQ(slot.m_vPosition.x, 10.0f) << "no box: the body's origin";
    // Heading from the third axis (z 0, x 1): c 0, s 1.
    EXPECT_NEAR(slot.m_mOrientation.m[0][0], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(slot.m_mOrientation.m[0][2], -1.0f);
    EXPECT_FLOAT_EQ(slot.m_mOrientation.m[2][0], 1.0f);
    EXPECT_FLOAT_EQ(slot.m_mOrientation.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(slot.m_mOrientation.m[3][0], 0.0f) << "no translation";

    // The body's first root object's box centre (0, 1, 3), placed by the body.
    auto* root = new ZUN::CObject3d();
    // The centre (0, 1, 3) is turned by the body: 3 along the third axis, which points along x,
    // gives x 3. With the body at x 10 the target lies at (13, 1, 0).
    root->SetBoundingBox(ZUN::GBox{{-1.0f, 0.0f, 2.0f}, {1.0f, 2.0f, 4.0f}});
    a.body.AddObject3d(root, "Root");
    graphics.UpdateTargetRecord();
    EXPECT_EQ(slot.m_uiCounter, 1u) << "cleared, then counted once";
    EXPECT_FLOAT_EQ(slot.m_vPosition.x, 13.0f);
    EXPECT_FLOAT_EQ(slot.m_vPosition.y, 1.0f);
    EXPECT_NEAR(slot.m_vPosition.z, 0.0f, 1e-6f);

    // A body on its nose (third axis upright) takes its heading from the first axis.
    ZUN::GMatrix nose = ZUN::GMatrix::IDENTITY;
    // The third axis is (0.28, 0.96, 0), almost upright, so what is left of it on the ground says
    // little about the heading. The first axis (0.6, 0, -0.8) is read as (c, 0, -s), which gives c
    // = 0.6 and s = 0.8.
    const float rows[3][3] = {{0.6f, 0.0f, -0.8f}, {0.0f, 0.0f, 1.0f}, {0.28f, 0.96f, 0.0f}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) nose.m[r][c] = rows[r][c];
    const ZUN::GMatrix upright = CXR_GraphicsManager::UprightHeading(nose);
    EXPECT_FLOAT_EQ(upright.m[0][0], 0.6f);
    EXPECT_FLOAT_EQ(upright.m[2][0], 0.8f);
    // The manager outlives this block's reference to the world, so it has to let go of the world
    // before the Release below.
    graphics.Reset();
    graphics.SetWorld(nullptr);
    ZUN::ObjectRef::Release(world);
}

namespace {

// A component that lists the behaviours a test gives it.
class ListedComponent : public GCLib::GraphicComponentInterface {
public:
    size_t GetBehaviourCount() const override { return behaviours.size(); }
    // Entries are handed out as they are, null included, so the code that walks the list has to
    // expect a null behaviour.
    GCLib::GraphicBehaviourInterface* GetBehaviourAt(size_t i) const override { return behaviours[i]; }
    std::vector<GCLib::GraphicBehaviourInterface*> behaviours;
};

} // namespace

TEST(RaceGraphics, BindingTheCarsItemsGivesEachBehaviourWhatItsClassReads)
{
    LifeCar car;
    cameralib::CXR_CameraMng cameras;
    const int32_t gravel = 2;
    GCLib::CameraBasedLodBehaviour lod;
    GCLib::DirtWheelBehaviour wheel;
    GCLib::AttachPartBehaviour part;
    GCLib::DirtBehaviour dirt;
    // The body's dents come from the car's skeleton; a car without one has none to show.
    GCLib::DeformationBehaviour deformation;
    // A source that is set beforehand, so that a null source after the binding proves that the
    // binding wrote it and not that it was never set.
    struct Stale : DeformationSource {
        DeformableSkeletonState* GetDeformableSkeletonState() override { return nullptr; }
        ZUN::GVector3 GetSkeletonOffset() const override { return {}; }
    } stale;
    deformation.SetDeformationSource(&stale);
    // A behaviour that claims a class it is not is left alone.
    CountedBehaviour impostor(GCLib::CameraBasedLodBehaviour::kClassId);
    ListedComponent component;
    // The null at the end has to be skipped by the binding as well.
    component.behaviours = {&lod, &wheel, &part, &dirt, &deformation, &impostor, nullptr};
    CXR_GraphicsManager::SVehicleBinding binding;
    binding.m_szName = "TestCar";
    binding.m_pCameras = &cameras;
    // The binding takes the surface by address, and the wheel is expected to hold the value behind
    // it.
    binding.m_piWheelSurfaces = &gravel;

    // Declared last, so it is destroyed before the behaviours, the cameras and the car whose
    // addresses it receives.
    CXR_GraphicsManager graphics;
    // Either pointer missing makes the call do nothing; in particular no record of attachable
    // parts may be left behind for a car that was not bound.
    graphics.BindVehicleItems(nullptr, &car.vehicle, binding);
    graphics.BindVehicleItems(&component, nullptr, binding);
    EXPECT_EQ(graphics.GetAttachablePartsCount(), 0u) << "nothing without the component or the car";

    graphics.BindVehicleItems(&component, &car.vehicle, binding);
    EXPECT_EQ(lod.GetCameraManager(), &cameras);
    EXPECT_EQ(wheel.GetSurfaceSet(), gravel);
    EXPECT_EQ(deformation.GetDeformationSource(), nullptr);
    // One record of parts is made for the car, and the behaviours that need it share that record
    // as observers instead of getting one each.
    ASSERT_EQ(graphics.GetAttachablePartsCount(), 1u);
    EXPECT_EQ(graphics.GetAttachableParts(0)->GetObserverCount(), 2u) << "the part and the body dirt watch the parts";
    graphics.Update(0.02f, 0.02f); // a car without physics: its parts are not refreshed
}

TEST(RaceGraphics, TheGraphicsModesRunTheRaceGroupAloneWhileRacingAndThePauseGroupWhilePaused)
{
    // In the results 2 runs a group alone and 1 stops it. The pause group needs both the flag and
    // the ordinary paused phase: a forced pause has the flag set and still gives 1, 1. The force
    // flag wins over the rest, as the last case shows with a race that is otherwise normally
    // paused.
    const struct {
        bool force, paused;
        int phase;
        int32_t race, pause;
    } cases[] = {
        {false, false, CAbsRace::kPhaseRunning, 2, 1}, {false, true, CAbsRace::kPhasePaused, 1, 2},
        {false, true, CAbsRace::kPhaseForcedPause, 1, 1}, {false, false, CAbsRace::kPhaseOver, 1, 1},
        {true, true, CAbsRace::kPhasePaused, 1, 1},
    };
    for (const auto& c : cases) {
        // Zero is neither of the two expected results, so an output that was not written would be
        // noticed.
        int32_t race = 0, pause = 0;
        CAbsRace::GraphicsModes(c.force, c.paused, c.phase, &race, &pause);
        EXPECT_EQ(race, c.race) << c.force << c.paused << c.phase;
        EXPECT_EQ(pause, c.pause) << c.force << c.paused << c.phase;
    }

    GCLib::GraphicComponent shown, disabled;
    for (GCLib::GraphicComponent* c : {&shown, &disabled})
        for (const char* group : {"Race", "Pause", "Main"}) {
            c->AddGroup(group, 0);
            // After this the groups are active, which is the state that the untouched component
            // must still show below.
            c->SetGroupActivation(ZUN::Hash64(group), 0);
        }
    CXR_GraphicsManager graphics;
    graphics.AddComponentEntry(&disabled, 0);
    graphics.AddComponentEntry(&shown, 0);
    // The disabled entry was added first, so it is swapped behind the shown one and the mode
    // change has to stop at the enabled count.
    graphics.DisableComponentEntry(&disabled);
    auto active = [](const GCLib::GraphicComponent& c, const char* group) {
        return c.FindGroup(ZUN::Hash64(group))->IsActive();
    };
    // Running a group alone switches off the others in the component too: "Main" goes off although
    // neither argument speaks of it.
    graphics.SetGraphicsMode(2, 1);
    EXPECT_TRUE(active(shown, "Race"));
    EXPECT_FALSE(active(shown, "Pause"));
    EXPECT_FALSE(active(shown, "Main")) << "the race group alone";
    EXPECT_TRUE(active(disabled, "Main")) << "a disabled entry is left as it is";
    // The two modes trade places in one call: the race group has to be stopped and the pause group
    // started, without a step in between that stops both.
    graphics.SetGraphicsMode(1, 2);
    EXPECT_FALSE(active(shown, "Race"));
    EXPECT_TRUE(active(shown, "Pause"));
    // With both at 1 nothing is started in exchange, so the pause group that ran alone just stops.
    graphics.SetGraphicsMode(1, 1);
    EXPECT_FALSE(active(shown, "Pause"));
}

TEST(RaceGraphics, TheWorldsNearObjectIsTheTopOfTheFollowedCarsBody)
{
    ZUN::CGameWorld* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ASSERT_NE(world, nullptr);
    ZUN::ObjectRef::AddRef(world);
    {
        LifeCar a;
        auto* root = new ZUN::CObject3d();
        a.body.AddObject3d(root, "Root");
        CXR_GraphicsManager graphics;
        graphics.SetWorld(world);
        CXR_BaseVehicle* vehicles[] = {&a.vehicle};
        graphics.TakeVehicles(vehicles, 1);
        graphics.SetUp();
        // The first frame runs before a target is set, so the body is already set up with a root
        // object and the missing target is the one reason for null.
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(world->GetNearObject(), nullptr) << "no car followed";

        ZUN::GMatrix body = ZUN::GMatrix::IDENTITY;
        body.m[3][0] = 7.0f;
        // No frame reader is set in this test, so the pose written here is still there after the
        // update and reaches the world as the near matrix.
        a.Body()->m_mWorld = body;
        graphics.SetCameraTarget(&a.vehicle);
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(world->GetNearObject(), root);
        EXPECT_FLOAT_EQ(world->GetNearMatrix().m[3][0], 7.0f);
        world->SetNearObject(nullptr, ZUN::GMatrix::IDENTITY); // the car's objects go before the world
        graphics.Reset();
        graphics.SetWorld(nullptr);
    }
    ZUN::ObjectRef::Release(world);
}

TEST(RaceGraphics, ACarsMirrorReflectionCrossesToTheDrawingAtTheSynchronisation)
{
    ZUN::CGameWorld* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ASSERT_NE(world, nullptr);
    ZUN::ObjectRef::AddRef(world);
    // The world may already have synchronisations waiting, so the checks below compare with this
    // count and not with zero.
    const size_t waiting = world->GetPendingThreadSyncCount();
    {
        LifeCar mirrored, plain;
        mirrored.vehicle.GraphicsIndex = 3;
        CXR_BaseVehicle* vehicles[] = {&mirrored.vehicle, &plain.vehicle};
        CXR_GraphicsManager graphics;
        graphics.SetFrameReader(&PlacedFrame);
        graphics.TakeVehicles(vehicles, 2);
        CXR_GraphicsManager::SMirror mirror;
        mirror.m_pVehicle = &mirrored.vehicle;
        mirror.m_vLocalPoint = {1.0f, 0.0f, 0.0f};
        mirror.m_vLocalNormal = {1.0f, 0.0f, 0.0f};
        graphics.AddMirror(mirror);
        // The mirror is known but the world is not. The hand-over object is registered with the
        // world, so without one none can be made, and a later set-up has to catch up.
        graphics.SetUp();
        EXPECT_EQ(graphics.GetReflectionSyncCount(), 0u) << "no world, no hand-over";

        graphics.SetWorld(world);
        graphics.SetUp();
        // A repeated set-up must find the object of the first one; a second object would be
        // registered with the world twice for the same car.
        graphics.SetUp();
        ASSERT_EQ(graphics.GetReflectionSyncCount(), 1u) << "one for the car with a mirror, once";
        EXPECT_EQ(graphics.FindReflectionSync(&plain.vehicle), nullptr);
        RenderLib::CThreadReflectionMatrix* sync = graphics.FindReflectionSync(&mirrored.vehicle);
        ASSERT_NE(sync, nullptr);
        EXPECT_EQ(world->GetPendingThreadSyncCount(), waiting + 1) << "waits for the world's activation";
        // The matrix the drawing starts with, before any reflection has crossed over: a flip in y.
        const ZUN::GMatrix flip = RenderLib::CThreadReflectionMatrix::MirrorFlip();
        EXPECT_FLOAT_EQ(flip.m[1][1], -1.0f);
        EXPECT_TRUE(sync->GetRenderMatrix().Equals(flip));
        EXPECT_FALSE(sync->IsReady());

        // Writes the game's side of the pair and nothing else, so the drawing can go on reading
        // its own matrix while the game works on the next one.
        graphics.Update(0.02f, 0.02f);
        EXPECT_TRUE(sync->GetMatrix().Equals(graphics.GetMirror(0).m_mReflection));
        EXPECT_TRUE(sync->GetRenderMatrix().Equals(flip)) << "the drawing keeps its own until the synchronisation";
        // This call copies the game's matrix to the drawing's side and makes the object ready. It
        // returns false so that it keeps being called, since a new reflection has to cross in
        // later frames too.
        EXPECT_FALSE(sync->CallThird()) << "never finished";
        EXPECT_TRUE(sync->IsReady());
        EXPECT_TRUE(sync->GetRenderMatrix().Equals(graphics.GetMirror(0).m_mReflection));

        // The object was still waiting in the world, so the reset must take it out there as well
        // as drop it; otherwise the world would keep a pointer to an object that is gone.
        graphics.Reset();
        EXPECT_EQ(graphics.GetReflectionSyncCount(), 0u);
        EXPECT_EQ(world->GetPendingThreadSyncCount(), waiting) << "taken back from the world";
        graphics.SetUp();
        EXPECT_EQ(graphics.GetReflectionSyncCount(), 0u) << "the reset took the mirrors too";
    }
    ZUN::ObjectRef::Release(world);
}

// A car's terrain and contact effects: one group per effect kind from the race's set-ups,
// dust thrown up by speed and slip on its own ground, debris where the frame's strongest
// collision on a listed material struck, the reserved slots the mask switches off, and the
// vehicle events the behaviour hears once subscribed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/ParticleCompanionRenderer.h"
#include "game3d/graphic_component/vehicle/ParticlesBehaviour.h"
#include "game/components/DamageComponent.h"
#include "libs/collisionlib/CollisionReport.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/collisionlib/tests/BangingCar.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/graphics/ParticleManager.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"
#include "platform/render/Object3d.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/PointEmitter.h"

namespace VehicleEmitterGroupsTest {

using Set = VehicleParticleSet;

// These kinds double as slot numbers: GroupTable::Add registers a system, its emitters and its
// records under the same number that a set-up carries in its kind field.
constexpr int kDustLight = 15; // a terrain kind
constexpr int kDustHeavy = 17;
constexpr int kMetal = 36;     // a contact kind
constexpr int kSparks = 10;    // neither
// Groups compare materials by these hashes. The collision report further down carries
// CObjectId("FENCE") and must come out as kFence, so the spelling has to match there.
const uint64_t kGravel = ZUN::CObjectId::HashOf("GRAVEL");
const uint64_t kTarmac = ZUN::CObjectId::HashOf("TARMAC");
const uint64_t kFence = ZUN::CObjectId::HashOf("FENCE");
const uint64_t kWall = ZUN::CObjectId::HashOf("WALL");
// Membership is tested by bit, so a wall can match a group without its own id being listed.
constexpr uint64_t kWallBit = uint64_t(1) << 12;

// The race's particle table: every system emits 50 a second at speed 4.
struct GroupTable {
    // A world-space table's systems place their particles in the world.
    explicit GroupTable(bool worldSpace = false)
    {
        // The slots are prepared before the first Add puts a system into one.
        manager.PrepareSlots();
        // The shared system record is filled in before the Add calls below hand its address to the
        // manager.
        system.m_bWorldSpaceSystem = worldSpace;
        system.m_fEmissionRate = 50.0f;
        system.m_fVelocity = 4.0f;
        system.m_vDirection = ZUN::GVector3{0.0f, 0.0f, 1.0f};
        // Eight emitters serve two four-wheeled cars. The first test counts on this: one car
        // leaves four free, and a second can still take a full set.
        for (int kind : {kDustLight, kDustHeavy}) Add(kind, 8);
        // One more than the single emitter a Debris group takes, so a test can see that exactly
        // one was used.
        Add(kMetal, 2);
        // One emitter per wheel of a single car, so the first car to bind empties these pools.
        for (int kind : {Set::kKindSmoke, Set::kKindSand, Set::kKindDirt, Set::kKindGrass}) Add(kind, 4);
        Add(Set::kKindFall, 2);
        Add(Set::kKindFallRider, 1);
    }
    // Returns void because gtest's fatal assertions need that. It also lets the constructor use
    // them, through this call. A failed assertion leaves only Add, and the calling test carries
    // on.
    void Add(int slot, uint32_t count)
    {
        ZUN::CParticleSystem* s = manager.CreateParticleSystem("System", "", nullptr, 30, count, 0, 0.0f, 0.0f);
        ASSERT_NE(s, nullptr);
        // The emitters go into the pool of this slot, which is the pool CountFreeEmitters(slot)
        // reports on.
        manager.CreateEmitters("Type", count, 10.0f, 0.0f, 30, s, ZUN::SPointEmissionParams{}, slot);
        ASSERT_TRUE(manager.SetSystem(slot, s));
        // All slots share the same two records, so the rate of 50 and the speed of 4 hold for
        // every kind added here.
        manager.RegisterEntry(slot, &system, &type);
    }
    // The records outlive the table that points at them.
    ZUN_SLegacyPSystem system;
    ZUN_SLegacyPType type;
    // Members are destroyed in reverse order of declaration, so the manager goes first while both
    // records still exist. Keep it last.
    ParticleManager manager;
};

// Dust from gravel: by speed from 5 to 40, decaying by half a frame off gravel.
EmitterGroupSetup Dust(int kind = kDustLight)
{
    EmitterGroupSetup g;
    g.kind = kind;
    // The slot's rate is multiplied by this on each update spent on another material: 50 becomes
    // 25, then 12.5.
    g.persistency = 0.5f;
    // The rate grows linearly across the speed range: at 22.5 it is (22.5 - 5) / (40 - 5) = 0.5 of
    // the system's 50, so 25 a second.
    g.rateBySpeed = true;
    g.minVehicleSpeed = 5.0f;
    g.maxVehicleSpeed = 40.0f;
    g.terrains = {kGravel};
    // One emitter per wheel: slot i throws from wheel i.
    g.emitters.resize(4);
    return g;
}

// Debris off fences and anything in the wall's group, by impulse from 500 to 20,000, thrown
// from the contact moved by half the other body's height.
EmitterGroupSetup Debris()
{
    EmitterGroupSetup g;
    g.kind = kMetal;
    g.rateByImpulse = true;
    g.minImpulse = 500.0f;
    g.maxImpulse = 20000.0f;
    // A collision matches if its material id is in this list or its bit is in collisionMembers
    // below; either one is enough.
    g.collisions = {kFence};
    g.collisionMembers = kWallBit;
    // One emitter is enough, because debris leaves from the single contact point and not from the
    // wheels.
    g.emitters.resize(1);
    // These are fractions of the other body's extent along each axis. A body 4 high lifts the
    // debris by 4 * 0.5 = 2, while x and z stay at the contact.
    g.emitters[0].boxRatio = ZUN::GVector3{0.0f, 0.5f, 0.0f};
    g.emitters[0].boxRatioEnabled = true;
    return g;
}

// A frame with four wheels on the same material. Everything not set here keeps the default of
// Frame, so water and slip are added by the tests that need them.
Set::Frame OnGround(float speed, uint64_t material)
{
    Set::Frame frame;
    frame.speed = speed;
    frame.wheelCount = 4;
    for (int i = 0; i < 4; ++i) {
        Set::WheelState& w = frame.wheels[i];
        w.onGround = true;
        w.spin = 10.0f;
        w.materialId = material;
        // The x coordinate equals the wheel's index, so an emitter's position tells which wheel it
        // was placed at.
        w.pos = ZUN::GVector3{float(i), 0.3f, 0.0f};
    }
    return frame;
}

// A null emitter counts as off, so tests can ask about slots that got none.
bool On(const ZUN::CPointEmitter* e) { return e && e->IsSwitchedOn(); }
// The rate an emitter runs at: the inverse of its emission interval, 0 when off.
float Rate(const ZUN::CPointEmitter* e) { return On(e) && e->GetEmissionInterval() > 0.0f ? 1.0f / e->GetEmissionInterval() : 0.0f; }

// Binds one car to a fresh table, checks how the set-ups were sorted into groups, and then uses
// the free counts to show how many emitters were really taken.
TEST(VehicleEmitterGroups, EachTerrainOrContactKindTakesItsFirstSetupAndEveryReservedSlotItsEmitter)
{
    GroupTable table;
    // Differs from the first dust set-up only in its persistency, which is how the test tells
    // which of the two was kept.
    EmitterGroupSetup second = Dust();
    second.persistency = 0.9f;
    EmitterGroupSetup sparks = Debris();
    sparks.kind = kSparks; // not a terrain or contact kind: no group
    // The first argument is the number of wheels; a bike further down passes 2.
    Set set(4, false);
    // Passed in the order 36, 15, 15, 10, 17, so neither the sorting by kind nor the dropping of a
    // duplicate can come about by chance.
    set.BindEmitters(&table.manager, {Debris(), Dust(), second, sparks, Dust(kDustHeavy)});
    ASSERT_EQ(set.GetGroupCount(), 3u) << "kinds 15, 17 and 36";
    EXPECT_EQ(set.GetGroup(0).setup.kind, kDustLight) << "in kind order";
    EXPECT_EQ(set.GetGroup(0).setup.persistency, 0.5f) << "the first set-up of the kind";
    EXPECT_EQ(set.GetGroup(1).setup.kind, kDustHeavy);
    EXPECT_EQ(set.GetGroup(2).setup.kind, kMetal);
    // These lists hold positions in the group list, not kinds: groups 0 and 1 are the dusts and
    // group 2 is the metal.
    EXPECT_EQ(set.GetTerrainGroups(), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(set.GetContactGroups(), (std::vector<size_t>{2}));
    ASSERT_EQ(set.GetGroup(0).slots.size(), 4u) << "one slot per emitter of the set-up";
    for (const Set::EmitterSlot& slot : set.GetGroup(0).slots) {
        EXPECT_NE(slot.emitter, nullptr);
        EXPECT_EQ(slot.kind, kDustLight);
        // The cap on a slot's rate is taken from the emission rate of the registered system.
        EXPECT_FLOAT_EQ(slot.maxRate, 50.0f);
    }
    // 8 - 4 = 4. Had the duplicate set-up taken emitters as well, none would be left.
    EXPECT_EQ(table.manager.CountFreeEmitters(kDustLight), 4u);
    EXPECT_EQ(table.manager.CountFreeEmitters(kMetal), 1u);
    for (int kind : {Set::kKindSmoke, Set::kKindSand, Set::kKindDirt, Set::kKindGrass}) {
        for (int wheel = 0; wheel < 4; ++wheel) EXPECT_NE(set.GetReservedSlot(kind, wheel)->emitter, nullptr) << kind;
        EXPECT_EQ(table.manager.CountFreeEmitters(kind), 0u);
    }
    // GroupTable registers nothing for the exhaust kind, so there is no slot to return.
    EXPECT_EQ(set.GetReservedSlot(Set::kKindExhaust, 0), nullptr);
    EXPECT_NE(set.GetFallSlot(0).emitter, nullptr);
    EXPECT_NE(set.GetFallSlot(1).emitter, nullptr);
    EXPECT_NE(set.GetFallRiderSlot().emitter, nullptr);

    // A second car finds the dust's pool half used and the fall pools empty.
    Set other(4, false);
    other.BindEmitters(&table.manager, {Dust()});
    // The last of the second car's four emitters, which uses up the rest of the dust pool.
    EXPECT_NE(other.GetGroup(0).slots[3].emitter, nullptr);
    // An empty pool leaves the slot without an emitter and does not stop the binding, so users of
    // a slot must allow for null.
    EXPECT_EQ(other.GetFallSlot(0).emitter, nullptr);
}

// Runs each case through a single update and reads the first wheel's emitter. Speed, slip,
// material and water are varied so that each condition is seen to give or to stop the dust.
TEST(VehicleEmitterGroups, DustRisesWithSpeedAndSlipOnItsOwnGroundOnlyAndOutOfWater)
{
    struct Case {
        const char* what;
        float speed;
        float slip;
        uint64_t ground;
        // Even 0.01 of water over the wheel stops the dust.
        float water;
        bool bySpeed, bySlip;
        float rate; // expected, per second
    };
    // By slip: the threshold runs from 0.6 at rest to 0.1 at speed 30; at 15 it is 0.35, and
    // a slip of 0.675 is half-way from it to 1.
    const Case cases[] = {
        {"half-way through the speed range", 22.5f, 0.0f, kGravel, 0.0f, true, false, 25.0f},
        {"past the top speed", 50.0f, 0.0f, kGravel, 0.0f, true, false, 50.0f},
        {"below the lowest speed", 4.0f, 0.0f, kGravel, 0.0f, true, false, 0.0f},
        {"on tarmac", 22.5f, 0.0f, kTarmac, 0.0f, true, false, 0.0f},
        {"in water", 22.5f, 0.0f, kGravel, 0.01f, true, false, 0.0f},
        {"half-way through the slip range", 15.0f, 0.675f, kGravel, 0.0f, false, true, 25.0f},
        {"under the slip threshold", 15.0f, 0.3f, kGravel, 0.0f, false, true, 0.0f},
        {"both, capped at the system's rate", 50.0f, 1.0f, kGravel, 0.0f, true, true, 50.0f},
    };
    for (const Case& c : cases) {
        // A new table and set for each case, because a slot keeps its rate between updates and the
        // dust's persistency of 0.5 could carry an earlier case into the next.
        GroupTable table;
        EmitterGroupSetup dust = Dust();
        dust.rateBySpeed = c.bySpeed;
        dust.rateBySlip = c.bySlip;
        // At speed 15 a slip of 0.3 lies under the threshold of 0.35 and gives nothing. At speed
        // 30 the same slip would be above the 0.1 that applies there.
        dust.minSlipThreshold = 0.1f;
        dust.maxSlipThreshold = 0.6f;
        dust.slipMaxVehicleSpeed = 30.0f;
        Set set(4, false);
        set.BindEmitters(&table.manager, {dust});
        Set::Frame frame = OnGround(c.speed, c.ground);
        // All four wheels get the same values, so the first slot can speak for the rest.
        for (auto& w : frame.wheels) {
            w.slip = c.slip;
            w.waterHeight = c.water;
        }
        set.Update(0u, 0.04f, true, frame);
        const ZUN::CPointEmitter* e = set.GetGroup(0).slots[0].emitter;
        // Compared with a tolerance, since Rate gets its value by inverting the emission interval.
        EXPECT_NEAR(Rate(e), c.rate, 0.01f) << c.what;
        if (c.rate > 0.0f) {
            // Thrown from the wheel at the vehicle's speed, within the system's own range.
            EXPECT_FLOAT_EQ(e->GetLocalMatrix().m[3][0], 0.0f) << c.what;
            // Slot 3 stands at x = 3, where OnGround put the fourth wheel.
            EXPECT_FLOAT_EQ(set.GetGroup(0).slots[3].emitter->GetLocalMatrix().m[3][0], 3.0f) << c.what;
            // The running cases drive at 15 or more, so the throw is held to the system's speed of
            // 4. The debris test shows a slower 3 passing through unchanged.
            EXPECT_NEAR(e->GetVelocity().Length(), 4.0f, 1e-4f) << c.what;
        }
    }
}

// Follows one slot's currentRate over several updates, first on its gravel, then on tarmac and at
// last in the air.
TEST(VehicleEmitterGroups, LeavingTheGroundMaterialDecaysTheRateByThePersistency)
{
    GroupTable table;
    Set set(4, false);
    set.BindEmitters(&table.manager, {Dust()});
    // Speed 50 lies past the top of the range at 40, so the decay starts from the full rate of 50.
    set.Update(0u, 0.04f, true, OnGround(50.0f, kGravel));
    // A reference, so each check below reads what the latest update left in the slot.
    const Set::EmitterSlot& slot = set.GetGroup(0).slots[0];
    EXPECT_FLOAT_EQ(slot.currentRate, 50.0f);
    set.Update(0u, 0.04f, true, OnGround(50.0f, kTarmac));
    EXPECT_FLOAT_EQ(slot.currentRate, 25.0f) << "half a frame";
    EXPECT_NEAR(Rate(slot.emitter), 25.0f, 0.01f);
    set.Update(0u, 0.04f, true, OnGround(50.0f, kTarmac));
    EXPECT_FLOAT_EQ(slot.currentRate, 12.5f);
    // In the air nothing is thrown; the rate is kept for the linger time.
    Set::Frame air = OnGround(50.0f, kGravel);
    for (auto& w : air.wheels) w.onGround = false;
    set.Update(0u, 0.04f, true, air);
    EXPECT_FALSE(On(slot.emitter));
    // Still 12.5 and not 6.25: the persistency is applied on a foreign material, not while the
    // wheel is off the ground.
    EXPECT_FLOAT_EQ(slot.currentRate, 12.5f);
}

// Hands a collision to the set and then updates it, since the debris is driven by the collision
// stored when Update runs. Later steps cover competing collisions, a frame without one, and water.
TEST(VehicleEmitterGroups, TheStrongestCollisionOnAListedMaterialThrowsDebrisFromTheContact)
{
    struct Case {
        const char* what;
        uint64_t material;
        uint64_t bit;
        float impulse;
        float rate;
    };
    // Half-way is (10250 - 500) / (20000 - 500) = 0.5, so 25 a second. 30000 is held at the top
    // and 400 falls short of the minimum. The wall's id is not listed but its bit 12 is a member;
    // tarmac's bit 2 is not.
    const Case cases[] = {
        {"a fence, strongly", kFence, 0, 30000.0f, 50.0f},
        {"a fence, half-way through the impulse range", kFence, 0, 10250.0f, 25.0f},
        {"a fence, lightly", kFence, 0, 400.0f, 0.0f},
        {"a wall, through its group", kWall, kWallBit, 30000.0f, 50.0f},
        {"tarmac", kTarmac, uint64_t(1) << 2, 30000.0f, 0.0f},
    };
    for (const Case& c : cases) {
        GroupTable table;
        Set set(4, false);
        set.BindEmitters(&table.manager, {Debris()});
        Set::Collision hit;
        hit.impulse = c.impulse;
        hit.position = ZUN::GVector3{10.0f, 1.0f, 5.0f};
        hit.velocity = ZUN::GVector3{0.0f, 0.0f, 3.0f};
        // Deliberately not of length 1. The matrix row checked below reads -1, so the direction is
        // normalised before use.
        hit.orientation = ZUN::GVector3{0.0f, 0.0f, -2.0f};
        hit.materialId = c.material;
        hit.materialBit = c.bit;
        hit.group = 3;
        // Only the height of 4 counts, through the box ratio of 0.5: the debris starts at y = 1 +
        // 2 = 3.
        hit.otherExtent = ZUN::GVector3{2.0f, 4.0f, 1.0f};
        hit.hasOther = true;
        set.OnCollision(hit);
        set.Update(0u, 0.04f, true, OnGround(10.0f, kTarmac));
        const ZUN::CPointEmitter* e = set.GetGroup(0).slots[0].emitter;
        EXPECT_NEAR(Rate(e), c.rate, 0.01f) << c.what;
        if (c.rate > 0.0f) {
            // Row 3 holds the position, row 2 the facing direction and row 0 the side axis.
            const ZUN::GMatrix& m = e->GetLocalMatrix();
            // At the contact, moved by half the other body's height; facing along the collision.
            EXPECT_FLOAT_EQ(m.m[3][0], 10.0f) << c.what;
            EXPECT_FLOAT_EQ(m.m[3][1], 3.0f) << c.what;
            EXPECT_FLOAT_EQ(m.m[3][2], 5.0f) << c.what;
            EXPECT_FLOAT_EQ(m.m[2][2], -1.0f) << c.what;
            // A dot product of zero between rows 0 and 2 means that the two axes are
            // perpendicular.
            EXPECT_NEAR(m.m[0][0] * m.m[2][0] + m.m[0][1] * m.m[2][1] + m.m[0][2] * m.m[2][2], 0.0f, 1e-6f)
                << "the side axis lies across the collision, " << c.what;
            EXPECT_NEAR(e->GetVelocity().Length(), 3.0f, 1e-4f) << "the collision's speed, " << c.what;
        }
    }

    // No new collision the next frame: the debris decays (no persistency here: it stops).
    GroupTable table;
    Set set(4, false);
    set.BindEmitters(&table.manager, {Debris()});
    Set::Collision weak, strong;
    // Alone this would give (5000 - 500) / 19500 of 50, about 11.5 a second, so the 50 expected
    // below can only come from the stronger hit.
    weak.impulse = 5000.0f;
    weak.materialId = kFence;
    weak.group = 3;
    strong = weak;
    strong.impulse = 30000.0f;
    // The strong hit comes first, so the test fails if a later, weaker one simply replaces it.
    set.OnCollision(strong);
    set.OnCollision(weak);
    set.Update(0u, 0.04f, true, OnGround(10.0f, kTarmac));
    EXPECT_NEAR(Rate(set.GetGroup(0).slots[0].emitter), 50.0f, 0.01f) << "the stronger one drives it";
    // The previous update used up the stored collision, so this one has nothing to drive the
    // debris.
    set.Update(0u, 0.04f, true, OnGround(10.0f, kTarmac));
    EXPECT_FALSE(On(set.GetGroup(0).slots[0].emitter));
    // Deep water under any wheel stops it.
    set.OnCollision(strong);
    Set::Frame wading = OnGround(10.0f, kTarmac);
    // Only one of the four wheels stands in water, and the hit is strong enough to give the full
    // rate otherwise.
    wading.wheels[2].waterHeight = 0.2f;
    set.Update(0u, 0.04f, true, wading);
    EXPECT_FALSE(On(set.GetGroup(0).slots[0].emitter));
}

// Starts each effect, applies a mask bit and checks that just the matching emitters stop. The
// groups are masked through Update, the reserved slots through SwitchOff.
TEST(VehicleEmitterGroups, TheMaskSwitchesTheGroupsAndTheReservedSlotsOff)
{
    GroupTable table;
    Set set(4, false);
    set.BindEmitters(&table.manager, {Dust()});
    set.Update(0u, 0.04f, true, OnGround(50.0f, kGravel));
    ASSERT_TRUE(On(set.GetGroup(0).slots[1].emitter));
    set.Update(Set::kTerrainOff, 0.04f, true, OnGround(50.0f, kGravel));
    EXPECT_FALSE(On(set.GetGroup(0).slots[1].emitter)) << "switched off and not updated";
    // The mask holds for one update only: passing 0 again lets the dust return with no further
    // call.
    set.Update(0u, 0.04f, true, OnGround(50.0f, kGravel));
    EXPECT_TRUE(On(set.GetGroup(0).slots[1].emitter));

    // The reserved slots never run, but their bits switch them off.
    struct Bit {
        uint32_t mask;
        const ZUN::CPointEmitter* emitter;
    };
    // The bits are paired with different wheels, so that a bit reaching only the first slot of its
    // kind would be noticed.
    const Bit bits[] = {{Set::kSandOff, set.GetReservedSlot(Set::kKindSand, 2)->emitter},
                        {Set::kGrassOff, set.GetReservedSlot(Set::kKindGrass, 0)->emitter},
                        {Set::kDirtOff, set.GetReservedSlot(Set::kKindDirt, 3)->emitter},
                        {Set::kSmokeOff, set.GetReservedSlot(Set::kKindSmoke, 1)->emitter},
                        {Set::kFallOff, set.GetFallSlot(1).emitter},
                        {Set::kFallRiderOff, set.GetFallRiderSlot().emitter}};
    for (const Bit& b : bits) {
        // The set hands out const emitters, but the test has to switch them on by hand because no
        // update would do so.
        auto* e = const_cast<ZUN::CPointEmitter*>(b.emitter);
        ASSERT_NE(e, nullptr);
        e->SwitchOn();
        // kSkidOff belongs to none of the listed emitters, so it must leave each of them running.
        set.SwitchOff(Set::kSkidOff);
        EXPECT_TRUE(On(e)) << std::hex << b.mask << ": another bit leaves it";
        set.SwitchOff(b.mask);
        EXPECT_FALSE(On(e)) << std::hex << b.mask;
    }
}

using PhysicsTest::BangingCar;

// Uses a simulated car as the source of events. It bangs before, during and after the
// subscription, and the burst counter shows whether the behaviour heard it.
TEST(VehicleEmitterGroups, TheBehaviourHearsTheVehiclesBangsAndCollisionsOnceSubscribed)
{
    BangingCar physics;
    // Stops here if the simulated car could not be set up, as the bangs below would then prove
    // nothing.
    ASSERT_TRUE(physics.ok);
    GroupTable table;
    CXR_BaseVehicle vehicle(nullptr);
    vehicle.Visible = true;
    GCLib::ParticlesBehaviour behaviour;
    // The last argument is the list of set-ups that becomes the particle set's groups.
    ASSERT_TRUE(behaviour.Setup(&vehicle, 1, &table.manager, {}, {Debris()}));
    EXPECT_EQ(behaviour.GetParticleSet()->GetGroupCount(), 1u) << "the race's set-ups reach the car";

    physics.Bang();
    // -1 means that no burst is running.
    EXPECT_EQ(behaviour.GetParticleSet()->GetBurstFramesLeft(), -1) << "not listening yet";
    behaviour.SubscribeVehicleEvents(&physics.car);
    EXPECT_TRUE(behaviour.IsSubscribed());
    physics.Bang();
    EXPECT_EQ(behaviour.GetParticleSet()->GetBurstFramesLeft(), Set::kBurstFrames) << "the bang lights the exhausts";

    // A collision report becomes the frame's collision: its material and the other body's box.
    Physics::Object other;
    Physics::CollisionReport report;
    report.impulse = 900.0f;
    report.worldPoint = ZUN::GVector3{1.0f, 2.0f, 3.0f};
    report.normal = ZUN::GVector3{0.0f, 1.0f, 0.0f};
    report.material.id = ZUN::CObjectId("FENCE");
    // The material's index arrives as the group of the stored collision.
    report.material.index = 12;
    report.material.bit = kWallBit;
    // Naming another body is what makes hasOther true in the stored collision.
    report.otherObject = &other;
    // Called directly, so this part depends on no simulated impact.
    behaviour.OnCollision(report);
    const Set::Collision* kept = behaviour.GetParticleSet()->GetStoredCollision();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->materialId, kFence);
    EXPECT_EQ(kept->materialBit, kWallBit);
    EXPECT_EQ(kept->group, 12);
    EXPECT_FLOAT_EQ(kept->impulse, 900.0f);
    EXPECT_TRUE(kept->hasOther);
    Physics::CollisionReport none = report;
    none.material = CollisionLib::MaterialEntry{}; // no material: ignored
    // Stronger than the stored 900, so it would have won if it had been accepted. The unchanged
    // 900 shows that the missing material is what kept it out.
    none.impulse = 5000.0f;
    behaviour.OnCollision(none);
    EXPECT_FLOAT_EQ(behaviour.GetParticleSet()->GetStoredCollision()->impulse, 900.0f);

    // Passing null ends the subscription.
    behaviour.SubscribeVehicleEvents(nullptr);
    EXPECT_FALSE(behaviour.IsSubscribed());
    // The earlier bang's burst is still stored, as no update has run since. Without this reset the
    // counter could not show that the last bang went unheard.
    behaviour.Reset();
    physics.Bang();
    EXPECT_EQ(behaviour.GetParticleSet()->GetBurstFramesLeft(), -1) << "no longer listening";
}

// A companion that notes what it is handed.
struct Companion : ParticleCompanionRenderer {
    // Tests flip the flag below to see whether a companion that is not active is passed over.
    bool IsActive() const override { return active; }
    void Place(ZUN::CPointEmitter* emitter, const ZUN::GMatrix& local) override
    {
        placed.push_back(emitter);
        // Copied by value, so the last matrix can be checked after the update that passed it has
        // ended.
        last = local;
    }
    void Apply(ZUN::CPointEmitter* emitter, const ZUN_SLegacyPType&, const ZUN_SLegacyPSystem& system) override
    {
        applied.push_back(emitter);
        rate = system.m_fEmissionRate;
    }
    bool active = true;
    std::vector<ZUN::CPointEmitter*> placed, applied;
    ZUN::GMatrix last = ZUN::GMatrix::IDENTITY;
    // Stays negative until Apply is called, so an untouched companion cannot be mistaken for one
    // with a rate of 0.
    float rate = -1.0f;
};

// Attaches recording companions to a table and checks three things: which slot gets which
// companion, that the world-space flag and IsActive decide who is handed emitters, and that a
// backfire passes the pipe's place.
TEST(VehicleEmitterGroups, CompanionsTakeTheExhaustsTheSplashesAndWorldSpaceEffectsOfTheirKind)
{
    GroupTable table;
    // Kinds 52 to 55 are the four splashes, each with its own companion so that the mapping to
    // wheels can be seen.
    for (int kind : {Set::kKindExhaust, 52, 53, 54, 55}) table.Add(kind, 4);
    Companion exhaust, splash[4], dust;
    table.manager.SetCompanion(Set::kKindExhaust, &exhaust);
    for (int i = 0; i < 4; ++i) table.manager.SetCompanion(52 + i, &splash[i]);
    table.manager.SetCompanion(kDustLight, &dust);
    table.manager.SetCompanion(99, &dust); // outside the table: ignored
    EXPECT_EQ(table.manager.GetCompanion(99), nullptr);

    Set set(4, false);
    set.BindEmitters(&table.manager, {Dust()});
    EXPECT_EQ(set.GetExhaustCompanion(), &exhaust);
    // Wheels 0 to 3 splash as front left, rear left, front right, rear right.
    EXPECT_EQ(set.GetFordSlot(0).companion, &splash[0]);
    // The middle two cross over: wheel 1 takes kind 54 and wheel 2 takes kind 53. Indexing the
    // kinds by wheel number would swap them.
    EXPECT_EQ(set.GetFordSlot(1).companion, &splash[2]);
    EXPECT_EQ(set.GetFordSlot(2).companion, &splash[1]);
    EXPECT_EQ(set.GetFordSlot(3).companion, &splash[3]);
    Set bike(2, false);
    bike.BindEmitters(&table.manager, {});
    EXPECT_EQ(bike.GetFordSlot(0).companion, &splash[0]);
    EXPECT_EQ(bike.GetFordSlot(1).companion, nullptr) << "a bike's rear splash has none";

    // The dust's system is not in world space: its companion is handed nothing.
    set.Update(0u, 0.04f, true, OnGround(50.0f, kGravel));
    EXPECT_TRUE(dust.placed.empty());
    // Only the four-wheeled set has been updated; the bike was bound but never run.
    EXPECT_EQ(splash[0].applied.size(), 1u) << "each splash hands its parameters every frame";
    EXPECT_EQ(splash[0].applied[0], set.GetFordSlot(0).emitter);
    EXPECT_FLOAT_EQ(splash[0].rate, 50.0f);

    // In world space the active companion takes each wheel's emitter where it stands.
    GroupTable worldTable(true);
    worldTable.Add(Set::kKindExhaust, 4);
    worldTable.manager.SetCompanion(Set::kKindExhaust, &exhaust);
    worldTable.manager.SetCompanion(kDustLight, &dust);
    Set world(4, false);
    world.BindEmitters(&worldTable.manager, {Dust()});
    world.Update(0u, 0.04f, true, OnGround(50.0f, kGravel));
    // The list was empty before this update, so all four entries come from it, one per wheel.
    ASSERT_EQ(dust.placed.size(), 4u);
    EXPECT_EQ(dust.placed[3], world.GetGroup(0).slots[3].emitter);
    EXPECT_FLOAT_EQ(dust.last.m[3][0], 3.0f) << "at the fourth wheel";
    dust.active = false;
    world.Update(0u, 0.04f, true, OnGround(50.0f, kGravel));
    EXPECT_EQ(dust.placed.size(), 4u) << "an inactive companion is handed nothing";

    // A backfire hands each exhaust with its place.
    world.SetExhausts({ZUN::GMatrix::IDENTITY});
    world.StartBackfire();
    Set::Frame frame = OnGround(10.0f, kTarmac);
    // The pipe's own matrix is the identity, so it must end up exactly at the root, at z = 8.
    frame.root.m[3][2] = 8.0f;
    world.Update(0u, 0.04f, true, frame);
    // Fatal, because calling back() on an empty vector would be undefined.
    ASSERT_FALSE(exhaust.placed.empty());
    EXPECT_EQ(exhaust.placed.back(), world.GetExhaustEmitter(0));
    EXPECT_FLOAT_EQ(exhaust.last.m[3][2], 8.0f);
}

// Builds a small model with a root and two pipes, starts a backfire, moves the car and checks that
// each flame keeps its offset from the root.
TEST(VehicleEmitterGroups, TheExhaustPipesOfTheModelBackfireWhereTheyStandOnTheMovingCar)
{
    GroupTable table;
    table.Add(Set::kKindExhaust, 4);
    // The model's root 5 ahead of its origin, two pipes behind it, a third beyond the four.
    uint64_t id = 0;
    // Captures the counter by reference, so each object made gets the next id.
    auto placed = [&id](float x, float z) {
        ZUN::TRef<ZUN::CObject3d> o(new ZUN::CObject3d());
        o->SetId(++id); // an item holds each object id once
        ZUN::GMatrix at = ZUN::GMatrix::IDENTITY;
        at.SetTranslation(ZUN::GVector3{x, 0.3f, z});
        o->SetLocalMatrix(at);
        return o;
    };
    // These references keep the objects alive, while the items are given plain pointers.
    std::vector<ZUN::TRef<ZUN::CObject3d>> kept{placed(0.0f, 5.0f), placed(-0.4f, 3.0f), placed(0.4f, 3.0f)};
    GCLib::GraphicItem root, exhausts;
    root.SetName("ROOT");
    root.AddObject(kept[0].Get(), "ROOT");
    exhausts.SetName("EXHAUSTS");
    exhausts.AddObject(kept[1].Get(), "PIPE");
    exhausts.AddObject(kept[2].Get(), "PIPE");
    CXR_BaseVehicle vehicle(nullptr);
    GCLib::ParticlesBehaviour behaviour;
    // Both items are added before Setup, so the model is complete when the particle set is made.
    behaviour.AddItem(&root);
    behaviour.AddItem(&exhausts);
    ASSERT_TRUE(behaviour.Setup(&vehicle, 1, &table.manager));
    Set* set = behaviour.GetParticleSet();

    set->StartBackfire();
    Set::Frame frame = OnGround(10.0f, kTarmac);
    frame.root.SetTranslation(ZUN::GVector3{100.0f, 0.3f, 205.0f}); // the root has moved 200 on
    // The pipes rest at z = 3 and the root at 5, an offset of -2. With the root at 205 they belong
    // at 203, and their x at 100 - 0.4 and 100 + 0.4.
    set->Update(0u, 0.04f, true, frame);
    for (int i = 0; i < 2; ++i) {
        const ZUN::CPointEmitter* pipe = set->GetExhaustEmitter(i);
        ASSERT_TRUE(On(pipe)) << i;
        EXPECT_FLOAT_EQ(pipe->GetLocalMatrix().m[3][0], 100.0f + (i == 0 ? -0.4f : 0.4f)) << i;
        EXPECT_FLOAT_EQ(pipe->GetLocalMatrix().m[3][2], 203.0f) << "two behind the root, " << i;
    }
    EXPECT_FALSE(On(set->GetExhaustEmitter(2))) << "two pipes, two flames";
}

// A standing car whose engine is badly damaged.
void Smoking(const CXR_BaseVehicle&, Set::Frame* frame)
{
    *frame = Set::Frame{};
    frame->wheelCount = 4;
    // This reader takes the place of the vehicle's own state, so the smoke test needs neither
    // physics nor a damage component.
    frame->damageLevel = 1.0f;
}

// Gives the smoke its own system record that names an object on the car, then moves that object
// between updates. A second behaviour with a differently named system shows the fallback to the
// root.
TEST(VehicleEmitterGroups, EngineSmokeRisesFromTheObjectItsSystemNamesAndFollowsIt)
{
    GroupTable table;
    ZUN_SLegacyPSystem smoke;
    // strncpy pads the rest of the given length with zeros, so a shorter name is terminated. It
    // also means that the shorter name written later leaves no tail of this one.
    std::strncpy(smoke.m_szSystemName, "EngineSmokeSystem", sizeof smoke.m_szSystemName - 1);
    std::strncpy(smoke.m_szFirstDummyObjectName, "SmokeDummy", sizeof smoke.m_szFirstDummyObjectName - 1);
    // Added to the object's position: 0.5 + 1 = 1.5 in height.
    smoke.m_vFirstEmitterOffset = ZUN::GVector3{0.0f, 1.0f, 0.0f};
    smoke.m_fEmissionRate = 20.0f;
    {
        ZUN::CParticleSystem* s = table.manager.CreateParticleSystem("System", "", nullptr, 30, 1, 0, 0.0f, 0.0f);
        ASSERT_NE(s, nullptr);
        table.manager.CreateEmitters("Type", 1, 10.0f, 0.0f, 30, s, ZUN::SPointEmissionParams{}, Set::kKindEngineSmoke);
        ASSERT_TRUE(table.manager.SetSystem(Set::kKindEngineSmoke, s));
        // The same steps as GroupTable::Add, but with this test's own record in place of the
        // shared one.
        table.manager.RegisterEntry(Set::kKindEngineSmoke, &smoke, &table.type);
    }
    ZUN::TRef<ZUN::CObject3d> dummy(new ZUN::CObject3d());
    dummy->SetId(7);
    ZUN::GMatrix at = ZUN::GMatrix::IDENTITY;
    at.SetTranslation(ZUN::GVector3{2.0f, 0.5f, 1.5f});
    dummy->SetLocalMatrix(at);
    GCLib::GraphicComponent owner;
    // The tag must equal the dummy name in the system record, as that is how the object is found.
    owner.AddObject3d(dummy.Get(), "SmokeDummy");
    CXR_BaseVehicle vehicle(nullptr);
    vehicle.Visible = true;
    vehicle.LocalHuman = true;
    GCLib::ParticlesBehaviour behaviour;
    // Gives the behaviour the component that holds the named object, before Setup makes the
    // particle set.
    ASSERT_TRUE(behaviour.Initialize(&owner));
    behaviour.SetFrameReader(&Smoking);
    ASSERT_TRUE(behaviour.Setup(&vehicle, 1, &table.manager));

    GCLib::BehaviourInputVehicle input;
    input.m_fTime2 = 0.04f;
    behaviour.Update(&input);
    // Fetched once; the later check reads the same emitter after it has been moved.
    const ZUN::CPointEmitter* emitter = behaviour.GetParticleSet()->GetEngineSmokeSlot().emitter;
    ASSERT_TRUE(On(emitter));
    EXPECT_FLOAT_EQ(emitter->GetLocalMatrix().m[3][0], 2.0f) << "at the object";
    EXPECT_FLOAT_EQ(emitter->GetLocalMatrix().m[3][1], 1.5f) << "raised by the system's offset";
    // The object moves with the car's model: the smoke follows it.
    at.SetTranslation(ZUN::GVector3{-3.0f, 0.5f, 1.5f});
    dummy->SetLocalMatrix(at);
    behaviour.Update(&input);
    EXPECT_FLOAT_EQ(emitter->GetLocalMatrix().m[3][0], -3.0f);

    // A system of another name leaves the smoke at the model's root.
    std::strncpy(smoke.m_szSystemName, "OtherSmoke", sizeof smoke.m_szSystemName - 1);
    GroupTable other;
    ZUN::CParticleSystem* s = other.manager.CreateParticleSystem("System", "", nullptr, 30, 1, 0, 0.0f, 0.0f);
    ASSERT_NE(s, nullptr);
    other.manager.CreateEmitters("Type", 1, 10.0f, 0.0f, 30, s, ZUN::SPointEmissionParams{}, Set::kKindEngineSmoke);
    ASSERT_TRUE(other.manager.SetSystem(Set::kKindEngineSmoke, s));
    other.manager.RegisterEntry(Set::kKindEngineSmoke, &smoke, &other.type);
    // It has the same owner, and the record still names SmokeDummy, so the system's name is the
    // only thing that differs.
    GCLib::ParticlesBehaviour rooted;
    ASSERT_TRUE(rooted.Initialize(&owner));
    rooted.SetFrameReader(&Smoking);
    ASSERT_TRUE(rooted.Setup(&vehicle, 1, &other.manager));
    rooted.Update(&input);
    const ZUN::CPointEmitter* atRoot = rooted.GetParticleSet()->GetEngineSmokeSlot().emitter;
    ASSERT_TRUE(On(atRoot));
    // The dummy now stands at x = -3, so 0 cannot have come from it.
    EXPECT_FLOAT_EQ(atRoot->GetLocalMatrix().m[3][0], 0.0f) << "the input's world: the origin";
}

// A standing car: what the physics would give, with no damage level of its own.
void Standing(const CXR_BaseVehicle&, Set::Frame* frame)
{
    *frame = Set::Frame{};
    // With no damage level given here, smoke can only come from the damage component attached to
    // the vehicle.
    frame->wheelCount = 4;
}

// Loads the sample's damage settings, attaches them to a vehicle and checks that smoke starts and
// stops with the damage of one named part.
TEST(VehicleEmitterGroups, TheShippedDamageModelsCrackedRadiatorMakesAStandingCarSmoke)
{
    GroupTable table;
    {
        ZUN::CParticleSystem* s = table.manager.CreateParticleSystem("System", "", nullptr, 30, 1, 0, 0.0f, 0.0f);
        ASSERT_NE(s, nullptr);
        table.manager.CreateEmitters("Type", 1, 10.0f, 0.0f, 30, s, ZUN::SPointEmissionParams{}, Set::kKindEngineSmoke);
        ASSERT_TRUE(table.manager.SetSystem(Set::kKindEngineSmoke, s));
        table.manager.RegisterEntry(Set::kKindEngineSmoke, &table.system, &table.type);
    }
    // The XML manager is shared by the whole process, so its options are saved here and put back
    // after loading.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    DamageComponent damage;
    damage.Init((std::string(QEL_SAMPLE_FILES) + "/Data/DamageComponentSettings.xml").c_str());
    // Restored before the assertions below, so that an early exit cannot leave the changed options
    // behind for other tests.
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(damage.Initialised);
    // Without the effect the cases that expect no smoke would pass for the wrong reason, so its
    // presence is checked first.
    ASSERT_GE(damage.FindEffectIndex(ZUN::Hash64(GCLib::ParticlesBehaviour::kEngineSmokeEffect)), 0)
        << "the sample's damage model has the effect the smoke reads";

    GCLib::GraphicComponent owner;
    CXR_BaseVehicle vehicle(nullptr);
    vehicle.Visible = true;
    vehicle.LocalHuman = true;
    vehicle.SetDamageComponent(&damage);
    GCLib::ParticlesBehaviour behaviour;
    ASSERT_TRUE(behaviour.Initialize(&owner));
    behaviour.SetFrameReader(&Standing);
    ASSERT_TRUE(behaviour.Setup(&vehicle, 1, &table.manager));
    const ZUN::CPointEmitter* smoke = behaviour.GetParticleSet()->GetEngineSmokeSlot().emitter;
    ASSERT_NE(smoke, nullptr);
    GCLib::BehaviourInputVehicle input;
    input.m_fTime2 = 0.04f;

    const uint64_t radiator = ZUN::Hash64("Cracked Radiator");
    // The point where smoke starts lies between 0.3 and 0.8. Going back to 0 and up again shows
    // that it also stops and restarts with the damage.
    const struct {
        float level;
        bool smokes;
    } cases[] = {{0.0f, false}, {0.3f, false}, {0.8f, true}, {0.0f, false}, {1.0f, true}};
    for (const auto& c : cases) {
        damage.SetDamages({{radiator, c.level}});
        behaviour.Update(&input);
        EXPECT_EQ(On(smoke), c.smokes) << "radiator at " << c.level;
    }
    // Another part's damage is not the radiator's.
    damage.SetDamages({{radiator, 0.0f}, {ZUN::Hash64("Engine"), 1.0f}});
    behaviour.Update(&input);
    EXPECT_FALSE(On(smoke));
    // Detaches the component before the two objects go out of scope.
    vehicle.SetDamageComponent(nullptr);
}

} // namespace VehicleEmitterGroupsTest

// A car's particle effects: which cars run them, skid smoke, water splashes, backfire,
// engine smoke and the frame's strongest collision.
#include <gtest/gtest.h>

#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/ParticlesBehaviour.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/graphics/ParticleManager.h"
#include "platform/render/PointEmitter.h"

using Set = VehicleParticleSet;

namespace {

// Terrains are single bits: a wheel's material bits are matched against the mask of terrains that
// belong to the track.
constexpr uint64_t kTarmacBit = 1u << 2;

// The race's particle table with every emitter a four-wheeled car takes; each slot's system
// emits 50 a second.
struct Table {
    Table()
    {
        // The slots must exist before Add can put a system and its records into them.
        manager.PrepareSlots();
        system.m_fEmissionRate = 50.0f;
        system.m_fVelocity = 4.0f;
        type.m_cColorStart = ZUN::GColor::FromARGB(0xFF8090A0u);
        Add(Set::kKindSkidSmoke, 4, {&system});
        // The splash: no emission below key 0.5, 100 a second at key 1.
        dry = system;
        // Copied only after the shared velocity has been set, so that the two splash keys differ
        // in nothing but key position and rate.
        wet = system;
        dry.m_fControlPoint = 0.0f;
        dry.m_fEmissionRate = 0.0f;
        wet.m_fControlPoint = 1.0f;
        wet.m_fEmissionRate = 100.0f;
        for (int slot : {52, 53, 54, 55}) Add(slot, 1, {&dry, &wet});
        // The exhaust slot gets four emitters but no records, so a backfire has to work without
        // any key to read from.
        Add(Set::kKindExhaust, 4, {});
        smoke = system;
        smoke.m_fEmissionRate = 20.0f;
        smoke.m_vFirstEmitterOffset = ZUN::GVector3{0.0f, 1.0f, 0.0f};
        Add(Set::kKindEngineSmoke, 1, {&smoke});
    }
    // `count` emitters into the slot's own system, with the slot's records in key order.
    void Add(int slot, uint32_t count, std::initializer_list<const ZUN_SLegacyPSystem*> keys)
    {
        // A failed ASSERT leaves only this function, not the test; the constructor then carries on
        // with the next slot.
        ZUN::CParticleSystem* s = manager.CreateParticleSystem("System", "", nullptr, 30, count, 0, 0.0f, 0.0f);
        ASSERT_NE(s, nullptr);
        manager.CreateEmitters("Type", count, 10.0f, 0.0f, 30, s, ZUN::SPointEmissionParams{}, slot);
        ASSERT_TRUE(manager.SetSystem(slot, s));
        for (const ZUN_SLegacyPSystem* key : keys) manager.RegisterEntry(slot, key, &type);
    }
    // The records outlive the table that points at them.
    ZUN_SLegacyPSystem system, dry, wet, smoke;
    ZUN_SLegacyPType type;
    ParticleManager manager;
};

// A frame in which every wheel is on the ground, on a track terrain, dry and free of slip. Each
// test then changes just the value it is about, so an effect that starts can be traced to that
// change.
Set::Frame MovingFrame(float speed)
{
    Set::Frame frame;
    frame.speed = speed;
    frame.wheelCount = 4;
    frame.trackTerrains = kTarmacBit;
    for (auto& w : frame.wheels) {
        w.onGround = true;
        w.spin = 10.0f;
        w.radius = 0.3f;
        w.materialBits = kTarmacBit;
    }
    return frame;
}

// A slot without an emitter counts as off. EXPECT_TRUE(On(...)) thus also proves that an emitter
// was bound, whereas EXPECT_FALSE does not.
bool On(const ZUN::CPointEmitter* e) { return e && e->IsSwitchedOn(); }

} // namespace

TEST(ParticlesBehaviour, OffScreenForMoreThanASecondStopsEffectsComingBackResetsAtOnce)
{
    GCLib::ParticlesBehaviour behaviour;
    bool inView = false;
    uint32_t mask = 0;
    // Each call adds its time step while the car is out of view, so the count is carried inside
    // the behaviour. Until the limit is passed, the caller's own mask, here 0x10, comes back
    // unchanged.
    for (int i = 0; i < 9; ++i) mask = behaviour.ComputeMask(true, false, 0.1f, false, 0, 0x10u, &inView);
    EXPECT_EQ(mask, 0x10u) << "0.9 s off screen keeps the effects";
    EXPECT_FALSE(inView);
    // The tenth result is overwritten unchecked: ten float steps of 0.1 do not add up to exactly
    // 1, so a test right at the limit would hang on rounding.
    mask = behaviour.ComputeMask(true, false, 0.1f, false, 0, 0x10u, &inView);
    mask = behaviour.ComputeMask(true, false, 0.1f, false, 0, 0x10u, &inView);
    EXPECT_EQ(mask, Set::kAllOff) << "1.1 s";
    // A single frame in view clears the whole count, so the car gets a full second again the next
    // time it leaves the screen.
    mask = behaviour.ComputeMask(true, true, 0.1f, false, 0, 0x10u, &inView);
    EXPECT_EQ(mask, 0x10u);
    EXPECT_TRUE(inView);
    EXPECT_EQ(behaviour.GetOutOfViewTime(), 0.0f);
    // A car that may not be shown loses its effects at once, even in view and with no time
    // gathered.
    EXPECT_EQ(behaviour.ComputeMask(false, true, 0.1f, false, 0, 0u, &inView), Set::kAllOff) << "not presentable";
}

TEST(ParticlesBehaviour, AnOpponentCoarserThanLevelThreeShowsNoneTheLocalCarShowsAll)
{
    // The car is in view in every row, so only the level and the local flag can decide. Level 3 is
    // the last that shows an opponent's effects, and -1 counts as fine enough.
    GCLib::ParticlesBehaviour behaviour;
    bool inView = false;
    const struct {
        bool local;
        int32_t level;
        uint32_t mask;
    } cases[] = {{false, 3, 0u}, {false, 4, Set::kAllOff}, {true, 4, 0u}, {false, -1, 0u}};
    for (const auto& c : cases)
        EXPECT_EQ(behaviour.ComputeMask(true, true, 0.04f, c.local, c.level, 0u, &inView), c.mask)
            << c.local << " " << c.level;
}

TEST(ParticlesBehaviour, ASpecialCarHasNoParticleSet)
{
    CXR_BaseVehicle special(nullptr);
    special.SpecialHuman = true;
    Table table;
    GCLib::ParticlesBehaviour behaviour;
    // A refused set-up leaves the behaviour without a particle set. The events and the update that
    // follow must cope with that, as they reach the behaviour all the same.
    EXPECT_FALSE(behaviour.Setup(&special, 1, &table.manager));
    EXPECT_EQ(behaviour.GetParticleSet(), nullptr);
    behaviour.OnExhaustEvent(0);
    behaviour.OnCollision(Set::Collision{});
    GCLib::BehaviourInputVehicle input;
    behaviour.Update(&input);
    EXPECT_EQ(table.manager.CountFreeEmitters(Set::kKindExhaust), 4u) << "no emitter taken";

    CXR_BaseVehicle car(nullptr);
    // The same behaviour accepts an ordinary car after the refusal. Its set takes all four exhaust
    // emitters straight away, before the car has told how many exhausts it has.
    EXPECT_TRUE(behaviour.Setup(&car, 1, &table.manager));
    EXPECT_EQ(table.manager.CountFreeEmitters(Set::kKindExhaust), 0u);
}

TEST(VehicleParticleSet, SkidSmokeStartsAboveSpeedTwenty)
{
    for (const float speed : {20.0f, 20.1f}) {
        // Each speed needs a fresh table: emitters stay taken once a set has bound them, so a
        // second set on the same table would get none.
        Table table;
        Set set(4, false);
        set.BindEmitters(&table.manager);
        Set::Frame frame = MovingFrame(speed);
        // Threshold at speed 20: 0.2 x 2/3 + 0.1 x 1/3 = 0.1667.
        frame.wheels[0].slip = 0.2f;
        // A slip of 0.2 is above the threshold at both speeds, so speed alone decides. The limit
        // is strict: at exactly 20 there is no smoke yet.
        set.Update(0u, 0.04f, true, frame);
        const ZUN::CPointEmitter* smoke = set.GetSkidSlot(0).emitter;
        EXPECT_EQ(On(smoke), speed > 20.0f) << speed;
        EXPECT_FALSE(On(set.GetSkidSlot(1).emitter)) << "no slip";
        if (speed > 20.0f) EXPECT_FLOAT_EQ(smoke->GetEmissionInterval(), 1.0f / 50.0f);
    }
}

TEST(VehicleParticleSet, SkidSmokeNeedsATrackTerrainAndTheMaskBit)
{
    Table table;
    Set set(4, false);
    set.BindEmitters(&table.manager);
    Set::Frame frame = MovingFrame(25.0f);
    frame.wheels[0].slip = 0.5f;
    // Wheel 0 slips as much as wheel 1, but its ground is not in the frame's track terrains, so it
    // must stay without smoke.
    frame.wheels[0].materialBits = 1u << 9; // grass
    frame.wheels[1].slip = 0.5f;
    // The mask bit leaves the skid smoke out of this update altogether. Wheel 1 meets every other
    // condition, as the next update with an empty mask shows.
    set.Update(Set::kSkidSmokeNotUpdated, 0.04f, true, frame);
    EXPECT_FALSE(On(set.GetSkidSlot(1).emitter)) << "not updated";
    set.Update(0u, 0.04f, true, frame);
    EXPECT_FALSE(On(set.GetSkidSlot(0).emitter));
    EXPECT_TRUE(On(set.GetSkidSlot(1).emitter));
}

TEST(VehicleParticleSet, TheWaterFordKey)
{
    Set::WheelState wheel;
    wheel.radius = 0.3f;
    wheel.spin = 0.0f;
    // 0.04 is 0.01 short of the least depth of 0.05, well outside the tolerance of 0.001, so the
    // key is 0 in spite of the speed.
    wheel.waterHeight = 0.04f;
    EXPECT_EQ(Set::WaterFordKey(wheel, 10.0f), 0.0f);
    wheel.waterHeight = 0.06f;
    // With the numbers filled in this is 6 / 58.8, about 0.102.
    EXPECT_NEAR(Set::WaterFordKey(wheel, 10.0f), 10.0f * 0.06f * 10.0f / (0.3f * 196.0f), 1e-6f);
    wheel.waterHeight = 0.0495f; // within 0.001 of 0.05
    EXPECT_GT(Set::WaterFordKey(wheel, 10.0f), 0.0f);
    wheel.waterHeight = 1.0f; // capped at the radius
    wheel.spin = -10.0f;
    EXPECT_FLOAT_EQ(Set::WaterFordKey(wheel, 0.0f), 1.0f);
}

TEST(VehicleParticleSet, LeavingWaterDecaysTheSplashByAFifthEachFrame)
{
    Table table;
    Set set(4, false);
    set.BindEmitters(&table.manager);
    Set::Frame frame = MovingFrame(40.0f);
    for (auto& w : frame.wheels) w.waterHeight = 0.3f;
    set.Update(0u, 0.04f, true, frame);
    // The start has to be above 1, since a rate of 1 or less is not kept and there would be no
    // decay to watch.
    const float start = set.GetFordSlot(0).currentRate;
    ASSERT_GT(start, 1.0f);
    EXPECT_TRUE(On(set.GetFordSlot(0).emitter));
    for (auto& w : frame.wheels) w.waterHeight = 0.0f;
    float expected = start;
    int frames = 0;
    // From a rate of 100, for example, the frames would give 80, 64, 51.2 and so on, falling below
    // 1 at the 21st. The bound of 100 frames ends the loop should the rate stop falling.
    while (set.GetFordSlot(0).currentRate > 0.0f && frames < 100) {
        set.Update(0u, 0.04f, true, frame);
        expected *= 0.8f;
        ++frames;
        // Compared only above 1: below that the kept rate drops to 0 while the expected value goes
        // on shrinking. The tolerance is relative because rounding builds up with each
        // multiplication.
        if (expected > 1.0f) {
            EXPECT_NEAR(set.GetFordSlot(0).currentRate, expected, expected * 1e-4f) << frames;
            EXPECT_TRUE(On(set.GetFordSlot(0).emitter));
        }
    }
    // The rate fell to 1 or below: it is no longer kept, and the next frame stops.
    set.Update(0u, 0.04f, true, frame);
    EXPECT_FALSE(On(set.GetFordSlot(0).emitter));
    EXPECT_GT(frames, 5);
}

TEST(VehicleParticleSet, WaterFordBitsAllSkipTheSplashOneSwitchesItOff)
{
    Table table;
    Set set(4, false);
    set.BindEmitters(&table.manager);
    Set::Frame frame = MovingFrame(40.0f);
    for (auto& w : frame.wheels) w.waterHeight = 0.3f;
    set.Update(Set::kWaterFordBits, 0.04f, true, frame);
    EXPECT_FALSE(On(set.GetFordSlot(0).emitter));
    // The emitter would be off in either case; the interval still at 0 is what tells a splash that
    // was skipped from one that was updated.
    EXPECT_EQ(set.GetFordSlot(0).emitter->GetEmissionInterval(), 0.0f) << "not re-keyed";
    // With only one of the water bits set, the splash is still worked out and its interval is
    // filled in. Skipping takes all the bits together.
    set.Update(0x01000000u, 0.04f, true, frame);
    EXPECT_GT(set.GetFordSlot(0).emitter->GetEmissionInterval(), 0.0f) << "updated all the same";
    set.Update(0u, 0.04f, true, frame);
    EXPECT_TRUE(On(set.GetFordSlot(0).emitter));
    // For switching off, a single bit is enough, and it takes effect at once without another
    // update.
    set.SwitchOff(0x02000000u);
    EXPECT_FALSE(On(set.GetFordSlot(0).emitter));
}

TEST(VehicleParticleSet, ABackfireLastsFiveUpdatesAndASecondEventRestartsTheCount)
{
    Table table;
    Set set(4, false);
    set.BindEmitters(&table.manager);
    // Two exhausts are given while four emitters are bound, so the emitter at index 2 belongs to
    // no exhaust and must stay off through the whole burst.
    set.SetExhausts({ZUN::GMatrix::IDENTITY, ZUN::GMatrix::IDENTITY});
    const Set::Frame frame = MovingFrame(10.0f);
    set.StartBackfire();
    int lit = 0;
    // Eight updates go past the end of the burst, so the count of five proves that it stops by
    // itself.
    for (int i = 0; i < 8; ++i) {
        set.Update(0u, 0.04f, true, frame);
        lit += On(set.GetExhaustEmitter(0));
        EXPECT_FALSE(On(set.GetExhaustEmitter(2))) << "no third exhaust";
    }
    EXPECT_EQ(lit, 5);
    set.StartBackfire();
    set.Update(0u, 0.04f, true, frame);
    set.Update(0u, 0.04f, true, frame);
    // The second event comes after two of the five updates. It sets the count back to its full
    // length and does not add to what is left.
    set.StartBackfire();
    EXPECT_EQ(set.GetBurstFramesLeft(), Set::kBurstFrames);
}

TEST(ParticlesBehaviour, AnExhaustEventIsIgnoredForSuppressingStatusOrAHiddenCar)
{
    Table table;
    CXR_BaseVehicle car(nullptr);
    GCLib::ParticlesBehaviour behaviour;
    ASSERT_TRUE(behaviour.Setup(&car, 1, &table.manager));
    // Bits 6 and 13 of the status each suppress the backfire. The count of -1 afterwards means
    // that no burst is running.
    behaviour.OnExhaustEvent(1u << 6);
    behaviour.OnExhaustEvent(1u << 13);
    EXPECT_EQ(behaviour.GetParticleSet()->GetBurstFramesLeft(), -1);
    car.Visible = false;
    behaviour.OnExhaustEvent(0);
    EXPECT_EQ(behaviour.GetParticleSet()->GetBurstFramesLeft(), -1);
    // The same event is accepted once the car is visible, so the refusals before it left nothing
    // behind.
    car.Visible = true;
    behaviour.OnExhaustEvent(0);
    EXPECT_EQ(behaviour.GetParticleSet()->GetBurstFramesLeft(), Set::kBurstFrames);
}

TEST(VehicleParticleSet, TheHigherImpulseWins)
{
    Set set(4, false);
    Set::Collision a;
    a.impulse = 10.0f;
    a.group = 3;
    a.materialId = 1;
    Set::Collision b = a;
    // Only 0.0005 stronger than the first, inside the margin of 0.001, so the earlier collision is
    // kept. Near-equal hits therefore do not replace one another within a frame.
    b.impulse = 10.0005f;
    b.materialId = 2;
    Set::Collision c = a;
    c.impulse = 12.0f;
    c.materialId = 3;
    Set::Collision ignored = a;
    ignored.impulse = 50.0f;
    // Group 64 is refused however hard the hit is. It is sent last with the highest impulse, so it
    // would win if impulse alone counted.
    ignored.group = 64;
    set.OnCollision(a);
    set.OnCollision(b);
    ASSERT_NE(set.GetStoredCollision(), nullptr);
    EXPECT_EQ(set.GetStoredCollision()->materialId, 1u) << "not stronger by more than 0.001";
    set.OnCollision(c);
    set.OnCollision(ignored);
    EXPECT_EQ(set.GetStoredCollision()->materialId, 3u);
    Table table;
    // Collisions are stored before any emitters are bound, so their arrival does not depend on
    // BindEmitters.
    set.BindEmitters(&table.manager);
    set.Update(0u, 0.04f, true, MovingFrame(1.0f));
    EXPECT_EQ(set.GetStoredCollision(), nullptr) << "the frame's update consumes it";
}

TEST(VehicleParticleSet, EngineSmokeOfADamagedStandingCarStandsAtTheRootWithoutADummy)
{
    Table table;
    Set set(4, false);
    set.BindEmitters(&table.manager);
    Set::Frame frame = MovingFrame(0.5f);
    frame.damageLevel = 0.5f;
    // The root is moved only along x. The smoke is then expected at 7 plus 0 across and 0 plus 1
    // up, the 1 being the offset in the smoke's record.
    frame.root.m[3][0] = 7.0f;
    set.Update(0u, 0.04f, true, frame);
    const ZUN::CPointEmitter* smoke = set.GetEngineSmokeSlot().emitter;
    ASSERT_TRUE(On(smoke));
    EXPECT_FLOAT_EQ(smoke->GetLocalMatrix().m[3][0], 7.0f);
    EXPECT_FLOAT_EQ(smoke->GetLocalMatrix().m[3][1], 1.0f) << "the offset above the root";
    // Darkened by the smallest colour byte (0x80) times the level: 64.
    EXPECT_EQ(smoke->GetColour(), 0xFF405060u);
    // The position is worked out anew from the root in each frame. Adding the offset to the last
    // position would give 2 here.
    set.Update(0u, 0.04f, true, frame);
    EXPECT_FLOAT_EQ(smoke->GetLocalMatrix().m[3][1], 1.0f) << "it does not drift";
    // The damage is unchanged, so the speed alone ends the smoke: it belongs to a car that is
    // standing or nearly so.
    frame.speed = 5.0f;
    set.Update(0u, 0.04f, true, frame);
    EXPECT_FALSE(On(smoke));
}

TEST(VehicleParticleSet, PoolEmittersStayTakenAndAFullPoolLeavesSlotsEmpty)
{
    Table table;
    Set first(4, false), second(4, false);
    first.BindEmitters(&table.manager);
    // The first set has already taken all four skid emitters, so the second is left with null in
    // its slots and has to check them before use.
    second.BindEmitters(&table.manager);
    EXPECT_NE(first.GetSkidSlot(0).emitter, nullptr);
    EXPECT_EQ(second.GetSkidSlot(0).emitter, nullptr);
    // Shutdown does not hand emitters back to the pool. A table therefore serves only as many sets
    // as it was filled for.
    first.Shutdown();
    EXPECT_EQ(table.manager.CountFreeEmitters(Set::kKindSkidSmoke), 0u);
    // A slot without emitter is skipped.
    Set::Frame frame = MovingFrame(30.0f);
    frame.wheels[0].slip = 1.0f;
    // There is nothing to check afterwards; the test passes if the update gets through a slipping
    // wheel whose slot is empty.
    second.Update(0u, 0.04f, true, frame);
}

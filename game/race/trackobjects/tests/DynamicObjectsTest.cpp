// The movable track objects on a Bullet world: moving objects pinned to the followed car in
// the order, replay graphics that freeze a body at its resting place or release it, the
// re-sorting of a wrapped window, and the three replay records (dynamics, graphics, objects)
// pinned bit by bit, round-tripped and refused when out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "TrackObjectsTestSupport.h"
#include "game/race/trackobjects/CollidableObjectPropertyMap.h"
#include "game/race/trackobjects/DynamicObjectsProcessor.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"

namespace {

using TrackObjectsTest::Placed;

class DynamicObjects : public ::testing::Test {
protected:
    ~DynamicObjects() override
    {
        processor.reset();
        for (size_t i = 0; i < properties.Count(); ++i) MemDeleteObject(properties.At(i).properties.collisionShape);
    }
    void Make(uint32_t pool, std::initializer_list<float> zs, bool closed = false, int samples = 3001)
    {
        TrackObjectsTest::MakeSpline(spline, samples, closed);
        processor = std::make_unique<DynamicObjectsProcessor>(&spline, nullptr, pool, 0.0f, 100.0f, 0u);
        Physics::ObjectProperties p;
        p.id = ZUN::CObjectId("Cone");
        p.mass = 5.0f;
        p.collisionBehaviourType = 0x10;
        Physics::BoxCollisionShapeProperties box;
        box.size = {0.5f, 1, 0.5f};
        p.collisionShape = world.world->CreateCollisionShape(box);
        // An entry replaced under its id gives back the shape it held (its processor has gone).
        if (Physics::ObjectProperties* before = properties.Find(p.id.Get64())) MemDeleteObject(before->collisionShape);
        properties.InsertOrReplace(p.id.Get64(), p);
        for (float z : zs) {
            ZUN::GVector3 at = TrackObjectsTest::Along(z, closed, spline.GetLength());
            at.y = 0.5f;
            placed.push_back(std::make_unique<Placed>("Cone", at, ZUN::GVector3{0.5f, 1, 0.5f}));
            processor->AddObject(placed.back()->record.Get(), properties);
        }
        processor->Initialize(world.world, properties);
    }
    Physics::Object& BodyOf(size_t id) { return *processor->GetPoolSlot(size_t(processor->GetEntry(id).slot)).body; }
    // Knocked: the body moves on by itself.
    void Knock(size_t id, const ZUN::GVector3& velocity = {0, 0, 5})
    {
        Physics::Object& b = BodyOf(id);
        b.MakeDynamic();
        b.Activate();
        b.SetLinearVelocity(velocity);
    }
    void Update(float carZ)
    {
        CXR_CurveFollower follower;
        follower.Initialize(&spline, nullptr, TrackObjectsTest::Along(carZ, spline.IsClosed(), spline.GetLength()));
        processor->Update(properties, follower);
    }

    TrackObjectsTest::Installation files;
    PhysicsTest::TestWorld world;
    CXR_SampledSpline spline;
    CollidableObjectPropertyMap properties;
    std::unique_ptr<DynamicObjectsProcessor> processor;
    std::vector<std::unique_ptr<Placed>> placed;
};

TEST_F(DynamicObjects, AMovingObjectJoinsTheCarsPlaceUnlessItIsFarAway)
{
    Make(2, {500.0f, 2000.0f});
    Knock(0);
    Knock(1);
    Update(10.0f);
    const float k = 4.0f - 10.0f;
    EXPECT_FLOAT_EQ(processor->GetEntry(0).key, k);
    EXPECT_NEAR(processor->GetEntry(1).key, -2000.0f, 0.5f);
    EXPECT_TRUE(processor->MovingSet().Contains(0));
    EXPECT_TRUE(processor->MovingSet().Contains(1));
    // A resting object keeps its own key and stores where it rests.
    Make(1, {500.0f});
    Update(10.0f);
    EXPECT_NEAR(processor->GetEntry(0).key, -500.0f, 0.5f);
    EXPECT_FALSE(processor->MovingSet().Contains(0));
}

TEST_F(DynamicObjects, RestoredGraphicsAtTheRestingPlaceFreezeTheBodyElsewhereItIsReleased)
{
    Make(2, {20.0f, 40.0f});
    const MovementTrack& track = *processor->GetEntry(0).track;
    // The record holds the first cone at its resting place, the second moved away.
    NET::BitStream record;
    record.WriteBool(true);
    record.WriteInt16(2);
    for (uint16_t id : {uint16_t(0), uint16_t(1)}) {
        const ZUN::GVector3 p = id == 0 ? track.currentPosition : ZUN::GVector3{1, 0.5f, 45};
        const ZUN::GQuaternion q = ZUN::GQuaternion::IDENTITY;
        record.WriteInt16(int16_t(id));
        record.WriteBytes12(&p);
        record.WriteBlock16(&q);
    }
    Knock(0);
    NET::BitStream read(record.GetData(), record.GetByteLength());
    processor->RestoreGraphics(read);
    EXPECT_TRUE(processor->GetEntry(0).track->freezePending);
    EXPECT_FALSE(processor->GetEntry(1).track->freezePending);
    EXPECT_FLOAT_EQ(placed[1]->record->GetMatrix().m[3][2], 45.0f);
    Update(0.0f);
    EXPECT_TRUE(BodyOf(0).IsKinematic());

    // Blended with the rewind effect towards a place that is not the resting one: live play
    // releases the kinematic body.
    NET::BitStream later;
    later.WriteBool(true);
    later.WriteInt16(1);
    later.WriteInt16(1);
    const ZUN::GVector3 further{2, 0.5f, 50};
    const ZUN::GQuaternion upright = ZUN::GQuaternion::IDENTITY;
    later.WriteBytes12(&further);
    later.WriteBlock16(&upright);
    NET::BitStream a(record.GetData(), record.GetByteLength()), b(later.GetData(), later.GetByteLength());
    processor->InterpolateGraphics(a, b, 0.5f, true, true);
    EXPECT_FLOAT_EQ(placed[1]->record->GetMatrix().m[3][2], 47.5f);
    EXPECT_TRUE(processor->GetEntry(1).track->dynamicPending);
    // In the earlier record only: it rests where that record put it, released on the way
    // forward.
    EXPECT_TRUE(processor->GetEntry(0).track->dynamicPending);
    EXPECT_FALSE(processor->GetEntry(0).track->freezePending);
    EXPECT_TRUE(processor->GraphicsRecordedSet().Contains(0));
    ASSERT_TRUE(BodyOf(1).IsKinematic());
    Update(0.0f);
    EXPECT_FALSE(BodyOf(1).IsKinematic());
}

TEST_F(DynamicObjects, AWrappedWindowIsSortedAsTwoRuns)
{
    Make(4, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180}, true, 200);
    Update(10.0f);
    ASSERT_GT(processor->GetWindowFirst(), processor->GetWindowEnd());
    const uint32_t first = processor->GetWindowFirst();
    // The cone at 0 is pushed to 30: it now lies between the cones at 40 and 20.
    ZUN::GMatrix m = placed[0]->record->GetMatrix();
    m.SetTranslation(TrackObjectsTest::Along(30.0f, true, 200.0f));
    placed[0]->record->SetMatrix(m);
    // The cone across the start of the lap comes to 15: its run (the start of the array)
    // keeps it, one sort over the whole array would not.
    m.SetTranslation(TrackObjectsTest::Along(15.0f, true, 200.0f));
    placed[9]->record->SetMatrix(m);
    Update(10.0f);
    ASSERT_EQ(processor->GetWindowFirst(), first);
    const uint32_t n = uint32_t(processor->GetEntryCount());
    for (uint32_t p = first; p + 1 < n; ++p)
        EXPECT_LE(processor->EntryAt(p).key, processor->EntryAt(p + 1).key) << p;
    EXPECT_EQ(processor->EntryAt(first + 1).object, placed[0]->record.Get());
    EXPECT_EQ(processor->EntryAt(0).object, placed[9]->record.Get());
    EXPECT_NEAR(processor->EntryAt(0).key, -15.0f, 0.5f);
}

TEST_F(DynamicObjects, TheDynamicsRecordIsPinnedAndRoundTrips)
{
    Make(2, {20.0f, 40.0f});
    NET::BitStream empty;
    EXPECT_FALSE(processor->CaptureDynamics(empty));
    EXPECT_EQ(empty.GetBitLength(), 1u);
    EXPECT_EQ(empty.GetData()[0], 0x00);

    Knock(1, {0, 0, 7});
    processor->MovingSet().Insert(1);
    NET::BitStream s;
    ASSERT_TRUE(processor->CaptureDynamics(s));
    EXPECT_EQ(s.GetBitLength(), 1u + 1u + 15u + 52u * 8u + 1u);
    // Bits: present, a record follows, id 1 in 15 bits (its low byte first).
    EXPECT_EQ(s.GetData()[0], 0xC0);
    EXPECT_EQ(s.GetData()[1], 0x40);
    NET::BitStream r(s.GetData(), s.GetByteLength());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadUInt32Bits(15), 1u);
    ZUN::GVector3 p, w, v, bodyP;
    ZUN::GQuaternion q, bodyQ;
    r.ReadBytes12(&p);
    r.ReadBlock16(&q);
    r.ReadBytes12(&w);
    r.ReadBytes12(&v);
    BodyOf(1).GetPose(bodyP, bodyQ);
    EXPECT_TRUE(p.Equals(bodyP));
    EXPECT_FLOAT_EQ(v.z, 7.0f);
    EXPECT_FALSE(r.ReadBool());

    // Read back into a cone at rest: it takes the recorded state and becomes dynamic.
    BodyOf(1).MakeKinematic();
    BodyOf(1).Teleport({0, 0.5f, 100}, ZUN::GQuaternion::IDENTITY);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    ASSERT_TRUE(processor->RestoreDynamics(in));
    processor->ApplyRestoredDynamics(properties);
    BodyOf(1).GetPose(p, q);
    EXPECT_TRUE(p.Equals(bodyP));
    EXPECT_FALSE(BodyOf(1).IsKinematic());
    EXPECT_TRUE(processor->RestoredStateSet().Contains(1));
}

TEST_F(DynamicObjects, TheGraphicsRecordIsPinnedAndRoundTrips)
{
    Make(2, {20.0f, 40.0f});
    NET::BitStream none;
    processor->CaptureGraphics(none);
    EXPECT_EQ(none.GetBitLength(), 1u);
    Knock(0);
    NET::BitStream s;
    processor->CaptureGraphics(s);
    ASSERT_EQ(s.GetBitLength(), 1u + 16u + 16u + 28u * 8u);
    NET::BitStream r(s.GetData(), s.GetByteLength());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadInt16(), 1);
    EXPECT_EQ(r.ReadInt16(), 0);
    ZUN::GVector3 p;
    r.ReadBytes12(&p);
    // First record of an object: where it rested.
    EXPECT_TRUE(p.Equals(processor->GetEntry(0).track->currentPosition));
    EXPECT_TRUE(processor->GraphicsRecordedSet().Contains(0));
    // Read back: the object's matrix takes the pose.
    placed[0]->record->SetMatrix(ZUN::GMatrix::IDENTITY);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    processor->RestoreGraphics(in);
    EXPECT_STREQ(processor->GetRefusal(), "");
    EXPECT_FLOAT_EQ(placed[0]->record->GetMatrix().m[3][2], 20.0f);
    EXPECT_TRUE(processor->GraphicsRestoredSet().Contains(0));
}

TEST_F(DynamicObjects, TheObjectsRecordIsPinnedAndRoundTrips)
{
    Make(2, {20.0f, 40.0f});
    NET::BitStream none;
    processor->CaptureObjects(none);
    EXPECT_EQ(none.GetBitLength(), 1u);
    processor->KeyMovedSet().Insert(0); // resting (kinematic) body
    processor->KeyMovedSet().Insert(1); // moving body
    Knock(1, {0, 0, 3});
    NET::BitStream s;
    processor->CaptureObjects(s);
    const uint32_t pose = 28u * 8u, offset = 12u * 8u, velocities = 24u * 8u;
    EXPECT_EQ(s.GetBitLength(), 1u + 16u + 16u + (16u + 1u + pose + offset + 1u) + (16u + 1u + pose + offset + 1u + velocities));
    EXPECT_TRUE(processor->KeyMovedSet().IsEmpty());

    // Everything goes back where the record says; the moving cone moves on.
    BodyOf(1).MakeKinematic();
    placed[1]->record->SetMatrix(ZUN::GMatrix::IDENTITY);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    processor->RestoreObjects(in);
    EXPECT_STREQ(processor->GetRefusal(), "");
    processor->ApplyRestoredObjects(properties);
    EXPECT_NEAR(placed[1]->record->GetMatrix().m[3][2], 40.0f, 1e-3f);
    ASSERT_GE(processor->GetEntry(1).slot, 0);
    EXPECT_FALSE(BodyOf(1).IsKinematic());
    EXPECT_TRUE(processor->MovingSet().Contains(1));
    ZUN::GVector3 v;
    BodyOf(1).GetLinearVelocity(v);
    EXPECT_FLOAT_EQ(v.z, 3.0f);
}

// Records a file or a peer could send: each is refused whole and nothing moves.
TEST_F(DynamicObjects, BadRecordsAreRefusedAndNothingMoves)
{
    Make(2, {20.0f, 40.0f});
    const ZUN::GVector3 at{0, 0.5f, 30};
    const ZUN::GQuaternion q = ZUN::GQuaternion::IDENTITY;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ZUN::GVector3 bad{nan, 0, 0};

    struct DynamicsCase {
        uint32_t id;
        bool finite;
        bool truncate;
    } dynamics[] = {{2, true, false}, {0, false, false}, {0, true, true}};
    for (const DynamicsCase& c : dynamics) {
        NET::BitStream s;
        s.WriteBool(true);
        s.WriteBool(true);
        s.WriteUInt32Bits(c.id, 15);
        s.WriteBytes12(c.finite ? &at : &bad);
        s.WriteBlock16(&q);
        s.WriteBytes12(&at);
        s.WriteBytes12(&at);
        s.WriteBool(false);
        NET::BitStream in(s.GetData(), c.truncate ? s.GetByteLength() - 8 : s.GetByteLength());
        EXPECT_FALSE(processor->RestoreDynamics(in)) << c.id;
        EXPECT_STRNE(processor->GetRefusal(), "");
        processor->ApplyRestoredDynamics(properties);
        EXPECT_TRUE(processor->RestoredStateSet().IsEmpty());
        EXPECT_TRUE(BodyOf(0).IsKinematic());
    }

    struct GraphicsCase {
        uint16_t count;
        uint16_t id;
        bool finite;
    } graphics[] = {{3, 0, true}, {1, 7, true}, {1, 0, false}, {40, 0, true}};
    for (const GraphicsCase& c : graphics) {
        NET::BitStream s;
        s.WriteBool(true);
        s.WriteInt16(int16_t(c.count));
        s.WriteInt16(int16_t(c.id));
        s.WriteBytes12(c.finite ? &at : &bad);
        s.WriteBlock16(&q);
        NET::BitStream in(s.GetData(), s.GetByteLength()), a(s.GetData(), s.GetByteLength()),
            b(s.GetData(), s.GetByteLength());
        processor->RestoreGraphics(in);
        EXPECT_STRNE(processor->GetRefusal(), "") << c.count << " " << c.id;
        processor->InterpolateGraphics(a, b, 0.5f, true, true);
        EXPECT_STRNE(processor->GetRefusal(), "");
        EXPECT_FLOAT_EQ(placed[0]->record->GetMatrix().m[3][2], 20.0f);
    }

    struct ObjectsCase {
        uint16_t first;
        uint16_t count;
        uint16_t id;
    } objects[] = {{2, 1, 0}, {0, 1, 9}, {0, 5, 0}};
    for (const ObjectsCase& c : objects) {
        NET::BitStream s;
        s.WriteBool(true);
        s.WriteInt16(int16_t(c.first));
        s.WriteInt16(int16_t(c.count));
        s.WriteInt16(int16_t(c.id));
        s.WriteBool(false);
        s.WriteBytes12(&at);
        s.WriteBlock16(&q);
        NET::BitStream in(s.GetData(), s.GetByteLength());
        processor->RestoreObjects(in);
        EXPECT_STRNE(processor->GetRefusal(), "") << c.first << " " << c.count << " " << c.id;
        EXPECT_TRUE(processor->RestoreSet().IsEmpty());
        processor->ApplyRestoredObjects(properties);
        EXPECT_FLOAT_EQ(placed[0]->record->GetMatrix().m[3][2], 20.0f);
        EXPECT_EQ(processor->GetWindowFirst(), 0u);
    }
}

} // namespace

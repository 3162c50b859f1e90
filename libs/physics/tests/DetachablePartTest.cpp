// Panels hung on a chassis body of a real Bullet world: enabling, detaching, falling clear,
// breaking off, their states on bit streams, and the sample car's bonnet on the vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/ConstraintProperties.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/DetachablePart.h"
#include "libs/physics/DetachablePartProperties.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using namespace Physics;
using ZUN::GVector3;

namespace {

// A chassis box with one hinged panel in a world of its own. The record points at the shape
// member, so both have to stay in place for as long as the part lives.
struct Panel {
    explicit Panel(bool breakable, bool detachable)
    {
        chassis = world.AddBox({2.0f, 1.0f, 4.0f}, 1000.0f, {0.0f, 3.0f, 0.0f});
        shape.size = {1.4f, 0.05f, 1.0f};
        record.id = ZUN::CObjectId("Bonnet");
        record.physics.id = ZUN::CObjectId("TestBonnet");
        record.physics.mass = 12.0f;
        record.physics.collisionShapeProperties = &shape;
        auto* hinge = MemNew<HingeConstraintProperties>();
        hinge->pivotInA = {0.0f, 0.5f, 1.5f};
        // The hinge joins a point at the chassis's upper front to the panel's rear edge: half of
        // the panel's length of 1.0 is the 0.5 used here.
        hinge->pivotInB = {0.0f, 0.0f, -0.5f};
        hinge->axisInA = hinge->axisInB = {1.0f, 0.0f, 0.0f};
        hinge->maxLimit = 1.2f;
        record.constraint = hinge;
        record.breakable = breakable;
        record.detachable = detachable;
        record.detectCollision = true;
        // The part is built last because its constructor receives the finished record, the chassis
        // and the world.
        part = std::make_unique<DetachablePart>(chassis, record, world.world);
    }
    ~Panel()
    {
        // The part goes first, as its body uses the collision shape. That shape was stored in the
        // record when the part was made, so it is released here, if there is one.
        part.reset();
        if (record.physics.collisionShape) MemDeleteObject(record.physics.collisionShape);
    }
    GVector3 PartPosition() const
    {
        GVector3 p;
        ZUN::GQuaternion q;
        part->GetBodyTransform(p, q);
        return p;
    }

    PhysicsTest::TestWorld world;
    Object* chassis = nullptr;
    BoxCollisionShapeProperties shape;
    DetachablePartProperties record;
    std::unique_ptr<DetachablePart> part;
};

} // namespace

// Across the four rows the part ends up enabled exactly when it is breakable, and it counts as
// attached in all of them, even while disabled.
TEST(DetachablePart, EnablingDependsOnWhatThePartMayDo)
{
    struct Case {
        bool breakable, detachable;
        bool enabled, attached;
    };
    const Case cases[] = {
        {true, true, true, true},    // hangs on its joint
        {false, true, false, true},  // the attach step takes it out again
        {false, false, false, true}, // nothing happens
        {true, false, true, true},
    };
    for (const Case& c : cases) {
        Panel p(c.breakable, c.detachable);
        // The body exists from construction on; Enable is not what creates it.
        ASSERT_NE(p.part->GetBody(), nullptr);
        EXPECT_FALSE(p.part->IsEnabled());
        EXPECT_TRUE(p.part->IsAttached());
        p.part->Enable();
        EXPECT_EQ(p.part->IsEnabled(), c.enabled) << c.breakable << c.detachable;
        EXPECT_EQ(p.part->IsAttached(), c.attached) << c.breakable << c.detachable;
    }
}

TEST(DetachablePart, SitsOnItsMountAndComesLoose)
{
    Panel p(true, true);
    p.part->Enable();
    // Chassis position plus the pivots' difference, the chassis unrotated.
    const GVector3 mount = p.PartPosition();
    // From the chassis at (0, 3, 0), adding the pivot (0, 0.5, 1.5) and subtracting the panel's
    // (0, 0, -0.5) gives (0, 3.5, 2).
    EXPECT_NEAR(mount.x, 0.0f, 1e-4f);
    EXPECT_NEAR(mount.y, 3.5f, 1e-4f);
    EXPECT_NEAR(mount.z, 2.0f, 1e-4f);
    EXPECT_FALSE(p.part->HasFullCollisions());
    // Comparing with the whole mask requires every restricted bit to be set; after the part has
    // come clear, the comparison with 0 requires that none is left.
    EXPECT_EQ(p.part->GetBody()->GetCollisionBehaviourType() & DetachablePart::kRestrictedBehaviour,
              DetachablePart::kRestrictedBehaviour);

    p.part->Detach();
    EXPECT_TRUE(p.part->IsEnabled());
    EXPECT_FALSE(p.part->IsAttached());
    // Detaching alone does not restore full collisions. On its mount the panel is about 2.06 from
    // the chassis centre, still within the distance of 3, so Update keeps the restriction.
    p.part->Update();
    EXPECT_FALSE(p.part->HasFullCollisions());
    // Three metres is not yet clear of the chassis; a little more is.
    p.part->SetBodyTransform({0.0f, 3.0f, 3.0f}, ZUN::GQuaternion::IDENTITY);
    p.part->Update();
    EXPECT_FALSE(p.part->HasFullCollisions());
    p.part->SetBodyTransform({0.0f, 3.0f, 3.1f}, ZUN::GQuaternion::IDENTITY);
    p.part->Update();
    EXPECT_TRUE(p.part->HasFullCollisions());
    EXPECT_EQ(p.part->GetBody()->GetCollisionBehaviourType() & DetachablePart::kRestrictedBehaviour, 0);

    p.part->BreakOff();
    EXPECT_FALSE(p.part->IsEnabled());
    EXPECT_FALSE(p.part->IsAttached());
    // After BreakOff, Enable has no effect until MarkAttached has declared the part whole again.
    p.part->Enable();
    EXPECT_FALSE(p.part->IsEnabled());
    p.part->MarkAttached();
    p.part->Enable();
    EXPECT_TRUE(p.part->IsEnabled());
}

TEST(DetachablePart, ActionsAreInvokedByName)
{
    Panel p(true, true);
    const ZUN::Metadata::Class* cls = DetachablePart::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->InvokeAction(p.part.get(), "Enable"));
    EXPECT_TRUE(p.part->IsEnabled());
    EXPECT_TRUE(cls->InvokeAction(p.part.get(), "Detach"));
    EXPECT_FALSE(p.part->IsAttached());
    EXPECT_TRUE(cls->InvokeAction(p.part.get(), "Disable"));
    EXPECT_FALSE(p.part->IsEnabled());
    // The part's id comes from record.physics.id, "TestBonnet", and not from the record's own id,
    // "Bonnet".
    EXPECT_EQ(p.part->GetId(), ZUN::CObjectId("TestBonnet").Get64());
}

// Both formats run through the same steps: write a detached, moving part, put it back on its
// mount, read the bytes over it, then try two damaged copies.
TEST(DetachablePart, StatesRoundTripAndBadOnesAreRefused)
{
    for (bool compact : {false, true}) {
        Panel p(true, true);
        p.part->Enable();
        p.part->Detach();
        const ZUN::GQuaternion q = QuaternionFromAxisAngle({1.0f, 0.0f, 0.0f}, 0.4f);
        p.part->SetBodyTransform({1.0f, 2.0f, 5.0f}, q);
        p.part->GetBody()->SetLinearVelocity({1.0f, -2.0f, 3.0f});
        NET::BitStream stream;
        if (compact) p.part->WriteCompactState(stream);
        else p.part->WriteState(stream);
        // The bytes are copied out so that the same record can be read once intact and then
        // altered twice.
        const std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetByteLength());

        // Back on its mount, then the record read over it.
        p.part->Disable();
        p.part->Enable();
        // Disabling and enabling has hung the panel on its joint again, so the detached state seen
        // after reading must come from the stream.
        ASSERT_TRUE(p.part->IsAttached());
        NET::BitStream in(bytes.data(), uint32_t(bytes.size()));
        ASSERT_TRUE(compact ? p.part->ReadCompactState(in) : p.part->ReadState(in)) << compact;
        EXPECT_TRUE(p.part->IsEnabled());
        EXPECT_FALSE(p.part->IsAttached());
        const GVector3 at = p.PartPosition();
        // The compact form rounds the position: the tolerance is one step of a span of 40000
        // divided into 2^24 - 1, about 0.0024. The full form must return the very same floats.
        const float tolerance = compact ? 40000.0f / 16777215.0f : 0.0f;
        EXPECT_NEAR(at.x, 1.0f, tolerance);
        EXPECT_NEAR(at.z, 5.0f, tolerance);
        GVector3 v;
        p.part->GetBody()->GetLinearVelocity(v);
        EXPECT_NEAR(v.y, -2.0f, compact ? 200.0f / 65535.0f : 0.0f);

        // A triangle the track does not have, and a cut record: refused, the part as it was.
        std::vector<uint8_t> bad = bytes;
        // Lengths are counted in bits because a record need not end on a byte boundary.
        const uint32_t bits = stream.GetBitLength();
        NET::BitStream patched(uint32_t(bad.size()) + 8);
        // The last 32 bits of the record hold the triangle index. Everything before them is kept
        // and 1048576 is written in their place.
        patched.WriteBits(bytes.data(), bits - 32);
        patched.WriteInt32(1 << 20);
        // Writing leaves the cursor at the end, so it is set back to the start before reading.
        patched.SetCursor(0);
        EXPECT_FALSE(compact ? p.part->ReadCompactState(patched) : p.part->ReadState(patched));
        NET::BitStream cut(uint32_t(bad.size()));
        // A single missing bit at the end is enough for the record to be refused.
        cut.WriteBits(bytes.data(), bits - 1);
        cut.SetCursor(0);
        EXPECT_FALSE(compact ? p.part->ReadCompactState(cut) : p.part->ReadState(cut));
        EXPECT_FALSE(p.part->IsAttached());
        // A refused record must leave the pose alone, even though most of its fields were
        // readable.
        EXPECT_NEAR(p.PartPosition().x, at.x, 1e-6f);
    }
}

TEST(DetachablePart, ADisabledPartIsOneBit)
{
    Panel p(true, true);
    p.part->Enable();
    NET::BitStream stream;
    stream.WriteBool(false);
    stream.WriteBool(true); // not part of the record
    stream.SetCursor(0);
    ASSERT_TRUE(p.part->ReadCompactState(stream));
    EXPECT_FALSE(p.part->IsEnabled());
    // A first bit of false ends the record, so the reader has to stop in front of the second bit,
    // which would belong to whatever follows.
    EXPECT_EQ(stream.GetCursor(), 1u);
}

// At exactly the minimum of 10 km/h there is no drag; at 20 km/h there is, and it points against
// the motion.
TEST(DetachablePart, DragActsOnlyAboveItsSpeed)
{
    for (float kmh : {10.0f, 20.0f}) {
        Panel p(true, true);
        p.part->DragSetting.dragCoefficient = 5.0f;
        p.part->DragSetting.minSpeedKmH = 10.0f;
        p.part->Enable();
        p.part->Disable();
        // Enabled and attached, with the chassis moving forward.
        p.part->Enable();
        p.chassis->SetLinearVelocity({0.0f, 0.0f, kmh / 3.6f});
        // The panel gets the chassis's velocity, so the two do not move relative to each other.
        // Dividing by 3.6 turns km/h into m/s, 20 into about 5.56.
        p.part->GetBody()->SetLinearVelocity({0.0f, 0.0f, kmh / 3.6f});
        p.part->Update();
        const auto* body = BulletObject::From(p.part->GetBody());
        ASSERT_NE(body, nullptr);
        // The force is read before any world step, since Bullet clears accumulated forces after
        // stepping.
        const btVector3 f = body->GetBody()->getTotalForce();
        if (kmh == 10.0f) EXPECT_EQ(f.z(), 0.0f);
        else EXPECT_LT(f.z(), 0.0f);
    }
}

TEST(DetachablePart, TheSampleCarHasAHingedBonnet)
{
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    // The manager's options are shared, so they are saved, extended by XML parsing for this one
    // load and then put back, as is the install root.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ASSERT_TRUE(LoadVehicleProperties("Data/Physics/VehicleProperties.xml"));
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(nullptr);
    const VehicleProperties* entry = VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId("TestCar"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->detachablePart.Count(), 1u);
    const DetachablePartProperties& bonnet = entry->detachablePart[0];
    EXPECT_TRUE(bonnet.breakable && bonnet.detachable);
    ASSERT_NE(bonnet.constraint, nullptr);
    EXPECT_EQ(bonnet.constraint->GetType(), GetHingeTypeId());
    EXPECT_EQ(bonnet.dragProperties.minSpeedKmH, 60.0f);

    {
        // The inner scope makes sure that car, part and world are gone before the collision shape
        // is deleted below.
        PhysicsTest::TestWorld world;
        Object* chassis = world.AddBox({1.8f, 1.2f, 4.2f}, 1200.0f, {0.0f, 3.0f, 0.0f});
        Vehicle car(ZUN::CObjectId("TestCar"));
        car.SetWorld(world.world);
        car.CreateDetachableParts(chassis);
        DetachablePart* part = car.FindDetachablePart(ZUN::CObjectId("TestCarBonnet").Get64());
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(car.FindDetachablePart(ZUN::CObjectId("Boot").Get64()), nullptr);
        part->Enable();
        ASSERT_TRUE(part->IsEnabled());

        // The panel rides along when the chassis jumps to a pose a peer sent.
        car.m_oReference.m_vPos = {0.0f, 3.0f, 0.0f};
        car.m_oReference.UpdateMatrix();
        GVector3 before, after;
        ZUN::GQuaternion q;
        part->GetBodyTransform(before, q);
        car.SetPose({10.0f, 3.0f, 0.0f}, ZUN::GQuaternion::IDENTITY, GVector3::ZERO);
        part->GetBodyTransform(after, q);
        EXPECT_NEAR(after.x - before.x, 10.0f, 1e-4f);
        EXPECT_NEAR(after.z, before.z, 1e-4f);

        // Its state follows the car's elements in the car's walk.
        NET::BitStream s(1u << 14);
        car.WriteState(s);
        const uint32_t withPanel = s.GetBitLength();
        part->Disable();
        NET::BitStream t(1u << 14);
        car.WriteState(t);
        // The same car is written twice, with its panel enabled and disabled. The longer first
        // stream shows that the panel's state is part of the car's.
        EXPECT_GT(withPanel, t.GetBitLength());
        // The parts are deleted while the chassis and the world they hang in still exist.
        car.DeleteDetachableParts();
    }
    // The shape the part made is the catalogue's, shared by every car of the model.
    auto& records = const_cast<VehicleProperties*>(entry)->detachablePart;
    if (records[0].physics.collisionShape) MemDeleteObject(records[0].physics.collisionShape);
    // The record stays in the catalogue until Clear, so it must not keep a pointer to the deleted
    // shape. Clear comes last because entry and records refer to the catalogue's contents.
    records[0].physics.collisionShape = nullptr;
    VehiclePropertiesCatalog::GetInstance().Clear();
}

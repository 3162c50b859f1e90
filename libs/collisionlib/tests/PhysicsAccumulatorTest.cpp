// The collision accumulator: a step's raw contacts merged into at most two.
#include <gtest/gtest.h>

#include <vector>

#include "libs/collisionlib/VehicleCollisionAccumulator.h"

using Physics::CollisionReport;
using ZUN::GVector3;

namespace {

// Feeds hand-made contacts to the accumulator and checks what it publishes when flushed. Contact
// builds a report, OnCollision merges it into a slot or opens one, and Flush sends the active
// slots to the Listener, which keeps them in arrival order. Fixture joins accumulator and listener
// afresh for each test. Some tests also read the slots directly, to see the state between contacts
// and flushes.
struct Listener : Physics::VehicleCollisionsObserver {
    void OnCollision(const CollisionReport& r) override { heard.push_back(r); }
    std::vector<CollisionReport> heard;
};

CollisionReport Contact(GVector3 at, float impulse, GVector3 normal = {0, 1, 0})
{
    CollisionReport r;
    r.worldPoint = at;
    // Half the world point, so a merge that mixed up the two points would show in the numbers.
    r.localPoint = at * 0.5f;
    r.impulse = impulse;
    r.normal = normal;
    return r;
}

struct Fixture {
    Physics::VehicleCollisionAccumulator acc;
    Listener listener;
    // Declared after the listener it points to and the accumulator it subscribes to, so it is
    // destroyed before both.
    SubscriberHelper<Physics::VehicleCollisionsObserver> link{&listener};
    Fixture() { link.SetPublisher(&acc.GetPublisher()); }
};

} // namespace

TEST(PhysicsAccumulator, NearContactsMergeAtTheirImpulseWeightedCentre)
{
    Fixture f;
    f.acc.OnCollision(Contact({0, 0, 0}, 2.0f, {1, 0, 0}));
    // Weights 2 and 6: (0 * 2 + 0.5 * 6) / 8 = 0.375, and half of that for the local point.
    f.acc.OnCollision(Contact({0.5f, 0, 0}, 6.0f, {0, 0, 1}));
    f.acc.Flush();
    ASSERT_EQ(f.listener.heard.size(), 1u);
    const CollisionReport& r = f.listener.heard[0];
    EXPECT_FLOAT_EQ(r.worldPoint.x, 0.375f);
    EXPECT_FLOAT_EQ(r.localPoint.x, 0.1875f);
    EXPECT_FLOAT_EQ(r.impulse, 8.0f);
    EXPECT_EQ(r.normal.x, 1.0f); // the first contact's
}

TEST(PhysicsAccumulator, ThirdSeparateRegionIsDropped)
{
    Fixture f;
    f.acc.OnCollision(Contact({0, 0, 0}, 1.0f));
    f.acc.OnCollision(Contact({5, 0, 0}, 1.0f));
    f.acc.OnCollision(Contact({10, 0, 0}, 1.0f));
    f.acc.Flush();
    ASSERT_EQ(f.listener.heard.size(), 2u);
    EXPECT_EQ(f.listener.heard[0].worldPoint.x, 0.0f);
    EXPECT_EQ(f.listener.heard[1].worldPoint.x, 5.0f);
}

TEST(PhysicsAccumulator, ContactsWithoutImpulseOpenNoSlot)
{
    Fixture f;
    f.acc.OnCollision(Contact({0, 0, 0}, 0.0f));
    f.acc.OnCollision(Contact({0, 0, 0}, 3.0f));
    EXPECT_TRUE(f.acc.GetSlot(0).active);
    EXPECT_FALSE(f.acc.GetSlot(1).active);
    f.acc.Flush();
    ASSERT_EQ(f.listener.heard.size(), 1u);
    EXPECT_EQ(f.listener.heard[0].impulse, 3.0f);
}

TEST(PhysicsAccumulator, QuietStepPublishesNothingAndSlotsStartEmpty)
{
    Fixture f;
    f.acc.OnCollision(Contact({0, 0, 0}, 1.0f));
    f.acc.Flush();
    // Nothing arrived since the first flush, so the count must stay at 1.
    f.acc.Flush();
    EXPECT_EQ(f.listener.heard.size(), 1u);
    EXPECT_FALSE(f.acc.GetSlot(0).active);
    EXPECT_EQ(Physics::VehicleCollisionAccumulator().GetSlot(1).report.tag, CollisionReport::kEmptySlotTag);
}

TEST(PhysicsAccumulator, ChainOfNearContactsFollowsTheMovingCentre)
{
    Fixture f;
    float x = 0.0f;
    for (int i = 0; i < 6; ++i) {
        // With equal impulses the contacts fall at 0, 0.9, 1.35, 1.65 and so on. The sixth is
        // about 2.06 m from the first, yet still joins slot 0.
        f.acc.OnCollision(Contact({x, 0, 0}, 1.0f));
        // Next contact 0.9 m beyond the current merged centre.
        x = f.acc.GetSlot(0).report.worldPoint.x + 0.9f;
    }
    EXPECT_FALSE(f.acc.GetSlot(1).active);
    f.acc.Flush();
    ASSERT_EQ(f.listener.heard.size(), 1u);
    EXPECT_FLOAT_EQ(f.listener.heard[0].impulse, 6.0f);
}

TEST(PhysicsAccumulator, ListensToABodysPublisher)
{
    Fixture f;
    Physics::CollisionPublisher body(8);
    f.acc.SubscribeTo(&body);
    body.NotifyAll(&Physics::VehicleCollisionsObserver::OnCollision, Contact({1, 2, 3}, 4.0f));
    EXPECT_TRUE(f.listener.heard.empty()); // merged contacts wait for the flush
    f.acc.Flush();
    ASSERT_EQ(f.listener.heard.size(), 1u);
    EXPECT_EQ(f.listener.heard[0].worldPoint.z, 3.0f);
}

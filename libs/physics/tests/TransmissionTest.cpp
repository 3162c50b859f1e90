// The drivetrain tree: how differentials split torque and momentum, their slip-limited
// balance and locking torque, and building the tree from its records.
#include <gtest/gtest.h>

#include "TestRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Differential.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"
#include "libs/physics/WheelTransmissionPart.h"
#include "platform/engine/Allocator.h"

using namespace Physics;

namespace {

// A differential over wheels 0 and 1 of a two-wheeled test vehicle.
struct Axle {
    // The record passed in must bring no parts, because both pointers are overwritten here. The
    // first wheel record keeps its default wheel, 0; only the second needs a number.
    explicit Axle(const Differential::Properties& p = {}) : properties(p)
    {
        properties.FirstPart = MemNew<WheelTransmissionPart::Properties>();
        auto* second = MemNew<WheelTransmissionPart::Properties>();
        second->wheel = 1;
        properties.SecondPart = second;
        part = static_cast<Differential*>(properties.CreatePart(vehicle));
    }
    // The part goes first: this body runs before the members are destroyed, so the wheels and the
    // record still exist while the differential is deleted.
    ~Axle() { MemDeleteObject(part); }
    Wheel& W(int i) { return *vehicle.GetWheel(i); }
    Vehicle vehicle{2};
    Differential::Properties properties;
    Differential* part = nullptr;
};

} // namespace

// The balance is the second side's share. Torque adds up on the wheels between calls: after 50 and
// 50, the -100 goes wholly to the first side and leaves -50 and 50.
TEST(Differential, DefaultSplitsPositiveTorqueEvenlyAndNegativeToTheFirstSide)
{
    Axle a;
    ASSERT_NE(a.part, nullptr);
    a.part->AddTorque(100.0f);
    EXPECT_EQ(a.W(0).m_fTorque, 50.0f);
    EXPECT_EQ(a.W(1).m_fTorque, 50.0f);
    a.part->AddTorque(-100.0f);
    EXPECT_EQ(a.W(0).m_fTorque, -50.0f);
    EXPECT_EQ(a.W(1).m_fTorque, 50.0f) << "release balance 0: nothing to the second side";
    // The reaction covers everything added so far, and 100 and -100 cancel out.
    EXPECT_EQ(a.part->GetReactionTorque(), 0.0f);
}

TEST(Differential, SlipLimitedBalance)
{
    struct Case {
        float limit;
        float firstSlip, secondSlip;
        float balance;
    };
    // With both sides slipping, the second side's share is the first side's part of the total
    // slip: 0.3 of 0.4 gives 0.75. The limit caps it, so 0.9 of 1.0 becomes 0.8. The lower bound
    // is one minus the limit, hence 0.7 for a limit of 0.3.
    const Case cases[] = {
        {0.8f, 0.3f, 0.1f, 0.75f}, {0.8f, 0.9f, 0.1f, 0.8f}, {0.8f, 0.0f, 0.2f, 0.8f},
        {0.8f, 0.2f, 0.0f, 0.2f},  {0.8f, 0.0f, 0.0f, 0.5f}, {0.8f, 0.0004f, 0.0004f, 0.5f},
        {0.0f, 0.9f, 0.1f, 0.5f},  // no limit: the fixed balance
        // A limit below one half: the lower bound (0.7) is tested first and wins.
        {0.3f, 0.1f, 0.3f, 0.7f},
    };
    for (const Case& c : cases) {
        Differential::Properties p;
        p.BalanceLimit = c.limit;
        Axle a(p);
        a.W(0).m_fSlipRatio = -c.firstSlip; // the slip's size counts
        a.W(1).m_fSlipRatio = c.secondSlip;
        // The balance is asked for first without moving any torque; AddTorque must then arrive at
        // the same value, apply it to the second wheel and keep it in m_fBalance.
        EXPECT_NEAR(a.part->ComputeBalance(1.0f), c.balance, 1e-6f) << c.limit << " " << c.firstSlip << " " << c.secondSlip;
        a.part->AddTorque(10.0f);
        EXPECT_NEAR(a.W(1).m_fTorque, 10.0f * c.balance, 1e-5f);
        EXPECT_NEAR(a.part->m_fBalance, c.balance, 1e-6f);
    }
    // A negative input uses the release pair.
    Differential::Properties p;
    // Only the release balance is set, and the limit keeps its default, so the fixed 0.3 comes
    // back whatever the slip.
    p.ReleaseBalance = 0.3f;
    Axle a(p);
    EXPECT_FLOAT_EQ(a.part->ComputeBalance(-1.0f), 0.3f);
}

// The locking torque is the factor times the speed difference raised to the exponent: 10 times 2
// squared is 40. Squaring loses the sign, so running both directions checks that it is restored.
// The faster wheel is slowed and the slower one driven by the same amount, so the pair adds up to
// zero.
TEST(Differential, LockingTorqueFromTheSpeedDifference)
{
    Differential::Properties p;
    p.TorqueFactor = 10.0f;
    p.TorqueExponential = 2.0f;
    for (float sign : {1.0f, -1.0f}) {
        Axle a(p);
        a.W(0).m_sData.fRotSpeed = sign * 12.0f;
        a.W(1).m_sData.fRotSpeed = sign * 10.0f;
        a.part->Step(0.01f);
        EXPECT_FLOAT_EQ(a.part->m_fTorque, sign * 40.0f);
        EXPECT_FLOAT_EQ(a.part->m_fDeltaRps, sign * 2.0f);
        EXPECT_FLOAT_EQ(a.W(0).m_fTorque, -sign * 40.0f);
        EXPECT_FLOAT_EQ(a.W(1).m_fTorque, sign * 40.0f);
    }
    // With the default record even a difference of 12 produces no locking torque: the differential
    // is open.
    Axle unlocked;
    unlocked.W(0).m_sData.fRotSpeed = 12.0f;
    unlocked.part->Step(0.01f);
    EXPECT_EQ(unlocked.W(0).m_fTorque, 0.0f);
}

// With a balance of one half the speed is the mean, 15, and times the joint inertia of 2 the
// momentum is 30. Setting 40 leaves 10 to hand out, 5 to each side, so both wheels gain 5 and
// their difference of 10 is kept.
TEST(Differential, SettingTheMomentumSharesTheDifferenceByTheBalance)
{
    Axle a;
    a.W(0).m_sProperties.fInertia = 1.0f;
    a.W(1).m_sProperties.fInertia = 1.0f;
    a.W(0).m_sData.fRotSpeed = 10.0f;
    a.W(1).m_sData.fRotSpeed = 20.0f;
    EXPECT_FLOAT_EQ(a.part->GetAngularSpeed(), 15.0f);
    EXPECT_FLOAT_EQ(a.part->GetInertia(), 2.0f);
    EXPECT_FLOAT_EQ(a.part->GetMomentum(), 30.0f);
    a.part->SetMomentum(40.0f);
    EXPECT_FLOAT_EQ(a.W(0).m_sData.fRotSpeed, 15.0f);
    EXPECT_FLOAT_EQ(a.W(1).m_sData.fRotSpeed, 25.0f);
}

TEST(Transmission, TreeFromTheVehicleFile)
{
    PhysicsTest::TestRecords records;
    ASSERT_TRUE(records.Loaded());
    // Read is asked for the base record, and the element's type decides which class is made. The
    // dynamic casts check that choice at each level of the tree.
    auto* tree = dynamic_cast<Differential::Properties*>(records.Read<TransmissionPart::Properties>("Drivetrain"));
    ASSERT_NE(tree, nullptr);
    EXPECT_FLOAT_EQ(tree->Balance, 0.6f);
    auto* rear = dynamic_cast<Differential::Properties*>(tree->SecondPart);
    ASSERT_NE(rear, nullptr);
    EXPECT_FLOAT_EQ(rear->BalanceLimit, 0.8f);
    auto* rearRight = dynamic_cast<WheelTransmissionPart::Properties*>(rear->SecondPart);
    ASSERT_NE(rearRight, nullptr);
    EXPECT_EQ(rearRight->wheel, 3);

    Vehicle car(4);
    TransmissionPart* root = tree->CreatePart(car);
    ASSERT_NE(root, nullptr);
    // The root sends 0.6 to its second side: 60 goes to the rear and is halved to 30 for wheels 1
    // and 3, while the remaining 40 is halved to 20 for wheels 0 and 2. The rear's slip limit
    // changes nothing, since no wheel slips.
    root->AddTorque(100.0f);
    EXPECT_FLOAT_EQ(car.GetWheel(0)->m_fTorque, 20.0f);
    EXPECT_FLOAT_EQ(car.GetWheel(2)->m_fTorque, 20.0f);
    EXPECT_FLOAT_EQ(car.GetWheel(1)->m_fTorque, 30.0f);
    EXPECT_FLOAT_EQ(car.GetWheel(3)->m_fTorque, 30.0f);
    EXPECT_FLOAT_EQ(root->GetInertia(), 12.0f);
    EXPECT_FLOAT_EQ(root->GetReactionTorque(), -100.0f);
    MemDeleteObject(root);

    // A bike has two wheels: the tree does not fit and nothing is built.
    Vehicle bike(2);
    // Allocations less frees is the number of live blocks. It must be the same after the refusal,
    // so parts already built for wheels that do exist have to be released again.
    const uint64_t live = ZUN::GetAllocatorStats().allocations - ZUN::GetAllocatorStats().frees;
    EXPECT_EQ(tree->CreatePart(bike), nullptr);
    EXPECT_EQ(ZUN::GetAllocatorStats().allocations - ZUN::GetAllocatorStats().frees, live) << "no part left behind";

    // A differential missing a part refuses too.
    TransmissionPart::Properties* second = rear->SecondPart;
    // The part is only borrowed and put back afterwards, so that destroying the tree frees it
    // along with the rest.
    rear->SecondPart = nullptr;
    EXPECT_EQ(tree->CreatePart(car), nullptr);
    rear->SecondPart = second;

    // The loader made this record, so it is released through its class's instancer, which takes
    // the child records with it.
    Differential::Properties::GetMetaClass()->GetInstancer()->Destroy(tree);
}

// Copies must be deep: each record deletes its parts, so two records sharing one would delete it
// twice. Different pointers with the same wheel number, 2, show that the part was copied and not
// handed over.
TEST(Transmission, CopiesOfADifferentialRecordOwnTheirParts)
{
    Differential::Properties a;
    a.TorqueFactor = 3.0f;
    a.FirstPart = MemNew<WheelTransmissionPart::Properties>();
    auto* right = MemNew<WheelTransmissionPart::Properties>();
    right->wheel = 2;
    a.SecondPart = right;

    Differential::Properties b;
    b = a;
    EXPECT_EQ(b.TorqueFactor, 3.0f);
    ASSERT_NE(b.SecondPart, nullptr);
    EXPECT_NE(b.SecondPart, a.SecondPart);
    EXPECT_EQ(static_cast<WheelTransmissionPart::Properties*>(b.SecondPart)->wheel, 2);

    TransmissionPart::Properties* c = a.Clone();
    ASSERT_NE(c, nullptr);
    auto* cd = static_cast<Differential::Properties*>(c);
    EXPECT_NE(cd->FirstPart, a.FirstPart);
    // Clone returns a base pointer; the class id confirms that the copy is still a differential
    // and was not cut down to the base record.
    EXPECT_EQ(cd->GetClassId(), Differential::Properties::kClassId);
    MemDeleteObject(c);
    // An assignment that deleted the old parts before copying would destroy its own source here.
    b = b; // itself: keeps its parts
    EXPECT_NE(b.FirstPart, nullptr);
    // Each record deletes its own parts at the end of the test.
}

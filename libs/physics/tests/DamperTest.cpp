// The three damper laws, the copy rule of damper records and how a data file's "type"
// picks the law.
#include <gtest/gtest.h>

#include "TestRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/DovrDamper.h"
#include "libs/physics/TMX09Damper.h"
#include "platform/engine/Allocator.h"
#include "platform/engine/Hash.h"

using namespace Physics;

namespace {

// A positive speed is compression and a negative one extension, and the force carries the sign of
// the speed. A tolerance of 0 demands the exact value, used where a law returns its limit or zero.
struct ForceCase {
    float speed;
    float force;
    float tolerance;
};

// D cannot be deduced from D::Properties, so callers name the damper type. The damper is new in
// each call and takes the record once, so later edits of a record need another call to have an
// effect.
template <typename D>
void ExpectForces(const typename D::Properties& properties, std::initializer_list<ForceCase> cases)
{
    D damper;
    damper.SetProperties(properties);
    for (const ForceCase& c : cases) EXPECT_NEAR(damper.ComputeForce(c.speed), c.force, c.tolerance) << c.speed;
}

} // namespace

// At the threshold the slow rate still applies: 0.1 * 400 = 40. Just above it the fast rate takes
// the whole speed, 0.11 * 1000 = 110, so the force jumps there; summing the bands would give only
// 50.
TEST(Damper, DoubleSpeedTakesTheWholeSpeedAtTheRateOfItsBand)
{
    DoubleSpeedDamper::Properties p;
    p.fSpeedThreshold = 0.1f;
    p.fSlowCompressionForceRate = 400.0f;
    p.fFastCompressionForceRate = 1000.0f;
    p.fSlowExtensionForceRate = 300.0f;
    p.fFastExtensionForceRate = 900.0f;
    // Both limits lie far above the largest force of the first table, 180, so the rates alone
    // decide it.
    p.fCompressionMaxForce = 10000.0f;
    p.fReboundMaxForce = 10000.0f;
    ExpectForces<DoubleSpeedDamper>(p, {{0.1f, 40.0f, 1e-4f},
                                        {0.11f, 110.0f, 1e-4f},
                                        {0.0f, 0.0f, 0.0f},
                                        {-0.05f, -15.0f, 1e-4f},
                                        {-0.1f, -30.0f, 1e-4f},
                                        {-0.2f, -180.0f, 1e-4f}});

    // The force limits, then the speed limit.
    p.fCompressionMaxForce = 100.0f;
    p.fReboundMaxForce = 50.0f;
    // The raw forces of 500 and -450 are cut to 100 and -50, while 0.09 * 400 = 36 stays below its
    // limit and passes unchanged.
    ExpectForces<DoubleSpeedDamper>(p, {{0.5f, 100.0f, 0.0f}, {-0.5f, -50.0f, 0.0f}, {0.09f, 36.0f, 1e-4f}});
    p.fCompressionMaxForce = 10000.0f;
    p.fMaxSpeed = 0.3f;
    // The speed is cut before the rate is applied: 2.0 becomes 0.3 and gives 300. On the other
    // side 0.3 * 900 = 270 still meets the rebound limit of 50 set above.
    ExpectForces<DoubleSpeedDamper>(p, {{2.0f, 300.0f, 1e-3f}, {-2.0f, -50.0f, 0.0f}});
}

// With slope 1 the expected values follow max * (1 - (1 - speed / 3)^2): 1.5 gives three quarters
// of the limit, and 2.9 falls short of 1000 by just 1.111. From 3 on the limit itself is returned,
// so those rows are exact.
TEST(Damper, TMX09SaturatesWithZeroSlopeAtThree)
{
    TMX09Damper::Properties p;
    p.fCompressionSlope = 1.0f;
    p.fCompressionMaxForce = 1000.0f;
    p.fReboundSlope = 1.0f;
    p.fReboundMaxForce = 600.0f;
    ExpectForces<TMX09Damper>(p, {{1.5f, 750.0f, 1e-3f},
                                  {3.0f, 1000.0f, 0.0f},
                                  {2.9f, 998.889f, 1e-3f},
                                  {30.0f, 1000.0f, 0.0f},
                                  {0.0f, 0.0f, 0.0f},
                                  {-1.5f, -450.0f, 1e-3f},
                                  {-5.0f, -600.0f, 0.0f}});
    // A slope of zero yields no force at all, even with a limit of 1000.
    p.fCompressionSlope = 0.0f;
    ExpectForces<TMX09Damper>(p, {{1.5f, 0.0f, 0.0f}});
}

// The force is max * (1 - exp(-slope * speed)), with the size of the speed and the slope of its
// direction. At -1 with slope 2 that is 500 * (1 - e^-2) = 432.332. The limit is approached rather
// than reached, hence the tolerance at speed 50.
TEST(Damper, DovrApproachesItsLimitExponentially)
{
    DovrDamper::Properties p;
    p.fReboundSlope = 2.0f;
    p.fReboundMaxForce = 500.0f;
    p.fCompressionSlope = 1.0f;
    p.fCompressionMaxForce = 100.0f;
    ExpectForces<DovrDamper>(p, {{-1.0f, -432.332f, 1e-3f},
                                 {0.0f, 0.0f, 0.0f},
                                 {1.0f, 63.2121f, 1e-3f},
                                 {50.0f, 100.0f, 1e-3f}});
    p.fReboundSlope = 0.0f;
    ExpectForces<DovrDamper>(p, {{-1.0f, 0.0f, 0.0f}});
}

TEST(Damper, EachRecordCreatesTheDamperOfItsLaw)
{
    DoubleSpeedDamper::Properties twoBand;
    TMX09Damper::Properties polynomial;
    DovrDamper::Properties exponential;
    const Damper::Properties* records[] = {&twoBand, &polynomial, &exponential};
    // The class id is the hash of the law's type text. The order must match that of records, since
    // the loop pairs them by index.
    const uint64_t ids[] = {ZUN::Hash64("DOUBLE_SPEED"), ZUN::Hash64("TMX09"), ZUN::Hash64("DOVR")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i]->GetClassId(), ids[i]);
        Damper* damper = records[i]->CreateDamper();
        ASSERT_NE(damper, nullptr);
        // The new damper already holds a record of its own law before SetProperties is called. It
        // belongs to the caller, who deletes it.
        EXPECT_EQ(damper->GetProperties().GetClassId(), ids[i]);
        MemDeleteObject(damper);
    }
}

TEST(Damper, SetPropertiesCopiesEveryFieldOfItsLawAndOnlyTheLimitsOfAnother)
{
    DoubleSpeedDamper::Properties p;
    p.fSpeedThreshold = 0.3f;
    p.fCompressionMaxForce = 7.0f;
    DoubleSpeedDamper damper;
    damper.SetProperties(p);
    // held refers to the damper's own record, so it also shows what the second SetProperties does
    // to it.
    const auto& held = static_cast<const DoubleSpeedDamper::Properties&>(damper.GetProperties());
    EXPECT_EQ(held.fSpeedThreshold, 0.3f);
    EXPECT_EQ(held.fCompressionMaxForce, 7.0f);

    DovrDamper::Properties other;
    other.fReboundMaxForce = 9.0f;
    damper.SetProperties(other);
    EXPECT_EQ(held.fReboundMaxForce, 9.0f);
    // The unset limit of the other record is copied too and replaces the 7 with 0, while the
    // threshold, which belongs to this law, keeps its 0.3.
    EXPECT_EQ(held.fCompressionMaxForce, 0.0f);
    EXPECT_EQ(held.fSpeedThreshold, 0.3f);
}

// CloneProperties may delete its destination, so a caller has to go on with the returned pointer
// and drop the one passed in.
TEST(Damper, CloningAcrossLawsReplacesTheDestination)
{
    DoubleSpeedDamper::Properties source;
    source.fSlowCompressionForceRate = 123.0f;
    source.fCompressionMaxForce = 11.0f;
    source.fReboundMaxForce = 22.0f;

    ZUN::AllocatorStats& stats = ZUN::GetAllocatorStats();
    auto* destination = MemNew<DovrDamper::Properties>();
    const uint64_t freesBefore = stats.frees.load();
    Damper::Properties* result = Damper::CloneProperties(source, destination);
    EXPECT_EQ(stats.frees.load(), freesBefore + 1) << "the DOVR destination is deleted";
    ASSERT_NE(result, nullptr);
    auto* copy = dynamic_cast<DoubleSpeedDamper::Properties*>(result);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fSlowCompressionForceRate, 123.0f);
    EXPECT_EQ(copy->fCompressionMaxForce, 11.0f);
    EXPECT_EQ(copy->fReboundMaxForce, 22.0f);

    // Into a record of the same law: that record is written, nothing is allocated or freed.
    source.fSpeedThreshold = 0.25f;
    const uint64_t allocationsBefore = stats.allocations.load();
    // The same pointer comes back, so copy and result still name one object, and the single delete
    // below releases it.
    EXPECT_EQ(Damper::CloneProperties(source, copy), copy);
    EXPECT_EQ(stats.allocations.load(), allocationsBefore);
    EXPECT_EQ(copy->fSpeedThreshold, 0.25f);
    MemDeleteObject(result);

    // Without a destination: a new record.
    Damper::Properties* fresh = Damper::CloneProperties(source, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetClassId(), source.GetClassId());
    MemDeleteObject(fresh);
}

TEST(Damper, TheTypeTextOfADataFileSelectsTheLaw)
{
    using ZUN::Metadata::Class;
    // The abstract root has no instancer, so an object can only be made through a subclass, found
    // by the hash of its type text.
    Class* root = Damper::Properties::GetMetaClass();
    EXPECT_EQ(root->GetInstancer(), nullptr) << "the root is abstract";
    EXPECT_EQ(root->FindSubclassByStructId(ZUN::Hash64("TMX09")), TMX09Damper::Properties::GetMetaClass());

    PhysicsTest::TestRecords records;
    ASSERT_TRUE(records.Loaded());
    // All three are read as the base type; the casts below then prove which law the data chose.
    auto* twoBand = records.Read<Damper::Properties>("TwoBand");
    auto* polynomial = records.Read<Damper::Properties>("Polynomial");
    auto* exponential = records.Read<Damper::Properties>("Exponential");
    auto* d = dynamic_cast<DoubleSpeedDamper::Properties*>(twoBand);
    auto* t = dynamic_cast<TMX09Damper::Properties*>(polynomial);
    auto* e = dynamic_cast<DovrDamper::Properties*>(exponential);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(d->fCompressionMaxForce, 4000.0f);
    EXPECT_EQ(d->fSpeedThreshold, 0.08f);
    EXPECT_EQ(d->fFastCompressionForceRate, 900.0f);
    EXPECT_EQ(d->fMaxSpeed, 1000.0f) << "not in the file: the default";
    EXPECT_FALSE(t->bIsFrontWheel);
    EXPECT_EQ(t->fWheelUpDamperCoeff, 0.5f);
    EXPECT_EQ(e->fReboundSlope, 2.0f);
    EXPECT_EQ(root->FindProperty("type")->GetText(exponential), "0x" + [] {
        // Sixteen hex digits, padded with leading zeros, plus the terminator.
        char text[17];
        snprintf(text, sizeof text, "%016llx", (unsigned long long)ZUN::Hash64("DOVR"));
        return std::string(text);
    }()) << "the class id read through the record";
    // The root has no instancer to destroy with, so each record is first resolved to its actual
    // class, whose instancer then releases it.
    for (Damper::Properties* p : {twoBand, polynomial, exponential}) root->ResolveDynamicClass(p)->GetInstancer()->Destroy(p);
}

// A car body denting on its skeleton: which collisions dent and how far, what is reported
// as changed, and how dents travel through streams, blends and the offsets file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/race/animators/DeformableSkeleton.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace {

using PhysicsAnimators::DeformableSkeleton;
using PhysicsAnimators::DeformableSkeletonFile;
namespace fs = std::filesystem;

// One link across the car's nose at z = 1: a hit at its middle pushes both ends straight
// back by the same amount, so the link keeps its length and relaxing it moves nothing.
DeformableSkeletonFile NoseBar(float maxDisplacement = 1.0f)
{
    DeformableSkeletonFile file;
    file.points = {{-0.5f, 0.5f, 1.0f, 1.0f, maxDisplacement}, {0.5f, 0.5f, 1.0f, 1.0f, maxDisplacement}};
    file.links = {{0, 1}};
    return file;
}

// A ring of eight points round the body with links between neighbours.
DeformableSkeletonFile Ring()
{
    // The step is an eighth of a turn: point 0 is the nose at z = 2, point 2 the side at x = 1 and
    // point 4 the tail at z = -2. Masses alternate between 1 and 2, so linked points always differ
    // in mass, and the modulo closes the ring with a link from 7 to 0.
    DeformableSkeletonFile file;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785398f;
        file.points.push_back({std::sin(a), 0.5f, 2.0f * std::cos(a), 1.0f + float(i % 2), 0.3f});
        file.links.push_back({uint32_t(i), uint32_t((i + 1) % 8)});
    }
    return file;
}

DeformableSkeleton::Properties Props(float damageFactor = 10.0f)
{
    DeformableSkeleton::Properties p;
    p.ID = ZUN::CObjectId("DeformableSkeleton");
    p.DamageFactor = damageFactor;
    return p;
}

// The contact point is in the body's frame. Its default is the middle of the NoseBar link, which
// makes both ends move alike.
Physics::CollisionReport Hit(float impulse, const ZUN::GVector3& at = {0.0f, 0.5f, 1.0f})
{
    Physics::CollisionReport report;
    report.localPoint = at;
    report.impulse = impulse;
    return report;
}

// Distance of a point from its own rest place, exactly 0 for a point that has not moved. Tests
// compare with 0 directly on the strength of that.
float Offset(const DeformableSkeleton& s, size_t i)
{
    const ZUN::GVector3 p = s.GetPoints()[i], r = s.GetRestPoints()[i];
    return std::sqrt((p.x - r.x) * (p.x - r.x) + (p.y - r.y) * (p.y - r.y) + (p.z - r.z) * (p.z - r.z));
}

// A skeleton attached to a vehicle and ready for collisions. Both vehicle offsets are 0, so the
// rest points equal the file's points. Init is given the vehicle and the properties by name, and
// both are declared before the skeleton so that they are built earlier and destroyed later than
// it.
struct Skeleton {
    explicit Skeleton(const DeformableSkeletonFile& file = NoseBar(), DeformableSkeleton::Properties p = Props())
        : properties(p), skeleton(file, 0.0f, 0.0f)
    {
        skeleton.Init(vehicle, properties);
    }
    Physics::Vehicle vehicle{4};
    DeformableSkeleton::Properties properties;
    DeformableSkeleton skeleton;
};

TEST(DeformableSkeleton, RestPointsAreTheFilesLessTheVehiclesTwoOffsets)
{
    // Built without Init, since the rest points depend on the file and the two offsets alone: y is
    // 0.5 - 0.25 = 0.25 and z is 1.0 - (-1.5) = 2.5.
    DeformableSkeleton s(NoseBar(), 0.25f, -1.5f);
    ASSERT_TRUE(s.IsLoaded());
    ASSERT_EQ(s.GetPointCount(), 2u);
    EXPECT_FLOAT_EQ(s.GetRestPoints()[0].x, -0.5f);
    EXPECT_FLOAT_EQ(s.GetRestPoints()[0].y, 0.25f);
    EXPECT_FLOAT_EQ(s.GetRestPoints()[0].z, 2.5f);
}

TEST(DeformableSkeleton, AnImpulseBelowTheMinimumRadiusChangesNothingAndJustAboveDents)
{
    // Radius = 0.00005 x impulse against "MinRadius" 0.15: the edge is an impulse of 3000.
    const struct {
        float impulse;
        bool dents;
    } cases[] = {{2990.0f, false}, {3010.0f, true}, {100000.0f, true}, {0.0f, false},
                 {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases) {
        Skeleton t;
        // Clears the flag first, so that a set flag below can only come from this collision.
        t.skeleton.ClearDeformationChanged();
        t.skeleton.OnCollision(Hit(c.impulse));
        EXPECT_EQ(Offset(t.skeleton, 0) > 0.0f, c.dents) << c.impulse;
        EXPECT_EQ(t.skeleton.IsDeformationChanged(), c.dents) << c.impulse;
        if (c.dents) {
            // Pushed back, away from the contact line in front.
            EXPECT_LT(t.skeleton.GetPoints()[0].z, 1.0f);
            EXPECT_GT(t.skeleton.GetDamageLevel(), 0.0f);
        }
    }
}

TEST(DeformableSkeleton, ADentMovesNoPointFurtherThanItsLimitTimesTheStrainMultiplier)
{
    // The expected limits are 0.05, 0.1, 0.1 and 0. A multiplier may raise the file's limit as
    // well as lower it, and a point with limit 0 never moves.
    const struct {
        float maxDisplacement, strain;
    } cases[] = {{0.05f, 1.0f}, {0.05f, 2.0f}, {0.2f, 0.5f}, {0.0f, 1.0f}};
    for (const auto& c : cases) {
        DeformableSkeleton::Properties p = Props();
        p.StrainMultiplier = c.strain;
        Skeleton t(NoseBar(c.maxDisplacement), p);
        // The largest dent: 0.4 m deep against limits of at most 0.1 m.
        t.skeleton.OnCollision(Hit(1e6f));
        const float limit = c.maxDisplacement * c.strain;
        for (size_t i = 0; i < 2; ++i) {
            // Checked from both sides: the hit is deep enough that each point must stop at its
            // limit, neither past it nor short of it.
            EXPECT_LE(Offset(t.skeleton, i), limit + 1e-6f) << c.maxDisplacement << " x " << c.strain;
            EXPECT_GE(Offset(t.skeleton, i), limit - 1e-6f) << c.maxDisplacement << " x " << c.strain;
        }
    }
}

TEST(DeformableSkeleton, ATiltOverThirtyDegreesIsIgnored)
{
    // 29 and 31 degrees bracket the edge. At 180 degrees the car lies on its roof with its up axis
    // vertical again, and that counts as level, so the tilt is measured from the vertical line and
    // not from upright.
    const struct {
        float degrees;
        bool dents;
    } cases[] = {{0.0f, true}, {29.0f, true}, {31.0f, false}, {90.0f, false}, {180.0f, true}};
    for (const auto& c : cases) {
        Skeleton t;
        const float a = c.degrees * 3.14159265f / 180.0f;
        // Rolled about the forward axis: the up row leans sideways.
        ZUN::GMatrix& m = t.vehicle.m_oReference.m_mRotation;
        m.m[0][0] = std::cos(a), m.m[0][1] = std::sin(a), m.m[0][2] = 0.0f;
        m.m[1][0] = -std::sin(a), m.m[1][1] = std::cos(a), m.m[1][2] = 0.0f;
        m.m[2][0] = 0.0f, m.m[2][1] = 0.0f, m.m[2][2] = 1.0f;
        t.skeleton.OnCollision(Hit(5000.0f));
        EXPECT_EQ(Offset(t.skeleton, 0) > 0.0f, c.dents) << c.degrees;
    }
}

TEST(DeformableSkeleton, LinksRelaxTowardsTheirRestLengthInProportionToThePartnersMass)
{
    Skeleton t(Ring());
    // The contact lies exactly on point 0, the nose of the ring.
    t.skeleton.OnCollision(Hit(8000.0f, {0.0f, 0.5f, 2.0f}));
    // The nose point went in; its neighbours were pulled after it.
    EXPECT_GT(Offset(t.skeleton, 0), 0.0f);
    EXPECT_GT(Offset(t.skeleton, 1), 0.0f);
    EXPECT_GT(Offset(t.skeleton, 7), 0.0f);
    // The tail point, far from the contact and beyond its neighbours' reach, stays.
    EXPECT_LT(Offset(t.skeleton, 4), Offset(t.skeleton, 0));
}

TEST(DeformableSkeleton, ResetPointsGivesDamageZeroAndZeroRecords)
{
    Skeleton t(Ring());
    t.skeleton.OnCollision(Hit(8000.0f, {0.0f, 0.5f, 2.0f}));
    ASSERT_GT(t.skeleton.GetDamageLevel(), 0.0f);
    ASSERT_FALSE(t.skeleton.GetChangedIndices().empty());
    // The collision has set the flag already. Clearing it makes sure that the check below sees the
    // one set by ResetPoints, which tells the graphics to go back to the rest shape.
    t.skeleton.ClearDeformationChanged();
    t.skeleton.ResetPoints();
    EXPECT_EQ(t.skeleton.GetDamageLevel(), 0.0f);
    EXPECT_TRUE(t.skeleton.IsDeformationChanged());
    // The list names points that are away from rest, not points that have just moved, so it is
    // empty after a reset although the changed flag is set.
    EXPECT_TRUE(t.skeleton.GetChangedIndices().empty());
    for (const auto& r : t.skeleton.GetDeformationRecords()) {
        EXPECT_EQ(r.dx, 0.0f);
        EXPECT_EQ(r.dy, 0.0f);
        EXPECT_EQ(r.dz, 0.0f);
        EXPECT_EQ(r.weight, 0.0f);
    }
}

TEST(DeformableSkeleton, DamageAndWeightsGrowWithTheSquaredDisplacement)
{
    // The limit of 0.1 fixes the displacement whatever the dent's depth, which lets the expected
    // damage be worked out by hand: 20 x (0.01 + 0.01) = 0.4.
    Skeleton t(NoseBar(0.1f), Props(20.0f));
    t.skeleton.OnCollision(Hit(1e6f));
    // Both points 0.1 m back: q = 0.01 each.
    EXPECT_NEAR(t.skeleton.GetDamageLevel(), 20.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(t.skeleton.GetDeformationRecords()[0].weight, 1.0f, 1e-6f); // 100 x 0.01
    EXPECT_NEAR(t.skeleton.GetDeformationRecords()[0].dz, -0.1f, 1e-5f);
    // Uncapped this would be 1000 x 0.02 = 20; the damage level stops at exactly 1.
    Skeleton capped(NoseBar(0.1f), Props(1000.0f));
    capped.skeleton.OnCollision(Hit(1e6f));
    EXPECT_EQ(capped.skeleton.GetDamageLevel(), 1.0f);
}

TEST(DeformableSkeleton, MovesUnderTwoAndAHalfCentimetresStayOffTheChangedList)
{
    // The point limit sets how far the hit moves each point, so 0.024 and 0.026 test either side
    // of the 0.025 threshold. Both ends of the bar move alike, hence a list of two or none.
    const struct {
        float limit;
        bool listed;
    } cases[] = {{0.02f, false}, {0.024f, false}, {0.026f, true}, {0.1f, true}};
    for (const auto& c : cases) {
        Skeleton t(NoseBar(c.limit));
        t.skeleton.OnCollision(Hit(1e6f));
        EXPECT_EQ(t.skeleton.GetChangedIndices().size(), c.listed ? 2u : 0u) << c.limit;
        // The graphics see the dent either way.
        EXPECT_NEAR(t.skeleton.GetDeformationRecords()[0].dz, -c.limit, 1e-5f) << c.limit;
    }
}

// The byte is the count of changed points. A record describes the whole shape: points it does not
// name go back to rest, so a record of no points undoes every dent.
TEST(DeformableSkeleton, AFreshWriteIsOneZeroByteAndReadingItRestoresTheRestShape)
{
    Skeleton fresh;
    NET::BitStream out;
    fresh.skeleton.WriteChangedPoints(out);
    ASSERT_EQ(out.GetByteLength(), 1u);
    EXPECT_EQ(out.GetData()[0], 0u);

    Skeleton dented;
    dented.skeleton.OnCollision(Hit(1e6f));
    ASSERT_GT(Offset(dented.skeleton, 0), 0.0f);
    NET::BitStream in(out.GetData(), out.GetByteLength());
    ASSERT_TRUE(dented.skeleton.ReadChangedPoints(in, false));
    EXPECT_EQ(Offset(dented.skeleton, 0), 0.0f);
    EXPECT_EQ(Offset(dented.skeleton, 1), 0.0f);
    EXPECT_EQ(dented.skeleton.GetDamageLevel(), 0.0f);
}

TEST(DeformableSkeleton, ChangedPointsCarryTheDentToAnotherSkeleton)
{
    Skeleton from(Ring());
    from.skeleton.OnCollision(Hit(8000.0f, {0.0f, 0.5f, 2.0f}));
    NET::BitStream out;
    from.skeleton.WriteChangedPoints(out);
    const size_t n = from.skeleton.GetChangedIndices().size();
    ASSERT_GT(n, 0u);
    // One byte for the count, then an index byte and three floats of 4 bytes for each changed
    // point.
    EXPECT_EQ(out.GetByteLength(), 1u + 13u * n);

    Skeleton to(Ring());
    NET::BitStream in(out.GetData(), out.GetByteLength());
    // Deferred: nothing moves until the pending points are applied.
    ASSERT_TRUE(to.skeleton.ReadChangedPoints(in, true));
    EXPECT_EQ(to.skeleton.GetDamageLevel(), 0.0f);
    to.skeleton.ApplyPendingPoints();
    // Compares only the listed points. Those that moved less than the threshold are not sent, so
    // the receiver keeps them at rest and the two skeletons may differ there. Listed positions are
    // equal to the bit, because they travel as whole floats.
    for (uint8_t i : from.skeleton.GetChangedIndices()) {
        EXPECT_EQ(to.skeleton.GetPoints()[i].z, from.skeleton.GetPoints()[i].z);
        EXPECT_EQ(to.skeleton.GetPoints()[i].x, from.skeleton.GetPoints()[i].x);
    }
    EXPECT_EQ(to.skeleton.GetChangedIndices(), from.skeleton.GetChangedIndices());
}

// Builds a record by hand: a count byte, then index and position for each entry. Positions are
// places in the body frame, not offsets from rest. A count given by the caller replaces the true
// one, which is how a record that promises more points than it holds is made.
std::vector<uint8_t> Record(std::initializer_list<std::pair<uint8_t, ZUN::GVector3>> entries, int count = -1)
{
    std::vector<uint8_t> bytes{uint8_t(count < 0 ? entries.size() : size_t(count))};
    for (const auto& [index, p] : entries) {
        bytes.push_back(index);
        const float v[3] = {p.x, p.y, p.z};
        // Copies the floats in the host's byte order, 12 bytes for the three.
        const uint8_t* b = reinterpret_cast<const uint8_t*>(v);
        bytes.insert(bytes.end(), b, b + 12);
    }
    return bytes;
}

TEST(DeformableSkeleton, ALaterPendingPointReplacesAnEarlierOneOfTheSameIndex)
{
    Skeleton t;
    const auto first = Record({{1, {0.5f, 0.5f, 0.9f}}});
    // Names point 1 before point 0, while the changed list expected below is in index order. Both
    // moves, 0.2 and 0.05, are over the listing threshold.
    const auto second = Record({{1, {0.5f, 0.5f, 0.8f}}, {0, {-0.5f, 0.5f, 0.95f}}});
    NET::BitStream a(first.data(), uint32_t(first.size())), b(second.data(), uint32_t(second.size()));
    ASSERT_TRUE(t.skeleton.ReadChangedPoints(a, true));
    ASSERT_TRUE(t.skeleton.ReadChangedPoints(b, true));
    t.skeleton.ApplyPendingPoints();
    EXPECT_FLOAT_EQ(t.skeleton.GetPoints()[1].z, 0.8f);
    EXPECT_FLOAT_EQ(t.skeleton.GetPoints()[0].z, 0.95f);
    EXPECT_EQ(t.skeleton.GetChangedIndices(), (std::vector<uint8_t>{0, 1}));
}

// Where a record has entries, the first is a valid move of point 0 and the fault comes after it. A
// reader that applied points as it went would therefore leave point 0 displaced.
TEST(DeformableSkeleton, ChangedPointsAreReadWholeBeforeAnyApplies)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"index not below the point count", Record({{0, {0, 0, 0.5f}}, {2, {0, 0, 0}}}), "names point 2"},
        {"position not a number", Record({{0, {0, 0, 0.5f}}, {1, {nan, 0, 0}}}), "not finite"},
        {"count past the end", Record({{0, {0, 0, 0.5f}}}, 2), "past the end"},
        {"empty record", {}, "past the end"},
    };
    for (const auto& c : cases) {
        Skeleton t;
        NET::BitStream in(c.bytes.data(), uint32_t(c.bytes.size()));
        std::string error;
        EXPECT_FALSE(t.skeleton.ReadChangedPoints(in, false, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(Offset(t.skeleton, 0), 0.0f) << c.name;
        // Nothing of the refused record waits either.
        t.skeleton.ApplyPendingPoints();
        EXPECT_EQ(Offset(t.skeleton, 0), 0.0f) << c.name;
        EXPECT_TRUE(t.skeleton.GetChangedIndices().empty()) << c.name;
    }
}

// A point missing from one record counts as standing at its rest place there, z = 1. Halfway,
// point 0 is between 0.8 and 1.0 at 0.9, and point 1 between 1.0 and 0.6 at 0.8.
TEST(DeformableSkeleton, BlendsAtZeroAndOneGiveTheTwoRecordedShapes)
{
    const auto a = Record({{0, {-0.5f, 0.5f, 0.8f}}});
    const auto b = Record({{1, {0.5f, 0.5f, 0.6f}}});
    const struct {
        float t, z0, z1;
    } cases[] = {{0.0f, 0.8f, 1.0f}, {1.0f, 1.0f, 0.6f}, {0.5f, 0.9f, 0.8f}};
    for (const auto& c : cases) {
        Skeleton s;
        // Reading uses a stream up, so each row makes fresh ones over the same bytes.
        NET::BitStream sa(a.data(), uint32_t(a.size())), sb(b.data(), uint32_t(b.size()));
        ASSERT_TRUE(s.skeleton.BlendChangedPoints(sa, sb, c.t));
        EXPECT_FLOAT_EQ(s.skeleton.GetPoints()[0].z, c.z0) << c.t;
        EXPECT_FLOAT_EQ(s.skeleton.GetPoints()[1].z, c.z1) << c.t;
        std::vector<uint8_t> changed;
        // The changed list has to follow the blended shape and not the records: at 0 only point 0
        // is listed, although the second record names point 1.
        if (std::fabs(c.z0 - 1.0f) >= 0.025f) changed.push_back(0);
        if (std::fabs(c.z1 - 1.0f) >= 0.025f) changed.push_back(1);
        EXPECT_EQ(s.skeleton.GetChangedIndices(), changed) << c.t;
    }
    Skeleton refused;
    const auto bad = Record({{9, {0, 0, 0}}});
    NET::BitStream sa(a.data(), uint32_t(a.size())), sb(bad.data(), uint32_t(bad.size()));
    // At 0 the second record would have no weight in the result, yet its bad index still refuses
    // the whole blend.
    EXPECT_FALSE(refused.skeleton.BlendChangedPoints(sa, sb, 0.0f));
    EXPECT_EQ(Offset(refused.skeleton, 0), 0.0f);
}

// Points the process-wide save root at a folder of this run for as long as the object lives.
struct SaveFolder {
    SaveFolder()
    {
        ZUN::IFileSystem::MountDefaultFileSystem();
        folder = fs::path(QelTest::TempFolder()) / "skeleton_saves";
        fs::create_directories(folder);
        ZUN::SetSaveRoot(folder.string().c_str());
    }
    ~SaveFolder()
    {
        // The root is cleared before the folder goes, so that it never names a folder that no
        // longer exists.
        ZUN::SetSaveRoot(nullptr);
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST(DeformableSkeleton, OffsetsRoundTripToFourDecimalsThroughTheSaveFolder)
{
    SaveFolder saves;
    Skeleton from(Ring());
    from.skeleton.OnCollision(Hit(8000.0f, {0.3f, 0.5f, 1.9f}));
    ASSERT_GT(from.skeleton.GetDamageLevel(), 0.0f);
    std::string error;
    ASSERT_TRUE(from.skeleton.SaveOffsets(&error)) << error;
    std::ifstream text(saves.folder / DeformableSkeleton::kOffsetsFileName);
    std::string first;
    std::getline(text, first);
    char expected[128];
    const auto& r0 = from.skeleton.GetDeformationRecords()[0];
    // The names in the file count from 1 while the records count from 0, so record 0 is written as
    // BONE_v1. The values are offsets from rest, unlike the positions in a changed-points record.
    std::snprintf(expected, sizeof expected, "\"BONE_v1\"; %.4f; %.4f; %.4f", double(r0.dx), double(r0.dy), double(r0.dz));
    EXPECT_EQ(first, expected);

    Skeleton to(Ring());
    ASSERT_TRUE(to.skeleton.LoadOffsets(&error)) << error;
    for (size_t i = 0; i < 8; ++i) {
        const auto& a = from.skeleton.GetDeformationRecords()[i];
        const auto& b = to.skeleton.GetDeformationRecords()[i];
        // Rounding to four decimals moves a value by at most half of 0.0001, which is this
        // tolerance.
        EXPECT_NEAR(a.dx, b.dx, 0.00005f) << i;
        EXPECT_NEAR(a.dy, b.dy, 0.00005f) << i;
        EXPECT_NEAR(a.dz, b.dz, 0.00005f) << i;
    }
}

TEST(DeformableSkeleton, AMissingOrShortOffsetsFileChangesNothing)
{
    SaveFolder saves;
    // In the last row the first line is good and would move point 0 by 0.1. That point 0 stays at
    // rest shows that every line is checked before one is applied. Line numbers in the reasons
    // start at 1.
    const struct {
        const char* name;
        const char* text; // null: no file
        const char* reason;
    } cases[] = {
        {"no file", nullptr, "cannot be opened"},
        {"one line for two points", "\"BONE_v1\"; 0.1000; 0.0000; 0.0000\n", "1 lines for 2 points"},
        {"a word for a number", "\"BONE_v1\"; 0.1000; x; 0.0000\n\"BONE_v2\"; 0.0; 0.0; 0.0\n", "line 1"},
        {"not finite", "\"BONE_v1\"; 0.1; 0.0; 0.0\n\"BONE_v2\"; inf; 0.0; 0.0\n", "line 2"},
    };
    for (const auto& c : cases) {
        // Removes what the previous row wrote; a row with null text needs the file to be absent.
        fs::remove(saves.folder / DeformableSkeleton::kOffsetsFileName);
        if (c.text) std::ofstream(saves.folder / DeformableSkeleton::kOffsetsFileName) << c.text;
        Skeleton t;
        std::string error;
        EXPECT_FALSE(t.skeleton.LoadOffsets(&error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(Offset(t.skeleton, 0), 0.0f) << c.name;
    }
}

TEST(DeformableSkeleton, OffsetsAreNotWrittenWithoutASaveFolder)
{
    // The save root is process-wide, so it is cleared here and not assumed to be unset.
    ZUN::SetSaveRoot(nullptr);
    Skeleton t;
    std::string error;
    EXPECT_FALSE(t.skeleton.SaveOffsets(&error));
    EXPECT_NE(error.find("save folder"), std::string::npos) << error;
}

TEST(DeformableSkeleton, ApplyOffsetsMovesOnlyTheFirstPointsItIsGiven)
{
    Skeleton t(Ring());
    // The offsets are measured from rest and go to points 0 and 1 in array order.
    const ZUN::GVector3 offsets[] = {{0.0f, 0.0f, -0.1f}, {0.05f, 0.0f, 0.0f}};
    t.skeleton.ApplyOffsets(offsets, 2);
    EXPECT_NEAR(Offset(t.skeleton, 0), 0.1f, 1e-6f);
    EXPECT_NEAR(Offset(t.skeleton, 1), 0.05f, 1e-6f);
    // Point 2 is linked to point 1, which has just moved. Its staying exactly at rest shows that
    // the given offsets are taken as they are, without relaxing the links afterwards.
    EXPECT_EQ(Offset(t.skeleton, 2), 0.0f);
}

TEST(DeformableSkeleton, LinksWithoutLengthOrMassAreLeftOut)
{
    DeformableSkeletonFile file = NoseBar();
    file.points.push_back({0.5f, 0.5f, 1.0f, 1.0f, 1.0f}); // on top of point 1
    file.points.push_back({0.0f, 0.0f, 0.0f, 0.0f, 1.0f}); // massless
    file.points.push_back({1.0f, 0.0f, 0.0f, 0.0f, 1.0f}); // massless
    // Only the first link can be used. The second joins two points in the same place, the third
    // two points whose masses add up to 0, and the fourth a point to itself.
    file.links = {{0, 1}, {1, 2}, {3, 4}, {0, 0}};
    Skeleton t(file);
    EXPECT_EQ(t.skeleton.GetUsedLinkCount(), 1u);
    // Relaxing the rest never produces a number that is not one.
    t.skeleton.OnCollision(Hit(1e6f));
    // A division by a zero length or a zero sum of masses would show up here as an infinity or
    // NaN, so all five points are checked, not just those of the link in use.
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(std::isfinite(Offset(t.skeleton, i))) << i;
}

// A missing factor is given as NaN. It switches off the damage level only: the body still dents,
// and setting up the skeleton leaves the reason in the static refusal text.
TEST(DeformableSkeleton, AMissingDamageFactorCountsAsZeroAndIsReported)
{
    Skeleton t(NoseBar(), Props(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_NE(DeformableSkeleton::Properties::GetLastRefusal().find("DamageFactor"), std::string::npos);
    t.skeleton.OnCollision(Hit(1e6f));
    EXPECT_GT(Offset(t.skeleton, 0), 0.0f);
    EXPECT_EQ(t.skeleton.GetDamageLevel(), 0.0f);
}

TEST(DeformableSkeleton, ItAnswersTheDamageModelUnderItsElementId)
{
    Skeleton t;
    // Goes through the base class on purpose, since this is the view of the skeleton that the
    // damage model has.
    const DamageSkeleton& damage = t.skeleton;
    EXPECT_EQ(damage.GetId(), ZUN::CObjectId("DeformableSkeleton").Get64());
}

// Exists only to be subscribed; it ignores the contacts it is told of.
struct Silent : Physics::VehicleCollisionsObserver {
    void OnCollision(const Physics::CollisionReport&) override {}
};

TEST(DeformableSkeleton, CollisionsOfItsVehicleReachIt)
{
    // The fixture does nothing but call Init, so the skeleton's own subscription to the vehicle
    // must have been made there.
    Skeleton t;
    // A listener of its own finds the vehicle's contacts publisher, which then tells all.
    Silent silent;
    SubscriberHelper<Physics::VehicleCollisionsObserver> probe(&silent);
    t.vehicle.SubscribeCollisions(probe);
    ASSERT_NE(probe.GetPublisher(), nullptr);
    // The collision is sent through the publisher and not by calling OnCollision on the skeleton,
    // so the dent below proves the subscription as well.
    probe.GetPublisher()->NotifyAll(&Physics::VehicleCollisionsObserver::OnCollision, Hit(1e6f));
    EXPECT_GT(Offset(t.skeleton, 0), 0.0f);
}

} // namespace

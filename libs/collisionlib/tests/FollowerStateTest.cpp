// Follower states on bit streams: the exact and compact layouts pinned field by field,
// round trips, clamping, and states from a short or foreign record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/HeighMapTerrain.h"
#include "libs/network/base/BitStream.h"

using SurfaceTest::AsAdj;
using SurfaceTest::FollowerPtr;
using SurfaceTest::StreamBytes;

namespace {

// Comparing raw bits is stricter than comparing floats: it tells -0 from 0 and lets equal NaN
// patterns match.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The step count a compact state stores: clamped, truncated toward zero.
uint32_t Steps(float v, double min, double max, int bits)
{
    // Computed in double, since 24-bit counts would lose their last steps in float. A height
    // difference of 1.5 over -100 to 100 in 16 bits gives 65535 x 101.5 / 200 = 33259.01, stored
    // as 33259. The two limits are tested first, so the conversion never sees a negative or too
    // large value.
    const double m = double((uint64_t(1) << bits) - 1);
    if (v <= min) return 0;
    if (v >= max) return uint32_t(m);
    return uint32_t(std::floor(m * (v - min) / (max - min)));
}

} // namespace

// The strip map of the support header: 4 m columns of grass, tarmac and grass, 2 m up.
class AdjState : public SurfaceTest::StripMapTest {
protected:
    // A follower stopped at the left border: every field of its state is set.
    FollowerPtr AtBorder()
    {
        // The way from (6, 1) to (-2, 20) meets x = 0 at z = 15.25. The target's y of 0.5 makes
        // the height difference 2 - 0.5 = 1.5, so that field is not zero by chance. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        FollowerPtr f = At(6.0f, 1.0f);
        EXPECT_TRUE(f->Update(ZUN::GVector3{-2.0f, 0.5f, 20.0f}));
        return f;
    }
};

// Nine words of 32 bits make the 288. Comparing the raw bytes, and not a read back, catches an
// order that writer and reader have both changed.
TEST_F(AdjState, ExactStateIsNineLittleEndianWordsInItsOrder)
{
    FollowerPtr f = AtBorder();
    const CXR_AdjMapFollower& a = AsAdj(f);
    ASSERT_EQ(a.GetBorderCode(), 7);
    NET::BitStream s;
    f->WriteState(s);

    SurfaceTest::Bytes expected;
    expected.I32(f->GetTriangleIndex()).F32(f->GetHeightDifference()).I32(7);
    expected.F32(f->GetPosition().x).F32(f->GetPosition().y).F32(f->GetPosition().z);
    expected.F32(f->GetBorderNormal().x).F32(f->GetBorderNormal().y).F32(f->GetBorderNormal().z);
    EXPECT_EQ(s.GetBitLength(), 288u);
    EXPECT_EQ(StreamBytes(s), expected.data);
}

TEST_F(AdjState, ExactStateComesBackBitForBitOnAnotherFollower)
{
    FollowerPtr f = AtBorder();
    NET::BitStream s;
    s.WriteBool(true); // states sit at any bit position of a record
    f->WriteState(s);

    // Starts on another triangle, so each field that matches afterwards must have come from the
    // stream.
    FollowerPtr g = At(10.0f, 35.0f);
    ASSERT_TRUE(s.SetCursor(0));
    EXPECT_TRUE(s.ReadBool());
    ASSERT_TRUE(g->ReadState(s));
    // The read has to take exactly the bits that were written, or whatever follows the state in a
    // record would be read from the wrong place.
    EXPECT_EQ(s.GetCursor(), s.GetBitLength());
    EXPECT_EQ(g->GetTriangleIndex(), f->GetTriangleIndex());
    EXPECT_EQ(AsAdj(g).GetBorderCode(), AsAdj(f).GetBorderCode());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(FloatBits((&g->GetPosition().x)[k]), FloatBits((&f->GetPosition().x)[k])) << k;
        EXPECT_EQ(FloatBits((&g->GetBorderNormal().x)[k]), FloatBits((&f->GetBorderNormal().x)[k])) << k;
    }
    EXPECT_EQ(FloatBits(g->GetHeightDifference()), FloatBits(f->GetHeightDifference()));
    // The triangle copy is the map's triangle of the index read.
    EXPECT_EQ(AsAdj(g).GetTriangle().m_apoVertex[0], map.GetTriangle(f->GetTriangleIndex()).m_apoVertex[0]);
    EXPECT_EQ(AsAdj(g).GetTriangle().m_apoVertex[2], map.GetTriangle(f->GetTriangleIndex()).m_apoVertex[2]);
}

TEST_F(AdjState, CompactStateQuantisesEachFloatOverItsRange)
{
    FollowerPtr f = AtBorder();
    NET::BitStream s;
    f->WriteCompactState(s);
    // 200 bits in all. Only the floats are shortened; the triangle index and the border code keep
    // their 32 bits, as they must come back exactly.
    EXPECT_EQ(s.GetBitLength(), 32u + 16 + 32 + 3 * 24 + 3 * 16);

    ASSERT_TRUE(s.SetCursor(0));
    EXPECT_EQ(s.ReadInt32(), f->GetTriangleIndex());
    EXPECT_EQ(s.ReadUInt32Bits(16), Steps(f->GetHeightDifference(), -100, 100, 16));
    EXPECT_EQ(s.ReadInt32(), 7);
    EXPECT_EQ(s.ReadUInt32Bits(24), Steps(f->GetPosition().x, -20000, 20000, 24));
    EXPECT_EQ(s.ReadUInt32Bits(24), Steps(f->GetPosition().y, -10000, 10000, 24));
    EXPECT_EQ(s.ReadUInt32Bits(24), Steps(f->GetPosition().z, -20000, 20000, 24));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.ReadUInt32Bits(16), Steps((&f->GetBorderNormal().x)[k], -1, 1, 16)) << k;

    FollowerPtr g = At(10.0f, 35.0f);
    ASSERT_TRUE(s.SetCursor(0));
    ASSERT_TRUE(g->ReadCompactState(s));
    EXPECT_EQ(g->GetTriangleIndex(), f->GetTriangleIndex());
    EXPECT_EQ(AsAdj(g).GetBorderCode(), 7);
    // Truncation loses less than one step, so one step is the tolerance: about 0.0024 m in x and z
    // and 0.0012 m in y.
    const double stepXZ = 40000.0 / ((1 << 24) - 1), stepY = 20000.0 / ((1 << 24) - 1);
    EXPECT_NEAR(g->GetPosition().x, f->GetPosition().x, stepXZ);
    EXPECT_NEAR(g->GetPosition().y, f->GetPosition().y, stepY);
    EXPECT_NEAR(g->GetPosition().z, f->GetPosition().z, stepXZ);
    EXPECT_NEAR(g->GetHeightDifference(), f->GetHeightDifference(), 200.0 / 65535);
    EXPECT_NEAR(g->GetBorderNormal().x, f->GetBorderNormal().x, 2.0 / 65535);
    EXPECT_EQ(AsAdj(g).GetTriangle().m_apoVertex[1], map.GetTriangle(f->GetTriangleIndex()).m_apoVertex[1]);
}

// RestoreState takes a position far off the map as it is, because only the index is checked. That
// lets the values reach the writer, which has to store the end of each range instead of wrapping
// round.
TEST_F(AdjState, CompactValuesBeyondTheRangesComeBackClamped)
{
    FollowerPtr f = At(6.0f, 1.0f);
    CollisionLib::TerrainFollowerState far;
    f->SaveState(far);
    far.position = ZUN::GVector3{25000.0f, -12000.0f, -30000.0f};
    far.heightDifference = 250.0f;
    f->RestoreState(far);
    NET::BitStream s;
    f->WriteCompactState(s);
    ASSERT_TRUE(s.SetCursor(0));
    ASSERT_TRUE(f->ReadCompactState(s));
    EXPECT_FLOAT_EQ(f->GetPosition().x, 20000.0f);
    EXPECT_FLOAT_EQ(f->GetPosition().y, -10000.0f);
    EXPECT_FLOAT_EQ(f->GetPosition().z, -20000.0f);
    EXPECT_FLOAT_EQ(f->GetHeightDifference(), 100.0f);
}

// A complete record with a bad index is still read successfully; the follower simply ends without
// a triangle. Callers must therefore check HasSurface, not just the return value. Both layouts
// have to behave alike.
TEST_F(AdjState, ATriangleIndexFromTheWireIsCheckedAgainstTheMap)
{
    FollowerPtr f = AtBorder();
    const int triangle = f->GetTriangleIndex();
    const CXR_AdjVertex* vertex = AsAdj(f).GetTriangle().m_apoVertex[0];

    struct Case {
        int32_t index;
        bool keepsCopy; // -1 (none) leaves the triangle copy as it was
    };
    const Case cases[] = {{map.GetTriangleCount(), false}, {1 << 30, false}, {-7, false}, {INT32_MIN, false}, {-1, true}};
    for (const Case& c : cases) {
        for (bool compact : {false, true}) {
            FollowerPtr g = At(1.0f, 1.0f);
            // Brings g onto the source's triangle first, so that its triangle copy is known and
            // the -1 case can show that it was left alone.
            g->RestoreState([&] {
                CollisionLib::TerrainFollowerState st;
                f->SaveState(st);
                return st;
            }());
            NET::BitStream s;
            compact ? f->WriteCompactState(s) : f->WriteState(s);
            // Put the foreign index in place of the first word.
            ASSERT_TRUE(s.SetCursor(0));
            NET::BitStream patched;
            patched.WriteInt32(c.index);
            // Both layouts start with the 32-bit index, so skipping one word works for either. The
            // rest is copied bit by bit, since compact fields do not end on byte bounds.
            ASSERT_TRUE(s.SetCursor(32));
            while (s.GetCursor() < s.GetBitLength()) patched.WriteBool(s.ReadBool());
            ASSERT_TRUE(patched.SetCursor(0));
            ASSERT_TRUE(compact ? g->ReadCompactState(patched) : g->ReadState(patched)) << c.index;
            EXPECT_EQ(g->GetTriangleIndex(), -1) << c.index;
            EXPECT_FALSE(g->HasSurface()) << c.index;
            if (c.keepsCopy) {
                // -1 is a valid way of saying that there is no triangle, so nothing is looked up
                // and the earlier copy stays.
                EXPECT_EQ(AsAdj(g).GetTriangle().m_apoVertex[0], vertex);
            }
            // Such a follower finds the map again through a placement.
            EXPECT_TRUE(g->Relocate(ZUN::GVector3{6.0f, 0.0f, 1.0f}));
            EXPECT_TRUE(g->HasSurface());
        }
    }
    EXPECT_EQ(f->GetTriangleIndex(), triangle);
}

// The whole record has to be read before the first field is stored; otherwise a cut one would
// leave a new index beside an old position.
TEST_F(AdjState, AShortRecordChangesNothing)
{
    FollowerPtr f = AtBorder();
    NET::BitStream full;
    f->WriteState(full);
    NET::BitStream compact;
    f->WriteCompactState(compact);

    FollowerPtr g = At(10.0f, 35.0f);
    const int triangle = g->GetTriangleIndex();
    const ZUN::GVector3 position = g->GetPosition();
    // The exact state is 36 bytes long, so the cuts are nothing, the index alone, the middle, and
    // one byte too few. The compact one is 25 bytes and is cut in the same way.
    for (uint32_t cut : {0u, 4u, 20u, 35u}) {
        NET::BitStream shortFull(full.GetData(), cut);
        EXPECT_FALSE(g->ReadState(shortFull)) << cut;
        EXPECT_TRUE(shortFull.ReadFailed());
    }
    for (uint32_t cut : {0u, 10u, 24u}) {
        NET::BitStream shortCompact(compact.GetData(), cut);
        EXPECT_FALSE(g->ReadCompactState(shortCompact)) << cut;
    }
    EXPECT_EQ(g->GetTriangleIndex(), triangle);
    EXPECT_EQ(g->GetPosition(), position);
    EXPECT_EQ(AsAdj(g).GetBorderCode(), -1);
}

namespace {

// A 10 x 10 m map of 2 x 2 samples rising from 0 at x = 0 to 100 at x = 10, on TARMAC.
void LoadRamp(CollisionLib::HeighMapTerrain& map)
{
    // The materials are registered before the load, because the file refers to TARMAC by name.
    SurfaceTest::EnsureTestMaterials();
    const SurfaceTest::Bytes b = SurfaceTest::SingleHeightMapFile(2, 2, {0, 0, 0}, {10, 100, 10},
                                                                  {0x0000, 0x0FFF, 0x0000, 0x0FFF}, {{"road", "TARMAC"}});
    ASSERT_TRUE(map.LoadFromMemory(b.data.data(), b.Size())) << map.GetLoadError();
}

} // namespace

// A grid follower stores only its position, 12 bytes. Material and height difference are not in
// the record, so the reader has to query the grid at the place it read. The stored y lies on the
// surface, which makes the difference 0.
TEST(HeightMapState, ExactStateIsThePositionAndReadingItQueriesTheGrid)
{
    CollisionLib::HeighMapTerrain map;
    LoadRamp(map);
    FollowerPtr f(map.CreateFollowerAt(2.5f, 3.0f));
    ASSERT_TRUE(f);
    f->Update(ZUN::GVector3{2.5f, 0.0f, 3.0f});
    NET::BitStream s;
    f->WriteState(s);
    SurfaceTest::Bytes expected;
    expected.F32(f->GetPosition().x).F32(f->GetPosition().y).F32(f->GetPosition().z);
    EXPECT_EQ(StreamBytes(s), expected.data);

    FollowerPtr g(map.CreateFollowerAt(9.0f, 9.0f));
    ASSERT_TRUE(s.SetCursor(0));
    ASSERT_TRUE(g->ReadState(s));
    EXPECT_EQ(g->GetPosition(), f->GetPosition());
    EXPECT_EQ(g->GetSurfaceMaterial(), SurfaceTest::Material("TARMAC")) << "the grid was asked again";
    EXPECT_FLOAT_EQ(g->GetHeightDifference(), 0.0f);
}

TEST(HeightMapState, CompactStateIsThreeQuantisedCoordinates)
{
    CollisionLib::HeighMapTerrain map;
    LoadRamp(map);
    FollowerPtr f(map.CreateFollowerAt(7.25f, 1.5f));
    f->Update(ZUN::GVector3{7.25f, 0.0f, 1.5f});
    NET::BitStream s;
    f->WriteCompactState(s);
    // Three coordinates of 24 bits, nine bytes, over the same ranges that the adjacency map's
    // compact state uses for its position.
    ASSERT_EQ(s.GetBitLength(), 72u);
    ASSERT_TRUE(s.SetCursor(0));
    EXPECT_EQ(s.ReadUInt32Bits(24), Steps(f->GetPosition().x, -20000, 20000, 24));
    EXPECT_EQ(s.ReadUInt32Bits(24), Steps(f->GetPosition().y, -10000, 10000, 24));
    EXPECT_EQ(s.ReadUInt32Bits(24), Steps(f->GetPosition().z, -20000, 20000, 24));

    FollowerPtr g(map.CreateFollowerAt(1.0f, 1.0f));
    ASSERT_TRUE(s.SetCursor(0));
    ASSERT_TRUE(g->ReadCompactState(s));
    EXPECT_NEAR(g->GetPosition().x, 7.25f, 40000.0 / ((1 << 24) - 1));
    EXPECT_NEAR(g->GetPosition().z, 1.5f, 40000.0 / ((1 << 24) - 1));

    // A short record leaves the follower where it was.
    const ZUN::GVector3 before = g->GetPosition();
    // Five bytes end within the second coordinate, so x could be read; it must not be stored on
    // its own.
    NET::BitStream cut(s.GetData(), 5);
    EXPECT_FALSE(g->ReadCompactState(cut));
    NET::BitStream cutFull(s.GetData(), 11);
    EXPECT_FALSE(g->ReadState(cutFull));
    EXPECT_EQ(g->GetPosition(), before);
}

// A follower copies another of its own kind (its triangle and place, the border code left
// unset) and is left as it was by a follower of another kind; each kind answers whether it
// is an adjacency map's.
TEST_F(AdjState, CopyTakesAFollowerOfItsOwnKindOnly)
{
    FollowerPtr f = AtBorder();
    FollowerPtr g = At(10.0f, 35.0f);
    // Ensures that the copy has something to change; on the same triangle the checks below would
    // pass without it.
    ASSERT_NE(g->GetTriangleIndex(), f->GetTriangleIndex());
    EXPECT_EQ(f->AsAdjMapFollower(), &AsAdj(f));
    g->CopyFrom(*f);
    EXPECT_EQ(g->GetTriangleIndex(), f->GetTriangleIndex());
    EXPECT_EQ(g->GetPosition(), f->GetPosition());
    // The source carries code 7, so -1 shows that the code was deliberately not copied, as with
    // Clone.
    EXPECT_EQ(AsAdj(g).GetBorderCode(), -1);

    CollisionLib::HeighMapTerrain ramp;
    LoadRamp(ramp);
    FollowerPtr h(ramp.CreateFollowerAt(2.5f, 3.0f));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->AsAdjMapFollower(), nullptr);
    // The cast to a const reference selects the const overload, which has to give the same answer
    // as the other one.
    EXPECT_EQ(static_cast<const CollisionLib::TerrainFollower&>(*h).AsAdjMapFollower(), nullptr);
    FollowerPtr k = At(10.0f, 35.0f);
    const int triangle = k->GetTriangleIndex();
    const ZUN::GVector3 place = k->GetPosition();
    // The grid follower has no triangle to hand over, so the copy has to do nothing at all: taking
    // just its position would leave k with a place that does not belong to its triangle.
    k->CopyFrom(*h);
    EXPECT_EQ(k->GetTriangleIndex(), triangle);
    EXPECT_EQ(k->GetPosition(), place);
}

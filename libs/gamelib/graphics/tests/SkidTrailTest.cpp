// Skid trails: segments written into the hidden one of two buffers, the ring of segments
// wrapping round, the halves of the strip fading each other's head, resets, and the hand-over
// of the wheels' segments at the synchronisation point.
#include <gtest/gtest.h>

#include "libs/gamelib/graphics/SkidTrail.h"
#include "libs/gamelib/graphics/SyncSkidManager.h"
#include "platform/render/World.h"

namespace {

// Segment n runs from z = n to z = n + 1, 0.2 wide, opaque.
SkidSegment Segment(int n)
{
    SkidSegment s;
    const float z0 = float(n), z1 = float(n + 1);
    s.points[0] = {-0.1f, 0.0f, z0};
    s.points[1] = {0.1f, 0.0f, z0};
    s.points[2] = {-0.1f, 0.0f, z1};
    s.points[3] = {0.1f, 0.0f, z1};
    // Bit 0 of the corner number picks the side and bit 1 the end: corner 2 is at x = -0.1 on the
    // far edge and gets (0, 1).
    for (int i = 0; i < 4; ++i) {
        s.uv[i][0] = float(i & 1);
        s.uv[i][1] = float(i >> 1);
        s.colours[i][0] = 10;  // green
        s.colours[i][1] = 20;  // blue
        s.colours[i][2] = 30;  // red
        s.colours[i][3] = 255; // alpha
    }
    return s;
}

// The trail starts without an overlay, so each test chooses its capacity through Make, or skips it
// to see how an uncreated trail behaves.
struct Trail : testing::Test {
    // A failed assertion here leaves only Make, not the test that called it.
    void Make(uint32_t capacity)
    {
        SkidTrailConfig config;
        config.segmentCapacity = capacity;
        config.textureName = "skid";
        ASSERT_TRUE(trail.Create(nullptr, config));
    }
    uint8_t Alpha(int buffer, uint32_t vertex) const
    {
        uint8_t c[4];
        trail.VertexColour(buffer, vertex, c);
        return c[3];
    }
    SkidTrail trail;
};

TEST_F(Trail, TheRibbonHasTwoHalvesOfCapacityPlusTwoVerticesDrawnAsOneStrip)
{
    // Each half holds 256 segments, which need 257 vertex pairs because neighbours share an edge:
    // 514 vertices a half.
    Make(512);
    EXPECT_EQ(trail.GetHalfLength(), 514u);
    EXPECT_EQ(trail.GetVertexCount(), 1028u);
    ZUN::COverlayObj* overlay = trail.GetOverlay();
    ASSERT_NE(overlay, nullptr);
    const ZUN::GVariant* category = overlay->GetProperty(ZUN::Hash64("ZUN_Category"));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->GetString(), "SkidOverlay");
    ZUN::IIndexBuffer* indices = overlay->GetMesh(0)->GetIndexBuffer();
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices, overlay->GetMesh(1)->GetIndexBuffer()) << "one buffer for both meshes";
    ASSERT_EQ(indices->GetIndexCount(), 1030u);
    auto* idx = static_cast<const uint16_t*>(indices->Lock(ZUN::IIndexBuffer::kLockReadOnly));
    ASSERT_NE(idx, nullptr);
    // Indices 514 and 515 repeat the last vertex of the first half and name the first of the
    // second, which 516 names again. The triangles across the join, such as 513, 513, 514, have no
    // area, so no ribbon is drawn between the halves. From there an index is two ahead of its
    // vertex: 1029 gives 1027.
    const uint16_t expected[][2] = {{0, 0}, {513, 513}, {514, 513}, {515, 514}, {516, 514}, {1029, 1027}};
    for (auto [at, value] : expected) EXPECT_EQ(idx[at], value) << "index " << at;
    indices->Unlock();
    float uv[2];
    trail.VertexUv(0, 3, uv); // pair 1: (1, 1)
    EXPECT_FLOAT_EQ(uv[0], 1.0f);
    EXPECT_FLOAT_EQ(uv[1], 1.0f);
    trail.VertexUv(1, 4, uv); // pair 2: (0, 0)
    EXPECT_FLOAT_EQ(uv[0], 0.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.0f);
}

TEST_F(Trail, EachBuffersFirstSegmentIsWrittenTwiceAndTheRestCollapseOntoItsEnd)
{
    Make(512);
    trail.AddSegment(Segment(0));
    EXPECT_EQ(trail.GetCurrentBuffer(), 1);
    EXPECT_EQ(trail.GetCount(1), 2u);
    EXPECT_EQ(trail.GetCount(0), 0u);
    // Entry k puts its near edge at vertices 2k and 2k + 1 and its far edge at the next pair,
    // which entry k + 1 overwrites. Written twice, segment 0 therefore has its near edge, z = 0,
    // at vertices 0 and 2, and its far edge at 4.
    for (uint32_t v : {0u, 2u}) EXPECT_FLOAT_EQ(trail.VertexPosition(1, v).z, 0.0f) << v;
    for (uint32_t v : {4u, 5u, 100u, 1027u}) EXPECT_FLOAT_EQ(trail.VertexPosition(1, v).z, 1.0f) << v;
    uint8_t c[4];
    // The segment's bytes run green, blue, red, alpha, while VertexColour gives red, green, blue,
    // alpha, hence 30, 10, 20.
    trail.VertexColour(1, 1, c);
    EXPECT_EQ(c[0], 30);
    EXPECT_EQ(c[1], 10);
    EXPECT_EQ(c[2], 20);
    EXPECT_EQ(c[3], 255);
    // The buffers alternate, and buffer 0 starts with segment 1 doubled; it does not go back for
    // segment 0.
    trail.AddSegment(Segment(1));
    EXPECT_EQ(trail.GetCount(0), 2u);
    EXPECT_FLOAT_EQ(trail.VertexPosition(0, 0).z, 1.0f);
    EXPECT_FLOAT_EQ(trail.VertexPosition(0, 2).z, 1.0f);
    trail.AddSegment(Segment(2)); // buffer 1 catches up on segment 1, then takes 2
    EXPECT_EQ(trail.GetCount(1), 4u);
    EXPECT_FLOAT_EQ(trail.VertexPosition(1, 4).z, 1.0f);
    EXPECT_FLOAT_EQ(trail.VertexPosition(1, 6).z, 2.0f);
    EXPECT_FLOAT_EQ(trail.VertexPosition(1, 9).z, 3.0f);
}

TEST_F(Trail, AfterTheCapacityTheRingWrapsAndOverwritesTheOldest)
{
    Make(512);
    // Each buffer takes 256 of the calls and gains two entries a call, its first being the doubled
    // segment, so both reach 512 together and return to 0.
    for (int n = 0; n < 512; ++n) trail.AddSegment(Segment(n));
    for (int b = 0; b < 2; ++b) {
        EXPECT_TRUE(trail.IsWrapped(b)) << b;
        EXPECT_EQ(trail.GetCount(b), 0u) << b;
    }
    trail.AddSegment(Segment(512));
    EXPECT_EQ(trail.GetCount(1), 2u);
    EXPECT_FLOAT_EQ(trail.VertexPosition(1, 0).z, 511.0f); // the previous segment first
    EXPECT_FLOAT_EQ(trail.VertexPosition(1, 2).z, 512.0f);
    EXPECT_FLOAT_EQ(trail.VertexPosition(1, 5).z, 513.0f);
}

TEST_F(Trail, WritingOneHalfFadesTheLeadingVerticesOfTheOther)
{
    Make(8); // halves of 10 vertices; counts 0..3 in the first half, 4..7 in the second
    // Buffer 1 is written by n = 0, 2 and 4, so its entries are segments 0, 0, 1, 2, 3, 4, the
    // last two in the second half.
    for (int n = 0; n < 5; ++n) trail.AddSegment(Segment(n)); // buffer 1 holds six: counts 0..5
    const int b = 1;
    ASSERT_EQ(trail.GetCount(b), 6u);
    const uint32_t second = trail.GetHalfLength();
    EXPECT_EQ(Alpha(b, second + 2), 255);
    EXPECT_EQ(Alpha(b, 0), 0) << "the second half's writes faded the first half's head";
    // n = 6 fills entries 6 and 7 and wraps; n = 8 then writes entries 0 and 1, which blank three
    // vertex pairs of the second half, 0 to 5.
    for (int n = 5; n < 9; ++n) trail.AddSegment(Segment(n)); // wraps: count 0 and 1 again
    ASSERT_TRUE(trail.IsWrapped(b));
    ASSERT_EQ(trail.GetCount(b), 2u);
    for (uint32_t k = 0; k <= 5; ++k) EXPECT_EQ(Alpha(b, second + k), 0) << "second half " << k;
    EXPECT_EQ(Alpha(b, second + 6), 255);
    EXPECT_EQ(Alpha(b, 2), 255);
}

TEST_F(Trail, AResetTrailDrawsNothingUntilItsNextSegment)
{
    Make(16);
    for (int n = 0; n < 6; ++n) trail.AddSegment(Segment(n));
    trail.Reset();
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(trail.GetCount(b), 0u);
        EXPECT_FALSE(trail.IsWrapped(b));
        for (uint32_t v = 0; v < trail.GetVertexCount(); ++v) {
            EXPECT_FLOAT_EQ(trail.VertexPosition(b, v).z, 0.0f);
            ASSERT_EQ(Alpha(b, v), 0) << b << " " << v;
        }
    }
    trail.AddSegment(Segment(40));
    const int b = trail.GetCurrentBuffer();
    EXPECT_EQ(trail.GetCount(b), 2u);
    // A count of 2 would also result from catching up on segment 5; z = 40 at vertex 0 shows that
    // the new mark starts afresh, with no ribbon from the old one.
    EXPECT_FLOAT_EQ(trail.VertexPosition(b, 0).z, 40.0f);
    EXPECT_EQ(Alpha(b, 0), 255);
}

TEST_F(Trail, ATrailWithoutOverlayTakesNoSegment)
{
    trail.AddSegment(Segment(0));
    EXPECT_EQ(trail.GetCount(0) + trail.GetCount(1), 0u);
    trail.Reset();
}

TEST(SkidSync, TheWheelsSegmentIsCopiedAtTheSyncPointWrittenOnTheRenderSideAndShownAtTheNextPoint)
{
    SkidTrail trail;
    SkidTrailConfig config;
    config.segmentCapacity = 32;
    ASSERT_TRUE(trail.Create(nullptr, config));
    uint8_t marking = 1;
    SkidSegment live = Segment(3);
    SkidEntry entry;
    entry.trail = &trail;
    // The entry watches these two variables rather than their present values, so later changes to
    // them count at the next CallThird.
    entry.Watch(&marking, &live);
    ZUN::ZUN_SyncSkidManager* sync = ZUN::ZUN_SyncSkidManager::Create(nullptr);
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->GetOrder(), 3u);
    sync->AddEntry(&entry);

    sync->CallThird(); // copy
    live = Segment(9); // the wheel moves on after the point
    sync->CallSecond(); // render side writes the copy into buffer 1
    EXPECT_EQ(trail.GetCount(1), 2u);
    EXPECT_FLOAT_EQ(trail.VertexPosition(1, 0).z, 3.0f);
    EXPECT_EQ(trail.GetOverlay()->GetCurrentMeshSet(), 0) << "not shown before the point";
    EXPECT_TRUE(entry.boundsDirty);
    // One point does both jobs: it shows the buffer just written, with its bounds, and copies the
    // wheel's present segment, now 9.
    sync->CallThird();
    EXPECT_EQ(trail.GetOverlay()->GetCurrentMeshSet(), 1);
    EXPECT_FALSE(entry.boundsDirty);
    // Midway along segment 3, which runs from z = 3 to 4.
    EXPECT_FLOAT_EQ(trail.GetBoundsCentre().z, 3.5f);

    sync->CallSecond(); // segment 9, copied at that point, goes into buffer 0
    EXPECT_EQ(trail.GetCount(0), 2u);
    EXPECT_FLOAT_EQ(trail.VertexPosition(0, 0).z, 9.0f);
    marking = 0;
    // With the marking flag at 0 nothing is handed over, so the render side has nothing to write.
    sync->CallThird();
    sync->CallSecond();
    EXPECT_EQ(trail.GetCount(0), 2u);
    EXPECT_EQ(trail.GetCount(1), 2u);

    // The point alone carries out the reset and clears the request, without waiting for the render
    // side.
    entry.resetRequest = 1;
    sync->CallThird();
    EXPECT_EQ(entry.resetRequest, 0);
    EXPECT_EQ(trail.GetCount(1), 0u);
    sync->Free();
}

} // namespace

// Sampled-spline packages pinned byte by byte, stepping with wrap-around, searches and
// links, and damaged packages.
#include <gtest/gtest.h>

#include <cmath>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SampledSplineBuilder.h"
#include "libs/collisionlib/SampledSplineWrapper.h"

using SurfaceTest::Bytes;

namespace {

// Builds spline packages in memory, loads them into CXR_SampledSpline objects and checks fields,
// links, refusals, stepping, searches and the CSV builder. A package is a Header, then one
// PutSpline per spline, then links of four integers, so the calls that fill a Bytes must follow
// that order and agree with the counts in the header. Sample mirrors one stored record, and its
// last two bytes come back as sector and flags. Tests of stepping and searching skip the bytes and
// fill splines through Assign, while the builder tests go from text through ParseCsv to Build.
struct Sample {
    float x, y, z, toEnd, bend, left, right;
    int32_t triangle;
    uint8_t first, second;
};

// Appends a 32-byte spline header and 36 bytes for each sample: eight 4-byte values, two single
// bytes and two zero bytes. The count is taken from the vector, so a package with a false count
// has to be written by hand. Returning the same buffer lets calls be chained.
Bytes& PutSpline(Bytes& b, const std::vector<Sample>& samples, float length, int32_t closed)
{
    b.I32(int32_t(samples.size())).Zeros(4).F32(length).I32(closed).Zeros(16);
    for (const Sample& s : samples) {
        b.F32(s.x).F32(s.y).F32(s.z).F32(s.toEnd).F32(s.bend).F32(s.left).F32(s.right).I32(s.triangle);
        b.U8(s.first).U8(s.second).Zeros(2);
    }
    return b;
}

// Writes 32 bytes: the version in byte 3, the spline count from byte 4 and the link count from
// byte 8. The counts are written as given, negative or huge, and nothing checks them against what
// is appended later.
Bytes Header(uint8_t version, int32_t splines, int32_t links)
{
    Bytes b;
    b.Zeros(3).U8(version).I32(splines).I32(links).Zeros(20);
    return b;
}

// Three samples 10 apart along +z, with distances to the end of 20, 10 and 0. Left and right
// widths differ on the first two, so that swapped fields would show.
const std::vector<Sample> kLine = {{0, 1, 0, 20, 0.0f, 3, 4, 5, 2, 9},
                                   {0, 1, 10, 10, 0.25f, 3, 4, 6, 255, 0},
                                   {0, 1, 20, 0, -0.5f, 2, 2, -1, 1, 0}};

} // namespace

TEST(SampledSplinePackage, LayoutLoadsEveryField)
{
    Bytes b = Header(7, 2, 1);
    PutSpline(b, kLine, 20.0f, 0);
    PutSpline(b, {{5, 0, 0, 1, 0, 1, 1, -1, 0, 0}, {5, 0, 1, 0, 0, 1, 1, -1, 0, 0}}, 1.0f, 1);
    // A link is stored as spline A, spline B, sample A, sample B: here sample 2 of spline 0 meets
    // sample 1 of spline 1.
    b.I32(0).I32(1).I32(2).I32(1);
    // That is 32 for the package header, 140 for the three-sample spline, 104 for the two-sample
    // one and 16 for the link: 292 bytes.
    ASSERT_EQ(b.Size(), 32u + 32u + 3u * 36u + 32u + 2u * 36u + 16u);

    CXR_SampledSpline splines[5];
    SampledSplineLinkList links;
    ZUN::TString error;
    ASSERT_EQ(CXR_SampledSpline::LoadPackageFromMemory(b.data.data(), b.Size(), splines, 5, &links, &error), 2)
        << error;
    const CXR_SampledSpline& s = splines[0];
    ASSERT_EQ(s.GetSampleCount(), 3);
    EXPECT_EQ(s.GetLength(), 20.0f);
    EXPECT_FALSE(s.IsClosed());
    EXPECT_TRUE(splines[1].IsClosed());
    const CXR_SplineInfo& m = s.GetSample(1);
    EXPECT_EQ(m.m_vPosition, (ZUN::GVector3{0, 1, 10}));
    EXPECT_EQ(m.m_fDistanceToEnd, 10.0f);
    EXPECT_EQ(m.m_fBend, 0.25f);
    EXPECT_EQ(m.m_fLeftWidth, 3.0f);
    EXPECT_EQ(m.m_fRightWidth, 4.0f);
    EXPECT_EQ(m.m_iTriangle, 6);
    EXPECT_EQ(s.GetSample(0).m_ucSector, 2);
    EXPECT_EQ(s.GetSample(0).m_ucFlags, 9);
    // Side vectors: along +z the road's left is +x.
    EXPECT_EQ(m.m_vSide, (ZUN::GVector3{1, 0, 0}));
    // The last sample of an open spline has no successor, yet it gets the same side vector as the
    // samples before it.
    EXPECT_EQ(s.GetSample(2).m_vSide, (ZUN::GVector3{1, 0, 0}));
    // An edge is the position moved along the side vector by the width: x is 0 + 3 on the left and
    // 0 - 4 on the right.
    EXPECT_EQ(m.GetLeftEdge(s), (ZUN::GVector3{3, 1, 10}));
    EXPECT_EQ(m.GetRightEdge(s), (ZUN::GVector3{-4, 1, 10}));

    ASSERT_EQ(links.Count(), 1u);
    EXPECT_EQ(links[0].m_poSplineA, &splines[0]);
    EXPECT_EQ(links[0].m_poSplineB, &splines[1]);
    EXPECT_EQ(links[0].m_iSampleA, 2);
    EXPECT_EQ(links[0].m_iSampleB, 1);
    SampledSplineLinkNode node;
    // The search is given the B end of the link and still finds it. The sample must match as well
    // as the spline, so sample 0 of the same spline finds nothing.
    EXPECT_TRUE(CXR_SampledSpline::FindLink(links, &splines[1], 1, node));
    EXPECT_EQ(node.m_iSampleA, 2);
    EXPECT_FALSE(CXR_SampledSpline::FindLink(links, &splines[1], 0, node));

    // The writer produces the same bytes.
    const CXR_SampledSpline* both[] = {&splines[0], &splines[1]};
    ZUN::CGrowableArray<uint8_t> written;
    CXR_SampledSpline::WritePackage(both, 2, &links, written);
    // Comparing whole buffers also pins the zero-filled gaps: a writer that left stray bytes in
    // them would fail here.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), b.data);
}

TEST(SampledSplinePackage, CountQueryVersionAndSlotRules)
{
    Bytes b = Header(7, 2, 1);
    PutSpline(b, kLine, 20.0f, 0);
    PutSpline(b, kLine, 20.0f, 0);
    b.I32(0).I32(1).I32(0).I32(0);
    // With no slots and no output array the call only counts, and returns the number of splines in
    // the package.
    EXPECT_EQ(CXR_SampledSpline::LoadPackageFromMemory(b.data.data(), b.Size(), nullptr, 0, nullptr), 2);

    Bytes v6 = b;
    // Byte 3 holds the version, so this one change turns a loadable package into a refused one.
    v6.data[3] = 6;
    CXR_SampledSpline splines[5];
    SampledSplineLinkList links;
    EXPECT_EQ(CXR_SampledSpline::LoadPackageFromMemory(v6.data.data(), v6.Size(), splines, 5, &links), -1);
    EXPECT_EQ(splines[0].GetSampleCount(), 0);

    // Two slots: the links are not read.
    EXPECT_EQ(CXR_SampledSpline::LoadPackageFromMemory(b.data.data(), b.Size(), splines, 2, &links), 2);
    EXPECT_EQ(links.Count(), 0u);
    // One slot: the second spline is skipped, the first loaded.
    CXR_SampledSpline one;
    // The return value is the number of splines loaded, 1, and not the 2 that the package holds.
    EXPECT_EQ(CXR_SampledSpline::LoadPackageFromMemory(b.data.data(), b.Size(), &one, 1, &links), 1);
    EXPECT_EQ(one.GetSampleCount(), 3);
}

TEST(SampledSplinePackage, LinksAfterSplinesBeyondTheSlotsAreReadFromTheirOwnPlace)
{
    Bytes b = Header(7, 4, 1);
    for (int i = 0; i < 4; ++i) PutSpline(b, kLine, 20.0f, 0);
    // The link names spline 2, the last that fits the three slots. Spline 3 is not loaded, but its
    // 140 bytes lie before the link and must be stepped over, or sample data would be read as a
    // link.
    b.I32(0).I32(2).I32(1).I32(2);
    CXR_SampledSpline splines[3];
    SampledSplineLinkList links;
    ZUN::TString error;
    ASSERT_EQ(CXR_SampledSpline::LoadPackageFromMemory(b.data.data(), b.Size(), splines, 3, &links, &error), 3)
        << error;
    ASSERT_EQ(links.Count(), 1u);
    EXPECT_EQ(links[0].m_poSplineB, &splines[2]);
    EXPECT_EQ(links[0].m_iSampleB, 2);
}

TEST(SampledSplinePackage, ClosedSplineOfANewObjectLooksBackAtItsLastSample)
{
    std::vector<Sample> ring;
    for (int i = 0; i < 100; ++i) {
        // Samples lie 3.6 degrees apart on a circle of radius 100. Neighbouring chords therefore
        // differ clearly in direction, and the 1e-6 tolerance below can tell which chord was used.
        const float a = float(i) * 6.2831853f / 100.0f;
        ring.push_back({100.0f * std::cos(a), 0, 100.0f * std::sin(a), 628.0f - 6.28f * float(i), 0, 5, 5, -1, 255, 0});
    }
    Bytes b = Header(7, 1, 0);
    PutSpline(b, ring, 628.0f, 1);
    CXR_SampledSpline s;
    ASSERT_EQ(CXR_SampledSpline::LoadPackageFromMemory(b.data.data(), b.Size(), &s, 1, nullptr), 1);
    // The expected side comes from the chord 98 to 99, not from the closing chord 99 to 0. Turning
    // (dx, dz) into (dz, -dx) gives +x for a chord along +z.
    const float dx = ring[99].x - ring[98].x, dz = ring[99].z - ring[98].z;
    const float len = std::sqrt(dx * dx + dz * dz);
    EXPECT_NEAR(s.GetSample(99).m_vSide.x, dz / len, 1e-6f);
    EXPECT_NEAR(s.GetSample(99).m_vSide.z, -dx / len, 1e-6f);
}

TEST(SampledSplinePackage, DamagedPackagesFailAndChangeNothing)
{
    Bytes good = Header(7, 1, 1);
    PutSpline(good, kLine, 20.0f, 0);
    good.I32(0).I32(0).I32(0).I32(2);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    // The whole package is 188 bytes. The cuts leave nothing, stop before the version byte, end
    // one byte short of the package header, fall inside the spline header, end after the first of
    // three samples, and drop the link's last byte. Their empty reason matches any message, so
    // only a non-empty error is asked of them.
    for (size_t cut : {size_t(0), size_t(3), size_t(31), size_t(40), size_t(100), good.Size() - 1})
        cases.push_back({"truncated", std::vector<uint8_t>(good.data.begin(), good.data.begin() + long(cut)), ""});
    {
        Bytes b = Header(7, 1, 0);
        // The spline header is complete but no samples follow. At 36 bytes each, 0x7FFFFFFF
        // samples need more bytes than 32 bits can count, so a size worked out in 32 bits would
        // wrap.
        b.I32(0x7FFFFFFF).Zeros(28);
        cases.push_back({"huge sample count", b.data, "sample count"});
        Bytes c = Header(7, 0x7FFFFFFF, 0);
        cases.push_back({"huge spline count", c.data, "spline header"});
        Bytes n = Header(7, -1, 0);
        cases.push_back({"negative count", n.data, "negative"});
        Bytes l = Header(7, 1, 0x7FFFFFFF);
        PutSpline(l, kLine, 20.0f, 0);
        cases.push_back({"huge link count", l.data, "link node count"});
    }
    // Builds a package that is sound except for its link. With one spline of three samples, only
    // spline 0 and samples 0 to 2 are valid, so each case below breaks a single index.
    auto withLink = [&](int32_t a, int32_t bb, int32_t sa, int32_t sb) {
        Bytes b = Header(7, 1, 1);
        PutSpline(b, kLine, 20.0f, 0);
        b.I32(a).I32(bb).I32(sa).I32(sb);
        return b.data;
    };
    cases.push_back({"spline A out of range", withLink(1, 0, 0, 0), "m_iSplineAId"});
    cases.push_back({"spline B negative", withLink(0, -1, 0, 0), "m_iSplineBId"});
    cases.push_back({"sample A out of range", withLink(0, 0, 3, 0), "m_iSampleAId"});
    cases.push_back({"sample B negative", withLink(0, 0, 0, -2), "m_iSampleBId"});

    for (const Case& c : cases) {
        CXR_SampledSpline splines[5];
        SampledSplineLinkList links;
        // The good package goes in first so that the splines and links hold something: after the
        // failed load, the 3 samples and the 1 link must still be there.
        ASSERT_EQ(CXR_SampledSpline::LoadPackageFromMemory(good.data.data(), good.Size(), splines, 5, &links), 1);
        ZUN::TString error;
        EXPECT_EQ(CXR_SampledSpline::LoadPackageFromMemory(c.bytes.data(), c.bytes.size(), splines, 5, &links, &error),
                  -1)
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(splines[0].GetSampleCount(), 3) << c.what;
        EXPECT_EQ(links.Count(), 1u) << c.what;
    }
}

TEST(SampledSpline, SteppingWrapsOnClosedSplinesOnly)
{
    CXR_SplineInfo samples[5];
    for (int i = 0; i < 5; ++i) samples[i].m_vPosition = ZUN::GVector3{0, 0, float(i)};
    CXR_SampledSpline open, closed;
    open.Assign(samples, 5, 4.0f, false);
    closed.Assign(samples, 5, 5.0f, true);
    const CXR_SplineInfo* first = &open.GetSample(0);
    EXPECT_EQ(open.GetSampleAtOffset(first, 4), &open.GetSample(4));
    // On an open spline, stepping past either end with GetSampleAtOffset gives null, which callers
    // have to expect.
    EXPECT_EQ(open.GetSampleAtOffset(first, 5), nullptr);
    EXPECT_EQ(open.GetSampleAtOffset(first, -1), nullptr);
    // GetNextSampleId wraps even on an open spline and returns a sample's address: 0 - 1 gives
    // sample 4, and 12 modulo 5 gives sample 2.
    EXPECT_EQ(open.GetNextSampleId(first, -1), &open.GetSample(4));
    EXPECT_EQ(open.GetNextSampleId(first, 12), &open.GetSample(2));
    EXPECT_EQ(closed.GetSampleAtOffset(&closed.GetSample(4), 1), &closed.GetSample(0));
    // A step may go round more than once: 0 - 11 plus three rounds of 5 is 4.
    EXPECT_EQ(closed.GetSampleAtOffset(&closed.GetSample(0), -11), &closed.GetSample(4));
    // The last open sample borrows the segment before it, 4 - 3 = 1. The closed one runs on to
    // sample 0, 0 - 4 = -4, which shows that the tangent is not normalized.
    EXPECT_EQ(open.GetSampleTangent(&open.GetSample(4)), (ZUN::GVector3{0, 0, 1}));
    EXPECT_EQ(closed.GetSampleTangent(&closed.GetSample(4)), (ZUN::GVector3{0, 0, -4}));
    CXR_SampledSpline single;
    single.Assign(samples, 1, 0.0f, false);
    // One sample has no segment at all, and the tangent falls back to +z.
    EXPECT_EQ(single.GetSampleTangent(&single.GetSample(0)), (ZUN::GVector3{0, 0, 1}));
    EXPECT_EQ(closed.GetSampleUnitTangent(&closed.GetSample(4)), (ZUN::GVector3{0, 0, -1}));
}

// A line drawn again over as many samples keeps its storage, so a follower seated on a
// sample stays on it (and sees the new positions); another count makes new storage.
TEST(SampledSpline, ALineDrawnAgainOverAsManySamplesKeepsItsSamplesWhereTheyAre)
{
    CXR_SplineInfo samples[5];
    for (int i = 0; i < 5; ++i) samples[i].m_vPosition = ZUN::GVector3{0, 0, float(i)};
    CXR_SampledSpline s;
    ASSERT_TRUE(s.Assign(samples, 5, 4.0f, false));
    // This address is held across the next Assign, which is what a follower seated on the spline
    // relies on.
    const CXR_SplineInfo* seated = &s.GetSample(2);
    for (int i = 0; i < 5; ++i) samples[i].m_vPosition = ZUN::GVector3{float(i), 0, 0};
    ASSERT_TRUE(s.Assign(samples, 5, 4.0f, true));
    EXPECT_EQ(&s.GetSample(2), seated);
    EXPECT_EQ(s.GetSampleIndex(seated), 2);
    EXPECT_EQ(seated->m_vPosition, (ZUN::GVector3{2, 0, 0}));
    EXPECT_TRUE(s.IsClosed());
    EXPECT_FLOAT_EQ(s.GetLength(), 4.0f);
    // Three samples instead of five: from here on the seated pointer must not be used, and the
    // test reads only through the spline.
    ASSERT_TRUE(s.Assign(samples, 3, 2.0f, false));
    EXPECT_EQ(s.GetSampleCount(), 3);
    EXPECT_EQ(s.GetSample(2).m_vPosition, (ZUN::GVector3{2, 0, 0}));
    // Assigning no samples succeeds and empties the spline.
    ASSERT_TRUE(s.Assign(samples, 0, 0.0f, false));
    EXPECT_EQ(s.GetSampleCount(), 0);
}

TEST(SampledSpline, NearestSampleAndDistanceSearchesKeepTheEarlierOnTies)
{
    CXR_SplineInfo samples[4];
    for (int i = 0; i < 4; ++i) {
        samples[i].m_vPosition = ZUN::GVector3{0, 0, float(2 * i)};
        samples[i].m_fDistanceToEnd = float(6 - 2 * i);
    }
    CXR_SampledSpline s;
    s.Assign(samples, 4, 6.0f, false);
    // z = 3 is exactly 1 from samples 1 and 2, and the lower index wins. At 3.1 the gaps are 1.1
    // and 0.9, so sample 2 is nearer.
    EXPECT_EQ(s.FindNearestSample(ZUN::GVector3{0, 0, 3}), &s.GetSample(1));
    EXPECT_EQ(s.FindNearestSample(ZUN::GVector3{0, 0, 3.1f}), &s.GetSample(2));
    // Within a squared distance: only samples strictly nearer count.
    EXPECT_EQ(s.FindNearestSample(ZUN::GVector3{0, 0, 3}, 1.0f), nullptr);
    // The nearest squared distance is 1, which is below 1.5 but not below the limit of 1 used just
    // before.
    EXPECT_EQ(s.FindNearestSample(ZUN::GVector3{0, 0, 3}, 1.5f), &s.GetSample(1));
    // The search compares distances to the end: 3 lies midway between sample 1 (4) and sample 2
    // (2), and the earlier is kept. A value below zero, as on the next line, ends at the last
    // sample, whose distance is 0.
    EXPECT_EQ(s.FindSampleByDistance(3.0f), 1);
    EXPECT_EQ(s.FindSampleByDistance(-50.0f), 3);
    // A NaN distance is near no sample, and neither is one past the search's start gap.
    EXPECT_EQ(s.FindSampleByDistance(std::nanf("")), -1);
    EXPECT_EQ(s.FindSampleByDistance(1.0e8f), -1);
    CXR_SampledSpline empty;
    EXPECT_EQ(empty.FindNearestSample(ZUN::GVector3{}), nullptr);
    EXPECT_EQ(empty.FindSampleByDistance(1.0f), -1);

    curvelib::SampledSplineWrapper curve(&s);
    // The parameter is that of the nearest sample, without interpolation: z = 4.2 picks sample 2,
    // and length 6 less its distance to the end 2 gives 4.
    EXPECT_EQ(curve.GetParameter(ZUN::GVector3{0.5f, 0, 4.2f}), 4.0f);
    EXPECT_EQ(curve.GetLength(), 6.0f);
    EXPECT_EQ(curve.GetParameter(ZUN::GVector3{5000, 0, 0}), 0.0f);
}

TEST(SampledSplineBuilder, CsvGivesDistancesBendsAndTriangles)
{
    SurfaceTest::EnsureTestMaterials();
    // The strip covers x from 0 to 10 and z from 0 to 40, so every row of the text below lies over
    // a triangle.
    const std::vector<uint8_t> bytes = SurfaceTest::BuildStrip(1, 4, 10.0f, {"TARMAC"});
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0);
    CollisionLib::SampledSplineBuilder b;
    ZUN::TString error;
    // The heading and the # line yield no samples. The second row has no sector and must come out
    // as 255.
    ASSERT_TRUE(b.ParseCsv("x,y,z,left,right,sector\n5,0,0,5,5,0\n5,0,10,5,5\n# turn\n5,0,20,5,5,1\n8,0,30,5,5,1\n",
                           error))
        << error;
    ASSERT_EQ(b.GetSampleCount(), 4u);
    CXR_SampledSpline s;
    ASSERT_TRUE(b.Build(s, false, &map, error)) << error;
    // The last segment runs 3 in x and 10 in z, so it adds the square root of 109 to the 20 before
    // it.
    const float tail = std::sqrt(9.0f + 100.0f);
    EXPECT_FLOAT_EQ(s.GetLength(), 20.0f + tail);
    EXPECT_FLOAT_EQ(s.GetSample(0).m_fDistanceToEnd, 20.0f + tail);
    EXPECT_FLOAT_EQ(s.GetSample(3).m_fDistanceToEnd, 0.0f);
    EXPECT_EQ(s.GetSample(0).m_fBend, 0.0f);
    EXPECT_EQ(s.GetSample(1).m_fBend, 0.0f);
    EXPECT_NE(s.GetSample(2).m_fBend, 0.0f);
    EXPECT_EQ(s.GetSample(0).m_ucSector, 0);
    EXPECT_EQ(s.GetSample(1).m_ucSector, 255);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(map.IsValidTriangle(s.GetSample(i).m_iTriangle)) << i;
        EXPECT_TRUE(map.GetTriangle(s.GetSample(i).m_iTriangle)
                        .Contains(s.GetSample(i).m_vPosition.x, s.GetSample(i).m_vPosition.z));
    }
    CXR_SampledSpline ring;
    // Closing adds the stretch from the last sample back to the first, hence the greater length.
    // Without a map, triangles stay -1.
    ASSERT_TRUE(b.Build(ring, true, nullptr, error));
    EXPECT_GT(ring.GetLength(), s.GetLength());
    EXPECT_EQ(ring.GetSample(0).m_iTriangle, -1);

    CollisionLib::SampledSplineBuilder dup;
    // Two samples at the same place are accepted as text, and it is Build that refuses them.
    ASSERT_TRUE(dup.ParseCsv("0,0,0,1,1\n0,0,0,1,1\n", error));
    EXPECT_FALSE(dup.Build(s, false, nullptr, error));
}

TEST(SampledSplineBuilder, CsvRefusesMalformedLinesNamingThem)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    // Line numbers in the messages count from 1 and include the heading. Rows of ten columns
    // follow other rules than those of five or six: their sector may go up to 255, and the ninth
    // column is a triangle, where -2 is refused.
    const Case cases[] = {
        {"1,2\n3,4\n", "line 1: expected x,y,z,left,right[,sector]"},
        {"x,y,z,left,right\n1,2,3,6,6,0junk\n", "line 2: \"0junk\" is not a sector number"},
        {"1,2,3,6,6junk\n", "line 1: \"6junk\" is not a number"},
        {"1,2,3,6,6\n1,2,3,6,6,1,9\n", "line 2: expected"},
        {"1,2,3,6,6\n4,y,6,6,6\n", "line 2: \"y\" is not a number"},
        // The sector byte's 255 means "none": a sector lies in 0..254.
        {"1,2,3,6,6,255\n", "line 1: a sector lies in 0..254"},
        {"1,2,3,6,6,-1\n", "line 1: a sector lies in 0..254"},
        // A listing's rows and statements.
        {"length -1\n", "line 1: a length is finite and not negative"},
        {"closed now\n", "line 1: \"closed\" stands alone"},
        {"1,2,3,6,6,256,10,0,-1,0\n", "line 1: a listing's sector lies in 0..255"},
        {"1,2,3,6,6,0,10,0,-2,0\n", "line 1: a triangle is -1"},
        {"1,2,3,6,6,0,inf,0,-1,0\n", "line 1: \"inf\" is not a finite number"},
    };
    for (const Case& c : cases) {
        CollisionLib::SampledSplineBuilder b;
        ZUN::TString error;
        EXPECT_FALSE(b.ParseCsv(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
    CollisionLib::SampledSplineBuilder b;
    ZUN::TString error;
    // Semicolons, tabs, CRLF line ends, a leading plus and an exponent are all accepted, even
    // mixed within one text.
    ASSERT_TRUE(b.ParseCsv("x;y;z;left;right;sector\r\n1;2;3;6;6;254\r\n+4\t5\t6e0\t6\t6\n", error)) << error;
    ASSERT_EQ(b.GetSampleCount(), 2u);
    CXR_SampledSpline s;
    ASSERT_TRUE(b.Build(s, false, nullptr, error)) << error;
    EXPECT_EQ(s.GetSample(0).m_ucSector, 254);
    EXPECT_EQ(s.GetSample(1).m_ucSector, 255);
    EXPECT_EQ(s.GetSample(1).m_vPosition, (ZUN::GVector3{4, 5, 6}));
}

TEST(SampledSpline, NextSampleWrapsForOffsetsOfAnySizeAndSign)
{
    CXR_SplineInfo samples[10];
    CXR_SampledSpline spline;
    spline.Assign(samples, 10, 9.0f, false);
    // Each row is start, offset and expected index modulo 10: 3 - 25 = -22, and three rounds more
    // make 8. The offsets near a million check that size does not matter, as 5 - 1000005 is a
    // whole number of rounds and lands on 0.
    const struct {
        int from, offset, to;
    } cases[] = {{9, 1, 0}, {0, -1, 9}, {3, -25, 8}, {4, 0, 4}, {2, 1000001, 3}, {5, -1000005, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(spline.GetNextSampleId(&spline.GetSample(c.from), c.offset), &spline.GetSample(c.to))
            << c.from << " + " << c.offset;
}

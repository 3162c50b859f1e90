// Driving on the sample installation's test stage (built here from its sources, as the
// sample build does with the tools): surfaces under the car, the road's width, progress
// along the centre line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/SampledSplineBuilder.h"

namespace {

std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(QEL_SAMPLE_DIR) + "/installation/files/Data/Tracks/TestStage/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

class TestStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        SurfaceTest::EnsureTestMaterials();
        CollisionLib::AdjMapBuilder mesh;
        ZUN::TString error;
        ASSERT_TRUE(mesh.ParseText(ReadSource("TestStage.adj.mesh"), error)) << error;
        ZUN::CGrowableArray<uint8_t> bytes;
        ASSERT_TRUE(mesh.Build(bytes, error)) << error;
        ASSERT_EQ(map.LoadFromMemory(bytes.Data(), bytes.Count()), 0) << map.GetLoadError();
        CollisionLib::SampledSplineBuilder line;
        ASSERT_TRUE(line.ParseCsv(ReadSource("TestStage.buf.csv"), error)) << error;
        ASSERT_TRUE(line.Build(spline, false, &map, error)) << error;
    }

    CXR_AdjMap map;
    CXR_SampledSpline spline;
};

// 300 m up from the line's start, and 80 m behind it for the back of a full field's grid:
// the finish line at 190 m leaves 110 m of run-out.
TEST_F(TestStage, StripIs380By12MetresOfTarmacBetweenGrassVerges)
{
    EXPECT_EQ(map.GetTriangleCount(), 228);
    EXPECT_EQ(map.GetBoundsMin().z, -80.0f);
    EXPECT_EQ(map.GetBoundsMax().z, 300.0f);
    for (float z : {-75.0f, 5.0f, 100.0f, 195.0f, 295.0f}) {
        float right = 0, left = 0;
        int hint = -1;
        map.MeasureRoadExtent(ZUN::GVector3{0.0f, 0.02f * z, z}, ZUN::GVector3{1, 0, 0}, right, left, hint);
        EXPECT_NEAR(right, 6.0f, 0.01f) << z;
        EXPECT_NEAR(left, 6.0f, 0.01f) << z;
    }
}

TEST_F(TestStage, CarDrivingTheCentreLineSeesTarmacThenTheVergeThenTheFence)
{
    std::unique_ptr<CollisionLib::TerrainFollower, void (*)(CollisionLib::TerrainFollower*)> wheel(
        map.CreateFollowerAt(0.0f, 1.0f), [](CollisionLib::TerrainFollower* f) { MemDeleteObject(f); });
    CXR_CurveFollower progress;
    progress.Initialize(&spline, nullptr, ZUN::GVector3{0.0f, 0.0f, 1.0f});
    for (int step = 1; step <= 190; ++step) {
        const ZUN::GVector3 car{0.3f, 5.0f, 1.0f + float(step)};
        ASSERT_FALSE(wheel->Update(car)) << step;
        EXPECT_EQ(wheel->GetSurfaceMaterial(), SurfaceTest::Material("TARMAC"));
        EXPECT_NEAR(wheel->GetPosition().y, 0.02f * car.z, 1e-3f);
        progress.Update(car);
    }
    // Distances run along the 2 % slope; the car rides 5 m above the line.
    EXPECT_NEAR(progress.GetDistanceFromStart(), 191.04f, 0.1f);
    EXPECT_EQ(spline.GetSample(progress.GetCurrentSampleIndex()).m_ucSector, 1);

    EXPECT_FALSE(wheel->Update(ZUN::GVector3{-8.0f, 5.0f, 150.0f}));
    EXPECT_EQ(wheel->GetSurfaceMaterial(), SurfaceTest::Material("GRASS"));
    EXPECT_TRUE(wheel->Update(ZUN::GVector3{-30.0f, 5.0f, 150.0f}));
    EXPECT_EQ(static_cast<CXR_AdjMapFollower*>(wheel.get())->GetBorderCode(), 1);
}

TEST_F(TestStage, EverySampleOfTheCentreLineLiesOnTheTarmac)
{
    ASSERT_EQ(spline.GetSampleCount(), 151);
    for (int i = 0; i < spline.GetSampleCount(); ++i) {
        const CXR_SplineInfo& s = spline.GetSample(i);
        EXPECT_TRUE(CXR_AdjMap::IsRoadSurface(s.m_iTriangle, map)) << i;
        EXPECT_EQ(s.GetLeftEdge(spline).x, 6.0f);
    }
}

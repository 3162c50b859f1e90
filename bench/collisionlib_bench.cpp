// Track-surface costs that run for every body, wheel and camera every step: the terrain
// follower's update as a car drives, a long walk across 1,000 triangles, and the curve
// follower's progress along the stage line. Also the terrain shape's one-off triangle grid,
// built when the track loads: on a 100,000-triangle track and on 16,000 triangles that each
// span the whole track (the build must stay linear in the triangle count).
#include <benchmark/benchmark.h>

#include <vector>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/TerrainMeshShape.h"

namespace {

// A flat strip `columns` cells across and `rows` cells long, cells of `cell` metres.
void BuildStrip(CXR_AdjMap& map, int columns, int rows, float cell)
{
    CollisionLib::AdjMapBuilder b;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) b.AddVertex(ZUN::GVector3{c * cell, 0.0f, r * cell});
    auto vid = [&](int c, int r) { return r * (columns + 1) + c; };
    b.BeginGroup("TARMAC");
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            b.AddTriangle(vid(c, r), vid(c + 1, r), vid(c + 1, r + 1));
            b.AddTriangle(vid(c, r), vid(c + 1, r + 1), vid(c, r + 1));
        }
    ZUN::CGrowableArray<uint8_t> bytes;
    ZUN::TString error;
    b.Build(bytes, error);
    map.LoadFromMemory(bytes.Data(), bytes.Count());
}

// A car at 30 m/s sampled at 25 steps a second: 1.2 m a step over 4 m cells.
void BM_FollowerUpdatePerStep(benchmark::State& state)
{
    CXR_AdjMap map;
    BuildStrip(map, 3, 500, 4.0f);
    CXR_AdjMapFollower f;
    map.LocateTriangle(f, 6.0f, 1.0f);
    float z = 1.0f;
    for (auto _ : state) {
        z += 1.2f;
        if (z > 1990.0f) {
            z = 1.0f;
            map.LocateTriangle(f, 6.0f, z);
        }
        benchmark::DoNotOptimize(f.Update(ZUN::GVector3{6.0f + 0.5f * (z - int(z)), 0.0f, z}));
    }
}
BENCHMARK(BM_FollowerUpdatePerStep);

// One update whose straight walk crosses 1,000 triangles.
void BM_Walk1000Triangles(benchmark::State& state)
{
    CXR_AdjMap map;
    BuildStrip(map, 1, 500, 2.0f); // 1,000 triangles along z
    CXR_AdjMapFollower start;
    map.LocateTriangle(start, 1.0f, 0.5f);
    for (auto _ : state) {
        CXR_AdjMapFollower f(start);
        benchmark::DoNotOptimize(f.Update(ZUN::GVector3{1.2f, 0.0f, 999.5f}));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Walk1000Triangles);

// Race progress: the curve follower tracking a car 1.2 m further each step.
void BM_CurveFollowerUpdatePerStep(benchmark::State& state)
{
    std::vector<CXR_SplineInfo> samples(1001);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i].m_vPosition = ZUN::GVector3{0.0f, 0.0f, 2.0f * float(i)};
        samples[i].m_fDistanceToEnd = 2000.0f - 2.0f * float(i);
    }
    CXR_SampledSpline spline;
    spline.Assign(samples.data(), int(samples.size()), 2000.0f, false);
    CXR_CurveFollower f;
    f.Initialize(&spline, nullptr, ZUN::GVector3{});
    float z = 0.0f;
    for (auto _ : state) {
        z += 1.2f;
        if (z > 1990.0f) {
            z = 0.0f;
            f.Reset(&spline, ZUN::GVector3{});
        }
        benchmark::DoNotOptimize(f.Update(ZUN::GVector3{0.5f, 0.0f, z}, 10));
    }
}
BENCHMARK(BM_CurveFollowerUpdatePerStep);

// Triangles over vertices of their own, each covering the 4 km x 3 km track.
void BuildSpanning(CXR_AdjMap& map, uint32_t count)
{
    CollisionLib::AdjMapBuilder b;
    b.BeginGroup("TARMAC");
    for (uint32_t i = 0; i < count; ++i) {
        const float s = float(i) * 0.01f;
        const int v = b.AddVertex(ZUN::GVector3{-2000.0f - s, 0.0f, -1000.0f});
        b.AddVertex(ZUN::GVector3{0.0f, 0.0f, 2000.0f + s});
        b.AddVertex(ZUN::GVector3{2000.0f + s, 0.0f, -1000.0f});
        b.AddTriangle(v, v + 1, v + 2);
    }
    ZUN::CGrowableArray<uint8_t> bytes;
    ZUN::TString error;
    b.Build(bytes, error);
    map.LoadFromMemory(bytes.Data(), bytes.Count());
}

void BuildTerrainShape(benchmark::State& state, const CXR_AdjMap& map)
{
    for (auto _ : state) {
        btTerrainMeshShape shape(const_cast<CXR_AdjMap*>(&map));
        benchmark::DoNotOptimize(shape.GetTriangleGrid().GetEntryCount());
    }
    btTerrainMeshShape shape(const_cast<CXR_AdjMap*>(&map));
    state.counters["triangles"] = double(map.GetTriangleCount());
    state.counters["grid entries"] = double(shape.GetTriangleGrid().GetEntryCount());
    state.counters["grid cells"] = double(shape.GetTriangleGrid().GetCellCount());
}

void BM_TerrainGridBuild100kTriangles(benchmark::State& state)
{
    CXR_AdjMap map;
    BuildStrip(map, 224, 224, 2.0f); // 100,352 triangles
    BuildTerrainShape(state, map);
}
BENCHMARK(BM_TerrainGridBuild100kTriangles)->Unit(benchmark::kMillisecond);

void BM_TerrainGridBuild16kSpanningTriangles(benchmark::State& state)
{
    CXR_AdjMap map;
    BuildSpanning(map, 16000);
    BuildTerrainShape(state, map);
}
BENCHMARK(BM_TerrainGridBuild16kSpanningTriangles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// A loaded ghost: its stored recording of eight minutes at 10 frames a second (4,800 frames)
// read and its trail built on the sample test stage. Goal: under 5 ms for both. And the
// race-step work of a ghost: a captured frame, a seek and a blend. Goal: none of them
// allocates.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/phantom/PhantomSplineBuilder.h"
#include "game/phantom/tests/PhantomTestSupport.h"
#include "libs/physics/Vehicle.h"

namespace {

// A drive up the stage's centre line and back, weaving, with the pedals changing.
std::vector<GhostRecord::Sample> StageDrive(uint32_t frames)
{
    std::vector<GhostRecord::Sample> samples;
    for (uint32_t i = 0; i < frames; ++i) {
        const float u = float(i) / float(frames);
        const float z = 5.0f + 190.0f * (u < 0.5f ? 2.0f * u : 2.0f - 2.0f * u);
        GhostRecord::Sample s = PhantomTest::At(2.0f * std::sin(0.05f * float(i)), 0.02f * z + 0.4f, z);
        const float angle = 0.1f * std::sin(0.03f * float(i));
        s.rotation[1] = std::sin(angle);
        s.rotation[3] = std::cos(angle);
        s.states[0] = (i / 20) % 2 == 0;
        s.states[1] = (i / 35) % 3 == 0;
        s.extra = u;
        samples.push_back(s);
    }
    return samples;
}

void BM_ReadAndBuildTrailOnTheTestStage(benchmark::State& state)
{
    std::string error;
    std::unique_ptr<CXR_AdjMap> stage = PhantomTest::LoadTestStage(QEL_SAMPLE_FILES, error);
    if (!stage) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr uint32_t kRate = 10;
    const uint32_t frames = kRate * PhantomTest::Recording::kSecondsOfRoom;
    const std::vector<uint8_t> stored = PhantomTest::Stored(4, kRate, StageDrive(frames));
    PhantomTest::Recording recording;
    recording.SetCapacity(frames);
    PhantomSplineBuilder builder{PhantomSplineConfig()};
    for (auto _ : state) {
        if (!PhantomTest::Read(recording, stored).empty()) state.SkipWithError("the recording was refused");
        builder.Build(recording, stage.get());
        benchmark::DoNotOptimize(builder.GetSamples().Count());
    }
    state.counters["samples"] = double(builder.GetSamples().Count());
    if (builder.GetSamples().Count() < 100) state.SkipWithError("the trail is too short");
}
BENCHMARK(BM_ReadAndBuildTrailOnTheTestStage)->Unit(benchmark::kMillisecond);

void BM_CaptureSeekAndBlend(benchmark::State& state)
{
    Physics::Vehicle car(4);
    car.m_oReference.m_qOrientation = ZUN::GQuaternion::IDENTITY;
    PhantomTest::Recording recording;
    constexpr uint32_t kRate = 60;
    recording.SetCapacity(kRate * PhantomTest::Recording::kSecondsOfRoom);
    recording.BindVehicle(&car, nullptr);
    SinglePlayerGhostState shown;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        if (!recording.IsWriting()) recording.StartWriting(kRate, true);
        car.m_oReference.m_vPos.z += 0.5f;
        recording.Step();
        const uint32_t at = recording.GetPosition();
        recording.Seek(at / 2);
        const SinglePlayerGhostState& a = recording.Current();
        recording.Move(1);
        shown.Blend(0.5f, a, recording.Current());
        recording.Seek(at);
        benchmark::DoNotOptimize(shown.position);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_CaptureSeekAndBlend);

} // namespace

BENCHMARK_MAIN();

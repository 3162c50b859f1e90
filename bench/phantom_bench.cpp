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

#include "game/phantom/PhantomManager.h"
#include "game/phantom/PhantomSplineBuilder.h"
#include "platform/engine/MemInputStream.h"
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

// The ghost manager over a race with five loaded ghosts (a minute each, along a 2 km track):
// one fixed step (the player's capture) and one drawn frame (five ghosts placed and
// followed) per iteration; the race begins again before the ghosts run out.
void BM_GhostManagerStepAndFrameWithFiveGhosts(benchmark::State& state)
{
    struct Clock : PhantomManager::RaceSource {
        float GetRaceClock() const override { return clock; }
        float GetStepLength() const override { return 0.25f; }
        float clock = 0.0f;
    } race;
    CXR_SampledSpline track;
    PhantomTest::MakeSpline(track, 2001, false);
    std::vector<GhostRecord::Sample> samples;
    for (int i = 0; i < 600; ++i) samples.push_back(PhantomTest::At(0.0f, 0.0f, 100.0f + float(i)));
    const std::vector<uint8_t> stored = PhantomTest::Stored(4, 10, samples);
    std::vector<std::unique_ptr<ZUN::MemInputStream>> streams;
    PhantomSlot slots[5];
    int participants[5] = {};
    Physics::Vehicle car(4);
    car.m_oReference.m_qOrientation = ZUN::GQuaternion::IDENTITY;
    PhantomManager::Config config;
    config.rate = 10;
    config.race = &race;
    config.trackSpline = &track;
    config.playerVehicle = &car;
    for (int i = 0; i < 5; ++i) {
        streams.push_back(std::make_unique<ZUN::MemInputStream>(stored.data(), stored.size()));
        slots[i].config = reinterpret_cast<CVehicleCfg*>(&participants[i]);
        slots[i].stream = streams.back().get();
        config.slots.push_back(&slots[i]);
    }
    PhantomManager manager;
    manager.Init(config);
    manager.OnRaceBegin();
    const int lastStep = 600 * 6 - 12;
    int e = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        if (++e == lastStep) {
            e = 0;
            race.clock = 0.0f;
            manager.OnRaceBegin();
        }
        race.clock = 0.25f * float(e);
        car.m_oReference.m_vPos.z = 100.0f + float(e) / 6.0f;
        manager.OnFixedStep();
        manager.OnFrame();
        benchmark::DoNotOptimize(manager.GetLoadedPhantom(4)->GetPosition());
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GhostManagerStepAndFrameWithFiveGhosts);

} // namespace

BENCHMARK_MAIN();

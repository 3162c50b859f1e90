// The replay core records every fixed race step. Goals: a controller with 8 constant frame
// rate elements of 512-byte states records at least 200,000 steps a second; a run-length
// element over an unchanged state at least 2 million frames a second; neither allocates
// once the elements exist.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/BenchSupport.h"

#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/RawDataState.h"
#include "game/race/replay/RawDataStateBuffer.h"
#include "game/race/replay/Recordable.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/RunLengthReplayElement.h"

namespace {

// A part of the race whose state is a block of bytes, the first four a step counter.
class BlockRecordable : public Replay::Recordable {
public:
    explicit BlockRecordable(uint32_t payload) : m_payload(payload) { std::memset(m_block, 7, sizeof m_block); }
    void Capture(Replay::RecordableState& state) override
    {
        auto& raw = static_cast<Replay::RawDataState&>(state);
        std::memcpy(raw.GetBytes() + 4, m_block, m_payload);
        raw.SetLength(4 + m_payload);
    }
    void Restore(const Replay::RecordableState&, bool) override {}
    Replay::StateBuffer* CreateStateBuffer(uint32_t capacity) override
    {
        return new Replay::RawDataStateBuffer(Replay::RawDataState(), capacity, capacity * (m_payload + 4), 508);
    }
    void Step(uint32_t step) { std::memcpy(m_block, &step, sizeof step); }

private:
    uint32_t m_payload;
    uint8_t m_block[508];
};

void BM_RecordStepEightConstantElements(benchmark::State& state)
{
    BlockRecordable recordable(508);
    Replay::ReplayController controller(8, 0, 0, "bench", "Qel2", "1");
    for (int k = 0; k < 8; ++k) {
        auto* element = new Replay::ConstantFrameRateElement(&recordable, 256, 1, true);
        element->SetOverwritable(true);
        controller.AddElement(element, false);
    }
    const uint64_t before = AllocationsSoFar();
    uint32_t step = 0;
    for (auto _ : state) {
        recordable.Step(++step);
        controller.RecordStep();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
    if (controller.GetLastFrame() != step) state.SkipWithError("a step was not recorded");
}
BENCHMARK(BM_RecordStepEightConstantElements);

void BM_RunLengthOverAnUnchangedState(benchmark::State& state)
{
    BlockRecordable recordable(64);
    Replay::RunLengthReplayElement element(&recordable, 256, nullptr, true);
    element.SetOverwritable(true);
    const uint64_t before = AllocationsSoFar();
    uint32_t frame = 0;
    for (auto _ : state) element.Record(++frame);
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
    // One state per run of 255 frames.
    if (element.GetLastHeldFrame() != frame) state.SkipWithError("a frame was not recorded");
}
BENCHMARK(BM_RunLengthOverAnUnchangedState);

} // namespace

BENCHMARK_MAIN();

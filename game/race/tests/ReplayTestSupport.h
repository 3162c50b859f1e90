// A raw-data recordable for the replay core's tests: its state is a counter (and a payload
// length the test sets), it logs what the elements show, blend and catch up.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/RawDataState.h"
#include "game/race/replay/RawDataStateBuffer.h"
#include "game/race/replay/Recordable.h"
#include "game/race/replay/RecordingPolicy.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayElement.h"
#include "game/race/replay/VariableFrameRateElement.h"

namespace ReplayTest {

class CounterRecordable : public Replay::Recordable {
public:
    // Payload: the counter (4 bytes), then payload - 4 bytes of the counter's low byte.
    explicit CounterRecordable(uint32_t totalSize = 4096, uint32_t maxSizePerState = 64)
        : totalSize(totalSize), maxSizePerState(maxSizePerState)
    {
    }

    void Capture(Replay::RecordableState& state) override
    {
        auto& raw = static_cast<Replay::RawDataState&>(state);
        uint8_t* b = raw.GetBytes();
        std::memcpy(b + 4, &value, 4);
        for (uint32_t k = 4; k < payload; ++k) b[4 + k] = uint8_t(value);
        raw.SetLength(4 + payload);
        ++captures;
    }
    void Restore(const Replay::RecordableState& state, bool catchUp) override
    {
        shown.push_back(ValueOf(state));
        if (catchUp) caughtUp.push_back(ValueOf(state));
    }
    Replay::StateBuffer* CreateStateBuffer(uint32_t capacity) override
    {
        return new Replay::RawDataStateBuffer(Replay::RawDataState(), capacity, totalSize, maxSizePerState);
    }
    bool BeginCatchUp() override { return catchUp; }
    void EndCatchUp() override { ++catchUpEnds; }
    void Bind(CAbsRace* race) override { boundTo = race; }
    void Interpolate(const Replay::RecordableState* a, const Replay::RecordableState* b, float t,
                     bool forward) override
    {
        if (!GetInterpolate() || !a || !b) return;
        blends.push_back({ValueOf(*a), ValueOf(*b), t, forward});
    }

    static uint32_t ValueOf(const Replay::RecordableState& state)
    {
        uint32_t v;
        std::memcpy(&v, static_cast<const Replay::RawDataState&>(state).GetBytes() + 4, 4);
        return v;
    }

    struct Blend {
        uint32_t a, b;
        float t;
        bool forward;
    };
    uint32_t value = 0;
    uint32_t payload = 4;
    uint32_t totalSize;
    uint32_t maxSizePerState;
    bool catchUp = false;
    int captures = 0;
    int catchUpEnds = 0;
    CAbsRace* boundTo = nullptr;
    std::vector<uint32_t> shown;
    std::vector<uint32_t> caughtUp;
    std::vector<Blend> blends;
};

// A policy whose answers the test sets frame by frame; it logs the frames it observed.
class ScriptedPolicy : public Replay::RecordingPolicy {
public:
    void Observe(const Replay::RecordingContext& context) override
    {
        observed.push_back(context.frame);
        decision = fireAll || std::find(fires.begin(), fires.end(), context.frame) != fires.end();
    }
    bool ShouldRecord() const override { return decision; }
    void EndStep() override
    {
        decision = false;
        ++ends;
    }
    bool fireAll = false;
    std::vector<uint32_t> fires;
    std::vector<uint32_t> observed;
    bool decision = false;
    int ends = 0;
};

// The counters of the states an element holds, oldest first.
inline std::vector<uint32_t> HeldValues(const Replay::ReplayElement& e)
{
    std::vector<uint32_t> values;
    const Replay::StateBuffer& ring = *e.GetStateBuffer();
    for (uint32_t k = 0; k < ring.GetCount(); ++k)
        values.push_back(CounterRecordable::ValueOf(*ring.Get(ring.GetHead() + k)));
    return values;
}

// A main controller as the replay mode has it: a key-frame element (every third frame) and
// a sparse one (frames 2, 3 and 7); the counters are ten and a hundred times the frame.
struct MainRecording {
    explicit MainRecording(const char* game = "Qel2", const char* version = "1.0")
        : controller(4, 0, 0, "QEL2REPLAY", game, version)
    {
        policy.fires = {2, 3, 7};
        controller.AddElement(new Replay::ConstantFrameRateElement(&keys, 8, 3, true), false);
        controller.AddElement(new Replay::VariableFrameRateElement(&sparse, 8, &policy, nullptr, true), false);
    }
    void Record(int steps)
    {
        for (int k = 0; k < steps; ++k) {
            keys.value = controller.GetCurrentFrame() * 10;
            sparse.value = controller.GetCurrentFrame() * 100;
            controller.RecordStep();
        }
    }
    CounterRecordable keys, sparse;
    ScriptedPolicy policy;
    Replay::ReplayController controller;
};

} // namespace ReplayTest

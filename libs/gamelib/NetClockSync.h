// The race clock's offset from the host's on a client: each step number the host sends
// (20 bits) is compared with the local one, the half round trip added, and the estimate
// (seconds at 60 steps a second) smoothed by halves; the frame time is then pulled towards
// the host's by one 1/60 s step at most every third of a second, and only while the clocks
// differ by more than two such steps.
#pragma once
#include <cstdint>

struct NetClockSync {
    static constexpr uint32_t kStepMask = 0xFFFFF;
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kTolerance = 1.0f / 30.0f;
    static constexpr float kCooldown = 0.3333f;

    uint32_t lastHostStep = 0;
    uint32_t reserved = 0;
    float cooldown = 1.0f;
    float offset = 0.0f;

    // `hostStep` as sent (its low 20 bits count); the local step is taken to its low 20
    // bits too, and the difference read as a signed 20-bit number, so a wrap of the
    // 20-bit count makes no jump.
    void OnHostTime(uint32_t hostStep, uint32_t localStep, float halfRoundTripMs);
    // The frame time, corrected by 1/60 s towards the host when due.
    float AdjustStep(float dt);
    // Host step less local step, both taken to 20 bits, as a signed number.
    static int32_t StepDifference(uint32_t hostStep, uint32_t localStep);
};

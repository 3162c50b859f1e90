// How the gauge misbehaves while the car's electrics short-circuit: three read-outs (speed,
// gear, gear-change light) flicker between steady spells, and the two needles fall towards
// their rest and stay there a while. Spell lengths are drawn from the game configuration's
// ranges, stretched or shortened by the damage level.
#pragma once
#include <cstdint>

#include "libs/db/GameConfig.h"

struct ShortCircuitEffect {
    enum FadeState : int32_t { kSteady = 0, kFlickering = 1 };
    enum NeedleState : int32_t { kNeedleSteady = 0, kFalling = 1, kAtRest = 2 };
    static constexpr int kFadeChannels = 3;
    static constexpr int kNeedleChannels = 2;

    struct FadeChannel {
        int32_t state = kSteady;
        float flickerTimer = 0.0f;
        float flickerLength = 0.0f;
        float steadyTimer = 0.0f;
        float steadyLength = 0.0f;
        bool rising = false;
        int32_t alpha = 255;
    };
    struct NeedleChannel {
        int32_t state = kNeedleSteady;
        // The needle's normalised position.
        float value = 0.0f;
        float rest = 0.0f;
        float fallTimer = 0.0f;
        float fallLength = 0.0f;
        float steadyTimer = 0.0f;
        float steadyLength = 0.0f;
    };
    using Settings = DB::GameConfig::OverprintConfig;

    // The settings as the game configuration has them (defaults without one); the seed
    // from the clock.
    ShortCircuitEffect();
    ShortCircuitEffect(const Settings& settings, uint32_t seed) : settings(settings), seed(seed) {}

    // Every channel steady, timers and lengths 0, alphas 255; seed and level kept.
    void Reset();
    // One frame of dt seconds.
    void Step(float dt);

    Settings settings;
    uint32_t seed = 0;
    float level = 0.0f;
    FadeChannel fades[kFadeChannels];
    NeedleChannel needles[kNeedleChannels];
};

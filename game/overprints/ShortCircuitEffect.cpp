/*
 * Runs the short-circuit effect one frame at a time as small state machines that share one random
 * seed. Step draws one flicker length and one steady length per call, and a channel that changes
 * state in that call keeps the drawn length as its next duration. Fade channels alternate between
 * steady and flickering; needles go from steady to falling, stay pinned at their rest value, and
 * turn steady again when the fall time runs out. Step reads level but does not change it.
 */
#include "game/overprints/ShortCircuitEffect.h"

#include <cmath>

#include "libs/genericlib/Random.h"
#include "platform/engine/Threads.h"

namespace {

const DB::GameConfig::OverprintConfig& CurrentSettings()
{
    // Static, so the returned reference stays valid after the call when there is no current
    // configuration.
    static const DB::GameConfig::OverprintConfig s_defaults;
    const DB::GameConfig* config = DB::GameConfig::GetCurrent();
    return config ? config->m_Overprint : s_defaults;
}

uint32_t MicrosecondsNow()
{
    int64_t count = 0, frequency = 0;
    if (!ZUN::QueryPerformanceCounter(&count) || !ZUN::QueryPerformanceFrequency(&frequency) || frequency <= 0) return 0;
    // Whole seconds and remainder are scaled apart so that count * 1000000 cannot overflow. Count
    // 25000000 at frequency 10000000 gives 2000000 + 500000 = 2500000. The cast keeps the low 32
    // bits, which is enough for a seed.
    return uint32_t(count / frequency * 1000000 + count % frequency * 1000000 / frequency);
}

} // namespace

ShortCircuitEffect::ShortCircuitEffect() : settings(CurrentSettings()), seed(MicrosecondsNow()) {}

void ShortCircuitEffect::Reset()
{
    for (FadeChannel& f : fades) f = FadeChannel{};
    // A needle's value and rest survive the reset, so it does not jump.
    for (NeedleChannel& n : needles) {
        const float value = n.value, rest = n.rest;
        n = NeedleChannel{};
        n.value = value;
        n.rest = rest;
    }
}

void ShortCircuitEffect::Step(float dt)
{
    const Settings& s = settings;
    float flicker = RandomUnitFloat(&seed) * (s.MaxFlickerTime - s.MinFlickerTime) + s.MinFlickerTime;
    float steady = RandomUnitFloat(&seed) * (s.MaxStableTime - s.MinStableTime) + s.MinStableTime;
    if (s.StableTimeDependsOnDamage) {
        // With a multiplier of 3, level 0.25 stretches the steady time by 2.25; level 0.9 gives
        // 0.3, which is raised to 1, so damage never shortens it below the drawn length.
        float m = (1.0f - level) * s.StableTimeMultiplier;
        if (m < 1.0f) m = 1.0f;
        else if (m > s.StableTimeMultiplier) m = s.StableTimeMultiplier;
        steady *= m;
    }
    if (s.FlickerTimeDependsOnDamage) flicker *= s.FlickerTimeMultiplier * level;

    for (FadeChannel& f : fades) {
        if (f.state == kSteady) {
            f.steadyTimer += dt;
            // Lengths are 0 after Reset, so the first Step already starts a flicker.
            if (f.steadyTimer >= f.steadyLength) {
                f.state = kFlickering;
                f.steadyTimer = 0.0f;
                f.flickerLength = flicker;
                f.alpha = 255;
                f.rising = false;
            }
            continue;
        }
        f.flickerTimer += dt;
        if (f.flickerTimer >= f.flickerLength) {
            f.state = kSteady;
            f.flickerTimer = 0.0f;
            f.steadyLength = steady;
            f.alpha = 255;
            f.rising = false;
            continue;
        }
        const int32_t step = int32_t(std::floor(RandomUnitFloat(&seed) * float(s.FadingSpeed) * dt));
        if (f.rising) {
            f.alpha += step;
            if (f.alpha >= s.MaxAlpha) {
                f.alpha = s.MaxAlpha;
                f.rising = false;
            }
        } else {
            // With MaxAlpha 255, MinAlpha 55 and level 0.5 the fade turns round at 255 - 100 =
            // 155.
            const int32_t floorAlpha =
                s.AlphaDependsOnDamage ? s.MaxAlpha - int32_t(float(s.MaxAlpha - s.MinAlpha) * level) : s.MinAlpha;
            f.alpha -= step;
            if (f.alpha <= floorAlpha) {
                f.alpha = floorAlpha;
                f.rising = true;
            }
        }
    }

    for (NeedleChannel& n : needles) {
        if (n.state == kNeedleSteady) {
            n.steadyTimer += dt;
            if (n.steadyTimer >= n.steadyLength) {
                n.state = kFalling;
                n.steadyTimer = 0.0f;
                n.fallLength = flicker;
            }
            continue;
        }
        n.fallTimer += dt;
        if (n.fallTimer >= n.fallLength) {
            n.state = kNeedleSteady;
            n.fallTimer = 0.0f;
            n.steadyLength = steady;
            continue;
        }
        n.value -= RandomUnitFloat(&seed) * s.NeedleFallSpeed * dt;
        // A needle at rest still passes through here each frame, and this clamp holds it in place.
        if (n.rest >= n.value) {
            n.value = n.rest;
            n.state = kAtRest;
        }
    }
}

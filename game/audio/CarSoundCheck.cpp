#include "game/audio/CarSoundCheck.h"

#include <algorithm>
#include <cstdio>

#include "game/audio/BackFireSound.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundScripts.h"
#include "game/audio/TurbineSound.h"
#include "libs/soundlib/WaveForm.h"

namespace CarSoundCheck {

namespace {

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// The highest speed on the script's scale the engine sound is ever given: the car's maximum
// plus the over-revving share, mapped as the engine sound maps the car's speed.
float HighestScriptRpm(const DUN_CarEngineSound& engine, const VehicleSound::EngineLimits& limits)
{
    const float overRev = 1.0f + engine.fOverRevPercent;
    if (!(limits.maxRpm > limits.idleRpm)) return engine.uiMaxRpm * overRev;
    return (limits.maxRpm * overRev - limits.idleRpm) / (limits.maxRpm - limits.idleRpm) *
               (engine.uiMaxRpm - engine.uiMinRpm) +
           engine.uiMinRpm;
}

// A loop still heard where one of its curves ends, and let stop past that end, cuts out
// while the engine revs on.
void CheckLoops(const DUN_CarEngineSound& engine, const VehicleSound::EngineLimits& limits, const std::string& file,
                std::vector<std::string>& lines)
{
    const float highest = HighestScriptRpm(engine, limits);
    const int last = CXR_WaveForm::kPointCount - 1;
    for (int i = 0; i < engine.uiWaveForms; ++i) {
        const CXR_WaveForm* loop = engine.GetWaveForm(i);
        if (!loop) continue;
        WaveFormPoint gains[CXR_WaveForm::kPointCount];
        for (int p = 0; p < CXR_WaveForm::kPointCount; ++p) gains[p] = loop->GetGainPoint(p);
        const float freqEnd = loop->GetFreqPoint(last).input;
        const float gainEnd = gains[last].input;
        struct Curve {
            const char* key;
            bool held;
            float end;
        };
        for (const Curve& curve : {Curve{"iWaveFormHighFreqHold", loop->freqAboveAllowed, freqEnd},
                                   Curve{"iWaveFormHighGainHold", loop->gainAboveAllowed, gainEnd}}) {
            if (curve.held || curve.end >= highest) continue;
            if (!(CXR_WaveForm::CurveValue(gains, std::min(freqEnd, gainEnd)) > 0.0f)) continue;
            lines.push_back(file + ": " + curve.key + " (wave form " + std::to_string(i + 1) + "): its curve ends at " +
                            Number(curve.end) + ", below the engine's over-revving speed " + Number(highest) +
                            ", and the loop is still heard there: it stops while the engine revs on");
        }
    }
}

} // namespace

std::vector<std::string> Check(const CXR_SoundComponent& sound, const CarMechanics& car)
{
    std::vector<std::string> lines;
    if (!car.hasTurbo && sound.GetTurbine())
        lines.push_back(std::string(sound.m_szCarScriptFile) + ": szTurbineScript: " + sound.GetTurbineScriptFile() +
                        " sounds a turbo the car does not have");
    const DUN_CarEngineSound* engine = sound.m_poEngine;
    if (!engine) return lines;
    const std::string& file = engine->GetScriptFile();
    if (!car.hasTurbo && engine->IsAntilagActive())
        lines.push_back(file + ": bAntilagActive: the anti-lag needs a turbo the car does not have");
    // The engine's load reaches the sounds never below 0, so a release at or below it never comes.
    if (const CXR_BackFireSound* backfire = engine->GetBackfire(); backfire && backfire->GetReleaseTreshold() <= 0.0f)
        lines.push_back(file + ": fReleaseTreshold: " + Number(backfire->GetReleaseTreshold()) +
                        " is never crossed, the engine's load is never below 0: the backfire never sounds");
    CheckLoops(*engine, car.limits, file, lines);
    return lines;
}

} // namespace CarSoundCheck

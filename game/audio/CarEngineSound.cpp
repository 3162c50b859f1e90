// The engine sound's script name, its clone and what it takes each frame.
#include "game/audio/CarEngineSound.h"

#include <algorithm>

#include "game/audio/SoundScripts.h"

bool DUN_CarEngineSound::ReadScript(const char* fileName, bool insist)
{
    if (!SoundScripts::CanOpen(fileName, insist)) return false;
    m_scriptFile = fileName;
    return true;
}

DUN_CarEngineSound* DUN_CarEngineSound::Clone() const
{
    auto* clone = new DUN_CarEngineSound(*this);
    clone->m_name = "Cloned Engine";
    clone->m_owner = nullptr;
    return clone;
}

bool DUN_CarEngineSound::SetEngineState(const VehicleSound::EngineState& state)
{
    m_state = state;
    // Without exhaust sounds a pop is never requested; with them the engine takes each one.
    return state.exhaustPop && m_hasExhaustSounds;
}

void DUN_CarEngineSound::Update(const float* /*position*/, const float* /*velocity*/, int ms, bool /*force*/)
{
    ++m_updates;
    m_lastMs = ms;
}

void DUN_CarEngineSound::SetRpm(float rpm)
{
    const float r = std::min(rpm, vehicleMaxRpm * (1.0f + fOverRevPercent));
    // Limits not given yet (or idle at the maximum) leave no speed range to map from.
    if (!(vehicleMaxRpm > vehicleIdleRpm)) {
        soundRpm = uiMinRpm;
        return;
    }
    soundRpm = (r - vehicleIdleRpm) / (vehicleMaxRpm - vehicleIdleRpm) * (uiMaxRpm - uiMinRpm) + uiMinRpm;
}

void DUN_CarEngineSound::SetTorque(float t)
{
    transmissionTorque = gear != 0 ? t : 0.0f;
    if (t <= 0.0f)
        torque = 0.0f;
    else if (soundRpm < 0.9f * uiMaxRpm)
        torque = 0.3f * torque + 0.7f * t;
    else
        torque = t;
    torque = std::max(torque, minTorque);
    torque = std::min(torque, maxTorque);
}

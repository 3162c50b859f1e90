// The engine sound's script name, its clone and what it takes each frame.
#include "game/audio/CarEngineSound.h"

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

// The turbine sound's script name, clone and frame.
#include "game/audio/TurbineSound.h"

#include "game/audio/SoundScripts.h"

bool TurbineSound::ReadScript(const char* fileName, bool insist)
{
    if (!SoundScripts::CanOpen(fileName, insist)) return false;
    m_scriptFile = fileName;
    return true;
}

TurbineSound* TurbineSound::Clone() const
{
    auto* clone = new TurbineSound(*this);
    clone->m_owner = nullptr;
    return clone;
}

void TurbineSound::Update(const float* /*position*/, const float* /*velocity*/, int /*ms*/) { ++m_updates; }

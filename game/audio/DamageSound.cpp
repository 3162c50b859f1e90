// The damage sound's script name and frame.
#include "game/audio/DamageSound.h"

#include "game/audio/SoundScripts.h"

bool DamageSound::ReadScript(const char* fileName, bool insist)
{
    if (!SoundScripts::CanOpen(fileName, insist)) return false;
    m_scriptFile = fileName;
    return true;
}

void DamageSound::Update(const float* /*position*/, const float* /*velocity*/, int /*ms*/) { ++m_updates; }

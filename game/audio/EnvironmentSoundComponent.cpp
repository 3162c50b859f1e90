// The environment component's script name and frame.
#include "game/audio/EnvironmentSoundComponent.h"

#include "game/audio/SoundScripts.h"

bool CXR_EnvironmentSoundComponent::ReadScript(const char* script, const CXR_SampledSpline* trackSpline)
{
    if (!SoundScripts::CanOpen(script, false)) return false;
    m_script = script;
    m_spline = trackSpline;
    return true;
}

void CXR_EnvironmentSoundComponent::Update(int /*ms*/) { ++m_updates; }

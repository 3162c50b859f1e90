// 2D sounds: updated whatever their state, so a sound silenced by its category comes back.
#include "libs/soundlib/Sound2D.h"

#include "platform/engine/SoundManager.h"

CXR_Sound2D::CXR_Sound2D() : CXR_Sound(2, ZUN::CSoundManager::kClassSound2D) {}

CXR_Sound2D::~CXR_Sound2D() = default;

void CXR_Sound2D::Update(uint32_t elapsedMs, bool /*force*/)
{
    wasPlaying = IsPlaying();
    GainStep(elapsedMs);
    ApplyFrequency();
    ApplyMixerMute();
}

// Sounds: play state on the device voice, gain with fades, playback ratio and the mixer.
#include "libs/soundlib/Sound.h"

#include <algorithm>

#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Mixer.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/soundlib/WavePack.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sound.h"
#include "platform/engine/SoundManager.h"

namespace {

// One scale for all sounds. Changing it does not touch a voice by itself: a sound picks it up at
// its next SetFreq or ApplyFrequency.
float s_globalFrequencyScale = 1.0f;

bool Disabled() { return CXR_AudioManager::IsAudioDisabled(); }

// Limits the ratio to four times the wave's own rate: 110250 Hz on a 22050 Hz wave gives 5 and is
// cut to 4.
float ClampRatio(double ratio) { return float(std::clamp(ratio, 0.0, 4.0)); }

} // namespace

void CXR_Sound::SetGlobalFrequencyScale(float value) { s_globalFrequencyScale = value; }
float CXR_Sound::GetGlobalFrequencyScale() { return s_globalFrequencyScale; }

// The device may give no voice, so the other methods test engineSound before they use it.
CXR_Sound::CXR_Sound(uint32_t soundKind, uint32_t classId) : kind(soundKind)
{
    engineSound = ZUN::CSoundManager::Create(classId);
    ZUN_CHECK(engineSound, "CXR_Sound::CXR_Sound", "no buffer");
}

CXR_Sound::~CXR_Sound()
{
    if (engineSound) {
        // The voice is detached before the reference is given up, since the pointer must not be
        // used after Release.
        engineSound->Detach();
        ZUN::ObjectRef::Release(engineSound);
    }
    engineSound = nullptr;
    wave = nullptr;
}

bool CXR_Sound::IsPlaying() const
{
    if (Disabled() || !engineSound) return false;
    return engineSound->GetState() == ZUN::ISound::kStatePlaying;
}

void CXR_Sound::Play()
{
    if (Disabled() || !engineSound) return;
    // The owner template's category decides here, while the volume and the mixer mute use the
    // sound's own.
    const int c = owner ? owner->GetCategory() : category;
    if (!CXR_AudioManager::IsCategoryEnabled(c)) return;
    active = true;
    engineSound->Play();
}

void CXR_Sound::Stop()
{
    if (Disabled() || !IsPlaying()) return;
    engineSound->Stop();
    mutedByMixer = false;
    active = false;
}

// Unlike Stop, this leaves the active flag set.
void CXR_Sound::Pause()
{
    if (Disabled() || !IsPlaying()) return;
    engineSound->Pause();
    mutedByMixer = false;
}

// Without cancelFade a running fade between two different gains goes on deciding the volume, and
// its end overwrites the value set here.
void CXR_Sound::SetGain(float value, bool cancelFade)
{
    if (Disabled()) return;
    gain = value;
    if (cancelFade) fading = false;
}

// Only records the fade; GainStep carries it out. The gain field keeps its old value until the
// fade ends, so GetGain does not show the progress.
void CXR_Sound::FadeTo(uint32_t durationMs, float targetGain)
{
    if (Disabled()) return;
    fadeStartGain = gain;
    fadeDurationMs = durationMs;
    fadeTargetGain = targetGain;
    fading = true;
}

void CXR_Sound::SetLooping(bool looping)
{
    if (Disabled() || !engineSound) return;
    engineSound->SetLooping(looping);
}

bool CXR_Sound::IsLooping() const
{
    if (Disabled() || !engineSound) return false;
    return engineSound->IsLooping();
}

void CXR_Sound::SetFreq(float hz)
{
    if (Disabled()) return;
    frequency = hz;
    if (!engineSound) return;
    // A base frequency of 0 would divide by zero, so it gives ratio 0. For 44100 Hz on a 22050 Hz
    // wave with a global scale of 0.5 the ratio is 1.
    const double ratio = baseFrequency > 0 ? double(hz) / double(baseFrequency) * double(s_globalFrequencyScale) : 0.0;
    engineSound->SetRatio(ClampRatio(ratio));
}

bool CXR_Sound::SetAttenuator(float value)
{
    attenuator = value;
    const bool outside = value < 0.0f || value > 1.0f;
    ZUN_CHECK(!outside, "CXR_Sound::SetAttenuator", "wrong attenuator");
    return outside;
}

void CXR_Sound::SetLevel(float value)
{
    level = initialLevel = value;
    if (engineSound) engineSound->SetLevel(value);
}

const char* CXR_Sound::GetName() const
{
    if (owner && owner->GetWave()) return owner->GetWave()->resourceName.c_str();
    return wave ? wave->resourceName.c_str() : "";
}

void CXR_Sound::SetWaveFromTemplate(WavePackWave* boundWave)
{
    if (Disabled()) return;
    wave = boundWave;
    if (!wave || !engineSound) return;
    bool bound = false;
    // An index of 0 counts as no index. The wave file is tried when there is no index or when
    // binding by index fails.
    if (!wave->channelIndices.empty() && wave->channelIndices[0] != 0)
        bound = engineSound->BindIndex(wave->channelIndices[0]);
    if (!bound && !engineSound->BindFile(wave->waveFile.c_str())) return;
    // The base frequency must come from the bound wave, because every later ratio is relative to
    // it. Setting the frequency to the same value makes the sound start at its natural pitch.
    baseFrequency = engineSound->GetSampleRate();
    frequency = float(baseFrequency);
}

void CXR_Sound::Release()
{
    if (owner) owner->RemoveSound(this);
    else delete this;
}

// Computes this frame's gain and sends category volume × gain × attenuator to the voice. It runs
// without a fade too, so that mixer changes are heard.
void CXR_Sound::GainStep(uint32_t elapsedMs)
{
    if (Disabled()) return;
    float g = gain;
    if (fading) {
        fadeElapsedMs += elapsedMs;
        // A duration of 0 goes straight to the end branch, so the division below is never by zero.
        if (fadeElapsedMs < fadeDurationMs) {
            const float t = float(fadeElapsedMs) / float(fadeDurationMs);
            // Fading from 1.0 to 0.2 over 1000 ms, 250 ms in: t is 0.25 and the gain 0.2 + 0.75 ×
            // 0.8 = 0.8. The opposite fade gives 0.2 + 0.25 × 0.8 = 0.4.
            if (fadeStartGain > fadeTargetGain) g = fadeTargetGain + (1.0f - t) * (fadeStartGain - fadeTargetGain);
            else if (fadeStartGain < fadeTargetGain) g = fadeStartGain + t * (fadeTargetGain - fadeStartGain);
        } else {
            g = gain = fadeTargetGain;
            fading = false;
            // FadeTo does not reset the elapsed time, so it has to be cleared here for the next
            // fade to start from 0.
            fadeElapsedMs = 0;
            // A fade to exactly 0 also stops the voice, so fading up again later needs a new Play.
            if (fadeTargetGain == 0.0f) Stop();
        }
    }
    if (engineSound)
        engineSound->SetVolume(float(double(CXR_AudioManager::GetCategoryVolume(category)) * double(g) * double(attenuator)));
}

void CXR_Sound::ApplyFrequency()
{
    if (!engineSound) return;
    double ratio = baseFrequency > 0 ? double(frequency) / double(baseFrequency) : 0.0;
    if (followsGlobalFrequency) ratio *= double(s_globalFrequencyScale);
    engineSound->SetRatio(ClampRatio(ratio));
}

// Stops a playing sound when its category is switched off and plays it again when the category
// returns. The flag separates sounds silenced here from those that the game stopped, which must
// stay silent.
void CXR_Sound::ApplyMixerMute()
{
    if (Disabled()) return;
    if (CXR_AudioManager::IsCategoryEnabled(category)) {
        if (!IsPlaying() && mutedByMixer) {
            Play();
            mutedByMixer = false;
        }
    } else if (IsPlaying()) {
        Stop();
        // Must follow Stop, which clears this flag.
        mutedByMixer = true;
    }
}

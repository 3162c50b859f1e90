/*
 * Drives the rewind's sounds and takes over the mixer while it runs. Load creates the sounds,
 * Start saves and changes the mixer, Update or Idle follows the speed each step, and Stop or the
 * destructor gives the mixer back. m_bStarted tells whether m_saved holds a state to restore.
 * SetSpeedWindow sets the three speeds that the interpolated pitches and volumes depend on.
 */
#include "game/audio/RororSfxHelper.h"

#include <algorithm>
#include <cmath>

#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"

namespace {
// Categories kept on during a rewind, and those whose volume follows its speed.
constexpr int kRewindKeptCategories[] = {kSoundCategoryMenu, kSoundCategoryEngine};
// The engine category is in both lists: it stays on during the rewind and its volume follows the
// speed.
constexpr int kRewindFadedCategories[] = {kSoundCategorySfx, kSoundCategoryEngine};

float ClampToUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

RororSfxHelper::RororSfxHelper(CXR_SoundLib* library, const CXR_GameConfig::SXR_RewindAudio* config)
    : m_pLibrary(library), m_pConfig(config)
{
}

RororSfxHelper::~RororSfxHelper()
{
    // Without a running rewind m_saved may hold only its defaults, and restoring them would
    // overwrite the mixer's real settings.
    if (m_bStarted) RestoreMixer();
    for (CXR_Sound*& s : m_pSounds) {
        if (s) s->Release();
        s = nullptr;
    }
}

CXR_Mixer* RororSfxHelper::Mixer()
{
    CXR_AudioManager* manager = CXR_AudioManager::GetInstance();
    return manager ? manager->mixer : nullptr;
}

bool RororSfxHelper::Load()
{
    // A repeated call creates nothing and only reports whether all five sounds exist.
    if (m_bLoaded) return m_pSounds[kLoop] && m_pSounds[kIn] && m_pSounds[kOut] && m_pSounds[kMoveForward] &&
                          m_pSounds[kMoveBackward];
    m_bLoaded = true;
    bool all = m_pLibrary != nullptr;
    for (int i = 0; i < kSoundCount && m_pLibrary; ++i) {
        CXR_SoundTemplate* t = m_pLibrary->GetTemplateByName(kSoundNames[i]);
        CXR_Sound* s = t ? t->CreateSound() : nullptr;
        if (!s) {
            all = false;
            continue;
        }
        s->Stop();
        // Their pitch is set here; the global pitch is for the race's sounds.
        s->SetFollowGlobalFrequency(false);
        if (i == kLoop) s->SetLooping(true);
        m_pSounds[i] = s;
    }
    // The frequencies are kept because Update multiplies them by the pitch; scaling the current
    // frequency instead would compound the shift at every step. The index relies on kMoveBackward
    // following kMoveForward in the enum.
    for (int m = 0; m < 2; ++m)
        if (CXR_Sound* s = m_pSounds[kMoveForward + m]) m_fMoveBaseFreq[m] = s->GetFreq();
    return all;
}

void RororSfxHelper::Play(int i)
{
    CXR_Sound* s = GetSound(i);
    if (s && !s->IsPlaying()) s->Play();
}

void RororSfxHelper::Stop(int i)
{
    CXR_Sound* s = GetSound(i);
    if (s && s->IsPlaying()) s->Stop();
}

void RororSfxHelper::Start()
{
    // The mixer is saved once per rewind: a second start must not save the rewind's own state.
    if (!m_bStarted) {
        if (CXR_Mixer* mixer = Mixer()) {
            for (int c = 0; c < CXR_Mixer::kCategoryCount; ++c) {
                m_saved[c] = {mixer->categories[c].enabled, mixer->categories[c].masterVolumeAttenuator};
                mixer->categories[c].enabled = false;
            }
            for (int c : kRewindKeptCategories) {
                mixer->categories[c].enabled = true;
                mixer->categories[c].masterVolumeAttenuator = 1.0f;
            }
        }
        m_bStarted = true;
        // The fade begins at 0, so from the first Update the engine and effect volumes climb from
        // silence.
        m_fMixerFade = 0.0f;
    }
    Play(kIn);
    Play(kLoop);
}

void RororSfxHelper::Stop()
{
    Stop(kIn);
    Stop(kLoop);
    Play(kOut);
    Stop(kMoveForward);
    Stop(kMoveBackward);
    if (m_pConfig) CXR_Sound::SetGlobalFrequencyScale(m_pConfig->m_fEngineNormalPitch);
    if (m_bStarted) RestoreMixer();
}

void RororSfxHelper::RestoreMixer()
{
    if (CXR_Mixer* mixer = Mixer())
        for (int c = 0; c < CXR_Mixer::kCategoryCount; ++c) {
            mixer->categories[c].enabled = m_saved[c].enabled;
            mixer->categories[c].masterVolumeAttenuator = m_saved[c].volume;
        }
    m_bStarted = false;
}

void RororSfxHelper::SetSpeedWindow(float minimum, float normal, float maximum)
{
    m_fMinSpeed = minimum;
    m_fNormalSpeed = normal;
    m_fMaxSpeed = maximum;
}

float RororSfxHelper::Interpolate(float speed, float atMin, float atNormal, float atMax) const
{
    // std::clamp needs its lower bound not to exceed its upper one, so the maximum is raised to
    // the minimum if it lies below.
    const float s = std::clamp(speed, m_fMinSpeed, std::max(m_fMinSpeed, m_fMaxSpeed));
    if (s >= m_fNormalSpeed) {
        const float span = m_fMaxSpeed - m_fNormalSpeed;
        // With a window of 1, 2, 4 and values 0.2, 0.5, 1.0, speed 3 gives 0.5 + 0.5 * 1 / 2 =
        // 0.75 here, and speed 1.5 gives 0.35 below. An empty span returns the normal value
        // instead of dividing by zero.
        return span > 0.0f ? atNormal + (atMax - atNormal) * (s - m_fNormalSpeed) / span : atNormal;
    }
    const float span = m_fNormalSpeed - m_fMinSpeed;
    return span > 0.0f ? atMin + (atNormal - atMin) * (s - m_fMinSpeed) / span : atNormal;
}

void RororSfxHelper::Update(float speed, float dt)
{
    // With both move sounds absent, the global pitch, the loop and the mixer fade are left alone
    // too.
    if (!m_pConfig || (!m_pSounds[kMoveForward] && !m_pSounds[kMoveBackward])) return;
    const CXR_GameConfig::SXR_RewindAudio& c = *m_pConfig;
    const float s = std::clamp(speed, m_fMinSpeed, std::max(m_fMinSpeed, m_fMaxSpeed));

    CXR_Sound::SetGlobalFrequencyScale(Interpolate(s, c.m_fEngineMinPitch, c.m_fEngineNormalPitch, c.m_fEngineMaxPitch));

    // The moves rise in pitch above the normal speed and fall below it, by the shift at the
    // ends of the window.
    float relative = 0.0f;
    if (s > m_fNormalSpeed && m_fMaxSpeed > m_fNormalSpeed)
        relative = (s - m_fNormalSpeed) / (m_fMaxSpeed - m_fNormalSpeed);
    else if (s < m_fNormalSpeed && m_fNormalSpeed > m_fMinSpeed)
        relative = -(m_fNormalSpeed - s) / (m_fNormalSpeed - m_fMinSpeed);
    // In a window of 1, 2, 4, speed 3 makes relative 0.5, so a shift of 0.2 gives a pitch of 1.1;
    // speed 1 makes it -1 and the pitch 0.8.
    const float pitch = 1.0f + relative * c.m_fMovePitchShift;
    const float moveGain = Interpolate(s, c.m_fMoveAttenuatorMinSpeed, c.m_fMoveAttenuatorNormalSpeed,
                                       c.m_fMoveAttenuatorMaxSpeed);
    // A negative dt counts as 0, since converting a negative float to an unsigned integer is
    // undefined; 0.25 s becomes 250 ms.
    const uint32_t fadeMs = uint32_t(std::max(0.0f, dt) * 1000.0f);
    for (int m = 0; m < 2; ++m) {
        CXR_Sound* move = m_pSounds[kMoveForward + m];
        if (!move) continue;
        move->SetFreq(m_fMoveBaseFreq[m] * pitch);
        move->FadeTo(fadeMs, moveGain);
    }

    if (CXR_Sound* loop = m_pSounds[kLoop]) {
        const float target = Interpolate(s, c.m_fLoopAttenuatorMinSpeed, c.m_fLoopAttenutaorNormalSpeed,
                                         c.m_fLoopAttenutaorMaxSpeed);
        const float step = kLoopRate * std::max(0.0f, dt);
        const float gain = loop->GetGain();
        // The gain moves towards its target by at most one step: with dt 0.05 the step is 0.2, so
        // a gain of 0.3 heading for 1.0 becomes 0.5.
        loop->SetGain(ClampToUnit(gain + std::clamp(target - gain, -step, step)), true);
    }

    const float range = m_fMaxSpeed - m_fMinSpeed;
    // This runs straight from minimum to maximum and ignores the normal speed: in a window of 1 to
    // 4, speed 2.5 gives 0.5. A window without width counts as full volume.
    const float normalised = range > 0.0f ? (s - m_fMinSpeed) / range : 1.0f;
    const float fadeStep = c.m_fDecreaseEngineSoundFactor * std::max(0.0f, dt);
    m_fMixerFade = ClampToUnit(m_fMixerFade + std::clamp(normalised - m_fMixerFade, -fadeStep, fadeStep));
    if (CXR_Mixer* mixer = Mixer())
        for (int cat : kRewindFadedCategories) mixer->categories[cat].masterVolumeAttenuator = m_fMixerFade;
}

void RororSfxHelper::Idle(float dt)
{
    Stop(kMoveForward);
    Stop(kMoveBackward);
    Update(m_fMinSpeed, dt);
}

// Can be called at every step, since Play leaves a sound that is already playing alone.
void RororSfxHelper::PlayDirection(bool forward)
{
    Stop(forward ? kMoveBackward : kMoveForward);
    Play(forward ? kMoveForward : kMoveBackward);
}

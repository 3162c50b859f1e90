// A sound of the surroundings: set-up, distance gain and plays per range visit.
#include "game/audio/EnvironmentSound.h"

#include <cmath>

#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/SoundScripts.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"

// Keeps the settings and play state of one sound and passes them to the sample attached to it.
// Setup attaches the sample first and then runs the setters, which store a value and hand it on
// through virtual Apply methods that a subclass can replace. PlayNextLoop asks play() for the
// sample and starts it as long as loops and playCount allow. UpdateDistance then sets the loudness
// from the listener's distance. The fields inRange, playCount and finished carry the state of a
// visit from one call to the next.
CXR_EnvironmentSound::CXR_EnvironmentSound(CXR_EnvironmentSoundComponent* component)
    : owner(component), timerStart(PerformanceClock::NowMicroseconds())
{
}

CXR_EnvironmentSound::~CXR_EnvironmentSound() = default;

int CXR_EnvironmentSound::GetSoundIndex(int /*which*/) const { return templateIndex; }

CXR_Sound* CXR_EnvironmentSound::GetSound(int /*which*/) const { return sound; }

void CXR_EnvironmentSound::SetSoundIndex(int /*value*/, int /*which*/) {}

void CXR_EnvironmentSound::AttachSound(CXR_Sound* attached, int index, int /*which*/)
{
    sound = attached;
    if (sound) sound->SetLevel(0.8f);
    templateIndex = index;
    hasSound = sound != nullptr;
}

void CXR_EnvironmentSound::ClearSoundIndex() { templateIndex = -1; }

void CXR_EnvironmentSound::Setup(int index, CXR_SoundLib* library, float setGain, float setFrequency, float setMaxDist,
                                 float setMinDist, int setDistanceType, const float* setPosition, int setDelay,
                                 int setLoops)
{
    CXR_Sound* made = SoundScripts::NewSound(library, index);
    if (!made) return;
    // Comes before the setters, because ApplyGain, ApplyFreq and ApplyLooping act on the attached
    // sample and do nothing without one.
    AttachSound(made, index, 0);
    SetGain(setGain);
    SetMaxDist(setMaxDist);
    SetMinDist(setMinDist);
    SetFreq(setFrequency);
    SetGain(setGain);
    SetPosition(setPosition);
    SetDistanceType(setDistanceType);
    // The sample loops by itself only when it is endless and has no delay. Otherwise each play has
    // to end, so that the component sees it silent and can count it or wait before the next.
    SetLooping(setDelay == 0 && setLoops == kEndlessLoops);
    // The delay runs from here for the first play too: with a delay of 5 nothing starts in the
    // first five seconds.
    RestartTimer();
    delay = setDelay;
    SetLoops(setLoops);
}

CXR_Sound* CXR_EnvironmentSound::play() { return sound; }

void CXR_EnvironmentSound::stop()
{
    if (sound) sound->Stop();
}

void CXR_EnvironmentSound::pause()
{
    if (sound && sound->IsPlaying()) sound->Pause();
}

bool CXR_EnvironmentSound::IsPlaying() const { return sound && sound->IsPlaying(); }

void CXR_EnvironmentSound::SetVolume(float value)
{
    if (sound) sound->SetGain(value, false);
}

void CXR_EnvironmentSound::ApplyGain()
{
    // Only a 3D sound takes its gain here. A plain one gets it from DistanceGain through
    // UpdateDistance, and setting it here as well would drop the falloff until the next update.
    if (dynamic_cast<CXR_Sound3D*>(sound)) sound->SetGain(gain / float(CXR_EnvironmentSoundComponent::LiveCount()), false);
}

void CXR_EnvironmentSound::ApplyFreq()
{
    if (dynamic_cast<CXR_Sound3D*>(sound)) PlayAtFactor(sound, frequency);
}

void CXR_EnvironmentSound::PlayAtFactor(CXR_Sound* sound, float factor)
{
    // Sets the rate only and starts nothing: a factor of 1.5 on a base of 22050 gives 33075.
    if (sound) sound->SetFreq(factor * float(sound->GetBaseFrequency()));
}

void CXR_EnvironmentSound::ApplyLooping()
{
    if (sound) sound->SetLooping(looping);
}

float CXR_EnvironmentSound::DistanceGain(float d) const
{
    const float n = float(CXR_EnvironmentSoundComponent::LiveCount());
    if (d > maxDist) return 0.0f;
    // Full gain up to the near distance (inclusive, so equal near and far distances give
    // full gain inside and none beyond rather than a division by zero).
    if (d <= minDist || maxDist <= minDist) return gain / n;
    // Falls in a straight line between the two distances: gain 0.8, near 10, far 50 and d 20 give
    // 0.8 * (1 - 10/40) = 0.6, or 0.3 with two live components.
    return gain * (1.0f - (d - minDist) / (maxDist - minDist)) / n;
}

void CXR_EnvironmentSound::UpdateDistance(const float* listenerVelocity, float distance, const float* listenerPosition,
                                          int ms)
{
    if (!sound) return;
    if (auto* placed = dynamic_cast<CXR_Sound3D*>(sound)) {
        // A 3D sound gets no distance gain here, only the velocity.
        placed->SetVel(ZUN::GVector3{listenerVelocity[0], listenerVelocity[1], listenerVelocity[2]});
    } else if (distanceType == 1) {
        SetVolume(DistanceGain(distance));
    } else {
        float d2 = 0.0f;
        for (int i = 0; i < 3; ++i) d2 += (listenerPosition[i] - position[i]) * (listenerPosition[i] - position[i]);
        SetVolume(DistanceGain(std::sqrt(d2)));
    }
    sound->Update(uint32_t(ms), false);
}

void CXR_EnvironmentSound::SetMaxDist(float value)
{
    maxDist = value;
    ApplyMaxDist();
}

void CXR_EnvironmentSound::SetMinDist(float value)
{
    // Zero or a negative value keeps the near distance set before.
    if (value > 0.0f) minDist = value;
    ApplyMinDist();
}

void CXR_EnvironmentSound::SetGain(float value)
{
    gain = value;
    ApplyGain();
}

void CXR_EnvironmentSound::SetFreq(float value)
{
    frequency = value;
    ApplyFreq();
}

void CXR_EnvironmentSound::SetLooping(bool value)
{
    looping = value;
    ApplyLooping();
}

void CXR_EnvironmentSound::SetPosition(const float* value)
{
    for (int i = 0; i < 3; ++i) position[i] = value[i];
    ApplyPosition();
}

void CXR_EnvironmentSound::SetLoops(int value)
{
    loops = value;
    // A counted sound begins with its plays used up: 3 loops give a count of 3. It becomes
    // playable once the count is cleared, by Reset or by the listener being out of range.
    playCount = value < 0 ? -value : value;
}

void CXR_EnvironmentSound::SetEnabled(bool value)
{
    enabled = value;
    OnEnable();
}

void CXR_EnvironmentSound::SetInRange(bool value)
{
    if (value) {
        inRange = true;
        return;
    }
    if (inRange && playCount > 0) finished = true;
    inRange = false;
}

void CXR_EnvironmentSound::PlayNextLoop()
{
    CXR_Sound* next = play();
    if (!next) {
        stop();
        return;
    }
    if (loops > 0) {
        if (playCount >= loops && loops != kEndlessLoops) {
            stop();
            return;
        }
    } else {
        if (playCount >= -loops) {
            finished = true;
            stop();
            return;
        }
        if (finished || playCount <= 0) {
            stop();
            return;
        }
    }
    // The count stops at 10, so an endless sound that is restarted after each delay doesn't run it
    // up without limit.
    if (playCount < kMaxPlayCount) ++playCount;
    next->Play();
}

void CXR_EnvironmentSound::StopAndResetCount()
{
    playCount = 0;
    stop();
}

void CXR_EnvironmentSound::Reset()
{
    playCount = 0;
    inRange = false;
    finished = false;
    hasSound = true;
    ResetState();
}

int64_t CXR_EnvironmentSound::ElapsedSeconds() const
{
    // Whole seconds, rounded down: 4.9 seconds count as 4, so a delay of 5 never ends early.
    return int64_t((PerformanceClock::NowMicroseconds() - timerStart) / 1000000u);
}

void CXR_EnvironmentSound::RestartTimer() { timerStart = PerformanceClock::NowMicroseconds(); }

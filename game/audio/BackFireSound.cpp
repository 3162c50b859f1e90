// The backfire's state machine: accumulate while on the power, crackle after the lift-off.
#include "game/audio/BackFireSound.h"

#include <algorithm>

#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundTemplate.h"

namespace {

// Runs the exhaust crackle as a three-state machine driven once a frame by Update. Time under
// power is summed in accumulated, Begin turns that sum into a length and a gain at the lift-off,
// and the playing state then counts the length down on the looping sound. The setters clamp their
// input, so Begin and Update work with gains in range and times that are not negative.
float Gain01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float NotNegative(float v) { return v < 0.0f ? 0.0f : v; }

} // namespace

void CXR_BackFireSound::SetMinGain(float v) { minGain = Gain01(v); }
void CXR_BackFireSound::SetMaxGain(float v) { maxGain = Gain01(v); }
void CXR_BackFireSound::SetMinDuration(float v) { minDuration = NotNegative(v); }
void CXR_BackFireSound::SetMaxDuration(float v) { maxDuration = NotNegative(v); }
void CXR_BackFireSound::SetAccumulatorTreshold(float v) { accumulatorThreshold = NotNegative(v); }
void CXR_BackFireSound::SetDeactivationTreshold(float v) { deactivationThreshold = NotNegative(v); }
void CXR_BackFireSound::SetTimeTreshold(float v) { timeThreshold = NotNegative(v); }
void CXR_BackFireSound::SetMaxTimeValueAccumulator(float v) { maxTimeValue = NotNegative(v); }
void CXR_BackFireSound::SetFadeTime(float v) { fadeTime = NotNegative(v); }

bool CXR_BackFireSound::SetSound(CXR_Sound* value)
{
    // The cast also fails on null, so null is refused like a 2D sound and the sound held before
    // stays in place.
    if (!dynamic_cast<CXR_Sound3D*>(value)) return true;
    sound = value;
    return false;
}

void CXR_BackFireSound::Begin()
{
    // A maximum time at or below the threshold leaves no span to scale over: the longest
    // and loudest crackle then (instead of a division by zero).
    float u = 1.0f;
    if (maxTimeValue > timeThreshold) {
        const float a = std::min(accumulated, maxTimeValue);
        // With the default settings and 4 s accumulated, u is (4 - 1) / (7 - 1) = 0.5, which gives
        // 15.25 s at gain 0.65. The cap above keeps u from passing 1.
        u = (a - timeThreshold) / (maxTimeValue - timeThreshold);
    }
    remaining = minDuration + u * (maxDuration - minDuration);
    gain = minGain + u * (maxGain - minGain);
}

void CXR_BackFireSound::Update(float x, float s, const ZUN::GVector3& position, const ZUN::GVector3& velocity)
{
    // State and accumulated time are frozen while disabled; only the sound is muted, and it goes
    // on from there when enabled again.
    if (!enabled) {
        if (sound) {
            sound->SetGain(0.0f, false);
            sound->Update(0, false);
        }
        return;
    }
    switch (state) {
    case kIdle:
        if (x > accumulatorThreshold) {
            accumulated += s;
            state = kAccumulating;
        }
        break;
    case kAccumulating:
        // Between the release and the accumulator threshold the time keeps counting, so a brief
        // dip in torque does not end the spell.
        if (x < releaseThreshold) {
            if (accumulated > timeThreshold) {
                state = kPlaying;
                Begin();
            } else {
                state = kIdle;
            }
            // Cleared only after Begin, which reads it.
            accumulated = 0.0f;
        } else {
            accumulated += s;
        }
        break;
    case kPlaying:
        if (!sound) break;
        sound->SetGain(viewAttenuator * gain, false);
        if (!sound->IsPlaying()) {
            sound->SetLooping(true);
            sound->SetLevel(0.3f);
            sound->Play();
        }
        remaining -= s;
        // The crackle ends fadeTime before its length runs out: with 1 s it is muted once less
        // than 1 s remains.
        if (fadeTime > remaining) {
            sound->SetGain(0.0f, false);
            remaining = 0.0f;
            state = kIdle;
        }
        // Back on the power: the crackle stops at once.
        if (x > deactivationThreshold) {
            remaining = 0.0f;
            sound->SetGain(0.0f, false);
            state = kIdle;
        }
        break;
    default: break;
    }
    if (!sound) return;
    if (sound->IsPlaying()) {
        // The static cast holds because SetSound lets only 3D sounds in.
        auto* placed = static_cast<CXR_Sound3D*>(sound);
        placed->SetPos(position);
        placed->SetVel(velocity);
    }
    sound->Update(s > 0.0f ? uint32_t(s * 1000.0f) : 0u, false);
}

void CXR_BackFireSound::Reset()
{
    accumulated = 0.0f;
    remaining = 0.0f;
    gain = 0.0f;
    fadeTime = 0.0f;
}

// The caller receives a new object. State, enabled and the view attenuator are not copied, so it
// starts idle with their defaults.
CXR_BackFireSound* CXR_BackFireSound::Clone() const
{
    auto* copy = new CXR_BackFireSound();
    if (sound && sound->GetOwner()) copy->SetSound(sound->GetOwner()->CreateSound());
    copy->minGain = minGain;
    copy->maxGain = maxGain;
    copy->minDuration = minDuration;
    copy->maxDuration = maxDuration;
    copy->accumulatorThreshold = accumulatorThreshold;
    copy->releaseThreshold = releaseThreshold;
    copy->deactivationThreshold = deactivationThreshold;
    copy->timeThreshold = timeThreshold;
    copy->maxTimeValue = maxTimeValue;
    copy->accumulated = accumulated;
    copy->remaining = remaining;
    copy->gain = gain;
    copy->fadeTime = fadeTime;
    copy->sampleIndex = sampleIndex;
    return copy;
}

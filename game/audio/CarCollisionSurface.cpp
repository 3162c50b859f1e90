// A collision surface's impacts and scratch.
#include "game/audio/CarCollisionSurface.h"

#include <cmath>

#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"

namespace {

void PlaceSurfaceSound(CXR_Sound* sound, const float* at, const float* velocity)
{
    // The cast gives null for a null sound and for one that is not 3D, so callers pass whatever
    // they hold and only a 3D sound is placed.
    if (auto* placed = dynamic_cast<CXR_Sound3D*>(sound)) {
        placed->SetPos(ZUN::GVector3{at[0], at[1], at[2]});
        placed->SetVel(ZUN::GVector3{velocity[0], velocity[1], velocity[2]});
    }
}

// Maps a value of [minIn, maxIn] onto [minOut, maxOut]; above the input range the top of the
// output. False below the input range (nothing plays).
bool MapRange(float value, float minIn, float maxIn, float minOut, float maxOut, float& out)
{
    // The lower bound itself still plays, at minOut. With an input range of 0 to 10 and an output
    // range of 0.2 to 1.0, a value of 5 gives 0.6 and 12 gives 1.0.
    if (value < minIn) return false;
    if (value > maxIn)
        out = maxOut;
    else if (maxIn > minIn)
        out = minOut + (maxOut - minOut) * (value - minIn) / (maxIn - minIn);
    else
        out = maxOut; // an empty input range: the value sits at its top
    return true;
}

bool Plays(const CXR_Sound* sound) { return sound && sound->IsPlaying(); }

} // namespace

void DUN_CarCollisionSurface::SetSound(CXR_Sound* sound, bool scratch, int impactKind)
{
    if (scratch) {
        scratchSound = sound;
        if (sound) sound->SetLooping(true);
        return;
    }
    // A kind other than 1 or 2 lands in the soft slot.
    CXR_Sound** slot = impactKind == 1 ? &impactMediumSound : impactKind == 2 ? &impactHardSound : &impactSound;
    *slot = sound;
    if (sound) sound->SetLooping(false);
}

void DUN_CarCollisionSurface::SetStatus(int value)
{
    status = value;
    // Going back to idle leaves active alone: a sound may still be ringing, and Process clears the
    // flag once none plays.
    if (value != kIdle) active = true;
}

void DUN_CarCollisionSurface::Stop()
{
    for (CXR_Sound* sound : {impactSound, impactMediumSound, impactHardSound, scratchSound})
        if (sound) sound->Stop();
}

bool DUN_CarCollisionSurface::ProcessImpact()
{
    const CollisionSurfaceRecord& r = record;
    float gain = 0.0f, freq = 0.0f;
    if (!MapRange(gainValue, r.minGainImpactInput, r.maxGainImpactInput, r.minGainImpact, r.maxGainImpact, gain))
        return false;
    if (!MapRange(freqValue, r.minFreqImpactInput, r.maxFreqImpactInput, r.minFreqImpact, r.maxFreqImpact, freq))
        return false;
    freq = std::trunc(freq);
    const float span = r.maxGainImpactInput - r.minGainImpactInput;
    // With soilLow 0.1, soilHigh 0.8 and inputs from 0 to 10, a value of 1 stays soft, 5 is medium
    // and 9 is hard. A missing medium or hard sound falls back to the soft one.
    const float share = span != 0.0f ? (gainValue - r.minGainImpactInput) / span : 1.0f;
    CXR_Sound* chosen = impactSound;
    if (impactMediumSound && share > r.soilLow && share <= r.soilHigh)
        chosen = impactMediumSound;
    else if (impactHardSound && share > r.soilHigh)
        chosen = impactHardSound;
    // Without a sound the hit still counts as handled, so Process goes on to set active from what
    // really plays.
    if (!chosen) return true;
    PlaceSurfaceSound(chosen, position, velocity);
    chosen->SetGain(viewAttenuator * gain * limiterAttenuator, false);
    chosen->SetFreq(freq);
    // An impact still sounding takes the new place, gain and pitch but is not restarted.
    if (chosen->IsPlaying()) return true;
    chosen->Update(0, false);
    chosen->SetLooping(false);
    chosen->Play();
    chosen->Update(0, false);
    return true;
}

bool DUN_CarCollisionSurface::ProcessScratch(int ms)
{
    const CollisionSurfaceRecord& r = record;
    float gain = 0.0f, freq = 0.0f;
    if (!MapRange(gainValue, r.minGainScratchInput, r.maxGainScratchInput, r.minGainScratch, r.maxGainScratch,
                  gain))
        return false;
    if (!MapRange(freqValue, r.minFreqScratchInput, r.maxFreqScratchInput, r.minFreqScratch, r.maxFreqScratch,
                  freq))
        return false;
    if (!scratchSound) return true;
    PlaceSurfaceSound(scratchSound, position, velocity);
    // A scratch is not limited: it is quiet already and must not drop out under a crash.
    scratchSound->SetGain(viewAttenuator * gain, false);
    scratchSound->SetFreq(std::trunc(freq));
    if (!scratchSound->IsPlaying()) scratchSound->Play();
    scratchSound->Update(uint32_t(ms), false);
    // The timeout counts from the latest scratch, so each one heard starts it afresh.
    scratchTimer = 0;
    return true;
}

void DUN_CarCollisionSurface::ProcessIdle(int ms)
{
    scratchTimer += ms;
    // At 16 ms a frame and a timeout of 300, the 19th idle frame (304 ms) stops the scratch; the
    // 18th (288 ms) does not.
    if (scratchSound && scratchTimer > scratchTimeout) {
        if (scratchSound->IsPlaying()) scratchSound->Stop();
        scratchTimer = 0;
        return;
    }
    if (Plays(scratchSound)) scratchSound->Update(uint32_t(ms), false);
    for (CXR_Sound* sound : {impactSound, impactMediumSound, impactHardSound})
        if (Plays(sound)) sound->Update(uint32_t(ms), false);
}

void DUN_CarCollisionSurface::Process(int ms)
{
    // The status is read here and never reset, so whoever set it has to return it to kIdle or the
    // same hit is processed again on the next call.
    if (status == kImpact || status == kScratch) {
        active = true;
        const bool heard = status == kImpact ? ProcessImpact() : ProcessScratch(ms);
        if (!heard) {
            active = false;
            return;
        }
    } else {
        ProcessIdle(ms);
    }
    active = Plays(impactSound) || Plays(impactMediumSound) || Plays(impactHardSound) || Plays(scratchSound);
}

// The crowd's levels, spot sound and random default.
#include "game/audio/EnvironmentCrowdSound.h"

#include <cmath>

#include "game/audio/AudioConfig.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundInput.h"
#include "game/audio/SoundScripts.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/Random.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"

namespace {

// Null when the component, its car or the car's input is missing, so callers need a single test.
const SoundInput* OwnerInput(const CXR_EnvironmentSoundComponent* component)
{
    const CXR_SoundComponent* car = component ? component->GetOwner() : nullptr;
    return car ? car->GetInput() : nullptr;
}

} // namespace

CXR_EnvironmentCrowdSound::CXR_EnvironmentCrowdSound(CXR_EnvironmentSoundComponent* component,
                                                     const soundLib::CrowdProperties* crowd)
    : CXR_EnvironmentSound(component), seed(uint32_t(PerformanceClock::NowMicroseconds() * 173u))
{
    // Kept before the first draw, because drawing changes the seed; ResetState goes back to it to
    // repeat the same sequence.
    initialSeed = seed;
    if (crowd) {
        offThreshold = crowd->iOffTreshold;
        lowThreshold = crowd->iLowTreshold;
        defaultLevelSetting = crowd->iDefaultLevel;
    }
    randomValue = Draw();
    defaultLevel = Draw() < 0.5f ? 1 : 0;
}

float CXR_EnvironmentCrowdSound::Draw() { return RandomUnitFloat(&seed); }

int CXR_EnvironmentCrowdSound::GetSoundIndex(int which) const { return which >= 0 && which < 3 ? values[which] : -1; }

CXR_Sound* CXR_EnvironmentCrowdSound::GetSound(int which) const
{
    return which >= 0 && which < 3 ? sounds[which] : nullptr;
}

void CXR_EnvironmentCrowdSound::SetSoundIndex(int value, int which)
{
    if (which >= 0 && which < 3) values[which] = value;
}

// An index outside the three slots changes nothing, while a null sound is stored and clears
// hasSound.
void CXR_EnvironmentCrowdSound::AttachSound(CXR_Sound* attached, int index, int which)
{
    if (which < 0 || which >= 3) return;
    sounds[which] = attached;
    if (attached) attached->SetLevel(0.8f);
    values[which] = index;
    hasSound = attached != nullptr;
}

// Restores the crossed pairing of the two loops that Setup makes; the spot slot keeps its index.
void CXR_EnvironmentCrowdSound::ClearSoundIndex()
{
    values[0] = 1;
    values[1] = 0;
}

void CXR_EnvironmentCrowdSound::Setup(int index, CXR_SoundLib* library, float setGain, float setFrequency,
                                      float setMaxDist, float setMinDist, int setDistanceType,
                                      const float* setPosition, int /*delay*/, int setLoops)
{
    if (library && index >= 0) {
        // The slot number is the crowd level, and the library holds the loops the other way round:
        // level 0 plays sample 1 and level 1 plays sample 0. Slot 2 is the spot sound.
        AttachSound(SoundScripts::NewSound(library, 1), 1, 0);
        AttachSound(SoundScripts::NewSound(library, 0), 0, 1);
        AttachSound(SoundScripts::NewSound(library, 2), 2, 2);
    }
    SetGain(setGain);
    SetMaxDist(setMaxDist);
    SetMinDist(setMinDist);
    frequency = setFrequency;
    // Only the two loops take the frequency and looping here. The spot sound plays once, and
    // PlaySpot gives it a pitch of its own.
    for (int i = 0; i < 2; ++i)
        if (sounds[i]) {
            PlayAtFactor(sounds[i], setFrequency);
            sounds[i]->SetGain(setGain, false);
        }
    for (int i = 0; i < 3; ++i) position[i] = setPosition[i];
    SetDistanceType(setDistanceType);
    looping = setLoops == kEndlessLoops; // the crowd's delay is not taken
    for (int i = 0; i < 2; ++i)
        if (sounds[i]) sounds[i]->SetLooping(looping);
    SetLoops(setLoops);
}

// Starts nothing itself but returns the sound belonging to the current level, or null when silent
// or not yet set. The default level is replaced by the drawn one for good.
CXR_Sound* CXR_EnvironmentCrowdSound::play()
{
    if (level == kSilent) return nullptr;
    if (level == kDefaultLevel) level = defaultLevel;
    return level >= 0 && level <= 2 ? sounds[level] : nullptr;
}

// The spot sound is left to run out. With the level back at -1, the next SetLevel counts as a
// first start, and a spot may be heard again.
void CXR_EnvironmentCrowdSound::stop()
{
    for (int i = 0; i < 2; ++i)
        if (sounds[i]) sounds[i]->Stop();
    spotPlayed = false;
    level = -1;
}

void CXR_EnvironmentCrowdSound::pause()
{
    for (CXR_Sound* s : sounds)
        if (s && s->IsPlaying()) s->Pause();
}

// The spot sound does not count, so a crowd with only its spot still sounding reports false.
bool CXR_EnvironmentCrowdSound::IsPlaying() const
{
    return (sounds[0] && sounds[0]->IsPlaying()) || (sounds[1] && sounds[1]->IsPlaying());
}

void CXR_EnvironmentCrowdSound::SetVolume(float value)
{
    for (int i = 0; i < 2; ++i)
        if (sounds[i]) sounds[i]->SetGain(value, false);
}

// Unlike stop, this silences the spot sound too and draws the default level again from the first
// seed.
void CXR_EnvironmentCrowdSound::ResetState()
{
    seed = initialSeed;
    for (CXR_Sound* s : sounds)
        if (s) s->Stop();
    randomValue = Draw();
    level = -1;
    spotPlayed = false;
    defaultLevel = randomValue < 0.5f ? 1 : 0;
}

void CXR_EnvironmentCrowdSound::ApplyPosition()
{
    for (CXR_Sound* s : sounds)
        if (auto* placed = dynamic_cast<CXR_Sound3D*>(s)) placed->SetPos(ZUN::GVector3{position[0], position[1], position[2]});
}

void CXR_EnvironmentCrowdSound::ApplyMaxDist()
{
    for (CXR_Sound* s : sounds)
        if (auto* placed = dynamic_cast<CXR_Sound3D*>(s)) placed->SetMaxDist(maxDist);
}

void CXR_EnvironmentCrowdSound::ApplyMinDist()
{
    for (CXR_Sound* s : sounds)
        if (auto* placed = dynamic_cast<CXR_Sound3D*>(s)) placed->SetMinDist(minDist);
}

// The gain is shared among the live components: 0.9 with three of them gives 0.3 each. Sounds that
// are not three-dimensional are passed over, as UpdateDistance sets the volume of the flat loops.
void CXR_EnvironmentCrowdSound::ApplyGain()
{
    for (CXR_Sound* s : sounds)
        if (dynamic_cast<CXR_Sound3D*>(s)) s->SetGain(gain / float(CXR_EnvironmentSoundComponent::LiveCount()), false);
}

void CXR_EnvironmentCrowdSound::ApplyFreq()
{
    for (int i = 0; i < 2; ++i)
        if (sounds[i]) PlayAtFactor(sounds[i], frequency);
}

void CXR_EnvironmentCrowdSound::ApplyLooping()
{
    for (int i = 0; i < 2; ++i)
        if (sounds[i]) sounds[i]->SetLooping(looping);
}

// In mode 1 the counter is held against both thresholds. With off at 5 and low at 2, a counter of
// 6 is silent, 5 gives level 0, 4 or 3 gives level 1, and 2 or less gives level 0.
int CXR_EnvironmentCrowdSound::ComputeLevel() const
{
    const SoundInput* input = OwnerInput(owner);
    if (!input) return defaultLevelSetting;
    const VehicleSound::RaceState& race = *input->GetRaceState();
    const bool fifthFlag = input->GetVehicleFlags()->flags[4];
    switch (race.crowdMode) {
    case 1:
        if (fifthFlag) return defaultLevelSetting;
        if (race.raceValue <= 30.0f) return 0;
        if (race.raceCounter > offThreshold) return kSilent;
        if (race.raceCounter == offThreshold) return 0;
        if (race.raceCounter > lowThreshold) return 1;
        return 0;
    case 2:
        if (race.raceValue <= 7.0f) return 0;
        if (fifthFlag) return defaultLevelSetting;
        return kDefaultLevel;
    case 3: return 1;
    default: return defaultLevelSetting;
    }
}

// Reports changes, not states: a counter going from 3 to 2, or the event flag just turning on.
// Each call stores what it saw, so a second call on the same race state returns false. While spots
// are disabled or the fifth flag is set, nothing is stored.
bool CXR_EnvironmentCrowdSound::ComputeSpotEvents()
{
    const SoundInput* input = OwnerInput(owner);
    if (!input) return false;
    const VehicleSound::RaceState& race = *input->GetRaceState();
    if (!race.spotEnabled || input->GetVehicleFlags()->flags[4]) return false;
    bool spot = race.raceCounter < lastRaceValue;
    lastRaceValue = race.raceCounter;
    if (race.raceEvent && !lastEventFlag) spot = true;
    lastEventFlag = race.raceEvent;
    return spot;
}

bool CXR_EnvironmentCrowdSound::IsForced() const
{
    const SoundInput* input = OwnerInput(owner);
    return input && input->GetRaceState()->forced && input->GetVehicleFlags()->flags[4];
}

void CXR_EnvironmentCrowdSound::SetLevel(int newLevel, bool spot, bool force)
{
    if (newLevel == kDefaultLevel) newLevel = defaultLevel;
    // A lower level, a first start or a forced one switches loops at once. A rise from 0 to 1 is
    // only recorded, without a call to PlayNextLoop.
    if (level > newLevel || level == -1 || force) {
        // Has to come before the level changes, since PlaySpot takes its pitch from the loop of
        // the level still in force.
        if (level == 1 && newLevel == 0) PlaySpot();
        if (level != newLevel) {
            level = newLevel;
            PlayNextLoop();
        }
    } else {
        level = newLevel;
    }
    if (spot) PlaySpot();
}

// Plays once until stop or ResetState clears the flag, so a second request in the same SetLevel
// has no effect.
void CXR_EnvironmentCrowdSound::PlaySpot()
{
    if (!sounds[2] || spotPlayed) return;
    spotPlayed = true;
    sounds[2]->Play();
    const float r = Draw();
    CXR_Sound* current = level >= 0 && level < 3 ? sounds[level] : nullptr;
    const float f = current ? current->GetFreq() : float(sounds[2]->GetBaseFrequency());
    // Varies the pitch by up to a tenth either way: a draw of 0 gives 0.9 times the loop's
    // frequency, 0.5 leaves it and 1 gives 1.1.
    sounds[2]->SetFreq(f * (0.9f + 0.2f * r));
}

// The three arguments may be evaluated in any order, which is harmless because only
// ComputeSpotEvents changes members, and the other two do not read those.
void CXR_EnvironmentCrowdSound::RefreshLevel() { SetLevel(ComputeLevel(), ComputeSpotEvents(), IsForced()); }

// The level is settled first, so the sounds are updated in their new state. Flat sounds get their
// volume from distance: type 1 uses the one passed in, other types the straight line to the
// listener, where offsets of 3, 4 and 0 give 5.
void CXR_EnvironmentCrowdSound::UpdateDistance(const float* listenerVelocity, float distance,
                                               const float* listenerPosition, int ms)
{
    RefreshLevel();
    for (CXR_Sound* s : sounds) {
        if (!s) continue;
        if (auto* placed = dynamic_cast<CXR_Sound3D*>(s)) {
            placed->SetVel(ZUN::GVector3{listenerVelocity[0], listenerVelocity[1], listenerVelocity[2]});
        } else if (distanceType == 1) {
            SetVolume(DistanceGain(distance));
        } else {
            float d2 = 0.0f;
            for (int i = 0; i < 3; ++i)
                d2 += (listenerPosition[i] - position[i]) * (listenerPosition[i] - position[i]);
            SetVolume(DistanceGain(std::sqrt(d2)));
        }
        s->Update(uint32_t(ms), false);
    }
}

// The result is dropped on purpose of the stored state alone: a change noted here no longer sets
// off a spot at the next refresh.
void CXR_EnvironmentCrowdSound::TrackRaceEvents() { ComputeSpotEvents(); }

// One wheel's wave forms, splash and bumps.
#include "game/audio/CarSingleWheelSound.h"

#include <string>

#include "game/audio/SoundScripts.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/WaveForm.h"

namespace {

// Holds and plays the sounds of a single wheel. At load time the setters fill its tables: looping
// sounds in numbered slots, wave forms per terrain row, a splash, and bump sets keyed by terrain
// id. While driving, the wheel's input record is stored in status first; ProcessSplash and
// ProcessBumps then read the position and the bump value from it and start one-shot sounds. The
// wheel deletes its wave forms but only stops its sounds.
CXR_Sound3D* WheelAs3D(CXR_Sound* sound) { return dynamic_cast<CXR_Sound3D*>(sound); }

// A null sound and one that is not 3D both fail the cast, so callers need not test either.
void PlaceWheelSound(CXR_Sound* sound, const float* at, const float* velocity)
{
    if (CXR_Sound3D* placed = WheelAs3D(sound)) {
        placed->SetPos(ZUN::GVector3{at[0], at[1], at[2]});
        placed->SetVel(ZUN::GVector3{velocity[0], velocity[1], velocity[2]});
    }
}

} // namespace

DUN_CarSingleWheelSound::DUN_CarSingleWheelSound(const char* wheelName, DUN_CarWheelsSoundManager* wheels)
    : owner(wheels), name(wheelName ? wheelName : "")
{
}

DUN_CarSingleWheelSound::~DUN_CarSingleWheelSound()
{
    // The sounds belong to their library's templates and end with them; only stop them here.
    for (CXR_Sound* sound : sounds)
        if (sound) sound->Stop();
    if (currentBump) currentBump->Stop();
    // The forced bump can be the same object as currentBump; the test avoids stopping it twice.
    if (forcedMiddleBump && forcedMiddleBump != currentBump) forcedMiddleBump->Stop();
    if (splashSound) splashSound->Stop();
    for (auto& row : waveForms)
        for (CXR_WaveForm*& waveForm : row) {
            // Wave forms are created in AddWaveFormColumn and owned here, unlike the sounds bound
            // to them.
            delete waveForm;
            waveForm = nullptr;
        }
}

int DUN_CarSingleWheelSound::AddWaveFormColumn()
{
    int column = -1;
    for (int c = 0; c < kColumns; ++c)
        if (!waveForms[0][c]) {
            column = c;
            break;
        }
    if (column < 0) return -1;
    const std::string waveName = "WaveForm" + std::to_string(column);
    for (auto& row : waveForms) {
        // A row that already has this column, or lacks the one before it, is skipped, so no row
        // gets a gap. With columns 0 and 1 present, the call adds column 2.
        if (row[column] || (column > 0 && !row[column - 1])) continue;
        row[column] = new CXR_WaveForm(waveName.c_str());
        row[column]->SetEnabled(true);
    }
    return column;
}

void DUN_CarSingleWheelSound::SetSound(int index, CXR_Sound* sound)
{
    if (index < 0 || index >= kMaxSounds) return;
    sounds[index] = sound;
    if (sound) sound->SetLooping(true);
}

CXR_Sound* DUN_CarSingleWheelSound::GetSound(int index) const
{
    return index >= 0 && index < kMaxSounds ? sounds[index] : nullptr;
}

int DUN_CarSingleWheelSound::FirstFreeSound() const
{
    for (int i = 0; i < kMaxSounds; ++i)
        if (!sounds[i]) return i;
    // One past the last slot means full; SetSound would ignore that index, so the caller has to
    // test for it.
    return kMaxSounds;
}

void DUN_CarSingleWheelSound::SetSplashSound(CXR_Sound* sound, float minDist, float maxDist)
{
    splashSound = sound;
    if (!sound) return;
    SoundScripts::SetDistances(sound, minDist, maxDist);
    sound->SetLooping(false);
}

void DUN_CarSingleWheelSound::SetMaterialGroup(const VehicleSound::MaterialRef& group, int row)
{
    if (row >= 0 && row < kRows) terrainGroups[row] = group;
}

void DUN_CarSingleWheelSound::AddBumpSounds(const ZUN::CObjectId& id, CXR_Sound* low, CXR_Sound* middle,
                                            CXR_Sound* high, float minDist, float maxDist)
{
    for (CXR_Sound* sound : {low, middle, high}) {
        if (!sound) continue;
        SoundScripts::SetDistances(sound, minDist, maxDist);
        sound->SetLooping(false);
    }
    // One forced sound serves the whole wheel: the last terrain added with a middle bump sets it.
    if (middle) forcedMiddleBump = middle;
    // Null sounds are stored too and leave that strength silent; adding the same id again replaces
    // its set.
    bumpSounds[id.Get64()] = BumpSounds{low, middle, high};
}

void DUN_CarSingleWheelSound::ProcessSplash(float gain, const float* velocity)
{
    if (!status.splash) return;
    if (splashSound) {
        PlaceWheelSound(splashSound, status.position, velocity);
        splashSound->SetGain(gain, false);
        splashSound->Play();
    }
    // Cleared even without a splash sound, so processing the same record again starts nothing.
    status.splash = false;
}

void DUN_CarSingleWheelSound::ProcessBumps(const VehicleSound::MaterialRef& group, const float* velocity,
                                           float intensity, float pitch, int ms)
{
    // The peak is not tracked during the cool-down either, so a bump that ends within it is lost.
    if (bumpCooldown > 0.0f) {
        bumpCooldown -= float(ms);
        return;
    }
    const float value = status.bumpValue;
    // With a low threshold of 0.3, a value of 0.6 exceeds 0.5 and becomes the peak; a later 0.4
    // leaves it, and a value of 0 releases 0.6 and clears the peak.
    if (value > bumpLowThreshold + 0.2f && value > bumpPeak) bumpPeak = value;
    float released = 0.0f;
    if (value <= 0.0f && bumpPeak > 0.0f) {
        released = bumpPeak;
        bumpPeak = 0.0f;
    }
    bool forceMiddle = false;
    // A bump still sounding is kept; a new one is chosen only after it ends. With thresholds 0.3,
    // 0.5 and 0.9, a release of 0.6 picks the middle sound.
    if (!currentBump || !currentBump->IsPlaying()) {
        const auto found = bumpSounds.find(group.id.Get64());
        if (found != bumpSounds.end()) {
            const BumpSounds& set = found->second;
            CXR_Sound* chosen = nullptr;
            if (released >= bumpLowThreshold && released < bumpMiddleThreshold) {
                chosen = set.low;
            } else if (released >= bumpMiddleThreshold && released < bumpHighThreshold) {
                chosen = set.middle;
            } else if (released > bumpHighThreshold) {
                chosen = set.high;
                forceMiddle = forceMiddleOnHigh;
            }
            currentBump = chosen;
        }
    }
    float gain = 0.0f;
    if (released > bumpLowThreshold && currentBump) {
        // A release of 0.6 at intensity 0.5 gives 0.6 * 0.5 + 0.2 = 0.5; strong bumps are capped
        // at 1.
        gain = released * intensity + 0.2f;
        if (gain > 1.0f) gain = 1.0f;
        if (!currentBump->IsPlaying()) {
            currentBump->SetGain(gain, false);
            currentBump->Play();
        }
    }
    if (forceMiddle && forcedMiddleBump && !forcedMiddleBump->IsPlaying()) {
        forcedMiddleBump->Play();
        forcedMiddleBump->SetGain(gain, false);
    }
    // The second entry is null when both pointers name one sound, so that sound is not updated
    // twice in a frame.
    for (CXR_Sound* sound : {currentBump, forcedMiddleBump != currentBump ? forcedMiddleBump : nullptr}) {
        if (!sound || !sound->IsPlaying()) continue;
        PlaceWheelSound(sound, status.position, velocity);
        // Computed from the base rate each time, so the pitch factor does not build up from frame
        // to frame.
        sound->SetFreq(float(sound->GetBaseFrequency()) * pitch);
        sound->Update(uint32_t(ms), false);
    }
}

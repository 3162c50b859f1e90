// The wheels member: its script, its sounds and the per-frame rolling, gravel, splash and
// bump sounds.
#include "game/audio/CarWheelsSoundManager.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "game/audio/SoundComponent.h"
#include "game/audio/SoundInput.h"
#include "game/audio/SoundScripts.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/iolib/RWFieldTable.h"
#include "libs/iolib/RWStruct.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/soundlib/WaveForm.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"

namespace {

// Turns a wheels script and per-frame wheel records into rolling, gravel, splash and bump sounds.
// ReadScript parses the script into the wheels' wave forms, SetupSounds then loads the library and
// binds sounds to them, and only after that can the pitches be converted to Hz. Each frame, once
// the wheel records are set, Process decides whether the car is heard and hands over to
// ProcessComplex for the highlighted car, with sounds at each wheel, or to ProcessSimple, where
// one wheel sounds for the whole car. Both share the gravel state, which lets that one sound fade
// out after the wheel has left its surface.
constexpr size_t kWheelsName = SoundScripts::kMaxName + 1;

// The header structure of the script. The reader writes into it by the offsets in
// WheelsHeaderDescription, so a field added here needs an entry there.
struct WheelsHeaderRecord {
    char szFileName[kWheelsName];
    int32_t iTerrains;
    int32_t iWaveforms;
    float distances[4]; // min, max; TV min, max
    int32_t iSplashIndex;
    float fMaxSpeedPreset;
    float fWetRollAttenuator;
    float bumpThresholds[3]; // low, middle, high
    uint8_t bForcePlayMiddleOnHigh;
};

// One structure per terrain and wave form, all wave forms of the first terrain first. The id and
// bump indices are per terrain and are taken from its first structure.
struct WheelWaveFormRecord {
    char szID[kWheelsName];
    int32_t bumpIndices[3]; // low, middle, high
    float fPriority;
    float fFreqWeight;
    int32_t iWaveFormSampleIndex;
    int32_t iWaveFormLowFreqHold;
    int32_t iWaveFormLowGainHold;
    uint8_t bInvertedGainInput;
    uint8_t bInvertedFreqInput;
    float freqPoints[14]; // X, Y of points 1 to 7; Y a factor of the sample's own rate
    float fGainWeight;
    float gainPoints[14];
    int32_t iWaveFormHighFreqHold;
    int32_t iWaveFormHighGainHold;
};

using F = RWFieldDescriptor;

const RWStructDescription& WheelsHeaderDescription()
{
    // Table and description are both static: built on the first call and reused by every later
    // read.
    static const auto table = [] {
        RWFieldTable<15> t;
        t.Add("szFileName", F::kText, offsetof(WheelsHeaderRecord, szFileName), int32_t(kWheelsName));
        t.Add("iTerrains", F::kInt, offsetof(WheelsHeaderRecord, iTerrains));
        t.Add("iWaveforms", F::kInt, offsetof(WheelsHeaderRecord, iWaveforms));
        const char* const distances[4] = {"fMinDist", "fMaxDist", "fMinDistTV", "fMaxDistTV"};
        // The keys map to consecutive floats: fMinDistTV, with i = 2, lands in distances[2].
        for (size_t i = 0; i < 4; ++i)
            t.Add(distances[i], F::kFloat, offsetof(WheelsHeaderRecord, distances) + i * sizeof(float));
        t.Add("iSplashIndex", F::kInt, offsetof(WheelsHeaderRecord, iSplashIndex));
        t.Add("fMaxSpeedPreset", F::kFloat, offsetof(WheelsHeaderRecord, fMaxSpeedPreset));
        t.Add("fWetRollAttenuator", F::kFloat, offsetof(WheelsHeaderRecord, fWetRollAttenuator));
        // These keys start with an i but are read as floats, so fractions such as 0.35 survive.
        const char* const bumps[3] = {"iBumpLowThr", "iBumpMiddleThr", "iBumpHighThr"};
        for (size_t i = 0; i < 3; ++i)
            t.Add(bumps[i], F::kFloat, offsetof(WheelsHeaderRecord, bumpThresholds) + i * sizeof(float));
        t.Add("bForcePlayMiddleOnHigh", F::kFlag, offsetof(WheelsHeaderRecord, bForcePlayMiddleOnHigh));
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(WheelsHeaderRecord)), table.count, table.fields};
    return description;
}

const RWStructDescription& WheelWaveFormDescription()
{
    static const auto table = [] {
        // Room for the fields added below: 1 id, 3 bump indices, 5 numbers, 2 flags, 14 frequency
        // values, 1 gain weight, 14 gain values and 2 holds make 42.
        RWFieldTable<42> t;
        t.Add("szID", F::kText, offsetof(WheelWaveFormRecord, szID), int32_t(kWheelsName));
        const char* const bumps[3] = {"iBumpIndexLow", "iBumpIndexMiddle", "iBumpIndexHigh"};
        for (size_t i = 0; i < 3; ++i)
            t.Add(bumps[i], F::kInt, offsetof(WheelWaveFormRecord, bumpIndices) + i * sizeof(int32_t));
        t.Add("fPriority", F::kFloat, offsetof(WheelWaveFormRecord, fPriority));
        t.Add("fFreqWeight", F::kFloat, offsetof(WheelWaveFormRecord, fFreqWeight));
        t.Add("iWaveFormSampleIndex", F::kInt, offsetof(WheelWaveFormRecord, iWaveFormSampleIndex));
        t.Add("iWaveFormLowFreqHold", F::kInt, offsetof(WheelWaveFormRecord, iWaveFormLowFreqHold));
        t.Add("iWaveFormLowGainHold", F::kInt, offsetof(WheelWaveFormRecord, iWaveFormLowGainHold));
        t.Add("bInvertedGainInput", F::kFlag, offsetof(WheelWaveFormRecord, bInvertedGainInput));
        t.Add("bInvertedFreqInput", F::kFlag, offsetof(WheelWaveFormRecord, bInvertedFreqInput));
        for (size_t p = 0; p < 7; ++p) {
            const std::string point = "fWaveFormFreqPoint" + std::to_string(p + 1);
            // Points count from 1 in the script and from 0 here: p = 2 gives fWaveFormFreqPoint3X
            // in freqPoints[4] and its Y in freqPoints[5].
            t.Add(point + "X", F::kFloat, offsetof(WheelWaveFormRecord, freqPoints) + 2 * p * sizeof(float));
            t.Add(point + "Y", F::kFloat, offsetof(WheelWaveFormRecord, freqPoints) + (2 * p + 1) * sizeof(float));
        }
        t.Add("fGainWeight", F::kFloat, offsetof(WheelWaveFormRecord, fGainWeight));
        for (size_t p = 0; p < 7; ++p) {
            const std::string point = "fWaveFormGainPoint" + std::to_string(p + 1);
            t.Add(point + "X", F::kFloat, offsetof(WheelWaveFormRecord, gainPoints) + 2 * p * sizeof(float));
            t.Add(point + "Y", F::kFloat, offsetof(WheelWaveFormRecord, gainPoints) + (2 * p + 1) * sizeof(float));
        }
        t.Add("iWaveFormHighFreqHold", F::kInt, offsetof(WheelWaveFormRecord, iWaveFormHighFreqHold));
        t.Add("iWaveFormHighGainHold", F::kInt, offsetof(WheelWaveFormRecord, iWaveFormHighGainHold));
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(WheelWaveFormRecord)), table.count, table.fields};
    return description;
}

// Null both for a null sound and for one that is not 3D, so it doubles as a null test.
CXR_Sound3D* Wheels3D(CXR_Sound* sound) { return dynamic_cast<CXR_Sound3D*>(sound); }

bool WaveFormPlays(const CXR_WaveForm* waveForm)
{
    return waveForm && waveForm->GetSound() && waveForm->GetSound()->IsPlaying();
}

} // namespace

// A negative count is taken as no wheels. The wheels are created here and deleted by the
// destructor; each gets a plain pointer back to this manager.
DUN_CarWheelsSoundManager::DUN_CarWheelsSoundManager(const char* memberName, int count)
    : wheelCount(count > 0 ? count : 0), name(memberName ? memberName : "")
{
    // The neutral priority for groups the script does not name; ProcessSimple uses the same 0.5
    // for a group index outside the table.
    std::fill(std::begin(priorities), std::end(priorities), 0.5f);
    terrains.reserve(4);
    for (int i = 0; i < wheelCount; ++i)
        wheels.push_back(new DUN_CarSingleWheelSound(("Wheel" + std::to_string(i)).c_str(), this));
}

DUN_CarWheelsSoundManager::~DUN_CarWheelsSoundManager()
{
    // The wheels go before the library: their destructors stop sounds that end with the library's
    // templates.
    for (DUN_CarSingleWheelSound* wheel : wheels) delete wheel;
    wheels.clear();
    if (soundLib)
        if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->DestroySoundLib(soundLib);
    soundLib = nullptr;
    owner = nullptr;
}

// Lines gather in one string, separated by "; ", each with the script's name in front. Both read
// methods clear it at the start.
void DUN_CarWheelsSoundManager::Report(const std::string& line)
{
    if (!m_loadReport.empty()) m_loadReport += "; ";
    m_loadReport += scriptFile + ": " + line;
}

bool DUN_CarWheelsSoundManager::ReadScript(const char* fileName, bool insist)
{
    // A null or empty name reads the current script again.
    if (fileName && *fileName) scriptFile = fileName;
    m_loadReport.clear();
    CRWStruct reader;
    const int slot = reader.Open(scriptFile.c_str(), insist);
    const bool opened = slot >= 0;
    if (opened) {
        ReadOpened(reader, slot);
        reader.Close(slot);
    } else {
        Report("cannot be opened");
    }
    bool result;
    // Sounds are created only once. When a script is read again after that, its numbers change but
    // the bound sounds stay, and the result tells only whether the file opened.
    if (!soundsReady) {
        // Nothing to set up from a script that could not be read.
        result = opened && SetupSounds(soundLibFile.c_str());
    } else {
        result = opened;
    }
    // The script's pitches are factors of each sample's own rate; the wave forms work in Hz.
    // Only points just read are converted: a script that failed to open leaves them in Hz.
    if (!opened) return result;
    for (DUN_CarSingleWheelSound* wheel : wheels)
        for (int t = 0; t < terrainCount; ++t)
            for (CXR_WaveForm* waveForm : wheel->waveForms[t]) {
                // The sample's rate is known only through a bound sound, so this has to run after
                // SetupSounds; unbound wave forms keep their factors.
                if (!waveForm || waveForm->soundIndex < 0 || !waveForm->GetSound()) continue;
                const float base = float(waveForm->GetSound()->GetBaseFrequency());
                for (int p = CXR_WaveForm::kPointCount - 1; p >= 0; --p) {
                    const WaveFormPoint point = waveForm->GetFreqPoint(p);
                    // Capped at twice the sample's own rate: for a base of 22050, a factor of 1.5
                    // gives 33075 Hz and a factor of 3 gives 44100 Hz.
                    const float hz = std::min(point.value * base, 2.0f * base);
                    waveForm->SetFreqPoint(p, point.input, hz, true, false);
                }
            }
    return result;
}

// Parses only: no sounds are set up and the frequency points stay factors of the sample rate.
// scriptFile is left alone, so report lines carry the name it already had.
bool DUN_CarWheelsSoundManager::ReadScriptBuffer(const void* data, size_t size)
{
    m_loadReport.clear();
    CRWStruct reader;
    const int slot = reader.OpenFromBuffer(data, size);
    if (slot < 0) return false;
    ReadOpened(reader, slot);
    reader.Close(slot);
    return true;
}

void DUN_CarWheelsSoundManager::ReadOpened(CRWStruct& reader, int slot)
{
    // The current settings go in before the read and come back out after it, so a field the reader
    // leaves untouched keeps its value.
    WheelsHeaderRecord header{};
    SoundScripts::CopyName(header.szFileName, soundLibFile.c_str());
    header.iTerrains = terrainCount;
    header.iWaveforms = waveFormCount;
    header.distances[0] = minDist, header.distances[1] = maxDist;
    header.distances[2] = minDistTV, header.distances[3] = maxDistTV;
    header.iSplashIndex = splashIndex;
    header.fMaxSpeedPreset = maxSpeedPreset;
    header.fWetRollAttenuator = wetRollAttenuator;
    // Wheel 0 stands for all of them, since the thresholds are written to every wheel alike below.
    if (!wheels.empty()) {
        header.bumpThresholds[0] = wheels[0]->bumpLowThreshold;
        header.bumpThresholds[1] = wheels[0]->bumpMiddleThreshold;
        header.bumpThresholds[2] = wheels[0]->bumpHighThreshold;
        header.bForcePlayMiddleOnHigh = wheels[0]->forceMiddleOnHigh ? 1 : 0;
    }
    reader.Read(slot, &header, WheelsHeaderDescription());
    // The name is terminated by force before it is used as a C string.
    header.szFileName[kWheelsName - 1] = '\0';
    soundLibFile = header.szFileName;
    minDist = header.distances[0], maxDist = header.distances[1];
    minDistTV = header.distances[2], maxDistTV = header.distances[3];
    splashIndex = header.iSplashIndex;
    maxSpeedPreset = header.fMaxSpeedPreset;
    wetRollAttenuator = header.fWetRollAttenuator;
    for (DUN_CarSingleWheelSound* wheel : wheels) {
        wheel->bumpLowThreshold = header.bumpThresholds[0];
        wheel->bumpMiddleThreshold = header.bumpThresholds[1];
        wheel->bumpHighThreshold = header.bumpThresholds[2];
        wheel->forceMiddleOnHigh = header.bForcePlayMiddleOnHigh != 0;
    }
    terrains.clear(); // a script read again replaces its terrains
    const int readTerrains = header.iTerrains < 0 ? 0 : header.iTerrains;
    const int readWaveForms = header.iWaveforms < 0 ? 0 : header.iWaveforms;
    // The members hold the capped counts, which every later loop over the tables uses; the loop
    // below runs on the counts from the script to stay in step with its structures.
    terrainCount = std::min(readTerrains, kMaxTerrains);
    waveFormCount = std::min(readWaveForms, kMaxWaveForms);
    if (readTerrains > kMaxTerrains)
        Report(std::to_string(readTerrains) + " terrains, the first " + std::to_string(kMaxTerrains) + " kept");
    if (readWaveForms > kMaxWaveForms)
        Report(std::to_string(readWaveForms) + " wave forms per terrain, the first " +
               std::to_string(kMaxWaveForms) + " kept");

    const CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    // The record lives outside the loops, so whatever a read leaves untouched carries over from
    // the structure before. The id and the bump indices start out as "no terrain" and "no bump".
    WheelWaveFormRecord record{};
    std::strcpy(record.szID, "INVALID");
    record.bumpIndices[0] = record.bumpIndices[1] = record.bumpIndices[2] = -1;
    std::vector<std::string> unknown;
    for (int t = 0; t < readTerrains && readWaveForms > 0; ++t) {
        for (int w = 0; w < readWaveForms; ++w) {
            // Structures past the tables are read all the same, so the ones after stay in place.
            if (!reader.Read(slot, &record, WheelWaveFormDescription())) {
                // The product is widened to 64 bits because the script's counts are not limited
                // here. With 3 wave forms per terrain, failing at t = 2, w = 1 reports 7
                // structures. What was read up to then is kept.
                Report("ends after " + std::to_string(int64_t(t) * readWaveForms + w) + " wave-form structures");
                return;
            }
            record.szID[kWheelsName - 1] = '\0';
            if (t >= kMaxTerrains || w >= kMaxWaveForms) continue;
            // Added before the group lookup, so that terrains[t] matches row t even when the
            // terrain turns out to be unknown.
            if (w == 0)
                terrains.push_back(Terrain{record.szID, record.bumpIndices[0], record.bumpIndices[1],
                                           record.bumpIndices[2]});
            const CollisionLib::MaterialGroup* group = catalog ? catalog->FindGroup(ZUN::CObjectId(record.szID)) : nullptr;
            if (!group) {
                // Each unknown name is reported once, however many wave forms repeat it.
                if (std::find(unknown.begin(), unknown.end(), record.szID) == unknown.end()) {
                    unknown.push_back(record.szID);
                    Report("terrain \"" + std::string(record.szID) + "\" is no material group: silent");
                }
                continue;
            }
            // Stored by the catalog's group index, not by row, because ProcessSimple looks it up
            // with the wheel material's groupIndex. With several wave forms, the last one's
            // priority stands.
            if (group->index >= 0 && group->index < kMaxTerrains) priorities[group->index] = record.fPriority;
            const VehicleSound::MaterialRef groupRecord{group->id, group->index, group->members};
            for (DUN_CarSingleWheelSound* wheel : wheels) {
                // One call adds the column to all rows, so the terrains that follow usually find
                // theirs already there.
                if (!wheel->waveForms[t][w]) wheel->AddWaveFormColumn();
                CXR_WaveForm* waveForm = wheel->waveForms[t][w];
                if (!waveForm) continue;
                waveForm->SetEnabled(true);
                waveForm->SetFreqWeight(record.fFreqWeight);
                waveForm->SetGainWeight(record.fGainWeight);
                waveForm->freqBelowAllowed = record.iWaveFormLowFreqHold != 0;
                waveForm->gainBelowAllowed = record.iWaveFormLowGainHold != 0;
                waveForm->freqAboveAllowed = record.iWaveFormHighFreqHold != 0;
                waveForm->gainAboveAllowed = record.iWaveFormHighGainHold != 0;
                waveForm->soundIndex = record.iWaveFormSampleIndex;
                waveForm->invertGainWeight = record.bInvertedGainInput != 0;
                waveForm->invertFreqWeight = record.bInvertedFreqInput != 0;
                // The row's group is what IsOn compares with the wheel's material; a row without a
                // known group gets none from this read.
                wheel->SetMaterialGroup(groupRecord, t);
                for (int p = CXR_WaveForm::kPointCount - 1; p >= 0; --p) {
                    waveForm->SetFreqPoint(p, record.freqPoints[2 * p], record.freqPoints[2 * p + 1], true, false);
                    waveForm->SetGainPoint(p, record.gainPoints[2 * p], record.gainPoints[2 * p + 1], true, false);
                }
            }
        }
    }
}

// Creates the library and, once, the sounds of every wheel. It needs the wave forms and terrains
// from ReadOpened, and returns false with a report when the library is missing, or without one
// when audio is disabled.
bool DUN_CarWheelsSoundManager::SetupSounds(const char* libraryFile)
{
    if (CXR_AudioManager::IsAudioDisabled()) return false;
    soundLibFile = libraryFile ? libraryFile : "";
    if (!soundLib) {
        CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
        // The name "Invalidname!" counts as no name, whatever its case.
        if (!audio || soundLibFile.empty() || ZUN::EqualsNoCaseAscii(soundLibFile.c_str(), "Invalidname!")) {
            Report("no sound library named");
            return false;
        }
        soundLib = audio->CreateSoundLib(soundLibFile.c_str(), false, false, nullptr);
        if (!soundLib) {
            Report("sound library " + soundLibFile + " does not load");
            return false;
        }
    }
    // A second call leaves the existing sounds alone; building them again would fill further slots
    // of every wheel.
    if (soundsReady) return true;
    soundsReady = true;
    for (size_t b = 0; b < wheels.size(); ++b) {
        DUN_CarSingleWheelSound& wheel = *wheels[b];
        // A negative index means the script has no splash.
        if (splashIndex >= 0) wheel.SetSplashSound(SoundScripts::NewSound(soundLib, splashIndex), minDist, maxDist);
        for (int t = 0; t < terrainCount; ++t) {
            for (CXR_WaveForm* waveForm : wheel.waveForms[t]) {
                if (!waveForm) continue;
                // A negative sample index marks a wave form without a sound; any earlier binding
                // is dropped.
                if (waveForm->soundIndex < 0) {
                    waveForm->BindSound(nullptr, true);
                    continue;
                }
                CXR_Sound* sound = SoundScripts::NewSound(soundLib, waveForm->soundIndex);
                if (!Wheels3D(sound)) continue; // a rolling wheel is placed: a 2D sample stays unbound
                if (b == 1 || b == 2) {
                    // The middle wheels take a sample of their own where the library has
                    // one, so that four wheels on one surface do not phase as one.
                    const std::string twin = std::string(sound->GetName()) + "2";
                    // For a sound named "Asphalt" this looks for a template named "Asphalt2";
                    // without one, the wheel keeps the first sound.
                    if (CXR_SoundTemplate* other = soundLib->GetTemplateByName(twin.c_str()))
                        if (CXR_Sound* second = other->CreateSound()) sound = second;
                }
                // This keeps the sample index from the script, not the sound, so HoldGravel also
                // recognises the wheels that play the twin sample.
                if (ZUN::EqualsNoCaseAscii(sound->GetName(), "Gravel")) gravelIndex = waveForm->soundIndex;
                // Scales the speed weight by the preset: a preset of 50 gives 0.2, one of 100
                // gives 0.1.
                waveForm->SetGainWeightAdjuster(10.0f / maxSpeedPreset);
                sound->SetLooping(true);
                SoundScripts::SetDistances(sound, minDist, maxDist);
                const int at = wheel.FirstFreeSound();
                if (at >= DUN_CarSingleWheelSound::kMaxSounds) {
                    Report("wheel " + std::to_string(b) + " holds 256 sounds: the rest stay silent");
                    continue;
                }
                // The slot keeps the sound within reach of the wheel's destructor and
                // ActivateTVDistances; the wave form is what drives it.
                wheel.SetSound(at, sound);
                waveForm->BindSound(sound, false);
            }
        }
        // Bumps are added after the rolling sounds and go into a map by terrain id, so they take
        // none of the numbered slots.
        for (int t = 0; t < terrainCount && size_t(t) < terrains.size(); ++t) {
            const Terrain& terrain = terrains[size_t(t)];
            wheel.AddBumpSounds(ZUN::CObjectId(terrain.id.c_str()), SoundScripts::NewSound(soundLib, terrain.bumpLow),
                                SoundScripts::NewSound(soundLib, terrain.bumpMiddle),
                                SoundScripts::NewSound(soundLib, terrain.bumpHigh), minDist, maxDist);
        }
    }
    return true;
}

void DUN_CarWheelsSoundManager::ActivateTVDistances(bool tv)
{
    const float lo = tv ? minDistTV : minDist;
    const float hi = tv ? maxDistTV : maxDist;
    const int templates = soundLib ? std::min(soundLib->GetTemplateCount(), DUN_CarSingleWheelSound::kMaxSounds) : 0;
    for (DUN_CarSingleWheelSound* wheel : wheels) {
        if (Wheels3D(wheel->splashSound)) SoundScripts::SetDistances(wheel->splashSound, lo, hi);
        for (int i = 0; i < templates; ++i) {
            if (!Wheels3D(wheel->sounds[i])) continue;
            SoundScripts::SetDistances(wheel->sounds[i], lo, hi);
            // The range in which Process treats the car as audible follows the far distance in
            // use. It changes only when a wheel holds a 3D rolling sound.
            cullDistance = hi;
        }
    }
}

// Switches every row, not just those the script fills. While this is off, Process skips its work
// unless it is forced.
void DUN_CarWheelsSoundManager::SetEnabled(bool on)
{
    enabled = on;
    for (DUN_CarSingleWheelSound* wheel : wheels)
        for (auto& row : wheel->waveForms)
            for (CXR_WaveForm* waveForm : row)
                if (waveForm) waveForm->SetEnabled(on);
}

void DUN_CarWheelsSoundManager::SilenceRows()
{
    for (DUN_CarSingleWheelSound* wheel : wheels)
        for (int t = 0; t < terrainCount; ++t)
            for (int w = 0; w < waveFormCount; ++w)
                if (CXR_WaveForm* waveForm = wheel->waveForms[t][w]) waveForm->SetEnabled(false);
}

// Clearing audible and needsSilence along with the rows keeps Process from silencing them a second
// time. Lifting the cull starts nothing by itself; the next Process does.
void DUN_CarWheelsSoundManager::SetCulled(bool value)
{
    if (!value) {
        culled = false;
        return;
    }
    needsSilence = false;
    audible = false;
    // Only the change to culled silences the rows; repeated calls skip that work.
    if (!culled) SilenceRows();
    culled = true;
}

// Besides silencing the rows, it restarts each wheel's bump cool-down and ends the gravel tail, so
// neither sounds right after a stop.
void DUN_CarWheelsSoundManager::StopAll()
{
    for (DUN_CarSingleWheelSound* wheel : wheels) wheel->bumpCooldown = DUN_CarSingleWheelSound::kBumpCooldownMs;
    SilenceRows();
    if (gravelWaveForm) gravelWaveForm->SetEnabled(false);
    gravelHold = 0;
}

// Reaches the sounds bound to wave forms only; splash and bumps keep their level.
void DUN_CarWheelsSoundManager::SetSoundsLevel(float level)
{
    for (DUN_CarSingleWheelSound* wheel : wheels)
        for (int t = 0; t < terrainCount; ++t)
            for (CXR_WaveForm* waveForm : wheel->waveForms[t])
                if (waveForm && waveForm->GetSound()) waveForm->GetSound()->SetLevel(level);
}

void DUN_CarWheelsSoundManager::SetWheelStatus(int i, const VehicleSound::Wheel& wheel)
{
    if (i >= 0 && size_t(i) < wheels.size()) wheels[size_t(i)]->SetWheelStatus(wheel);
}

// Points into the wheel itself, so the next SetWheelStatus changes what the caller sees; null for
// an index out of range.
const VehicleSound::Wheel* DUN_CarWheelsSoundManager::GetWheelStatus(int i) const
{
    return i >= 0 && size_t(i) < wheels.size() ? &wheels[size_t(i)]->status : nullptr;
}

DUN_CarSingleWheelSound* DUN_CarWheelsSoundManager::GetWheel(int i) const
{
    return i >= 0 && size_t(i) < wheels.size() ? wheels[size_t(i)] : nullptr;
}

// Kinds 2 and 3 take the weight, the others its complement: at a weight of 0.3 they get 0.3 and
// 0.7, so two managers of paired kinds cross-fade. Only the top is capped; callers test for a
// result above 0.
float DUN_CarWheelsSoundManager::Intensity(const DUN_CarSingleWheelSound& wheel) const
{
    const float weight = wheel.status.wheelWeight;
    const float share = kind == 2 || kind == 3 ? weight : 1.0f - weight;
    return std::min(share, 1.0f);
}

// Each wheel gets a slightly different pitch, so the same bump sample does not sound identical on
// all of them.
float DUN_CarWheelsSoundManager::BumpPitch(int wheel)
{
    switch (wheel) {
    case 1: return 0.8f;
    case 2: return 0.9f;
    case 3: return 1.1f;
    default: return 1.0f;
    }
}

// Spreads the speed weights of the wheels in ProcessComplex: at a speed of 20, wheels 0 to 3 work
// with 20, 16, 18 and 14.
float DUN_CarWheelsSoundManager::SpeedFactor(int wheel)
{
    switch (wheel) {
    case 1: return 0.8f;
    case 2: return 0.9f;
    case 3: return 0.7f;
    default: return 1.0f;
    }
}

void DUN_CarWheelsSoundManager::Process(const float* at, const float* moving, int ms, bool force)
{
    const bool focused = owner && owner->m_bIsHighlighted;
    // The highlighted car is heard at any distance. Without an owner the flags are set too, but
    // the processing further down is skipped.
    if (!owner || focused) {
        audible = true;
        needsSilence = false;
    } else {
        float d2 = 0.0f;
        // Without a listener the distance stays 0 and the car counts as near.
        if (const ZUN::CSoundListener* listener = CXR_AudioManager::GetListener()) {
            const float* l = listener->GetPosition();
            for (int i = 0; i < 3; ++i) d2 += (l[i] - at[i]) * (l[i] - at[i]);
        }
        // Squares are compared, which saves a root: with a cull distance of 50, a squared distance
        // of 2600 is out of range. needsSilence is raised only on leaving the range, so the rows
        // are silenced once and not every frame.
        if (d2 > cullDistance * cullDistance && !force) {
            if (audible) needsSilence = true;
            audible = false;
        } else {
            audible = true;
        }
    }
    if (audible || force) {
        needsSilence = false;
        if ((enabled || force) && owner) {
            // Kept as members because PlaceSound and the gravel tail read them later in the same
            // frame.
            std::copy(at, at + 3, position);
            std::copy(moving, moving + 3, velocity);
            ++m_processes;
            if (focused)
                ProcessComplex(ms);
            else
                ProcessSimple(ms);
        }
    } else if (needsSilence) {
        SilenceRows();
        needsSilence = false;
    }
}

void DUN_CarWheelsSoundManager::PlaceSound(CXR_WaveForm& waveForm, const float* at)
{
    if (CXR_Sound3D* placed = Wheels3D(waveForm.GetSound())) {
        placed->SetPos(ZUN::GVector3{at[0], at[1], at[2]});
        placed->SetVel(ZUN::GVector3{velocity[0], velocity[1], velocity[2]});
    }
}

// Remembers the last gravel wave form that rolled, with its inputs, so PlayGravelTail can go on
// with it after the wheel has left the gravel. Other samples are ignored.
void DUN_CarWheelsSoundManager::HoldGravel(CXR_WaveForm* waveForm, float input, float weightInput, int ms)
{
    if (waveForm->soundIndex != gravelIndex) return;
    // The longer the gravel lasts, the longer its tail: from a limit of 1000, calls of 20 ms each
    // reach 3000 after 100 calls and add no more.
    if (gravelHoldLimit < 3000) gravelHoldLimit += ms;
    gravelInput = input;
    gravelWaveForm = waveForm;
    gravelHold = gravelHoldLimit;
    gravelWeightInput = weightInput;
}

// Plays the remembered gravel while hold time is left, then disables it. With limit set, the
// limiter is applied, and disabling waits until the wave form is actually playing.
void DUN_CarWheelsSoundManager::PlayGravelTail(float intensity, int ms, bool limit)
{
    if (gravelHold > 0 && intensity > 0.0f && gravelWaveForm) {
        if (limit) gravelWaveForm->SetGainLimiter(limiterAttenuator);
        gravelWaveForm->SetEnabled(true);
        // The fade falls with the time left: at 500 of 1000 ms, with an intensity of 0.8 and a
        // view attenuator of 1, the weight is 0.4. In a frame where HoldGravel ran, hold and limit
        // are equal and nothing is taken off.
        const float fade = viewAttenuator * intensity * float(gravelHold) / float(gravelHoldLimit);
        gravelWaveForm->SetGainGlobalWeight(std::min(1.0f, fade));
        gravelWaveForm->SetFreqInput(gravelInput);
        gravelWaveForm->SetGainInput(gravelInput);
        gravelWaveForm->SetFreqWeightInput(gravelWeightInput);
        gravelWaveForm->SetGainWeightInput(gravelWeightInput);
        PlaceSound(*gravelWaveForm, position);
        gravelWaveForm->Update(uint32_t(ms));
        gravelHold -= ms;
    } else if (gravelWaveForm && (!limit || WaveFormPlays(gravelWaveForm))) {
        // The next stretch of gravel starts again from the short tail.
        gravelHoldLimit = 1000;
        gravelWaveForm->SetEnabled(false);
    }
}

float DUN_CarWheelsSoundManager::VehicleSpeed() const
{
    // The flag replaces the car's speed with a fixed one; without an owner or its input the speed
    // is 0.
    if (wetFlag) return fixedSpeed;
    return owner && owner->GetInput() ? owner->GetInput()->GetTransform()->speed : 0.0f;
}

void DUN_CarWheelsSoundManager::ProcessComplex(int ms)
{
    // Kinds 0 and 2 sound here, 1 and 3 in ProcessSimple. For the others the intensity stays 0, so
    // this pass only switches off their rows.
    const bool computes = kind == 0 || kind == 2;
    const float transformSpeed = owner && owner->GetInput() ? owner->GetInput()->GetTransform()->speed : 0.0f;
    float intensity = 0.0f;
    for (size_t i = 0; i < wheels.size(); ++i) {
        DUN_CarSingleWheelSound& wheel = *wheels[i];
        intensity = computes ? Intensity(wheel) : 0.0f;
        if (intensity > 0.0f && splashIndex >= 0 && wheel.splashSound) {
            wheel.ProcessSplash(limiterAttenuator * viewAttenuator * SpeedRatio(transformSpeed), velocity);
            // ProcessSplash places the sound only when it starts it; placing it here each frame
            // lets a splash still sounding follow the wheel.
            if (CXR_Sound3D* placed = Wheels3D(wheel.splashSound)) {
                placed->SetPos(ZUN::GVector3{wheel.status.position[0], wheel.status.position[1],
                                             wheel.status.position[2]});
                placed->SetVel(ZUN::GVector3{velocity[0], velocity[1], velocity[2]});
            }
            wheel.splashSound->Update(uint32_t(ms), false);
        }
        const float s = VehicleSpeed() * SpeedFactor(int(i));
        for (int t = 0; t < terrainCount; ++t) {
            const bool on = intensity > 0.0f && wheel.IsOn(t);
            // Once per row and frame: the cool-down and the peak follow the frame time.
            if (on) wheel.ProcessBumps(wheel.terrainGroups[t], velocity, intensity, BumpPitch(int(i)), ms);
            // A bump value above 0.25 mutes the rolling sound of this wheel until the value drops
            // again.
            const bool rolling = on && wheel.status.bumpValue <= 0.25f;
            for (int w = 0; w < waveFormCount; ++w) {
                CXR_WaveForm* h = wheel.waveForms[t][w];
                if (!h) continue;
                if (rolling) {
                    h->SetGainGlobalWeight(viewAttenuator * intensity);
                    h->SetEnabled(true);
                    h->SetFreqInput(wheel.status.rollValue);
                    h->SetFreqWeightInput(SpeedRatio(s));
                    h->SetGainInput(wheel.status.rollValue);
                    h->SetGainWeightInput(SpeedRatio(s));
                    HoldGravel(h, wheel.status.rollValue, SpeedRatio(s), ms);
                    PlaceSound(*h, wheel.status.position);
                    h->Update(uint32_t(ms));
                } else if (h != gravelWaveForm) {
                    h->SetEnabled(false);
                }
            }
        }
    }
    PlayGravelTail(intensity, ms, false);
}

void DUN_CarWheelsSoundManager::ProcessSimple(int ms)
{
    // Kinds 1 and 3 sound here, the counterpart of the test in ProcessComplex.
    const bool computes = kind == 1 || kind == 3;
    float bestPriority = -1.0f, bestRoll = 0.0f, sum = 0.0f;
    int counter = 0;
    size_t chosen = 0;
    float chosenIntensity = 0.0f;
    const ZUN::CObjectId none("");
    for (size_t i = 0; i < wheels.size(); ++i) {
        const DUN_CarSingleWheelSound& wheel = *wheels[i];
        const float intensity = computes ? Intensity(wheel) : 0.0f;
        // A wheel without a surface (the car in the air or not yet placed): the sounds keep
        // their last settings this frame.
        if (wheel.status.material.id == none) return;
        const int group = wheel.status.material.groupIndex;
        const float p = group >= 0 && group < kMaxTerrains ? priorities[group] : 0.5f;
        // Picks the wheel on the surface of highest priority. Equal priorities add up: rolls of
        // 0.4, 0.2, 0.3 and 0.1 keep the first wheel and average to 1.0 / 4 = 0.25. A roll above
        // the running sum takes over and restarts sum and count.
        if (p > bestPriority || (p == bestPriority && wheel.status.rollValue > bestRoll)) {
            bestRoll = wheel.status.rollValue;
            sum = intensity;
            counter = 1;
            bestPriority = p;
            chosen = i;
            chosenIntensity = intensity;
        } else if (p == bestPriority) {
            bestRoll += wheel.status.rollValue;
            sum += intensity;
            ++counter;
        }
    }
    if (wheels.empty()) return;
    if (counter > 0) bestRoll /= float(counter);
    DUN_CarSingleWheelSound& wheel = *wheels[chosen];
    if (sum > 0.0f) {
        const float s = VehicleSpeed();
        for (int t = 0; t < terrainCount; ++t) {
            const bool on = chosenIntensity > 0.0f && wheel.IsOn(t);
            for (int w = 0; w < waveFormCount; ++w) {
                CXR_WaveForm* h = wheel.waveForms[t][w];
                if (!h) continue;
                if (on) {
                    h->SetGainLimiter(limiterAttenuator);
                    h->SetGainGlobalWeight(viewAttenuator * chosenIntensity);
                    HoldGravel(h, bestRoll, SpeedRatio(s), ms);
                    h->SetEnabled(true);
                    h->SetFreqInput(bestRoll);
                    h->SetFreqWeightInput(SpeedRatio(s));
                    h->SetGainInput(bestRoll);
                    h->SetGainWeightInput(SpeedRatio(s));
                    // One wheel speaks for the whole car, so its sound sits at the car's position
                    // and not at the wheel's.
                    PlaceSound(*h, position);
                    h->Update(uint32_t(ms));
                } else if (h != gravelWaveForm && WaveFormPlays(h)) {
                    h->SetEnabled(false);
                }
            }
        }
    }
    // The wheels not chosen are switched off, or the last choice would go on sounding beside the
    // new one; gravel is again left to its tail.
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (i == chosen) continue;
        for (int t = 0; t < terrainCount; ++t)
            for (int w = 0; w < waveFormCount; ++w) {
                CXR_WaveForm* h = wheels[i]->waveForms[t][w];
                if (h && h != gravelWaveForm && WaveFormPlays(h)) h->SetEnabled(false);
            }
    }
    // The sum over several wheels can exceed 1, so the cap in PlayGravelTail matters: four wheels
    // at 0.7 give 2.8, and with half the hold left and a view attenuator of 1 the weight is still
    // 1.
    PlayGravelTail(sum, ms, true);
}

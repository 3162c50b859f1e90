// The engine sound: script and libraries, the engine's curves, placement and culling, and
// the car kit's event sounds.
#include "game/audio/CarEngineSound.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "game/audio/BackFireSound.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundScripts.h"
#include "game/audio/TransmissionSound.h"
#include "game/audio/WaveFormScript.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/Random.h"
#include "libs/iolib/RWStruct.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/soundlib/WaveForm.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(DUN_CarEngineSound, "DUN_CarEngineSound")
{
    // These are the weights UpdateWaveForms stores for inspection: the torque share, or the load
    // share when the preset's m_useLoadEngine is set. The two nested members are the preset values
    // it reads.
    c.Member("m_currentTorque", &DUN_CarEngineSound::m_currentTorque);
    c.Member("m_currentLoadEngine", &DUN_CarEngineSound::m_currentLoadEngine);
    c.NestedMember("m_loadEnginePreset.m_useLoadEngine", &DUN_CarEngineSound::m_loadEnginePreset,
                   &LoadEnginePreset::m_useLoadEngine);
    c.NestedMember("m_loadEnginePreset.m_inputFactor", &DUN_CarEngineSound::m_loadEnginePreset,
                   &LoadEnginePreset::m_inputFactor);
}

namespace {

// One character more than the longest name, for the terminating zero.
constexpr size_t kName = SoundScripts::kMaxName + 1;

// The engine script's main structure as the struct reader fills it.
struct MainRecord {
    // The reader finds each member by the offset given in MainDescription, so a member may move
    // here, but a new one needs its own row there and a copy in and out in ReadScript.
    char szFileName[kName];
    char szCarKitFileName[kName];
    float uiMinRpm, uiMaxRpm;
    int32_t uiWaveForms;
    // Three pairs, smaller distance first. The order is relied on by the six rows of
    // MainDescription and by both copies in ReadScript, so all of them change together.
    float distances[6]; // min, max; TV min, max; AI min, max
    float fEnginePosOffset;
    float fOverRevPercent;
    int32_t iTransmissionWaveforms;
    uint8_t bTransmissionActive;
    uint8_t bOscillatorActive;
    int32_t iOscillatorPeriod;
    float fOscillatorAmplitude;
    int32_t iEngineRPMDivisor;
    float fNegTorqueWeight;
    uint8_t bHasBackfire;
    uint8_t bAntilagActive;
};

struct BackfireRecord {
    // The positions are shared by the keys in BackfireDescription, the defaults in ReadScript and
    // its setter calls. Swapping two values in one place alone would mix up settings without any
    // error.
    float values[10]; // min and max gain, min and max duration, the four thresholds, max time, fade
    int32_t iSampleIndex;
};

// A readable row of the tables below; MakeFields turns it into the descriptor the reader takes.
struct Field {
    const char* key;
    int32_t type;
    size_t offset;
    int32_t count;
};

template <size_t N>
const RWFieldDescriptor* MakeFields(const Field (&fields)[N])
{
    // The array is never freed, because each caller keeps it in a function-local static that is
    // built once and used until the program ends. The braces zero it, so a key cut at the last
    // byte by strncpy is still terminated.
    auto* out = new RWFieldDescriptor[N]{};
    for (size_t i = 0; i < N; ++i) {
        std::strncpy(out[i].szName, fields[i].key, sizeof(out[i].szName) - 1);
        out[i].eType = fields[i].type;
        out[i].iOffset = int32_t(fields[i].offset);
        out[i].iCount = fields[i].count;
    }
    return out;
}

using F = RWFieldDescriptor;

const RWStructDescription& MainDescription()
{
    static const Field fields[] = {
        {"szFileName", F::kText, offsetof(MainRecord, szFileName), int32_t(kName)},
        {"szCarKitFileName", F::kText, offsetof(MainRecord, szCarKitFileName), int32_t(kName)},
        {"uiMinRpm", F::kFloat, offsetof(MainRecord, uiMinRpm), 1},
        {"uiMaxRpm", F::kFloat, offsetof(MainRecord, uiMaxRpm), 1},
        {"uiWaveForms", F::kInt, offsetof(MainRecord, uiWaveForms), 1},
        {"fMinDist", F::kFloat, offsetof(MainRecord, distances) + 0 * sizeof(float), 1},
        {"fMaxDist", F::kFloat, offsetof(MainRecord, distances) + 1 * sizeof(float), 1},
        {"fMinDistTV", F::kFloat, offsetof(MainRecord, distances) + 2 * sizeof(float), 1},
        {"fMaxDistTV", F::kFloat, offsetof(MainRecord, distances) + 3 * sizeof(float), 1},
        {"fMinDistAI", F::kFloat, offsetof(MainRecord, distances) + 4 * sizeof(float), 1},
        {"fMaxDistAI", F::kFloat, offsetof(MainRecord, distances) + 5 * sizeof(float), 1},
        {"fEnginePosOffset", F::kFloat, offsetof(MainRecord, fEnginePosOffset), 1},
        {"fOverRevPercent", F::kFloat, offsetof(MainRecord, fOverRevPercent), 1},
        {"iTransmissionWaveforms", F::kInt, offsetof(MainRecord, iTransmissionWaveforms), 1},
        {"bTransmissionActive", F::kFlag, offsetof(MainRecord, bTransmissionActive), 1},
        {"bOscillatorActive", F::kFlag, offsetof(MainRecord, bOscillatorActive), 1},
        {"iOscillatorPeriod", F::kInt, offsetof(MainRecord, iOscillatorPeriod), 1},
        {"fOscillatorAmplitude", F::kFloat, offsetof(MainRecord, fOscillatorAmplitude), 1},
        {"iEngineRPMDivisor", F::kInt, offsetof(MainRecord, iEngineRPMDivisor), 1},
        {"fNegTorqueWeight", F::kFloat, offsetof(MainRecord, fNegTorqueWeight), 1},
        {"bHasBackfire", F::kFlag, offsetof(MainRecord, bHasBackfire), 1},
        {"bAntilagActive", F::kFlag, offsetof(MainRecord, bAntilagActive), 1},
    };
    // The 22 is written by hand and has to equal the number of rows above; a row added without
    // raising it would lie past the stated count.
    static const RWStructDescription description = {int32_t(sizeof(MainRecord)), 22, MakeFields(fields)};
    return description;
}

const RWStructDescription& BackfireDescription()
{
    // The key texts, spelling included, are what the reader is given, so they can change only
    // together with the scripts.
    static const char* const keys[10] = {"fMinGain",          "fMaxGain",        "fMinDuration",
                                         "fMaxDuration",      "fAccumulatorTreshold", "fReleaseTreshold",
                                         "fDeactivationTreshold", "fTimeTreshold", "fMaxTimeValue",
                                         "fFadeTime"};
    static const Field fields[] = {
        {keys[0], F::kFloat, offsetof(BackfireRecord, values) + 0 * sizeof(float), 1},
        {keys[1], F::kFloat, offsetof(BackfireRecord, values) + 1 * sizeof(float), 1},
        {keys[2], F::kFloat, offsetof(BackfireRecord, values) + 2 * sizeof(float), 1},
        {keys[3], F::kFloat, offsetof(BackfireRecord, values) + 3 * sizeof(float), 1},
        {keys[4], F::kFloat, offsetof(BackfireRecord, values) + 4 * sizeof(float), 1},
        {keys[5], F::kFloat, offsetof(BackfireRecord, values) + 5 * sizeof(float), 1},
        {keys[6], F::kFloat, offsetof(BackfireRecord, values) + 6 * sizeof(float), 1},
        {keys[7], F::kFloat, offsetof(BackfireRecord, values) + 7 * sizeof(float), 1},
        {keys[8], F::kFloat, offsetof(BackfireRecord, values) + 8 * sizeof(float), 1},
        {keys[9], F::kFloat, offsetof(BackfireRecord, values) + 9 * sizeof(float), 1},
        {"iSampleIndex", F::kInt, offsetof(BackfireRecord, iSampleIndex), 1},
    };
    // Ten floats and the sample index make the 11 rows.
    static const RWStructDescription description = {int32_t(sizeof(BackfireRecord)), 11, MakeFields(fields)};
    return description;
}

bool IsInvalidName(const std::string& name)
{
    // Either form means that no library was named. ReadScript uses this to tell whether a car has
    // a kit at all, and the two setup methods refuse to load such a name.
    return name.empty() || ZUN::EqualsNoCaseAscii(name.c_str(), "Invalidname!");
}

// Null in gives null out, so the loops over the sound table need no separate test for empty slots.
CXR_Sound3D* As3D(CXR_Sound* sound) { return dynamic_cast<CXR_Sound3D*>(sound); }

bool BeginsWith(const char* text, const char* prefix)
{
    // Only the letters a to z are folded, whatever the locale. A text shorter than the prefix
    // fails first, which keeps the loop inside both strings.
    const size_t n = std::strlen(prefix);
    if (std::strlen(text) < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'a' && a <= 'z') a = char(a - 32);
        if (b >= 'a' && b <= 'z') b = char(b - 32);
        if (a != b) return false;
    }
    return true;
}

void Place(CXR_Sound* sound, const ZUN::GVector3& at, const ZUN::GVector3& velocity)
{
    // Empty slots and 2D sounds have no place in the world and pass through untouched.
    if (CXR_Sound3D* placed = As3D(sound)) {
        placed->SetPos(at);
        placed->SetVel(velocity);
    }
}

ZUN::GVector3 Add(const ZUN::GVector3& a, const ZUN::GVector3& b, float scale)
{
    // A negative scale steps backwards along b, which is how the exhaust is put behind the engine.
    return ZUN::GVector3{a.x + b.x * scale, a.y + b.y * scale, a.z + b.z * scale};
}

} // namespace

DUN_CarEngineSound::DUN_CarEngineSound(const char* engineName, bool instance)
    : randomSeed(uint32_t(PerformanceClock::NowMicroseconds())), name(engineName ? engineName : ""),
      instanceFlag(instance)
{
    // An empty slot is -1 because 0 is a valid index into the sound table.
    std::fill(std::begin(exhaustSounds), std::end(exhaustSounds), -1);
    std::fill(std::begin(antilagSounds), std::end(antilagSounds), -1);
}

DUN_CarEngineSound::~DUN_CarEngineSound() { Release(); }

void DUN_CarEngineSound::Report(const std::string& line)
{
    // Several findings of one read share a single line, joined by semicolons and each led by the
    // script's name.
    if (!m_loadReport.empty()) m_loadReport += "; ";
    m_loadReport += scriptFile + ": " + line;
}

void DUN_CarEngineSound::ReadWaveForms(CRWStruct& reader, int slot)
{
    WaveFormRecord record;
    // The script's own count is kept for reading while uiWaveForms is cut to the table. With 30 in
    // the script, 30 structures are read, 24 are stored and the last 6 only move the reader on.
    const int read = uiWaveForms;
    if (uiWaveForms > kMaxWaveForms) {
        Report(std::to_string(uiWaveForms) + " engine wave forms, the first 24 kept");
        uiWaveForms = kMaxWaveForms;
    }
    for (int i = 0; i < read; ++i) {
        // Structures past the table are read all the same, so the ones after stay in place.
        WaveFormScript::Read(reader, slot, record);
        if (i >= kMaxWaveForms) continue;
        // A second read fills the wave forms that already exist instead of replacing them, so
        // nothing is leaked and pointers to them stay valid.
        if (!waveForms[i]) waveForms[i] = new CXR_WaveForm(("WaveForm" + std::to_string(i)).c_str());
        WaveFormScript::Apply(record, *waveForms[i], true, true);
    }
}

bool DUN_CarEngineSound::ReadScript(const char* fileName, bool insist)
{
    bool result = true;
    // A null or empty name reads the script named last, which is how a script is read again.
    if (fileName && *fileName) scriptFile = fileName;
    m_loadReport.clear();
    CRWStruct reader;
    const int slot = reader.Open(scriptFile.c_str(), insist);
    if (slot < 0) {
        result = false;
    } else {
        MainRecord main{};
        // The record starts with the present values, so a field the reader leaves alone comes back
        // unchanged. The oscillator, divisor and torque weight have no member in this class and
        // start from fixed values instead; the flags not set here start at zero.
        SoundScripts::CopyName(main.szFileName, szFileName.c_str());
        SoundScripts::CopyName(main.szCarKitFileName, szCarKitFileName.c_str());
        main.uiMinRpm = uiMinRpm, main.uiMaxRpm = uiMaxRpm;
        main.uiWaveForms = uiWaveForms;
        const float distances[6] = {fMinDist, fMaxDist, fMinDistTV, fMaxDistTV, fMinDistAI, fMaxDistAI};
        std::memcpy(main.distances, distances, sizeof distances);
        main.fEnginePosOffset = fEnginePosOffset;
        main.fOverRevPercent = fOverRevPercent;
        main.iTransmissionWaveforms = iTransmissionWaveforms;
        main.iOscillatorPeriod = 1000;
        main.fOscillatorAmplitude = 1.0f;
        main.iEngineRPMDivisor = 50;
        main.fNegTorqueWeight = 1.0f;
        main.bAntilagActive = bAntilagActive ? 1 : 0;
        reader.Read(slot, &main, MainDescription());
        // A text that fills its whole array would have no terminator, and the conversion to
        // std::string would run past it.
        main.szFileName[kName - 1] = main.szCarKitFileName[kName - 1] = '\0';
        szFileName = main.szFileName;
        szCarKitFileName = main.szCarKitFileName;
        uiMinRpm = main.uiMinRpm, uiMaxRpm = main.uiMaxRpm;
        // A negative count becomes zero, so the reading loop and the later loops do nothing.
        uiWaveForms = main.uiWaveForms < 0 ? 0 : main.uiWaveForms;
        fMinDist = main.distances[0], fMaxDist = main.distances[1];
        fMinDistTV = main.distances[2], fMaxDistTV = main.distances[3];
        fMinDistAI = main.distances[4], fMaxDistAI = main.distances[5];
        fEnginePosOffset = main.fEnginePosOffset;
        fOverRevPercent = main.fOverRevPercent;
        iTransmissionWaveforms = main.iTransmissionWaveforms < 0 ? 0 : main.iTransmissionWaveforms;
        bAntilagActive = main.bAntilagActive != 0;

        // The backfire's values come whether or not the script has one: the layout holds them.
        CXR_BackFireSound defaults;
        // A fresh backfire object supplies the starting values, so the defaults are kept in that
        // class alone. The order is that of BackfireRecord.
        BackfireRecord fire{{defaults.GetMinGain(), defaults.GetMaxGain(), defaults.GetMinDuration(),
                             defaults.GetMaxDuration(), defaults.GetAccumulatorTreshold(),
                             defaults.GetReleaseTreshold(), defaults.GetDeactivationTreshold(),
                             defaults.GetTimeTreshold(), defaults.GetMaxTimeValue(), defaults.GetFadeTime()},
                            0};
        reader.Read(slot, &fire, BackfireDescription());
        if (main.bHasBackfire) {
            // A repeated read builds a new backfire from the script instead of mixing new settings
            // with the state of the old one.
            delete backfire;
            backfire = new CXR_BackFireSound();
            backfire->enabled = true;
            backfire->SetMinGain(fire.values[0]);
            backfire->SetMaxGain(fire.values[1]);
            backfire->SetMinDuration(fire.values[2]);
            backfire->SetMaxDuration(fire.values[3]);
            backfire->SetAccumulatorTreshold(fire.values[4]);
            backfire->SetReleaseTreshold(fire.values[5]);
            backfire->SetDeactivationTreshold(fire.values[6]);
            backfire->SetTimeTreshold(fire.values[7]);
            backfire->SetMaxTimeValueAccumulator(fire.values[8]);
            backfire->SetFadeTime(fire.values[9]);
            backfire->sampleIndex = fire.iSampleIndex;
            if (backfire->GetMaxTimeValue() <= backfire->GetTimeTreshold())
                Report("the backfire's fMaxTimeValue is not above fTimeTreshold: every backfire takes the maxima");
        }
        // The engine starts at the bottom of its curves until SetRpm gives a real speed.
        soundRpm = uiMinRpm;
        // The structures are taken one after another: main, backfire, engine wave forms,
        // transmission wave forms. Changing this order would fill records from the wrong
        // structures.
        ReadWaveForms(reader, slot);
        if (iTransmissionWaveforms > 0) {
            delete transmission;
            transmission = new DUN_TransmissionSound(this);
            transmission->active = main.bTransmissionActive != 0;
            transmission->oscillatorActive = main.bOscillatorActive != 0;
            transmission->SetOscillatorPeriod(main.iOscillatorPeriod);
            transmission->SetNegativeTorqueWeight(main.fNegTorqueWeight);
            transmission->SetOscillatorAmplitude(main.fOscillatorAmplitude);
            transmission->SetRPMDivisor(main.iEngineRPMDivisor);
            // As with the engine's wave forms, the full count is read and only the first 4 are
            // kept, so 6 in the script mean two read and dropped.
            const int read = iTransmissionWaveforms;
            if (iTransmissionWaveforms > kMaxTransmissionWaveForms) {
                Report(std::to_string(iTransmissionWaveforms) + " transmission wave forms, the first 4 kept");
                iTransmissionWaveforms = kMaxTransmissionWaveForms;
            }
            WaveFormRecord record;
            for (int j = 0; j < read; ++j) {
                WaveFormScript::Read(reader, slot, record);
                if (j >= kMaxTransmissionWaveForms) continue;
                auto* waveForm = new CXR_WaveForm(("WaveForm" + std::to_string(j)).c_str());
                WaveFormScript::Apply(record, *waveForm, transmission->active, false);
                transmission->AddWaveForm(waveForm);
                waveForm->SetEnabled(transmission->active);
            }
        }
        reader.Close(slot);
    }
    // Once the sounds exist, another read changes only the values and curves; no library is loaded
    // and no sound created a second time. A script that could not be opened ends here on the first
    // read.
    if (!soundsReady) {
        if (!result) return false;
        result = SetupEngineSounds(szFileName.c_str(), insist);
        // The kit comes after the engine because it takes the sound slots behind the engine's own.
        if (!IsInvalidName(szCarKitFileName)) result = SetupCarKitSounds(szCarKitFileName.c_str(), insist);
    }
    // This has to follow the setup: the frequency points are scaled by the base frequency of the
    // bound sounds, which do not exist before it.
    if (result) RescaleFrequencyPoints();
    return result;
}

bool DUN_CarEngineSound::SetupEngineSounds(const char* libraryFile, bool insist)
{
    // With audio disabled nothing is created and the result is false, which ReadScript passes on
    // when it loads for the first time.
    if (CXR_AudioManager::IsAudioDisabled()) return false;
    szFileName = libraryFile ? libraryFile : "";
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    // A library already held is used again, so a repeated call does not request it twice.
    if (!engineLib) {
        if (IsInvalidName(szFileName) || !audio) return false;
        engineLib = audio->CreateSoundLib(szFileName.c_str(), insist, false, nullptr);
    }
    if (!engineLib) return false;
    if (!soundsReady) {
        soundsReady = true;
        // One running index serves both loops: engine sounds fill the table from 0, transmission
        // sounds follow, and the kit is later put behind them. Wave forms without a sample take no
        // slot, so this part of the table has no gaps.
        int n = 0;
        for (CXR_WaveForm* waveForm : waveForms) {
            if (!waveForm) continue;
            // An index of -1 means the wave form has no sample. It is then bound to null, as it is
            // when the table is full.
            CXR_SoundTemplate* source =
                waveForm->soundIndex != -1 ? engineLib->GetSoundTemplate(waveForm->soundIndex) : nullptr;
            CXR_Sound* sound = source && n < kMaxSounds ? source->CreateSound() : nullptr;
            if (sound) sounds[n++] = sound;
            waveForm->BindSound(sound, true);
        }
        for (int j = 0; transmission && j < iTransmissionWaveforms; ++j) {
            CXR_WaveForm* waveForm = transmission->GetWaveForm(j);
            if (!waveForm) continue;
            CXR_SoundTemplate* source =
                waveForm->soundIndex != -1 ? engineLib->GetSoundTemplate(waveForm->soundIndex) : nullptr;
            CXR_Sound* sound = source && n < kMaxSounds ? source->CreateSound() : nullptr;
            if (sound) {
                // The sound is kept in the table even if it is not bound below, so Release and the
                // level setting still reach it.
                sounds[n++] = sound;
                // The whine is placed: a 2D sample stays unbound and silent.
                if (As3D(sound)) waveForm->BindSound(sound, true);
            } else {
                waveForm->BindSound(nullptr, true);
            }
        }
    }
    // This runs on each successful call, not just the first, so a repeated setup brings the normal
    // distances and looping back to whatever the table holds.
    for (CXR_Sound* sound : sounds) {
        if (!sound) continue;
        sound->SetLooping(true);
        if (CXR_Sound3D* placed = As3D(sound)) {
            placed->SetMaxDist(fMaxDist);
            placed->SetMinDist(fMinDist);
        }
    }
    return true;
}

int DUN_CarEngineSound::FirstFreeSound() const
{
    // A full table gives kMaxSounds, with which the kit loop runs zero times and the report counts
    // 0 sounds kept.
    for (int i = 0; i < kMaxSounds; ++i)
        if (!sounds[i]) return i;
    return kMaxSounds;
}

bool DUN_CarEngineSound::SetupCarKitSounds(const char* libraryFile, bool insist)
{
    if (CXR_AudioManager::IsAudioDisabled()) return false;
    szCarKitFileName = libraryFile ? libraryFile : "";
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    if (!carKitLib) {
        if (IsInvalidName(szCarKitFileName) || !audio) return false;
        carKitLib = audio->CreateSoundLib(szCarKitFileName.c_str(), insist, false, nullptr);
    }
    if (!carKitLib) return false;
    const int first = FirstFreeSound();
    const int templates = carKitLib->GetTemplateCount();
    // With 40 slots taken and 20 kit sounds, 13 fit into the 53 and the last 7 are left out.
    if (first + templates > kMaxSounds)
        Report(szCarKitFileName + ": " + std::to_string(templates) + " kit sounds, " +
               std::to_string(kMaxSounds - first) + " kept (an engine holds 53 sounds)");
    for (int j = 0; j < templates && first + j < kMaxSounds; ++j) {
        CXR_SoundTemplate* source = carKitLib->GetSoundTemplate(j);
        CXR_Sound* sound = source ? source->CreateSound() : nullptr;
        // Template j goes to slot first + j even if no sound could be created. The gap keeps
        // positions in the kit and slots in step, which the backfire's sample index needs.
        sounds[first + j] = sound;
        if (!sound) continue;
        // Every kit sound starts out looping. Those played once, the shifts and the exhaust pops,
        // switch it off when they are played.
        sound->SetLooping(true);
        if (CXR_Sound3D* placed = As3D(sound)) {
            placed->SetMaxDist(fMaxDist);
            placed->SetMinDist(fMinDist);
        }
    }
    // The search by name needs the filled table, so it comes after the loop.
    ClassifyKit();
    carKitReady = true;
    if (backfire) {
        const int at = first + backfire->sampleIndex;
        // The sample index counts within the kit: with 12 engine sounds, index 3 means slot 15. A
        // negative index or one past the table gives the backfire no sound.
        backfire->SetSound(backfire->sampleIndex >= 0 && at < kMaxSounds ? sounds[at] : nullptr);
    }
    return true;
}

void DUN_CarEngineSound::ClassifyKit()
{
    exhaustCount = antilagCount = 0;
    // All results of an earlier search are cleared first, since the first-match rule below would
    // otherwise keep old indices.
    std::fill(std::begin(exhaustSounds), std::end(exhaustSounds), -1);
    std::fill(std::begin(antilagSounds), std::end(antilagSounds), -1);
    wiperUpSound = wiperDownSound = windSound = gearUpSound = gearUpHiLoadSound = gearDownSound = -1;
    gearDownHiLoadSound = gearBlockedSound = gearMisalignedSound = pistonSound = -1;
    int exhaustsFound = 0;
    // Keeps the lowest slot whose name fits; later matches are ignored.
    auto first = [](int& slot, int i) {
        if (slot < 0) slot = i;
    };
    for (int i = 0; i < kMaxSounds; ++i) {
        if (!sounds[i]) continue;
        const char* n = sounds[i]->GetName();
        if (BeginsWith(n, "Exhaust")) {
            // Counts every match, while exhaustCount stops at the size of the list, so the report
            // below can give the real number.
            ++exhaustsFound;
            if (exhaustCount < kMaxExhaustSounds) exhaustSounds[exhaustCount++] = i;
        }
        if (bAntilagActive && BeginsWith(n, "Antilag") && antilagCount < kMaxAntilagSounds)
            antilagSounds[antilagCount++] = i;
        // A name such as GearUpHiLoad passes this test as well. A kit has to list its plain GearUp
        // sound first for gearUpSound to hold it; the same goes for GearDown.
        if (BeginsWith(n, "GearUp")) first(gearUpSound, i);
        if (BeginsWith(n, "GearDown")) first(gearDownSound, i);
        if (BeginsWith(n, "GearUpHiLoad")) first(gearUpHiLoadSound, i);
        if (BeginsWith(n, "GearDownHiLoad")) first(gearDownHiLoadSound, i);
        if (BeginsWith(n, "GearDamaged_blocked")) first(gearBlockedSound, i);
        if (BeginsWith(n, "GearDamaged_misaligned")) first(gearMisalignedSound, i);
        // The wipers differ from the other sounds: a later match replaces an earlier one.
        if (BeginsWith(n, "WindscreenWiperUp"))
            wiperUpSound = i;
        else if (BeginsWith(n, "WindscreenWiperDown"))
            wiperDownSound = i;
        if (BeginsWith(n, "SnappedPiston")) first(pistonSound, i);
        // The whole name has to match here, apart from case, so WindEffect2 is not taken.
        if (ZUN::EqualsNoCaseAscii(n, "WindEffect")) first(windSound, i);
    }
    if (exhaustsFound > kMaxExhaustSounds)
        Report(szCarKitFileName + ": " + std::to_string(exhaustsFound) + " \"Exhaust\" sounds, the first 10 kept");
    for (int k = 0; bAntilagActive && k < antilagCount; ++k) sounds[antilagSounds[k]]->SetLooping(true);
    // With no antilag sound in the kit the feature is switched off, so Update skips UpdateAntilag.
    // The script's flag alone is therefore not enough to hear it.
    if (antilagCount == 0) bAntilagActive = false;
    if (pistonSound >= 0) sounds[pistonSound]->SetLooping(true);
    // An earlier pick could lie outside the new lists, so the next pop or antilag chooses again.
    currentExhaust = currentAntilag = -1;
}

void DUN_CarEngineSound::RescaleFrequencyPoints()
{
    for (CXR_WaveForm* waveForm : waveForms) {
        if (!waveForm) continue;
        // A wave form without a bound sound falls back to its own base frequency, so its points
        // are still scaled. The transmission's wave forms below are scaled only when a sound is
        // bound.
        const bool bound = waveForm->soundIndex != -1 && waveForm->GetSound();
        WaveFormScript::RescaleFrequencyPoints(
            *waveForm, float(bound ? waveForm->GetSound()->GetBaseFrequency() : waveForm->GetBaseFrequency()));
    }
    // The loop covers all slots of the transmission, and empty ones are skipped, so it does not
    // depend on the script's count.
    for (int j = 0; transmission && j < DUN_TransmissionSound::kMaxWaveForms; ++j) {
        CXR_WaveForm* waveForm = transmission->GetWaveForm(j);
        if (waveForm && waveForm->soundIndex != -1 && waveForm->GetSound())
            WaveFormScript::RescaleFrequencyPoints(*waveForm, float(waveForm->GetSound()->GetBaseFrequency()));
    }
}

DUN_CarEngineSound* DUN_CarEngineSound::Clone() const
{
    auto* clone = new DUN_CarEngineSound("Cloned Engine", true);
    clone->uiMinRpm = uiMinRpm, clone->uiMaxRpm = uiMaxRpm;
    clone->vehicleIdleRpm = vehicleIdleRpm, clone->vehicleMaxRpm = vehicleMaxRpm;
    clone->uiWaveForms = uiWaveForms;
    clone->fMinDist = fMinDist, clone->fMaxDist = fMaxDist;
    clone->fMinDistTV = fMinDistTV, clone->fMaxDistTV = fMaxDistTV;
    clone->fMinDistAI = fMinDistAI, clone->fMaxDistAI = fMaxDistAI;
    clone->fOverRevPercent = fOverRevPercent;
    clone->iTransmissionWaveforms = iTransmissionWaveforms;
    clone->fEnginePosOffset = fEnginePosOffset;
    // This has to be set before the kit is set up: ClassifyKit collects antilag sounds only while
    // the flag is on.
    clone->bAntilagActive = bAntilagActive;
    clone->enabled = enabled;
    clone->scriptFile = scriptFile;
    for (int i = 0; i < kMaxWaveForms; ++i)
        if (waveForms[i]) clone->waveForms[i] = WaveFormScript::Copy(*waveForms[i], "Cloned WF");
    if (transmission) {
        // The copy is tied to the clone, not to this engine, and has to be in place before
        // SetupEngineSounds binds its wave forms.
        auto* copy = new DUN_TransmissionSound(clone);
        copy->active = transmission->active;
        copy->oscillatorActive = transmission->oscillatorActive;
        copy->SetOscillatorPeriod(transmission->oscillatorPeriod);
        copy->SetNegativeTorqueWeight(transmission->negativeTorqueWeight);
        copy->SetOscillatorAmplitude(transmission->oscillatorAmplitude);
        copy->SetRPMDivisor(transmission->rpmDivisor);
        for (int j = 0; j < DUN_TransmissionSound::kMaxWaveForms; ++j)
            if (const CXR_WaveForm* w = transmission->GetWaveForm(j))
                copy->AddWaveForm(WaveFormScript::Copy(*w, ("WaveForm" + std::to_string(j)).c_str()));
        clone->transmission = copy;
    }
    // The clone asks for the library and creates its sounds itself, so each engine plays and
    // releases its own. Distances, wave forms and transmission are already copied at this point
    // because the setup uses them.
    clone->SetupEngineSounds(szFileName.c_str(), false);
    // For an engine without a kit the name is invalid and the call returns at once, so no test is
    // needed here.
    clone->SetupCarKitSounds(szCarKitFileName.c_str(), false);
    // From here on it is the running state, which the setup does not need.
    clone->soundRpm = soundRpm;
    clone->gear = gear;
    clone->currentGear = currentGear;
    clone->previousGear = previousGear;
    clone->view = view;
    clone->torque = torque;
    clone->maxTorque = maxTorque;
    clone->minTorque = minTorque;
    clone->wiperMode = wiperMode;
    clone->m_attenuation[0] = m_attenuation[0];
    clone->m_attenuation[2] = m_attenuation[2];
    clone->m_attenuation[3] = m_attenuation[3];
    clone->cullDistance = cullDistance;
    clone->inRange = inRange;
    clone->justLeftRange = justLeftRange;
    clone->culled = culled;
    clone->vehicleSpeed = vehicleSpeed;
    if (backfire) {
        delete clone->backfire;
        clone->backfire = backfire->Clone();
    }
    return clone;
}

void DUN_CarEngineSound::Release()
{
    // The sounds are silenced while their libraries still exist. The pointers are only cleared,
    // not deleted.
    for (CXR_Sound*& sound : sounds) {
        if (sound) sound->Stop();
        sound = nullptr;
    }
    if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) {
        if (engineLib) audio->DestroySoundLib(engineLib);
        if (carKitLib) audio->DestroySoundLib(carKitLib);
    }
    // Pointers are nulled as they are let go, here and below, so a second call, such as the
    // destructor's after an explicit release, finds nothing left to free.
    engineLib = carKitLib = nullptr;
    for (CXR_WaveForm*& waveForm : waveForms) {
        delete waveForm;
        waveForm = nullptr;
    }
    owner = nullptr;
    delete transmission;
    transmission = nullptr;
    delete backfire;
    backfire = nullptr;
}

void DUN_CarEngineSound::SetRpm(float rpm)
{
    // fOverRevPercent is a fraction: with a maximum of 8000 and 0.1, speeds above 8800 are cut to
    // 8800.
    const float r = std::min(rpm, vehicleMaxRpm * (1.0f + fOverRevPercent));
    // Limits not given yet (or idle at the maximum) leave no speed range to map from.
    if (!(vehicleMaxRpm > vehicleIdleRpm)) {
        soundRpm = uiMinRpm;
        return;
    }
    // Maps the car's speed range onto the script's. With 1000 to 8000 for the car and 2000 to 9000
    // for the script, 4500 gives 5500. A speed below idle gives less than uiMinRpm, which Update
    // raises again.
    soundRpm = (r - vehicleIdleRpm) / (vehicleMaxRpm - vehicleIdleRpm) * (uiMaxRpm - uiMinRpm) + uiMinRpm;
}

void DUN_CarEngineSound::SetTorque(float t)
{
    // The transmission torque keeps its sign and is not smoothed; Update feeds it to the backfire.
    // In neutral it is zero.
    transmissionTorque = gear != 0 ? t : 0.0f;
    // Lifting off cuts the torque at once, while rising torque is smoothed below 90 % of uiMaxRpm:
    // from 100 with an input of 200 it goes to 170, then to 191. Above that it follows directly.
    // SetRpm has to run first, as soundRpm decides the case.
    if (t <= 0.0f)
        torque = 0.0f;
    else if (soundRpm < 0.9f * uiMaxRpm)
        torque = 0.3f * torque + 0.7f * t;
    else
        torque = t;
    // The lower limit applies after a cut to zero too, so a positive minTorque stays audible. The
    // upper limit comes last and wins if the two cross.
    torque = std::max(torque, minTorque);
    torque = std::min(torque, maxTorque);
}

void DUN_CarEngineSound::SetGear(int newGear, int newGearEvent, bool highlighted)
{
    // The race leaves a blocked shift posted until it sees the acknowledgement.
    if (gearEvent == 1) {
        // gearEvent still holds what the previous call stored, here 1, so PlayGearUp picks the
        // blocked sound whatever the gear numbers say. The flag set on the owner's input is the
        // acknowledgement.
        PlayGearUp(highlighted);
        if (owner) owner->GetInput()->SetEventFlag(VehicleSound::kEventGearBlocked, true);
    } else {
        // Leaving reverse for neutral (-1 to 0) raises the number but plays nothing; 0 to 1 and 1
        // to 2 do play.
        if (newGear > currentGear && newGear > 0) PlayGearUp(highlighted);
        if (newGear < currentGear) PlayGearDown(highlighted);
    }
    gear = currentGear = newGear;
    // Stored last, because the play methods above choose their sound by the former event.
    gearEvent = newGearEvent;
}

bool DUN_CarEngineSound::SetEngineState(const VehicleSound::EngineState& state, float speed, const float* carPosition)
{
    if (carPosition) position = ZUN::GVector3{carPosition[0], carPosition[1], carPosition[2]};
    // The speed is taken even while the engine is disabled, and before torque and gear, since both
    // of those read soundRpm.
    SetRpm(state.rpm);
    if (enabled) {
        vehicleSpeed = speed;
        SetTorque(state.torque);
        SetGear(state.gear, state.gearEvent, OwnerHighlighted());
        SetLoad(state.load);
        pistonLevel = state.pistonLevel;
        antilag = state.antilag;
    }
    // inRange is the result of the latest Update. The return value says whether the pop was taken,
    // and it is true even if the kit has no exhaust sound; a pop out of range is refused.
    if (state.exhaustPop && inRange) {
        PlayExhaustPop();
        return true;
    }
    return false;
}

bool DUN_CarEngineSound::OwnerHighlighted() const { return owner && owner->m_bIsHighlighted; }

void DUN_CarEngineSound::SetAttenuationMode(float engine, float exhaust, float transmissionGain, float antilagGain,
                                            float gearShift)
{
    // The position in this list is the index into m_attenuation used by the other methods, for
    // example 3 for antilag and 4 for gear shifts.
    const float values[5] = {engine, exhaust, transmissionGain, antilagGain, gearShift};
    // Unchanged values end here, so the wave forms are not visited again when the caller repeats
    // the same mode.
    if (std::equal(std::begin(values), std::end(values), std::begin(m_attenuation))) return;
    std::copy(std::begin(values), std::end(values), std::begin(m_attenuation));
    if (backfire) backfire->SetViewAttenuator(exhaust);
    if (transmission) transmission->transmissionAttenuator = transmissionGain;
    for (int i = kMaxWaveForms - 1; i >= 0; --i) {
        if (!waveForms[i]) continue;
        // Only usages 0 and 1 take a weight; a wave form with another usage keeps the one it has.
        if (waveForms[i]->usage == 0) waveForms[i]->SetGainGlobalWeight(engine);
        if (waveForms[i]->usage == 1) waveForms[i]->SetGainGlobalWeight(exhaust);
    }
}

void DUN_CarEngineSound::SetLevelAll(float level)
{
    // The level reaches the sounds present now. Gear shifts and wind replace it with 0.5 on their
    // own sounds when they play.
    m_level = level;
    for (CXR_Sound* sound : sounds)
        if (sound) sound->SetLevel(level);
}

void DUN_CarEngineSound::SetView(int index)
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both -1 and
    // 11. A rejected index leaves the former view in place.
    if (unsigned(index) < 11u) view = index;
}

void DUN_CarEngineSound::ApplyDistances(float maxDist, float minDist)
{
    bool any3D = false;
    for (CXR_Sound* sound : sounds)
        if (CXR_Sound3D* placed = As3D(sound)) {
            placed->SetMaxDist(maxDist);
            placed->SetMinDist(minDist);
            any3D = true;
        }
    // The range beyond which Update silences the car follows the distances its sounds were given.
    // A table without 3D sounds leaves it as it was.
    if (any3D) cullDistance = maxDist;
}

void DUN_CarEngineSound::SetTVMode(bool tv)
{
    m_tvMode = tv;
    if (tv)
        ApplyDistances(fMaxDistTV, fMinDistTV);
    else if (!OwnerHighlighted())
        ApplyDistances(fMaxDistAI, fMinDistAI);
    else
        ApplyDistances(fMaxDist, fMinDist);
}

void DUN_CarEngineSound::SetEnabled(bool on)
{
    enabled = on;
    for (int i = kMaxWaveForms - 1; i >= 0; --i)
        if (waveForms[i]) waveForms[i]->SetEnabled(on);
    // The sounds are stopped when switching on as well as off, so an engine just enabled begins
    // from silence.
    for (CXR_Sound* sound : sounds)
        if (sound) {
            sound->Stop();
            sound->Update(0, false);
        }
}

void DUN_CarEngineSound::SetCulled(bool isCulled)
{
    if (isCulled) {
        // Both range flags are cleared so that Update does not handle a range exit for a car that
        // has already been silenced here.
        justLeftRange = false;
        inRange = false;
        // The switching off is done once, on the change to culled; further calls only clear the
        // range flags.
        if (!culled) {
            for (int i = kMaxWaveForms - 1; i >= 0; --i)
                if (waveForms[i]) waveForms[i]->SetEnabled(false);
            if (backfire) {
                backfire->Reset();
                backfire->enabled = false;
            }
        }
        culled = true;
        return;
    }
    culled = false;
    // The wave forms are not enabled here: UpdateWaveForms does so on the next update in range.
    if (backfire) backfire->enabled = true;
}

void DUN_CarEngineSound::Update(const float* carPosition, const float* carVelocity, int elapsedMs, bool force)
{
    ++m_updates;
    // A negative time would turn into a huge unsigned one, so it counts as zero.
    const uint32_t ms = elapsedMs > 0 ? uint32_t(elapsedMs) : 0u;
    velocity = ZUN::GVector3{carVelocity[0], carVelocity[1], carVelocity[2]};
    position = ZUN::GVector3{carPosition[0], carPosition[1], carPosition[2]};
    const ZUN::CSoundListener* listener = CXR_AudioManager::GetListener();
    // The placement goes by the owner's view, not by the view set through SetView. Without an
    // owner the -1 selects the outside placement.
    const int ownerView = owner ? owner->m_iView : -1;
    if (listener && (ownerView == 3 || ownerView == 4 || ownerView == 10)) {
        // Inside the car the engine sits ahead of the ears and the exhaust behind them.
        const float* l = listener->GetPosition();
        const float* f = listener->GetFront();
        const ZUN::GVector3 ears{l[0], l[1], l[2]}, front{f[0], f[1], f[2]};
        // With an offset of 2 the engine is put 2 ahead of the listener, the gear sounds' position
        // 1 ahead and the exhaust 1 behind. This position replaces the car's, so the distance test
        // below measures from it too.
        enginePosition = Add(ears, front, fEnginePosOffset);
        position = Add(ears, front, fEnginePosOffset * 0.5f);
        exhaustPosition = Add(ears, front, -fEnginePosOffset * 0.5f);
    } else {
        // Stands in for the car's forward axis when there is no owner to ask.
        ZUN::GVector3 axis{0.0f, 0.0f, -1.0f};
        if (owner) {
            const float* a = owner->GetInput()->GetTransform()->forward;
            axis = ZUN::GVector3{a[0], a[1], a[2]};
        }
        // Seen from outside, engine and exhaust are a full offset on either side of the car's
        // position, twice the offset apart.
        enginePosition = Add(position, axis, fEnginePosOffset);
        exhaustPosition = Add(position, axis, -fEnginePosOffset);
    }
    wasInRange = inRange;
    // The highlighted car, or an engine without an owner, is never cut by distance.
    if (!owner || OwnerHighlighted()) {
        justLeftRange = false;
        inRange = true;
    } else {
        // Without a listener the distance stays 0 and the car counts as in range.
        float d2 = 0.0f;
        if (listener) {
            const float* l = listener->GetPosition();
            const float dx = l[0] - position.x, dy = l[1] - position.y, dz = l[2] - position.z;
            d2 = dx * dx + dy * dy + dz * dz;
        }
        // Squared lengths are compared, which spares the root. With a cull distance of 100, a car
        // 120 away gives 14400 against 10000 and is out of range unless the update is forced.
        if (d2 > cullDistance * cullDistance && !force) {
            // Set only on the frame that crosses the limit, so the wave forms are switched off
            // once and not on each later frame.
            if (inRange) justLeftRange = true;
            inRange = false;
        } else {
            inRange = true;
        }
    }
    if (inRange || force) {
        justLeftRange = false;
        // A disabled engine still has its positions and range worked out above, so they are
        // current when it is enabled again; a forced update goes on regardless.
        if (!enabled && !force) return;
        // Speeds below the script's range would fall off the curves, so the lowest one is held.
        soundRpm = std::max(soundRpm, uiMinRpm);
        previousGear = gear;
        UpdateWaveForms(ms);
        if (transmission && OwnerHighlighted() && transmission->active)
            transmission->Update(ms, position, velocity);
        if (backfire) {
            // The backfire is switched by the highlight on each frame but updated either way. It
            // takes its time in seconds, unlike the sounds.
            backfire->enabled = OwnerHighlighted();
            backfire->Update(transmissionTorque, float(ms) / 1000.0f, exhaustPosition, velocity);
        }
        UpdateWipers(ms);
        UpdateWind(ms);
        UpdateGearSounds();
        // The exhaust goes first because its result silences the antilag on the same frame.
        const bool exhaustPlaying = UpdateExhaust(ms);
        if (bAntilagActive) UpdateAntilag(ms, exhaustPlaying);
        // A piston sound at index 0 (a kit without engine samples) plays too.
        if (pistonSound >= 0 && sounds[pistonSound]) UpdateSnappedPiston();
        return;
    }
    if (justLeftRange) {
        for (CXR_WaveForm* waveForm : waveForms)
            if (waveForm) waveForm->SetEnabled(false);
        justLeftRange = false;
    }
}

void DUN_CarEngineSound::UpdateWaveForms(uint32_t ms)
{
    for (int i = 0; i < uiWaveForms && i < kMaxWaveForms; ++i) {
        CXR_WaveForm* waveForm = waveForms[i];
        if (!waveForm) continue;
        // Enabled on each frame, which brings back wave forms switched off by a range exit or by
        // culling.
        waveForm->SetEnabled(true);
        float w = 0.0f, f = 0.0f;
        if (m_loadEnginePreset.m_useLoadEngine) {
            // Driven by load, the frequency weight f stays 0; driven by torque, below, both
            // weights are the same share.
            w = std::clamp(load * m_loadEnginePreset.m_inputFactor, 0.0f, 1.0f);
            m_currentLoadEngine = w;
        } else {
            const float d = std::max(torque, 0.0f);
            // As d is not negative, d below maxTorque means that maxTorque is above zero, so there
            // is no division by zero. A torque of 150 out of 300 gives 0.5.
            w = d < maxTorque ? d / maxTorque : 1.0f;
            m_currentTorque = w;
            f = w;
        }
        waveForm->SetGainWeightInput(w);
        waveForm->SetGainLimiter(limiterAttenuator);
        Place(waveForm->GetSound(), enginePosition, velocity);
        waveForm->SetGainLimiter(limiterAttenuator);
        // Gain and pitch are both read from the curves at soundRpm. All inputs are set before the
        // update so that it works with this frame's values.
        waveForm->SetGainInput(soundRpm);
        waveForm->SetFreqInput(soundRpm);
        waveForm->SetFreqWeightInput(f);
        waveForm->Update(ms);
    }
    // Placed here, the check runs on each update in range and catches a change of highlight.
    RefreshDistances();
}

void DUN_CarEngineSound::RefreshDistances()
{
    if (!owner) return;
    // The distances are set only while the two owner flags differ, that is, around a change of
    // focus. The earlier flag is only read here; the owner has to bring it up to date.
    const bool highlighted = owner->m_bIsHighlighted, was = owner->m_bWasHighlighted;
    float maxDist = 0.0f, minDist = 0.0f;
    if (highlighted && !was) {
        const bool tv = view == 5 || view == 6;
        maxDist = tv ? fMaxDistTV : fMaxDist;
        minDist = tv ? fMinDistTV : fMinDist;
    } else if (!highlighted && was) {
        // For a car losing the focus, view 0 takes the TV distances as well, which it does not for
        // a car gaining it.
        const bool tv = view == 0 || view == 5 || view == 6;
        maxDist = tv ? fMaxDistTV : fMaxDistAI;
        minDist = tv ? fMinDistTV : fMinDistAI;
    } else {
        return;
    }
    for (CXR_Sound* sound : sounds)
        if (CXR_Sound3D* placed = As3D(sound)) {
            placed->SetMaxDist(maxDist);
            placed->SetMinDist(minDist);
        }
}

void DUN_CarEngineSound::PlayGearUp(bool highlighted)
{
    const float span = uiMaxRpm - uiMinRpm;
    // The upper 70 % of the script's speed range counts as high load. From 1000 to 8000, a speed
    // of 4500 (0.5) does and 2000 (0.14) does not. An empty range never does.
    const bool highLoad = span != 0.0f && (soundRpm - uiMinRpm) / span >= 0.3f;
    int index = gearUpSound;
    // If the kit has no high-load sound the index is -1 and the shift is silent; the plain sound
    // does not step in. An event other than 0, 1 or 2 keeps the plain sound.
    if (gearEvent == 0) index = highLoad ? gearUpHiLoadSound : gearUpSound;
    if (gearEvent == 1) index = gearBlockedSound;
    if (gearEvent == 2) index = gearMisalignedSound;
    PlayGearSound(index, highlighted);
}

void DUN_CarEngineSound::PlayGearDown(bool highlighted)
{
    const float span = uiMaxRpm - uiMinRpm;
    const bool highLoad = span != 0.0f && (soundRpm - uiMinRpm) / span >= 0.3f;
    int index = gearDownSound;
    if (gearEvent == 0) index = highLoad ? gearDownHiLoadSound : gearDownSound;
    // The blocked and misaligned sounds are shared with PlayGearUp; only the ordinary shifts
    // differ by direction.
    if (gearEvent == 1) index = gearBlockedSound;
    if (gearEvent == 2) index = gearMisalignedSound;
    PlayGearSound(index, highlighted);
}

void DUN_CarEngineSound::PlayGearSound(int index, bool highlighted)
{
    CXR_Sound* sound = index >= 0 ? sounds[index] : nullptr;
    if (!sound) return;
    CXR_Sound3D* placed = As3D(sound);
    // A 2D shift is heard only from the focused car; the TV view hears none.
    if ((!placed && !highlighted) || view == 5) return;
    // A quick second shift starts its sound from the beginning instead of being swallowed by the
    // one still playing.
    if (sound->IsPlaying()) sound->Stop();
    sound->SetLevel(0.5f);
    // The kit's sounds were set to loop when loaded; without this the shift would repeat.
    sound->SetLooping(false);
    sound->SetGain(m_attenuation[4] * limiterAttenuator, false);
    if (placed) placed->SetPos(position);
    sound->Play();
    sound->Update(0, false);
}

void DUN_CarEngineSound::UpdateGearSounds()
{
    for (int index : {gearUpSound, gearDownSound, gearUpHiLoadSound, gearDownHiLoadSound, gearBlockedSound,
                      gearMisalignedSound}) {
        CXR_Sound* sound = index >= 0 ? sounds[index] : nullptr;
        if (!sound) continue;
        // The shift was started by PlayGearSound at one spot; this moves it along with the car and
        // follows the limiter while it sounds.
        Place(sound, position, velocity);
        sound->SetGain(m_attenuation[4] * limiterAttenuator, false);
        sound->Update(0, false);
    }
}

void DUN_CarEngineSound::PlayExhaustPop()
{
    if (exhaustCount == 0) return;
    if (currentExhaust == -1) {
        // Rounds to the nearest entry: with 4 sounds and a random 0.5, 1.5 + 0.5 gives entry 2.
        // The result stays within the list even for a random value of 1.
        currentExhaust = int(RandomUnitFloat(&randomSeed) * float(exhaustCount - 1) + 0.5f);
    } else if (RandomUnitFloat(&randomSeed) < 0.75f) {
        // Three times in four the next sound follows, otherwise the previous one, both wrapping at
        // the ends. With two or more sounds the same one is thus never chosen twice in a row.
        currentExhaust = (currentExhaust + 1) % exhaustCount;
    } else {
        currentExhaust = currentExhaust == 0 ? exhaustCount - 1 : currentExhaust - 1;
    }
    // currentExhaust counts within the exhaust list, whose entries are the slots in the sound
    // table.
    const int index = exhaustSounds[currentExhaust];
    CXR_Sound* sound = index >= 0 ? sounds[index] : nullptr;
    if (!sound) return;
    sound->SetLooping(false);
    sound->SetGain(limiterAttenuator * m_attenuation[0], false);
    if (CXR_Sound3D* placed = As3D(sound)) {
        // Pops carry fixed distances, which replace those from the script on this sound.
        placed->SetMaxDist(100.0f);
        placed->SetMinDist(20.0f);
        placed->SetPos(exhaustPosition);
        placed->SetVel(velocity);
    }
    // A pop while the chosen sound still sounds does not restart it.
    if (!sound->IsPlaying()) {
        sound->Update(0, false);
        sound->Play();
        exhaustGain = 1.0f;
    }
    sound->Update(0, false);
}

bool DUN_CarEngineSound::UpdateExhaust(uint32_t ms)
{
    // Tells Update whether a pop is sounding, so that the antilag stays quiet beneath it.
    bool anyPlaying = false;
    // The pops fade under torque once a frame, however many exhaust sounds the kit has, and
    // never below silence.
    if (torque > exhaustDecayTorque && exhaustGain > 0.0f)
        exhaustGain = std::max(0.0f, exhaustGain - float(ms) / 1000.0f);
    for (int k = 0; k < exhaustCount; ++k) {
        CXR_Sound* sound = exhaustSounds[k] >= 0 ? sounds[exhaustSounds[k]] : nullptr;
        if (!sound) continue;
        // Asked before the stop below, so a sound that ends on this frame still counts and the
        // antilag comes back one frame later.
        const bool playing = sound->IsPlaying();
        anyPlaying = anyPlaying || playing;
        Place(sound, exhaustPosition, velocity);
        const float g = m_attenuation[0] * exhaustGain * limiterAttenuator;
        // A pop faded to nothing is stopped, not left running silently. The fade takes about a
        // second of torque above the threshold, and the next pop that starts a sound sets the gain
        // back to 1.
        if (g == 0.0f && playing) {
            sound->Stop();
        } else {
            sound->SetGain(g, false);
            sound->Update(ms, false);
        }
    }
    return anyPlaying;
}

void DUN_CarEngineSound::UpdateAntilag(uint32_t ms, bool exhaustPlaying)
{
    // During a pop the antilag is only muted by its gain; the loop runs on and returns without a
    // restart.
    const float m = exhaustPlaying ? 0.0f : 1.0f;
    const float a = antilag;
    const float g = m_attenuation[3] * a * limiterAttenuator * m;
    if (a > 0.0f && antilagCount > 0) {
        // One sound is picked for a whole stretch of antilag and kept, pitch included, until the
        // level falls to zero.
        if (currentAntilag == -1) {
            currentAntilag = int(RandomUnitFloat(&randomSeed) * float(antilagCount - 1) + 0.5f);
            if (CXR_Sound* sound = sounds[antilagSounds[currentAntilag]]) {
                Place(sound, exhaustPosition, velocity);
                sound->SetGain(g, false);
                // 0 to 20 % below the recording.
                sound->SetFreq(float(sound->GetBaseFrequency()) * (1.0f - RandomUnitFloat(&randomSeed) * 0.2f));
            }
        }
        if (CXR_Sound* sound = sounds[antilagSounds[currentAntilag]])
            if (!sound->IsPlaying()) {
                sound->Play();
                sound->Update(ms, false);
            }
    }
    for (int k = 0; k < antilagCount; ++k) {
        CXR_Sound* sound = sounds[antilagSounds[k]];
        if (!sound) continue;
        if (a == 0.0f && sound->IsPlaying()) {
            sound->Stop();
            // Forgetting the pick lets the next stretch choose another sound and pitch.
            currentAntilag = -1;
        }
        Place(sound, exhaustPosition, velocity);
        sound->SetGain(g, false);
        sound->Update(ms, false);
    }
}

// While UsesWiper says no, any mode is held at 0; SetWindValue does the same with HasWindSound.
void DUN_CarEngineSound::SetWiperMode(int mode) { wiperMode = UsesWiper() ? mode : 0; }

void DUN_CarEngineSound::SetWindValue(float value) { windValue = HasWindSound() ? value : 0.0f; }

void DUN_CarEngineSound::UpdateWipers(uint32_t ms)
{
    // The two slots below are indexed without a test of their own, so UsesWiper must be false
    // while either index is -1. The wipers are heard only in view 10 of the highlighted car.
    if (!UsesWiper() || view != 10 || !OwnerHighlighted()) return;
    CXR_Sound* up = sounds[wiperUpSound];
    CXR_Sound* down = sounds[wiperDownSound];
    if (!up || !down) return;
    if (wiperMode == 1) {
        // The opposite stroke is stopped first, so the two never sound together.
        if (down->IsPlaying()) down->Stop();
        if (!up->IsPlaying()) up->Play();
    } else if (wiperMode == 2) {
        if (up->IsPlaying()) up->Stop();
        if (!down->IsPlaying()) down->Play();
    }
    if (wiperMode != 0) {
        if (As3D(up)) {
            Place(up, enginePosition, velocity);
            Place(down, enginePosition, velocity);
        }
        up->Update(ms, false);
        down->Update(ms, false);
    }
}

void DUN_CarEngineSound::UpdateWind(uint32_t ms)
{
    CXR_Sound* sound = windSound >= 0 ? sounds[windSound] : nullptr;
    if (!sound || !OwnerHighlighted()) return;
    const float v = windValue;
    // Both limits belong to the range. Above the upper one the wind stops just as it does below
    // the lower one.
    if (v >= m_wind.minTolerance && v <= m_wind.maxTolerance) {
        const float range = m_wind.maxTolerance - m_wind.minTolerance;
        float k = m_wind.minFreqAmount, g = m_wind.minVolAmount;
        // A range of no width would divide by zero, so its single value takes the minimum amounts.
        if (range > 0.0f) {
            const float t = (v - m_wind.minTolerance) / range;
            // With tolerances of 100 and 300 and amounts of 0.8 and 1.2, a value of 200 gives t =
            // 0.5 and a factor of 1.0, the recording's own pitch.
            k = m_wind.minFreqAmount + t * (m_wind.maxFreqAmount - m_wind.minFreqAmount);
            g = m_wind.minVolAmount + t * (m_wind.maxVolAmount - m_wind.minVolAmount);
        }
        g = std::clamp(g, 0.0f, 1.0f);
        // The factor multiplies the base frequency; the lower bound keeps the pitch above zero
        // whatever the settings.
        k = std::clamp(k, 0.01f, 2.0f);
        sound->SetLevel(0.5f);
        sound->SetLooping(true);
        sound->SetGain(limiterAttenuator * g, false);
        sound->SetFreq(float(sound->GetBaseFrequency()) * k);
        if (!sound->IsPlaying()) sound->Play();
        Place(sound, enginePosition, velocity);
    } else if (sound->IsPlaying()) {
        sound->Stop();
    }
    sound->Update(ms, false);
}

void DUN_CarEngineSound::UpdateSnappedPiston()
{
    // The slot is used untested because Update calls this only when the index is set and the slot
    // is filled.
    CXR_Sound* sound = sounds[pistonSound];
    const float l = pistonLevel;
    Place(sound, enginePosition, velocity);
    sound->SetGain(m_attenuation[0] * l * limiterAttenuator, false);
    // The pitch moves only for levels between 0.4 and 0.6: a level of 0.5 plays at the recorded
    // pitch, 0.2 is held at 0.9 and 1.0 at 1.1.
    sound->SetFreq(float(sound->GetBaseFrequency()) * std::clamp(l + 0.5f, 0.9f, 1.1f));
    // The sound loops, so it has to be stopped here once the level is back at zero; it would not
    // end by itself.
    if (l > 0.0f) {
        if (!sound->IsPlaying()) sound->Play();
    } else if (sound->IsPlaying()) {
        sound->Stop();
    }
    sound->Update(0, false);
}

// The damage sound's script, library and one-shot samples.
#include "game/audio/DamageSound.h"

#include <cstddef>
#include <cstring>

#include "game/audio/SoundComponent.h"
#include "game/audio/SoundScripts.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/Random.h"
#include "libs/iolib/RWStruct.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"

namespace {

constexpr size_t kDamageName = SoundScripts::kMaxName + 1;

// The reader fills this record through the byte offsets given in DamageDescription, so a member
// added, moved or resized here needs its table row changed with it.
struct DamageRecord {
    char szFileName[kDamageName];
    int32_t iFileNumbers;
    float distances[6]; // min, max; TV min, max; AI min, max
    float tolerances[2];
    float volumes[2];
};

// Built on the first call and shared by all later reads. The table is static because the
// description keeps a pointer into its field array, which must outlive this call. The twelve rows
// (name, count, six distances, two tolerances, two volumes) fill the array exactly, so another key
// needs a larger one.
const RWStructDescription& DamageDescription()
{
    static const auto table = [] {
        struct {
            RWFieldDescriptor fields[12]{};
            int count = 0;
        } t;
        auto add = [&](const char* key, int32_t type, size_t offset, int32_t n = 1) {
            RWFieldDescriptor& f = t.fields[t.count++];
            // Copying one byte less than the field holds leaves the last one at the zero it was
            // initialised with, so a long key is still terminated.
            std::strncpy(f.szName, key, sizeof(f.szName) - 1);
            f.eType = type;
            f.iOffset = int32_t(offset);
            f.iCount = n;
        };
        using F = RWFieldDescriptor;
        add("szFileName", F::kText, offsetof(DamageRecord, szFileName), int32_t(kDamageName));
        add("iFileNumbers", F::kInt, offsetof(DamageRecord, iFileNumbers));
        const char* const distances[6] = {"fMinDist", "fMaxDist", "fMinDistTV", "fMaxDistTV", "fMinDistAI", "fMaxDistAI"};
        for (size_t i = 0; i < 6; ++i)
            add(distances[i], F::kFloat, offsetof(DamageRecord, distances) + i * sizeof(float));
        add("fIntensity_mintolerance", F::kFloat, offsetof(DamageRecord, tolerances));
        add("fIntensity_maxtolerance", F::kFloat, offsetof(DamageRecord, tolerances) + sizeof(float));
        add("fDamageMinVolumeAttenuator", F::kFloat, offsetof(DamageRecord, volumes));
        add("fDamageMaxVolumeAttenuator", F::kFloat, offsetof(DamageRecord, volumes) + sizeof(float));
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(DamageRecord)), table.count, table.fields};
    return description;
}

// Does nothing for a null sound or one that is not three-dimensional, so callers need not check
// the kind first.
void PlaceDamageSound(CXR_Sound* sound, const float* at, const float* velocity)
{
    if (auto* placed = dynamic_cast<CXR_Sound3D*>(sound)) {
        placed->SetVel(ZUN::GVector3{velocity[0], velocity[1], velocity[2]});
        placed->SetPos(ZUN::GVector3{at[0], at[1], at[2]});
    }
}

} // namespace

// The clock seeds the random choice of samples, so the order differs from one run to the next. A
// null name is stored as an empty one.
DamageSound::DamageSound(const char* damageName)
    : name(damageName ? damageName : ""), seed(uint32_t(PerformanceClock::NowMicroseconds()))
{
}

// The samples are stopped and their pointers dropped before the library they were created from is
// destroyed; the other order would leave calls on sounds whose library is gone.
DamageSound::~DamageSound()
{
    owner = nullptr;
    intensity = 0.0f;
    for (int i = 0; i < soundCount && i < kMaxSounds; ++i) {
        if (sounds[i]) sounds[i]->Stop();
        sounds[i] = nullptr;
    }
    if (soundLib)
        if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->DestroySoundLib(soundLib);
    soundLib = nullptr;
}

// Once the sounds are ready, a further read changes only the stored values: the samples and their
// count stay, and new distances reach the samples with the next ActivateTVDistances.
bool DamageSound::ReadScript(const char* fileName, bool insist)
{
    if (fileName && *fileName) scriptFile = fileName;
    m_loadReport.clear();
    CRWStruct reader;
    const int slot = reader.Open(scriptFile.c_str(), insist);
    if (slot < 0) {
        m_loadReport = scriptFile + ": cannot be opened";
        return false;
    }
    ReadOpened(reader, slot);
    reader.Close(slot);
    return soundsReady || SetupSounds(soundLibFile.c_str());
}

bool DamageSound::ReadScriptBuffer(const void* data, size_t size)
{
    CRWStruct reader;
    const int slot = reader.OpenFromBuffer(data, size);
    if (slot < 0) return false;
    ReadOpened(reader, slot);
    reader.Close(slot);
    return true;
}

void DamageSound::ReadOpened(CRWStruct& reader, int slot)
{
    // The record starts out with the present values, so a field the reader leaves untouched goes
    // back into its member unchanged.
    DamageRecord r{};
    SoundScripts::CopyName(r.szFileName, soundLibFile.c_str());
    r.iFileNumbers = soundCount;
    const float distances[6] = {minDist, maxDist, minDistTV, maxDistTV, minDistAI, maxDistAI};
    std::memcpy(r.distances, distances, sizeof distances);
    r.tolerances[0] = minTolerance, r.tolerances[1] = maxTolerance;
    r.volumes[0] = minVolume, r.volumes[1] = maxVolume;
    reader.Read(slot, &r, DamageDescription());
    // Forces an end on the name before it becomes a string, since text filling the whole array
    // would otherwise be read past its end.
    r.szFileName[kDamageName - 1] = '\0';
    soundLibFile = r.szFileName;
    // The count is replaced by the samples the library holds once it is set up.
    if (!soundsReady) soundCount = r.iFileNumbers < 0 ? 0 : (r.iFileNumbers > kMaxSounds ? kMaxSounds : r.iFileNumbers);
    minDist = r.distances[0], maxDist = r.distances[1];
    minDistTV = r.distances[2], maxDistTV = r.distances[3];
    minDistAI = r.distances[4], maxDistAI = r.distances[5];
    minTolerance = r.tolerances[0], maxTolerance = r.tolerances[1];
    minVolume = r.volumes[0], maxVolume = r.volumes[1];
}

// May be called again: an existing library is reused, and sounds already made return true at once.
// Each failure after the audio check leaves its reason in the load report.
bool DamageSound::SetupSounds(const char* libraryFile)
{
    if (CXR_AudioManager::IsAudioDisabled()) return false;
    soundLibFile = libraryFile ? libraryFile : "";
    if (!soundLib) {
        CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
        // The comparison ignores case, so the members' initial "InvalidName!" counts as no library
        // named.
        if (!audio || soundLibFile.empty() || ZUN::EqualsNoCaseAscii(soundLibFile.c_str(), "Invalidname!")) {
            m_loadReport = scriptFile + ": no sound library named";
            return false;
        }
        soundLib = audio->CreateSoundLib(soundLibFile.c_str(), false, false, nullptr);
        if (!soundLib) {
            m_loadReport = scriptFile + ": sound library " + soundLibFile + " does not load";
            return false;
        }
    }
    if (soundsReady) return true;
    const int templates = soundLib->GetTemplateCount();
    // Samples beyond the array are ignored: a library of nine gives a count of six, one of four
    // gives four.
    soundCount = templates < kMaxSounds ? templates : kMaxSounds;
    // Every damage plays a sample: a library without one is refused.
    if (soundCount <= 0) {
        soundCount = 0;
        m_loadReport = scriptFile + ": sound library " + soundLibFile + " holds no sample";
        return false;
    }
    soundsReady = true;
    for (int i = 0; i < soundCount; ++i) {
        CXR_SoundTemplate* source = soundLib->GetSoundTemplate(i);
        // A sample that cannot be made leaves a null slot and the count is not lowered, so code
        // walking the array has to test each pointer.
        sounds[i] = source ? source->CreateSound() : nullptr;
        if (!sounds[i]) continue;
        sounds[i]->SetLooping(false);
        if (auto* placed = dynamic_cast<CXR_Sound3D*>(sounds[i])) {
            placed->SetMaxDist(maxDist);
            placed->SetMinDist(minDist);
        }
    }
    return true;
}

// TV distances win over the focus. Otherwise the focused car takes the normal pair and any other
// car, or a sound without an owner, the AI pair.
void DamageSound::ActivateTVDistances(bool tv)
{
    const bool focused = owner && owner->m_bIsHighlighted;
    const float lo = tv ? minDistTV : focused ? minDist : minDistAI;
    const float hi = tv ? maxDistTV : focused ? maxDist : maxDistAI;
    for (CXR_Sound* sound : sounds)
        if (auto* placed = dynamic_cast<CXR_Sound3D*>(sound)) {
            placed->SetMaxDist(hi);
            placed->SetMinDist(lo);
        }
}

// Null slots count as free and may be returned, so the caller tests the pointer. With no samples
// the result is 0, which is still a valid array index.
int DamageSound::PickSound()
{
    int candidate = 0;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const float r = RandomUnitFloat(&seed);
        // Scales the draw to an index: with four samples 0.6 gives int(2.4), sample 2. The clamps
        // below keep a draw of 1.0 from giving index 4.
        candidate = soundCount > 0 ? int(r * float(soundCount)) : 0;
        if (candidate > soundCount - 1) candidate = soundCount - 1;
        if (candidate < 0) candidate = 0;
        const CXR_Sound* sound = candidate < kMaxSounds ? sounds[candidate] : nullptr;
        if (!sound || !sound->IsPlaying()) return candidate;
        // After the last busy try the neighbour is taken without asking whether it plays, wrapping
        // at the end: of four samples, 1 leads to 2 and 3 leads to 0.
        if (attempt == maxAttempts) candidate = candidate + 1 < soundCount ? candidate + 1 : 0;
    }
    return candidate > soundCount - 1 ? 0 : candidate;
}

// The level is not cleared here, so one inside the band starts a sample on every call until
// SetIntensity gives another value. For a car out of focus nothing is started, moved or counted.
void DamageSound::Update(const float* position, const float* velocity, int ms)
{
    if (!owner || !owner->m_bIsHighlighted) return;
    ++m_updates;
    if (soundCount > 0 && intensity >= minTolerance && intensity <= maxTolerance) {
        const int view = owner->m_iView;
        const ZUN::CSoundListener* listener = CXR_AudioManager::GetListener();
        if ((view == 3 || view == 4 || view == 10) && listener) {
            // Inside the car the damage is heard in front, not from the car's centre behind the ear.
            const float* l = listener->GetPosition();
            const float* f = listener->GetFront();
            for (int i = 0; i < 3; ++i) soundPosition[i] = l[i] + f[i] * 5.0f;
        } else {
            for (int i = 0; i < 3; ++i) soundPosition[i] = position[i];
        }
        const int i = PickSound();
        const float band = maxTolerance - minTolerance;
        // Maps the band linearly onto the volumes: with the initial values, level 0.5 gives 0.7 +
        // 0.3 * 0.4 / 0.8 = 0.85. An empty band takes the minimum volume, which avoids dividing by
        // zero.
        float gain = band > 0.0f ? minVolume + (maxVolume - minVolume) * (intensity - minTolerance) / band : minVolume;
        // A gain out of range is replaced by 0.8, not clamped to the nearer end. The view
        // attenuator comes afterwards and so is not part of this check.
        if (gain < 0.0f || gain > 1.0f) gain = 0.8f;
        gain *= viewAttenuator;
        if (CXR_Sound* sound = sounds[i]) {
            sound->SetLooping(false);
            PlaceDamageSound(sound, soundPosition, velocity);
            sound->SetGain(gain, false);
            sound->Play();
            sound->Update(uint32_t(ms), false);
        }
    }
    // Samples from earlier hits are carried on here too. Their position changes only when a level
    // falls inside the band, while the velocity is the current one.
    for (int i = 0; i < soundCount && i < kMaxSounds; ++i)
        if (sounds[i] && sounds[i]->IsPlaying()) {
            PlaceDamageSound(sounds[i], soundPosition, velocity);
            sounds[i]->Update(uint32_t(ms), false);
        }
}

// The surroundings' script, mobile sounds and frame.
#include "game/audio/EnvironmentSoundComponent.h"

#include <cmath>
#include <cstring>
#include <string>

#include "game/audio/EnvironmentCrowdSound.h"
#include "game/audio/EnvironmentSound.h"
#include "game/audio/MobileSound.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundInput.h"
#include "game/audio/SoundScripts.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/iolib/RWFieldTable.h"
#include "libs/iolib/RWStruct.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Mixer.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/SoundManager.h"

namespace {

// Loads a stage's surroundings from a script of records and runs them frame by frame. ReadScript
// opens the script, and ReadOpened takes the library name and the number of sounds from the
// header, loads the library and makes one object per record of a known class. The mobile sounds
// come last, from an XML file, because they take their samples from the same library. SetActive
// names the car to follow, and Update then measures the distance to each sound, starts or stops it
// and keeps its play count. The slots in sounds can be null, so code that walks them has to test
// each one.
constexpr size_t kEnvName = 128;

// The reader fills this through the offsets in EnvHeaderDescription, so a new member also needs an
// entry there and a larger table size.
struct EnvHeaderRecord {
    int32_t iEnvSoundsNumber;
    int32_t iDefaultMaxDist;
    int32_t iDefaultMinDist;
    float fDefaultGain;
    char szLibFileName[kEnvName];
};

// Names and classes are plain character arrays, not strings, because the reader writes into the
// record by byte offset.
struct EnvSoundRecord {
    char szEnvSoundName[kEnvName];
    int32_t iSoundIndex;
    float vPosition[3];
    float fMaxDist, fMinDist, fFreq, fGain;
    int32_t iLoopsNumber, iDelay, iDistanceType;
    char szClassName[kEnvName];
};

const RWStructDescription& EnvHeaderDescription()
{
    static const auto table = [] {
        RWFieldTable<5> t;
        using F = RWFieldDescriptor;
        t.Add("iEnvSoundsNumber", F::kInt, offsetof(EnvHeaderRecord, iEnvSoundsNumber));
        t.Add("iDefaultMaxDist", F::kInt, offsetof(EnvHeaderRecord, iDefaultMaxDist));
        t.Add("iDefaultMinDist", F::kInt, offsetof(EnvHeaderRecord, iDefaultMinDist));
        t.Add("fDefaultGain", F::kFloat, offsetof(EnvHeaderRecord, fDefaultGain));
        t.Add("szLibFileName", F::kText, offsetof(EnvHeaderRecord, szLibFileName), int32_t(kEnvName));
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(EnvHeaderRecord)), table.count, table.fields};
    return description;
}

// vPosition is one entry that covers three floats. Text entries also pass their buffer size.
const RWStructDescription& EnvSoundDescription()
{
    static const auto table = [] {
        RWFieldTable<11> t;
        using F = RWFieldDescriptor;
        t.Add("szEnvSoundName", F::kText, offsetof(EnvSoundRecord, szEnvSoundName), int32_t(kEnvName));
        t.Add("iSoundIndex", F::kInt, offsetof(EnvSoundRecord, iSoundIndex));
        t.Add("vPosition", F::kVector3, offsetof(EnvSoundRecord, vPosition));
        t.Add("fMaxDist", F::kFloat, offsetof(EnvSoundRecord, fMaxDist));
        t.Add("fMinDist", F::kFloat, offsetof(EnvSoundRecord, fMinDist));
        t.Add("fFreq", F::kFloat, offsetof(EnvSoundRecord, fFreq));
        t.Add("fGain", F::kFloat, offsetof(EnvSoundRecord, fGain));
        t.Add("iLoopsNumber", F::kInt, offsetof(EnvSoundRecord, iLoopsNumber));
        t.Add("iDelay", F::kInt, offsetof(EnvSoundRecord, iDelay));
        t.Add("iDistanceType", F::kInt, offsetof(EnvSoundRecord, iDistanceType));
        t.Add("szClassName", F::kText, offsetof(EnvSoundRecord, szClassName), int32_t(kEnvName));
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(EnvSoundRecord)), table.count, table.fields};
    return description;
}

// The mobile sounds' file: the script's name with ".xml" for its extension.
std::string MobileSoundsPath(const std::string& script)
{
    const size_t slash = script.find_last_of("\\/");
    const size_t dot = script.find_last_of('.');
    // A dot counts as the start of an extension only after the last slash: "env/crowd.txt" gives
    // "env/crowd.xml", while "data.v2/crowd" keeps its folder and gives "data.v2/crowd.xml".
    const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? script.substr(0, dot)
                                 : script;
    return base + ".xml";
}

} // namespace

CXR_EnvironmentSoundComponent::CXR_EnvironmentSoundComponent(const soundLib::CrowdProperties* crowd) : m_crowd(crowd)
{
    // Each live component lowers the share of gain that LiveCount gives to the others; the
    // destructor takes this back.
    ++s_live;
}

CXR_EnvironmentSoundComponent::~CXR_EnvironmentSoundComponent()
{
    // The sound objects go before the library, since they hold pointers to samples made from it.
    for (CXR_EnvironmentSound*& sound : sounds) {
        delete sound;
        sound = nullptr;
    }
    for (CXR_MobileSound*& mobile : mobileSounds) {
        delete mobile;
        mobile = nullptr;
    }
    if (library)
        if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->DestroySoundLib(library);
    library = nullptr;
    --s_live;
}

void CXR_EnvironmentSoundComponent::Report(const std::string& line)
{
    // Messages add up in one line, each with the script's name in front: "a.txt: cannot be opened;
    // a.txt: ...".
    if (!m_loadReport.empty()) m_loadReport += "; ";
    m_loadReport += m_script + ": " + line;
}

bool CXR_EnvironmentSoundComponent::SetupSounds(const char* libraryName)
{
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    if (library && audio) audio->DestroySoundLib(library);
    library = nullptr;
    // A null or empty name, or no audio manager, leaves the library null and is reported like a
    // failed load.
    if (audio && libraryName && *libraryName) library = audio->CreateSoundLib(libraryName, false, false, nullptr);
    libraryLoaded = library != nullptr;
    if (!libraryLoaded) Report(std::string("sound library ") + (libraryName ? libraryName : "") + " does not load");
    return libraryLoaded;
}

bool CXR_EnvironmentSoundComponent::ReadScript(const char* script, const CXR_SampledSpline* trackSpline)
{
    if (!script || !*script) return false;
    m_script = script;
    // The report covers one script, so messages from an earlier one are dropped before anything
    // can be added.
    m_loadReport.clear();
    CRWStruct reader;
    const int slot = reader.Open(script, false);
    if (slot < 0) {
        Report("cannot be opened");
        return false;
    }
    const bool read = ReadOpened(reader, slot, trackSpline);
    // The slot is closed before the result is tested, so a refused script doesn't leave it open.
    reader.Close(slot);
    if (!read) return false;
    ReadMobileSounds(MobileSoundsPath(m_script).c_str());
    return true;
}

bool CXR_EnvironmentSoundComponent::ReadScriptBuffer(const void* data, size_t size,
                                                     const CXR_SampledSpline* trackSpline)
{
    CRWStruct reader;
    const int slot = reader.OpenFromBuffer(data, size);
    if (slot < 0) return false;
    // Takes the same path as a script on disk, so a library named in the header is loaded here
    // too. The mobile sounds are left out, and the report isn't cleared first.
    const bool read = ReadOpened(reader, slot, trackSpline);
    reader.Close(slot);
    return read;
}

bool CXR_EnvironmentSoundComponent::ReadOpened(CRWStruct& reader, int slot, const CXR_SampledSpline* trackSpline)
{
    // Starts as zeros, so a header that fills in nothing gives no sounds and no library.
    EnvHeaderRecord header{};
    reader.Read(slot, &header, EnvHeaderDescription());
    // A text that fills all 128 bytes would have no end mark, and the name is used as a C string
    // below.
    header.szLibFileName[kEnvName - 1] = '\0';
    // The arrays hold 300 entries, so 300 sounds pass and 301 are refused before any object is
    // made. A negative number counts as none.
    if (header.iEnvSoundsNumber > kMaxSounds) {
        Report(std::to_string(header.iEnvSoundsNumber) + " sounds, at most 300: refused");
        return false;
    }
    // A second read reuses the objects: the slots stay as the first read made them.
    const int count = header.iEnvSoundsNumber < 0 ? 0 : header.iEnvSoundsNumber;
    if (!soundsCreated) soundCount = count;
    // A library that is already loaded stays, and the name in the header is then ignored.
    if (!libraryLoaded && header.szLibFileName[0]) SetupSounds(header.szLibFileName);
    const ZUN::CObjectId crowdId("EnvironmentCrowdSound");
    const ZUN::CObjectId plainId("EnvironmentSound");
    for (int i = 0; i < count; ++i) {
        EnvSoundRecord r{};
        // These values stand for fields the reader leaves untouched: no sample, normal rate and
        // gain, endless play.
        r.iSoundIndex = -1;
        r.fFreq = r.fGain = 1.0f;
        r.iLoopsNumber = CXR_EnvironmentSound::kEndlessLoops;
        // A script that ends early keeps the sounds read so far. On a first read soundCount still
        // holds the header's number, so the remaining slots are null.
        if (!reader.Read(slot, &r, EnvSoundDescription())) {
            Report("ends after " + std::to_string(i) + " sounds");
            break;
        }
        r.szClassName[kEnvName - 1] = '\0';
        // Stays the same through the whole loop, because soundsCreated is set only after it.
        const bool firstRead = !soundsCreated;
        if (firstRead && !sounds[i]) {
            const ZUN::CObjectId classId(r.szClassName);
            if (classId == crowdId) {
                sounds[i] = new CXR_EnvironmentCrowdSound(this, m_crowd);
            } else if (classId == plainId) {
                sounds[i] = new CXR_EnvironmentSound(this);
            } else {
                // The slot stays empty and is skipped; the count and order stay as read.
                Report("sound " + std::to_string(i) + " of unknown class \"" + r.szClassName + "\": skipped");
            }
            if (sounds[i]) {
                sounds[i]->ClearSoundIndex();
                sounds[i]->SetEnabled(true);
            }
            // Counts the slot even when its class was unknown and no object was made.
            ++createdCount;
        }
        if (libraryLoaded && sounds[i]) {
            // A later read doesn't set up the sounds again; it only refreshes the track distances
            // and positions.
            if (firstRead)
                sounds[i]->Setup(r.iSoundIndex, library, r.fGain, r.fFreq, r.fMaxDist, r.fMinDist, r.iDistanceType,
                                 r.vPosition, r.iDelay, r.iLoopsNumber);
            // Finds the track sample nearest to the sound and keeps that sample's distance to the
            // end, which DistanceTo later compares with the car's. Without a spline the entry
            // keeps its old value, 0 at first.
            if (r.iDistanceType == 1 && trackSpline && trackSpline->GetSampleCount() > 0) {
                float best = -1.0f;
                for (int s = 0; s < trackSpline->GetSampleCount(); ++s) {
                    const ZUN::GVector3& p = trackSpline->GetSample(s).m_vPosition;
                    const float dx = p.x - r.vPosition[0], dy = p.y - r.vPosition[1], dz = p.z - r.vPosition[2];
                    const float d2 = dx * dx + dy * dy + dz * dz;
                    // A negative best means that no sample has been taken yet. Squared distances
                    // are enough for comparing, and on a tie the first sample stays.
                    if (best < 0.0f || d2 < best) {
                        best = d2;
                        trackDistances[i] = trackSpline->GetSample(s).m_fDistanceToEnd;
                    }
                }
            }
            for (int k = 0; k < 3; ++k) positions[i][k] = r.vPosition[k];
        }
    }
    soundsCreated = true;
    return true;
}

void CXR_EnvironmentSoundComponent::ReadMobileSounds(const char* xmlPath)
{
    ScopedXmlDocument document(xmlPath);
    // A stage without this file simply has no mobile sounds, so nothing is reported.
    if (!document.IsLoaded() || !document.GetRoot()) return;
    int slot = 0;
    for (CXR_XmlElement* child : SoundXml::ElementChildren(document.GetRoot())) {
        if (slot >= kMaxMobileSounds) {
            Report("more than 10 mobile sounds: the rest skipped");
            break;
        }
        // The slot moves on for each child element, including those with another name, which leave
        // a gap and count towards the limit of 10.
        const int at = slot++;
        if (!SoundXml::NameIs(child, "MobileSound")) continue;
        // A second read replaces the object in the slot, so pointers handed out by FindMobileSound
        // before it are no longer valid.
        delete mobileSounds[at];
        auto* mobile = new CXR_MobileSound();
        mobileSounds[at] = mobile;
        for (CXR_XmlElement* field : SoundXml::ElementChildren(child)) {
            const std::string text = SoundXml::Text(field);
            if (SoundXml::NameIs(field, "szAnimName")) {
                mobile->animName = text;
            } else if (SoundXml::NameIs(field, "iSoundIndex")) {
                const int index = std::atoi(text.c_str());
                // Without a library, or when no sample can be made, the object is kept but its
                // sound isn't set.
                CXR_Sound* made = libraryLoaded ? SoundScripts::NewSound(library, index) : nullptr;
                if (made) mobile->sound = made;
            } else {
                // Text that isn't a number gives 0, which passes the test below and is stored. A
                // field with an unknown name also lands here and is ignored.
                const float value = float(std::atof(text.c_str()));
                if (!(value >= 0.0f)) continue; // negative (or not a number): kept as it was
                if (SoundXml::NameIs(field, "fMinDist")) mobile->minDist = value;
                if (SoundXml::NameIs(field, "fMaxDist")) mobile->maxDist = value;
                if (SoundXml::NameIs(field, "fAttenuator")) mobile->attenuator = value;
            }
        }
    }
}

void CXR_EnvironmentSoundComponent::SetActive(bool value, CXR_SoundComponent* car)
{
    // Marks a change for Update, which does the actual stopping; calling this again with the same
    // value doesn't mark anything.
    if (value != previousActive) dirty = true;
    previousActive = value;
    owner = car;
    active = value;
}

void CXR_EnvironmentSoundComponent::ResetAll()
{
    ++m_resets;
    for (CXR_EnvironmentSound* sound : sounds)
        if (sound) sound->Reset();
}

CXR_MobileSound* CXR_EnvironmentSoundComponent::FindMobileSound(uint64_t id) const
{
    // Objects already attached are passed over, so of two with the same name the second is found
    // once the first is bound.
    for (CXR_MobileSound* mobile : mobileSounds)
        if (mobile && !mobile->attached && ZUN::CObjectId(mobile->animName.c_str()).Get64() == id) return mobile;
    return nullptr;
}

float CXR_EnvironmentSoundComponent::DistanceTo(int i, const float* listenerPosition) const
{
    const CXR_EnvironmentSound* sound = sounds[i];
    // The caller has to pass the index of a filled slot, as neither the range nor null is tested
    // here.
    if (sound->distanceType == 1) {
        const SoundInput* input = owner ? owner->GetInput() : nullptr;
        const float c = input ? input->GetRaceState()->trackDistance : 0.0f;
        const float length = input ? input->GetRaceState()->trackLength : 0.0f;
        const float s = trackDistances[i];
        // The track is treated as a closed loop, and the shortest of three ways counts: direct, or
        // across the line in either direction. With length 1000, car at 950 and sound at 50 they
        // are 900, 100 and 1900, so the result is 100.
        float d = std::fabs(s - c);
        if (length - c + s < d) d = length - c + s;
        // Without input both c and length are 0, so a sound at 5 gives -5 here. Update takes a
        // negative distance as out of range.
        if (c + length - s < d) d = c + length - s;
        return d;
    }
    float d2 = 0.0f;
    for (int k = 0; k < 3; ++k)
        d2 += (listenerPosition[k] - sound->position[k]) * (listenerPosition[k] - sound->position[k]);
    return std::sqrt(d2);
}

void CXR_EnvironmentSoundComponent::Update(int ms)
{
    ++m_updates;
    if (!owner) return;
    const int created = soundCount < kMaxSounds ? soundCount : kMaxSounds;
    // Stops the sounds once after the change to inactive. Clearing dirty keeps later inactive
    // frames from doing it again.
    if (!active && dirty) {
        for (int i = 0; i < created; ++i)
            if (sounds[i]) sounds[i]->StopAndResetCount();
        dirty = false;
    }
    const ZUN::CSoundListener* listener = CXR_AudioManager::GetListener();
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    if (libraryLoaded && listener && (createdCount > 0 || soundCount > 0) && active) {
        const float* p = listener->GetPosition();
        const float* v = listener->GetVelocity();
        for (int i = 0; i < created; ++i) {
            CXR_EnvironmentSound* sound = sounds[i];
            // Passes over empty slots and over objects whose sample could not be made.
            if (!sound || !sound->GetSound(0)) continue;
            const float d = DistanceTo(i, p);
            if (d > sound->maxDist || d < 0.0f) {
                // Has to come before the count is cleared, because SetInRange looks at playCount
                // to decide whether the visit finished the sound.
                sound->SetInRange(false);
                sound->playCount = 0;
                if (sound->IsPlaying()) sound->StopAndResetCount();
                continue;
            }
            const int loops = sound->loops;
            const bool endless = loops == CXR_EnvironmentSound::kEndlessLoops;
            if (!sound->IsPlaying() && sound->enabled) {
                // With 3 loops this holds for counts 0, 1 and 2. Leaving the range sets the count
                // back to 0, so the next visit gets three plays again.
                const bool countAllows = endless || (loops >= 0 && sound->playCount < loops) ||
                                         (loops < 0 && sound->playCount > loops);
                // A counted sound starts on entering the range and goes on while its count is
                // above 0. If the count was cleared while in range, by a stop on going inactive,
                // it waits until the listener leaves and returns.
                const bool visitAllows = !sound->inRange || endless || sound->playCount > 0;
                // Measured from start to start, not from the end of a play: with a delay of 5 an
                // 8-second sample is due again as soon as it ends.
                const bool delayAllows =
                    sound->delay == 0 || (sound->delay > 0 && sound->ElapsedSeconds() >= sound->delay);
                if (countAllows && visitAllows && delayAllows) {
                    // Set only after visitAllows has read the old value, which tells an entry from
                    // a continued visit.
                    sound->SetInRange(true);
                    // Comes before PlayNextLoop, so that a subclass can settle its level before
                    // play() is asked for the sample.
                    sound->RefreshLevel();
                    sound->PlayNextLoop();
                    sound->RestartTimer();
                }
            }
            // Asked again because the sound may have started just above; it then gets its distance
            // gain in the same frame.
            if (sound->IsPlaying()) sound->UpdateDistance(v, d, p, ms);
            if (audio && audio->mixer) {
                const CXR_Sound* checked = sound->GetSound(0);
                const int category = checked ? checked->GetCategory() : -1;
                // Runs after the start, so a sound begun in this frame is also paused if its mixer
                // category is off. The category is checked against the array's range first.
                if (category >= 0 && category < CXR_Mixer::kCategoryCount && !audio->mixer->categories[category].enabled)
                    sound->pause();
            }
            // Reached by sounds in range whether they play or not; those out of range have already
            // been skipped.
            sound->TrackRaceEvents();
        }
    }
    // Stands outside the test for library and listener, so mobile sounds are started, stopped and
    // updated without either, as long as there is an owner.
    for (CXR_MobileSound* mobile : mobileSounds) {
        if (!mobile) continue;
        if (active)
            mobile->Start();
        else
            mobile->Stop();
        mobile->Update();
    }
}

// The collision member: its script and library, and the per-frame matching of the waiting
// collision to a surface, the heavy-hit sound and the glass.
#include "game/audio/CarCollisionSoundsManager.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "game/audio/GlassSet.h"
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
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"

namespace {

// Loads a car's collision script into surfaces, glass groups and a special heavy-hit sound, then
// plays at most one waiting collision per processed frame. ReadOpened reads the header, surface
// and glass records in that order through field tables and binds sounds from one library; Clone
// repeats the binding for a copy. QueueCollision fills a single waiting slot, and Process updates
// what plays, classes the collision as scratch or hit, hands it to Match and empties the slot.
// Surface slots may be null, so loops over them test each one.
constexpr size_t kCollisionName = SoundScripts::kMaxName + 1;

// Plain memory that the reader fills by offset, which is why it holds char arrays and no strings.
// A field added here also needs an entry in the description below.
struct CollisionHeaderRecord {
    char m_szFilename[kCollisionName];
    int32_t m_iSurfaces;
    float distances[4]; // min, max; TV min, max
    uint8_t m_bHasGlassBrokenSounds;
    float m_fSpecialSoundThr;
    int32_t m_fSpecialSoundIndex;
};

struct SurfaceScriptRecord {
    char m_szName[kCollisionName];
    char m_szKind[kCollisionName];
    int32_t samples[4]; // impact, medium, hard, scratch
    float soil[2];
    float values[16]; // gains, frequencies, gain inputs, frequency inputs: impact min, max, scratch min, max
};

struct GlassGroupRecord {
    char m_szName[kCollisionName];
    int32_t m_isoundIndex;
};

struct GlassItemRecord {
    char m_szNameItem[kCollisionName];
    float m_moveX;
    float m_moveZ;
};

using F = RWFieldDescriptor;

const RWStructDescription& CollisionHeaderDescription()
{
    // Built once, on the first call. The description refers to the table's fields, so the table
    // has to live as long as the description does.
    static const auto table = [] {
        RWFieldTable<9> t;
        t.Add("m_szFilename", F::kText, offsetof(CollisionHeaderRecord, m_szFilename), int32_t(kCollisionName));
        t.Add("m_iSurfaces", F::kInt, offsetof(CollisionHeaderRecord, m_iSurfaces));
        const char* const distances[4] = {"m_fMinDist", "m_fMaxDist", "m_fMinDistTV", "m_fMaxDistTV"};
        // The four floats lie side by side, so name i goes to the array's offset plus 4 * i bytes;
        // "m_fMinDistTV" is entry 2, at 8 bytes. The names must stay in the order min, max, TV
        // min, TV max.
        for (size_t i = 0; i < 4; ++i)
            t.Add(distances[i], F::kFloat, offsetof(CollisionHeaderRecord, distances) + i * sizeof(float));
        t.Add("m_bHasGlassBrokenSounds", F::kFlag, offsetof(CollisionHeaderRecord, m_bHasGlassBrokenSounds));
        t.Add("m_fSpecialSoundThr", F::kFloat, offsetof(CollisionHeaderRecord, m_fSpecialSoundThr));
        t.Add("m_fSpecialSoundIndex", F::kInt, offsetof(CollisionHeaderRecord, m_fSpecialSoundIndex));
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(CollisionHeaderRecord)), table.count,
                                                    table.fields};
    return description;
}

const RWStructDescription& SurfaceScriptDescription()
{
    static const auto table = [] {
        // Two names, four samples, two soil limits and sixteen values make the 24 entries.
        RWFieldTable<24> t;
        t.Add("m_szName", F::kText, offsetof(SurfaceScriptRecord, m_szName), int32_t(kCollisionName));
        t.Add("m_szKind", F::kText, offsetof(SurfaceScriptRecord, m_szKind), int32_t(kCollisionName));
        const char* const samples[4] = {"m_iSampleIndexImpact", "m_iSampleIndexImpactMed", "m_iSampleIndexImpactHard",
                                        "m_iSampleIndexScratch"};
        for (size_t i = 0; i < 4; ++i)
            t.Add(samples[i], F::kInt, offsetof(SurfaceScriptRecord, samples) + i * sizeof(int32_t));
        t.Add("m_fSoilLow", F::kFloat, offsetof(SurfaceScriptRecord, soil));
        t.Add("m_fSoilHigh", F::kFloat, offsetof(SurfaceScriptRecord, soil) + sizeof(float));
        // This order is the layout of values and is relied on again in ReadOpened, where the
        // sixteen floats are copied by index. Changing one list without the other puts gains into
        // frequencies.
        const char* const values[16] = {
            "m_fMinGainImpact",       "m_fMaxGainImpact",       "m_fMinGainScratch",       "m_fMaxGainScratch",
            "m_fMinFreqImpact",       "m_fMaxFreqImpact",       "m_fMinFreqScratch",       "m_fMaxFreqScratch",
            "m_fMinGainImpactInput",  "m_fMaxGainImpactInput",  "m_fMinGainScratchInput",  "m_fMaxGainScratchInput",
            "m_fMinFreqImpactInput",  "m_fMaxFreqImpactInput",  "m_fMinFreqScratchInput",  "m_fMaxFreqScratchInput"};
        for (size_t i = 0; i < 16; ++i)
            t.Add(values[i], F::kFloat, offsetof(SurfaceScriptRecord, values) + i * sizeof(float));
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(SurfaceScriptRecord)), table.count, table.fields};
    return description;
}

const RWStructDescription& GlassGroupDescription()
{
    static const auto table = [] {
        RWFieldTable<2> t;
        t.Add("m_szName", F::kText, offsetof(GlassGroupRecord, m_szName), int32_t(kCollisionName));
        t.Add("m_isoundIndex", F::kInt, offsetof(GlassGroupRecord, m_isoundIndex));
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(GlassGroupRecord)), table.count, table.fields};
    return description;
}

const RWStructDescription& GlassItemDescription()
{
    static const auto table = [] {
        RWFieldTable<3> t;
        t.Add("m_szNameItem", F::kText, offsetof(GlassItemRecord, m_szNameItem), int32_t(kCollisionName));
        t.Add("m_moveX", F::kFloat, offsetof(GlassItemRecord, m_moveX));
        t.Add("m_moveZ", F::kFloat, offsetof(GlassItemRecord, m_moveZ));
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(GlassItemRecord)), table.count, table.fields};
    return description;
}

// Null for a null sound as well as for one that is not 3D, so one test covers both.
CXR_Sound3D* Collision3D(CXR_Sound* sound) { return dynamic_cast<CXR_Sound3D*>(sound); }

// Null when there is no catalog or no such group, so callers must test the result before using it.
const CollisionLib::MaterialGroup* CatalogGroup(const char* groupName)
{
    const CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    return catalog ? catalog->FindGroup(ZUN::CObjectId(groupName)) : nullptr;
}

} // namespace

DUN_CarCollisionSoundsManager::DUN_CarCollisionSoundsManager(const char* memberName)
    : name(memberName ? memberName : "")
{
}

DUN_CarCollisionSoundsManager::~DUN_CarCollisionSoundsManager()
{
    // A surface only forgets its sounds: they end with their library's templates.
    for (DUN_CarCollisionSurface*& surface : surfaces) {
        delete surface;
        surface = nullptr;
    }
    delete glass;
    glass = nullptr;
    // The library goes last, after the surfaces and the glass that point at its sounds. The owner
    // is only forgotten, not deleted.
    if (soundLib)
        if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->DestroySoundLib(soundLib);
    soundLib = nullptr;
    owner = nullptr;
}

// Messages of one read are joined with "; ", each with the script's name in front, so scriptFile
// must be set before the first call.
void DUN_CarCollisionSoundsManager::Report(const std::string& line)
{
    if (!m_loadReport.empty()) m_loadReport += "; ";
    m_loadReport += scriptFile + ": " + line;
}

bool DUN_CarCollisionSoundsManager::ReadScript(const char* fileName, bool insist)
{
    // A null or empty name keeps the current script file, so a member can be asked to read its
    // script again without naming it.
    if (fileName && *fileName) scriptFile = fileName;
    m_loadReport.clear();
    m_unknownGroups = 0;
    CRWStruct reader;
    const int slot = reader.Open(scriptFile.c_str(), insist);
    if (slot < 0) {
        Report("cannot be opened");
        return false;
    }
    // False here can also mean that audio is disabled or that the library did not load, not just a
    // script that does not open.
    const bool result = ReadOpened(reader, slot, true);
    reader.Close(slot);
    return result;
}

bool DUN_CarCollisionSoundsManager::ReadScriptBuffer(const void* data, size_t size)
{
    m_loadReport.clear();
    CRWStruct reader;
    const int slot = reader.OpenFromBuffer(data, size);
    if (slot < 0) return false;
    // The result is dropped: true from this method means only that the buffer opened. With
    // withSounds false no library is loaded here and the library name in the header is not taken
    // over.
    ReadOpened(reader, slot, false);
    reader.Close(slot);
    return true;
}

bool DUN_CarCollisionSoundsManager::ReadOpened(CRWStruct& reader, int slot, bool withSounds)
{
    // The record starts from the present settings, so a header field that the read does not fill
    // keeps its value.
    CollisionHeaderRecord header{};
    SoundScripts::CopyName(header.m_szFilename, soundLibFile.c_str());
    header.m_iSurfaces = surfaceCount;
    header.distances[0] = minDist, header.distances[1] = maxDist;
    header.distances[2] = minDistTV, header.distances[3] = maxDistTV;
    header.m_bHasGlassBrokenSounds = hasGlass ? 1 : 0;
    header.m_fSpecialSoundThr = specialThreshold;
    header.m_fSpecialSoundIndex = specialIndex;
    reader.Read(slot, &header, CollisionHeaderDescription());
    // Forces an end on the text, so a name that fills the whole array cannot be read past it. The
    // surface and glass names below get the same treatment.
    header.m_szFilename[kCollisionName - 1] = '\0';
    // A negative count is taken as 0. The raw count is kept beside the capped one because the loop
    // below has to pass over all the surface records in the script.
    const int readSurfaces = header.m_iSurfaces < 0 ? 0 : header.m_iSurfaces;
    surfaceCount = readSurfaces < kMaxSurfaces ? readSurfaces : kMaxSurfaces;
    if (readSurfaces > kMaxSurfaces)
        Report(std::to_string(readSurfaces) + " surfaces, the first " + std::to_string(kMaxSurfaces) + " kept");
    minDist = header.distances[0], maxDist = header.distances[1];
    minDistTV = header.distances[2], maxDistTV = header.distances[3];
    hasGlass = header.m_bHasGlassBrokenSounds != 0;
    specialThreshold = header.m_fSpecialSoundThr;
    specialIndex = header.m_fSpecialSoundIndex;
    // A later read refreshes the header values and leaves surfaces, glass and library as they are.
    // Sounds already bound keep their distances until ActivateTVDistances applies the new ones.
    if (soundsReady) return true;

    bool result = true;
    if (withSounds) {
        // Returns before soundsReady is set, so a later call with audio enabled still does the
        // full load.
        if (CXR_AudioManager::IsAudioDisabled()) return false;
        soundLibFile = header.m_szFilename;
        result = LoadSoundLib();
    }
    if (result) {
        // Needs the library and the distances from the header, hence its place after both.
        BindSpecialSound();
        for (int k = 0; k < readSurfaces; ++k) {
            SurfaceScriptRecord r{};
            // Soil limits for a record that leaves them out; the other numbers start at 0.
            r.soil[0] = 0.1f;
            r.soil[1] = 0.8f;
            // A short script is reported but is no failure: the surfaces read so far stay and the
            // result is still true.
            if (!reader.Read(slot, &r, SurfaceScriptDescription())) {
                Report("ends after " + std::to_string(k) + " surfaces");
                break;
            }
            r.m_szName[kCollisionName - 1] = r.m_szKind[kCollisionName - 1] = '\0';
            // Surplus records are read and dropped, not left unread, so that the reader stands at
            // the first glass group afterwards.
            if (k >= kMaxSurfaces) continue;
            const CollisionLib::MaterialGroup* group = CatalogGroup(r.m_szName);
            if (!group) {
                Report("surface \"" + std::string(r.m_szName) + "\" is no material group: skipped");
                ++m_unknownGroups;
                // The slot stays empty and the following surfaces keep their own index, so slot k
                // always stands for record k of the script.
                continue;
            }
            if (!surfaces[k]) surfaces[k] = new DUN_CarCollisionSurface();
            DUN_CarCollisionSurface& surface = *surfaces[k];
            CollisionSurfaceRecord& out = surface.record;
            out.name = r.m_szName;
            out.kind = r.m_szKind;
            out.sampleImpact = r.samples[0], out.sampleImpactMedium = r.samples[1];
            out.sampleImpactHard = r.samples[2], out.sampleScratch = r.samples[3];
            out.soilLow = r.soil[0], out.soilHigh = r.soil[1];
            // Pointers in the order of the value names in SurfaceScriptDescription; entry 2,
            // "m_fMinGainScratch", lands in minGainScratch.
            float* const fields[16] = {
                &out.minGainImpact,      &out.maxGainImpact,      &out.minGainScratch,      &out.maxGainScratch,
                &out.minFreqImpact,      &out.maxFreqImpact,      &out.minFreqScratch,      &out.maxFreqScratch,
                &out.minGainImpactInput, &out.maxGainImpactInput, &out.minGainScratchInput, &out.maxGainScratchInput,
                &out.minFreqImpactInput, &out.maxFreqImpactInput, &out.minFreqScratchInput, &out.maxFreqScratchInput};
            for (int i = 0; i < 16; ++i) *fields[i] = r.values[i];
            // Copies the group's id, index and member bits. Match tests the bits against the
            // material of a collision and compares the id with the terrain group.
            out.group = {group->id, group->index, group->members};
            BindSurfaceSounds(surface);
        }
        if (hasGlass) {
            if (!glass) glass = new GlassSet();
            for (int g = 0; g < GlassSet::kGroups; ++g) {
                GlassGroupRecord groupRecord{};
                // Stands for no sample if the record gives no index; a plain zeroed record would
                // point at sample 0.
                groupRecord.m_isoundIndex = -1;
                reader.Read(slot, &groupRecord, GlassGroupDescription());
                groupRecord.m_szName[kCollisionName - 1] = '\0';
                const int selected = GlassSet::GroupOfName(groupRecord.m_szName);
                if (selected < 0) Report("glass group \"" + std::string(groupRecord.m_szName) + "\" skipped");
                if (selected >= 0) {
                    GlassSet::Group& target = glass->groups[selected];
                    target.name = groupRecord.m_szName;
                    target.soundIndex = groupRecord.m_isoundIndex;
                    BindGlassSound(target);
                }
                // The items are read even when the group's name is unknown, because they follow it
                // in the script and the next group starts only after them.
                for (int i = 0; i < GlassSet::kItems; ++i) {
                    GlassItemRecord item{};
                    reader.Read(slot, &item, GlassItemDescription());
                    item.m_szNameItem[kCollisionName - 1] = '\0';
                    // Items are placed by name, so their order within a group does not matter; an
                    // unknown name is dropped.
                    const int at = GlassSet::ItemOfName(item.m_szNameItem);
                    if (selected < 0 || at < 0) continue;
                    GlassSet::Item& target = glass->groups[selected].items[at];
                    target.name = item.m_szNameItem;
                    target.moveZ = item.m_moveZ;
                    target.moveX = item.m_moveX;
                }
            }
        }
    }
    soundsReady = true;
    return result;
}

bool DUN_CarCollisionSoundsManager::LoadSoundLib()
{
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    // Creates the library at most once: an existing one is kept. An empty name or "Invalidname!",
    // in any case, counts as having no library, and the method then reports and returns false.
    if (!soundLib && audio && !ZUN::EqualsNoCaseAscii(soundLibFile.c_str(), "Invalidname!") && !soundLibFile.empty())
        soundLib = audio->CreateSoundLib(soundLibFile.c_str(), false, false, nullptr);
    if (!soundLib) Report("sound library " + soundLibFile + " does not load");
    return soundLib != nullptr;
}

void DUN_CarCollisionSoundsManager::BindSpecialSound()
{
    if (specialIndex < 0) return;
    specialSound = SoundScripts::NewSound(soundLib, specialIndex);
    if (!specialSound) return;
    SoundScripts::SetDistances(specialSound, minDist, maxDist);
    // Without looping a play ends by itself, which lets Process start the sound again on a later
    // heavy hit.
    specialSound->SetLooping(false);
}

void DUN_CarCollisionSoundsManager::BindSurfaceSounds(DUN_CarCollisionSurface& surface)
{
    const CollisionSurfaceRecord& r = surface.record;
    // Creates one sound from its sample index, sets the distances and hands it to the surface.
    // kind is 0 for the normal, 1 for the medium and 2 for the hard impact.
    auto assign = [&](int index, bool scratch, int kind) {
        CXR_Sound* sound = SoundScripts::NewSound(soundLib, index);
        if (!Collision3D(sound)) return; // hits are placed: a 2D sample stays unassigned
        SoundScripts::SetDistances(sound, minDist, maxDist);
        surface.SetSound(sound, scratch, kind);
    };
    assign(r.sampleImpact, false, 0);
    // A sample equal to the normal impact gets no second sound. Indices 4, 4 and 7 bind only the
    // normal and the hard one.
    if (r.sampleImpactMedium != r.sampleImpact) assign(r.sampleImpactMedium, false, 1);
    if (r.sampleImpactHard != r.sampleImpact) assign(r.sampleImpactHard, false, 2);
    assign(r.sampleScratch, true, 0);
}

void DUN_CarCollisionSoundsManager::BindGlassSound(GlassSet::Group& group)
{
    group.sound = SoundScripts::NewSound(soundLib, group.soundIndex);
    SoundScripts::SetDistances(group.sound, minDist, maxDist);
}

// The caller receives a new member without an owner, so SetOwner has to follow if its focus and
// input are to count.
DUN_CarCollisionSoundsManager* DUN_CarCollisionSoundsManager::Clone() const
{
    auto* clone = new DUN_CarCollisionSoundsManager("Cloned Collision");
    clone->scriptFile = scriptFile;
    clone->soundLibFile = soundLibFile;
    clone->m_loadReport = m_loadReport;
    clone->m_unknownGroups = m_unknownGroups;
    // Copied before any sound is bound, since the Bind methods read the distances from the clone.
    clone->minDist = minDist, clone->maxDist = maxDist;
    clone->minDistTV = minDistTV, clone->maxDistTV = maxDistTV;
    clone->hasGlass = hasGlass;
    clone->specialThreshold = specialThreshold;
    clone->specialIndex = specialIndex;
    clone->surfaceCount = surfaceCount;
    // Sounds of its own from the same library: a copy that could not load it stays silent
    // and reads its script again when asked.
    if (!soundsReady || !clone->LoadSoundLib()) return clone;
    clone->BindSpecialSound();
    for (int k = 0; k < kMaxSurfaces; ++k) {
        if (!surfaces[k]) continue;
        clone->surfaces[k] = new DUN_CarCollisionSurface();
        // The record must be there first: BindSurfaceSounds takes the sample indices from it.
        // Empty slots stay empty, so the indices match those of the source.
        clone->surfaces[k]->record = surfaces[k]->record;
        clone->BindSurfaceSounds(*clone->surfaces[k]);
    }
    if (glass) {
        clone->glass = new GlassSet();
        for (int g = 0; g < GlassSet::kGroups; ++g) {
            GlassSet::Group& target = clone->glass->groups[g];
            target.name = glass->groups[g].name;
            target.soundIndex = glass->groups[g].soundIndex;
            for (int i = 0; i < GlassSet::kItems; ++i) target.items[i] = glass->groups[g].items[i];
            // A group named "NULL" gets no sound, though its name, index and items are copied like
            // the others.
            if (target.name != "NULL") clone->BindGlassSound(target);
        }
    }
    clone->soundsReady = true;
    return clone;
}

void DUN_CarCollisionSoundsManager::SetOwner(CXR_SoundComponent* component)
{
    owner = component;
    previousPosition[0] = previousPosition[1] = previousPosition[2] = 0.0f;
}

void DUN_CarCollisionSoundsManager::ActivateTVDistances(bool tv)
{
    // The special sound keeps its normal distances in both modes, and the glass is only ever given
    // the normal ones; just the surfaces switch to the TV pair.
    SoundScripts::SetDistances(specialSound, minDist, maxDist);
    if (!tv && glass)
        for (GlassSet::Group& group : glass->groups) SoundScripts::SetDistances(group.sound, minDist, maxDist);
    const float lo = tv ? minDistTV : minDist;
    const float hi = tv ? maxDistTV : maxDist;
    for (DUN_CarCollisionSurface* surface : surfaces) {
        if (!surface) continue;
        if (Collision3D(surface->scratchSound)) {
            SoundScripts::SetDistances(surface->scratchSound, lo, hi);
            SoundScripts::SetDistances(surface->impactSound, lo, hi);
        }
        // The far limit is also the radius at which Process stops a car that is not focused. With
        // no surface at all the former radius stays.
        cullDistance = hi;
    }
}

void DUN_CarCollisionSoundsManager::SetViewAttenuator(float value)
{
    // Surfaces are written only when the value changes; the glass gets it on every call.
    if (value != viewAttenuator) {
        viewAttenuator = value;
        for (DUN_CarCollisionSurface* surface : surfaces)
            if (surface) surface->viewAttenuator = value;
    }
    if (glass && hasGlass) glass->viewAttenuator = value;
}

void DUN_CarCollisionSoundsManager::SetLimiterAttenuator(float value)
{
    limiterAttenuator = value;
    for (DUN_CarCollisionSurface* surface : surfaces)
        if (surface) surface->limiterAttenuator = value;
    if (glass && hasGlass) glass->limiterAttenuator = value;
}

void DUN_CarCollisionSoundsManager::SetSoundsLevel(float level)
{
    for (DUN_CarCollisionSurface* surface : surfaces) {
        if (!surface) continue;
        if (surface->impactSound) surface->impactSound->SetLevel(level);
        if (surface->scratchSound) {
            surface->scratchSound->SetLevel(level);
            // Only the scratch is stopped; an impact that is sounding plays on at the new level.
            surface->scratchSound->Stop();
        }
    }
}

void DUN_CarCollisionSoundsManager::StopSounds()
{
    if (glass && hasGlass) glass->Stop();
    // Every surface, also past an empty slot.
    for (DUN_CarCollisionSurface* surface : surfaces)
        if (surface) surface->Stop();
}

void DUN_CarCollisionSoundsManager::SetCulled(bool value)
{
    if (!value) {
        culled = false;
        return;
    }
    // The stop below already does the work, so Process must not silence a second time. Clearing
    // audible makes the next processed frame decide afresh by distance.
    needsSilence = false;
    audible = false;
    // Sounds are stopped on the change to culled only, so repeated calls cost nothing.
    if (!culled) StopSounds();
    culled = true;
}

void DUN_CarCollisionSoundsManager::StopAll()
{
    // Process must run through the whole start delay again before anything sounds. A collision
    // that is waiting is not dropped and is taken up after that.
    startTimer = 0;
    StopSounds();
}

void DUN_CarCollisionSoundsManager::SetGlassHit(const VehicleSound::DamageEvent& event, int group)
{
    // Checks the range against the number of groups, as the index is used directly below. An event
    // that is not pending clears an earlier hit.
    if (!hasGlass || !glass || group < 0 || group >= GlassSet::kGroups) return;
    glass->groups[group].hitItem = event.kind;
    glass->groups[group].hit = event.pending;
}

void DUN_CarCollisionSoundsManager::SetGlassEvent(int group, const VehicleSound::DamageEvent& event)
{
    if (group != 0 && group != 1) return;
    // Stored even for a car without glass sounds; only pending events are counted, and SetGlassHit
    // decides whether there is glass to break.
    m_glass[group] = event;
    if (event.pending) ++m_glassEvents;
    SetGlassHit(event, group);
}

void DUN_CarCollisionSoundsManager::QueueCollision(const VehicleSound::Collision& collision)
{
    ++m_collisions;
    // The first collision wins until Process empties the slot. Of three hits between two processed
    // frames all are counted and the first one sounds.
    if (pendingCount != 0) return;
    pending = collision;
    pendingCount = 1;
}

bool DUN_CarCollisionSoundsManager::IsScratch(const VehicleSound::Collision& collision) const
{
    const float* v = collision.impactVelocity;
    const float* n = collision.normal;
    const float speed2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // The cosine of the angle between normal and velocity, which takes a normal of length 1.
    // Velocity (10, 0, 0.5) against normal (0, 0, 1) gives about 0.05, a graze. A velocity near
    // zero skips the division and gives 0, which also passes as a graze.
    const float c = speed2 > 0.000001f ? (n[0] * v[0] + n[1] * v[1] + n[2] * v[2]) / std::sqrt(speed2) : 0.0f;
    // The band is about 6 degrees to either side of the surface plane. Written as a negated range,
    // it also treats a NaN as a hit.
    if (!(c > -0.1f && c < 0.1f)) return false;
    // Roadside objects that move give way: grazing them still sounds as a hit.
    const CollisionLib::MaterialGroup* mobile = CatalogGroup("MobileObjectMaterials");
    return !(mobile && (mobile->members & collision.material.mask) != 0);
}

void DUN_CarCollisionSoundsManager::Match(const VehicleSound::Collision& collision)
{
    const bool scratch = collision.scratch;
    const float* v = collision.impactVelocity;
    // A scratch is measured by its speed, a hit by its intensity, so the two use different scales
    // in the surface's input ranges.
    const float value = scratch ? std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) : collision.intensity;
    const CollisionLib::MaterialGroup* terrain = CatalogGroup("TerrainMaterials");
    // Empty slots (surfaces of unknown groups) are skipped: the later surfaces still match.
    for (DUN_CarCollisionSurface* surface : surfaces) {
        if (!surface) continue;
        // One shared bit is enough, so a surface covers all the materials of its group.
        const bool matches = (surface->record.group.mask & collision.material.mask) != 0;
        bool terrainHit = false;
        if (terrain && surface->record.group.id == terrain->id && matches && terrainTimer > kTerrainRestMs) {
            // Restarting the timer also makes Process return at its first test until the rest time
            // has passed; a collision that arrives meanwhile waits in the slot.
            terrainTimer = 0;
            terrainHit = true;
        }
        if (!matches && !terrainHit) continue;
        // A hit passes over a surface that is already active and may go to a later one that
        // matches too. A scratch takes the first match even when it is active, which refreshes its
        // values.
        if (!surface->active || scratch) {
            // Hits on the ground are moved to another range: an intensity of 5 becomes 350. Other
            // hits and scratches pass unchanged.
            const float taken = !surface->active && !scratch && terrainHit ? value * 30.0f + 200.0f : value;
            surface->gainValue = surface->freqValue = taken;
            surface->SetStatus(scratch ? DUN_CarCollisionSurface::kScratch : DUN_CarCollisionSurface::kImpact);
            for (int i = 0; i < 3; ++i) {
                surface->position[i] = collision.position[i];
                surface->velocity[i] = collision.impactVelocity[i];
            }
            // One collision sounds on one surface, so the script's order decides between groups
            // that share a material.
            return;
        }
    }
}

void DUN_CarCollisionSoundsManager::Process(const float* position, int ms)
{
    terrainTimer += ms;
    // Counts from the last ground hit. The start delay below advances only in frames that get past
    // this line.
    if (terrainTimer < kTerrainRestMs) return;
    startTimer += ms;
    if (startTimer < kStartDelayMs) return;
    const bool focused = owner && owner->m_bIsHighlighted;
    // Without an owner, or when its car is focused, distance plays no part.
    if (!owner || focused) {
        audible = true;
        needsSilence = false;
    } else {
        // Stays 0 when there is no listener, so the car counts as heard.
        float d2 = 0.0f;
        if (const ZUN::CSoundListener* listener = CXR_AudioManager::GetListener()) {
            const float* l = listener->GetPosition();
            for (int i = 0; i < 3; ++i) d2 += (l[i] - position[i]) * (l[i] - position[i]);
        }
        if (d2 > cullDistance * cullDistance) {
            // Set only on the step from heard to out of range, so StopSounds runs once and not in
            // each distant frame.
            if (audible) needsSilence = true;
            audible = false;
        } else {
            audible = true;
        }
    }
    if (!audible) {
        // The waiting collision stays for when the car is heard again.
        if (needsSilence) StopSounds();
        needsSilence = false;
        return;
    }
    needsSilence = false;
    if (specialSound && specialIndex >= 0) {
        // Counts as 0 with nothing waiting, so a threshold of 0 or less starts the sound without a
        // collision.
        const float intensity = pendingCount ? pending.intensity : 0.0f;
        if (intensity >= specialThreshold && !specialSound->IsPlaying()) {
            specialSound->SetGain(1.0f, false);
            specialSound->Play();
        }
        if (specialSound->IsPlaying()) {
            specialSound->SetGain(1.0f, false);
            if (CXR_Sound3D* placed = Collision3D(specialSound)) {
                placed->SetPos(ZUN::GVector3{pending.position[0], pending.position[1], pending.position[2]});
                placed->SetVel(
                    ZUN::GVector3{pending.impactVelocity[0], pending.impactVelocity[1], pending.impactVelocity[2]});
            }
            specialSound->Update(uint32_t(ms), false);
        }
    }
    // A flag set by the sender is not used: IsScratch decides it further down, before Match reads
    // it.
    pending.scratch = false;
    if (glass && hasGlass) {
        const VehicleSound::Transform* t =
            owner && owner->GetInput() ? owner->GetInput()->GetTransform() : nullptr;
        static const VehicleSound::Transform none;
        if (!t) t = &none;
        // A break is heard also in a frame without a collision: the race posts it on its own.
        const bool breakWaits = glass->groups[0].hit || glass->groups[1].hit;
        // The conditional binds last, so the argument is 1 when a collision or a break waits and 0
        // otherwise.
        glass->Process(position, t->forward, t->side, t->velocity, pendingCount > 0 || breakWaits ? 1 : 0, ms);
    }
    // Advances what was already playing before Match can start something new, so a fresh sound is
    // not moved on by this frame's time here.
    for (DUN_CarCollisionSurface* surface : surfaces) {
        if (!surface) continue;
        if (surface->scratchSound && surface->scratchSound->IsPlaying()) surface->scratchSound->Update(uint32_t(ms), false);
        if (surface->impactSound && surface->impactSound->IsPlaying()) surface->impactSound->Update(uint32_t(ms), false);
    }
    if (pendingCount) pending.scratch = IsScratch(pending);
    // Must come before Match, which sets the status of the one surface that was hit; run later, it
    // would wipe that out.
    for (DUN_CarCollisionSurface* surface : surfaces)
        if (surface) surface->SetStatus(DUN_CarCollisionSurface::kIdle);
    for (int i = 0; i < 3; ++i) {
        previousPosition[i] = lastPosition[i];
        lastPosition[i] = position[i];
        // The car's movement since the last frame that got this far: from x = 10 to x = 12 gives
        // 2. Frames that returned early are covered by the next difference.
        displacement[i] = lastPosition[i] - previousPosition[i];
    }
    if (pendingCount) Match(pending);
    for (DUN_CarCollisionSurface* surface : surfaces) {
        if (!surface) continue;
        // Carries the sound's position along with the focused car, so a hit does not fall behind
        // while it is still sounding.
        if (focused && surface->active)
            for (int i = 0; i < 3; ++i) surface->position[i] += displacement[i];
        surface->Process(ms);
    }
    // Frees the slot whether or not a surface took the collision, and QueueCollision accepts the
    // next one.
    pending = VehicleSound::Collision{};
    pendingCount = 0;
}

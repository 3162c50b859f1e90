// The game sound manager: settings, bindings, race set-up, the frame, pause, reverb, music
// and ambience, culling and the member caches.
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/audio/AmbientSoundsManager.h"
#include "game/audio/CarCollisionSoundsManager.h"
#include "game/audio/CarWheelsSoundManager.h"
#include "game/audio/DamageSound.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/TurbineSound.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/JukeBox.h"
#include "libs/soundlib/Mixer.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/soundlib/StreamPlayer.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Hash.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"

// Owned through GetInstance and DestroyInstance. It stays null until the first GetInstance call,
// so users of PeekInstance have to test for null.
CXR_SoundManager* CXR_SoundManager::s_pInstance = nullptr;
// Set by StartRaceSounds and cleared by ClearAll. While it is false, Update handles music and
// ambience but leaves the cars alone.
bool CXR_SoundManager::s_bRaceSoundsStarted = false;

// Registers a chosen set of members under string names. The strings are separate from the C++
// identifiers: renaming a member leaves its registered name as it was, and a new member stays
// unregistered until it gets a line here.
ZUN_METADATA_DEFINE(CXR_SoundManager, "CXR_SoundManager")
{
    c.NestedMember("m_cullPreset.m_cullRange", &CXR_SoundManager::m_cullPreset, &CullPreset::m_cullRange);
    c.NestedMember("m_cullPreset.m_maxCullVehicles", &CXR_SoundManager::m_cullPreset, &CullPreset::m_maxCullVehicles);
    c.NestedMember("m_cullPreset.m_cullHighlightedBased", &CXR_SoundManager::m_cullPreset,
                   &CullPreset::m_cullHighlightedBased);
    c.Member("m_iCullVehicles", &CXR_SoundManager::m_iCullVehicles);
    c.Member("m_iCullVehiclesOld", &CXR_SoundManager::m_iCullVehiclesOld);
    c.Member("m_apoRegisteredSoundComponents", &CXR_SoundManager::m_apoRegisteredSoundComponents);
    c.Member("m_highlightSoundComponent", &CXR_SoundManager::m_highlightSoundComponent);
    c.Member("m_isWet", &CXR_SoundManager::m_isWet);
    c.Member("m_bPaused", &CXR_SoundManager::m_bPaused);
    c.Member("m_fOriginalAttenuator", &CXR_SoundManager::m_fOriginalAttenuator);
    c.Member("m_bAmbOn", &CXR_SoundManager::m_bAmbOn);
    c.Member("m_reverbPreset", &CXR_SoundManager::m_reverbPreset);
}

namespace {

template <typename Entry>
Entry* FindById(std::vector<Entry>& table, uint64_t id)
{
    auto it = std::lower_bound(table.begin(), table.end(), id, [](const Entry& e, uint64_t v) { return e.id < v; });
    return it != table.end() && it->id == id ? &*it : nullptr;
}

// Keeps the table sorted by id with one entry per id, which the binary searches depend on. With
// ids 10 and 30 present, inserting 20 places it before 30, while inserting 30 again replaces the
// existing entry, so the last duplicate wins.
template <typename Entry>
void InsertOrOverwrite(std::vector<Entry>& table, Entry entry)
{
    auto it = std::lower_bound(table.begin(), table.end(), entry.id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    if (it != table.end() && it->id == entry.id)
        *it = std::move(entry);
    else
        table.insert(it, std::move(entry));
}

// An attribute as 8-bit text, at most 260 characters; empty when absent.
std::string Attribute(const CXR_XmlElement* element, const char* name)
{
    const char16_t* text = element->FindAttribute(std::string_view(name));
    if (!text) return {};
    std::string narrow = ZUN::Utf16ToUtf8(text);
    if (narrow.size() > 260) narrow.resize(260);
    return narrow;
}

float Clamp01(float v) { return v > 1.0f ? 1.0f : v < 0.0f || !(v == v) ? 0.0f : v; }

// Null while there is no audio manager, which is why callers test the result before use.
CXR_Mixer* Mixer()
{
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    return audio ? audio->mixer : nullptr;
}

// The id that SetReverbPreset takes as a request to switch reverb off instead of selecting a
// preset.
const uint64_t kNoneReverb = ZUN::Hash64("NONE");

// The loader made the settings through their class's instancer; they go back the same way.
void FreeAudioConfig(soundLib::AudioConfig* config)
{
    if (config) soundLib::AudioConfig::GetMetaClass()->GetInstancer()->Destroy(config);
}

} // namespace

// A marker for "nothing chosen yet". Being a static inside the function, it is computed on the
// first call and does not depend on the initialisation order of other globals.
uint64_t CXR_SoundManager::InvalidReverbId()
{
    static const uint64_t id = ZUN::Hash64("INVALID_REVERB");
    return id;
}

// The pointer is published before the settings are read, so code reached during loading already
// finds the instance. A failed read does not undo the creation: the manager stays usable with its
// initial values and the reason is kept in m_lastError.
CXR_SoundManager* CXR_SoundManager::GetInstance()
{
    if (s_pInstance) return s_pInstance;
    s_pInstance = new CXR_SoundManager();
    s_pInstance->LoadAudioGeneralSettings(kAudioConfigFile);
    return s_pInstance;
}

CXR_SoundManager* CXR_SoundManager::PeekInstance() { return s_pInstance; }

// Deleting a null pointer is harmless, so a repeated call does nothing. During the delete
// s_pInstance still points at the object; its destructor clears it last.
void CXR_SoundManager::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

// Starts with the invalid reverb id so that the first real preset request differs from it and
// reaches the device.
CXR_SoundManager::CXR_SoundManager()
{
    m_reverbPreset = InvalidReverbId();
    m_vehicleBinding.reserve(kMaxVehicles);
    m_trackAmbience.reserve(30);
    m_apoRegisteredSoundComponents.Reserve(kMaxVehicles);
}

// ClearAll releases what belongs to a race; the generic sounds and the settings outlive races and
// are released only here or when a newer load replaces them. ClearAll must run first, as it still
// uses the manager's members.
CXR_SoundManager::~CXR_SoundManager()
{
    ClearAll();
    delete m_pGenericWheels;
    delete m_pGenericCollisions;
    FreeAudioConfig(m_pAudioConfig);
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Reads the settings object from XML, then copies the groups used at run time into members. On
// failure it returns before touching the previous settings, so a bad file leaves the earlier
// configuration in force.
bool CXR_SoundManager::LoadAudioGeneralSettings(const char* path)
{
    XmlMetadataSerializer loader;
    auto* config = static_cast<soundLib::AudioConfig*>(loader.LoadObject(path, soundLib::AudioConfig::GetMetaClass()));
    if (!config) {
        m_lastError = std::string("audio settings: ") + (path ? path : "") + ": " +
                      (loader.GetError().empty() ? "could not be read" : loader.GetError());
        return false;
    }
    // The old object is given up only after the new one has loaded. The manager owns the new one
    // from here on.
    FreeAudioConfig(m_pAudioConfig);
    m_pAudioConfig = config;
    CXR_Mixer* mixer = Mixer();
    // Values are clamped inside the settings object itself, even for a category name that is not
    // recognised; such an entry is then skipped. Without a mixer the volumes are cleaned up but
    // not applied.
    for (soundLib::MasterVolume& volume : config->MasterVolume) {
        volume.fValueLock = Clamp01(volume.fValueLock);
        volume.fValueDefault = Clamp01(volume.fValueDefault);
        volume.fAttenuator = Clamp01(volume.fAttenuator);
        const int category = soundLib::MasterVolumeCategory(volume.szName);
        if (category < 0) continue;
        if (mixer) mixer->SetMasterVolumeRef(category, volume.fValueDefault);
    }
    m_crowd = config->CrowdProperties;
    m_compressorProperties = config->AudioCompressorProperties;
    m_fPauseMusicAttenuator = config->PauseStreamProperties.fPauseMusicAttenuator;
    const soundLib::WindEffectPreset& wind = config->WindEffectPreset;
    m_wind.minVolAmount = wind.m_minVolWindEffectAmount;
    m_wind.maxVolAmount = wind.m_maxVolWindEffectAmount;
    m_wind.maxTolerance = wind.m_windMaxTolerance;
    m_wind.minTolerance = wind.m_windMinTolerance;
    m_wind.minFreqAmount = wind.m_minFreqWindEffectAmount;
    m_wind.maxFreqAmount = wind.m_maxFreqWindEffectAmount;
    m_sCodriverVoiceScripts = config->CodriverVoiceConfig.CodriverVoiceScripts;
    m_bCodriverVoiceActive = config->CodriverVoiceConfig.CodriverVoiceActive;
    m_loadEnginePreset.m_inputFactor = config->InputLoadEnginePreset.m_inputFactor;
    m_loadEnginePreset.m_useLoadEngine = config->InputLoadEnginePreset.m_useLoadEngine;
    return true;
}

// The new object is read completely before the old one is deleted, so a failed read keeps the
// previous generic wheel sounds. After a success, pointers to the former object are dangling.
bool CXR_SoundManager::LoadWheelScript(const char* script, int kind, bool insist)
{
    auto* wheels = new DUN_CarWheelsSoundManager("Generic Wheels", 0);
    if (!wheels->ReadScript(script, insist)) {
        delete wheels;
        m_lastError = std::string("generic wheel sounds: cannot read ") + (script ? script : "");
        return false;
    }
    wheels->SetKind(kind);
    delete m_pGenericWheels;
    m_pGenericWheels = wheels;
    return true;
}

// Replaces the generic object on success just as LoadWheelScript does. CreateCollisionSounds can
// call this in the middle of its work and must fetch m_pGenericCollisions afresh afterwards.
bool CXR_SoundManager::LoadCollisionScript(const char* script, bool insist)
{
    auto* collisions = new DUN_CarCollisionSoundsManager("Generic Collision");
    if (!collisions->ReadScript(script, insist)) {
        delete collisions;
        m_lastError = std::string("generic collision sounds: cannot read ") + (script ? script : "");
        return false;
    }
    delete m_pGenericCollisions;
    m_pGenericCollisions = collisions;
    return true;
}

// The manager owns the component and deletes it in ClearAll; the caller only borrows it. Its
// position in the registered list matters: SetupRace matches it with the vehicle id at the same
// index, and the cull states use it as slot number.
CXR_SoundComponent* CXR_SoundManager::CreateVehicleSound(int wheelCount)
{
    // The cull states and the compressor hold 35 cars; a 36th would write past them.
    if (m_apoRegisteredSoundComponents.Count() >= size_t(kMaxVehicles)) {
        m_lastError = "vehicle sounds: at most 35 cars have sound components; another was refused";
        return nullptr;
    }
    auto* component = new CXR_SoundComponent("", wheelCount);
    m_apoRegisteredSoundComponents.PushBack(component);
    return component;
}

// Keeps at most one component highlighted through this path by clearing the old one before marking
// the new. Passing null leaves no car in focus, which also stops culling. Passing the current
// component returns at once, without handing on the TV mode.
void CXR_SoundManager::SetFocusVehicleSound(CXR_SoundComponent* component, bool externalTvMode)
{
    if (component == m_highlightSoundComponent) return;
    if (m_highlightSoundComponent) {
        m_highlightSoundComponent->m_bIsHighlighted = false;
        m_highlightSoundComponent->SetExternalTVMode(externalTvMode);
    }
    m_highlightSoundComponent = component;
    if (component) {
        component->m_bIsHighlighted = true;
        component->SetExternalTVMode(externalTvMode);
    }
}

void CXR_SoundManager::SetListenerData(const RaceSoundListener::Input& input) { m_listener.SetInput(input); }

// Music and ambience exclude each other, with -1 meaning no music. Choosing a usage turns ambience
// off; going back to -1 does not turn it on again, which takes SetAmbienceOn.
void CXR_SoundManager::SetMusicUsage(int usage)
{
    if (usage == m_iMusicUsage) return;
    m_iMusicUsage = usage;
    if (usage != -1) m_bAmbOn = false;
}

// The other half of the exclusion: turning ambience on drops the music usage to -1. The new state
// reaches the players at the next MusicAmbienceMutex.
void CXR_SoundManager::SetAmbienceOn(bool on)
{
    if (on == m_bAmbOn) return;
    m_bAmbOn = on;
    if (on && m_iMusicUsage != -1) m_iMusicUsage = -1;
}

// One ambience manager exists until ClearAll. The track index counts only for the call that
// creates it; later calls return the same object whatever index they pass.
CXR_AmbientSoundsManager* CXR_SoundManager::LoadAmbienceSoundsManager(int trackIndex, int /*ignored*/)
{
    if (!m_pAmbient) m_pAmbient = new CXR_AmbientSoundsManager(trackIndex);
    if (m_pAmbient->player) m_pAmbient->player->category = kSoundCategoryEnvironment;
    return m_pAmbient;
}

int CXR_SoundManager::GetAmbienceTrackIndex(uint64_t /*trackId*/, int /*weather*/) const { return -1; }

// The music category is deliberately absent from the list, so music keeps its own state when game
// sounds are switched. The engine category is shared with EnableEngineSounds, and the later of the
// two calls decides it.
void CXR_SoundManager::EnableGameSounds(bool active)
{
    CXR_Mixer* mixer = Mixer();
    if (!mixer) return;
    for (int category : {kSoundCategorySfx, kSoundCategoryEnvironment, kSoundCategoryEngine, kSoundCategoryEffects,
                         kSoundCategoryVoice})
        mixer->GetCategory(category)->enabled = active;
}

void CXR_SoundManager::EnableEngineSounds(bool active)
{
    if (CXR_Mixer* mixer = Mixer()) mixer->GetCategory(kSoundCategoryEngine)->enabled = active;
}

// Can be called repeatedly with the same id: the volume and speed of the focus car are refreshed
// each time, while the preset itself is sent only on a change.
void CXR_SoundManager::SetReverbPreset(uint64_t id)
{
    ZUN::CSoundManager* device = CXR_AudioManager::GetSoundDevice();
    if (!device || !m_bReverbAvailable) return;
    if (m_highlightSoundComponent) {
        if (CXR_Mixer* mixer = Mixer()) device->SetReverbVolume(mixer->GetCategoryVolume(kSoundCategorySfx));
        device->SetReverbValue(m_highlightSoundComponent->GetInput()->GetTransform()->speed);
    }
    // Placed after the refresh above; moved to the top, it would freeze the reverb volume and
    // value for as long as the preset stays the same.
    if (id == m_reverbPreset) return;
    m_reverbPreset = id;
    if (id == kNoneReverb)
        device->DisableReverb();
    else
        device->SelectReverbPreset(id);
}

// Lowers the music while paused and restores it on resume. forceResume wins over paused, so (true,
// true) resumes. Only the music attenuator is changed here.
void CXR_SoundManager::SetPaused(bool paused, bool forceResume)
{
    CXR_Mixer* mixer = Mixer();
    CXR_MixerCategory* music = mixer ? mixer->GetCategory(kSoundCategoryMusic) : nullptr;
    if (forceResume || !paused) {
        if (!m_bPaused) return;
        m_bPaused = false;
        // The saved value is put back if it lies within 0 to 1; anything else, NaN included,
        // becomes full volume.
        const float saved = m_fOriginalAttenuator;
        if (mixer) mixer->SetMasterVolumeAttenuator(kSoundCategoryMusic, saved >= 0.0f && saved <= 1.0f ? saved : 1.0f);
        return;
    }
    // A second pause must stop here. Otherwise the already lowered attenuator would be saved as
    // the original, and resuming would leave the music quiet.
    if (m_bPaused) return;
    m_bPaused = true;
    m_fOriginalAttenuator = music ? music->masterVolumeAttenuator : 1.0f;
    // For example, a factor of 0.5 on a saved attenuator of 0.8 gives 0.4. A product outside 0 to
    // 1 is replaced by 0.5.
    const float attenuated = m_fPauseMusicAttenuator * m_fOriginalAttenuator;
    if (mixer)
        mixer->SetMasterVolumeAttenuator(kSoundCategoryMusic,
                                         attenuated >= 0.0f && attenuated <= 1.0f ? attenuated : 0.5f);
}

// Adds to the table instead of replacing it: an id already present gets the new script, others are
// kept.
void CXR_SoundManager::SetSoundScriptBinding(const std::vector<VehicleBinding>& binding)
{
    for (const VehicleBinding& entry : binding) InsertOrOverwrite(m_vehicleBinding, entry);
    // A non-empty list makes LoadSoundScriptBinding skip its file, so SetupRace does not discard
    // these entries. An empty list lifts that block, and the next load then clears the table and
    // reads the file.
    m_bBindingFromOutside = !binding.empty();
}

// Keeps m_audioKits sorted by vehicle, one kit per vehicle, with a later kit replacing an earlier
// one.
void CXR_SoundManager::MergeVehicleAudioKits(const std::vector<VehicleAudioKit>& kits)
{
    for (const VehicleAudioKit& kit : kits) {
        auto it = std::lower_bound(m_audioKits.begin(), m_audioKits.end(), kit.vehicle,
                                   [](const VehicleAudioKit& e, uint64_t v) { return e.vehicle < v; });
        if (it != m_audioKits.end() && it->vehicle == kit.vehicle)
            it->kit = kit.kit;
        else
            m_audioKits.insert(it, kit);
    }
    // An empty merge leaves the switch as it was; turning it off takes ForgetVehicleAudioKits.
    if (!kits.empty()) m_bAudioKitsOn = true;
}

void CXR_SoundManager::ForgetVehicleAudioKits()
{
    m_audioKits.clear();
    m_bAudioKitsOn = false;
}

void CXR_SoundManager::ClearSoundScriptBinding()
{
    m_vehicleBinding.clear();
    m_bBindingFromOutside = false;
}

// Judge by the return value, not by the text. An empty table returns false and leaves script
// untouched, while an unknown id in a filled table returns false with the placeholder
// "ScriptNotFound" in it.
bool CXR_SoundManager::GetVehicleScript(uint64_t id, std::string& script) const
{
    if (m_vehicleBinding.empty()) return false;
    script = "ScriptNotFound";
    auto it = std::lower_bound(m_vehicleBinding.begin(), m_vehicleBinding.end(), id,
                               [](const VehicleBinding& e, uint64_t v) { return e.id < v; });
    if (it == m_vehicleBinding.end() || it->id != id) return false;
    script = it->script;
    return true;
}

// Succeeds without reading anything when a binding was supplied through SetSoundScriptBinding.
// Otherwise the table is rebuilt from the file.
bool CXR_SoundManager::LoadSoundScriptBinding()
{
    if (m_bBindingFromOutside) return true;
    // Cleared before the file is opened, so a failed load leaves an empty table and not the
    // entries of an earlier race.
    m_vehicleBinding.clear();
    ScopedXmlDocument document(kVehicleBindingFile);
    if (!document.IsLoaded() || !document.GetRoot()) {
        m_lastError = std::string("vehicle sound binding: could not open or parse ") + kVehicleBindingFile;
        return false;
    }
    for (CXR_XmlElement* child : SoundXml::ElementChildren(document.GetRoot())) {
        if (!SoundXml::NameIs(child, "Vehicle")) continue;
        const std::string key = Attribute(child, "key");
        InsertOrOverwrite(m_vehicleBinding,
                          VehicleBinding{ZUN::CObjectId(key.c_str()).Get64(), Attribute(child, "scriptSound")});
    }
    return true;
}

// Rebuilds the track table, one sorted entry per track; a repeated key replaces the earlier
// element. As with the vehicle binding, a failure leaves the table empty.
bool CXR_SoundManager::LoadAmbienceSongsTracksBinding()
{
    m_trackAmbience.clear();
    ScopedXmlDocument document(kAmbienceBindingFile);
    if (!document.IsLoaded() || !document.GetRoot()) {
        m_lastError = std::string("ambience binding: could not open or parse ") + kAmbienceBindingFile;
        return false;
    }
    for (CXR_XmlElement* child : SoundXml::ElementChildren(document.GetRoot())) {
        if (!SoundXml::NameIs(child, "Track")) continue;
        TrackAmbience entry{ZUN::CObjectId::HashOf(Attribute(child, "Key")), {}};
        for (const char* weather : {"Sunny", "Wet", "Cloudy", "Rainy"}) {
            const std::string text = Attribute(child, weather);
            if (text.empty()) continue;
            char* end = nullptr;
            const long v = std::strtol(text.c_str(), &end, 10);
            // strtol leaves end at the start when it finds no number, so such text is skipped.
            // Sunny=3, no Wet and Cloudy=5 give the list {3, 5}: the position in the list does not
            // tell the weather.
            if (end != text.c_str()) entry.indexes.push_back(int(v));
        }
        InsertOrOverwrite(m_trackAmbience, std::move(entry));
    }
    return true;
}

// Expects the cars to have been registered with CreateVehicleSound first, in the order of
// vehicleIds. A failed binding load does not stop the set-up; cars for which no script is found
// are passed over.
void CXR_SoundManager::SetupRace(const char* environmentScript, const std::vector<uint64_t>& vehicleIds,
                                 const CXR_SampledSpline* trackSpline, bool isWet, int codriverVoiceType)
{
    m_listener.LoadRaceSoundListenerPreset(kListenerConfigFile, false);
    LoadSoundScriptBinding();
    LoadAmbienceSongsTracksBinding();
    m_isWet = isWet;
    // Stops at the shorter of the two lists: with 4 components and 3 ids, the fourth component
    // gets no scripts.
    for (size_t i = 0; i < m_apoRegisteredSoundComponents.Count() && i < vehicleIds.size(); ++i) {
        std::string script;
        // A car skipped here is not handed to the compressor either, though it stays registered
        // and is still culled and updated.
        if (!GetVehicleScript(vehicleIds[i], script)) continue;
        CXR_SoundComponent* component = m_apoRegisteredSoundComponents[i];
        // Wetness and the car's script name are put in place before LoadScripts runs on the
        // component.
        component->isWet = isWet;
        component->SetCarScriptFile(script.c_str());
        component->LoadScripts(environmentScript, trackSpline, codriverVoiceType);
        m_compressor.AddVehicleSound(component);
    }
}

// Does its preparation once per race; until ClearAll resets the static flag, a further call only
// clears m_bRaceActive.
void CXR_SoundManager::StartRaceSounds()
{
    m_bRaceActive = false;
    if (s_bRaceSoundsStarted) return;
    m_compressor.SetProperties(m_compressorProperties);
    ZUN::CSoundManager* device = CXR_AudioManager::GetSoundDevice();
    if (device && m_bReverbAvailable) device->DisableReverb();
    // Reverb has just been switched off, so the remembered preset is forgotten too. Without this,
    // asking for the preset of the previous race would look like no change and be ignored.
    m_reverbPreset = InvalidReverbId();
    s_bRaceSoundsStarted = true;
}

// Pushes the chosen state to the players each frame. Ambience is allowed only while the music
// usage is -1, checked again here in case both were set by other means.
void CXR_SoundManager::MusicAmbienceMutex(float seconds)
{
    if (m_pAmbient) {
        m_bAmbOn = m_iMusicUsage == -1 && m_bAmbOn;
        if (m_bAmbOn != m_pAmbient->enabled) {
            m_pAmbient->enabled = m_bAmbOn;
            // Only switching off touches the playing mark; when switching on, it is left as it
            // stands for the ambience manager's own Update.
            if (!m_bAmbOn) m_pAmbient->playing = false;
            m_pAmbient->Update();
        }
        m_pAmbient->Update();
    }
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    if (audio && audio->jukeBox) audio->jukeBox->SetUsage(m_iMusicUsage, seconds, -1);
}

// Music and ambience run whenever audio is enabled, while the rest needs an active, started race.
// The order matters: the listener is applied before culling may read its position, culling decides
// before the environment is placed, and the components update last with those results.
void CXR_SoundManager::Update(float seconds, bool force)
{
    if (CXR_AudioManager::IsAudioDisabled()) return;
    MusicAmbienceMutex(seconds);
    if (!m_bRaceActive || !s_bRaceSoundsStarted) return;
    m_listener.Apply();
    m_compressor.Accumulate();
    m_compressor.Apply();
    CullVehicleSounds();
    // A forced update reattaches the environment unconditionally. Otherwise that happens only if
    // the highlighted car is culled, was not highlighted before, or holds an inactive environment,
    // which avoids switching it off and on in each frame.
    if (force) {
        AttachEnvironmentToFocus();
    } else {
        for (CXR_SoundComponent* component : m_apoRegisteredSoundComponents) {
            if (!component->m_bIsHighlighted) continue;
            const CXR_EnvironmentSoundComponent* env = component->GetEnvironment();
            if (component->m_bCulled || !component->m_bWasHighlighted || (env && !env->IsActive())) {
                AttachEnvironmentToFocus();
                // One reattachment deals with all components, so the search ends here.
                break;
            }
        }
    }
    for (CXR_SoundComponent* component : m_apoRegisteredSoundComponents) component->Update(seconds, force);
}

// Ranks the cars by distance from a reference point and lets the nearest ones sound, up to the
// preset's number and range. Without a focus car nothing is decided and the previous states stay.
void CXR_SoundManager::CullVehicleSounds()
{
    if (!m_highlightSoundComponent) return;
    float reference[3] = {0, 0, 0};
    // Measured from the focus car, that car is at distance 0 and ranks first, sharing that only
    // with a car at the same spot. Measured from the listener, it competes like any other; with no
    // listener the origin is used.
    if (m_cullPreset.m_cullHighlightedBased) {
        const float* p = m_highlightSoundComponent->GetInput()->GetTransform()->position;
        reference[0] = p[0], reference[1] = p[1], reference[2] = p[2];
    } else if (const ZUN::CSoundListener* listener = CXR_AudioManager::GetListener()) {
        const float* p = listener->GetPosition();
        reference[0] = p[0], reference[1] = p[1], reference[2] = p[2];
    }
    const int registered = int(std::min(m_apoRegisteredSoundComponents.Count(), size_t(kMaxVehicles)));
    // Slots sorted by distance; a later slot at an equal distance stays after the earlier.
    int order[kMaxVehicles];
    float distance[kMaxVehicles];
    int count = 0;
    for (int slot = 0; slot < kMaxVehicles; ++slot) {
        // Last frame's decision is saved before the second loop overwrites it, so that changes can
        // be told apart below.
        m_iCullVehiclesOld[slot] = m_iCullVehicles[slot];
        // Slots without a car get a distance meant to lie beyond any car. The loop over the first
        // `registered` ranks relies on this to meet only slots that have a component.
        float d = 999999.0f;
        if (slot < registered) {
            const float* p = m_apoRegisteredSoundComponents[size_t(slot)]->GetInput()->GetTransform()->position;
            const float dx = p[0] - reference[0], dy = p[1] - reference[1], dz = p[2] - reference[2];
            d = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        // Insertion sort while filling: larger distances move one place up until the new slot
        // fits. Distances 50, 0, 120, 70 for slots 0 to 3 give the order 1, 0, 3, 2.
        int at = count++;
        while (at > 0 && distance[at - 1] > d) {
            order[at] = order[at - 1];
            distance[at] = distance[at - 1];
            --at;
        }
        order[at] = slot;
        distance[at] = d;
    }
    int audible = 0;
    for (int k = 0; k < registered; ++k) {
        const int slot = order[k];
        CXR_SoundComponent* component = m_apoRegisteredSoundComponents[size_t(slot)];
        const bool* flags = component->GetInput()->GetVehicleFlags()->flags;
        // With that order, a limit of 2 and a range of 100, slots 1 and 0 are audible, slot 3
        // fails on the limit and slot 2 on both. A car with flag 2 or 3 raised is culled at any
        // distance and uses up no place, so the next nearest moves in.
        if (audible < m_cullPreset.m_maxCullVehicles && distance[k] <= m_cullPreset.m_cullRange && !flags[2] &&
            !flags[3]) {
            m_iCullVehicles[slot] = kCullAudible;
            ++audible;
        } else {
            m_iCullVehicles[slot] = kCullCulled;
        }
        // Components are told only about changes, not about the same state frame after frame.
        if (m_iCullVehicles[slot] != m_iCullVehiclesOld[slot])
            component->SetCulled(m_iCullVehicles[slot] == kCullCulled);
    }
    for (int slot = registered; slot < kMaxVehicles; ++slot) m_iCullVehicles[slot] = kCullNotTracked;
}

// Everything is detached first and then given to the highlighted component, so a car that lost the
// focus does not keep a pointer to the environment. With no environment the result is that all
// components hold null.
void CXR_SoundManager::AttachEnvironmentToFocus()
{
    if (m_pEnvironment) m_pEnvironment->SetActive(false, nullptr);
    for (CXR_SoundComponent* component : m_apoRegisteredSoundComponents) component->SetEnvironment(nullptr);
    for (CXR_SoundComponent* component : m_apoRegisteredSoundComponents) {
        if (!component->m_bIsHighlighted || !m_pEnvironment) continue;
        component->SetEnvironment(m_pEnvironment);
        m_pEnvironment->SetActive(true, component);
    }
}

// At most one environment exists at a time, and it needs a registered car; otherwise the answer is
// null. The manager owns the object. It is not attached to a car here: Update does that through
// AttachEnvironmentToFocus.
CXR_EnvironmentSoundComponent* CXR_SoundManager::CreateEnvironmentComponent(const char* script,
                                                                            const CXR_SampledSpline* trackSpline)
{
    if (m_apoRegisteredSoundComponents.Empty() || m_pEnvironment) return nullptr;
    // Receives the address of the manager's own crowd settings, so the manager's member has to
    // outlive the component.
    auto* env = new CXR_EnvironmentSoundComponent(&m_crowd);
    if (!env->ReadScript(script, trackSpline)) {
        delete env;
        return nullptr;
    }
    m_pEnvironment = env;
    return env;
}

// Slots are set to null as well as deleted, since FreeSlot and FindScript take a non-null slot for
// a live object.
template <typename T, int N>
void CXR_SoundManager::FreeCache(T* (&cache)[N])
{
    for (T*& slot : cache) {
        delete slot;
        slot = nullptr;
    }
}

// Returns the manager to its state between races. The settings, the generic sounds and the vehicle
// audio kits are kept. Pointers obtained from the Create methods are invalid afterwards.
void CXR_SoundManager::ClearAll()
{
    s_bRaceSoundsStarted = false;
    m_bRaceActive = false;
    ClearSoundScriptBinding();
    m_trackAmbience.clear();
    // The compressor was handed the components by SetupRace, so it is reset before they are
    // deleted.
    m_compressor.Reset();
    // Ends a pause left over from the race, so the lowered music attenuator is not carried into
    // what follows; without a pause this does nothing.
    SetPaused(false, true);
    // The caches own the members made by the Create methods below. A component only uses them;
    // deleting them there as well would free them twice.
    FreeCache(m_engineCache);
    FreeCache(m_turbineCache);
    FreeCache(m_wheelsCache);
    FreeCache(m_collisionCache);
    FreeCache(m_damageCache);
    delete m_pEnvironment;
    m_pEnvironment = nullptr;
    if (m_pAmbient) {
        // Switched off and updated once before deletion, so the ambience manager can act on the
        // stop while it still exists.
        m_pAmbient->enabled = false;
        m_pAmbient->playing = false;
        m_pAmbient->Update();
        delete m_pAmbient;
        m_pAmbient = nullptr;
    }
    // The focus pointer refers to one of the components deleted next and must not survive them.
    m_highlightSoundComponent = nullptr;
    for (CXR_SoundComponent* component : m_apoRegisteredSoundComponents) delete component;
    m_apoRegisteredSoundComponents.Clear();
    std::fill(std::begin(m_iCullVehicles), std::end(m_iCullVehicles), 0);
    std::fill(std::begin(m_iCullVehiclesOld), std::end(m_iCullVehiclesOld), 0);
    m_reverbPreset = InvalidReverbId();
}

// Silences without destroying: scripts, caches and registrations stay. A component may lack any of
// these members, hence the null tests.
void CXR_SoundManager::ResetSounds()
{
    for (CXR_SoundComponent* component : m_apoRegisteredSoundComponents) {
        if (DUN_CarCollisionSoundsManager* c = component->GetCollisions()) c->StopAll();
        if (DUN_CarWheelsSoundManager* w = component->GetWheels()) w->StopAll();
        if (DUN_CarWheelsSoundManager* w = component->GetWetWheels()) w->StopAll();
    }
    if (m_pEnvironment) m_pEnvironment->ResetAll();
}

namespace {

// The first slot from `from` on holding an object of this script (case ignored), or -1.
template <typename T, int N>
int FindScript(T* (&cache)[N], const char* script)
{
    // The lowest matching slot wins, so once clones exist the copy is still taken from the first
    // object of that script found.
    for (int i = 0; i < N; ++i)
        if (cache[i] && ZUN::EqualsNoCaseAscii(cache[i]->GetScriptFile(), script)) return i;
    return -1;
}

// Scans upwards from the given slot and does not wrap round: free slots below it are not
// considered.
template <typename T, int N>
int FreeSlot(T* (&cache)[N], int from)
{
    for (int i = from; i < N; ++i)
        if (!cache[i]) return i;
    return -1;
}

} // namespace

// The first request for a script reads it, and later ones clone the cached object without touching
// the file, so insist has no effect on them. Null means no script, no free slot or a failed read.
// The cache owns the result.
DUN_CarEngineSound* CXR_SoundManager::CreateEngineSound(const char* script, bool insist)
{
    if (!script) return nullptr;
    const int found = FindScript(m_engineCache, script);
    if (found >= 0) {
        // A clone goes after the object it copies.
        const int slot = FreeSlot(m_engineCache, found);
        // With the source in slot 1, slot 2 taken and slot 3 free, the clone goes to slot 3. If
        // everything from the source upwards is taken, the request fails even when slot 0 is free.
        if (slot < 0) return nullptr;
        m_engineCache[slot] = m_engineCache[found]->Clone();
        m_engineCache[slot]->SetEnabled(true);
        return m_engineCache[slot];
    }
    const int slot = FreeSlot(m_engineCache, 0);
    if (slot < 0) return nullptr;
    auto* engine = new DUN_CarEngineSound("Engine");
    if (!engine->ReadScript(script, insist)) {
        delete engine;
        return nullptr;
    }
    // Stored only after a successful read, so a failed script never takes up a slot or becomes a
    // source for clones.
    m_engineCache[slot] = engine;
    engine->SetEnabled(true);
    return engine;
}

// Shares the caching scheme of CreateEngineSound, with its own cache; the result is enabled in
// both paths.
TurbineSound* CXR_SoundManager::CreateTurbineSound(const char* script, bool insist)
{
    if (!script) return nullptr;
    const int found = FindScript(m_turbineCache, script);
    if (found >= 0) {
        const int slot = FreeSlot(m_turbineCache, found);
        if (slot < 0) return nullptr;
        m_turbineCache[slot] = m_turbineCache[found]->Clone();
        m_turbineCache[slot]->enabled = true;
        return m_turbineCache[slot];
    }
    const int slot = FreeSlot(m_turbineCache, 0);
    if (slot < 0) return nullptr;
    auto* turbine = new TurbineSound("Turbine");
    if (!turbine->ReadScript(script, insist)) {
        delete turbine;
        return nullptr;
    }
    m_turbineCache[slot] = turbine;
    turbine->enabled = true;
    return turbine;
}

// Unlike engines and turbines, each call reads the script anew and never clones, so two cars with
// the same script get independently loaded objects with their own wheel count.
DUN_CarWheelsSoundManager* CXR_SoundManager::CreateWheelsSound(const char* script, int wheelCount, bool insist)
{
    const int slot = FreeSlot(m_wheelsCache, 0);
    if (slot < 0) return nullptr;
    auto* wheels = new DUN_CarWheelsSoundManager("Wheels", wheelCount);
    if (!wheels->ReadScript(script, insist)) {
        delete wheels;
        return nullptr;
    }
    m_wheelsCache[slot] = wheels;
    wheels->SetEnabled(true);
    return wheels;
}

// Looks for a source in three steps: the cache, the generic object, then the file. A copy of the
// generic object belongs to the cache, so the generic one stays with the manager.
DUN_CarCollisionSoundsManager* CXR_SoundManager::CreateCollisionSounds(const char* script, bool insist)
{
    if (!script) return nullptr;
    // A script read before, by a car of this race or at start-up as the generic one, is
    // copied rather than read again.
    const int found = FindScript(m_collisionCache, script);
    const DUN_CarCollisionSoundsManager* source = found >= 0 ? m_collisionCache[found] : nullptr;
    if (!source && m_pGenericCollisions && ZUN::EqualsNoCaseAscii(m_pGenericCollisions->GetScriptFile(), script)) {
        // Read at start-up, before the materials catalogue was loaded, the generic impacts
        // knew none of their surfaces' groups: read again now that the catalogue names them.
        if (m_pGenericCollisions->GetUnknownGroupCount() > 0) LoadCollisionScript(script, insist);
        // Taken after the possible reload, because a successful LoadCollisionScript deletes the
        // object m_pGenericCollisions pointed to. A failed reload leaves the old object, which
        // then serves as the source.
        source = m_pGenericCollisions;
    }
    if (source) {
        // A clone of a cached object is placed above it, while a clone of the generic object,
        // which has no slot, may take any free one from 0 on.
        const int slot = FreeSlot(m_collisionCache, found >= 0 ? found : 0);
        if (slot < 0) return nullptr;
        m_collisionCache[slot] = source->Clone();
        return m_collisionCache[slot];
    }
    const int slot = FreeSlot(m_collisionCache, 0);
    if (slot < 0) return nullptr;
    auto* collisions = new DUN_CarCollisionSoundsManager("Collision");
    if (!collisions->ReadScript(script, insist)) {
        delete collisions;
        return nullptr;
    }
    m_collisionCache[slot] = collisions;
    return collisions;
}

// Reads the script for each request, as CreateWheelsSound does. The slot is looked up first, so a
// full cache costs no file read.
DamageSound* CXR_SoundManager::CreateDamageSound(const char* script, bool insist)
{
    const int slot = FreeSlot(m_damageCache, 0);
    if (slot < 0) return nullptr;
    auto* damage = new DamageSound("Damage");
    if (!damage->ReadScript(script, insist)) {
        delete damage;
        return nullptr;
    }
    m_damageCache[slot] = damage;
    return damage;
}

/*
 * Loads sound libraries by file name and plays sounds from their templates. Libraries are kept
 * under the hash of their file name, and a second map leads from an alias to that hash, so lookups
 * by id accept either one. A sound is created the first time its template is played, then kept and
 * restarted on later plays. Unloading a library also drops its kept sounds and its aliases, so the
 * three maps have to change together.
 */
#include "game/flow/modules/GameAudioModule.h"

#include <vector>

#include "game/audio/SoundManager.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"

namespace {

// Room for the vehicles of a full grid; more only grows the list.
constexpr size_t kReservedKits = 35;

} // namespace

// UnloadLibrary erases from the map this loop reads, so each round starts again from begin()
// instead of advancing an iterator.
GameAudioModule::~GameAudioModule()
{
    while (!m_libraries.empty()) UnloadLibrary(ZUN::CObjectId::FromHash(m_libraries.begin()->first));
    m_aliases.clear();
}

void GameAudioModule::LoadEngineIgnitions()
{
    LoadLibrary(kEngineIgnitionsFile, ZUN::CObjectId(kEngineIgnitionsAlias));
}

void GameAudioModule::EnterMenuAudio()
{
    // The ignitions leave before the menu's own effects load; SetMainMenuActive(true) brings them
    // back.
    UnloadLibrary(ZUN::CObjectId(kEngineIgnitionsAlias));
    LoadLibrary(kRororSfxFile, ZUN::CObjectId(kRororSfxAlias));
    std::vector<CXR_SoundManager::VehicleAudioKit> kits;
    kits.reserve(kReservedKits);
    const size_t count = DB::GetVehicleCount();
    for (size_t i = 0; i < count; ++i) {
        const DB::Vehicle* vehicle = DB::GetVehicle(i);
        if (!vehicle) continue;
        // A vehicle whose kit is not found is left out of the list, so the merge gets complete
        // pairs only.
        if (const DB::AudioKit* kit = DB::FindAudioKit(vehicle->m_oAudioKit))
            kits.push_back({vehicle->GetId().Get64(), kit->GetId().Get64()});
    }
    CXR_SoundManager::GetInstance()->MergeVehicleAudioKits(kits);
}

void GameAudioModule::LeaveMenuAudio()
{
    UnloadLibrary(ZUN::CObjectId(kRororSfxAlias));
    if (CXR_SoundManager* manager = CXR_SoundManager::PeekInstance()) manager->ForgetVehicleAudioKits();
}

void GameAudioModule::SetMainMenuActive(bool active)
{
    m_bMainMenuActive = active;
    if (active) LoadEngineIgnitions();
}

// An id that is no alias comes back unchanged, which lets the hash of a file name work as an id
// too.
uint64_t GameAudioModule::Resolve(const ZUN::CObjectId& id) const
{
    auto alias = m_aliases.find(id.Get64());
    return alias != m_aliases.end() ? alias->second : id.Get64();
}

CXR_SoundLib* GameAudioModule::FindLibrary(const ZUN::CObjectId& id) const
{
    auto it = m_libraries.find(Resolve(id));
    return it != m_libraries.end() ? it->second : nullptr;
}

// Hashes the name straight to the library key; aliases are not consulted here.
CXR_SoundLib* GameAudioModule::FindLibraryByName(const char* fileName) const
{
    if (!fileName) return nullptr;
    auto it = m_libraries.find(ZUN::CObjectId::HashOf(fileName));
    return it != m_libraries.end() ? it->second : nullptr;
}

void GameAudioModule::LoadLibrary(const char* fileName, const ZUN::CObjectId& alias)
{
    // A file already loaded is not loaded again, and the alias given with the repeated call is not
    // recorded.
    if (!fileName || FindLibraryByName(fileName)) return;
    CXR_AudioManager* manager = CXR_AudioManager::GetInstance();
    if (!manager) return;
    CXR_SoundLib* library = manager->CreateSoundLib(fileName, false, false, nullptr);
    if (!library) return;
    const uint64_t key = ZUN::CObjectId::HashOf(fileName);
    // Stored only once creation has succeeded, so the map never holds a null library.
    m_libraries[key] = library;
    if (!alias.IsEmpty()) m_aliases[alias.Get64()] = key;
}

void GameAudioModule::UnloadLibrary(const ZUN::CObjectId& id)
{
    const uint64_t key = Resolve(id);
    auto it = m_libraries.find(key);
    if (it != m_libraries.end()) {
        CXR_SoundLib* library = it->second;
        m_libraries.erase(it);
        // Must come before DestroySoundLib: it asks the library for its templates, whose addresses
        // are the keys of the kept sounds.
        ForgetSoundsOf(library);
        if (CXR_AudioManager* manager = CXR_AudioManager::GetInstance()) manager->DestroySoundLib(library);
    }
    // Runs even when no library was found under the key. Taking the iterator from erase keeps the
    // walk valid while entries go.
    for (auto alias = m_aliases.begin(); alias != m_aliases.end();) {
        if (alias->second == key)
            alias = m_aliases.erase(alias);
        else
            ++alias;
    }
}

void GameAudioModule::UnloadLibraryByName(const char* aliasName)
{
    UnloadLibrary(ZUN::CObjectId::FromHash(aliasName ? ZUN::CObjectId::HashOf(aliasName) : ZUN::CObjectId::kEmpty));
}

bool GameAudioModule::PlaySoundAt(const ZUN::CObjectId& id, int32_t position)
{
    CXR_SoundLib* library = FindLibrary(id);
    // With 5 templates, positions 0 to 4 pass; -1 and 5 are refused.
    if (!library || position < 0 || position >= library->GetTemplateCount()) return false;
    return PlayTemplate(library->GetSoundTemplate(position));
}

bool GameAudioModule::PlaySoundByName(const ZUN::CObjectId& id, const ZUN::CObjectId& soundName)
{
    CXR_SoundLib* library = FindLibrary(id);
    if (!library) return false;
    bool played = false;
    // The walk does not stop at a match: each template bearing the name is played.
    for (int32_t i = 0; i < library->GetTemplateCount(); ++i) {
        CXR_SoundTemplate* soundTemplate = library->GetSoundTemplate(i);
        if (soundTemplate && ZUN::CObjectId::HashOf(soundTemplate->GetName() ? soundTemplate->GetName() : "") ==
                                 soundName.Get64())
            played = PlayTemplate(soundTemplate);
    }
    return played;
}

bool GameAudioModule::PlayTemplate(CXR_SoundTemplate* soundTemplate)
{
    if (!soundTemplate) return false;
    // A reference to the map's slot, so the sound created below is stored by the assignment
    // itself. The lookup inserts a null entry for a new template, which is why a failed creation
    // erases it again.
    CXR_Sound*& sound = m_sounds[soundTemplate];
    if (!sound) sound = soundTemplate->CreateSound();
    if (!sound) {
        m_sounds.erase(soundTemplate);
        return false;
    }
    // From the start every time: a press repeated quickly restarts the sound.
    sound->Stop();
    sound->SetLooping(false);
    sound->Play();
    return true;
}

// Drops only the kept pointers; the sounds themselves are not destroyed here.
void GameAudioModule::ForgetSoundsOf(const CXR_SoundLib* library)
{
    for (int32_t i = 0; i < library->GetTemplateCount(); ++i) m_sounds.erase(library->GetSoundTemplate(i));
}

CXR_Sound* GameAudioModule::GetPlayedSound(const CXR_SoundTemplate* soundTemplate) const
{
    // Uses find rather than operator[], so asking about a template never played adds no entry and
    // gives null.
    auto it = m_sounds.find(soundTemplate);
    return it != m_sounds.end() ? it->second : nullptr;
}

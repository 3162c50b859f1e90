// The player's menu sound libraries and the menu sounds that outlive their movie.
#include "libs/plixplayer/PlayerSndMng.h"

#include "libs/genericlib/StringRoutines.h"
#include "libs/plixplayer/PlayerCfg.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Log.h"
#include "platform/engine/String.h"

// The number of slots is fixed here; LoadLibrary reuses slots but never adds any.
CXR_ZPlayerSndMng::CXR_ZPlayerSndMng() : m_aLibraries(CXR_ZPlayerCfg::GetSoundLibrarySlots()) {}

CXR_ZPlayerSndMng::~CXR_ZPlayerSndMng()
{
    ReleaseAll();
}

CXR_SoundLib* CXR_ZPlayerSndMng::LoadLibrary(const char* name, bool insist)
{
    if (!name) return nullptr;
    // All slots are searched for the name before a free one is taken, so a library is not loaded
    // twice. `insist` plays no part for one already loaded.
    for (LibraryEntry& e : m_aLibraries) {
        if (e.library && e.count > 0 && e.library->GetName() && ZUN::EqualsNoCaseAscii(e.library->GetName(), name)) {
            ++e.count;
            return e.library;
        }
    }
    for (LibraryEntry& e : m_aLibraries) {
        if (e.library && e.count > 0) continue;
        CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
        e.library = audio ? audio->CreateSoundLib(name, insist, false, nullptr) : nullptr;
        // A failed load leaves the count at 0, so the slot stays free for another try.
        e.count = e.library ? 1 : 0;
        return e.library;
    }
    // Reached only when every slot holds another library: with one slot, a second name gets null.
    ZUN_CHECK(false, "CXR_ZPlayerSndMng::LoadLibrary", "Not free space to instantiate another sound library!");
    return nullptr;
}

void CXR_ZPlayerSndMng::ReleaseAll()
{
    // Kept sounds go before the libraries that own their instances.
    for (CXR_Sound*& kept : m_apKept) {
        if (!kept) continue;
        kept->Stop();
        kept->Release();
        kept = nullptr;
    }
    // These point to templates inside the libraries, so they are cleared before the libraries are
    // destroyed.
    for (CXR_SoundTemplate*& t : m_apSemaphore) t = nullptr;
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    for (LibraryEntry& e : m_aLibraries) {
        // A library loaded again was only counted here: the audio manager holds it once.
        if (e.library && audio) audio->DestroySoundLib(e.library);
        e = LibraryEntry();
    }
}

// The template belongs to its library, so the pointer must not be used after ReleaseAll.
CXR_SoundTemplate* CXR_ZPlayerSndMng::FindSound(const char* name) const
{
    if (!name) return nullptr;
    for (const LibraryEntry& e : m_aLibraries)
        if (e.library && e.count > 0)
            if (CXR_SoundTemplate* t = e.library->GetTemplateByName(name)) return t;
    return nullptr;
}

// Takes over the caller's reference: none is added here, and it is released when the sound ends,
// in ReleaseAll, or at once when no slot is free. The caller must not release it as well.
void CXR_ZPlayerSndMng::AdoptVoice(CXR_Sound* sound)
{
    if (!sound) return;
    for (CXR_Sound*& kept : m_apKept) {
        if (!kept) {
            kept = sound;
            return;
        }
    }
    sound->Stop();
    sound->Release();
}

bool CXR_ZPlayerSndMng::OwnsVoice(const CXR_Sound* sound) const
{
    if (!sound || !sound->GetOwner()) return false;
    // The name only finds the candidate; the template pointers must be equal, since a template
    // from elsewhere may bear the same name.
    for (const LibraryEntry& e : m_aLibraries)
        if (e.library && e.count > 0 && e.library->GetTemplateByName(sound->GetName()) == sound->GetOwner()) return true;
    return false;
}

void CXR_ZPlayerSndMng::Update(float dt)
{
    for (CXR_Sound*& kept : m_apKept) {
        if (!kept) continue;
        kept->Update(0, false);
        // Asked after the step above, so a sound that ends in it frees its slot for AdoptVoice in
        // the same call.
        if (!kept->IsPlaying()) {
            kept->Release();
            kept = nullptr;
        }
    }
}

void CXR_ZPlayerSndMng::LoadMenuSounds()
{
    // Must come before the lookups. Its result is not needed: without the library, FindSound finds
    // nothing there and the entries can stay null.
    LoadLibrary(kCommonLibrary, false);
    m_apSemaphore[0] = FindSound(kSemaphoreSound);
    m_apSemaphore[1] = FindSound(kSemaphoreGoSound);
    m_apSemaphore[2] = FindSound(kSemaphoreRedSound);
}

int CXR_ZPlayerSndMng::GetKeptVoiceCount() const
{
    int n = 0;
    for (const CXR_Sound* kept : m_apKept) n += kept ? 1 : 0;
    return n;
}

bool CXR_ZPlayerSndMng::LoadFileList(const char* name, std::string* error)
{
    // The old list is dropped before anything is read, so a failed load does not bring it back.
    m_aFileList.clear();
    auto fail = [&](const std::string& why) {
        if (error) *error = std::string(name ? name : "") + ": " + why;
        // Drops the entries gathered before the bad one too; a list is never kept in part.
        m_aFileList.clear();
        return false;
    };
    if (!name || !*name) return fail("no file named");
    ScopedXmlDocument document(name);
    CXR_XmlElement* root = document.GetRoot();
    if (!root) return fail("cannot be read");
    const std::string rootName = ZUN::ConstructNarrowFromWide(root->GetName()).c_str();
    if (rootName != "SoundFileList") return fail("its root is <" + rootName.substr(0, 40) + ">, not <SoundFileList>");
    int entry = 0;
    for (CXR_XmlElement* e = root->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        // Counts elements only, from 1, so a third File without a Path is reported as entry 3
        // whatever text lies between.
        ++entry;
        const std::string element = ZUN::ConstructNarrowFromWide(e->GetName()).c_str();
        if (element != "File")
            return fail("entry " + std::to_string(entry) + " is <" + element.substr(0, 40) + ">, not <File>");
        const char16_t* path = e->FindAttribute(std::string_view("Path"));
        const std::string file = path ? ZUN::ConstructNarrowFromWide(path).c_str() : std::string();
        if (file.empty()) return fail("entry " + std::to_string(entry) + " has no Path");
        // A repeated path is skipped without failing, and the first spelling stays: after
        // "Music\A.wav", "music\a.WAV" is not added.
        if (!IsListedFile(file.c_str())) m_aFileList.push_back(file);
    }
    return true;
}

bool CXR_ZPlayerSndMng::IsListedFile(const char* path) const
{
    if (!path) return false;
    for (const std::string& f : m_aFileList)
        if (ZUN::EqualsNoCaseAscii(f, path)) return true;
    return false;
}

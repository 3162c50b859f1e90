// The player's menu sound libraries and the menu sounds that outlive their movie.
#include "libs/plixplayer/PlayerSndMng.h"

#include "libs/plixplayer/PlayerCfg.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "platform/engine/Log.h"
#include "platform/engine/String.h"

CXR_ZPlayerSndMng::CXR_ZPlayerSndMng() : m_aLibraries(CXR_ZPlayerCfg::GetSoundLibrarySlots()) {}

CXR_ZPlayerSndMng::~CXR_ZPlayerSndMng()
{
    ReleaseAll();
}

CXR_SoundLib* CXR_ZPlayerSndMng::LoadLibrary(const char* name, bool insist)
{
    if (!name) return nullptr;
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
        e.count = e.library ? 1 : 0;
        return e.library;
    }
    ZUN_CHECK(false, "CXR_ZPlayerSndMng::LoadLibrary", "Not free space to instantiate another sound library!");
    return nullptr;
}

void CXR_ZPlayerSndMng::ReleaseAll()
{
    for (CXR_Sound*& kept : m_apKept) {
        if (!kept) continue;
        kept->Stop();
        kept->Release();
        kept = nullptr;
    }
    for (CXR_SoundTemplate*& t : m_apSemaphore) t = nullptr;
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    for (LibraryEntry& e : m_aLibraries) {
        // A library loaded again was only counted here: the audio manager holds it once.
        if (e.library && audio) audio->DestroySoundLib(e.library);
        e = LibraryEntry();
    }
}

CXR_SoundTemplate* CXR_ZPlayerSndMng::FindSound(const char* name) const
{
    if (!name) return nullptr;
    for (const LibraryEntry& e : m_aLibraries)
        if (e.library && e.count > 0)
            if (CXR_SoundTemplate* t = e.library->GetTemplateByName(name)) return t;
    return nullptr;
}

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
    for (const LibraryEntry& e : m_aLibraries)
        if (e.library && e.count > 0 && e.library->GetTemplateByName(sound->GetName()) == sound->GetOwner()) return true;
    return false;
}

void CXR_ZPlayerSndMng::Update(float dt)
{
    for (CXR_Sound*& kept : m_apKept) {
        if (!kept) continue;
        kept->Update(0, false);
        if (!kept->IsPlaying()) {
            kept->Release();
            kept = nullptr;
        }
    }
}

void CXR_ZPlayerSndMng::LoadMenuSounds()
{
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

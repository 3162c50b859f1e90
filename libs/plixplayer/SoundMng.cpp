// A movie's sound lists.
#include "libs/plixplayer/SoundMng.h"

#include "libs/plixplayer/PlayerSndMng.h"
#include "libs/plixplayer/Sound.h"

// Keeps two singly linked lists whose links sit inside the sounds themselves: all sounds of the
// movie, and those playing now. Adding appends at the tail, so both lists run in order of arrival.
// Membership of the playing list is also flagged on the sound, and that flag must change together
// with the link.
CXR_ZSoundMng::CXR_ZSoundMng(CXR_ZFlashFile* movie, CXR_ZPlayerSndMng* playerSounds)
    : m_pMovie(movie), m_pPlayerSounds(playerSounds)
{
}

CXR_SoundTemplate* CXR_ZSoundMng::FindSound(const char* name) const
{
    return m_pPlayerSounds ? m_pPlayerSounds->FindSound(name) : nullptr;
}

void CXR_ZSoundMng::Start(CXR_ZSound* sound, std::unique_ptr<CXR_ZSoundInfo> info)
{
    ++m_uiStartCount;
    // The record changes hands only when there is a sound; otherwise `info` frees it on return.
    if (sound) sound->Play(info.release(), true);
}

void CXR_ZSoundMng::StopAll(bool letFinish)
{
    // Walks the list of all sounds, so a sound that leaves the playing list while stopping does
    // not disturb the loop.
    for (CXR_ZSound* s = m_pSounds; s; s = s->m_pNextSound) s->Stop(letFinish);
}

void CXR_ZSoundMng::Update(float dt)
{
    for (CXR_ZSound* s = m_pPlaying; s;) {
        CXR_ZSound* next = s->m_pNextPlaying; // the sound may leave the list
        s->Update(dt);
        s = next;
    }
}

void CXR_ZSoundMng::AddSound(CXR_ZSound* sound)
{
    // `link` addresses the pointer to rewrite, so an empty list needs no case of its own.
    CXR_ZSound** link = &m_pSounds;
    while (*link) {
        if (*link == sound) return;
        link = &(*link)->m_pNextSound;
    }
    sound->m_pNextSound = nullptr;
    *link = sound;
}

void CXR_ZSoundMng::RemoveSound(CXR_ZSound* sound)
{
    for (CXR_ZSound** link = &m_pSounds; *link; link = &(*link)->m_pNextSound) {
        if (*link == sound) {
            *link = sound->m_pNextSound;
            sound->m_pNextSound = nullptr;
            return;
        }
    }
}

void CXR_ZSoundMng::AddPlaying(CXR_ZSound* sound)
{
    if (sound->m_bInPlayingList) return;
    CXR_ZSound** link = &m_pPlaying;
    while (*link) link = &(*link)->m_pNextPlaying;
    sound->m_pNextPlaying = nullptr;
    sound->m_bInPlayingList = true;
    *link = sound;
}

void CXR_ZSoundMng::RemovePlaying(CXR_ZSound* sound)
{
    if (!sound->m_bInPlayingList) return;
    for (CXR_ZSound** link = &m_pPlaying; *link; link = &(*link)->m_pNextPlaying) {
        if (*link == sound) {
            *link = sound->m_pNextPlaying;
            break;
        }
    }
    sound->m_pNextPlaying = nullptr;
    sound->m_bInPlayingList = false;
}

// A movie's sounds: every sound character of the movie, the ones playing, and the way to
// the player's menu libraries, where the sounds find their templates by name.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/plixplayer/SoundInfo.h"

class CXR_ZFlashFile;
class CXR_ZPlayerSndMng;
class CXR_ZSound;
class CXR_SoundTemplate;

class CXR_ZSoundMng {
public:
    // Without a player sound manager no sound finds a template.
    CXR_ZSoundMng(CXR_ZFlashFile* movie, CXR_ZPlayerSndMng* playerSounds);
    CXR_ZSoundMng(const CXR_ZSoundMng&) = delete;
    CXR_ZSoundMng& operator=(const CXR_ZSoundMng&) = delete;

    CXR_SoundTemplate* FindSound(const char* name) const;
    // A start-sound tag: the sound plays with the record, which it then owns.
    void Start(CXR_ZSound* sound, std::unique_ptr<CXR_ZSoundInfo> info);
    // Stops every sound of the movie; `letFinish` lets menu sounds play to their end under
    // the player.
    void StopAll(bool letFinish);
    // One movie frame for every playing sound.
    void Update(float dt);

    void AddSound(CXR_ZSound* sound);
    void RemoveSound(CXR_ZSound* sound);
    void AddPlaying(CXR_ZSound* sound);
    void RemovePlaying(CXR_ZSound* sound);

    CXR_ZFlashFile* GetMovie() const { return m_pMovie; }
    CXR_ZPlayerSndMng* GetPlayerSndMng() const { return m_pPlayerSounds; }
    CXR_ZSound* GetFirstSound() const { return m_pSounds; }
    CXR_ZSound* GetFirstPlaying() const { return m_pPlaying; }
    // Start-sound tags run so far (whether or not their sound could play).
    uint32_t GetStartCount() const { return m_uiStartCount; }

private:
    CXR_ZFlashFile* m_pMovie;
    CXR_ZPlayerSndMng* m_pPlayerSounds;
    CXR_ZSound* m_pSounds = nullptr;
    CXR_ZSound* m_pPlaying = nullptr;
    uint32_t m_uiStartCount = 0;
};

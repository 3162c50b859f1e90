// A sound character of a movie: a menu sound named by the movie and found by that name in
// the player's menu libraries, with a few voices so that the same sound can overlap itself
// (four by default). The movie's start-sound tags and its buttons play it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/plixplayer/Character.h"

class CXR_ZSoundMng;
class CXR_SoundTemplate;
class CXR_Sound;
struct CXR_ZSoundInfo;

class CXR_ZSound : public CXR_ZCharacter {
public:
    struct Voice {
        CXR_Sound* instance = nullptr;
        CXR_ZSoundInfo* info = nullptr; // how it was last started
        bool owned = false;             // the voice frees `info`
    };

    // Joins the movie's sound list (a null manager: a sound of no movie, which never plays).
    CXR_ZSound(uint16_t id, CXR_ZCharacterMng* manager, CXR_ZSoundMng* sounds);
    ~CXR_ZSound() override;

    void SetName(const char* name) { m_sName = name ? name : ""; }
    const std::string& GetName() const { return m_sName; }

    // Finds the template by name and makes the voices' instances.
    void Init() override;
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return false; }
    void GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const override { *out = CXR_ZRect(); }

    // Starts the lowest voice that is not playing with that start record (taken over when
    // `owned`); with every voice playing, or without a template, the request is dropped.
    void Play(CXR_ZSoundInfo* info, bool owned);
    // Stops every voice. With `letFinish`, a playing menu sound is handed to the player's
    // sound manager instead and plays to its end; the voice gets a new instance on its next
    // play.
    void Stop(bool letFinish);
    // Steps the voices by the movie frame; the sound leaves the playing list when none plays.
    void Update(float dt);

    CXR_SoundTemplate* GetTemplate() const { return m_pTemplate; }
    const Voice& GetVoice(int index) const { return m_aVoices[size_t(index)]; }
    int GetVoiceCount() const { return int(m_aVoices.size()); }
    float GetPlayingTime() const { return m_fPlayingTime; }
    CXR_ZSoundMng* GetSoundMng() const { return m_pSoundMng; }

    // Links of the movie's sound list and playing list.
    CXR_ZSound* m_pNextSound = nullptr;
    CXR_ZSound* m_pNextPlaying = nullptr;
    bool m_bInPlayingList = false;

private:
    bool MakeInstance(Voice& voice);
    static void FreeInfo(Voice& voice);

    std::string m_sName;
    CXR_ZSoundMng* m_pSoundMng;
    CXR_SoundTemplate* m_pTemplate = nullptr;
    std::vector<Voice> m_aVoices;
    uint8_t m_uiNextVoice = 0;
    float m_fPlayingTime = 0.0f;
};

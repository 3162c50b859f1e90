// Sound characters: voices made from a menu template, played, stopped and stepped.
#include "libs/plixplayer/Sound.h"

#include "libs/plixplayer/PlayerCfg.h"
#include "libs/plixplayer/PlayerSndMng.h"
#include "libs/plixplayer/SoundInfo.h"
#include "libs/plixplayer/SoundMng.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundTemplate.h"
#include "platform/engine/Log.h"

namespace {
// The kind the sound library gives its 2D sounds: the UI plays nothing in space.
constexpr uint32_t kSound2DKind = 2;
} // namespace

// The number of voices is read once here and stays fixed for the life of the sound.
CXR_ZSound::CXR_ZSound(uint16_t id, CXR_ZCharacterMng* manager, CXR_ZSoundMng* sounds)
    : CXR_ZCharacter(id, manager), m_pSoundMng(sounds), m_aVoices(CXR_ZPlayerCfg::GetVoicesPerSound())
{
    if (m_pSoundMng) m_pSoundMng->AddSound(this);
}

CXR_ZSound::~CXR_ZSound()
{
    // Off both lists first, so the manager does not keep a pointer to a sound whose voices are
    // being released.
    if (m_pSoundMng) {
        m_pSoundMng->RemovePlaying(this);
        m_pSoundMng->RemoveSound(this);
    }
    for (Voice& v : m_aVoices) {
        if (v.instance) v.instance->Release();
        v.instance = nullptr;
        FreeInfo(v);
    }
}

// Deletes the start record only if the voice owns it, and resets both fields so that a second call
// does nothing.
void CXR_ZSound::FreeInfo(Voice& voice)
{
    if (voice.owned) delete voice.info;
    voice.info = nullptr;
    voice.owned = false;
}

// On failure the voice is left without an instance, and Play tries again when it comes to that
// voice.
bool CXR_ZSound::MakeInstance(Voice& voice)
{
    if (!m_pTemplate) return false;
    voice.instance = m_pTemplate->CreateSound();
    if (!voice.instance) return false;
    voice.instance->SetGain(1.0f, true);
    voice.instance->SetLooping(false);
    return true;
}

void CXR_ZSound::Init()
{
    ZUN_CHECK(!m_sName.empty(), "CXR_ZSound::Init", "You must set up the name of the sound first!");
    m_pTemplate = m_pSoundMng ? m_pSoundMng->FindSound(m_sName.c_str()) : nullptr;
    if (m_pTemplate) {
        for (Voice& v : m_aVoices) {
            // Keeps instances made earlier, so calling Init again fills just the empty voices.
            if (v.instance) continue;
            if (MakeInstance(v))
                ZUN_CHECK(v.instance->GetKind() == kSound2DKind, "CXR_ZSound::Init", "The player manages 2D sounds only");
        }
    }
    m_uiNextVoice = 0;
    m_iType = kSound;
    CXR_ZCharacter::Init();
}

// An owned `info` ends in exactly one place: stored in the voice that starts, or deleted here when
// none does.
void CXR_ZSound::Play(CXR_ZSoundInfo* info, bool owned)
{
    m_uiNextVoice = 0;
    if (!m_pTemplate || m_aVoices.empty()) {
        if (owned) delete info;
        return;
    }
    const size_t count = m_aVoices.size();
    for (size_t i = 0; i < count; ++i) {
        Voice& v = m_aVoices[i];
        // A voice whose sound went on under the player gets a new one here.
        if (!v.instance && !MakeInstance(v)) continue;
        if (v.instance->IsPlaying()) continue;
        // The record of the voice's previous start lives until the voice is used again or the
        // sound is destroyed.
        FreeInfo(v);
        v.info = info;
        v.owned = owned;
        v.instance->Update(0, false);
        v.instance->Play();
        v.instance->Update(0, false);
        if (m_pSoundMng) m_pSoundMng->AddPlaying(this);
        // Counts from the latest start, even while earlier voices still sound.
        m_fPlayingTime = 0.0f;
        m_uiNextVoice = uint8_t((i + 1) % count);
        return;
    }
    if (owned) delete info;
}

void CXR_ZSound::Stop(bool letFinish)
{
    CXR_ZPlayerSndMng* player = m_pSoundMng ? m_pSoundMng->GetPlayerSndMng() : nullptr;
    for (Voice& v : m_aVoices) {
        if (!v.instance) continue;
        if (!letFinish) {
            v.instance->Stop();
        } else if (v.instance->IsPlaying() && player && player->OwnsVoice(v.instance)) {
            player->AdoptVoice(v.instance);
            // The player's manager has the instance now; clearing the pointer keeps this voice
            // from stopping or releasing it later.
            v.instance = nullptr;
        }
    }
    if (m_pSoundMng) m_pSoundMng->RemovePlaying(this);
}

void CXR_ZSound::Update(float dt)
{
    // Whole milliseconds, rounded down: 0.0125 s gives 12. A negative or NaN step gives 0, as
    // converting it to unsigned would be undefined.
    const uint32_t ms = dt > 0.0f ? uint32_t(dt * 1000.0f) : 0;
    bool playing = false;
    for (Voice& v : m_aVoices) {
        if (!v.instance) continue;
        v.instance->Update(ms, false);
        playing = playing || v.instance->IsPlaying();
    }
    if (playing) {
        m_fPlayingTime += dt;
    } else {
        // The sound can leave the playing list during this call, which a loop stepping that list
        // has to expect.
        if (m_pSoundMng) m_pSoundMng->RemovePlaying(this);
        m_fPlayingTime = 0.0f;
    }
}

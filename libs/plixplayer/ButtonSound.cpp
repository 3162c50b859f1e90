// Button sounds: which state change plays which sound.
#include "libs/plixplayer/ButtonSound.h"

#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/Sound.h"

// Maps a change of navigation state to one of four sound slots and plays the sound character
// stored there. EntryFor picks the slot, or -1 for a silent change, and Play looks the slot's id
// up in the character manager at each call.
CXR_ZButtonSound::CXR_ZButtonSound(uint16_t buttonId, CXR_ZButton* button, CXR_ZCharacterMng* characters)
    : m_uiButtonId(buttonId), m_pButton(button), m_pCharacters(characters)
{
}

bool CXR_ZButtonSound::SetEntry(int index, uint16_t soundId, std::unique_ptr<CXR_ZSoundInfo> info)
{
    if (index < 0 || index >= kEntryCount) return false;
    m_aEntries[index].soundId = soundId;
    // The entry takes over the info and frees the one it held before.
    m_aEntries[index].info = std::move(info);
    return true;
}

int CXR_ZButtonSound::EntryFor(int32_t from, int32_t to, bool hadFocus)
{
    if (from == 2 && to == 1) return kOverUpToIdle;
    if (from == 1 && to == 2) return hadFocus ? kIdleToOverUp : -1;
    if ((from == 1 || from == 2) && to == 4) return kOverUpToOverDown;
    if (from == 4 && to == 2) return kOverDownToOverUp;
    // A press that ends in normal, 4 to 1, has no sound, nor has an unchanged state.
    return -1;
}

CXR_ZSound* CXR_ZButtonSound::GetSound(int index) const
{
    // The range check also turns the -1 of EntryFor into no sound.
    if (index < 0 || index >= kEntryCount || m_aEntries[index].soundId == 0 || !m_pCharacters) return nullptr;
    CXR_ZCharacter* c = m_pCharacters->GetCharacter(m_aEntries[index].soundId);
    // The id may name another kind of character, so the type is checked before the cast.
    return c && c->GetType() == CXR_ZCharacter::kSound ? static_cast<CXR_ZSound*>(c) : nullptr;
}

bool CXR_ZButtonSound::Play(int index) const
{
    CXR_ZSound* sound = GetSound(index);
    if (!sound) return false;
    sound->Play(m_aEntries[index].info.get(), false);
    return true;
}

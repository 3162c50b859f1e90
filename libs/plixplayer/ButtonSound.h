// The four sounds of a button's state changes: losing the focus, taking it, being pressed
// and being released.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/plixplayer/SoundInfo.h"

class CXR_ZButton;
class CXR_ZCharacterMng;
class CXR_ZSound;

class CXR_ZButtonSound {
public:
    static constexpr int kEntryCount = 4;
    // Entries: focus lost (2 to 1), focus taken (1 to 2), pressed (to 4), released (4 to 2).
    enum eEntry { kOverUpToIdle, kIdleToOverUp, kOverUpToOverDown, kOverDownToOverUp };

    struct Entry {
        uint16_t soundId = 0;
        std::unique_ptr<CXR_ZSoundInfo> info;
    };

    CXR_ZButtonSound(uint16_t buttonId, CXR_ZButton* button, CXR_ZCharacterMng* characters);

    // False for an index out of 0 to 3.
    bool SetEntry(int index, uint16_t soundId, std::unique_ptr<CXR_ZSoundInfo> info);
    const Entry& GetEntry(int index) const { return m_aEntries[index]; }
    // The entry that plays when the button goes from one state to another, or -1.
    // `hadFocus`: the movie's navigation had a focus when the frame began (a focus the page
    // sets on its first frame is silent).
    static int EntryFor(int32_t from, int32_t to, bool hadFocus);
    // The entry's sound character, when the movie has one under its id.
    CXR_ZSound* GetSound(int index) const;
    // Plays the entry's sound; false when it has none.
    bool Play(int index) const;

    uint16_t GetButtonId() const { return m_uiButtonId; }
    CXR_ZButton* GetButton() const { return m_pButton; }
    void SetButton(CXR_ZButton* button) { m_pButton = button; }

private:
    uint16_t m_uiButtonId;
    CXR_ZButton* m_pButton;
    CXR_ZCharacterMng* m_pCharacters;
    Entry m_aEntries[kEntryCount];
};

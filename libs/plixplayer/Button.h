// A button character: the characters it shows in its states, its click actions, its
// condition actions and its transition sounds. Its appearance and state machine come with
// the buttons' own logic; here it holds what its tags give.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/ColorTransform.h"
#include "libs/plixplayer/SoundInfo.h"
#include "platform/engine/Math.h"

class CXR_ZAction;

class CXR_ZButton : public CXR_ZCharacter {
public:
    struct Record {
        uint8_t states = 0; // 0x01 up, 0x02 over, 0x04 down, 0x08 hit test
        uint16_t characterId = 0;
        uint16_t depth = 0;
        ZUN::GMatrix matrix;
        bool hasColour = false;
        CXR_ZColorTransform colour;
    };
    struct CondAction {
        uint16_t transitions = 0; // the nine transition flags, condition byte A in the low byte
        uint8_t keyCode = 0;
        CXR_ZAction* actions = nullptr;
    };
    struct SoundSlot {
        uint16_t soundId = 0;
        std::unique_ptr<CXR_ZSoundInfo> info;
    };
    struct SoundRecord {
        SoundSlot slots[4];
    };

    CXR_ZButton(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager) { m_iType = kButton; }
    ~CXR_ZButton() override;
    bool HasFrameStep() const override { return true; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return true; }
    // The sound of the transition the next press causes does not play (a page plays its own).
    void SuppressTransitionSound() { m_bSuppressSound = true; }
    bool IsTransitionSoundSuppressed() const { return m_bSuppressSound; }

    bool m_bTrackAsMenu = false;
    std::vector<Record> m_aRecords;
    CXR_ZAction* m_pActions = nullptr;
    std::vector<CondAction> m_aCondActions;
    std::unique_ptr<SoundRecord> m_pSound;

private:
    bool m_bSuppressSound = false;
};

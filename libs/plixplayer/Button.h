// A button character: per navigation state (normal, focused, pressed) it shows its own
// records as child objects, plays a sound on state changes and runs script actions on chosen
// changes; releasing a press also asks the movie for the transition named after the button.
// A placed button is a navigation object: the navigation sets its state, the button follows.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/plixplayer/ButtonCondAction.h"
#include "libs/plixplayer/ButtonSound.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/ColorTransform.h"
#include "platform/engine/Math.h"

class CXR_ZAction;
class CXR_ZNavigationObj;

class CXR_ZButton : public CXR_ZCharacter {
public:
    // State masks of records: a record shows in the states whose bits it has, and the hit
    // test goes through the records with the hit bit.
    static constexpr uint32_t kUp = 0x1, kOver = 0x2, kDown = 0x4, kHitTest = 0x8;
    // Navigation states (also the record bits of those states).
    static constexpr int32_t kNormal = 1, kFocused = 2, kPressed = 4;

    struct Record {
        uint16_t characterId = 0xFFFF;
        uint16_t depth = 0;
        bool hasColour = false;
        uint32_t states = 0;
        CXR_ZColorTransform colour;
        ZUN::GMatrix matrix;
    };

    CXR_ZButton(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager) { m_iType = kButton; }
    ~CXR_ZButton() override;
    bool HasFrameStep() const override { return true; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return true; }

    // Keeps the records in depth order; a record of a depth already there goes after it
    // (drawn above).
    void AddRecord(const Record& record);
    // Appends a condition action, which the button then owns.
    void AddCondAction(CXR_ZButtonCondAction* action);
    void SetSound(std::unique_ptr<CXR_ZButtonSound> sound)
    {
        m_pSound = std::move(sound);
        if (m_pSound) m_pSound->SetButton(this);
    }
    // The sound of the transition the next press causes does not play (a page plays its own).
    void SuppressTransitionSound() { m_bSuppressSound = true; }
    bool IsTransitionSoundSuppressed() const { return m_bSuppressSound; }

    // Makes every state show something and the button hit-testable before first use.
    void Init() override;
    void Frame(CXR_ZPlacedObj* placed, float dt) override;
    void PrepareDraw(CXR_ZPlacedObj* placed) override { UpdateAppearance(placed); }
    // Shows the records of the placed button's state (with navigation off, the normal ones
    // unless pressed); true when the children changed.
    bool UpdateAppearance(CXR_ZPlacedObj* placed);
    // The sound of the placed button's last state change.
    void PlayTransitionSound(CXR_ZPlacedObj* placed);
    // The condition actions and the transition of the placed button's last state change.
    void MakeAction(CXR_ZPlacedObj* placed);

    bool HitTestPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& point) const override
    {
        return HitTestState(placed, point, kHitTest);
    }
    // The first record whose mask meets `mask` decides: a hit when it shows in the displayed
    // state and one of the children is hit.
    bool HitTestState(const CXR_ZPlacedObj* placed, const ZUN::GVector2& point, uint32_t mask) const;
    // The outline and middle point the navigation searches: those of the first hit-test
    // record, whether or not the button's state shows it.
    bool IntersectRayPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                            ZUN::GVector2* nearest) const override;
    bool GetMiddlePointPlaced(const CXR_ZPlacedObj* placed, ZUN::GVector2* out) const override;

    const std::vector<Record>& GetRecords() const { return m_aRecords; }
    uint32_t GetStateUnion() const { return m_uiStateUnion; }
    CXR_ZButtonCondAction* GetCondActions() const { return m_pCondActions; }
    CXR_ZButtonSound* GetSound() const { return m_pSound.get(); }

    bool m_bTrackAsMenu = false;
    // The click actions of a first-version button (kept, never run).
    CXR_ZAction* m_pActions = nullptr;

private:
    const Record* FirstHitRecord() const;
    // What answers for the first hit-test record: the child showing it (set in `child`), or,
    // when the displayed state does not show it, the record's character with `matrix` the
    // record's matrix on the button's world matrix; null when neither is there.
    const CXR_ZCharacter* HitOutline(const CXR_ZPlacedObj* placed, const CXR_ZPlacedObj** child, ZUN::GMatrix* matrix) const;

    std::vector<Record> m_aRecords;
    CXR_ZButtonCondAction* m_pCondActions = nullptr;
    uint32_t m_uiStateUnion = 0;
    std::unique_ptr<CXR_ZButtonSound> m_pSound;
    bool m_bSuppressSound = false;
    // The change whose sound the suppression silenced (0, 0: none).
    int32_t m_iSilencedFrom = 0;
    int32_t m_iSilencedTo = 0;
};

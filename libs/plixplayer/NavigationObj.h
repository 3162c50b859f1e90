// A placed object the pads can focus and press (every placed button is one), from its own
// pool. It sits in its movie's navigation list from construction to destruction; names
// beginning "DEFAULT_" mark the first focus, names beginning "PCBTN_" buttons that only a
// pad button presses by name.
#pragma once
#include "libs/plixplayer/PlacedObj.h"

class CXR_ZNavigationMng;

class CXR_ZNavigationObj : public CXR_ZPlacedObj {
public:
    // Navigation states.
    enum State : uint8_t { kDisabled = 0, kNormal = 1, kFocused = 2, kPressed = 4 };

    CXR_ZNavigationObj(uint16_t depth, CXR_ZPlacedObj* parent, CXR_ZDisplayList* owner, CXR_ZNavigationMng* navigation);
    ~CXR_ZNavigationObj() override;

    void ChangeState(uint8_t state);
    void SetState(uint8_t state);
    uint8_t GetState() const { return m_uiState; }
    uint8_t GetPreviousState() const { return m_uiPreviousState; }
    uint8_t GetDisplayedState() const { return m_uiDisplayedState; }
    void SetDisplayedState(uint8_t state) { m_uiDisplayedState = state; }
    bool IsStateChanged() const { return m_bStateChanged; }
    void SetNavigable(bool on) { m_bNavigable = on; }
    // Navigable, effectively enabled and visible: what a search or a refocus may pick.
    bool IsNavigable() const { return m_bNavigable && IsEffectivelyEnabled() && IsEffectivelyVisible(); }
    bool GetNavigableFlag() const { return m_bNavigable; }
    bool IsDefault() const { return m_bDefault; }
    CXR_ZNavigationObj* GetNeighbour(int32_t direction);
    void ResetForReuse();
    void ResetPreviousState();

    CXR_ZNavigationMng* GetNavigationMng() const { return m_pNavigation; }
    CXR_ZNavigationObj* GetNextNavigation() const { return m_pNextNav; }
    // The manager goes first (the movie is being taken down): the list is left alone.
    void DropManager() { m_pNavigation = nullptr; m_ppHead = nullptr; m_pPrevNav = m_pNextNav = nullptr; }

protected:
    void OnNameApplied() override;
    void OnRemoving() override;
    void OnFrameStepped() override;
    void OnReplaced() override;
    void OnEffectiveEnabledChanged(bool on) override;

private:
    void LoseFocus();
    void Unlink();

    uint8_t m_uiState = kNormal;
    uint8_t m_uiPreviousState = kNormal;
    uint8_t m_uiDisplayedState = 0;
    bool m_bStateChanged = true;
    bool m_bNavigable = true;
    bool m_bDefault = false;
    CXR_ZNavigationMng* m_pNavigation;
    CXR_ZNavigationObj** m_ppHead = nullptr;
    CXR_ZNavigationObj* m_pPrevNav = nullptr;
    CXR_ZNavigationObj* m_pNextNav = nullptr;
};

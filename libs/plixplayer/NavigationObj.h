// A placed object the pads can focus (every placed button is one), from its own pool.
#pragma once
#include "libs/plixplayer/PlacedObj.h"

class CXR_ZNavigationMng;

class CXR_ZNavigationObj : public CXR_ZPlacedObj {
public:
    // Navigation states: 0 disabled, 1 normal, 2 focused, 4 pressed.
    CXR_ZNavigationObj(uint16_t depth, CXR_ZPlacedObj* parent, CXR_ZDisplayList* owner, CXR_ZNavigationMng* navigation)
        : CXR_ZPlacedObj(depth, parent, owner), m_pNavigation(navigation)
    {
        m_bNavigation = true;
    }
    CXR_ZNavigationMng* GetNavigationMng() const { return m_pNavigation; }
    int32_t GetState() const { return m_iState; }
    void SetState(int32_t state) { m_iState = state; }
    // The state before the last change; the object's character sees each change once and
    // then makes the two equal.
    int32_t GetPrevState() const { return m_iPrevState; }
    void SetPrevState(int32_t state) { m_iPrevState = state; }
    // The state whose records a button shows (0: none yet).
    int32_t GetShownState() const { return m_iShownState; }
    void SetShownState(int32_t state) { m_iShownState = state; }

private:
    CXR_ZNavigationMng* m_pNavigation;
    int32_t m_iState = 1;
    int32_t m_iPrevState = 1;
    int32_t m_iShownState = 0;
};

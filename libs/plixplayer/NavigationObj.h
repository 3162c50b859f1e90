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

private:
    CXR_ZNavigationMng* m_pNavigation;
    int32_t m_iState = 1;
};

// The inert UI mouse.
#include "libs/plixplayer/Mouse.h"

#include "libs/plixplayer/PlayerCfg.h"

// Takes the standby time from the configuration once, at construction, and bounds-checks the
// selected icon index.
CXR_ZMouse::CXR_ZMouse() : m_fStandbyTime(CXR_ZPlayerCfg::GetMouseStandbyTime()) {}

bool CXR_ZMouse::AddIcon(int index)
{
    if (index < 0 || index >= kIconCount) return false;
    m_iIcon = index;
    return true;
}

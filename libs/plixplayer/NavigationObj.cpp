// Navigable objects: their states, their place in the navigation list, and what their
// name, removal and enabling mean to the focus.
#include "libs/plixplayer/NavigationObj.h"

#include <cstring>

#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"

namespace {
constexpr const char kDefaultPrefix[] = "DEFAULT_";
// sizeof counts the closing NUL too, so the minus one leaves 8, the number of characters
// OnNameApplied skips.
constexpr size_t kDefaultPrefixLength = sizeof(kDefaultPrefix) - 1;
constexpr const char kNamedButtonPrefix[] = "PCBTN_";
} // namespace

CXR_ZNavigationObj::CXR_ZNavigationObj(uint16_t depth, CXR_ZPlacedObj* parent, CXR_ZDisplayList* owner,
                                       CXR_ZNavigationMng* navigation)
    : CXR_ZPlacedObj(depth, parent, owner), m_pNavigation(navigation)
{
    m_bNavigation = true;
    if (!m_pNavigation) return;
    // Appended at the end: list order is the order the search and refocus prefer.
    m_ppHead = m_pNavigation->GetListHead();
    CXR_ZNavigationObj* last = *m_ppHead;
    while (last && last->m_pNextNav) last = last->m_pNextNav;
    m_pPrevNav = last;
    if (last) last->m_pNextNav = this;
    else *m_ppHead = this;
}

CXR_ZNavigationObj::~CXR_ZNavigationObj()
{
    if (m_pNavigation) m_pNavigation->Forget(this);
    Unlink();
}

void CXR_ZNavigationObj::Unlink()
{
    // A null head means the object was never listed, has already left or was let go by
    // DropManager. This makes the destructor's second call after OnRemoving harmless.
    if (!m_ppHead) return;
    if (m_pPrevNav) m_pPrevNav->m_pNextNav = m_pNextNav;
    else if (*m_ppHead == this) *m_ppHead = m_pNextNav;
    if (m_pNextNav) m_pNextNav->m_pPrevNav = m_pPrevNav;
    m_pPrevNav = m_pNextNav = nullptr;
    m_ppHead = nullptr;
}

void CXR_ZNavigationObj::ChangeState(uint8_t state)
{
    // Asking for the current state again must not overwrite the previous one. Going from kNormal
    // to kFocused leaves previous 1 and current 2 until OnFrameStepped makes both 2.
    if (state == m_uiState) return;
    m_uiPreviousState = m_uiState;
    m_uiState = state;
    m_bStateChanged = true;
}

void CXR_ZNavigationObj::SetState(uint8_t state)
{
    // Unlike ChangeState, this leaves no transition to see: previous and current are equal, and
    // only the changed flag is raised.
    m_uiState = m_uiPreviousState = state;
    m_bStateChanged = true;
}

CXR_ZNavigationObj* CXR_ZNavigationObj::GetNeighbour(int32_t direction)
{
    return m_pNavigation ? CXR_ZNavigationMng::NavObjSearchFunct(this, direction, m_pNavigation) : nullptr;
}

void CXR_ZNavigationObj::LoseFocus()
{
    if (m_pNavigation && m_pNavigation->GetFocus().Is(this)) m_pNavigation->OnFocusLost(this);
}

void CXR_ZNavigationObj::OnNameApplied()
{
    const char* name = GetInstanceName();
    // The order counts: "DEFAULT_PCBTN_A" becomes the default, is then found not navigable, and
    // keeps the name "PCBTN_A". The name is only advanced within the same string, not copied.
    if (PlixName::StartsWithNoCase(name, kDefaultPrefix)) {
        name += kDefaultPrefixLength;
        m_bDefault = true;
    }
    if (PlixName::StartsWithNoCase(name, kNamedButtonPrefix)) m_bNavigable = false;
    SetInstanceName(name);
}

void CXR_ZNavigationObj::ResetForReuse() { LoseFocus(); }

void CXR_ZNavigationObj::OnRemoving()
{
    // The focus is given up while the object is still listed and known to the manager; only then
    // are those ties cut.
    LoseFocus();
    if (m_pNavigation) m_pNavigation->Forget(this);
    Unlink();
}

void CXR_ZNavigationObj::OnFrameStepped()
{
    if (m_bStateChanged || m_uiPreviousState != m_uiState) {
        m_uiPreviousState = m_uiState;
        m_bStateChanged = false;
    }
}

void CXR_ZNavigationObj::OnReplaced()
{
    m_uiState = m_uiPreviousState = kNormal;
    m_uiDisplayedState = 0;
    m_bStateChanged = true;
    m_bDefault = false;
}

void CXR_ZNavigationObj::OnEffectiveEnabledChanged(bool on)
{
    if (on) {
        m_uiState = m_uiPreviousState = kNormal;
        m_bStateChanged = true;
        return;
    }
    // The effective flag is already off here, so IsNavigable is false for this object while the
    // manager handles the loss. The disabled state is written last so that it stands.
    LoseFocus();
    ChangeState(kDisabled);
}

void CXR_ZNavigationObj::ResetPreviousState()
{
    m_uiPreviousState = 0;
    m_uiDisplayedState = 0;
}

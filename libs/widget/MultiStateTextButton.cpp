// Multi-state text buttons: seven state buttons, one active at a time.
#include "libs/widget/MultiStateTextButton.h"

#include <string>

#include "libs/plixplayer/TransitionMng.h"

namespace {
// Indexed by state, so the order must follow EState: with the base "BTN", state 4 (kLocked) names
// its button "BTN_LOCK".
constexpr const char* kSuffixes[CXR_ZOMultiStateObject::kStateCount] = {"",      "_DIS", "_SEL", "_NSEL",
                                                                        "_LOCK", "_HGL", "_HID"};
} // namespace

CXR_ZOMultiStateTextButton::CXR_ZOMultiStateTextButton()
{
    MarkInterfaceUnused();
    // The not-selected state's button shows a choice that cannot be made: it never takes the
    // focus.
    m_aButtons[kNotSelected].SetSelectable(false);
}

CXR_ZOMultiStateTextButton::~CXR_ZOMultiStateTextButton() = default;

void CXR_ZOMultiStateTextButton::SetBaseName(const char* base)
{
    const std::string b = base ? base : "";
    for (int32_t s = 0; s < kStateCount; ++s) m_aButtons[size_t(s)].SetName((b + kSuffixes[s]).c_str());
    ApplyState();
}

void CXR_ZOMultiStateTextButton::SetLabelObjectName(const char* name)
{
    for (Widgets::Button& b : m_aButtons) b.SetLabelObjectName(name);
}

void CXR_ZOMultiStateTextButton::SetSelectable(bool selectable, int32_t state)
{
    // kAllStates is 99, outside the range ValidState accepts, so it needs its own branch. That
    // branch also reaches the not-selected button, whose setting from the constructor is
    // overwritten.
    if (state == kAllStates)
        for (Widgets::Button& b : m_aButtons) b.SetSelectable(selectable);
    else if (ValidState(state))
        m_aButtons[size_t(state)].SetSelectable(selectable);
}

// The state itself does not change: GetState still reports it when it is the current one. Entering
// a deactivated state later turns the previous button off and activates none in its place.
void CXR_ZOMultiStateTextButton::DeactivateState(int32_t state)
{
    for (int32_t s = 0; s < kStateCount; ++s)
        if (state == kAllStates || state == s) {
            m_aButtons[size_t(s)].DeactivateButton();
            m_aActivateOnEnter[size_t(s)] = false;
        }
}

void CXR_ZOMultiStateTextButton::ActivateState(int32_t state)
{
    for (int32_t s = 0; s < kStateCount; ++s)
        if (state == kAllStates || state == s) {
            m_aActivateOnEnter[size_t(s)] = true;
            // Only the current state's button may come on now; the others just get their flag,
            // which SetState reads on entry.
            if (s == m_iState) m_aButtons[size_t(s)].Activate();
        }
}

void CXR_ZOMultiStateTextButton::SetTextById(const char* name, uint16_t index, int32_t state)
{
    for (int32_t s = 0; s < kStateCount; ++s)
        if (state == kAllStates || state == s) m_aButtons[size_t(s)].SetTextById(name, index);
}

void CXR_ZOMultiStateTextButton::SetState(int32_t state)
{
    // An invalid, current or disallowed state leaves everything as it was, so the old button is
    // not turned off without a valid successor.
    if (!ValidState(state) || state == m_iState || !m_aAllowed[size_t(state)]) return;
    m_aButtons[size_t(m_iState)].DeactivateButton();
    m_iState = state;
    if (m_aActivateOnEnter[size_t(state)]) m_aButtons[size_t(state)].Activate();
}

void CXR_ZOMultiStateTextButton::SetStateAllowed(int32_t state, bool allowed)
{
    // Disallowing the current state does not leave it; the flag is read only when SetState is
    // asked to enter a state.
    if (ValidState(state)) m_aAllowed[size_t(state)] = allowed;
}

void CXR_ZOMultiStateTextButton::ApplyState()
{
    // The others go off before the current one comes on. The flags set by DeactivateState are not
    // consulted here.
    for (int32_t s = 0; s < kStateCount; ++s)
        if (s != m_iState) m_aButtons[size_t(s)].DeactivateButton();
    m_aButtons[size_t(m_iState)].Activate();
}

bool CXR_ZOMultiStateTextButton::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // Buttons without a name are passed over, as all are until SetBaseName names them. The first
    // button that takes the object ends the search.
    for (Widgets::Button& b : m_aButtons)
        if (b.GetName()[0] && (b.Attach(object) || b.Offer(object))) return true;
    return false;
}

int32_t CXR_ZOMultiStateTextButton::OnTransition(CXR_ZTransitionSlot& slot)
{
    CXR_ZPlacedObj* current = m_aButtons[size_t(m_iState)].GetObject();
    // 0 consumes the transition and -1 leaves it to others. With the initial table, a transition
    // of the current object gives -1 in state 0 and 0 in states 1 to 6; one of another object
    // gives -1.
    if (current && slot.MatchesObject(current)) return m_aPassTransitions[size_t(m_iState)] ? -1 : 0;
    return -1;
}

/*
 * Steps an integer through a range and shows it in a label between two arrow widgets. The names
 * must be set before page objects arrive, since OnObjectEvent matches those objects to the arrows
 * and the label. A left or right press passes TakesInput, then the arrow, then Decrease or
 * Increase, which raise the changed flag and refresh text and arrows.
 */
#include "libs/widget/DUN_ZOLabelSwitch.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/PluginView.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Switch.h"

namespace {

// The cast also yields null for a null object, so an arrow without a navigation object refuses the
// press, just as a disabled or hidden one does.
bool PressArrow(Widgets::Widget& arrow)
{
    auto* button = dynamic_cast<CXR_ZNavigationObj*>(arrow.GetObject());
    if (!button || !button->IsEnabled() || !button->IsVisible()) return false;
    button->ChangeState(CXR_ZNavigationObj::kPressed);
    return true;
}

// The walk starts at the parent, so the owner itself does not count as inside.
bool IsInsideOwner(const CXR_ZPlacedObj* object, const CXR_ZPlacedObj* owner)
{
    if (!object || !owner) return false;
    for (const CXR_ZPlacedObj* p = object->GetParent(); p; p = p->GetParent())
        if (p == owner) return true;
    return false;
}

} // namespace

CDUN_ZOLabelSwitch::CDUN_ZOLabelSwitch()
{
    MarkInterfaceUnused();
}

void CDUN_ZOLabelSwitch::SetNames(const char* nextName, const char* previousName, const char* labelName)
{
    m_oNextArrow.SetName(nextName);
    m_oPrevArrow.SetName(previousName);
    m_oLabel.SetName(labelName);
}

// Five items give the range 0 to 4. Until this runs the step is 0, so Increase and Decrease change
// nothing.
void CDUN_ZOLabelSwitch::SetItems(const TextLib::TextEntry* items, int32_t count, int32_t current, bool wrap)
{
    m_pItems = items;
    m_iMinimum = 0;
    m_iMaximum = count - 1;
    m_iStep = 1;
    m_iCurrent = current;
    m_bWrap = wrap;
    RefreshText();
    RefreshArrows();
}

void CDUN_ZOLabelSwitch::Increase()
{
    const int32_t before = m_iCurrent;
    m_iCurrent += m_iStep;
    // With range 0 to 4 and step 1, 4 becomes 5 and then 0 with wrap; without wrap it returns to
    // 4, and the next test leaves the changed flag alone.
    if (m_iCurrent > m_iMaximum) m_iCurrent = m_bWrap ? m_iMinimum : m_iMaximum;
    if (m_iCurrent == before) return;
    m_bChanged = true;
    RefreshText();
    RefreshArrows();
}

void CDUN_ZOLabelSwitch::Decrease()
{
    const int32_t before = m_iCurrent;
    m_iCurrent -= m_iStep;
    if (m_iCurrent < m_iMinimum) m_iCurrent = m_bWrap ? m_iMaximum : m_iMinimum;
    if (m_iCurrent == before) return;
    m_bChanged = true;
    RefreshText();
    RefreshArrows();
}

void CDUN_ZOLabelSwitch::RefreshText()
{
    if (m_pTextIdName) {
        // The dictionary index is unsigned and 16 bits wide, so a negative value is passed as
        // index 0.
        m_oLabel.SetTextById(m_pTextIdName, uint16_t(m_iCurrent < 0 ? 0 : m_iCurrent));
        return;
    }
    // An item outside the texts shows its number rather than reading past them.
    if (m_pItems && m_iCurrent >= m_iMinimum && m_iCurrent <= m_iMaximum) {
        m_oLabel.SetText(m_pItems[m_iCurrent]);
        return;
    }
    TextLib::TextEntry number;
    number.SetNumber(m_iCurrent);
    m_oLabel.SetText(number);
}

void CDUN_ZOLabelSwitch::RefreshArrows()
{
    if (m_bWrap) {
        m_oNextArrow.SetVisible(m_iMinimum != m_iMaximum);
        m_oPrevArrow.SetVisible(m_iMinimum != m_iMaximum);
        return;
    }
    m_oNextArrow.SetVisible(m_iCurrent < m_iMaximum);
    m_oPrevArrow.SetVisible(m_iMinimum < m_iCurrent);
}

bool CDUN_ZOLabelSwitch::PressNextArrow()
{
    return PressArrow(m_oNextArrow);
}

bool CDUN_ZOLabelSwitch::PressPrevArrow()
{
    return PressArrow(m_oPrevArrow);
}

bool CDUN_ZOLabelSwitch::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // Chained below another plug-in, the switch is a part of that one's object: objects of
    // the same names elsewhere on the page are not its.
    if (GetParent() && !IsInsideOwner(object, GetParent()->GetBoundObject())) return false;
    if (m_oPrevArrow.Attach(object) || m_oNextArrow.Attach(object)) {
        if (auto* button = dynamic_cast<CXR_ZNavigationObj*>(object)) button->SetNavigable(false);
        return true;
    }
    if (m_oLabel.Attach(object)) {
        // The value may have been set before this object arrived, so it is shown again now.
        RefreshText();
        RefreshArrows();
        return true;
    }
    return CXR_ZPlugin::OnObjectEvent(object);
}

bool CDUN_ZOLabelSwitch::TakesInput() const
{
    if (!IsEnabled()) return false;
    if (m_bActive) return true;
    CXR_ZFlashFile* movie = GetView() ? GetView()->GetMovie() : nullptr;
    CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
    const auto* focus = navigation ? dynamic_cast<const CXR_ZNavigationObj*>(navigation->GetFocusObject()) : nullptr;
    return focus && focus->GetState() == CXR_ZNavigationObj::kFocused;
}

bool CDUN_ZOLabelSwitch::OnInputPress(const SInputMessage& message)
{
    if (!TakesInput()) return CXR_ZPlugin::OnInputPress(message);
    if (Widgets::IsLeftCode(message.code)) {
        // The press comes before the step: Decrease may hide the arrow on reaching the minimum,
        // and a hidden arrow refuses the press. When it is refused, the value and the elapsed time
        // stay untouched.
        if (!PressPrevArrow()) return true;
        m_fElapsed = 0.0f;
        Decrease();
        return false;
    }
    if (Widgets::IsRightCode(message.code)) {
        if (!PressNextArrow()) return true;
        m_fElapsed = 0.0f;
        Increase();
        return false;
    }
    return CXR_ZPlugin::OnInputPress(message);
}

int32_t CDUN_ZOLabelSwitch::OnTransition(CXR_ZTransitionSlot& slot)
{
    // Transitions on the arrows are answered here with 0 and do not reach the base plug-in.
    if (slot.MatchesObject(m_oNextArrow.GetObject()) || slot.MatchesObject(m_oPrevArrow.GetObject())) return 0;
    return CXR_ZPlugin::OnTransition(slot);
}

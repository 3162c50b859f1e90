// The gear read-out.
#include "libs/widget/racing/Gear.h"

#include <cstdio>

#include "libs/plixplayer/EditText.h"

namespace Widgets::Racing {

// The reverse flag is initialised before the body runs, so GetCharacterSet already picks the right
// set: with "R" when true, without it when false.
Gear::Gear(bool reverse) : m_bReverse(reverse) { SetTextMode(CXR_ZEditText::kDynamic, GetCharacterSet()); }

Gear::Gear(const char* name, bool reverse) : Label(name), m_bReverse(reverse)
{
    SetTextMode(CXR_ZEditText::kDynamic, GetCharacterSet());
}

void Gear::SetGear(int32_t gear)
{
    // The starting value of -10 lies outside the usual gears, so a first call with 0 still counts
    // as a change and writes "N".
    if (gear == m_iGear) return;
    m_iGear = gear;
    ++m_uiChanges;
    if (gear <= 0) {
        m_szText[0] = gear < 0 ? 'R' : 'N';
        m_szText[1] = 0;
        GetText().SetText(gear < 0 ? u"R" : u"N");
        // While unbound, only the label's text entry is updated.
        if (IsBound()) RefreshText();
        FireEvent("EVENT_TEXT_CHANGED");
        return;
    }
    std::snprintf(m_szText, sizeof m_szText, "%d", gear);
    GetText().SetNumber(gear);
    if (IsBound()) RefreshText();
}

} // namespace Widgets::Racing

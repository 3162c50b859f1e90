/*
 * Turns pad input into steps through a table and puts the scroll bar and counter on screen.
 * OnInputPress reduces the two kinds of direction code to four flags, then picks the derived
 * class's Next or Previous by orientation, reversal and column count. OnObjectEvent gives each
 * object to the first taker, and the Show helpers write numbers as text entries.
 */
#include "libs/widget/PTK_ScrollableTableBase.h"

#include "libs/plixplayer/InputMng.h"
#include "libs/text/TextEntry.h"

PTK_ScrollableTableBase::PTK_ScrollableTableBase()
{
    m_oScrollBar.GetBinding().SetName("MOV_scroll");
    AddChild(&m_oScrollBar);
}

bool PTK_ScrollableTableBase::OnInputPress(const SInputMessage& message)
{
    // True passes the input on, so a disabled or hidden table leaves it to others.
    if (!IsEnabled() || !IsVisible()) return true;
    const int32_t code = message.code;
    const bool up = code == CXR_ZInputMng::kPovUp || code == CXR_ZInputMng::kJoy1Up;
    const bool down = code == CXR_ZInputMng::kPovDown || code == CXR_ZInputMng::kJoy1Down;
    const bool left = code == CXR_ZInputMng::kPovLeft || code == CXR_ZInputMng::kJoy1Left;
    const bool right = code == CXR_ZInputMng::kPovRight || code == CXR_ZInputMng::kJoy1Right;
    if (m_iHorizontal == 0) {
        if (up) return m_bReversed ? Forward() : Backward();
        if (down) return m_bReversed ? Backward() : Forward();
        // Moving across columns ignores m_bReversed, which turns only the main axis round.
        if (left) return m_iColumns >= 2 ? Previous() : true;
        if (right) return m_iColumns >= 2 ? Next() : true;
        return true;
    }
    if (left) return m_bReversed ? Next() : Previous();
    if (right) return m_bReversed ? Previous() : Next();
    return true;
}

bool PTK_ScrollableTableBase::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The bar's own object is tried before the parts inside it.
    if (m_oScrollBar.GetBinding().Attach(object)) return true;
    if (m_oScrollBar.OnObjectEvent(object)) return true;
    if (m_oCounter.Attach(object)) return true;
    return CXR_ZPlugin::OnObjectEvent(object);
}

void PTK_ScrollableTableBase::ShowCounter(int32_t current, int32_t total)
{
    TextLib::TextEntry text(kCounterText, 0);
    text.SetParamInt(u"current", current);
    text.SetParamInt(u"total", total);
    m_oCounter.SetText(text);
}

void PTK_ScrollableTableBase::ShowNumber(Widgets::Label& label, int32_t number)
{
    TextLib::TextEntry text;
    text.SetNumber(number);
    label.SetText(text);
}

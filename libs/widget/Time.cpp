// Time widgets: splitting a race time and rebuilding only the changed parts of its text.
#include "libs/widget/Time.h"

#include "libs/plixplayer/EditText.h"

namespace Widgets {

Time::Time(const char* name) : Widget(name)
{
    m_oTimeLabel.SetTextMode(CXR_ZEditText::kDynamic, kCharacterSet);
    m_oTimeLabel.GetText().SetNumber(0);
    m_oTitle.SetTextMode(CXR_ZEditText::kSemistatic);
    m_oTitle.ClearText();
}

Time::~Time() { ReleaseObject(); }

bool Time::OnOffer(CXR_ZPlacedObj* object)
{
    if (m_oTimeLabel.Attach(object) || m_oTimeLabel.Offer(object)) {
        // Times set while the label was unbound were stored but not drawn, so the text catches up
        // here.
        UpdateTimeText(GetShownFlags());
        return true;
    }
    return OfferTitle(object);
}

uint32_t Time::GetShownFlags() const
{
    uint32_t flags = 0;
    // kMilliseconds is 3, which already contains the minutes and seconds bits. With no part stored
    // the result is 0 and UpdateTimeText leaves the label alone.
    if (m_iMilliseconds != kNone) flags = kMilliseconds;
    else flags = (m_iMinutes != kNone ? uint32_t(kMinutes) : 0u) | (m_iSeconds != kNone ? uint32_t(kSeconds) : 0u);
    if (m_iSign != kSignNone) flags |= kSign;
    return flags;
}

bool Time::OfferTitle(CXR_ZPlacedObj* object)
{
    const TextLib::TextEntry& title = m_oTitle.GetText();
    const bool hasText = title.HasLiteralText() || !(title.GetId().IsEmpty() || title.GetId().Get64() == 0);
    if (!m_oTitle.GetName()[0] || !hasText) return false;
    return m_oTitle.Attach(object) || m_oTitle.Offer(object);
}

bool Time::SetTime(float seconds)
{
    // The parts are compared rather than the float, so a change too small to alter any of them
    // rebuilds nothing.
    if (StoreTime(seconds) == 0) return false;
    UpdateTimeText(m_uiLastChanges);
    return true;
}

uint32_t Time::StoreTime(float seconds)
{
    int minutes = 0, wholeSeconds = 0, milliseconds = 0;
    TextLib::SplitRaceTime(seconds, &minutes, &wholeSeconds, &milliseconds);
    const int32_t sign = seconds < 0.0f ? kNegative : kPositive;
    // Flags are gathered before the new parts overwrite the old ones. Going from 1, 30, 250 to 1,
    // 30, 260 with the same sign gives 3; the first time after a reset gives 7, as every part
    // differs from its unset mark.
    uint32_t flags = 0;
    if (minutes != m_iMinutes) flags |= kMinutes;
    if (wholeSeconds != m_iSeconds) flags |= kSeconds;
    if (milliseconds != m_iMilliseconds) flags |= kMilliseconds;
    if (sign != m_iSign) flags |= kSign;
    m_iMinutes = minutes;
    m_iSeconds = wholeSeconds;
    m_iMilliseconds = milliseconds;
    m_iSign = sign;
    m_uiLastChanges = flags;
    return flags;
}

void Time::UpdateTimeText(uint32_t flags)
{
    if (!m_oTimeLabel.IsBound() || flags == 0) return;
    // Writes into the label's own text entry, so RefreshText has to follow for the change to show.
    TextLib::TextEntry::SetTimeParams(m_oTimeLabel.GetText(), m_iMinutes, m_iSeconds, m_iMilliseconds, m_iPrecision,
                                      m_iSign == kNegative, flags, m_sTimeFormat.c_str());
    m_oTimeLabel.RefreshText();
}

void Time::ResetTime()
{
    m_oTimeLabel.SetText(m_oPlaceholder);
    // Unset marks make the next SetTime see every part as changed and replace the whole
    // placeholder.
    m_iMinutes = m_iSeconds = m_iMilliseconds = kNone;
    m_iSign = kSignNone;
}

} // namespace Widgets

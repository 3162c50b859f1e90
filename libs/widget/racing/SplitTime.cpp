// Split times, gaps and lap counts.
#include "libs/widget/racing/SplitTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "libs/plixplayer/EditText.h"
#include "libs/widget/TimeGapText.h"

namespace Widgets::Racing {

SplitTime::SplitTime() : Time("UNUSED_INTERFACE") { Init(); }

SplitTime::SplitTime(const char* name) : Time(name) { Init(); }

void SplitTime::Init()
{
    // A split time may show any text: no glyph set of its own.
    GetTimeLabel().SetTextMode(CXR_ZEditText::kSemistatic, nullptr);
}

void SplitTime::SetLapTextNames(const char* singular, const char* plural)
{
    m_sSingularLaps = singular ? singular : "";
    m_sPluralLaps = plural ? plural : "";
}

bool SplitTime::OnOffer(CXR_ZPlacedObj* object)
{
    Label& label = GetTimeLabel();
    if (label.Attach(object) || label.Offer(object)) {
        if (m_iLaps != kShowingTime) ShowLaps();
        else if (m_bShowingGap) ShowGap(GetShownFlags());
        else UpdateTimeText(GetShownFlags());
        return true;
    }
    return OfferTitle(object);
}

bool SplitTime::SetTime(float seconds)
{
    m_bShowingGap = false;
    return Time::SetTime(seconds);
}

bool SplitTime::SetGap(float seconds)
{
    m_iLaps = kShowingTime;
    const uint32_t flags = StoreTime(seconds);
    if (flags == 0) return false;
    m_bShowingGap = true;
    ShowGap(flags);
    return true;
}

void SplitTime::ShowGap(uint32_t flags)
{
    Label& label = GetTimeLabel();
    if (!label.IsBound() || flags == 0) return;
    // The gap always shows hundredths.
    FormatTimeGap(label.GetText(), uint32_t(GetMinutes()), uint32_t(GetSeconds()), uint32_t(GetMilliseconds()), 2,
                  GetSign() == kNegative, m_bLongForm, flags);
    label.RefreshText();
}

void SplitTime::ShowTime(const char* format, float seconds, bool isSigned)
{
    m_szFormat = format ? format : "";
    m_afGaps[0] = seconds;
    m_bSigned = isSigned;
    m_iLaps = kShowingTime;
    m_bShowingGap = false;
    SetTimeFormat(m_szFormat);
    // A time without its sign has none to show: only a signed one keeps the gap's sign.
    StoreTime(isSigned ? seconds : std::fabs(seconds));
    // Every part is written: the format may have changed since the last time shown.
    UpdateTimeText(kMilliseconds | kSign);
}

bool SplitTime::SetLaps(int32_t laps)
{
    const int32_t count = laps < 0 ? -laps : laps;
    // The sign kept for a lap count is "no longer negative".
    const int32_t sign = kPositive;
    if (count == m_iLaps && sign == GetSign()) return false;
    ResetTime();
    m_iLaps = count;
    ShowLaps();
    return true;
}

void SplitTime::ShowLaps()
{
    Label& label = GetTimeLabel();
    label.SetTextById(m_iLaps == 1 ? m_sSingularLaps.c_str() : m_sPluralLaps.c_str(), 0);
    if (label.HasParam(u"sign")) label.SetTextParameter(u"sign", u"+");
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u", uint32_t(m_iLaps));
    char16_t wide[16];
    size_t n = 0;
    for (; buffer[n]; ++n) wide[n] = char16_t(buffer[n]);
    wide[n] = 0;
    label.SetTextParameter(u"laps", wide);
}

} // namespace Widgets::Racing

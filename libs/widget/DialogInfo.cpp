/*
 * Fills in a dialog's description: the family name is cut to its limit, choices keep the order of
 * the calls, and timing points stay sorted by delta time.
 */
#include "libs/widget/DialogInfo.h"

#include <algorithm>

DialogInfo::DialogInfo()
{
    m_aChoices.reserve(kMaxChoices);
    m_aTimingPoints.reserve(kMaxTimingPoints);
}

bool DialogInfo::SetFamily(std::string_view family)
{
    const bool cut = family.size() > kMaxFamilyLength;
    m_szFamily.assign(family.substr(0, std::min(family.size(), kMaxFamilyLength)));
    return !cut;
}

void DialogInfo::AddChoice(const TextLib::TextEntry& text, const ZUN::CObjectId& response, const ZUN::GVariant& value)
{
    Choice choice;
    choice.m_oText.Assign(text);
    choice.m_oResponseId = response;
    choice.m_oValue = value;
    m_aChoices.push_back(std::move(choice));
}

bool DialogInfo::AddTimingPoint(const TimingPoint& point)
{
    // Points at 1000 and 5000 take a new 3000 between them; a second 5000 is found at the lower
    // bound and refused.
    auto at = std::lower_bound(m_aTimingPoints.begin(), m_aTimingPoints.end(), point.m_uiDeltaTime,
                               [](const TimingPoint& p, uint64_t t) { return p.m_uiDeltaTime < t; });
    if (at != m_aTimingPoints.end() && at->m_uiDeltaTime == point.m_uiDeltaTime) return false;
    m_aTimingPoints.insert(at, point);
    return true;
}

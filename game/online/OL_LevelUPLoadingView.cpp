/*
 * Counts a level meter's points frame by frame and builds the text that lists a race's penalties.
 * A counter is given its points and gain by Init, its level by SetRange, and then runs through
 * delay and counting after Start, with Update called each frame. The penalty text is made in two
 * steps: BuildPenaltyText sums and groups the points, and Compose resolves the entries and joins
 * them.
 */
#include "game/online/OL_LevelUPLoadingView.h"

#include <algorithm>
#include <map>

#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"

// Call this before SetRange: the interval is worked out there from the current points, and is not
// recomputed here.
void OL_LevelUPLoadingView::PointsCounter::Init(int32_t points, int32_t gain)
{
    m_iPoints = points;
    m_iRemaining = gain;
    m_iState = kIdle;
    m_fTimer = kStartDelay;
    m_bPaused = false;
}

void OL_LevelUPLoadingView::PointsCounter::SetRange(int32_t start, int32_t end)
{
    m_iStart = start;
    m_iEnd = end;
    ComputeInterval();
}

void OL_LevelUPLoadingView::PointsCounter::ComputeInterval()
{
    const int32_t range = m_iEnd - m_iStart;
    if (range <= 0) {
        m_fSecondsPerPoint = 0.0f;
        return;
    }
    // Inside the slow window the rate goes from the fast to the slow one.
    float rate = kFastRate;
    const int32_t distance = m_iEnd - m_iPoints;
    if (distance >= 0 && distance < kSlowWindow) {
        const float t = float(distance) / float(kSlowWindow);
        rate = kSlowRate + (kFastRate - kSlowRate) * t * t;
    }
    // The longer interval wins. A range of 100 gives 1 / (0.2 * 100) = 0.05 s a point, 5 s in all;
    // a range of 1000 would give 0.005 s, so the 140 a second limit holds instead.
    m_fSecondsPerPoint = std::max(1.0f / rate, 1.0f / (kMinDurationFactor * float(range)));
}

void OL_LevelUPLoadingView::PointsCounter::Start()
{
    if (m_iState == kIdle) m_iState = kDelay;
}

bool OL_LevelUPLoadingView::PointsCounter::IsNearEnd() const
{
    const int32_t range = m_iEnd - m_iStart;
    // For a level from 200 to 400 this is true from point 370 on.
    return range > 0 && float(m_iPoints - m_iStart) >= kNearEnd * float(range);
}

bool OL_LevelUPLoadingView::PointsCounter::Update(float dt)
{
    if (m_bPaused) return false;
    if (m_iState == kDelay) {
        m_fTimer -= dt;
        if (m_fTimer > 0.0f) return false;
        m_iState = kCounting;
        // Time left over from the delay is dropped; counting begins with the next frame.
        m_fTimer = 0.0f;
        return false;
    }
    if (m_iState != kCounting) return false;
    bool changed = false;
    m_fTimer -= dt;
    // One frame can count several points: from a timer of 0, with 0.05 s a point, a frame of 0.12
    // s counts three and leaves 0.03 s.
    while (m_fTimer < 0.0f) {
        if (m_iRemaining == 0) {
            m_iState = kFinished;
            return changed;
        }
        const int32_t step = m_iRemaining > 0 ? 1 : -1;
        m_iRemaining -= step;
        m_iPoints += step;
        changed = true;
        // The timer keeps its remainder when the level's end returns early, so the next frame
        // catches up. If the last point lands on that end, kFinished is set only by the next
        // Update.
        m_fTimer += m_fSecondsPerPoint > 0.0f ? m_fSecondsPerPoint : 1.0f / kFastRate;
        // The level's end: the page flashes the new level before counting on.
        if (IsAtLevelEnd()) return true;
    }
    if (m_iRemaining == 0) m_iState = kFinished;
    return changed;
}

OL_LevelUPLoadingView::PenaltyText OL_LevelUPLoadingView::BuildPenaltyText(const std::vector<Penalty>& penalties)
{
    PenaltyText text;
    int32_t total = 0;
    std::map<uint64_t, std::pair<int32_t, const TextLib::TextEntry*>> groups;
    for (const Penalty& penalty : penalties) {
        total += penalty.points;
        // Penalties of -10 and -5 in one category and -3 in none give a total of 18 and a single
        // part of 15.
        if (penalty.category.IsEmpty()) continue;
        auto& group = groups[penalty.category.Get64()];
        group.first += penalty.points;
        // Points into the caller's vector, which outlives the map; the last penalty of a category
        // supplies its name.
        group.second = &penalty.categoryName;
    }
    if (total == 0) return text;
    text.shown = true;
    text.total = TextLib::TextEntry("OL_LEVELUP_PENALTY", 0);
    text.total.SetParamInt(u"hof", -total);
    for (const auto& [id, group] : groups) {
        TextLib::TextEntry part("OL_LEVELUP_PENALTY", 1);
        part.SetParamInt(u"points", -group.first);
        part.SetParamEntry(u"category", *group.second);
        text.categories.push_back(part);
    }
    return text;
}

std::u16string OL_LevelUPLoadingView::Compose(PenaltyText& text)
{
    if (!text.shown) return std::u16string();
    PlixTextsManager* texts = GetPlixTextsManager();
    const auto shown = [texts](TextLib::TextEntry& entry) {
        // A text that can't be resolved becomes an empty string, but its brackets and separators
        // stay.
        const char16_t* resolved = texts ? texts->GetText(entry) : nullptr;
        return resolved ? std::u16string(resolved) : std::u16string();
    };
    std::u16string out = shown(text.total);
    if (text.categories.empty()) return out;
    out += u" (";
    for (size_t i = 0; i < text.categories.size(); ++i) {
        if (i) out += u", ";
        out += shown(text.categories[i]);
    }
    out += u")";
    return out;
}

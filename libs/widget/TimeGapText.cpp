#include "libs/widget/TimeGapText.h"

#include <cstdint>
#include <cstdlib>

#include "libs/text/TextEntry.h"

namespace Widgets {

namespace {

constexpr int64_t kMostMilliseconds = 99 * 60000 + 59 * 1000 + 999;

// A time as signed whole milliseconds, rounded as race times are.
int64_t Milliseconds(float seconds)
{
    int m = 0, s = 0, ms = 0;
    TextLib::SplitRaceTime(seconds, &m, &s, &ms);
    const int64_t total = int64_t(m) * 60000 + int64_t(s) * 1000 + ms;
    return seconds < 0.0f ? -total : total;
}

void Show(TextLib::TextEntry& entry, int64_t milliseconds, int kind, bool forceMinutes)
{
    const bool negative = milliseconds < 0;
    int64_t magnitude = std::llabs(milliseconds);
    if (magnitude > kMostMilliseconds) magnitude = kMostMilliseconds;
    const int minutes = int(magnitude / 60000);
    const int seconds = int(magnitude / 1000 % 60);
    const int fraction = int(magnitude % 1000);
    const char* format = forceMinutes || minutes != 0 ? "TIME_GAP_FORMAT_1" : "TIME_GAP_FORMAT_2";
    TextLib::TextEntry::SetTimeParams(entry, minutes, seconds, fraction, kind, negative, 7, format);
}

} // namespace

void FormatTimeDifference(TextLib::TextEntry& entry, float a, float b, int kind, bool forceMinutes)
{
    const int64_t step = kind == 1 ? 100 : 10;
    // Cut toward zero to the kind's precision.
    const int64_t ta = Milliseconds(a) / step * step;
    const int64_t tb = Milliseconds(b) / step * step;
    Show(entry, ta - tb, kind, forceMinutes);
}

void FormatTimeGap(TextLib::TextEntry& entry, float difference, int kind, bool forceMinutes)
{
    Show(entry, Milliseconds(difference), kind, forceMinutes);
}

} // namespace Widgets

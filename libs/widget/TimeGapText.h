// Signed time gaps, race times and distances in a text. Gaps use "TIME_GAP_FORMAT_1"
// (minutes shown) in the long form or when the gap has minutes, else "TIME_GAP_FORMAT_2";
// the parameters "mm", "ss", "ms" (cut to `digits` characters: 1 tenths, 2 hundredths) and
// "sign". At most 99:59.999 either way.
#pragma once
#include <cstdint>

namespace TextLib {
class TextEntry;
}

namespace Widgets {

// Which parameters of a gap text to write again: minutes 1, seconds 2 (either also writes
// the milliseconds), sign 4; a text switched to another format is written whole.
enum : uint32_t { kGapMinutes = 1, kGapSeconds = 2, kGapSign = 4, kGapAll = 7 };

// The gap from its parts. Minutes show two digits only in the long form; seconds show two
// digits in the long form or after minutes, else as few as they need.
void FormatTimeGap(TextLib::TextEntry& entry, uint32_t minutes, uint32_t seconds, uint32_t milliseconds, int digits,
                   bool negative, bool longForm, uint32_t flags);
// Both times are first cut to the digits' precision, then `b` is taken from `a`: a slower
// `a` shows a positive gap.
void FormatTimeDifference(TextLib::TextEntry& entry, float a, float b, int digits, bool longForm);
// One difference already computed, rounded to the millisecond, not cut.
void FormatTimeGap(TextLib::TextEntry& entry, float difference, int digits, bool longForm);
void FormatTimeGapFromSeconds(TextLib::TextEntry& entry, float seconds, int digits, bool longForm);
// A race time through "TIME_FORMAT_3".
void FormatRaceTime(TextLib::TextEntry& entry, float seconds);
// The "distance" parameter in metres or yards with two decimals; the text (of that name,
// row 1 metric, row 0 imperial) is set only when the entry shows another text.
void FormatDistanceText(TextLib::TextEntry& entry, float metres, bool metric, const char* textName);
// The same in whole kilometres or miles, cut toward zero.
void FormatLongDistanceText(TextLib::TextEntry& entry, float metres, bool metric, const char* textName);

} // namespace Widgets

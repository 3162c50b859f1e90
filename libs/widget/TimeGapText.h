// Signed time gaps in a text: "TIME_GAP_FORMAT_1" (minutes shown) when forced or when the
// gap has minutes, else "TIME_GAP_FORMAT_2"; the parameters "mm", "ss", "ms" (cut to
// `kind` digits: 1 tenths, 2 hundredths) and "sign". At most 99:59.999 either way.
#pragma once

namespace TextLib {
class TextEntry;
}

namespace Widgets {

// Both times are first cut to the kind's precision, then `b` is taken from `a`: a slower
// `a` shows a positive gap.
void FormatTimeDifference(TextLib::TextEntry& entry, float a, float b, int kind, bool forceMinutes);
// One difference already computed, rounded to the millisecond, not cut.
void FormatTimeGap(TextLib::TextEntry& entry, float difference, int kind, bool forceMinutes);

} // namespace Widgets

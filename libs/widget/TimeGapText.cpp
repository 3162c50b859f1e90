/*
 * Turns race times, gaps and distances into the parameters of a text entry. FormatTimeDifference
 * and the float FormatTimeGap convert to whole signed milliseconds; Show limits the result and
 * splits it for the FormatTimeGap that takes parts, where the gap parameters are written.
 * FormatTimeGapFromSeconds passes its split parts there directly. The distance functions first
 * make the entry show the named text, then fill its parameter through SetParam.
 */
#include "libs/widget/TimeGapText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "libs/text/TextEntry.h"

namespace Widgets {

namespace {

// 5,999,999 ms, or 99:59.999: the most that two minute digits can hold.
constexpr int64_t kMostMilliseconds = 99 * 60000 + 59 * 1000 + 999;

// A time as signed whole milliseconds, rounded as race times are.
int64_t Milliseconds(float seconds)
{
    int m = 0, s = 0, ms = 0;
    TextLib::SplitRaceTime(seconds, &m, &s, &ms);
    // Widened before multiplying, so a large minute count cannot overflow an int. The parts add up
    // to a magnitude and the sign comes from the input: parts 1, 1 and 500 of -61.5 s give -61500.
    const int64_t total = int64_t(m) * 60000 + int64_t(s) * 1000 + ms;
    return seconds < 0.0f ? -total : total;
}

void Show(TextLib::TextEntry& entry, int64_t milliseconds, int digits, bool longForm)
{
    const bool negative = milliseconds < 0;
    int64_t magnitude = std::llabs(milliseconds);
    // A hundred minutes or more does not fit the read-out: it stands at its largest value.
    if (magnitude > kMostMilliseconds) magnitude = kMostMilliseconds;
    // -83456 goes out as 1, 23 and 456 with the negative flag; zero counts as positive and gets
    // "+".
    FormatTimeGap(entry, uint32_t(magnitude / 60000), uint32_t(magnitude / 1000 % 60), uint32_t(magnitude % 1000),
                  digits, negative, longForm, kGapAll);
}

void SetParam(TextLib::TextEntry& entry, const char16_t* name, const char* text)
{
    char16_t wide[24];
    size_t n = 0;
    // Stops at 23 characters. The step through uint8_t keeps a byte above 127 from being
    // sign-extended.
    for (; text[n] && n + 1 < sizeof wide / sizeof wide[0]; ++n) wide[n] = char16_t(uint8_t(text[n]));
    entry.SetParamText(name, std::u16string_view(wide, n));
}

} // namespace

namespace {

// Writes a number with at least `width` digits (leading zeros); a gap is written every frame
// on the HUD, so without the formatted-print machinery.
size_t WriteDigits(char16_t* out, uint32_t value, int width)
{
    char16_t reversed[12];
    size_t n = 0;
    // Runs once even for 0, so zero still gives a digit. 7 with width 3 is stored as 7, 0, 0 and
    // turned round to "007".
    do {
        reversed[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n < size_t(width)) reversed[n++] = u'0';
    for (size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

} // namespace

void FormatTimeGap(TextLib::TextEntry& entry, uint32_t minutes, uint32_t seconds, uint32_t milliseconds, int digits,
                   bool negative, bool longForm, uint32_t flags)
{
    // Named once: a gap is written every frame.
    static const ZUN::CObjectId kWithMinutes("TIME_GAP_FORMAT_1");
    static const ZUN::CObjectId kWithoutMinutes("TIME_GAP_FORMAT_2");
    const ZUN::CObjectId& id = minutes != 0 || longForm ? kWithMinutes : kWithoutMinutes;
    if (!entry.HasId(id)) {
        entry.SetId(id, 0);
        flags = kGapAll;
    }
    char16_t buffer[16];
    if (flags & kGapMinutes) entry.SetParamText(u"mm", std::u16string_view(buffer, WriteDigits(buffer, minutes, longForm ? 2 : 1)));
    // The width changes when minutes appear or vanish. In the short form that also switches the
    // format, which forces a full rewrite whatever flags the caller passed.
    if (flags & kGapSeconds)
        entry.SetParamText(u"ss", std::u16string_view(buffer, WriteDigits(buffer, seconds, longForm || minutes != 0 ? 2 : 1)));
    if (flags & (kGapMinutes | kGapSeconds)) {
        WriteDigits(buffer, milliseconds % 1000, 3);
        // The digits are cut, not rounded: 78 ms becomes "078" and shows "07" with two digits.
        const int keep = digits < 0 ? 0 : digits > 3 ? 3 : digits;
        entry.SetParamText(u"ms", std::u16string_view(buffer, size_t(keep)));
    }
    if (flags & kGapSign) entry.SetParamText(u"sign", negative ? u"-" : u"+");
}

void FormatTimeDifference(TextLib::TextEntry& entry, float a, float b, int digits, bool longForm)
{
    const int64_t step = digits == 1 ? 100 : 10;
    // Cut toward zero to the digits' precision.
    const int64_t ta = Milliseconds(a) / step * step;
    const int64_t tb = Milliseconds(b) / step * step;
    // With two digits, 12351 ms and 12349 ms are cut to 12350 and 12340, so the gap is 10 ms and
    // agrees with the two times as read at that precision, though they lie 2 ms apart.
    Show(entry, ta - tb, digits, longForm);
}

void FormatTimeGap(TextLib::TextEntry& entry, float difference, int digits, bool longForm)
{
    Show(entry, Milliseconds(difference), digits, longForm);
}

void FormatTimeGapFromSeconds(TextLib::TextEntry& entry, float seconds, int digits, bool longForm)
{
    int m = 0, s = 0, ms = 0;
    TextLib::SplitRaceTime(seconds, &m, &s, &ms);
    FormatTimeGap(entry, uint32_t(m), uint32_t(s), uint32_t(ms), digits, seconds < 0.0f, longForm, kGapAll);
}

void FormatRaceTime(TextLib::TextEntry& entry, float seconds)
{
    TextLib::TextEntry::SetRaceTime(entry, seconds, 3, "TIME_FORMAT_3");
}

namespace {

void SwitchDistanceText(TextLib::TextEntry& entry, bool metric, const char* textName)
{
    if (!entry.HasId(ZUN::CObjectId(textName ? textName : ""))) entry.SetFromName(textName ? textName : "", metric ? 1 : 0);
}

} // namespace

void FormatDistanceText(TextLib::TextEntry& entry, float metres, bool metric, const char* textName)
{
    SwitchDistanceText(entry, metric, textName);
    char buffer[48];
    // A yard is 0.9144 m.
    std::snprintf(buffer, sizeof buffer, "%.2f", double(metric ? metres : metres / 0.9144f));
    SetParam(entry, u"distance", buffer);
}

void FormatLongDistanceText(TextLib::TextEntry& entry, float metres, bool metric, const char* textName)
{
    SwitchDistanceText(entry, metric, textName);
    const float kilometres = metres / 1000.0f;
    // A kilometre is 0.6213712 miles.
    const float shown = metric ? kilometres : kilometres * 0.6213712f;
    char buffer[24];
    const float most = 2147483520.0f; // the largest float below 2^31
    // Converting a float outside the int32_t range is undefined, hence the limits. 5000 m gives 5
    // in kilometres and, from about 3.1, 3 in miles.
    std::snprintf(buffer, sizeof buffer, "%d", int32_t(shown > most ? most : shown < -most ? -most : shown));
    SetParam(entry, u"distance", buffer);
}

} // namespace Widgets

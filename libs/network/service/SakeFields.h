// Record fields between the game's values and the kit's record storage: which value kinds
// travel and as which kit type, and calendar times as seconds since 1970. Calendar times
// are sent and read as UTC, so a date written and read back is the same date wherever the
// machine's clock zone is.
#pragma once
#include <cstdint>
#include <string_view>

#include "libs/genericlib/TimeUtils.h"
#include "platform/engine/Variant.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

// The kit's field of a value: 32-bit integer (2), 64-bit integer (9), text (4), wide text
// (5), calendar time (7, seconds UTC). False for the kinds that do not travel.
bool ToKitField(std::string_view name, const ZUN::GVariant& value, OnlineKit::RecordField& out);
// The value of a kit field: 2 integer, 4 text, 5 wide text, 6 bool (true for 1), 7
// calendar time, 9 64-bit integer; the other types give an empty value.
ZUN::GVariant FromKitField(const OnlineKit::RecordField& field);

// Seconds since 1970 of a date and time read as UTC (year, month 1-12, day, hour, minute,
// second; the day of the week is not read).
int64_t CalendarTimeToSeconds(const DateTime& time);
// The UTC date and time of the seconds (month 1-12, the day of the week filled, 0 =
// Sunday); false, with the record left as it was, outside the years 1 to 9999.
bool SecondsToCalendarTime(int64_t seconds, DateTime& out);

} // namespace NET

/*
 * Converts single values to and from the kit's typed record fields, and calendar dates to and from
 * seconds. The two field functions switch on the type tag and pick the member that carries the
 * value. The two time functions split a time into whole days and a rest within the day; the day
 * helpers above them do the calendar arithmetic. Nothing is kept between calls.
 */
#include "libs/network/service/SakeFields.h"

#include "platform/engine/String.h"

namespace NET {

namespace {

// Days since 1 January 1970 of a proleptic Gregorian date (month 1-12).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March, so a leap day falls at the end. 1 January 1970 becomes year
    // 1969, day 306 of that year, and the sum below gives 719468 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to land in the era
    // below; yearOfEra then stays 0 to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // The corrections take out the leap days before dividing. On an era's last day, 146096, they
    // give (146096 - 100 + 4 - 1) / 365 = 399; without the last one the result would be 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March = 0: day 306 gives 10, which becomes January, day 1.
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

constexpr int64_t kSecondsPerDay = 86400;
// 1 January 1 and 31 December 9999, 23:59:59.
constexpr int64_t kFirstSecond = -62135596800LL;
constexpr int64_t kLastSecond = 253402300799LL;

} // namespace

bool ToKitField(std::string_view name, const ZUN::GVariant& value, OnlineKit::RecordField& out)
{
    // Filled locally, so a refused kind leaves the caller's field untouched.
    OnlineKit::RecordField f;
    f.m_sName = std::string(name);
    switch (value.GetType()) {
    case ZUN::GVariant::kInt:
        f.m_iType = OnlineKit::kRecordInt;
        f.m_iInt = value.GetInt();
        break;
    case ZUN::GVariant::kInt64:
        f.m_iType = OnlineKit::kRecordInt64;
        f.m_iInt64 = value.GetInt64();
        break;
    case ZUN::GVariant::kString:
        f.m_iType = OnlineKit::kRecordText;
        f.m_sText = value.GetStringRef();
        break;
    case ZUN::GVariant::kWString:
        f.m_iType = OnlineKit::kRecordWideText;
        // Both text kinds share m_sText as bytes; only the type tag tells FromKitField to widen
        // the text again.
        f.m_sText = ZUN::Utf16ToUtf8(value.GetWStringRef());
        break;
    case ZUN::GVariant::kCalendarTime:
        f.m_iType = OnlineKit::kRecordDateTime;
        f.m_iInt64 = value.GetCalendarTime();
        break;
    default:
        return false;
    }
    out = std::move(f);
    return true;
}

ZUN::GVariant FromKitField(const OnlineKit::RecordField& field)
{
    switch (field.m_iType) {
    case OnlineKit::kRecordInt: return ZUN::GVariant::FromInt(field.m_iInt);
    case OnlineKit::kRecordText: return ZUN::GVariant::FromText(field.m_sText);
    case OnlineKit::kRecordWideText: return ZUN::GVariant::FromWideText(ZUN::Utf8ToUtf16(field.m_sText));
    case OnlineKit::kRecordBool: return ZUN::GVariant::FromBool(field.m_iInt == 1);
    case OnlineKit::kRecordDateTime: return ZUN::GVariant::FromCalendarTime(field.m_iInt64);
    case OnlineKit::kRecordInt64: {
        ZUN::GVariant v;
        v.SetInt64(field.m_iInt64);
        return v;
    }
    default: return ZUN::GVariant();
    }
}

// Milliseconds are dropped and no field is range checked: hour 24 counts as midnight of the next
// day.
int64_t CalendarTimeToSeconds(const DateTime& time)
{
    return DaysFromCivil(time.year, time.month, time.day) * kSecondsPerDay + int64_t(time.hour) * 3600 +
           int64_t(time.minute) * 60 + int64_t(time.second);
}

bool SecondsToCalendarTime(int64_t seconds, DateTime& out)
{
    if (seconds < kFirstSecond || seconds > kLastSecond) return false;
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // Before 1970 the remainder is negative, so a day is borrowed: -1 second becomes day -1 with
    // 86399 left, 31 December 1969, 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    int64_t year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    out.year = int32_t(year);
    out.month = int32_t(month);
    out.day = int32_t(day);
    // 1 January 1970 was a Thursday (4).
    out.dayOfWeek = int32_t(((days % 7) + 11) % 7);
    out.hour = uint8_t(rest / 3600);
    out.minute = uint8_t(rest / 60 % 60);
    out.second = uint8_t(rest % 60);
    out.milliseconds = 0;
    return true;
}

} // namespace NET

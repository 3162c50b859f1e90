// Packing a time-attack entry into its leaderboard value and back.
#include "libs/onlinelib/TimeStatValue.h"

namespace ONLINE {

uint32_t TimeStatValue::Milliseconds(float seconds)
{
    // Half a millisecond is added because the conversion below truncates: 83.4567 s becomes 83457
    // ms.
    const float rounded = float(double(seconds) + 0.0005);
    // Negative or huge times have no place in 24 bits: they are held at the ends.
    if (!(rounded > 0.0f)) return 0;
    const double ms = double(rounded) * 1000.0;
    if (ms >= double(kTimeMask)) return kTimeMask;
    return uint32_t(ms) & kTimeMask;
}

uint32_t TimeStatValue::PackedDate() const
{
    const uint32_t year = m_uiYear >= 2010 ? (m_uiYear - 2010) & 0xF : 0;
    // 15 March 2012 gives 15 + (3 << 5) + (2 << 9) = 1135.
    return (m_uiDay & 0x1F) | ((m_uiMonth & 0xF) << 5) | (year << 9);
}

uint64_t TimeStatValue::Pack() const
{
    const uint32_t flag = m_uiFlag == 1 ? 1 : 0;
    // The inverted time fills bits 7 to 30 of the high word, above everything else, so it decides
    // the ranking first: 60 s is stored as 16777215 - 60000 = 16717215. Equal times are then
    // ordered by the flag, the date and the remaining fields.
    const uint32_t high = flag | ((kTimeMask - Milliseconds(m_fTime)) << 7);
    // Held at 127, since a larger index would spill into the driver's bits.
    const uint32_t vehicle = m_uiVehicle > kNoVehicle ? kNoVehicle : m_uiVehicle;
    const uint32_t driver = m_uiDriver > kNoDriver ? kNoDriver : m_uiDriver;
    const uint32_t low = vehicle | (driver << 7) | ((m_uiKind & 7) << 16) | (PackedDate() << 19);
    return (uint64_t(high) << 32) | low;
}

TimeStatValue TimeStatValue::Unpack(uint64_t value)
{
    const uint32_t high = uint32_t(value >> 32);
    const uint32_t low = uint32_t(value);
    TimeStatValue v;
    // Undoes the inversion, so a value of 0 reads as the slowest time, 16777.215 s.
    v.m_fTime = float(kTimeMask - ((high >> 7) & kTimeMask)) / 1000.0f;
    v.m_uiFlag = high & 1;
    v.m_uiVehicle = low & 0x7F;
    v.m_uiDriver = (low >> 7) & 0x1FF;
    v.m_uiKind = (low >> 16) & 7;
    const uint32_t date = (low >> 19) & 0x1FFF;
    v.m_uiDay = date & 0x1F;
    v.m_uiMonth = (date >> 5) & 0xF;
    v.m_uiYear = 2010 + (date >> 9);
    return v;
}

} // namespace ONLINE

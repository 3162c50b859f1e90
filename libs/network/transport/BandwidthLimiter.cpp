// Slices of the second and the adaptive byte rate.
#include "libs/network/transport/BandwidthLimiter.h"

#include <cmath>

namespace NET {

void BandwidthLimiter::Reset()
{
    m_uiByteRate = kDefaultByteRate;
    m_uiDatagramRate = kDefaultDatagramRate;
    m_uiUsIntoSecond = 0;
    m_oClock.Restart();
    m_uiCarryOver = 0;
    m_uiSliceLength = kSliceMs;
    m_uiSliceIndex = 0;
    m_uiBytesInSlice = 0;
    m_uiDatagramsInSlice = 0;
}

void BandwidthLimiter::StartSlice()
{
    m_uiBytesInSlice = m_uiCarryOver;
    m_uiCarryOver = 0;
    m_uiDatagramsInSlice = 0;
    m_uiSliceIndex = uint32_t(m_uiUsIntoSecond / 1000) / m_uiSliceLength;
}

void BandwidthLimiter::Advance()
{
    m_uiUsIntoSecond += m_oClock.ElapsedMicroseconds();
    if (m_uiUsIntoSecond > 1000000) {
        m_uiUsIntoSecond %= 1000000;
        StartSlice();
    } else if (m_uiSliceIndex < uint32_t(m_uiUsIntoSecond / 1000) / m_uiSliceLength) {
        StartSlice();
    }
}

uint32_t BandwidthLimiter::SliceByteLimit() const { return uint32_t(double(m_uiSliceLength) / 1000.0 * m_uiByteRate); }

int32_t BandwidthLimiter::GetDatagramAllowance() const
{
    return int32_t(uint32_t(double(m_uiSliceLength) / 1000.0 * m_uiDatagramRate)) - int32_t(m_uiDatagramsInSlice);
}

int32_t BandwidthLimiter::GetByteAllowance() const { return int32_t(SliceByteLimit()) - int32_t(m_uiBytesInSlice); }

void BandwidthLimiter::OnSent(uint32_t bytes, uint32_t datagrams)
{
    m_uiBytesInSlice += bytes;
    m_uiDatagramsInSlice += datagrams;
    const uint32_t limit = SliceByteLimit();
    if (m_uiBytesInSlice > limit) m_uiCarryOver = m_uiBytesInSlice - limit;
}

void BandwidthLimiter::AdjustRate(uint32_t pingIntervalMs, float lossRate)
{
    const double interval = pingIntervalMs ? double(pingIntervalMs) : 1.0;
    const double loss = lossRate > 0.0f ? double(lossRate) : 0.0;
    const double target = double(kDefaultByteRate) * double(kSliceMs) / (interval * (1.0 + std::sqrt(loss)));
    const double r = m_uiByteRate;
    const double next = target > r ? r + (target - r) * 0.2 : r + (target - r) * 0.25;
    m_uiByteRate = next < double(kMinimumByteRate) ? kMinimumByteRate : uint32_t(next);
}

} // namespace NET

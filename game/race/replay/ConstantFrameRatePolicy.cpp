/*
 * Decides from the frame number alone: Observe stores the decision, and ShouldRecord returns it
 * until the next Observe.
 */
#include "game/race/replay/ConstantFrameRatePolicy.h"

#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::ConstantFrameRatePolicy, "Replay::ConstantFrameRatePolicy")
{
    c.Parent<Replay::RecordingPolicy>().StructId(ZUN::Hash64("ConstantFrameRatePolicy"));
    c.Member("FrameInterval", &Replay::ConstantFrameRatePolicy::m_iFrameInterval);
}

namespace Replay {

uint64_t ConstantFrameRatePolicy::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("ConstantFrameRatePolicy");
    return s_id;
}

void ConstantFrameRatePolicy::Observe(const RecordingContext& context)
{
    const int32_t n = m_iFrameInterval;
    // 1 has its own test, as a remainder by 1 is always 0; n > 1 keeps zero and negative intervals
    // out of the division. With n 4, frames 1, 5 and 9 fire.
    m_bDecision = n == 1 || (n > 1 && context.frame % uint32_t(n) == 1);
}

bool ConstantFrameRatePolicy::Check(std::string& error) const
{
    if (m_iFrameInterval >= 1) return true;
    error = "ConstantFrameRatePolicy: \"FrameInterval\" " + std::to_string(m_iFrameInterval) + " is below 1";
    return false;
}

} // namespace Replay

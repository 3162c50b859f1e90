#include "platform/render/PVSWorld.h"

namespace ZUN {

void CPVSWorld::ComputeVisibilityRange(const CCamera* camera, uint32_t first, uint32_t end,
                                       CGrowableArray<uint32_t>& out, uint8_t) const
{
    ++m_rangeQueries;
    if (!camera) return;
    for (uint32_t i : m_visible)
        if (i >= first && i < end) out.PushBack(i);
}

} // namespace ZUN

/*
 * Starts the read-back of the two-pixel measure and later turns its bytes into openness values
 * under the tag given to End.
 */
#include "platform/render/gl/GlFlareOcclusion.h"

namespace ZUN {

void GlFlareOcclusion::End(uint32_t tag)
{
    m_row.End();
    m_pendingTag = tag;
}

bool GlFlareOcclusion::Collect(SFlareOpenness& openness)
{
    uint8_t bytes[4 * GlPixelReadBack::kMaxWidth] = {};
    if (!m_row.Collect(bytes)) return false;
    openness.tag = m_pendingTag;
    openness.sprites = bytes[0] / 255.0f;
    // Four bytes a pixel, so byte 4 is the second pixel's red; 255 gives 1.0.
    openness.glow = bytes[4] / 255.0f;
    return true;
}

} // namespace ZUN

// Recording of a layer's draw calls.
#include "ui/render/MT_Renderer.h"

#include <cstring>

namespace UI {

void MT_Renderer::Push(Call call)
{
    Record r;
    r.call = call;
    m_records.push_back(r);
}

void MT_Renderer::DrawQuad(const float corners[8], uint32_t colour)
{
    Record r;
    r.call = kQuad;
    r.colour = colour;
    // The quad's extent: its first corner and the last (opposite) one.
    r.matrix[4] = corners[0];
    r.matrix[5] = corners[1];
    r.matrix[0] = corners[6] - corners[0];
    r.matrix[3] = corners[7] - corners[1];
    m_records.push_back(r);
}

void MT_Renderer::DrawCharacter(uint8_t kind, uint16_t id, const float matrix[6], const int16_t colourTransform[8])
{
    Record r;
    r.call = kCharacter;
    r.kind = kind;
    r.id = id;
    std::memcpy(r.matrix, matrix, sizeof r.matrix);
    std::memcpy(r.colourTransform, colourTransform, sizeof r.colourTransform);
    m_records.push_back(r);
}

void MT_Renderer::PushRenderTarget(const void* texture)
{
    Record r;
    r.call = kPushRenderTarget;
    r.target = texture;
    m_records.push_back(r);
}

size_t MT_Renderer::Count(Call call) const
{
    size_t n = 0;
    for (const Record& r : m_records) n += r.call == call;
    return n;
}

} // namespace UI

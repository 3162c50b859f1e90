// A locked vertex buffer of an overlay object and where its elements sit: position, colour,
// texture coordinates and, in the lit layouts, normal and tangent (-1 when absent). Writers
// of skid trails and cloth fill vertices through it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/zunutils/OverlayObj.h"
#include "platform/engine/Math.h"
#include "platform/render/VertexBuffer.h"

namespace ZUN {

struct OverlayVertexCursor {
    IVertexBuffer* buffer = nullptr;
    uint8_t* data = nullptr;
    uint32_t stride = 0;
    int position = -1, colour = -1, uv = -1, normal = -1, tangent = -1;

    // Locks the buffer with the flags; false without a buffer or when it cannot be locked.
    bool Open(IVertexBuffer* b, uint32_t flags)
    {
        buffer = b;
        if (!b) return false;
        stride = b->GetStride();
        auto offset = [b](uint8_t usage) {
            const SVertexElement* e = b->FindElement(usage, 0);
            return e ? int(e->offset) : -1;
        };
        position = offset(CVertexDeclaration::kUsagePosition);
        colour = offset(CVertexDeclaration::kUsageColour);
        uv = offset(CVertexDeclaration::kUsageTexCoord);
        normal = offset(COverlayObj::kUsageNormal);
        tangent = offset(COverlayObj::kUsageTangent);
        data = static_cast<uint8_t*>(b->Lock(flags));
        return data != nullptr;
    }
    void Close()
    {
        if (buffer && data) buffer->Unlock();
        data = nullptr;
    }
    ~OverlayVertexCursor() { Close(); }
    float* At(uint32_t v, int off) const { return reinterpret_cast<float*>(data + size_t(v) * stride + size_t(off)); }
    void Position(uint32_t v, const GVector3& p) const
    {
        float* f = At(v, position);
        f[0] = p.x;
        f[1] = p.y;
        f[2] = p.z;
    }
    // Bytes b, g, r, a of the device's colour element.
    void Colour(uint32_t v, uint8_t r, uint8_t g, uint8_t b, uint8_t a) const
    {
        if (colour < 0) return;
        uint8_t* c = data + size_t(v) * stride + size_t(colour);
        c[0] = b;
        c[1] = g;
        c[2] = r;
        c[3] = a;
    }
    void Uv(uint32_t v, float u, float w) const
    {
        if (uv < 0) return;
        float* f = At(v, uv);
        f[0] = u;
        f[1] = w;
    }
    void Normal(uint32_t v, float x, float y, float z) const
    {
        if (normal < 0) return;
        float* n = At(v, normal);
        n[0] = x, n[1] = y, n[2] = z;
    }
    void Tangent(uint32_t v, float x, float y, float z, float w) const
    {
        if (tangent < 0) return;
        float* t = At(v, tangent);
        t[0] = x, t[1] = y, t[2] = z, t[3] = w;
    }
};

} // namespace ZUN

// What the device logs for a draw from a vertex buffer: enough to replay a UI frame (the
// vertices, the technique, texture and mask colours the effect held, the stencil states).
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace ZUN {

class IVertexBuffer;

struct SBufferDraw {
    uint32_t primitiveType = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t buffer = 0;                   // serial of the vertex buffer (0: none)
    const IVertexBuffer* pBuffer = nullptr; // readable while the buffer lives
    uint32_t stride = 0;
    uint32_t technique = 0;                // handle of the open effect technique (0: none)
    uint32_t texture = 0;                  // serial of the texture the technique samples
    uint32_t mask[3] = {0, 0, 0};          // mask colours, packed 0xAARRGGBB
    // Pixel-test states at the draw: colour write mask, stencil enable, function, reference.
    uint32_t colourWrite = 0, stencilEnable = 0, stencilFunc = 0, stencilRef = 0;
    GMatrix transform;                     // the effect's matrix
    const void* instances = nullptr;       // the instance stream bound (null: none)
};

} // namespace ZUN

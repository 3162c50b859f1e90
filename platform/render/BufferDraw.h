// What the device logs for a draw from buffers: the vertex streams, index buffer and layout
// it reads and the range it reads of them, so that a drawing backend can replay the draw
// (its program, states, textures and values are those of the pass begun before it). Draws
// of the UI's default 2D effect also keep what that effect held (technique, texture, mask
// colours, matrix) and the stencil states.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace ZUN {

class CVertexDeclaration;
class IIndexBuffer;
class IVertexBuffer;

// Marks of a kDraw event (RenderEvent::flags).
enum eDrawMark : uint32_t {
    // No vertex stream was bound: the draw says how much, not what; a backend skips it.
    kDrawNoBuffers = 1,
    // Its range runs past a bound buffer (or no layout was set): nothing was drawn.
    kDrawRefused = 2,
    // Read through the bound index buffer; without it the indices run on from the start.
    kDrawIndexed = 4,
};

struct SStreamBinding {
    const IVertexBuffer* buffer = nullptr; // readable while the buffer lives
    uint32_t serial = 0;                    // 0: none
    uint32_t offset = 0;                    // bytes skipped at the start
    uint32_t stride = 0;
    bool perInstance = false;               // advanced once per instance, not per vertex
};

struct SBufferDraw {
    static constexpr uint32_t kMaxStreams = 4;

    uint32_t primitiveType = 0;
    uint32_t firstVertex = 0;              // the base vertex added to every index
    uint32_t vertexCount = 0;              // vertices the indices reach, from minIndex
    uint32_t minIndex = 0;
    uint32_t startIndex = 0;               // first index read (or first vertex, without indices)
    uint32_t indexCount = 0;               // indices the primitives take
    uint32_t buffer = 0;                   // serial of stream 0 (0: none)
    const IVertexBuffer* pBuffer = nullptr; // stream 0, readable while the buffer lives
    uint32_t stride = 0;                   // of the layout
    SStreamBinding streams[kMaxStreams];
    const IIndexBuffer* pIndices = nullptr; // null: indices run on from startIndex
    uint32_t indices = 0;                  // serial of the index buffer (0: none)
    uint32_t indexSize = 0;                // 2 or 4 bytes (0: none)
    const CVertexDeclaration* declaration = nullptr;
    uint32_t instances = 0;                // instances drawn (0: not instanced)
    int64_t passEvent = -1;                // the kPassBegin event in force (-1: none)
    // The pass's engine-bound uniform values as they stand at this draw (transforms, times,
    // lights ...), in the device's value bytes (CRenderDevice::GetPassValues); 0 bytes
    // outside a pass or for a pass without such uniforms.
    uint32_t engineOffset = 0;
    uint32_t engineBytes = 0;
    // The transforms and the skin palette the draw is made with (the palette readable while
    // its skin controller keeps it).
    GMatrix world, view, projection;
    const GMatrix* skinPalette = nullptr;
    uint32_t skinMatrices = 0;
    // The UI's default 2D effect, when one of its passes is open.
    uint32_t technique = 0;                // handle of the open effect technique (0: none)
    uint32_t texture = 0;                  // serial of the texture the technique samples
    uint32_t mask[3] = {0, 0, 0};          // mask colours, packed 0xAARRGGBB
    // Pixel-test states at the draw: colour write mask, stencil enable, function, reference.
    uint32_t colourWrite = 0, stencilEnable = 0, stencilFunc = 0, stencilRef = 0;
    GMatrix transform;                     // the effect's matrix
    const IVertexBuffer* instanceStream = nullptr; // the instance buffer set (null: none)
    // Drawn while the device casts shadows (SetShadowCasting): the draw writes only its depth
    // as the light sees it, into the bound shadow map, whatever its pass's program draws.
    bool shadowCaster = false;
};

} // namespace ZUN

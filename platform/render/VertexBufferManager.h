// Makes the device's vertex buffers.
#pragma once
#include <cstdint>

#include "platform/render/VertexBuffer.h"

namespace ZUN {

class CVertexBufferManager {
public:
    // A new buffer of `vertexCount` vertices laid out by `elements` (closed by the end
    // element), holding one reference for the caller; null for no vertices, an unknown
    // element type or a refusal of the test filter.
    // `contents` as for the buffer's constructor.
    static IVertexBuffer* Create(uint32_t usage, uint32_t vertexCount, const SVertexElement* elements, uint32_t pool,
                                 std::vector<uint8_t>* contents = nullptr);

    // Lets tests make chosen creations fail (the filter answers false to refuse); null
    // accepts everything. Returns the filter it replaced.
    using CreateFilter = bool (*)(uint32_t usage, uint32_t vertexCount);
    static CreateFilter SetCreateFilter(CreateFilter filter);
};

} // namespace ZUN

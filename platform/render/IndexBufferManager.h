// Makes the device's index buffers.
#pragma once
#include <cstdint>

#include "platform/render/IndexBuffer.h"

namespace ZUN {

class CIndexBufferManager {
public:
    // A new buffer of `indexCount` indices of `format` (16-bit unless asked), holding one
    // reference for the caller; null for no indices or a refusal of the test filter.
    static IIndexBuffer* Create(uint32_t usage, uint32_t indexCount, uint32_t pool,
                                uint32_t format = IIndexBuffer::kFormatIndex16,
                                std::vector<uint8_t>* contents = nullptr);

    // Lets tests make chosen creations fail (false refuses); null accepts everything.
    // Returns the filter it replaced.
    using CreateFilter = bool (*)(uint32_t usage, uint32_t indexCount);
    static CreateFilter SetCreateFilter(CreateFilter filter);
};

} // namespace ZUN

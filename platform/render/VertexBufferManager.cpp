/*
 * Creates vertex buffers once the count and stride prove non-zero and an optional process-wide
 * filter agrees; the filter is swapped atomically.
 */
#include "platform/render/VertexBufferManager.h"

#include <atomic>

namespace ZUN {

namespace {
std::atomic<CVertexBufferManager::CreateFilter> s_vertexBufferFilter{nullptr};
}

IVertexBuffer* CVertexBufferManager::Create(uint32_t usage, uint32_t vertexCount, const SVertexElement* elements,
                                            uint32_t pool, std::vector<uint8_t>* contents)
{
    if (vertexCount == 0 || CVertexDeclaration::ComputeStride(elements) == 0) return nullptr;
    // Loaded once, so the null test and the call see the same filter even if another thread swaps
    // it in between.
    CreateFilter filter = s_vertexBufferFilter.load();
    if (filter && !filter(usage, vertexCount)) return nullptr;
    IVertexBuffer* buffer = new IVertexBuffer(usage, vertexCount, elements, pool, contents);
    ObjectRef::AddRef(buffer);
    return buffer;
}

CVertexBufferManager::CreateFilter CVertexBufferManager::SetCreateFilter(CreateFilter filter)
{
    return s_vertexBufferFilter.exchange(filter);
}

} // namespace ZUN

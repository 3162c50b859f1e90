/*
 * Hands out index buffers that already carry the caller's reference, after an optional
 * process-wide filter has agreed to the usage and count.
 */
#include "platform/render/IndexBufferManager.h"

#include <atomic>

namespace ZUN {

namespace {
std::atomic<CIndexBufferManager::CreateFilter> s_indexBufferFilter{nullptr};
}

IIndexBuffer* CIndexBufferManager::Create(uint32_t usage, uint32_t indexCount, uint32_t pool, uint32_t format,
                                          std::vector<uint8_t>* contents)
{
    if (indexCount == 0) return nullptr;
    // Loaded once into a local, so a filter replaced meanwhile by SetCreateFilter cannot turn null
    // between the test and the call.
    CreateFilter filter = s_indexBufferFilter.load();
    if (filter && !filter(usage, indexCount)) return nullptr;
    IIndexBuffer* buffer = new IIndexBuffer(usage, indexCount, pool, format, contents);
    ObjectRef::AddRef(buffer);
    return buffer;
}

CIndexBufferManager::CreateFilter CIndexBufferManager::SetCreateFilter(CreateFilter filter)
{
    return s_indexBufferFilter.exchange(filter);
}

} // namespace ZUN

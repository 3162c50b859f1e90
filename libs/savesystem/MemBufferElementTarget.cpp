// Memory-block save files.
#include "libs/savesystem/MemBufferElementTarget.h"

namespace SaveSystem {

bool MemBufferElementTarget::SetBuffer(void* buffer, uint64_t capacity, uint64_t* bytesUsed)
{
    if (!buffer || capacity == 0) {
        m_pBuffer = nullptr;
        m_uiCapacity = 0;
        m_pBytesUsed = nullptr;
        return false;
    }
    m_pBuffer = static_cast<uint8_t*>(buffer);
    m_uiCapacity = capacity;
    m_pBytesUsed = bytesUsed;
    return true;
}

bool MemBufferElementTarget::PrepareSize()
{
    m_uiOwnSize = m_uiCapacity;
    return IsReady();
}

EResult MemBufferElementTarget::Begin(Direction direction, uint8_t** buffer)
{
    if (buffer) *buffer = m_pBuffer;
    if (!IsReady()) return kResultNothingBound;
    if (direction == kDestination) {
        // Larger stored data than the block holds: refused, the block is left as it was.
        if (m_uiIncomingSize > m_uiCapacity) return kResultBufferTooSmall;
        if (m_pBytesUsed) *m_pBytesUsed = m_uiIncomingSize;
    }
    m_eDirection = direction;
    return kResultSuccess;
}

EResult MemBufferElementTarget::End()
{
    m_eDirection = kIdle;
    return kResultSuccess;
}

} // namespace SaveSystem

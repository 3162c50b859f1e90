// Memory-block save files.
#include "libs/savesystem/MemBufferElementTarget.h"

#include <cstring>
#include <new>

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

// The size is the whole capacity, not the bytes in use: a block of 4096 with 100 used is saved as
// 4096.
bool MemBufferElementTarget::PrepareSize()
{
    m_uiOwnSize = m_uiCapacity;
    return IsReady();
}

EResult MemBufferElementTarget::Snapshot()
{
    // Dropped first, so a failed copy leaves no snapshot marked and Begin would hand out the block
    // itself.
    m_bSnapshot = false;
    if (!IsReady()) return kResultNothingBound;
    try {
        m_copy.assign(m_pBuffer, m_pBuffer + m_uiCapacity);
    } catch (const std::bad_alloc&) {
        return kResultReadWriteError;
    }
    m_bSnapshot = true;
    return kResultSuccess;
}

EResult MemBufferElementTarget::Begin(Direction direction, uint8_t** buffer)
{
    if (buffer) *buffer = m_pBuffer;
    if (!IsReady()) return kResultNothingBound;
    if (direction == kDestination) {
        // Larger stored data than the block holds: refused, the block is left as it was.
        if (m_uiIncomingSize > m_uiCapacity) return kResultBufferTooSmall;
        // A staged load is received in the copy, and the block and its used count stay as they are
        // until ApplyStaged. Otherwise the device writes straight into the block and the count is
        // set here, before the bytes arrive.
        if (IsStaged()) {
            m_bHasStaged = false;
            try {
                m_copy.assign(size_t(m_uiIncomingSize), 0);
            } catch (const std::bad_alloc&) {
                return kResultReadWriteError;
            }
            if (buffer) *buffer = m_copy.data();
        } else if (m_pBytesUsed) {
            *m_pBytesUsed = m_uiIncomingSize;
        }
    } else if (m_bSnapshot && buffer) {
        *buffer = m_copy.data();
    }
    m_eDirection = direction;
    return kResultSuccess;
}

EResult MemBufferElementTarget::End()
{
    // Staged bytes must outlive End, so the copy is dropped only on the other paths.
    if (m_eDirection == kDestination && IsStaged()) m_bHasStaged = true;
    else {
        m_copy.clear();
        m_bSnapshot = false;
    }
    m_eDirection = kIdle;
    return kResultSuccess;
}

// Belongs between End and ApplyStaged, since it does nothing without staged bytes. It keeps the
// whole block, however short the load is.
EResult MemBufferElementTarget::Backup()
{
    if (!m_bHasStaged || !IsReady()) return kResultSuccess;
    try {
        m_backup.assign(m_pBuffer, m_pBuffer + m_uiCapacity);
    } catch (const std::bad_alloc&) {
        return kResultReadWriteError;
    }
    m_uiBackupUsed = m_pBytesUsed ? *m_pBytesUsed : 0;
    return kResultSuccess;
}

EResult MemBufferElementTarget::ApplyStaged()
{
    if (!m_bHasStaged) return kResultSuccess;
    if (!IsReady()) return kResultNothingBound;
    m_bHasStaged = false;
    // Begin refused anything above the capacity, so the copy fits as long as the same block is
    // bound. 300 stored bytes in a block of 1024 replace the first 300, leave the other 724 alone
    // and set the used count to 300.
    if (!m_copy.empty()) std::memcpy(m_pBuffer, m_copy.data(), m_copy.size());
    if (m_pBytesUsed) *m_pBytesUsed = m_copy.size();
    m_copy.clear();
    return kResultSuccess;
}

void MemBufferElementTarget::Restore()
{
    // A backup of another size was never taken or belongs to a different block. Clearing it at the
    // end makes a second Restore do nothing.
    if (m_backup.size() != m_uiCapacity || !IsReady()) return;
    std::memcpy(m_pBuffer, m_backup.data(), m_backup.size());
    if (m_pBytesUsed) *m_pBytesUsed = m_uiBackupUsed;
    m_backup.clear();
}

} // namespace SaveSystem

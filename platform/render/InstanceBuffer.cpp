#include "platform/render/InstanceBuffer.h"

namespace ZUN {

bool CInstanceBuffer::Lock(LockMode mode)
{
    if (m_bLocked) return false;
    m_bLocked = true;
    ++m_locks;
    m_lastMode = mode;
    return true;
}

void CInstanceBuffer::Unlock() { m_bLocked = false; }

bool CInstanceBuffer::GetInstanceData(uint32_t index, uint32_t* flags, InstanceData* out) const
{
    if (index >= m_entries.size()) return false;
    if (flags) *flags = m_format;
    if (out) *out = m_entries[index];
    return true;
}

int32_t CInstanceBuffer::FindInstanceId(int32_t id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].instanceId == id) return int32_t(i);
    return -1;
}

} // namespace ZUN

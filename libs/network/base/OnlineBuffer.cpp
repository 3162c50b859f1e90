// Download buffers from aligned engine blocks.
#include "libs/network/base/OnlineBuffer.h"

#include <cstring>

#include "libs/genericlib/Memory.h"

OnlineBuffer::OnlineBuffer(int32_t size)
{
    if (size <= 0) return;
    m_pData = static_cast<uint8_t*>(MemAllocAlignedBlock(size_t(size), 32));
    // A failed allocation leaves size 0, as does a requested size of zero or less.
    m_iSize = m_pData ? size : 0;
}

void OnlineBuffer::Release()
{
    if (!m_pData) return;
    MemFreeAlignedBlock(m_pData);
    m_pData = nullptr;
}

void OnlineBuffer::Clear()
{
    // The pointer decides, since Release nulls it but keeps the size.
    if (m_pData) std::memset(m_pData, 0, size_t(m_iSize));
}

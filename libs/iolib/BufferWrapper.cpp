// Memory blocks read as files.
#include "libs/iolib/BufferWrapper.h"

#include <cstring>

#include "libs/genericlib/Memory.h"

void CXR_BufferWrapper::Init(const void* data, int64_t size)
{
    m_data = static_cast<const unsigned char*>(data);
    // A null block or a size of 0 or less becomes an empty file, and Read then returns before it
    // touches m_data.
    m_size = data && size > 0 ? size : 0;
    m_position = 0;
}

CXR_BufferWrapper* CXR_BufferWrapper::Create(const void* data, int64_t size)
{
    CXR_BufferWrapper* w = MemNew<CXR_BufferWrapper>();
    if (w) w->Init(data, size);
    return w;
}

bool CXR_BufferWrapper::Seek(int64_t position)
{
    // Standing at m_size is allowed; Read gives 0 there.
    m_position = position < 0 ? 0 : position > m_size ? m_size : position;
    return true;
}

int64_t CXR_BufferWrapper::Read(void* buffer, int64_t count)
{
    if (!buffer || count <= 0 || m_position >= m_size) return 0;
    int64_t n = count < m_size - m_position ? count : m_size - m_position;
    std::memcpy(buffer, m_data + m_position, size_t(n));
    m_position += n;
    return n;
}

// Pairs with the MemNew in Create, so it must not be called on a wrapper that lives on the stack
// or inside another object.
void CXR_BufferWrapper::Release() { MemDeleteObject(this); }

#include "platform/engine/FileInputStream.h"

namespace ZUN {

bool FileInputStream::Open(const std::string& path)
{
    m_file.open(path, std::ios::binary);
    if (!m_file.is_open()) return false;
    m_file.seekg(0, std::ios::end);
    m_size = uint64_t(m_file.tellg());
    m_file.seekg(0);
    m_position = 0;
    return true;
}

bool FileInputStream::Read(void* data, size_t size)
{
    if (!m_file.is_open() || size > m_size - m_position) return false;
    m_file.read(static_cast<char*>(data), std::streamsize(size));
    if (!m_file) {
        m_file.clear();
        m_file.seekg(std::streamoff(m_position));
        return false;
    }
    m_position += size;
    return true;
}

bool FileInputStream::SetPosition(uint64_t offset)
{
    if (!m_file.is_open() || offset > m_size) return false;
    m_file.clear();
    m_file.seekg(std::streamoff(offset));
    m_position = size_t(offset);
    return true;
}

} // namespace ZUN

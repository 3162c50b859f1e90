#include "platform/engine/FileOutputStream.h"

namespace ZUN {

bool FileOutputStream::Open(const std::string& path)
{
    m_file.open(path, std::ios::binary | std::ios::trunc);
    m_bFailed = !m_file.is_open();
    return !m_bFailed;
}

bool FileOutputStream::Write(const void* data, size_t size)
{
    if (!m_file.is_open()) return false;
    m_file.write(static_cast<const char*>(data), std::streamsize(size));
    if (!m_file) m_bFailed = true;
    return bool(m_file);
}

bool FileOutputStream::Close()
{
    if (m_file.is_open()) {
        m_file.flush();
        if (!m_file) m_bFailed = true;
        m_file.close();
    }
    return !m_bFailed;
}

} // namespace ZUN

// The disk block cache of a disk file's wrapper.
#include "libs/iolib/Cache.h"

#include <cstring>

#include "libs/genericlib/Memory.h"
#include "platform/engine/FileSystem.h"

Cache::~Cache() { MemFreeAligned(m_buffer); }

bool Cache::Setup(int64_t capacity, ZUN::GFile* file)
{
    // A second call keeps the first file and capacity and ignores its arguments.
    if (m_buffer) return true;
    if (capacity <= 0 || !file) return false;
    m_buffer = static_cast<unsigned char*>(MemAllocAligned(size_t(capacity), 32));
    if (!m_buffer) return false;
    std::memset(m_buffer, 0, size_t(capacity));
    m_capacity = capacity;
    m_file = file;
    m_fileSize = ZUN::fsize(file);
    if (m_fileSize < 0) m_fileSize = 0;
    m_windowStart = m_windowEnd = 0;
    m_position = 0;
    return true;
}

bool Cache::Seek(int64_t position)
{
    // There is no upper limit here; beyond the file's end the count in Read turns negative and it
    // returns 0.
    m_position = position < 0 ? 0 : position;
    return true;
}

int64_t Cache::Read(void* destination, int64_t count)
{
    if (!m_buffer || !destination) return 0;
    if (count > m_fileSize - m_position) count = m_fileSize - m_position;
    if (count <= 0) return 0;
    unsigned char* dst = static_cast<unsigned char*>(destination);
    // Only a request that lies wholly inside the window is served from it; a partial hit reloads
    // from m_position.
    if (m_position >= m_windowStart && m_position + count <= m_windowEnd) {
        std::memcpy(dst, m_buffer + (m_position - m_windowStart), size_t(count));
        m_position += count;
        return count;
    }
    // A request larger than the buffer bypasses it, and the window keeps describing the bytes it
    // already held.
    if (count > m_capacity) {
        if (ZUN::fseek(m_file, m_position, 0) != 0) return 0;
        int64_t r = int64_t(ZUN::fread(dst, 1, size_t(count), m_file));
        m_position += r;
        return r;
    }
    int64_t want = m_capacity < m_fileSize ? m_capacity : m_fileSize;
    int64_t got = 0;
    bool first = true;
    // A read that stops short of both the wanted size and the file's end is repeated from
    // m_position, up to four tries in all. The first try saves the seek when the file already
    // stands there.
    for (int tries = 0; tries < 4; ++tries) {
        if (!(first && ZUN::ftell(m_file) == m_position) && ZUN::fseek(m_file, m_position, 0) != 0) return 0;
        first = false;
        got = int64_t(ZUN::fread(m_buffer, 1, size_t(want), m_file));
        m_windowStart = m_position;
        m_windowEnd = m_position + got;
        if (got >= want || m_windowEnd >= m_fileSize || ZUN::_feof(m_file) || got <= 0) break;
    }
    int64_t n = count < got ? count : got;
    if (n <= 0) return 0;
    // The fresh window begins at m_position, so the copy starts at the front of the buffer.
    std::memcpy(dst, m_buffer, size_t(n));
    m_position += n;
    return n;
}

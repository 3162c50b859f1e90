// The block cache inside a disk file's wrapper: one window over the file, so that an
// archive's many small reads cost one disk read per window.
#pragma once
#include <cstdint>

namespace ZUN {
struct GFile;
}

class Cache {
public:
    Cache() = default;
    virtual ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Takes the file and its size; false when the buffer cannot be had; true when already set up.
    bool Setup(int64_t capacity, ZUN::GFile* file);
    virtual int64_t Capacity() const { return m_capacity; }
    bool Seek(int64_t position);
    int64_t Read(void* destination, int64_t count);
    int64_t Position() const { return m_position; }
    int64_t FileSize() const { return m_fileSize; }

private:
    unsigned char* m_buffer = nullptr;
    int64_t m_capacity = 0;
    int64_t m_windowStart = 0;
    int64_t m_windowEnd = 0;
    int64_t m_position = 0;
    ZUN::GFile* m_file = nullptr;
    int64_t m_fileSize = 0;
};

// Base of archive readers: the entry wrappers read an archive's bytes through it.
#pragma once
#include <cstdint>

class CAbsMixerLib {
public:
    virtual ~CAbsMixerLib() = default;
    // Reads count bytes at the archive's current read position; the bytes read.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
};

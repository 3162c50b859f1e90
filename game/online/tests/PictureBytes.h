// A photo's upload image as the save formats write it, for the photo page's tests: the
// header and its pixels (4 bytes a pixel, counting up from `first`).
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "libs/genericlib/LittleEndian.h"

inline std::vector<uint8_t> PictureBytes(uint32_t w, uint32_t h, uint8_t first = 0)
{
    std::vector<uint8_t> bytes(24 + size_t(w) * h * 4, 0);
    std::memcpy(bytes.data(), "QTXS", 4);
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + 4, w);
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + 8, h);
    ZUN::StoreLittleEndian<uint32_t>(bytes.data() + 12, 2);
    for (size_t i = 24; i < bytes.size(); ++i) bytes[i] = uint8_t(first + i);
    return bytes;
}

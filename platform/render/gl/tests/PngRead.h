// Tests read back the PNG files the backend writes (8-bit red, green, blue, alpha; rows of
// filter 0), checking every chunk's CRC on the way.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace QelTest {

inline uint32_t PngBig32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline bool InflatePng(const std::vector<uint8_t>& file, std::vector<uint8_t>& rgba, uint32_t& w, uint32_t& h)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 + 25 || !std::equal(kSignature, kSignature + 8, file.begin())) return false;
    std::vector<uint8_t> packed;
    w = h = 0;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = PngBig32(&file[at]);
        if (length > file.size() || at + 12 + length > file.size()) return false;
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const uint8_t* data = &file[at + 8];
        if (PngBig32(&file[at + 8 + length]) != uint32_t(crc32(0L, &file[at + 4], uInt(length + 4)))) return false;
        if (type == "IHDR") {
            if (length != 13 || data[8] != 8 || data[9] != 6) return false;
            w = PngBig32(data);
            h = PngBig32(data + 4);
        } else if (type == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    if (w == 0 || h == 0 || uint64_t(w) * h > (1u << 26)) return false;
    std::vector<uint8_t> raw(size_t(w) * 4 * h + h);
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, packed.data(), uLong(packed.size())) != Z_OK || size != raw.size()) return false;
    rgba.clear();
    for (uint32_t y = 0; y < h; ++y) {
        const size_t row = y * (size_t(w) * 4 + 1);
        if (raw[row] != 0) return false;
        rgba.insert(rgba.end(), raw.begin() + long(row + 1), raw.begin() + long(row + 1 + size_t(w) * 4));
    }
    return true;
}

inline bool ReadPngFile(const std::string& path, std::vector<uint8_t>& rgba, uint32_t& w, uint32_t& h)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return InflatePng(file, rgba, w, h);
}

} // namespace QelTest

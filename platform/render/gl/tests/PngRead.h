// Tests read back the PNG files the backend writes (8-bit red, green, blue, with or without
// alpha; rows of filter 0), checking every chunk's CRC on the way. The pixels come back as
// red, green, blue, alpha (255 where the file has none); `channels` tells the file's (3 or 4).
#pragma once
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace QelTest {

// Reads four bytes, highest first: 0, 0, 1, 2 gives 258. Widening before the shift keeps a top
// byte of 0x80 or more out of the sign bit of an int.
inline uint32_t PngBig32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// On false the outputs may be partly written; `channels` is set only on success.
inline bool InflatePng(const std::vector<uint8_t>& file, std::vector<uint8_t>& rgba, uint32_t& w, uint32_t& h,
                       uint32_t* channels = nullptr)
{
    uint32_t n = 4;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 25 bytes is a whole IHDR chunk: length 4, type 4, data 13, CRC 4.
    if (file.size() < 8 + 25 || !std::equal(kSignature, kSignature + 8, file.begin())) return false;
    std::vector<uint8_t> packed;
    w = h = 0;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = PngBig32(&file[at]);
        // Checked before `data` and the CRC are read, so a length running past the end is refused.
        if (length > file.size() || at + 12 + length > file.size()) return false;
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const uint8_t* data = &file[at + 8];
        // The CRC covers the type and the data but not the length field, hence length + 4.
        if (PngBig32(&file[at + 8 + length]) != uint32_t(crc32(0L, &file[at + 4], uInt(length + 4)))) return false;
        if (type == "IHDR") {
            if (length != 13 || data[8] != 8 || (data[9] != 6 && data[9] != 2)) return false;
            n = data[9] == 6 ? 4 : 3;
            w = PngBig32(data);
            h = PngBig32(data + 4);
        } else if (type == "IDAT") {
            // The IDAT chunks together form one zlib stream, so they are joined before inflating.
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    // Zero also catches a file without an IHDR. The 64-bit product is bounded before anything is
    // allocated from it; 8192 x 8192 is the largest square let through.
    if (w == 0 || h == 0 || uint64_t(w) * h > (1u << 26)) return false;
    // One filter byte leads each row: 2 x 2 in three channels takes 12 + 2 = 14 bytes, the second
    // row starting at 7.
    std::vector<uint8_t> raw(size_t(w) * n * h + h);
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, packed.data(), uLong(packed.size())) != Z_OK || size != raw.size()) return false;
    rgba.clear();
    rgba.reserve(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y) {
        const size_t row = y * (size_t(w) * n + 1);
        if (raw[row] != 0) return false;
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = &raw[row + 1 + size_t(x) * n];
            rgba.insert(rgba.end(), p, p + 3);
            rgba.push_back(n == 4 ? p[3] : 255);
        }
    }
    if (channels) *channels = n;
    return true;
}

inline bool ReadPngFile(const std::string& path, std::vector<uint8_t>& rgba, uint32_t& w, uint32_t& h,
                        uint32_t* channels = nullptr)
{
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened yields no bytes, which InflatePng refuses by size. The extra
    // parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return InflatePng(file, rgba, w, h, channels);
}

} // namespace QelTest

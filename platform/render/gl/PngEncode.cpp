/*
 * Builds a whole PNG in memory from RGBA pixels and then writes it to disk in one go. EncodePng
 * strips the alpha, deflates the rows and frames the result through PutChunk. An empty vector is
 * its one failure signal, which WritePng tests before opening the file, so a refused picture
 * leaves an existing file untouched.
 */
#include "platform/render/gl/PngEncode.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace ZUN {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Most significant byte first on any host, as PNG requires: 258 becomes 0, 0, 1, 2.
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size)
{
    Put32(out, uint32_t(size));
    // An offset rather than a pointer, because the inserts below may reallocate the buffer.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    // The checksum covers the type and the data but not the length, hence size + 4.
    const uLong crc = crc32(0L, out.data() + start, uInt(size + 4));
    Put32(out, uint32_t(crc));
}

} // namespace

std::vector<uint8_t> EncodePng(const uint8_t* rgba, size_t size, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out;
    // The width cap keeps width * height * 4 under 2^63, so the 64-bit product cannot wrap past
    // the size test.
    if (!rgba || width == 0 || height == 0 || width > 0x7FFFFFFFu / 4 || uint64_t(width) * height * 4 > size)
        return out;
    // The picture is written opaque: the framebuffer's alpha is what blending left there,
    // not a transparency, and a viewer would show the picture washed out over its backdrop.
    const size_t row = size_t(width) * 3;
    // Each row starts with its filter byte (0: none).
    std::vector<uint8_t> raw((row + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* to = &raw[y * (row + 1)];
        *to++ = 0;
        const uint8_t* from = rgba + size_t(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x, from += 4, to += 3) std::memcpy(to, from, 3);
    }
    // In and out value: the buffer's capacity going into compress2, the bytes really used coming
    // back.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) return out;
    packed.resize(packedSize);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.assign(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    Put32(header, width);
    Put32(header, height);
    // 8 bits a channel, colour without alpha, deflate, adaptive filtering, not interlaced.
    const uint8_t rest[5] = {8, 2, 0, 0, 0};
    header.insert(header.end(), rest, rest + 5);
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", packed.data(), packed.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

bool WritePng(const std::string& path, const uint8_t* rgba, size_t size, uint32_t width, uint32_t height,
              std::string* error)
{
    const std::vector<uint8_t> png = EncodePng(rgba, size, width, height);
    if (png.empty()) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing flushes buffered bytes, so a write error may surface only here; it runs even after a
    // short write.
    const bool closed = std::fclose(f) == 0;
    if (!(written && closed) && error) *error = "cannot write " + path;
    return written && closed;
}

} // namespace ZUN

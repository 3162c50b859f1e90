/*
 * Decodes ".tga" pictures, from a file or from memory, into engine textures. Both loaders share
 * one path: TgaHeader::Parse checks the header and settles the format, the pixels are copied or
 * unpacked into one buffer without row padding, rows and texels are swapped into texture order,
 * and TextureFile::Make builds the texture from that buffer. Lengths are checked before pixel
 * bytes are read, and a caller that passes no `error` string still gets the null or false answer.
 */
#include "libs/zunutils/TgaHeader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "libs/zunutils/TextureFile.h"

namespace {

constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kGrey = 3;
constexpr uint8_t kPackedTrueColour = 10;
constexpr uint8_t kPackedGrey = 11;
// The largest side the engine makes a texture of (as for ".dds" files).
constexpr uint32_t kMaxSide = 16384;

// Returns false in every case, so a check in Parse can report and leave in one statement; `offset`
// is the byte position of the refused field in the header.
bool TgaFail(std::string* error, const char* why, size_t offset, uint32_t value)
{
    if (error)
        *error = std::string("damaged picture header: ") + why + " " + std::to_string(value) + " (offset " +
                 std::to_string(offset) + ")";
    return false;
}

} // namespace

bool TgaHeader::Parse(const void* data, size_t size, std::string* error)
{
    // The reads add up to the 18 header bytes (3 + 5 + 4 + 2 + 2 + 1 + 1), and Ok() is asked once
    // after the last. idLength is written before that check, so the fields count only when the
    // answer is true.
    ZUN::ByteReader r(data, size);
    idLength = r.ReadU8();
    const uint8_t colourMapType = r.ReadU8();
    const uint8_t imageType = r.ReadU8();
    r.Skip(5 + 4); // colour map description, origin
    const uint16_t w = r.ReadU16();
    const uint16_t h = r.ReadU16();
    const uint8_t depth = r.ReadU8();
    const uint8_t descriptor = r.ReadU8();
    if (!r.Ok()) {
        if (error)
            *error = "damaged picture header: truncated: " + std::to_string(size) + " bytes of " + std::to_string(kSize);
        return false;
    }
    if (colourMapType != 0) return TgaFail(error, "colour map type", 1, colourMapType);
    const bool grey = imageType == kGrey || imageType == kPackedGrey;
    if (!grey && imageType != kTrueColour && imageType != kPackedTrueColour) return TgaFail(error, "image type", 2, imageType);
    if (w == 0 || w > kMaxSide) return TgaFail(error, "width", 12, w);
    if (h == 0 || h > kMaxSide) return TgaFail(error, "height", 14, h);
    // The descriptor's low four bits count the alpha bits: 0x28 on a 32-bit picture gives 8, so
    // format 21, and its bit 0x20 makes the picture top-down.
    const uint32_t alphaBits = descriptor & 0x0Fu;
    if (grey) {
        if (depth != 8) return TgaFail(error, "bits per pixel", 16, depth);
        if (alphaBits != 0) return TgaFail(error, "alpha bits", 17, alphaBits);
        format = 50;
    } else if (depth == 32) {
        if (alphaBits != 0 && alphaBits != 8) return TgaFail(error, "alpha bits", 17, alphaBits);
        format = alphaBits == 8 ? 21 : 22;
    } else if (depth == 24) {
        if (alphaBits != 0) return TgaFail(error, "alpha bits", 17, alphaBits);
        format = 20;
    } else {
        return TgaFail(error, "bits per pixel", 16, depth);
    }
    width = w;
    height = h;
    packed = imageType == kPackedTrueColour || imageType == kPackedGrey;
    topDown = (descriptor & 0x20u) != 0;
    rightToLeft = (descriptor & 0x10u) != 0;
    return true;
}

bool IsTgaPath(const char* path)
{
    const std::string_view p(path ? path : "");
    if (p.size() < 4) return false;
    const std::string_view ext = p.substr(p.size() - 4);
    // Setting bit 0x20 folds upper case to lower: 'T' (0x54) becomes 't' (0x74).
    return ext[0] == '.' && (ext[1] | 0x20) == 't' && (ext[2] | 0x20) == 'g' && (ext[3] | 0x20) == 'a';
}

ZUN::ITexture* LoadTgaTextureFromMemory(const void* data, size_t size, const char* path, const char* name,
                                        std::string* error)
{
    const std::string shown = path ? path : "";
    TgaHeader header;
    std::string why;
    if (!header.Parse(data, size, &why)) {
        if (error) *error = shown + ": " + why;
        return nullptr;
    }
    const uint32_t texel = header.format == 50 ? 1 : header.format == 20 ? 3 : 4;
    const size_t rowBytes = size_t(header.width) * texel;
    const size_t pictureBytes = rowBytes * header.height;
    const auto* in = static_cast<const uint8_t*>(data);
    // At most 18 + 255 bytes in. This must be compared with the size before any `size - at` below,
    // which is unsigned and would wrap round.
    size_t at = TgaHeader::kSize + header.idLength;
    auto cut = [&](size_t offset, const char* what) {
        if (error) *error = shown + ": pixels cut short: " + what + " (offset " + std::to_string(offset) + ")";
        return nullptr;
    };
    if (at > size) return cut(TgaHeader::kSize, "the identification text runs past the end");
    // Judged before the picture's memory is taken: a header of a few bytes may claim a
    // gigabyte. A packet of 1 + texel bytes gives at most 128 texels.
    const size_t packetsMost = (size - at) / (1 + texel) + 1;
    // Example with 3-byte texels: 300 bytes left allow 300 / 4 + 1 = 76 packets, or 9728 texels,
    // so a packed 100 x 100 picture is refused. The estimate is generous; the loop below still
    // checks each packet.
    if (header.packed ? pictureBytes / texel > packetsMost * 128 : pictureBytes > size - at)
        return cut(at, "fewer bytes than the picture's size needs");
    std::vector<uint8_t> pixels(pictureBytes);
    if (!header.packed) {
        std::memcpy(pixels.data(), in + at, pixels.size());
    } else {
        // Packets: a count byte (high bit: one texel repeated; else that many texels follow),
        // 1 to 128 texels each; a packet may run on into the next row.
        size_t out = 0;
        while (out < pixels.size()) {
            if (at >= size) return cut(at, "a packet is missing");
            const uint8_t head = in[at++];
            // A head of 0x83 means one texel repeated 4 times, 0x02 means 3 texels follow. A run
            // is at least 1, so `out` grows with each packet and the loop ends.
            const size_t run = size_t(head & 0x7Fu) + 1;
            const size_t bytes = run * texel;
            // Keeps `out` from passing the buffer's end, so this subtraction cannot wrap and the
            // loop stops exactly at the full size.
            if (bytes > pixels.size() - out) return cut(at - 1, "a packet runs past the picture");
            if (head & 0x80u) {
                if (texel > size - at) return cut(at, "a repeated texel is missing");
                for (size_t i = 0; i < run; ++i) std::memcpy(&pixels[out + i * texel], in + at, texel);
                at += texel;
            } else {
                if (bytes > size - at) return cut(at, "a packet's texels are missing");
                std::memcpy(&pixels[out], in + at, bytes);
                at += bytes;
            }
            out += bytes;
        }
    }
    // Rows top-down and texels left to right, as textures keep them.
    if (!header.topDown)
        for (uint32_t y = 0; y < header.height / 2; ++y)
            std::swap_ranges(pixels.begin() + ptrdiff_t(y * rowBytes), pixels.begin() + ptrdiff_t((y + 1) * rowBytes),
                             pixels.begin() + ptrdiff_t((header.height - 1 - y) * rowBytes));
    // Whole texels are swapped, since reversing bytes would also reverse the channels. In a row of
    // 5, texels 0 and 4, then 1 and 3 change places; the middle one stays.
    if (header.rightToLeft)
        for (uint32_t y = 0; y < header.height; ++y)
            for (uint32_t x = 0; x < header.width / 2; ++x)
                std::swap_ranges(pixels.begin() + ptrdiff_t(y * rowBytes + x * texel),
                                 pixels.begin() + ptrdiff_t(y * rowBytes + (x + 1) * texel),
                                 pixels.begin() + ptrdiff_t(y * rowBytes + (header.width - 1 - x) * texel));
    const uint8_t* level = pixels.data();
    return TextureFile::Make(shown.c_str(), name, header.width, header.height, 1, header.format, error, &level);
}

ZUN::ITexture* LoadTgaTexture(const char* path, const char* name, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!TextureFile::ReadWhole(path, "picture", bytes, error)) return nullptr;
    return LoadTgaTextureFromMemory(bytes.data(), bytes.size(), path, name, error);
}

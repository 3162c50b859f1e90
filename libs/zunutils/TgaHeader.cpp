#include "libs/zunutils/TgaHeader.h"

#include <string_view>

#include "libs/genericlib/ByteReader.h"
#include "libs/zunutils/TextureFile.h"

namespace {

constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kGrey = 3;
constexpr uint8_t kPackedTrueColour = 10;
constexpr uint8_t kPackedGrey = 11;
// The largest side the engine makes a texture of (as for ".dds" files).
constexpr uint32_t kMaxSide = 16384;

bool Fail(std::string* error, const char* why, size_t offset, uint32_t value)
{
    if (error)
        *error = std::string("damaged picture header: ") + why + " " + std::to_string(value) + " (offset " +
                 std::to_string(offset) + ")";
    return false;
}

} // namespace

bool TgaHeader::Parse(const void* data, size_t size, std::string* error)
{
    ZUN::ByteReader r(data, size);
    r.ReadU8(); // the length of the identification text after the header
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
    if (colourMapType != 0) return Fail(error, "colour map type", 1, colourMapType);
    const bool grey = imageType == kGrey || imageType == kPackedGrey;
    if (!grey && imageType != kTrueColour && imageType != kPackedTrueColour) return Fail(error, "image type", 2, imageType);
    if (w == 0 || w > kMaxSide) return Fail(error, "width", 12, w);
    if (h == 0 || h > kMaxSide) return Fail(error, "height", 14, h);
    const uint32_t alphaBits = descriptor & 0x0Fu;
    if (grey) {
        if (depth != 8) return Fail(error, "bits per pixel", 16, depth);
        if (alphaBits != 0) return Fail(error, "alpha bits", 17, alphaBits);
        format = 50;
    } else if (depth == 32) {
        if (alphaBits != 0 && alphaBits != 8) return Fail(error, "alpha bits", 17, alphaBits);
        format = alphaBits == 8 ? 21 : 22;
    } else if (depth == 24) {
        if (alphaBits != 0) return Fail(error, "alpha bits", 17, alphaBits);
        format = 20;
    } else {
        return Fail(error, "bits per pixel", 16, depth);
    }
    width = w;
    height = h;
    packed = imageType == kPackedTrueColour || imageType == kPackedGrey;
    return true;
}

bool IsTgaPath(const char* path)
{
    const std::string_view p(path ? path : "");
    if (p.size() < 4) return false;
    const std::string_view ext = p.substr(p.size() - 4);
    return ext[0] == '.' && (ext[1] | 0x20) == 't' && (ext[2] | 0x20) == 'g' && (ext[3] | 0x20) == 'a';
}

ZUN::ITexture* LoadTgaTexture(const char* path, const char* name, std::string* error)
{
    TgaHeader header;
    if (!TextureFile::ReadHeader(path, "picture", header, error)) return nullptr;
    return TextureFile::Make(path, name, header.width, header.height, 1, header.format, error);
}

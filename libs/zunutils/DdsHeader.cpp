/*
 * Writes and reads the 128-byte header of ".dds" files and turns such a file into an engine
 * texture. LoadDdsTexture reads the bytes and hands them to LoadDdsTextureFromMemory, which parses
 * the header, checks that the device knows the format, measures out the levels and passes pointers
 * to them to TextureFile::Make. Reasons for a damaged header travel up through the error strings,
 * with the path put in front by the loader.
 */
#include "libs/zunutils/DdsHeader.h"

#include <cstring>

#include "libs/genericlib/ByteReader.h"
#include "libs/zunutils/TextureFile.h"
#include "platform/render/TextureFormat.h"

namespace {

constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelRgb = 0x40;
constexpr uint32_t kPixelAlpha = 0x1;
constexpr uint32_t kPixelLuminance = 0x20000;

bool Fail(std::string* error, const char* why)
{
    if (error) *error = std::string("damaged texture header: ") + why;
    return false;
}

// The same for a field, naming the offset of the field in the file.
bool Fail(std::string* error, const char* why, size_t offset, uint32_t value)
{
    if (error)
        *error = std::string("damaged texture header: ") + why + " " + std::to_string(value) + " (offset " +
                 std::to_string(offset) + ")";
    return false;
}

} // namespace

std::vector<uint8_t> DdsHeader::Make(uint32_t width, uint32_t height) { return Make(width, height, ZUN::kFormatA8R8G8B8, 1); }

std::vector<uint8_t> DdsHeader::Make(uint32_t width, uint32_t height, uint32_t format, uint32_t levels)
{
    // Four-character codes are far above 0xFF, while the numbered formats handled here (20, 21 and
    // 50) fit in one byte.
    const bool compressed = format > 0xFF;
    uint32_t pixelFlags = 0, bits = 0, pitch = 0;
    uint32_t masks[4] = {};
    if (compressed) {
        pixelFlags = kPixelFourCC;
        const uint32_t blockBytes = format == ZUN::kFormatDXT1 ? 8 : 16;
        // Sizes round up to whole 4x4 blocks: 5x5 in DXT1 takes 2 x 2 blocks of 8 bytes, 32 in
        // all.
        pitch = ((width + 3) / 4) * ((height + 3) / 4) * blockBytes;
    } else if (format == ZUN::kFormatA8R8G8B8) {
        pixelFlags = kPixelRgb | kPixelAlpha, bits = 32;
        masks[0] = 0x00FF0000u, masks[1] = 0x0000FF00u, masks[2] = 0x000000FFu, masks[3] = 0xFF000000u;
    } else if (format == ZUN::kFormatR8G8B8) {
        pixelFlags = kPixelRgb, bits = 24;
        masks[0] = 0x00FF0000u, masks[1] = 0x0000FF00u, masks[2] = 0x000000FFu;
    } else if (format == ZUN::kFormatL8) {
        pixelFlags = kPixelLuminance, bits = 8;
        masks[0] = 0xFF;
    } else {
        return {};
    }
    if (!compressed) pitch = width * (bits / 8);
    std::vector<uint8_t> b(kSize, 0);
    // Stores the value low byte first, whatever the byte order of the machine.
    auto put = [&b](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    std::memcpy(b.data(), "DDS ", 4);
    put(4, 124);
    // Caps, height, width and pixel format; the mip count when there are levels; the first
    // level's byte count (compressed) or row pitch.
    put(8, 0x1007 | (levels > 1 ? 0x20000 : 0) | (compressed ? 0x80000 : 0x8));
    put(12, height);
    put(16, width);
    put(20, pitch);
    put(28, levels);
    put(76, 32);
    put(80, pixelFlags);
    if (compressed) put(84, format);
    put(88, bits);
    for (int m = 0; m < 4; ++m) put(92 + 4 * size_t(m), masks[m]);
    // A texture; with levels, a complex one with mip maps.
    put(108, 0x1000 | (levels > 1 ? 0x400008 : 0));
    return b;
}

bool DdsHeader::Parse(const void* data, size_t size, std::string* error)
{
    ZUN::ByteReader r(data, size);
    char magic[4] = {};
    r.ReadBytes(magic, 4);
    if (!r.Ok() || std::memcmp(magic, "DDS ", 4) != 0) return Fail(error, "not a texture");
    // A failed read skips this message, so a short file is reported as truncated further down
    // rather than as a wrong size.
    if (const uint32_t headerSize = r.ReadU32(); r.Ok() && headerSize != 124)
        return Fail(error, "header size", 4, headerSize);
    r.ReadU32(); // flags: which fields are set; every reader fills them anyway
    height = r.ReadU32();
    width = r.ReadU32();
    r.Skip(8); // pitch and depth
    const uint32_t mips = r.ReadU32();
    // From offset 32 this lands on the pixel format at 76.
    r.Skip(44);
    if (const uint32_t formatSize = r.ReadU32(); r.Ok() && formatSize != 32)
        return Fail(error, "pixel format size", 76, formatSize);
    const uint32_t pixelFlags = r.ReadU32();
    const uint32_t fourCC = r.ReadU32();
    const uint32_t bits = r.ReadU32();
    const uint32_t redMask = r.ReadU32();
    r.Skip(4);
    const uint32_t blueMask = r.ReadU32();
    r.Skip(4 + 20); // the alpha mask, then the caps words
    // The skips above end exactly at byte 128, so this one test covers the whole header. Width,
    // height and levels are judged only after it.
    if (!r.Ok()) {
        const std::string why = "truncated: " + std::to_string(size) + " bytes of " + std::to_string(DdsHeader::kSize);
        return Fail(error, why.c_str());
    }
    if (width == 0 || width > 16384) return Fail(error, "width", 16, width);
    if (height == 0 || height > 16384) return Fail(error, "height", 12, height);
    levels = mips == 0 ? 1 : mips;
    // The largest edge, 16384, halves down to 1 in 15 levels, so a longer chain cannot be real.
    if (levels > 15) return Fail(error, "mip levels", 28, mips);
    // A four-character code wins over the RGB and luminance flags; the bit count and masks are
    // then ignored.
    if (pixelFlags & kPixelFourCC) {
        if (fourCC == 0) return Fail(error, "four-character code", 84, fourCC);
        format = fourCC;
    } else if ((pixelFlags & kPixelRgb) && bits == 32) {
        format = (pixelFlags & kPixelAlpha) ? 21 : 22;
        // Only the 32-bit layout can be marked for swapping, which is why the loader may step
        // through the texels four bytes at a time.
        redFirst = redMask == 0x000000FFu && blueMask == 0x00FF0000u;
    } else if ((pixelFlags & kPixelLuminance) && !(pixelFlags & kPixelRgb) && bits == 8) {
        format = 50;
    } else if ((pixelFlags & kPixelRgb) && bits == 24) {
        format = 20;
    } else {
        return Fail(error, (pixelFlags & kPixelRgb) ? "bits per pixel" : "pixel format flags",
                    (pixelFlags & kPixelRgb) ? 88 : 80, (pixelFlags & kPixelRgb) ? bits : pixelFlags);
    }
    return true;
}

ZUN::ITexture* LoadDdsTextureFromMemory(const void* data, size_t size, const char* path, const char* name,
                                        std::string* error)
{
    const std::string shown = path ? path : "";
    DdsHeader header;
    std::string why;
    if (!header.Parse(data, size, &why)) {
        if (error) *error = shown + ": " + why;
        return nullptr;
    }
    const ZUN::STextureFormatInfo* info = ZUN::FindTextureFormat(header.format);
    // A format whose 1x1 level measures 0 bytes would pass the size checks below without any data,
    // so it is refused here.
    if (!info || ZUN::TextureLevelBytes(header.format, 1, 1) == 0) {
        if (error) *error = shown + ": format " + std::to_string(header.format) + " is not one the device draws (offset 84)";
        return nullptr;
    }
    // Every level is checked before anything is made: a file cut short gives no texture.
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<const uint8_t*> levels(header.levels);
    size_t at = DdsHeader::kSize;
    for (uint32_t level = 0; level < header.levels; ++level) {
        const uint64_t need = ZUN::TextureLevelBytes(header.format, ZUN::TextureLevelEdge(header.width, level),
                                                     ZUN::TextureLevelEdge(header.height, level));
        // Parse has made sure of the first 128 bytes and the offset never passes the size, so the
        // subtraction cannot wrap. The 64-bit need is compared before it is narrowed.
        if (need > size - at) {
            if (error)
                *error = shown + ": level " + std::to_string(level) + " cut short: " + std::to_string(need) +
                         " bytes needed at offset " + std::to_string(at) + ", " + std::to_string(size - at) + " left";
            return nullptr;
        }
        levels[level] = bytes + at;
        at += size_t(need);
    }
    std::vector<uint8_t> swapped;
    if (header.redFirst) {
        // The device keeps blue first: the levels are copied with red and blue exchanged.
        swapped.assign(bytes + DdsHeader::kSize, bytes + at);
        // Bytes 0 and 2 of each texel change places: 10 20 30 40 becomes 30 20 10 40.
        for (size_t i = 0; i + 3 < swapped.size(); i += 4) std::swap(swapped[i], swapped[i + 2]);
        // Each pointer keeps its distance from the first level but now points into the copy, which
        // lives until Make has returned.
        for (uint32_t level = 0; level < header.levels; ++level)
            levels[level] = swapped.data() + (levels[level] - (bytes + DdsHeader::kSize));
    }
    return TextureFile::Make(shown.c_str(), name, header.width, header.height, header.levels, header.format, error,
                             levels.data());
}

ZUN::ITexture* LoadDdsTexture(const char* path, const char* name, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!TextureFile::ReadWhole(path, "texture", bytes, error)) return nullptr;
    return LoadDdsTextureFromMemory(bytes.data(), bytes.size(), path, name, error);
}

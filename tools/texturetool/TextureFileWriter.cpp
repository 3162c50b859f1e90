/*
 * Lays painted levels out as the bytes of a ".dds" or ".tga" picture. Both writers put a header
 * first and pass uncompressed formats to the same texel loop, so channel order and grey conversion
 * agree between them. Block formats go through DxtEncoder instead and are open to ".dds" alone.
 * Nothing is written to disk here; the bytes go back to the caller.
 */
#include "tools/texturetool/TextureFileWriter.h"

#include "libs/zunutils/DdsHeader.h"
#include "platform/render/TextureFormat.h"
#include "tools/texturetool/DxtEncoder.h"

// The weights add up to 256, so the shift by 8 divides by their sum and white stays at 255: 255 x
// 256 + 128 is 65408, and shifted it is 255. Pure green gives 38378 >> 8 = 149.
uint8_t TextureFileWriter::Luminance(const uint8_t* rgba)
{
    return uint8_t((uint32_t(rgba[0]) * 77 + uint32_t(rgba[1]) * 150 + uint32_t(rgba[2]) * 29 + 128) >> 8);
}

// Adds to the end of the buffer, with no padding between rows. The level must hold four bytes for
// each of its texels. A block format adds nothing here, so callers have to sort those out first.
void TextureFileWriter::AppendTexels(TextureSource::Format format, const TextureSource::Level& level,
                                     std::vector<uint8_t>& out)
{
    const size_t texels = size_t(level.width) * level.height;
    const uint8_t* p = level.rgba.data();
    for (size_t i = 0; i < texels; ++i, p += 4) {
        switch (format) {
        case TextureSource::Format::kBgra: out.insert(out.end(), {p[2], p[1], p[0], p[3]}); break;
        case TextureSource::Format::kBgr: out.insert(out.end(), {p[2], p[1], p[0]}); break;
        case TextureSource::Format::kGrey: out.push_back(Luminance(p)); break;
        default: break;
        }
    }
}

// Needs at least one level, since the header's size is taken from the first. The levels are
// written in the order given, so the largest must lead.
std::vector<uint8_t> TextureFileWriter::Dds(TextureSource::Format format,
                                            const std::vector<TextureSource::Level>& levels)
{
    using Format = TextureSource::Format;
    // The header is the one the game's loader reads (DdsHeader), in the format's device code.
    uint32_t code = ZUN::kFormatL8;
    switch (format) {
    case Format::kDxt1: code = ZUN::kFormatDXT1; break;
    case Format::kDxt5: code = ZUN::kFormatDXT5; break;
    case Format::kBgra: code = ZUN::kFormatA8R8G8B8; break;
    case Format::kBgr: code = ZUN::kFormatR8G8B8; break;
    case Format::kGrey: code = ZUN::kFormatL8; break;
    }
    std::vector<uint8_t> b =
        DdsHeader::Make(levels.front().width, levels.front().height, code, uint32_t(levels.size()));
    for (const TextureSource::Level& level : levels) {
        if (format == Format::kDxt1 || format == Format::kDxt5) {
            const std::vector<uint8_t> blocks = format == Format::kDxt1
                                                    ? DxtEncoder::EncodeDxt1(level.width, level.height, level.rgba.data())
                                                    : DxtEncoder::EncodeDxt5(level.width, level.height, level.rgba.data());
            b.insert(b.end(), blocks.begin(), blocks.end());
        } else {
            AppendTexels(format, level, b);
        }
    }
    return b;
}

// Both refusals come before the output is touched, so on false the caller's buffer still holds
// what it did. The error pointer may be null. On success the old contents are replaced.
bool TextureFileWriter::Tga(TextureSource::Format format, const std::vector<TextureSource::Level>& levels,
                            std::vector<uint8_t>& out, std::string* error)
{
    using Format = TextureSource::Format;
    if (format == Format::kDxt1 || format == Format::kDxt5) {
        if (error) *error = "a \".tga\" holds no compressed texels: format bgra, bgr or grey";
        return false;
    }
    if (levels.size() != 1) {
        if (error) *error = "a \".tga\" holds one level: no \"mips\" above 1";
        return false;
    }
    const TextureSource::Level& level = levels.front();
    // The 18 header bytes start at zero, which leaves the picture without an identification field,
    // a colour map or an origin offset. The lines below fill in what differs.
    out.assign(18, 0);
    out[2] = format == Format::kGrey ? 3 : 2; // grey or true colour, not packed
    // Sizes are stored in 16 bits, low byte first: a width of 300 becomes 44 and 1.
    out[12] = uint8_t(level.width);
    out[13] = uint8_t(level.width >> 8);
    out[14] = uint8_t(level.height);
    out[15] = uint8_t(level.height >> 8);
    out[16] = format == Format::kBgra ? 32 : format == Format::kBgr ? 24 : 8;
    // Bit 0x20 says that the first row is the top one, and the low four bits count the alpha bits,
    // so bgra gives 0x28 and the others 0x20.
    out[17] = uint8_t(0x20 | (format == Format::kBgra ? 8 : 0)); // rows from the top; alpha bits
    AppendTexels(format, level, out);
    return true;
}

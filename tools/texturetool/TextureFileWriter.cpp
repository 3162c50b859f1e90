#include "tools/texturetool/TextureFileWriter.h"

#include <cstring>

#include "tools/texturetool/DxtEncoder.h"

namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

} // namespace

uint8_t TextureFileWriter::Luminance(const uint8_t* rgba)
{
    return uint8_t((uint32_t(rgba[0]) * 77 + uint32_t(rgba[1]) * 150 + uint32_t(rgba[2]) * 29 + 128) >> 8);
}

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

std::vector<uint8_t> TextureFileWriter::Dds(TextureSource::Format format,
                                            const std::vector<TextureSource::Level>& levels)
{
    using Format = TextureSource::Format;
    std::vector<uint8_t> b(128, 0);
    const uint32_t width = levels.front().width, height = levels.front().height;
    const uint32_t count = uint32_t(levels.size());
    const bool compressed = format == Format::kDxt1 || format == Format::kDxt5;
    std::memcpy(b.data(), "DDS ", 4);
    Put32(b, 4, 124);
    // Caps, height, width and pixel format; the mip count when there are levels; the first
    // level's byte count (compressed) or row pitch.
    Put32(b, 8, 0x1007 | (count > 1 ? 0x20000 : 0) | (compressed ? 0x80000 : 0x8));
    Put32(b, 12, height);
    Put32(b, 16, width);
    const uint32_t bytesPerTexel = format == Format::kBgra ? 4 : format == Format::kBgr ? 3 : 1;
    Put32(b, 20, compressed ? ((width + 3) / 4) * ((height + 3) / 4) * (format == Format::kDxt1 ? 8 : 16)
                            : width * bytesPerTexel);
    Put32(b, 28, count);
    Put32(b, 76, 32);
    switch (format) {
    case Format::kDxt1:
    case Format::kDxt5:
        Put32(b, 80, 0x4);
        std::memcpy(&b[84], format == Format::kDxt1 ? "DXT1" : "DXT5", 4);
        break;
    case Format::kBgra:
        Put32(b, 80, 0x41);
        Put32(b, 88, 32);
        Put32(b, 92, 0x00FF0000u);
        Put32(b, 96, 0x0000FF00u);
        Put32(b, 100, 0x000000FFu);
        Put32(b, 104, 0xFF000000u);
        break;
    case Format::kBgr:
        Put32(b, 80, 0x40);
        Put32(b, 88, 24);
        Put32(b, 92, 0x00FF0000u);
        Put32(b, 96, 0x0000FF00u);
        Put32(b, 100, 0x000000FFu);
        break;
    case Format::kGrey:
        Put32(b, 80, 0x20000);
        Put32(b, 88, 8);
        Put32(b, 92, 0xFF);
        break;
    }
    // A texture; with levels, a complex one with mip maps.
    Put32(b, 108, 0x1000 | (count > 1 ? 0x400008 : 0));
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
    out.assign(18, 0);
    out[2] = format == Format::kGrey ? 3 : 2; // grey or true colour, not packed
    out[12] = uint8_t(level.width);
    out[13] = uint8_t(level.width >> 8);
    out[14] = uint8_t(level.height);
    out[15] = uint8_t(level.height >> 8);
    out[16] = format == Format::kBgra ? 32 : format == Format::kBgr ? 24 : 8;
    out[17] = uint8_t(0x20 | (format == Format::kBgra ? 8 : 0)); // rows from the top; alpha bits
    AppendTexels(format, level, out);
    return true;
}

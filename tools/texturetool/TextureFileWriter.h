// The bytes of the picture files texturetool writes: a ".dds" of any of the source's
// formats with all its levels, or a ".tga" of its first level (true colour or grey).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/texturetool/TextureSource.h"

class TextureFileWriter {
public:
    // The header, then each level in the format: blocks for dxt1 and dxt5, texels blue first
    // for bgra (32-bit) and bgr (24-bit), one luminance byte for grey.
    static std::vector<uint8_t> Dds(TextureSource::Format format, const std::vector<TextureSource::Level>& levels);
    // An uncompressed picture stored top-down: 32-bit with 8 bits of alpha (bgra), 24-bit
    // (bgr) or 8-bit grey. False with the reason for a compressed format or more than one level.
    static bool Tga(TextureSource::Format format, const std::vector<TextureSource::Level>& levels,
                    std::vector<uint8_t>& out, std::string* error);
    // A texel's luminance, as grey pictures store it.
    static uint8_t Luminance(const uint8_t* rgba);

private:
    static void AppendTexels(TextureSource::Format format, const TextureSource::Level& level, std::vector<uint8_t>& out);
};

// The header of a ".tga" picture (the composed textures' layer pictures): what the engine
// needs to make the texture (size and pixel format). The pixels themselves stay with the
// engine, as for ".dds" files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace ZUN {
class ITexture;
}

struct TgaHeader {
    static constexpr size_t kSize = 18;

    uint32_t width = 0;
    uint32_t height = 0;
    // The device format: 21 (32-bit with alpha), 22 (32-bit without), 20 (24-bit), 50
    // (8-bit grey).
    uint32_t format = 0;
    // Run-length packed pixels (image types 10 and 11).
    bool packed = false;

    // Only true-colour and grey pictures without a colour map, packed or not: false with a
    // reason for anything else.
    bool Parse(const void* data, size_t size, std::string* error);
};

// A texture made from a ".tga" file read through the file layer, named by `name`; one
// reference for the caller, or null when the file cannot be read or its header is damaged.
ZUN::ITexture* LoadTgaTexture(const char* path, const char* name, std::string* error);
// Whether the path names a ".tga" picture (the extension in any case).
bool IsTgaPath(const char* path);

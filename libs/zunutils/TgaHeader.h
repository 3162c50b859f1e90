// ".tga" pictures (the composed textures' layer pictures): true colour and grey, packed
// (run-length) or not, rows stored from the bottom or the top; a texture of the picture
// keeps its rows top-down.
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
    // Bytes of the identification text between the header and the pixels.
    uint32_t idLength = 0;
    // Rows stored from the top (descriptor bit 5) and columns from the right (bit 4).
    bool topDown = false;
    bool rightToLeft = false;

    // Only true-colour and grey pictures without a colour map, packed or not: false with a
    // reason for anything else.
    bool Parse(const void* data, size_t size, std::string* error);
};

// A texture made from a ".tga" file read whole through the file layer, named by `name`,
// holding its pixels; one reference for the caller, or null with the reason ("path: ...")
// when the file cannot be read, its header is damaged or its pixels are cut short.
ZUN::ITexture* LoadTgaTexture(const char* path, const char* name, std::string* error);
// The same from the file's bytes; `path` names it in the reason.
ZUN::ITexture* LoadTgaTextureFromMemory(const void* data, size_t size, const char* path, const char* name,
                                        std::string* error);
// Whether the path names a ".tga" picture (the extension in any case).
bool IsTgaPath(const char* path);

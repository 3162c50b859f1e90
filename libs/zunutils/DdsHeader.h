// The header of a ".dds" texture file: what the engine needs to make the texture (size,
// pixel format, mip levels). The pixels themselves stay with the engine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {
class ITexture;
}

struct DdsHeader {
    static constexpr size_t kSize = 128; // magic and the 124-byte header

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 1;
    // The device format: the four-character code of compressed textures, or 21 (32-bit
    // with alpha), 22 (32-bit without) and 20 (24-bit) for uncompressed ones.
    uint32_t format = 0;

    // The 128 bytes of an uncompressed 32-bit texture header with alpha (the pixels follow
    // it in a file: width x height x 4 bytes, which the tools write).
    static std::vector<uint8_t> Make(uint32_t width, uint32_t height);

    // False with a reason for anything that is not a usable texture header.
    bool Parse(const void* data, size_t size, std::string* error);
};

// A texture made from a ".dds" file read through the file layer, named by `name`; one
// reference for the caller, or null when the file cannot be read or its header is damaged.
ZUN::ITexture* LoadDdsTexture(const char* path, const char* name, std::string* error);

// ".dds" texture files: the header (size, pixel format, mip levels) and the levels after
// it, largest first, each exactly the size its format gives it. Block-compressed levels
// are kept as blocks; 32-bit colour with its red in the low byte is turned to the device's
// order (blue first).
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
    // with alpha), 22 (32-bit without), 20 (24-bit) and 50 (8-bit grey) for uncompressed ones.
    uint32_t format = 0;
    // 32-bit texels stored red first (their red mask 0xFF): swapped to blue first on loading.
    bool redFirst = false;

    // The 128 bytes of an uncompressed 32-bit texture header with alpha (the pixels follow
    // it in a file: width x height x 4 bytes, which the tools write).
    static std::vector<uint8_t> Make(uint32_t width, uint32_t height);
    // The same for a texture of the device `format` (a four-character code, or 21, 20 and 50
    // as above) with `levels` mip levels; empty for a format the header cannot describe.
    static std::vector<uint8_t> Make(uint32_t width, uint32_t height, uint32_t format, uint32_t levels);

    // False with a reason for anything that is not a usable texture header.
    bool Parse(const void* data, size_t size, std::string* error);
};

// A texture made from a ".dds" file read whole through the file layer, named by `name`,
// holding its levels; one reference for the caller, or null with the reason ("path: ...")
// when the file cannot be read, its header is damaged, its format is not one the device
// knows or a level is cut short (nothing is made then).
ZUN::ITexture* LoadDdsTexture(const char* path, const char* name, std::string* error);
// The same from the file's bytes; `path` names it in the reason.
ZUN::ITexture* LoadDdsTextureFromMemory(const void* data, size_t size, const char* path, const char* name,
                                        std::string* error);

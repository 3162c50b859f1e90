// Textures made from picture files read through the file layer: the file read whole, its
// header checked by the format (".dds", ".tga"), each level's size checked against the
// bytes, then a texture of its size and format holding the pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {
class ITexture;
}

namespace TextureFile {

// The whole file (at most kMaxFile bytes); false with the reason (`what`: the kind of file).
constexpr size_t kMaxFile = size_t(1) << 30;
bool ReadWhole(const char* path, const char* what, std::vector<uint8_t>& bytes, std::string* error);
// A texture of that size and format, named by `name`, each level's bytes copied from
// `levelBytes[level]` when given (their sizes are the format's); one reference for the
// caller, or null with the reason.
ZUN::ITexture* Make(const char* path, const char* name, uint32_t width, uint32_t height, uint32_t levels,
                    uint32_t format, std::string* error, const uint8_t* const* levelBytes = nullptr);

} // namespace TextureFile

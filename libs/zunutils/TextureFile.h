// Textures made from picture files read through the file layer: the file's first bytes
// checked by the format's header (".dds", ".tga"), then a texture of its size and format.
// The pixels themselves stay with the engine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace ZUN {
class ITexture;
}

namespace TextureFile {

// Up to `size` bytes from the start of the file; the count read, or -1 when it cannot be
// read.
int64_t ReadStart(const char* path, uint8_t* bytes, size_t size);
// A texture of that size and format, named by `name`; one reference for the caller, or null
// with the reason.
ZUN::ITexture* Make(const char* path, const char* name, uint32_t width, uint32_t height, uint32_t levels,
                    uint32_t format, std::string* error);

// The header of the picture at `path` (`what`: the kind of file, for the message); false
// with the reason when there is no path, the file cannot be read or its header is damaged.
template <typename Header>
bool ReadHeader(const char* path, const char* what, Header& header, std::string* error)
{
    if (!path) {
        if (error) *error = std::string("no ") + what + " file name";
        return false;
    }
    uint8_t bytes[Header::kSize] = {};
    const int64_t got = ReadStart(path, bytes, sizeof bytes);
    if (got < 0) {
        if (error) *error = std::string(path) + ": cannot be read";
        return false;
    }
    std::string why;
    if (!header.Parse(bytes, size_t(got), &why)) {
        if (error) *error = std::string(path) + ": " + why;
        return false;
    }
    return true;
}

} // namespace TextureFile

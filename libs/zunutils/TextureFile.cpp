/*
 * Reads a picture file into memory and builds a texture from the bytes of its levels. Both
 * functions explain a failure through an optional error string, which they leave alone on success.
 */
#include "libs/zunutils/TextureFile.h"

#include <cstring>

#include "libs/iolib/EnFile.h"
#include "platform/engine/Hash.h"
#include "platform/render/Texture.h"

namespace TextureFile {

bool ReadWhole(const char* path, const char* what, std::vector<uint8_t>& bytes, std::string* error)
{
    if (!path) {
        if (error) *error = std::string("no ") + what + " file name";
        return false;
    }
    CEnFile* file = CreateEnFile();
    bool ok = file && file->Open(path, "rb");
    const int64_t size = ok ? file->GetSize() : -1;
    // The size is checked before the buffer grows, so an oversized file costs no memory; exactly 1
    // GiB is still accepted.
    ok = ok && size >= 0 && uint64_t(size) <= kMaxFile;
    if (ok) {
        bytes.resize(size_t(size));
        ok = file->Read(bytes.data(), 1, size) == size;
    }
    if (file) file->Release();
    // The size is -1 when the file did not open, so only a known size above the limit gets the
    // first message. A short read gets the second.
    if (!ok && error)
        *error = std::string(path) + (size > int64_t(kMaxFile) ? ": larger than 1 GiB" : ": cannot be read");
    return ok;
}

ZUN::ITexture* Make(const char* path, const char* name, uint32_t width, uint32_t height, uint32_t levels,
                    uint32_t format, std::string* error, const uint8_t* const* levelBytes)
{
    auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    if (!texture) {
        if (error) *error = std::string(path) + ": no texture could be made";
        return nullptr;
    }
    texture->Create(width, height, levels, format, 0, 0, 0, 0, 0);
    texture->SetNameId(ZUN::Hash64(name ? name : ""));
    for (uint32_t level = 0; levelBytes && level < levels; ++level) {
        void* bytes = texture->LockLevel(level);
        if (!bytes) break;
        std::memcpy(bytes, levelBytes[level], size_t(texture->GetLevelBytes(level)));
        texture->UnlockLevel(level);
    }
    return texture;
}

} // namespace TextureFile

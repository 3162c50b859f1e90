#include "libs/zunutils/TextureFile.h"

#include "libs/iolib/EnFile.h"
#include "platform/engine/Hash.h"
#include "platform/render/Texture.h"

namespace TextureFile {

int64_t ReadStart(const char* path, uint8_t* bytes, size_t size)
{
    CEnFile* file = CreateEnFile();
    if (!file) return -1;
    int64_t got = -1;
    if (file->Open(path, "rb")) got = file->Read(bytes, 1, int64_t(size));
    file->Release();
    return got;
}

ZUN::ITexture* Make(const char* path, const char* name, uint32_t width, uint32_t height, uint32_t levels,
                    uint32_t format, std::string* error)
{
    auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    if (!texture) {
        if (error) *error = std::string(path) + ": no texture could be made";
        return nullptr;
    }
    texture->Create(width, height, levels, format, 0, 0, 0, 0, 0);
    texture->SetNameId(ZUN::Hash64(name ? name : ""));
    return texture;
}

} // namespace TextureFile

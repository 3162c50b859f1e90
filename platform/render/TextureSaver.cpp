#include "platform/render/TextureSaver.h"

#include "libs/genericlib/LittleEndian.h"
#include "platform/render/TextureDecode.h"
#include "platform/render/TextureReadBack.h"

namespace ZUN {

uint32_t BytesPerPixelOfSaveFormat(eSaveTexture format)
{
    return format == kSaveTextureFormat3 ? 3u : 4u;
}

bool ReadTexturePixels(const ITexture* texture, std::vector<uint8_t>& rgba)
{
    rgba.clear();
    if (!texture || !texture->IsCreated()) return false;
    const size_t bytes = size_t(texture->GetWidth()) * texture->GetHeight() * 4;
    uint32_t width = 0, height = 0;
    if (TextureReadBack::Instance().Read(texture, rgba, width, height, kSaveReadBackTimeoutMs) &&
        width == texture->GetWidth() && height == texture->GetHeight() && rgba.size() == bytes)
        return true;
    rgba.clear();
    const uint8_t* level = texture->GetLevelData(0);
    if (!level) return false;
    rgba.resize(bytes);
    if (TextureDecode(texture->GetFormat(), texture->GetWidth(), texture->GetHeight(), level,
                      size_t(texture->GetLevelBytes(0)), rgba.data()))
        return true;
    rgba.clear();
    return false;
}

int SaveTextureToStream(const ITexture* texture, MemBufferOutputStream& stream, eSaveTexture format, int32_t option1,
                        int32_t option2)
{
    if (!texture || !texture->IsCreated()) return 0;
    const uint32_t perPixel = BytesPerPixelOfSaveFormat(format);
    const uint64_t pixels = uint64_t{texture->GetWidth()} * texture->GetHeight();
    const uint64_t payload = pixels * perPixel;
    uint8_t header[24] = {'Q', 'T', 'X', 'S'};
    StoreLittleEndian<uint32_t>(header + 4, texture->GetWidth());
    StoreLittleEndian<uint32_t>(header + 8, texture->GetHeight());
    StoreLittleEndian<uint32_t>(header + 12, static_cast<uint32_t>(format));
    StoreLittleEndian<uint32_t>(header + 16, static_cast<uint32_t>(option1));
    StoreLittleEndian<uint32_t>(header + 20, static_cast<uint32_t>(option2));
    if (payload > stream.GetCapacity() || sizeof(header) + payload > stream.GetCapacity() - stream.GetSize()) return 0;
    std::vector<uint8_t> rgba;
    if (!ReadTexturePixels(texture, rgba))
        return stream.Write(header, sizeof(header)) && stream.WriteZeros(static_cast<size_t>(payload)) ? 1 : 0;
    // Packed in place: each pixel's first `perPixel` bytes.
    if (perPixel != 4)
        for (size_t i = 0; i < pixels; ++i)
            for (uint32_t c = 0; c < perPixel; ++c) rgba[i * perPixel + c] = rgba[i * 4 + c];
    return stream.Write(header, sizeof(header)) && stream.Write(rgba.data(), static_cast<size_t>(payload)) ? 1 : 0;
}

} // namespace ZUN

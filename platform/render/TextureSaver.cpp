#include "platform/render/TextureSaver.h"

#include "libs/genericlib/LittleEndian.h"

namespace ZUN {

uint32_t BytesPerPixelOfSaveFormat(eSaveTexture format)
{
    return format == kSaveTextureFormat3 ? 3u : 4u;
}

int SaveTextureToStream(const ITexture* texture, MemBufferOutputStream& stream, eSaveTexture format, int32_t option1,
                        int32_t option2)
{
    if (!texture || !texture->IsCreated()) return 0;
    const uint64_t pixels = uint64_t{texture->GetWidth()} * texture->GetHeight();
    const uint64_t payload = pixels * BytesPerPixelOfSaveFormat(format);
    uint8_t header[24] = {'Q', 'T', 'X', 'S'};
    StoreLittleEndian<uint32_t>(header + 4, texture->GetWidth());
    StoreLittleEndian<uint32_t>(header + 8, texture->GetHeight());
    StoreLittleEndian<uint32_t>(header + 12, static_cast<uint32_t>(format));
    StoreLittleEndian<uint32_t>(header + 16, static_cast<uint32_t>(option1));
    StoreLittleEndian<uint32_t>(header + 20, static_cast<uint32_t>(option2));
    if (payload > stream.GetCapacity() || sizeof(header) + payload > stream.GetCapacity() - stream.GetSize()) return 0;
    return stream.Write(header, sizeof(header)) && stream.WriteZeros(static_cast<size_t>(payload)) ? 1 : 0;
}

} // namespace ZUN

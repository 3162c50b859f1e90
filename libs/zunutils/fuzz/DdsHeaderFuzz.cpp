// Fuzz entry: any bytes as a whole ".dds" file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/zunutils/DdsHeader.h"
#include "platform/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    ZUN::ITexture* texture = LoadDdsTextureFromMemory(data, size, "fuzz.dds", "Fuzz", &error);
    if (!texture) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // Every level the texture keeps holds its bytes.
    for (uint32_t level = 0; level < texture->GetLevels(); ++level)
        if (!texture->GetLevelData(level) || texture->GetLevelBytes(level) == 0) __builtin_trap();
    ZUN::ObjectRef::Release(texture);
    return 0;
}

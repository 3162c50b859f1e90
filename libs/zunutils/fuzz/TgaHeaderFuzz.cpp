// Fuzz entry: any bytes as a whole ".tga" picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/zunutils/TgaHeader.h"
#include "platform/render/Texture.h"

// Runs the same bytes through the header parser and then the texture loader, and traps when they
// disagree. A parsed header must have a size and a format, a texture needs a parsed header, and a
// failure must leave a reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TgaHeader header;
    std::string error;
    const bool parsed = header.Parse(data, size, &error);
    if (parsed && (header.width == 0 || header.height == 0 || header.format == 0)) __builtin_trap();
    if (!parsed && error.empty()) __builtin_trap();
    ZUN::ITexture* texture = LoadTgaTextureFromMemory(data, size, "fuzz.tga", "Fuzz", &error);
    if (texture && (!parsed || !texture->GetLevelData(0) || texture->GetWidth() != header.width)) __builtin_trap();
    if (!texture && error.empty()) __builtin_trap();
    if (texture) ZUN::ObjectRef::Release(texture);
    return 0;
}

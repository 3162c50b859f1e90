// Fuzz entry: any bytes as a sprite-sheet description. A sheet loads within its bounds or
// stays empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ui/render/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UI::SpriteSheet sheet;
    std::string error;
    const bool loaded = sheet.LoadFromBuffer(data, size, &error);
    if (loaded != sheet.IsLoaded()) std::abort();
    if (!loaded && (sheet.GetSpriteCount() != 0 || error.empty())) std::abort();
    if (sheet.GetTextureCount() > uint32_t(UI::SpriteSheet::kMaxTextures)) std::abort();
    if (sheet.GetSpriteCount() > size_t(UI::SpriteSheet::kMaxSprites)) std::abort();
    return 0;
}

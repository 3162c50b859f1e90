// Fuzz entry: any bytes as a bitmap font's metric file.
#include <cstddef>
#include <cstdint>

#include "libs/zunutils/GfxFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGfxFont font(nullptr, "", "");
    font.ReadMetBytes(data, size);
    // Every code answers with a glyph inside the array once any line was usable.
    if (font.GetGlyphCount() != 0) {
        for (uint32_t code : {0u, font.GetLowestCode(), font.GetHighestCode(), 0xFFFFu, 0x10000u}) {
            uint32_t number = 0;
            if (!font.FindGlyph(code, &number) || number >= font.GetGlyphCount()) __builtin_trap();
        }
    } else if (font.FindGlyph(65)) {
        __builtin_trap();
    }
    return 0;
}

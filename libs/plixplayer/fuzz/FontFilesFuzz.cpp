// Fuzz entry: any bytes as a UI font's ".met" and as its ".spc". Every code must answer a
// glyph inside the font or none, and the spacing must be a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/plixplayer/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_ZFont font("FuzzFont", nullptr);
    font.ReadMetrics(data, size);
    if (font.GetGlyphCount() > 0xFFFF) std::abort();
    for (uint32_t code : {0u, 32u, 65u, 95u, 247u, 0xFFFFu, 0x10000u, 0xFFFFFFFFu}) {
        uint32_t slot = 0;
        if (font.GetGlyph(code, &slot) != nullptr && slot >= font.GetGlyphCount()) std::abort();
    }
    font.AddGlyphUser();
    font.CacheGlyphs(u"A_\xF7 0123456789");
    (void)font.GetCachedGlyph('A');
    font.RemoveGlyphUser();
    if (!std::isfinite(CXR_ZFont::ReadSpacing(data, size))) std::abort();
    return 0;
}

// Fuzz entry: any bytes as a bitmap font's spacing file.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "libs/zunutils/GfxFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!std::isfinite(CGfxFont::ReadSpcBytes(data, size))) __builtin_trap();
    return 0;
}

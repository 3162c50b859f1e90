// Fuzz entry: any bytes as the header of a ".tga" picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/zunutils/TgaHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TgaHeader header;
    std::string error;
    const bool parsed = header.Parse(data, size, &error);
    if (parsed && (header.width == 0 || header.height == 0 || header.format == 0)) __builtin_trap();
    if (!parsed && error.empty()) __builtin_trap();
    return 0;
}

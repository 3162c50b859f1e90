// Fuzz entry: any bytes as the header of a ".dds" texture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/zunutils/DdsHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DdsHeader header;
    std::string error;
    if (header.Parse(data, size, &error) && (header.width == 0 || header.levels == 0)) __builtin_trap();
    return 0;
}

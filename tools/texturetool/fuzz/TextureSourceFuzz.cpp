// Fuzz entry: any bytes as a picture description; small pictures are painted and written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/texturetool/TextureFileWriter.h"
#include "tools/texturetool/TextureSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextureSource source;
    std::string error;
    const bool parsed = source.Parse(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!parsed) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (source.GetWidth() == 0 || source.GetHeight() == 0 || source.GetWidth() > TextureSource::kMaxEdge ||
        source.GetHeight() > TextureSource::kMaxEdge)
        __builtin_trap();
    // Large pictures are only parsed: painting them tells the fuzzer nothing new.
    if (uint64_t(source.GetWidth()) * source.GetHeight() > 64 * 64) return 0;
    const auto levels = source.Levels();
    if (levels.size() != source.GetLevelCount() || levels.back().rgba.size() != size_t(levels.back().width) * levels.back().height * 4)
        __builtin_trap();
    const std::vector<uint8_t> dds = TextureFileWriter::Dds(source.GetFormat(), levels);
    if (dds.size() < 128) __builtin_trap();
    std::vector<uint8_t> tga;
    const bool written = TextureFileWriter::Tga(source.GetFormat(), levels, tga, &error);
    if (!written && error.empty()) __builtin_trap();
    return 0;
}

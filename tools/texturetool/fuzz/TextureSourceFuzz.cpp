// Fuzz entry: any bytes as a picture description; small pictures are painted and written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tools/texturetool/TextureFileWriter.h"
#include "tools/texturetool/TextureSource.h"

namespace {

// The first word of the description's last layer line (neither a comment nor the size, format
// or mips line): what the painted picture shows last.
std::string TextureSourceLastLayer(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key[0] == '#' || key == "size" || key == "format" || key == "mips") continue;
        last = key;
    }
    return last;
}

} // namespace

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
    // A normals or ripples layer painted last: every texel of the first level a direction of
    // length 1 (within the rounding of 0 .. 255), alpha 255; the ripples' turned up.
    const std::string last = TextureSourceLastLayer(std::string(reinterpret_cast<const char*>(data), size));
    if (last == "normals" || last == "ripples") {
        const auto& rgba = levels.front().rgba;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            double length2 = 0.0;
            for (int ch = 0; ch < 3; ++ch) {
                const double c = rgba[i + ch] / 127.5 - 1.0;
                length2 += c * c;
            }
            if (std::fabs(std::sqrt(length2) - 1.0) > 0.015 || rgba[i + 3] != 255) __builtin_trap();
            if (last == "ripples" && rgba[i + 2] < 128) __builtin_trap();
        }
    }
    const std::vector<uint8_t> dds = TextureFileWriter::Dds(source.GetFormat(), levels);
    if (dds.size() < 128) __builtin_trap();
    std::vector<uint8_t> tga;
    const bool written = TextureFileWriter::Tga(source.GetFormat(), levels, tga, &error);
    if (!written && error.empty()) __builtin_trap();
    return 0;
}

// The BMP file writer.
#include "startdeck/art/BmpWriter.h"

#include <map>

namespace Startdeck {

namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
} // namespace

std::vector<uint8_t> WriteBmp(const std::vector<uint32_t>& pixels, int width, int height)
{
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return out;
    const size_t count = size_t(width) * size_t(height);
    std::map<uint32_t, uint8_t> palette;
    for (size_t i = 0; i < count && palette.size() <= 256; ++i) palette.emplace(pixels[i], 0);
    const bool indexed = palette.size() <= 256;
    if (indexed) {
        uint8_t next = 0;
        for (auto& [colour, index] : palette) index = next++;
    }
    const uint32_t bits = indexed ? 8 : 24;
    const uint32_t paletteBytes = indexed ? uint32_t(palette.size()) * 4 : 0;
    const uint32_t rowBytes = (uint32_t(width) * bits / 8 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * uint32_t(height);
    const uint32_t offset = 54 + paletteBytes;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset); // pixel data
    Put32(out, 40);     // info header size
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height)); // positive: bottom row first
    Put16(out, 1);                // planes
    Put16(out, bits);
    Put32(out, 0); // no compression
    Put32(out, imageBytes);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, indexed ? uint32_t(palette.size()) : 0);
    Put32(out, 0);
    if (indexed)
        for (const auto& [colour, index] : palette) {
            out.push_back(uint8_t(colour >> 16)); // blue
            out.push_back(uint8_t(colour >> 8));  // green
            out.push_back(uint8_t(colour));       // red
            out.push_back(0);
        }
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* row = pixels.data() + size_t(y) * size_t(width);
        const size_t rowStart = out.size();
        for (int x = 0; x < width; ++x) {
            if (indexed) {
                out.push_back(palette[row[x]]);
                continue;
            }
            out.push_back(uint8_t(row[x] >> 16));
            out.push_back(uint8_t(row[x] >> 8));
            out.push_back(uint8_t(row[x]));
        }
        while (out.size() - rowStart < rowBytes) out.push_back(0);
    }
    return out;
}

} // namespace Startdeck

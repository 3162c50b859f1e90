// Writes an image as a 24-bit uncompressed BMP file, bottom row first, the form every BMP
// reader takes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Startdeck {

// `pixels` are 0x00BBGGRR, rows top to bottom.
std::vector<uint8_t> WriteBmp24(const std::vector<uint32_t>& pixels, int width, int height);

} // namespace Startdeck

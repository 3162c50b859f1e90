// Writes an image as an uncompressed BMP file, bottom row first, the form every BMP reader
// takes: 8 bits a pixel with a palette when the image has at most 256 colours, else 24.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Startdeck {

// `pixels` are 0x00BBGGRR, rows top to bottom.
std::vector<uint8_t> WriteBmp(const std::vector<uint32_t>& pixels, int width, int height);

} // namespace Startdeck

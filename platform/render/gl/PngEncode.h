// Pictures written as PNG files: screenshots of the game's window. Rows are compressed
// through zlib, 8-bit red, green, blue (opaque: the framebuffer's alpha is left out), no
// filter.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {

// The PNG file of `width` x `height` pixels given 4 bytes each (red, green, blue, alpha),
// rows top-down, written as red, green and blue only. Empty for a zero size or too few bytes.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, size_t size, uint32_t width, uint32_t height);
// Writes it to `path`; false with the reason.
bool WritePng(const std::string& path, const uint8_t* rgba, size_t size, uint32_t width, uint32_t height,
              std::string* error);

} // namespace ZUN

// Texels of any texture format as 8-bit red, green, blue, alpha: for drawing backends whose
// driver takes no block-compressed textures, for photos and screenshots, and for tests that
// compare what a loader kept with what a picture shows.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/engine/String.h"

namespace ZUN {

// Decodes one level of `width` x `height` texels in `format` (the bytes as a texture level
// holds them: rows top-down, of texels or of 4 x 4 blocks) into `rgba`, 4 bytes a texel, rows
// top-down. False with the reason for a format without pixels or unknown, or too few bytes.
bool TextureDecode(uint32_t format, uint32_t width, uint32_t height, const void* data, size_t size, uint8_t* rgba,
                   TString* error = nullptr);

} // namespace ZUN

// A texture writing its level 0 into a memory stream in a save format: a small header of our
// own ("QTXS": width, height, format and the two options, 32-bit little-endian each)
// followed by the level's pixels, rows top first, red, green, blue (and alpha in the 4-byte
// format). The pixels are the GPU's when a drawing backend holds the texture (a render target
// drawn into: read on the render thread, see TextureReadBack), else the texture's own
// decoded; a texture with neither writes zeros, so that sizes and bounds behave as a real
// image's would. Format 4 is format 3's pixels deflated (a zlib stream after the header):
// the photo site's upload image, which must stay under its limit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/MemBufferOutputStream.h"
#include "platform/render/Texture.h"

namespace ZUN {

// Save formats the game asks for; 3 packs three bytes a pixel, 2 four, and 4 is 3 deflated.
enum eSaveTexture : int32_t { kSaveTextureFormat2 = 2, kSaveTextureFormat3 = 3, kSaveTextureFormat4 = 4 };

// How long a save waits for the render thread to read a texture back.
constexpr uint32_t kSaveReadBackTimeoutMs = 2000;

// 1 when the whole image was written; 0 for no texture, an uncreated one, or a stream
// too small (nothing is written past its end).
int SaveTextureToStream(const ITexture* texture, MemBufferOutputStream& stream, eSaveTexture format, int32_t option1,
                        int32_t option2);
// The two header options photo mode writes with a format: 2 and 16 for the preview's
// (format 2), 90 and 0 for the others.
void GetSaveTextureOptions(eSaveTexture format, int32_t* option1, int32_t* option2);
// Bytes a pixel of the format's pixels once unpacked.
uint32_t BytesPerPixelOfSaveFormat(eSaveTexture format);
// Whether the format's pixels are stored deflated.
bool IsCompressedSaveFormat(uint32_t format);
// Whether `size` bytes are one whole zlib stream that unpacks to exactly `expected` bytes
// (unpacking stops as soon as it would give more); the pixels go to `pixels` (room for
// `expected` bytes) when given, else nothing is kept of them.
bool CheckDeflatedPixels(const uint8_t* bytes, size_t size, uint64_t expected, uint8_t* pixels = nullptr);
// Level 0 of the texture as 8-bit RGBA, the top row first, of its width and height: what the
// GPU holds when a drawing backend has it, else its own pixels decoded. False (`rgba` empty)
// when it has neither.
bool ReadTexturePixels(const ITexture* texture, std::vector<uint8_t>& rgba);

} // namespace ZUN

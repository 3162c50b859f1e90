// A texture writing its level 0 into a memory stream in a save format: a small header of our
// own ("QTXS": width, height, format and the two options, 32-bit little-endian each)
// followed by the level's pixels, rows top first, red, green, blue (and alpha in the 4-byte
// format). The pixels are the GPU's when a drawing backend holds the texture (a render target
// drawn into: read on the render thread, see TextureReadBack), else the texture's own
// decoded; a texture with neither writes zeros, so that sizes and bounds behave as a real
// image's would.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/MemBufferOutputStream.h"
#include "platform/render/Texture.h"

namespace ZUN {

// Save formats the game asks for; 3 packs three bytes a pixel, the others four.
enum eSaveTexture : int32_t { kSaveTextureFormat2 = 2, kSaveTextureFormat3 = 3 };

// How long a save waits for the render thread to read a texture back.
constexpr uint32_t kSaveReadBackTimeoutMs = 2000;

// 1 when the whole image was written; 0 for no texture, an uncreated one, or a stream
// too small (nothing is written past its end).
int SaveTextureToStream(const ITexture* texture, MemBufferOutputStream& stream, eSaveTexture format, int32_t option1,
                        int32_t option2);
uint32_t BytesPerPixelOfSaveFormat(eSaveTexture format);
// Level 0 of the texture as 8-bit RGBA, the top row first, of its width and height: what the
// GPU holds when a drawing backend has it, else its own pixels decoded. False (`rgba` empty)
// when it has neither.
bool ReadTexturePixels(const ITexture* texture, std::vector<uint8_t>& rgba);

} // namespace ZUN

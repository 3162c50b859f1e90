// A texture writing its level 0 into a memory stream in a save format. The headless
// textures hold no pixels: the image is a small header (our own, "QTXS") followed by the
// level's pixels at the format's bytes per pixel, zero-filled, so that sizes and bounds
// behave as a real image's would.
#pragma once
#include <cstdint>

#include "platform/engine/MemBufferOutputStream.h"
#include "platform/render/Texture.h"

namespace ZUN {

// Save formats the game asks for; 3 packs three bytes a pixel, the others four.
enum eSaveTexture : int32_t { kSaveTextureFormat2 = 2, kSaveTextureFormat3 = 3 };

// 1 when the whole image was written; 0 for no texture, an uncreated one, or a stream
// too small (nothing is written past its end).
int SaveTextureToStream(const ITexture* texture, MemBufferOutputStream& stream, eSaveTexture format, int32_t option1,
                        int32_t option2);
uint32_t BytesPerPixelOfSaveFormat(eSaveTexture format);

} // namespace ZUN

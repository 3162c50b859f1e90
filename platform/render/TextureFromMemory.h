// A texture made from an image in memory, as the save formats write it (TextureSaver.h):
// the header is checked against the bytes given before anything is created, so that a
// damaged or foreign file gives no texture instead of one of a wrong size.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/engine/String.h"
#include "platform/render/Texture.h"

namespace ZUN {

class CRenderDevice;

// What an image in memory says of itself.
struct SMemoryImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0; // eSaveTexture
};

// Reads and checks the header: the tag, a size of 1 to 8192 on each side, a save format
// the game writes, and exactly the pixel bytes the size and format need after it. False
// with the reason otherwise.
bool ReadMemoryImageInfo(const void* data, size_t size, SMemoryImageInfo* info, TString* reason = nullptr);

// A new 2D texture of the image's size and pixels (colour, 8 bits a channel) holding one
// reference for the caller, named by the hash of `name`; `usage` and `pool` as for CTexture2D::Create. Null (with the reason) when
// the image is refused or the texture cannot be made.
ITexture* CreateTextureFromMemory(CRenderDevice* device, const void* data, size_t size, const char* name,
                                  uint32_t usage, uint32_t pool, TString* reason = nullptr);

} // namespace ZUN

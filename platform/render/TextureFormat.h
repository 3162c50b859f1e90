// The pixel formats textures are made in, in one table: how a level of each is laid out
// in memory (texels or 4 x 4 blocks, bytes of each) and whether it holds pixels a loader
// or a drawing backend can read. The codes are the device's own.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ZUN {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

enum eTextureFormat : uint32_t {
    kFormatColor = 2,           // 8-bit colour with alpha, bytes B, G, R, A
    kFormatDepthAsColor = 15,   // high-precision single channel (depth written as colour), 32-bit float
    kFormatR8G8B8 = 20,         // bytes B, G, R
    kFormatA8R8G8B8 = 21,       // bytes B, G, R, A
    kFormatX8R8G8B8 = 22,       // bytes B, G, R and one unused
    kFormatInvertedDepth = 28,  // high-precision single channel, 32-bit float
    kFormatHeightMap = 31,      // high-precision single channel, 32-bit float
    kFormatDepthStencil = 35,   // depth and stencil
    kFormatL8 = 50,             // one grey byte
    kFormatD24S8 = 75,          // depth and stencil
    // Block-compressed: 4 x 4 texels per block.
    kFormatDXT1 = MakeFourCC('D', 'X', 'T', '1'), // 8 bytes: two 5:6:5 colours, 2-bit indices
    kFormatDXT2 = MakeFourCC('D', 'X', 'T', '2'), // as DXT3, colour premultiplied by alpha
    kFormatDXT3 = MakeFourCC('D', 'X', 'T', '3'), // 16 bytes: 4-bit alphas, then a DXT1 colour block
    kFormatDXT4 = MakeFourCC('D', 'X', 'T', '4'), // as DXT5, colour premultiplied by alpha
    kFormatDXT5 = MakeFourCC('D', 'X', 'T', '5'), // 16 bytes: two alphas, 3-bit indices, a colour block
};

enum class eTexelLayout : uint8_t {
    kBgra8,   // B, G, R, A
    kBgrx8,   // B, G, R, unused (opaque)
    kBgr8,    // B, G, R (opaque)
    kGrey8,   // one grey byte (opaque)
    kFloat32, // one 32-bit float, 0..1 shown as grey
    kDxt1,
    kDxt3,
    kDxt5,
    kDepth,   // depth buffers: no pixels kept
};

struct STextureFormatInfo {
    uint32_t format;
    const char* name;
    eTexelLayout layout;
    uint8_t blockEdge;  // 1 for texels, 4 for block-compressed formats
    uint8_t blockBytes; // bytes of one texel or one block
};

// The format's entry, or null for a code the table does not know.
const STextureFormatInfo* FindTextureFormat(uint32_t format);
// Bytes of one level of that size (`width`, `height` of the level itself, each at least 1);
// 0 for a format without pixels or unknown.
uint64_t TextureLevelBytes(uint32_t format, uint32_t width, uint32_t height);
// The size of level `level` of a texture whose first level is `edge` texels (at least 1).
inline uint32_t TextureLevelEdge(uint32_t edge, uint32_t level)
{
    const uint32_t e = level < 32 ? edge >> level : 0;
    return e ? e : 1;
}

} // namespace ZUN

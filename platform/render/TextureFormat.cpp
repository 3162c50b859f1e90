/*
 * Answers size questions about texture levels from one constant table. TextureLevelBytes gets its
 * layout through FindTextureFormat, so an unknown code and a depth format both come out as 0
 * bytes. Nothing here changes at run time, so calls need no order or lock.
 */
#include "platform/render/TextureFormat.h"

namespace ZUN {

namespace {

// DXT2 and DXT4 share the layouts of DXT3 and DXT5; only the format code tells that their colour
// is premultiplied.
constexpr STextureFormatInfo kFormats[] = {
    {kFormatColor, "colour", eTexelLayout::kBgra8, 1, 4},
    {kFormatDepthAsColor, "depth as colour", eTexelLayout::kFloat32, 1, 4},
    {kFormatR8G8B8, "24-bit colour", eTexelLayout::kBgr8, 1, 3},
    {kFormatA8R8G8B8, "32-bit colour with alpha", eTexelLayout::kBgra8, 1, 4},
    {kFormatX8R8G8B8, "32-bit colour", eTexelLayout::kBgrx8, 1, 4},
    {kFormatInvertedDepth, "inverted depth", eTexelLayout::kFloat32, 1, 4},
    {kFormatHeightMap, "height map", eTexelLayout::kFloat32, 1, 4},
    {kFormatDepthStencil, "depth and stencil", eTexelLayout::kDepth, 1, 4},
    {kFormatL8, "grey", eTexelLayout::kGrey8, 1, 1},
    {kFormatD24S8, "24-bit depth and stencil", eTexelLayout::kDepth, 1, 4},
    {kFormatDXT1, "DXT1", eTexelLayout::kDxt1, 4, 8},
    {kFormatDXT2, "DXT2", eTexelLayout::kDxt3, 4, 16},
    {kFormatDXT3, "DXT3", eTexelLayout::kDxt3, 4, 16},
    {kFormatDXT4, "DXT4", eTexelLayout::kDxt5, 4, 16},
    {kFormatDXT5, "DXT5", eTexelLayout::kDxt5, 4, 16},
};

} // namespace

const STextureFormatInfo* FindTextureFormat(uint32_t format)
{
    for (const STextureFormatInfo& f : kFormats)
        if (f.format == format) return &f;
    return nullptr;
}

uint64_t TextureLevelBytes(uint32_t format, uint32_t width, uint32_t height)
{
    const STextureFormatInfo* f = FindTextureFormat(format);
    if (!f || f->layout == eTexelLayout::kDepth) return 0;
    const uint64_t w = width ? width : 1, h = height ? height : 1;
    // Rounds up to whole blocks: a 5 x 3 DXT1 level is 2 blocks across and 1 down, 16 bytes.
    const uint64_t across = (w + f->blockEdge - 1) / f->blockEdge, down = (h + f->blockEdge - 1) / f->blockEdge;
    return across * down * f->blockBytes;
}

} // namespace ZUN

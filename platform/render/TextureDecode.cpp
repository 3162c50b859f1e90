/*
 * Unpacks one texture level into R, G, B, A bytes, keeping the order of rows. TextureDecode checks
 * format, size and byte count before it writes, so those failures leave the output untouched.
 * Plain layouts are converted texel by texel; block layouts go through DecodeBlock, which takes
 * its palette from BlockColours and fills a tile that is then cropped into the image. The caller
 * must provide width x height x 4 bytes at `rgba`, as its size is not passed in.
 */
#include "platform/render/TextureDecode.h"

#include <cstring>

#include "platform/render/TextureFormat.h"

namespace ZUN {

namespace {

// Low byte first: 0x34, 0x12 reads as 0x1234.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The four colours of a colour block, as R, G, B, A; `alphaMode`: a first colour not above
// the second gives three colours and transparent black (only DXT1 blocks read it so).
void BlockColours(const uint8_t* block, bool alphaMode, uint8_t colours[4][4])
{
    const uint16_t c0 = U16(block), c1 = U16(block + 2);
    auto expand = [](uint16_t c, uint8_t* out) {
        const uint32_t r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
        // The top bits are repeated at the bottom so that full intensity is reached: 31 gives 248
        // | 7 = 255, where the shift alone stops at 248.
        out[0] = uint8_t(r << 3 | r >> 2);
        out[1] = uint8_t(g << 2 | g >> 4);
        out[2] = uint8_t(b << 3 | b >> 2);
        out[3] = 255;
    };
    expand(c0, colours[0]);
    expand(c1, colours[1]);
    // The raw 16-bit words are compared, not the expanded colours; equal words fall to the
    // three-colour side in alpha mode.
    if (c0 > c1 || !alphaMode) {
        for (int i = 0; i < 3; ++i) {
            // The added 1 rounds to the nearest: 8 and 0 blend to 5 and 3.
            colours[2][i] = uint8_t((2 * colours[0][i] + colours[1][i] + 1) / 3);
            colours[3][i] = uint8_t((colours[0][i] + 2 * colours[1][i] + 1) / 3);
        }
        colours[2][3] = colours[3][3] = 255;
    } else {
        for (int i = 0; i < 3; ++i) colours[2][i] = uint8_t((colours[0][i] + colours[1][i]) / 2);
        colours[2][3] = 255;
        colours[3][0] = colours[3][1] = colours[3][2] = colours[3][3] = 0;
    }
}

// One 4 x 4 block into a 16-texel tile, row by row.
void DecodeBlock(eTexelLayout layout, const uint8_t* block, uint8_t tile[16][4])
{
    // A DXT1 block is colour only; the other two layouts put 8 bytes of alpha in front.
    const uint8_t* colourBlock = layout == eTexelLayout::kDxt1 ? block : block + 8;
    uint8_t colours[4][4];
    BlockColours(colourBlock, layout == eTexelLayout::kDxt1, colours);
    uint32_t indices;
    std::memcpy(&indices, colourBlock + 4, 4);
    // Two bits per texel from the lowest up, so texel 5 uses bits 10 and 11.
    for (int t = 0; t < 16; ++t) std::memcpy(tile[t], colours[indices >> (2 * t) & 3], 4);
    if (layout == eTexelLayout::kDxt3) {
        for (int t = 0; t < 16; ++t) {
            // The low half of each byte is the earlier texel. Doubling the four bits spreads 0 to
            // 15 over 0 to 255: 10 becomes 170.
            const uint32_t a = block[t / 2] >> (4 * (t & 1)) & 15;
            tile[t][3] = uint8_t(a << 4 | a);
        }
    } else if (layout == eTexelLayout::kDxt5) {
        const uint32_t a0 = block[0], a1 = block[1];
        uint8_t alphas[8] = {uint8_t(a0), uint8_t(a1)};
        // The order of the two end values picks the palette: six blends between them, or four
        // blends plus fixed 0 and 255. With 255 and 0 the first blend is (6 * 255 + 3) / 7 = 219.
        if (a0 > a1) {
            for (uint32_t i = 1; i < 7; ++i) alphas[i + 1] = uint8_t(((7 - i) * a0 + i * a1 + 3) / 7);
        } else {
            for (uint32_t i = 1; i < 5; ++i) alphas[i + 1] = uint8_t(((5 - i) * a0 + i * a1 + 2) / 5);
            alphas[6] = 0;
            alphas[7] = 255;
        }
        // Three-bit indices cross byte borders (texel 5 uses bits 15 to 17), so the six bytes are
        // joined into one number first.
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
        for (int t = 0; t < 16; ++t) tile[t][3] = alphas[bits >> (3 * t) & 7];
    }
}

} // namespace

bool TextureDecode(uint32_t format, uint32_t width, uint32_t height, const void* data, size_t size, uint8_t* rgba,
                   TString* error)
{
    auto fail = [error](const TString& why) {
        if (error) *error = why;
        return false;
    };
    const STextureFormatInfo* info = FindTextureFormat(format);
    if (!info || info->layout == eTexelLayout::kDepth)
        return fail("format " + std::to_string(format) + " holds no pixels to decode");
    if (width == 0 || height == 0) return fail("empty level");
    const uint64_t need = TextureLevelBytes(format, width, height);
    // A larger buffer is accepted and its tail ignored.
    if (!data || size < need)
        return fail(std::string(info->name) + " level of " + std::to_string(width) + " x " + std::to_string(height) +
                    " needs " + std::to_string(need) + " bytes, " + std::to_string(size) + " given");
    const auto* in = static_cast<const uint8_t*>(data);
    const size_t texels = size_t(width) * height;
    switch (info->layout) {
    case eTexelLayout::kBgra8:
    case eTexelLayout::kBgrx8: {
        // The fourth byte of this layout is skipped in the input and written as 255.
        const bool opaque = info->layout == eTexelLayout::kBgrx8;
        for (size_t i = 0; i < texels; ++i, in += 4, rgba += 4) {
            rgba[0] = in[2];
            rgba[1] = in[1];
            rgba[2] = in[0];
            rgba[3] = opaque ? 255 : in[3];
        }
        return true;
    }
    case eTexelLayout::kBgr8:
        for (size_t i = 0; i < texels; ++i, in += 3, rgba += 4) {
            rgba[0] = in[2];
            rgba[1] = in[1];
            rgba[2] = in[0];
            rgba[3] = 255;
        }
        return true;
    case eTexelLayout::kGrey8:
        for (size_t i = 0; i < texels; ++i, ++in, rgba += 4) {
            rgba[0] = rgba[1] = rgba[2] = *in;
            rgba[3] = 255;
        }
        return true;
    case eTexelLayout::kFloat32:
        for (size_t i = 0; i < texels; ++i, in += 4, rgba += 4) {
            float v;
            std::memcpy(&v, in, 4);
            // The half rounds to the nearest, so 0.5 gives 128. Clamping comes before the cast, as
            // converting a float outside the byte's range is undefined.
            const float s = v * 255.0f + 0.5f;
            // Not-a-number compares false both ways and shows black.
            const uint8_t grey = s >= 255.0f ? 255 : s > 0.0f ? uint8_t(s) : 0;
            rgba[0] = rgba[1] = rgba[2] = grey;
            rgba[3] = 255;
        }
        return true;
    case eTexelLayout::kDxt1:
    case eTexelLayout::kDxt3:
    case eTexelLayout::kDxt5: {
        // Partial blocks at the edges are stored whole, so the counts round up: width 10 takes 3
        // blocks.
        const uint32_t across = (width + 3) / 4, down = (height + 3) / 4;
        uint8_t tile[16][4];
        for (uint32_t by = 0; by < down; ++by) {
            for (uint32_t bx = 0; bx < across; ++bx, in += info->blockBytes) {
                DecodeBlock(info->layout, in, tile);
                const uint32_t x0 = bx * 4, y0 = by * 4;
                // Crops edge blocks: at width 10 the third block starts at 8 and gives 2 texels
                // per row. Copying all 4 would spill into the next row, or past the buffer on the
                // last.
                const uint32_t w = width - x0 < 4 ? width - x0 : 4, h = height - y0 < 4 ? height - y0 : 4;
                for (uint32_t y = 0; y < h; ++y)
                    std::memcpy(rgba + (size_t(y0 + y) * width + x0) * 4, tile[y * 4], size_t(w) * 4);
            }
        }
        return true;
    }
    case eTexelLayout::kDepth: break;
    }
    // Reached only by a layout for which no case above returned.
    return fail("format " + std::to_string(format) + " holds no pixels to decode");
}

} // namespace ZUN

// Block compression of the pictures texturetool builds: each 4 x 4 block's two end colours
// and indices chosen from whole-number arithmetic only, so that a picture compresses to the
// same bytes on every machine (the sample's archive digest depends on it). Scored against
// the colours the game's decoder makes of a block.
#pragma once
#include <cstdint>
#include <vector>

class DxtEncoder {
public:
    // One level (red, green, blue, alpha a texel, rows top-down) as DXT1 blocks of 8 bytes:
    // texels of alpha below 128 become the format's transparent black.
    static std::vector<uint8_t> EncodeDxt1(uint32_t width, uint32_t height, const uint8_t* rgba);
    // The same as DXT5 blocks of 16 bytes: interpolated alpha, then the colour block.
    static std::vector<uint8_t> EncodeDxt5(uint32_t width, uint32_t height, const uint8_t* rgba);

private:
    struct Block {
        uint8_t texel[16][4];
        bool inside[16]; // texels past the level's edge take no part
    };
    static Block Gather(uint32_t width, uint32_t height, const uint8_t* rgba, uint32_t bx, uint32_t by);
    // The colour half: two 5:6:5 colours and 2-bit indices. `punchThrough`: DXT1, where
    // texels of low alpha take index 3 of the three-colour mode.
    static void EncodeColour(const Block& block, bool punchThrough, uint8_t out[8]);
    static void EncodeAlpha(const Block& block, uint8_t out[8]);
};

// A picture described as text ("NAME.tex.txt"): its size, the format it is stored in, how
// many mip levels, and the layers painted over each other in order. texturetool builds
// ".dds" and ".tga" files from it, so that the sample's pictures live in the repository as
// text.
//
//   size 256 128                 width and height, 1 to 4096 texels
//   format dxt1                  dxt1, dxt5, bgra, bgr or grey
//   mips all                     a number of levels, or "all" down to 1 x 1 (default 1)
//   fill R,G,B[,A]               every texel
//   gradient x|y C1 C2           from C1 at the first column (row) to C2 at the last
//   checker CELL C1 C2           squares of CELL texels, C1 in the top-left one
//   stripes x|y WIDTH C1 C2      bands WIDTH texels wide across x (columns) or y (rows)
//   rectangle X Y W H C          the texels of a rectangle (clipped to the picture)
//   disc X Y RADIUS C            the texels whose centre lies within RADIUS of (X, Y)
//   noise SEED AMPLITUDE         adds one value in -AMPLITUDE..AMPLITUDE to red, green and
//                                blue of each texel, the same for a seed on every machine
//   normals SEED                 each texel a direction of its own, as random as the seed makes
//                                it (the same on every machine), every way equally likely: red,
//                                green and blue 0 .. 255 for x, y and z -1 .. 1, alpha 255 (an
//                                ambient occlusion's "random_normals")
//   ripples SEED WAVES SLOPE     a normal map of a rippled surface that repeats seamlessly
//                                (every texel replaced): WAVES (1 to 64) waves, each a whole
//                                number of cycles across and down the picture (up to 8 each
//                                way; the way and the phase as the seed makes them), each
//                                as steep as SLOPE hundredths at most (1 to 100: the rise
//                                over the run, a texel as long as it is wide); red and green
//                                0 .. 255 the normal's x (across) and y (down the rows) -1 .. 1,
//                                blue its z (up off the surface), alpha 255
//   colourtable SATURATION TINT  a colour look-up table for the after-effects: the colour cube
//                                of N steps a side laid out as N slices of N x N side by side
//                                (the picture N x N wide and N high; red across a slice, green
//                                down, blue from slice to slice), each colour graded: its
//                                saturation set to SATURATION percent (0 grey, 100 as it is,
//                                up to 200) about its luma, then multiplied by TINT (R,G,B)
//   channels r|g|b|a...          the layers after it paint only these channels (any of r, g,
//                                b and a, each once; rgba until the first), the others keep
//                                what the layers before left: a picture whose channels are
//                                masks of their own
//
// Colours are red, green, blue and alpha from 0 to 255 (alpha 255 when left out). A layer
// replaces the texels it covers, alpha included (of the channels it paints). '#' starts a
// comment line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TextureSource {
public:
    enum class Format { kDxt1, kDxt5, kBgra, kBgr, kGrey };
    struct Colour {
        uint8_t r = 0, g = 0, b = 0, a = 255;
    };
    // One level's texels, rows top-down, four bytes each: red, green, blue, alpha.
    struct Level {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };

    static constexpr uint32_t kMaxEdge = 4096;

    // Reads the description; false with "line N: what is wrong" (or what is missing) and
    // nothing kept from it.
    bool Parse(const std::string& text, std::string* error);

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    Format GetFormat() const { return m_format; }
    // The levels the picture has: the number asked for, at most down to 1 x 1.
    uint32_t GetLevelCount() const;

    // The first level with every layer painted.
    Level Paint() const;
    // The level below: each texel the rounded mean of the 2 x 2 texels above it (of the 2 x 1
    // or 1 x 2 once an edge is 1); an odd edge's last row or column is left out.
    static Level BoxHalve(const Level& above);
    // Every level, the first painted and each next one halved from the one before.
    std::vector<Level> Levels() const;

private:
    enum class Kind {
        kFill,
        kGradient,
        kChecker,
        kStripes,
        kRectangle,
        kDisc,
        kNoise,
        kColourTable,
        kNormals,
        kRipples
    };
    struct Layer {
        Kind kind;
        bool alongY = false;
        int32_t x = 0, y = 0, w = 0, h = 0; // rectangle; disc centre (x, y) and radius (w)
        uint32_t cell = 0;                  // checker cell, stripe width
        uint32_t seed = 0, amplitude = 0;   // noise, normals; a colour table's saturation (amplitude)
        uint32_t waves = 0, slope = 0;      // ripples
        Colour first, second;
        uint8_t channels = 0xF; // the channels it paints: bit 0 red ... bit 3 alpha
    };

    uint32_t m_width = 0, m_height = 0;
    Format m_format = Format::kBgra;
    uint32_t m_levels = 1; // 0: all
    std::vector<Layer> m_layers;
};

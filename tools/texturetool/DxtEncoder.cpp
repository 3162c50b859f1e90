/*
 * Compresses RGBA pictures block by block: a block's texels are gathered, a few pairs of end
 * colours are proposed, and the pair with the smallest squared error is written with its indices.
 * DXT1 and DXT5 share the colour half and differ in how alpha is kept: DXT1 marks clear texels
 * with index 3, while DXT5 puts a separate alpha half in front. Palette has to round exactly as
 * the decoder does, because the scores are measured against its colours. Ties go to the earlier
 * choice throughout, which keeps the output repeatable. The only lasting state is the pair of
 * lookup tables, built on first use.
 */
#include "tools/texturetool/DxtEncoder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace {

// Fills the low bits with a copy of the high ones so that the range ends map exactly: 31 gives 248
// | 7 = 255, 0 stays 0, and 16 gives 128 | 4 = 132.
uint32_t Expand5(uint32_t v) { return v << 3 | v >> 2; }
uint32_t Expand6(uint32_t v) { return v << 2 | v >> 4; }
// Nothing is masked here, so red and blue must be at most 31 and green at most 63, or they spill
// into the neighbouring field.
uint16_t Pack(uint32_t r5, uint32_t g6, uint32_t b5) { return uint16_t(r5 << 11 | g6 << 5 | b5); }
// Rounds to the nearest step. For 128 and a top of 31 it is (3968 + 127) / 255 = 16.
uint32_t Quantise(uint32_t v, uint32_t top) { return (v * top + 127) / 255; }

// For every 8-bit value, the pair of end values (5 or 6 bits) whose two-thirds point, as the
// decoder rounds it, comes nearest: a solid block decodes to its colour or the closest the
// format can hold.
struct SingleColourTable {
    std::array<std::array<uint8_t, 2>, 256> match;
    // Tries every pair for every value: 256 x 32 x 32 for five bits and 256 x 64 x 64 for six.
    // That is why the tables are kept after the first use.
    explicit SingleColourTable(uint32_t bits)
    {
        const uint32_t top = (1u << bits) - 1;
        for (uint32_t v = 0; v < 256; ++v) {
            uint32_t best = ~0u;
            for (uint32_t a = 0; a <= top; ++a)
                for (uint32_t b = 0; b <= top; ++b) {
                    const uint32_t ea = bits == 5 ? Expand5(a) : Expand6(a), eb = bits == 5 ? Expand5(b) : Expand6(b);
                    const uint32_t third = (2 * ea + eb + 1) / 3;
                    // The distance is scaled by 1024 so that it outweighs the gap between the
                    // ends, which is at most 63 and only breaks ties. For v = 4 in five bits, the
                    // pair (0, 1) decodes to (0 + 8 + 1) / 3 = 3 and scores 1025, while (0, 2)
                    // decodes to 5 and scores 1026, so the closer pair wins.
                    const uint32_t error = (third > v ? third - v : v - third) * 1024 + (a > b ? a - b : b - a);
                    if (error < best) {
                        best = error;
                        match[v] = {uint8_t(a), uint8_t(b)};
                    }
                }
        }
    }
};

const SingleColourTable& Table5()
{
    // A function-local static is built once, on the first call, and is read-only from then on.
    static const SingleColourTable table(5);
    return table;
}
const SingleColourTable& Table6()
{
    static const SingleColourTable table(6);
    return table;
}

// Expands two packed ends into the four colours a block can show. The thirds are rounded but the
// midpoint is cut off: ends of 0 and 255 give 85 and 170, or 127 in three-colour mode. Entry 3 of
// that mode is the transparent one, which the scoring leaves out.
void Palette(uint16_t c0, uint16_t c1, bool threeColour, uint32_t out[4][3])
{
    const uint32_t e[2][3] = {{Expand5(c0 >> 11 & 31), Expand6(c0 >> 5 & 63), Expand5(c0 & 31)},
                              {Expand5(c1 >> 11 & 31), Expand6(c1 >> 5 & 63), Expand5(c1 & 31)}};
    for (int i = 0; i < 3; ++i) {
        out[0][i] = e[0][i];
        out[1][i] = e[1][i];
        if (threeColour) {
            out[2][i] = (e[0][i] + e[1][i]) / 2;
            out[3][i] = 0;
        } else {
            out[2][i] = (2 * e[0][i] + e[1][i] + 1) / 3;
            out[3][i] = (e[0][i] + 2 * e[1][i] + 1) / 3;
        }
    }
}

// Alpha is ignored. One texel adds at most 3 x 255 x 255 = 195075, so the sum over 16 texels stays
// well inside 32 bits.
uint32_t Distance(const uint8_t* texel, const uint32_t colour[3])
{
    uint32_t sum = 0;
    for (int i = 0; i < 3; ++i) {
        const int d = int(texel[i]) - int(colour[i]);
        sum += uint32_t(d * d);
    }
    return sum;
}

} // namespace

DxtEncoder::Block DxtEncoder::Gather(uint32_t width, uint32_t height, const uint8_t* rgba, uint32_t bx, uint32_t by)
{
    Block block{};
    for (uint32_t t = 0; t < 16; ++t) {
        const uint32_t x = bx * 4 + t % 4, y = by * 4 + t / 4;
        block.inside[t] = x < width && y < height;
        // The inside test guards the read: texels past the edge would lie in the next row or
        // beyond the buffer. With a width of 6, block 1 covers columns 4 to 7, and columns 6 and 7
        // stay zero and marked as outside.
        if (block.inside[t]) std::memcpy(block.texel[t], rgba + (size_t(y) * width + x) * 4, 4);
    }
    return block;
}

void DxtEncoder::EncodeColour(const Block& block, bool punchThrough, uint8_t out[8])
{
    // The texels that carry colour; with punch-through, the see-through ones are index 3.
    bool used[16];
    bool anyClear = false, anyColour = false;
    for (int t = 0; t < 16; ++t) {
        // Alpha 127 is clear and 128 is opaque. Without punch-through no texel is clear, so even
        // one of alpha 0 has a say in a DXT5 block's colours.
        const bool clear = punchThrough && block.inside[t] && block.texel[t][3] < 128;
        used[t] = block.inside[t] && !clear;
        anyClear = anyClear || clear;
        anyColour = anyColour || used[t];
    }
    std::memset(out, 0, 8);
    if (!anyColour) {
        if (anyClear) std::memset(out + 4, 0xFF, 4); // equal ends: three-colour mode, every texel clear
        return;
    }

    // The candidate end pairs, each scored by the whole block's error with the decoder's colours.
    std::vector<std::array<uint16_t, 2>> candidates;
    bool solid = true;
    int first = -1;
    for (int t = 0; t < 16; ++t) {
        if (!used[t]) continue;
        if (first < 0) first = t;
        else if (std::memcmp(block.texel[t], block.texel[first], 3) != 0) solid = false;
    }
    const uint8_t* f = block.texel[first];
    // A solid block can be matched more closely by a point between two ends than by an end itself,
    // which the table provides. The general candidates below are still tried, as they may do
    // better when clear texels force three-colour mode and the thirds are gone.
    if (solid) {
        const auto& r = Table5().match[f[0]];
        const auto& g = Table6().match[f[1]];
        const auto& b = Table5().match[f[2]];
        candidates.push_back({Pack(r[0], g[0], b[0]), Pack(r[1], g[1], b[1])});
    }
    // The ends of the texels' spread along the box's diagonal, its direction turned where green
    // or blue fall as red rises; the box's own corners; and the same pulled in by a sixteenth.
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    // Despite the name this holds sums, not averages. Below, each texel is multiplied by n instead
    // of dividing the sums, which keeps the arithmetic whole and exact.
    int64_t mean[3] = {0, 0, 0}, n = 0;
    for (int t = 0; t < 16; ++t) {
        if (!used[t]) continue;
        ++n;
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min<int>(lo[i], block.texel[t][i]);
            hi[i] = std::max<int>(hi[i], block.texel[t][i]);
            mean[i] += block.texel[t][i];
        }
    }
    int64_t covRG = 0, covRB = 0, covGB = 0;
    for (int t = 0; t < 16; ++t) {
        if (!used[t]) continue;
        const int64_t d[3] = {block.texel[t][0] * n - mean[0], block.texel[t][1] * n - mean[1],
                              block.texel[t][2] * n - mean[2]};
        covRG += d[0] * d[1];
        covRB += d[0] * d[2];
        covGB += d[1] * d[2];
    }
    // The diagonal's sign per channel, red taken as rising (green's sign when red does not move).
    int sign[3] = {1, covRG < 0 ? -1 : 1, covRB < 0 ? -1 : 1};
    // With red constant, both covariances with red are zero and say nothing about blue, so blue is
    // set against green, whose sign is then already 1.
    if (hi[0] == lo[0]) sign[2] = covGB < 0 ? -1 : 1;
    int axis[3];
    // For a block running from pure green to pure red the axis is (255, -255, 0): green projects
    // to -65025 and red to 65025, so they become the two ends.
    for (int i = 0; i < 3; ++i) axis[i] = (hi[i] - lo[i]) * sign[i];
    int64_t pmin = INT64_MAX, pmax = INT64_MIN;
    int tmin = first, tmax = first;
    for (int t = 0; t < 16; ++t) {
        if (!used[t]) continue;
        const int64_t p = int64_t(block.texel[t][0]) * axis[0] + int64_t(block.texel[t][1]) * axis[1] +
                          int64_t(block.texel[t][2]) * axis[2];
        // The first used texel sets both extremes, and the strict comparisons keep the earliest on
        // a tie. In a solid block the axis is zero, so both ends stay at that texel.
        if (p < pmin) pmin = p, tmin = t;
        if (p > pmax) pmax = p, tmax = t;
    }
    auto quantised = [](const int c[3]) {
        return Pack(Quantise(uint32_t(c[0]), 31), Quantise(uint32_t(c[1]), 63), Quantise(uint32_t(c[2]), 31));
    };
    const int a[3] = {block.texel[tmin][0], block.texel[tmin][1], block.texel[tmin][2]};
    const int b[3] = {block.texel[tmax][0], block.texel[tmax][1], block.texel[tmax][2]};
    candidates.push_back({quantised(a), quantised(b)});
    int c0[3], c1[3], i0[3], i1[3];
    for (int i = 0; i < 3; ++i) {
        c0[i] = sign[i] > 0 ? lo[i] : hi[i];
        c1[i] = sign[i] > 0 ? hi[i] : lo[i];
        // Whole-number division: a spread of 160 is pulled in by 10 at either end, while one below
        // 16 is not pulled in at all and merely repeats the box's corners.
        const int inset = (hi[i] - lo[i]) / 16;
        i0[i] = c0[i] + (sign[i] > 0 ? inset : -inset);
        i1[i] = c1[i] - (sign[i] > 0 ? inset : -inset);
    }
    candidates.push_back({quantised(c0), quantised(c1)});
    candidates.push_back({quantised(i0), quantised(i1)});

    uint32_t bestError = UINT32_MAX;
    uint16_t bestEnds[2] = {0, 0};
    uint32_t bestIndices = 0;
    for (auto ends : candidates) {
        // DXT1's four-colour mode wants the first end above the second; its three-colour mode
        // (first not above) is what punch-through needs. Swapping the ends keeps the colours.
        // DXT5 colour blocks always decode in four-colour mode.
        if (punchThrough && (anyClear ? ends[0] > ends[1] : ends[0] < ends[1])) std::swap(ends[0], ends[1]);
        // Equal ends cannot be swapped into four-colour mode, so an opaque DXT1 block with equal
        // ends also lands here. Limiting the choices to three then keeps its opaque texels from
        // picking the transparent index.
        const bool threeColour = punchThrough && ends[0] <= ends[1];
        uint32_t palette[4][3];
        Palette(ends[0], ends[1], threeColour, palette);
        const int choices = threeColour ? 3 : 4;
        uint32_t error = 0, indices = 0;
        for (int t = 0; t < 16; ++t) {
            uint32_t index = 0;
            if (used[t]) {
                uint32_t best = UINT32_MAX;
                for (int k = 0; k < choices; ++k)
                    if (const uint32_t d = Distance(block.texel[t], palette[k]); d < best) best = d, index = uint32_t(k);
                error += best;
            } else if (block.inside[t]) {
                // Reached by clear texels alone, and one clear texel has already forced the end
                // order that gives three-colour mode, so index 3 does read as transparent. Texels
                // outside the picture keep index 0.
                index = 3;
            }
            indices |= index << (2 * t);
        }
        // The first candidate is taken because the best error starts at the maximum. Later ones
        // must be strictly better, so the order of the list settles ties.
        if (error < bestError) {
            bestError = error;
            bestEnds[0] = ends[0];
            bestEnds[1] = ends[1];
            bestIndices = indices;
        }
    }
    // Ends and indices are stored low byte first, with texel 0 in the lowest two bits of the first
    // index byte.
    out[0] = uint8_t(bestEnds[0]);
    out[1] = uint8_t(bestEnds[0] >> 8);
    out[2] = uint8_t(bestEnds[1]);
    out[3] = uint8_t(bestEnds[1] >> 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(bestIndices >> (8 * i));
}

void DxtEncoder::EncodeAlpha(const Block& block, uint8_t out[8])
{
    uint32_t lo = 255, hi = 0;
    for (int t = 0; t < 16; ++t) {
        if (!block.inside[t]) continue;
        lo = std::min<uint32_t>(lo, block.texel[t][3]);
        hi = std::max<uint32_t>(hi, block.texel[t][3]);
    }
    std::memset(out, 0, 8);
    // The bounds are still crossed when no texel lies inside, and such a block is written as fully
    // opaque.
    if (lo > hi) lo = hi = 255;
    out[0] = uint8_t(hi);
    out[1] = uint8_t(lo);
    if (hi == lo) return; // equal ends: every index 0 reads the one value
    // Eight values from the first end (highest) to the second, as the decoder makes them.
    uint32_t values[8] = {hi, lo};
    // The order of the indices is not the order of the values: 0 is the highest, 1 the lowest, and
    // 2 to 7 step down between them. For 255 and 0, index 2 is (6 x 255 + 3) / 7 = 219 and index 7
    // is 258 / 7 = 36.
    for (uint32_t i = 1; i < 7; ++i) values[i + 1] = ((7 - i) * hi + i * lo + 3) / 7;
    uint64_t bits = 0;
    for (int t = 0; t < 16; ++t) {
        if (!block.inside[t]) continue;
        uint32_t best = UINT32_MAX, index = 0;
        for (uint32_t k = 0; k < 8; ++k) {
            const uint32_t v = block.texel[t][3], d = v > values[k] ? v - values[k] : values[k] - v;
            if (d < best) best = d, index = k;
        }
        // Sixteen indices of three bits make 48 bits, written as six bytes. They are collected in
        // one integer because some cross a byte boundary, as texel 5 does at bits 15 to 17.
        bits |= uint64_t(index) << (3 * t);
    }
    for (int i = 0; i < 6; ++i) out[2 + i] = uint8_t(bits >> (8 * i));
}

std::vector<uint8_t> DxtEncoder::EncodeDxt1(uint32_t width, uint32_t height, const uint8_t* rgba)
{
    // Rounds up so that a partial block still gets written: a width of 6 makes two blocks and a
    // width of 1 makes one.
    const uint32_t across = (width + 3) / 4, down = (height + 3) / 4;
    std::vector<uint8_t> out(size_t(across) * down * 8);
    for (uint32_t by = 0; by < down; ++by)
        for (uint32_t bx = 0; bx < across; ++bx)
            EncodeColour(Gather(width, height, rgba, bx, by), true, &out[(size_t(by) * across + bx) * 8]);
    return out;
}

std::vector<uint8_t> DxtEncoder::EncodeDxt5(uint32_t width, uint32_t height, const uint8_t* rgba)
{
    const uint32_t across = (width + 3) / 4, down = (height + 3) / 4;
    std::vector<uint8_t> out(size_t(across) * down * 16);
    for (uint32_t by = 0; by < down; ++by)
        for (uint32_t bx = 0; bx < across; ++bx) {
            const Block block = Gather(width, height, rgba, bx, by);
            uint8_t* at = &out[(size_t(by) * across + bx) * 16];
            // The two halves fill separate eight-byte ranges, alpha first as the format lays them
            // out. Passing false keeps the colour half in four-colour mode.
            EncodeAlpha(block, at);
            EncodeColour(block, false, at + 8);
        }
    return out;
}

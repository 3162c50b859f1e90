/*
 * Turns a line-based text description into an RGBA picture and its chain of smaller levels. Parse
 * checks the text and collects drawing layers in order; Paint then runs them over one buffer,
 * later layers on top of earlier ones, and Levels halves the result until GetLevelCount is
 * reached. Parse has to succeed first, because the painters divide by cell sizes and step counts
 * that it has checked. Random layers draw from a state started at their own seed, so a layer's
 * draws do not depend on the layers before it.
 */
#include "tools/texturetool/TextureSource.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <sstream>
#include <string_view>

#include "tools/FixedRandom.h"

namespace {

// Coordinates and radii may reach past the picture (they are clipped) but not without bound.
constexpr int64_t kMaxCoordinate = 1 << 16;

// Splits at any run of white space, so tabs and repeated blanks are harmless and no word is empty.
// A blank line gives an empty list.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be used up, so "12x", an empty word and a leading plus are refused, while a
// minus is accepted. A number out of range is still stored in out before false is returned, so out
// counts only on true.
bool Integer(const std::string& word, int64_t low, int64_t high, int64_t& out)
{
    const char* end = word.data() + word.size();
    auto [at, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && at == end && out >= low && out <= high;
}

bool ParseColour(const std::string& word, TextureSource::Colour& out)
{
    // Alpha starts at 255, so a colour of three values is opaque.
    int64_t v[4] = {0, 0, 0, 255};
    size_t count = 0, start = 0;
    while (count < 4) {
        const size_t comma = word.find(',', start);
        const std::string part = word.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A missing value is an empty part and fails as a number, so "1,2,3," and "1,,3" are both
        // refused. The count moves on within the call, so it already includes this value when it
        // is tested below.
        if (!Integer(part, 0, 255, v[count++])) return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
        if (count == 4) return false; // a fifth value
    }
    if (count < 3) return false;
    out = {uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])};
    return true;
}

uint8_t Mix(uint8_t a, uint8_t b, uint64_t step, uint64_t steps)
{
    // Rounded: step 0 is a, the last step b.
    return uint8_t((uint64_t(a) * (steps - step) + uint64_t(b) * step + steps / 2) / steps);
}

// One colour of a colour table, graded: the saturation (percent) about the luma, then the tint.
uint8_t Graded(int channel, int luma, uint32_t saturation, uint8_t tint)
{
    // A saturation of 0 gives the luma, 100 the channel unchanged and 200 twice its distance from
    // the luma. A channel of 200 on a luma of 100 at 200 percent comes to 300 and is clamped to
    // 255; negative results are clamped to 0.
    const int saturated = std::clamp((luma * 100 + int(saturation) * (channel - luma) + 50) / 100, 0, 255);
    // A tint of 255 leaves the value as it is, and lower tints scale it down: 255 with a tint of
    // 128 gives 128.
    return uint8_t((saturated * tint + 127) / 255);
}

} // namespace

// Works on local values and copies them to the members at the very end, so a text that fails
// leaves the earlier description in place. Stops at the first error, and error may be null.
bool TextureSource::Parse(const std::string& text, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    uint32_t width = 0, height = 0, levels = 1;
    Format format = Format::kBgra;
    bool sized = false, formatted = false, levelled = false;
    int tableLine = 0; // the first colour table's line: the size must fit it
    // Stays in force for all layers that follow until another "channels" line changes it. All four
    // bits set means that every channel is painted.
    uint8_t channels = 0xF;
    std::vector<Layer> layers;
    // Returns false in all cases, so that a check can report and fail in a single expression.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = Words(line);
        // The hash is tested on the first word alone, so it starts a comment at the beginning of a
        // line but not after values. Words are never empty, which makes the look at the first
        // character valid.
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& key = w[0];
        // Has to be tested before the helpers below, because they index the words without checking
        // that those exist. The short-circuit chains in the branches depend on this order.
        auto count = [&](size_t n) {
            return w.size() == n + 1 ? true
                                     : fail("\"" + key + "\" takes " + std::to_string(n) + " value(s), " +
                                            std::to_string(w.size() - 1) + " given");
        };
        auto integer = [&](size_t i, int64_t low, int64_t high, int64_t& out) {
            return Integer(w[i], low, high, out)
                       ? true
                       : fail("\"" + w[i] + "\" is not a whole number from " + std::to_string(low) + " to " +
                              std::to_string(high));
        };
        auto colour = [&](size_t i, Colour& out) {
            return ParseColour(w[i], out) ? true : fail("\"" + w[i] + "\" is not a colour R,G,B or R,G,B,A (0 to 255)");
        };
        auto axis = [&](size_t i, bool& alongY) {
            if (w[i] != "x" && w[i] != "y") return fail("\"" + w[i] + "\" is not an axis (x or y)");
            alongY = w[i] == "y";
            return true;
        };
        // Guards the settings that hold for the whole picture. Layers and "channels" may be
        // repeated and do not go through it.
        auto once = [&](bool& seen) {
            if (seen) return fail("\"" + key + "\" is given twice");
            seen = true;
            return true;
        };
        int64_t a = 0, b = 0, c = 0, d = 0;
        Layer layer{};
        if (key == "size") {
            if (!once(sized) || !count(2) || !integer(1, 1, kMaxEdge, a) || !integer(2, 1, kMaxEdge, b)) return false;
            width = uint32_t(a);
            height = uint32_t(b);
            continue;
        }
        if (key == "format") {
            if (!once(formatted) || !count(1)) return false;
            static const struct {
                const char* name;
                Format format;
            } kFormats[] = {{"dxt1", Format::kDxt1}, {"dxt5", Format::kDxt5}, {"bgra", Format::kBgra},
                            {"bgr", Format::kBgr},   {"grey", Format::kGrey}};
            bool known = false;
            for (const auto& f : kFormats)
                if (w[1] == f.name) {
                    format = f.format;
                    known = true;
                }
            if (!known) return fail("\"" + w[1] + "\" is not a format (dxt1, dxt5, bgra, bgr or grey)");
            continue;
        }
        if (key == "mips") {
            if (!once(levelled) || !count(1)) return false;
            if (w[1] == "all") {
                // Zero cannot be given as a number, so it is free to mean the full chain.
                // GetLevelCount turns it into a count once the size is known.
                levels = 0;
            } else {
                if (!integer(1, 1, 13, a)) return false;
                levels = uint32_t(a);
            }
            continue;
        }
        if (key == "channels") {
            if (!count(1)) return false;
            uint8_t chosen = 0;
            for (char c : w[1]) {
                const size_t at = std::string_view("rgba").find(c);
                if (at == std::string_view::npos || (chosen >> at & 1))
                    return fail("\"" + w[1] + "\" is not a set of channels (each of r, g, b and a at most once)");
                // Bit 0 is red, 1 green, 2 blue and 3 alpha, the order of the bytes in a texel, so
                // "ga" becomes 2 | 8 = 10. Paint relies on that match when it restores channels.
                chosen = uint8_t(chosen | 1u << at);
            }
            channels = chosen;
            continue;
        }
        // From here on the line is a layer. The branches reuse the same few fields for different
        // purposes, so a field's meaning depends on the layer's kind.
        if (key == "fill") {
            layer.kind = Kind::kFill;
            if (!count(1) || !colour(1, layer.first)) return false;
        } else if (key == "gradient") {
            layer.kind = Kind::kGradient;
            if (!count(3) || !axis(1, layer.alongY) || !colour(2, layer.first) || !colour(3, layer.second)) return false;
        } else if (key == "checker") {
            layer.kind = Kind::kChecker;
            if (!count(3) || !integer(1, 1, kMaxEdge, a) || !colour(2, layer.first) || !colour(3, layer.second))
                return false;
            layer.cell = uint32_t(a);
        } else if (key == "stripes") {
            layer.kind = Kind::kStripes;
            if (!count(4) || !axis(1, layer.alongY) || !integer(2, 1, kMaxEdge, a) || !colour(3, layer.first) ||
                !colour(4, layer.second))
                return false;
            layer.cell = uint32_t(a);
        } else if (key == "rectangle") {
            layer.kind = Kind::kRectangle;
            if (!count(5) || !integer(1, -kMaxCoordinate, kMaxCoordinate, a) ||
                !integer(2, -kMaxCoordinate, kMaxCoordinate, b) || !integer(3, 0, kMaxCoordinate, c) ||
                !integer(4, 0, kMaxCoordinate, d) || !colour(5, layer.first))
                return false;
            layer.x = int32_t(a);
            layer.y = int32_t(b);
            layer.w = int32_t(c);
            layer.h = int32_t(d);
        } else if (key == "disc") {
            layer.kind = Kind::kDisc;
            if (!count(4) || !integer(1, -kMaxCoordinate, kMaxCoordinate, a) ||
                !integer(2, -kMaxCoordinate, kMaxCoordinate, b) || !integer(3, 0, kMaxCoordinate, c) ||
                !colour(4, layer.first))
                return false;
            layer.x = int32_t(a);
            layer.y = int32_t(b);
            // A disc keeps its radius in the width field, and x and y are its centre, not a
            // corner.
            layer.w = int32_t(c);
        } else if (key == "noise") {
            layer.kind = Kind::kNoise;
            if (!count(2) || !integer(1, 0, UINT32_MAX, a) || !integer(2, 0, 255, b)) return false;
            layer.seed = uint32_t(a);
            layer.amplitude = uint32_t(b);
        } else if (key == "normals") {
            layer.kind = Kind::kNormals;
            if (!count(1) || !integer(1, 0, UINT32_MAX, a)) return false;
            layer.seed = uint32_t(a);
        } else if (key == "ripples") {
            layer.kind = Kind::kRipples;
            if (!count(3) || !integer(1, 0, UINT32_MAX, a) || !integer(2, 1, 64, b) || !integer(3, 1, 100, c))
                return false;
            layer.seed = uint32_t(a);
            layer.waves = uint32_t(b);
            layer.slope = uint32_t(c);
        } else if (key == "colourtable") {
            layer.kind = Kind::kColourTable;
            if (!count(2) || !integer(1, 0, 200, a) || !colour(2, layer.first)) return false;
            // The saturation in percent travels in the amplitude field, and the tint in the first
            // colour. The table's fit to the size is checked after the last line, since "size" may
            // come later than this.
            layer.amplitude = uint32_t(a);
            if (tableLine == 0) tableLine = number;
        } else {
            return fail("unknown word \"" + key + "\"");
        }
        // The selection is copied into the layer, so a later "channels" line does not reach back
        // to it.
        layer.channels = channels;
        layers.push_back(layer);
    }
    if (!sized) {
        if (error) *error = "no \"size\" line";
        return false;
    }
    // A colour table needs two steps a side at least, and N slices of N x N.
    if (tableLine != 0 && (height < 2 || uint64_t(width) != uint64_t(height) * height)) {
        // The loop has left the line number at the end of the text; it is set back so that the
        // message points to the colour table.
        number = tableLine;
        return fail("a colour table of " + std::to_string(height) + " steps is " + std::to_string(uint64_t(height) * height) +
                    " texels wide and at least 2 high, not " + std::to_string(width) + " x " + std::to_string(height));
    }
    m_width = width;
    m_height = height;
    m_format = format;
    m_levels = levels;
    m_layers = std::move(layers);
    return true;
}

// The full chain halves the longer edge, rounding down, until it is 1: an edge of 256 has 9
// levels, and 5 has 3 (5, 2, 1). A request for more than that is cut to the full count.
uint32_t TextureSource::GetLevelCount() const
{
    uint32_t full = 1;
    for (uint32_t edge = m_width > m_height ? m_width : m_height; edge > 1; edge /= 2) ++full;
    return m_levels == 0 || m_levels > full ? full : m_levels;
}

TextureSource::Level TextureSource::Paint() const
{
    // The picture starts as transparent black, which is what remains wherever no layer paints.
    Level level{m_width, m_height, std::vector<uint8_t>(size_t(m_width) * m_height * 4, 0)};
    // Overwrites all four bytes, alpha included. Layers replace what lies beneath and are not
    // blended with it.
    auto put = [&level](uint32_t x, uint32_t y, Colour c) {
        uint8_t* p = &level.rgba[(size_t(y) * level.width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    };
    std::vector<uint8_t> before;
    for (const Layer& layer : m_layers) {
        // Layers write whole texels and leave the selection of channels to the end of the loop,
        // which puts back the unselected bytes from this copy. It is skipped when all four
        // channels are painted.
        if (layer.channels != 0xF) before = level.rgba;
        switch (layer.kind) {
        case Kind::kFill:
            for (uint32_t y = 0; y < m_height; ++y)
                for (uint32_t x = 0; x < m_width; ++x) put(x, y, layer.first);
            break;
        case Kind::kGradient: {
            // Counts the gaps between texels, not the texels, so the first one gets exactly the
            // first colour and the last exactly the second. A side of one texel has no gap and
            // takes the first colour.
            const uint64_t steps = (layer.alongY ? m_height : m_width) - 1;
            for (uint32_t y = 0; y < m_height; ++y)
                for (uint32_t x = 0; x < m_width; ++x) {
                    const uint64_t step = layer.alongY ? y : x;
                    const Colour a = layer.first, b = layer.second;
                    put(x, y,
                        steps == 0 ? a
                                   : Colour{Mix(a.r, b.r, step, steps), Mix(a.g, b.g, step, steps),
                                            Mix(a.b, b.b, step, steps), Mix(a.a, b.a, step, steps)});
                }
            break;
        }
        // Cells are counted along both axes and the parity of the sum picks the colour. With a
        // cell of 8, the texel (8, 0) has the sum 1 and takes the second colour, while (8, 8) has
        // 2 and takes the first.
        case Kind::kChecker:
            for (uint32_t y = 0; y < m_height; ++y)
                for (uint32_t x = 0; x < m_width; ++x)
                    put(x, y, ((x / layer.cell + y / layer.cell) & 1) ? layer.second : layer.first);
            break;
        case Kind::kStripes:
            for (uint32_t y = 0; y < m_height; ++y)
                for (uint32_t x = 0; x < m_width; ++x)
                    put(x, y, (((layer.alongY ? y : x) / layer.cell) & 1) ? layer.second : layer.first);
            break;
        case Kind::kRectangle: {
            // Clipping the corners first keeps the loops inside the buffer. A rectangle at x = -4
            // of width 10 covers columns 0 to 5, and one wholly outside leaves an empty range.
            const int64_t x0 = std::max<int64_t>(layer.x, 0), y0 = std::max<int64_t>(layer.y, 0);
            const int64_t x1 = std::min<int64_t>(int64_t(layer.x) + layer.w, m_width);
            const int64_t y1 = std::min<int64_t>(int64_t(layer.y) + layer.h, m_height);
            for (int64_t y = y0; y < y1; ++y)
                for (int64_t x = x0; x < x1; ++x) put(uint32_t(x), uint32_t(y), layer.first);
            break;
        }
        case Kind::kDisc: {
            // Texel centres at half coordinates, in doubled units to stay whole.
            const int64_t r2 = int64_t(layer.w) * 2 * int64_t(layer.w) * 2;
            for (uint32_t y = 0; y < m_height; ++y)
                for (uint32_t x = 0; x < m_width; ++x) {
                    const int64_t dx = int64_t(x) * 2 + 1 - int64_t(layer.x) * 2;
                    const int64_t dy = int64_t(y) * 2 + 1 - int64_t(layer.y) * 2;
                    if (dx * dx + dy * dy <= r2) put(x, y, layer.first);
                }
            break;
        }
        case Kind::kNoise: {
            uint64_t state = layer.seed;
            // An amplitude of 3 gives a span of 7, hence offsets from -3 to 3. The added one
            // includes both extremes and keeps an amplitude of 0 from making a division by zero.
            const uint64_t span = uint64_t(layer.amplitude) * 2 + 1;
            for (size_t i = 0; i < level.rgba.size(); i += 4) {
                // One draw serves all three colour channels, so the noise changes brightness and a
                // grey picture stays grey. Alpha is left alone.
                const int offset = int(ToolRandom::Next(state) % span) - int(layer.amplitude);
                for (int ch = 0; ch < 3; ++ch)
                    level.rgba[i + ch] = uint8_t(std::clamp(int(level.rgba[i + ch]) + offset, 0, 255));
            }
            break;
        }
        case Kind::kNormals: {
            // A point drawn in the cube until it falls inside the unit ball (not at its very
            // middle), then taken out to its surface.
            uint64_t state = layer.seed;
            // Shifting by 11 leaves 53 bits, as many as a double holds exactly. Divided by 2^53
            // they lie from 0 up to but not including 1, and are then stretched to run from -1 to
            // 1.
            const auto unit = [&state] { return double(ToolRandom::Next(state) >> 11) / double(1ull << 53) * 2.0 - 1.0; };
            for (size_t i = 0; i < level.rgba.size(); i += 4) {
                double v[3], length2 = 0.0;
                do {
                    for (double& c : v) c = unit();
                    length2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
                } while (length2 > 1.0 || length2 < 1e-4);
                const double length = std::sqrt(length2);
                // Maps -1 to 0 and 1 to 255; a component of 0 lands on 127.5 and is rounded up to
                // 128.
                for (int ch = 0; ch < 3; ++ch) level.rgba[i + ch] = uint8_t(std::lround((v[ch] / length + 1.0) * 127.5));
                level.rgba[i + 3] = 255;
            }
            break;
        }
        case Kind::kRipples: {
            // The surface's height is a sum of waves of whole cycles across and down the
            // picture, so that its last column runs on into its first and its last row into
            // its first; each wave's slope is the steepest where it crosses its middle.
            constexpr double kTurn = 6.283185307179586;
            struct Wave {
                double across, down, phase; // cycles a texel, radians
                double slopeX, slopeY;      // the steepest slope along x and y
            };
            uint64_t state = layer.seed;
            std::vector<Wave> waves;
            const double steepest = layer.slope / 100.0;
            while (waves.size() < layer.waves) {
                // Gives whole cycle counts from -8 to 8 along either axis. The two draws and the
                // phase are taken in a fixed order, and changing it would change the picture a
                // seed makes.
                const int cx = int(ToolRandom::Next(state) % 17) - 8, cy = int(ToolRandom::Next(state) % 17) - 8;
                const double phase = double(ToolRandom::Next(state) >> 11) / double(1ull << 53) * kTurn;
                // A wave without cycles has no direction, and its length of zero would be a
                // divisor below. It is drawn again without being counted, which is why the loop
                // goes by the number of waves kept.
                if (cx == 0 && cy == 0) continue;
                const double across = double(cx) / m_width, down = double(cy) / m_height;
                const double length = std::sqrt(across * across + down * down);
                // The slope is shared out along the wave's direction so that its total equals the
                // steepest slope. In a square picture, 3 cycles across and 4 down give 0.6 and 0.8
                // of it.
                waves.push_back({across, down, phase, steepest * across / length, steepest * down / length});
            }
            for (uint32_t y = 0; y < m_height; ++y)
                for (uint32_t x = 0; x < m_width; ++x) {
                    double gx = 0.0, gy = 0.0;
                    for (const Wave& w : waves) {
                        // The cosine is the slope of a sine wave, so the gradient is summed
                        // directly and the heights are never computed. Adding a half samples at
                        // the texel's centre.
                        const double c = std::cos(kTurn * (w.across * (x + 0.5) + w.down * (y + 0.5)) + w.phase);
                        gx += w.slopeX * c;
                        gy += w.slopeY * c;
                    }
                    const double length = std::sqrt(gx * gx + gy * gy + 1.0);
                    // The upright normal of a surface with slopes gx and gy is (-gx, -gy, 1)
                    // brought to unit length. Where the surface is flat it is stored as 128, 128,
                    // 255.
                    const double v[3] = {-gx / length, -gy / length, 1.0 / length};
                    uint8_t* p = &level.rgba[(size_t(y) * m_width + x) * 4];
                    for (int ch = 0; ch < 3; ++ch) p[ch] = uint8_t(std::lround((v[ch] + 1.0) * 127.5));
                    p[3] = 255;
                }
            break;
        }
        case Kind::kColourTable: {
            const uint32_t n = m_height, last = n - 1;
            // Spreads the steps over 0 to 255 with rounding: for 16 steps, step 1 is (255 + 7) /
            // 15 = 17 and step 15 is 255.
            auto step = [last](uint32_t i) { return int((i * 255 + last / 2) / last); };
            for (uint32_t y = 0; y < m_height; ++y)
                for (uint32_t x = 0; x < m_width; ++x) {
                    // Red runs within a slice, green down the picture and blue from slice to
                    // slice. With 16 steps, column 35 is step 3 of slice 2, so red is 51 and blue
                    // is 34.
                    const int r = step(x % n), g = step(y), b = step(x / n);
                    // The weights add up to 1000, so a grey texel's luma is its own value and
                    // saturation leaves it unchanged.
                    const int luma = (r * 299 + g * 587 + b * 114 + 500) / 1000;
                    put(x, y,
                        Colour{Graded(r, luma, layer.amplitude, layer.first.r), Graded(g, luma, layer.amplitude, layer.first.g),
                               Graded(b, luma, layer.amplitude, layer.first.b), 255});
                }
            break;
        }
        }
        // The channels the layer does not paint keep what was there.
        if (layer.channels != 0xF)
            for (size_t i = 0; i < level.rgba.size(); ++i)
                if (!(layer.channels >> (i % 4) & 1)) level.rgba[i] = before[i];
    }
    return level;
}

TextureSource::Level TextureSource::BoxHalve(const Level& above)
{
    // A side already at 1 is not halved, so the average covers one or two texels instead of four
    // and does not read past the edge. An odd side is rounded down and its last column or row is
    // left out: a width of 5 becomes 2, made from columns 0 to 3.
    const uint32_t sx = above.width > 1 ? 2 : 1, sy = above.height > 1 ? 2 : 1;
    Level level{above.width > 1 ? above.width / 2 : 1, above.height > 1 ? above.height / 2 : 1, {}};
    level.rgba.resize(size_t(level.width) * level.height * 4);
    const uint32_t n = sx * sy;
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x)
            for (int ch = 0; ch < 4; ++ch) {
                uint32_t sum = 0;
                for (uint32_t dy = 0; dy < sy; ++dy)
                    for (uint32_t dx = 0; dx < sx; ++dx)
                        sum += above.rgba[((size_t(y) * sy + dy) * above.width + size_t(x) * sx + dx) * 4 + ch];
                // Rounds to nearest: four texels adding up to 10 give (10 + 2) / 4 = 3. Alpha is
                // averaged like the colours and does not weight them.
                level.rgba[(size_t(y) * level.width + x) * 4 + ch] = uint8_t((sum + n / 2) / n);
            }
    return level;
}

// Paints afresh on each call and returns the levels largest first, the order the file writer
// needs. There is always at least the full-size one.
std::vector<TextureSource::Level> TextureSource::Levels() const
{
    std::vector<Level> levels;
    levels.push_back(Paint());
    // Each level is made from the one before, so rounding carries down the chain. The new level is
    // complete before it is added, so growth of the list cannot disturb the one being read.
    for (uint32_t i = 1; i < GetLevelCount(); ++i) levels.push_back(BoxHalve(levels.back()));
    return levels;
}

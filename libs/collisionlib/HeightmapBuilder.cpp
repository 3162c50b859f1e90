// The height-map builder: a ground description read line by line, each key's values
// range-checked where read, then sampled and coded into a ".hmt" file.
#include "libs/collisionlib/HeightmapBuilder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace CollisionLib {

namespace {

// Turns a text description of the ground into the bytes of a height map. ParseText must run first:
// it checks each statement and stores it in the members, which the const methods then only read.
// Build checks that the required parts are present, samples HeightAt and SurfaceAt at each grid
// point, packs both into 16 bits and writes header and samples big-endian. Both lookups ask
// RoadAt, so a road's flat height and its surface cover the same strip.
constexpr float kPi = 3.14159265358979f;
// Far enough for any track; keeps every product of the grid arithmetic finite.
constexpr float kMaxCoordinate = 100000.0f;

void PutU32BE(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutFloatBE(std::vector<uint8_t>& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32BE(out, bits);
}

void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    // The zeroed field pads a short name. ParseText refuses names of 64 bytes or more, which keeps
    // the copy inside the field and leaves at least one closing zero.
    uint8_t field[64] = {};
    std::memcpy(field, name.data(), name.size());
    out.insert(out.end(), field, field + 64);
}

// Exactly `count` finite numbers within +-kMaxCoordinate, and nothing after them.
bool Numbers(std::istringstream& in, float* out, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        std::string word;
        if (!(in >> word)) return false;
        char* end = nullptr;
        const float v = std::strtof(word.c_str(), &end);
        // The whole word must be consumed, so "12m" is refused. The range limit also keeps the
        // later conversions of these floats to uint32_t within range, once a caller has ruled out
        // negatives.
        if (!end || *end != 0 || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
        out[i] = v;
    }
    std::string rest;
    return !(in >> rest);
}

} // namespace

// Statements add to what the object already holds: a repeated grid, corner, slope, base or patch
// replaces the earlier one, while surfaces, hills and roads are appended. Parsing stops at the
// first bad line, and the statements before it stay stored.
bool HeightmapBuilder::ParseText(std::string_view text, std::string& o_error)
{
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The comment is cut before the key is read, so a line with only a comment counts as
        // blank. Skipped lines still advance the number, which keeps error messages in step with
        // the text.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string key;
        if (!(in >> key)) continue;
        const std::string at = "line " + std::to_string(number) + ": " + key;
        float v[4] = {};
        if (key == "grid") {
            if (!Numbers(in, v, 2) || v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]) || v[0] < 2 || v[1] < 2 ||
                v[0] > kMaxSamples || v[1] > kMaxSamples)
                return o_error = at + " needs two whole numbers of samples, 2 to 1024", false;
            m_columns = uint32_t(v[0]);
            m_rows = uint32_t(v[1]);
        } else if (key == "lower" || key == "upper") {
            if (!Numbers(in, v, 3)) return o_error = at + " needs three numbers (metres)", false;
            (key == "lower" ? m_lower : m_upper) = ZUN::GVector3{v[0], v[1], v[2]};
            (key == "lower" ? m_bLower : m_bUpper) = true;
        } else if (key == "surface") {
            Surface s;
            std::string rest;
            if (!(in >> s.source >> s.material) || (in >> rest))
                return o_error = at + " needs a source and a material name", false;
            if (s.source.size() >= 64 || s.material.size() >= 64) return o_error = at + ": a name longer than 63 bytes", false;
            // The index has to fit the top 4 bits of a sample, so 15 is the highest one.
            if (m_surfaces.size() == kMaxSurfaces) return o_error = at + ": more than 16 surfaces", false;
            m_surfaces.push_back(s);
        } else if (key == "slope") {
            if (!Numbers(in, v, 1) || std::fabs(v[0]) > 1.0f) return o_error = at + " needs a number from -1 to 1", false;
            m_slope = v[0];
        } else if (key == "base") {
            if (!Numbers(in, v, 1)) return o_error = at + " needs a height (metres)", false;
            m_base = v[0];
            m_bBase = true;
        } else if (key == "hill") {
            if (!Numbers(in, v, 4) || !(v[2] > 0.0f))
                return o_error = at + " needs X Z, a radius above 0 and a height (metres)", false;
            m_hills.push_back({v[0], v[1], v[2], v[3]});
        } else if (key == "road") {
            if (!Numbers(in, v, 3) || !(v[0] < v[1]) || v[2] != std::floor(v[2]) || v[2] < 0)
                return o_error = at + " needs X0 below X1 and a surface index", false;
            // Surfaces must precede the roads that use them. Since records are never removed, an
            // index accepted here stays valid for Build.
            if (uint32_t(v[2]) >= m_surfaces.size())
                return o_error = at + ": surface " + std::to_string(uint32_t(v[2])) + " is not given before it", false;
            m_roads.push_back({v[0], v[1], uint32_t(v[2])});
        } else if (key == "patch") {
            // Three numbers, or four: the fourth the pieces a side each patch's mesh is cut into.
            const std::streampos after = in.tellg();
            uint32_t pieces = 1;
            // The four-number form is tried first. If it fails, the stream is in a failed state
            // and part-way through the line, so it is cleared and moved back before three numbers
            // are tried.
            if (Numbers(in, v, 4)) {
                if (v[3] != std::floor(v[3]) || v[3] < 1 || v[3] > 16)
                    return o_error = at + ": the pieces a side must be a whole number from 1 to 16", false;
                pieces = uint32_t(v[3]);
            } else {
                in.clear();
                in.seekg(after);
                // A zero size fails the range check below, so malformed numbers and out-of-range
                // ones share one error message.
                if (!Numbers(in, v, 3)) v[0] = 0;
            }
            if (v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]) || v[2] != std::floor(v[2]) || v[0] < 1 ||
                v[0] > 1024 || v[1] < 1 || v[1] > 1024 || v[2] < 2 || v[2] > 256)
                return o_error = at + " needs whole metres SX and SZ (1 to 1024) and 2 to 256 texels", false;
            // A picture of T texels has T - 1 spans between its edges. With 65 texels, 4 pieces
            // and 32 metres, each piece gets 16 spans and 8 metres; 64 texels would leave 63 spans
            // and be refused.
            if ((uint32_t(v[2]) - 1) % pieces != 0 || uint32_t(v[0]) % pieces != 0 || uint32_t(v[1]) % pieces != 0)
                return o_error = at + ": " + std::to_string(pieces) +
                                 " pieces a side do not divide the texels' spans and the metres evenly",
                       false;
            m_bPatch = true;
            // Kept because the fit to the box can only be judged once all lines are read, and that
            // error still has to name this line.
            m_patchLine = number;
            m_patch.sizeX = v[0];
            m_patch.sizeZ = v[1];
            m_patch.texels = uint32_t(v[2]);
            m_patch.pieces = pieces;
        } else {
            return o_error = at + " is no key of a height map", false;
        }
    }
    return true;
}

const HeightmapBuilder::Road* HeightmapBuilder::RoadAt(float x) const
{
    // Both ends belong to the strip, and where strips overlap the one given first wins.
    for (const Road& road : m_roads)
        if (x >= road.x0 && x <= road.x1) return &road;
    return nullptr;
}

uint32_t HeightmapBuilder::SurfaceAt(float x) const
{
    const Road* road = RoadAt(x);
    return road ? road->surface : 0;
}

float HeightmapBuilder::HeightAt(float x, float z) const
{
    // The slope is measured from z 0, not from the box's lower corner: base 10 and slope 0.1 give
    // 12 at z 20.
    const float base = (m_bBase ? m_base : 0.5f * (m_lower.y + m_upper.y)) + m_slope * z;
    if (RoadAt(x)) return base;
    float height = base;
    for (const Hill& hill : m_hills) {
        const float dx = x - hill.x, dz = z - hill.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        // The bell falls smoothly from full height at the centre to 0 at the radius: height 4 and
        // radius 10 add 4 at distance 0 and 2 at distance 5. Overlapping hills add up. The radius
        // is above 0 by ParseText's check, so the division is defined.
        if (d < hill.radius) height += hill.height * 0.5f * (1.0f + std::cos(kPi * d / hill.radius));
    }
    return height;
}

bool HeightmapBuilder::GetPatchLayout(PatchLayout& o_layout, std::string& o_error) const
{
    // Cleared first so that an empty reason with a false result means there is no patch statement,
    // not a bad one.
    o_error.clear();
    if (!m_bPatch) return false;
    const std::string at = "line " + std::to_string(m_patchLine) + ": patch";
    const double across = double(m_upper.x - m_lower.x) / m_patch.sizeX;
    const double along = double(m_upper.z - m_lower.z) / m_patch.sizeZ;
    // The tolerance grows with the count to absorb float rounding in the corners: 10.0005 passes
    // as 10, while 10.5 is refused.
    const auto whole = [](double n) { return n >= 1.0 && std::fabs(n - std::round(n)) <= 1e-4 * n; };
    if (!whole(across) || !whole(along))
        return o_error = at + ": the box's x and z sizes are no whole numbers of patches", false;
    if (std::round(across) * std::round(along) > 4096.0) return o_error = at + ": more than 4096 patches", false;
    o_layout = m_patch;
    o_layout.across = uint32_t(std::lround(across));
    o_layout.along = uint32_t(std::lround(along));
    return true;
}

bool HeightmapBuilder::Build(std::vector<uint8_t>& o_bytes, std::string& o_error) const
{
    if (m_columns == 0) return o_error = "no grid", false;
    if (!m_bLower || !m_bUpper) return o_error = "no lower or upper corner", false;
    if (!(m_upper.x > m_lower.x) || !(m_upper.y > m_lower.y) || !(m_upper.z > m_lower.z))
        return o_error = "upper corner not above the lower on every axis", false;
    if (m_surfaces.empty()) return o_error = "no surface", false;
    // Patches that do not fill the box are refused here too, so both tools refuse one description.
    if (PatchLayout layout; m_bPatch && !GetPatchLayout(layout, o_error)) return false;
    // Dividing by the sample count, not by one less, matches how the grid is read back: 4 columns
    // over 0 to 100 stand at 0, 25, 50 and 75.
    const float cellX = (m_upper.x - m_lower.x) / float(m_columns), cellZ = (m_upper.z - m_lower.z) / float(m_rows);
    std::vector<uint16_t> samples(size_t(m_columns) * m_rows);
    for (uint32_t r = 0; r < m_rows; ++r)
        for (uint32_t c = 0; c < m_columns; ++c) {
            const float x = m_lower.x + float(c) * cellX, z = m_lower.z + float(r) * cellZ;
            const float height = HeightAt(x, z);
            // Written as negated comparisons so that a height that is not a number is refused too.
            if (!(height >= m_lower.y) || !(height <= m_upper.y)) {
                char text[160];
                std::snprintf(text, sizeof text, "sample (%u, %u) at x %.2f, z %.2f: height %.2f outside the box's %.2f to %.2f",
                              c, r, double(x), double(z), double(height), double(m_lower.y), double(m_upper.y));
                return o_error = text, false;
            }
            // In a box from 0 to 50, height 25 gives 2047.5, rounded to 2048; with surface 1 the
            // sample is 4096 + 2048 = 6144. The cap keeps a code from spilling into the surface
            // bits.
            const uint32_t code = uint32_t(std::lround((height - m_lower.y) / (m_upper.y - m_lower.y) * 4095.0f));
            samples[size_t(r) * m_columns + c] = uint16_t((code > 4095 ? 4095 : code) | (SurfaceAt(x) << 12));
        }
    // Output is touched only after every sample has passed, so a failed build leaves the caller's
    // bytes unchanged.
    o_bytes.clear();
    PutU32BE(o_bytes, 1);
    PutU32BE(o_bytes, uint32_t(m_surfaces.size()));
    for (const Surface& s : m_surfaces) {
        PutName(o_bytes, s.source);
        PutName(o_bytes, s.material);
    }
    // The order from here must match the loader's: grid marks, sample counts, both corners, then
    // samples row by row along z with x running fastest.
    for (uint32_t v : {1u, 16u, 4u, m_columns, m_rows}) PutU32BE(o_bytes, v);
    for (float v : {m_lower.x, m_lower.y, m_lower.z, m_upper.x, m_upper.y, m_upper.z}) PutFloatBE(o_bytes, v);
    for (uint16_t s : samples) {
        o_bytes.push_back(uint8_t(s >> 8));
        o_bytes.push_back(uint8_t(s));
    }
    return true;
}

} // namespace CollisionLib

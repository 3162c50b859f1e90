#include "tools/trackgen/TrackScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The sample's colours (its README lists them for the picture checks).
constexpr uint32_t kTarmac = 0xFF5A5A5F;
constexpr uint32_t kGravel = 0xFF967850;
constexpr uint32_t kVerge = 0xFF3C6E32;
constexpr uint32_t kSceneGround = 0xFF376430;
constexpr uint32_t kMud = 0xFF5A4632;
constexpr uint32_t kSnow = 0xFFE6E8EE;
// The ground grid's cell and how far below the collision ground it lies, so that the verges
// drawn on the collision ground stay in front of it.
constexpr float kGroundCell = 100.0f;
constexpr float kGroundDrop = 0.05f;
// Over a line that climbs the ground follows the road's heights in smaller cells, and lies
// lower, so that a cell's slope between two heights stays under the road.
constexpr float kHillyGroundCell = 25.0f;
constexpr float kHillyGroundDrop = 0.6f;
// The posts stand half a metre beyond the shoulder; the trees keep two metres off the verge
// and stand within 30 m beyond that.
constexpr float kPostOut = 0.5f;
constexpr float kTreeClear = 2.0f;
constexpr float kTreeReach = 30.0f;
// A wood's trees stand within 6 m beyond that.
constexpr float kWoodReach = 6.0f;
// Over a line that climbs: the coarse ground's cell (under the fine tiles, it lies below the
// lowest fine height round each of its corners, and a little lower still), the fine tiles'
// cells across, which are laid only where the road passes within reach of them, and how far
// from the eye a fine tile is drawn (beyond, the coarse ground alone).
constexpr float kCoarseGroundCell = 200.0f;
constexpr float kCoarseGroundDrop = 0.5f;
constexpr int kGroundTileCells = 12;
constexpr float kGroundTileReach = 150.0f;
constexpr const char* kGroundTileLevels = "350";
// The instanced trees' and posts' levels: each kind's meshes near and farther, and how far
// from the eye each is drawn (a post beyond 300 m is under a pixel's width).
constexpr const char* kTreeLevels = "80 2000";
constexpr const char* kPostLevels = "40 300";
// A ribbon piece (two chunks, about 200 m): whole near the eye, beyond with a section every
// 10 m.
constexpr const char* kRibbonLevels = "250 3000";
constexpr size_t kChunksAPiece = 2;
constexpr size_t kFarRibbonStep = 5;

bool Number(const std::string& word, double low, double high, double& out)
{
    const char* begin = word.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
    out = v;
    return true;
}

std::string Text(float v)
{
    return CollisionLib::TrackCentreLine::NumberText(v);
}

std::string Hex(uint32_t v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", unsigned(v));
    return buffer;
}

// The written value: what the archive will hold, so that every check sees the same numbers.
float Written(float v)
{
    return std::strtof(Text(v).c_str(), nullptr);
}

ZUN::GVector3 Right(const ZUN::GVector3& heading)
{
    return {heading.z, 0.0f, -heading.x};
}

void Grow(TrackScene::Chunk& c, const ZUN::GVector3& p)
{
    if (c.vertices.size() == 1) c.boxMin = c.boxMax = p;
    c.boxMin = {std::min(c.boxMin.x, p.x), std::min(c.boxMin.y, p.y), std::min(c.boxMin.z, p.z)};
    c.boxMax = {std::max(c.boxMax.x, p.x), std::max(c.boxMax.y, p.y), std::max(c.boxMax.z, p.z)};
}

// A small fixed generator: the same seed plants the same trees on every build.
struct Random {
    uint32_t state;
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

std::string BoxText(const ZUN::GVector3& lo, const ZUN::GVector3& hi);

// A chunk as a mesh of coloured vertices; with `boxed` its box too (which an instanced
// object's copies are culled by).
std::string MeshXml(const std::string& name, const std::string& material, const TrackScene::Chunk& c, bool boxed = false)
{
    std::string s = "  <Mesh Name=\"" + name + "\" Material=\"" + material +
                    "\" Type=\"TriangleList\" Layout=\"Position:Float3 Normal:Float3 Colour:Colour TexCoord0:Float2\"" +
                    (boxed ? " Box=\"" + BoxText(c.boxMin, c.boxMax) + "\"" : std::string()) + ">\n    <Vertices>\n";
    for (const TrackScene::Vertex& v : c.vertices)
        s += "      " + Text(v.position.x) + " " + Text(v.position.y) + " " + Text(v.position.z) + " 0 1 0 " +
             Hex(v.colour) + " " + Text(v.u) + " " + Text(v.v) + "\n";
    s += "    </Vertices>\n    <Indices>";
    for (size_t i = 0; i < c.indices.size(); ++i) s += (i ? " " : "") + std::to_string(c.indices[i]);
    s += "</Indices>\n  </Mesh>\n";
    return s;
}

// The same without the vertices' colours (a mesh whose material carries its colour), with
// its box (which an instanced object's copies are culled by).
std::string PlainMeshXml(const std::string& name, const std::string& material, const TrackScene::Chunk& c)
{
    std::string s = "  <Mesh Name=\"" + name + "\" Material=\"" + material +
                    "\" Type=\"TriangleList\" Layout=\"Position:Float3 Normal:Float3 TexCoord0:Float2\" Box=\"" +
                    BoxText(c.boxMin, c.boxMax) + "\">\n    <Vertices>\n";
    for (const TrackScene::Vertex& v : c.vertices)
        s += "      " + Text(v.position.x) + " " + Text(v.position.y) + " " + Text(v.position.z) + " 0 1 0 " + Text(v.u) +
             " " + Text(v.v) + "\n";
    s += "    </Vertices>\n    <Indices>";
    for (size_t i = 0; i < c.indices.size(); ++i) s += (i ? " " : "") + std::to_string(c.indices[i]);
    s += "</Indices>\n  </Mesh>\n";
    return s;
}

// The most copies one instanced object holds (the archive's bound).
constexpr size_t kMostCopiesAnObject = 4096;

// `part`'s vertices and triangles added to `whole`.
void JoinChunk(TrackScene::Chunk& whole, const TrackScene::Chunk& part)
{
    const uint32_t first = uint32_t(whole.vertices.size());
    for (const TrackScene::Vertex& v : part.vertices) {
        whole.vertices.push_back(v);
        Grow(whole, v.position);
    }
    for (uint32_t i : part.indices) whole.indices.push_back(first + i);
}

// A ribbon chunk seen far off: its sections every `step` (the first and the last always), the
// same vertices where it keeps them, so that it meets the chunks beside it.
TrackScene::Chunk CoarseRibbon(const TrackScene::Chunk& fine, size_t step)
{
    constexpr size_t per = 2 * TrackScene::kBands;
    const size_t sections = fine.vertices.size() / per;
    TrackScene::Chunk c;
    std::vector<size_t> kept;
    for (size_t k = 0; k + 1 < sections; k += step) kept.push_back(k);
    if (sections > 0) kept.push_back(sections - 1);
    for (size_t k : kept)
        for (size_t v = 0; v < per; ++v) {
            c.vertices.push_back(fine.vertices[k * per + v]);
            Grow(c, c.vertices.back().position);
        }
    for (uint32_t i = 0; i + 1 < uint32_t(kept.size()); ++i)
        for (uint32_t b = 0; b < uint32_t(TrackScene::kBands); ++b) {
            const uint32_t a0 = i * uint32_t(per) + 2 * b, a1 = a0 + 1, b0 = a0 + uint32_t(per), b1 = b0 + 1;
            c.indices.insert(c.indices.end(), {a0, b0, a1, a1, b0, b1});
        }
    return c;
}

std::string BoxText(const ZUN::GVector3& lo, const ZUN::GVector3& hi)
{
    return Text(lo.x) + " " + Text(lo.y) + " " + Text(lo.z) + " " + Text(hi.x) + " " + Text(hi.y) + " " + Text(hi.z);
}

} // namespace

bool TrackScene::ParseDress(std::string_view text, std::string* error)
{
    Dress read = m_dress;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::vector<std::string> words = CollisionLib::TrackCentreLine::Words(line);
        if (words.empty() || words[0] != "dress") continue;
        if (words.size() != 3) return fail("dress takes a word and one number");
        const std::string& w = words[1];
        double v = 0.0;
        if (w == "posts") {
            if (!Number(words[2], 0.0, 1000.0, v) || (v > 0.0 && v < 5.0))
                return fail("dress posts takes 0 (none) or 5 to 1000 metres");
            read.PostSpacing = float(v);
        } else if (w == "trees") {
            if (!Number(words[2], 0.0, 50.0, v)) return fail("dress trees takes 0 to 50 trees per 100 m");
            read.TreesPer100m = float(v);
        } else if (w == "seed") {
            if (!Number(words[2], 0.0, 2147483647.0, v) || v != std::floor(v))
                return fail("dress seed takes a whole number, 0 to 2147483647");
            read.Seed = uint32_t(v);
        } else if (w == "shoulder") {
            if (!Number(words[2], 0.0, 10.0, v)) return fail("dress shoulder takes 0 to 10 metres");
            read.Shoulder = float(v);
        } else if (w == "verge") {
            if (!Number(words[2], 0.5, 50.0, v)) return fail("dress verge takes 0.5 to 50 metres");
            read.Verge = float(v);
        } else if (w == "flags") {
            if (words[2] != "0" && words[2] != "1") return fail("dress flags takes 0 (none) or 1");
            read.Flags = words[2] == "1";
        } else if (w == "start" || w == "finish") {
            if (!Number(words[2], 0.0, double(CollisionLib::TrackCentreLine::kMaxLength), v))
                return fail("dress " + w + " takes a distance along the line, 0 to 60000 metres");
            (w == "start" ? read.Start : read.Finish) = float(v);
        } else if (w == "wood") {
            if (!Number(words[2], 0.0, 50.0, v)) return fail("dress wood takes 0 to 50 trees per 100 m");
            read.WoodTreesPer100m = float(v);
        } else if (w == "woodfrom" || w == "woodto") {
            if (!Number(words[2], 0.0, double(CollisionLib::TrackCentreLine::kMaxLength), v))
                return fail("dress " + w + " takes a distance along the line, 0 to 60000 metres");
            (w == "woodfrom" ? read.WoodFrom : read.WoodTo) = float(v);
        } else if (w == "instances") {
            if (words[2] != "0" && words[2] != "1") return fail("dress instances takes 0 (an object each) or 1");
            read.Instances = words[2] == "1";
        } else if (w == "probes") {
            if (!Number(words[2], 0.0, 1000.0, v) || (v > 0.0 && v < 5.0))
                return fail("dress probes takes 0 (none) or 5 to 1000 metres");
            read.ProbeSpacing = float(v);
        } else if (w == "sunazimuth") {
            if (!Number(words[2], 0.0, 360.0, v)) return fail("dress sunazimuth takes 0 to 360 degrees");
            read.SunAzimuth = float(v);
        } else if (w == "sunheight") {
            if (!Number(words[2], 0.0, 90.0, v)) return fail("dress sunheight takes 0 to 90 degrees");
            read.SunHeight = float(v);
        } else {
            return fail("unknown dress word \"" + w.substr(0, 32) + "\"");
        }
    }
    m_dress = read;
    return true;
}

void TrackScene::Build(const CollisionLib::TrackCentreLine& line)
{
    m_chunks.clear();
    m_along.clear();
    m_placed.clear();
    m_ground = Chunk();
    m_roadMin = m_roadMax = {0.0f, 0.0f, 0.0f};
    const float w = line.HalfWidth, s = m_dress.Shoulder, g = m_dress.Verge;
    const bool gravelRoad = line.Material.rfind("GRAV", 0) == 0;
    m_surface = gravelRoad ? "Gravel" : "Tarmac";
    // The road's colour by its section's material.
    auto roadColour = [](const std::string& surface) {
        if (surface.rfind("GRAV", 0) == 0) return kGravel;
        if (surface.rfind("MUD", 0) == 0) return kMud;
        if (surface.rfind("SNOW", 0) == 0) return kSnow;
        return kTarmac;
    };

    const std::vector<CollisionLib::TrackCentreLine::Frame> frames = line.FramesEvery(kSectionStep);
    // Each section's vertices once: a chunk's last section is the next chunk's first, the same numbers.
    std::vector<std::vector<Vertex>> sections;
    for (const auto& f : frames) {
        m_along.push_back(f.along);
        // The band edges across the line, from the left verge's outer edge to the right one's.
        const float fw = f.halfWidth > 0.0f ? f.halfWidth : w;
        const float edges[kBands + 1] = {-(fw + s + g), -(fw + s), -fw, fw, fw + s, fw + s + g};
        const uint32_t colours[kBands] = {kVerge, kGravel, roadColour(f.surface), kGravel, kVerge};
        const ZUN::GVector3 r = Right(f.heading);
        std::vector<Vertex> vs;
        for (int b = 0; b < kBands; ++b)
            for (int side = 0; side < 2; ++side) {
                const float o = edges[b + side];
                Vertex v;
                v.position = {Written(f.point.x + r.x * o), Written(f.point.y), Written(f.point.z + r.z * o)};
                v.colour = colours[b];
                v.u = Written(float(side));
                // The road's texture runs along it, a repeat every 10 m.
                v.v = Written(f.along / 10.0f);
                vs.push_back(v);
            }
        for (int side = 0; side < 2; ++side) {
            const ZUN::GVector3& p = vs[size_t(2 * kRoadBand + side)].position;
            if (sections.empty() && side == 0) m_roadMin = m_roadMax = p;
            m_roadMin = {std::min(m_roadMin.x, p.x), std::min(m_roadMin.y, p.y), std::min(m_roadMin.z, p.z)};
            m_roadMax = {std::max(m_roadMax.x, p.x), std::max(m_roadMax.y, p.y), std::max(m_roadMax.z, p.z)};
        }
        sections.push_back(vs);
    }
    for (size_t first = 0; first + 1 < sections.size(); first += kSectionsPerChunk) {
        const size_t last = std::min(sections.size() - 1, first + kSectionsPerChunk);
        Chunk c;
        for (size_t i = first; i <= last; ++i)
            for (const Vertex& v : sections[i]) {
                c.vertices.push_back(v);
                Grow(c, v.position);
            }
        const uint32_t per = 2 * kBands;
        for (uint32_t i = 0; i < uint32_t(last - first); ++i)
            for (uint32_t b = 0; b < uint32_t(kBands); ++b) {
                const uint32_t a0 = i * per + 2 * b, a1 = a0 + 1, b0 = a0 + per, b1 = b0 + 1;
                // Seen from above (y up), wound as the stage's other ground is.
                c.indices.insert(c.indices.end(), {a0, b0, a1, a1, b0, b1});
            }
        m_chunks.push_back(std::move(c));
    }

    // The ground over the collision ground's extent.
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    for (const ZUN::GVector3& p : line.Points())
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    x0 -= line.Margin, x1 += line.Margin, z0 -= line.Margin, z1 += line.Margin;
    m_groundTiles.clear();
    auto groundVertex = [](float x, float y, float z) {
        Vertex v;
        v.position = {Written(x), Written(y), Written(z)};
        v.colour = kSceneGround;
        return v;
    };
    if (!line.Hilly()) {
        // Flat: one quad a little below the collision ground, wound as the grid was.
        for (float z : {z0, z1})
            for (float x : {x0, x1}) {
                m_ground.vertices.push_back(groundVertex(x, -kGroundDrop, z));
                Grow(m_ground, m_ground.vertices.back().position);
            }
        m_ground.indices = {0, 2, 1, 1, 2, 3};
    } else {
        // The road's heights on a grid of fine cells over the whole extent.
        const float cell = kHillyGroundCell, drop = kHillyGroundDrop;
        const int nx = std::max(1, int(std::ceil((x1 - x0) / cell)));
        const int nz = std::max(1, int(std::ceil((z1 - z0) / cell)));
        const std::vector<float> heights = line.GroundHeights(x0, z0, cell, nx, nz);
        auto fineX = [&](int i) { return std::min(x1, x0 + cell * float(i)); };
        auto fineZ = [&](int j) { return std::min(z1, z0 + cell * float(j)); };
        auto fineY = [&](int i, int j) { return heights[size_t(j * (nx + 1) + i)] - drop; };
        // The coarse ground: each corner below every fine height of the cells round it.
        const int per = int(std::round(kCoarseGroundCell / cell));
        const int cx = (nx + per - 1) / per, cz = (nz + per - 1) / per;
        for (int j = 0; j <= cz; ++j)
            for (int i = 0; i <= cx; ++i) {
                float low = 1e30f;
                for (int b = std::max(0, (j - 1) * per); b <= std::min(nz, (j + 1) * per); ++b)
                    for (int a = std::max(0, (i - 1) * per); a <= std::min(nx, (i + 1) * per); ++a) low = std::min(low, fineY(a, b));
                m_ground.vertices.push_back(groundVertex(fineX(std::min(nx, i * per)), low - kCoarseGroundDrop, fineZ(std::min(nz, j * per))));
                Grow(m_ground, m_ground.vertices.back().position);
            }
        for (int j = 0; j < cz; ++j)
            for (int i = 0; i < cx; ++i) {
                const uint32_t a = uint32_t(j * (cx + 1) + i), b = a + 1, c = a + uint32_t(cx + 1), d = c + 1;
                m_ground.indices.insert(m_ground.indices.end(), {a, c, b, b, c, d});
            }
        // The fine tiles the road passes near.
        const std::vector<ZUN::GVector3> along = line.Points();
        for (int tj = 0; tj * kGroundTileCells < nz; ++tj)
            for (int ti = 0; ti * kGroundTileCells < nx; ++ti) {
                const int i0 = ti * kGroundTileCells, i1 = std::min(nx, i0 + kGroundTileCells);
                const int j0 = tj * kGroundTileCells, j1 = std::min(nz, j0 + kGroundTileCells);
                const float lx = fineX(i0) - kGroundTileReach, hx = fineX(i1) + kGroundTileReach;
                const float lz = fineZ(j0) - kGroundTileReach, hz = fineZ(j1) + kGroundTileReach;
                bool near = false;
                for (const ZUN::GVector3& p : along)
                    if (p.x >= lx && p.x <= hx && p.z >= lz && p.z <= hz) {
                        near = true;
                        break;
                    }
                if (!near) continue;
                GroundTile tile;
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i) {
                        tile.chunk.vertices.push_back(groundVertex(fineX(i), fineY(i, j), fineZ(j)));
                        Grow(tile.chunk, tile.chunk.vertices.back().position);
                    }
                const int w = i1 - i0;
                for (int j = 0; j < j1 - j0; ++j)
                    for (int i = 0; i < w; ++i) {
                        const uint32_t a = uint32_t(j * (w + 1) + i), b = a + 1, c = a + uint32_t(w + 1), d = c + 1;
                        tile.chunk.indices.insert(tile.chunk.indices.end(), {a, c, b, b, c, d});
                    }
                m_groundTiles.push_back(std::move(tile));
            }
    }

    const float length = line.Length();
    // Marker posts on both sides.
    if (m_dress.PostSpacing > 0.0f)
        for (const auto& f : line.FramesEvery(m_dress.PostSpacing)) {
            const ZUN::GVector3 r = Right(f.heading);
            for (float side : {-1.0f, 1.0f}) {
                const float o = side * ((f.halfWidth > 0.0f ? f.halfWidth : w) + s + kPostOut);
                m_placed.push_back({"TrackPost", {f.point.x + r.x * o, f.point.y + 0.5f, f.point.z + r.z * o}, f.heading});
            }
        }
    // Gates: two uprights beyond the shoulders and the banner across.
    const float finish = m_dress.Finish < 0.0f ? length : std::min(m_dress.Finish, length);
    m_startPoint = line.PointAt(std::min(m_dress.Start, length), 0.0f, &m_startHeading);
    for (float along : {std::min(m_dress.Start, length), finish}) {
        ZUN::GVector3 h;
        const ZUN::GVector3 p = line.PointAt(along, 0.0f, &h);
        const ZUN::GVector3 r = Right(h);
        for (float side : {-1.0f, 1.0f}) {
            const float o = side * (w + s);
            m_placed.push_back({"TrackGateUpright", {p.x + r.x * o, p.y + 2.0f, p.z + r.z * o}, h});
        }
        m_placed.push_back({"TrackGateBanner", {p.x, p.y + 3.6f, p.z}, h});
    }
    // Flags: a banner each side, between poles 2.5 m before and after the gate, 1.5 m beyond
    // its uprights.
    m_flagPoles.clear();
    if (m_dress.Flags) {
        const float start = std::min(m_dress.Start, length);
        const ZUN::GVector3 first = line.PointAt(start, 0.0f);
        for (float along : {start, finish}) {
            ZUN::GVector3 h;
            const ZUN::GVector3 p = line.PointAt(along, 0.0f, &h);
            const float dx = p.x - first.x, dz = p.z - first.z;
            if (along != start && dx * dx + dz * dz < 100.0f) continue;
            const ZUN::GVector3 r = Right(h);
            for (float side : {-1.0f, 1.0f})
                for (float step : {-2.5f, 2.5f}) {
                    const float o = side * (w + s + 1.5f);
                    m_flagPoles.push_back(
                        {"TrackFlagPole", {p.x + r.x * o + h.x * step, p.y + 1.5f, p.z + r.z * o + h.z * step}, h});
                }
        }
    }
    // Trees beyond the verges, kept off every part of the line (a bend may come back near).
    const std::vector<ZUN::GVector3> points = line.Points();
    float widest = w;
    for (const auto& piece : line.Pieces()) widest = std::max(widest, piece.halfWidth);
    const float clear = widest + s + g + kTreeClear;
    auto offTheRoad = [&](const ZUN::GVector3& t) {
        for (const ZUN::GVector3& p : points)
            if ((p.x - t.x) * (p.x - t.x) + (p.z - t.z) * (p.z - t.z) < clear * clear) return false;
        return true;
    };
    Random random{m_dress.Seed * 2654435761u + 1u};
    const int trees = int(std::floor(length / 100.0f * m_dress.TreesPer100m));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < trees; ++i) {
            const float along = random.Next() * length;
            const float out = clear + random.Next() * kTreeReach;
            const float tall = 0.8f + 0.5f * random.Next();
            const ZUN::GVector3 p = line.PointAt(along, side ? out : -out);
            const ZUN::GVector3 t{p.x, p.y + 2.5f * tall, p.z};
            if (offTheRoad(t)) m_placed.push_back({"TrackTree", t, {0.0f, 0.0f, 1.0f}, tall});
        }
    // The wood's trees stand close to the verges, within a few metres beyond them, along its
    // stretch only (after the scattered ones: the same seed keeps those where they were).
    const float woodFrom = std::clamp(m_dress.WoodFrom, 0.0f, length);
    const float woodTo = std::clamp(m_dress.WoodTo, 0.0f, length);
    const int woodTrees = int(std::floor((woodTo - woodFrom) / 100.0f * m_dress.WoodTreesPer100m));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < woodTrees; ++i) {
            const float along = woodFrom + random.Next() * (woodTo - woodFrom);
            const float out = clear + random.Next() * kWoodReach;
            const float tall = 1.0f + 0.6f * random.Next();
            const ZUN::GVector3 p = line.PointAt(along, side ? out : -out);
            const ZUN::GVector3 t{p.x, p.y + 2.5f * tall, p.z};
            if (offTheRoad(t)) m_placed.push_back({"TrackTree", t, {0.0f, 0.0f, 1.0f}, tall});
        }
}

size_t TrackScene::Triangles() const
{
    size_t n = m_ground.indices.size() / 3;
    for (const Chunk& c : m_chunks) n += c.indices.size() / 3;
    return n;
}

std::string TrackScene::Elements(const std::string& stage) const
{
    // Instanced trees, posts and gates take the effect's technique that places each copy (the
    // gates' own material: the flags' poles are plain objects of the same colour).
    const std::string copies = m_dress.Instances ? "Instanced" : "Main";
    const std::string gate = m_dress.Instances ? "TrackGateCopies" : "TrackGate";
    std::string s =
        "  <!-- Made by trackgen from the stage's centre line: the road, shoulders and verges in chunks of\n"
        "       about 100 m on the collision ground, the ground round them, posts, trees and gates. -->\n"
        "  <Material Name=\"TrackGround\" Effect=\"Generic.fx\" Technique=\"VertexColour\">\n"
        "    <Param Name=\"Diffuse\" Value=\"1 1 1 1\"/>\n  </Material>\n"
        "  <Material Name=\"TrackPost\" Effect=\"Generic.fx\" Technique=\"" + copies + "\">\n"
        "    <Param Name=\"Diffuse\" Value=\"0.9 0.9 0.85 1\"/>\n  </Material>\n"
        "  <Material Name=\"TrackTree\" Effect=\"Generic.fx\" Technique=\"" + copies + "\">\n"
        "    <Param Name=\"Diffuse\" Value=\"0.16 0.33 0.14 1\"/>\n  </Material>\n"
        "  <Material Name=\"TrackGate\" Effect=\"Generic.fx\" Technique=\"Main\">\n"
        "    <Param Name=\"Diffuse\" Value=\"0.85 0.2 0.15 1\"/>\n  </Material>\n"
        + std::string(m_dress.Instances ? "  <Material Name=\"TrackGateCopies\" Effect=\"Generic.fx\" Technique=\"Instanced\">\n"
                                          "    <Param Name=\"Diffuse\" Value=\"0.85 0.2 0.15 1\"/>\n  </Material>\n"
                                        : "") +
        "  <Mesh Name=\"TrackPost\" Material=\"TrackPost\" Shape=\"cylinder\" Radius=\"0.08\" Height=\"1\" Segments=\"4\"/>\n"
        "  <Mesh Name=\"TrackTree\" Material=\"TrackTree\" Shape=\"cylinder\" Radius=\"1.6\" Height=\"5\" Segments=\"6\"/>\n"
        + std::string(m_dress.Instances
                          // Farther, the same without their caps (the eye stands below a tree's
                          // top, and a post's is a pixel).
                          ? "  <Mesh Name=\"TrackPostSides\" Material=\"TrackPost\" Shape=\"cylinder\" Radius=\"0.08\" Height=\"1\" "
                            "Segments=\"4\" Caps=\"0\"/>\n"
                            "  <Mesh Name=\"TrackTreeSides\" Material=\"TrackTree\" Shape=\"cylinder\" Radius=\"1.6\" Height=\"5\" "
                            "Segments=\"6\" Caps=\"0\"/>\n"
                          : "") +
        "  <Mesh Name=\"TrackGateUpright\" Material=\"" + gate + "\" Shape=\"box\" Size=\"0.3 4 0.3\"/>\n";
    // The ribbon's own material: the bands' colours times the road's picture, when it has one.
    // Instanced, each chunk is drawn near the eye as it is and farther with fewer sections.
    const char* ribbon = m_dress.Instances ? "TrackRibbon" : "TrackGround";
    const std::string ribbonTechnique = m_dress.Instances ? "InstancedVertexColour" : "VertexColour";
    if (m_dress.Instances && m_roadTexture.empty())
        s += "  <Material Name=\"TrackRibbon\" Effect=\"Generic.fx\" Technique=\"InstancedVertexColour\">\n"
             "    <Param Name=\"Diffuse\" Value=\"1 1 1 1\"/>\n  </Material>\n";
    if (!m_roadTexture.empty()) {
        ribbon = "TrackRoad";
        s += "  <Texture Name=\"TrackRoad\" File=\"" + m_roadTexture +
             "\"/>\n"
             "  <Material Name=\"TrackRoad\" Effect=\"Generic.fx\" Technique=\"" + ribbonTechnique + "\">\n"
             "    <Param Name=\"Diffuse\" Value=\"1 1 1 1\"/>\n    <Map Semantic=\"DiffuseMap\" Texture=\"TrackRoad\"/>\n"
             "  </Material>\n";
    }
    // The banner spans the road between the uprights: its width from the first section.
    float across = 12.0f;
    if (!m_chunks.empty()) {
        const ZUN::GVector3& a = m_chunks[0].vertices[2].position;
        const ZUN::GVector3& b = m_chunks[0].vertices[7].position;
        across = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
    }
    s += "  <Mesh Name=\"TrackGateBanner\" Material=\"" + gate + "\" Shape=\"box\" Size=\"" + Text(across) + " 0.8 0.2\"/>\n";
    s += MeshXml("TrackGround", "TrackGround", m_ground);
    // Instanced, the ribbon is drawn in pieces of a few chunks each (one draw a piece).
    const size_t pieces = m_dress.Instances ? (m_chunks.size() + kChunksAPiece - 1) / kChunksAPiece : m_chunks.size();
    for (size_t i = 0; i < pieces; ++i) {
        if (!m_dress.Instances) {
            s += MeshXml("TrackChunk" + std::to_string(i), ribbon, m_chunks[i]);
            continue;
        }
        Chunk whole, far;
        for (size_t k = i * kChunksAPiece; k < std::min(m_chunks.size(), (i + 1) * kChunksAPiece); ++k) {
            JoinChunk(whole, m_chunks[k]);
            JoinChunk(far, CoarseRibbon(m_chunks[k], kFarRibbonStep));
        }
        s += MeshXml("TrackChunk" + std::to_string(i), ribbon, whole, true);
        s += MeshXml("TrackChunk" + std::to_string(i) + "Far", ribbon, far, true);
    }
    // Over a line that climbs, the road's pieces come first, then the fine tiles, then the
    // coarse ground: the road lies over the tiles and they over the coarse ground (each a drop
    // of half a metre or more below the one over it), and the stage's section draws its
    // objects in this order, so the depth test turns away the ground hidden under what lies
    // over it before it is shaded; the picture is the same. A flat ground lies only a few
    // centimetres under the road, so that far off the two may come to one depth, where the
    // one drawn last shows: it stays first, under the road drawn after it.
    const std::string groundObject = "  <Object Name=\"TrackGround\" Mesh=\"TrackGround\" Box=\"" +
                                     BoxText(m_ground.boxMin, m_ground.boxMax) +
                                     "\">\n    <Property Name=\"ZUN_Category\" Value=\"Static\"/>\n  </Object>\n";
    const bool groundLast = !m_groundTiles.empty();
    if (!groundLast) s += groundObject;
    for (size_t i = 0; i < pieces; ++i) {
        const std::string n = "TrackChunk" + std::to_string(i);
        if (m_dress.Instances) {
            s += "  <Object Name=\"" + n + "\" Mesh=\"" + n + " " + n + "Far\">\n    <Property Name=\"ZUN_Category\" Value=\"Static\"/>\n"
                 "    <Property Name=\"InstanceLevels\" Value=\"" + kRibbonLevels + "\"/>\n"
                 "    <Instance Position=\"0 0 0\"/>\n  </Object>\n";
            continue;
        }
        s += "  <Object Name=\"" + n + "\" Mesh=\"" + n + "\" Box=\"" + BoxText(m_chunks[i].boxMin, m_chunks[i].boxMax) +
             "\">\n    <Property Name=\"ZUN_Category\" Value=\"Static\"/>\n  </Object>\n";
    }
    if (!m_groundTiles.empty()) {
        // The fine ground near the road: tiles of one copy each, drawn near the eye only.
        char colour[64];
        std::snprintf(colour, sizeof colour, "%s %s %s 1", Text(float((kSceneGround >> 16) & 0xFF) / 255.0f).c_str(),
                      Text(float((kSceneGround >> 8) & 0xFF) / 255.0f).c_str(), Text(float(kSceneGround & 0xFF) / 255.0f).c_str());
        s += "  <Material Name=\"TrackGroundTile\" Effect=\"Generic.fx\" Technique=\"Instanced\">\n"
             "    <Param Name=\"Diffuse\" Value=\"" + std::string(colour) + "\"/>\n  </Material>\n";
        for (size_t i = 0; i < m_groundTiles.size(); ++i) {
            const GroundTile& t = m_groundTiles[i];
            const std::string n = "TrackGroundTile" + std::to_string(i);
            s += PlainMeshXml(n, "TrackGroundTile", t.chunk);
            s += "  <Object Name=\"" + n + "\" Mesh=\"" + n + "\">\n    <Property Name=\"ZUN_Category\" Value=\"Static\"/>\n"
                 "    <Property Name=\"InstanceLevels\" Value=\"" + kGroundTileLevels + "\"/>\n"
                 "    <Instance Position=\"0 0 0\"/>\n  </Object>\n";
        }
    }
    if (groundLast) s += groundObject;
    auto instanced = [&](const std::string& mesh) {
        return m_dress.Instances &&
               (mesh == "TrackTree" || mesh == "TrackPost" || mesh == "TrackGateUpright" || mesh == "TrackGateBanner");
    };
    for (size_t i = 0; i < m_placed.size(); ++i) {
        const Placed& p = m_placed[i];
        if (instanced(p.mesh)) continue;
        const ZUN::GVector3 r = Right(p.heading);
        const float k = p.scale;
        s += "  <Object Name=\"" + p.mesh + std::to_string(i) + "\" Mesh=\"" + p.mesh + "\" Matrix=\"" + Text(r.x * k) +
             " 0 " + Text(r.z * k) + " 0 0 " + Text(k) + " 0 0 " + Text(p.heading.x * k) + " 0 " + Text(p.heading.z * k) +
             " 0 " + Text(p.position.x) + " " + Text(p.position.y) + " " + Text(p.position.z) +
             " 1\">\n    <Property Name=\"ZUN_Category\" Value=\"Static\"/>\n  </Object>\n";
    }
    // The trees and the posts each one instanced object (as many as their copies need),
    // each copy at its place turned to its heading: near the eye the whole mesh, farther
    // its sides; beyond the last level's distance none.
    // The gates' uprights and banners each one object too, at every distance.
    struct CopiedKind {
        const char *mesh, *object, *meshes, *levels;
    };
    const CopiedKind kinds[] = {{"TrackTree", "TrackTrees", "TrackTree TrackTreeSides", kTreeLevels},
                                {"TrackPost", "TrackPosts", "TrackPost TrackPostSides", kPostLevels},
                                {"TrackGateUpright", "TrackGateUprights", "TrackGateUpright", nullptr},
                                {"TrackGateBanner", "TrackGateBanners", "TrackGateBanner", nullptr}};
    for (const CopiedKind& kind : kinds) {
        if (!m_dress.Instances) break;
        std::vector<const Placed*> kindCopies;
        for (const Placed& p : m_placed)
            if (p.mesh == kind.mesh) kindCopies.push_back(&p);
        for (size_t first = 0, part = 0; first < kindCopies.size(); first += kMostCopiesAnObject, ++part) {
            s += std::string("  <Object Name=\"") + kind.object + std::to_string(part) + "\" Mesh=\"" + kind.meshes +
                 "\">\n    <Property Name=\"ZUN_Category\" Value=\"Static\"/>\n";
            if (kind.levels) s += std::string("    <Property Name=\"InstanceLevels\" Value=\"") + kind.levels + "\"/>\n";
            for (size_t i = first; i < std::min(kindCopies.size(), first + kMostCopiesAnObject); ++i) {
                const Placed& p = *kindCopies[i];
                const float yaw = std::atan2(p.heading.x, p.heading.z) * 57.29578f;
                s += "    <Instance Position=\"" + Text(p.position.x) + " " + Text(p.position.y) + " " + Text(p.position.z) +
                     "\" Yaw=\"" + Text(yaw) + "\"" + (p.scale != 1.0f ? " Scale=\"" + Text(p.scale) + "\"" : std::string()) + "/>\n";
            }
            s += "  </Object>\n";
        }
    }
    if (!m_flagPoles.empty()) {
        // The flags' poles hang the banners the race's cloth simulates (the cloth settings'
        // nets), drawn in the material of "ClothNet", out of sight under the ground.
        s += "  <!-- The flags beside the gates: pairs of cloth poles, each pair a banner. -->\n"
             "  <Material Name=\"TrackFlag\" Effect=\"Generic.fx\" Technique=\"Main\">\n"
             "    <Param Name=\"Diffuse\" Value=\"0.95 0.8 0.1 1\"/>\n  </Material>\n"
             "  <Mesh Name=\"TrackFlagPole\" Material=\"TrackGate\" Shape=\"box\" Size=\"0.12 3 0.12\"/>\n"
             "  <Mesh Name=\"TrackFlag\" Material=\"TrackFlag\" Shape=\"box\" Size=\"0.1 0.1 0.1\"/>\n"
             "  <Object Name=\"ClothNet\" Matrix=\"1 0 0 0 0 1 0 0 0 0 1 0 0 -50 0 1\" Mesh=\"TrackFlag\"/>\n";
        for (size_t i = 0; i < m_flagPoles.size(); ++i) {
            const Placed& p = m_flagPoles[i];
            const ZUN::GVector3 r = Right(p.heading);
            s += "  <Object Name=\"TrackFlagPole" + std::to_string(i) + "\" Mesh=\"TrackFlagPole\" Matrix=\"" + Text(r.x) +
                 " 0 " + Text(r.z) + " 0 0 1 0 0 " + Text(p.heading.x) + " 0 " + Text(p.heading.z) + " 0 " +
                 Text(p.position.x) + " " + Text(p.position.y) + " " + Text(p.position.z) +
                 " 1\">\n    <Property Name=\"ZUN_Category\" Value=\"Static\"/>\n"
                 "    <Property Name=\"CollidableObject\" Value=\"A\"/>\n"
                 "    <Property Name=\"PhyClothType\" Value=\"Net1\"/>\n"
                 "    <Object Name=\"COLLISIONSHAPE\" Mesh=\"TrackFlagPole\"/>\n  </Object>\n";
        }
    }
    if (!stage.empty()) {
        // The stage's layout: its object round the scene (the ground's extent, from below the
        // lowest ground to above the trees, over the heights the road climbs to), the road band
        // and the start line.
        const ZUN::GVector3 lo{m_ground.boxMin.x, std::min(-5.0f, m_roadMin.y - 5.0f), m_ground.boxMin.z};
        const ZUN::GVector3 hi{m_ground.boxMax.x, std::max(20.0f, m_roadMax.y + 20.0f), m_ground.boxMax.z};
        const ZUN::GVector3 r = Right(m_startHeading);
        s += "  <!-- The stage's layout: the road band over the whole line and the start line at the start gate. -->\n"
             "  <Object Name=\"" + stage + "\" Box=\"" + BoxText(lo, hi) + "\">\n"
             "    <Object Name=\"Road\" Box=\"" + BoxText({m_roadMin.x, m_roadMin.y - 1.0f, m_roadMin.z},
                                                    {m_roadMax.x, m_roadMax.y + 1.0f, m_roadMax.z}) + "\">\n"
             "      <Property Name=\"Surface\" Value=\"" + m_surface + "\"/>\n    </Object>\n"
             "    <Object Name=\"StartLine\" Matrix=\"" + Text(r.x) + " 0 " + Text(r.z) + " 0 0 1 0 0 " +
             Text(m_startHeading.x) + " 0 " + Text(m_startHeading.z) + " 0 " + Text(m_startPoint.x) + " " +
             Text(m_startPoint.y) + " " + Text(m_startPoint.z) + " 1\"/>\n  </Object>\n";
    }
    return s;
}

bool TrackScene::Scene(const std::string& base, std::string& out, const std::string& stage) const
{
    if (base.empty()) {
        out = "<Scene Kind=\"World\">\n" + Elements(stage) + "</Scene>\n";
        return true;
    }
    const size_t close = base.rfind("</Scene>");
    if (close == std::string::npos) return false;
    out = base.substr(0, close) + Elements(stage) + base.substr(close);
    return true;
}

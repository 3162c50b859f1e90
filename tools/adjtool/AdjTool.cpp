// adjtool: the track builder's tool for adjacency maps.
//   adjtool build SOURCE.mesh OUT.adj [--version 1|2]   text mesh to ".adj"
//   adjtool dump FILE.adj                                the map as a text mesh that
//                                                        "build" takes back to the same
//                                                        bytes
//   adjtool heightmap SOURCE.hmt.txt OUT.hmt             a ground description to a ".hmt"
//                                                        height map
//   adjtool heightmap-scene SOURCE.hmt.txt OUT.scene.xml MESH [--every C R]
//                                                        the same ground as a scene's mesh
//                                                        to draw: a vertex on every C-th
//                                                        column's and R-th row's sample
//                                                        (and the last ones), coloured by
//                                                        its surface's material; with
//                                                        the description's patches, the
//                                                        ground as terrain patches instead
//                                                        (see HeightMapPatches)
// The text mesh format is described in libs/collisionlib/AdjMapBuilder.h, the ground
// description in libs/collisionlib/HeightmapBuilder.h.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/HeightmapBuilder.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "tools/ToolMain.h"

namespace {

constexpr ToolMain::Tool kTool{"adjtool", "usage: adjtool build SOURCE.mesh OUT.adj [--version 1|2]\n"
                                          "       adjtool dump FILE.adj\n"
                                          "       adjtool heightmap SOURCE.hmt.txt OUT.hmt\n"
                                          "       adjtool heightmap-scene SOURCE.hmt.txt OUT.scene.xml MESH [--every C R]\n"};

// A height map from its ground description; a refused description names the file, the line
// and the key.
int HeightMap(const char* source, const char* out)
{
    std::vector<uint8_t> text;
    if (!ToolMain::ReadFile(source, text)) return kTool.Fail("cannot read %s", source);
    CollisionLib::HeightmapBuilder builder;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!builder.ParseText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), error) ||
        !builder.Build(bytes, error))
        return kTool.Fail("%s: %s", source, error.c_str());
    if (!ToolMain::WriteFile(out, bytes.data(), bytes.size())) return kTool.Fail("cannot write %s", out);
    return 0;
}

// The ground colour of each material the sample's stages are painted with (the colours of
// trackgen's road and verge, which the picture checks read).
struct MaterialColour {
    const char* material;
    uint32_t colour;
};
constexpr MaterialColour kGroundColours[] = {
    {"TARMAC", 0xFF5A5A5F}, {"GRAVEL", 0xFF967850}, {"GRASS", 0xFF3C6E32}, {"MUD", 0xFF5A4632}, {"SNOW", 0xFFE6E8EE},
};

std::string Number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(v));
    std::string s = text;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// A ".tga" of 32-bit pixels (bytes blue, green, red, alpha), its rows stored from the top.
bool WriteTerrainPicture(const std::string& path, uint32_t size, const std::vector<uint8_t>& bgra)
{
    std::vector<uint8_t> file(18, 0);
    file[2] = 2; // true colour, not packed
    file[12] = uint8_t(size);
    file[13] = uint8_t(size >> 8);
    file[14] = uint8_t(size);
    file[15] = uint8_t(size >> 8);
    file[16] = 32;
    file[17] = 0x28; // eight alpha bits, rows from the top
    file.insert(file.end(), bgra.begin(), bgra.end());
    return ToolMain::WriteFile(path.c_str(), file.data(), file.size());
}

// The ground of a height map as the race world's terrain patches (the description's
// "patch"): for each patch, from the lowest x and z up, an object of the category "Terrain"
// standing at the patch's middle (MESH_I_J, I across x, J along z) with its own mesh (a
// vertex every few texels, at most 4, the ground's heights and normals, texture coordinates
// on its pictures' texel centres) and its material (Media/Shaders/Terrain.fx, "MainTechnique")
// holding its two pictures beside the scene: MESH_I_J_c.tga, the surfaces' colours, and
// MESH_I_J_h.tga, its heights coded in 16 bits over the box's heights (red the high byte,
// green the low), texel (c, r) at the patch's lowest corner plus c and r times its size over
// TEXELS - 1; the material's "TerrainHeightRange" is the box's lowest height, its range and
// the texels across and along, its "TerrainTexelSize" the metres between texels and between
// its mesh's vertices (across and along). The section draws the fine grid near the camera from these
// heights. Each patch carries a tessellation controller ("TessellatedHMesh"), which picks it
// when seen and says when it lies on the world's height map: the section then draws it as its
// grid lifted by the map, at full resolution near the map's middle and through the grid's
// half-resolution stitched list farther out. A patch cut into pieces ("patch SX SZ TEXELS
// PIECES") has PIECES by PIECES sub-meshes instead of one (MESH_I_J_P_Q, P across, Q along),
// each over its own texels with its own box (its piece of the patch's) and the patch's
// material, its vertices on the patch's and on its own edges; the object names them all and
// keeps the patch's box, so the section draws its grid once a sub-mesh on that sub-mesh's
// share of the pictures. A height outside the box is refused, named by its patch.
int HeightMapPatches(const CollisionLib::HeightmapBuilder& builder, const CollisionLib::HeightmapBuilder::PatchLayout& p,
                     const std::vector<uint32_t>& colours, const char* source, const char* out, const std::string& mesh)
{
    const ZUN::GVector3 lower = builder.GetLower(), upper = builder.GetUpper();
    const uint32_t n = p.texels;
    // A patch cut into pieces: each sub-mesh spans `span` texels a side. The vertices stand on
    // the patch's own lattice (every `every` texels from its corner) and on the pieces' edges, so
    // a patch draws the same ground whole or cut, at no more vertices than the cuts add.
    const uint32_t pieces = std::max(p.pieces, 1u), span = (n - 1) / pieces;
    uint32_t every = 1;
    for (uint32_t k = 4; k > 1; --k)
        if ((n - 1) % k == 0) {
            every = k;
            break;
        }
    // The texels of a piece starting `first` texels into the patch its vertices stand on.
    const auto latticeOfPiece = [&](uint32_t first) {
        std::vector<uint32_t> at{0};
        for (uint32_t t = 1; t < span; ++t)
            if ((first + t) % every == 0) at.push_back(t);
        at.push_back(span);
        return at;
    };
    const float low = lower.y, range = upper.y - lower.y;
    const std::filesystem::path folder = std::filesystem::path(out).parent_path();
    const std::string stem = std::filesystem::path(out).stem().stem().string();
    std::string xml = "<Scene Kind=\"World\">\n  <!-- Made by adjtool heightmap-scene from " +
                      std::filesystem::path(source).filename().string() +
                      "'s ground description: do not edit. Its terrain patches. -->\n";
    std::string objects;
    for (uint32_t j = 0; j < p.along; ++j)
        for (uint32_t i = 0; i < p.across; ++i) {
            const float x0 = lower.x + float(i) * p.sizeX, z0 = lower.z + float(j) * p.sizeZ;
            const float cx = x0 + 0.5f * p.sizeX, cz = z0 + 0.5f * p.sizeZ;
            const float stepX = p.sizeX / float(n - 1), stepZ = p.sizeZ / float(n - 1);
            const std::string name = mesh + "_" + std::to_string(i) + "_" + std::to_string(j);
            std::vector<uint8_t> heights, paint;
            float lowest = upper.y, highest = lower.y;
            for (uint32_t r = 0; r < n; ++r)
                for (uint32_t c = 0; c < n; ++c) {
                    const float x = x0 + float(c) * stepX, z = z0 + float(r) * stepZ;
                    const float h = builder.HeightAt(x, z);
                    if (!(h >= lower.y) || !(h <= upper.y))
                        return kTool.Fail("%s: patch %u, %u: height %.2f at x %.2f, z %.2f outside the box's %.2f to %.2f",
                                          source, i, j, double(h), double(x), double(z), double(lower.y), double(upper.y));
                    lowest = std::min(lowest, h);
                    highest = std::max(highest, h);
                    const long code = std::lround(double(h - low) / double(range) * 65535.0);
                    const uint32_t coded = uint32_t(std::clamp(code, 0L, 65535L));
                    heights.insert(heights.end(), {0, uint8_t(coded & 0xFF), uint8_t(coded >> 8), 255});
                    const uint32_t argb = colours[builder.SurfaceAt(x)];
                    paint.insert(paint.end(), {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)});
                }
            for (const auto& [suffix, pixels] : {std::pair{"_h", &heights}, std::pair{"_c", &paint}}) {
                const std::string file = stem + "_" + std::to_string(i) + "_" + std::to_string(j) + suffix + ".tga";
                if (!WriteTerrainPicture((folder / file).string(), n, *pixels))
                    return kTool.Fail("cannot write %s", (folder / file).string().c_str());
                xml += "  <Texture Name=\"" + name + suffix + "\" File=\"" + file + "\"/>\n";
            }
            xml += "  <Material Name=\"" + name + "\" Effect=\"Terrain.fx\" Technique=\"MainTechnique\">\n"
                   "    <Param Name=\"Diffuse\" Value=\"1 1 1 1\"/>\n"
                   "    <Param Name=\"TerrainHeightRange\" Value=\"" + Number(low) + " " + Number(range) + " " +
                   std::to_string(n) + " " + std::to_string(n) + "\"/>\n"
                   "    <Param Name=\"TerrainTexelSize\" Value=\"" + Number(stepX) + " " + Number(stepZ) + " " +
                   Number(float(every) * stepX) + " " + Number(float(every) * stepZ) + "\"/>\n"
                   "    <Map Semantic=\"DiffuseMap\" Texture=\"" + name + "_c\"/>\n"
                   "    <Map Semantic=\"TerrainHeight\" Texture=\"" + name + "_h\"/>\n  </Material>\n";
            // The patch's box, its object's: each sub-mesh's box its own piece of it (the section
            // sizes its grid by a sub-mesh and draws each at its box's middle).
            const auto boxText = [&](float ax, float az, float bx, float bz) {
                return Number(ax) + " " + Number(lowest) + " " + Number(az) + " " + Number(bx) + " " + Number(highest) + " " +
                       Number(bz);
            };
            const std::string box = boxText(-0.5f * p.sizeX, -0.5f * p.sizeZ, 0.5f * p.sizeX, 0.5f * p.sizeZ);
            std::string meshNames;
            for (uint32_t pr = 0; pr < pieces; ++pr)
                for (uint32_t pc = 0; pc < pieces; ++pc) {
                    const std::string piece =
                        pieces == 1 ? name : name + "_" + std::to_string(pc) + "_" + std::to_string(pr);
                    meshNames += (meshNames.empty() ? "" : " ") + piece;
                    const uint32_t c0 = pc * span, r0 = pr * span;
                    const std::string pieceBox = boxText(x0 + float(c0) * stepX - cx, z0 + float(r0) * stepZ - cz,
                                                         x0 + float(c0 + span) * stepX - cx, z0 + float(r0 + span) * stepZ - cz);
                    xml += "  <Mesh Name=\"" + piece + "\" Material=\"" + name + "\" Box=\"" + pieceBox +
                           "\" Type=\"TriangleList\" Layout=\"Position:Float3 Normal:Float3 TexCoord0:Float2\">\n    <Vertices>\n";
                    const std::vector<uint32_t> across = latticeOfPiece(c0), along = latticeOfPiece(r0);
                    for (uint32_t r : along)
                        for (uint32_t c : across) {
                            const float x = x0 + float(c0 + c) * stepX, z = z0 + float(r0 + r) * stepZ;
                            const float y = builder.HeightAt(x, z);
                            const float dx = (builder.HeightAt(x + stepX, z) - builder.HeightAt(x - stepX, z)) / (2.0f * stepX);
                            const float dz = (builder.HeightAt(x, z + stepZ) - builder.HeightAt(x, z - stepZ)) / (2.0f * stepZ);
                            const float length = std::sqrt(dx * dx + 1.0f + dz * dz);
                            xml += "      " + Number(x - cx) + " " + Number(y) + " " + Number(z - cz) + "  " +
                                   Number(-dx / length) + " " + Number(1.0f / length) + " " + Number(-dz / length) + "  " +
                                   Number((float(c0 + c) + 0.5f) / float(n)) + " " + Number((float(r0 + r) + 0.5f) / float(n)) +
                                   "\n";
                        }
                    xml += "    </Vertices>\n    <Indices>\n     ";
                    const size_t side = across.size();
                    for (size_t r = 0; r + 1 < along.size(); ++r)
                        for (size_t c = 0; c + 1 < side; ++c) {
                            const size_t a = r * side + c, b = a + 1, d = a + side, e = d + 1;
                            for (size_t k : {a, d, b, b, d, e}) xml += " " + std::to_string(k);
                        }
                    xml += "\n    </Indices>\n  </Mesh>\n";
                }
            objects += "  <Object Name=\"" + name + "\" Mesh=\"" + meshNames + "\" Matrix=\"1 0 0 0 0 1 0 0 0 0 1 0 " + Number(cx) +
                       " 0 " + Number(cz) + " 1\" Box=\"" + box + "\">\n    <Property Name=\"ZUN_Category\" Value=\"Terrain\"/>\n"
                       "    <Property Name=\"TessellatedHMesh\" Bool=\"true\"/>\n  </Object>\n";
        }
    // The objects after every mesh, in one run: the terrain section takes the block of its
    // category from the first patch to the last.
    xml += objects + "</Scene>\n";
    if (!ToolMain::WriteFile(out, xml.data(), xml.size())) return kTool.Fail("cannot write %s", out);
    return 0;
}

// The ground of a height map as a mesh to draw: its vertices stand on the samples the ".hmt"
// is coded from (every C-th column and R-th row, and the last of each), so that the drawn
// hills are the ones the wheels follow; each vertex takes its surface's colour and the
// normal of the description's slope there. A material without a ground colour, or a stride
// outside 1 to the grid's size, is refused, named.
int HeightMapScene(int argc, char** argv)
{
    if (argc != 5 && !(argc == 8 && std::strcmp(argv[5], "--every") == 0)) return kTool.Usage();
    const char* source = argv[2];
    const char* out = argv[3];
    const std::string mesh = argv[4];
    std::vector<uint8_t> text;
    if (!ToolMain::ReadFile(source, text)) return kTool.Fail("cannot read %s", source);
    CollisionLib::HeightmapBuilder builder;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!builder.ParseText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), error) ||
        !builder.Build(bytes, error))
        return kTool.Fail("%s: %s", source, error.c_str());
    const uint32_t columns = builder.GetColumnCount(), rows = builder.GetRowCount();
    long everyC = 1, everyR = 1;
    if (argc == 8) {
        char* end = nullptr;
        everyC = std::strtol(argv[6], &end, 10);
        if (!end || *end || everyC < 1 || everyC >= long(columns))
            return kTool.Fail("--every: the column stride %s is not 1 to %u", argv[6], columns - 1);
        everyR = std::strtol(argv[7], &end, 10);
        if (!end || *end || everyR < 1 || everyR >= long(rows))
            return kTool.Fail("--every: the row stride %s is not 1 to %u", argv[7], rows - 1);
    }
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < builder.GetSurfaceCount(); ++i) {
        const std::string material = builder.GetSurfaceMaterial(i);
        const MaterialColour* found = nullptr;
        for (const MaterialColour& m : kGroundColours)
            if (material == m.material) found = &m;
        if (!found)
            return kTool.Fail("%s: surface %u: no ground colour for the material \"%s\"", source, i, material.c_str());
        colours.push_back(found->colour);
    }
    const auto picked = [](uint32_t count, long every) {
        std::vector<uint32_t> at;
        for (uint32_t i = 0; i < count; i += uint32_t(every)) at.push_back(i);
        if (at.back() != count - 1) at.push_back(count - 1);
        return at;
    };
    CollisionLib::HeightmapBuilder::PatchLayout layout;
    if (builder.GetPatchLayout(layout, error)) return HeightMapPatches(builder, layout, colours, source, out, mesh);
    const std::vector<uint32_t> cs = picked(columns, everyC), rs = picked(rows, everyR);
    const ZUN::GVector3 lower = builder.GetLower(), upper = builder.GetUpper();
    const float cellX = (upper.x - lower.x) / float(columns), cellZ = (upper.z - lower.z) / float(rows);
    std::string xml = "<Scene Kind=\"World\">\n  <!-- Made by adjtool heightmap-scene from " +
                      std::filesystem::path(source).filename().string() +
                      "'s ground description: do not edit. -->\n  <Mesh Name=\"" + mesh +
                      "\" Material=\"StageGround\" Type=\"TriangleList\" Layout=\"Position:Float3 Normal:Float3 Colour:Colour\">\n"
                      "    <Vertices>\n";
    for (uint32_t r : rs)
        for (uint32_t c : cs) {
            const float x = lower.x + float(c) * cellX, z = lower.z + float(r) * cellZ;
            const float y = builder.HeightAt(x, z);
            // The slope across one sample each way: the normal of the drawn light.
            const float dx = (builder.HeightAt(x + cellX, z) - builder.HeightAt(x - cellX, z)) / (2.0f * cellX);
            const float dz = (builder.HeightAt(x, z + cellZ) - builder.HeightAt(x, z - cellZ)) / (2.0f * cellZ);
            const float length = std::sqrt(dx * dx + 1.0f + dz * dz);
            char colour[16];
            std::snprintf(colour, sizeof colour, "0x%08X", unsigned(colours[builder.SurfaceAt(x)]));
            xml += "      " + Number(x) + " " + Number(y) + " " + Number(z) + "  " + Number(-dx / length) + " " +
                   Number(1.0f / length) + " " + Number(-dz / length) + "  " + colour + "\n";
        }
    xml += "    </Vertices>\n    <Indices>";
    const size_t across = cs.size();
    for (size_t r = 0; r + 1 < rs.size(); ++r) {
        xml += "\n     ";
        for (size_t c = 0; c + 1 < across; ++c) {
            const size_t a = r * across + c, b = a + 1, d = a + across, e = d + 1;
            for (size_t i : {a, d, b, b, d, e}) xml += " " + std::to_string(i);
        }
    }
    xml += "\n    </Indices>\n  </Mesh>\n</Scene>\n";
    if (!ToolMain::WriteFile(out, xml.data(), xml.size())) return kTool.Fail("cannot write %s", out);
    return 0;
}

int Build(int argc, char** argv)
{
    int version = 2;
    const bool versionGiven = argc == 6 && std::strcmp(argv[4], "--version") == 0;
    if (versionGiven) version = std::atoi(argv[5]);
    else if (argc != 4) return kTool.Usage();
    if (version != 1 && version != 2) return kTool.Usage();
    const char* source = argv[2];
    const char* target = argv[3];
    std::string text;
    if (!ToolMain::ReadFile(source, text)) return kTool.Fail("cannot read %s", source);
    CollisionLib::AdjMapBuilder builder;
    ZUN::TString error;
    ZUN::CGrowableArray<uint8_t> bytes;
    if (!builder.ParseText(text, error)) return kTool.Fail("%s: %s", source, error.c_str());
    if (!versionGiven && builder.GetTextVersion() != 0) version = builder.GetTextVersion();
    if (!builder.Build(bytes, error, uint8_t(version)))
        return kTool.Fail("%s: %s", source, error.c_str());
    if (!ToolMain::WriteFile(target, bytes.Data(), bytes.Count())) return kTool.Fail("cannot write %s", target);
    std::printf("%s: %zu triangles, %zu vertices\n", target, builder.GetTriangleCount(), builder.GetVertexCount());
    return 0;
}

// A float as the shortest text that reads back to the same bits.
std::string Exact(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

int Dump(const char* path)
{
    std::string bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    CXR_AdjMap map;
    if (map.LoadFromMemory(bytes.data(), bytes.size()) != 0)
        return kTool.Fail("%s: %s", path, map.GetLoadError().c_str());
    const ZUN::GVector3& lo = map.GetBoundsMin();
    const ZUN::GVector3& hi = map.GetBoundsMax();
    const CXR_AdjVertex* vertices = map.GetVertices();
    std::string out = "# " + std::to_string(map.GetTriangleCount()) + " triangles, " +
                      std::to_string(map.GetVertexCount()) + " vertices, parameter " +
                      std::to_string(map.GetParameter()) + "\n";
    out += "version " + std::to_string(map.GetVersion()) + "\n";
    if (map.GetVersion() >= 2)
        out += "box " + Exact(lo.x) + " " + Exact(lo.y) + " " + Exact(lo.z) + " " + Exact(hi.x) + " " + Exact(hi.y) +
               " " + Exact(hi.z) + "\n";
    // A map keeps a vertex's x and z only; its height is read off the plane of the first
    // triangle over it, for a reader's sake (the planes themselves are given below).
    std::vector<float> heights(map.GetVertexCount(), 0.0f);
    std::vector<bool> placed(map.GetVertexCount(), false);
    for (int i = 0; i < map.GetTriangleCount(); ++i) {
        const CXR_StcTriangle& t = map.GetTriangle(i);
        for (const CXR_AdjVertex* v : t.m_apoVertex) {
            const size_t k = size_t(v - vertices);
            if (placed[k]) continue;
            placed[k] = true;
            heights[k] = -(t.m_vNormal.x * v->x + t.m_vNormal.z * v->z + t.m_fD) / t.m_vNormal.y;
        }
    }
    for (size_t i = 0; i < map.GetVertexCount(); ++i)
        out += "v " + Exact(vertices[i].x) + " " + Exact(heights[i]) + " " + Exact(vertices[i].z) + "\n";
    const int records = int(map.GetSurfaces().Count());
    for (int i = 0; i < records; ++i) {
        const CollisionLib::TerrainSurface& s = map.GetSurfaces()[size_t(i)];
        out += "g " + std::string(s.materialName.c_str()) + " " + std::string(s.sourceName.c_str()) + "\n";
    }
    std::string borders;
    int group = records - 1;
    for (int i = 0; i < map.GetTriangleCount(); ++i) {
        const CXR_StcTriangle& t = map.GetTriangle(i);
        if (int(t.GetSurfaceRecordIndex()) != group) {
            group = int(t.GetSurfaceRecordIndex());
            out += "s " + std::to_string(group) + "\n";
        }
        out += "t";
        for (const CXR_AdjVertex* v : t.m_apoVertex) out += " " + std::to_string(v - vertices);
        if (map.GetVersion() >= 2 && t.m_fUpperHeight != CollisionLib::kNoUpperHeight)
            out += " " + Exact(t.m_fUpperHeight);
        out += "\np " + Exact(t.m_vNormal.x) + " " + Exact(t.m_vNormal.y) + " " + Exact(t.m_vNormal.z) + " " +
               Exact(t.m_fD) + "\n";
        for (int e = 0; e < 3; ++e)
            if (t.IsBorder(e) && t.GetBorderMaterial(e) != 0)
                borders += "b " + std::to_string(t.m_apoVertex[e] - vertices) + " " +
                           std::to_string(t.m_apoVertex[(e + 1) % 3] - vertices) + " " +
                           std::to_string(t.GetBorderMaterial(e)) + "\n";
    }
    out += borders;

    // The listing is printed only when it builds this very file.
    CollisionLib::AdjMapBuilder again;
    ZUN::TString error;
    ZUN::CGrowableArray<uint8_t> rebuilt;
    if (!again.ParseText(out, error) || !again.Build(rebuilt, error, uint8_t(map.GetVersion())))
        return kTool.Fail("%s: its listing cannot be built again: %s", path, error.c_str());
    if (std::string(reinterpret_cast<const char*>(rebuilt.Data()), rebuilt.Count()) != bytes)
        return kTool.Fail("%s: laid out otherwise than this tool builds a map; its listing would not build the "
                          "same bytes",
                          path);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "heightmap") == 0) return argc == 4 ? HeightMap(argv[2], argv[3]) : kTool.Usage();
    if (argc >= 2 && std::strcmp(argv[1], "heightmap-scene") == 0) return HeightMapScene(argc, argv);
    return ToolMain::Run(kTool, argc, argv, Build, Dump);
}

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
//                                                        its surface's material
// The text mesh format is described in libs/collisionlib/AdjMapBuilder.h, the ground
// description in libs/collisionlib/HeightmapBuilder.h.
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

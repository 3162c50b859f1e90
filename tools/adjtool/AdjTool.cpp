// adjtool: the track builder's tool for adjacency maps.
//   adjtool build SOURCE.mesh OUT.adj [--version 1|2]   text mesh to ".adj"
//   adjtool dump FILE.adj                                the map as a text mesh that
//                                                        "build" takes back to the same
//                                                        bytes
//   adjtool heightmap SOURCE.hmt.txt OUT.hmt             a ground description to a ".hmt"
//                                                        height map
// The text mesh format is described in libs/collisionlib/AdjMapBuilder.h, the ground
// description in libs/collisionlib/HeightmapBuilder.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
                                          "       adjtool heightmap SOURCE.hmt.txt OUT.hmt\n"};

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
    return ToolMain::Run(kTool, argc, argv, Build, Dump);
}

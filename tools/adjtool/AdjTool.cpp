// adjtool: the track builder's tool for adjacency maps.
//   adjtool build SOURCE.mesh OUT.adj [--version 1|2]   text mesh to ".adj"
//   adjtool dump FILE.adj                                header, surfaces, vertices and
//                                                        triangles
// The text mesh format is described in libs/collisionlib/AdjMapBuilder.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "tools/ToolMain.h"

namespace {

constexpr ToolMain::Tool kTool{"adjtool", "usage: adjtool build SOURCE.mesh OUT.adj [--version 1|2]\n"
                                          "       adjtool dump FILE.adj\n"};

int Build(int argc, char** argv)
{
    int version = 2;
    if (argc == 6 && std::strcmp(argv[4], "--version") == 0) version = std::atoi(argv[5]);
    else if (argc != 4) return kTool.Usage();
    if (version != 1 && version != 2) return kTool.Usage();
    const char* source = argv[2];
    const char* target = argv[3];
    std::string text;
    if (!ToolMain::ReadFile(source, text)) return kTool.Fail("cannot read %s", source);
    CollisionLib::AdjMapBuilder builder;
    ZUN::TString error;
    ZUN::CGrowableArray<uint8_t> bytes;
    if (!builder.ParseText(text, error) || !builder.Build(bytes, error, uint8_t(version)))
        return kTool.Fail("%s: %s", source, error.c_str());
    if (!ToolMain::WriteFile(target, bytes.Data(), bytes.Count())) return kTool.Fail("cannot write %s", target);
    std::printf("%s: %zu triangles, %zu vertices\n", target, builder.GetTriangleCount(), builder.GetVertexCount());
    return 0;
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
    std::printf("version %u, parameter %u, %d triangles, %zu vertices\n", map.GetVersion(), map.GetParameter(),
                map.GetTriangleCount(), map.GetVertexCount());
    std::printf("box (%g, %g, %g) - (%g, %g, %g)\n", lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
    for (int k = 0; k < map.GetSurfaceNameCount(); ++k) {
        ZUN::TFixedStringA<64> name;
        map.GetSurfaceName(k, name);
        std::printf("surface name %d: %s\n", k, name.c_str());
    }
    for (size_t i = 0; i < map.GetSurfaces().Count(); ++i) {
        const CollisionLib::TerrainSurface& s = map.GetSurfaces()[i];
        std::printf("surface record %zu: source %s, material %s%s\n", i, s.sourceName.c_str(), s.materialName.c_str(),
                    s.material ? "" : " (not in the catalogue)");
    }
    // Vertices carry x and z only: heights come from each triangle's plane.
    for (size_t i = 0; i < map.GetVertexCount(); ++i) {
        const CXR_AdjVertex& v = map.GetVertices()[i];
        std::printf("vertex %zu: x %g z %g\n", i, v.x, v.z);
    }
    for (int i = 0; i < map.GetTriangleCount(); ++i) {
        const CXR_StcTriangle& t = map.GetTriangle(i);
        std::printf("triangle %d: vertices", i);
        for (const CXR_AdjVertex* v : t.m_apoVertex) std::printf(" %td", v - map.GetVertices());
        std::printf(", edges");
        for (int e = 0; e < 3; ++e) {
            if (t.IsBorder(e))
                std::printf(" border:%u", t.GetBorderMaterial(e));
            else
                std::printf(" %u/%d", t.m_auiBorder[e], t.GetPartnerEdge(e));
        }
        std::printf(", normal (%g, %g, %g) d %g, record %u slot %u", t.m_vNormal.x, t.m_vNormal.y, t.m_vNormal.z,
                    t.m_fD, t.GetSurfaceRecordIndex(), t.GetSurfaceSlot());
        if (t.m_fUpperHeight != CollisionLib::kNoUpperHeight) std::printf(", upper %g", t.m_fUpperHeight);
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) { return ToolMain::Run(kTool, argc, argv, Build, Dump); }

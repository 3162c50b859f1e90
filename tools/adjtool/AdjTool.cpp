// adjtool: the track builder's tool for adjacency maps.
//   adjtool build SOURCE.mesh OUT.adj [--version 1|2]   text mesh to ".adj"
//   adjtool dump FILE.adj                                header, surfaces and triangles
// The text mesh format is described in libs/collisionlib/AdjMapBuilder.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"

namespace {

bool ReadFile(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: adjtool build SOURCE.mesh OUT.adj [--version 1|2]\n"
                 "       adjtool dump FILE.adj\n");
    return 2;
}

int Build(const char* source, const char* target, int version)
{
    std::string text;
    if (!ReadFile(source, text)) {
        std::fprintf(stderr, "adjtool: cannot read %s\n", source);
        return 1;
    }
    CollisionLib::AdjMapBuilder builder;
    ZUN::TString error;
    ZUN::CGrowableArray<uint8_t> bytes;
    if (!builder.ParseText(text, error) || !builder.Build(bytes, error, uint8_t(version))) {
        std::fprintf(stderr, "adjtool: %s: %s\n", source, error.c_str());
        return 1;
    }
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Count()));
    if (!out) {
        std::fprintf(stderr, "adjtool: cannot write %s\n", target);
        return 1;
    }
    std::printf("%s: %zu triangles, %zu vertices\n", target, builder.GetTriangleCount(), builder.GetVertexCount());
    return 0;
}

int Dump(const char* path)
{
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "adjtool: cannot read %s\n", path);
        return 1;
    }
    CXR_AdjMap map;
    if (map.LoadFromMemory(bytes.data(), bytes.size()) != 0) {
        std::fprintf(stderr, "adjtool: %s: %s\n", path, map.GetLoadError().c_str());
        return 1;
    }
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

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0) {
        int version = 2;
        if (argc == 6 && std::strcmp(argv[4], "--version") == 0) version = std::atoi(argv[5]);
        else if (argc != 4) return Usage();
        if (version != 1 && version != 2) return Usage();
        return Build(argv[2], argv[3], version);
    }
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    return Usage();
}

// The start that ".hmt" and ".mht" files share: version, surface list and grid marks.
#include "libs/collisionlib/HeightmapFile.h"

namespace CollisionLib::HeightmapFile {

// Checks the start of a height-map file and, on success, leaves the reader just past the grid
// marks, where the caller goes on. The steps follow the byte order of the file, so they cannot be
// swapped. The first one to fail ends the chain and leaves its reason in o_error.
bool ReadPreamble(ZUN::ByteReader& r, const char* kind, std::vector<TerrainSurface>& o_surfaces, ZUN::TString& o_error)
{
    const int32_t version = ReadI32BE(r);
    if (r.Failed()) {
        o_error = ZUN::TString(kind) + ": empty file";
        return false;
    }
    if (version != 1) {
        o_error = ZUN::TString(kind) + ": version is not 1";
        return false;
    }
    return ReadSurfaces(r, o_surfaces, o_error) && ReadGridMarks(r, o_error);
}

bool ReadSurfaces(ZUN::ByteReader& r, std::vector<TerrainSurface>& o_surfaces, ZUN::TString& o_error)
{
    const int32_t count = ReadI32BE(r);
    // Checked before the resize so that a corrupt count cannot ask for a huge list; 3 records need
    // 384 bytes. The product is taken in 64 bits so it cannot wrap.
    if (r.Failed() || count < 0 || uint64_t(count) * 128 > r.Remaining()) {
        o_error = "height map: surface count exceeds the file";
        return false;
    }
    o_surfaces.resize(size_t(count));
    for (TerrainSurface& s : o_surfaces) {
        char name[64];
        r.ReadBytes(name, sizeof name);
        // Ends a name that fills its whole field, at the cost of its last byte.
        name[63] = 0;
        s.sourceName = std::string_view(name);
        r.ReadBytes(name, sizeof name);
        name[63] = 0;
        s.materialName = std::string_view(name);
        s.material = Terrain::LookUpMaterial(s.materialName.view());
    }
    return true;
}

bool ReadGridMarks(ZUN::ByteReader& r, ZUN::TString& o_error)
{
    const int32_t a = ReadI32BE(r), b = ReadI32BE(r), c = ReadI32BE(r);
    if (r.Failed()) {
        o_error = "height map: truncated grid header";
        return false;
    }
    if (a != 1 || b != 16 || c != 4) {
        o_error = "height map: grid header is not 1, 16, 4";
        return false;
    }
    return true;
}

} // namespace CollisionLib::HeightmapFile

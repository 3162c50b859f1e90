// The adjacency triangle map: reading ".adj" files (checked against every index they carry
// before anything is kept), point location, the road test and the road-extent probe.
#include "libs/collisionlib/AdjMap.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/TrackFile.h"
#include "libs/genericlib/ByteReader.h"

namespace {

// Turns the bytes of an adjacency map into linked triangles and answers questions about the ground
// from them. Every load runs through Parse, which gathers the file into local vectors and checks
// it before it fills the map's arrays. Filled triangles point into the vertex array and the
// surface list points into the surface records, so these arrays must not move on their own.
// Followers start from a triangle found by a full search or given by index, and the road probe
// walks on from there across neighbours.
constexpr size_t kHeaderSize = 28;
// Two 64-byte name fields: the source name first, then the material name at byte 64.
constexpr size_t kSurfaceRecordSize = 128;
// Leaves room for a closing zero in a 64-byte field.
constexpr size_t kMaxSurfaceNameLength = 63;

// The road materials, compared exactly: a record named "Tarmac" is not road.
constexpr std::string_view kRoadMaterials[] = {"TARMAC", "TARMAC1", "TARMAC2", "TARMACPIT",
                                               "CORDOLO", "CORDOLO3D", "WET", "TUNNEL"};

// A 64-byte name field, cut at its first zero (or at 63 characters when it has none).
std::string_view FieldName(const uint8_t* field)
{
    // Stops at 63 even when no zero turns up, so an unterminated field cannot run into the next
    // one. The view points into the caller's bytes and is valid only as long as they are.
    size_t n = 0;
    while (n < kMaxSurfaceNameLength && field[n]) ++n;
    return {reinterpret_cast<const char*>(field), n};
}

// A triangle as the file gives it, with vertex indices instead of pointers. It is turned into a
// CXR_StcTriangle only once the whole file has passed its checks.
struct ParsedTriangle {
    uint32_t border[3];
    float normal[3];
    float d;
    uint32_t link;
    float upper;
    uint32_t vertex[3];
};

// Numbers for the maps' loads, shared by every map so that no two loads have the same one.
uint32_t NextSurfaceGeneration()
{
    // The first load gets 1, so the 0 a new map starts with never stands for a load. Being atomic,
    // the counter hands out distinct numbers even when maps load on several threads.
    static std::atomic<uint32_t> last{0};
    return ++last;
}

} // namespace

// Needs all three vertex pointers set. The mean of the corners lies inside the triangle, which
// makes it a dependable starting point for a follower.
void CXR_StcTriangle::GetCentroid(float& o_fX, float& o_fZ) const
{
    o_fX = (m_apoVertex[0]->x + m_apoVertex[1]->x + m_apoVertex[2]->x) / 3.0f;
    o_fZ = (m_apoVertex[0]->z + m_apoVertex[1]->z + m_apoVertex[2]->z) / 3.0f;
}

ZUN::GVector3 CXR_StcTriangle::GetCentroidOnPlane() const
{
    ZUN::GVector3 c;
    GetCentroid(c.x, c.z);
    // Vertices carry no height, so y is read from the plane at the centroid rather than averaged.
    c.y = GetHeight(c.x, c.z);
    return c;
}

// Index i must be 0 to 2. Two triangles sharing a vertex can give it different heights, since each
// uses its own plane.
ZUN::GVector3 CXR_StcTriangle::GetCorner(int i) const
{
    const CXR_AdjVertex& v = *m_apoVertex[i];
    return ZUN::GVector3{v.x, GetHeight(v.x, v.z), v.z};
}

CXR_AdjMap::CXR_AdjMap()
    : Terrain(CollisionLib::GetAdjTerrainClassId(), ZUN::GVector3{1.0f, 1.0f, 1.0f}, ZUN::GVector3{0.0f, 0.0f, 0.0f})
{
}

CXR_AdjMap::~CXR_AdjMap() = default;

const CXR_AdjMap* CXR_AdjMap::FromTerrain(const CollisionLib::Terrain* terrain)
{
    // The class id stands in for a run-time type check: the constructor passes this same id to the
    // base. The cast is valid only while no other terrain class uses it.
    return terrain && terrain->GetClassId() == CollisionLib::GetAdjTerrainClassId()
               ? static_cast<const CXR_AdjMap*>(terrain)
               : nullptr;
}

int CXR_AdjMap::Load(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!CollisionLib::ReadTrackFile(path, bytes, m_sLoadError)) return -1;
    if (Parse(bytes.data(), bytes.size(), false) != 0) return -1;
    // Only a map that loaded names the file a reload reads again.
    m_sPath = path ? path : "";
    return 0;
}

int CXR_AdjMap::LoadFromMemory(const void* data, size_t size)
{
    return Parse(static_cast<const uint8_t*>(data), size, false);
}

int CXR_AdjMap::Reload()
{
    // With the keep flag set nothing is read and the result stays 0.
    int result = 0;
    if (!m_bKeep) {
        std::vector<uint8_t> bytes;
        if (!CollisionLib::ReadTrackFile(m_sPath.c_str(), bytes, m_sLoadError))
            result = -1;
        else
            result = Parse(bytes.data(), bytes.size(), true);
    }
    m_bReleased = false;
    // The keep flag serves one reload only; a caller who wants the data kept again must set it
    // again.
    m_bKeep = false;
    return result;
}

// Shared by first loads and reloads. With reload set, the surface tables in the bytes are not read
// and the ones already in the map stay in force. The data must stay valid until the call returns,
// because the surface records are used in place.
int CXR_AdjMap::Parse(const uint8_t* data, size_t size, bool reload)
{
    auto fail = [this](const char* why) {
        m_sLoadError = why;
        return -1;
    };
    ZUN::ByteReader r(data, size);
    char magic[8];
    r.ReadBytes(magic, sizeof magic);
    const uint8_t version = r.ReadU8();
    const uint8_t parameter = r.ReadU8();
    // The fields add up to the 28-byte header: 8 of magic, version, parameter, 6 skipped bytes and
    // three 32-bit counts.
    r.Skip(6);
    const uint32_t triangleCount = r.ReadU32();
    const uint32_t tableSize = r.ReadU32();
    const uint32_t recordCount = r.ReadU32();
    if (r.Failed()) return fail("adjacency map: file shorter than its 28-byte header");
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return fail("adjacency map: bad magic (not \"ADJ_DATA\")");
    if (version != 1 && version != 2) return fail("adjacency map: format version is neither 1 nor 2");
    if (triangleCount == 0) return fail("adjacency map: no triangles");

    // Minimum above maximum marks an empty box; it is only a starting value, since version 1 files
    // bring no box of their own.
    ZUN::GVector3 boxMin{1.0f, 1.0f, 1.0f}, boxMax{0.0f, 0.0f, 0.0f};
    const bool hasBox = version >= 2;
    if (hasBox) {
        boxMin.x = r.ReadFloat();
        boxMin.y = r.ReadFloat();
        boxMin.z = r.ReadFloat();
        boxMax.x = r.ReadFloat();
        boxMax.y = r.ReadFloat();
        boxMax.z = r.ReadFloat();
    }
    const uint32_t vertexCount = r.ReadU32();
    if (r.Failed()) return fail("adjacency map: truncated before the vertices");
    // Checked before the vector is sized, so a damaged count cannot ask for a huge allocation. The
    // product needs 64 bits: 0x20000000 vertices times 8 is 2^32, which would wrap to 0 in 32 bits
    // and pass.
    if (uint64_t(vertexCount) * 8 > r.Remaining()) return fail("adjacency map: vertex count exceeds the file");
    std::vector<CXR_AdjVertex> vertices(vertexCount);
    for (CXR_AdjVertex& v : vertices) {
        v.x = r.ReadFloat();
        v.z = r.ReadFloat();
    }

    // Twelve 4-byte values: three borders, three normal components, d, link, upper height and
    // three vertex indices. Version 1 lacks the upper height, hence 44.
    const size_t triangleSize = version >= 2 ? 48 : 44;
    if (uint64_t(triangleCount) * triangleSize > r.Remaining())
        return fail("adjacency map: triangle count exceeds the file");
    std::vector<ParsedTriangle> triangles(triangleCount);
    for (ParsedTriangle& t : triangles) {
        for (uint32_t& b : t.border) b = r.ReadU32();
        for (float& n : t.normal) n = r.ReadFloat();
        t.d = r.ReadFloat();
        t.link = r.ReadU32();
        t.upper = version >= 2 ? r.ReadFloat() : CollisionLib::kNoUpperHeight;
        for (uint32_t& v : t.vertex) v = r.ReadU32();
        // These indices later become pointers into the vertex array without another check.
        for (uint32_t v : t.vertex)
            if (v >= vertexCount) return fail("adjacency map: triangle vertex index out of range");
        // Heights come from the plane: a plane without a height component gives none.
        if (t.normal[1] == 0.0f || !std::isfinite(t.normal[1]))
            return fail("adjacency map: triangle normal without a height component");
        for (int e = 0; e < 3; ++e) {
            // A border entry holds a code and no neighbour, so neither its value nor its partner
            // bits are tested.
            if (t.border[e] >= CXR_StcTriangle::kBorderBase) continue;
            if (t.border[e] >= triangleCount) return fail("adjacency map: neighbour index out of range");
            // Edges are numbered 0 to 2, but two bits can also hold 3. With the low link bits
            // 1101, edge 0 has partner edge 1 and passes, while edge 1 reads 3 and the file is
            // refused.
            if (((t.link >> (2 * e)) & 3u) == 3u) return fail("adjacency map: neighbour edge number out of range");
        }
    }

    // The surface part; a reload keeps the tables of the first load.
    std::vector<uint8_t> table;
    // These views point into the local table and the record pointers into the file's bytes, so the
    // table must not be resized once names have been collected.
    std::vector<std::string_view> names;
    std::vector<const uint8_t*> records;
    if (!reload) {
        if (tableSize > r.Remaining()) return fail("adjacency map: surface-name table exceeds the file");
        table.resize(tableSize);
        r.ReadBytes(table.data(), tableSize);
        if (tableSize != 0) {
            ZUN::ByteReader t(table.data(), table.size());
            const uint16_t count = t.ReadU16();
            // There is one offset more than there are names: name k runs from offset k to offset k
            // + 1, and the last offset closes the last name. Offsets count from the start of the
            // table.
            std::vector<uint16_t> offsets(size_t(count) + 1);
            for (uint16_t& o : offsets) o = t.ReadU16();
            if (t.Failed()) return fail("adjacency map: surface-name table shorter than its offsets");
            for (size_t k = 0; k < count; ++k) {
                // Ascending offsets keep every length from going negative, and the bound keeps
                // every name inside the table. GetSurfaceName later relies on both.
                if (offsets[k] > offsets[k + 1] || offsets[k + 1] > tableSize)
                    return fail("adjacency map: surface-name offset out of range");
                if (size_t(offsets[k + 1] - offsets[k]) > kMaxSurfaceNameLength)
                    return fail("adjacency map: surface name longer than 63 characters");
                names.emplace_back(reinterpret_cast<const char*>(table.data()) + offsets[k],
                                   size_t(offsets[k + 1] - offsets[k]));
            }
        }
        if (uint64_t(recordCount) * kSurfaceRecordSize > r.Remaining())
            return fail("adjacency map: surface record count exceeds the file");
        for (uint32_t i = 0; i < recordCount; ++i) {
            records.push_back(r.Current());
            r.Skip(kSurfaceRecordSize);
        }
    }
    if (r.Failed()) return fail("adjacency map: truncated");

    // Each triangle names its surface record and its surface-list slot; both must lie in
    // the tables in force (a reload keeps those of the first load). A map without a table
    // names nothing there: its triangles have no surface.
    const size_t recordsInForce = reload ? m_oSurfaces.Count() : records.size();
    const size_t slotsInForce = reload ? m_oSurfaceIndex.Count() : names.size();
    for (const ParsedTriangle& t : triangles) {
        // Both numbers are ten bits wide. A link of 196800, for example, is (3 << 6) + (3 << 16)
        // and gives record 3 and slot 3.
        const uint32_t record = (t.link >> 6) & 0x3FFu, slot = (t.link >> 16) & 0x3FFu;
        if (recordsInForce && record >= recordsInForce) return fail("adjacency map: surface record index out of range");
        if (slotsInForce && slot >= slotsInForce) return fail("adjacency map: surface slot out of range");
    }

    // Everything checked: keep it. The vertex block stays where it is when it is big enough,
    // so that a reload of the same file leaves followers' vertex references valid.
    m_uiSurfaceGeneration = NextSurfaceGeneration();
    if (!m_oVertices.Resize(vertices.size()) || !m_oTriangles.Resize(0) || !m_oTriangles.Reserve(triangleCount))
        return fail("adjacency map: out of memory");
    for (size_t i = 0; i < vertices.size(); ++i) m_oVertices[i] = vertices[i];
    m_oTriangles.Destroy();
    if (!m_oTriangles.Resize(triangleCount)) return fail("adjacency map: out of memory");
    for (size_t i = 0; i < triangles.size(); ++i) {
        const ParsedTriangle& p = triangles[i];
        CXR_StcTriangle& t = m_oTriangles[i];
        for (int e = 0; e < 3; ++e) {
            t.m_auiBorder[e] = p.border[e];
            // The pointer is taken after the vertex array has its final size; resizing that array
            // later without rebuilding the triangles would leave them dangling.
            t.m_apoVertex[e] = m_oVertices.Data() + p.vertex[e];
        }
        t.m_vNormal = ZUN::GVector3{p.normal[0], p.normal[1], p.normal[2]};
        t.m_fD = p.d;
        t.m_uiLink = p.link;
        t.m_fUpperHeight = p.upper;
    }
    m_ucVersion = version;
    m_ucParameter = parameter;

    if (hasBox) {
        m_vBoundsMin = boxMin;
        m_vBoundsMax = boxMax;
    } else {
        // Old files carry no box; bodies are culled against it, so an empty box would let
        // cars fall through the ground. Take it from the triangles' corners.
        const float inf = std::numeric_limits<float>::infinity();
        // Starting from infinities turned inside out lets the first finite corner set all six
        // bounds.
        ZUN::GVector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
        for (const CXR_StcTriangle& t : m_oTriangles) {
            for (int i = 0; i < 3; ++i) {
                const ZUN::GVector3 c = t.GetCorner(i);
                // One infinite corner would stretch the box without limit, so such corners are
                // left out.
                if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) continue;
                lo = ZUN::GVector3{std::fmin(lo.x, c.x), std::fmin(lo.y, c.y), std::fmin(lo.z, c.z)};
                hi = ZUN::GVector3{std::fmax(hi.x, c.x), std::fmax(hi.y, c.y), std::fmax(hi.z, c.z)};
            }
        }
        // Each accepted corner updates all three axes, so testing x alone shows whether there was
        // one. If there was none, the map gets the empty box.
        if (lo.x <= hi.x) {
            m_vBoundsMin = lo;
            m_vBoundsMax = hi;
        } else {
            m_vBoundsMin = ZUN::GVector3{1.0f, 1.0f, 1.0f};
            m_vBoundsMax = ZUN::GVector3{0.0f, 0.0f, 0.0f};
        }
    }

    if (!reload) {
        m_oSurfaceNameTable.Destroy();
        m_oSurfaceIndex.Destroy();
        m_oSurfaces.Destroy();
        if (!m_oSurfaceNameTable.Resize(table.size()) || !m_oSurfaces.Reserve(records.size()) ||
            !m_oSurfaceIndex.Reserve(names.size()))
            return fail("adjacency map: out of memory");
        // Skipped for an empty table, because memcpy must not be given a null pointer even for
        // zero bytes.
        if (!table.empty()) std::memcpy(m_oSurfaceNameTable.Data(), table.data(), table.size());
        m_iSurfaceNameCount = int(names.size());
        for (const uint8_t* rec : records) {
            CollisionLib::TerrainSurface s;
            s.sourceName = FieldName(rec);
            s.materialName = FieldName(rec + 64);
            s.material = LookUpMaterial(s.materialName.view());
            // All records are in place before the loop below takes pointers to them. The array
            // must not grow after that.
            m_oSurfaces.PushBack(s);
        }
        for (std::string_view name : names) {
            // A name that matches no record falls back to the first record, or to null when there
            // are none. With records TARMAC and GRASS, the names "grass" and "SAND" give records 1
            // and 0. Case is ignored here, unlike in the road test, and the first match wins.
            const CollisionLib::TerrainSurface* match = m_oSurfaces.Empty() ? nullptr : &m_oSurfaces[0];
            for (const CollisionLib::TerrainSurface& s : m_oSurfaces) {
                if (ZUN::EqualsNoCaseAscii(s.materialName.view(), name)) {
                    match = &s;
                    break;
                }
            }
            m_oSurfaceIndex.PushBack(match);
        }
    }
    m_sLoadError.clear();
    return 0;
}

CollisionLib::TerrainFollower* CXR_AdjMap::CreateFollower()
{
    CXR_AdjMapFollower* follower = MemNew<CXR_AdjMapFollower>();
    if (!follower) return nullptr;
    // PlaceOnTriangle is given only an index, so the follower has to know its map first. On an
    // empty map the follower is returned without being placed.
    follower->SetAdjMap(this);
    if (!m_oTriangles.Empty()) follower->PlaceOnTriangle(m_oTriangles[0].GetCentroidOnPlane(), 0);
    return follower;
}

CollisionLib::TerrainFollower* CXR_AdjMap::CreateFollowerAt(float x, float z)
{
    CXR_AdjMapFollower* follower = MemNew<CXR_AdjMapFollower>();
    if (!follower) return nullptr;
    // The result is not passed on: a point off the map still yields a follower, but one without a
    // triangle. A null return means only that the allocation failed.
    LocateTriangle(*follower, x, z);
    return follower;
}

bool CXR_AdjMap::LocateTriangle(CXR_AdjMapFollower& follower, float x, float z)
{
    // Tries every triangle, so the cost grows with the map; walking a follower is the cheaper way
    // to track a moving point. On a shared edge the lower index wins.
    for (size_t i = 0; i < m_oTriangles.Count(); ++i) {
        const CXR_StcTriangle& t = m_oTriangles[i];
        if (!t.Contains(x, z)) continue;
        follower.PlaceOnRecord(ZUN::GVector3{x, t.GetHeight(x, z), z}, int(i), *this);
        return true;
    }
    follower.PlaceOffMap(ZUN::GVector3{x, 0.0f, z}, *this);
    return false;
}

bool CXR_AdjMap::IsRoadSurface(int triangleIndex, const CXR_AdjMap& map)
{
    if (!map.IsValidTriangle(triangleIndex)) return false;
    const uint32_t record = map.GetTriangle(triangleIndex).GetSurfaceRecordIndex();
    // Still needed after loading, because a map without surface records is accepted with any
    // record number in its triangles.
    if (record >= map.m_oSurfaces.Count()) return false;
    const std::string_view name = map.m_oSurfaces[record].materialName.view();
    for (std::string_view road : kRoadMaterials)
        if (name == road) return true;
    return false;
}

const CollisionLib::MaterialEntry* CXR_AdjMap::GetSurfaceMaterial(const CXR_StcTriangle& triangle) const
{
    if (m_oSurfaceIndex.Empty()) return nullptr;
    size_t slot = triangle.GetSurfaceSlot();
    // The slot is used here and the record index in the road test, so the two answers come from
    // separate fields of the link.
    if (slot >= m_oSurfaceIndex.Count()) slot = 0;
    const CollisionLib::TerrainSurface* surface = m_oSurfaceIndex[slot];
    return surface ? surface->material : nullptr;
}

bool CXR_AdjMap::GetSurfaceName(int k, ZUN::TFixedStringA<64>& o_sName) const
{
    if (k < 0 || k >= m_iSurfaceNameCount) return false;
    ZUN::ByteReader r(m_oSurfaceNameTable.Data(), m_oSurfaceNameTable.Count());
    // The offsets follow the 2-byte count. In a table holding TARMAC and WET, k = 1 reads bytes 4
    // and 6, giving 14 and 17, so the name is the three bytes from 14.
    const uint16_t from = r.PeekU16At(2 + 2 * size_t(k));
    const uint16_t to = r.PeekU16At(4 + 2 * size_t(k));
    if (r.Failed()) return false;
    o_sName = std::string_view(reinterpret_cast<const char*>(m_oSurfaceNameTable.Data()) + from, size_t(to - from));
    return true;
}

void CXR_AdjMap::MeasureRoadExtent(const ZUN::GVector3& point, const ZUN::GVector3& direction, float& o_fForward,
                                   float& o_fBackward, int& io_iTriangleHint, SurfaceFilter filter,
                                   ZUN::GVector3* o_pvStopForward, ZUN::GVector3* o_pvStopBackward)
{
    // The last triangle containing the point: where triangles overlap at an edge, the
    // probe starts from the later one.
    auto searchAll = [&]() {
        int found = -1;
        for (size_t i = 0; i < m_oTriangles.Count(); ++i)
            if (m_oTriangles[i].Contains(point.x, point.z)) found = int(i);
        return found;
    };
    CXR_AdjMapFollower f;
    // Places the probe's start by searching every triangle; false when none holds the point.
    auto placeBySearch = [&]() {
        // The caller's hint is overwritten even when the search fails; it is then -1, and the next
        // call searches again.
        io_iTriangleHint = searchAll();
        if (io_iTriangleHint < 0) return false;
        f.PlaceOnRecord(point, io_iTriangleHint, *this);
        return true;
    };
    bool placed = true;
    if (!IsValidTriangle(io_iTriangleHint)) {
        placed = placeBySearch();
    } else {
        // With a usable hint the follower starts at that triangle's centroid and walks to the
        // point, which is cheap when the point has moved little since the last call.
        f.PlaceOnRecord(m_oTriangles[size_t(io_iTriangleHint)].GetCentroidOnPlane(), io_iTriangleHint, *this);
        int stopEdge = -1;
        // A true result means the walk was stopped before the point, for instance by a border
        // between them. The point may still lie on another part of the map, so every triangle is
        // searched.
        if (f.UpdateFromInside(point, stopEdge)) placed = placeBySearch();
        else io_iTriangleHint = f.GetTriangleIndex();
    }
    if (!placed) {
        // The stop points are not written here.
        o_fForward = o_fBackward = 1.0f;
        return;
    }

    auto probe = [&](float sign, float& o_fDistance, ZUN::GVector3* o_pvStop) {
        // Each direction walks with its own copy, so the backward probe also starts at the point
        // and not where the forward one ended.
        CXR_AdjMapFollower g(f);
        // The direction should have length 1: the target is 1000 times it away, and a walk that is
        // never stopped reports exactly 1000.
        const ZUN::GVector3 target = point + direction * (1000.0f * sign);
        int stopEdge = -1;
        if (g.UpdateOnRoad(target, stopEdge, filter)) {
            const ZUN::GVector3 d = g.GetPosition() - point;
            // The length is measured in three dimensions, so a difference in height between the
            // point and the stop counts too.
            o_fDistance = std::sqrt(d.LengthSq());
            // Written only when the walk was stopped; a caller must not read it after a distance
            // of 1000 from an unstopped walk.
            if (o_pvStop) *o_pvStop = g.GetPosition();
        } else {
            o_fDistance = 1000.0f;
        }
    };
    probe(1.0f, o_fForward, o_pvStopForward);
    probe(-1.0f, o_fBackward, o_pvStopBackward);
}

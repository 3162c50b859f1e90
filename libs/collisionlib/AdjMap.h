// The usual terrain of a track: the drivable ground as triangles linked to their neighbours
// across each edge, so that a follower walks from triangle to triangle and a moving point
// costs only the triangles it crosses. Loaded from the track's ".adj" file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

class CXR_AdjMapFollower;

// A map vertex: only the horizontal coordinates; heights come from each triangle's plane.
struct CXR_AdjVertex {
    float x = 0.0f;
    float z = 0.0f;
};

// One triangle of the map. Edge i runs from vertex i to vertex (i + 1) mod 3.
struct CXR_StcTriangle {
    // Border entries at or above this value mark the edge of the drivable area; the rest of
    // the value is the border's code.
    static constexpr uint32_t kBorderBase = 0x3FFFFF00u;

    // Per edge: the neighbour's triangle index, or kBorderBase + border code.
    uint32_t m_auiBorder[3] = {0, 0, 0};
    // Bits 0-5: per edge, the shared edge's number in the neighbour (2 bits each);
    // bits 6-15: the surface record (road test); bits 16-25: the surface list slot (material).
    uint32_t m_uiLink = 0;
    // A second drivable height some triangles carry (a bridge deck); kNoUpperHeight if none.
    float m_fUpperHeight = CollisionLib::kNoUpperHeight;
    const CXR_AdjVertex* m_apoVertex[3] = {nullptr, nullptr, nullptr};
    float m_fD = 0.0f;
    ZUN::GVector3 m_vNormal;

    bool IsBorder(int edge) const { return m_auiBorder[edge] >= kBorderBase; }
    // Only for a border entry: an entry below kBorderBase is a neighbour index, not a code.
    uint32_t GetBorderMaterial(int edge) const { return m_auiBorder[edge] - kBorderBase; }
    int GetPartnerEdge(int edge) const { return int((m_uiLink >> (2 * edge)) & 3u); }
    uint32_t GetSurfaceRecordIndex() const { return (m_uiLink >> 6) & 0x3FFu; }
    uint32_t GetSurfaceSlot() const { return (m_uiLink >> 16) & 0x3FFu; }
    bool HasVertices() const { return m_apoVertex[0] && m_apoVertex[1] && m_apoVertex[2]; }

    // Ground height of the triangle's plane at (x, z).
    float GetHeight(float x, float z) const { return -(m_vNormal.x * x + m_vNormal.z * z + m_fD) / m_vNormal.y; }
    // Points on an edge belong to both triangles sharing it. In line: a follower asks it at
    // every step of every walk, for each wheel and each corner of every body on the ground.
    bool Contains(float x, float z) const
    {
        return !OutsideEdge(*m_apoVertex[0], *m_apoVertex[1], x, z) && !OutsideEdge(*m_apoVertex[1], *m_apoVertex[2], x, z) &&
               !OutsideEdge(*m_apoVertex[2], *m_apoVertex[0], x, z);
    }
    // Whether (x, z) lies beyond the edge from a to b, on the side away from the triangle.
    static bool OutsideEdge(const CXR_AdjVertex& a, const CXR_AdjVertex& b, float x, float z)
    {
        return (a.z - b.z) * (x - a.x) + (b.x - a.x) * (z - a.z) > 0.0f;
    }
    // Mean of the three vertices in x and z.
    void GetCentroid(float& o_fX, float& o_fZ) const;
    // The centroid, and vertex i, on the triangle's plane.
    ZUN::GVector3 GetCentroidOnPlane() const;
    ZUN::GVector3 GetCorner(int i) const;
};

class CXR_AdjMap : public CollisionLib::Terrain {
public:
    // Decides whether a walk may cross into a triangle (the road-restricted walk).
    using SurfaceFilter = bool (*)(int triangleIndex, const CXR_AdjMap& map);

    // The first eight bytes of every ".adj" file.
    static constexpr char kMagic[8] = {'A', 'D', 'J', '_', 'D', 'A', 'T', 'A'};
    static constexpr uint8_t kDefaultParameter = 20;

    CXR_AdjMap();
    ~CXR_AdjMap() override;

    // The terrain as an adjacency map; null for another kind or none.
    static const CXR_AdjMap* FromTerrain(const CollisionLib::Terrain* terrain);

    // Loads the ".adj" file at the data path (inside the data root). 0 on success, -1 on
    // failure with the reason in GetLoadError(); a failed load leaves the map as it was.
    int Load(const char* path);
    // The same from the file's bytes (the path is not changed).
    int LoadFromMemory(const void* data, size_t size);
    // Loads again from the last path, keeping the surface tables of the first load; then
    // the map is available again. Photo mode calls it when it gives the memory back.
    int Reload();
    // Photo mode has taken the map's memory: triangles and vertices must not be used.
    void MarkReleased() { m_bReleased = true; }
    // When set, Reload leaves the data as it is.
    void SetKeepOnReload(bool keep) { m_bKeep = keep; }

    bool IsAvailable() const override { return !m_bReleased; }
    CollisionLib::TerrainFollower* CreateFollower() override;
    CollisionLib::TerrainFollower* CreateFollowerAt(float x, float z) override;

    // Point location over the whole map: the first triangle, in index order, containing
    // (x, z). On success the follower stands on it at the plane height; otherwise it has no
    // triangle and stands at (x, 0, z). Height difference, normal and material are left.
    bool LocateTriangle(CXR_AdjMapFollower& follower, float x, float z);

    // The default road filter: the triangle's surface record names one of the road
    // materials ("TARMAC", "TARMAC1", "TARMAC2", "TARMACPIT", "CORDOLO", "CORDOLO3D",
    // "WET", "TUNNEL"), compared exactly.
    static bool IsRoadSurface(int triangleIndex, const CXR_AdjMap& map);

    // How far the road reaches from P along +D and -D (up to 1000 each; 1 each when P is on
    // no triangle), crossing only triangles the filter accepts (null: IsRoadSurface). The
    // hint caches the triangle under P between calls (-1: unknown).
    void MeasureRoadExtent(const ZUN::GVector3& point, const ZUN::GVector3& direction, float& o_fForward,
                           float& o_fBackward, int& io_iTriangleHint, SurfaceFilter filter = nullptr,
                           ZUN::GVector3* o_pvStopForward = nullptr, ZUN::GVector3* o_pvStopBackward = nullptr);

    // The catalogue material under a triangle, by its surface-list slot: a slot past the list
    // takes entry 0, an empty list gives none. Wheels (through their followers) and bodies
    // (through the contact callback) both read the ground here, so they always agree.
    const CollisionLib::MaterialEntry* GetSurfaceMaterial(const CXR_StcTriangle& triangle) const;

    // Changes whenever a load replaces the triangles or the surface tables, and is never the
    // same for two loads of any maps (a map made where an old one was gets new numbers):
    // followers keep the material of their last surface slot while it stays the same.
    uint32_t GetSurfaceGeneration() const { return m_uiSurfaceGeneration; }

    // Name k of the surface-name table; false when k is out of range.
    bool GetSurfaceName(int k, ZUN::TFixedStringA<64>& o_sName) const;
    int GetSurfaceNameCount() const { return m_iSurfaceNameCount; }

    int GetTriangleCount() const { return int(m_oTriangles.Count()); }
    const CXR_StcTriangle& GetTriangle(int index) const { return m_oTriangles[size_t(index)]; }
    const CXR_StcTriangle* GetTriangles() const { return m_oTriangles.Data(); }
    bool IsValidTriangle(int index) const { return index >= 0 && size_t(index) < m_oTriangles.Count(); }
    size_t GetVertexCount() const { return m_oVertices.Count(); }
    const CXR_AdjVertex* GetVertices() const { return m_oVertices.Data(); }
    uint8_t GetVersion() const { return m_ucVersion; }
    uint8_t GetParameter() const { return m_ucParameter; }
    const ZUN::TString& GetPath() const { return m_sPath; }
    const ZUN::TString& GetLoadError() const { return m_sLoadError; }

private:
    int Parse(const uint8_t* data, size_t size, bool reload);

    ZUN::CGrowableArray<CXR_StcTriangle> m_oTriangles;
    ZUN::CGrowableArray<CXR_AdjVertex> m_oVertices;
    uint8_t m_ucParameter = kDefaultParameter;
    ZUN::CGrowableArray<uint8_t> m_oSurfaceNameTable;
    int m_iSurfaceNameCount = 0;
    bool m_bReleased = false;
    ZUN::TString m_sPath;
    uint8_t m_ucVersion = 0;
    bool m_bKeep = false;
    uint32_t m_uiSurfaceGeneration = 0;
    ZUN::TString m_sLoadError;
};

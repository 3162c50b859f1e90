// The visibility-set section of height-mapped terrain: near patches are drawn as a shared
// regular grid the shader displaces from the height map (far ones through a half-resolution
// stitched index list of that grid), and patches with a tessellation controller get their
// visible sub-meshes chosen on the culling thread.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/PVSRenderSection.h"
#include "libs/renderlib/sections/TessellationRecord.h"

namespace ZUN {
class CMesh;
class IIndexBuffer;
} // namespace ZUN

namespace RenderLib {

class TessellablePVSRenderSection : public PVSRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionTessellablePVS;
    static constexpr uint32_t kHeightMapTarget = 49;
    // Technique names of the three ways a patch is drawn.
    static constexpr const char* kMainTechnique = "MainTechnique";
    static constexpr const char* kDisplaceTechnique = "DisplaceTechnique";
    static constexpr const char* kHeightMapTechnique = "DisplaceRTTechniqueOpt";

    TessellablePVSRenderSection();
    ~TessellablePVSRenderSection() override;
    uint32_t GetClassId() const override { return kClassId; }

    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    void SyncPhase() override;
    // The first patch offered with a mesh sizes and builds the shared grids; every object
    // gets its tessellation record before the membership rules decide.
    bool TryAddObject(ZUN::CObject3d* object) override;
    bool RemoveObject(ZUN::CObject3d* object) override;
    void RemoveAllObjects() override;
    void CullTask() override;

    // The height map's rectangle around the object (x, z, width, depth), in whole texels.
    ZUN::GVector4 GetHeightMapRect(const ZUN::CObject3d* object) const;
    // A grid of a × b cells of `size` (x, z) centred on `origin`, with one reference for the
    // caller; null when a cell count is 0, a size is not positive or a buffer is refused.
    // With `stitched` given and null, the grid's half-resolution stitched list is built into
    // it (none for odd cell counts).
    static ZUN::CMesh* BuildPatchGrid(const ZUN::GVector3& origin, const ZUN::GVector2& size, uint32_t cellsX,
                                      uint32_t cellsZ, bool compact, ZUN::IIndexBuffer** stitched);
    // The grid's triangle list, cell by cell (alternating diagonals).
    static void BuildGridIndices(uint32_t cellsX, uint32_t cellsZ, std::vector<uint32_t>& out);
    // The stitched list: full resolution along the border, half resolution inside; empty
    // for odd or zero cell counts, which cannot be halved.
    static void BuildStitchedIndices(uint32_t cellsX, uint32_t cellsZ, std::vector<uint32_t>& out);
    int DrawTessellated(const SectionDrawList& list, ZUN::CRenderDevice* device, ZUN::CCamera* camera);

    ZUN::CMesh* GetGridMesh() const { return m_pGrid; }
    ZUN::CMesh* GetCompactGridMesh() const { return m_pCompactGrid; }
    ZUN::IIndexBuffer* GetStitchedIndexBuffer() const { return m_pStitched; }
    const ZUN::GVector2& GetPatchSize() const { return m_patchSize; }
    const ZUN::GVector2& GetFade() const { return m_fade; }
    uint32_t GetCellsX() const { return m_cellsX; }
    uint32_t GetCellsZ() const { return m_cellsZ; }
    const ZUN::GVector2& GetFullDetailHalfExtent() const { return m_fullDetailHalfExtent; }
    void SetNearDistance(float squared) { m_fNearDistance = squared; }
    const TessellationRecord* FindRecord(const ZUN::CObject3d* object) const;

    // What the last draw of the section did: the patches drawn as the displaced grid (near
    // the camera, or on the height map) and the grid vertices they displaced, of them those
    // lifted by the height map (the compact grid) and those drawn through the stitched list,
    // and the patches drawn from their own meshes.
    struct DrawTally {
        uint32_t displacedPatches = 0;
        uint64_t displacedVertices = 0;
        uint32_t heightMapPatches = 0;
        uint32_t stitchedPatches = 0;
        uint32_t ownMeshPatches = 0;
    };
    const DrawTally& GetLastDrawTally() const { return m_lastTally; }

private:
    void ReleaseGrids();

    ZUN::CMesh* m_pGrid = nullptr;
    ZUN::CMesh* m_pCompactGrid = nullptr;
    ZUN::IIndexBuffer* m_pStitched = nullptr;
    ZUN::GVector3 m_patchOrigin{0.0f, 0.0f, 0.0f};
    ZUN::GVector2 m_patchSize{8.0f, 8.0f};
    ZUN::GVector2 m_fade{0.0f, 1.0f};
    uint32_t m_cellsX = 64;
    uint32_t m_cellsZ = 64;
    float m_fNearDistance = 1000.0f;
    uint32_t m_heightMapWidth = 0;
    uint32_t m_heightMapHeight = 0;
    ZUN::GVector2 m_texelSize{1.0f, 1.0f};
    ZUN::GVector2 m_gridOffset{0.0f, 0.0f};
    ZUN::GVector2 m_fullDetailHalfExtent{1.0f, 1.0f};
    float m_fHeightMapDivisor = 0.0f;
    float m_fHeightMapExtent = 0.0f;
    std::vector<const void*> m_heightMapTechniques;
    std::vector<const void*> m_mainTechniques;
    std::map<const ZUN::CObject3d*, TessellationRecord> m_records;
    // The last search took every patch of the block (no visibility database to ask).
    bool m_bWholeBlockSeen = false;
    DrawTally m_lastTally;
};

} // namespace RenderLib

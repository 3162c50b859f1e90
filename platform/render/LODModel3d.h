// An engine level-of-detail model: several meshes of one object, the one drawn chosen by
// distance, or held at one level when told so.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/Object3d.h"

namespace ZUN {

class CCamera;

class CLODModel3d : public CObject3d {
public:
    static constexpr uint32_t kClassLODModel = 0x882313A2u;
    // The engine's second level-of-detail model class (same levels, another loader).
    static constexpr uint32_t kClassLODModelSecond = 0x4361A4F6u;
    // The level follows the distance to the camera.
    static constexpr int32_t kAutomaticLOD = -1;

    explicit CLODModel3d(uint32_t classId = kClassLODModel) : m_classId(classId) {}
    uint32_t GetClassId() const override { return m_classId; }
    void SetActiveLOD(int32_t level) { m_activeLOD = level; }
    int32_t GetActiveLOD() const { return m_activeLOD; }

    // Meshes per level, level 0 the finest; the model holds a reference to each.
    void AddLODMesh(uint32_t level, CMesh* mesh)
    {
        if (m_levels.size() <= level) m_levels.resize(level + 1);
        m_levels[level].push_back(TRef<CMesh>(mesh));
    }
    uint32_t GetLODCount() const { return uint32_t(m_levels.size()); }
    // Replaces `out` with the meshes of the level (none for a level the model lacks).
    void GetLODMeshes(uint32_t level, std::vector<CMesh*>& out) const
    {
        out.clear();
        if (level >= m_levels.size()) return;
        for (const TRef<CMesh>& mesh : m_levels[level]) out.push_back(mesh.Get());
    }
    // The level the distance to the camera chooses. The stand-in has no distance bands: it
    // gives the level a test set, clamped to the levels the model has.
    int32_t GetLODLevel(const CCamera* camera) const
    {
        (void)camera;
        if (m_levels.empty()) return 0;
        return m_distanceLOD < int32_t(m_levels.size()) ? m_distanceLOD : int32_t(m_levels.size()) - 1;
    }
    void SetDistanceLOD(int32_t level) { m_distanceLOD = level < 0 ? 0 : level; }
    int32_t GetNumLODs() const { return int32_t(m_levels.size()); }
    // The distance at which each coarser level takes over (level i + 1 from the i-th).
    void SetLODDistances(std::vector<float> distances) { m_switchDistances = std::move(distances); }
    // The level for a squared distance to the camera seen through a zoom (the projection's
    // scale against the reference one: a zoom of 2 makes things look half as far). Without
    // switch distances the test level is given, as by GetLODLevel.
    int32_t GetLODLevelBySquareDistance(float squareDistance, float zoom) const
    {
        if (m_switchDistances.empty()) return GetLODLevel(nullptr);
        if (m_levels.empty()) return 0;
        const float z = zoom > 0.0f ? zoom : 1.0f;
        const float seen = squareDistance / (z * z);
        int32_t level = 0;
        for (float d : m_switchDistances)
            if (seen >= d * d) ++level;
        return level < int32_t(m_levels.size()) ? level : int32_t(m_levels.size()) - 1;
    }

private:
    uint32_t m_classId;
    int32_t m_activeLOD = kAutomaticLOD;
    int32_t m_distanceLOD = 0;
    std::vector<float> m_switchDistances;
    std::vector<std::vector<TRef<CMesh>>> m_levels;
};

} // namespace ZUN

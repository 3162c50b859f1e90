// An engine instancing level-of-detail model: meshes per level, each drawn once per
// instance of its level's part of the instance buffer, the level chosen per instance
// against the camera before it is drawn. Its two instance buffers hold every copy; a
// preparation for a camera writes the copies in that camera's view, level after level, into
// a third buffer (the selection) that the meshes then draw from. It counts the preparations
// and keeps the last device and camera; tests may also set each level's instances.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/InstanceBuffer.h"
#include "platform/render/Object3d.h"

namespace ZUN {

class CCamera;
class CRenderDevice;

class CInstancingLODModel3d : public CObject3d {
public:
    static constexpr uint32_t kClassInstancingLODModel = 0x882424B3u;

    // The model's set-up as loaded: a byte-wide switch, a level and a second switch.
    struct Config {
        uint8_t m_bFirstSwitch = 1;
        int32_t m_iLevel = -1;
        uint8_t m_bSecondSwitch = 1;
    };

    uint32_t GetClassId() const override { return kClassInstancingLODModel; }
    Config* GetConfig() { return &m_config; }

    // Chooses each instance's level for the camera; called on the render side. A copy is
    // drawn when the ball round it (its meshes' boxes about its place, at its scale) meets the
    // camera's frustum and, when the model has level distances, lies within the last of them
    // from the eye: at the first level whose distance reaches it, or at the fixed level while
    // the configuration holds the model at one (its switch set and a level of 0 or more).
    // The copies chosen go level after level into the selection buffer, which the meshes
    // draw from from then on; the copies' own buffers stay as they are. Without a camera
    // nothing is chosen.
    void PrepareForRendering(CRenderDevice* device, CCamera* camera);
    uint32_t GetPrepareCount() const { return m_preparations; }
    // The distance from the eye each level reaches (level 0 the first); none: every copy in
    // view at level 0, however far.
    void SetLevelDistances(std::vector<float> distances) { m_levelDistances = std::move(distances); }
    const std::vector<float>& GetLevelDistances() const { return m_levelDistances; }
    // The copies the last preparation chose, level after level (null before the first).
    const CInstanceBuffer* GetSelectionBuffer() const { return m_bSelected ? m_selection.Get() : nullptr; }
    // The instances of a level (after a preparation: the copies it chose for the level).
    uint32_t GetLevelInstances(uint32_t level) const { return level < m_levels.size() ? m_levels[level].instances : 0; }

    // Meshes per level, level 0 the finest; the model holds a reference to each.
    void AddLODMesh(uint32_t level, CMesh* mesh)
    {
        if (m_levels.size() <= level) m_levels.resize(level + 1);
        m_levels[level].meshes.push_back(TRef<CMesh>(mesh));
    }
    uint32_t GetLODCount() const { return uint32_t(m_levels.size()); }
    uint32_t GetNumLodMeshes(uint32_t level) const
    {
        return level < m_levels.size() ? uint32_t(m_levels[level].meshes.size()) : 0;
    }
    CMesh* GetMesh(uint32_t level, uint32_t j) const
    {
        return j < GetNumLodMeshes(level) ? m_levels[level].meshes[j].Get() : nullptr;
    }
    // The instances the last preparation gave a level: where they start in the instance
    // buffer and how many there are.
    void SetLevelInstances(uint32_t level, uint32_t offset, uint32_t count)
    {
        if (m_levels.size() <= level) m_levels.resize(level + 1);
        m_levels[level].offset = offset;
        m_levels[level].instances = count;
    }
    // The levels that have instances this frame, [first, last).
    void GetCurrentLodRange(uint32_t* first, uint32_t* last) const
    {
        *first = 0;
        *last = 0;
        bool any = false;
        for (uint32_t l = 0; l < m_levels.size(); ++l) {
            if (m_levels[l].instances == 0) continue;
            if (!any) *first = l;
            *last = l + 1;
            any = true;
        }
    }
    // Points the level's mesh at the level's instances in the buffer drawn (the selection,
    // once a preparation made one); 1, or 0 when the level has none.
    int SetCurrentInstanceBufferRange(uint32_t level, uint32_t j)
    {
        CMesh* mesh = GetMesh(level, j);
        if (!mesh || m_levels[level].instances == 0) return 0;
        mesh->SetInstanceBuffer(m_bSelected ? m_selection.Get() : GetDrawnInstanceBuffer(), m_levels[level].offset,
                                m_levels[level].instances);
        return 1;
    }
    CRenderDevice* GetLastDevice() const { return m_pLastDevice; }
    CCamera* GetLastCamera() const { return m_pLastCamera; }

    // The instance data of the first mesh: the buffer written this frame and the previous
    // one; null while the model has no meshes.
    CInstanceBuffer* GetInstanceBuffer(bool previous)
    {
        return GetMeshArray() ? m_instanceBuffers[previous ? 1 - m_iCurrentBuffer : m_iCurrentBuffer].Get() : nullptr;
    }
    // The buffer the meshes draw from: the one written last frame.
    CInstanceBuffer* GetDrawnInstanceBuffer() const { return m_instanceBuffers[1 - m_iCurrentBuffer].Get(); }
    // The end of a frame: the buffer written becomes the one drawn, and the other is written.
    void SwapInstanceBuffers() { m_iCurrentBuffer = 1 - m_iCurrentBuffer; }

private:
    struct Level {
        std::vector<TRef<CMesh>> meshes;
        uint32_t offset = 0;
        uint32_t instances = 1;
    };
    Config m_config;
    std::vector<Level> m_levels;
    // Counted: the meshes drawing from them hold them too.
    TRef<CInstanceBuffer> m_instanceBuffers[2] = {TRef<CInstanceBuffer>(new CInstanceBuffer()),
                                                  TRef<CInstanceBuffer>(new CInstanceBuffer())};
    int m_iCurrentBuffer = 0;
    std::vector<float> m_levelDistances;
    // The copies in view, level after level, and each copy's level (-1: not drawn) while
    // they are chosen: kept from frame to frame so that a preparation allocates nothing.
    TRef<CInstanceBuffer> m_selection{new CInstanceBuffer()};
    std::vector<int32_t> m_chosenLevels;
    std::vector<uint32_t> m_levelCursors;
    bool m_bSelected = false;
    uint32_t m_preparations = 0;
    CRenderDevice* m_pLastDevice = nullptr;
    CCamera* m_pLastCamera = nullptr;
};

} // namespace ZUN

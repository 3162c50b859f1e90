// An engine instancing level-of-detail model: meshes per level, each drawn once per
// instance of its level's part of the instance buffer, the level chosen per instance
// against the camera before it is drawn. The stand-in counts the preparations, keeps the
// last device and camera, and takes the instances of each level from its tests.
#pragma once
#include <cstdint>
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

    // Chooses each instance's level for the camera; called on the render side.
    void PrepareForRendering(CRenderDevice* device, CCamera* camera)
    {
        m_pLastDevice = device;
        m_pLastCamera = camera;
        ++m_preparations;
    }
    uint32_t GetPrepareCount() const { return m_preparations; }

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
    // Points the level's mesh at the level's instances in the buffer drawn; 1, or 0 when the
    // level has none.
    int SetCurrentInstanceBufferRange(uint32_t level, uint32_t j)
    {
        CMesh* mesh = GetMesh(level, j);
        if (!mesh || m_levels[level].instances == 0) return 0;
        mesh->SetInstanceBuffer(GetDrawnInstanceBuffer(), m_levels[level].offset, m_levels[level].instances);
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
    uint32_t m_preparations = 0;
    CRenderDevice* m_pLastDevice = nullptr;
    CCamera* m_pLastCamera = nullptr;
};

} // namespace ZUN

// An engine skin controller: binds a skinned mesh to its skeletons. Its palette is either
// compiled by its owner at the render pass (shader skinning) or the mesh is skinned in
// software, at the render pass or by a task of the update side. The stand-in keeps its
// switches, the palette it was handed, and how often it was skinned and synchronised.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Controller.h"
#include "platform/render/Skeleton.h"

namespace ZUN {

class SkinController : public CController {
public:
    // The id a skinned object's controller is found under (CObject3d::GetControllerById).
    static constexpr uint32_t kControllerId = 0x3E4BE21Au;

    SkinController() : CController(kControllerId) {}
    // The same switches and skeletons (shared), for a copied object.
    CController* CloneController() const override
    {
        auto* copy = new SkinController();
        copy->m_bCompileAtRenderPass = m_bCompileAtRenderPass;
        copy->m_bSoftwareSkinning = m_bSoftwareSkinning;
        copy->m_bSoftwareAtRenderPass = m_bSoftwareAtRenderPass;
        copy->m_skeletons = m_skeletons;
        return copy;
    }

    bool IsSkinPaletteCompiledAtRenderPass() const { return m_bCompileAtRenderPass; }
    void EnableCompileSkinPaletteAtRenderPass(bool enable) { m_bCompileAtRenderPass = enable; }
    bool IsSoftwareSkinningEnabled() const { return m_bSoftwareSkinning; }
    bool IsSoftwareSkinningDoneAtRenderPass() const { return m_bSoftwareAtRenderPass; }
    // Software skinning on or off, and whether the render pass does it.
    void EnableSoftwareSkinning(bool enable, bool atRenderPass)
    {
        m_bSoftwareSkinning = enable;
        m_bSoftwareAtRenderPass = atRenderPass;
    }

    // Skeletons are held by the controller; null entries are kept as given.
    void AddSkeleton(CSkeleton* skeleton) { m_skeletons.emplace_back(skeleton); }
    uint32_t GetSkeletonsNumber() const { return static_cast<uint32_t>(m_skeletons.size()); }
    CSkeleton* GetSkeleton(uint32_t i) const { return i < m_skeletons.size() ? m_skeletons[i].Get() : nullptr; }
    // Replaces skeleton i; false for an index past the list.
    bool SetSkeleton(uint32_t i, CSkeleton* skeleton)
    {
        if (i >= m_skeletons.size()) return false;
        m_skeletons[i] = TRef<CSkeleton>(skeleton);
        return true;
    }

    // The palette the shaders read this frame: one matrix per joint, owned by whoever
    // compiled it.
    void SetSkinMatrixPalette(const GMatrix* palette, uint32_t count)
    {
        m_pPalette = palette;
        m_paletteCount = count;
        ++m_paletteSets;
    }
    const GMatrix* GetSkinMatrixPalette() const { return m_pPalette; }
    uint32_t GetSkinMatrixPaletteCount() const { return m_paletteCount; }
    uint32_t GetPaletteSetCount() const { return m_paletteSets; }

    // Skins the mesh into the update side's vertex buffer.
    void DoSoftwareSkinning() { ++m_softwareSkinnings; }
    // Hands the vertices skinned on the update side to the render side.
    void SynchronizeSoftwareSkinnedMesh() { ++m_synchronisations; }
    uint32_t GetSoftwareSkinningCount() const { return m_softwareSkinnings.load(); }
    uint32_t GetSynchronizeCount() const { return m_synchronisations; }

private:
    bool m_bCompileAtRenderPass = false;
    bool m_bSoftwareSkinning = false;
    bool m_bSoftwareAtRenderPass = false;
    std::vector<TRef<CSkeleton>> m_skeletons;
    const GMatrix* m_pPalette = nullptr;
    uint32_t m_paletteCount = 0;
    uint32_t m_paletteSets = 0;
    std::atomic<uint32_t> m_softwareSkinnings{0};
    uint32_t m_synchronisations = 0;
};

} // namespace ZUN

// The section that renders the cascaded shadow map of the world's directional light. The
// world hands it the environment's shadow settings and the shadow focus every frame; it
// switches itself off, leaving a white null shadow map, while the world's shadows are off.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/CriticalSection.h"
#include "libs/renderlib/scene/RenderTargetSettings.h"
#include "libs/renderlib/sections/ShadowFrame.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/render/Camera.h"
#include "platform/render/PVSVisibility.h"
#include "platform/render/ShadowmapManager.h"

namespace RenderLib {

class ShadowRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = 0xCFCA7A30u;
    // The shader parameter taking the (start, end) depth-bias pair.
    static constexpr uint32_t kDepthBiasSemantic = 0x6EEE9AADu;
    // The render state whose value is the alpha threshold of the casters.
    static constexpr uint32_t kAlphaThresholdState = 21;
    static constexpr uint32_t kDefaultAlphaThreshold = 16;

    ShadowRenderSection();
    ~ShadowRenderSection() override;

    uint32_t GetClassId() const override { return kClassId; }
    // Fresh frame records in both slots (write 0, read 1), then the generator set up on the
    // shadow targets with the first settings group; -1 when it cannot be.
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera* camera, float time, float elapsed) override;
    void SyncPhase() override;
    void RenderPhase() override;
    // Objects marked "DoNotCastDynamicShadow" cast no shadow and are refused.
    bool TryAddObject(ZUN::CObject3d* object) override;

    // The setters write the write slot; settings and focus must be given again each frame.
    void SetShadowSettings(const SceneEnvSettings::SShadowParams& settings);
    void SetShadowFocus(const ShadowFocus& focus, float distanceScale);
    // Clamped to 0..1; carries over from frame to frame.
    void SetViewportScale(float scale);
    // An oriented box of the local box's sizes around its centre, placed by the matrix.
    void SetSecondCasterVolume(uint32_t slot, const ZUN::GBox& box, const ZUN::GMatrix& matrix);
    void ClearSecondCasterVolume(uint32_t slot);

    // Gives the generator the settings, the viewport scale `a` and the distance scale `b`.
    static void ApplySettings(ZUN::CShadowmapManager& manager, const SceneEnvSettings::SShadowParams& settings,
                              float a, float b);

    const ShadowFrame& GetFrame(uint32_t slot) const { return m_frames[slot & 1]; }
    uint32_t GetWriteSlot() const { return m_writeSlot; }
    uint32_t GetReadSlot() const { return m_readSlot; }
    ZUN::CShadowmapManager& GetShadowmapManager() { return m_manager; }
    const ZUN::CPVSVisibility* GetPVSVisibility() const { return m_pVisibility; }
    // Union of the objects' world boxes; `assigned` false while no object gave one.
    const ZUN::GBox& GetCasterBounds(bool* assigned = nullptr) const
    {
        if (assigned) *assigned = m_bCasterBoundsAssigned;
        return m_casterBounds;
    }
    bool AreBoundsDirty() const { return m_bBoundsDirty; }

    // The target ids and the settings group the section renders with.
    struct TargetGroup {
        uint32_t map, depth, work;
        uint32_t mode, argA, argB, argC;
        bool blurring;
        uint32_t blurMode;
    };

    // The light's camera the shadow maps are drawn from (made with the section).
    ZUN::CCamera* GetPrivateCamera() const { return m_pPrivateCamera; }

protected:
    virtual TargetGroup GetTargetGroup(const RenderTargetSettings& settings) const;

private:
    // The white shadow map the scenes sample while the world's shadows are off.
    void ClearNullShadowMap();
    void ComputeCasterVolume(ShadowFrame& frame, const ZUN::CCamera* camera, const ZUN::GBox& box, bool assigned);
    // Union of the boxed objects' world boxes; false when none has a box.
    bool UnionOfObjectBoxes(ZUN::GBox* box);
    void WriteDepthBias(const SceneEnvSettings::SShadowParams& settings);
    // Draws the casters' depth, as the light sees them, into each cascade's part of the map,
    // the cascade covering its slice of the view of `camera` (the picture's camera moved along
    // its view by the settings' translation; its near to its far distance,
    // times the frame's distance scale), with the casters whose boxes meet its light box;
    // `shading` gets where each cascade lies over the world, its biases and its reach.
    // False (nothing drawn) without a map, a directional light or an object.
    bool DrawCasters(ZUN::CRenderDevice* device, const ZUN::CCamera* camera, const ZUN::CObject3d* light,
                     const SceneEnvSettings::SShadowParams& settings, float distanceScale,
                     ZUN::ShadowmapShadingData& shading);

    ZUN::CShadowmapManager m_manager;
    // The casters drawn into one cascade (kept from frame to frame for its room).
    SectionDrawList m_cascadeCasters;
    // The world boxes of a warped cascade's casters, one each.
    std::vector<ZUN::GBox> m_casterShadowBoxes;
    ZUN::CPVSVisibility* m_pVisibility = nullptr;
    CriticalSection m_lock;
    bool m_bRegisterPending = true;
    ZUN::GBox m_casterBounds;
    bool m_bCasterBoundsAssigned = false;
    ShadowFrame m_frames[2];
    uint32_t m_writeSlot = 0;
    uint32_t m_readSlot = 1;
    bool m_bBoundsDirty = false;
    ZUN::CObject3d* m_pPrivateLight = nullptr;
    ZUN::CCamera* m_pPrivateCamera = nullptr;
    // The depth-bias pair last written into this section's materials; (-1, -1) until the
    // first render and again after its objects change.
    float m_appliedBias[2] = {-1.0f, -1.0f};
    std::vector<ZUN::CObject3d*> m_generateObjects;
    std::vector<uint32_t> m_generateIndices;
};

} // namespace RenderLib

// The section that draws the world's particle systems: each one either at full resolution
// straight into the scene targets or into a half-resolution buffer that is blurred and then
// blended over the scene, here or by the effect mixer. The race picks per system which.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/render/Manager.h"

namespace ZUN {
class TextureUtils;
class ITexture;
} // namespace ZUN

namespace RenderLib {

class ParticleRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionParticles;
    // Render targets the off-screen pass uses: the half scene colour, the second half
    // buffer (its depth as colour) and a half depth (not made by the target manager).
    static constexpr uint32_t kOffscreenColourTarget = 7;
    static constexpr uint32_t kOffscreenDepthColourTarget = 9;
    static constexpr uint32_t kOffscreenDepthTarget = 8;
    // The particle material's slot for the depth the particles fade against.
    static constexpr uint32_t kDepthTextureSlot = 1;

    // A system's resolution: (system, true for full resolution), ordered by system.
    using ResolutionMap = std::vector<std::pair<ZUN::CObject3d*, bool>>;

    ParticleRenderSection();
    ~ParticleRenderSection() override;

    uint32_t GetClassId() const override { return kClassId; }
    // The base's, then the texture utilities and the off-screen targets.
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera*, float, float) override { return 1; }
    void SyncPhase() override;
    void RenderPhase() override;
    bool HasTrait() const override { return true; }

    // Main side: the race asks every frame, per system, full resolution or off-screen.
    void SetSystemResolution(ZUN::CObject3d* system, bool fullResolution);
    // Objects drawn into the off-screen buffer while extra drawing is on.
    void AddExtraObject(ZUN::CObject3d* object);
    void AddExtraObjects(const ZUN::TManager<ZUN::CObject3d>& objects);
    const ZUN::TManager<ZUN::CObject3d>& GetExtraObjects() const { return m_extraObjects; }
    void SetExtraDrawing(bool on) { m_bExtraDrawing = on; }
    bool IsExtraDrawing() const { return m_bExtraDrawing; }
    // The scene says at each synchronisation whether the effect mixer composites the buffer.
    void SetCompositeHere(bool on) { m_bCompositeHere = on; }
    bool IsCompositeHere() const { return m_bCompositeHere; }
    // The last render left particles in the off-screen buffer for the effect mixer.
    bool IsOffscreenDrawn() const { return m_bOffscreenDrawn; }
    ZUN::ITexture* GetOffscreenColour() const { return m_pOffscreenColour; }

    const ResolutionMap& GetRequestedResolution() const { return m_requested; }
    const ResolutionMap& GetCurrentResolution() const { return m_current; }

    // Draws the object, then its children, depth first, each with (context, camera, 0); a
    // hidden child is left out with all under it. Each drawn object joins the record.
    void RenderObjectTree(ZUN::CObject3d* object, ZUN::CRenderDeviceStateContext* context,
                                 ZUN::CRenderDevice* device, ZUN::CCamera* camera);

private:
    // The depth the off-screen systems fade against: the half depth, else its colour copy.
    ZUN::ITexture* OffscreenDepth() const;
    bool HasOffscreenTargets() const { return m_pOffscreenColour && OffscreenDepth(); }
    // Shown (flag bit 1 clear) and with live particles.
    static bool IsDrawable(const ZUN::CObject3d* system);
    bool AnyOffscreenSystem() const;
    void DrawFullResolution(ZUN::CRenderDevice* device, ZUN::CCamera* camera);
    bool DrawOffscreen(ZUN::CRenderDevice* device, ZUN::CCamera* camera);
    void CompositeOffscreen(ZUN::CRenderDevice* device);
    void ResetBlend(ZUN::CRenderDeviceStateContext& context);

    ZUN::TManager<ZUN::CObject3d> m_extraObjects;
    ResolutionMap m_requested;
    ResolutionMap m_requestCopy;
    ResolutionMap m_current;
    ResolutionMap m_previous;
    std::unique_ptr<ZUN::TextureUtils> m_pTextureUtils;
    ZUN::ITexture* m_pOffscreenColour = nullptr;
    ZUN::ITexture* m_pOffscreenDepthColour = nullptr;
    ZUN::ITexture* m_pOffscreenDepth = nullptr;
    bool m_bOffscreenDrawn = false;
    bool m_bCompositeHere = true;
    bool m_bExtraDrawing = false;
    bool m_bMapsPending = false;
};

} // namespace RenderLib

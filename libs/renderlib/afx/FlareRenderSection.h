// The section that draws the sun's flare. With a depth target it only tests the sun's
// occlusion; without a colour target it draws the radial glow mask alone (the objects of
// its glow-mask list), for the effect mixer to composite.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/Flare.h"
#include "platform/render/Manager.h"

namespace RenderLib {

class FlareRenderSection : public TAfxSection<CXR_Flare> {
public:
    static constexpr uint32_t kClassId = 0x6F94FDF5u;

    uint32_t GetClassId() const override { return kClassId; }
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    // An entry drawing into the first scene colour is not drawn while no radial glow is on.
    uint32_t GetEntryFlags(const SceneEntry& entry) const override;
    void SyncPhase() override;
    void BindInputs() override;
    // Appends the objects to the glow-mask list.
    void AddMaskObjects(const ZUN::TManager<ZUN::CObject3d>& objects);
    const ZUN::TManager<ZUN::CObject3d>& GetMaskObjects() const { return m_maskObjects; }
    // Written by the race world: the mask list draws into the radial glow.
    bool m_bMaskOn = false;

protected:
    void InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world) override;

private:
    // The radial glow's mask callback: draws the glow-mask list given as its user pointer.
    static void DrawMask(ZUN::CRenderDevice* device, ZUN::CCamera* camera, void* objects);
    ZUN::TManager<ZUN::CObject3d> m_maskObjects;
    ZUN::ITexture* m_pDepth9 = nullptr;
    ZUN::ITexture* m_pDepth8 = nullptr;
};

} // namespace RenderLib

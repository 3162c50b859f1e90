// The section that draws the lens drops of a scene through its drop manager: full screen,
// or onto the meshes of the glass the race world gives it.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/scene/DropManager.h"

namespace RenderLib {

class WaterDropRenderSection : public TAfxSection<CXR_DropManager> {
public:
    static constexpr uint32_t kClassId = 0xA031572Bu;

    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    // Drawn while the settings allow it and the mask input lets a rendering kind through.
    void SyncPhase() override;
    void BindInputs() override;
    bool AreSpritesLoaded() const { return m_bTexturesLoaded; }
    // The light's direction as the effect takes it: turned into the camera's view (as it
    // stands without a camera), exactly (0, 0, -1) given as (0, 0, 1).
    static ZUN::GVector3 LightInView(const ZUN::GVector3& direction, const ZUN::CCamera* camera);

protected:
    void InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world) override;

private:
    bool m_bTexturesLoaded = false;
};

} // namespace RenderLib

// The section that darkens the screen border through the engine's vignetting effect,
// radially or along chosen edges, from the parameters the scene's after-effect
// configuration hands it; handing them also switches the section on or off.
#pragma once
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/render/AfterFX.h"

namespace RenderLib {

class VignettingRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = 0xAE1234EFu;
    static constexpr uint32_t kEffectId = 0x7815EBEFu;

    struct VignettingParams {
        ZUN_METADATA_DECLARE(VignettingParams);

        bool VignettingActive = false;
        bool Rectangular = false;
        bool Left = true;
        bool Right = true;
        bool Top = false;
        bool Bottom = false;
        ZUN::GColor Color{0, 0, 0, 200};
        float Start = -0.1f;
        float Extent = 0.4f;

        // Switches on when on in either; the colour taken over; start and extent moved by w.
        void BlendTowards(const VignettingParams& o, float w);
    };

    uint32_t GetClassId() const override { return kClassId; }
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    // Never drawn without its engine effect.
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    // Copies the record, then flags 3 when it is active, else 0 (its effect then tells no
    // vignette drawn).
    void SetParams(const VignettingParams& params);
    const VignettingParams& GetParams() const { return m_params; }
    ZUN::AfterFXBase* GetEffect() const { return m_effect.Get(); }

private:
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
    VignettingParams m_params;
};

} // namespace RenderLib

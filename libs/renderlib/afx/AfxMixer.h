// The effect mixer: the final composite of the post effects in one pass (bloom, particles,
// depth of field, haze, the flare's glow, colour grading). While it is on, the effects it
// composites leave their own composite to it.
#pragma once
#include "libs/renderlib/afx/AbstractAfx.h"
#include "libs/renderlib/afx/Bloom.h"
#include "libs/renderlib/afx/DepthOfField.h"
#include "libs/renderlib/afx/Flare.h"
#include "libs/renderlib/afx/Fog.h"

namespace RenderLib {

class NamedTextureTable;
class ParticleRenderSection;

class CXR_AfxMixer : public CXR_AbstractAfx {
public:
    static constexpr uint32_t kEffectId = 0x6D0762C8u;

    struct SXR_Params {
        ZUN_METADATA_DECLARE(SXR_Params);

        // "DONOTMODIFY": the mixer is on.
        bool enable = true;
        // What the configuration routes here while the mixer is on.
        CXR_Fog::HazeParamGroup haze;
        CXR_Bloom::ParamSet bloom;
        CXR_Flare::SXR_Params flare;
        CXR_DepthOfField::SXR_Params dof;

        // The four groups by their own rules; never the switch.
        void CopyFrom(const SXR_Params& o);
        void BlendTowards(const SXR_Params& o, float x);
    };

    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    void SetParams(const SXR_Params& params);
    const SXR_Params& GetParams() const { return m_params; }
    // The scene's links, refreshed at each of its synchronisations.
    void SetFlareEffect(ZUN::AfterFXBase* effect);
    void SetBloomEffect(ZUN::AfterFXBase* effect);
    void SetParticleSection(ParticleRenderSection* section) { m_pParticles = section; }
    void SetLight(ZUN::CObject3d* light);
    ZUN::AfterFXBase* GetFlareEffect() const { return m_flare.Get(); }
    ZUN::AfterFXBase* GetBloomEffect() const { return m_bloom.Get(); }
    // Where the colour tables are found by name for a scene without a bloom to load them.
    void SetTextureTable(const NamedTextureTable* table) { m_pTable = table; }
    // The colour table of slot 0 or 1 the look-up takes: the bloom's, else the one of the
    // slot's name in the texture table (the second slot unnamed: the first's), else the
    // neutral one; null when none is found.
    ZUN::ITexture* GetCLUTTexture(int index) const;
    ParticleRenderSection* GetParticleSection() const { return m_pParticles; }
    // The depth-of-field focus the mixer blurs around.
    void SetFocusDistance(float distance) { m_fFocusDistance = distance; }
    float GetFocusDistance() const { return m_fFocusDistance; }

private:
    SXR_Params m_params;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
    ZUN::TRef<ZUN::AfterFXBase> m_flare;
    ZUN::TRef<ZUN::AfterFXBase> m_bloom;
    ParticleRenderSection* m_pParticles = nullptr;
    const NamedTextureTable* m_pTable = nullptr;
    ZUN::TRef<ZUN::CObject3d> m_light;
    float m_fFocusDistance = 10.0f;
};

} // namespace RenderLib

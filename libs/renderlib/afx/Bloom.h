// The tone stage of a scene: bloom of the bright parts, the colour look-up with exposure,
// gamma, contrast and desaturation, and the adaptation to the scene's average luminance.
// Every tone value comes twice, looking towards the main light and away from it ("NoLight"),
// blended by how much the camera faces the light. With the effect mixer on, the mixer does
// the look-up and the bloom only prepares its textures and values.
#pragma once
#include <limits>

#include "libs/renderlib/afx/AbstractAfx.h"
#include "platform/engine/String.h"

namespace ZUN {
class CObject3d;
template <typename T>
class TManager;
} // namespace ZUN

namespace RenderLib {

class NamedTextureTable;
class ParticleRenderSection;

class CXR_Bloom : public CXR_AbstractAfx {
public:
    static constexpr uint32_t kEffectId = 0x913C9FEBu;
    // A "NoLight" value at +infinity is unset: the value towards the light is used alone.
    static constexpr float kUnset = std::numeric_limits<float>::infinity();

    struct BloomParamGroup {
        ZUN_METADATA_DECLARE(BloomParamGroup);

        bool BloomEnable = false;
        bool UserSourceEnabled = false;
        // The particle buffer is a second source; true exactly while the mixer composites.
        bool particleSource = false;
        bool AlphaMaskEnable = false;
        bool LuminanceInterpolation = false;
        float UserSourceMultiplier = 1.0f;
        float PreMultiplier = 1.0f;
        float ParticleMultiplier = 0.0f;
        float Start = 0.67f;
        float GammaExp = 2.0f;
        float Desat = 0.6f;
        float Strength = 3.0f;
        float StartNoLight = kUnset;
        float GammaExpNoLight = kUnset;
        float DesatNoLight = kUnset;
        float StrengthNoLight = kUnset;

        // Switches on when on in either; multipliers and light values moved by x; the
        // "NoLight" values stay.
        void BlendTowards(const BloomParamGroup& o, float x);
    };

    struct CLUTParamGroup {
        ZUN_METADATA_DECLARE(CLUTParamGroup);

        bool m_bCLUTEnable = false;
        bool m_bLuminanceInterpolation = false;
        ZUN::GColor m_WhiteBalance{255, 255, 255, 255};
        ZUN::GColor m_ParticleColourMultiplier{255, 255, 255, 255};
        float m_fFirstTextureWeight = 1.0f;
        ZUN::TString m_CLUTTexture;
        ZUN::TString m_CLUTSecondTexture;
        float m_fGammaInputMin = 0.0f;
        float m_fGammaInputMax = 1.0f;
        float m_fGammaOutputMin = 0.0f;
        float m_fGammaOutputMax = 1.0f;
        float m_fExposure = 1.0f;
        float m_fLuminosity = 0.0f;
        float m_fContrast = 1.1f;
        float m_fGamma = 1.3f;
        float m_fDesat = 0.1f;
        float m_fExposureNoLight = kUnset;
        float m_fLuminosityNoLight = kUnset;
        float m_fContrastNoLight = kUnset;
        float m_fGammaNoLight = kUnset;
        float m_fDesatNoLight = kUnset;

        // The switches, colours, weight and light values; not the gamma range, the
        // "NoLight" values or the texture names.
        void CopyFrom(const CLUTParamGroup& o);
        // The tone (exposure, luminosity, contrast, gamma, desaturation, with and without
        // light) back to the look-up's own, the defaults above: where a frame's corrections
        // start from when its camera gives no tone of its own.
        void ResetTone();
        // A cross-fade from this table to the other's first: the other's first table
        // becomes the second, weighted 1 - x; colours per channel in 1/65536 steps.
        void BlendTowards(const CLUTParamGroup& o, float x);
    };

    struct LuminanceParamGroup {
        ZUN_METADATA_DECLARE(LuminanceParamGroup);

        bool LuminanceEnable = false;
        float Delay = 0.9f;
        float Minimum = 0.2f;
        float Maximum = 0.7f;

        void BlendTowards(const LuminanceParamGroup& o, float x);
    };

    // The unit the configuration holds, SetParams takes and the mixer embeds.
    struct ParamSet {
        // The bloom composites its result itself (false while the mixer does).
        bool selfComposite = true;
        BloomParamGroup m_Bloom;
        CLUTParamGroup m_CLUT;
        LuminanceParamGroup m_Luminance;

        // By the groups' rules; the self-composite flag is neither copied nor blended.
        void CopyFrom(const ParamSet& o);
        void BlendTowards(const ParamSet& o, float x);
    };

    // 0 when the camera looks the way the light shines, 1 looking into it; 1 when either
    // horizontal direction is too short to tell.
    static float LightFacingFactor(const ZUN::GMatrix& camera, const ZUN::GMatrix& light);
    static float LightBlend(float f, float light, float noLight)
    {
        return noLight == kUnset ? light : (1.0f - f) * noLight + f * light;
    }

    ~CXR_Bloom() override;
    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;

    // Copies the whole set, names included, and asks for the tables again.
    void SetParams(const ParamSet& params);
    const ParamSet& GetParams() const { return m_params; }
    // After a configuration was applied: changed names forget the loaded tables.
    void CheckCLUTNames();
    void SetLight(ZUN::CObject3d* light);
    void SetParticleSection(ParticleRenderSection* section) { m_pParticles = section; }
    void SetTextureManager(const ZUN::TManager<ZUN::ITexture>* textures) { m_pTextures = textures; }
    void SetTextureTable(const NamedTextureTable* table) { m_pTable = table; }
    // A light is set and some part of the stage is on.
    bool IsEnabled() const;
    // The particle source is wanted, a particle section is set and it drew this frame.
    bool UsesParticleSource() const;
    const ZUN::TString& GetCLUTName(int index) const;
    void LoadCLUTTexture(ZUN::CRenderDevice* device, int index);
    ZUN::ITexture* GetCLUTTexture(int index) const { return m_pCLUT[index & 1]; }
    bool IsReloadPending() const { return m_bReloadPending; }

private:
    ParamSet m_params;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
    ZUN::TRef<ZUN::CObject3d> m_light;
    ParticleRenderSection* m_pParticles = nullptr;
    bool m_bReloadPending = false;
    const ZUN::TManager<ZUN::ITexture>* m_pTextures = nullptr;
    size_t m_textureCountSeen = 0;
    ZUN::ITexture* m_pCLUT[2] = {nullptr, nullptr};
    ZUN::TString m_cachedNames[2];
    const NamedTextureTable* m_pTable = nullptr;
};

} // namespace RenderLib

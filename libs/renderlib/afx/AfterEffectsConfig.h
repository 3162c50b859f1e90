// One set of after-effect parameters of a view (motion blur, colour grading ...): cameras
// fill and blend a block every frame and hand it to the world, which applies it to its
// scenes at the next synchronisation. The world does not own it.
#pragma once
#include <cstdint>
#include <limits>

#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/afx/MotionBlur.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"
#include "platform/render/Camera.h"

namespace RenderLib {

class CWorldScene;

class CXR_AfterEffectsConfig {
public:
    // A "NoLight" value at +infinity is unset: the value towards the light is used alone.
    static constexpr float kUnset = std::numeric_limits<float>::infinity();

    using MotionBlurParams = CXR_MotionBlur::SXR_Params;
    // Colour grading: the look-up textures, exposure, contrast, gamma and desaturation.
    struct CLUTParams {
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

        // Moves every value towards `to` by the weight (0 < weight < 1): numbers and colour
        // channels linearly, switches and texture names from half-way on.
        void BlendTowards(const CLUTParams& to, float weight);
    };

    // A weight above 0.999999 copies the block's effects (the identifier stays); a weight
    // above 0.000001 moves each effect towards the block's by the weight; otherwise nothing.
    void Blend(const CXR_AfterEffectsConfig& block, float weight);

    uint64_t GetSceneId() const { return m_sceneId; }
    void SetSceneId(uint64_t id) { m_sceneId = id; }
    // The effects this configuration carries reach the scene's after-effect sections here;
    // until those sections exist an application changes nothing.
    void ApplyToScene(CWorldScene* scene, const ZUN::GVector3& cameraDirection) const
    {
        (void)scene;
        (void)cameraDirection;
    }

    ZUN::CObjectId m_id = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
    MotionBlurParams m_MotionBlur;
    CLUTParams m_CLUT;

private:
    uint64_t m_sceneId = 0;
};

} // namespace RenderLib

// The after-effect parameters of one view (motion blur, colour grading ...): cameras fill a
// block every frame and the world reads it when it draws.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace RenderLib {

class CXR_AfterEffectsConfig {
public:
    struct MotionBlurParams {
        bool m_bEnable = false;
        // The blur follows the vehicle the camera rides on.
        bool m_bVehicleAttached = true;
        float m_fStrength = 0.0f;
    };
    struct CLUTParams {
        bool m_bEnable = false;
        float m_fBlend = 0.0f;
    };

    // A weight above 0.999999 copies the block's effects (the identifier stays); a weight
    // above 0.000001 moves each effect towards the block's by the weight; otherwise nothing.
    void Blend(const CXR_AfterEffectsConfig& block, float weight);

    ZUN::CObjectId m_id = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
    MotionBlurParams m_MotionBlur;
    CLUTParams m_CLUT;
};

} // namespace RenderLib

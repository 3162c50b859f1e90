// One set of after-effect parameters of a view (motion blur, colour grading ...): cameras
// fill and blend a block every frame and hand it to the world, which applies it to its
// scenes at the next synchronisation. The world does not own it.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "platform/render/Camera.h"

namespace RenderLib {

class CWorldScene;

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

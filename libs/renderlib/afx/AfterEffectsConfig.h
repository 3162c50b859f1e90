// One set of after-effect parameters that the camera side hands to a world; the world applies
// it to its scenes at the next synchronisation. It does not own it.
#pragma once
#include <cstdint>

#include "platform/render/Camera.h"

namespace RenderLib {

class CWorldScene;

class CXR_AfterEffectsConfig {
public:
    uint64_t GetSceneId() const { return m_sceneId; }
    void SetSceneId(uint64_t id) { m_sceneId = id; }
    // The effects this configuration carries reach the scene's after-effect sections here;
    // an empty configuration changes nothing.
    void ApplyToScene(CWorldScene* scene, const ZUN::GVector3& cameraDirection) const
    {
        (void)scene;
        (void)cameraDirection;
    }

private:
    uint64_t m_sceneId = 0;
};

} // namespace RenderLib

// Hangs the engine camera under a scene object, whose animation then places the view, and
// sets a field of view.
#pragma once
#include "libs/cameralib/core/Camera.h"

namespace ZUN {
class CObject3d;
}

namespace cameralib {

class CXR_SimpleAnimatedCamera : public CXR_Camera {
public:
    // The camera record under this kind's type name; it adds nothing.
    struct SXR_Params : CXR_Camera::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void SetParentObject(ZUN::CObject3d* parent) { m_pParent = parent; }
    // Degrees; 0 or below leaves the field of view alone.
    void SetFieldOfView(float degrees) { m_fFovDeg = degrees; }

private:
    ZUN::CObject3d* m_pParent = nullptr;
    float m_fFovDeg = 60.0f;
};

} // namespace cameralib

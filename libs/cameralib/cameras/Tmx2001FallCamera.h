// The Tmx2001 family's fall record: camera files may hold it, but no camera is made from
// it; its values are kept with the record.
#pragma once
#include "libs/cameralib/core/Camera.h"

namespace cameralib {

// A record camera files may hold; no camera is made from it.
class CXR_Tmx2001FallCamera {
public:
    struct SXR_Params : CXR_Camera::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fDistanceFromRider = 5.0f;
        float m_fHeight = 2.0f;
        float m_fDegFocal = 65.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };
};

} // namespace cameralib

// The TV cameras of one track: the set switches to the camera of the zone the followed
// vehicle has entered.
#pragma once
#include <cstdint>

#include "libs/cameralib/core/CameraSet.h"

namespace cameralib {

class CXR_OldTvCameraSet : public CXR_CameraSet {
public:
    struct SXR_Params : CXR_CameraSet::SXR_Params {
        SXR_Params();
        const uint64_t* GetClassId() const override;

        uint32_t m_uiVersion = 0;
        int m_iReserved = 0;

        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    int GetMode() const override { return MODE_TV; }
    // Set: the set keeps its camera whatever zone the vehicle is in.
    void SetManual(bool manual) { m_bManual = manual; }

private:
    bool m_bManual = false;
};

} // namespace cameralib

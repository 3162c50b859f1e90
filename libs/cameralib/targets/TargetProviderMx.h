// The chase cameras' target frame: always level, shifted sideways as the car leans into a
// corner at speed, the shift held while the car is in the air.
#pragma once
#include "libs/cameralib/targets/TargetProvider.h"
#include "libs/genericlib/HalvingTimeFilter.h"

namespace cameralib {

class CXR_TargetProviderMx : public CXR_TargetProvider {
public:
    struct SXR_Params : CXR_TargetProvider::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Largest sideways shift, in metres.
        float m_fShiftDelta = 1.5f;
        // Shift per unit of speed and of tilt.
        float m_fSpeedFactor = 0.2f;
        float m_fSpeedThreshold = 0.0f;
        // Below this height over its ground point the car counts as on the ground.
        float m_fHeightThreshold = 0.3f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // Also starts the grounded weight's filter: 0.1 s halving time at 60 frames a second,
    // from 0.
    void Init(const CXR_TargetProvider::SXR_Params* params) override;
    void Update(CameraContext& context) override;

    const ZUN::GVector3& GetShiftOffset() const { return m_shiftOffset; }
    float GetGroundedWeight() const { return m_grounded.m_fValue; }

private:
    ZUN::GVector3 m_shiftOffset{0, 0, 0};
    ZUN::HalvingTimeFilter m_grounded;
};

} // namespace cameralib

// Looks ahead of the followed car along its heading: the lead grows while the car stays
// near the centre of the screen and shrinks as it nears or leaves the screen's edges.
#pragma once
#include "libs/cameralib/core/Behaviour.h"

namespace cameralib {

class CXR_BehavAnticipation : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fMultMax = 15.0f;
        float m_fMultInit = 7.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    float GetMultiplier() const { return m_fMultiplier; }

private:
    float m_fMultiplier = 0.0f;
};

} // namespace cameralib

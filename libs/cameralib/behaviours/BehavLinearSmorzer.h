// Lets the heights of the eye and look-at points trail their live values, each kept
// within limits around a reference height above the followed car.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavLinearSmorzer : public CXR_Behaviour {
public:
    // A start height of this value is not set: the offset at the restart serves.
    static constexpr float kUnsetHeight = -1000000.0f;

    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fVerticalFactor = 1.0f;
        float m_fVerticalLowerLimit = -10.0f;
        float m_fVerticalUpperLimit = 10.0f;
        float m_fInterestFactor = 1.0f;
        float m_fInterestLowerLimit = -10.0f;
        float m_fInterestUpperLimit = 10.0f;
        float m_fStartPositionHeight = kUnsetHeight;
        float m_fStartInterestHeight = kUnsetHeight;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext&) override { m_bRestart = true; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    bool m_bRestart = true;
    ZUN::GVector3 m_lastPosition{0, 0, 0};
    ZUN::GVector3 m_positionOffset{0, 0, 0};
    ZUN::GVector3 m_lastInterest{0, 0, 0};
    ZUN::GVector3 m_interestOffset{0, 0, 0};
};

} // namespace cameralib

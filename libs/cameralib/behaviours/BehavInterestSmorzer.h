// Lets the look-at point's direction around the followed car trail its live value: turn
// about the up axis, then tilt; restarts on every cut.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavInterestSmorzer : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fXFactor = 1.0f;
        float m_fYFactor = 1.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext&) override { m_bRestart = true; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    bool m_bRestart = true;
    ZUN::GVector3 m_lastRelative{0, 0, 0};
    ZUN::GVector3 m_lastView{0, 0, 1};
    ZUN::GVector3 m_lastUnitUp{0, 1, 0};
};

} // namespace cameralib

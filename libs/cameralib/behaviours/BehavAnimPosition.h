// Plays scripted curves of the eye point, the look-at point and the roll against the
// progress its camera publishes, each point in the space its record names.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/KeyFramedFunction_GReal.h"
#include "libs/cameralib/targets/KeyFramedFunction_GVector3.h"

namespace cameralib {

// The space a scripted point is given in.
enum EAnimTargetType : int32_t {
    eTargetWorld = 0,
    eTargetVehicle = 1,
    eTargetSpline = 2,
    eTargetRider = 3,
};

const ZUN::Metadata::XmlEnum* GetXmlEnum(EAnimTargetType);

class CXR_BehavAnimPosition : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        SXR_Params() = default;
        ~SXR_Params() override;
        SXR_Params(const SXR_Params&) = delete;
        SXR_Params& operator=(const SXR_Params&) = delete;
        const uint64_t* GetClassId() const override;
        // Owned.
        KeyFramedFunction_GVector3* m_pPositionFunction = nullptr;
        KeyFramedFunction_GVector3* m_pInterestFunction = nullptr;
        KeyFramedFunction_GReal* m_pRollFunction = nullptr;
        bool m_bPositionLocalToTarget = false;
        bool m_bInterestLocalToTarget = true;
        int32_t m_iTargetPartIndex = 0;
        EAnimTargetType m_ePositionTargetType = eTargetWorld;
        EAnimTargetType m_eInterestTargetType = eTargetWorld;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    // The older "local to target" flags become the part frame of the target.
    void PostInit() override;

    EAnimTargetType GetPositionSpace() const { return m_ePositionSpace; }
    EAnimTargetType GetInterestSpace() const { return m_eInterestSpace; }

private:
    EAnimTargetType m_ePositionSpace = eTargetWorld;
    EAnimTargetType m_eInterestSpace = eTargetWorld;
};

} // namespace cameralib

// A glance the player holds on a control: the view blends towards a watch view set
// relative to the followed vehicle (a look back, a look aside) by how far the control is
// pushed; exclusive glances let the strongest one act.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/targets/Input.h"
#include "libs/genericlib/HalvingTimeFilter.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavQuickWatch : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        SXR_Params() = default;
        ~SXR_Params() override;
        SXR_Params(const SXR_Params&) = delete;
        SXR_Params& operator=(const SXR_Params&) = delete;
        const uint64_t* GetClassId() const override;

        // Owned texts (engine allocator): action map and the two commands.
        char* m_szInputScript = nullptr;
        char* m_szPositiveCommand = nullptr;
        char* m_szNegativeCommand = nullptr;
        bool m_bSmooth = true;
        bool m_bExclusive = true;
        bool m_bRelativePosition = true;
        bool m_bRelativeInterest = true;
        float m_fInputExponent = 2.0f;
        ZUN::GVector3 m_vLocalPosition{5, 0, 0};
        ZUN::GVector3 m_vTargetAtOffset{0, 0, 0};
        float m_fDegFocal = -1.0f;
        float m_fNearPlane = -1.0f;
        float m_fFarPlane = -1.0f;
        float m_fTransitionHalvingTime = 0.5f;
        filters::EInterpolationType m_eTransitionType = filters::eCylindricalInterpolation;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    float GetAmount() const { return m_filter.m_fValue; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    CXR_Input m_input;
    ZUN::HalvingTimeFilter m_filter;
    bool m_bSwitched = false;
};

} // namespace cameralib

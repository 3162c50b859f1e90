// A behaviour's dependence on a named variable the followed target publishes (speed,
// gear ...): read every frame, smoothed with separate rise and fall times and mapped to
// [0, 1].
#pragma once
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace cameralib {

struct CameraContext;

class CXR_FunctionalDependency {
public:
    struct SXR_Params {
        ZUN::TString m_sInputName;
        float m_fRaisingErrorHalvingTime = 0.0f;
        float m_fLowingErrorHalvingTime = 0.0f;
        float m_fInputStart = 0.0f;
        float m_fInputEnd = 1.0f;
        float m_fInputExp = 1.0f;
        bool m_bUseGameTime = true;
        bool m_bResetFilterOnEnter = true;
        bool m_bZeroFilterOnEnter = false;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    CXR_FunctionalDependency() : m_listener(*this) {}
    // The listener points back at its dependency: a dependency stays where it was made.
    CXR_FunctionalDependency(const CXR_FunctionalDependency&) = delete;
    CXR_FunctionalDependency& operator=(const CXR_FunctionalDependency&) = delete;

    // Called when the owning behaviour becomes active: takes the record, restarts the
    // filter as its flags say, listens to the manager's target switches, binds the variable.
    void Init(CameraContext& context, const SXR_Params& params);
    // The smoothed, mapped value in [0, 1]; call once a frame.
    float Evaluate(CameraContext& context);
    // The variable as the target gives it, 0 without a target or variable.
    float GetRawValue(CameraContext& context) const;
    // Finds the variable by name on the context's current target, else on the manager's
    // target list.
    void Resolve(CameraContext& context);
    bool IsResolved() const { return m_pVariable != nullptr; }
    bool IsListening() const { return m_listener.IsSubscribed(); }

private:
    // Binds the variable again when the manager switches to another target, so that a
    // behaviour active across the switch reads the new target's value.
    class TargetSwitchListener : public CXR_CameraMng::Listener {
    public:
        explicit TargetSwitchListener(CXR_FunctionalDependency& owner) : m_owner(owner) {}
        void OnTargetChanged(const CXR_CameraMng::TargetChange& change) override;
        CXR_CameraMng* m_pManager = nullptr;

    private:
        CXR_FunctionalDependency& m_owner;
    };

    void ResolveFor(CXR_BaseTarget* target, CXR_CameraMng* manager);
    void SetTimeStep(float step);
    float StepOf(const CameraContext& context) const;

    SXR_Params m_params;
    float m_fValue = 0.0f;
    float m_fRisingFactor = 1.0f;
    float m_fFallingFactor = 1.0f;
    float m_fTimeStep = 0.0f;
    float m_fRisingHalvingTime = 1.0f;
    float m_fFallingHalvingTime = 1.0f;
    CXR_FunctionalDependencySource::BaseStateVar* m_pVariable = nullptr;
    CXR_FunctionalDependencySource* m_pSource = nullptr;
    TargetSwitchListener m_listener;
};

} // namespace cameralib

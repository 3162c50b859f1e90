// Plays a recorded camera move over the showing time of the timed camera that carries it:
// the camera's progress picks the moment of the move.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/String.h"

namespace cameralib {

class BaseVcrTrack;

class CXR_BehavVcrPlayer : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN::TString szTrackName;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    void OnDeactivate(CameraContext&) override { m_pTrack = nullptr; }
    // Loads the move once, when the camera tree gets its manager.
    void Attach(CXR_CameraMng* manager, CXR_Camera* camera) override;

private:
    BaseVcrTrack* m_pTrack = nullptr;
};

} // namespace cameralib

// A timed camera that plays one recorded camera move for as long as the move lasts; in a
// timed set, recorded moves follow each other.
#pragma once
#include "libs/cameralib/cameras/TimedCamera.h"
#include "platform/engine/String.h"

namespace cameralib {

class BaseVcrTrack;

class CXR_VcrPlayerCamera : public CXR_TimedCamera {
public:
    struct SXR_Params : CXR_TimedCamera::SXR_Params {
        const uint64_t* GetClassId() const override;
        // The move's file, in the recorded-moves folder.
        ZUN::TString szTrackName;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;
    void Deactivate(CameraContext& context) override;
    // Loads the move once, when the camera tree gets its manager.
    void SetOwners(CXR_CameraMng* manager, CXR_CameraSet* parent) override;
    float GetDuration() const override;
    const BaseVcrTrack* GetTrack() const { return m_pTrack; }
    // Where in the move the camera is: its showing time, eased over the duration a spline
    // set gives it when its record asks for a curve.
    float PlaybackTime() const;

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    BaseVcrTrack* m_pTrack = nullptr;
};

} // namespace cameralib

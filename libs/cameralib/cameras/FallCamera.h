// Films a car leaving the road: takes a level frame at the car when it becomes current,
// then moves the eye along a path of that frame while the frame slides with the car in
// the horizontal plane but keeps the height the car had at the start.
#pragma once
#include "libs/cameralib/core/Camera.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/genericlib/HalvingTimeFilter.h"

namespace cameralib {

class CXR_FallCamera : public CXR_Camera {
public:
    struct SXR_Params : CXR_Camera::SXR_Params {
        const uint64_t* GetClassId() const override;
        bool m_bPreseveStartPosition = false;
        // The path's ends, in the camera frame.
        ZUN::GVector3 m_vStartPosition{0, 0, 3};
        ZUN::GVector3 m_vEndPosition{0, 0, -5};
        // Seconds of game time from start to end.
        float m_fDuration = 3.0f;
        // How fast the frame stops carrying on with the car's start velocity and joins the
        // car; 0 joins at once.
        float m_fTargetVelocityHalvingTime = 0.0f;
        bool m_bNoLeanInterest = true;
        // A point of the camera frame kept with the record; the look-at point is the car's.
        ZUN::GVector3 m_vLocalInterest{0, 0, 0};
        float m_fMaxDistanceFromTarget = 5.0f;
        float m_fDegFocal = 65.0f;
        bool m_bStartFromTrackCenter = true;
        filters::EInterpolationType m_eInterpolationType = filters::eSphericalInterpolation;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;

    const ZUN::GMatrix& GetFrame() const { return m_frame; }
    const ZUN::GVector3& GetPathStart() const { return m_start; }
    const ZUN::GVector3& GetPathEnd() const { return m_end; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    float m_fElapsed = 0.0f;
    ZUN::GVector3 m_start{1, 0, 0};
    ZUN::GVector3 m_end{0, 0, 1};
    ZUN::GVector3 m_startPosition{0, 0, 0};
    ZUN::GVector3 m_startVelocity{0, 0, 0};
    ZUN::GMatrix m_frame = ZUN::GMatrix::IDENTITY;
    ZUN::HalvingTimeFilter m_join;
};

} // namespace cameralib

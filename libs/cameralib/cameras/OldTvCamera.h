// Trackside television coverage: one fixed camera per zone of the track, with up to eight
// key frames (eye point, field of view, roll) anchored at distances along the track. While
// the followed vehicle is in its zone the camera moves through its key frames by the
// vehicle's distance and looks at the vehicle, or plays a recorded move stretched over the
// zone.
#pragma once
#include <cstdint>

#include "libs/cameralib/cameras/VcrTrackPlayer.h"
#include "libs/cameralib/core/Camera.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace cameralib {

class CXR_OldTvCamera : public CXR_Camera {
public:
    static constexpr uint32_t kMaxKeyFrames = 8;

    struct SXR_Params : CXR_Camera::SXR_Params {
        struct SXR_KeyFrame {
            // Distance along the track at which the key frame applies.
            float m_fSplinePos = 0.0f;
            // Kept with the key frame; the camera does not read it.
            ZUN::GVector3 m_fSplinePoint{0, 0, 0};
            ZUN::GVector3 m_vPosition{0, 0, 0};
            // Vertical field of view, radians.
            float m_fRadFocal = 0.0f;
            // Degrees about the look direction; only the older files give one.
            float m_fRoll = 0.0f;
            ZUN_METADATA_DECLARE(SXR_KeyFrame);
        };

        const uint64_t* GetClassId() const override;

        // The zone of the track the camera covers.
        int m_iId = -1;
        // Key frames in use (0: the camera never writes the frame).
        uint32_t m_uiFramesCount = 0;
        // In decreasing distance; the wrap at the start line is handled.
        SXR_KeyFrame m_aoKeyFrames[kMaxKeyFrames];
        // Look along m_vRotation (yaw, pitch, roll in radians) instead of at the vehicle.
        bool m_bIgnoreTarget = false;
        ZUN::GVector3 m_vRotation{0, 0, 0};
        // A recorded move to play instead of the key frames.
        ZUN::TString m_szVcrTrackName;

        ZUN_METADATA_DECLARE(SXR_Params);
    };
    using KeyFrame = SXR_Params::SXR_KeyFrame;

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;
    int GetMode() const override { return MODE_TV; }
    void Initialise() override;

    // The key frame at distance d on a track of length L; returns the segment index (-1
    // without key frames). The spline point of `out` is left as it was.
    int InterpolateKeyFrames(KeyFrame& out, float d, float L, bool clamp, float* outT = nullptr) const;
    // The same parameter over the whole span from the first key frame to the last.
    float GetProgress(float d, float L, bool clamp) const;
    // Distance between the first and last key frames' eye points.
    float GetPathLength() const;
    bool IsShortPath() const { return m_bShortPath; }
    const VcrTrackPlayer& GetPlayer() const { return m_player; }

private:
    const SXR_Params* TvParams() const { return static_cast<const SXR_Params*>(GetParams()); }

    VcrTrackPlayer m_player;
    bool m_bShortPath = false;
};

// True when the camera's record is an old TV camera's (false without a record).
bool IsOldTvCamera(const CXR_Camera* camera);

} // namespace cameralib

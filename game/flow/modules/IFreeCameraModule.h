// The photo mode's camera as the in-race pages reach it: the photo camera sets of the race's
// cameras, their cameras stepped through, the free look switched, and the photo after-effects.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"

namespace cameralib {
class CXR_BaseTarget;
}

class IFreeCameraModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIFreeCameraModuleTypeDescriptor;

    // What the photo pages show of the lens: a position left at the origin, the vertical field
    // of view in degrees and the aspect ratio.
    struct CameraInfo {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float fovDegrees = 0.0f;
        float aspect = 0.0f;
    };

    // Fills `out` and answers the followed target (null without one or without cameras).
    virtual cameralib::CXR_BaseTarget* GetCameraInfo(CameraInfo& out) const = 0;
    virtual void NextCamera() = 0;
    virtual void PreviousCamera() = 0;
    // 0 leaves the photo cameras, 1 shows the moving photo cameras, 2 the still one; answers
    // the index selected in the photo set (-1 when none).
    virtual int32_t SetPhotoMode(int32_t mode) = 0;
    virtual bool IsCameraFree() const = 0;
    virtual void SetCameraFree(bool on) = 0;
    // Per frame while the photo mode is on.
    virtual void UpdateCamera() = 0;
    virtual void ResetAfterEffects() = 0;
    virtual bool IsFixedCockpitCamera() const = 0;
    // The photo set's after-effect correction named so takes the value; false when none is.
    virtual bool SetAfterEffect(const char* name, float value) = 0;
    virtual bool SetPhotoEffect(const char* name, float value) = 0;
    virtual float GetPhotoEffect(const char* name) const = 0;
};

// The photo mode's camera as the in-race pages reach it: the photo camera sets of the race's
// cameras, their cameras stepped through, the free look switched, and the photo after-effects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/machine/Module.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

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

    // Where the photo camera stands and looks, as the photo page shows it: pitch, yaw and roll
    // in degrees (pitch up positive, yaw 0 along +z turning towards +x, roll 0 with the
    // camera upright), the zoom as the vertical field of view in degrees, the height and the
    // position in the world.
    struct CameraPose {
        float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
        float zoom = 0.0f;
        float height = 0.0f;
        ZUN::GVector3 position{0.0f, 0.0f, 0.0f};
    };

    // Fills `out` and answers the followed target (null without one or without cameras).
    virtual cameralib::CXR_BaseTarget* GetCameraInfo(CameraInfo& out) const = 0;
    // Fills `out` from the race camera as it stands now; false (and zeros) without cameras.
    virtual bool GetCameraPose(CameraPose& out) const = 0;
    virtual void NextCamera() = 0;
    virtual void PreviousCamera() = 0;
    // 0 leaves the photo cameras, 1 shows the moving photo cameras, 2 the still one; answers
    // the index selected in the photo set (-1 when none).
    virtual int32_t SetPhotoMode(int32_t mode) = 0;
    virtual bool IsCameraFree() const = 0;
    virtual void SetCameraFree(bool on) = 0;
    // Per frame while the photo mode is on: takes the view the race's camera frame left (the
    // race steps its cameras, the photo camera among them, paused or not).
    virtual void UpdateCamera() = 0;
    virtual void ResetAfterEffects() = 0;
    virtual bool IsFixedCockpitCamera() const = 0;
    // The photo set's after-effect correction named so takes the value; false when none is.
    virtual bool SetAfterEffect(const char* name, float value) = 0;
    virtual bool SetPhotoEffect(const char* name, float value) = 0;
    virtual float GetPhotoEffect(const char* name) const = 0;
    // How many presets the photo set's extra effect offers for "SETAFX_Clut" (colour tables)
    // or "SETAFX_Vignetting"; 0 for another name or without the effect.
    virtual int32_t GetAfxPresetCount(const char* name) const = 0;
    // How the last camera frame graded the picture: the extra effect's chosen presets (-1
    // without the effect), the colour table the frame's after-effects name (empty: none),
    // whether the rendered world holds a texture of that name for its colour look-up, whether
    // the picture the world drew last was graded through that texture and with which tone
    // values, the strength of the frame's motion blur (0 while it is off) and, when the world's
    // motion-blur section drew the last picture, the strength it drew with (its step's
    // multiplier / 10), whether it drew before the scene's effect mixer and the longest step
    // the camera's motion gave (a share of the picture at the far plane), whether the frame's
    // vignetting is on and whether the world drew it; the objects of
    // no section the world's last picture drew (each told by its category, else by the names
    // of its properties, else by its class) and whether they went in before the scene's effect
    // mixer, into the picture it graded.
    struct FrameGrade {
        int32_t clutPreset = -1;
        int32_t vignettingPreset = -1;
        ZUN::TString clutTexture;
        bool clutTextureInWorld = false;
        bool clutTextureDrawn = false;
        float drawnExposure = 1.0f;
        float drawnGamma = 1.0f;
        float drawnContrast = 1.0f;
        float drawnDesaturation = 0.0f;
        float motionBlur = 0.0f;
        bool motionBlurDrawn = false;
        float drawnMotionBlur = 0.0f;
        bool motionBlurBeforeMixer = false;
        float motionBlurLongestStep = 0.0f;
        bool vignettingOn = false;
        bool vignettingDrawn = false;
        std::vector<std::string> noSectionDrawn;
        bool noSectionBeforeMixer = false;
    };
    virtual FrameGrade GetFrameGrade() const = 0;
    // The current moving photo camera starts again from where it starts when chosen.
    virtual void ResetCamera() = 0;
    // Whether the photo camera keeps the car in the middle of the picture (it follows the car
    // rather than turning where the player points it), and the switch of it. A cockpit camera
    // always keeps its view.
    virtual bool IsCentringCar() const = 0;
    virtual void SetCentringCar(bool on) = 0;
    // The photo mode is over: the corrections and the extra effect's presets go back to
    // neutral, so the race's own cameras show no grading of the photo.
    virtual void RestoreCameras() = 0;
};

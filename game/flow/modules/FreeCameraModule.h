// The photo mode's camera over the race's camera manager: its "PhotoModeSet" is put in front
// of the race cameras (and taken away again), the moving photo cameras ("PhotoModeCameras")
// or the still one ("NoMovement") are chosen in it, a free camera turns with the pad instead
// of moving and colliding, and the photo set's after-effect corrections take the photo
// menu's values. A race whose cameras have no photo set leaves every operation doing nothing.
#pragma once
#include <cstdint>

#include "game/flow/modules/IFreeCameraModule.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/Math.h"

namespace cameralib {
class CXR_Behaviour;
class CXR_Camera;
class CXR_CameraMng;
class CXR_CameraSet;
}

class PhotoModeExtraEffectBehaviour;

namespace RenderLib {
class Base3dWorld;
}

class FreeCameraModule : public IFreeCameraModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"FreeCameraModule", &IFreeCameraModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    // Radians to degrees as the photo pages show the field of view.
    static constexpr float kDegreesPerRadian = 57.2957763671875f;

    cameralib::CXR_BaseTarget* GetCameraInfo(CameraInfo& out) const override;
    void NextCamera() override;
    void PreviousCamera() override;
    int32_t SetPhotoMode(int32_t mode) override;
    bool IsCameraFree() const override;
    void SetCameraFree(bool on) override;
    void UpdateCamera() override;
    void ResetAfterEffects() override;
    bool IsFixedCockpitCamera() const override;
    bool SetAfterEffect(const char* name, float value) override;
    // The photo set's extra effect: its vignetting preset ("SETAFX_Vignetting") and colour
    // table ("SETAFX_Clut") take the value as a preset number. Never reports a change;
    // reads 0 for any other name or without the effect.
    bool SetPhotoEffect(const char* name, float value) override;
    float GetPhotoEffect(const char* name) const override;
    bool GetCameraPose(CameraPose& out) const override;
    int32_t GetAfxPresetCount(const char* name) const override;
    FrameGrade GetFrameGrade() const override;
    void ResetCamera() override;
    // The opposite of a free camera: IsCameraFree's switch turned over.
    bool IsCentringCar() const override;
    void SetCentringCar(bool on) override;
    void RestoreCameras() override;
    PhotoModeExtraEffectBehaviour* GetPhotoEffectBehaviour() const { return m_pPhotoEffect; }

    // The race's camera manager (null: none); the photo sets are looked up in it, and every
    // moving photo camera's behaviours are made to agree with its rotation's switch.
    void SetCameraManager(cameralib::CXR_CameraMng* manager);
    // The race's world the photo is rendered in (null: none): while photo mode is open the
    // textures the photo cameras name (the colour tables) are handed to it each frame they or
    // its textures changed, so that its colour look-up finds them, and the photo camera's
    // after-effects (its grade) are the world's; leaving photo mode gives the world the race's
    // own after-effects back.
    void SetRenderedWorld(RenderLib::Base3dWorld* world);

    cameralib::CXR_CameraSet* GetPhotoSet() const { return m_pPhotoSet; }
    cameralib::CXR_CameraSet* GetPhotoCameras() const { return m_pPhotoCameras; }
    cameralib::CXR_Camera* GetStillCamera() const { return m_pNoMovement; }
    bool IsPhotoModeOn() const { return m_iPhotoMode != 0; }
    const ZUN::GVector3& GetUp() const { return m_vUp; }
    const ZUN::GVector3& GetViewDirection() const { return m_vDirection; }

private:
    // The moving photo set's current camera (null without one).
    cameralib::CXR_Camera* CurrentPhotoCamera() const;
    void SetCameraFree(cameralib::CXR_Camera& camera, bool on);
    // The world applies `config` at its next synchronisation (kept until then).
    void HandAfterEffects(const RenderLib::CXR_AfterEffectsConfig* config);

    cameralib::CXR_CameraMng* m_pManager = nullptr;
    RenderLib::Base3dWorld* m_pWorld = nullptr;
    // The race's after-effects outside photo mode: the defaults (its cameras give the world
    // none of theirs).
    RenderLib::CXR_AfterEffectsConfig m_raceAfx;
    const RenderLib::CXR_AfterEffectsConfig* m_pHandedAfx = nullptr;
    cameralib::CXR_CameraSet* m_pPhotoSet = nullptr;
    cameralib::CXR_CameraSet* m_pPhotoCameras = nullptr;
    cameralib::CXR_Camera* m_pNoMovement = nullptr;
    PhotoModeExtraEffectBehaviour* m_pPhotoEffect = nullptr;
    ZUN::GVector3 m_vUp{0.0f, 1.0f, 0.0f};
    ZUN::GVector3 m_vDirection{0.0f, 0.0f, 1.0f};
    int32_t m_iPhotoMode = 0;
    // The sets the photo set was put in front in, nearest first, to be put back on leaving.
    static constexpr int32_t kMaxRaised = 8;
    cameralib::CXR_CameraSet* m_apRaised[kMaxRaised] = {};
    int32_t m_iRaised = 0;
};

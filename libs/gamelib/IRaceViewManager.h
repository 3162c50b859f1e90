// What a race asks of the camera manager it is seen through: its cameras loaded from the
// track's scene file and the camera files, one update a rendered frame, and the engine
// camera the frames drive. The race camera manager lives in a library above the race, which
// installs how one is made when it is loaded; a race made without it has none.
#pragma once
#include "platform/engine/Math.h"

class CAbsRace;
class CXR_BaseVehicle;
class CXR_SampledSpline;
class SceneFile;
namespace ZUN {
class CCamera;
}
namespace cameralib {
class CXR_CameraMng;
}

class IRaceViewManager {
public:
    using Factory = IRaceViewManager* (*)();
    // How the process makes a race's camera manager (null: races have none). The library
    // that holds the manager installs it when it is loaded.
    static void SetFactory(Factory factory);
    static Factory GetFactory();
    // A new manager from the installed factory (owned by the caller), or null.
    static IRaceViewManager* Create();

    virtual ~IRaceViewManager() = default;
    // The manager as the camera library sees it.
    virtual cameralib::CXR_CameraMng& GetCameraManager() = 0;
    // Builds the race's camera tree from the track's scene file and the two camera files;
    // later calls only take the track's spline.
    virtual void LoadRaceCameras(CAbsRace* race, const CXR_SampledSpline* trackSpline, const SceneFile* scene,
                                 const char* weather, const char* camerasFile, const char* orbitFile) = 0;
    virtual bool IsLoaded() const = 0;
    // One rendered frame of the followed vehicle's cameras.
    virtual void UpdateRaceCameras(float frameTime) = 0;
    // The engine camera the frames drive (null: the manager's own).
    virtual void SetViewCamera(ZUN::CCamera* camera) = 0;
    virtual ZUN::CCamera* GetViewCamera() const = 0;
    // The cameras follow the race's first local human vehicle.
    virtual void FollowPlayerVehicle(bool reset) = 0;
    // Where the current camera stands and what it looks at, after the last update.
    virtual ZUN::GVector3 GetEye() const = 0;
    virtual ZUN::GVector3 GetTarget() const = 0;
    // The vehicle the cameras follow (null when none).
    virtual CXR_BaseVehicle* GetTargetVehicle() const = 0;
    // The player's change of camera: the next of the cameras the player drives with, when
    // those are the ones shown (the choice is kept for the next races).
    virtual void NextGameCamera() = 0;
    // The player looks back (or stops): the cameras that have a view backwards show it
    // from the next frame on. A look back does not start while a replay or a rewind is
    // shown.
    virtual void SetLookBack(bool on) = 0;
    virtual bool IsLookingBack() const = 0;
    // A replay is shown (or no more): the replay's cameras film it, which leave the race's
    // interface out; off, the cameras the player drives with come back.
    virtual void SetReplayCameras(bool on) = 0;
    // A rewind is shown (or no more): the look back is refused meanwhile, and the split bar,
    // the standings and the cameras that read the "Rewind" variable see it.
    virtual void SetRewindActive(bool on) = 0;
    virtual bool IsRewindActive() const = 0;
};

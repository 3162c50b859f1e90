// The camera manager of a race: builds the race's camera tree from the track's scene file
// and the camera files under "Data\Cameras\", follows one vehicle at a time through its
// camera target, lets the player cycle cameras and cars, keeps the player's in-race camera
// across races and publishes the followed vehicle as "Physics.Vehicles.Highlighed".
#pragma once
#include <cstdint>

#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"
#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/collisionlib/SampledSplineWrapper.h"
#include "libs/gamelib/IRaceViewManager.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/render/Camera.h"

namespace CollisionLib {
class Terrain;
}

class CAbsRace;
class CXR_BaseVehicle;
class CXR_GameConfig;
class CXR_QelTargetList;
class SceneFile;
class StartCameraSet;
namespace Physics {
class World;
}

class CXR_RaceViewManger : public cameralib::CXR_CameraMng, public IRaceViewManager {
public:
    enum NeighbourMode { kNeighbourBehind = 0, kNeighbourAhead = 1, kNeighbourHuman = 2, kNeighbourRandom = 3 };
    static constexpr const char* kHighlightedName = "Physics.Vehicles.Highlighed";
    static constexpr const char* kDefaultCamerasFile = "Data\\Cameras\\Cameras.xml";
    static constexpr const char* kDefaultOrbitFile = "Data\\Cameras\\OrbitCamera.xml";
    // The race cameras' gamma correction, under the data root.
    static constexpr const char* kGammaCorrectionFile = "Data\\Cameras\\GammaCorrectionParams.xml";
    using GammaValueSource = cameralib::CXR_AfxCorrectionBehaviour::MultiplierSource;
    // The record of the grading and haze along the stage, under the data root.
    static constexpr const char* kSplineBasedAfxFile = "Data\\Cameras\\SplineBasedAfx.xml";
    // The track cameras' near-plane adjuster, under the data root.
    static constexpr const char* kTvNearPlaneAdjusterFile = "Data\\Cameras\\TvNearPlaneAdjuster.xml";

    // What the race cameras' gamma correction follows, for the whole process: the player's
    // gamma option, which the game's options hold (this library does not see them). Null
    // (the start) follows nothing. Taken by each race's camera set-up.
    static void SetGammaValueSource(GammaValueSource source);
    static GammaValueSource GetGammaValueSource();

    CXR_RaceViewManger();
    ~CXR_RaceViewManger() override;

    // Camera-manager operations.
    cameralib::CXR_BaseTarget* GetCurrentTarget() override;
    // The target of FindNeighbourVehicle (followed vehicle, mode, false).
    cameralib::CXR_BaseTarget* GetTarget(int mode) override;
    // Follows the vehicle whose target it is (the last match); a target of no race vehicle
    // changes nothing. Always true.
    bool SetCurrentTarget(cameralib::CXR_BaseTarget* target) override;
    // The race world's closest hit between the points (collision mask 64); nothing for
    // points closer than 1 mm or without a world.
    bool IsLineBlocked(const ZUN::GVector3& from, const ZUN::GVector3& to, ZUN::GVector3& hitPoint,
                       ZUN::GVector3& hitNormal) override;
    const curvelib::AbstractParametricCurve<ZUN::GVector3>* GetTrackCurve() const override { return &m_trackCurve; }
    // Remembers a camera chosen among Game Cameras in the game configuration record.
    void NotifyCameraChange(cameralib::CXR_Camera* from, cameralib::CXR_Camera* to) override;
    // Transition 0.5 s, paths 2 and 3, then the library's decision.
    bool CanBlend(cameralib::CXR_Camera* from, cameralib::CXR_Camera* to, cameralib::TransitionParams& params) override;

    // Builds the race's camera tree once; later calls only take the track spline.
    void LoadRaceCameras(CAbsRace* race, const CXR_SampledSpline* trackSpline, const SceneFile* scene,
                         const char* weather, const char* camerasFile = kDefaultCamerasFile,
                         const char* orbitFile = kDefaultOrbitFile) override;
    cameralib::CXR_CameraMng& GetCameraManager() override { return *this; }
    void SetTargetVehicle(CXR_BaseVehicle* vehicle, bool reset);
    // A replay is shown while the mode is not the null id.
    bool IsInReplayMode() const override { return !m_modeId.IsEqual(ZUN::CObjectId()); }
    // The first local human vehicle of the race the cameras were loaded for.
    void FollowPlayerVehicle(bool reset) override;
    // The current camera's eye and look-at point after the last frame.
    ZUN::GVector3 GetEye() const override;
    ZUN::GVector3 GetTarget() const override;
    CXR_BaseVehicle* GetTargetVehicle() const override;
    // Modes: 0 the car behind, 1 the car ahead, 2 the local human, 3 random.
    CXR_BaseVehicle* FindNeighbourVehicle(CXR_BaseVehicle* vehicle, int mode, bool stopAfterOnePass);
    // One rendered frame.
    void UpdateRaceCameras(float frameTime) override;
    void CopyTargetVehicleState(cameralib::CameraContext& context);
    void CopyRiderState(cameralib::CameraContext& context);
    void ResetCameras();
    void SetCameraResetMode(int value);
    void NextGameCamera() override;
    // The look back, a cut either way; switched on only outside replays and rewinds.
    void SetLookBack(bool on) override;
    bool IsLookingBack() const override { return GetContext().lookBack; }
    int GetGameCameraIndex() const;
    void SetGameCameraIndex(int index);
    bool IsOrbitCameraActive();
    void SetReplayCameras(bool on) override;
    void SetRewindActive(bool on) override { m_bRewind = on; }
    bool IsRewindActive() const override { return m_bRewind; }
    void SelectEndCamera(bool celebrate);
    static bool IsOrbitCamera(const cameralib::CXR_Camera* camera);
    static bool IsRearCamera(const cameralib::CXR_Camera* camera);
    static bool IsTmx2001Camera(const cameralib::CXR_Camera* camera);
    CAbsRace* GetRace() const { return m_pRace; }
    // The race's drivable ground (not owned): the one set here, else the surface the race
    // landed; null without either.
    void SetTrackSurface(CollisionLib::Terrain* surface) { m_pTrackSurface = surface; }
    CollisionLib::Terrain* GetTrackSurface() const;

    // Where the remembered race camera is kept (the game configuration record; null: the
    // game file manager's, when it exists).
    void SetGameConfig(CXR_GameConfig* config) { m_pGameConfig = config; }
    // The race world the segment test asks (not owned).
    void SetPhysicsWorld(Physics::World* world) { m_pWorld = world; }
    // The engine camera the frames drive (the manager's own until one is given).
    void SetViewCamera(ZUN::CCamera* camera) override { m_pViewCamera = camera ? camera : &m_ownViewCamera; }
    ZUN::CCamera* GetViewCamera() const override { return m_pViewCamera; }

    // The suffix of the track variant a scene file's name gives: "_" and the two letters
    // before the dot when an underscore stands three before it, else "_AB".
    static ZUN::TString TrackVariantSuffix(const char* scenePath);
    // The track's node file "<name><start letter><end letter>.<extension>" set into a time
    // line record: the two letters as its sector pair, the name before them as its file
    // name. False, the record untouched, for a name without two letters before its last dot
    // or whose name does not fit the record.
    static bool SetTimeLineNodeFile(const char* trackValue, cameralib::CXR_AfxTimeLineBehav::SXR_Params& record);

    cameralib::CXR_CameraSet* GetCameras() const { return m_pCameras; }
    cameralib::CXR_CameraSet* GetGameCameras() const { return m_pGameCameras; }
    cameralib::CXR_CameraSet* GetReplayCameras() const { return m_pReplayCameras; }
    cameralib::CXR_CameraSet* GetHighlightCameras() const { return m_pHighlightCameras; }
    cameralib::CXR_Camera* GetTvCameras() const { return m_pTvCameras; }
    cameralib::CXR_Camera* GetOrbitCamera() const { return m_pOrbitCamera; }
    // The cameras shown over the loaded race before the start, when the camera files give
    // them; null otherwise.
    StartCameraSet* GetStartCameras() const { return m_pStartCameras; }
    CXR_QelTargetList* GetQelTargetList() const { return m_pQelTargets; }
    const ZUN::CObjectId& GetModeId() const { return m_modeId; }
    const ZUN::CObjectId& GetHighlightedId() const { return m_highlightedId; }
    int GetResetMode() const { return m_iResetMode; }
    bool IsLoaded() const override { return m_bLoaded; }

private:
    CXR_GameConfig* GameConfig() const;
    void PublishHighlighted(CXR_BaseVehicle* vehicle);
    void UnpublishHighlighted();
    void FillObstacles();

    CXR_QelTargetList* m_pQelTargets; // owned by the base
    CAbsRace* m_pRace = nullptr;
    CollisionLib::Terrain* m_pTrackSurface = nullptr;
    CXR_BaseVehicle* m_pHighlighted = nullptr;
    bool m_bPublished = false;
    ZUN::CObjectId m_highlightedId = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
    bool m_bLoaded = false;
    bool m_bRewind = false;
    ZUN::CObjectId m_modeId = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
    cameralib::CXR_CameraMng::SXR_Params* m_pRootParams = nullptr;
    cameralib::CXR_Camera* m_pOrbitCamera = nullptr;
    cameralib::CXR_Camera* m_pTvCameras = nullptr;
    cameralib::CXR_CameraSet* m_pCameras = nullptr;
    cameralib::CXR_CameraSet* m_pGameCameras = nullptr;
    cameralib::CXR_CameraSet* m_pReplayCameras = nullptr;
    cameralib::CXR_CameraSet* m_pHighlightCameras = nullptr;
    StartCameraSet* m_pStartCameras = nullptr;
    bool m_bReplayActive = false;
    curvelib::SampledSplineWrapper m_trackCurve;
    float m_fLastRaceTime = -1.0f;
    int m_iResetMode = 0;
    uint32_t m_uiRandom = 0x2545F491u;
    CXR_GameConfig* m_pGameConfig = nullptr;
    Physics::World* m_pWorld = nullptr;
    ZUN::CCamera m_ownViewCamera;
    ZUN::CCamera* m_pViewCamera = &m_ownViewCamera;
    ZUN::CGrowableArray<ZUN::GMatrix> m_vehicleMatrices;
    CXR_BaseVehicle* m_pLastCopied = nullptr;
};

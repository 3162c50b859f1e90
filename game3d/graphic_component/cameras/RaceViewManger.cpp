/*
 * Builds a race's camera tree once from its record files, then drives it every frame from the
 * followed vehicle. LoadRaceCameras must run first: it collects the records under one root, lets
 * the base class make the cameras, finds the named sets and gives the race's vehicles their
 * targets. UpdateRaceCameras then commits a queued change of target, copies the vehicle, rider and
 * obstacle state into the shared camera context, runs the cameras on it and writes the resulting
 * visibility back to the vehicle. SetTargetVehicle only queues a change, while GetTargetVehicle
 * already answers with the queued vehicle.
 */
#include "game3d/graphic_component/cameras/RaceViewManger.h"

#include <atomic>
#include <cstring>
#include <string>

#include "game3d/graphic_component/cameras/QelCameraTarget.h"
#include "game3d/graphic_component/cameras/QelTargetList.h"
#include "game3d/graphic_component/cameras/StartCameraSet.h"
#include "game3d/graphic_component/dressing/GameConfig.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "libs/cameralib/behaviours/NearplaneAdjuster.h"
#include "libs/cameralib/cameras/OldTvCameraSet.h"
#include "libs/cameralib/cameras/SplineCameraSet.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/FileList.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/SplineParameterSpecializer.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/physics/Driver.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"

using cameralib::CXR_Camera;
using cameralib::CXR_CameraSet;
using ZUN::GMatrix;
using ZUN::GVector3;

namespace {

constexpr const char* kCameras = "Cameras";
// The entry of a vehicle's graphic component that holds its body.
const ZUN::CObjectId kVehicleComponentId("Vehicle");
// LoadRaceCameras looks these names up among the loaded entries, ignoring case. A set the files
// don't provide stays null, and the methods that need it test for that.
constexpr const char* kGameCameras = "Game Cameras";
constexpr const char* kReplayCameras = "Replay Cameras";
constexpr const char* kHighlightCameras = "Highlight Cameras";
constexpr const char* kTvCameras = "Tv Cameras";
constexpr const char* kOrbitCamera = "Orbit Camera";
constexpr const char* kPauseFile = "Data\\Cameras\\PauseCamera.xml";
constexpr const char* kExtraCamerasFile = "Data\\Cameras\\ExtraCameras.xml";
constexpr const char* kCelebrationFile = "Data\\Cameras\\CelebrationCamera.xml";

// The rows of the body's rotation become the axes and its centre of mass the position. Without a
// simulation it returns false and leaves the output as it was, so callers that ignore the result
// must know there is one.
bool VehicleTransform(const CXR_BaseVehicle* vehicle, GMatrix& out)
{
    const Physics::Vehicle* sim = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    if (!sim) return false;
    const CIReference& body = sim->m_oReference;
    out.SetAxes(cameralib::RowOf(body.m_mRotation, 0), cameralib::RowOf(body.m_mRotation, 1),
                cameralib::RowOf(body.m_mRotation, 2), body.m_vPos);
    return true;
}

// The centre of mass minus its offset turned by the body's rotation.
GVector3 ReferencePoint(const CXR_BaseVehicle* vehicle)
{
    const Physics::Vehicle* sim = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    if (!sim) return {0, 0, 0};
    const GMatrix& r = sim->m_oReference.m_mRotation;
    const GVector3& o = sim->m_vCM;
    // The rows are the body's axes in world space, so weighting them by the offset turns it into
    // world space. With no rotation, a centre of mass at (10, 1, 5) and an offset of (0, 0.5, 0)
    // give (10, 0.5, 5).
    return sim->m_oReference.m_vPos -
           (cameralib::RowOf(r, 0) * o.x + cameralib::RowOf(r, 1) * o.y + cameralib::RowOf(r, 2) * o.z);
}

// The first wheel's contact when it touches a surface.
Physics::Wheel* GroundedFirstWheel(const CXR_BaseVehicle* vehicle)
{
    // Only wheel 0 is asked: a vehicle resting on its other wheels alone counts as off the ground
    // here, and callers then use their fallback values.
    const Physics::Vehicle* sim = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    Physics::Wheel* wheel = sim ? sim->GetWheel(0) : nullptr;
    return wheel && wheel->IsOnGround() && wheel->GetContactPatch().GetTerrain() ? wheel : nullptr;
}

CXR_CameraSet* AsSet(CXR_Camera* camera) { return camera && camera->IsCameraSet() ? static_cast<CXR_CameraSet*>(camera) : nullptr; }

CXR_Camera* EntryNamed(CXR_CameraSet* set, const char* name)
{
    if (!set) return nullptr;
    // Looks at the direct entries only, not inside nested sets, and the first match wins. That is
    // why Game Cameras is looked up in Cameras and not in the manager itself.
    for (size_t i = 0; i < set->GetEntryCount(); ++i) {
        CXR_Camera* e = set->GetEntry(i);
        if (e && e->GetParams() && ZUN::EqualsNoCaseAscii(e->GetParams()->m_szCameraName, name)) return e;
    }
    return nullptr;
}

bool HasClass(const CXR_Camera* camera, const uint64_t& id)
{
    // A missing camera or one without a record counts as id 0, so it matches no class with a real
    // id.
    const uint64_t own = camera && camera->GetParams() ? camera->GetParams()->GetClassIdValue() : 0;
    return own == id;
}

// Removes, pass after pass, the earlier of two entries that share a name (any case).
void RemoveDuplicateNames(CXR_CameraSet::SXR_Params& set)
{
    // The scan starts again after each removal because the indices have shifted. For the names A,
    // B, a, the first pass drops A and the second finds nothing more, leaving B, a: the later
    // entry wins.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < set.psCameras.Count() && !again; ++i)
            for (size_t j = i + 1; j < set.psCameras.Count() && !again; ++j) {
                CXR_Camera::SXR_Params* a = set.psCameras[i];
                CXR_Camera::SXR_Params* b = set.psCameras[j];
                if (a && b && ZUN::EqualsNoCaseAscii(a->m_szCameraName, b->m_szCameraName)) {
                    MemDeleteObject(a);
                    set.psCameras.RemoveAt(i);
                    again = true;
                }
            }
    }
}

CXR_CameraSet::SXR_Params* EmptyTrackSet()
{
    auto* set = MemNew<cameralib::CXR_SplineCameraSet::SXR_Params>();
    // This name is short-lived: LoadRaceCameras renames whichever TV set it ends up with to
    // kTvCameras.
    set->SetName("Track");
    return set;
}

// The file the scene names, or the default when the scene names none.
std::string ValueOr(const SceneFile* scene, const char* key, const char* fallback)
{
    // A null scene, a missing key and an empty value all lead to the fallback. The text is copied,
    // so the result does not depend on the scene keeping its string.
    const char* v = scene ? scene->GetValue(key) : "";
    return v && *v ? std::string(v) : std::string(fallback ? fallback : "");
}

} // namespace

namespace {

// Every race the process makes is seen through a camera manager of this kind.
IRaceViewManager* MakeRaceViewManager() { return new CXR_RaceViewManger(); }
// Initialising this constant is what installs the factory, as part of the program's static
// initialisation; the comma expression merely gives the bool a value.
const bool s_raceViewManagerInstalled = (IRaceViewManager::SetFactory(&MakeRaceViewManager), true);

} // namespace

ZUN::GVector3 CXR_RaceViewManger::GetEye() const { return GetContext().position; }

// This is the point the camera looks at; the overload that takes a mode returns a neighbouring
// vehicle's target instead.
ZUN::GVector3 CXR_RaceViewManger::GetTarget() const { return GetContext().interest; }

CXR_RaceViewManger::CXR_RaceViewManger() : CXR_CameraMng(MemNew<CXR_QelTargetList>())
{
    // The same object the base class was just given, kept under its real type. The cast holds only
    // while the base's target list is the one made here.
    m_pQelTargets = static_cast<CXR_QelTargetList*>(GetTargetList());
    // FillObstacles hands out pointers to the elements of this array, so room is reserved up front
    // to keep the elements from moving as slots are added.
    m_vehicleMatrices.Reserve(kMaxRaceVehicles);
}

CXR_RaceViewManger::~CXR_RaceViewManger()
{
    UnpublishHighlighted();
    // Targets belong to their vehicles, not to the manager, so the context lets go of both before
    // the cameras are taken down.
    GetContext().target = GetContext().pendingTarget = nullptr;
    // The tree goes with the base; the records it was made from go after it.
    ClearEntries();
    // The base must stop referring to the root record before the next line deletes it.
    SetParams(nullptr);
    MemDeleteObject(m_pRootParams);
}

CXR_GameConfig* CXR_RaceViewManger::GameConfig() const
{
    // A configuration set on the manager itself comes before the shared one. The result can be
    // null, and both users test for that.
    if (m_pGameConfig) return m_pGameConfig;
    return CXR_GameFileMng::HasInstance() ? CXR_GameFileMng::GetInstance()->GetGameConfig() : nullptr;
}

cameralib::CXR_BaseTarget* CXR_RaceViewManger::GetCurrentTarget()
{
    CXR_BaseVehicle* v = GetTargetVehicle();
    return v ? v->GetCameraTarget() : nullptr;
}

cameralib::CXR_BaseTarget* CXR_RaceViewManger::GetTarget(int mode)
{
    CXR_BaseVehicle* v = FindNeighbourVehicle(GetTargetVehicle(), mode, false);
    return v ? v->GetCameraTarget() : nullptr;
}

bool CXR_RaceViewManger::SetCurrentTarget(cameralib::CXR_BaseTarget* target)
{
    CXR_BaseVehicle* match = nullptr;
    for (int i = 0; m_pRace && i < m_pRace->GetNumVehicles(); ++i) {
        const VData* v = m_pRace->GetVData(i);
        // A null target matches no slot, and a target without a slot changes nothing. The method
        // returns true in these cases as well, so the result does not tell whether a switch was
        // made.
        if (v && v->vehicle && target && v->vehicle->GetCameraTarget() == target) match = v->vehicle;
    }
    if (!match) return true;
    SetTargetVehicle(match, false);
    // The switch is only queued at this point, but GetTargetVehicle already prefers the queued
    // target, so the context gets the new vehicle's state without waiting for the next update.
    CopyTargetVehicleState(GetContext());
    return true;
}

bool CXR_RaceViewManger::IsLineBlocked(const GVector3& from, const GVector3& to, GVector3& hitPoint, GVector3& hitNormal)
{
    // A line shorter than 0.001 (squared length under 1e-6) has no usable direction and counts as
    // free, as does every line while there is no physics world. The hit outputs are then left
    // untouched.
    if ((to - from).LengthSq() < 1e-6f || !m_pWorld) return false;
    return m_pWorld->RayTest(from, to, hitPoint, hitNormal, 64);
}

void CXR_RaceViewManger::NotifyCameraChange(CXR_Camera* from, CXR_Camera* to)
{
    CXR_CameraMng::NotifyCameraChange(from, to);
    // Only a change between two direct entries of Game Cameras is remembered as the player's
    // choice; going to a replay, TV or orbit camera leaves the stored one alone. LoadRaceCameras
    // reads the hash back and accepts it only with the data field at 0, as written here.
    if (m_pGameCameras && from && to && from->GetParent() == m_pGameCameras && to->GetParent() == m_pGameCameras &&
        to->GetParams()) {
        if (CXR_GameConfig* config = GameConfig()) {
            config->m_uiRaceCameraHash = ZUN::Hash32(to->GetParams()->m_szCameraName);
            config->m_uiRaceCameraData = 0;
        }
    }
}

bool CXR_RaceViewManger::CanBlend(CXR_Camera* from, CXR_Camera* to, cameralib::TransitionParams& params)
{
    // The same transition values are filled in for each pair of cameras before the base class is
    // asked, so they are written even when it refuses the blend.
    params.duration = 0.5f;
    params.pathType = 2;
    params.unused = 3;
    return CXR_CameraMng::CanBlend(from, to, params);
}

ZUN::TString CXR_RaceViewManger::TrackVariantSuffix(const char* scenePath)
{
    const std::string path = scenePath ? scenePath : "";
    const size_t dot = path.find_last_of('.');
    // For "Stage_BA.scn" the last dot is at 8, the underscore at 5, and the two characters between
    // them give "_BA"; "Stage.scn" has no underscore there and gets "_AB". The test for at least 3
    // characters before the dot keeps the unsigned index from wrapping round.
    if (dot != std::string::npos && dot >= 3 && path[dot - 3] == '_') return ("_" + path.substr(dot - 2, 2)).c_str();
    return "_AB";
}

namespace {
std::atomic<CXR_RaceViewManger::GammaValueSource> s_gammaSource{nullptr};
} // namespace

// One source serves all managers. LoadRaceCameras copies it into the gamma record while loading,
// so a source set later does not reach cameras that are already loaded.
void CXR_RaceViewManger::SetGammaValueSource(GammaValueSource source) { s_gammaSource.store(source); }

CXR_RaceViewManger::GammaValueSource CXR_RaceViewManger::GetGammaValueSource() { return s_gammaSource.load(); }

bool CXR_RaceViewManger::SetTimeLineNodeFile(const char* trackValue,
                                             cameralib::CXR_AfxTimeLineBehav::SXR_Params& record)
{
    // Splits off the two letters before the extension: "NodesAB.xml" gives the pair "AB" and the
    // file name "Nodes", with the extension dropped. All checks come before the first write, so a
    // refused value leaves the record exactly as it was loaded.
    const std::string value = trackValue ? trackValue : "";
    const size_t dot = value.find_last_of('.');
    if (dot == std::string::npos || dot < 2) return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(value[dot - 2]) || !letter(value[dot - 1])) return false;
    const size_t nameLength = dot - 2;
    // A name as long as the field is refused too, because the last byte must stay 0 to end the
    // string. The memset calls provide that ending.
    if (nameLength >= sizeof record.m_szFileName) return false;
    std::memset(record.m_szSectorPair, 0, sizeof record.m_szSectorPair);
    record.m_szSectorPair[0] = value[dot - 2];
    record.m_szSectorPair[1] = value[dot - 1];
    std::memset(record.m_szFileName, 0, sizeof record.m_szFileName);
    std::memcpy(record.m_szFileName, value.data(), nameLength);
    return true;
}

void CXR_RaceViewManger::FollowPlayerVehicle(bool reset)
{
    // Without a local human or a vehicle in that slot, the cameras go on following whatever they
    // followed before.
    const VData* player = m_pRace ? m_pRace->GetHumanVData(0) : nullptr;
    if (player && player->vehicle) SetTargetVehicle(player->vehicle, reset);
}

void CXR_RaceViewManger::LoadRaceCameras(CAbsRace* race, const CXR_SampledSpline* trackSpline, const SceneFile* scene,
                                         const char* weather, const char* camerasFile, const char* orbitFile)
{
    m_trackCurve.SetSpline(trackSpline);
    // The cameras start with the track's length even before a car is followed.
    if (trackSpline) GetContext().targetState.track.trackLength = trackSpline->GetLength();
    // Later calls stop here: they renew the track spline and the length but keep the race, files,
    // weather and camera tree of the first call.
    if (m_bLoaded) return;
    m_bLoaded = true;
    m_pRace = race;
    // Starting from the present clock keeps the first update from taking the whole elapsed race
    // time as one step. With a clock of 12.5 and a start value of 0, that step would be 12.5.
    m_fLastRaceTime = race ? race->GetRaceClock() : 0.0f;

    const std::string celebration = ValueOr(scene, "CelebrationCamera", "");
    const std::string cameras = camerasFile && *camerasFile ? camerasFile : kDefaultCamerasFile;
    const std::string orbit = orbitFile && *orbitFile ? orbitFile : kDefaultOrbitFile;

    cameralib::VirtualCameraLibrary& afx = GetLibrary();
    // From the first race on, track camera files no longer add after-effect sections of
    // their own: their cameras take the track's flow under the name "Track".
    cameralib::CXR_OldTvCameraSet::SXR_Params::SetTvAfxEnabled(false);
    m_bRewind = false;
    // The library gets the spline, weather and suffix before LoadTvCameraFile is handed the
    // library and before the after-effect flow is started further down.
    afx.SetTrackSpline(trackSpline);
    afx.SetWeather(weather);
    afx.SetNameSuffix(TrackVariantSuffix(scene ? scene->GetPath() : "").c_str());

    m_pRootParams = MemNew<cameralib::CXR_CameraMng::SXR_Params>();
    CXR_Camera::SXR_Params* camerasRecord = cameralib::LoadCameraRecord(cameras.c_str());
    CXR_Camera::SXR_Params* orbitRecord = cameralib::LoadCameraRecord(orbit.c_str());
    CXR_Camera::SXR_Params* pauseRecord = cameralib::LoadCameraRecord(kPauseFile);

    // The track's TV cameras: a camera set of an ".xml" file (any case), else a TV camera
    // file; without cameras, an empty spline set.
    CXR_CameraSet::SXR_Params* tv = nullptr;
    const std::string camFile = ValueOr(scene, "CamFile", "");
    if (!camFile.empty()) {
        const size_t dot = camFile.find_last_of('.');
        const bool xml = dot != std::string::npos && ZUN::EqualsNoCaseAscii(camFile.substr(dot).c_str(), ".xml");
        if (xml) {
            CXR_Camera::SXR_Params* record = cameralib::LoadCameraRecord(camFile.c_str());
            // The file may hold a record of another kind. Such a record cannot serve as the TV
            // set, so it is deleted and the empty set takes its place.
            tv = dynamic_cast<CXR_CameraSet::SXR_Params*>(record);
            if (!tv) MemDeleteObject(record);
        } else {
            auto* file = MemNew<cameralib::CXR_OldTvCameraSet::SXR_Params>();
            if (file && file->LoadTvCameraFile(camFile.c_str(), kTvCameras, &afx) && file->psCameras.Count() > 0)
                tv = file;
            else
                MemDeleteObject(file);
        }
    }
    if (!tv) tv = EmptyTrackSet();
    RemoveDuplicateNames(*tv);
    // The set gets a fixed name whatever its file called it, because the lookup after Initialise
    // goes by this name.
    tv->SetName(kTvCameras);
    // The track cameras' near plane follows their zoom as the shipped adjuster says, in
    // place of any adjuster the track's file gave them.
    using NearPlane = cameralib::CXR_NearplaneAdjuster::SXR_Params;
    if (auto* nearPlane = static_cast<NearPlane*>(
            XmlMetadataSerializer().LoadObject(kTvNearPlaneAdjusterFile, NearPlane::GetMetaClass()))) {
        auto& behaviours = tv->m_oBehaviours;
        // Walking from the end means RemoveAt shifts only entries that were already visited. The
        // old adjusters go only once the shipped one has loaded, so without that file the track
        // keeps its own.
        for (size_t i = behaviours.Count(); i-- > 0;) {
            if (!behaviours[i] || *behaviours[i]->GetClassId() != cameralib::NearplaneAdjusterClassId()) continue;
            MemDeleteObject(behaviours[i]);
            behaviours.RemoveAt(i);
        }
        // A behaviour the set refuses still belongs to this function and is deleted here; the
        // gamma and time line records below follow the same rule.
        if (!tv->AddBehaviour(nearPlane)) MemDeleteObject(nearPlane);
    }

    m_pRootParams->AddEntry(tv);
    // A record that could not be loaded is simply left out; its name is then not found later and
    // the matching pointer stays null.
    if (camerasRecord) m_pRootParams->AddEntry(camerasRecord);
    if (orbitRecord) m_pRootParams->AddEntry(orbitRecord);
    if (pauseRecord) m_pRootParams->AddEntry(pauseRecord);
    if (!celebration.empty()) {
        ZUN::CGrowableArray<ZUN::TString> exclusions;
        // A scene with its own celebration camera replaces the shared one, so the shared file is
        // kept out of the extra cameras and the two don't stand side by side.
        exclusions.PushBack(ZUN::TString(kCelebrationFile));
        m_pRootParams->LoadExtraCameras(kExtraCamerasFile, &exclusions);
        if (CXR_Camera::SXR_Params* own = cameralib::LoadCameraRecord(celebration.c_str()))
            m_pRootParams->AddEntry(own);
    } else {
        m_pRootParams->LoadExtraCameras(kExtraCamerasFile, nullptr);
    }

    // The gamma correction follows the player's gamma option; without its file it is left out.
    using Correction = cameralib::CXR_AfxCorrectionBehaviour::SXR_Params;
    if (auto* gamma = static_cast<Correction*>(
            XmlMetadataSerializer().LoadObject(kGammaCorrectionFile, Correction::GetMetaClass()))) {
        gamma->multiplierSource = GetGammaValueSource();
        if (!m_pRootParams->AddBehaviour(gamma)) MemDeleteObject(gamma);
    }

    // The grading and haze along the stage, from the node file the track names.
    using TimeLine = cameralib::CXR_AfxTimeLineBehav::SXR_Params;
    if (auto* timeLine = static_cast<TimeLine*>(
            XmlMetadataSerializer().LoadObject(kSplineBasedAfxFile, TimeLine::GetMetaClass()))) {
        const std::string nodes = ValueOr(scene, "SplineBasedAfx", "");
        // When the track names no file, or SetTimeLineNodeFile refuses the name, the record keeps
        // the names it was loaded with and is still added.
        if (!nodes.empty()) SetTimeLineNodeFile(nodes.c_str(), *timeLine);
        if (!m_pRootParams->AddBehaviour(timeLine)) MemDeleteObject(timeLine);
    }

    // The root record must be complete by now: Initialise makes the cameras from it, and the
    // lookups by name below need those cameras to exist.
    SetParams(m_pRootParams);
    Initialise();
    AttachBehaviours(this);

    // These pointers are borrowed from the tree and are valid only as long as it stands. A missing
    // Cameras set also leaves its Game, Replay and Highlight sets null, since a lookup in a null
    // set gives null.
    m_pTvCameras = EntryNamed(this, kTvCameras);
    m_pCameras = AsSet(EntryNamed(this, kCameras));
    m_pGameCameras = AsSet(EntryNamed(m_pCameras, kGameCameras));
    m_pReplayCameras = AsSet(EntryNamed(m_pCameras, kReplayCameras));
    m_pHighlightCameras = AsSet(EntryNamed(m_pCameras, kHighlightCameras));
    m_pOrbitCamera = EntryNamed(this, kOrbitCamera);
    m_pStartCameras = StartCameraSet::FindIn(m_pCameras);

    m_pQelTargets->SetRace(race, this);
    m_vehicleMatrices.Clear();
    for (int i = 0; race && i < race->GetNumVehicles(); ++i) {
        // Each slot gets a matrix, even one without a vehicle, before the loop can skip it.
        // FillObstacles uses the slot number as the index, so a gap would give later cars the
        // wrong matrix.
        m_vehicleMatrices.PushBack(GMatrix::IDENTITY);
        const VData* v = race->GetVData(i);
        CXR_QelCameraTarget* target = v ? CXR_QelCameraTarget::AttachTo(v->vehicle) : nullptr;
        if (!target) continue;
        target->SetSource(this);
        // The follower has to be set before Refresh, which does nothing without one.
        if (const CXR_PlayComponent* play = v->vehicle->GetPlayComponent())
            target->GetFollowerWrapper().SetFollower(&play->GetFollower());
        target->GetFollowerWrapper().Refresh(&m_trackCurve);
    }
    GetContext().obstacles.Reserve(size_t(kMaxRaceVehicles));

    // The player's camera of the last race, when Game Cameras has one of that name.
    if (CXR_GameConfig* config = GameConfig(); config && m_pGameCameras && config->m_uiRaceCameraData == 0) {
        if (CXR_Camera* chosen = m_pGameCameras->FindCameraByHash(config->m_uiRaceCameraHash, 0))
            m_pGameCameras->SelectCamera(chosen);
    }

    // Camera settings by stretch of the track: the file the track names, else one with no
    // stretch; bound to the track spline and the context.
    const std::string stretches = ValueOr(scene, "CamSplineSpecializer", "");
    auto* specializer = stretches.empty()
                            ? nullptr
                            : static_cast<cameralib::SplineParameterSpecializer*>(XmlMetadataSerializer().LoadObject(
                                  stretches.c_str(), cameralib::SplineParameterSpecializer::GetMetaClass()));
    // This covers both a track that names no file and a named file that could not be loaded.
    if (!specializer) specializer = MemNew<cameralib::SplineParameterSpecializer>();
    if (specializer) specializer->Bind(trackSpline, &GetContext());
    SetSplineParameterSpecializer(specializer);

    // The track's after-effect flow, "[Track]" in the names it lists standing for the scene
    // file's folder; the cameras bind to its resolved entries (a flow that is not read says
    // why through the library).
    afx.SetTrackFolder(scene ? SceneFile::ResolvePath(scene->GetPath(), "", "").c_str() : "");
    StartAfterEffectFlow(ValueOr(scene, "AfxFlowFile", "").c_str());
    afx.CollectResources();
    ResetCameras();
}

CollisionLib::Terrain* CXR_RaceViewManger::GetTrackSurface() const
{
    if (m_pTrackSurface) return m_pTrackSurface;
    // A surface set on the manager comes first. Otherwise only a CRace can supply one; for another
    // kind of race, or none, the result is null.
    const auto* race = dynamic_cast<const CRace*>(m_pRace);
    return race ? race->GetTrackSurface() : nullptr;
}

void CXR_RaceViewManger::ResetCameras()
{
    // The cut is made only when Game Cameras are not already in front, so a reset during normal
    // driving causes no jump. The selections below are made in either case.
    if (m_pCameras && (GetCurrentEntry() != m_pCameras || !m_pGameCameras ||
                       m_pCameras->GetCurrentEntry() != m_pGameCameras))
        SetCameraResetMode(0);
    if (m_pCameras) SelectCamera(m_pCameras);
    if (m_pCameras && m_pGameCameras) m_pCameras->SelectCamera(m_pGameCameras);
}

void CXR_RaceViewManger::SetCameraResetMode(int value)
{
    // A running replay keeps its mode and view. Otherwise the view is marked as a cut and the
    // collision offset cleared, so that an offset found for the old view does not push the new one
    // aside.
    if (m_bReplayActive) return;
    m_iResetMode = value;
    GetContext().MarkCut();
    GetContext().collisionOffset = {0, 0, 0};
}

void CXR_RaceViewManger::NextGameCamera()
{
    if (!m_pCameras || !m_pGameCameras) return;
    // While another set is on screen the request is dropped, so the player's camera does not
    // change unseen behind a replay or TV view.
    if (GetCurrentEntry() != m_pCameras || m_pCameras->GetCurrentEntry() != m_pGameCameras) return;
    m_pGameCameras->SelectNextCamera();
}

void CXR_RaceViewManger::SetLookBack(bool on)
{
    cameralib::CameraContext& c = GetContext();
    // Looking back cannot be switched on during a replay or rewind, but switching it off is let
    // through so the view cannot stay reversed. Asking for the present state does nothing and
    // causes no extra cut.
    if (c.lookBack == on || (on && (m_bReplayActive || m_bRewind))) return;
    c.lookBack = on;
    c.MarkCut();
    c.collisionOffset = {0, 0, 0};
}

int CXR_RaceViewManger::GetGameCameraIndex() const
{
    if (!m_pGameCameras) return -1;
    const int i = m_pGameCameras->GetCurrentIndex();
    // An index outside the set's entries, as an empty set may give, is reported as -1, like a
    // missing set.
    return i >= 0 && size_t(i) < m_pGameCameras->GetEntryCount() ? i : -1;
}

void CXR_RaceViewManger::SetGameCameraIndex(int index)
{
    if (m_pGameCameras && index >= 0 && size_t(index) < m_pGameCameras->GetEntryCount())
        m_pGameCameras->RequestIndex(index);
}

bool CXR_RaceViewManger::IsOrbitCameraActive()
{
    CXR_Camera* leaf = GetActiveLeafCamera();
    return leaf && (leaf == m_pOrbitCamera || IsOrbitCamera(leaf));
}

void CXR_RaceViewManger::SetReplayCameras(bool on)
{
    static const ZUN::CObjectId kReplay("Replay");
    if (on) {
        m_modeId = kReplay;
        if (m_pCameras) SelectCamera(m_pCameras);
        if (m_pCameras && m_pReplayCameras) m_pCameras->SelectCamera(m_pReplayCameras);
    } else {
        m_modeId = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
        // The replay's cameras give way to the ones the player drives with (a restarted
        // stage is driven again).
        if (m_bReplayActive && m_pCameras && m_pGameCameras && m_pCameras->GetCurrentEntry() == m_pReplayCameras)
            m_pCameras->SelectCamera(m_pGameCameras);
    }
    m_bReplayActive = on;
}

void CXR_RaceViewManger::SelectEndCamera(bool celebrate)
{
    SelectCameraByName(celebrate ? "CelebrationCamera" : "OnlineRetire");
}

bool CXR_RaceViewManger::IsOrbitCamera(const CXR_Camera* camera) { return HasClass(camera, cameralib::OrbitCameraClassId()); }
bool CXR_RaceViewManger::IsRearCamera(const CXR_Camera* camera) { return HasClass(camera, cameralib::RearCameraClassId()); }
bool CXR_RaceViewManger::IsTmx2001Camera(const CXR_Camera* camera)
{
    return HasClass(camera, cameralib::Tmx2001CameraClassId());
}

CXR_BaseVehicle* CXR_RaceViewManger::GetTargetVehicle() const
{
    // A queued target comes before the one on screen, so callers see the new vehicle as soon as
    // the switch is asked for and not only after UpdateRaceCameras commits it.
    return CXR_QelCameraTarget::VehicleOf(GetContext().pendingTarget ? GetContext().pendingTarget : GetContext().target);
}

void CXR_RaceViewManger::SetTargetVehicle(CXR_BaseVehicle* vehicle, bool reset)
{
    cameralib::CameraContext& c = GetContext();
    // This is the vehicle on screen, not a queued one, because its visibility is what the cameras
    // may have changed.
    CXR_BaseVehicle* followed = CXR_QelCameraTarget::VehicleOf(c.target);
    cameralib::CXR_BaseTarget* target = CXR_QelCameraTarget::AttachTo(vehicle);
    if (target) target->SetSource(this);
    // Choosing the vehicle already on screen makes no cut, even with reset set, but it does
    // replace a switch to another vehicle that was still waiting.
    if (vehicle && vehicle == followed) {
        c.pendingTarget = target;
        return;
    }
    // A cockpit or bonnet view may have left the old vehicle hidden. From now on UpdateRaceCameras
    // sets the visibility of the new one only, so the old one must be shown again here.
    if (followed) followed->SetVisible(true);
    if (reset) {
        c.MarkCut();
        c.collisionOffset = {0, 0, 0};
        c.transition.elapsed = -1.0f;
        c.transition.owner = nullptr;
    }
    // A null vehicle queues nothing, and GetTargetVehicle then falls back to the target on screen.
    c.pendingTarget = target;
}

CXR_BaseVehicle* CXR_RaceViewManger::FindNeighbourVehicle(CXR_BaseVehicle* vehicle, int mode, bool stopAfterOnePass)
{
    if (!m_pRace) return vehicle;
    const int count = m_pRace->GetNumVehicles();
    if (count <= 0) return vehicle;
    // Without a starting vehicle there is nothing to be ahead of or behind, so the search goes to
    // the human's slot.
    if (!vehicle && (mode == kNeighbourBehind || mode == kNeighbourAhead)) mode = kNeighbourHuman;
    auto indexOf = [&](const CXR_BaseVehicle* v) {
        for (int i = 0; i < count; ++i)
            if (m_pRace->GetVData(i) && m_pRace->GetVData(i)->vehicle == v) return i;
        return -1;
    };
    CXR_BaseVehicle* current = vehicle;
    for (int tries = 1;; ++tries) {
        const int at = indexOf(current);
        const CXR_PlayComponent* play = current ? current->GetPlayComponent() : nullptr;
        int next;
        switch (mode) {
        // Without a play component the slot order stands in for the running order, lower slots
        // being ahead. With 4 slots, ahead of slot 0 gives -1, which wraps to 3 below.
        case kNeighbourAhead: next = play ? play->GetNeighbourAhead() : at - 1; break;
        case kNeighbourBehind: next = play ? play->GetNeighbourBehind() : at + 1; break;
        case kNeighbourHuman: {
            const VData* human = m_pRace->GetHumanVData(0);
            next = human ? human->index : 1;
            break;
        }
        default:
            // The multiplication is meant to overflow, which is well defined for unsigned values.
            // The low 8 bits are dropped because they repeat after short cycles in this kind of
            // generator; the remainder then gives a slot from 0 to count - 1.
            m_uiRandom = m_uiRandom * 1664525u + 1013904223u;
            next = int((m_uiRandom >> 8) % uint32_t(count));
            break;
        }
        if (next >= count) next = 0;
        if (next < 0) next = count - 1;
        const VData* v = m_pRace->GetVData(next);
        CXR_BaseVehicle* candidate = v ? v->vehicle : nullptr;
        // Back at the start, the search has found no other car, and the starting vehicle is
        // returned even if it is hidden.
        if (candidate == vehicle) return candidate;
        // With stopAfterOnePass the search gives up after as many tries as there are slots and
        // returns whatever it has reached, which may be a hidden car or null.
        if (stopAfterOnePass && tries >= count) return candidate;
        if (candidate && candidate->Visible && (!candidate->SpecialHuman || stopAfterOnePass)) return candidate;
        if (!stopAfterOnePass && tries >= 4 * kMaxRaceVehicles) return vehicle; // a loop that never comes back
        current = candidate;
    }
}

void CXR_RaceViewManger::FillObstacles()
{
    cameralib::CameraContext& c = GetContext();
    const int count = m_pRace ? m_pRace->GetNumVehicles() : 0;
    while (c.obstacles.Count() < size_t(count)) c.obstacles.PushBack(cameralib::ObstacleEntry());
    for (int i = 0; i < count; ++i) {
        cameralib::ObstacleEntry& e = c.obstacles[size_t(i)];
        const VData* v = m_pRace->GetVData(i);
        const CXR_BaseVehicle* vehicle = v ? v->vehicle : nullptr;
        const CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
        // Being invisible is not enough to drop a car: the state bit must be set as well. A
        // followed car hidden only for its own camera therefore stays an obstacle.
        const bool hidden = !physics || ((physics->GetState() & 8) != 0 && !vehicle->Visible);
        if (hidden || size_t(i) >= m_vehicleMatrices.Count()) {
            // A null matrix marks the slot as having no obstacle. The entry itself stays, so that
            // entry and slot numbers keep matching; its position is stale and must not be used.
            e.matrix = nullptr;
            continue;
        }
        VehicleTransform(vehicle, m_vehicleMatrices[size_t(i)]);
        e.matrix = &m_vehicleMatrices[size_t(i)];
        // The matrix is placed at the centre of mass, while this position is the reference point
        // with the mass offset taken out, so the two differ whenever that offset is not zero.
        e.position = ReferencePoint(vehicle);
        if (Physics::Wheel* wheel = GroundedFirstWheel(vehicle)) {
            const GVector3& p = wheel->GetContactPatch().GetPosition();
            e.extra[0] = p.x;
            e.extra[1] = p.y;
            e.extra[2] = p.z;
        }
    }
}

void CXR_RaceViewManger::UpdateRaceCameras(float frameTime)
{
    cameralib::CameraContext& c = GetContext();
    // The commit comes first so that the context's target and GetTargetVehicle mean the same
    // vehicle for the rest of the frame.
    c.CommitTargetSwitch();
    const float clock = m_pRace ? m_pRace->GetRaceClock() : 0.0f;
    const float delta = clock - m_fLastRaceTime;
    // The clock is stored before the early return, so frames without a vehicle don't add up to one
    // large step when a vehicle arrives.
    m_fLastRaceTime = clock;
    CXR_BaseVehicle* vehicle = GetTargetVehicle();
    if (!vehicle) return;
    FillObstacles();
    c.gameTimeStep = frameTime;
    if (auto* target = dynamic_cast<CXR_QelCameraTarget*>(c.target)) target->GetFollowerWrapper().Refresh(&m_trackCurve);
    CopyTargetVehicleState(c);
    CopyRiderState(c);
    // The race clock runs backwards in a rewind, so the step is passed as a size and a direction:
    // from 10.0 to 9.5 gives 0.5 and true.
    cameralib::CameraFrameInput in(m_pViewCamera, nullptr, frameTime, delta < 0.0f ? -delta : delta, delta < 0.0f);
    // The cameras the player turns (photo mode's) read the race's own input.
    in.inputManager = m_pRace ? m_pRace->GetInputManager() : nullptr;
    UpdateFrame(in);

    const bool humanDriver = vehicle->GetPhysicsComponent() && vehicle->GetPhysicsComponent()->GetConfig() &&
                             (vehicle->GetPhysicsComponent()->GetConfig()->Flags & CVehicleCfg::kFlagHuman);
    const bool cockpit = c.targetState.interiorVisible && humanDriver;
    if (vehicle->ActiveFlag) vehicle->CockpitView = cockpit;
    // The visibility flags are read after UpdateFrame because the active camera decides them. The
    // vehicle is hidden only when both the body and the interior are switched off.
    vehicle->SetVisible(c.targetState.vehicleVisible != 0 || c.targetState.interiorVisible);
}

void CXR_RaceViewManger::PublishHighlighted(CXR_BaseVehicle* vehicle)
{
    // The pointer is stored even without a registry, since CopyTargetVehicleState compares against
    // it to see whether the vehicle has changed.
    m_pHighlighted = vehicle;
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) {
        registry->InsertObject(kHighlightedName, vehicle);
        m_bPublished = true;
    }
}

void CXR_RaceViewManger::UnpublishHighlighted()
{
    // Only a name this manager has registered is taken out, and a second call does nothing.
    if (!m_bPublished) return;
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kHighlightedName);
    m_bPublished = false;
}

void CXR_RaceViewManger::CopyTargetVehicleState(cameralib::CameraContext& c)
{
    CXR_BaseVehicle* vehicle = GetTargetVehicle();
    if (!vehicle) return;
    cameralib::TargetState& s = c.targetState;
    // The old matrix must be saved before the new one overwrites it, or the cameras would see no
    // movement between the two.
    s.previousMatrix = s.matrix;
    GMatrix m = GMatrix::IDENTITY;
    if (VehicleTransform(vehicle, m)) {
        // The axes come from the body, but the position is moved from the centre of mass to the
        // reference point. Without a simulation the matrix stays the identity.
        const GVector3 p = ReferencePoint(vehicle);
        m.m[3][0] = p.x;
        m.m[3][1] = p.y;
        m.m[3][2] = p.z;
    }
    s.matrix = m;
    s.valid = 1;
    // The name is looked up only when the vehicle changes; in between, the id found last is used
    // again. A body without a configuration or with an empty name gives the empty id.
    if (vehicle != m_pHighlighted) {
        // The cameras' per-model settings are keyed by the model's name: the name of the
        // graphic configuration of the vehicle's body ("TestCar", "TestBike"), which every
        // database car drawn from that model shares.
        m_highlightedId = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
        GCLib::GraphicComponentInterface* graphics = vehicle->GetGraphicComponent();
        const GCLib::GraphicComponentInterface* body = graphics ? graphics->FindChildComponent(kVehicleComponentId) : nullptr;
        const GCLib::GraphicConfigHandle* config = body ? body->GetGraphicConfig() : nullptr;
        if (config && *config->GetComponentName()) m_highlightedId = ZUN::CObjectId(config->GetComponentName());
        PublishHighlighted(vehicle);
    }
    s.id = m_highlightedId;
    const Physics::Vehicle* sim = vehicle->GetPhysicsComponent();
    // A vehicle that is not active reports no movement, whatever speed its simulation still holds.
    if (vehicle->ActiveFlag && sim) {
        s.velocity = sim->m_oReference.m_vSpeed;
        s.speed = sim->GetSpeed();
    } else {
        s.velocity = {0, 0, 0};
        s.speed = 0.0f;
    }
    if (Physics::Wheel* wheel = GroundedFirstWheel(vehicle)) {
        s.terrainFollower = wheel->GetTerrainFollower();
        s.groundNormal = wheel->GetContactPatch().GetNormal();
    } else {
        s.terrainFollower = nullptr;
        s.groundNormal = {0, 1, 0};
    }
    const CXR_PlayComponent* play = vehicle->GetPlayComponent();
    const CXR_CurveFollower* follower = play ? &play->GetFollower() : nullptr;
    // Both are needed: the point and directions belong to the current sample, and the length comes
    // from the spline.
    if (follower && follower->GetCurrentSample() && follower->GetSpline()) {
        s.track.distanceToEnd = follower->GetDistanceToEnd();
        s.track.trackLength = follower->GetSpline()->GetLength();
        s.track.point = follower->GetProjectedPoint();
        s.track.direction = follower->GetForward();
        s.track.normal = follower->GetUp();
    } else {
        // Off the track's samples (before the first step, say) the position is unknown, but
        // the length is the track's: what completes its ends on activation sees the real track.
        s.track = cameralib::TrackInfo();
        if (m_trackCurve.GetSpline()) s.track.trackLength = m_trackCurve.GetLength();
    }
    m_pLastCopied = vehicle;
}

void CXR_RaceViewManger::CopyRiderState(cameralib::CameraContext& c)
{
    cameralib::SecondaryTargetState& r = c.secondaryTargetState;
    const CXR_BaseVehicle* vehicle = GetTargetVehicle();
    CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    // As with the vehicle, the head's last matrix is kept before the branches below replace it.
    r.previousMatrix = r.matrix;
    if (const Physics::Driver* body = CXR_QelCameraTarget::RiderBodyOf(physics)) {
        r.matrix = body->GetHeadTransform();
        r.driverDazement = body->GetDazementPercentage();
    } else {
        // No rider: the head stands 0.3 above the frame.
        r.matrix = GMatrix::IDENTITY;
        r.matrix.m[3][1] = 0.3f;
        r.driverDazement = 0.0f;
    }
    r.valid = 1;
    // The byte is read as signed and scaled: 127 gives 1, 0 gives 0 and -64 about -0.5. The
    // extreme -128 comes out slightly below -1, so a reader needing a strict range must clamp it.
    r.driverInput = physics ? float(int8_t(physics->m_sInput.cDriver)) / 127.0f : 0.0f;
}

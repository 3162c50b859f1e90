/*
 * Forces a level of detail while a listed camera is active and lifts it for other named cameras.
 * The listener passes camera changes from the manager to ApplyCamera, which finds the deciding
 * camera and looks up its level.
 */
#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"

#include "game3d/graphic_component/cameras/QelCameraTarget.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, CameraBasedLodBehaviour> s_registerCameraLod(
    CameraBasedLodBehaviour::kClassId);
}

void CameraBasedLodBehaviour::CameraListener::OnCameraChanged(const cameralib::CXR_CameraMng::CameraChange& change)
{
    m_pBehaviour->ApplyCamera(change.to);
}

void CameraBasedLodBehaviour::CameraListener::OnTargetChanged(const cameralib::CXR_CameraMng::TargetChange& change)
{
    // No new target keeps the last component, while a target without a vehicle clears it.
    if (!change.to) return;
    const CXR_BaseVehicle* vehicle = CXR_QelCameraTarget::VehicleOf(change.to);
    m_pTargetComponent = vehicle ? vehicle->GetGraphicComponent() : nullptr;
}

CameraBasedLodBehaviour::CameraBasedLodBehaviour() : m_listener(this)
{
    SetCameraLod(ZUN::CObjectId("Menu"), 0);
    SetCameraLod(ZUN::CObjectId("PhotoModeCamera"), 0);
}

// The manager must not call the listener once it is destroyed, so it is unsubscribed first.
CameraBasedLodBehaviour::~CameraBasedLodBehaviour() { m_listener.Subscribe(nullptr); }

// Changing the active camera's level shows only at the next ApplyCamera.
void CameraBasedLodBehaviour::SetCameraLod(const ZUN::CObjectId& cameraId, int32_t level)
{
    for (auto& entry : m_cameraLods) {
        if (entry.first == cameraId) {
            entry.second = level;
            return;
        }
    }
    m_cameraLods.emplace_back(cameraId, level);
}

int32_t CameraBasedLodBehaviour::GetCameraLod(const ZUN::CObjectId& cameraId) const
{
    for (const auto& entry : m_cameraLods)
        if (entry.first == cameraId) return entry.second;
    return kNoLevel;
}

void CameraBasedLodBehaviour::SetCameraManager(cameralib::CXR_CameraMng* manager)
{
    // Setting the same manager again neither subscribes twice nor reapplies its camera.
    if (manager == m_pCameraManager) return;
    m_pCameraManager = manager;
    m_listener.Subscribe(manager);
    if (manager) ApplyCamera(manager->GetCurrentEntry());
}

void CameraBasedLodBehaviour::ApplyCamera(cameralib::CXR_Camera* camera)
{
    // Unnamed cameras (blends, wrappers) stand for the named camera behind them.
    while (camera && camera->GetNameId().IsEmpty()) camera = camera->GetNextCamera();
    if (!camera) return;
    const ZUN::CObjectId id = camera->GetNameId();
    const int32_t level = GetCameraLod(id);
    // A camera listed with kNoLevel is treated like an unlisted one.
    if (level != kNoLevel)
        SetForcedLod(level, false);
    else
        SetForcedLod(0, true);
    m_oActiveCamera = id;
    OnCameraLodApplied(id);
}

} // namespace GCLib

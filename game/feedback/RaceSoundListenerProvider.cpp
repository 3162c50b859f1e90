/*
 * Feeds the sound manager one listener record per update, built from the car the camera follows
 * and from the camera itself. With a race set, Update finds the car whose camera target is the
 * current one, copies the camera's state and keeps a pointer to the car's physics reference.
 * Without a race it uses the followed reference and camera already stored. Both paths end in
 * MakeRecord, and nothing is sent while no reference is followed.
 */
#include "game/feedback/RaceSoundListenerProvider.h"

#include <cmath>

#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"

// Types 0 and 1 share kind 5; type 2, negative values and anything above 8 fall to kind 1.
int RaceSoundListenerProvider::GetListenerKind(int cameraType)
{
    switch (cameraType) {
    case 0:
    case 1: return 5;
    case 3: return 2;
    case 4: return 3;
    case 5: return 10;
    case 6: return 7;
    case 7: return 8;
    case 8: return 9;
    default: return 1;
    }
}

// The unit direction to the look-at point, less its part along the up vector. It is not normalised
// again: from the origin to (0, -3, 4) with up (0, 1, 0), n is (0, -0.6, 0.8), k is -0.6 and the
// result is (0, 0, 0.8).
ZUN::GVector3 RaceSoundListenerProvider::ViewVector(const Camera& camera)
{
    const ZUN::GVector3 d{camera.lookAt.x - camera.position.x, camera.lookAt.y - camera.position.y,
                          camera.lookAt.z - camera.position.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as a negation so that a NaN length also gives the zero vector.
    if (!(length > 0.0f)) return {0, 0, 0};
    const ZUN::GVector3 n{d.x / length, d.y / length, d.z / length};
    const ZUN::GVector3& u = camera.up;
    const float uu = u.x * u.x + u.y * u.y + u.z * u.z;
    if (!(uu > 0.0f)) return n;
    // Dividing by the squared length lets the up vector have any non-zero length.
    const float k = (u.x * n.x + u.y * n.y + u.z * n.z) / uu;
    ZUN::GVector3 view{n.x - u.x * k, n.y - u.y * k, n.z - u.z * k};
    // What rounding leaves of a parallel up vector is no direction.
    if (view.x * view.x + view.y * view.y + view.z * view.z < 1e-10f) view = {0, 0, 0};
    return view;
}

RaceSoundListener::Input RaceSoundListenerProvider::MakeRecord(const CIReference& followed, const Camera& camera)
{
    RaceSoundListener::Input record;
    record.carVelocity = *followed.GetSpeedAddress();
    record.carPosition = followed.m_vPos;
    const ZUN::GMatrix& m = followed.m_mRotation;
    // The rotation's rows are the car's axes: row 2 the front, row 1 the up.
    record.carFront = {m(2, 0), m(2, 1), m(2, 2)};
    record.carUp = {m(1, 0), m(1, 1), m(1, 2)};
    record.cameraPosition = camera.position;
    record.cameraFront = ViewVector(camera);
    record.cameraUp = camera.up;
    record.cameraVelocity = camera.extra;
    record.lookingBack = camera.flag;
    record.viewMode = GetListenerKind(camera.type);
    return record;
}

RaceSoundListenerProvider::Camera RaceSoundListenerProvider::CameraOf(cameralib::CXR_CameraMng& cameras)
{
    const cameralib::CameraContext& c = cameras.GetContext();
    Camera camera;
    camera.position = c.position;
    camera.lookAt = c.interest;
    camera.up = c.up;
    camera.extra = cameras.GetEyeVelocity();
    camera.flag = c.lookBack;
    camera.type = cameras.GetMode();
    return camera;
}

CXR_BaseVehicle* RaceSoundListenerProvider::FollowedVehicle(const CAbsRace& race, cameralib::CXR_CameraMng& cameras)
{
    const cameralib::CXR_BaseTarget* target = cameras.GetCurrentTarget();
    if (!target) return nullptr;
    for (int i = 0; i < race.GetNumVehicles(); ++i) {
        // Matched by target address; empty entries are skipped.
        const VData* v = race.GetVData(i);
        if (v && v->vehicle && v->vehicle->GetCameraTarget() == target) return v->vehicle;
    }
    return nullptr;
}

void RaceSoundListenerProvider::Update(float)
{
    if (m_pRace) {
        // Cleared first, so an early return below cannot leave last update's car followed.
        m_pFollowed = nullptr;
        cameralib::CXR_CameraMng* cameras = m_pRace->GetCameraManager();
        if (!cameras) return;
        CXR_BaseVehicle* vehicle = FollowedVehicle(*m_pRace, *cameras);
        const CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
        if (!physics) return;
        m_camera = CameraOf(*cameras);
        // Points into the vehicle's component rather than copying it, so the record reads the
        // car's current state.
        m_pFollowed = &physics->m_oReference;
        CXR_SoundManager* manager = CXR_SoundManager::PeekInstance();
        auto* sound = static_cast<CXR_SoundComponent*>(vehicle->GetComponent(CXR_BaseVehicle::kSlotSound));
        if (manager && sound) manager->SetFocusVehicleSound(sound, false);
    }
    if (!m_pFollowed) return;
    if (CXR_SoundManager* manager = CXR_SoundManager::PeekInstance()) manager->SetListenerData(MakeRecord(*m_pFollowed, m_camera));
}

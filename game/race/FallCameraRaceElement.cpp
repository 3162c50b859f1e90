/*
 * Enter gathers what the switch needs, the camera and the rider; Update compares the rider's state
 * with m_bPushed and switches only when the two differ. That flag is shared with Exit, which takes
 * back a camera still showing when the element is left. Without a camera manager, camera or rider
 * Update does nothing.
 */
#include "game/race/FallCameraRaceElement.h"

#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VData.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Rider.h"

ZUN_METADATA_DEFINE(FallCameraRaceElement::Config, "FallCameraRaceElementConfig")
{
    // This is the hash of the same string as in GetClassId; keep the two equal when renaming.
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("FallCameraRaceElementConfig"));
    c.Member("CameraPath", &FallCameraRaceElement::Config::CameraPath);
}

uint64_t FallCameraRaceElement::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("FallCameraRaceElementConfig");
    return s_id;
}

RaceElement* FallCameraRaceElement::Config::CreateElement() const
{
    return CreateRaceElement<FallCameraRaceElement>();
}

namespace {

// The fall indicator of the race's first local human vehicle; null without one or without
// a rider.
const Physics::Rider* PlayerRider(const CAbsRace& race)
{
    const VData* human = race.GetHumanVData(0);
    const CXR_BaseVehicle* vehicle = human ? human->vehicle : nullptr;
    const CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    if (!physics) return nullptr;
    // FindElement's result is cast at run time, so an element of another class, or none, gives
    // null and Update stays idle.
    return dynamic_cast<const Physics::Rider*>(physics->FindElement(ZUN::CObjectId("Rider")));
}

} // namespace

cameralib::CXR_CameraMng* FallCameraRaceElement::Cameras() const
{
    return m_pEnteredRace ? m_pEnteredRace->GetCameraManager() : nullptr;
}

void FallCameraRaceElement::Enter(const RaceTransitionContext&)
{
    // This must come before Cameras(), which reads m_pEnteredRace and not m_pRace.
    m_pEnteredRace = m_pRace;
    cameralib::CXR_CameraMng* cameras = Cameras();
    const auto* config = dynamic_cast<const Config*>(m_pConfig);
    // The result is assigned on each entry, so a failed lookup clears the camera of an earlier
    // one.
    m_pCamera = cameras && config && !config->CameraPath.empty() ? cameras->FindCamera(config->CameraPath.c_str())
                                                                 : nullptr;
    if (m_pCamera) m_pRider = PlayerRider(*m_pEnteredRace);
}

void FallCameraRaceElement::Update(float)
{
    cameralib::CXR_CameraMng* cameras = Cameras();
    if (!cameras || !m_pCamera || !m_pRider || cameras->IsInReplayMode()) return;
    const bool down = m_pRider->HasFallen();
    // HasFallen can stay true for many frames, and the flag makes one push of them. A rider down
    // from frame 10 to 40 pushes at 10, does nothing from 11 to 40 and pops at 41.
    if (down && !m_bPushed) {
        cameras->SelectCameraWithHistory(m_pCamera);
        m_bPushed = true;
    } else if (!down && m_bPushed) {
        cameras->SelectPreviousFromHistory(m_pCamera);
        m_bPushed = false;
    }
}

void FallCameraRaceElement::Exit(const RaceTransitionContext&)
{
    cameralib::CXR_CameraMng* cameras = Cameras();
    // A camera is left pushed here when the rider is still down on exit. Without the m_bPushed
    // test an upright rider's exit would pop a history entry this element never added.
    if (!cameras || !m_pCamera || !m_bPushed || cameras->IsInReplayMode()) return;
    cameras->SelectPreviousFromHistory(m_pCamera);
    m_bPushed = false;
}

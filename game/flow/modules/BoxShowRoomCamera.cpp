#include "game/flow/modules/BoxShowRoomCamera.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/cockpit/BoxCameraMng.h"

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
// Closer than this the view has not moved (a hundredth of a millimetre).
constexpr float kSamePlace = 1e-5f;

} // namespace

void BoxShowRoomCamera::Begin()
{
    if (!m_pManager) return;
    m_bBegun = true;
    const cameralib::CameraContext& view = m_pManager->GetContext();
    // A view still where this camera left it goes on from there: the rotation the items
    // keep is counted from the same start.
    if (m_bSeen && m_fReach > 0.0f && (view.position - m_vLastEye).Length() <= kSamePlace) return;
    const ZUN::GVector3 away = view.position - view.interest;
    m_vCentre = view.interest;
    m_fReach = 2.0f * away.Length();
    m_fStartYaw = std::atan2(away.x, away.z);
}

void BoxShowRoomCamera::End()
{
    m_bControlled = false;
    m_bBegun = false;
    if (m_pManager) m_pManager->ClearLookAtOverride();
}

bool BoxShowRoomCamera::HasChanged()
{
    if (!m_pManager) return false;
    const ZUN::GVector3& eye = m_pManager->GetContext().position;
    const bool moved = !m_bSeen || (eye - m_vLastEye).Length() > kSamePlace;
    m_vLastEye = eye;
    m_bSeen = true;
    return moved;
}

void BoxShowRoomCamera::SetView(float rotation, float zoom, float tilt)
{
    if (!m_pManager || !m_bBegun || !m_bControlled) return;
    // Values that are no numbers (a broken input) leave the view where it is.
    if (!std::isfinite(rotation) || !std::isfinite(zoom) || !std::isfinite(tilt)) return;
    const float pitch = std::clamp(tilt, -kMaxTiltDegrees, kMaxTiltDegrees) * kDegrees;
    const float yaw = m_fStartYaw + rotation;
    const float distance = m_fReach * std::max(zoom, kMinZoom) / 100.0f;
    const ZUN::GVector3 eye{m_vCentre.x + distance * std::cos(pitch) * std::sin(yaw),
                            m_vCentre.y + distance * std::sin(pitch),
                            m_vCentre.z + distance * std::cos(pitch) * std::cos(yaw)};
    m_pManager->SetLookAtOverride(eye, m_vCentre);
    m_pManager->GetContext().position = eye;
    m_pManager->GetContext().interest = m_vCentre;
    m_vLastEye = eye;
}

/*
 * Flies a camera by keeping a position, a yaw and a pitch, and rebuilding the local matrix from
 * them through Refresh after each change. LoadActionMap has to succeed before Fly moves anything,
 * while PlaceAt works without a map.
 */
#include "platform/render/FirstPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace ZUN {

bool CFirstPersonCamera::LoadActionMap(const char* path, CInputManager* input, std::string* error)
{
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // The old binding is cleared first, so after a failure HasActionMap is false and Fly does
    // nothing.
    m_pInput = nullptr;
    m_iMap = -1;
    if (!input) return fail("no input to read the camera's actions from");
    int map = input->FindActionMap(kActionMapName, 0);
    if (map < 0) {
        std::string native, why;
        if (!path || !*path || !ResolveGamePath(path, native))
            return fail(std::string("'") + (path ? path : "") + "': not found");
        if (!input->LoadActionMapFile(native.c_str(), &why)) return fail(std::string("'") + path + "': " + why);
        map = input->FindActionMap(kActionMapName, 0);
        if (map < 0) return fail(std::string("'") + path + "': no map " + kActionMapName);
    }
    m_pInput = input;
    m_iMap = map;
    return true;
}

void CFirstPersonCamera::PlaceAt(const GMatrix& m)
{
    m_position = GVector3{m(3, 0), m(3, 1), m(3, 2)};
    const float x = m(2, 0), y = m(2, 1), z = m(2, 2);
    const float len = std::sqrt(x * x + y * y + z * z);
    // A zero or non-finite axis keeps the previous angles. The axis needs no unit length, as atan2
    // uses only ratios: (0, 3, 4) has level 4, yaw 0 and pitch atan2(3, 4), about 0.644.
    if (len > 0.0f && std::isfinite(len)) {
        const float level = std::sqrt(x * x + z * z);
        m_fYaw = level > 0.0f ? std::atan2(x, z) : 0.0f;
        m_fPitch = std::clamp(std::atan2(y, level), -kMaxPitch, kMaxPitch);
    }
    Refresh();
}

float CFirstPersonCamera::GetActionValue(const char* name) const
{
    if (!HasActionMap() || !name) return 0.0f;
    return std::max(Action(name), 0.0f);
}

float CFirstPersonCamera::Action(const char* name) const
{
    // Callers check HasActionMap first, since m_pInput is used here without a test. A value of 127
    // gives 1.0, and an unknown name gives 0.
    const CInputAction* action = m_pInput->GetActionByHash(m_iMap, Hash64(name));
    return action ? float(action->m_iValue) / 127.0f : 0.0f;
}

void CFirstPersonCamera::Fly(float elapsed)
{
    // Written as a negated comparison so that a NaN time is turned away along with zero and
    // negative ones.
    if (!HasActionMap() || !(elapsed > 0.0f)) return;
    m_fYaw += (Action("FPC_TURN_RIGHT") - Action("FPC_TURN_LEFT")) * kTurnSpeed * elapsed;
    // Wraps the yaw to within half a turn either way, so it keeps its precision however long the
    // camera spins: 4.0 becomes about -2.283.
    m_fYaw = std::remainder(m_fYaw, 6.2831853f);
    m_fPitch = std::clamp(m_fPitch + (Action("FPC_LOOK_UP") - Action("FPC_LOOK_DOWN")) * kTurnSpeed * elapsed,
                          -kMaxPitch, kMaxPitch);
    const GVector3 forward{std::sin(m_fYaw) * std::cos(m_fPitch), std::sin(m_fPitch),
                           std::cos(m_fYaw) * std::cos(m_fPitch)};
    // Level whatever the pitch, so sideways moves never change height. At yaw 0 the view runs
    // along +z and side is +x.
    const GVector3 side{std::cos(m_fYaw), 0.0f, -std::sin(m_fYaw)};
    const float step = kMoveSpeed * elapsed;
    m_position = m_position + forward * ((Action("FPC_FORWARD") - Action("FPC_BACKWARD")) * step) +
                 side * ((Action("FPC_RIGHT") - Action("FPC_LEFT")) * step) +
                 GVector3{0.0f, (Action("FPC_UP") - Action("FPC_DOWN")) * step, 0.0f};
    Refresh();
}

void CFirstPersonCamera::Refresh()
{
    // The pitch limit keeps this direction from lining up with the up vector given to SetLookAt.
    const GVector3 forward{std::sin(m_fYaw) * std::cos(m_fPitch), std::sin(m_fPitch),
                           std::cos(m_fYaw) * std::cos(m_fPitch)};
    GMatrix m = GMatrix::IDENTITY;
    m.SetLookAt(m_position, m_position + forward, GVector3{0.0f, 1.0f, 0.0f});
    SetLocalMatrix(m);
}

} // namespace ZUN

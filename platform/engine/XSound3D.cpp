// Placement of 3D voices, recorded by the device. A position or velocity that is not finite is
// ignored (the voice keeps where it was), a distance that is not finite or negative too; each
// such call is counted by the device.
#include "platform/engine/XSound3D.h"

#include <cmath>

namespace ZUN {

namespace {

bool Finite(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

} // namespace

void CXSound3D::SetPosition(float x, float y, float z)
{
    Count(kCallSetPosition);
    if (!Finite(x, y, z)) return Corrected();
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
    Notify(kCallSetPosition);
}

void CXSound3D::SetVelocity(float x, float y, float z)
{
    Count(kCallSetVelocity);
    if (!Finite(x, y, z)) return Corrected();
    m_velocity[0] = x;
    m_velocity[1] = y;
    m_velocity[2] = z;
    Notify(kCallSetVelocity);
}

void CXSound3D::SetMinDistance(float distance)
{
    Count(kCallSetMinDistance);
    if (!std::isfinite(distance) || distance < 0.0f) return Corrected();
    m_minDistance = distance;
    Notify(kCallSetMinDistance);
}

void CXSound3D::SetMaxDistance(float distance)
{
    Count(kCallSetMaxDistance);
    if (!std::isfinite(distance) || distance < 0.0f) return Corrected();
    m_maxDistance = distance;
    Notify(kCallSetMaxDistance);
}

} // namespace ZUN

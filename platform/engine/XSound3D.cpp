// Placement of 3D voices, recorded by the device.
#include "platform/engine/XSound3D.h"

namespace ZUN {

void CXSound3D::SetPosition(float x, float y, float z)
{
    Count(kCallSetPosition);
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
}

void CXSound3D::SetVelocity(float x, float y, float z)
{
    Count(kCallSetVelocity);
    m_velocity[0] = x;
    m_velocity[1] = y;
    m_velocity[2] = z;
}

void CXSound3D::SetMinDistance(float distance)
{
    Count(kCallSetMinDistance);
    m_minDistance = distance;
}

void CXSound3D::SetMaxDistance(float distance)
{
    Count(kCallSetMaxDistance);
    m_maxDistance = distance;
}

} // namespace ZUN

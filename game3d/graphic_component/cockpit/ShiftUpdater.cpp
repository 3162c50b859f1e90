/*
 * Scales the direction's angle by progress: half of 30 degrees gives 15.
 */
#include "game3d/graphic_component/cockpit/ShiftUpdater.h"

namespace GCLib {

void ShiftUpdater::Update(float progress, bool down)
{
    if (m_pControl) m_pControl->Apply(RotationYDegrees((down ? m_fDownAngle : m_fUpAngle) * progress));
}

} // namespace GCLib

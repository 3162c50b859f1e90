// A windscreen wiper as the lens drops see it: a blade turning about a pivot in lens space,
// swept back and forth by the cockpit graphics, which own and animate it.
#pragma once
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class CXR_Wiper {
public:
    // Read from the cockpit's data by its member names; the angle and direction are its own.
    ZUN_METADATA_DECLARE(CXR_Wiper);

    // Turns the blade by the elapsed seconds while active, bouncing between 0 and the sweep.
    void Update(float elapsed);

    ZUN::GVector2 m_vPivotPos;
    // The blade's two ends relative to the pivot, at angle 0.
    ZUN::GVector2 m_vStartPos;
    ZUN::GVector2 m_vEndPos;
    // The sweep in radians and the turn speed in radians a second.
    float m_vMaxAngle = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fAngle = 0.0f;
    // +1 sweeping out, -1 sweeping back.
    float m_fDirection = 1.0f;
    bool m_bActive = false;
    // Read with the rest; nothing here looks at it.
    bool m_bDebug = false;
};

} // namespace RenderLib

// The axes of a moving frame in world coordinates: the rows of its rotation matrix, x to the
// side (right), y up, z forward. The driver body, the riders and the bike handlers lean,
// push and measure along them.
#pragma once
#include "libs/collisionlib/ReferenceFrame.h"

namespace Physics {

inline ZUN::GVector3 FrameAxis(const CReference& frame, int row)
{
    const ZUN::GMatrix& m = frame.m_mRotation;
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}
inline ZUN::GVector3 FrameRight(const CReference& frame) { return FrameAxis(frame, 0); }
inline ZUN::GVector3 FrameUp(const CReference& frame) { return FrameAxis(frame, 1); }
inline ZUN::GVector3 FrameForward(const CReference& frame) { return FrameAxis(frame, 2); }

// The local vector l of the frame's axes turned into world axes (no translation).
inline ZUN::GVector3 FrameToWorld(const CReference& frame, const ZUN::GVector3& l)
{
    return FrameRight(frame) * l.x + FrameUp(frame) * l.y + FrameForward(frame) * l.z;
}

} // namespace Physics

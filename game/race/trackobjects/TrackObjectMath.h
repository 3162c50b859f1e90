// Pose arithmetic the track-object processors share: a matrix taken apart into rotation
// and position and rebuilt with the object's scale, vectors turned by a rotation.
#pragma once
#include "platform/engine/Math.h"

namespace TrackObjectMath {

// The vector turned by the rotation.
ZUN::GVector3 Rotate(const ZUN::GQuaternion& q, const ZUN::GVector3& v);
// The rotation and the translation of a matrix (scale removed).
void Decompose(const ZUN::GMatrix& m, ZUN::GQuaternion& o_rotation, ZUN::GVector3& o_position);
// The sign the determinant gives the extents: +1 above 1e-8, -1 below -1e-8, else 0.
float DeterminantSign(const ZUN::GMatrix& m);
// The lengths of the three axis rows.
ZUN::GVector3 RowLengths(const ZUN::GMatrix& m);
// A matrix from rotation and position, keeping the scale of `current` (its row lengths
// times the sign of its determinant).
ZUN::GMatrix RebuildKeepingScale(const ZUN::GMatrix& current, const ZUN::GQuaternion& rotation,
                                 const ZUN::GVector3& position);
// A matrix from rotation and position with unit scale.
ZUN::GMatrix Compose(const ZUN::GQuaternion& rotation, const ZUN::GVector3& position);
bool IsFinite(const ZUN::GVector3& v);
bool IsFinite(const ZUN::GQuaternion& q);

} // namespace TrackObjectMath

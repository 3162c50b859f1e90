/*
 * Registers the three matrix-following behaviours under their class ids at static initialisation,
 * and builds the upright matrix for the flat one.
 */
#include "game3d/graphic_component/gclib/SetPhysicMatrixBehaviour.h"

#include <cmath>

#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, SetPhysicPositionBehaviour> s_position(
    SetPhysicPositionBehaviour::kClassId);
const ZUN::TRegistrar<GraphicBehaviourInterface, SetPhysicTranslationBehaviour> s_translation(
    SetPhysicTranslationBehaviour::kClassId);
const ZUN::TRegistrar<GraphicBehaviourInterface, SetPhysicFlatPositionBehaviour> s_flat(
    SetPhysicFlatPositionBehaviour::kClassId);
} // namespace

ZUN::GMatrix SetUpdateLocalFlatMatrixFunctor::Flatten(const ZUN::GMatrix& m)
{
    // The third row of a Y rotation is (sin, 0, cos), so atan2 recovers the angle whatever the
    // row's length: x 1 and z 0 give a quarter turn.
    const float yaw = std::atan2(m(2, 0), m(2, 2));
    ZUN::GMatrix flat;
    D3DXMatrixRotationY(&flat, yaw);
    flat(3, 0) = m(3, 0);
    flat(3, 1) = m(3, 1);
    flat(3, 2) = m(3, 2);
    return flat;
}

} // namespace GCLib

/*
 * Looks the animator up lazily, so the component may exist before its world has one.
 */
#include "game3d/graphic_component/vehicle/GraphicComponentAnimated.h"

#include "libs/genericlib/Registry.h"
#include "platform/render/Animator.h"
#include "platform/render/World.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicComponentInterface, GraphicComponentAnimated> s_registerAnimated(
    GraphicComponentAnimated::kClassId);
} // namespace

ZUN::CAnimator* GraphicComponentAnimated::GetAnimator()
{
    ZUN::CWorld* world = GetWorld();
    if (!world) return nullptr;
    // Only a successful find is kept: if the first object is not a CAnimator the cast gives null
    // and the next call tries again.
    if (m_pAnimator || world->GetAnimatorManager().GetSize() == 0) return m_pAnimator;
    m_pAnimator = dynamic_cast<ZUN::CAnimator*>(world->GetAnimatorManager().GetAt(0));
    return m_pAnimator;
}

} // namespace GCLib

/*
 * Registers the component's metadata under its own name, with MotionFeedbackComponent as its
 * parent and one stored member added to what that provides.
 */
#include "game/components/RaptorMotionComponent.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace RaptorMotion {

QEL_COMPONENT_CLASS_ID(RaptorMotionComponent, "RaptorMotionComponent")

ZUN_METADATA_DEFINE(RaptorMotionComponent, "RaptorMotionComponent")
{
    c.Parent<MotionFeedbackComponent>().StructId(ZUN::Hash64("RaptorMotionComponent"));
    c.Member("dummyProperty", &RaptorMotionComponent::dummyProperty);
}

} // namespace RaptorMotion

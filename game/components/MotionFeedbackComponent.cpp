/*
 * Gives the component its class id and reflects it under the same name's hash, which IsOfClass
 * uses to find ancestors.
 */
#include "game/components/MotionFeedbackComponent.h"

#include "libs/genericlib/MetadataRegistration.h"

QEL_COMPONENT_CLASS_ID(MotionFeedbackComponent, "MotionFeedbackComponent")

ZUN_METADATA_DEFINE(MotionFeedbackComponent, "MotionFeedbackComponent")
{
    c.Parent<GameObjectComponent>().StructId(ZUN::Hash64("MotionFeedbackComponent"));
    c.Member("dummyProperty", &MotionFeedbackComponent::dummyProperty);
}

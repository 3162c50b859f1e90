/*
 * Turns the needle's widget to the target car's engine speed on each update, and leaves the angle
 * as it was when the widget, target or physics is missing.
 */
#include "game/overprints/GaugeNeedleWidgetBehaviour.h"

#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "ui/page/TransformWidget.h"

ZUN_METADATA_DEFINE(GaugeNeedleWidgetBehaviour, "GaugeNeedleWidgetBehaviour")
{
    c.Parent<RaceOverprintWidgetBehaviour>().StructId(GaugeNeedleWidgetBehaviour::ClassId());
    c.Member("Offset", &GaugeNeedleWidgetBehaviour::Offset);
}

uint64_t GaugeNeedleWidgetBehaviour::ClassId()
{
    static const uint64_t id = ZUN::Hash64("GaugeNeedleWidgetBehaviour");
    return id;
}

float GaugeNeedleWidgetBehaviour::NeedleAngle(float engineAngularSpeed)
{
    // The factor 9.549296 turns radians a second into rpm: about 418.9 rad/s is 4000 rpm, which
    // gives -2.
    return -1.0f - engineAngularSpeed * 9.549296f / 4000.0f;
}

void GaugeNeedleWidgetBehaviour::Update(float elapsed)
{
    RaceOverprintWidgetBehaviour::Update(elapsed);
    auto* widget = dynamic_cast<UI::TransformWidget*>(GetWidget());
    // Only a race vehicle is a target the needle can read.
    if (!widget || !GetTarget() || GetTargetClass() != CXR_BaseVehicle::GetMetaClass()) return;
    // The class check above is what makes this static_cast valid, so it must stay ahead of it.
    const CXR_PhysicsComponent* physics = static_cast<const CXR_BaseVehicle*>(GetTarget())->GetPhysicsComponent();
    if (!physics) return;
    widget->Z_Angle = NeedleAngle(physics->GetEngine().GetSpeed());
}

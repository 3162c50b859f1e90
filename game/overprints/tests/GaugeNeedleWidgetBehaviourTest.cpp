// The rev counter's needle: -1 at standstill, -2 at 4000 rpm, -3 at 8000; nothing turned
// without a widget or before its target car is published.
#include <gtest/gtest.h>

#include "game/overprints/GaugeNeedleWidgetBehaviour.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "ui/page/TransformWidget.h"

namespace {

// NeedleAngle takes the engine speed in radians per second, so each rpm is divided by 9.549296 (60
// / 2π) first. The angle falls linearly as -1 - rpm / 4000: 4000 rpm is about 418.9 rad/s and
// gives -2.
TEST(GaugeNeedle, TheNeedleTurnsBackOneStepPerFourThousandRpm)
{
    const struct {
        float rpm;
        float angle;
    } cases[] = {{0, -1}, {4000, -2}, {8000, -3}};
    for (const auto& c : cases)
        EXPECT_NEAR(GaugeNeedleWidgetBehaviour::NeedleAngle(c.rpm / 9.549296f), c.angle, 1e-5f) << c.rpm;
    EXPECT_EQ(GaugeNeedleWidgetBehaviour().GetClassId(), ZUN::Hash64("GaugeNeedleWidgetBehaviour"));
    const ZUN::Metadata::Class* meta = GaugeNeedleWidgetBehaviour::GetMetaClass();
    EXPECT_NE(meta->FindProperty("Offset"), nullptr);
    EXPECT_EQ(meta->GetParent(), RaceOverprintWidgetBehaviour::GetMetaClass());
    EXPECT_EQ(meta->GetParent()->GetParent(), UI::WidgetBehaviour::GetMetaClass());
    const GaugeNeedleWidgetBehaviour needle;
    EXPECT_FLOAT_EQ(needle.Offset.y, -1.0f);
    EXPECT_FLOAT_EQ(needle.Offset.z, -0.2f);
}

TEST(GaugeNeedle, ReadsThePublishedCarOnceFoundAndNothingBefore)
{
    // The car keeps a pointer to the physics, so the physics is declared first and outlives it.
    CXR_PhysicsComponent physics;
    CXR_BaseVehicle car(nullptr);
    car.SetPhysicsComponent(&physics);
    // 8000 rpm is set before anything is attached. An update that turned the needle too early
    // would show -3 instead of the 0.5 the widget starts with.
    physics.GetEngine().m_sData.fRps = 8000.0f / 9.549296f;

    UI::TransformWidget widget;
    widget.Z_Angle = 0.5f;
    GaugeNeedleWidgetBehaviour needle;
    needle.SetTargetName("Test.GaugeCar");
    needle.Update(0.1f);
    EXPECT_FLOAT_EQ(widget.Z_Angle, 0.5f) << "no widget yet";
    needle.SetWidget(&widget);
    needle.Update(0.1f);
    EXPECT_FLOAT_EQ(widget.Z_Angle, 0.5f) << "the target is not published yet";

    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // The registry is global and refers to a car on this test's stack, hence the Unregister at the
    // end.
    ASSERT_NE(registry->Register("Test.GaugeCar", ZUN::MetadataObjectRef::Of(&car), 0), nullptr);
    needle.Update(0.1f);
    EXPECT_NEAR(widget.Z_Angle, -3.0f, 1e-4f);
    physics.GetEngine().m_sData.fRps = 4000.0f / 9.549296f;
    needle.Update(0.1f);
    EXPECT_NEAR(widget.Z_Angle, -2.0f, 1e-4f);
    // At 0 rpm an attached needle would go to -1. Staying at -2 shows that the update no longer
    // writes to the widget.
    needle.ClearWidget();
    physics.GetEngine().m_sData.fRps = 0.0f;
    needle.Update(0.1f);
    EXPECT_NEAR(widget.Z_Angle, -2.0f, 1e-4f) << "detached: left alone";
    registry->Unregister("Test.GaugeCar");
}

} // namespace

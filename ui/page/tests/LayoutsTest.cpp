// Layouts and behaviours: a row and a column place their children inside a border with
// gaps and measure them, the default layout takes the largest child, and the effect
// behaviour turns a queried value into offset, turn and colour.
#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"
#include "PageTestSupport.h"
#include "ui/page/Container.h"
#include "ui/page/EffectTransformBehaviour.h"
#include "ui/page/HorizontalStreamLayout.h"
#include "ui/page/TransformWidget.h"
#include "ui/page/VerticalStreamLayout.h"

namespace {

// Each component is checked on its own with a non-fatal check, so one wrong axis still lets the
// others report, and `what` tells which call failed.
void ExpectVector(const ZUN::GVector3& v, const ZUN::GVector3& expected, const char* what)
{
    EXPECT_FLOAT_EQ(v.x, expected.x) << what;
    EXPECT_FLOAT_EQ(v.y, expected.y) << what;
    EXPECT_FLOAT_EQ(v.z, expected.z) << what;
}

// A container of two children of sizes (10, 8) and (20, 12).
struct TwoChildren {
    // The order is relied on: Children[0] is the 10 by 8 widget and Children[1] the 20 by 12 one,
    // and the expected positions below are worked out from that.
    TwoChildren()
    {
        for (const ZUN::GVector3& size : {ZUN::GVector3{10, 8, 0}, ZUN::GVector3{20, 12, 0}}) {
            auto* w = MemNew<UI::Widget>();
            w->Size = size;
            box.AddChild(w);
        }
    }
    UI::Container box;
};

TEST(UiLayouts, ARowPlacesItsChildrenLeftToRightAndMeasuresChildrenGapsAndBorders)
{
    TwoChildren t;
    auto* row = MemNew<UI::HorizontalStreamLayout>();
    row->Border = {5, 5, 0};
    row->Gap = {2, 0, 0};
    t.box.SetLayout(row);
    t.box.Bind(nullptr);
    t.box.Arrange();
    // y grows upwards, so a border of 5 from the top is -5. The second child starts at border 5 +
    // width 10 + gap 2 = 17. The size is 5 + 10 + 2 + 20 + 5 = 42 across and the tallest child
    // with two borders, 12 + 10 = 22, down.
    ExpectVector(t.box.Children[0]->Position, {5, -5, 0}, "first");
    ExpectVector(t.box.Children[1]->Position, {17, -5, 0}, "second");
    ExpectVector(t.box.Size, {42, 22, 0}, "size");
}

TEST(UiLayouts, AColumnPlacesItsChildrenTopToBottomAndMeasuresChildrenGapsAndBorders)
{
    TwoChildren t;
    auto* column = MemNew<UI::VerticalStreamLayout>();
    column->Border = {5, 5, 0};
    column->Gap = {0, 3, 0};
    t.box.SetLayout(column);
    t.box.Bind(nullptr);
    t.box.Arrange();
    // The second child hangs below the first at -(5 + 8 + 3) = -16. The height is 5 + 8 + 3 + 12 +
    // 5 = 33 and the width the widest child with two borders, 20 + 10 = 30.
    ExpectVector(t.box.Children[0]->Position, {5, -5, 0}, "first");
    ExpectVector(t.box.Children[1]->Position, {5, -16, 0}, "second");
    ExpectVector(t.box.Size, {30, 33, 0}, "size");
}

TEST(UiLayouts, WithoutChildrenAStreamMeasuresTwoBordersAndTheDefaultTakesTheLargestChild)
{
    for (bool vertical : {false, true}) {
        UI::Container empty;
        // The cast on one branch gives the conditional a common type, since pointers to two
        // different layout classes do not convert to each other.
        UI::StreamLayout* layout = vertical ? static_cast<UI::StreamLayout*>(MemNew<UI::VerticalStreamLayout>())
                                            : MemNew<UI::HorizontalStreamLayout>();
        layout->Border = {3, 4, 1};
        layout->Gap = {7, 7, 7};
        empty.SetLayout(layout);
        empty.Bind(nullptr);
        // A gap counts only between children, so the 7s must not show up: 2 * 3, 2 * 4 and 2 * 1
        // are all that is left. Size is read with no Arrange before it, so Bind has to be enough
        // for measuring.
        ExpectVector(empty.Size, {6, 8, 2}, vertical ? "column" : "row");
    }
    TwoChildren t;
    // No layout is set on this container, so its default one runs. The child is moved off the
    // origin first because a layout that placed children would then overwrite (1, 1, 0) and be
    // noticed.
    t.box.Children[0]->Position = {1, 1, 0};
    t.box.Bind(nullptr);
    t.box.Arrange();
    ExpectVector(t.box.Size, {20, 12, 0}, "the largest child in each direction");
    ExpectVector(t.box.Children[0]->Position, {1, 1, 0}, "the default layout moves nothing");
}

TEST(UiLayouts, ARowClonesBorderAndGapButNotCenter)
{
    UI::HorizontalStreamLayout row;
    row.Border = {1, 2, 3};
    row.Gap = {4, 5, 6};
    // Center is set to true so that a clone which did copy it would differ from the false expected
    // below.
    row.Center = true;
    // Clone hands back a base pointer to a new object, which the caller has to delete; the cast
    // proves that the copy has the row's own type.
    UI::Layout* copy = row.Clone();
    auto* typed = dynamic_cast<UI::HorizontalStreamLayout*>(copy);
    ASSERT_NE(typed, nullptr);
    ExpectVector(typed->Border, {1, 2, 3}, "border");
    ExpectVector(typed->Gap, {4, 5, 6}, "gap");
    EXPECT_FALSE(typed->Center);
    MemDeleteObject(copy);
}

TEST(UiEffectBehaviour, HalfWayWithLinearity2GivesAQuarterOfEveryEffectAndChannels63)
{
    // The roster has to stay published while the behaviour queries it, and later changes to its
    // Speed are picked up by the next Update with no new binding.
    PageTest::PublishedRoster roster("UiEffectRoster");
    roster.roster.Speed = 5.0f;
    UI::TransformWidget needle;
    auto* effect = MemNew<UI::EffectTransformBehaviour>();
    effect->QueryObject.SetSource("UiEffectRoster/Speed");
    effect->MinValue = 0.0f;
    effect->MaxValue = 10.0f;
    effect->Linearity = 2.0f;
    effect->MaxOffset = {8, -4, 2};
    effect->MaxRotation = 2.0f;
    effect->FirstColor = ZUN::GColor::FromARGB(0);
    effect->SecondColor = ZUN::GColor::FromARGB(0xFFFFFFFFu);
    needle.AddBehaviour(effect);
    needle.Position = {50, 50, 50};
    // Called directly, before the behaviour has a widget, so it has nothing to write to and must
    // leave the needle alone.
    effect->Update(0.02f);
    ExpectVector(needle.Position, {50, 50, 50}, "detached: nothing happens");
    needle.AttachBehaviours();
    needle.Update(0.02f);
    // Speed 5 in 0..10 is 0.5, and 0.5 to the power 2 is 0.25. The offset is then (8, -4, 2) *
    // 0.25, the turn 2 * 0.25 = 0.5, and each colour channel 255 * 0.25 = 63.75, cut to 63 or
    // 0x3F.
    EXPECT_FLOAT_EQ(effect->GetFactor(), 0.25f);
    ExpectVector(needle.Position, {2, -1, 0.5f}, "the offset replaces the position");
    EXPECT_FLOAT_EQ(needle.Z_Angle, 0.5f);
    EXPECT_EQ(needle.Color.ToARGB(), 0x3F3F3F3Fu);
    roster.roster.Speed = 25.0f;
    needle.Update(0.02f);
    EXPECT_FLOAT_EQ(effect->GetFactor(), 1.0f) << "above the bound";
    EXPECT_EQ(needle.Color.ToARGB(), 0xFFFFFFFFu);
    needle.DetachBehaviours();
    EXPECT_EQ(effect->GetWidget(), nullptr);
}

TEST(UiEffectBehaviour, TheFactorIsClampedAndEqualBoundsGiveZeroBelowAndOneAtOrAbove)
{
    // The clamp keeps -3 at 0 and 30 at 1 whatever the linearity. Equal bounds leave no range to
    // divide by, so 3.9 against 4..4 gives 0 and 4 or 5 gives 1. Reversed bounds work as well: (5
    // - 10) / (0 - 10) = 0.5.
    const struct {
        float value, min, max, linearity, t;
    } cases[] = {
        {5, 0, 10, 2, 0.25f}, {5, 0, 10, 1, 0.5f}, {-3, 0, 10, 2, 0.0f}, {30, 0, 10, 0.5f, 1.0f},
        {0, -10, 10, 1, 0.5f}, {4, 4, 4, 1, 1.0f}, {5, 4, 4, 2, 1.0f}, {3.9f, 4, 4, 1, 0.0f},
        {5, 10, 0, 1, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UI::EffectTransformBehaviour::Factor(c.value, c.min, c.max, c.linearity), c.t)
            << c.value << " in " << c.min << ".." << c.max;
    const ZUN::GColor a = ZUN::GColor::FromARGB(0x10FF0080u), b = ZUN::GColor::FromARGB(0x90000080u);
    // Alpha goes half way from 0x10 to 0x90, which is 0x50. Red falls from 0xFF to 0 and gives
    // 0x80, not 0x7F: the step of -127.5 counts as -127, and 255 - 127 = 128.
    EXPECT_EQ(UI::EffectTransformBehaviour::Blend(a, b, 0.5f).ToARGB(), 0x50800080u);
    EXPECT_EQ(UI::EffectTransformBehaviour::Blend(a, b, 0.0f).ToARGB(), a.ToARGB());
}

TEST(UiEffectBehaviour, WithoutAResultTheValueIsZero)
{
    UI::Widget w;
    auto* effect = MemNew<UI::EffectTransformBehaviour>();
    // Nothing is published under this name, so the query finds no object.
    effect->QueryObject.SetSource("UiEffectNobody/Speed");
    effect->MinValue = -10.0f;
    effect->MaxValue = 10.0f;
    effect->MaxOffset = {4, 0, 0};
    w.AddBehaviour(effect);
    w.AttachBehaviours();
    w.Update(0.02f);
    // Zero lies in the middle of -10..10, so a value of zero gives 0.5 and an offset of 4 * 0.5 =
    // 2, which an Update that merely gave up would not produce. Linearity keeps its default, which
    // leaves 0.5 as it is.
    EXPECT_FLOAT_EQ(effect->GetFactor(), 0.5f);
    EXPECT_FLOAT_EQ(w.Position.x, 2.0f);
}

} // namespace

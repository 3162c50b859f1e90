// Progress bars, clipped images and time widgets: ranges and values, the slider's cut, step
// marks, the changed parts of a race time and the title label's binding.
#include <algorithm>

#include "libs/plixplayer/Shape.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/Time.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"

using namespace WidgetTest;

namespace {

TEST(ProgressBar, ARangeGivesABarWithoutValueItsMaximumAndTheSameValueDoesNothing)
{
    Widgets::ProgressBar bar("Bar");
    EXPECT_EQ(bar.GetValue(), Widgets::ProgressBar::kNoValue);
    // A bar without a value takes the new maximum, here 10. From then on it has a value like any
    // other, so the next range, 12 to 20, lifts the 10 to its minimum 12.
    bar.SetRange(0, 10);
    EXPECT_EQ(bar.GetValue(), 10u);
    bar.SetRange(12, 20);
    EXPECT_EQ(bar.GetValue(), 12u) << "kept inside the range";

    WidgetPage page;
    // A second bar is needed because the first one already has a value; this one must still have
    // none when its slider binds.
    Widgets::ProgressBar bound("Bar");
    page.Open({&bound});
    ASSERT_TRUE(bound.GetSlider().IsBound());
    EXPECT_FLOAT_EQ(bound.GetSlider().GetFractionX(), 1.0f) << "no value: the slider is whole";
    bound.SetRange(0, 10);
    bound.SetValue(7);
    EXPECT_FLOAT_EQ(bound.GetSlider().GetFractionX(), 0.7f);
    // The cut is moved to 0.1 without the bar knowing. A redraw for 7 would put it back to 0.7, so
    // a slider still at 0.1 proves that the equal value was dropped before the slider was touched.
    bound.GetSlider().SetPercentage(0.1f, 1.0f);
    bound.SetValue(7);
    EXPECT_FLOAT_EQ(bound.GetSlider().GetFractionX(), 0.1f) << "the same value again does nothing";
}

TEST(ProgressBar, TheSliderIsCutToValueOverMaximumIgnoringTheMinimum)
{
    struct Case {
        uint32_t minimum, maximum, value;
        float fraction;
    };
    // Value 5 in the range 2 to 10 gives 5 / 10 = 0.5; counted from the minimum it would be 3 / 8
    // = 0.375. The last case has the maximum 0, where the fraction must be 0 and not the result of
    // a division by zero.
    const Case cases[] = {{2, 10, 5, 0.5f}, {0, 4, 1, 0.25f}, {0, 0, 0, 0.0f}};
    for (const Case& c : cases) {
        Widgets::ProgressBar bar("Bar");
        WidgetPage page;
        page.Open({&bar});
        ASSERT_TRUE(bar.GetSlider().IsBound());
        bar.SetRange(c.minimum, c.maximum);
        // An equal value draws nothing, so the bar is first put one higher to make the next call a
        // real change. For {0, 4, 1} the value goes from 4, given by the range, to 2 and then to
        // 1.
        bar.SetValue(c.value + 1);
        bar.SetValue(c.value);
        EXPECT_FLOAT_EQ(bar.GetSlider().GetFractionX(), c.fraction) << c.minimum << "-" << c.maximum;
        EXPECT_FLOAT_EQ(bar.GetSlider().GetFractionY(), 1.0f);
    }
}

TEST(ProgressBar, StepModeShowsTheMarkOfTheValue)
{
    Widgets::ProgressBar bar("Bar");
    bar.SetMode(Widgets::ProgressBar::kModeSteps);
    WidgetPage page;
    page.Open({&bar});
    for (int32_t i : {1, 2, 3}) ASSERT_TRUE(bar.GetStepMark(i).IsBound()) << i;
    bar.SetValue(2);
    CXR_ZPlacedObj* clip = page.Find("Bar");
    ASSERT_NE(clip, nullptr);
    // Visibility is read from the movie's placed objects and not from the widgets, so the test
    // covers the whole way from the value to the clip.
    EXPECT_FALSE(clip->FindByName("MOV_bar_1")->IsVisible());
    EXPECT_TRUE(clip->FindByName("MOV_bar_2")->IsVisible());
    EXPECT_FALSE(clip->FindByName("MOV_bar_3")->IsVisible());
    // Both lookups count from 1. The range frames pad the number to two digits and the step marks
    // do not.
    EXPECT_STREQ(bar.GetRangeFrame(3).GetName(), "MOV_barra_03");
    EXPECT_STREQ(bar.GetStepMark(10).GetName(), "MOV_bar_10");
}

// The x and y extents of a mesh's positions.
ZUN::GVector2 Extent(const std::vector<ZUN::GVector2>& p)
{
    // The iterators are dereferenced below, so p must not be empty: for an empty range
    // minmax_element returns the end twice.
    auto [minX, maxX] = std::minmax_element(p.begin(), p.end(), [](auto& a, auto& b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(p.begin(), p.end(), [](auto& a, auto& b) { return a.y < b.y; });
    return {maxX->x - minX->x, maxY->y - minY->y};
}

TEST(ClippedImage, EachDirectionCutsItsOwnCoordinateAndBothApplyTogether)
{
    struct Case {
        uint8_t directions;
        float fx, fy;
    };
    // The same percentage, 0.5 by 0.25, is set in each case; an axis whose direction is not chosen
    // has to stay whole at 1.
    const Case cases[] = {{Widgets::ClippedImage::kHorizontal, 0.5f, 1.0f},
                          {Widgets::ClippedImage::kVertical, 1.0f, 0.25f},
                          {Widgets::ClippedImage::kHorizontal | Widgets::ClippedImage::kVertical, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        Widgets::ClippedImage image("Pic", false, c.directions);
        WidgetPage page;
        page.Open({&image});
        ASSERT_TRUE(image.IsBound());
        image.SetPercentage(0.5f, 0.25f);
        EXPECT_TRUE(image.IsChanged());
        // SetPercentage only marks the image as changed, and the page step clears the mark. The
        // clipped mesh is therefore read after the step.
        page.Step(1);
        EXPECT_FALSE(image.IsChanged());
        const CXR_ZMesh* copy = image.GetClippedMesh();
        ASSERT_NE(copy, nullptr);
        auto* shape = dynamic_cast<CXR_ZShape*>(page.Find("Pic")->GetCharacter());
        ASSERT_NE(shape, nullptr);
        // The shape's own mesh stays whole, since the cut is made in a separate copy. Comparing
        // the two extents spares the test from knowing the picture's size.
        const ZUN::GVector2 whole = Extent(shape->GetFillMeshes()[0].GetPositions());
        const ZUN::GVector2 cut = Extent(copy->GetPositions());
        EXPECT_FLOAT_EQ(cut.x, whole.x * c.fx) << int(c.directions);
        EXPECT_FLOAT_EQ(cut.y, whole.y * c.fy) << int(c.directions);
    }
}

TEST(ClippedImage, StretchDirectionWordsMatchExactly)
{
    Widgets::ClippedImage image("Pic", false, Widgets::ClippedImage::kVertical);
    // X stands for the value 2 and Y for 1, so both orders of the two letters give 3.
    EXPECT_TRUE(image.SetStretchDirectionByName("XY"));
    EXPECT_EQ(image.GetStretchDirections(), 3);
    EXPECT_TRUE(image.SetStretchDirectionByName("X"));
    EXPECT_EQ(image.GetStretchDirections(), 2);
    // The match is case sensitive. A word that is not known returns false and keeps the directions
    // set before, here the 2 from "X".
    EXPECT_FALSE(image.SetStretchDirectionByName("x"));
    EXPECT_EQ(image.GetStretchDirections(), 2);
    EXPECT_TRUE(image.SetStretchDirectionByName("YX"));
    EXPECT_EQ(image.GetStretchDirections(), 3);
}

TEST(Time, OnlyTheChangedPartsAreFlaggedAndANegativeTimeAddsTheSign)
{
    Widgets::Time clock("Clock");
    EXPECT_TRUE(clock.SetTime(65.25f));
    EXPECT_EQ(clock.GetLastChanges(), 1u | 2u | 3u | 4u) << "everything is new";
    // 65.25 is 1:05.250 and 65.5 is 1:05.500, so minutes, seconds and sign are equal. The
    // fractions used here are exact in a float, so the milliseconds do not depend on rounding.
    EXPECT_TRUE(clock.SetTime(65.5f));
    EXPECT_EQ(clock.GetLastChanges(), 3u) << "only the milliseconds";
    EXPECT_FALSE(clock.SetTime(65.5f));
    EXPECT_EQ(clock.GetLastChanges(), 0u);
    // The parts are kept without the sign: -65.5 has the same 1, 5 and 500 as 65.5, so the sign is
    // the one thing flagged.
    EXPECT_TRUE(clock.SetTime(-65.5f));
    EXPECT_EQ(clock.GetLastChanges(), 4u);
    EXPECT_EQ(clock.GetSign(), Widgets::Time::kNegative);
    // Two parts change at once: the sign goes back from negative and the minutes go from 1 to 2,
    // while 5 seconds and 500 milliseconds stay.
    EXPECT_TRUE(clock.SetTime(125.5f));
    EXPECT_EQ(clock.GetLastChanges(), 1u | 4u) << "2:05 after 1:05: the seconds stay";
    EXPECT_EQ(clock.GetMinutes(), 2);
    EXPECT_EQ(clock.GetSeconds(), 5);
    EXPECT_EQ(clock.GetMilliseconds(), 500);
    clock.ResetTime();
    EXPECT_EQ(clock.GetMinutes(), Widgets::Time::kNone);
    EXPECT_EQ(clock.GetSign(), Widgets::Time::kSignNone);
}

TEST(Time, TheTimeLabelShowsTheFormatWithThePartsOnceBound)
{
    Widgets::Time clock("Clock");
    // The time is set while nothing is bound. The text checked below has to reach the label when
    // the page binds it, without another SetTime.
    clock.SetTime(65.25f);
    WidgetPage page;
    page.Open({&clock});
    ASSERT_TRUE(clock.GetTimeLabel().IsBound());
    const TextLib::TextEntry& text = clock.GetTimeLabel().GetText();
    EXPECT_TRUE(text.HasId(ZUN::CObjectId("TIME_FORMAT_2")));
    // The label holds a format text with its parts as named parameters, not a finished string, so
    // the parts are looked up by their names.
    ASSERT_NE(text.FindParam(u"mm"), nullptr);
    ASSERT_NE(text.FindParam(u"ss"), nullptr);
    ASSERT_NE(text.FindParam(u"ms"), nullptr);
    EXPECT_EQ(clock.GetTimeLabel().GetTextMode(), CXR_ZEditText::kDynamic) << "the clock's glyphs are prepared once";
}

TEST(Time, TheTitleLabelBindsOnlyWithANameAndAText)
{
    struct Case {
        const char* name;
        bool text;
        bool binds;
    };
    const Case cases[] = {{"TXT_title", true, true}, {"TXT_title", false, false}, {"", true, false}};
    for (const Case& c : cases) {
        Widgets::Time clock("Clock");
        clock.SetLabelObjectName(c.name);
        if (c.text) clock.SetTextById("CLOCK_TITLE", 0);
        WidgetPage page;
        page.Open({&clock});
        // The time label has to bind in each case, so a title that stays unbound is down to its
        // own name or text and not to a page that failed to open.
        EXPECT_TRUE(clock.GetTimeLabel().IsBound());
        EXPECT_EQ(clock.GetTitleLabel().IsBound(), c.binds) << c.name << (c.text ? " with text" : " without text");
    }
}

} // namespace

// Labels: scroll modes and speeds, marquee steps with their one still step, the authored
// text taken at attach, alignment words.
#include "libs/widget/Label.h"
#include "libs/widget/WidgetEventName.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"

using namespace WidgetTest;

namespace {

TEST(Label, ScrollingSpeedSignAndTheVerticalFlagMakeTheMode)
{
    struct Case {
        bool vertical;
        float speed;
        int32_t mode;
        float stored;
    };
    // The stored speed keeps its sign, so -3 stays -3 and the mode carries the direction as well.
    // A speed of 0 gives no scrolling even with the vertical flag set.
    const Case cases[] = {
        {false, 3.0f, Widgets::Label::kScrollLeft, 3.0f}, {false, -3.0f, Widgets::Label::kScrollRight, 3.0f},
        {true, 2.0f, Widgets::Label::kScrollUp, 2.0f},    {true, -2.0f, Widgets::Label::kScrollDown, 2.0f},
        {true, 0.0f, Widgets::Label::kScrollNone, 0.0f},
    };
    for (const Case& c : cases) {
        // A new label for each case keeps the mode of one case from leaking into the next.
        Widgets::Label label("TXT");
        label.SetVerticalScroll(c.vertical);
        label.SetScrollingSpeed(c.speed);
        EXPECT_EQ(label.GetScrollMode(), c.mode) << c.speed << (c.vertical ? " vertical" : "");
        EXPECT_FLOAT_EQ(label.GetScrollingSpeed(), c.stored);
    }
    Widgets::Label label("TXT");
    label.SetVerticalScroll(true);
    label.SetScrollingSpeed(-2.0f);
    EXPECT_EQ(label.GetScrollMode(), 4);
    // Changing the flag works the mode out again from the stored speed: -2 is down (4) when
    // vertical and right (2) when horizontal, so the two setters may be called in either order.
    label.SetVerticalScroll(false);
    EXPECT_EQ(label.GetScrollMode(), 2);
    label.SetVerticalScroll(true);
    EXPECT_EQ(label.GetScrollMode(), 4);
    Widgets::Label fresh("TXT");
    EXPECT_EQ(fresh.GetScrollMode(), 0) << "no scrolling until a speed is set";
    // The default speed of 2 does not start scrolling by itself. The mode changes once a setter is
    // called.
    EXPECT_FLOAT_EQ(fresh.GetScrollingSpeed(), 2.0f);
}

TEST(Label, AFittingTextMovesOnlyWhenScrollingIsForced)
{
    Widgets::Label label("TXT");
    // Without a wait, the fit of the text is the one thing left that can hold it still.
    label.SetTimeBeforeScrolling(0.0f);
    label.SetScrollingSpeed(3.0f);
    TextLib::TextEntry text;
    text.SetText(u"AB");
    label.SetText(text);
    // Declared after the label, the page is destroyed before the label it shows.
    WidgetPage page;
    page.Open({&label});
    ASSERT_TRUE(label.IsBound());
    page.Step(5);
    EXPECT_FLOAT_EQ(label.GetTextTransform().m[3][0], 0.0f) << "the text fits its box";
    label.SetForceScrolling(true);
    page.Step(1);
    // The position after the first forced step is the baseline, so the check measures exactly one
    // further update: 3 units to the left.
    const float before = label.GetTextTransform().m[3][0];
    page.Step(1);
    EXPECT_FLOAT_EQ(label.GetTextTransform().m[3][0], before - 3.0f) << "a distance per update";
    // The placed object points at the label's own matrix instead of holding a copy, so later steps
    // reach it without being set again.
    EXPECT_EQ(page.Find("TXT")->GetTransformOverride(), &label.GetTextTransform());
}

TEST(Label, ALongTextLeavesStandsStillOneStepThenRestartsOnTheFarSide)
{
    Widgets::Label label("TXT");
    label.SetTimeBeforeScrolling(0.5f);
    label.SetScrollingSpeed(40.0f);
    TextLib::TextEntry text;
    text.SetText(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    label.SetText(text);
    NotifyRecorder observer;
    label.AddObserver(&observer);
    WidgetPage page;
    page.Open({&label});
    ASSERT_TRUE(label.IsBound());
    CXR_ZRect bounds;
    label.GetBounds(&bounds);
    ASSERT_GT(bounds.right - bounds.left, 300.0f) << "the long text is laid out wider than its box";
    // Ten steps must still lie within the half second of waiting.
    page.Step(10);
    EXPECT_FLOAT_EQ(label.GetTextTransform().m[3][0], 0.0f) << "nothing moves before the wait";
    std::vector<float> xs;
    // The loop ends once both events are heard, so the last position is the one of the restart.
    // The limit of 60 steps keeps a label that never restarts from hanging the test.
    for (int i = 0; i < 60 && observer.heard.size() < 2; ++i) {
        page.Step(1);
        xs.push_back(label.GetTextTransform().m[3][0]);
    }
    ASSERT_EQ(observer.heard.size(), 2u);
    EXPECT_EQ(observer.heard[0].event, Widgets::Label::kEventLeft);
    EXPECT_EQ(observer.heard[0].direction, +1);
    EXPECT_EQ(observer.heard[1].event, Widgets::Label::kEventRestarted);
    EXPECT_EQ(observer.heard[1].direction, +1);
    // The checks below index back to n - 3, which would wrap around with fewer than three
    // positions.
    ASSERT_GE(xs.size(), 3u);
    const size_t n = xs.size();
    // The last three positions are the step that left the box, the still step and the restart.
    EXPECT_FLOAT_EQ(xs[n - 2], xs[n - 3]) << "one still step between left and restart";
    EXPECT_LT(xs[n - 3], 0.0f);
    const CXR_ZRect& box = page.Field("TXT")->m_oBounds;
    // Moved by this amount, the text's left edge, which starts at bounds.left, lands exactly on
    // the width of the box.
    EXPECT_FLOAT_EQ(xs[n - 1], (box.right - box.left) - bounds.left) << "restarts at the box's far side";
    // The observer is destroyed before the label, so it must be taken off first.
    label.RemoveObserver(&observer);
}

TEST(Label, AnEmptyLabelTakesTheAuthoredTextAndFiresTextChangedAtAttach)
{
    Recorder recorder;
    Widgets::Label empty("TXT");
    empty.RegisterEventHandler(Widgets::kEventTextChanged, recorder.For("empty"));
    Widgets::Label own("TXT");
    own.SetName("TXT");
    TextLib::TextEntry mine;
    mine.SetText(u"MINE");
    // A label with a text of its own keeps it at attach and fires nothing.
    own.SetText(mine);
    own.RegisterEventHandler(Widgets::kEventTextChanged, recorder.For("own"));
    Widgets::Label adopting("TXT");
    adopting.SetText(mine);
    // The same own text as above, but this flag lets the authored text replace it.
    adopting.SetAdoptMovieText(true);
    adopting.RegisterEventHandler(Widgets::kEventTextChanged, recorder.For("adopting"));
    // Opened beside each of the three labels. If it fired, its name would appear as an extra entry
    // in the recorded list.
    Widgets::Label nothing("TXT_empty");
    nothing.RegisterEventHandler(Widgets::kEventTextChanged, recorder.For("nothing"));
    for (Widgets::Label* label : {&empty, &own, &adopting}) {
        recorder.fired.clear();
        // Each label gets a page of its own, which is gone before the next round starts.
        WidgetPage page;
        page.Open({label, &nothing});
        ASSERT_TRUE(label->IsBound());
        if (label == &own) {
            EXPECT_TRUE(recorder.fired.empty());
            EXPECT_EQ(label->GetText().GetLiteralText(), u"MINE");
        } else {
            EXPECT_EQ(recorder.fired, std::vector<std::string>{label == &empty ? "empty" : "adopting"});
            EXPECT_TRUE(label->GetText().HasId(ZUN::CObjectId("AUTHORED")));
        }
        // The addresses are compared, so the object must refer to the label's text and not to an
        // equal copy.
        EXPECT_EQ(page.Find("TXT")->GetBoundText(), &label->GetText()) << "the object shows the label's text";
    }
}

TEST(Label, AlignmentWordsInAnyCaseAndOthersChangeNothing)
{
    struct Case {
        const char* word;
        int32_t code;
    };
    const Case cases[] = {{"left", 0}, {"CENTER", 1}, {"center", 1}, {"Right", 2}, {"Middle", -1}, {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(Widgets::Label::ParseAlignment(c.word), c.code) << c.word;
    // A null word gives the same -1 as an empty or unknown one.
    EXPECT_EQ(Widgets::Label::ParseAlignment(nullptr), -1);

    Widgets::Label label("TXT");
    EXPECT_TRUE(label.SetTextAlignmentByName("cEnTeR"));
    EXPECT_EQ(label.GetTextAlignment(), 1);
    // A refused word reports false and leaves the 1 set before in place.
    EXPECT_FALSE(label.SetTextAlignmentByName("Middle"));
    EXPECT_EQ(label.GetTextAlignment(), 1);
    WidgetPage page;
    page.Open({&label});
    EXPECT_EQ(page.Field("TXT")->m_eAlign, CXR_ZEditText::kCentre) << "a stored alignment reaches the text at attach";
}

TEST(Label, AnUnsetAlignmentIsTakenFromTheText)
{
    Widgets::Label label("TXT");
    label.SetTextAlignment(2);
    WidgetPage page;
    page.Open({&label});
    EXPECT_EQ(page.Field("TXT")->m_eAlign, CXR_ZEditText::kRight);
    Widgets::Label other("TXT");
    WidgetPage second;
    second.Open({&other});
    // This label was given no alignment, so after attach it reports the authored field's 0, which
    // is left.
    EXPECT_EQ(other.GetTextAlignment(), 0);
}

} // namespace

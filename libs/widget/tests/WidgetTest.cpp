/*
 * Pins how a widget stands in for a placed object of a movie. What is set before the object exists
 * is stored and handed over when it attaches; transforms and colours set later reach it through
 * pointers into the widget. The usual path is to give widgets to Page::Open, which plays one frame
 * so that they bind, and to compare them with the object found by name. Queued timeline jumps, and
 * matrices changed after opening, are read after a further Step. Widget and object refer to each
 * other, so tests cover either one going first.
 */
#include "libs/widget/Widget.h"

#include <cmath>

#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/Button.h"
#include "libs/widget/TextEdit.h"
#include "libs/widget/WidgetEventName.h"
#include "libs/widget/racing/Autodrive.h"
#include "libs/widget/racing/PaceNote.h"
#include "libs/widget/racing/PilotEvent.h"
#include "libs/widget/racing/Rewind.h"
#include "libs/widget/racing/Semaphore.h"
#include "libs/widget/racing/SplitTimeBar.h"
#include "libs/widget/racing/Standings.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/tests/WidgetTestSupport.h"

using namespace WidgetTest;
using Widgets::Widget;

TEST(Widget, APositionSetBeforeTheMovieLoadsPlacesTheObjectThere)
{
    Widget box("Box");
    const float x = 200.0f, y = 300.0f, laterX = 250.0f;
    // Nothing is bound yet, so the values wait in the widget until Open attaches the object.
    box.SetPosition(&x, &y);
    Page page;
    page.Open({&box});
    CXR_ZPlacedObj* o = page.Find("Box");
    ASSERT_EQ(o, box.GetObject());
    EXPECT_FLOAT_EQ(200.0f, o->GetWorldMatrix()(3, 0));
    EXPECT_FLOAT_EQ(300.0f, o->GetWorldMatrix()(3, 1));
    // A null pointer leaves that axis alone: x moves to 250 while y stays at the stored 300.
    box.SetPosition(&laterX, nullptr);
    page.Step();
    EXPECT_FLOAT_EQ(250.0f, o->GetWorldMatrix()(3, 0));
    EXPECT_FLOAT_EQ(300.0f, o->GetWorldMatrix()(3, 1)) << "y kept";
    float px = 0, py = 0;
    box.GetPosition(&px, &py);
    EXPECT_FLOAT_EQ(250.0f, px);
    EXPECT_FLOAT_EQ(300.0f, py);
}

TEST(Widget, ThePositionOfABoundWidgetIncludesItsObjectsPlacement)
{
    Widget clip("Clip"), unbound("Nobody");
    float px = -1, py = -1;
    // Unbound, the call still writes both outputs: the -1 values become 0, and the scale below
    // reads as 1.
    unbound.GetPosition(&px, &py);
    EXPECT_EQ(0.0f, px);
    EXPECT_EQ(0.0f, py);
    float sx = 0, sy = 0;
    clip.GetScale(&sx, &sy);
    EXPECT_EQ(1.0f, sx);
    EXPECT_EQ(1.0f, sy);
    Page page;
    page.Open({&clip});
    clip.GetPosition(&px, &py);
    // Nobody set a position, so (100, 50) is where the page movie itself places the clip.
    EXPECT_FLOAT_EQ(100.0f, px);
    EXPECT_FLOAT_EQ(50.0f, py);
    clip.SetScale(2.0f, 3.0f);
    clip.GetScale(&sx, &sy);
    EXPECT_EQ(2.0f, sx);
    EXPECT_EQ(3.0f, sy);
    // The addresses are equal: the object reads the widget's own transform and holds no copy, so
    // the pointer has to be cleared before the widget goes.
    EXPECT_EQ(&clip.GetTransform(), page.Find("Clip")->GetTransformOverride());
}

TEST(Widget, VisibilityChangesFireShownAndHiddenOnlyWhenTheFlagChanges)
{
    Widget box("Box");
    Recorder r;
    box.RegisterEventHandler(Widgets::kEventShown, r.For("shown"));
    box.RegisterEventHandler(Widgets::kEventHidden, r.For("hidden"));
    // A new widget is already visible, so this is no change and fires nothing.
    box.SetVisible(true);
    EXPECT_TRUE(r.fired.empty());
    box.SetVisible(false);
    box.SetVisible(true);
    EXPECT_EQ((std::vector<std::string>{"hidden", "shown"}), r.fired);
    Page page;
    page.Open({&box});
    // While bound, the same call both hides the object and fires the third event.
    box.SetVisible(false);
    EXPECT_FALSE(page.Find("Box")->IsVisible());
    EXPECT_EQ(3u, r.fired.size());
}

TEST(Widget, InitSeesEnabledAndVisibleAppliedButNotYetTheOverrides)
{
    Widget box("Box");
    const float x = 10.0f;
    box.SetVisible(false);
    box.SetEnabled(false);
    box.SetPosition(&x, nullptr);
    box.SetAlpha(128);
    box.SetSkinningEnabled(true);
    // The flags start as the opposite of what is expected, so a handler that never ran could not
    // pass the test.
    struct Seen {
        int count = 0;
        bool visible = true, enabled = true, transform = true, colour = true;
    } seen;
    // The handler copies what it sees during the attach, because by the time Open returns the
    // overrides are installed and the moment is gone.
    Call init([&] {
        CXR_ZPlacedObj* o = box.GetObject();
        ++seen.count;
        seen.visible = o->IsVisible();
        seen.enabled = o->IsEnabled();
        seen.transform = o->GetTransformOverride() != nullptr;
        seen.colour = o->GetColorTransformOverride() != nullptr;
    });
    box.RegisterEventHandler(Widgets::kEventInit, &init);
    Page page;
    page.Open({&box});
    ASSERT_EQ(1, seen.count);
    EXPECT_FALSE(seen.visible);
    EXPECT_FALSE(seen.enabled);
    // The order in an attach is visible and enabled flags, then the init event, then the
    // overrides. An init handler therefore can't read the widget's position or colour from the
    // object.
    EXPECT_FALSE(seen.transform);
    EXPECT_FALSE(seen.colour);
    CXR_ZPlacedObj* o = page.Find("Box");
    EXPECT_EQ(&box.GetTransform(), o->GetTransformOverride());
    EXPECT_EQ(&box.GetColorTransform(), o->GetColorTransformOverride());
}

TEST(Widget, EventHandlersAreOnePerNameInTheirThirtyTwoCharacterForm)
{
    Widget w("W");
    Recorder r;
    w.RegisterEventHandler("EVENT_INIT", r.For("first"));
    // A second handler under the same name replaces the first, so one event gives one call.
    w.RegisterEventHandler("EVENT_INIT", r.For("second"));
    EXPECT_TRUE(w.FireEvent("EVENT_INIT"));
    EXPECT_EQ(std::vector<std::string>{"second"}, r.fired);
    const std::string longName(40, 'E');
    // The 40 letters are cut to 32 when stored, and the name fired is cut the same way. The first
    // 32 letters match with or without "tail" after them, while 31 letters are a different name.
    w.RegisterEventHandler(longName.c_str(), r.For("long"));
    EXPECT_TRUE(w.FireEvent(longName.substr(0, 32).c_str()));
    EXPECT_TRUE(w.FireEvent((longName.substr(0, 32) + "tail").c_str()));
    EXPECT_FALSE(w.FireEvent(longName.substr(0, 31).c_str()));
    EXPECT_FALSE(w.FireEvent("EVENT_SHOWN"));
    EXPECT_EQ((std::vector<std::string>{"second", "long", "long"}), r.fired);
}

TEST(Widget, AlphaAndResetKeepTheirMultipliers)
{
    Widget box("Box");
    // Multipliers count in 256ths, so alpha 255 is still an override; the identity is 256, which
    // only the reset brings back here.
    box.SetAlpha(255);
    EXPECT_EQ(255, box.GetColorTransform().mul[3]) << "255/256, not 1";
    EXPECT_TRUE(box.IsColorOverridden());
    Page page;
    page.Open({&box});
    CXR_ZPlacedObj* o = page.Find("Box");
    EXPECT_EQ(255, o->GetEffectiveColorTransform().mul[3]);
    // The reset changes the values in place and leaves the pointer in the object, so the object
    // shows the identity after the next step without a new attach.
    box.ResetColorTransform();
    EXPECT_EQ(256, box.GetColorTransform().mul[3]);
    EXPECT_FALSE(box.IsColorOverridden());
    EXPECT_EQ(&box.GetColorTransform(), o->GetColorTransformOverride()) << "the identity is still installed";
    page.Step();
    EXPECT_EQ(256, o->GetEffectiveColorTransform().mul[3]);
}

TEST(Widget, ColoursPackAndReplaceTheObjectsColour)
{
    struct Case {
        ZUN::GVector4 rgba;
        uint32_t packed;
    };
    // Channels pack as alpha, red, green, blue and are cut, not rounded: 0.5 * 255 = 127.5 gives
    // 0x7F and 0.25 * 255 = 63.75 gives 0x3F.
    const Case cases[] = {
        {{1, 0, 0, 1}, 0xFFFF0000u},
        {{0.5f, 0.25f, 1, 0}, 0x007F3FFFu},
        {{0, 0, 0, 0}, 0x00000000u},
        {{std::nanf(""), 1, 0, 1}, 0xFF00FF00u}, // a NaN channel gives 0
    };
    for (const Case& c : cases) EXPECT_EQ(c.packed, Widget::PackColor(c.rgba));

    Widget box("Box");
    box.SetColorFromVector({1, 0, 0, 1});
    // This is a reference, so the checks after SetColorTransform below read the new values through
    // it.
    const Widgets::WidgetColorTransform& t = box.GetColorTransform();
    // Zero multipliers drop the shape's own red, green and blue, and the added part supplies the
    // colour; alpha keeps its full 256.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 256}), (std::vector<int>{t.mul[0], t.mul[1], t.mul[2], t.mul[3]}));
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), (std::vector<int>{t.add[0], t.add[1], t.add[2], t.add[3]}));
    Page page;
    page.Open({&box});
    const CXR_ZColorTransform& shown = page.Find("Box")->GetEffectiveColorTransform();
    EXPECT_EQ(255, shown.Apply(0, 0)) << "red whatever the shape's own colour";
    EXPECT_EQ(0, shown.Apply(2, 255));

    // The first argument is the added colour and the second the multiplier, both with alpha in the
    // top byte. 0x40FF8000 gives red 255, green 128, blue 0 and alpha 64; a byte of 0xFF stays 255
    // and does not become the identity 256.
    box.SetColorTransform(0x80102030u, 0x40FF8000u);
    EXPECT_EQ((std::vector<int>{255, 128, 0, 64}), (std::vector<int>{t.mul[0], t.mul[1], t.mul[2], t.mul[3]}));
    EXPECT_EQ((std::vector<int>{0x10, 0x20, 0x30, 0x80}), (std::vector<int>{t.add[0], t.add[1], t.add[2], t.add[3]}));
}

TEST(Widget, FindChildPrefersADirectChildThenSearchesTheSubtrees)
{
    Widget root("Root");
    auto* a = MemNew<Widget>("A");
    auto* deepTarget = MemNew<Widget>("Target");
    auto* onlyDeep = MemNew<Widget>("OnlyDeep");
    a->AddChild(deepTarget);
    a->AddChild(onlyDeep);
    root.AddChild(a);
    auto* direct = MemNew<Widget>("Target");
    root.AddChild(direct);
    EXPECT_EQ(direct, root.FindChild("Target"));
    EXPECT_EQ(onlyDeep, root.FindChild("OnlyDeep"));
    EXPECT_EQ(a, root.FindChild("A"));
    EXPECT_EQ(nullptr, root.FindChild("Missing"));
    // The same name asked of a subtree gives the child there, though the root prefers its direct
    // one.
    EXPECT_EQ(deepTarget, a->FindChild("Target"));
    EXPECT_EQ(&root, direct->GetRoot());
}

TEST(Widget, AnEmptyNameHasTheFixedEmptyId)
{
    Widget unnamed, empty(""), named("Box");
    // The id is compared with a literal, so a change in how empty names are hashed shows up here;
    // no name and "" must agree.
    EXPECT_EQ(0x33FF64F132C2B49Dull, unnamed.GetId().Get64());
    EXPECT_EQ(0x33FF64F132C2B49Dull, empty.GetId().Get64());
    EXPECT_EQ(ZUN::CObjectId("Box"), named.GetId());
    EXPECT_TRUE(named.GetTypeDescriptor()->IsA(Widget::kType));
    EXPECT_EQ(ZUN::CObjectId("Widget"), named.GetTypeDescriptor()->GetId());
    // Names packed one after the other: each call gives the next.
    const char packed[] = "First\0Second\0";
    // The result points just past the terminator, six characters on for "First". The id is made
    // anew with each name.
    const char* next = unnamed.SetName(packed);
    EXPECT_STREQ("First", unnamed.GetName());
    EXPECT_EQ(ZUN::CObjectId("First"), unnamed.GetId());
    unnamed.SetName(next);
    EXPECT_STREQ("Second", unnamed.GetName());
}

TEST(Widget, UnnamedChildrenTakeTheirRootsName)
{
    Widget unnamedRoot, namedRoot("Panel");
    auto* a = MemNew<Widget>();
    auto* b = MemNew<Widget>();
    // A child made without a name gets one when it is added, so the root must have its own name
    // before that; an unnamed root hands down a fixed one.
    unnamedRoot.AddChild(a);
    namedRoot.AddChild(b);
    EXPECT_STREQ("UNNAMED_MOVIE", a->GetName());
    EXPECT_STREQ("Panel", b->GetName());
}

TEST(Widget, PlayLabelQueuesAJumpOnTheBoundObjectsTimeline)
{
    Widget clip("Clip"), box("Box");
    EXPECT_FALSE(clip.PlayLabel("Half")) << "unbound";
    Page page;
    page.Open({&clip, &box});
    EXPECT_FALSE(box.PlayLabel("Half")) << "a shape has no timeline";
    // Stopping first keeps the clip still, so the frame read after the jump is the label's and not
    // one played on from it.
    clip.StopAnimation();
    EXPECT_TRUE(page.Find("Clip")->GetBookMark()->IsStopped());
    ASSERT_TRUE(clip.PlayLabel("Half"));
    // PlayLabel only queues an action; the test looks at it before a step runs it, to see its
    // label and which timeline it aims at.
    auto* jump = dynamic_cast<CXR_ZActionGoToLabel*>(page.movie->GetPendingActions());
    ASSERT_NE(nullptr, jump);
    EXPECT_STREQ("Half", jump->GetLabel());
    EXPECT_EQ(page.Find("Clip")->GetBookMark(), jump->GetTarget());
    // This label of 31 characters is refused, and the jump queued before it still runs at the next
    // step.
    EXPECT_FALSE(clip.PlayLabel("A_LABEL_TOO_LONG_FOR_A_TIMELINE"));
    page.Step();
    EXPECT_EQ(nullptr, page.movie->GetPendingActions()) << "run on the next frame";
    EXPECT_EQ(3, page.Find("Clip")->GetBookMark()->GetFrame()) << "the labelled frame, still stopped";
    page.Step();
    EXPECT_EQ(3, page.Find("Clip")->GetBookMark()->GetFrame());
    // A null label queues a plain play in place of a jump, which takes the stopped clip on from
    // frame 3.
    ASSERT_TRUE(clip.PlayLabel(nullptr));
    EXPECT_NE(nullptr, dynamic_cast<CXR_ZActionPlay*>(page.movie->GetPendingActions()));
    page.Step();
    EXPECT_FALSE(page.Find("Clip")->GetBookMark()->IsStopped());
    // The step before ran the queued play; this one gives the timeline time to leave frame 3.
    page.Step();
    EXPECT_NE(3, page.Find("Clip")->GetBookMark()->GetFrame()) << "playing again";
    // The rewind doesn't wait in the queue: the clip is stopped on frame 1 with no step in
    // between.
    clip.RewindAnimation();
    EXPECT_TRUE(page.Find("Clip")->GetBookMark()->IsStopped());
    EXPECT_EQ(1, page.Find("Clip")->GetBookMark()->GetFrame());
}

// Each count-down step lights one more lamp of the start lights: the clip stands on the frame
// after the step's, and a restart puts it back on its first frame with the lamps dark. A
// count-down run again (the replay of the race, which tells its steps again without a
// restart) stands on its own steps' frames, not past them.
TEST(Widget, TheStartLightsShowTheFrameAfterTheCountDownsStep)
{
    Widgets::Racing::Semaphore lights("Clip");
    Page page;
    page.Open({&lights});
    lights.ResetLights();
    ASSERT_EQ(1, page.Find("Clip")->GetBookMark()->GetFrame());
    // The test's clip has four frames: two steps stand on its second and third, and again.
    for (const int step : {1, 2, 1, 2}) {
        // The frame comes from the step number and not from where the clip stands, so going from
        // step 2 back to 1 moves it from frame 3 to frame 2.
        lights.ShowStep(step);
        page.Step();
        EXPECT_EQ(step, lights.GetStep());
        EXPECT_EQ(step + 1, page.Find("Clip")->GetBookMark()->GetFrame()) << "step " << step;
        EXPECT_TRUE(page.Find("Clip")->GetBookMark()->IsStopped()) << "step " << step;
    }
    // The reset acts at once, with no page step needed before the frame is read.
    lights.ResetLights();
    EXPECT_EQ(0, lights.GetStep());
    EXPECT_EQ(1, page.Find("Clip")->GetBookMark()->GetFrame());
}

TEST(Widget, AnObjectRemovedByItsTimelineDetachesTheWidgetWhichReappliesItsOverridesAtTheNextAttach)
{
    Widget box("Box");
    int inits = 0;
    Call init([&] { ++inits; });
    box.RegisterEventHandler(Widgets::kEventInit, &init);
    Page page;
    page.Open({&box});
    ASSERT_TRUE(box.IsBound());
    const float x = 40.0f, y = 60.0f;
    box.SetPosition(&x, &y);
    box.SetAlpha(100);
    // Open has already played one frame and frame 6 removes "Box", so five more steps are enough
    // to see it go.
    ASSERT_TRUE(page.StepUntil([&] { return !box.IsBound(); }, 5));
    EXPECT_FALSE(box.IsActive());
    EXPECT_EQ(nullptr, page.Find("Box"));
    ASSERT_TRUE(page.StepUntil([&] { return box.IsBound(); }, 5));
    CXR_ZPlacedObj* again = page.Find("Box");
    EXPECT_EQ(again, box.GetObject());
    // The init event fires at each attach, not once in a widget's life, so a handler must bear
    // being run again.
    EXPECT_EQ(2, inits);
    EXPECT_EQ(&box.GetTransform(), again->GetTransformOverride());
    EXPECT_EQ(&box.GetColorTransform(), again->GetColorTransformOverride());
    page.Step();
    // Position and alpha were set on the object that is gone; the new one gets them from the
    // widget, which kept them.
    EXPECT_FLOAT_EQ(40.0f, again->GetWorldMatrix()(3, 0));
    EXPECT_EQ(100, again->GetEffectiveColorTransform().mul[3]);
}

TEST(Widget, SkinningReachesTheObjectOnlyAtTheNextAttach)
{
    Widget box("Box");
    Page page;
    page.Open({&box});
    // The flag is stored and handed over in the attach, so a widget already bound has to lose its
    // object and get it back.
    box.SetSkinningEnabled(true);
    EXPECT_FALSE(page.Find("Box")->IsSkinned());
    ASSERT_TRUE(page.StepUntil([&] { return !box.IsBound(); }, 5));
    ASSERT_TRUE(page.StepUntil([&] { return box.IsBound(); }, 5));
    EXPECT_TRUE(page.Find("Box")->IsSkinned());
}

TEST(Widget, ButtonSoundFocusAndBoundsAskTheBoundObject)
{
    Widget button("Btn"), box("Box");
    // The rectangle starts out filled, which shows that an unbound widget overwrites it with an
    // empty one.
    CXR_ZRect r{1, 2, 3, 4};
    box.GetBounds(&r);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_FALSE(box.HasFocus());
    Page page;
    page.Open({&button, &box});
    auto* character = static_cast<CXR_ZButton*>(page.Find("Btn")->GetCharacter());
    // The type is asserted before the button's own functions are called through the cast pointer.
    ASSERT_EQ(CXR_ZCharacter::kButton, character->GetType());
    EXPECT_FALSE(character->IsTransitionSoundSuppressed());
    box.SuppressButtonSound(); // not a button: nothing
    button.SuppressButtonSound();
    // The flag is read from the button's character, which is where the widget's call puts it, not
    // from the placed object.
    EXPECT_TRUE(character->IsTransitionSoundSuppressed());
    EXPECT_TRUE(button.HasFocus()) << "the page's only button takes the first focus";
    EXPECT_FALSE(box.HasFocus());
    page.movie->GetNavigationMng()->SetFocus(nullptr);
    EXPECT_FALSE(button.HasFocus()) << "the focus emptied";
    box.GetBounds(&r);
    EXPECT_FLOAT_EQ(10.0f, r.Width());
    const float x = 500.0f;
    box.SetPosition(&x, nullptr);
    box.SetScale(2.0f, 2.0f);
    CXR_ZRect local;
    box.GetLocalBounds(&local);
    box.GetBounds(&r);
    // Local bounds leave the override out: the shape stays 10 wide from 0. With scale 2 and x 500
    // the full bounds are 20 wide and start at 500 + 2 * 0 = 500.
    EXPECT_FLOAT_EQ(10.0f, local.Width());
    EXPECT_FLOAT_EQ(0.0f, local.left);
    EXPECT_FLOAT_EQ(20.0f, r.Width()) << "with the override";
    EXPECT_FLOAT_EQ(500.0f, r.left);
}

TEST(Widget, AWidgetThatGoesLeavesNothingInItsObject)
{
    Page page;
    auto box = std::make_unique<Widget>("Box");
    const float x = 10.0f;
    box->SetPosition(&x, &x);
    box->SetAlpha(10);
    page.Open({box.get()});
    CXR_ZPlacedObj* o = page.Find("Box");
    ASSERT_EQ(box.get(), o->GetRegisterInterface());
    // The view holds plain pointers and offers them each object event, so the widget must leave
    // the list before it is destroyed, or the returning "Box" would be offered to freed memory.
    page.view->roots.clear();
    box.reset();
    // The object lives on after the widget, so each of its four pointers to the widget must be
    // null by now.
    EXPECT_EQ(nullptr, o->GetRegisterInterface());
    EXPECT_EQ(nullptr, o->GetLabelBinding());
    EXPECT_EQ(nullptr, o->GetTransformOverride());
    EXPECT_EQ(nullptr, o->GetColorTransformOverride());
    page.Step(6); // the object goes and comes back with nobody to tell
}

TEST(Widget, AMovieThatGoesFirstLeavesItsWidgetsUnbound)
{
    Widget clip("Clip");
    auto* inner = MemNew<Widget>("Inner");
    clip.AddChild(inner);
    {
        Page page;
        page.Open({&clip});
        // Only the clip was given to the page; the child gets its object through its parent.
        ASSERT_TRUE(inner->IsBound());
    }
    // The page went at the end of the block above, so both widgets must have dropped their
    // pointers, the child as well as the one the page knew.
    EXPECT_FALSE(clip.IsBound());
    EXPECT_FALSE(inner->IsBound());
    EXPECT_EQ(nullptr, clip.GetOwningView());
    const float x = 1.0f;
    clip.SetPosition(&x, &x); // stored only
    EXPECT_FALSE(clip.PlayLabel("Half"));
}

// The racing widgets and the text field keep the widget's own type descriptor: pages that
// look widgets up by type find them all as "Widget".
TEST(Widget, TheRacingWidgetsAndTheTextFieldAnswerThePlainWidgetsDescriptor)
{
    Widgets::Racing::Autodrive autodrive;
    Widgets::Racing::PaceNote paceNote;
    Widgets::Racing::PilotEvent pilotEvent;
    Widgets::Racing::Rewind rewind;
    Widgets::Racing::Semaphore semaphore;
    Widgets::Racing::SplitTimeBar splitTimeBar;
    Widgets::Racing::Standings standings;
    Widgets::Utils::TextEdit textEdit("Field", nullptr, "Label");
    const Widget* all[] = {&autodrive, &paceNote, &pilotEvent, &rewind, &semaphore, &splitTimeBar, &standings, &textEdit};
    // Addresses are compared, so a class in this list that brought its own descriptor would fail
    // even if that were also named "Widget".
    for (const Widget* w : all) EXPECT_EQ(w->GetTypeDescriptor(), &Widget::kType);
}

// Multi-state text buttons: state names, one active button, texts by state, the
// not-selected button outside navigation, transitions of the current button.
#include <string>

#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/DUN_ZOLabelSwitch.h"
#include "libs/widget/MultiStateTextButton.h"
#include "libs/widget/tests/BasicWidgetsTestSupport.h"

using namespace WidgetTest;

namespace {

// The page's view hands its objects to the plug-in as a plug-in view does.
struct Forward : CXR_ZCallbackInterface {
    // Borrowed; the button has to outlive the page's use of this forwarder.
    CXR_ZPlugin* plugin;
    explicit Forward(CXR_ZPlugin* p) : CXR_ZCallbackInterface("NoSuchObject"), plugin(p) {}
    CXR_ZDrawInterface* GetDrawInterface() override { return nullptr; }
    // Returns the plug-in's own answer, so the page's view learns whether the object was taken.
    bool Offer(CXR_ZPlacedObj* o) override { return plugin->OnObjectEvent(o); }
};

// Matching is case-sensitive, so "hidden" gives 0 where "HIDDEN" gives 6. Unknown names and null
// also give 0, which means a caller cannot tell a misspelt name from "DEFAULT" by the result.
TEST(MultiStateObject, StateNamesMatchExactlyAndOthersAreTheDefault)
{
    struct Case {
        const char* name;
        int32_t state;
    };
    const Case cases[] = {{"DEFAULT", 0}, {"DISABLED", 1}, {"NOT_SELECTED", 3}, {"LOCKED", 4}, {"HIGHLIGHTED", 5},
                          {"HIDDEN", 6},  {"SELECTED", 0}, {"hidden", 0},      {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(CXR_ZOMultiStateObject::ParseState(c.name), c.state) << c.name;
    EXPECT_EQ(CXR_ZOMultiStateObject::ParseState(nullptr), 0);
}

TEST(MultiStateTextButton, TextsGoToOneStateOrAllSeven)
{
    CXR_ZOMultiStateTextButton button;
    // The last argument picks the state; kAllStates writes the text to the button of every state.
    button.SetTextById("ALL", 1, CXR_ZOMultiStateObject::kAllStates);
    for (int32_t s = 0; s < CXR_ZOMultiStateObject::kStateCount; ++s)
        EXPECT_TRUE(button.GetButton(s).GetLabel().GetText().HasId(ZUN::CObjectId("ALL"))) << s;
    // A later write to one state replaces that text alone: button 3 now has "THREE" while the
    // others keep "ALL".
    button.SetTextById("THREE", 2, 3);
    for (int32_t s = 0; s < CXR_ZOMultiStateObject::kStateCount; ++s)
        EXPECT_TRUE(button.GetButton(s).GetLabel().GetText().HasId(ZUN::CObjectId(s == 3 ? "THREE" : "ALL"))) << s;
}

TEST(MultiStateTextButton, OnlyTheNotSelectedButtonStaysOutOfNavigation)
{
    CXR_ZOMultiStateTextButton button;
    for (int32_t s = 0; s < CXR_ZOMultiStateObject::kStateCount; ++s)
        EXPECT_EQ(button.GetButton(s).IsSelectable(), s != CXR_ZOMultiStateObject::kNotSelected) << s;
}

TEST(MultiStateTextButton, ExactlyTheCurrentStatesButtonIsActiveAndDisallowedStatesAreIgnored)
{
    CXR_ZOMultiStateTextButton button;
    // The base name serves state 0 unchanged, and other states add a suffix, such as "_NSEL" for 3
    // and "_HID" for 6.
    button.SetBaseName("Btn");
    EXPECT_STREQ(button.GetButton(0).GetName(), "Btn");
    EXPECT_STREQ(button.GetButton(3).GetName(), "Btn_NSEL");
    EXPECT_STREQ(button.GetButton(6).GetName(), "Btn_HID");
    // Collects every button that is on, not just the expected one, so a second active button would
    // fail the comparison. Over the test the result runs {0}, {4}, {4}, empty, {0}.
    auto active = [&] {
        std::vector<int32_t> on;
        for (int32_t s = 0; s < CXR_ZOMultiStateObject::kStateCount; ++s)
            if (!button.GetButton(s).IsDeactivated()) on.push_back(s);
        return on;
    };
    EXPECT_EQ(active(), std::vector<int32_t>{0});
    button.SetState(4);
    EXPECT_EQ(button.GetState(), 4);
    EXPECT_EQ(active(), std::vector<int32_t>{4});
    button.SetStateAllowed(5, false);
    button.SetState(5);
    EXPECT_EQ(button.GetState(), 4) << "a state not allowed is ignored";
    // Deactivating a state does not forbid entering it: GetState becomes 0, button 4 goes off and
    // button 0 stays off, leaving none active. ApplyState then turns the current state's button on
    // without an ActivateState call.
    button.DeactivateState(0);
    button.SetState(0);
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_TRUE(active().empty()) << "a deactivated state's button stays off when entered";
    button.ApplyState();
    EXPECT_EQ(active(), std::vector<int32_t>{0});
}

TEST(MultiStateTextButton, TransitionsOfTheCurrentButtonAreConsumedUnlessItsStatePassesThem)
{
    CXR_ZOMultiStateTextButton button;
    // Set before Open, since the page offers its objects to the button by way of `forward` and the
    // button binds them by name.
    button.SetBaseName("Btn");
    WidgetPage page;
    Forward forward(&button);
    page.Open({&forward});
    ASSERT_TRUE(button.GetButton(0).IsBound());
    CXR_ZTransitionSlot slot;
    slot.Set("PRESS", 0, page.Find("Btn"));
    // OnTransition answers -1 to let a transition go on to others and 0 when the button has used
    // it up.
    EXPECT_EQ(button.OnTransition(slot), -1) << "the default state passes its transitions on";
    button.SetPassTransitions(0, false);
    EXPECT_EQ(button.OnTransition(slot), 0) << "consumed";
    // The slot still carries the object of button 0. With state 1 current that object no longer
    // counts, so the setting that consumed it a moment ago has no effect.
    button.SetState(1);
    EXPECT_EQ(button.OnTransition(slot), -1) << "no longer the current button's object";
    CXR_ZTransitionSlot other;
    other.Set("PRESS", 0, page.Find("Pic"));
    EXPECT_EQ(button.OnTransition(other), -1) << "another object's transition";
}

TEST(MultiStateTextButton, ASwitchChainedBelowBindsOnlyInsideTheCurrentButtonsObject)
{
    CXR_ZOMultiStateTextButton button;
    button.SetBaseName("Frame");
    CDUN_ZOLabelSwitch inside;
    inside.SetNames("MOV_left", "MOV_right", "TXT");
    // Chaining makes the button's bound object the limit of where the switch may bind.
    button.AddChild(&inside);
    WidgetPage page;
    Forward forward(&button);
    page.Open({&forward});
    CXR_ZPlacedObj* frame = page.Find("Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(button.GetBoundObject(), frame) << "the current state's object";
    CXR_ZPlacedObj* left = nullptr;
    // Looks through the direct children of the frame only, so the arrow found is certain to lie
    // inside the button's object.
    for (CXR_ZPlacedObj* c = frame->GetFirstChild(); c; c = c->GetNext())
        if (std::string(c->GetInstanceName()) == "MOV_left") left = c;
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(inside.OnObjectEvent(left));
    EXPECT_EQ(inside.GetNextArrow().GetObject(), left);
    // The name matches, yet the object lies outside the frame: the switch refuses it and its label
    // stays unbound.
    EXPECT_FALSE(inside.OnObjectEvent(page.Find("TXT"))) << "a label of its name outside the button is not its";
    EXPECT_EQ(inside.GetLabel().GetObject(), nullptr);
    // Not chained, the same switch takes it.
    CDUN_ZOLabelSwitch alone;
    alone.SetNames("MOV_left", "MOV_right", "TXT");
    EXPECT_TRUE(alone.OnObjectEvent(page.Find("TXT")));
}

// Deactivated states come back: the current state's button at once, another on entering it.
TEST(MultiStateTextButton, ActivatingStatesUndoesTheirDeactivation)
{
    CXR_ZOMultiStateTextButton button;
    button.SetBaseName("Btn");
    // State 0 is current here, so its button goes off at once, without waiting for a change of
    // state.
    button.DeactivateState(CXR_ZOMultiStateObject::kAllStates);
    EXPECT_TRUE(button.GetButton(0).IsDeactivated());
    // Lifts the block on all states but switches on the current button alone, keeping to one
    // active button at a time.
    button.ActivateState(CXR_ZOMultiStateObject::kAllStates);
    EXPECT_FALSE(button.GetButton(0).IsDeactivated());
    EXPECT_TRUE(button.GetButton(4).IsDeactivated()) << "not the current state";
    // Entering 4 shows that its block is really gone; had it remained, the button would stay off
    // on entry. Button 0 goes off because its state was left, not because it is blocked.
    button.SetState(4);
    EXPECT_FALSE(button.GetButton(4).IsDeactivated());
    EXPECT_TRUE(button.GetButton(0).IsDeactivated());
}

} // namespace

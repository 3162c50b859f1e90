// The sample's controls page on the bench, with its own descriptor, movie and the main menu's
// flow, the keyboard's and the pads' game maps of the sample's scripts and the sample's
// controller configurations: rows from the driving device's map, a new key captured after
// its release, a held key of another action swapped, the key prompt beside the row pressed
// only while its key is awaited, presses kept from the page while an
// edit runs, a revert, and a device that goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/input/InputActionTable.h"
#include "game/input/InputConfigurationManager.h"
#include "game/input/InputDeviceObserver.h"
#include "game/input/InputDeviceSwitcher.h"
#include "game/menu/controllers/ControllerOptionsController.h"
#include "game/menu/testing/MenuTestBench.h"
#include "game/menu/testing/tests/SampleMenuFiles.h"
#include "game/menu/views/ControllerOptionsView.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Button.h"
#include "libs/widget/Widget.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/InputData.h"
#include "platform/engine/InputManager.h"

namespace SampleControllerOptionsTest {

using SampleMenuFiles::SampleText;

// The page open on the bench, the keyboard driving (its maps in slot 0).
struct Page : ::testing::Test {
    // Order matters here: the action maps, the driving device, the configurations and the observer
    // are ready before the page opens, and the rows are checked against them. A failed ASSERT
    // leaves SetUp at once and gtest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        std::string error;
        ZUN::CInputManager& input = bench.GetInput();
        // Slots 0 to 3 take the pads' script and slot 4 the keyboard's, so each device starts with
        // maps of its own to exchange with slot 0.
        for (int slot = 0; slot < 4; ++slot)
            ASSERT_TRUE(input.LoadActionMap(slot, SampleText("Data/JoyGameScript1.tml"), {}, false, &error)) << error;
        ASSERT_TRUE(input.LoadActionMap(4, SampleText("Data/JoyKeyboardScript.tml"), {}, false, &error)) << error;
        // The switcher is a singleton that outlives each test, so the device it remembers is set
        // to a known value before the swap.
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
        // Brings the keyboard's maps into slot 0, the slot Controls() reads. Without it the first
        // checks would read a pad's bindings.
        SwapGameInputDevice(ZUN::CInputManager::kKeyboardDevice);
        configurations = InputConfigurationManager::GetInstance();
        configurations->Clear();
        const std::string configuration =
            bench.WriteFile("InputConfiguration.xml", SampleText("Data/InputConfiguration.xml"));
        // The sample's configuration is text: the XML reader parses it.
        const uint32_t xml = GetXmlManager()->GetOptions();
        // The parse option is added to those already set and the old value put back right after
        // the load. The result is asserted only after that, so a failed load does not leave the
        // shared XML manager changed for later tests.
        GetXmlManager()->SetOptions(xml | CXR_AbsXmlMng::kOptionParseXml);
        const bool read = configurations->LoadConfigurations(configuration.c_str());
        GetXmlManager()->SetOptions(xml);
        ASSERT_TRUE(read) << configuration;
        observer = InputDeviceObserver::GetInstance();
        observer->Reset();
        // The observer is shared by the tests while the input manager belongs to this test's
        // bench, so it is reset and registered again each time.
        observer->Register(&input);
        observer->Update(true);

        ASSERT_TRUE(SampleMenuFiles::OpenOptionsPage(bench, "controller_options", "ControllerOptions"));
        // Looks through ten page positions and stops at the first that holds the controls view.
        // The controller is taken from the same position, so a view paired with another kind of
        // controller fails the second assert instead of picking up a controller from elsewhere.
        for (int32_t p = 0; p < 10 && !page; ++p) {
            page = dynamic_cast<ControllerOptionsView*>(bench.PageAt(p));
            controller = dynamic_cast<ControllerOptionsController*>(bench.ControllerAt(p));
        }
        ASSERT_NE(page, nullptr);
        ASSERT_NE(controller, nullptr);
        bench.Play(10);
    }
    // Runs even when SetUp stopped early, hence the null checks on the two singletons. It runs
    // before the fixture's members are destroyed, so the observer is reset while the bench's input
    // manager it was given still exists.
    void TearDown() override
    {
        bench.Play(1);
        if (observer) observer->Reset();
        if (configurations) configurations->Clear();
        SwapGameInputDevice(0);
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
    }

    // Gives the place of an input in the controller's id list, which is also its index in
    // InputActions and the argument START_EDIT takes. An input without a row gives -1, so tests
    // assert the result before using it as an index.
    int32_t RowOf(int32_t inputId) const
    {
        const std::vector<int32_t>& ids = controller->GetInputIds();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == inputId) return int32_t(i);
        return -1;
    }
    // Reads slot 0, so the answer is for whichever device drives at that moment: the same call
    // lists keyboard keys at first and pad buttons once a pad has been chosen. The whole list is
    // returned, so a comparison also shows that no old binding was left beside the new one.
    std::vector<std::string> Controls(int32_t inputId)
    {
        std::vector<std::string> names;
        for (const auto& c : bench.GetInput().GetInputActionControls("GameActionMap", *GetInputActionHash(inputId, 0), 0))
            names.push_back(c.name);
        return names;
    }
    // A key pressed and let go a few frames later, as a person would.
    void Tap(const char* key)
    {
        bench.GetInput().SetKey(key, true);
        // Frames run both with the key down and after it is up, so the page meets both states. The
        // binding is made on the release, so an edit is still open until the second wait.
        bench.Play(3);
        bench.GetInput().SetKey(key, false);
        bench.Play(3);
    }

    // Declared before the bench, so it is constructed first and destroyed last.
    SampleMenuFiles::PublishedModels models;
    FrontEnd::MenuTestBench bench{"sample_controls_"};
    // These four stay null until SetUp reaches them. The two singletons are not owned here, and
    // the page and controller are the bench's own objects.
    InputConfigurationManager* configurations = nullptr;
    InputDeviceObserver* observer = nullptr;
    ControllerOptionsView* page = nullptr;
    ControllerOptionsController* controller = nullptr;
};

} // namespace SampleControllerOptionsTest

using SampleControllerOptionsTest::Page;

TEST_F(Page, RowsAreTheKeyboardsBoundActionsWithTheirKeyCodes)
{
    const DataView::ControllerInputInfo& info = controller->GetInputInfo();
    EXPECT_EQ(info.CurrentDeviceIndex, ControllerOptionsController::kKeyboard);
    ASSERT_GE(info.ConnectedDevices.Count(), 1u);
    EXPECT_EQ(info.ConnectedDevices[0].DeviceIndex, ControllerOptionsController::kKeyboard);
    EXPECT_EQ(info.ConnectedDevices[0].DeviceSlot, 0) << "the keyboard is shown in slot 0";
    const int32_t accelerate = RowOf(Input::kInputAccelerate), pause = RowOf(Input::kInputPause);
    ASSERT_EQ(accelerate, 0);
    ASSERT_GE(pause, 0);
    // The expected code is worked out from the key's scan code, 200 for the up arrow, so the check
    // does not depend on how the keyboard codes are numbered.
    EXPECT_EQ(info.InputActions[0].ActionID, ZUN::KeyboardCodeOfScanCode(200)) << "UP";
    EXPECT_TRUE(info.InputActions[0].IsAssignable);
    EXPECT_FALSE(info.InputActions[size_t(pause)].IsAssignable) << "the pause keeps its key";
    EXPECT_STREQ(info.InputActions[0].ActionText, "TXT_INPUT_ACTIONS_CAR");
    EXPECT_STREQ(info.InputActions[0].ActionDescription, "TXT_INPUT_ACTIONS_CAR_DESC");
    // Only the keyboard is connected, so the first selector slot shows a device name and the next
    // one says that nothing is connected.
    EXPECT_EQ(page->GetDeviceText(0).GetRow(), 0);
    EXPECT_TRUE(page->GetDeviceText(0).HasId(ZUN::CObjectId("INPUT_DEVICES_NAMES")));
    EXPECT_TRUE(page->GetDeviceText(1).HasId(ZUN::CObjectId("DEVICE_NOT_CONNECTED")));
    // A keyboard code past the table, and those the table leaves empty, have no key.
    EXPECT_EQ(ControllerOptionsView::VirtualKeyOfKeyboardCode(0), 27);
    // The results are Windows virtual keys: 27 is Escape and 38 the up arrow. A result of 0 means
    // no key.
    EXPECT_EQ(ControllerOptionsView::VirtualKeyOfKeyboardCode(120), 38);
    EXPECT_EQ(ControllerOptionsView::VirtualKeyOfKeyboardCode(144), 0);
    EXPECT_EQ(ControllerOptionsView::VirtualKeyOfKeyboardCode(12), 0);
}

// The edits build on each other, so their order matters. Accelerating goes from UP to Q, then A,
// then Q again, while shifting up goes from A to Q and back to A.
TEST_F(Page, ANewKeyIsBoundOnceLetGoAndAHeldKeyOfAnotherActionSwaps)
{
    // A free key: accelerating takes Q when Q is let go.
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(RowOf(Input::kInputAccelerate)));
    bench.Play(2);
    EXPECT_TRUE(controller->GetInputInfo().IsEditing);
    bench.GetInput().SetKey("Q", true);
    bench.Play(3);
    EXPECT_TRUE(controller->GetInputInfo().IsEditing) << "bound only once let go";
    EXPECT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"UP"});
    bench.GetInput().SetKey("Q", false);
    bench.Play(2);
    EXPECT_FALSE(controller->GetInputInfo().IsEditing);
    EXPECT_TRUE(controller->GetInputInfo().IsDirty);
    EXPECT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"Q"});
    // Scan code 16 is Q: the row shows the new key's code as soon as the edit has ended.
    EXPECT_EQ(controller->GetInputInfo().InputActions[0].ActionID, ZUN::KeyboardCodeOfScanCode(16));

    // A held key of shifting up: the two swap.
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(RowOf(Input::kInputAccelerate)));
    bench.Play(2);
    bench.GetInput().SetKey("A", true);
    bench.Play(3);
    // Read while A is still down: the row that owns the key is found during the hold, before
    // anything is bound. On the release that row receives the edited row's old key, here Q.
    EXPECT_EQ(controller->GetConflictRow(), RowOf(Input::kInputShiftUp));
    bench.GetInput().SetKey("A", false);
    bench.Play(2);
    EXPECT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"A"});
    EXPECT_EQ(Controls(Input::kInputShiftUp), std::vector<std::string>{"Q"});
    // Swapped back, the first bindings return.
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(RowOf(Input::kInputShiftUp)));
    bench.Play(2);
    Tap("A");
    EXPECT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"Q"});
    EXPECT_EQ(Controls(Input::kInputShiftUp), std::vector<std::string>{"A"});

    // The pause cannot be reassigned: its key held is captured as a plain key, no swap.
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(RowOf(Input::kInputShiftDown)));
    bench.Play(2);
    Tap("ESCAPE");
    // Without a swap the edited action loses its old key and the other keeps its own, so one key
    // may end up on two actions when one of them cannot be reassigned.
    EXPECT_EQ(Controls(Input::kInputShiftDown), std::vector<std::string>{"ESCAPE"});
    EXPECT_EQ(Controls(Input::kInputPause), std::vector<std::string>{"ESCAPE"});
}

TEST_F(Page, AnEditKeepsPressesFromThePageAndACancelInTheFrameItEndedIsIgnored)
{
    // Row 0 is accelerating, as the first test asserts, so the tests that follow use the number
    // directly.
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(0));
    bench.Play(1);
    SInputMessage press{};
    press.code = CXR_ZInputMng::kPovDown;
    EXPECT_FALSE(page->OnInputPress(press)) << "navigation does not act";
    EXPECT_FALSE(page->OnInputRelease(press));
    CXR_ZTransitionSlot slot{};
    std::snprintf(slot.name, sizeof slot.name, "%s", "CANCEL_MODIFICATIONS");
    // The return value shows that the page dropped the transition, and the state name checked next
    // shows that the flow did not move either.
    EXPECT_EQ(page->OnTransition(slot), 0) << "a transition is swallowed";
    EXPECT_EQ(bench.GetStateName(), "ControllerOptions");
    // The key that ends the edit: the cancel of that frame does nothing.
    bench.GetInput().SetKey("Q", true);
    bench.Play(2);
    bench.GetInput().SetKey("Q", false);
    // A single frame, because the cancel has to come in the same frame that ended the edit. After
    // one more frame it would be an ordinary cancel and the rule would not be tested.
    bench.Frame();
    EXPECT_FALSE(controller->GetInputInfo().IsEditing);
    controller->HandleEvent("DO_CANCEL_MODIFICATIONS", ZUN::GVariant());
    // More frames are run before the state is read, so a cancel that was only delayed would show
    // up too.
    bench.Play(2);
    EXPECT_EQ(bench.GetStateName(), "ControllerOptions");
    // The release that ended the edit never reaches navigation.
    EXPECT_FALSE(page->OnInputRelease(press));
}

// A row pressed by its name (no focus change before it, as the menus' confirm by name does):
// the prompt shows beside that row while the page waits for its key, and goes once the key
// is bound.
TEST_F(Page, ThePromptShowsBesideTheRowPressedOnlyWhileItsKeyIsAwaited)
{
    Widgets::Widget* prompt = page->FindWidget("MOV_dropdown");
    // Visibility and position are read from the movie, so the prompt must be bound to an object
    // there and not merely exist as a widget.
    ASSERT_TRUE(prompt && prompt->GetObject());
    EXPECT_FALSE(prompt->GetObject()->IsVisible()) << "no key awaited on the page's opening";
    // The rows are out of order so that the prompt has to move both down and up the list. From the
    // second row on, Q already belongs to the row edited before, so the prompt must also go when
    // an edit ends in a swap.
    for (const char* row : {"BTN_03", "BTN_10", "BTN_01"}) {
        SCOPED_TRACE(row);
        Widgets::Widget* button = page->FindWidget(row);
        ASSERT_NE(button, nullptr);
        CXR_ZTransitionSlot slot{};
        std::snprintf(slot.name, sizeof slot.name, "%s", row);
        // With no edit running, the button's name starts one; during an edit the page swallows
        // transitions, as the test above shows.
        page->OnTransition(slot);
        bench.Play(2);
        ASSERT_TRUE(controller->GetInputInfo().IsEditing);
        EXPECT_TRUE(prompt->GetObject()->IsVisible()) << "the key awaited";
        float x = 0.0f, y = 0.0f, rowX = 0.0f, rowY = 0.0f;
        prompt->GetPosition(&x, &y);
        button->GetPosition(&rowX, &rowY);
        EXPECT_FLOAT_EQ(x, rowX + ControllerOptionsView::kDropdownOffsetX);
        EXPECT_FLOAT_EQ(y, rowY + ControllerOptionsView::kDropdownOffsetY);
        Tap("Q");
        EXPECT_FALSE(controller->GetInputInfo().IsEditing);
        EXPECT_FALSE(prompt->GetObject()->IsVisible()) << "the key bound";
    }
}

TEST_F(Page, LoseChangesRestoresTheBindingsOfThePageOpeningAndSaveKeepsThem)
{
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(0));
    bench.Play(2);
    Tap("Q");
    ASSERT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"Q"});
    // No frame is played before the checks: the old bindings are back and the changed mark is gone
    // by the time HandleEvent returns.
    controller->HandleEvent("DLG_LOSE_YES", ZUN::GVariant());
    EXPECT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"UP"});
    EXPECT_FALSE(controller->GetInputInfo().IsDirty);
}

TEST_F(Page, SavedChangesAreWhatALaterRevertComesBackTo)
{
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(0));
    bench.Play(2);
    Tap("Q");
    // Saving moves the point a revert goes back to. The key goes from UP to Q, which is saved,
    // then to W, which is not, so losing the changes gives Q and not UP.
    controller->HandleEvent("SAVE_CHANGES", ZUN::GVariant());
    EXPECT_FALSE(controller->GetInputInfo().IsDirty);
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(0));
    bench.Play(2);
    Tap("W");
    ASSERT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"W"});
    controller->HandleEvent("DLG_LOSE_YES", ZUN::GVariant());
    EXPECT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"Q"});
}

TEST_F(Page, WithNothingConnectedEverySlotIsNotConnectedAndTheSelectorIsOff)
{
    bench.GetInput().SetKeyboardConnected(false);
    controller->HandleEvent("RETRY_NO_DEVICE", ZUN::GVariant());
    bench.Play(2);
    EXPECT_FALSE(page->IsDeviceSelectorActive());
    // Each state of the button has a button of its own, so all of them must be off; checking only
    // the one on show would miss the rest.
    for (int32_t state = 0; state < CXR_ZOMultiStateObject::kStateCount; ++state)
        EXPECT_TRUE(page->GetDeviceButton().GetButton(state).IsDeactivated()) << state;
    for (int32_t slot = 0; slot < ControllerOptionsView::kDeviceSlots; ++slot) {
        const TextLib::TextEntry& text = page->GetDeviceText(slot);
        EXPECT_TRUE(text.HasId(ZUN::CObjectId("DEVICE_NOT_CONNECTED"))) << slot;
        const TextLib::TextEntryParam* number = text.FindParam(u"NUM");
        ASSERT_NE(number, nullptr) << slot;
        // The expected text is one character, so slot 0 gives "1" and slot 2 gives "3". This way
        // of building it holds for up to nine slots.
        EXPECT_EQ(number->text, std::u16string(1, char16_t(u'1' + slot))) << "NUM counts the slots from 1";
    }
    // With no device there are no rows at all, so InputActions must not be indexed in this state.
    EXPECT_EQ(controller->GetInputInfo().InputActions.Count(), 0u);
}

TEST_F(Page, ADeviceGoingDuringAnEditEndsItUnbound)
{
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(0));
    bench.Play(2);
    // The keyboard goes before any key is captured. The edit has to end by itself, since a page
    // left editing would go on keeping presses and transitions to itself.
    bench.GetInput().SetKeyboardConnected(false);
    bench.Play(2);
    EXPECT_FALSE(controller->GetInputInfo().IsEditing);
    bench.GetInput().SetKeyboardConnected(true);
    bench.GetInput().SetKey("Q", true);
    bench.Play(2);
    EXPECT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"UP"});
}

TEST_F(Page, ADifferentDevicePluggedAfterAChangeAsksOnce)
{
    // The labels the page fires, heard in place of the flow's.
    struct Labels : IFSMTransitionHandler {
        // Records the label in place of the flow, so no dialog state opens over the page and the
        // test can count how often it was asked.
        int32_t FireLabel(const char* label) override
        {
            fired.emplace_back(label);
            return 1;
        }
        void ExitDialogState(const char*) override {}
        std::vector<std::string> fired;
    } labels;
    // The controller now points at a local object, so the target must be cleared before this test
    // returns.
    controller->SetLabelTarget(&labels);
    // Plugged in without a change: nothing to ask.
    bench.GetInput().SetPadConnected(2, true);
    bench.Play(2);
    EXPECT_TRUE(labels.fired.empty());
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(0));
    bench.Play(2);
    Tap("Q");
    // Pad 1 goes in, out and in again after the change, and still only one label is expected. Pad
    // 2 came before the change and counts for nothing.
    bench.GetInput().SetPadConnected(1, true);
    bench.Play(2);
    bench.GetInput().SetPadConnected(1, false);
    bench.Play(2);
    bench.GetInput().SetPadConnected(1, true);
    bench.Play(2);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"SHOW_NEW_DEVICE_DLG"});
    EXPECT_EQ(controller->GetInputInfo().ConnectedDevices.Count(), 3u) << "the keyboard and two pads";
    // TearDown plays one more frame after the local handler is gone, so the controller must let go
    // of it here. The checks since it was set are all EXPECT, which do not return early, so this
    // line is reached.
    controller->SetLabelTarget(nullptr);
}

TEST_F(Page, APadChosenDrivesAndItsButtonsAndTriggersAreCaptured)
{
    ZUN::CInputManager& input = bench.GetInput();
    input.SetPadConnected(0, true);
    bench.Play(2);
    // The selector's pad 0 (number 1): its maps move into slot 0, its rows show.
    controller->HandleEvent("DEVICE_CHANGED", ZUN::GVariant::FromInt(1));
    bench.Play(2);
    // Two numberings meet here: the event carries the selector's position, where the keyboard is 0
    // and the first pad 1, while the device index is the pad's own number, 0.
    EXPECT_EQ(controller->GetInputInfo().CurrentDeviceIndex, 0);
    EXPECT_EQ(CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice, 0);
    EXPECT_EQ(input.GetSlotSource("GameActionMap", 0), 0);
    const int32_t rearBrake = RowOf(Input::kInputRearBrake), steer = RowOf(Input::kInputSteer);
    ASSERT_GE(rearBrake, 0);
    ASSERT_GE(steer, 0);
    // Steering shows as a row like the others but cannot be given another control.
    EXPECT_FALSE(controller->GetInputInfo().InputActions[size_t(steer)].IsAssignable);
    EXPECT_EQ(controller->GetInputInfo().InputActions[size_t(rearBrake)].ActionID, 2) << "X";
    // A free button: the handbrake takes RB.
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(rearBrake));
    bench.Play(2);
    input.SetButton(0, "RB", true);
    bench.Play(2);
    input.SetButton(0, "RB", false);
    bench.Play(2);
    EXPECT_EQ(Controls(Input::kInputRearBrake), std::vector<std::string>{"RB"});
    // A trigger is a control of the pad too (code 17, the right trigger's pressed half)...
    // but it drives accelerating: the two swap.
    controller->HandleEvent("START_EDIT", ZUN::GVariant::FromInt(rearBrake));
    bench.Play(2);
    // The trigger is an axis, yet it is captured like a button: raising it to 1 is the press and
    // bringing it back to 0 the release that binds it. The handbrake goes from RB to RT and
    // accelerating takes RB in exchange.
    input.SetAxis(0, "RT", 1.0f);
    bench.Play(2);
    input.SetAxis(0, "RT", 0.0f);
    bench.Play(2);
    EXPECT_EQ(Controls(Input::kInputRearBrake), std::vector<std::string>{"RT"});
    EXPECT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"RB"});
    // Back to the keyboard: its bindings were kept in its own slot.
    controller->HandleEvent("DEVICE_CHANGED", ZUN::GVariant::FromInt(0));
    bench.Play(2);
    // The pad edits changed the maps that were in slot 0 at the time. The keyboard's are back
    // there now, so the same call gives its untouched key.
    EXPECT_EQ(Controls(Input::kInputAccelerate), std::vector<std::string>{"UP"});
}

TEST_F(Page, LeftAndRightOnTheDeviceButtonStepTheSwitchInsideItAndTheDeviceFollows)
{
    bench.GetInput().SetPadConnected(0, true);
    bench.Play(2);
    CXR_ZOMultiStateTextButton& button = page->GetDeviceButton();
    CDUN_ZOLabelSwitch& selector = page->GetDeviceSwitch();
    CXR_ZPlacedObj* config = button.GetButton(CXR_ZOMultiStateObject::kDefault).GetObject();
    ASSERT_NE(config, nullptr) << "BTN_config is the button's default state";
    ASSERT_NE(selector.GetLabel().GetObject(), nullptr);
    // The label lies two levels below the button's default state, which tells it from a label of
    // the same name elsewhere on the page.
    EXPECT_EQ(selector.GetLabel().GetObject()->GetParent()->GetParent(), config)
        << "the switch's TXT_value is the one inside the device button, not a row's";
    EXPECT_NE(selector.GetNextArrow().GetObject(), nullptr);
    EXPECT_TRUE(button.GetButton(CXR_ZOMultiStateObject::kDefault).HasFocus()) << "the page opens on the device button";
    // The switch counts from 0 and has one value for each device slot, whether or not a device is
    // connected there.
    EXPECT_EQ(selector.GetMaximum(), ControllerOptionsView::kDeviceSlots - 1);
    EXPECT_EQ(page->GetDeviceSlot(), 0) << "the keyboard";

    SInputMessage right{}, left{};
    right.code = CXR_ZInputMng::kPovRight;
    left.code = CXR_ZInputMng::kPovLeft;
    // Time is run forward first, so that the zero expected after the press can only come from a
    // restart. The assert allows more than 1.5 because the frames already played may have added to
    // it.
    selector.Update(1.5f);
    ASSERT_GE(selector.GetElapsedTime(), 1.5f);
    // Cleared so that a change seen below comes from this press and not from the page's opening.
    selector.ClearChanged();
    EXPECT_FALSE(page->OnInputPress(right)) << "the switch took it";
    EXPECT_FLOAT_EQ(selector.GetElapsedTime(), 0.0f) << "a press taken starts the time again";
    EXPECT_TRUE(selector.IsChanged());
    // The press moves the switch at once, but the page and controller are given frames to follow
    // before the chosen device is read.
    bench.Play(2);
    EXPECT_EQ(page->GetDeviceSlot(), 1);
    EXPECT_EQ(controller->GetInputInfo().CurrentDeviceIndex, 0) << "pad 0 chosen";
    EXPECT_EQ(CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice, 0);
    // Choosing another device counts as a change by itself, though no key was bound.
    EXPECT_TRUE(controller->GetInputInfo().IsDirty);
    page->OnInputPress(left);
    bench.Play(2);
    EXPECT_EQ(controller->GetInputInfo().CurrentDeviceIndex, ControllerOptionsController::kKeyboard);
    // No wrap: left on the first slot stays, and nothing is marked changed.
    selector.ClearChanged();
    page->OnInputPress(left);
    EXPECT_FALSE(selector.IsChanged());
    bench.Play(2);
    EXPECT_EQ(page->GetDeviceSlot(), 0);
    EXPECT_EQ(controller->GetInputInfo().CurrentDeviceIndex, ControllerOptionsController::kKeyboard);

    // On a row, right is the navigation's: the device stays.
    ASSERT_GE(controller->GetInputInfo().InputActions.Count(), 1u);
    Widgets::Button* row = dynamic_cast<Widgets::Button*>(page->FindWidget("BTN_00"));
    ASSERT_NE(row, nullptr);
    // Focus decides who gets left and right: the press that moved the switch from the device
    // button must leave it alone once a row has the focus.
    row->RequestFocus();
    bench.Play(1);
    page->OnInputPress(right);
    bench.Play(2);
    EXPECT_EQ(page->GetDeviceSlot(), 0);
    EXPECT_EQ(controller->GetInputInfo().CurrentDeviceIndex, ControllerOptionsController::kKeyboard);
}

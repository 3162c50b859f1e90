// Controller configurations and their presentation, read from the two input data files.
#include "game/input/InputConfigurationManager.h"

#include <gtest/gtest.h>

#include "InputTestData.h"

#include "game/input/InputActionTable.h"
#include "platform/engine/InputManager.h"

namespace ControllerConfigurationTest {

// The manager is one shared object, so its content is cleared both before and after a test.
// Without the first Clear, entries loaded elsewhere could satisfy a lookup; without the second,
// these files' entries would stay for the next test in the same process.
struct Loaded : ::testing::Test {
    void SetUp() override
    {
        manager = InputConfigurationManager::GetInstance();
        manager->Clear();
        ASSERT_TRUE(manager->LoadConfigurations(QEL_TEST_DATA "/InputConfiguration.xml"));
        ASSERT_TRUE(manager->LoadPresentations(QEL_TEST_DATA "/InputIconConfiguration.xml"));
    }
    void TearDown() override
    {
        manager->Clear();
    }
    // Being a member, this exists before SetUp loads the files and is destroyed only after
    // TearDown has run.
    InputTest::XmlTextOnDisk disk;
    InputConfigurationManager* manager = nullptr;
};

} // namespace ControllerConfigurationTest

using namespace ControllerConfigurationTest;

using ControllerConfiguration = Loaded;

TEST_F(ControllerConfiguration, ActionsPlaceholdersAndCounts)
{
    DefaultGameControllerOptionsHelper* keyboard = manager->FindConfiguration(0, u"Keyboard");
    ASSERT_NE(keyboard, nullptr);
    ZUN::CGrowableArray<int32_t> actions;
    // The stale 99 shows that GetActions replaces the content of the array it is given. If it
    // appended, the count below would be 6.
    actions.PushBack(99);
    keyboard->GetActions(actions);
    ASSERT_EQ(actions.Count(), 5u) << "three Action and two PlaceholderAction; other children ignored";
    // The entries come back as one list. The last table id is 39, and 40 is what InputIdFromName
    // answers for a name it does not know, yet an entry of 40 is kept here and counted like the
    // others.
    const int32_t expected[] = {0, 25, 1, 26, 40};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(actions[i], expected[i]) << i;
    // This count is smaller than the five entries GetActions delivers, because it leaves the
    // placeholders out. It must not be used as the bound of a loop over that array.
    EXPECT_EQ(keyboard->GetActionCount(), 3);
    EXPECT_STREQ(keyboard->GetKeyScript(), "KeyboardScript");
    EXPECT_STREQ(keyboard->GetActionNamesTextEntry(), "TXT_INPUT_ACTIONS");
    EXPECT_FALSE(keyboard->IsWheel());
    EXPECT_FALSE(keyboard->IsReassignable(17));
    EXPECT_TRUE(keyboard->IsReassignable(0));

    // Without "UnReassignableActions" every input may be reassigned.
    DefaultGameControllerOptionsHelper* pad = manager->FindConfiguration(0, u"Pad");
    ASSERT_NE(pad, nullptr);
    // The ids cover the first table entry, the one refused for the keyboard above, the last table
    // entry and 40, which lies just past the table.
    for (int id : {0, 17, 39, 40}) EXPECT_TRUE(pad->IsReassignable(id));
    EXPECT_EQ(pad->GetActionCount(), 0);

    // Copies carry their own lists.
    DefaultGameControllerOptionsHelper copy = *keyboard;
    // The keyboard's own list now has six entries. The copy was taken before this, so it must
    // still report five; a list shared between the two would show six.
    keyboard->AddAction(3, true);
    copy.GetActions(actions);
    EXPECT_EQ(actions.Count(), 5u);
}

TEST_F(ControllerConfiguration, LookupsByModeAndName)
{
    EXPECT_EQ(manager->FindConfiguration(1, u"Keyboard"), nullptr) << "unknown mode";
    EXPECT_EQ(manager->FindConfiguration(0, u"keyboard"), nullptr) << "names match exactly";
    EXPECT_EQ(manager->FindConfiguration(0, u"Key"), nullptr);
    EXPECT_NE(manager->FindConfiguration(-3, u"Odd"), nullptr) << "a negative mode is a number like any other";
    EXPECT_EQ(manager->FindConfiguration(2, u"Old"), nullptr) << "a mode seen again replaces its list";
    EXPECT_NE(manager->FindConfiguration(2, u"New"), nullptr);

    // The vector starts with a null entry that must be gone after the call. Had the function
    // appended, the size would be 3 and the first name read would go through a null pointer.
    std::vector<DefaultGameControllerOptionsHelper*> wheels{nullptr};
    manager->GetWheelConfigurations(0, wheels);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(std::u16string_view(wheels[0]->GetName()), u"Wheel A") << "in name order";
    EXPECT_EQ(std::u16string_view(wheels[1]->GetName()), u"Wheel G");
    EXPECT_STREQ(wheels[1]->GetKeyScript(), "WheelScript");
    // The vector still holds the two wheels of mode 0. A mode without configurations has to empty
    // it, so a caller may reuse one vector for several modes.
    manager->GetWheelConfigurations(7, wheels);
    EXPECT_TRUE(wheels.empty());
}

TEST_F(ControllerConfiguration, FixedFieldsAreCutNeverOverrun)
{
    // The mode's key is read from its first 16 characters only; a number past an int's
    // range reads as the largest int.
    std::vector<DefaultGameControllerOptionsHelper*> wheels;
    manager->GetWheelConfigurations(0x7FFFFFFF, wheels);
    ASSERT_EQ(wheels.size(), 1u);
    const std::u16string longName = u"LongConfigurationNameLongConfigurationNameLongConfigurationName_Overflow";
    // The name is 72 characters long: three times 21, then the 9 of "_Overflow". The stored part
    // is the first 64, which ends just after the underscore.
    EXPECT_EQ(std::u16string_view(wheels[0]->GetName()), longName.substr(0, 64));
    // The name passed to a lookup is compared whole and is not cut to the stored length. So the 64
    // character form finds the entry, while the full name in the next check finds nothing.
    EXPECT_EQ(manager->FindConfiguration(0x7FFFFFFF, longName.substr(0, 64)), wheels[0]);
    EXPECT_EQ(manager->FindConfiguration(0x7FFFFFFF, longName), nullptr);
    EXPECT_EQ(std::string(wheels[0]->GetKeyScript()),
              std::string("ScriptScriptScriptScriptScriptScriptScriptScriptScriptScriptScript_Overflow").substr(0, 64));
    manager->GetWheelConfigurations(0, wheels);
    EXPECT_EQ(wheels.size(), 2u) << "mode 0 keeps its own list";

    DefaultPlatformControllerOptionsHelper* pad = manager->FindPresentation(u"DefaultPad");
    ASSERT_NE(pad, nullptr);
    // Both texts are exactly 32 characters, the button as three times 10 plus "_O" and the icon as
    // four times 8. That is the length kept of each, and as with the configuration names the
    // longer button name finds nothing.
    EXPECT_STREQ(pad->GetIconForButton("ButtonNameButtonNameButtonName_O"), "IconNameIconNameIconNameIconName");
    EXPECT_EQ(pad->GetIconForButton("ButtonNameButtonNameButtonName_Overflow"), nullptr);
}

TEST_F(ControllerConfiguration, PresentationsAnswerNullForWhatTheyLack)
{
    DefaultPlatformControllerOptionsHelper* pad = manager->FindPresentation(u"DefaultPad");
    ASSERT_NE(pad, nullptr);
    EXPECT_STREQ(pad->GetIconLibrary(), "gfx\\icons\\pad.lib");
    EXPECT_STREQ(pad->GetControllerIconLibrary(), "gfx\\icons\\controller.lib");
    EXPECT_EQ(pad->GetControllerLogo(), nullptr);
    EXPECT_STREQ(pad->GetIconForButton("A"), "icon_a");
    EXPECT_STREQ(pad->GetIconForButton("B"), "icon_b");
    EXPECT_EQ(pad->GetIconForButton("LX"), nullptr) << "an empty icon adds nothing";
    // Icons and texts are held independently of each other. LX has a text and no icon, A has an
    // icon and no text, so a caller has to check each answer for null separately.
    EXPECT_STREQ(pad->GetTextForButton("LX"), "Left stick");
    EXPECT_EQ(pad->GetTextForButton("A"), nullptr);
    EXPECT_EQ(pad->GetTextForButton(nullptr), nullptr);
    // "Default" is the beginning of "DefaultPad", and a beginning does not count as a match.
    EXPECT_EQ(manager->FindPresentation(u"Default"), nullptr);
    EXPECT_STREQ(manager->FindPresentation(u"Keyboard")->GetControllerLogo(), "keyboard_logo");
}

TEST_F(ControllerConfiguration, ButtonIconOfTheFirstBoundButton)
{
    DefaultPlatformControllerOptionsHelper* pad = manager->FindPresentation(u"DefaultPad");
    ASSERT_NE(pad, nullptr);
    ZUN::CInputManager input;
    // B stands before A on purpose, since the icon follows the order of the bindings in the map.
    // The id and the mode select the action, here MODE1_SHIFTUP, its first bound name is B, and B
    // leads to "icon_b".
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE1_SHIFTUP button B\nMODE1_SHIFTUP button A\n"
                                     "MODE1_STEER axis LX\n"));
    EXPECT_STREQ(pad->GetButtonIcon(&input, "GameActionMap", Input::kInputShiftUp, 1, 0), "icon_b");
    EXPECT_EQ(pad->GetButtonIcon(&input, "GameActionMap", Input::kInputSteer, 1, 0), nullptr) << "no icon for LX";
    EXPECT_EQ(pad->GetButtonIcon(&input, "GameActionMap", Input::kInputShiftUp, 0, 0), nullptr) << "other mode";
    EXPECT_EQ(pad->GetButtonIcon(&input, "GameActionMap", Input::kInputShiftUp, 1, 1), nullptr) << "other device";
    EXPECT_EQ(pad->GetButtonIcon(nullptr, "GameActionMap", Input::kInputShiftUp, 1, 0), nullptr);
    // Outside the table there is nothing to read.
    EXPECT_EQ(pad->GetButtonIcon(&input, "GameActionMap", 40, 1, 0), nullptr);
    // The mode is range checked as well as the id, so a negative mode gives null and does not read
    // before the table.
    EXPECT_EQ(pad->GetButtonIcon(&input, "GameActionMap", Input::kInputShiftUp, -1, 0), nullptr);
}

TEST(ControllerConfigurationFiles, MissingFilesLeaveNothingAndLookupsAnswerNull)
{
    InputConfigurationManager* manager = InputConfigurationManager::GetInstance();
    // This test does not use the fixture, so it empties the shared manager itself. Otherwise the
    // null answers at the end could fail because of entries loaded earlier, and would say nothing
    // about the failed loads.
    manager->Clear();
    EXPECT_FALSE(manager->LoadConfigurations("Data\\NoSuchInputConfiguration.xml"));
    EXPECT_FALSE(manager->LoadPresentations("Data\\NoSuchInputIconConfiguration.xml"));
    EXPECT_EQ(manager->FindConfiguration(0, u"Keyboard"), nullptr);
    EXPECT_EQ(manager->FindPresentation(u"DefaultPad"), nullptr);
}

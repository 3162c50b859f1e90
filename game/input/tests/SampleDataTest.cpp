// The sample installation's input files read as the game reads them.
#include <gtest/gtest.h>

#include "InputTestData.h"

#include <filesystem>
#include <string>

#include "game/input/GlobalSettings.h"
#include "game/input/InputActionTable.h"
#include "game/input/InputConfigurationManager.h"
#include "game/input/InputFilterConfigurator.h"
#include "game/input/InputPeripheral.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/InputManager.h"


namespace SampleDataTest {

// A file of the sample installation's sources (the file layer refuses paths that climb).
std::string Sample(const char* name)
{
    // The test data folder is a few levels below the sample, so the joined path contains parent
    // steps. weakly_canonical resolves them and accepts parts that do not exist, so an absent file
    // shows up as a failed load in the test and not as an exception here.
    const std::filesystem::path data = std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Data";
    return (std::filesystem::weakly_canonical(data) / name).string();
}

// A new fixture is made for each test, so the XML text mode and the open install root are set
// before the test body and put back after it, even when an ASSERT leaves the body early.
struct SampleOnDisk : ::testing::Test {
    InputTest::XmlTextOnDisk disk;
};

} // namespace SampleDataTest

using SampleInputData = SampleDataTest::SampleOnDisk;
using SampleDataTest::Sample;

TEST_F(SampleInputData, ConfigurationsListOnlyKnownInputs)
{
    InputConfigurationManager* manager = InputConfigurationManager::GetInstance();
    // The manager is shared by the whole process. It is emptied at the start as well as at the
    // end, because a failed ASSERT returns before the closing Clear and would leave its entries to
    // the next test.
    manager->Clear();
    ASSERT_TRUE(manager->LoadConfigurations(Sample("InputConfiguration.xml").c_str()));
    ASSERT_TRUE(manager->LoadPresentations(Sample("InputIconConfiguration.xml").c_str()));
    for (int mode : {0, 1}) {
        DefaultGameControllerOptionsHelper* keyboard = manager->FindConfiguration(mode, u"Keyboard");
        ASSERT_NE(keyboard, nullptr) << mode;
        ZUN::CGrowableArray<int32_t> actions;
        keyboard->GetActions(actions);
        EXPECT_GT(keyboard->GetActionCount(), 0);
        // The id is used with tables of kInputIdCount entries, so a number in the file at or above
        // that would name no input.
        for (int32_t id : actions) EXPECT_LT(id, Input::kInputIdCount) << "mode " << mode;
        // Pause must not be open to a new key in either mode.
        EXPECT_FALSE(keyboard->IsReassignable(Input::kInputPause));
    }
    std::vector<DefaultGameControllerOptionsHelper*> wheels;
    manager->GetWheelConfigurations(0, wheels);
    ASSERT_EQ(wheels.size(), 1u);
    // Presentations are kept apart from configurations and found by name alone, without a mode.
    EXPECT_NE(manager->FindPresentation(u"DefaultPad"), nullptr);
    EXPECT_STREQ(manager->FindPresentation(u"DefaultPad")->GetIconForButton("START"), "pad_start");
    manager->Clear();
}

TEST_F(SampleInputData, SettingsAndWheelRangesLoad)
{
    // One loader serves both files. Each object is destroyed through the class it was loaded with.
    XmlMetadataSerializer loader;
    auto* settings = static_cast<Input::GlobalSettings*>(
        loader.LoadObject(Sample("InputSettings.xml").c_str(), Input::GlobalSettings::GetMetaClass()));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->FullRangeSteeringDegrees, 200);
    Input::GlobalSettings::GetMetaClass()->GetInstancer()->Destroy(settings);
    auto* wheel = static_cast<InputFilterConfigurator::Properties*>(loader.LoadObject(
        Sample("SteeringWheelAxisConfiguration.xml").c_str(), InputFilterConfigurator::Properties::GetMetaClass()));
    ASSERT_NE(wheel, nullptr);
    // The record's own default is 1.0, so 0.3 can only have come from the file.
    EXPECT_FLOAT_EQ(wheel->Steer.maxDeadZone, 0.3f);
    InputFilterConfigurator::Properties::GetMetaClass()->GetInstancer()->Destroy(wheel);
}

TEST_F(SampleInputData, GameActionMapDrivesACarFromKeyboardAndPad)
{
    ZUN::CInputManager input;
    std::string error;
    ASSERT_TRUE(input.LoadActionMapFile(Sample("GameActionMap.map").c_str(), &error)) << error;
    // One file holds maps of the same name for several devices, so the name and the device
    // together pick the map. The result is an index, with a negative one for no match.
    const int keyboard = input.FindActionMapForDevice("GameActionMap", ZUN::CInputManager::kKeyboardDevice);
    const int pad = input.FindActionMapForDevice("GameActionMap", 0);
    ASSERT_GE(keyboard, 0);
    ASSERT_GE(pad, 0);
    // Every input a mode-0 configuration lists has an action in the keyboard map.
    for (int id : {0, 1, 4, 5, 6, 7, 8, 17, 21, 22})
        EXPECT_TRUE(input.ActionExist(keyboard, *GetInputActionHash(id, 0))) << id;

    InputPeripheral peripheral;
    // Only the raw record is looked at, so neither a filter nor a vehicle is needed.
    peripheral.DestroyFilter();
    peripheral.SetActionMapIndex(pad);
    input.SetPadConnected(0, true);
    input.SetAxis(0, "RT", 1.0f);
    input.SetAxis(0, "LX", -0.5f);
    peripheral.Read(0.01f);
    EXPECT_EQ(peripheral.GetRawInput().cThrottle, 127);
    // Half of 127 is 63.5, and the half push to the left arrives as -64, one step beyond the -63
    // that plain truncation would give. The full trigger gives the whole 127.
    EXPECT_EQ(int8_t(peripheral.GetRawInput().cSteer), -64);
}

// The pad's maps (the one the game's action map file writes for pad 0, and the one the game
// settings load into every pad's slot): each input the pad's configuration lists for cars is
// an action of the map, and the right stick's press looks back and drives nothing else, as
// the keyboard's look-back key does.
TEST_F(SampleInputData, ThePadMapsGiveEveryListedInputAControlAndTheRightStickLooksBack)
{
    InputConfigurationManager* manager = InputConfigurationManager::GetInstance();
    manager->Clear();
    // Only the configurations are loaded, as no icon is looked up here.
    ASSERT_TRUE(manager->LoadConfigurations(Sample("InputConfiguration.xml").c_str()));
    DefaultGameControllerOptionsHelper* pad = manager->FindConfiguration(0, u"DefaultPad");
    ASSERT_NE(pad, nullptr);
    ZUN::CGrowableArray<int32_t> listed;
    pad->GetActions(listed);
    // Checked first because the loops below run over what is listed: if the look back were absent
    // from the list, they could not tell that the controls page lacks it.
    bool listsLookBack = false;
    for (int32_t id : listed) listsLookBack = listsLookBack || id == Input::kInputCameraBack;
    EXPECT_TRUE(listsLookBack) << "the pad's controls page offers the look back";
    for (const char* file : {"GameActionMap.map", "JoyGameScript1.tml"}) {
        // A new manager for each file, so the maps of the first cannot stand in for one the second
        // lacks.
        ZUN::CInputManager input;
        std::string error;
        ASSERT_TRUE(input.LoadActionMapFile(Sample(file).c_str(), &error)) << file << ": " << error;
        const int map = input.FindActionMapForDevice("GameActionMap", 0);
        ASSERT_GE(map, 0) << file;
        for (int32_t id : listed)
            EXPECT_TRUE(input.ActionExist(map, *GetInputActionHash(id, 0))) << file << ": input " << id;
        input.SetPadConnected(0, true);
        // Pressed, then released. The second pass shows that the look back ends with the press and
        // that nothing else stays on.
        for (const bool down : {true, false}) {
            input.SetButton(0, "RS", down);
            input.Update();
            // Goes over all inputs and not just the listed ones, so a second action bound to the
            // same stick press is found too. The hash is dereferenced for each id, which needs an
            // entry for every input in mode 0.
            for (int id = 0; id < Input::kInputIdCount; ++id) {
                const ZUN::CInputAction* action = input.GetActionByHash(map, *GetInputActionHash(id, 0));
                // An input without an action in this map counts as not held. A value has to be
                // above 32 to count as held.
                const bool held = action && action->m_iValue > 32;
                EXPECT_EQ(held, down && id == Input::kInputCameraBack)
                    << file << ": input " << id << (down ? " with" : " after") << " the right stick's press";
            }
        }
    }
    manager->Clear();
}

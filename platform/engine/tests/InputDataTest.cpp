// The numbered inputs pages read straight from the devices: which control a number names on
// each kind of device, and its state on the device asked for.
#include "platform/engine/InputData.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/InputManager.h"

namespace {

using ZUN::CInputData;
using ZUN::CInputManager;
using ZUN::FindInputData;

// A number means something only together with a kind: 16 is Q on the keyboard and LT on a pad, 17
// is W and RT. The lookup takes both and answers null for a pair it does not know, such as 63 on a
// pad, kind 3 or the number -1.
TEST(InputData, NumbersNameTheKeysByScanCodeAndThePadsControlsOnEachKind)
{
    struct Case {
        int32_t id;
        int32_t kind;
        const char* control; // null: no such input
        // Not compared in the rows whose control is null, so kKey there is only a filler.
        CInputData::eSource source;
    };
    const Case cases[] = {
        {63, ZUN::kInputDataKeys, "F5", CInputData::kKey},
        {64, ZUN::kInputDataKeys, "F6", CInputData::kKey},
        {87, ZUN::kInputDataKeys, "F11", CInputData::kKey},
        {88, ZUN::kInputDataKeyboard, "F12", CInputData::kKey},
        {28, ZUN::kInputDataKeys, "RETURN", CInputData::kKey},
        {16, ZUN::kInputDataKeyboard, "Q", CInputData::kKey},
        {17, ZUN::kInputDataKeyboard, "W", CInputData::kKey},
        {16, ZUN::kInputDataPad, "LT", CInputData::kAxisPositive},
        {17, ZUN::kInputDataPad, "RT", CInputData::kAxisPositive},
        {17, ZUN::kInputDataWheel, "RT", CInputData::kAxisPositive},
        {0, ZUN::kInputDataPad, "A", CInputData::kButton},
        {63, ZUN::kInputDataPad, nullptr, CInputData::kKey},
        {12, ZUN::kInputDataPad, nullptr, CInputData::kKey},
        {63, 3, nullptr, CInputData::kKey},
        {-1, ZUN::kInputDataKeys, nullptr, CInputData::kKey},
    };
    for (const Case& c : cases) {
        const CInputData* input = FindInputData(c.id, c.kind);
        const std::string what = std::to_string(c.id) + " kind " + std::to_string(c.kind);
        if (!c.control) {
            EXPECT_EQ(input, nullptr) << what;
            continue;
        }
        // ASSERT, not EXPECT: the checks below read through the pointer, so a null one must end
        // the test here.
        ASSERT_NE(input, nullptr) << what;
        EXPECT_STREQ(input->m_szControl, c.control) << what;
        EXPECT_EQ(input->m_eSource, c.source) << what;
        EXPECT_EQ(input->m_iId, c.id);
    }
}

// No Update is called: the next GetButtonState already sees what a set call stored. F5 gives 127
// when asked for device 0 as well as for the keyboard device, while the A of pad 1 counts for pad
// 1 alone.
TEST(InputData, ButtonStateReadsTheKeyboardAnywhereAndTheAskedPadOnly)
{
    CInputManager input;
    const CInputData* f5 = FindInputData(63, ZUN::kInputDataKeys);
    const CInputData* leftTrigger = FindInputData(16, ZUN::kInputDataPad);
    const CInputData* a = FindInputData(0, ZUN::kInputDataPad);
    EXPECT_EQ(input.GetButtonState(0, f5), 0);
    input.SetKey("F5", true);
    EXPECT_EQ(input.GetButtonState(0, f5), 127);
    EXPECT_EQ(input.GetButtonState(CInputManager::kKeyboardDevice, f5), 127);

    // Set while pad 1 is still unplugged: the manager keeps the values, reads them as 0 until the
    // plug, then gives half a trigger as 0.5 * 127 = 63.5, rounded to 64.
    input.SetAxis(1, "LT", 0.5f);
    input.SetButton(1, "A", true);
    EXPECT_EQ(input.GetButtonState(1, leftTrigger), 0) << "an unplugged pad reads nothing";
    input.SetPadConnected(1, true);
    EXPECT_EQ(input.GetButtonState(1, leftTrigger), 64);
    EXPECT_EQ(input.GetButtonState(1, a), 127);
    EXPECT_EQ(input.GetButtonState(0, a), 0) << "another pad";
    EXPECT_EQ(input.GetButtonState(CInputManager::kKeyboardDevice, a), 0);
    input.SetAxis(1, "LT", -1.0f);
    EXPECT_EQ(input.GetButtonState(1, leftTrigger), 0) << "only the trigger's pressed half counts";
    EXPECT_EQ(input.GetButtonState(1, nullptr), 0);
}

TEST(InputData, TheMapsPhysicalDeviceFollowsASwap)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_X button A\nmap GameActionMap pad 2\nMODE0_X button A\n"));
    // The index is taken before the swap and used after it: it stays with the slot, while the
    // device the slot reads goes from 0 to 2. Index 99, past the two maps loaded, gives -1.
    const int first = input.FindActionMap("GameActionMap", 0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(input.GetPhysicalDevice(first), 0);
    ASSERT_TRUE(input.SwapDevice("GameActionMap", 0, 2));
    EXPECT_EQ(input.GetPhysicalDevice(first), 2);
    EXPECT_EQ(input.GetPhysicalDevice(99), -1);
}

} // namespace

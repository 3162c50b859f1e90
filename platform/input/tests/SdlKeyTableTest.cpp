// The one key table: every row's names are the same key for the action maps, the PC
// keyboard and the numbered inputs.
#include "platform/input/SdlKeyTable.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <string>

#include "platform/engine/InputData.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Keyboard.h"

// Walks the whole table and checks each row three ways: the lookup by scancode, the lookup by
// name, and a press and release seen through both the keyboard state and the numbered input.
TEST(SdlKeyTable, EveryRowIsOneKeyForTheMapsTheKeyboardAndTheNumberedInputs)
{
    // Key state outlives any one CInputManager, so a key left down elsewhere would spoil the
    // released checks below.
    ZUN::Keyboard::ReleaseAllKeys();
    // An empty table would run the loop zero times and pass.
    ASSERT_FALSE(ZUN::SdlKeys().empty());
    for (const ZUN::SdlKey& key : ZUN::SdlKeys()) {
        const std::string what = key.name + std::string(" scancode ") + std::to_string(key.scancode);
        // Compares addresses, so two rows with the same scancode fail: the lookup can return just
        // one of them.
        EXPECT_EQ(ZUN::FindSdlKey(key.scancode), &key) << what;
        EXPECT_EQ(ZUN::Keyboard::VirtualKeyFromName(key.name), key.virtualKey) << what;
        // Pressed under the map's name, the key reads down as its numbered input and on the
        // PC keyboard.
        ZUN::CInputManager input;
        input.SetKey(key.name, true);
        EXPECT_LT(ZUN::GetKeyState(key.virtualKey), 0) << what;
        // A negative number marks a row without a numbered input; the keyboard checks still apply
        // to it.
        if (key.inputData >= 0) {
            const ZUN::CInputData* data = ZUN::FindInputData(key.inputData, ZUN::kInputDataKeys);
            ASSERT_NE(data, nullptr) << what;
            EXPECT_EQ(input.GetButtonState(ZUN::CInputManager::kKeyboardDevice, data), 127) << what;
        }
        // Released before the next row, as rows may share a virtual key, as both ENTER rows do.
        input.SetKey(key.name, false);
        EXPECT_EQ(ZUN::GetKeyState(key.virtualKey), 0) << what;
    }
}

// Pins sample rows to literal values, since the test above would also pass with a consistently
// wrong table.
TEST(SdlKeyTable, TheKeysTheGameNamesAreThere)
{
    struct Case {
        int scancode;
        const char* name;
        int32_t virtualKey, inputData;
    };
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, "ENTER", ZUN::kVkReturn, 28}, {SDL_SCANCODE_KP_ENTER, "ENTER", ZUN::kVkReturn, 28},
        {SDL_SCANCODE_UP, "UP", ZUN::kVkUp, 200},          {SDL_SCANCODE_ESCAPE, "ESCAPE", ZUN::kVkEscape, 1},
        {SDL_SCANCODE_SPACE, "SPACE", ZUN::kVkSpace, 57},   {SDL_SCANCODE_BACKSPACE, "BACKSPACE", ZUN::kVkBack, 14},
        {SDL_SCANCODE_Q, "Q", 'Q', 16},                     {SDL_SCANCODE_7, "7", '7', 8},
        {SDL_SCANCODE_F1, "F1", 0x70, 59},                  {SDL_SCANCODE_F11, "F11", 0x7A, 87},
        {SDL_SCANCODE_F12, "F12", 0x7B, 88},
    };
    for (const Case& c : cases) {
        const ZUN::SdlKey* key = ZUN::FindSdlKey(c.scancode);
        ASSERT_NE(key, nullptr) << c.name;
        EXPECT_STREQ(key->name, c.name);
        EXPECT_EQ(key->virtualKey, c.virtualKey) << c.name;
        EXPECT_EQ(key->inputData, c.inputData) << c.name;
    }
    // A key without a row and a negative scancode both give null.
    EXPECT_EQ(ZUN::FindSdlKey(SDL_SCANCODE_CAPSLOCK), nullptr);
    EXPECT_EQ(ZUN::FindSdlKey(-1), nullptr);
}

// The input action table: ids, stems per mode, configuration names, and reading values.
#include "game/input/InputActionTable.h"

#include <gtest/gtest.h>

#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

TEST(InputActionTable, EachInputReadsTheActionOfItsModeAndStem)
{
    struct Case {
        int id, mode;
        const char* action;
    };
    // The id picks the stem and the mode picks the number after MODE. The placeholders count from
    // 1 while their ids start at 25, so id 39 is placeholder 15.
    const Case cases[] = {
        {0, 0, "MODE0_ACCELERATE"},    {3, 9, "MODE9_STEER"},        {17, 3, "MODE3_GOTO_PAUSE"},
        {22, 1, "MODE1_REWIND"},       {21, 0, "MODE0_RESPAWN"},     {20, 2, "MODE2_SIDE_VIEW_L"},
        {25, 0, "MODE0_PLACEHOLDER_1"}, {39, 5, "MODE5_PLACEHOLDER_15"}, {10, 4, "MODE4_DRIVER_DOWN"},
    };
    for (const Case& c : cases) {
        const uint64_t* hash = GetInputActionHash(c.id, c.mode);
        ASSERT_NE(hash, nullptr) << c.action;
        EXPECT_EQ(*hash, ZUN::Hash64(c.action)) << c.action;
    }
    // Entries are laid out id-major: the next mode of an id is the next entry.
    EXPECT_EQ(GetInputActionHash(5, 3) + 1, GetInputActionHash(5, 4));
    // With ten modes per id, the entry of an id and mode lies at id x 10 + mode. Id 5 in mode 9 is
    // entry 59 and id 6 in mode 0 is entry 60, so there is no gap between ids.
    EXPECT_EQ(GetInputActionHash(5, 9) + 1, GetInputActionHash(6, 0));
}

TEST(InputActionTable, OutsideTheTableThereIsNoHash)
{
    EXPECT_EQ(GetInputActionHash(40, 0), nullptr);
    EXPECT_EQ(GetInputActionHash(-1, 0), nullptr);
    // The mode needs its own check because the layout has no gaps. Mode 10 of id 0 would otherwise
    // quietly read mode 0 of id 1.
    EXPECT_EQ(GetInputActionHash(0, 10), nullptr);
    EXPECT_EQ(GetInputActionHash(0, -1), nullptr) << "a mode from a file can be negative";
    EXPECT_NE(GetInputActionHash(39, 9), nullptr);
}

TEST(InputActionTable, ConfigurationNamesMapToIdsIgnoringCase)
{
    struct Case {
        const char* name;
        int id;
    };
    // Apart from case the whole name must match, so a missing prefix or a trailing space gives 40.
    // "INPUT_GOTO_PAUSE" gives 40 too, since the configuration name of id 17 differs from its
    // stem. The hash lookup answers null for 40, which makes an unknown name harmless if the
    // caller checks for null.
    const Case cases[] = {
        {"INPUT_ACCELERATE", 0}, {"input_accelerate", 0}, {"Input_Pause", 17},          {"INPUT_REWIND", 22},
        {"INPUT_RESPAWN", 21},   {"INPUT_PLACEHOLDER_15", 39}, {"INPUT_GOTO_PAUSE", 40}, {"ACCELERATE", 40},
        {"", 40},                {"INPUT_ACCELERATE ", 40},
    };
    for (const Case& c : cases) EXPECT_EQ(InputIdFromName(c.name), c.id) << c.name;
    EXPECT_EQ(InputIdFromName(nullptr), 40);
    // "INPUT_PAUSE" in mode 2 reads MODE2_GOTO_PAUSE.
    EXPECT_EQ(*GetInputActionHash(InputIdFromName("INPUT_PAUSE"), 2), ZUN::Hash64("MODE2_GOTO_PAUSE"));
    EXPECT_STREQ(InputConfigurationName(17), "INPUT_PAUSE");
    EXPECT_EQ(InputConfigurationName(40), nullptr);
}

TEST(InputActionTable, ValuesComeFromTheRunningInputManager)
{
    // The hash is copied out of the table, so it can be used both inside the block and after it.
    const uint64_t accelerate = *GetInputActionHash(Input::kInputAccelerate, 0);
    {
        // The inner block ends the manager's life, so the last check runs with none. No manager is
        // passed to the reading function; it finds the running one itself.
        ZUN::CInputManager input;
        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"));
        EXPECT_EQ(GetInputActionValue(0, accelerate), 0);
        input.SetKey("UP", true);
        EXPECT_EQ(GetInputActionValue(0, accelerate), 127);
        // The first argument is the index of the map. One map was loaded, so index 1 is already
        // outside.
        EXPECT_EQ(GetInputActionValue(1, accelerate), 0) << "no such map";
        EXPECT_EQ(GetInputActionValue(0, *GetInputActionHash(Input::kInputRewind, 0)), 0) << "no such action";
    }
    EXPECT_EQ(GetInputActionValue(0, accelerate), 0) << "no manager";
}

// The SDL controller source: names and scaling, the motors' rumble strengths, and a headless
// start with no controller.
#include "platform/input/SdlInputSource.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>

TEST(SdlInputSource, ControlsReachTheMapsUnderTheirNames)
{
    EXPECT_EQ(ZUN::SdlInputSource::ButtonName(SDL_CONTROLLER_BUTTON_A), "A");
    EXPECT_EQ(ZUN::SdlInputSource::ButtonName(SDL_CONTROLLER_BUTTON_START), "START");
    EXPECT_EQ(ZUN::SdlInputSource::ButtonName(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "LB");
    EXPECT_EQ(ZUN::SdlInputSource::ButtonName(SDL_CONTROLLER_BUTTON_INVALID), "");
    EXPECT_EQ(ZUN::SdlInputSource::AxisName(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), "RT");
    EXPECT_EQ(ZUN::SdlInputSource::AxisName(SDL_CONTROLLER_AXIS_LEFTX), "LX");
    EXPECT_EQ(ZUN::SdlInputSource::AxisName(SDL_CONTROLLER_AXIS_INVALID), "");
    EXPECT_FLOAT_EQ(ZUN::SdlInputSource::AxisValue(32767), 1.0f);
    EXPECT_FLOAT_EQ(ZUN::SdlInputSource::AxisValue(-32768), -1.0f);
    EXPECT_FLOAT_EQ(ZUN::SdlInputSource::AxisValue(0), 0.0f);
}

TEST(SdlInputSource, OpensHeadlessAndPollsNothingWithoutControllers)
{
    ZUN::CInputManager input;
    ZUN::SdlInputSource source;
    std::string error;
    EXPECT_FALSE(source.Open(nullptr, &error));
    if (!source.Open(&input, &error)) GTEST_SKIP() << "no SDL controller support here: " << error;
    source.Poll();
    source.Close();
    EXPECT_FALSE(source.IsOpen());
}

TEST(SdlInputSource, MotorsBecomeRumbleStrengthsHeldToTheirRange)
{
    const float nan = std::nanf("");
    const struct {
        int count;
        float m0, m1;
        uint16_t low, high;
    } cases[] = {
        {2, 1.0f, 0.5f, 65535, 32768}, {2, 0.0f, 1.0f, 0, 65535}, {1, 0.25f, 0.9f, 16384, 16384},
        {2, 2.0f, -1.0f, 65535, 0},   {2, nan, 0.5f, 0, 32768},  {0, 1.0f, 1.0f, 0, 0},
    };
    for (const auto& c : cases) {
        const float values[2] = {c.m0, c.m1};
        uint16_t low = 1, high = 1;
        ZUN::SdlInputSource::RumbleStrengths(c.count, values, low, high);
        EXPECT_EQ(low, c.low) << c.count << " " << c.m0;
        EXPECT_EQ(high, c.high) << c.count << " " << c.m1;
    }
    uint16_t low = 1, high = 1;
    ZUN::SdlInputSource::RumbleStrengths(2, nullptr, low, high);
    EXPECT_EQ(low + high, 0);
}

TEST(SdlInputSource, MotorsOfAPadWithoutAControllerAreOnlyRecorded)
{
    ZUN::CInputManager input;
    ZUN::SdlInputSource source;
    std::string error;
    if (!source.Open(&input, &error)) GTEST_SKIP() << "no SDL controller support here: " << error;
    // No controller on pad 0: the motors are recorded and nothing else happens.
    const float motors[2] = {1.0f, 0.5f};
    input.SetMotors(0, 2, motors, 100);
    EXPECT_EQ(input.GetPadFeedback(0)->motorCalls, 1u);
    source.Close();
    input.SetMotors(0, 2, motors, 100);
    EXPECT_EQ(input.GetPadFeedback(0)->motorCalls, 2u);
}

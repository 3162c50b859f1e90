// The SDL controller source: names and scaling, and a headless start with no controller.
#include "platform/input/SdlInputSource.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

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

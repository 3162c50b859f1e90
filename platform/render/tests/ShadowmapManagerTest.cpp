#include "platform/render/ShadowmapManager.h"

#include <gtest/gtest.h>

#include <cmath>

using ZUN::CShadowmapManager;

// The factor the first cascade is warped by: the plain one, times the table's by the camera's
// field of view when the switch asks for it, straight between the table's entries and its end
// entries beyond them; a factor below 0 or no number is no warp, and a plain factor of 0 none
// whatever the table says.
TEST(ShadowmapManagerWarp, TheFactorIsThePlainOneTimesTheTablesByTheFieldOfView)
{
    CShadowmapManager::LiSPSMParams p;
    p.fovToFactor = {{30.0f, 0.8f}, {38.0f, 0.8f}, {45.0f, 0.5f}, {80.0f, 0.3f}};
    struct Case {
        float adjust;
        bool fovDependent;
        float fov, expected;
    };
    const Case cases[] = {{0.9f, false, 60.0f, 0.9f}, {0.9f, false, 20.0f, 0.9f}, {1.0f, true, 20.0f, 0.8f},
                          {1.0f, true, 30.0f, 0.8f},  {1.0f, true, 34.0f, 0.8f},  {1.0f, true, 41.5f, 0.65f},
                          {1.0f, true, 45.0f, 0.5f},  {1.0f, true, 62.5f, 0.4f},  {1.0f, true, 80.0f, 0.3f},
                          {1.0f, true, 120.0f, 0.3f}, {1.0f, true, NAN, 0.8f},    {0.5f, true, 62.5f, 0.2f},
                          {2.0f, true, 45.0f, 1.0f},  {0.0f, true, 45.0f, 0.0f},  {0.0f, false, 45.0f, 0.0f}};
    for (const Case& c : cases) {
        p.adjustFactor = c.adjust;
        p.fovDependent = c.fovDependent;
        EXPECT_NEAR(c.expected, p.FactorForFov(c.fov), 1e-5f) << c.adjust << " " << c.fovDependent << " " << c.fov;
    }
    p.adjustFactor = 0.9f;
    // An empty table leaves the plain factor.
    p.fovDependent = true;
    p.fovToFactor.clear();
    EXPECT_FLOAT_EQ(0.9f, p.FactorForFov(50.0f));
    for (const float bad : {-0.5f, NAN, INFINITY, 0.0f}) {
        p.fovDependent = false;
        p.adjustFactor = bad;
        EXPECT_EQ(0.0f, p.FactorForFov(50.0f)) << bad;
        p.fovDependent = true;
        p.adjustFactor = 1.0f;
        p.fovToFactor = {{40.0f, bad}, {60.0f, 1.0f}};
        EXPECT_EQ(0.0f, p.FactorForFov(30.0f)) << bad;
    }
}

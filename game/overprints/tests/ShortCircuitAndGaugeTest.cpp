// The short circuit's flicker and needle drop by the game configuration's timings, the
// dashboard gauge's own rules (what the short circuit holds stays as it left it, the limiter
// never shows, the option hides it) and the start lights' switches.
#include <gtest/gtest.h>

#include <algorithm>

#include "HudRaceSupport.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/overprints/OverprintEnableDrawThreadsync.h"
#include "game/overprints/OverprintVisibility.h"
#include "platform/engine/ThreadManager.h"
#include "game/overprints/ShortCircuitEffect.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "libs/cameralib/core/Camera.h"
#include "game/overprints/ZVGOStartingGrid.h"
#include "libs/gamelib/PhysicsComponent.h"

namespace {

// Each minimum equals its maximum, so a length drawn between them can have only one value and the
// tests can check exact numbers. The flicker time of 100 outlasts the 2000 steps of 0.01 (20 in
// all) that the alpha test runs, so no steady spell interrupts its fade. Tests that need other
// timings change their own copy.
ShortCircuitEffect::Settings FlickerSettings()
{
    ShortCircuitEffect::Settings s;
    s.AlphaDependsOnDamage = true;
    s.FlickerTimeDependsOnDamage = false;
    s.StableTimeDependsOnDamage = false;
    s.MinAlpha = 50;
    s.MaxAlpha = 250;
    s.FadingSpeed = 3000;
    s.MinFlickerTime = s.MaxFlickerTime = 100.0f;
    s.MinStableTime = s.MaxStableTime = 1.0f;
    return s;
}

TEST(ShortCircuitEffect, WithAlphaByDamageAFlickeringReadOutFadesToTheDamagesFloorAndRisesAgain)
{
    ShortCircuitEffect effect(FlickerSettings(), 12345u);
    effect.level = 0.5f;
    int lowest = 255;
    bool roseAfterFloor = false;
    for (int i = 0; i < 2000; ++i) {
        effect.Step(0.01f);
        const ShortCircuitEffect::FadeChannel& f = effect.fades[0];
        ASSERT_EQ(f.state, ShortCircuitEffect::kFlickering) << "one long flicker";
        lowest = std::min(lowest, f.alpha);
        // The lowest alpha is updated first, so the step that reaches 150 cannot set the flag;
        // only a later, higher alpha can. A fade that overshot to 149 would never set it.
        if (lowest == 150 && f.alpha > 150) roseAfterFloor = true;
    }
    EXPECT_EQ(lowest, 150) << "250 - (250 - 50) x 0.5";
    EXPECT_TRUE(roseAfterFloor);

    // Without the damage link the floor is the configuration's lowest alpha.
    ShortCircuitEffect::Settings plain = FlickerSettings();
    // The level stays at 0.5, so a floor that still followed the damage would stop at 150 and
    // never reach 50.
    plain.AlphaDependsOnDamage = false;
    ShortCircuitEffect flat(plain, 12345u);
    flat.level = 0.5f;
    lowest = 255;
    for (int i = 0; i < 2000; ++i) {
        flat.Step(0.01f);
        lowest = std::min(lowest, flat.fades[0].alpha);
    }
    EXPECT_EQ(lowest, 50);
}

TEST(ShortCircuitEffect, SteadySpellsStretchByTheMissingDamageClampedBetweenOneAndTheMultiplier)
{
    // The stretch is (1 - level) x 10, kept between 1 and 10, times the steady time of 2. Level
    // 0.75 gives 2.5 and so 5; level 0 gives 10 and so 20; level 0.95 gives 0.5, raised to 1, and
    // so 2.
    const struct {
        float level;
        float steady;
    } cases[] = {{1.0f, 2.0f}, {0.75f, 5.0f}, {0.0f, 20.0f}, {0.95f, 2.0f}};
    for (const auto& c : cases) {
        ShortCircuitEffect::Settings s = FlickerSettings();
        s.StableTimeDependsOnDamage = true;
        s.StableTimeMultiplier = 10.0f;
        s.MinStableTime = s.MaxStableTime = 2.0f;
        s.MinFlickerTime = s.MaxFlickerTime = 0.05f;
        ShortCircuitEffect effect(s, 7u);
        effect.level = c.level;
        effect.Step(0.01f); // every spell starts flickering at once
        // A flicker of 0.05 ends well within ten steps of 0.01. The bound keeps a channel that
        // never settles from hanging the test; the assertion after it then reports the level.
        for (int i = 0; i < 10 && effect.fades[0].state == ShortCircuitEffect::kFlickering; ++i) effect.Step(0.01f);
        ASSERT_EQ(effect.fades[0].state, ShortCircuitEffect::kSteady) << c.level;
        EXPECT_FLOAT_EQ(effect.fades[0].steadyLength, c.steady) << "level " << c.level;
        EXPECT_FLOAT_EQ(effect.needles[0].steadyLength, c.steady) << "level " << c.level;
    }
}

TEST(ShortCircuitEffect, TheFirstStepAfterAResetTakesEveryElementAndTheNeedlesFallToTheirRest)
{
    ShortCircuitEffect::Settings s = FlickerSettings();
    s.NeedleFallSpeed = 3.0f;
    ShortCircuitEffect effect(s, 99u);
    effect.level = 0.6f;
    // The needle starts well above its rest, so it has 0.7 to fall and the exact check at the end
    // shows that the last step does not carry it past 0.1.
    effect.needles[0].value = 0.8f;
    effect.needles[0].rest = 0.1f;
    effect.Step(0.02f);
    for (const auto& f : effect.fades) EXPECT_EQ(f.state, ShortCircuitEffect::kFlickering);
    for (const auto& n : effect.needles) EXPECT_EQ(n.state, ShortCircuitEffect::kFalling);
    for (int i = 0; i < 400 && effect.needles[0].state == ShortCircuitEffect::kFalling; ++i) effect.Step(0.02f);
    EXPECT_EQ(effect.needles[0].state, ShortCircuitEffect::kAtRest);
    EXPECT_FLOAT_EQ(effect.needles[0].value, 0.1f) << "never below its rest";

    // The seed is read after the steps instead of being taken as 99, so the check holds whether or
    // not stepping has moved it. Reset leaves seed and level alone and clears the states; the
    // steady length of 0 is what lets the next step take every element at once.
    const uint32_t seed = effect.seed;
    effect.Reset();
    EXPECT_EQ(effect.seed, seed);
    EXPECT_FLOAT_EQ(effect.level, 0.6f);
    for (const auto& f : effect.fades) {
        EXPECT_EQ(f.state, ShortCircuitEffect::kSteady);
        EXPECT_EQ(f.alpha, 255);
        EXPECT_EQ(f.steadyLength, 0.0f);
    }
    for (const auto& n : effect.needles) EXPECT_EQ(n.state, ShortCircuitEffect::kNeedleSteady);
}

TEST(ShortCircuitEffect, TheSameSeedGivesTheSameFlicker)
{
    // Both effects need the same settings, seed, level and step lengths, since a difference in any
    // of them could part the two sequences.
    ShortCircuitEffect a(FlickerSettings(), 4242u), b(FlickerSettings(), 4242u);
    a.level = b.level = 0.3f;
    for (int i = 0; i < 300; ++i) {
        a.Step(0.016f);
        b.Step(0.016f);
        ASSERT_EQ(a.fades[1].alpha, b.fades[1].alpha) << i;
    }
}

TEST(GaugeDynamicRPM, WhatTheShortCircuitHoldsKeepsWhatItShowsAndTheLimiterNeverShows)
{
    HudTest::HudRace race;
    Overprints::ResetVisibility();
    CXR_ZVGOGaugeDynamicRPM gauge(nullptr);
    gauge.SetVehicle(race.Car(0));
    Physics::Engine& engine = race.rig.Physics(0).GetEngine();
    engine.m_sData.iGear = 3;
    // The limiter is given in revolutions per minute and the engine state in radians per second,
    // hence the division. The needle should then stand at the full ratio of 1.
    engine.m_sData.fRps = engine.GetProperties().fRpmLimiter / CXR_ZVGOGaugeDynamicRPM::kRpmPerRadian;
    // Switched on by hand first, so that finding it hidden afterwards proves that Update hides it.
    gauge.GetLimiter().SetVisible(true);
    gauge.Update(0.02f);
    EXPECT_STREQ(gauge.GetGear().GetGearText(), "2");
    EXPECT_NEAR(gauge.GetRevNeedle().GetRatio(), 1.0f, 1e-3f);
    EXPECT_FALSE(gauge.GetLimiter().IsVisible()) << "at the limiter too";

    gauge.SetHeld(CXR_ZVGOGaugeDynamicRPM::kHeldGear, true);
    gauge.SetHeld(CXR_ZVGOGaugeDynamicRPM::kHeldRevNeedle, true);
    // The engine still turns at the limiter, so an update that ignored the hold would pull the
    // needle from 0.25 back to 1. The gear works the same way: index 5 would read "4", as the text
    // is one less than the index.
    gauge.GetRevNeedle().SetValue(0.25f);
    engine.m_sData.iGear = 5;
    gauge.Update(0.02f);
    EXPECT_STREQ(gauge.GetGear().GetGearText(), "2") << "held: the controller leaves it";
    EXPECT_FLOAT_EQ(gauge.GetRevNeedle().GetRatio(), 0.25f);
    gauge.ReleaseAll();
    // The release is followed by an update, which brings the gear text up to date with the engine.
    gauge.Update(0.02f);
    EXPECT_STREQ(gauge.GetGear().GetGearText(), "4");
}

TEST(GaugeDynamicRPM, DrawnOnlyWithTheOptionOnWhileTheHudShowsAndTheCameraShowsIt)
{
    Overprints::ResetVisibility();
    CXR_ZVGOGaugeDynamicRPM gauge(nullptr);
    EXPECT_FALSE(gauge.OnBeforeFrame(0.02f)) << "the option starts off";
    gauge.SetGaugeShown(true);
    EXPECT_TRUE(gauge.OnBeforeFrame(0.02f));
    gauge.SetCameraHidesGauge(true);
    EXPECT_FALSE(gauge.OnBeforeFrame(0.02f));
    gauge.SetCameraHidesGauge(false);
    // Passing false lowers the show count, here from 1 to 0, which hides the gauge although its
    // own option is on and the camera allows it. The count is shared between tests, hence the
    // resets around this one.
    Overprints::IncrementOnlineModalCount(false);
    EXPECT_FALSE(gauge.OnBeforeFrame(0.02f));
    Overprints::ResetVisibility();
    gauge.SetKilometreUnit(true);
    EXPECT_TRUE(gauge.GetKilometreImage().IsVisible());
    EXPECT_FALSE(gauge.GetMileImage().IsVisible());
    EXPECT_EQ(gauge.GetSpeed().GetUnit(), Widgets::Racing::Speed::kKmh);
}

// The race's camera decides whether the gauge goes with its picture: the driving cameras show
// the race's interface, the replay's film the cars without it; no camera leaves the gauge on.
TEST(GaugeDynamicRPM, ACameraThatDoesNotShowTheRacesInterfaceHidesTheGauge)
{
    cameralib::CXR_Camera::SXR_Params driving, replay;
    driving.m_bShowUserInterface = true;
    // The last camera never gets parameters and counts as one that hides the gauge, unlike a null
    // camera, which leaves it on. The replay parameters keep their default for the interface flag,
    // so that case rests on the default being off.
    cameralib::CXR_Camera withInterface, without, unset;
    withInterface.SetParams(&driving);
    without.SetParams(&replay);
    const struct {
        const char* camera;
        const cameralib::CXR_Camera* shown;
        bool hides;
    } cases[] = {{"none", nullptr, false}, {"driving", &withInterface, false}, {"replay", &without, true},
                 {"without parameters", &unset, true}};
    for (const auto& c : cases) EXPECT_EQ(c.hides, CXR_ZVGOGaugeDynamicRPM::CameraHidesGauge(c.shown)) << c.camera;
}

TEST(StartingGrid, TheLightsHideByEitherSemaphoreSwitchAndBeforeSetUpOnlyTheShowCountDecides)
{
    Overprints::ResetVisibility();
    CXR_ZVGOStartingGrid lights(nullptr);
    EXPECT_TRUE(lights.OnBeforeFrame(0.02f)) << "no configuration yet";
    Overprints::IncrementOnlineModalCount(false);
    EXPECT_FALSE(lights.OnBeforeFrame(0.02f));
    Overprints::ResetVisibility();

    // Both the player's option and the mode's setting must be on for the lights to be drawn;
    // either one off is enough to hide them.
    const struct {
        bool player;
        bool mode;
        bool drawn;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        GameData::VideoOptions video;
        video.m_bSemaphore = c.player;
        GameData::OverprintConfig config;
        config.SetOptions(nullptr, &video);
        config.m_HudSettings.m_bSemaphore = c.mode;
        // The options and configuration live for one pass of the loop, so the lights are set up
        // with the new ones before they are asked again.
        lights.Setup(&config);
        EXPECT_EQ(lights.OnBeforeFrame(0.02f), c.drawn) << c.player << c.mode;
    }
}

TEST(OverprintEnableDrawThreadsync, OneIsAddedAndTheSyncPointCopiesTheShowCount)
{
    Overprints::ResetVisibility();
    {
        ZUN::CThreadManager threads;
        OverprintEnableDrawThreadsync* sync = OverprintEnableDrawThreadsync::Install(&threads);
        ASSERT_NE(sync, nullptr);
        EXPECT_EQ(OverprintEnableDrawThreadsync::Install(&threads), sync) << "added once";
        threads.RunFrame();
        EXPECT_EQ(threads.GetSyncCount(), 1u) << "it stays after its pass";
        // The live count drops to 0 here, but drawing reads the copy taken during RunFrame, still
        // 1. Only the next run of the third hooks brings the copy to 0.
        Overprints::IncrementOnlineModalCount(false);
        EXPECT_EQ(OverprintEnableDrawThreadsync::GetDrawShowCount(), 1) << "until the next sync point";
        threads.RunThirdHooks();
        EXPECT_EQ(OverprintEnableDrawThreadsync::GetDrawShowCount(), 0);
    }
    EXPECT_EQ(OverprintEnableDrawThreadsync::GetInstalled(), nullptr) << "gone with its thread manager";
    // The count was left at 0, which would hide the overprints in a later test that did not reset
    // it.
    Overprints::ResetVisibility();
}

} // namespace

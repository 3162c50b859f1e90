// The engine's own sounds: its speed and torque on the script's scale, the backfire's
// accumulate-and-crackle machine and the gearbox whine's inputs and oscillator.
#include "game/audio/BackFireSound.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/TransmissionSound.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/soundlib/WaveForm.h"

using SoundTest::Entry;

namespace {

// Drives three engine sound parts with hand-set inputs and compares the numbers they keep. The
// engine part maps speed and torque onto the script's scale, and the torque it passes on becomes a
// weight for the transmission's wave forms. The backfire part is a state machine fed one input and
// one frame length at a time: it gathers time on the power, turns that into a duration and a gain
// at the lift-off, and plays in the frames that follow. Backfire tests that need real samples
// build a library first; the others work on plain objects.
TEST(EngineSpeedAndTorque, TheCarsSpeedRangeMapsOntoTheScriptsWithTheOverRevLimit)
{
    DUN_CarEngineSound engine("Engine");
    engine.SetRpm(7000.0f);
    EXPECT_FLOAT_EQ(engine.soundRpm, 5500.0f) << "5000 × 1.1 at most";
    engine.uiMinRpm = 800.0f;
    engine.uiMaxRpm = 7000.0f;
    // 2750 is halfway from idle 500 to the maximum 5000, so the result is halfway from 800 to
    // 7000: 800 + 0.5 × 6200 = 3900.
    engine.SetRpm(2750.0f);
    EXPECT_FLOAT_EQ(engine.soundRpm, 3900.0f);
    engine.SetRpm(500.0f);
    EXPECT_FLOAT_EQ(engine.soundRpm, 800.0f) << "idle plays at the script's bottom";
    // With equal limits the range is 0 and cannot be divided by; the script's bottom is the
    // result.
    engine.vehicleMaxRpm = engine.vehicleIdleRpm = 0.0f;
    engine.SetRpm(3000.0f);
    EXPECT_FLOAT_EQ(engine.soundRpm, 800.0f) << "no limits yet: no range to map from";
}

TEST(EngineSpeedAndTorque, TorqueIsSmoothedBelowNinetyPercentAndAnEngineBrakeGivesNone)
{
    DUN_CarEngineSound engine("Engine");
    // A gear other than neutral, since in gear 0 the transmission torque comes out as 0.
    engine.gear = 3;
    engine.soundRpm = 1000.0f; // below 0.9 × 5000
    engine.torque = 100.0f;
    // The old value keeps three tenths: 0.3 × 100 + 0.7 × 50 = 65. The transmission torque gets
    // the 50 unsmoothed.
    engine.SetTorque(50.0f);
    EXPECT_FLOAT_EQ(engine.torque, 65.0f);
    EXPECT_FLOAT_EQ(engine.transmissionTorque, 50.0f);
    engine.torque = 100.0f;
    engine.soundRpm = 4500.0f;
    engine.SetTorque(50.0f);
    EXPECT_FLOAT_EQ(engine.torque, 50.0f) << "at 90 % and above the torque is taken as it is";
    engine.SetTorque(-10.0f);
    EXPECT_FLOAT_EQ(engine.torque, 0.0f);
    EXPECT_FLOAT_EQ(engine.transmissionTorque, -10.0f) << "the whine and the backfire hear the engine brake";
    engine.SetTorque(500.0f);
    EXPECT_FLOAT_EQ(engine.torque, 100.0f) << "at most the car's maximum";
    engine.gear = 0;
    engine.SetTorque(80.0f);
    EXPECT_FLOAT_EQ(engine.transmissionTorque, 0.0f) << "neutral";
    EXPECT_FLOAT_EQ(engine.torque, 80.0f);
}

// Fixture for the tests that need a real sound. A test on numbers alone can skip SetUpSounds, and
// the library and both sounds then stay null.
class EngineSoundsTest : public AudioTest::Fixture {
protected:
    // A 3D loop and a 2D one-shot from a library of their own.
    void SetUpSounds()
    {
        Start();
        // The order here sets the template indexes used below: 0 is the 3D Crackle, 1 the 2D
        // Click.
        WriteBank("Sfx/Kit/Kit.xwb", {Entry("Crackle"), Entry("Click")});
        WritePack("Sfx/Kit/Kit.xml", Wave("Crackle", "c.wav", 4, true) + Wave("Click", "k.wav", 4, false));
        m_lib = m_manager->CreateSoundLib("Sfx\\Kit\\Kit.xml", false, false, nullptr);
        ASSERT_NE(m_lib, nullptr) << m_manager->GetLastError();
        m_sound3D = m_lib->GetSoundTemplate(0)->CreateSound();
        m_sound2D = m_lib->GetSoundTemplate(1)->CreateSound();
    }
    void TearDown() override
    {
        if (m_lib) m_manager->DestroySoundLib(m_lib);
        AudioTest::Fixture::TearDown();
    }
    // Frames of `seconds` each at input x until `total` seconds have passed.
    static void Feed(CXR_BackFireSound& backfire, float x, float seconds, float total)
    {
        // The added half rounds to the nearest frame: a quotient that falls just short of 30 would
        // otherwise be cut to 29, and the gathered time would be a frame short.
        const int frames = int(total / seconds + 0.5f);
        for (int i = 0; i < frames; ++i) backfire.Update(x, seconds, {}, {});
    }
    CXR_SoundLib* m_lib = nullptr;
    CXR_Sound* m_sound3D = nullptr;
    CXR_Sound* m_sound2D = nullptr;
};

TEST_F(EngineSoundsTest, ALiftOffAfterThreeSecondsOnThePowerCracklesTenSecondsAtAThirdOfTheSpan)
{
    SetUpSounds();
    CXR_BackFireSound backfire;
    // SetSound returns true for a refusal and false for success, the reverse of AddWaveForm below.
    EXPECT_TRUE(backfire.SetSound(m_sound2D)) << "a 2D sound is refused";
    EXPECT_EQ(backfire.GetSound(), nullptr);
    EXPECT_FALSE(backfire.SetSound(m_sound3D));
    backfire.SetViewAttenuator(0.5f);
    Feed(backfire, 150.0f, 0.1f, 3.0f);
    EXPECT_EQ(backfire.GetState(), CXR_BackFireSound::kAccumulating);
    EXPECT_NEAR(backfire.GetAccumulated(), 3.0f, 1e-4f);
    // The input falls below the release threshold, which ends the gathering and sets duration and
    // gain. This frame takes nothing off the new duration yet; the sample is looked for after the
    // next one.
    backfire.Update(-20.0f, 0.1f, {}, {});
    ASSERT_EQ(backfire.GetState(), CXR_BackFireSound::kPlaying);
    // Three seconds lie a third of the way along a span from 1 to 7 s, (3 - 1) / (7 - 1). The
    // duration is then 0.5 + 29.5 / 3 = 10.33 s and the gain 0.3 + 0.7 / 3 = 0.533.
    EXPECT_NEAR(backfire.GetRemaining(), 0.5f + 29.5f / 3.0f, 1e-3f);
    EXPECT_NEAR(backfire.GetGain(), 0.3f + 0.7f / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(backfire.GetAccumulated(), 0.0f);

    backfire.Update(0.0f, 0.5f, {}, {});
    EXPECT_TRUE(m_sound3D->IsPlaying());
    EXPECT_TRUE(m_sound3D->IsLooping());
    EXPECT_FLOAT_EQ(m_sound3D->GetLevel(), 0.3f);
    EXPECT_NEAR(m_sound3D->GetGain(), 0.5f * backfire.GetGain(), 1e-6f);
    // 10.33 s: 0.5 s frames until less than the fade time (1 s) is left.
    for (int i = 1; i < 18; ++i) backfire.Update(0.0f, 0.5f, {}, {});
    EXPECT_EQ(backfire.GetState(), CXR_BackFireSound::kPlaying) << "1.33 s left";
    EXPECT_GT(m_sound3D->GetGain(), 0.0f);
    backfire.Update(0.0f, 0.5f, {}, {});
    EXPECT_EQ(backfire.GetState(), CXR_BackFireSound::kIdle) << "0.83 s left: cut";
    EXPECT_FLOAT_EQ(m_sound3D->GetGain(), 0.0f);
    EXPECT_FLOAT_EQ(backfire.GetRemaining(), 0.0f);
}

TEST_F(EngineSoundsTest, ShortSpellsGoBackToIdleLongOnesTakeTheMaximaAndThePowerEndsACrackle)
{
    SetUpSounds();
    // Remaining and gain of 1 in the first case are what the object holds when no crackle has been
    // worked out; the other two cases reach the upper ends, 30 s and 1.
    const struct {
        float onPower;
        int state;
        float remaining;
        float gain;
    } cases[] = {
        {0.8f, CXR_BackFireSound::kIdle, 1.0f, 1.0f},      // not more than the time threshold
        {20.0f, CXR_BackFireSound::kPlaying, 30.0f, 1.0f}, // counted as the maximum time
        {7.0f, CXR_BackFireSound::kPlaying, 30.0f, 1.0f},
    };
    // Each case gets a new object, as state and gathered time carry over between frames. The sound
    // is shared and goes on being used after each object is gone.
    for (const auto& c : cases) {
        CXR_BackFireSound backfire;
        backfire.SetSound(m_sound3D);
        Feed(backfire, 150.0f, 0.1f, c.onPower);
        backfire.Update(-20.0f, 0.1f, {}, {});
        EXPECT_EQ(backfire.GetState(), c.state) << c.onPower;
        EXPECT_NEAR(backfire.GetRemaining(), c.remaining, 1e-3f) << c.onPower;
        EXPECT_NEAR(backfire.GetGain(), c.gain, 1e-4f) << c.onPower;
    }
    // Between the thresholds the accumulation goes on until the next lift-off.
    CXR_BackFireSound backfire;
    backfire.SetSound(m_sound3D);
    // Half a second on the power is too short by itself. Input 0 lies above the release threshold
    // and so still counts: 0.5 + 1.0 = 1.5 s, enough for a crackle at the lift-off.
    Feed(backfire, 150.0f, 0.1f, 0.5f);
    Feed(backfire, 0.0f, 0.1f, 1.0f);
    EXPECT_EQ(backfire.GetState(), CXR_BackFireSound::kAccumulating);
    EXPECT_NEAR(backfire.GetAccumulated(), 1.5f, 1e-4f);
    backfire.Update(-20.0f, 0.1f, {}, {});
    ASSERT_EQ(backfire.GetState(), CXR_BackFireSound::kPlaying);
    backfire.Update(0.0f, 0.1f, {}, {});
    ASSERT_TRUE(m_sound3D->IsPlaying());
    backfire.Update(12.0f, 0.1f, {}, {});
    EXPECT_EQ(backfire.GetState(), CXR_BackFireSound::kIdle) << "12 is above the deactivation threshold 10";
    EXPECT_FLOAT_EQ(m_sound3D->GetGain(), 0.0f);
    EXPECT_TRUE(m_sound3D->IsPlaying()) << "it loops on silently until the next crackle";
}

TEST_F(EngineSoundsTest, SettersKeepTheirRangesAndAMaximumTimeAtTheThresholdGivesTheMaxima)
{
    CXR_BackFireSound backfire;
    backfire.SetMinGain(1.4f);
    EXPECT_FLOAT_EQ(backfire.GetMinGain(), 1.0f);
    backfire.SetMaxGain(-0.5f);
    EXPECT_FLOAT_EQ(backfire.GetMaxGain(), 0.0f);
    backfire.SetFadeTime(-2.0f);
    EXPECT_FLOAT_EQ(backfire.GetFadeTime(), 0.0f);
    // The release threshold is the one here that may be negative, since a lift-off shows as a
    // negative input.
    backfire.SetReleaseTreshold(-40.0f);
    EXPECT_FLOAT_EQ(backfire.GetReleaseTreshold(), -40.0f);
    for (void (CXR_BackFireSound::*set)(float) :
         {&CXR_BackFireSound::SetMinDuration, &CXR_BackFireSound::SetMaxDuration,
          &CXR_BackFireSound::SetAccumulatorTreshold, &CXR_BackFireSound::SetDeactivationTreshold,
          &CXR_BackFireSound::SetTimeTreshold, &CXR_BackFireSound::SetMaxTimeValueAccumulator})
        (backfire.*set)(-1.0f);
    EXPECT_FLOAT_EQ(backfire.GetMinDuration(), 0.0f);
    EXPECT_FLOAT_EQ(backfire.GetMaxDuration(), 0.0f);
    EXPECT_FLOAT_EQ(backfire.GetAccumulatorTreshold(), 0.0f);
    EXPECT_FLOAT_EQ(backfire.GetDeactivationTreshold(), 0.0f);
    EXPECT_FLOAT_EQ(backfire.GetTimeTreshold(), 0.0f);
    EXPECT_FLOAT_EQ(backfire.GetMaxTimeValue(), 0.0f);

    // A maximum time equal to the threshold: no span to scale over, the maxima.
    CXR_BackFireSound equal;
    // The 3 s fed below are more than the threshold 2, but the span 2 - 2 is 0, so no fraction can
    // be formed. No sound is set either: state, duration and gain move on without one.
    equal.SetTimeTreshold(2.0f);
    equal.SetMaxTimeValueAccumulator(2.0f);
    equal.SetMaxDuration(12.0f);
    Feed(equal, 150.0f, 0.5f, 3.0f);
    equal.Update(-20.0f, 0.5f, {}, {});
    ASSERT_EQ(equal.GetState(), CXR_BackFireSound::kPlaying);
    EXPECT_FLOAT_EQ(equal.GetRemaining(), 12.0f);
    EXPECT_FLOAT_EQ(equal.GetGain(), 1.0f);
}

TEST_F(EngineSoundsTest, ADisabledBackfireIsSilencedInPlaceAndACloneHasItsOwnSound)
{
    SetUpSounds();
    CXR_BackFireSound backfire;
    backfire.SetSound(m_sound3D);
    backfire.SetMinDuration(2.0f);
    backfire.sampleIndex = 3;
    backfire.SetViewAttenuator(0.7f);
    Feed(backfire, 150.0f, 0.1f, 2.0f);
    backfire.Update(-20.0f, 0.1f, {}, {});
    backfire.Update(0.0f, 0.1f, {}, {});
    ASSERT_GT(m_sound3D->GetGain(), 0.0f);
    backfire.enabled = false;
    const float remaining = backfire.GetRemaining();
    backfire.Update(0.0f, 0.1f, {}, {});
    EXPECT_FLOAT_EQ(m_sound3D->GetGain(), 0.0f);
    EXPECT_EQ(backfire.GetState(), CXR_BackFireSound::kPlaying);
    EXPECT_FLOAT_EQ(backfire.GetRemaining(), remaining) << "nothing moves while disabled";

    // The clone copies settings and even the remaining time, but starts idle and enabled although
    // its source is playing and disabled. It belongs to the caller, who deletes it.
    CXR_BackFireSound* clone = backfire.Clone();
    ASSERT_NE(clone->GetSound(), nullptr);
    EXPECT_NE(clone->GetSound(), m_sound3D);
    EXPECT_EQ(clone->GetSound()->GetOwner(), m_sound3D->GetOwner()) << "from the same template";
    EXPECT_FLOAT_EQ(clone->GetMinDuration(), 2.0f);
    EXPECT_EQ(clone->sampleIndex, 3);
    EXPECT_FLOAT_EQ(clone->GetRemaining(), remaining);
    EXPECT_EQ(clone->GetState(), CXR_BackFireSound::kIdle);
    EXPECT_TRUE(clone->enabled);
    EXPECT_FLOAT_EQ(clone->GetViewAttenuator(), 1.0f);
    delete clone;

    // Reset clears a setting, the fade time, as well as the running values.
    backfire.Reset();
    EXPECT_FLOAT_EQ(backfire.GetRemaining(), 0.0f);
    EXPECT_FLOAT_EQ(backfire.GetGain(), 0.0f);
    EXPECT_FLOAT_EQ(backfire.GetFadeTime(), 0.0f);
}

// A transmission of two wave forms on an engine in third at 80 km/h.
struct Whine {
    // Declared before the transmission, which takes its address, and so also destroyed after it.
    DUN_CarEngineSound engine{"Engine"};
    DUN_TransmissionSound transmission{&engine};
    Whine()
    {
        engine.gear = 3;
        engine.vehicleSpeed = 80.0f;
        engine.maxTorque = 400.0f;
        engine.minTorque = -100.0f;
        // A speed of 0 keeps the speed term out of the oscillator's phase, which then moves by the
        // frame time alone.
        engine.soundRpm = 0.0f;
        transmission.oscillatorActive = false;
        transmission.transmissionAttenuator = 0.5f;
        EXPECT_TRUE(transmission.AddWaveForm(new CXR_WaveForm("WaveForm0")));
        EXPECT_TRUE(transmission.AddWaveForm(new CXR_WaveForm("WaveForm1")));
    }
    void Update(uint32_t ms = 16) { transmission.Update(ms, {}, {}); }
};

TEST(TransmissionSound, RoadSpeedDrivesPitchAndGainAndTheTorqueWeighsBoth)
{
    Whine w;
    w.engine.SetTorque(200.0f);
    w.Update();
    for (int i = 0; i < 2; ++i) {
        const CXR_WaveForm* f = w.transmission.GetWaveForm(i);
        EXPECT_TRUE(f->IsEnabled());
        EXPECT_FLOAT_EQ(f->GetFreqInput(), 80.0f);
        EXPECT_FLOAT_EQ(f->GetGainInput(), 80.0f);
        EXPECT_FLOAT_EQ(f->GetFreqWeightInput(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetGainWeightInput(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetGainGlobalWeight(), 0.5f);
    }
    w.engine.gear = 0;
    // The torque is set again because this is the call that turns neutral into a transmission
    // torque of 0.
    w.engine.SetTorque(200.0f);
    w.Update();
    EXPECT_FLOAT_EQ(w.transmission.GetWaveForm(0)->GetGainInput(), 0.0f) << "silent in neutral";
    EXPECT_FLOAT_EQ(w.transmission.GetWaveForm(0)->GetGainWeightInput(), 0.0f);
    w.transmission.active = false;
    w.Update();
    EXPECT_FALSE(w.transmission.GetWaveForm(1)->IsEnabled());
    EXPECT_FALSE(w.transmission.AddWaveForm(nullptr));
    EXPECT_TRUE(w.transmission.AddWaveForm(new CXR_WaveForm("WaveForm2")));
    EXPECT_TRUE(w.transmission.AddWaveForm(new CXR_WaveForm("WaveForm3")));
    // A refused form stays with the caller, so this one can live on the stack.
    CXR_WaveForm fifth("WaveForm4");
    EXPECT_FALSE(w.transmission.AddWaveForm(&fifth)) << "four slots";
    EXPECT_FALSE(fifth.IsEnabled());
    EXPECT_EQ(w.transmission.GetWaveForm(4), nullptr);
}

TEST(TransmissionSound, TheEngineBrakeWeighsByTheMinimumTorqueAndTheOscillatorWavesIt)
{
    // An engine brake is weighed against the minimum torque: -50 / -100 = 0.5. The oscillator then
    // adds its amplitude times the sine of the phase, over a period of 1000: at 250 that is 0.5 +
    // 0.3 = 0.8, at 750 it is 0.5 - 0.7 = -0.2, held at 0.
    const struct {
        bool oscillator;
        float startPhase;
        float amplitude;
        float minTorque;
        float weight;
    } cases[] = {
        {false, 0.0f, 1.0f, -100.0f, 0.5f},
        {true, 250.0f, 0.3f, -100.0f, 0.8f}, // sin at a quarter period: +0.3
        {true, 750.0f, 0.7f, -100.0f, 0.0f}, // three quarters: -0.7, clamped
        {false, 0.0f, 1.0f, 0.0f, 0.0f},     // no engine brake torque: no division
        {true, 250.0f, 0.3f, 0.0f, 0.3f},
    };
    for (const auto& c : cases) {
        Whine w;
        w.engine.minTorque = c.minTorque;
        w.transmission.oscillatorActive = c.oscillator;
        w.transmission.oscillatorAmplitude = c.amplitude;
        w.transmission.phase = c.startPhase;
        w.engine.SetTorque(-50.0f);
        // A frame of 0 ms at speed 0 leaves the phase where the case put it.
        w.Update(0);
        EXPECT_NEAR(w.transmission.GetWaveForm(0)->GetGainWeightInput(), c.weight, 1e-3f)
            << c.startPhase << " " << c.minTorque;
        EXPECT_NEAR(w.transmission.GetWaveForm(1)->GetFreqWeightInput(), c.weight, 1e-3f);
    }
}

TEST(TransmissionSound, ThePhaseStepsByTheFrameAndTheSpeedTermAndWrapsPastThePeriod)
{
    Whine w;
    w.transmission.oscillatorActive = true;
    w.engine.soundRpm = 2000.0f; // 2000 / 50: 40 a frame
    w.Update();
    EXPECT_FLOAT_EQ(w.transmission.phase, 56.0f);
    w.Update();
    EXPECT_FLOAT_EQ(w.transmission.phase, 112.0f);
    // 990 + 16 = 1006 passes 1000. The overshoot of 6 is dropped, and the 40 is added after the
    // wrap.
    w.transmission.phase = 990.0f;
    w.Update();
    EXPECT_FLOAT_EQ(w.transmission.phase, 40.0f) << "1006 is past 1000: back to 0, then the speed term";
    w.transmission.oscillatorActive = false;
    w.Update();
    EXPECT_FLOAT_EQ(w.transmission.phase, 40.0f) << "no oscillator, no phase";

    w.transmission.rpmDivisor = 0;
    w.transmission.oscillatorActive = true;
    w.Update();
    EXPECT_FLOAT_EQ(w.transmission.phase, 56.0f) << "a divisor of 0 adds no speed term";
    // Destroy lets go of the engine and the forms but leaves the oscillator switch as it was.
    w.transmission.Destroy();
    EXPECT_EQ(w.transmission.owner, nullptr);
    EXPECT_EQ(w.transmission.GetWaveForm(0), nullptr);
    EXPECT_TRUE(w.transmission.oscillatorActive);
}

} // namespace

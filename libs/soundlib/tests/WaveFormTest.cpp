// Wave forms: curve values, weighting, range rules and the clamps of the frequency.
#include "SoundTestSupport.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/WaveForm.h"
#include "platform/engine/Sound.h"

using SoundTest::Entry;

namespace {

// Checks how a wave form turns its inputs into a gain and a frequency, first by itself and then on
// a real sound. The helpers here fill the seven points of each curve at inputs 0 to 6000, with a
// gain that rises to 1 at 2000 and stays there. The plain tests ask the wave form for values
// directly, while those on the WaveFormSound fixture bind it to a looping sound, where the inputs
// take effect at Update.
void SetLinearGain(CXR_WaveForm& w)
{
    const float gains[7][2] = {{0, 0}, {1000, 0.5f}, {2000, 1}, {3000, 1}, {4000, 1}, {5000, 1}, {6000, 1}};
    for (int i = 6; i >= 0; --i) w.SetGainPoint(i, gains[i][0], gains[i][1], true, false);
}

// Spreads the frequencies evenly from low to high over inputs 0 to 6000: 1000 and 7000 give 4000
// at input 3000. Equal ends make a flat curve.
void SetFrequencies(CXR_WaveForm& w, float low, float high)
{
    for (int i = 0; i < 7; ++i) w.SetFreqPoint(i, float(i) * 1000.0f, low + (high - low) * float(i) / 6.0f, true, false);
}

} // namespace

TEST(WaveForm, GainFollowsTheCurveTheAdjusterAndTheWeights)
{
    CXR_WaveForm w("engine");
    SetLinearGain(w);
    w.SetGainInput(1500);
    // Input 1500 lies midway between the points (1000, 0.5) and (2000, 1), which gives 0.75.
    EXPECT_FLOAT_EQ(w.CalculateGain(), 0.75f);
    w.SetGainWeightAdjuster(0.8f);
    w.SetGainWeightInput(0.4f);
    // The weight input is divided by the adjuster and capped at 1: 0.4 / 0.8 halves the gain,
    // while 0.9 is above 0.8 and leaves it whole.
    EXPECT_FLOAT_EQ(w.CalculateGain(), 0.375f);
    w.SetGainWeightInput(0.9f);
    EXPECT_FLOAT_EQ(w.CalculateGain(), 0.75f);
    w.SetGainLimiter(0.5f);
    w.SetGainGlobalWeight(0.5f);
    // Limiter and global weight both multiply the result: 0.75 * 0.5 * 0.5 = 0.1875.
    EXPECT_FLOAT_EQ(w.CalculateGain(), 0.1875f);
}

TEST(WaveForm, PointsKeepTheirOrderUnlessToldOtherwise)
{
    CXR_WaveForm w("x");
    SetFrequencies(w, 1000, 7000);
    // Point 3 sits between inputs 2000 and 4000, so 1500 is refused and the point stays as it was.
    // The last argument lifts this rule, but neither flag allows index 7, since the curve ends at
    // 6.
    EXPECT_FALSE(w.SetFreqPoint(3, 1500, 5, false, false));
    EXPECT_EQ(w.GetFreqPoint(3).input, 3000.0f);
    EXPECT_TRUE(w.SetFreqPoint(3, 2500, 5, false, false));
    EXPECT_TRUE(w.SetFreqPoint(3, 1500, 5, false, true));
    EXPECT_EQ(w.GetFreqPoint(3).input, 1500.0f);
    EXPECT_FALSE(w.SetFreqPoint(7, 9000, 5, false, false));
    EXPECT_FALSE(w.SetFreqPoint(7, 9000, 5, true, false)) << "never written past the curve";
    EXPECT_FALSE(w.SetGainPoint(0, -1, 0, false, false));
    EXPECT_TRUE(w.SetGainPoint(6, 10, 1, false, false));
}

// Supplies a single 3D sound in category 4, made from a bank wave of 22050 Hz. The library goes
// before the base class shuts the manager down.
class WaveFormSound : public SoundTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Start();
        WriteBank("Sfx/W/W.xwb", {Entry("Engine", 22050, 1000)});
        WritePack("Sfx/W/W.xml", Wave("Engine", "e.wav", 4, true));
        m_lib = m_manager->CreateSoundLib("Sfx\\W\\W.xml", false, false, nullptr);
        ASSERT_TRUE(m_lib);
        m_sound = m_lib->GetSoundTemplate(0)->CreateSound();
    }
    void TearDown() override
    {
        m_manager->DestroySoundLib(m_lib);
        Fixture::TearDown();
    }
    CXR_SoundLib* m_lib = nullptr;
    CXR_Sound* m_sound = nullptr;
};

TEST_F(WaveFormSound, UpdateDrivesALoopingSoundWithWeightedValues)
{
    CXR_WaveForm w("engine");
    SetLinearGain(w);
    SetFrequencies(w, 11025, 44100);
    w.BindSound(m_sound, false);
    w.Update(10);
    EXPECT_FALSE(m_sound->IsPlaying()) << "a disabled wave form does nothing";
    w.SetEnabled(true);
    w.SetGainInput(1500);
    w.SetFreqInput(0);
    w.SetGainWeight(0.5f);
    w.SetGainWeightInput(0.5f);
    w.Update(10);
    // The weight says how much of the gain follows the weight input; the rest is constant. Here
    // that is 0.75 * 0.5 * 0.5 + 0.75 * 0.5 = 0.5625.
    EXPECT_FLOAT_EQ(w.GetGain(), 0.5625f);
    EXPECT_FLOAT_EQ(m_sound->GetGain(), 0.5625f);
    EXPECT_EQ(w.GetFrequency(), 11025);
    EXPECT_TRUE(m_sound->IsPlaying());
    EXPECT_TRUE(m_sound->IsLooping());
    EXPECT_FLOAT_EQ(m_sound->GetEngineSound()->GetRatio(), 0.5f);

    // Inverted, a weight input of 0.2 counts as 0.8.
    w.invertGainWeight = true;
    w.SetGainWeightInput(0.2f);
    w.Update(10);
    EXPECT_FLOAT_EQ(w.GetGain(), 0.8f * 0.75f * 0.5f + 0.5f * 0.75f);
    w.invertGainWeight = false;
    w.weightInputFloor = 0.2f;
    w.SetGainWeightInput(0.1f);
    w.Update(10);
    EXPECT_FLOAT_EQ(w.GetGain(), 0.375f) << "below the floor the weight input counts as 0";
    // Above the floor the input is stretched over what remains: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    w.SetGainWeightInput(0.6f);
    w.Update(10);
    EXPECT_FLOAT_EQ(w.GetGain(), 0.75f * 0.5f * 0.5f + 0.5f * 0.75f);
    // Disabling stops the sound at once, without waiting for an Update.
    w.SetEnabled(false);
    EXPECT_FALSE(m_sound->IsPlaying());
}

TEST_F(WaveFormSound, FrequencyIsClampedAndInputsOutOfRangeSilence)
{
    CXR_WaveForm w("x");
    SetLinearGain(w);
    w.BindSound(m_sound, false);
    w.SetEnabled(true);
    w.SetGainInput(3000);
    const struct {
        // Results are held within 200 and 99999. The 1000 to 7000 case comes last because its
        // curve is still in use below, where input 0 stands for 1000.
        float low, high, input;
        int expected;
    } cases[] = {{150, 150, 3000, 200}, {120000, 120000, 3000, 99999}, {1000, 7000, 3500, 4500}};
    for (const auto& c : cases) {
        SetFrequencies(w, c.low, c.high);
        w.SetFreqInput(c.input);
        w.Update(10);
        EXPECT_EQ(w.GetFrequency(), c.expected) << c.low;
    }
    w.SetFreqInput(-5);
    w.Update(10);
    EXPECT_FALSE(m_sound->IsPlaying());
    // With this set, an input below the curve takes the first point's value and no longer silences
    // the sound.
    w.freqBelowAllowed = true;
    w.Update(10);
    EXPECT_TRUE(m_sound->IsPlaying());
    EXPECT_EQ(w.GetFrequency(), 1000);
    w.SetGainInput(7000);
    w.Update(10);
    EXPECT_FALSE(m_sound->IsPlaying());
    w.BindSound(nullptr, true);
    EXPECT_EQ(w.GetSound(), nullptr);
    EXPECT_EQ(w.soundIndex, -1);
}

TEST_F(WaveFormSound, AGainCurveBelowNothingPlaysSilentNeverNegative)
{
    CXR_WaveForm w("negative");
    SetLinearGain(w);
    w.SetGainPoint(1, 1000, -5.0f, true, false); // a gain point written as -5 in a script
    SetFrequencies(w, 11025, 44100);
    w.BindSound(m_sound, false);
    w.SetEnabled(true);
    w.SetFreqInput(0);
    // Input 1000 hits the point at -5, and 1200 gives -5 + 0.2 * 6 = -3.8; both must come out as
    // 0.
    for (float input : {1000.0f, 1200.0f}) {
        SCOPED_TRACE(input);
        w.SetGainInput(input);
        w.Update(10);
        EXPECT_EQ(w.GetGain(), 0.0f);
        EXPECT_EQ(m_sound->GetGain(), 0.0f);
    }
    w.SetGainInput(2500);
    w.Update(10);
    EXPECT_FLOAT_EQ(m_sound->GetGain(), 1.0f) << "the curve above it plays as before";
}

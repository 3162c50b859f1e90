// Synthesis recipes: what they refuse and why, and the rules of what they make: an engine's
// pitch, loops that play round without a click, one-shots that start and end at rest, the
// same bytes from the same text.
#include <gtest/gtest.h>

#include <string>

#include "tools/soundtool/SoundRecipe.h"
#include "tools/soundtool/tests/SoundMeasure.h"

namespace {

SoundRecipe Parsed(const std::string& text)
{
    SoundRecipe recipe;
    std::string error;
    EXPECT_TRUE(recipe.Parse(text, &error)) << text << ": " << error;
    return recipe;
}

TEST(SoundRecipe, RefusesWhatItCannotMakeSayingWhy)
{
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "expected \"loop\" or \"once\""},
        {"twice 1 s 22050 Hz : noise", "expected \"loop\" or \"once\""},
        {"once 1 22050 Hz : noise", "expected \"once SECONDS s RATE Hz\""},
        {"once 0 s 22050 Hz : noise", "length 0 s out of range"},
        {"once 61 s 22050 Hz : noise", "length 61 s out of range"},
        {"once 1 s 4000 Hz : noise", "rate 4000 Hz out of range"},
        {"once 1 s 22050.5 Hz : noise", "rate 22050.5 Hz out of range"},
        {"once 1 s 22050 Hz noise", "\"noise \": expected level"},
        {"once 1 s 22050 Hz level 2 : noise", "\"level 2\": expected level"},
        {"once 1 s 22050 Hz seed -1 : noise", "\"seed -1\""},
        {"once 1 s 22050 Hz", "expected \":\" before the layers"},
        {"once 1 s 22050 Hz :", "expected a layer after \":\""},
        {"once 1 s 22050 Hz : bell 3", "unknown layer \"bell\""},
        {"once 1 s 22050 Hz : sine", "expected a number after \"sine\""},
        {"once 1 s 22050 Hz : sine nan", "expected a number after \"sine\""},
        {"once 1 s 22050 Hz : sine 11025", "\"sine 11025\" out of range"},
        {"once 1 s 22050 Hz : engine 100", "\"engine 100\" out of range"},
        {"once 1 s 22050 Hz : noise gain 0", "\"gain 0\" is no option of this layer"},
        {"once 1 s 22050 Hz : noise glide 300", "\"glide 300\" is no option of this layer"},
        {"once 1 s 22050 Hz : sine 300 grit 1", "\"grit 1\" is no option of this layer"},
        {"once 1 s 22050 Hz : engine 3000 cylinders 0", "\"cylinders 0\" is no option of this layer"},
        {"once 1 s 22050 Hz : engine 3000 cylinders 13", "\"cylinders 13\" is no option of this layer"},
        {"once 1 s 22050 Hz : engine 3000 cylinders 1.5", "\"cylinders 1.5\" is no option of this layer"},
        {"once 1 s 22050 Hz : sine 300 cylinders 1", "\"cylinders 1\" is no option of this layer"},
        {"once 1 s 22050 Hz : noise delay 1", "\"delay 1\" is no option"},
        {"once 1 s 22050 Hz : noise wobble 3", "\"wobble 3\" is no option"},
        {"once 1 s 22050 Hz : noise gain", "expected a number after \"gain\""},
        {"loop 1 s 22050 Hz : engine 800 decay 0.5", "a loop's layers neither start late"},
        {"loop 1 s 22050 Hz : sine 300 glide 600", "a loop's layers neither start late"},
        {"once 1 s 22050 Hz : noise +", "a layer expected after \"+\""},
    };
    for (const auto& c : cases) {
        SoundRecipe recipe = Parsed("once 0.5 s 8000 Hz : sine 100");
        std::string error;
        EXPECT_FALSE(recipe.Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
        // A refused recipe leaves the one read before.
        EXPECT_EQ(recipe.GetRate(), 8000u) << c.text;
    }
}

TEST(SoundRecipe, ReadsTheLayersAndTheirOptions)
{
    const SoundRecipe r = Parsed("once 0.5 s 11025 Hz level 0.3 seed 9 : engine 2000 grit 0.5 rough 0.1 gain 2 + noise lowpass 300 "
                                 "decay 0.1 + crackle 40 delay 0.1 hold 0.2 + sine 440 glide 880 attack 0.05");
    ASSERT_EQ(r.GetLayers().size(), 4u);
    EXPECT_FALSE(r.IsLoop());
    EXPECT_EQ(r.GetRate(), 11025u);
    EXPECT_DOUBLE_EQ(r.GetEngineRpm(), 2000.0);
    EXPECT_EQ(r.GetLayers()[0].source, SoundRecipe::Source::kEngine);
    EXPECT_DOUBLE_EQ(r.GetLayers()[0].grit, 0.5);
    EXPECT_DOUBLE_EQ(r.GetLayers()[0].gain, 2.0);
    EXPECT_EQ(r.GetLayers()[1].source, SoundRecipe::Source::kNoise);
    EXPECT_DOUBLE_EQ(r.GetLayers()[1].lowpass, 300.0);
    EXPECT_EQ(r.GetLayers()[2].source, SoundRecipe::Source::kCrackle);
    EXPECT_DOUBLE_EQ(r.GetLayers()[2].hold, 0.2);
    EXPECT_DOUBLE_EQ(r.GetLayers()[3].glide, 880.0);
    const std::vector<int16_t> samples = r.Synthesise();
    ASSERT_EQ(samples.size(), 5513u); // 0.5 s at 11025 Hz
    int peak = 0;
    for (const int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_EQ(peak, 9830); // 0.3 of full scale
}

// A four-cylinder four-stroke fires twice a turn: its loop's strongest pitch is rpm/30, within
// 2 %, and it plays round with a seam no steeper than its middle step, at a rising zero crossing.
TEST(SoundRecipe, EngineLoopsSoundAtTheirFiringPitchAndLoopWithoutAClick)
{
    for (const double rpm : {800.0, 1800.0, 2800.0, 4800.0, 7000.0})
        for (const char* extra : {"", " grit 0.4 rough 0.1 + noise gain 0.1 lowpass 800"}) {
            const std::string text = "loop 0.6 s 22050 Hz seed 3 : engine " + std::to_string(int(rpm)) + extra;
            const std::vector<int16_t> s = Parsed(text).Synthesise();
            const double pitch = SoundMeasure::StrongestPitch(s, 22050, 10, 1000);
            EXPECT_NEAR(pitch, rpm / 30, rpm / 30 * 0.02) << text;
            EXPECT_LE(SoundMeasure::Step(s.back(), s.front()), SoundMeasure::MedianStep(s)) << text;
            EXPECT_LE(s.back(), 0) << text;
            EXPECT_GT(s.front(), 0) << text;
            // Whole engine cycles (two turns each).
            const double cycles = double(s.size()) / 22050 * rpm / 120;
            EXPECT_NEAR(cycles, std::round(cycles), 0.01) << text;
        }
}

// A single fires once every two turns, a twin twice: their loops sound at rpm/120 and rpm/60
// (a bike's engine), as whole engine cycles; a one-shot at the same firing pitch.
TEST(SoundRecipe, EnginesOfFewerCylindersFireLessOften)
{
    const struct {
        int cylinders;
        double rpm;
    } cases[] = {{1, 2400}, {1, 6000}, {2, 1800}, {2, 7200}, {6, 3000}};
    for (const auto& c : cases)
        for (const char* kind : {"loop", "once"}) {
            const std::string text = std::string(kind) + " 0.6 s 22050 Hz seed 2 : engine " + std::to_string(int(c.rpm)) +
                                     " cylinders " + std::to_string(c.cylinders) + " grit 0.3";
            const SoundRecipe recipe = Parsed(text);
            EXPECT_EQ(recipe.GetLayers()[0].cylinders, c.cylinders) << text;
            const std::vector<int16_t> s = recipe.Synthesise();
            const double firing = c.rpm / 120 * c.cylinders;
            EXPECT_NEAR(SoundMeasure::StrongestPitch(s, 22050, 10, 1000), firing, firing * 0.03) << text;
            if (kind[0] == 'l') {
                const double cycles = double(s.size()) / 22050 * c.rpm / 120;
                EXPECT_NEAR(cycles, std::round(cycles), 0.01) << text;
            }
        }
}

// Tones, tremolos and noise loop round too: the seam is no steeper than the loop's own
// steepest step, and noise is cross-faded rather than cut.
TEST(SoundRecipe, EveryLoopPlaysRound)
{
    for (const char* text : {"loop 1 s 22050 Hz : sine 1000.3", "loop 0.7 s 22050 Hz : noise lowpass 400 tremolo 1.1 depth 0.8",
                             "loop 2 s 11025 Hz : crackle 300 + sine 97 gain 0.2", "loop 0.5 s 44100 Hz : noise"}) {
        const std::vector<int16_t> s = Parsed(text).Synthesise();
        EXPECT_LE(SoundMeasure::Step(s.back(), s.front()), SoundMeasure::LargestStep(s)) << text;
        EXPECT_LE(s.back(), 0) << text;
        EXPECT_GT(s.front(), 0) << text;
    }
    // Without the cross-fade, noise's last and first samples are unrelated: its seam would be a
    // typical noise step, not one of its smallest rising ones.
    const std::vector<int16_t> noise = Parsed("loop 0.5 s 44100 Hz : noise").Synthesise();
    EXPECT_LE(SoundMeasure::Step(noise.back(), noise.front()), SoundMeasure::MedianStep(noise) / 4);
}

// A one-shot rises from silence and falls back to it over 5 ms at each end.
TEST(SoundRecipe, OneShotsFadeAtBothEnds)
{
    const std::vector<int16_t> s = Parsed("once 0.2 s 22050 Hz : noise").Synthesise();
    const size_t edge = size_t(SoundRecipe::kFadeSeconds * 22050 + 0.5);
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    int headPeak = 0, tailPeak = 0, bodyPeak = 0;
    for (size_t i = 0; i < edge / 4; ++i) {
        headPeak = std::max(headPeak, std::abs(int(s[i])));
        tailPeak = std::max(tailPeak, std::abs(int(s[s.size() - 1 - i])));
    }
    for (size_t i = edge; i < s.size() - edge; ++i) bodyPeak = std::max(bodyPeak, std::abs(int(s[i])));
    EXPECT_LE(headPeak * 3, bodyPeak);
    EXPECT_LE(tailPeak * 3, bodyPeak);
}

TEST(SoundRecipe, TheSameTextGivesTheSameSamples)
{
    const char* text = "loop 0.5 s 22050 Hz seed 4 : engine 3000 + noise gain 0.2 + crackle 100";
    EXPECT_EQ(Parsed(text).Synthesise(), Parsed(text).Synthesise());
    EXPECT_NE(Parsed(text).Synthesise(), Parsed("loop 0.5 s 22050 Hz seed 5 : engine 3000 + noise gain 0.2 + crackle 100").Synthesise());
}

} // namespace

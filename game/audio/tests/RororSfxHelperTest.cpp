// The rewind's sound: its five sounds, the mixer it quiets and gives back, and how pitch,
// move sounds, loop and mixer follow the rewind's speed.
#include "game/audio/RororSfxHelper.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"

using SoundTest::Entry;

namespace {

// The fixture builds its bank and pack from the helper's own list of names, so a renamed or added
// sound is picked up here without a change. One name can be left out through m_missing.
class RororSfxHelperTest : public AudioTest::Fixture {
protected:
    void SetUp() override
    {
        AudioTest::Fixture::SetUp();
        Start();
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string waves;
        for (const char* name : RororSfxHelper::kSoundNames) {
            // Skipping the name in both the bank and the pack keeps the two lists in step.
            if (m_missing == name) continue;
            entries.push_back(Entry(name, 22050, 1000));
            // The waves go into the menu category, one of the two that a rewind leaves on. In
            // another category the helper would silence its own sounds.
            waves += Wave(name, std::string(name) + ".wav", kSoundCategoryMenu, false);
        }
        WriteBank("Sfx/Roror/Roror.xwb", entries);
        WritePack("Sfx/Roror/Roror.xml", waves);
        m_lib = m_manager->CreateSoundLib("Sfx\\Roror\\Roror.xml", false, false, nullptr);
        ASSERT_NE(m_lib, nullptr) << m_manager->GetLastError();
    }
    void TearDown() override
    {
        if (m_lib) m_manager->DestroySoundLib(m_lib);
        AudioTest::Fixture::TearDown();
    }
    // The window the rewind module gives it: the time factor's range around 1.0.
    std::unique_ptr<RororSfxHelper> Make()
    {
        // The helper is given the address of the fixture's config, so it must not outlive the
        // test. A test that wants other values sets them in m_config first.
        auto helper = std::make_unique<RororSfxHelper>(m_lib, &m_config);
        // The three speeds are minimum, normal and maximum. They are the fixed points for the
        // pitch and volume checks below.
        helper->SetSpeedWindow(0.02f, 1.0f, 1.5f);
        return helper;
    }
    // A sound that was not loaded is null and counts as not playing, so the tests can ask about
    // any slot.
    bool Playing(const RororSfxHelper& h, int i) const { return h.GetSound(i) && h.GetSound(i)->IsPlaying(); }

    std::string m_missing;
    CXR_SoundLib* m_lib = nullptr;
    CXR_GameConfig::SXR_RewindAudio m_config;
};

TEST_F(RororSfxHelperTest, LoadsItsFiveSoundsStoppedWithOnlyTheLoopLooping)
{
    auto h = Make();
    ASSERT_TRUE(h->Load());
    for (int i = 0; i < RororSfxHelper::kSoundCount; ++i) {
        ASSERT_NE(h->GetSound(i), nullptr) << RororSfxHelper::kSoundNames[i];
        EXPECT_STREQ(h->GetSound(i)->GetName(), RororSfxHelper::kSoundNames[i]);
        EXPECT_FALSE(h->GetSound(i)->IsPlaying());
        EXPECT_EQ(h->GetSound(i)->IsLooping(), i == RororSfxHelper::kLoop) << i;
    }
    // Loading again must not create the sounds twice: the loop's template still has exactly one
    // sound.
    EXPECT_TRUE(h->Load()) << "a second load changes nothing";
    EXPECT_EQ(m_lib->GetTemplateByName("roror_effect_loop")->GetSoundCount(), 1u);

    // Without a library the load fails, but the other calls must remain usable, since a caller may
    // go on after a failed load.
    RororSfxHelper none(nullptr, &m_config);
    EXPECT_FALSE(none.Load());
    none.Start();
    none.Update(1.5f, 0.1f);
    none.Stop(); // nothing to play: no crash
}

class RororSfxHelperMissingTest : public RororSfxHelperTest {
protected:
    void SetUp() override
    {
        // The name must be set before the base SetUp runs, because that is where the bank and the
        // pack are written.
        m_missing = "roror_effect_out";
        RororSfxHelperTest::SetUp();
    }
};

TEST_F(RororSfxHelperMissingTest, AMissingWaveFailsTheLoadAndLeavesOnlyThatSoundOut)
{
    auto h = Make();
    // The load reports failure but does not stop at the gap: the loop is there and only the slot
    // of the missing wave stays null. Start and Stop then have to work around that slot.
    EXPECT_FALSE(h->Load());
    EXPECT_EQ(h->GetSound(RororSfxHelper::kOut), nullptr);
    EXPECT_NE(h->GetSound(RororSfxHelper::kLoop), nullptr);
    h->Start();
    EXPECT_TRUE(Playing(*h, RororSfxHelper::kLoop)) << "the sounds found still play";
    h->Stop();
    EXPECT_FALSE(Playing(*h, RororSfxHelper::kLoop));
}

TEST_F(RororSfxHelperTest, ARewindKeepsOnlyMenuAndEngineOnAndGivesTheMixerBackAsItWas)
{
    // Each category gets its own volume, 0.0, 0.1, 0.2 and so on, and category 7 is off. A restore
    // that mixed up categories or simply switched everything on would show.
    for (int c = 0; c < CXR_Mixer::kCategoryCount; ++c) {
        m_mixer->categories[c].masterVolumeAttenuator = 0.1f * float(c);
        m_mixer->categories[c].enabled = c != 7;
    }
    m_config.m_fEngineNormalPitch = 0.9f;
    auto h = Make();
    ASSERT_TRUE(h->Load());
    h->Start();
    EXPECT_TRUE(h->IsStarted());
    for (int c = 0; c < CXR_Mixer::kCategoryCount; ++c) {
        // The two kept categories go to full volume. The others are switched off but keep their
        // volume value, which is why 0.1 * c is still expected for them.
        const bool kept = c == kSoundCategoryMenu || c == kSoundCategoryEngine;
        EXPECT_EQ(m_mixer->categories[c].enabled, kept) << c;
        EXPECT_FLOAT_EQ(m_mixer->categories[c].masterVolumeAttenuator, kept ? 1.0f : 0.1f * float(c)) << c;
    }
    EXPECT_TRUE(Playing(*h, RororSfxHelper::kIn));
    EXPECT_TRUE(Playing(*h, RororSfxHelper::kLoop));
    EXPECT_FALSE(Playing(*h, RororSfxHelper::kOut));

    h->Update(1.5f, 0.1f); // the rewind writes the mixer
    h->Start();            // a second start must not save the rewind's own mixer
    // A move sound is started so that the checks after Stop can show that it is ended together
    // with the start sound and the loop.
    h->PlayDirection(true);
    h->Stop();
    EXPECT_FALSE(h->IsStarted());
    for (int c = 0; c < CXR_Mixer::kCategoryCount; ++c) {
        EXPECT_EQ(m_mixer->categories[c].enabled, c != 7) << c;
        EXPECT_FLOAT_EQ(m_mixer->categories[c].masterVolumeAttenuator, 0.1f * float(c)) << c;
    }
    EXPECT_FALSE(Playing(*h, RororSfxHelper::kIn));
    EXPECT_FALSE(Playing(*h, RororSfxHelper::kLoop));
    EXPECT_FALSE(Playing(*h, RororSfxHelper::kMoveForward));
    EXPECT_TRUE(Playing(*h, RororSfxHelper::kOut));
    // Stop sets the global pitch to the configured normal value, 0.9 here, and not to a fixed 1.0.
    EXPECT_FLOAT_EQ(CXR_Sound::GetGlobalFrequencyScale(), 0.9f) << "back to the normal pitch";

    // Gone while rewinding: the mixer still comes back.
    h->Start();
    // Destroying the helper in the middle of a rewind must also restore the mixer. Category 7 is
    // off again, and the engine is back at 0.4 from the full volume it had during the rewind.
    h = nullptr;
    EXPECT_FALSE(m_mixer->categories[7].enabled);
    EXPECT_TRUE(m_mixer->categories[0].enabled);
    EXPECT_FLOAT_EQ(m_mixer->categories[kSoundCategoryEngine].masterVolumeAttenuator, 0.4f);
}

TEST_F(RororSfxHelperTest, PitchAndMoveSoundsFollowTheSpeedThroughTheWindow)
{
    auto h = Make();
    ASSERT_TRUE(h->Load());
    // The rate is read before the first Update, since each Update changes it and the factors below
    // refer to the untouched value.
    const float base = h->GetSound(RororSfxHelper::kMoveForward)->GetFreq();
    ASSERT_GT(base, 0.0f);
    // Values are interpolated in two halves that meet at normal speed. Speed 0.51 is half way from
    // 0.02 to 1.0, so the pitch is 0.01 + 0.5 * 0.99 = 0.505; 1.25 is half way from 1.0 to 1.5 and
    // gives 1.15. Speeds outside the window take the value at its edge.
    struct Case {
        float speed, pitch, moveFactor;
    };
    // Engine pitch 0.01 / 1.0 / 1.3 and move shift 0.3 at minimum / normal / maximum.
    const Case cases[] = {
        {0.02f, 0.01f, 0.7f}, {0.51f, 0.505f, 0.85f}, {1.0f, 1.0f, 1.0f},
        {1.25f, 1.15f, 1.15f}, {1.5f, 1.3f, 1.3f},     {9.0f, 1.3f, 1.3f}, // clamped to the window
        {-1.0f, 0.01f, 0.7f},
    };
    for (const Case& c : cases) {
        h->Update(c.speed, 0.02f);
        EXPECT_NEAR(CXR_Sound::GetGlobalFrequencyScale(), c.pitch, 1e-5f) << c.speed;
        for (int m : {RororSfxHelper::kMoveForward, RororSfxHelper::kMoveBackward})
            EXPECT_NEAR(h->GetSound(m)->GetFreq(), base * c.moveFactor, base * 1e-5f) << c.speed;
    }
    // The same interpolation with other end values: half way from 0.5 to 0.9 is 0.7. The maximum
    // of 1.0 plays no part below normal speed.
    EXPECT_NEAR(h->Interpolate(0.51f, 0.5f, 0.9f, 1.0f), 0.7f, 1e-6f) << "the move volume half way up";

    // Starting one direction stops the other, so the two move sounds are not heard together.
    h->PlayDirection(false);
    EXPECT_TRUE(Playing(*h, RororSfxHelper::kMoveBackward));
    EXPECT_FALSE(Playing(*h, RororSfxHelper::kMoveForward));
    h->PlayDirection(true);
    EXPECT_TRUE(Playing(*h, RororSfxHelper::kMoveForward));
    EXPECT_FALSE(Playing(*h, RororSfxHelper::kMoveBackward));
    // Idle ends the move sound and puts the pitch at the value for minimum speed.
    h->Idle(0.02f);
    EXPECT_FALSE(Playing(*h, RororSfxHelper::kMoveForward)) << "holding still: no move";
    EXPECT_NEAR(CXR_Sound::GetGlobalFrequencyScale(), 0.01f, 1e-6f);

    RororSfxHelper unconfigured(m_lib, nullptr);
    ASSERT_TRUE(unconfigured.Load());
    // A scale of 0.75 is set by hand, so an Update that touched the pitch would be noticed.
    CXR_Sound::SetGlobalFrequencyScale(0.75f);
    unconfigured.Update(1.5f, 0.1f);
    EXPECT_EQ(CXR_Sound::GetGlobalFrequencyScale(), 0.75f) << "without its values it does nothing";
}

TEST_F(RororSfxHelperTest, LoopAndMixerMoveTowardsTheirTargetsByABoundedStep)
{
    auto h = Make();
    ASSERT_TRUE(h->Load());
    h->Start();
    CXR_Sound* loop = h->GetSound(RororSfxHelper::kLoop);
    ASSERT_FLOAT_EQ(loop->GetGain(), 1.0f);
    // At full speed the loop aims at 0.6 by at most 4 a second, the mixer at 1 by 5 a second.
    h->Update(1.5f, 0.01f);
    EXPECT_NEAR(loop->GetGain(), 0.96f, 1e-6f);
    EXPECT_NEAR(h->GetMixerFade(), 0.05f, 1e-6f);
    EXPECT_NEAR(m_mixer->categories[kSoundCategorySfx].masterVolumeAttenuator, 0.05f, 1e-6f);
    EXPECT_NEAR(m_mixer->categories[kSoundCategoryEngine].masterVolumeAttenuator, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(m_mixer->categories[kSoundCategoryMenu].masterVolumeAttenuator, 1.0f) << "not faded";
    // A step of 0.1 s allows a change of 0.4, more than the 0.36 still missing, so the step must
    // be cut at the target instead of passing it. The later rounds must then stay there.
    for (int i = 0; i < 50; ++i) h->Update(1.5f, 0.1f);
    EXPECT_NEAR(loop->GetGain(), 0.6f, 1e-6f) << "settles on the target";
    EXPECT_FLOAT_EQ(h->GetMixerFade(), 1.0f);
    // Normal speed: the loop's 0.4, the mixer at the speed's place in the window.
    for (int i = 0; i < 50; ++i) h->Update(1.0f, 0.1f);
    EXPECT_NEAR(loop->GetGain(), 0.4f, 1e-6f);
    // The mixer's target is the speed's place in the whole window, not in one half of it: (1.0 -
    // 0.02) / (1.5 - 0.02), about 0.66.
    EXPECT_NEAR(h->GetMixerFade(), 0.98f / 1.48f, 1e-6f);
    h->Stop();
}

} // namespace

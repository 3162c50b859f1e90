// The rewind module's sound: made once on the game's rewind library with the game
// configuration's values, started and stopped with the rewind and following its speed.
#include <gtest/gtest.h>

#include "game/audio/RororSfxHelper.h"
#include "game/flow/race/RewindModule.h"
#include "game/flow/race/VCR.h"
#include "game/flow/tests/RaceStepTestSupport.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/tests/SoundTestSupport.h"

namespace RewindSoundTest {

// Runs a real VCR and rewind module over a scripted race, with a sound library written on the fly.
// The VCR keeps pointers to m_race and m_frame and the module one to the VCR, so SetUp builds them
// in that order and TearDown drops them in reverse.
class RewindSound : public SoundTest::Fixture {
protected:
    void SetUp() override
    {
        SoundTest::Fixture::SetUp();
        // Other tests of this program may leave files read from an archive: these are on disk.
        m_disk = std::make_unique<RaceStepTest::DiskOnly>(m_root.string());
        Start();
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string waves;
        // One wave and one bank entry per name in the helper's own table, so a name added there
        // gets its sound here too, and every index can be checked for a sound.
        for (const char* name : RororSfxHelper::kSoundNames) {
            entries.push_back(SoundTest::Entry(name));
            waves += Wave(name, std::string(name) + ".wav", kSoundCategoryMenu, false);
        }
        WriteBank("Sfx/Roror/Roror.xwb", entries);
        WritePack("Sfx/Roror/Roror.xml", waves);
        m_lib = m_manager->CreateSoundLib("Sfx\\Roror\\Roror.xml", false, false, nullptr);
        ASSERT_NE(m_lib, nullptr) << m_manager->GetLastError();
        m_vcr = std::make_unique<VCR>(&m_race, RaceStepTest::MakeSettings(&m_frame, 10));
        ASSERT_NE(m_vcr->GetRewindLogic(), nullptr) << m_vcr->GetError();
        m_rewind = std::make_unique<RewindModule>(m_vcr.get(), nullptr);
        m_race.NotifyCountdownStarted();
        // Sixty steps of 0.04 put 2.4 of race time behind the VCR before a test starts to rewind.
        for (int i = 0; i < 60; ++i) Frame();
        m_audio = &CXR_GameFileMng::GetInstance()->GetGameConfig()->m_Rewind.m_Audio;
        // The game configuration is shared by the whole process; this copy lets a test change
        // pitches and TearDown put them back.
        m_savedAudio = *m_audio;
    }
    void TearDown() override
    {
        // The module goes before the VCR it points to, and before the library its sounds were made
        // on.
        m_rewind = nullptr;
        m_vcr = nullptr;
        // TearDown also runs when an assertion ended SetUp early, so m_audio and m_lib may still
        // be null.
        if (m_audio) *m_audio = m_savedAudio;
        if (m_lib) m_manager->DestroySoundLib(m_lib);
        m_disk = nullptr;
        SoundTest::Fixture::TearDown();
    }
    void Frame()
    {
        // The VCR's settings hold the address of m_frame, so it has to be brought up to date
        // before the step that may read it.
        m_frame = m_vcr->GetPlaybackFrame();
        m_vcr->Update(0.0f, 0.04f);
    }
    bool Playing(int i) const
    {
        // False as well while no sound helper has been made or the index has no sound.
        const RororSfxHelper* h = m_rewind->GetSound();
        return h && h->GetSound(i) && h->GetSound(i)->IsPlaying();
    }

    std::unique_ptr<RaceStepTest::DiskOnly> m_disk;
    CXR_SoundLib* m_lib = nullptr;
    RaceStepTest::ScriptedRace m_race;
    uint32_t m_frame = 0;
    std::unique_ptr<VCR> m_vcr;
    std::unique_ptr<RewindModule> m_rewind;
    CXR_GameConfig::SXR_RewindAudio* m_audio = nullptr;
    CXR_GameConfig::SXR_RewindAudio m_savedAudio;
};

TEST_F(RewindSound, IsMadeOnceOnTheLibraryWithTheTimeFactorsWindow)
{
    EXPECT_FALSE(m_rewind->CreateSound(nullptr));
    EXPECT_EQ(m_rewind->GetSound(), nullptr) << "no library, no sound";
    ASSERT_TRUE(m_rewind->CreateSound(m_lib));
    RororSfxHelper* sound = m_rewind->GetSound();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->GetMinSpeed(), 0.02f);
    EXPECT_FLOAT_EQ(sound->GetNormalSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetMaxSpeed(), 1.5f);
    for (int i = 0; i < RororSfxHelper::kSoundCount; ++i) EXPECT_NE(sound->GetSound(i), nullptr) << i;
    EXPECT_FALSE(m_rewind->CreateSound(m_lib)) << "once only";
    EXPECT_EQ(m_rewind->GetSound(), sound);
    // The refused second call left no extra sound behind on the template.
    EXPECT_EQ(m_lib->GetTemplateByName("roror_effect_in")->GetSoundCount(), 1u);
}

TEST_F(RewindSound, StartsWithTheRewindFollowsItsSpeedAndStopsWithIt)
{
    m_audio->m_fEngineMaxPitch = 1.25f;
    m_audio->m_fEngineNormalPitch = 0.95f;
    ASSERT_TRUE(m_rewind->CreateSound(m_lib));
    // The scale is global and may carry another test's value. Starting from 1.0 also tells the
    // configured 0.95 expected at the end from a mere return to the earlier scale.
    CXR_Sound::SetGlobalFrequencyScale(1.0f);
    m_rewind->StartRewind();
    EXPECT_TRUE(m_rewind->GetSound()->IsStarted());
    EXPECT_TRUE(Playing(RororSfxHelper::kLoop));

    // Full speed backwards: the fastest time factor, the configuration's top pitch.
    m_rewind->SetTargetSpeed(-1.0f, 1.0f);
    Frame();
    m_rewind->Update(0.0f, 0.04f);
    EXPECT_FLOAT_EQ(m_vcr->GetTimeFactor(), 1.5f);
    EXPECT_NEAR(CXR_Sound::GetGlobalFrequencyScale(), 1.25f, 1e-6f);
    EXPECT_TRUE(Playing(RororSfxHelper::kMoveBackward));
    EXPECT_FALSE(Playing(RororSfxHelper::kMoveForward));
    m_rewind->SetTargetSpeed(1.0f, 1.0f);
    // No VCR step comes between: the module's own update is enough to swap the backward sound for
    // the forward one.
    m_rewind->Update(0.0f, 0.04f);
    EXPECT_TRUE(Playing(RororSfxHelper::kMoveForward));
    EXPECT_FALSE(Playing(RororSfxHelper::kMoveBackward));

    // Eased to a standstill: the moves fall silent at the slowest pitch.
    m_rewind->SetSpeedImmediate(1.0f);
    m_rewind->Update(0.0f, 0.04f);
    ASSERT_EQ(m_rewind->GetCurrentSpeed(), 0.0f);
    EXPECT_FALSE(Playing(RororSfxHelper::kMoveForward));
    // The test leaves the lowest pitch as configured, so the expected value is read from there.
    EXPECT_NEAR(CXR_Sound::GetGlobalFrequencyScale(), m_audio->m_fEngineMinPitch, 1e-6f);

    m_rewind->StopRewind();
    EXPECT_FALSE(m_rewind->GetSound()->IsStarted());
    EXPECT_FALSE(Playing(RororSfxHelper::kLoop));
    EXPECT_TRUE(Playing(RororSfxHelper::kOut));
    EXPECT_FLOAT_EQ(CXR_Sound::GetGlobalFrequencyScale(), 0.95f) << "the configuration's normal pitch";
}

} // namespace RewindSoundTest

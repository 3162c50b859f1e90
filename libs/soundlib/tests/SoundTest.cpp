// Sounds and the mixer: fades, playback ratio, the velocity throttle, categories that stop
// and restart sounds, and binding by bank index or by file.
#include "SoundTestSupport.h"
#include "libs/soundlib/Sound2D.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "platform/engine/Sound.h"
#include "platform/engine/XSound3D.h"

using SoundTest::Entry;

// Builds a small sound pack in the test's own data root and checks what its sounds and the mixer
// send to the recording device. SetUp starts the manager, writes the bank and the WAV file, and
// then loads the pack that names their waves. Tests make sounds through Make, advance them with
// Update in milliseconds and mostly read the outcome from the engine voice. TearDown has to
// destroy the library before the base class shuts the manager down and compares the count of live
// sound objects.
class SoundTestFixture : public SoundTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Start();
        WriteBank("Sfx/S/S.xwb", {Entry("Beep", 22050, 2000), Entry("Hum", 22050, 500)});
        WriteWav("Sfx/S/loose.wav", 11025, 1000);
        WritePack("Sfx/S/S.xml", Wave("Beep", "beep.wav", 1, false) + Wave("Hum", "hum.wav", 1, true) +
                                     Wave("Loose", "loose.wav", 2, false));
        m_lib = m_manager->CreateSoundLib("Sfx\\S\\S.xml", false, false, nullptr);
        ASSERT_TRUE(m_lib) << m_manager->GetLastError();
    }
    void TearDown() override
    {
        // A failed assertion in SetUp does not keep TearDown from running, so the library may
        // still be null here.
        if (m_lib) m_manager->DestroySoundLib(m_lib);
        Fixture::TearDown();
    }
    // The template lookup is not checked, so the name must be one of the pack's waves: Beep, Hum
    // or Loose.
    CXR_Sound* Make(const char* name) { return m_lib->GetTemplateByName(name)->CreateSound(); }
    // Needs a sound with an engine voice; one made on a failed device has none.
    static float Volume(CXR_Sound* s) { return s->GetEngineSound()->GetVolume(); }

    CXR_SoundLib* m_lib = nullptr;
};

TEST_F(SoundTestFixture, FadeOutStepsDownAndStopsAtZero)
{
    m_mixer->SetMasterVolume(1, 0.5f);
    CXR_Sound* s = Make("Beep");
    s->SetAttenuator(0.8f);
    s->Play();
    s->FadeTo(1000, 0.0f);
    const float expected[] = {0.75f, 0.5f, 0.25f};
    for (float e : expected) {
        s->Update(250, false);
        // The voice gets category volume times faded gain times attenuator: after 250 ms that is
        // 0.5 * 0.75 * 0.8 = 0.3, then 0.2 and 0.1.
        EXPECT_NEAR(Volume(s), 0.5f * e * 0.8f, 1e-6f);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_FLOAT_EQ(s->GetGain(), 1.0f) << "the gain itself waits for the fade's end";
    }
    s->Update(250, false);
    EXPECT_EQ(Volume(s), 0.0f);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->IsFading());
    EXPECT_EQ(s->GetGain(), 0.0f);
}

TEST_F(SoundTestFixture, FadeUpIsLinearAndARestartedFadeKeepsItsTime)
{
    CXR_Sound* s = Make("Beep");
    s->SetGain(0.2f, true);
    s->FadeTo(600, 0.8f);
    s->Update(300, false);
    // Half of the 600 ms has passed, so the gain is 0.2 + (0.8 - 0.2) * 0.5 = 0.5.
    EXPECT_NEAR(Volume(s), 0.5f, 1e-6f);
    s->FadeTo(600, 0.0f); // counts on from 300 ms
    s->Update(300, false);
    EXPECT_FALSE(s->IsFading());
    EXPECT_EQ(s->GetGain(), 0.0f);
}

TEST_F(SoundTestFixture, FrequencyBecomesAClampedRatio)
{
    CXR_Sound* s = Make("Beep");
    ZUN::ISound* voice = s->GetEngineSound();
    const struct {
        float hz;
        float ratio;
    } cases[] = {{44100, 2.0f}, {100000, 4.0f}, {-5, 0.0f}, {11025, 0.5f}};
    // The ratio is the asked frequency over the wave's own 22050 Hz, held within 0 to 4: 44100
    // gives 2, while 100000 would give about 4.5 and is cut to 4.
    for (const auto& c : cases) {
        s->SetFreq(c.hz);
        EXPECT_FLOAT_EQ(voice->GetRatio(), c.ratio) << c.hz;
    }
    // The scale is shared by all sounds, and the base TearDown sets it back to 1 for later tests.
    // SetFreq applies it at once even to a sound that does not follow it; the next Update then
    // works the ratio out again and honours the follow setting.
    CXR_Sound::SetGlobalFrequencyScale(0.5f);
    s->SetFollowGlobalFrequency(false);
    s->SetFreq(22050);
    EXPECT_FLOAT_EQ(voice->GetRatio(), 0.5f) << "the immediate form always scales";
    s->Update(10, false);
    EXPECT_FLOAT_EQ(voice->GetRatio(), 1.0f);
    s->SetFollowGlobalFrequency(true);
    s->Update(10, false);
    EXPECT_FLOAT_EQ(voice->GetRatio(), 0.5f);
}

TEST_F(SoundTestFixture, OnlyEveryFourthVelocityReachesTheDevice)
{
    auto* s = static_cast<CXR_Sound3D*>(Make("Hum"));
    auto* voice = static_cast<ZUN::CXSound3D*>(s->GetEngineSound());
    // Of five calls only the fourth is passed on, so the voice holds x = 4 and the fifth value is
    // not seen there. Position is not throttled: a single SetPos arrives.
    for (int i = 1; i <= 5; ++i) s->SetVel(ZUN::GVector3{float(i), 0, 0});
    EXPECT_EQ(voice->GetCallCount(ZUN::ISound::kCallSetVelocity), 1u);
    EXPECT_EQ(voice->GetVelocity()[0], 4.0f);
    s->SetPos(ZUN::GVector3{1, 2, 3});
    EXPECT_EQ(voice->GetPosition()[1], 2.0f);
    s->SetMaxDist(50);
    s->SetMinDist(2);
    EXPECT_EQ(s->GetMaxDist(), 50.0f);
    EXPECT_EQ(s->GetMinDist(), 2.0f);
}

TEST_F(SoundTestFixture, ADisabledCategoryStopsSoundsAndOnly2DOnesComeBackByThemselves)
{
    CXR_Sound* flat = Make("Beep");
    CXR_Sound* placed = Make("Hum");
    CXR_Sound* stoppedByOwner = Make("Beep");
    for (CXR_Sound* s : {flat, placed, stoppedByOwner}) {
        // Looping keeps the sounds from ending by themselves, so a stop seen below comes from the
        // category or from the owner.
        s->SetLooping(true);
        s->Play();
    }
    // Stopped before the category is disabled, so enabling it again must not bring this sound
    // back.
    stoppedByOwner->Stop();
    m_mixer->categories[1].enabled = false;
    flat->Update(10, false);
    placed->Update(10, false);
    EXPECT_FALSE(flat->IsPlaying());
    EXPECT_FALSE(placed->IsPlaying());
    EXPECT_TRUE(flat->IsMutedByMixer());
    flat->Play();
    EXPECT_FALSE(flat->IsPlaying()) << "a disabled category refuses new plays";

    m_mixer->categories[1].enabled = true;
    for (CXR_Sound* s : {flat, placed, stoppedByOwner}) s->Update(10, false);
    EXPECT_TRUE(flat->IsPlaying());
    EXPECT_FALSE(placed->IsPlaying());
    EXPECT_FALSE(stoppedByOwner->IsPlaying());
    // The 3D sound stays stopped however often it is updated with false; it takes an Update with
    // true to start it again.
    placed->Update(10, false);
    EXPECT_FALSE(placed->IsPlaying());
    placed->Update(10, true);
    EXPECT_TRUE(placed->IsPlaying());
}

TEST_F(SoundTestFixture, A3DOneShotGoesInactiveWhenItEnds)
{
    CXR_Sound* s = Make("Hum"); // 500 ms
    s->Play();
    // The manager is updated before the sound, so that the sound sees a voice that has already
    // moved on: 400 ms is short of the 500 ms wave, 600 ms is past its end.
    m_manager->Update(400);
    s->Update(400, false);
    EXPECT_TRUE(s->IsActive());
    m_manager->Update(200);
    s->Update(200, false);
    EXPECT_FALSE(s->IsActive());
    const uint32_t calls = s->GetEngineSound()->GetCallCount(ZUN::ISound::kCallSetVolume);
    s->Update(10, false);
    EXPECT_EQ(s->GetEngineSound()->GetCallCount(ZUN::ISound::kCallSetVolume), calls) << "an idle 3D sound costs nothing";
}

TEST_F(SoundTestFixture, WavesOutsideTheBankBindByFile)
{
    CXR_Sound* loose = Make("Loose");
    EXPECT_EQ(loose->GetEngineSound()->GetBoundFile(), "Sfx\\S\\loose.wav");
    EXPECT_EQ(loose->GetBaseFrequency(), 11025);
    EXPECT_FLOAT_EQ(loose->GetFreq(), 11025.0f);
    CXR_Sound* beep = Make("Beep");
    EXPECT_GE(beep->GetEngineSound()->GetBoundIndex(), 1);
    EXPECT_TRUE(beep->GetEngineSound()->GetBoundFile().empty());
}

TEST_F(SoundTestFixture, LockedCategoriesKeepTheirVolumes)
{
    m_mixer->SetMasterVolumeRef(4, 0.5f);
    m_mixer->SetMasterVolumeAttenuator(4, 0.5f);
    m_mixer->categories[4].locked = true;
    // The lock makes this call do nothing, so the volume stays 0.5 * 0.5 = 0.25. A category number
    // out of range reads as volume 1 and enabled.
    m_mixer->SetMasterVolume(4, 0.1f);
    EXPECT_FLOAT_EQ(m_mixer->GetCategoryVolume(4), 0.25f);
    EXPECT_FLOAT_EQ(m_mixer->GetCategoryVolume(42), 1.0f);
    EXPECT_TRUE(m_mixer->IsEnabled(-1));
}

TEST_F(SoundTestFixture, ALockedChannelKeepsItsAttenuatorAndAnUnlockedOneStoresWhatItIsGiven)
{
    m_mixer->SetMasterVolumeAttenuator(0, 0.4f);
    m_mixer->categories[0].locked = true;
    m_mixer->SetMasterVolumeAttenuator(0, 0.9f);
    EXPECT_FLOAT_EQ(m_mixer->categories[0].masterVolumeAttenuator, 0.4f);
    m_mixer->categories[0].locked = false;
    // Out of range only reaches the assertion routine; the value is stored.
    m_mixer->SetMasterVolumeAttenuator(0, 1.5f);
    EXPECT_FLOAT_EQ(m_mixer->categories[0].masterVolumeAttenuator, 1.5f);
    m_mixer->SetMasterVolumeAttenuator(99, 0.5f); // no such channel: nothing
}

TEST_F(SoundTestFixture, AFailedDeviceLeavesSilentSoundsThatStillWork)
{
    // Set after the library has loaded, so the sound object itself is still made and only its
    // voice is missing.
    m_device.SetFailures(ZUN::CSoundManager::kFailCreate);
    CXR_Sound* s = Make("Beep");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetEngineSound(), nullptr);
    s->Play();
    s->SetFreq(44100);
    s->Update(10, true);
    EXPECT_FALSE(s->IsPlaying());
    s->Release();
}

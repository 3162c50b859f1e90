// The turbine: its script (at most four wave forms, frequency factors on the sample's own
// rate), the boost as the curves' input, the dump valve, placement, culling by distance and
// the TV distances, clones with sounds of their own.
#include "game/audio/TurbineSound.h"

#include "game/audio/tests/AudioTestSupport.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/WaveForm.h"

using SoundTest::Entry;

namespace {

// Writes a small turbine library and script for each test, so that counts, sample choice and curve
// points are known numbers. The script is built as text, one main structure followed by one
// structure per wave form.
class TurbineSoundTest : public AudioTest::Fixture {
protected:
    // A library of two 3D whistles at 22050 Hz and a 2D valve, and a script of `waveForms`
    // wave-form structures (all on the first whistle but the second, on the second).
    void WriteTurbine(int waveForms, const std::string& extraMain = "")
    {
        // The order fixes the sample indexes the script uses: 0 for Spool, 1 for Whine and 2 for
        // Valve.
        WriteBank("Sfx/Turbo/Turbo.xwb", {Entry("Spool"), Entry("Whine"), Entry("Valve", 22050, 300)});
        WritePack("Sfx/Turbo/Turbo.xml", Wave("Spool", "s.wav", 4, true) + Wave("Whine", "w.wav", 4, true) +
                                             Wave("Valve", "v.wav", 4, true));
        // The count is written as given, even when it is negative; the loop below then adds no
        // structures, which lets a test claim fewer than zero wave forms.
        std::string s = "TXT1\nszDictionaryName Sfx\\Turbo\\Turbo.xml\nuiWaveForms " + std::to_string(waveForms) +
                        "\nfDumpvalveSampleIndex 2\n" + extraMain + "EndStruct\n";
        for (int i = 0; i < waveForms; ++i) {
            s += "fFreqWeight 0\niWaveFormSampleIndex " + std::to_string(i == 1 ? 1 : 0) +
                 "\niWaveFormLowFreqHold 1\niWaveFormLowGainHold 1\nbInvertedGainInput 0\nbInvertedFreqInput 0\n"
                 "iUsage 0\n";
            // The seven points sit at inputs 0 to 6. The frequency factors are 1.5, 3.0 and then
            // 1.0, so one scales normally, one passes the upper limit and the rest give the plain
            // sample rate.
            for (int p = 1; p <= 7; ++p)
                s += "fWaveFormFreqPoint" + std::to_string(p) + "X " + std::to_string(p - 1) +
                     "\nfWaveFormFreqPoint" + std::to_string(p) + "Y " + (p == 1 ? "1.5" : p == 2 ? "3.0" : "1.0") +
                     "\n";
            s += "fGainWeight 0\nfGainWeightBias 0.25\n";
            for (int p = 1; p <= 7; ++p)
                s += "fWaveFormGainPoint" + std::to_string(p) + "X " + std::to_string(p - 1) +
                     "\nfWaveFormGainPoint" + std::to_string(p) + "Y 1\n";
            // The high gain hold takes the loop index, so it is off for the first wave form and on
            // for the later ones, and a reader that mixed up the structures would be noticed.
            s += "iWaveFormHighFreqHold 1\niWaveFormHighGainHold " + std::to_string(i) + "\nEndStruct\n";
        }
        WriteText("Sfx/Turbo/T.tur", s);
    }
    // The turbine read through the manager's cache.
    TurbineSound* Read(CXR_SoundManager* manager) { return manager->CreateTurbineSound("Sfx\\Turbo\\T.tur", false); }
    // Runs one update at the given position with zero velocity. Range, placement and valve changes
    // are checked after such a call, because the setters alone do not apply them.
    static void Frame(TurbineSound* turbine, float x = 0.0f, float y = 0.0f, float z = 0.0f)
    {
        const float position[3] = {x, y, z}, velocity[3] = {0, 0, 0};
        turbine->Update(position, velocity, 16);
    }
};

TEST_F(TurbineSoundTest, AScriptOfSixWaveFormsUsesFourAndScalesFactorsOnTheSamplesRate)
{
    WriteTurbine(6);
    CXR_SoundManager* manager = StartManager();
    TurbineSound* turbine = Read(manager);
    ASSERT_NE(turbine, nullptr);
    // The public count itself is cut from 6 to 4, so code looping up to uiWaveForms stays within
    // the wave forms that exist.
    EXPECT_EQ(turbine->uiWaveForms, 4);
    EXPECT_EQ(turbine->szDictionaryName, "Sfx\\Turbo\\Turbo.xml");
    EXPECT_EQ(turbine->fDumpvalveSampleIndex, 2);
    EXPECT_FLOAT_EQ(turbine->fTurbinePosOffset, -1.0f) << "a key the script leaves out keeps its value";
    for (int i = 0; i < 4; ++i) {
        const CXR_WaveForm* w = turbine->GetWaveForm(i);
        ASSERT_NE(w, nullptr) << i;
        EXPECT_EQ(w->soundIndex, i == 1 ? 1 : 0);
        EXPECT_TRUE(w->freqBelowAllowed);
        EXPECT_EQ(w->gainAboveAllowed, i != 0);
        EXPECT_FLOAT_EQ(w->weightInputFloor, 0.25f);
        ASSERT_NE(w->GetSound(), nullptr);
        // Wave forms 0, 2 and 3 use the same sample but must not share a sound, or each would
        // overwrite the gain and frequency of the others.
        EXPECT_NE(w->GetSound(), turbine->GetWaveForm((i + 1) % 4)->GetSound()) << "a sound each";
        EXPECT_TRUE(w->GetSound()->IsLooping());
        EXPECT_FLOAT_EQ(w->GetFreqPoint(0).value, 33075.0f) << "1.5 × 22050";
        // 3.0 × 22050 would be 66150, above the limit of 44100.
        EXPECT_FLOAT_EQ(w->GetFreqPoint(1).value, 44100.0f) << "3.0 is cut at twice the rate";
        EXPECT_FLOAT_EQ(w->GetFreqPoint(2).value, 22050.0f);
        EXPECT_FLOAT_EQ(w->GetFreqPoint(6).input, 6.0f);
    }
    EXPECT_EQ(turbine->GetWaveForm(4), nullptr);
    ASSERT_NE(turbine->GetDumpValveSound(), nullptr);
    EXPECT_FALSE(turbine->GetDumpValveSound()->IsLooping());
}

TEST_F(TurbineSoundTest, TheBoostIsTheCurvesInputAndABlowOffOpensTheValveOnce)
{
    WriteTurbine(2);
    CXR_SoundManager* manager = StartManager();
    TurbineSound* turbine = Read(manager);
    ASSERT_NE(turbine, nullptr);
    // The first value reaches the wave forms as their global weight, the second scales the dump
    // valve alone.
    turbine->SetAttenuators(0.7f, 0.5f);
    turbine->SetLimiterAttenuator(1.0f);
    // The first value is the boost fed to both curves, the second the strength of the blow-off,
    // and the last says whether one is happening.
    turbine->SetTurbo({0.5f, 0.0f, false});
    Frame(turbine);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(turbine->GetWaveForm(i)->GetGainInput(), 0.5f);
        EXPECT_FLOAT_EQ(turbine->GetWaveForm(i)->GetFreqInput(), 0.5f);
        EXPECT_FLOAT_EQ(turbine->GetWaveForm(i)->GetGainGlobalWeight(), 0.7f);
        EXPECT_FLOAT_EQ(turbine->GetWaveForm(i)->GetGainWeightInput(), 0.0f) << "the turbine sets no weight input";
    }
    CXR_Sound* valve = turbine->GetDumpValveSound();
    EXPECT_FALSE(valve->IsPlaying());
    turbine->SetTurbo({0.9f, 0.9f, true});
    Frame(turbine);
    ASSERT_TRUE(valve->IsPlaying());
    EXPECT_NEAR(valve->GetGain(), 0.45f, 1e-6f) << "0.9 × pop-off 0.5 × limiter 1";
    turbine->SetTurbo({0.9f, 0.3f, true});
    Frame(turbine);
    EXPECT_NEAR(valve->GetGain(), 0.45f, 1e-6f) << "a second blow-off while it sounds changes nothing";
    // The stored strength also stays at 0.9, so the weaker 0.3 is dropped rather than kept for
    // later.
    EXPECT_FLOAT_EQ(turbine->GetDumpValveGain(), 0.9f);
    turbine->SetTurbo({0.9f, 0.0f, false});
    // Time has to pass the end of the valve's sample first; while it still plays, a new blow-off
    // is ignored and the gain would remain 0.45.
    m_device.Advance(400);
    Frame(turbine);
    EXPECT_FALSE(valve->IsPlaying());
    turbine->SetTurbo({0.9f, 0.3f, true});
    Frame(turbine);
    // 0.3 × 0.5 × 1 gives 0.15, which shows that the new strength was taken.
    EXPECT_NEAR(valve->GetGain(), 0.15f, 1e-6f) << "the valve's end: the next blow-off is heard";
}

TEST_F(TurbineSoundTest, SoundsSitAMetreBehindAlongTheListenersFrontByTheCarOrInsideByTheListener)
{
    WriteTurbine(1);
    CXR_SoundManager* manager = StartManager();
    TurbineSound* turbine = Read(manager);
    ASSERT_NE(turbine, nullptr);
    m_device.GetListener()->SetPosition(100.0f, 2.0f, 0.0f);
    // The front points along x, so the offset of -1 shifts x alone: the car at 10 gives 9, and the
    // listener at 100 gives 99.
    m_device.GetListener()->SetFront(1.0f, 0.0f, 0.0f);
    auto* placed = dynamic_cast<CXR_Sound3D*>(turbine->GetWaveForm(0)->GetSound());
    ASSERT_NE(placed, nullptr);
    // Views 1 and 10 stand for the two placements: outside the sound follows the car, inside it
    // follows the listener and ignores the car's position.
    turbine->SetView(1);
    Frame(turbine, 10.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(placed->GetPos().x, 9.0f);
    EXPECT_FLOAT_EQ(placed->GetPos().z, 5.0f);
    turbine->SetView(10);
    Frame(turbine, 10.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(placed->GetPos().x, 99.0f) << "the cockpit: by the listener";
    EXPECT_FLOAT_EQ(placed->GetPos().y, 2.0f);
}

TEST_F(TurbineSoundTest, AFarCarIsSilentUntilTheTvDistancesReachItAndTheCullSilencesOnce)
{
    WriteTurbine(1);
    CXR_SoundManager* manager = StartManager();
    CXR_SoundComponent* focus = manager->CreateVehicleSound(4);
    CXR_SoundComponent* other = manager->CreateVehicleSound(4);
    manager->SetFocusVehicleSound(focus, false);
    TurbineSound* turbine = Read(manager);
    ASSERT_NE(turbine, nullptr);
    // The owner is deliberately not the focused car, since the focused one is exempt from the
    // distance check.
    turbine->SetOwner(other);
    m_device.GetListener()->SetPosition(0.0f, 0.0f, 0.0f);
    Frame(turbine, 30.0f);
    EXPECT_TRUE(turbine->IsInRange());
    EXPECT_TRUE(turbine->GetWaveForm(0)->IsEnabled());
    Frame(turbine, 60.0f);
    EXPECT_FALSE(turbine->IsInRange()) << "60 m with a cull distance of 50";
    EXPECT_FALSE(turbine->GetWaveForm(0)->IsEnabled());
    // TV mode raises the cull distance from 50 to 150 and the sound's own maximum distance with
    // it, so the car at 60 comes back in range on the next update.
    turbine->SetTVMode(true);
    EXPECT_FLOAT_EQ(turbine->GetCullDistance(), 150.0f);
    auto* placed = dynamic_cast<CXR_Sound3D*>(turbine->GetWaveForm(0)->GetSound());
    EXPECT_FLOAT_EQ(placed->GetMaxDist(), 150.0f);
    Frame(turbine, 60.0f);
    EXPECT_TRUE(turbine->IsInRange());
    EXPECT_TRUE(turbine->GetWaveForm(0)->IsEnabled());
    turbine->SetTVMode(false);
    EXPECT_FLOAT_EQ(placed->GetMinDist(), 50.0f) << "not the focused car: the AI distances";

    turbine->SetOwner(focus);
    // 500 lies beyond both the 50 and the 150 limit, so being in range here can come from the
    // focus alone.
    Frame(turbine, 500.0f);
    EXPECT_TRUE(turbine->IsInRange()) << "the focused car is always heard";
    EXPECT_TRUE(turbine->IsCulled()) << "culled until the manager says otherwise";
    // SetCulled acts on a change of state. A turbine starts out culled, so this call changes
    // nothing and the wave form stays enabled.
    turbine->SetCulled(true);
    EXPECT_TRUE(turbine->GetWaveForm(0)->IsEnabled()) << "a first cull of an already culled turbine silences nothing";
    // Lifting the cull first makes the next call a real change, which silences the wave form at
    // once, without an update in between.
    turbine->SetCulled(false);
    turbine->SetCulled(true);
    EXPECT_FALSE(turbine->GetWaveForm(0)->IsEnabled());
    EXPECT_FALSE(turbine->IsInRange());
}

TEST_F(TurbineSoundTest, ASecondCarGetsACloneWithSoundsOfItsOwnFromTheSameLibrary)
{
    WriteTurbine(2);
    CXR_SoundManager* manager = StartManager();
    TurbineSound* first = Read(manager);
    // The same script is asked for again while the first turbine is in use, so the manager answers
    // with a separate object.
    TurbineSound* second = Read(manager);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(second->GetScriptFile(), first->GetScriptFile());
    EXPECT_EQ(second->uiWaveForms, 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(second->GetWaveForm(i)->GetSound(), nullptr);
        EXPECT_NE(second->GetWaveForm(i)->GetSound(), first->GetWaveForm(i)->GetSound());
        // The clone copies points already in Hz. Scaling 33075 by the sample rate once more would
        // run into the cut at 44100.
        EXPECT_FLOAT_EQ(second->GetWaveForm(i)->GetFreqPoint(0).value, 33075.0f) << "not rescaled twice";
        EXPECT_EQ(second->GetWaveForm(i)->soundIndex, first->GetWaveForm(i)->soundIndex);
        // The script's bias gave the first turbine a floor of 0.25; the clone keeps the default 0,
        // so the two are not equal in every field.
        EXPECT_FLOAT_EQ(second->GetWaveForm(i)->weightInputFloor, 0.0f) << "the floor is not copied";
    }
    EXPECT_NE(second->GetDumpValveSound(), first->GetDumpValveSound());
    manager->ClearAll(); // both freed, the library with the last
}

TEST_F(TurbineSoundTest, NoScriptNoneOrNoLibraryMakesNoTurbine)
{
    CXR_SoundManager* manager = StartManager();
    EXPECT_EQ(manager->CreateTurbineSound("NONE", false), nullptr);
    EXPECT_EQ(manager->CreateTurbineSound("Sfx\\Turbo\\Missing.tur", false), nullptr);
    WriteText("Sfx/Turbo/T.tur", "TXT1\nuiWaveForms 0\nEndStruct\n");
    // The library name is required even with no wave forms asked for, as a turbine cannot be built
    // without one.
    EXPECT_EQ(Read(manager), nullptr) << "no library named";
    WriteText("Sfx/Turbo/T.tur", "TXT1\nszDictionaryName Sfx\\Turbo\\None.xml\nuiWaveForms -3\nEndStruct\n");
    EXPECT_EQ(Read(manager), nullptr) << "a library that does not load";
    // The same path is rewritten after two refusals and now loads, so a failed read does not block
    // a later one. The library exists this time, which makes the negative count the sole oddity.
    WriteTurbine(-2);
    TurbineSound* turbine = Read(manager);
    ASSERT_NE(turbine, nullptr);
    EXPECT_EQ(turbine->uiWaveForms, 0) << "a negative count reads none";
}

} // namespace

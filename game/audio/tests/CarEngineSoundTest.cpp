// The engine sound as its script builds it: wave forms and the transmission's in the
// script's order, factors on the samples' rates, cuts of what does not fit, the car kit
// found by its names, gear shifts, pops, the piston and the wind, the engine's curves fed
// by load or torque, and culling by distance.
#include "game/audio/CarEngineSound.h"

#include "game/audio/BackFireSound.h"
#include "game/audio/TransmissionSound.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/genericlib/Random.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/soundlib/WaveForm.h"

using SoundTest::Entry;

namespace {

// One wave-form structure on sample `sample` with frequency factors 1.5, 3.0, then 1.0.
std::string WaveFormText(int sample, int usage = 0)
{
    // Builds the text in the order the structure is laid out: frequency part, gain part, closing
    // EndStruct. Pieces can therefore be joined to make a script with several structures.
    std::string s = "fFreqWeight 0.5\niWaveFormSampleIndex " + std::to_string(sample) +
                    "\niWaveFormLowFreqHold 1\niWaveFormLowGainHold 1\nbInvertedGainInput 0\nbInvertedFreqInput 0\n"
                    "iUsage " + std::to_string(usage) + "\n";
    // The seven points lie at 1000 to 7000. On a 22050 Hz sample the factor 1.5 gives 33075, while
    // 3.0 would give 66150 and is expected to end at twice the rate, 44100.
    for (int p = 1; p <= 7; ++p)
        s += "fWaveFormFreqPoint" + std::to_string(p) + "X " + std::to_string(p * 1000) + "\nfWaveFormFreqPoint" +
             std::to_string(p) + "Y " + (p == 1 ? "1.5" : p == 2 ? "3.0" : "1.0") + "\n";
    // The bias of 0.1 turns up as weightInputFloor in an engine wave form but not in a
    // transmission one, which the first test checks.
    s += "fGainWeight 0.5\nfGainWeightBias 0.1\n";
    for (int p = 1; p <= 7; ++p)
        s += "fWaveFormGainPoint" + std::to_string(p) + "X " + std::to_string(p * 1000) + "\nfWaveFormGainPoint" +
             std::to_string(p) + "Y 1\n";
    return s + "iWaveFormHighFreqHold 1\niWaveFormHighGainHold 1\nEndStruct\n";
}

// Writes libraries and scripts for a test and owns the engines read from them. Files must be
// written before Read, and every script goes to the same path, so a later WriteScript replaces the
// earlier one.
class CarEngineSoundTest : public AudioTest::Fixture {
protected:
    // The engine library: four 3D loops at 22050 Hz and a 2D one.
    void WriteEngineLibrary()
    {
        // The order sets the sample numbers the scripts use: Idle 0, Mid 1, High 2, Whine 3, Flat
        // 4. The bank and the pack below list the names in the same order.
        WriteBank("Sfx/Engine/Engine.xwb", {Entry("Idle"), Entry("Mid"), Entry("High"), Entry("Whine"),
                                            Entry("Flat", 11025)});
        WritePack("Sfx/Engine/Engine.xml", Wave("Idle", "a.wav", 4, true) + Wave("Mid", "b.wav", 4, true) +
                                               Wave("High", "c.wav", 4, true) + Wave("Whine", "d.wav", 4, true) +
                                               Wave("Flat", "e.wav", 4, false));
    }
    // A kit of the given template names (all 3D but those in `flat`).
    void WriteKit(const std::vector<std::string>& names, const std::vector<std::string>& flat = {})
    {
        // The bank and the pack are filled from one pass over the names, so a name's place in the
        // list is its kit index. The tests count on that.
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string waves;
        for (const std::string& n : names) {
            entries.push_back(Entry(n, 22050, 200));
            const bool is3D = std::find(flat.begin(), flat.end(), n) == flat.end();
            waves += Wave(n, n + ".wav", 4, is3D);
        }
        WriteBank("Sfx/Kit/Kit.xwb", entries);
        WritePack("Sfx/Kit/Kit.xml", waves);
    }
    // An engine script: main keys, the backfire structure, then the wave-form structures.
    void WriteScript(const std::string& main, const std::string& backfire, const std::string& waveForms)
    {
        // The backfire part gets its EndStruct even when it is empty, so the wave forms come third
        // in the file whether or not there is a backfire.
        WriteText("Sfx/Engine/E.eng", "TXT1\nszFileName Sfx\\Engine\\Engine.xml\n" + main + "EndStruct\n" + backfire +
                                          "EndStruct\n" + waveForms);
    }
    // Returns the engine even when the read fails, with the result in m_ok, which the next Read
    // overwrites. The fixture keeps ownership, so a test that deletes an engine itself must also
    // take it out of m_engines.
    DUN_CarEngineSound* Read()
    {
        auto* engine = new DUN_CarEngineSound("Engine");
        m_engines.push_back(engine);
        m_ok = engine->ReadScript("Sfx\\Engine\\E.eng", false);
        return engine;
    }
    void TearDown() override
    {
        // The engines go before the base class destroys the sound manager.
        for (DUN_CarEngineSound* e : m_engines) delete e;
        AudioTest::Fixture::TearDown();
    }
    // A seed whose first draw lies in [low, high).
    static uint32_t SeedDrawing(float low, float high)
    {
        // Draws from a copy, so the seed returned has not been advanced and the engine's first
        // draw gives the value tested here. The loop has no limit: a range that no draw falls into
        // would never return.
        for (uint32_t seed = 1;; ++seed) {
            uint32_t copy = seed;
            const float r = RandomUnitFloat(&copy);
            if (r >= low && r < high) return seed;
        }
    }
    // One frame of 16 ms for a car standing still at x on the first axis, without forcing it into
    // range.
    static void Frame(DUN_CarEngineSound* engine, float x = 0.0f)
    {
        const float position[3] = {x, 0, 0}, velocity[3] = {0, 0, 0};
        engine->Update(position, velocity, 16, false);
    }
    // Engines made by Read, deleted in TearDown.
    std::vector<DUN_CarEngineSound*> m_engines;
    // Result of the latest Read.
    bool m_ok = false;
};

TEST_F(CarEngineSoundTest, WaveFormsThenTheTransmissionsInScriptOrderWithFactorsOnTheSampleRates)
{
    WriteEngineLibrary();
    // Two engine wave forms and one for the transmission use up the three structures in order:
    // samples 0 and 1 go to the engine, sample 3 to the transmission.
    WriteScript("uiMinRpm 800\nuiMaxRpm 7000\nuiWaveForms 2\niTransmissionWaveforms 1\nbTransmissionActive 1\n"
                "bOscillatorActive 1\niOscillatorPeriod 500\nfOscillatorAmplitude 0.4\niEngineRPMDivisor 25\n"
                "fNegTorqueWeight 2\n",
                "", WaveFormText(0) + WaveFormText(1, 1) + WaveFormText(3));
    Start();
    DUN_CarEngineSound* engine = Read();
    ASSERT_TRUE(m_ok);
    EXPECT_FLOAT_EQ(engine->uiMaxRpm, 7000.0f);
    EXPECT_FLOAT_EQ(engine->soundRpm, 800.0f) << "the scale's bottom after a read";
    ASSERT_NE(engine->GetWaveForm(1), nullptr);
    // The file holds a third structure, but it must not count as an engine wave form.
    EXPECT_EQ(engine->GetWaveForm(2), nullptr);
    EXPECT_EQ(engine->GetWaveForm(1)->usage, 1);
    EXPECT_FLOAT_EQ(engine->GetWaveForm(0)->weightInputFloor, 0.1f);
    EXPECT_FLOAT_EQ(engine->GetWaveForm(0)->GetFreqPoint(0).value, 33075.0f);
    // 3.0 times 22050 is 66150, above twice the sample's rate, so the point is held at 44100.
    EXPECT_FLOAT_EQ(engine->GetWaveForm(0)->GetFreqPoint(1).value, 44100.0f);
    DUN_TransmissionSound* transmission = engine->GetTransmission();
    ASSERT_NE(transmission, nullptr);
    ASSERT_NE(transmission->GetWaveForm(0), nullptr);
    EXPECT_EQ(transmission->GetWaveForm(0)->soundIndex, 3) << "the third structure";
    // The structure's text has a bias of 0.1 here as well; the transmission doesn't take it.
    EXPECT_FLOAT_EQ(transmission->GetWaveForm(0)->weightInputFloor, 0.0f);
    EXPECT_FLOAT_EQ(transmission->GetWaveForm(0)->GetFreqPoint(0).value, 33075.0f);
    EXPECT_EQ(transmission->oscillatorPeriod, 500);
    EXPECT_FLOAT_EQ(transmission->oscillatorAmplitude, 0.4f);
    EXPECT_EQ(transmission->rpmDivisor, 25);
    EXPECT_FLOAT_EQ(transmission->negativeTorqueWeight, 2.0f);
    EXPECT_EQ(transmission->owner, engine);
    // One sound for each of the three structures, the transmission's included. With no kit named,
    // index 3 is empty.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(engine->GetSound(i), nullptr) << i;
        EXPECT_TRUE(engine->GetSound(i)->IsLooping());
    }
    EXPECT_EQ(engine->GetSound(3), nullptr);
    EXPECT_EQ(engine->GetBackfire(), nullptr);
    EXPECT_TRUE(engine->GetLoadReport().empty()) << engine->GetLoadReport();
}

TEST_F(CarEngineSoundTest, WhatDoesNotFitIsCutAndToldAndLaterStructuresStayInPlace)
{
    WriteEngineLibrary();
    std::string waveForms;
    // Of the 26 engine structures the last uses sample 2 and the others sample 0. The first of the
    // five transmission structures uses sample 3. A reader that stopped after the 24 it keeps
    // would take the 25th, sample 0, as the transmission's first.
    for (int i = 0; i < 26; ++i) waveForms += WaveFormText(i == 25 ? 2 : 0);
    for (int j = 0; j < 5; ++j) waveForms += WaveFormText(j == 0 ? 3 : 1);
    WriteScript("uiWaveForms 26\niTransmissionWaveforms 5\nbTransmissionActive 1\n", "", waveForms);
    Start();
    DUN_CarEngineSound* engine = Read();
    ASSERT_TRUE(m_ok);
    EXPECT_EQ(engine->uiWaveForms, 24);
    EXPECT_EQ(engine->iTransmissionWaveforms, 4);
    EXPECT_EQ(engine->GetTransmission()->GetWaveForm(0)->soundIndex, 3)
        << "the 27th structure is the transmission's first, as the script laid it out";
    EXPECT_NE(engine->GetLoadReport().find("26 engine wave forms, the first 24 kept"), std::string::npos)
        << engine->GetLoadReport();
    EXPECT_NE(engine->GetLoadReport().find("5 transmission wave forms, the first 4 kept"), std::string::npos);

    // A kit of eleven pops and more sounds than the table holds.
    std::vector<std::string> kit;
    // 31 names in all, 11 of them pops, so one kit overruns two limits: the list of ten pops and
    // the sound table.
    for (int i = 0; i < 11; ++i) kit.push_back("Exhaust" + std::to_string(i));
    for (int i = 0; i < 20; ++i) kit.push_back("Other" + std::to_string(i));
    WriteKit(kit);
    // The 24 wave forms fit exactly, so the cuts reported now come from the kit alone.
    WriteScript("szCarKitFileName Sfx\\Kit\\Kit.xml\nuiWaveForms 24\n", "", waveForms);
    DUN_CarEngineSound* full = Read();
    ASSERT_TRUE(m_ok);
    EXPECT_EQ(full->exhaustCount, 10);
    EXPECT_NE(full->GetLoadReport().find("11 \"Exhaust\" sounds, the first 10 kept"), std::string::npos)
        << full->GetLoadReport();
    EXPECT_NE(full->GetLoadReport().find("31 kit sounds, 29 kept"), std::string::npos) << full->GetLoadReport();
    // 24 engine samples and 29 kit sounds make 53, so 52 is the last index in use.
    EXPECT_NE(full->GetSound(52), nullptr);
}

TEST_F(CarEngineSoundTest, TheKitIsFoundByItsNamesAndTheBackfireTakesItsSample)
{
    WriteEngineLibrary();
    // The order matters. The plain gear-up sound takes the first fitting name, while the wiper
    // takes the last, so moving an entry changes the numbers expected below.
    WriteKit({"GearUpHiLoad", "GearUp", "GearDown", "WindscreenWiperUp1", "WindscreenWiperUp2", "WindscreenWiperDown",
              "Exhaust_a", "exhaust_b", "Exhaust_c", "Antilag1", "SnappedPiston", "WindEffect", "Crackle",
              "GearDamaged_blocked"});
    // The backfire's fMaxTimeValue equals its fTimeTreshold, which is enough to earn a line in the
    // load report. Sample index 12 is "Crackle", the thirteenth kit name.
    WriteScript("szCarKitFileName Sfx\\Kit\\Kit.xml\nuiWaveForms 1\nbHasBackfire 1\nbAntilagActive 1\n",
                "fMinGain 0.2\nfMaxGain 0.9\nfMinDuration 1\nfMaxDuration 5\nfAccumulatorTreshold 100\n"
                "fReleaseTreshold 5\nfDeactivationTreshold 20\nfTimeTreshold 2\nfMaxTimeValue 2\nfFadeTime 0.5\n"
                "iSampleIndex 12\n",
                WaveFormText(0));
    Start();
    DUN_CarEngineSound* engine = Read();
    ASSERT_TRUE(m_ok);
    const int first = 1; // one engine sample before the kit
    EXPECT_EQ(engine->gearUpHiLoadSound, first + 0);
    EXPECT_EQ(engine->gearUpSound, first + 0) << "\"GearUpHiLoad\" comes first and serves both";
    EXPECT_EQ(engine->gearDownSound, first + 2);
    // -1 marks a sound the kit has no name for.
    EXPECT_EQ(engine->gearDownHiLoadSound, -1);
    EXPECT_EQ(engine->wiperUpSound, first + 4) << "the last wiper-up name";
    EXPECT_EQ(engine->wiperDownSound, first + 5);
    EXPECT_EQ(engine->exhaustCount, 3);
    EXPECT_EQ(engine->exhaustSounds[1], first + 7) << "names in any case";
    EXPECT_TRUE(engine->IsAntilagActive());
    EXPECT_EQ(engine->antilagCount, 1);
    EXPECT_EQ(engine->pistonSound, first + 10);
    EXPECT_EQ(engine->windSound, first + 11);
    EXPECT_EQ(engine->gearBlockedSound, first + 13);
    ASSERT_NE(engine->GetBackfire(), nullptr);
    // Kit index 12 plus the one engine sample gives sound 13. Counted from the engine's first
    // sound it would be "WindEffect" instead.
    EXPECT_EQ(engine->GetBackfire()->GetSound(), engine->GetSound(first + 12)) << "counted from the kit's first";
    EXPECT_FLOAT_EQ(engine->GetBackfire()->GetReleaseTreshold(), 5.0f);
    EXPECT_FLOAT_EQ(engine->GetBackfire()->GetMaxGain(), 0.9f);
    EXPECT_NE(engine->GetLoadReport().find("fMaxTimeValue is not above fTimeTreshold"), std::string::npos)
        << engine->GetLoadReport();
    EXPECT_TRUE(engine->UsesWiper());
    EXPECT_TRUE(engine->HasWindSound());
    EXPECT_TRUE(engine->HasPistonSound());

    // The kit library is shared by name: the first engine gives it back before it changes.
    delete engine;
    // The engine is already deleted, so the list must be emptied or TearDown would delete it a
    // second time.
    m_engines.clear();
    WriteKit({"GearUp", "Exhaust"});
    // Reads the same script against a kit of two sounds. The script still asks for anti-lag and
    // for sample 12, neither of which the kit can give; the backfire is made all the same, without
    // a sound.
    DUN_CarEngineSound* plain = Read();
    ASSERT_TRUE(m_ok);
    EXPECT_FALSE(plain->IsAntilagActive()) << "no anti-lag sound in the kit";
    EXPECT_EQ(plain->GetBackfire()->GetSound(), nullptr) << "its sample index names nothing";
}

TEST_F(CarEngineSoundTest, AKitThatDoesNotLoadFailsTheReadAndWithoutAnEngineLibraryNothingLoads)
{
    WriteEngineLibrary();
    WriteScript("szCarKitFileName Sfx\\Kit\\Missing.xml\nuiWaveForms 1\n", "", WaveFormText(0));
    Start();
    Read();
    EXPECT_FALSE(m_ok) << "the kit's result stands for the read";
    // Both EndStruct lines are there, so the missing library name is what the read has to fail on.
    WriteText("Sfx/Engine/E.eng", "TXT1\nuiWaveForms 0\nEndStruct\nEndStruct\n");
    Read();
    EXPECT_FALSE(m_ok) << "no library named";
    // The name "invalidname!" counts as naming no kit, unlike Missing.xml above, which names one
    // that can't be loaded.
    WriteScript("szCarKitFileName invalidname!\nuiWaveForms 1\n", "", WaveFormText(0));
    Read();
    EXPECT_TRUE(m_ok) << "no kit named: the engine samples' result";
    // Lives on the stack and stays out of m_engines, so it is destroyed before TearDown runs.
    DUN_CarEngineSound missing("Engine");
    EXPECT_FALSE(missing.ReadScript("Sfx\\Engine\\None.eng", false));
    EXPECT_EQ(missing.GetWaveForm(0), nullptr) << "nothing made";
}

class EngineKit : public CarEngineSoundTest {
protected:
    // An engine with one sample and a kit; the owner is a focused car's component.
    DUN_CarEngineSound* Make(const std::vector<std::string>& kit, const std::vector<std::string>& flat = {})
    {
        // Sets the scale at 1000 to 6000 rpm, a span of 5000 that the shift test's thirty percent
        // is measured on.
        WriteEngineLibrary();
        WriteKit(kit, flat);
        WriteScript("szCarKitFileName Sfx\\Kit\\Kit.xml\nuiWaveForms 1\nuiMinRpm 1000\nuiMaxRpm 6000\n", "",
                    WaveFormText(0));
        // The piston test has already started the manager before it calls this, and it must not be
        // started twice.
        if (!m_manager) Start();
        DUN_CarEngineSound* engine = Read();
        EXPECT_TRUE(m_ok);
        return engine;
    }
    // Turns a kit index into a sound index: the single engine sample holds 0, so the kit begins at
    // 1.
    CXR_Sound* Kit(DUN_CarEngineSound* engine, int index) { return engine->GetSound(1 + index); }
};

TEST_F(EngineKit, ShiftsUpAndDownPlayTheirSoundHighLoadFromThirtyPercentAndNotInTheTvView)
{
    DUN_CarEngineSound* engine = Make({"GearUp", "GearDown", "GearUpHiLoad", "GearDownHiLoad"});
    // 2000 rpm is 20 % of the span, so the cases below use the ordinary shift sounds.
    engine->soundRpm = 2000.0f;
    const struct {
        int from, to;
        int plays; // kit index, -1 none
    } cases[] = {{2, 3, 0}, {3, 2, 1}, {-1, 0, -1}, {0, 1, 0}};
    // The first SetGear puts the engine in the starting gear and may itself play a shift, so
    // everything is stopped again before the shift under test. Going from -1 to 0 must stay
    // silent, while 0 to 1 counts as a shift up.
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) Kit(engine, i)->Stop();
        engine->SetGear(c.from, 0, true);
        for (int i = 0; i < 4; ++i) Kit(engine, i)->Stop();
        engine->SetGear(c.to, 0, true);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Kit(engine, i)->IsPlaying(), i == c.plays) << c.from << " to " << c.to << ", sound " << i;
    }
    Kit(engine, 0)->Stop();
    // 2500 rpm, so the limit itself belongs to the high load.
    engine->soundRpm = 1000.0f + 0.3f * 5000.0f; // exactly 30 % of the span
    // The last case left the engine in gear 1, which makes this a shift up.
    engine->SetGear(2, 0, true);
    EXPECT_TRUE(Kit(engine, 2)->IsPlaying()) << "high load";
    EXPECT_FALSE(Kit(engine, 0)->IsPlaying());
    EXPECT_FLOAT_EQ(Kit(engine, 2)->GetLevel(), 0.5f);
    EXPECT_FALSE(Kit(engine, 2)->IsLooping());
    Kit(engine, 2)->Stop();
    engine->SetView(5);
    // Another shift up at high load, so the view is what keeps it silent.
    engine->SetGear(3, 0, true);
    EXPECT_FALSE(Kit(engine, 2)->IsPlaying()) << "view 5 plays no shift";
    engine->SetView(11);
    // A view out of range is ignored and the earlier one stays.
    EXPECT_EQ(engine->GetView(), 5) << "view 11 does not exist";
}

TEST_F(EngineKit, ABlockedShiftPlaysInTheNextFrameAndAgainWhileTheRaceLeavesItPosted)
{
    DUN_CarEngineSound* engine = Make({"GearUp", "GearDamaged_blocked"}, {"GearDamaged_blocked"});
    CXR_Sound* blocked = Kit(engine, 1);
    // Brings the engine into gear 3 first, so the calls that follow change no gear and an ordinary
    // shift sound can't be mistaken for the blocked one.
    engine->SetGear(3, 0, true);
    Kit(engine, 0)->Stop();
    engine->SetGear(3, 1, true); // frame N: the race posts a blocked shift
    EXPECT_FALSE(blocked->IsPlaying());
    EXPECT_FALSE(Kit(engine, 0)->IsPlaying()) << "nothing is played in the frame it is posted";
    CXR_SoundComponent* car = CXR_SoundManager::GetInstance()->CreateVehicleSound(4);
    engine->SetOwner(car);
    // Cleared by hand, so finding it set afterwards proves that the next SetGear wrote it.
    car->GetInput()->SetEventFlag(VehicleSound::kEventGearBlocked, false);
    engine->SetGear(3, 1, true); // N + 1
    EXPECT_TRUE(blocked->IsPlaying());
    EXPECT_TRUE(car->GetInput()->GetEventFlags()[VehicleSound::kEventGearBlocked]) << "acknowledged to the race";
    blocked->Stop();
    engine->SetGear(3, 1, true); // N + 2: still posted
    EXPECT_TRUE(blocked->IsPlaying());
    blocked->Stop();
    engine->SetGear(3, 0, true);
    // Stopped whether or not the last posted shift was still played, so the final check sees its
    // own call alone.
    blocked->Stop();
    engine->SetGear(4, 1, false);
    EXPECT_FALSE(blocked->IsPlaying()) << "a 2D shift of a car not in focus is never heard";
}

TEST_F(EngineKit, PopsStepThroughTheExhaustsAndFadeOnceAFrameUnderTorque)
{
    DUN_CarEngineSound* engine = Make({"Exhaust0", "Exhaust1", "Exhaust2"});
    // Starting from exhaust 0, a draw of 0.75 or more moves on by two and a smaller one by one.
    // The seeds are picked to land on each side of that limit.
    const struct {
        float low, high;
        int picked;
    } cases[] = {{0.75f, 1.0f, 2}, {0.0f, 0.75f, 1}};
    for (const auto& c : cases) {
        // Both cases start from the same exhaust, since each pop moves this on.
        engine->currentExhaust = 0;
        engine->randomSeed = SeedDrawing(c.low, c.high);
        for (int i = 0; i < 3; ++i) Kit(engine, i)->Stop();
        engine->PlayExhaustPop();
        EXPECT_EQ(engine->currentExhaust, c.picked);
        EXPECT_TRUE(Kit(engine, c.picked)->IsPlaying());
    }
    EXPECT_FLOAT_EQ(engine->exhaustGain, 1.0f);
    engine->torque = 80.0f; // above the decay torque 50
    Frame(engine);
    // 16 ms takes 0.016 off the gain. Done once for each of the three exhaust sounds it would be
    // 0.048.
    EXPECT_NEAR(engine->exhaustGain, 1.0f - 0.016f, 1e-6f) << "once a frame, not once per exhaust sound";
    // A hundred more frames would take off 1.6, well past the gain that is left, so this also
    // shows that it doesn't go below zero.
    for (int i = 0; i < 100; ++i) Frame(engine);
    EXPECT_FLOAT_EQ(engine->exhaustGain, 0.0f) << "it stops at silence";
    EXPECT_FALSE(Kit(engine, 1)->IsPlaying()) << "a silent pop is stopped";
}

TEST_F(EngineKit, ThePistonPitchFollowsItsLevelAndTheWindItsValue)
{
    // The car's component is made by the manager, so it is started here before Make.
    CXR_SoundManager* manager = StartManager();
    DUN_CarEngineSound* engine = Make({"SnappedPiston", "WindEffect"});
    CXR_SoundComponent* car = manager->CreateVehicleSound(4);
    manager->SetFocusVehicleSound(car, false);
    // The owner is the car in focus, whose engine is heard at any distance.
    engine->SetOwner(car);
    engine->SetAttenuationMode(0.8f, 1.0f, 1.0f, 1.0f, 1.0f);
    engine->SetLimiterAttenuator(0.5f);
    CXR_Sound* piston = Kit(engine, 0);
    const struct {
        float level, factor;
    } pistonCases[] = {{0.7f, 1.1f}, {0.2f, 0.9f}, {0.55f, 1.05f}};
    // A level of 0.7 gives 22050 times 1.1, or 24255 Hz, and a gain of 0.8 times 0.7 times 0.5, or
    // 0.28. The 0.8 is the first attenuation value and the 0.5 the limiter set above.
    for (const auto& c : pistonCases) {
        engine->pistonLevel = c.level;
        Frame(engine);
        EXPECT_TRUE(piston->IsPlaying());
        EXPECT_NEAR(piston->GetFreq(), 22050.0f * c.factor, 0.01f) << c.level;
        EXPECT_NEAR(piston->GetGain(), 0.8f * c.level * 0.5f, 1e-6f);
    }
    engine->pistonLevel = 0.0f;
    Frame(engine);
    EXPECT_FALSE(piston->IsPlaying());

    CXR_Sound* wind = Kit(engine, 1);
    // Back to 1, so the piston's limiter doesn't enter the wind's gain.
    engine->SetLimiterAttenuator(1.0f);
    engine->SetWindValue(0.6f);
    Frame(engine);
    EXPECT_TRUE(wind->IsPlaying());
    EXPECT_NEAR(wind->GetGain(), 0.65f, 1e-6f);
    EXPECT_NEAR(wind->GetFreq(), 22050.0f, 0.01f) << "pitch factor 1.0";
    engine->SetWindValue(0.1f);
    Frame(engine);
    EXPECT_FALSE(wind->IsPlaying()) << "below the least input the wind is still";
}

TEST_F(CarEngineSoundTest, TheCurvesTakeTheLoadOrTheTorqueAndAFarCarFallsSilentOnce)
{
    WriteEngineLibrary();
    WriteScript("uiWaveForms 2\n", "", WaveFormText(0) + WaveFormText(1));
    CXR_SoundManager* manager = StartManager();
    DUN_CarEngineSound* engine = Read();
    ASSERT_TRUE(m_ok);
    // With the preset a new engine has, the load goes to the gain curves unchanged and the
    // frequency weight stays at 0.
    engine->load = 0.4f;
    Frame(engine);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(engine->GetWaveForm(i)->GetGainWeightInput(), 0.4f);
        EXPECT_FLOAT_EQ(engine->GetWaveForm(i)->GetFreqWeightInput(), 0.0f);
    }
    EXPECT_FLOAT_EQ(engine->m_currentLoadEngine, 0.4f);
    // Turning the preset off makes torque the input: 100 of at most 400 gives 0.25, and now it
    // feeds the frequency weight too.
    engine->SetLoadEnginePreset({false, 1.0f});
    engine->SetMaxTorque(400.0f);
    engine->torque = 100.0f;
    Frame(engine);
    EXPECT_FLOAT_EQ(engine->GetWaveForm(1)->GetGainWeightInput(), 0.25f);
    EXPECT_FLOAT_EQ(engine->GetWaveForm(1)->GetFreqWeightInput(), 0.25f);

    CXR_SoundComponent* focus = manager->CreateVehicleSound(4);
    CXR_SoundComponent* other = manager->CreateVehicleSound(4);
    manager->SetFocusVehicleSound(focus, false);
    // An owner other than the focused car makes the engine subject to the distance check.
    engine->SetOwner(other);
    // With the listener at the origin, the x passed to Frame is the distance itself.
    m_device.GetListener()->SetPosition(0.0f, 0.0f, 0.0f);
    Frame(engine, 120.0f);
    EXPECT_FALSE(engine->IsInRange()) << "120 m with the cull distance 100";
    EXPECT_FALSE(engine->GetWaveForm(0)->IsEnabled());
    // Switched on by hand, so a second frame out of range would show if it disabled the wave form
    // again.
    engine->GetWaveForm(0)->SetEnabled(true);
    Frame(engine, 120.0f);
    EXPECT_TRUE(engine->GetWaveForm(0)->IsEnabled()) << "disabled once, on leaving";
    Frame(engine, 90.0f);
    EXPECT_TRUE(engine->IsInRange());
    const float position[3] = {500, 0, 0}, velocity[3] = {0, 0, 0};
    // The last argument forces the update: at 500 m the engine would otherwise be out of range.
    engine->Update(position, velocity, 16, true);
    EXPECT_TRUE(engine->IsInRange()) << "forced";
    engine->SetOwner(focus);
    Frame(engine, 500.0f);
    EXPECT_TRUE(engine->IsInRange()) << "the focused car is always heard";
}

TEST_F(CarEngineSoundTest, ACloneHasTheScriptsValuesSoundsOfItsOwnAndItsOwnBackfire)
{
    WriteEngineLibrary();
    WriteKit({"Exhaust", "Crackle"});
    WriteScript("szCarKitFileName Sfx\\Kit\\Kit.xml\nuiWaveForms 2\niTransmissionWaveforms 1\nbHasBackfire 1\n",
                "iSampleIndex 1\n", WaveFormText(0) + WaveFormText(1) + WaveFormText(3));
    CXR_SoundManager* manager = StartManager();
    // The manager reads the script for the first engine and answers the second request for the
    // same path with a clone, as its name shows.
    DUN_CarEngineSound* first = manager->CreateEngineSound("Sfx\\Engine\\E.eng", false);
    DUN_CarEngineSound* second = manager->CreateEngineSound("Sfx\\Engine\\E.eng", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), "Cloned Engine");
    EXPECT_EQ(second->uiWaveForms, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(second->GetWaveForm(i)->GetSound(), first->GetWaveForm(i)->GetSound());
        EXPECT_NE(second->GetWaveForm(i)->GetSound(), nullptr);
        // 33075 is already a rate, 1.5 times 22050. Applying the rate once more would take it
        // beyond the limit of twice the sample's rate.
        EXPECT_FLOAT_EQ(second->GetWaveForm(i)->GetFreqPoint(0).value, 33075.0f) << "not rescaled again";
    }
    ASSERT_NE(second->GetTransmission(), nullptr);
    // The clone's transmission must point at the clone, not at the engine it was copied from.
    EXPECT_EQ(second->GetTransmission()->owner, second);
    EXPECT_EQ(second->exhaustCount, 1);
    ASSERT_NE(second->GetBackfire(), nullptr);
    EXPECT_NE(second->GetBackfire(), first->GetBackfire());
    EXPECT_NE(second->GetBackfire()->GetSound(), first->GetBackfire()->GetSound());
    // These engines came from the manager and are not in m_engines, so the fixture doesn't delete
    // them.
    manager->ClearAll();
}

} // namespace

namespace {

TEST(CarEngineSoundReflection, FourMembersUnderItsOwnName)
{
    const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass("DUN_CarEngineSound");
    ASSERT_NE(cls, nullptr);
    // Made without a manager or a script, since the registry reads the members straight from the
    // object.
    DUN_CarEngineSound engine("Engine");
    engine.m_currentTorque = 0.25f;
    engine.SetLoadEnginePreset({false, 1.5f});
    const struct {
        const char* name;
        const char* text;
    } members[] = {{"m_currentTorque", "0.25"},
                   {"m_currentLoadEngine", "0"},
                   {"m_loadEnginePreset.m_useLoadEngine", "false"},
                   {"m_loadEnginePreset.m_inputFactor", "1.5"}};
    for (const auto& m : members) {
        ASSERT_NE(cls->FindProperty(m.name), nullptr) << m.name;
        EXPECT_EQ(cls->FindProperty(m.name)->GetText(&engine), m.text) << m.name;
    }
}

} // namespace

// The wheels member: its script's terrains and wave forms on every wheel, the samples each
// wheel takes, the rolling sounds' inputs on dry and wet surfaces, bumps, the gravel tail and
// the silence of a far car.
#include <string>
#include <vector>

#include "game/audio/CarSingleWheelSound.h"
#include "game/audio/CarWheelsSoundManager.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/WaveForm.h"

using SoundTest::Entry;

namespace {

// The catalogue is the game's one instance; each group is added once per process.
const CollisionLib::MaterialGroup& Group(const char* groupName, const char* material)
{
    // Looks up before adding, so tests that run in the same process share one entry and one group
    // per name, whatever their order.
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    const ZUN::CObjectId materialId(material);
    CollisionLib::MaterialEntry* entry = catalog->FindMaterial(materialId);
    if (!entry) entry = catalog->AddMaterial(materialId);
    CollisionLib::MaterialGroup* group = catalog->FindGroup(ZUN::CObjectId(groupName));
    if (!group) group = catalog->AddGroup(ZUN::CObjectId(groupName));
    // Runs on each call, also when an earlier call has already joined the same pair.
    group->AddMember(*entry);
    return *group;
}

// Builds one wheel's status: the surface it stands on, how fast it rolls, its wet share (0 dry, 1
// fully wet) and its bump value. It calls Group first, so a test can name a surface without
// registering it.
VehicleSound::Wheel On(const char* groupName, const char* material, float roll, float wet = 0.0f,
                       float bump = 0.0f)
{
    const CollisionLib::MaterialGroup& group = Group(groupName, material);
    // Cannot be null here, because Group has just found or added this material.
    const CollisionLib::MaterialEntry* entry =
        CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId(material));
    VehicleSound::Wheel wheel;
    // The surface is given three ways: the material's id, the index of its group in the catalogue
    // and the material's own bit.
    wheel.material = {entry->id, group.index, entry->bit};
    wheel.rollValue = roll;
    wheel.wheelWeight = wet;
    wheel.bumpValue = bump;
    return wheel;
}

// The values of one wave form block of a wheel script. The defaults describe a sound at its
// natural pitch, with middle priority and no bump samples.
struct WaveFormLine {
    std::string terrain;
    int sample = 0;
    float freqRatio = 1.0f; // the same ratio at every point
    float priority = 0.5f;
    // Samples for the low, middle and high bump, in that order; -1 means the terrain has none.
    int bumps[3] = {-1, -1, -1};
};

// Writes a sound bank, its pack and wheel scripts, then drives one wheels manager by hand, frame
// by frame. A test calls StartManager, then Load, then Feed and Frame as often as it needs.
class WheelSoundsTest : public AudioTest::Fixture {
protected:
    void SetUp() override
    {
        AudioTest::Fixture::SetUp();
        // Registered before any script is read, because the reader looks up terrain names among
        // the material groups and reports those it cannot find.
        Group("SoundWheelsTarmac", "TARMAC");
        Group("SoundWheelsLoose", "GRAVEL");
        // Samples: 0 Tarmac, 1 Tarmac2, 2 Gravel, 3 Flat (2D), 4-6 the bumps, 7 Splash.
        WriteBank("Sfx/Wheels/Wheels.xwb", {Entry("Tarmac"), Entry("Tarmac2"), Entry("Gravel"), Entry("Flat"),
                                            Entry("BumpLow"), Entry("BumpMid"), Entry("BumpHigh"), Entry("Splash")});
        // Keeps the same order as the bank. Scripts pick samples by number, so an entry added in
        // the middle would shift the bump numbers 4 to 6 and the splash index 7.
        WritePack("Sfx/Wheels/Wheels.xml",
                  Wave("Tarmac", "t.wav", 4, true) + Wave("Tarmac2", "t2.wav", 4, true) +
                      Wave("Gravel", "g.wav", 4, true) + Wave("Flat", "f.wav", 4, false) +
                      Wave("BumpLow", "bl.wav", 4, true) + Wave("BumpMid", "bm.wav", 4, true) +
                      Wave("BumpHigh", "bh.wav", 4, true) + Wave("Splash", "s.wav", 4, true));
    }
    void TearDown() override
    {
        // The manager goes before the base fixture is torn down. Deleting null is fine for tests
        // that never called Load or have already cleared the pointer.
        delete m_wheels;
        m_wheels = nullptr;
        AudioTest::Fixture::TearDown();
    }
    // The script's opening block. The reader expects terrains times waveForms blocks after it, so
    // the two counts must match what the test appends. Tests rely on its numbers: ranges 100 and
    // 50 (TV), top speed 150 and bump thresholds 0.1, 0.4 and 0.8.
    static std::string Header(int terrains, int waveForms, const std::string& extra = "")
    {
        return "TXT1\nszFileName Sfx\\Wheels\\Wheels.xml\niTerrains " + std::to_string(terrains) + "\niWaveforms " +
               std::to_string(waveForms) +
               "\nfMinDist 1\nfMaxDist 100\nfMinDistTV 0.5\nfMaxDistTV 50\niSplashIndex 7\nfMaxSpeedPreset 150\n"
               "iBumpLowThr 0.1\niBumpMiddleThr 0.4\niBumpHighThr 0.8\n" +
               extra + "EndStruct\n";
    }
    // One wave form block. Its pitch curve is flat at freqRatio and its gain curve flat at 1, so a
    // test sees the effect of weights and inputs without a curve changing the result.
    static std::string WaveForm(const WaveFormLine& line)
    {
        std::string s = "szID " + line.terrain + "\niBumpIndexLow " + std::to_string(line.bumps[0]) +
                        "\niBumpIndexMiddle " + std::to_string(line.bumps[1]) + "\niBumpIndexHigh " +
                        std::to_string(line.bumps[2]) + "\nfPriority " + std::to_string(line.priority) +
                        "\nfFreqWeight 0\niWaveFormSampleIndex " + std::to_string(line.sample) +
                        "\niWaveFormLowFreqHold 1\niWaveFormLowGainHold 1\nbInvertedGainInput 0\nbInvertedFreqInput 0\n";
        // Seven points spread evenly from 0 to 1: point 1 lies at 0, point 4 at 0.5 and point 7 at
        // 1.
        for (int p = 1; p <= 7; ++p)
            s += "fWaveFormFreqPoint" + std::to_string(p) + "X " + std::to_string(float(p - 1) / 6.0f) +
                 "\nfWaveFormFreqPoint" + std::to_string(p) + "Y " + std::to_string(line.freqRatio) + "\n";
        s += "fGainWeight 0\n";
        for (int p = 1; p <= 7; ++p)
            s += "fWaveFormGainPoint" + std::to_string(p) + "X " + std::to_string(float(p - 1) / 6.0f) +
                 "\nfWaveFormGainPoint" + std::to_string(p) + "Y 1\n";
        return s + "iWaveFormHighFreqHold 1\niWaveFormHighGainHold 1\nEndStruct\n";
    }
    // Tarmac (samples 0, 0, 3) and gravel (2, 2, 2), bumps on tarmac.
    std::string TwoTerrains()
    {
        // The blocks run terrain by terrain, three for each, as Header(2, 3) announces. Tarmac
        // becomes row 0 and gravel row 1 of every wheel.
        WaveFormLine tarmac{"SoundWheelsTarmac", 0, 1.5f, 0.9f, {4, 5, 6}};
        WaveFormLine gravel{"SoundWheelsLoose", 2, 3.0f, 0.3f};
        std::string s = Header(2, 3) + WaveForm(tarmac);
        tarmac.sample = 0;
        s += WaveForm(tarmac);
        tarmac.sample = 3;
        s += WaveForm(tarmac) + WaveForm(gravel) + WaveForm(gravel) + WaveForm(gravel);
        return s;
    }
    // Writes the script to disk, so a test can read the same file again or with a second manager.
    // Kind 0 is used here for the focused car's dry sounds, 2 for its wet ones and 1 for other
    // cars. The pointer is overwritten, so a test that loads twice deletes the first manager
    // itself.
    DUN_CarWheelsSoundManager* Load(const std::string& script, int kind = 0)
    {
        WriteText("Sfx/Wheels/W.whl", script);
        m_wheels = new DUN_CarWheelsSoundManager("Wheels", 4);
        m_wheels->SetKind(kind);
        EXPECT_TRUE(m_wheels->ReadScript("Sfx\\Wheels\\W.whl", false)) << m_wheels->GetLoadReport();
        return m_wheels;
    }
    // A car of the race, focused or not, driving at `speed` km/h.
    CXR_SoundComponent* Car(bool focused, float speed)
    {
        CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
        CXR_SoundComponent* car = manager->CreateVehicleSound(4);
        car->m_bIsHighlighted = focused;
        // Works on a copy and sets it back whole, so the other values of the transform stay as
        // they were.
        VehicleSound::Transform t = *car->GetInput()->GetTransform();
        t.speed = speed;
        car->GetInput()->SetTransform(t);
        return car;
    }
    // Statuses go to the wheels by position. Wheels past the end of the list get no call, so they
    // keep an earlier status or have none.
    void Feed(DUN_CarWheelsSoundManager& wheels, const std::vector<VehicleSound::Wheel>& status)
    {
        for (size_t i = 0; i < status.size(); ++i) wheels.SetWheelStatus(int(i), status[i]);
    }
    // Runs one step of `ms` milliseconds for a car that stands at x with no velocity. With the
    // listener at the origin, x is also the distance between them.
    static void Frame(DUN_CarWheelsSoundManager& wheels, int ms = 20, float x = 0.0f)
    {
        const float at[3] = {x, 0, 0}, moving[3] = {0, 0, 0};
        wheels.Process(at, moving, ms, false);
    }
    DUN_CarWheelsSoundManager* m_wheels = nullptr;
};

TEST_F(WheelSoundsTest, TwoTerrainsOfThreeWaveFormsMakeThreeColumnsInEveryRowAndPitchesInHertz)
{
    StartManager();
    DUN_CarWheelsSoundManager* wheels = Load(TwoTerrains());
    EXPECT_EQ(wheels->terrainCount, 2);
    EXPECT_EQ(wheels->waveFormCount, 3);
    EXPECT_TRUE(wheels->GetLoadReport().empty()) << wheels->GetLoadReport();
    for (int b = 0; b < 4; ++b) {
        const DUN_CarSingleWheelSound* wheel = wheels->GetWheel(b);
        EXPECT_EQ(wheel->name, "Wheel" + std::to_string(b));
        // Rows beyond the script's two terrains hold wave forms as well, so a non-null wave form
        // does not show that a row is in use.
        for (int r = 0; r < DUN_CarSingleWheelSound::kRows; ++r) {
            for (int c = 0; c < 3; ++c) ASSERT_NE(wheel->GetWaveForm(r, c), nullptr) << b << " " << r << " " << c;
            // Column 3 would be the fourth wave form, which this script does not have.
            EXPECT_EQ(wheel->GetWaveForm(r, 3), nullptr);
        }
        EXPECT_EQ(wheel->terrainGroups[0].id, ZUN::CObjectId("SoundWheelsTarmac"));
        // 64 as a group index marks a row without a material group.
        EXPECT_EQ(wheel->terrainGroups[2].groupIndex, 64) << "rows past the script stay unconfigured";
        EXPECT_FLOAT_EQ(wheel->bumpHighThreshold, 0.8f);
    }
    // Script ratios on a 22050 Hz sample: 1.5 gives 33075 Hz, 3.0 is held at twice the rate.
    EXPECT_FLOAT_EQ(wheels->GetWheel(0)->GetWaveForm(0, 0)->GetFreqPoint(6).value, 33075.0f);
    // Row 1 is gravel. Its ratio of 3.0 would give 66150 Hz, which is over the limit of 2 x 22050.
    EXPECT_FLOAT_EQ(wheels->GetWheel(0)->GetWaveForm(1, 2)->GetFreqPoint(0).value, 44100.0f);
    // Read again the points come fresh from the script; a script that fails to open leaves
    // the rates as they are.
    EXPECT_TRUE(wheels->ReadScript("", false));
    EXPECT_FALSE(wheels->ReadScript("Sfx\\Wheels\\Missing.whl", false));
    // Had the points been converted a second time, 33075 would count as a ratio and end at the
    // 44100 limit.
    EXPECT_FLOAT_EQ(wheels->GetWheel(0)->GetWaveForm(0, 0)->GetFreqPoint(6).value, 33075.0f);
    // Still two and not four: reading again replaces the list of terrains instead of adding to it.
    EXPECT_EQ(wheels->terrains.size(), 2u);
    // This is the number of the Gravel sample; the gravel terrain itself is row 1.
    EXPECT_EQ(wheels->gravelIndex, 2);
    ASSERT_EQ(wheels->terrains.size(), 2u);
    EXPECT_EQ(wheels->terrains[0].bumpMiddle, 5);
    EXPECT_EQ(wheels->terrains[1].bumpMiddle, -1);
    const CollisionLib::MaterialGroup& tarmac = Group("SoundWheelsTarmac", "TARMAC");
    // Priorities are stored by the group's index in the catalogue, not by its row in the script,
    // so the group has to be looked up first.
    EXPECT_FLOAT_EQ(wheels->priorities[tarmac.index], 0.9f);
}

TEST_F(WheelSoundsTest, TheMiddleWheelsTakeTheSecondSampleAndA2DSampleStaysUnbound)
{
    StartManager();
    DUN_CarWheelsSoundManager* wheels = Load(TwoTerrains());
    // The script names sample 0 for all four wheels. Wheels 1 and 2 take Tarmac2 instead, while
    // Gravel, which has no such second sample, is the same on each wheel.
    const char* expected[4] = {"Tarmac", "Tarmac2", "Tarmac2", "Tarmac"};
    for (int b = 0; b < 4; ++b) {
        const CXR_WaveForm* waveForm = wheels->GetWheel(b)->GetWaveForm(0, 0);
        ASSERT_NE(waveForm->GetSound(), nullptr);
        EXPECT_STREQ(waveForm->GetSound()->GetName(), expected[b]) << "wheel " << b;
        EXPECT_TRUE(waveForm->GetSound()->IsLooping());
        // The wave form exists but its sound is null, so code that walks the columns has to check
        // GetSound before using it.
        EXPECT_EQ(wheels->GetWheel(b)->GetWaveForm(0, 2)->GetSound(), nullptr) << "the 2D sample";
        EXPECT_STREQ(wheels->GetWheel(b)->GetWaveForm(1, 0)->GetSound()->GetName(), "Gravel");
        // Five 3D wave forms bound in order: tarmac twice, gravel three times.
        EXPECT_NE(wheels->GetWheel(b)->GetSound(4), nullptr);
        // The unbound 2D sample leaves no gap: the two tarmac and three gravel sounds fill slots 0
        // to 4, and slot 5 is the first empty one.
        EXPECT_EQ(wheels->GetWheel(b)->GetSound(5), nullptr);
        // 64 terrains of four wave forms make 256 slots, 0 to 255. An index just past them gives
        // null.
        EXPECT_EQ(wheels->GetWheel(b)->GetSound(256), nullptr);
        ASSERT_NE(wheels->GetWheel(b)->splashSound, nullptr);
        EXPECT_FALSE(wheels->GetWheel(b)->splashSound->IsLooping());
        EXPECT_NE(wheels->GetWheel(b)->forcedMiddleBump, nullptr);
    }
}

TEST_F(WheelSoundsTest, TheGainWeightAdjusterIsTenOverTheTopSpeed)
{
    StartManager();
    DUN_CarWheelsSoundManager* wheels = Load(TwoTerrains());
    CXR_WaveForm* waveForm = wheels->GetWheel(1)->GetWaveForm(0, 0);
    // The gain curve is flat at 1 and the global weight is full, so only the speed ratio set below
    // can change the result.
    waveForm->SetGainInput(0.5f);
    waveForm->SetGainGlobalWeight(1.0f);
    // Below the adjuster the gain grows with the speed ratio: 10 km/h of 150 is full.
    waveForm->SetGainWeightInput(5.0f / 150.0f);
    // 5 km/h is half of the adjuster's 10 km/h, hence 0.5. From 10 km/h on the gain is held at 1,
    // as the check at half the top speed shows.
    EXPECT_NEAR(waveForm->CalculateGain(), 0.5f, 1e-5f);
    waveForm->SetGainWeightInput(10.0f / 150.0f);
    EXPECT_NEAR(waveForm->CalculateGain(), 1.0f, 1e-5f);
    waveForm->SetGainWeightInput(0.5f);
    EXPECT_NEAR(waveForm->CalculateGain(), 1.0f, 1e-5f);
}

TEST_F(WheelSoundsTest, OnAHalfWetSurfaceTheDryAndTheWetMembersPlayAtHalfWeight)
{
    StartManager();
    CXR_SoundComponent* car = Car(true, 75.0f);
    DUN_CarWheelsSoundManager* dry = Load(TwoTerrains(), 0);
    // Lives on the stack and reads the script file that Load has just written, so both managers
    // work from the same data and differ only in kind.
    DUN_CarWheelsSoundManager wet("Wheels", 4);
    wet.SetKind(2);
    ASSERT_TRUE(wet.ReadScript("Sfx\\Wheels\\W.whl", false));
    for (DUN_CarWheelsSoundManager* w : {dry, &wet}) {
        w->SetOwner(car);
        w->SetViewAttenuator(0.8f);
        Feed(*w, {On("SoundWheelsTarmac", "TARMAC", 0.5f, 0.5f), On("SoundWheelsTarmac", "TARMAC", 0.5f, 0.5f),
                  On("SoundWheelsTarmac", "TARMAC", 0.5f, 0.5f), On("SoundWheelsTarmac", "TARMAC", 0.5f, 0.5f)});
        Frame(*w);
        for (int b = 0; b < 4; ++b) {
            const CXR_WaveForm* rolling = w->GetWheel(b)->GetWaveForm(0, 0);
            EXPECT_TRUE(rolling->IsEnabled());
            // The dry manager gets 0.8 x (1 - 0.5) and the wet one 0.8 x 0.5, the view attenuator
            // times each one's share of the surface.
            EXPECT_FLOAT_EQ(rolling->GetGainGlobalWeight(), 0.4f) << "kind " << w->GetKind() << " wheel " << b;
            EXPECT_TRUE(rolling->GetSound()->IsPlaying());
            EXPECT_FALSE(w->GetWheel(b)->GetWaveForm(1, 0)->IsEnabled()) << "not on gravel";
        }
        // Speed factors of the wheels: 75 km/h × 1.0, 0.8, 0.9, 0.7 of 150.
        EXPECT_FLOAT_EQ(w->GetWheel(0)->GetWaveForm(0, 0)->GetFreqWeightInput(), 0.5f);
        EXPECT_FLOAT_EQ(w->GetWheel(1)->GetWaveForm(0, 0)->GetFreqWeightInput(), 0.4f);
        // The same wheel speed ratio feeds both weights. For wheel 3 it is 75 x 0.7 / 150 = 0.35.
        EXPECT_FLOAT_EQ(w->GetWheel(3)->GetWaveForm(0, 0)->GetGainWeightInput(), 0.35f);
    }
    car->m_bIsHighlighted = false;
    // Both managers let go of the car before either is destroyed: wet at the end of this scope,
    // dry in TearDown.
    wet.SetOwner(nullptr);
    dry->SetOwner(nullptr);
}

TEST_F(WheelSoundsTest, ABumpValueOverAQuarterMutesTheRollingButTheBumpStillCounts)
{
    StartManager();
    CXR_SoundComponent* car = Car(true, 60.0f);
    DUN_CarWheelsSoundManager* wheels = Load(TwoTerrains());
    wheels->SetOwner(car);
    // A bump of 0.1 stays under the quarter that mutes the rolling. Only wheel 0 gets a status,
    // which leaves the others without a surface.
    Feed(*wheels, {On("SoundWheelsTarmac", "TARMAC", 0.5f, 0.0f, 0.1f)});
    Frame(*wheels, 100);
    EXPECT_TRUE(wheels->GetWheel(0)->GetWaveForm(0, 0)->IsEnabled());
    // Three columns, one frame of 100 ms: the cool-down runs once.
    EXPECT_FLOAT_EQ(wheels->GetWheel(0)->bumpCooldown, 1900.0f);
    // Cleared by hand so that the next bump is not held back by the remaining 1900 ms.
    wheels->GetWheel(0)->bumpCooldown = 0.0f;
    Feed(*wheels, {On("SoundWheelsTarmac", "TARMAC", 0.5f, 0.0f, 0.35f)});
    Frame(*wheels);
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(wheels->GetWheel(0)->GetWaveForm(0, c)->IsEnabled()) << c;
    // The peak is recorded although the rolling is muted; it later decides which bump sound plays.
    EXPECT_FLOAT_EQ(wheels->GetWheel(0)->bumpPeak, 0.35f);
    EXPECT_TRUE(wheels->GetWheel(1)->GetWaveForm(0, 0)->IsEnabled() == false) << "no status: no surface";
    wheels->SetOwner(nullptr);
}

// Each case takes two frames: one with the bump value up, which only records the peak, and one
// with the value back at 0, which ends the bump and picks the sound.
TEST_F(WheelSoundsTest, ABumpPlaysByItsPeakWhenItIsOverAndAPeakAtTheHighThresholdPlaysNothing)
{
    StartManager();
    CXR_SoundComponent* car = Car(true, 60.0f);
    struct Case {
        float peak;
        const char* sound; // null: none
    };
    // With thresholds 0.1, 0.4 and 0.8, a peak of 0.35 falls in the low band and 0.5 in the middle
    // one. The bands leave out 0.8 itself, so that peak gets no sound, while 0.9 is in the high
    // band.
    const Case cases[] = {{0.35f, "BumpLow"}, {0.5f, "BumpMid"}, {0.8f, nullptr}, {0.9f, "BumpHigh"}};
    for (const Case& c : cases) {
        DUN_CarWheelsSoundManager* wheels = Load(TwoTerrains());
        wheels->SetOwner(car);
        DUN_CarSingleWheelSound* wheel = wheels->GetWheel(2);
        // A new manager starts in its cool-down, so each case has to clear it before the first
        // frame.
        wheel->bumpCooldown = 0.0f;
        Feed(*wheels, {On("SoundWheelsTarmac", "TARMAC", 0.5f), On("SoundWheelsTarmac", "TARMAC", 0.5f),
                       On("SoundWheelsTarmac", "TARMAC", 0.5f, 0.0f, c.peak)});
        Frame(*wheels);
        EXPECT_EQ(wheel->currentBump, nullptr) << "nothing while the value is up";
        Feed(*wheels, {On("SoundWheelsTarmac", "TARMAC", 0.5f), On("SoundWheelsTarmac", "TARMAC", 0.5f),
                       On("SoundWheelsTarmac", "TARMAC", 0.5f, 0.0f, 0.0f)});
        Frame(*wheels);
        if (c.sound) {
            ASSERT_NE(wheel->currentBump, nullptr) << c.peak;
            EXPECT_STREQ(wheel->currentBump->GetName(), c.sound);
            EXPECT_TRUE(wheel->currentBump->IsPlaying());
            // The gain is the peak plus 0.2, held at 1: 0.35 gives 0.55, 0.5 gives 0.7, and 0.9
            // gives 1 instead of 1.1.
            EXPECT_NEAR(wheel->currentBump->GetGain(), std::min(1.0f, c.peak + 0.2f), 1e-5f);
            EXPECT_FLOAT_EQ(wheel->currentBump->GetFreq(), 22050.0f * 0.9f) << "the third wheel's pitch";
        } else {
            EXPECT_EQ(wheel->currentBump, nullptr) << c.peak;
            EXPECT_FALSE(wheel->forcedMiddleBump->IsPlaying());
        }
        // The peak is cleared even when no sound was chosen, so it cannot carry over into the next
        // bump.
        EXPECT_FLOAT_EQ(wheel->bumpPeak, 0.0f);
        wheels->SetOwner(nullptr);
        // Load overwrites the pointer, so each round deletes its own manager; TearDown would only
        // see the last one.
        delete m_wheels;
        m_wheels = nullptr;
    }
}

TEST_F(WheelSoundsTest, AFarCarIsSilencedOnceAndHeardAgainWhenItComesBack)
{
    StartManager();
    CXR_SoundComponent* car = Car(false, 60.0f);
    DUN_CarWheelsSoundManager* wheels = Load(TwoTerrains(), 1);
    wheels->SetOwner(car);
    wheels->ActivateTVDistances(false);
    // Without TV distances the range is the script's fMaxDist; with them it is fMaxDistTV, as the
    // end of this test checks.
    EXPECT_FLOAT_EQ(wheels->cullDistance, 100.0f);
    CXR_AudioManager::GetListener()->SetPosition(0, 0, 0);
    const std::vector<VehicleSound::Wheel> rolling(4, On("SoundWheelsTarmac", "TARMAC", 0.5f));
    Feed(*wheels, rolling);
    Frame(*wheels, 20, 50.0f);
    CXR_WaveForm* waveForm = wheels->GetWheel(0)->GetWaveForm(0, 0);
    EXPECT_TRUE(waveForm->IsEnabled());
    EXPECT_EQ(wheels->GetProcessCount(), 1);
    Frame(*wheels, 20, 150.0f);
    EXPECT_FALSE(waveForm->IsEnabled()) << "silenced when it left the range";
    EXPECT_FALSE(wheels->audible);
    // Switched on by hand to tell the two frames apart. If every far frame muted the sounds, the
    // next one would switch it off again.
    waveForm->SetEnabled(true);
    Frame(*wheels, 20, 150.0f);
    EXPECT_TRUE(waveForm->IsEnabled()) << "silenced once only";
    // Far frames are not counted as processed, so the count still stands at the one near frame.
    EXPECT_EQ(wheels->GetProcessCount(), 1);
    // 90 is inside the range of 100 again, so this frame is processed and the count goes to 2.
    Frame(*wheels, 20, 90.0f);
    EXPECT_TRUE(wheels->audible);
    EXPECT_EQ(wheels->GetProcessCount(), 2);
    wheels->ActivateTVDistances(true);
    EXPECT_FLOAT_EQ(wheels->cullDistance, 50.0f);
    wheels->SetOwner(nullptr);
}

TEST_F(WheelSoundsTest, AnotherCarIsHeardThroughItsWheelOnTheMostImportantSurfaceAtThatWheelsShare)
{
    StartManager();
    CXR_SoundComponent* car = Car(false, 60.0f);
    DUN_CarWheelsSoundManager* wheels = Load(TwoTerrains(), 1);
    wheels->SetOwner(car);
    wheels->SetViewAttenuator(0.5f);
    // Tarmac outranks gravel (0.9 against 0.3); the last wheel, on gravel, is fully wet.
    Feed(*wheels, {On("SoundWheelsLoose", "GRAVEL", 0.9f), On("SoundWheelsTarmac", "TARMAC", 0.2f, 0.2f),
                   On("SoundWheelsTarmac", "TARMAC", 0.6f, 0.2f), On("SoundWheelsLoose", "GRAVEL", 0.9f, 1.0f)});
    Frame(*wheels);
    const CXR_WaveForm* chosen = wheels->GetWheel(2)->GetWaveForm(0, 0);
    EXPECT_TRUE(chosen->IsEnabled());
    EXPECT_FLOAT_EQ(chosen->GetGainGlobalWeight(), 0.5f * 0.8f) << "the chosen wheel's dry share";
    // Wheels 1 and 2 share the tarmac priority. Wheel 2 comes later and rolls faster, so it takes
    // over with its own 0.6 and nothing of wheel 1's 0.2 is mixed in.
    EXPECT_FLOAT_EQ(chosen->GetFreqInput(), 0.6f);
    EXPECT_TRUE(chosen->GetSound()->IsPlaying());
    // Wheel 1 is on tarmac too, but the car is heard through one wheel only.
    EXPECT_FALSE(wheels->GetWheel(1)->GetWaveForm(0, 0)->GetSound()->IsPlaying());

    // A later wheel of the same priority that rolls no faster is averaged in.
    Feed(*wheels, {On("SoundWheelsLoose", "GRAVEL", 0.9f), On("SoundWheelsTarmac", "TARMAC", 0.6f, 0.2f),
                   On("SoundWheelsTarmac", "TARMAC", 0.2f, 0.2f), On("SoundWheelsLoose", "GRAVEL", 0.9f, 1.0f)});
    Frame(*wheels);
    // Wheel 1 is chosen first with 0.6, then the slower wheel 2 is averaged in: (0.6 + 0.2) / 2 =
    // 0.4. The sound stays on wheel 1.
    EXPECT_FLOAT_EQ(wheels->GetWheel(1)->GetWaveForm(0, 0)->GetFreqInput(), 0.4f);
    EXPECT_FALSE(wheels->GetWheel(2)->GetWaveForm(0, 0)->GetSound()->IsPlaying()) << "only one wheel is heard";

    // A wheel without surface: the frame is skipped and the sounds keep their settings.
    VehicleSound::Wheel air;
    air.material.id = ZUN::CObjectId("");
    Feed(*wheels, {air, On("SoundWheelsTarmac", "TARMAC", 0.9f, 0.0f)});
    Frame(*wheels);
    // Wheel 1 was fed 0.9, but wheel 0 has no surface and stops the whole frame, so the 0.4 of the
    // frame before remains.
    EXPECT_FLOAT_EQ(wheels->GetWheel(1)->GetWaveForm(0, 0)->GetFreqInput(), 0.4f);
    wheels->SetOwner(nullptr);
}

TEST_F(WheelSoundsTest, GravelKeepsSoundingFadingAfterTheWheelsLeaveIt)
{
    StartManager();
    CXR_SoundComponent* car = Car(true, 60.0f);
    DUN_CarWheelsSoundManager* wheels = Load(TwoTerrains());
    wheels->SetOwner(car);
    const std::vector<VehicleSound::Wheel> gravel(4, On("SoundWheelsLoose", "GRAVEL", 0.7f));
    // Twelve gravel wave forms add 100 ms each, up to 1200 ms a frame, so ten frames are more than
    // enough to reach the limit. Steps of 100 land on 3000 exactly.
    for (int i = 0; i < 10; ++i) {
        Feed(*wheels, gravel);
        Frame(*wheels, 100);
    }
    // Every gravel wave form of every wheel adds the frame time while the limit is below 3 s.
    EXPECT_EQ(wheels->gravelHoldLimit, 3000);
    EXPECT_EQ(wheels->gravelHold, 2900) << "the tail already ran down this frame's 100 ms";
    ASSERT_NE(wheels->gravelWaveForm, nullptr);
    const std::vector<VehicleSound::Wheel> tarmac(4, On("SoundWheelsTarmac", "TARMAC", 0.2f));
    Feed(*wheels, tarmac);
    Frame(*wheels, 1000);
    EXPECT_TRUE(wheels->gravelWaveForm->IsEnabled());
    // The gain is the hold left at the start of the frame over the limit, 2900 / 3000. The frame's
    // 1000 ms come off afterwards, which leaves the 1900 checked below.
    EXPECT_NEAR(wheels->gravelWaveForm->GetGainGlobalWeight(), 2.9f / 3.0f, 1e-5f);
    // The tail keeps the roll value of the last gravel frame and does not follow the 0.2 of the
    // wheels now on tarmac.
    EXPECT_FLOAT_EQ(wheels->gravelWaveForm->GetFreqInput(), 0.7f);
    EXPECT_EQ(wheels->gravelHold, 1900);
    Frame(*wheels, 1000);
    EXPECT_NEAR(wheels->gravelWaveForm->GetGainGlobalWeight(), 1.9f / 3.0f, 1e-5f);
    // 900 ms are left at this point. This frame uses them up, so the hold is over by the end of
    // the next one.
    Frame(*wheels, 1000);
    Frame(*wheels, 1000);
    EXPECT_FALSE(wheels->gravelWaveForm->IsEnabled()) << "the hold is over";
    // The limit drops back as well, so a long tail has to be built up again by driving on gravel.
    EXPECT_EQ(wheels->gravelHoldLimit, 1000);
    wheels->SetOwner(nullptr);
}

TEST_F(WheelSoundsTest, TablesTooSmallForTheScriptAreCutWithAMessageAndUnknownTerrainsStaySilent)
{
    StartManager();
    std::string many = Header(65, 1);
    // One terrain more than the 64 that fit. Both names are known groups, so the cut is what the
    // report has to mention.
    for (int t = 0; t < 65; ++t) many += WaveForm({t % 2 ? "SoundWheelsLoose" : "SoundWheelsTarmac", 0});
    DUN_CarWheelsSoundManager* wheels = Load(many);
    EXPECT_EQ(wheels->terrainCount, 64);
    EXPECT_NE(wheels->GetLoadReport().find("65 terrains, the first 64 kept"), std::string::npos)
        << wheels->GetLoadReport();
    delete m_wheels;
    m_wheels = nullptr;

    // Five wave forms per terrain: the fifth is skipped and the next terrain still reads right.
    std::string wide = Header(2, 5);
    for (int w = 0; w < 5; ++w) wide += WaveForm({"SoundWheelsTarmac", 0});
    // The bump samples of 4 mark the second terrain's blocks. Had the fifth tarmac block been left
    // unread, terrain 1 would start with it and show the tarmac name and a bump of -1.
    for (int w = 0; w < 5; ++w) wide += WaveForm({"NoSuchGroup", 0, 1.0f, 0.5f, {4, 4, 4}});
    wheels = Load(wide);
    EXPECT_EQ(wheels->waveFormCount, 4);
    ASSERT_EQ(wheels->terrains.size(), 2u);
    EXPECT_EQ(wheels->terrains[1].id, "NoSuchGroup");
    EXPECT_EQ(wheels->terrains[1].bumpLow, 4);
    EXPECT_NE(wheels->GetLoadReport().find("5 wave forms per terrain, the first 4 kept"), std::string::npos);
    EXPECT_NE(wheels->GetLoadReport().find("\"NoSuchGroup\" is no material group"), std::string::npos);
    // Column 3 is filled here because four wave forms are kept.
    EXPECT_NE(wheels->GetWheel(0)->GetWaveForm(0, 3), nullptr);
    // The unknown terrain keeps its place in the list of terrains, but its row on the wheel gets
    // no group, so no surface can match it.
    EXPECT_EQ(wheels->GetWheel(0)->terrainGroups[1].groupIndex, 64) << "an unknown terrain's row stays empty";
}

TEST_F(WheelSoundsTest, WithoutALibraryOrScriptNothingIsSetUp)
{
    StartManager();
    // Built directly because Load expects the read to succeed; m_wheels stays null for TearDown.
    DUN_CarWheelsSoundManager wheels("Wheels", 4);
    EXPECT_FALSE(wheels.ReadScript("Sfx\\Wheels\\Missing.whl", false));
    EXPECT_FALSE(wheels.soundsReady);
    // This script has no szFileName line, so no library can be loaded and the read fails.
    WriteText("Sfx/Wheels/NoLib.whl", "TXT1\niTerrains 0\niWaveforms 0\nEndStruct\n");
    EXPECT_FALSE(wheels.ReadScript("Sfx\\Wheels\\NoLib.whl", false));
    EXPECT_NE(wheels.GetLoadReport().find("no sound library"), std::string::npos) << wheels.GetLoadReport();
    WriteText("Sfx/Wheels/Lib.whl", Header(0, 0));
    // Naming a library is enough: a script with no terrains at all still counts as read.
    EXPECT_TRUE(wheels.ReadScript("Sfx\\Wheels\\Lib.whl", false));
    EXPECT_TRUE(wheels.soundsReady);
    EXPECT_FALSE(wheels.ReadScript("Sfx\\Wheels\\Missing.whl", false)) << "set up, but the script is missing";
    // The failed read in between does no lasting harm, and the same manager can read a good script
    // again.
    EXPECT_TRUE(wheels.ReadScript("Sfx\\Wheels\\Lib.whl", false));
}

} // namespace

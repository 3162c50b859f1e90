// The damage sound: the band of levels that play, the gain across it, where the sample is
// heard, which sample plays, and the focused car only.
#include <string>

#include "game/audio/DamageSound.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"

using SoundTest::Entry;

namespace {

// Writes a wave bank, a sound library and a damage script, loads them into a damage sound and runs
// single frames on it to see which sample plays, how loud and where. The helpers share the object
// under test through one raw pointer that the fixture owns. A frame needs a fixed order before it:
// start the manager, load the script, give the sound an owner car, set a level, then update. The
// owner is detached before the damage sound is deleted.
class DamageSoundTest : public AudioTest::Fixture {
protected:
    void TearDown() override
    {
        // Deleting null does nothing, so a test that has already deleted its sound and cleared the
        // pointer may end here too.
        delete m_damage;
        m_damage = nullptr;
        AudioTest::Fixture::TearDown();
    }
    // A damage script on a library of `samples` 3D samples.
    DamageSound* Load(float minTolerance, float maxTolerance, int samples = 3)
    {
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string waves;
        for (int i = 0; i < samples; ++i) {
            entries.push_back(Entry("Crunch" + std::to_string(i)));
            waves += Wave("Crunch" + std::to_string(i), "c.wav", 4, true);
        }
        WriteBank("Sfx/Damage/Damage.xwb", entries);
        WritePack("Sfx/Damage/Damage.xml", waves);
        // The script asks for 6 files whatever the library holds, so a count of 3 afterwards can
        // only come from the library. The three pairs of distances differ, so a test can tell
        // which pair is in force.
        WriteText("Sfx/Damage/D.dmg", "TXT1\nszFileName Sfx\\Damage\\Damage.xml\niFileNumbers 6\nfMinDist 1\nfMaxDist 60\n"
                                      "fMinDistTV 0.5\nfMaxDistTV 40\nfMinDistAI 2\nfMaxDistAI 30\n"
                                      "fIntensity_mintolerance " +
                                          std::to_string(minTolerance) + "\nfIntensity_maxtolerance " +
                                          std::to_string(maxTolerance) +
                                          "\nfDamageMinVolumeAttenuator 0.7\nfDamageMaxVolumeAttenuator 1\nEndStruct\n");
        // The pointer is overwritten without a delete, so a test that loads in a loop deletes the
        // last sound first. The read is checked with EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        m_damage = new DamageSound("Damage");
        EXPECT_TRUE(m_damage->ReadScript("Sfx\\Damage\\D.dmg", false)) << m_damage->GetLoadReport();
        return m_damage;
    }
    CXR_SoundComponent* FocusedCar(int view = 0)
    {
        CXR_SoundComponent* car = CXR_SoundManager::GetInstance()->CreateVehicleSound(4);
        car->m_bIsHighlighted = true;
        car->m_iView = view;
        return car;
    }
    // The one sample playing, null when none.
    CXR_Sound* Playing() const
    {
        CXR_Sound* found = nullptr;
        for (int i = 0; i < m_damage->soundCount; ++i)
            if (m_damage->sounds[i]->IsPlaying()) found = m_damage->sounds[i];
        return found;
    }
    static void Frame(DamageSound& damage)
    {
        const float at[3] = {10, 0, 0}, moving[3] = {0, 0, 0};
        damage.Update(at, moving, 20);
    }
    DamageSound* m_damage = nullptr;
};

TEST_F(DamageSoundTest, ALevelInsideTheBandPlaysLouderTheHigherItIs)
{
    StartManager();
    struct Case {
        float minTolerance, maxTolerance, level;
        float gain; // < 0: nothing plays
    };
    // The gain runs from 0.7 to 1 over the band: level 0.5 in 0.1 to 0.9 is halfway, so 0.7 + 0.3
    // × 0.5 = 0.85. The upper edge itself still plays, while 0.95 and 0 lie outside. In the last
    // case the band has no width to divide by, and the lower gain is taken.
    const Case cases[] = {{0.1f, 0.9f, 0.5f, 0.85f}, {0.1f, 0.9f, 0.9f, 1.0f}, {0.1f, 0.9f, 0.95f, -1.0f},
                          {0.1f, 0.9f, 0.0f, -1.0f}, {0.5f, 0.5f, 0.5f, 0.7f}};
    for (const Case& c : cases) {
        DamageSound* damage = Load(c.minTolerance, c.maxTolerance);
        EXPECT_EQ(damage->soundCount, 3) << "the library's samples, not the script's count";
        damage->SetOwner(FocusedCar());
        damage->SetViewAttenuator(0.5f);
        damage->SetIntensity(c.level);
        Frame(*damage);
        CXR_Sound* sound = Playing();
        if (c.gain < 0.0f) {
            EXPECT_EQ(sound, nullptr) << c.level;
        } else {
            ASSERT_NE(sound, nullptr) << c.level;
            // The view attenuator multiplies the band's gain: 0.5 × 0.85 = 0.425 in the first
            // case.
            EXPECT_NEAR(sound->GetGain(), 0.5f * c.gain, 1e-5f) << c.level;
            EXPECT_FALSE(sound->IsLooping());
        }
        damage->SetOwner(nullptr);
        delete m_damage;
        m_damage = nullptr;
    }
}

TEST_F(DamageSoundTest, InsideTheCarItIsHeardFiveMetresAheadOfTheListenerElseAtTheCar)
{
    StartManager();
    ZUN::CSoundListener* listener = CXR_AudioManager::GetListener();
    listener->SetPosition(1, 2, 3);
    const float* front = listener->GetFront();
    const int views[] = {3, 4, 10, 0};
    for (int view : views) {
        DamageSound* damage = Load(0.1f, 0.9f);
        damage->SetOwner(FocusedCar(view));
        damage->SetIntensity(0.5f);
        Frame(*damage);
        // The cast of a null pointer is null too, so the check below covers both nothing playing
        // and a sample that is not 3D.
        auto* placed = dynamic_cast<CXR_Sound3D*>(Playing());
        ASSERT_NE(placed, nullptr);
        const bool inside = view != 0;
        EXPECT_FLOAT_EQ(placed->GetPos().x, inside ? 1.0f + 5.0f * front[0] : 10.0f) << view;
        EXPECT_FLOAT_EQ(placed->GetPos().y, inside ? 2.0f + 5.0f * front[1] : 0.0f) << view;
        EXPECT_FLOAT_EQ(placed->GetPos().z, inside ? 3.0f + 5.0f * front[2] : 0.0f) << view;
        damage->SetOwner(nullptr);
        delete m_damage;
        m_damage = nullptr;
    }
}

TEST_F(DamageSoundTest, AnotherCarsDamageIsSilentAndABusyOnlySampleIsChosenAgain)
{
    StartManager();
    DamageSound* damage = Load(0.1f, 0.9f, 1);
    CXR_SoundComponent* car = FocusedCar();
    car->m_bIsHighlighted = false;
    damage->SetOwner(car);
    damage->SetIntensity(0.5f);
    Frame(*damage);
    EXPECT_EQ(Playing(), nullptr);
    EXPECT_EQ(damage->GetUpdateCount(), 0);
    car->m_bIsHighlighted = true;
    // There is no new SetIntensity: the level set before the skipped frame is still waiting and
    // plays once the car has the focus.
    Frame(*damage);
    ASSERT_NE(Playing(), nullptr);
    EXPECT_EQ(damage->PickSound(), 0) << "five busy tries, then the next index wraps to the same one";
    damage->SetOwner(nullptr);
}

TEST_F(DamageSoundTest, TVAndOtherCarsTakeTheirOwnDistances)
{
    StartManager();
    DamageSound* damage = Load(0.1f, 0.9f);
    CXR_SoundComponent* car = FocusedCar();
    damage->SetOwner(car);
    auto* placed = dynamic_cast<CXR_Sound3D*>(damage->sounds[0]);
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->GetMaxDist(), 60.0f);
    damage->ActivateTVDistances(true);
    EXPECT_FLOAT_EQ(placed->GetMaxDist(), 40.0f);
    // The focus is dropped before the call, so that switching TV off finds another car's sound and
    // takes the AI distance 30, not 60.
    car->m_bIsHighlighted = false;
    damage->ActivateTVDistances(false);
    EXPECT_FLOAT_EQ(placed->GetMaxDist(), 30.0f);
    damage->SetOwner(nullptr);
}

TEST_F(DamageSoundTest, AScriptWithoutLibraryOrALibraryWithoutSamplesIsRefused)
{
    StartManager();
    DamageSound damage("Damage");
    EXPECT_FALSE(damage.ReadScript("Sfx\\Damage\\Missing.dmg", false));
    WriteText("Sfx/Damage/NoLib.dmg", "TXT1\niFileNumbers 2\nEndStruct\n");
    EXPECT_FALSE(damage.ReadScript("Sfx\\Damage\\NoLib.dmg", false));
    EXPECT_NE(damage.GetLoadReport().find("no sound library"), std::string::npos);
    WriteBank("Sfx/Damage/Empty.xwb", {});
    WritePack("Sfx/Damage/Empty.xml", "");
    WriteText("Sfx/Damage/Empty.dmg", "TXT1\nszFileName Sfx\\Damage\\Empty.xml\niFileNumbers 2\nEndStruct\n");
    EXPECT_FALSE(damage.ReadScript("Sfx\\Damage\\Empty.dmg", false));
    // A library that loads but is empty must leave the object unready, with no count that a loop
    // over the samples could run on.
    EXPECT_FALSE(damage.soundsReady);
    EXPECT_EQ(damage.soundCount, 0);
    EXPECT_NE(damage.GetLoadReport().find("holds no sample"), std::string::npos) << damage.GetLoadReport();
}

} // namespace

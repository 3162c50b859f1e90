// The sounds of the surroundings: plays per range visit and the delay between them, the gain
// of an unplaced sound by distance, and the crowd's levels and spot sound.
#include "game/audio/AudioConfig.h"
#include "game/audio/EnvironmentCrowdSound.h"
#include "game/audio/EnvironmentSound.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"

using SoundTest::Entry;

namespace {

// The fixture writes a five-wave bank and the pack that names the waves, then opens both as one
// library. The tests pick waves by their place in that list, so a new entry must go at the end or
// every Setup index below shifts.
class EnvironmentSoundTest : public AudioTest::Fixture {
protected:
    void SetUp() override
    {
        AudioTest::Fixture::SetUp();
        Start();
        // 0 quiet crowd, 1 cheering crowd, 2 the spot, 3 a placed bird, 4 an unplaced river.
        WriteBank("Sfx/Stage/Stage.xwb",
                  {Entry("Quiet"), Entry("Cheer"), Entry("Spot"), Entry("Bird"), Entry("River")});
        WritePack("Sfx/Stage/Stage.xml", Wave("Quiet", "q.wav", 4, true) + Wave("Cheer", "c.wav", 4, true) +
                                             Wave("Spot", "s.wav", 4, true) + Wave("Bird", "b.wav", 4, true) +
                                             Wave("River", "r.wav", 4, false));
        // The bank and the pack have to be on disk before this call, which opens them. It also
        // needs the manager that Start made.
        m_lib = m_manager->CreateSoundLib("Sfx\\Stage\\Stage.xml", false, false, nullptr);
        ASSERT_NE(m_lib, nullptr);
    }
    void TearDown() override
    {
        // SetUp can stop at its assertion with no library, hence the check. The library goes
        // before the base TearDown because it is handed back through m_manager.
        if (m_lib) m_manager->DestroySoundLib(m_lib);
        AudioTest::Fixture::TearDown();
    }
    CXR_SoundLib* m_lib = nullptr;
};

TEST_F(EnvironmentSoundTest, EndlessLoopsWithoutDelayLoopBySoundAndAPlayCountedOnesPlayTheirCount)
{
    // Time moves only through AdvanceMs while this clock lives, which makes the checks on whole
    // seconds at the end exact.
    ScopedManualClock clock;
    const float at[3] = {10, 0, 0};
    CXR_EnvironmentSound endless(nullptr);
    endless.Setup(3, m_lib, 1.0f, 1.0f, 100.0f, 10.0f, 0, at, 0, CXR_EnvironmentSound::kEndlessLoops);
    ASSERT_NE(endless.sound, nullptr);
    EXPECT_TRUE(endless.sound->IsLooping()) << "it loops by itself";
    EXPECT_FLOAT_EQ(endless.sound->GetLevel(), 0.8f);
    endless.PlayNextLoop();
    EXPECT_TRUE(endless.IsPlaying());

    CXR_EnvironmentSound three(nullptr);
    // Same bird, now with a delay of 5 and a count of 3. Its sound must not loop by itself, or the
    // first play would never end and the count would mean nothing.
    three.Setup(3, m_lib, 1.0f, 1.0f, 100.0f, 10.0f, 0, at, 5, 3);
    EXPECT_FALSE(three.sound->IsLooping());
    three.StopAndResetCount(); // entering the range
    for (int play = 1; play <= 3; ++play) {
        // Stopping first makes IsPlaying prove that PlayNextLoop started a new play. This stop
        // leaves playCount alone: it runs on through 1, 2, 3 across the stops.
        three.stop();
        three.PlayNextLoop();
        EXPECT_TRUE(three.IsPlaying()) << play;
        EXPECT_EQ(three.playCount, play);
    }
    three.stop();
    // The count already stands at 3, so the fourth call starts nothing.
    three.PlayNextLoop();
    EXPECT_FALSE(three.IsPlaying()) << "three plays a visit";
    // Going in and out of range leaves the sound finished. StopAndResetCount then opens a new
    // visit in which PlayNextLoop works again.
    three.SetInRange(true);
    three.SetInRange(false);
    EXPECT_TRUE(three.finished);
    three.StopAndResetCount();
    three.PlayNextLoop();
    EXPECT_TRUE(three.IsPlaying()) << "a new visit counts again";
    three.RestartTimer();
    // Elapsed time is cut to whole seconds, not rounded: 4999 ms after the restart still reads 4,
    // and one more millisecond makes it 5.
    clock.AdvanceMs(4999);
    EXPECT_EQ(three.ElapsedSeconds(), 4);
    clock.AdvanceMs(1);
    EXPECT_EQ(three.ElapsedSeconds(), 5);

    // A count of 0 allows no play at all. A negative count such as -2 does the same, so it must
    // not be taken for the endless value.
    for (int loops : {0, -2}) {
        CXR_EnvironmentSound never(nullptr);
        never.Setup(3, m_lib, 1.0f, 1.0f, 100.0f, 10.0f, 0, at, 0, loops);
        never.StopAndResetCount();
        never.PlayNextLoop();
        never.PlayNextLoop();
        EXPECT_FALSE(never.IsPlaying()) << loops;
    }
}

// The gain is the sound's level up to the near distance and falls in a straight line to zero at
// the far one. With level 0.8, near 10 and far 110, a distance of 60 gives 0.8 * (110 - 60) / (110
// - 10) = 0.4.
TEST_F(EnvironmentSoundTest, AnUnplacedSoundIsFullInsideHalfHalfwayAndSilentBeyond)
{
    const float at[3] = {0, 0, 0};
    CXR_EnvironmentSound river(nullptr);
    river.Setup(4, m_lib, 0.8f, 1.0f, 110.0f, 10.0f, 0, at, 0, CXR_EnvironmentSound::kEndlessLoops);
    ASSERT_NE(river.sound, nullptr);
    struct Case {
        float distance, gain;
    };
    // The table holds both edges: exactly 10 is still full and exactly 110 is already silent, with
    // one value inside and one beyond.
    const Case cases[] = {{5.0f, 0.8f}, {10.0f, 0.8f}, {60.0f, 0.4f}, {110.0f, 0.0f}, {111.0f, 0.0f}};
    const float still[3] = {0, 0, 0};
    for (const Case& c : cases) {
        // The sound sits at the origin, so an ear on the x axis is exactly c.distance away. The
        // track distance passed along is 0 and must not count here.
        const float ear[3] = {c.distance, 0, 0};
        river.UpdateDistance(still, 0.0f, ear, 20);
        EXPECT_NEAR(river.sound->GetGain(), c.gain, 1e-5f) << c.distance;
    }
    // Along the track the given distance counts, not the straight one.
    river.distanceType = 1;
    // Both points are the origin, so the straight distance of 0 would give the full 0.8. Getting
    // 0.4 shows that the 60 passed in was used.
    river.UpdateDistance(still, 60.0f, still, 20);
    EXPECT_NEAR(river.sound->GetGain(), 0.4f, 1e-5f);
    // Equal near and far distances: full inside, nothing beyond.
    river.SetMaxDist(10.0f);
    // Near and far are now both 10, which leaves no stretch to fade over and would make the slope
    // a division by zero. Exactly 10 counts as inside, 10.5 as outside.
    river.UpdateDistance(still, 10.0f, still, 20);
    EXPECT_NEAR(river.sound->GetGain(), 0.8f, 1e-5f);
    river.UpdateDistance(still, 10.5f, still, 20);
    EXPECT_FLOAT_EQ(river.sound->GetGain(), 0.0f);
}

TEST_F(EnvironmentSoundTest, TheCrowdFollowsTheRaceCounterAndCalmingDownPlaysTheSpotOnce)
{
    CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
    CXR_SoundComponent* car = manager->CreateVehicleSound(4);
    soundLib::CrowdProperties crowd;
    // Both thresholds are exclusive for the middle band: a counter strictly between 2 and 100
    // gives the default level 1, while 100 and 2 themselves give 0. Only a counter above 100 gives
    // level 2.
    crowd.iOffTreshold = 100;
    crowd.iLowTreshold = 2;
    crowd.iDefaultLevel = 1;
    CXR_EnvironmentSoundComponent component(&crowd);
    component.SetActive(true, car);
    CXR_EnvironmentCrowdSound stands(&component, &crowd);
    // The descriptors keep the inheritance one way: a crowd sound counts as an environment sound,
    // but a plain environment sound is not a crowd.
    EXPECT_TRUE(stands.GetClassDescriptor()->IsA(CXR_EnvironmentSound::kType));
    CXR_EnvironmentSound plain(&component);
    EXPECT_FALSE(plain.GetClassDescriptor()->IsA(CXR_EnvironmentCrowdSound::kType));
    const float at[3] = {0, 0, 0};
    // One Setup with index 0 fills three slots. They are ordered Cheer, Quiet, Spot, unlike the
    // pack, where Quiet comes first, so a slot number is not a wave number.
    stands.Setup(0, m_lib, 1.0f, 1.0f, 100.0f, 10.0f, 0, at, 0, CXR_EnvironmentSound::kEndlessLoops);
    EXPECT_STREQ(stands.GetSound(0)->GetName(), "Cheer");
    EXPECT_STREQ(stands.GetSound(1)->GetName(), "Quiet");
    EXPECT_STREQ(stands.GetSound(2)->GetName(), "Spot");

    VehicleSound::RaceState race;
    race.crowdMode = 1;
    race.raceValue = 31.0f;
    struct Case {
        int counter, level;
    };
    const Case cases[] = {{101, 2}, {100, 0}, {50, 1}, {2, 0}};
    for (const Case& c : cases) {
        race.raceCounter = c.counter;
        car->GetInput()->SetRaceState(race);
        EXPECT_EQ(stands.ComputeLevel(), c.level) << c.counter;
    }
    // The race value must be above 30. At exactly 30 a counter of 50 gives level 0, although it
    // gave level 1 at 31.
    race.raceValue = 30.0f;
    race.raceCounter = 50;
    car->GetInput()->SetRaceState(race);
    EXPECT_EQ(stands.ComputeLevel(), 0) << "too early in the race";

    stands.playCount = 0;
    stands.SetLevel(1, false, false);
    EXPECT_EQ(stands.level, 1);
    EXPECT_TRUE(stands.GetSound(1)->IsPlaying());
    // Going from level 1 down to 0 is what triggers the spot in slot 2, and it sets spotPlayed.
    stands.SetLevel(0, false, false);
    EXPECT_EQ(stands.level, 0);
    EXPECT_TRUE(stands.GetSound(2)->IsPlaying()) << "calming down plays the spot";
    EXPECT_TRUE(stands.spotPlayed);
    // Only the spot's own sound is stopped here, so spotPlayed stays set and PlaySpot does
    // nothing. Stopping the whole crowd further down clears it, and the spot plays again.
    stands.GetSound(2)->Stop();
    stands.PlaySpot();
    EXPECT_FALSE(stands.GetSound(2)->IsPlaying()) << "once until a stop or reset";
    stands.stop();
    stands.PlaySpot();
    EXPECT_TRUE(stands.GetSound(2)->IsPlaying());
    // The component lets go of the car before the locals are destroyed and the fixture takes the
    // manager down.
    component.SetActive(false, nullptr);
}

TEST_F(EnvironmentSoundTest, AResetCrowdStartsItsRandomDrawsAgain)
{
    CXR_EnvironmentCrowdSound stands(nullptr, nullptr);
    // ResetState goes back to initialSeed, so a fixed seed makes the draw repeatable. The first
    // draw also picks the default level: below 0.5 gives 1, otherwise 0.
    stands.initialSeed = stands.seed = 4242u;
    stands.ResetState();
    const float first = stands.randomValue;
    const int level = stands.defaultLevel;
    EXPECT_EQ(level, first < 0.5f ? 1 : 0);
    // This extra draw moves the generator on. Without it the equal value after the second reset
    // would not prove that the seed was restored.
    stands.Draw();
    stands.ResetState();
    EXPECT_FLOAT_EQ(stands.randomValue, first);
    EXPECT_EQ(stands.level, -1);
    EXPECT_EQ(stands.ComputeLevel(), 1) << "no car: the default level setting";
}

} // namespace

TEST_F(EnvironmentSoundTest, TheScriptsFrequencyIsAFactorOfEachWavesOwnRate)
{
    const float at[3] = {10, 0, 0};
    for (const float factor : {1.0f, 0.5f, 1.25f}) {
        CXR_EnvironmentSound bird(nullptr);
        bird.Setup(3, m_lib, 1.0f, factor, 100.0f, 10.0f, 0, at, 0, CXR_EnvironmentSound::kEndlessLoops);
        ASSERT_NE(bird.sound, nullptr);
        const float rate = float(bird.sound->GetBaseFrequency());
        ASSERT_GT(rate, 1000.0f) << "a wave's rate in Hz";
        EXPECT_FLOAT_EQ(bird.sound->GetFreq(), factor * rate) << factor;
        // SetFreq takes a factor of the wave's base rate, not of the current frequency. With
        // factor 0.5 the call passes 1.0 and must give the full rate; multiplying what was already
        // set would give only half of it.
        bird.SetFreq(2.0f * factor);
        EXPECT_FLOAT_EQ(bird.sound->GetFreq(), 2.0f * factor * rate) << factor;

        const soundLib::CrowdProperties properties;
        CXR_EnvironmentCrowdSound crowd(nullptr, &properties);
        crowd.Setup(0, m_lib, 1.0f, factor, 100.0f, 10.0f, 1, at, 0, CXR_EnvironmentSound::kEndlessLoops);
        // Only the two crowd levels in slots 0 and 1 are compared, each against its own base rate;
        // the spot in slot 2 is not covered.
        for (int which = 0; which < 2; ++which) {
            const CXR_Sound* level = crowd.GetSound(which);
            ASSERT_NE(level, nullptr) << which;
            EXPECT_FLOAT_EQ(level->GetFreq(), factor * float(level->GetBaseFrequency())) << factor << ", " << which;
        }
    }
}

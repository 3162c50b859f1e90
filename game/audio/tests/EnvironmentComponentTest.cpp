// The surroundings component: its script and mobile sounds file, distances along the track,
// plays per visit of a sound's range and the delay between them, and the mobile sounds the
// game world binds.
#include <string>

#include "game/audio/AudioConfig.h"
#include "game/audio/EnvironmentCrowdSound.h"
#include "game/audio/EnvironmentSound.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/MobileSound.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/soundlib/Sound.h"

using SoundTest::Entry;

namespace {

// Writes an environment script, and for one test a mobile sounds file, reads them into a
// surroundings component and moves a listener, a car or a manual clock to see what plays. A table
// of entries is turned into script text, one block per sound after a header that carries the
// count. Reading creates the sounds, activation gives the component its car, and updates start or
// stop samples from then on. The crowd properties are passed by pointer and live in the fixture,
// so they outlast the components that the tests make on the stack.
struct EnvEntry {
    const char* className;
    int index;
    float x;
    float maxDist;
    int loops;
    int delay;
    int distanceType = 0;
};

class EnvironmentComponentTest : public AudioTest::Fixture {
protected:
    void SetUp() override
    {
        AudioTest::Fixture::SetUp();
        // The sound indexes in the scripts refer to this order: 0 is Quiet, 3 is Bird, 4 is Heli.
        WriteBank("Sfx/Stage/Stage.xwb", {Entry("Quiet"), Entry("Cheer"), Entry("Spot"), Entry("Bird"), Entry("Heli")});
        WritePack("Sfx/Stage/Stage.xml", Wave("Quiet", "q.wav", 4, true) + Wave("Cheer", "c.wav", 4, true) +
                                             Wave("Spot", "s.wav", 4, true) + Wave("Bird", "b.wav", 4, true) +
                                             Wave("Heli", "h.wav", 4, true));
    }
    static std::string Script(const std::vector<EnvEntry>& entries, int count = -1)
    {
        std::string s = "TXT1\niEnvSoundsNumber " + std::to_string(count < 0 ? int(entries.size()) : count) +
                        "\niDefaultMaxDist 100\niDefaultMinDist 1\nfDefaultGain 1\nszLibFileName Sfx\\Stage\\Stage.xml\n"
                        "EndStruct\n";
        for (const EnvEntry& e : entries)
            s += "szEnvSoundName S\niSoundIndex " + std::to_string(e.index) + "\nvPosition " + std::to_string(e.x) +
                 " 0 0\nfMaxDist " + std::to_string(e.maxDist) + "\nfMinDist 1\nfFreq 1\nfGain 1\niLoopsNumber " +
                 std::to_string(e.loops) + "\niDelay " + std::to_string(e.delay) + "\niDistanceType " +
                 std::to_string(e.distanceType) + "\nszClassName " + e.className + "\nEndStruct\n";
        return s;
    }
    CXR_SoundComponent* Car()
    {
        return CXR_SoundManager::GetInstance()->CreateVehicleSound(4);
    }
    static void Listen(float x) { CXR_AudioManager::GetListener()->SetPosition(x, 0, 0); }
    soundLib::CrowdProperties m_crowd;
};

TEST_F(EnvironmentComponentTest, TheScriptMakesItsSoundsAnUnknownClassLeavesAGapAndTooManyAreRefused)
{
    StartManager();
    WriteText("Sfx/Env/Stage.env", Script({{"EnvironmentSound", 3, 0, 50, 11, 0},
                                           {"Waterfall", 3, 0, 50, 11, 0},
                                           {"EnvironmentCrowdSound", 0, 0, 80, 11, 0}}));
    CXR_EnvironmentSoundComponent env(&m_crowd);
    ASSERT_TRUE(env.ReadScript("Sfx\\Env\\Stage.env", nullptr)) << env.GetLoadReport();
    EXPECT_TRUE(env.libraryLoaded);
    EXPECT_EQ(env.soundCount, 3);
    // The count takes in the slot left empty, so it is 3 with two objects made; a walk over the
    // slots has to check for null.
    EXPECT_EQ(env.createdCount, 3);
    ASSERT_NE(env.GetSound(0), nullptr);
    EXPECT_EQ(env.GetSound(1), nullptr) << "an unknown class leaves its slot empty";
    ASSERT_NE(env.GetSound(2), nullptr);
    EXPECT_TRUE(env.GetSound(2)->GetClassDescriptor()->IsA(CXR_EnvironmentCrowdSound::kType));
    EXPECT_NE(env.GetLoadReport().find("unknown class \"Waterfall\""), std::string::npos);
    CXR_EnvironmentSound* first = env.GetSound(0);
    ASSERT_TRUE(env.ReadScript("Sfx\\Env\\Stage.env", nullptr));
    EXPECT_EQ(env.GetSound(0), first) << "read again, the objects stay";
    EXPECT_EQ(env.createdCount, 3);

    // One more than the limit of 300, and the read as a whole fails, not just the last entry.
    std::vector<EnvEntry> many(301, EnvEntry{"EnvironmentSound", 3, 0, 50, 11, 0});
    WriteText("Sfx/Env/Many.env", Script(many));
    CXR_EnvironmentSoundComponent crowded(&m_crowd);
    EXPECT_FALSE(crowded.ReadScript("Sfx\\Env\\Many.env", nullptr));
    EXPECT_NE(crowded.GetLoadReport().find("301 sounds, at most 300"), std::string::npos);
    EXPECT_FALSE(crowded.ReadScript("Sfx\\Env\\Missing.env", nullptr));
}

TEST_F(EnvironmentComponentTest, AlongALoopTheShorterWayRoundCounts)
{
    StartManager();
    // The last number is the distance type: 1 measures along the track, while the entries of the
    // other tests leave it at 0.
    WriteText("Sfx/Env/Stage.env", Script({{"EnvironmentSound", 3, 0, 50, 11, 0, 1}}));
    CXR_EnvironmentSoundComponent env(&m_crowd);
    ASSERT_TRUE(env.ReadScript("Sfx\\Env\\Stage.env", nullptr));
    CXR_SoundComponent* car = Car();
    env.SetActive(true, car);
    env.trackDistances[0] = 30.0f;
    VehicleSound::RaceState race;
    race.trackLength = 1000.0f;
    // The ear stands on the sound's own position, so the straight distance is 0 and the figures
    // below can only come from the track distances.
    const float ear[3] = {0, 0, 0};
    struct Case {
        float car, distance;
    };
    // From 30 to 950 is 920 one way and 1000 - 920 = 80 the other, so 80 counts. From 500 it is
    // 470 against 530, and the direct way wins.
    for (const Case& c : {Case{950.0f, 80.0f}, Case{10.0f, 20.0f}, Case{500.0f, 470.0f}}) {
        race.trackDistance = c.car;
        car->GetInput()->SetRaceState(race);
        EXPECT_FLOAT_EQ(env.DistanceTo(0, ear), c.distance) << c.car;
    }
    // A sound just before the line and the car just after it.
    env.trackDistances[0] = 990.0f;
    race.trackDistance = 10.0f;
    car->GetInput()->SetRaceState(race);
    EXPECT_FLOAT_EQ(env.DistanceTo(0, ear), 20.0f);
    env.SetActive(false, nullptr);
}

TEST_F(EnvironmentComponentTest, PlaysPerVisitTheDelayBetweenThemAndLoopsThatNeverStart)
{
    // Time on this clock moves by AdvanceMs and not by how fast the test runs, so the delays come
    // out the same on a slow machine. It is made before the manager and the component, so both
    // start under it.
    ScopedManualClock clock;
    StartManager();
    // Eleven loops give a sound that loops without end, 3 gives three plays with a delay of 5 s,
    // and 0 a sound that is never started.
    WriteText("Sfx/Env/Stage.env", Script({{"EnvironmentSound", 3, 0, 50, 11, 0},
                                           {"EnvironmentSound", 3, 0, 50, 3, 5},
                                           {"EnvironmentSound", 3, 0, 50, 0, 0}}));
    CXR_EnvironmentSoundComponent env(&m_crowd);
    ASSERT_TRUE(env.ReadScript("Sfx\\Env\\Stage.env", nullptr));
    env.SetActive(true, Car());
    CXR_Sound* endless = env.GetSound(0)->GetSound(0);
    CXR_Sound* three = env.GetSound(1)->GetSound(0);
    CXR_Sound* never = env.GetSound(2)->GetSound(0);
    Listen(500.0f); // out of every range: the visit counts start
    env.Update(20);
    Listen(10.0f);
    int starts = 0;
    for (int second = 0; second < 20; ++second) {
        for (int frame = 0; frame < 10; ++frame) {
            if (three->IsPlaying() && frame == 5) three->Stop(); // each play lasts half a second
            // Read after the Stop and right before Update, so a start shows as a change made by
            // that one call.
            const bool before = three->IsPlaying();
            env.Update(100);
            if (!before && three->IsPlaying()) ++starts;
            clock.AdvanceMs(100);
        }
        // The timer runs from the set-up: the first play waits its delay too.
        if (second == 3) EXPECT_EQ(starts, 0);
        // The check comes after the second's ten frames: those from 5.0 to 5.9 s have run, and the
        // first play has begun.
        if (second == 5) EXPECT_EQ(starts, 1);
        if (second == 9) EXPECT_EQ(starts, 1) << "5 s between plays";
        if (second == 10) EXPECT_EQ(starts, 2);
    }
    EXPECT_EQ(starts, 3) << "three plays a visit";
    EXPECT_TRUE(endless->IsPlaying());
    EXPECT_TRUE(endless->IsLooping());
    EXPECT_FALSE(never->IsPlaying());
    Listen(500.0f);
    env.Update(20);
    EXPECT_FALSE(endless->IsPlaying()) << "left the range";
    Listen(10.0f);
    // Longer than the 5 s delay, so the sound with three plays is due in the first frame back in
    // range.
    clock.AdvanceMs(6000);
    env.Update(20);
    EXPECT_TRUE(endless->IsPlaying());
    EXPECT_TRUE(three->IsPlaying()) << "a new visit counts again";
    // The stop is looked for after one more Update, so updates have to go on past the switch-off.
    env.SetActive(false, env.GetOwner());
    env.Update(20);
    EXPECT_FALSE(endless->IsPlaying()) << "inactive: stopped";
}

TEST_F(EnvironmentComponentTest, MobileSoundsFillTheirSlotsAndAreBoundByObjectName)
{
    StartManager();
    WriteText("Sfx/Env/Stage.env", Script({}));
    std::string xml = "<MobileSounds><MobileSound><szAnimName>Heli01</szAnimName><iSoundIndex>4</iSoundIndex>"
                      "<fMinDist>2</fMinDist><fMaxDist>300</fMaxDist><fAttenuator>-1</fAttenuator></MobileSound>"
                      "<Bird/><MobileSound><szAnimName>Heli01</szAnimName><iSoundIndex>4</iSoundIndex></MobileSound>";
    // With the three elements before them these make twelve for ten slots: Train fills slots 3 to
    // 9, and two are left over.
    for (int i = 0; i < 9; ++i) xml += "<MobileSound><szAnimName>Train</szAnimName></MobileSound>";
    // The file has the script's path and base name, Stage.xml beside Stage.env, and is found
    // without being passed to ReadScript.
    WriteXml("Sfx/Env/Stage.xml", xml + "</MobileSounds>");
    CXR_EnvironmentSoundComponent env(&m_crowd);
    ASSERT_TRUE(env.ReadScript("Sfx\\Env\\Stage.env", nullptr));
    ASSERT_NE(env.GetMobileSound(0), nullptr);
    EXPECT_EQ(env.GetMobileSound(1), nullptr) << "another element leaves its slot empty";
    ASSERT_NE(env.GetMobileSound(2), nullptr);
    EXPECT_FLOAT_EQ(env.GetMobileSound(0)->maxDist, 300.0f);
    EXPECT_FLOAT_EQ(env.GetMobileSound(0)->attenuator, 1.0f) << "a negative value is not taken";
    EXPECT_NE(env.GetMobileSound(2)->sound, nullptr);
    EXPECT_NE(env.GetMobileSound(9), nullptr);
    EXPECT_NE(env.GetLoadReport().find("more than 10 mobile sounds"), std::string::npos);

    // Names are looked up as 64-bit ids. The search takes the first slot with that id that is not
    // yet attached: slot 0, then slot 2, then null once both are taken.
    const uint64_t heli = ZUN::CObjectId("Heli01").Get64();
    ASSERT_EQ(env.FindMobileSound(heli), env.GetMobileSound(0)) << "the first unbound one of that name";
    env.GetMobileSound(0)->attached = true;
    CXR_MobileSound* first = env.FindMobileSound(heli);
    ASSERT_EQ(first, env.GetMobileSound(2));
    first->attached = true;
    EXPECT_EQ(env.FindMobileSound(heli), nullptr);
    EXPECT_EQ(env.FindMobileSound(ZUN::CObjectId("Train").Get64()), env.GetMobileSound(3));
    first->position[0] = 7.0f;
    env.SetActive(true, Car());
    env.Update(20);
    EXPECT_TRUE(first->sound->IsPlaying());
    env.SetActive(false, env.GetOwner());
    env.Update(20);
    EXPECT_FALSE(first->sound->IsPlaying());
}

} // namespace

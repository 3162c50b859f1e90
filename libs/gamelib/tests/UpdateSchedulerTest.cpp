// How the schedule is built from its frequencies, which updater runs in which step, and
// which files are refused.
#include "libs/gamelib/UpdateScheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RaceTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace RaceTest {

// The loader reads binary images only: the test data is turned into one first.
std::string SchedulerImage(const char* name, const std::string& folder = QEL_TEST_DATA)
{
    // The image and the returned name share one stem: the binary goes to the .bml, while the
    // caller gets the .xml name to hand to the loader, a file this function does not write.
    const std::string image = QelTest::TempFolder() + "gamelibtest_" + name;
    std::string error;
    // An EXPECT, since an ASSERT returns without a value and cannot stand in a function that
    // returns a string.
    EXPECT_TRUE(GetXmlManager()->WriteImage((folder + "/" + name + ".xml").c_str(), (image + ".bml").c_str(), false, &error)) << error;
    return image + ".xml";
}

// An updater that writes its name into a shared log.
class NamedUpdater : public BaseUpdater {
public:
    NamedUpdater(char name, int frequency, int phase, std::string* log) : m_name(name), m_log(log)
    {
        Frequency = frequency;
        Phase = phase;
    }
    uint64_t GetClassId() const override { return 0; }
    // Writes through the log pointer unchecked, so the log must be set before the first step and
    // outlive the last one. The tests build their updaters with null and leave it to RunSlots to
    // set it.
    void Update(CAbsRace&) override { m_log->push_back(m_name); }
    char m_name;
    std::string* m_log;
};

// Runs the given number of steps on a new race and returns what ran, with a bar closing each step:
// "PQ|P|" is P and Q in the first step and P alone in the second.
std::string RunSlots(UpdateScheduler& scheduler, int steps)
{
    std::string log;
    // The cast is unchecked: a scheduler passed here may hold NamedUpdater objects only. The log
    // is local, so the pointers set here serve this call alone.
    for (BaseUpdater* u : scheduler.Updater) static_cast<NamedUpdater*>(u)->m_log = &log;
    TestRace race;
    for (int i = 0; i < steps; ++i) {
        scheduler.RunStep(race);
        log.push_back('|');
    }
    // The tick is kept by the race, not by the scheduler, and goes up by one per step, whether or
    // not an updater ran.
    EXPECT_EQ(race.GetSchedulerTick(), uint32_t(steps));
    return log;
}

// With schedule frequency F, an updater of frequency f up to F runs in each slot whose number
// modulo F / f equals its phase. At F = 100, f = 50 and phase 1 the divisor is 2, which gives
// slots 1 and 3 of 4. Within a slot the updaters keep the order in which they were added.
TEST(UpdateScheduler, SlotsFollowTheFrequencies)
{
    struct Case {
        int frequency;
        struct U {
            char name;
            int frequency, phase;
        } updaters[3];
        // How many of the three entries are filled. The rest are zeroed and must not be added, as
        // a frequency of 0 makes the build fail.
        int count;
        int slots;
        const char* run; // two cycles
    };
    const Case cases[] = {
        // Physics every step, the 50 Hz updater in slots 1 and 3, the 25 Hz one in slot 0.
        {100, {{'P', 100, 0}, {'H', 50, 1}, {'Q', 25, 0}}, 3, 4, "PQ|PH|P|PH|PQ|PH|P|PH|"},
        // Twice the scheduler's frequency: twice in every slot.
        {25, {{'P', 50, 0}, {'Q', 25, 0}}, 2, 1, "PPQ|PPQ|"},
        // A phase not below F / f never runs.
        {100, {{'P', 100, 0}, {'H', 50, 2}}, 2, 2, "P|P|P|P|"},
    };
    for (const Case& c : cases) {
        UpdateScheduler scheduler;
        scheduler.Frequency = c.frequency;
        for (int i = 0; i < c.count; ++i)
            scheduler.Updater.PushBack(
                MemNew<NamedUpdater>(c.updaters[i].name, c.updaters[i].frequency, c.updaters[i].phase, nullptr));
        ASSERT_TRUE(scheduler.BuildSchedule());
        EXPECT_EQ(scheduler.GetSlotCount(), c.slots);
        // The second cycle shows that the step after the last slot starts again at slot 0.
        EXPECT_EQ(RunSlots(scheduler, 2 * c.slots), c.run);
    }
}

TEST(UpdateScheduler, FileSetsTheStepValuesAndBadFilesKeepThem)
{
    // Drops a schedule left by an earlier test, but not the step values, which are global too. The
    // defaults expected next therefore hold only if each test that loads a file also resets those
    // values before it ends.
    UpdateScheduler::Shutdown();
    EXPECT_FLOAT_EQ(GetRaceStepLength(), 0.04f) << "before any file";
    EXPECT_FLOAT_EQ(GetPhysicsSubStep(), 0.01f);
    EXPECT_FLOAT_EQ(GetRaceCycleLength(), 0.04f);

    ASSERT_TRUE(UpdateScheduler::LoadConfiguration(SchedulerImage("Scheduler100").c_str()));
    UpdateScheduler* loaded = UpdateScheduler::GetInstance();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Updater.Count(), 3u);
    EXPECT_NE(dynamic_cast<PrePhysicsUpdater*>(loaded->Updater[1]), nullptr);
    EXPECT_EQ(loaded->Updater[1]->Phase, 1);
    EXPECT_EQ(loaded->GetSlotCount(), 4);
    // At 100 Hz a step lasts 1 / 100 = 0.01 s; four slots make a cycle of 0.04 s, hence 25 cycles
    // per second.
    EXPECT_FLOAT_EQ(GetRaceStepLength(), 0.01f);
    EXPECT_FLOAT_EQ(GetPhysicsSubStep(), 0.01f);
    EXPECT_FLOAT_EQ(GetRaceCycleLength(), 0.04f);
    EXPECT_FLOAT_EQ(GetRaceCyclesPerSecond(), 25.0f);

    // Zero frequencies and an empty schedule would divide by zero or leave no slot; an
    // updater far above the race's rate would fill memory with its runs.
    struct Bad {
        const char* file;
        const char* reason;
    };
    const Bad bads[] = {
        {"SchedulerZero", "the schedule's \"Frequency\" is not above 0"},
        {"SchedulerZeroUpdater", "an updater's \"Frequency\" is not above 0"},
        {"SchedulerEmpty", "the schedule has no \"Updater\""},
        {"SchedulerFast", "the schedule's \"Frequency\" is above 1000 Hz"},
        {"SchedulerFastUpdater", "an updater's \"Frequency\" is above 1000 Hz"},
        {"SchedulerWordFrequency", "\"Updater.Frequency\": \"fast\" is not a whole number"},
        {"NoSuchScheduler", "cannot read"},
    };
    for (const Bad& bad : bads) {
        // The missing file has no source to turn into an image, so SchedulerImage would fail its
        // own check; its path is put together by hand.
        const std::string path = std::string(bad.file) == "NoSuchScheduler" ? QelTest::TempFolder() + "NoSuchScheduler.xml"
                                                                             : SchedulerImage(bad.file);
        std::string why;
        EXPECT_FALSE(UpdateScheduler::LoadConfiguration(path.c_str(), &why)) << bad.file;
        EXPECT_NE(why.find(bad.reason), std::string::npos) << bad.file << ": " << why;
        // The same object as before, not an equal one: a refused file must neither replace nor
        // drop the schedule in use.
        EXPECT_EQ(UpdateScheduler::GetInstance(), loaded) << bad.file;
        EXPECT_FLOAT_EQ(GetRaceStepLength(), 0.01f) << bad.file;
    }

    // No physics updater: accepted, the physics sub-step becomes a second; unknown classes
    // are left out.
    ASSERT_TRUE(UpdateScheduler::LoadConfiguration(SchedulerImage("SchedulerNoPhysics").c_str()));
    EXPECT_EQ(UpdateScheduler::GetInstance()->Updater.Count(), 1u);
    EXPECT_FLOAT_EQ(GetPhysicsSubStep(), 1.0f);
    EXPECT_FLOAT_EQ(GetRaceStepLength(), 0.04f);
    // The schedule goes, its step values stay until the reset gives back the ones before any file.
    UpdateScheduler::Shutdown();
    EXPECT_FLOAT_EQ(GetPhysicsSubStep(), 1.0f);
    ResetRaceStepValues();
    EXPECT_FLOAT_EQ(GetRaceStepLength(), 0.04f);
    EXPECT_FLOAT_EQ(GetPhysicsSubStep(), 0.01f);
    EXPECT_FLOAT_EQ(GetRaceCycleLength(), 0.04f);
    EXPECT_FLOAT_EQ(GetRaceCyclesPerSecond(), 25.0f);
}

TEST(UpdateScheduler, FrequenciesUpTo1000HzAreTakenAndAboveAreRefused)
{
    struct Case {
        int scheduler, updater;
        bool taken;
        const char* reason;
    };
    const Case cases[] = {
        {1000, 1000, true, ""},
        {25, 1000, true, ""},
        {1001, 1001, false, "the schedule's \"Frequency\" is above 1000 Hz"},
        {25, 1001, false, "an updater's \"Frequency\" is above 1000 Hz"},
        {25, 200000000, false, "an updater's \"Frequency\" is above 1000 Hz"},
        {-25, 25, false, "the schedule's \"Frequency\" is not above 0"},
    };
    for (const Case& c : cases) {
        UpdateScheduler scheduler;
        scheduler.Frequency = c.scheduler;
        scheduler.Updater.PushBack(MemNew<NamedUpdater>('P', c.updater, 0, nullptr));
        // The 25 Hz updater fixes the cycle: a 1000 Hz schedule gets 1000 / 25 = 40 slots, a 25 Hz
        // one a single slot in which P runs 1000 / 25 = 40 times.
        scheduler.Updater.PushBack(MemNew<NamedUpdater>('Q', 25, 0, nullptr));
        EXPECT_EQ(scheduler.BuildSchedule(), c.taken) << c.scheduler << " / " << c.updater;
        // When both frequencies are too high, as with 1001 / 1001, the schedule's own is the one
        // reported. After a successful build the reason is an empty string, not null, which
        // EXPECT_STREQ would tell apart.
        EXPECT_STREQ(scheduler.GetRefusal(), c.reason) << c.scheduler << " / " << c.updater;
        EXPECT_EQ(scheduler.GetSlotCount(), c.taken ? c.scheduler / 25 : 0) << c.scheduler << " / " << c.updater;
    }
}

TEST(UpdateScheduler, SampleScheduleRunsEveryUpdaterEachStepAt25Hz)
{
    const std::string sample =
        std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Data")
            .string();
    ASSERT_TRUE(UpdateScheduler::LoadConfiguration(SchedulerImage("RaceSchedulerConfiguration", sample).c_str()));
    const UpdateScheduler* scheduler = UpdateScheduler::GetInstance();
    EXPECT_EQ(scheduler->Frequency, 25);
    ASSERT_EQ(scheduler->GetSlotCount(), 1);
    // A reference into the loaded schedule, to be used only before the Shutdown below.
    const auto& slot = scheduler->GetSlot(0);
    ASSERT_EQ(slot.Count(), 3u);
    EXPECT_NE(dynamic_cast<PrePhysicsUpdater*>(slot[0]), nullptr);
    EXPECT_NE(dynamic_cast<PhysicsUpdater*>(slot[1]), nullptr);
    EXPECT_NE(dynamic_cast<PostPhysicsUpdater*>(slot[2]), nullptr);
    EXPECT_FLOAT_EQ(GetRaceStepLength(), 0.04f);
    EXPECT_FLOAT_EQ(GetPhysicsSubStep(), 0.04f);
    UpdateScheduler::Shutdown();
    ResetRaceStepValues();
}

TEST(UpdateScheduler, PostPhysicsRunsTheRaceClockOncePerCycle)
{
    UpdateScheduler scheduler;
    scheduler.Frequency = 25;
    scheduler.Updater.PushBack(MemNew<PhysicsUpdater>());
    scheduler.Updater.PushBack(MemNew<PrePhysicsUpdater>());
    scheduler.Updater.PushBack(MemNew<PostPhysicsUpdater>());
    // Must come before BuildSchedule, which reads the frequencies. With all at 25 Hz there is one
    // slot, so each step is a whole cycle.
    for (BaseUpdater* u : scheduler.Updater) u->Frequency = 25;
    ASSERT_TRUE(scheduler.BuildSchedule());

    CAbsRaceSettings settings;
    FillSettings(settings, 1);
    settings.m_fLapTargetTime = 1e6f;
    // Declared after the scheduler and so destroyed before it: the pointer given to SetScheduler
    // stays valid for the race's whole life.
    TestRace race;
    ASSERT_TRUE(race.Init(&settings));
    race.Start(0);
    race.BeginRace();
    race.SetScheduler(&scheduler);
    for (int i = 0; i < 10; ++i) race.RunScheduledUpdates();
    EXPECT_EQ(race.GetStepCount(), 10);
    // Ten cycles of 0.04 s come to 0.4 s; the tolerance allows for rounding in the repeated float
    // additions.
    EXPECT_NEAR(race.GetRaceClock(), 10 * GetRaceCycleLength(), 1e-5);
    EXPECT_NEAR(race.GetVehiclesTime(), 10 * GetRaceCycleLength(), 1e-5);
}

} // namespace RaceTest

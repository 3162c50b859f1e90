// Deferred commands at the synchronisation point: run once, persistent, posted during a
// synchronisation, released, closed, cleared, held with the phase bits at 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/zunutils/FileChangeNotifier.h"
#include "libs/zunutils/ThreadCommandManager.h"

namespace {

// Shared by the commands and Frame: commands append a prefix and their name, and Frame empties the
// log before it runs a frame.
std::vector<std::string> g_log;
int g_live = 0;

// Records what the manager calls and when: "x" for Execute, "1" and "2" for the two hooks. The
// constructor and destructor keep g_live equal to the number of commands that exist, which is how
// the tests see ownership.
class LoggedCommand : public CThreadCommand {
public:
    LoggedCommand(std::string name, int finishAfter = 0, std::function<void()> onExecute = {})
        : m_name(std::move(name)), m_finishAfter(finishAfter), m_onExecute(std::move(onExecute))
    {
        ++g_live;
    }
    ~LoggedCommand() override { --g_live; }
    bool Execute() override
    {
        g_log.push_back("x" + m_name);
        // Logged before the callback runs, so whatever the callback posts can only appear later in
        // the log.
        if (m_onExecute) m_onExecute();
        // Answers true once finishAfter calls have answered false. With 0 the first call gives -1
        // and finishes; with 1 the first gives 0 and goes on, the second gives -1 and finishes.
        return --m_finishAfter < 0;
    }
    void OnPhase1() override { g_log.push_back("1" + m_name); }
    void OnPhase2() override { g_log.push_back("2" + m_name); }

private:
    std::string m_name;
    int m_finishAfter;
    std::function<void()> m_onExecute;
};

// Ownership passes to the manager with Post, even when Post refuses the command, so no test
// deletes one itself.
LoggedCommand* Cmd(const char* name, int finishAfter = 0, std::function<void()> onExecute = {})
{
    return MemNew<LoggedCommand>(name, finishAfter, std::move(onExecute));
}

const int kOnce = kPostRunOnce;
const int kPersistent = kPostPersistent;

using Lines = std::vector<std::string>;

// One frame as the engine runs it for one manager.
Lines Frame(ThreadCommandManager& m, bool* finished = nullptr)
{
    // The order matters: a command that joins in Synchronize misses the first hook of this frame
    // but still gets the second.
    g_log.clear();
    m.RunPhase1Hooks();
    bool done = m.Synchronize();
    m.RunPhase2Hooks();
    if (finished) *finished = done;
    return g_log;
}

class ThreadCommandManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_live = 0; }
    // Runs after the test body has ended, so a manager local to the test is already destroyed and
    // any command still counted was leaked.
    void TearDown() override { EXPECT_EQ(g_live, 0) << "every command is destroyed in the end"; }
};

TEST_F(ThreadCommandManagerTest, RunOnceRunsExactlyOnceThenGoes)
{
    ThreadCommandManager m;
    EXPECT_TRUE(m.Post(Cmd("a"), kOnce));
    EXPECT_EQ(g_live, 1);
    EXPECT_EQ(Frame(m), (Lines{"xa"}));
    // The command is gone by the end of its own frame, not at the next one.
    EXPECT_EQ(g_live, 0);
    EXPECT_EQ(Frame(m), Lines{});
}

TEST_F(ThreadCommandManagerTest, PersistentGetsPhasesEveryFrameUntilItFinishes)
{
    ThreadCommandManager m;
    m.Post(Cmd("p", 1), kPersistent);
    EXPECT_EQ(Frame(m), (Lines{"xp", "2p"})) << "joins at the synchronisation: no first-hook call yet";
    EXPECT_EQ(Frame(m), (Lines{"1p", "xp"})) << "answered true: dropped after this synchronisation";
    EXPECT_EQ(Frame(m), Lines{});
    EXPECT_EQ(m.GetPersistentCount(), 0u);
}

TEST_F(ThreadCommandManagerTest, PostsDuringASynchronisationRunInIt)
{
    ThreadCommandManager m;
    m.Post(Cmd("p", 5), kPersistent);
    Frame(m);
    // The callback posts to the manager while that manager is synchronising. p joined in the frame
    // before, so it alone gets the first hook in this one.
    m.Post(Cmd("a", 0, [&m] {
               m.Post(Cmd("b"), kOnce);
               m.Post(Cmd("q", 5), kPersistent);
           }),
           kOnce);
    m.Post(Cmd("c"), kOnce);
    EXPECT_EQ(Frame(m), (Lines{"1p", "xa", "xc", "xp", "xb", "xq", "2p", "2q"}))
        << "run-once before persistent; later posts after the whole batch; nobody twice";
    // p and q have runs left and would otherwise stay in the manager.
    m.DeleteAll();
}

TEST_F(ThreadCommandManagerTest, ReleasedRunsWhatIsThereThenFinishes)
{
    ThreadCommandManager m;
    m.Post(Cmd("a"), kOnce);
    // Release refuses new commands but keeps those already posted; the next synchronisation runs
    // them and then reports that the manager is finished.
    m.Release();
    EXPECT_FALSE(m.Post(Cmd("late"), kOnce)) << "refused and destroyed";
    // Only a is left: the late command was destroyed inside Post.
    EXPECT_EQ(g_live, 1);
    bool finished = false;
    EXPECT_EQ(Frame(m, &finished), (Lines{"xa"}));
    EXPECT_TRUE(finished);
}

TEST_F(ThreadCommandManagerTest, ClosedDestroysEverythingUnrun)
{
    ThreadCommandManager m;
    m.Post(Cmd("a"), kOnce);
    m.Post(Cmd("p", 3), kPersistent);
    // Unlike Release, Close also gives up the commands already posted. They are destroyed without
    // a call by the end of the next frame, which also reports the manager finished.
    m.Close();
    EXPECT_FALSE(m.Post(Cmd("late"), kPersistent));
    bool finished = false;
    Frame(m, &finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(g_log, (Lines{})) << "nothing ran";
    EXPECT_EQ(g_live, 0);
}

TEST_F(ThreadCommandManagerTest, ClearRunsOnceThenDropsAllAndKeepsRunning)
{
    ThreadCommandManager m;
    m.Post(Cmd("a"), kOnce);
    m.Post(Cmd("p", 3), kPersistent);
    m.RequestClear();
    // Starts as true so that the false below must have come from Synchronize.
    bool finished = true;
    // p still had runs left, yet it is dropped right after this one and gets no second hook.
    EXPECT_EQ(Frame(m, &finished), (Lines{"xa", "xp"}));
    EXPECT_FALSE(finished);
    EXPECT_EQ(g_live, 0);
    m.Post(Cmd("b"), kOnce);
    EXPECT_EQ(Frame(m), (Lines{"xb"}));
}

TEST_F(ThreadCommandManagerTest, PhaseBitsZeroHoldTheCommands)
{
    ThreadCommandManager m;
    m.Post(Cmd("p", 3), kPersistent);
    Frame(m);
    m.Post(Cmd("a"), kOnce);
    // With no bit set the frame neither runs nor drops anything: a stays queued and p keeps its
    // place, and the manager does not count as finished.
    m.SetPhaseEnableBits(0);
    bool finished = true;
    EXPECT_EQ(Frame(m, &finished), Lines{});
    EXPECT_FALSE(finished);
    // Only bit 1 is set, which is enough for the synchronisation and the second hooks. The held a
    // runs now, before p.
    m.SetPhaseEnableBits(2);
    EXPECT_EQ(Frame(m), (Lines{"xa", "xp", "2p"})) << "bit 0 clear: no first-hook calls";
    m.DeleteAll();
}

TEST_F(ThreadCommandManagerTest, AnUnknownListRefusesAndDestroys)
{
    ThreadCommandManager m;
    // Neither the run-once nor the persistent list. The refused command is still destroyed, as the
    // count shows.
    const int other = 2;
    EXPECT_FALSE(m.Post(Cmd("a"), other));
    EXPECT_EQ(g_live, 0);
    EXPECT_FALSE(m.Post(nullptr, kOnce));
}

TEST_F(ThreadCommandManagerTest, TheEngineFreesAFinishedManager)
{
    ZUN::CThreadManager engine;
    ThreadCommandManager* m = CreateThreadCommandManager(&engine);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetIdentityWord(1), engine.GetIdentityWord(1));
    engine.Add(m);
    // With 100 runs left p cannot finish by itself, so its end below is due to the manager being
    // freed.
    m->Post(Cmd("p", 100), kPersistent);
    engine.RunFrame();
    EXPECT_EQ(g_live, 1);
    m->Release();
    // The released manager reports itself finished in this frame and the engine frees it, so m
    // must not be used from here on.
    engine.RunFrame();
    EXPECT_EQ(engine.GetSyncCount(), 0u);
    EXPECT_EQ(g_live, 0) << "its commands went with it";
}

TEST(FileChangeNotifier, HandlersUnregisterAndNothingIsDelivered)
{
    struct Reloader : FileChangeNotifier::NotificationHandler<Reloader> {};
    // The notifier is one instance for the whole process and other code may have raised its count,
    // so only the difference is compared.
    size_t before = FileChangeNotifier::GetInstance()->GetRemovalCount();
    { Reloader reloader; }
    EXPECT_EQ(FileChangeNotifier::GetInstance()->GetRemovalCount(), before + 1);
}

} // namespace

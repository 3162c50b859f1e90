/*
 * Runs lists of steps through a Sequence, on the hooks of hand-driven frames and on a real worker
 * thread, and checks when each step runs and how the sequence ends. A test adds its steps, calls
 * Restart and then runs frames; hook steps write "frame:name" into a shared journal, which is
 * compared with the expected order. The end is observed through the completion target, which gets
 * the data back both after success and after failure. Data is given up on completion, so another
 * run needs SetData before Restart.
 */
#include "game3d/resources/WorkSequence.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/engine/Threads.h"

using namespace WorkSequence;

namespace SequenceTest {

// Which hook (or the worker) ran which step, in frame order.
struct Journal {
    std::vector<std::string> runs;
    int frame = 0;
};

// Runs `callsBeforeDone` times answering false, then true; writes "frame:name".
class NamedStep : public SequenceStep {
public:
    NamedStep(int kind, const char* name, Journal& j, int callsBeforeDone = 0, bool fail = false)
        : SequenceStep(kind), m_name(name), m_journal(j), m_left(callsBeforeDone), m_fail(fail)
    {
    }
    bool Run(SequenceData* data) override
    {
        ++calls;
        // A worker step runs on another thread, and the journal has no lock, so such steps are
        // only counted. That is also why `calls` is atomic.
        if (GetKind() != kWorker) m_journal.runs.push_back(std::to_string(m_journal.frame) + ":" + m_name);
        if (m_fail) {
            // The answer is false as well, so the sequence has to stop because of the mark on the
            // data; going by the answer alone it would call the step again.
            data->SetFailed();
            return false;
        }
        // Counting down from 2 gives false, false, true, so three calls. The counter stays at or
        // below zero afterwards, so a step used in a second run is done at its first call.
        return m_left-- <= 0;
    }
    std::atomic<int> calls{0};

private:
    std::string m_name;
    Journal& m_journal;
    int m_left;
    bool m_fail;
};

class Owner {
public:
    void OnComplete(SequenceData* data)
    {
        ++completions;
        last = data;
        // Copied at the moment of completion, so that tests need not look at the data later. A
        // null pointer counts as not failed.
        failed = data && data->IsFailed();
    }
    int completions = 0;
    SequenceData* last = nullptr;
    bool failed = false;
};

// A work of another shape under the step work's id: the worker cannot queue a step with it.
class OtherWork : public WorkWP<int, int> {
public:
    uint64_t GetTypeId() const override { return Sequence::kStepWorkId; }

protected:
    bool DoWork() override { return true; }
};

} // namespace SequenceTest

using namespace SequenceTest;

struct WorkSequenceTest : ::testing::Test {
    void SetUp() override
    {
        sequence.SetCompletion(&completion);
        sequence.SetData(&data);
        sequence.SetWorker(&worker);
        sequence.AttachThreadManager(&engine);
    }
    void TearDown() override
    {
        // The worker stops first, so that no step is still running on it when the sequence leaves
        // the engine's hooks.
        worker.Stop();
        sequence.DetachSyncStep();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Raised before the frame runs, so the first frame is number 1 in the journal.
            ++journal.frame;
            engine.RunFrame();
        }
    }
    // Frames until the sequence has completed, or a bound.
    void RunToCompletion(int bound = 2000)
    {
        // The worker needs real time: the first 21 rounds merely yield, later ones sleep a
        // millisecond each. If the bound is reached, the loop just ends and the caller's checks on
        // the completion count fail.
        for (int i = 0; i < bound && owner.completions == 0; ++i) {
            ZUN::Sleep(i > 20 ? 1 : 0);
            Frames(1);
        }
    }

    // Destroyed in reverse order: the sequence goes first, while the engine, worker, data and
    // completion target it points to still exist.
    ZUN::CThreadManager engine;
    WorkingThread worker;
    Journal journal;
    SequenceData data;
    Owner owner;
    ZUN::GFunctor1C<Owner, SequenceData*> completion{&owner, &Owner::OnComplete};
    Sequence sequence;
};

TEST_F(WorkSequenceTest, AnEmptyListCompletesAtOnceWithTheData)
{
    sequence.Restart();
    EXPECT_EQ(owner.completions, 1);
    EXPECT_EQ(owner.last, &data);
    EXPECT_FALSE(owner.failed);
    EXPECT_EQ(sequence.GetData(), nullptr);
}

TEST_F(WorkSequenceTest, AFinishedFirstHookStepLetsTheNextRunLaterInTheSameFrame)
{
    NamedStep a(SequenceStep::kFirstHook, "A", journal), b(SequenceStep::kSecondHook, "B", journal),
        c(SequenceStep::kThirdHook, "C", journal), d(SequenceStep::kFirstHook, "D", journal),
        e(SequenceStep::kFirstHook, "E", journal);
    // A then B in frame 1 (A finishes in the first hook); after B the advance waits for
    // frame 2's first hook, so C runs in frame 2; after C, D is placed at frame 3's first
    // hook and first runs at frame 4's.
    sequence.AddStep(&a);
    sequence.AddStep(&b);
    sequence.AddStep(&c);
    sequence.AddStep(&d);
    sequence.Restart();
    EXPECT_TRUE(journal.runs.empty());
    Frames(5);
    EXPECT_EQ(journal.runs, (std::vector<std::string>{"1:A", "1:B", "2:C", "4:D"}));
    EXPECT_EQ(owner.completions, 1);
}

TEST_F(WorkSequenceTest, AStepThatIsNotDoneIsCalledOncePerFrame)
{
    // Not done twice, then done: calls in frames 1, 2 and 3. B is placed at the first hook of
    // frame 4 and first runs in frame 5.
    NamedStep a(SequenceStep::kThirdHook, "A", journal, 2);
    NamedStep b(SequenceStep::kFirstHook, "B", journal);
    sequence.AddStep(&a);
    sequence.AddStep(&b);
    sequence.Restart();
    Frames(6);
    EXPECT_EQ(journal.runs, (std::vector<std::string>{"1:A", "2:A", "3:A", "5:B"}));
    EXPECT_EQ(owner.completions, 1);
}

TEST_F(WorkSequenceTest, AWorkerStepIsQueuedAgainUntilDone)
{
    ASSERT_TRUE(worker.Start(&engine));
    NamedStep a(SequenceStep::kWorker, "W", journal, 3);
    NamedStep b(SequenceStep::kFirstHook, "B", journal);
    sequence.AddStep(&a);
    sequence.AddStep(&b);
    sequence.Restart();
    RunToCompletion();
    EXPECT_EQ(a.calls.load(), 4);
    EXPECT_EQ(b.calls.load(), 1);
    EXPECT_EQ(owner.completions, 1);
    EXPECT_FALSE(owner.failed);
}

TEST_F(WorkSequenceTest, FailuresStopTheSequenceWithTheDataMarked)
{
    NamedStep failing(SequenceStep::kFirstHook, "F", journal, 0, true);
    NamedStep after(SequenceStep::kFirstHook, "X", journal);
    NamedStep oddKind(7, "K", journal);
    NamedStep unqueued(SequenceStep::kWorker, "W", journal);

    struct Case {
        const char* what;
        std::vector<SequenceStep*> steps;
        bool startWorker;
    } cases[] = {
        {"step marks failure", {&failing, &after}, false},
        {"unknown kind", {&oddKind, &after}, false},
        {"worker step not queued", {&unqueued, &after}, true},
    };
    for (Case& c : cases) {
        Sequence s;
        if (c.startWorker) {
            ASSERT_TRUE(worker.Start(&engine));
            // Must come after the constructor of `s`, which registers the sequence's own work type
            // under the same id and would replace this creator.
            WorksRegistry::GetInstance()->RegisterCreator(Sequence::kStepWorkId,
                                                          []() -> WorkBase* { return MemNew<OtherWork>(); });
        }
        Owner o;
        SequenceData d;
        ZUN::GFunctor1C<Owner, SequenceData*> done{&o, &Owner::OnComplete};
        s.SetCompletion(&done);
        s.SetData(&d);
        s.SetWorker(&worker);
        s.AttachThreadManager(&engine);
        for (SequenceStep* step : c.steps) s.AddStep(step);
        s.Restart();
        Frames(3);
        EXPECT_EQ(o.completions, 1) << c.what;
        EXPECT_TRUE(o.failed) << c.what;
        EXPECT_EQ(after.calls.load(), 0) << c.what;
        EXPECT_EQ(unqueued.calls.load(), 0) << c.what;
        s.DetachSyncStep();
    }
    // A new sequence puts its own work type back.
    Sequence restore;
}

TEST_F(WorkSequenceTest, ASequenceCanRunAgainWithNewData)
{
    NamedStep a(SequenceStep::kFirstHook, "A", journal);
    sequence.AddStep(&a);
    sequence.Restart();
    Frames(2);
    ASSERT_EQ(owner.completions, 1);
    SequenceData second;
    sequence.SetData(&second);
    sequence.Restart();
    Frames(2);
    EXPECT_EQ(owner.completions, 2);
    EXPECT_EQ(owner.last, &second);
    EXPECT_EQ(a.calls.load(), 2);
}

TEST_F(WorkSequenceTest, DestroyLeavesANewSequencesState)
{
    // Five unfinished calls keep A running in frame 1, so Destroy hits the sequence in the middle
    // of a step, and no completion is reported for it.
    NamedStep a(SequenceStep::kFirstHook, "A", journal, 5);
    NamedStep b(SequenceStep::kSecondHook, "B", journal);
    sequence.AddStep(&a);
    sequence.AddStep(&b);
    sequence.Restart();
    Frames(1);
    ASSERT_EQ(a.calls.load(), 1);
    sequence.Destroy();
    EXPECT_FALSE(sequence.IsAttached());
    EXPECT_EQ(sequence.GetStepCount(), 0u);
    EXPECT_EQ(sequence.GetData(), nullptr);
    Frames(2);
    EXPECT_EQ(a.calls.load(), 1) << "a destroyed sequence runs nothing";
    EXPECT_EQ(owner.completions, 0);
    sequence.Destroy(); // twice is harmless
}

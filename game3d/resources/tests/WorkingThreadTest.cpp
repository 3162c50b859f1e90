// The worker: priority order, works queued by works, ids, cancelling, failures and
// completions delivered in the dispatcher's first hook.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "game3d/resources/WorkingThread.h"
#include "platform/engine/Event.h"
#include "platform/render/Engine.h"

namespace {

struct Journal {
    std::mutex lock;
    std::vector<int> ran;
    std::vector<std::pair<unsigned, WorkingThread::eWorkResult>> completed;
    std::vector<int> failedHooks;
    ZUN::CEvent* pGate = nullptr;
    ZUN::CEvent* pEntered = nullptr;
    WorkingThread* pWorker = nullptr;
    // What the main side sets while a frame runs, and what each work saw of it.
    std::atomic<int> shared{0};
    std::vector<int> seen;
};

struct StepParams {
    int tag = 0;
    bool succeed = true;
    int chainTag = -1; // queue another work with this tag from inside DoWork
};

constexpr uint64_t kStepWork = 0x5354455057524B31ull;

class StepWork : public WorkWP<StepParams, Journal> {
public:
    uint64_t GetTypeId() const override { return kStepWork; }

protected:
    bool DoWork() override
    {
        Journal& j = *GetTarget();
        if (j.pEntered) j.pEntered->Set();
        if (j.pGate && GetParams().tag == 99) j.pGate->Wait();
        {
            std::lock_guard<std::mutex> guard(j.lock);
            j.ran.push_back(GetParams().tag);
            j.seen.push_back(j.shared.load());
        }
        if (GetParams().chainTag >= 0) {
            StepParams next{GetParams().chainTag, true, -1};
            j.pWorker->AddWork(WorkingThread::WorkRequest<StepParams, Journal>{kStepWork, &j, &next, 0, nullptr});
        }
        return GetParams().succeed;
    }
    void OnFailed() override
    {
        std::lock_guard<std::mutex> guard(GetTarget()->lock);
        GetTarget()->failedHooks.push_back(GetParams().tag);
    }
};

const ZUN::TRegistrar<WorkBase, StepWork, uint64_t> s_stepWork(kStepWork);

class Receiver {
public:
    explicit Receiver(Journal& j) : m_journal(j) {}
    void OnDone(unsigned id, WorkingThread::eWorkResult result) { m_journal.completed.emplace_back(id, result); }

private:
    Journal& m_journal;
};

class WorkingThreadTest : public ::testing::Test {
protected:
    void SetUp() override { journal.pWorker = &worker; }
    void TearDown() override { worker.Stop(); }

    uint32_t Add(int tag, uint8_t priority, bool succeed = true, int chain = -1, bool withCompletion = true)
    {
        StepParams p{tag, succeed, chain};
        return worker.AddWork(WorkingThread::WorkRequest<StepParams, Journal>{
            kStepWork, &journal, &p, priority, withCompletion ? &completion : nullptr});
    }
    // Waits until the worker has drained, then runs a frame to deliver completions.
    void Settle()
    {
        for (int i = 0; i < 5000 && (worker.GetQueuedCount() || worker.IsBusy()); ++i) ZUN::Sleep(1);
        ZUN::Sleep(2);
        engine.RunFrame();
    }

    ZUN::CThreadManager engine;
    WorkingThread worker;
    Journal journal;
    Receiver receiver{journal};
    ZUN::GFunctor2C<Receiver, unsigned, WorkingThread::eWorkResult> completion{&receiver, &Receiver::OnDone};
};

TEST_F(WorkingThreadTest, RunsByPriorityThenQueueOrder)
{
    // Queued before the thread starts, so all are waiting together.
    Add(10, 10);
    Add(0, 0);
    Add(5, 5);
    Add(1, 0);
    Add(6, 5);
    ASSERT_TRUE(worker.Start(&engine));
    Settle();
    EXPECT_EQ(journal.ran, (std::vector<int>{0, 1, 5, 6, 10}));
    ASSERT_EQ(journal.completed.size(), 5u);
    EXPECT_EQ(journal.completed[0].first & 0x00FFFFFFu, 1u) << "completions come in the order the works finished";
}

TEST_F(WorkingThreadTest, AWorkQueuedByAWorkRunsInTheSameDrain)
{
    ASSERT_TRUE(worker.Start(&engine));
    Add(1, 0, true, 2);
    Settle();
    EXPECT_EQ(journal.ran, (std::vector<int>{1, 2}));
}

TEST_F(WorkingThreadTest, IdsCountFromZeroAndUnknownTypesTakeNone)
{
    WorkingThread& w = worker;
    StepParams p;
    EXPECT_EQ(w.AddWork(WorkingThread::WorkRequest<StepParams, Journal>{0x1234, &journal, &p, 0, nullptr}),
              WorkingThread::kInvalidWorkId);
    struct OtherParams {
        int x;
    } other{};
    EXPECT_EQ((w.AddWork(WorkingThread::WorkRequest<OtherParams, Journal>{kStepWork, &journal, &other, 0, nullptr})),
              WorkingThread::kInvalidWorkId)
        << "a request whose record the class does not take is refused";
    uint32_t first = Add(1, 0);
    uint32_t second = Add(2, 0);
    EXPECT_EQ(first & 0x00FFFFFFu, 0u) << "the first accepted request takes the first id";
    EXPECT_EQ(second, first + 1);
}

TEST_F(WorkingThreadTest, FailureCallsOnFailedThenCompletesFailed)
{
    ASSERT_TRUE(worker.Start(&engine));
    uint32_t id = Add(3, 0, false);
    Add(4, 0, true, -1, false);
    Settle();
    EXPECT_EQ(journal.failedHooks, (std::vector<int>{3}));
    ASSERT_EQ(journal.completed.size(), 1u) << "a work without completion is run and dropped silently";
    EXPECT_EQ(journal.completed[0], std::make_pair(unsigned{id}, WorkingThread::eWorkFailed));
    EXPECT_EQ(journal.ran, (std::vector<int>{3, 4}));
}

TEST_F(WorkingThreadTest, CancellingQueuedAndRunningWorks)
{
    ZUN::CEvent gate, entered;
    journal.pGate = &gate;
    journal.pEntered = &entered;
    ASSERT_TRUE(worker.Start(&engine));
    uint32_t running = Add(99, 0);
    entered.Wait();
    uint32_t queued = Add(7, 0);
    EXPECT_FALSE(worker.CancelWork(running)) << "the running work is no longer queued";
    EXPECT_TRUE(worker.CancelWork(queued));
    EXPECT_FALSE(worker.CancelWork(queued));
    gate.Set();
    Settle();
    EXPECT_EQ(journal.ran, (std::vector<int>{99}));
    ASSERT_EQ(journal.completed.size(), 1u);
    EXPECT_EQ(journal.completed[0].first, running);
}

TEST_F(WorkingThreadTest, StopDropsQueuedWorksAndUndeliveredCompletions)
{
    ZUN::CEvent gate, entered;
    journal.pGate = &gate;
    journal.pEntered = &entered;
    ASSERT_TRUE(worker.Start(&engine));
    EXPECT_NE(worker.GetThreadId(), WorkingThread::kInvalidWorkId);
    Add(99, 0);
    entered.Wait();
    Add(8, 0);
    // Stop empties the queue first, then waits for the running work.
    std::thread stopper([this] { worker.Stop(); });
    while (worker.GetQueuedCount() != 0) ZUN::Sleep(1);
    gate.Set();
    stopper.join();
    EXPECT_EQ(journal.ran, (std::vector<int>{99})) << "the queued work was destroyed unrun";
    EXPECT_EQ(worker.GetThreadId(), WorkingThread::kInvalidWorkId);
    engine.RunFrame();
    EXPECT_TRUE(journal.completed.empty()) << "the closed dispatcher drops its completions";
    EXPECT_EQ(engine.GetSyncCount(), 0u);
    // A later start makes a new thread and dispatcher.
    ASSERT_TRUE(worker.Start(&engine));
    journal.pGate = nullptr;
    Add(9, 0);
    Settle();
    EXPECT_EQ(journal.completed.size(), 1u);
}

// Lock-step: a work asked for during a frame runs only when the next frame starts, while that
// frame waits for it, so it sees what the whole frame before left however fast the thread
// would have been; its answer comes in that frame. Switched off, the works still queued run.
class WorkingThreadLockStepTest : public WorkingThreadTest {
protected:
    void SetUp() override
    {
        WorkingThreadTest::SetUp();
        WorkingThread::SetLockStep(true);
    }
    void TearDown() override
    {
        WorkingThread::SetLockStep(false);
        WorkingThreadTest::TearDown();
    }
    size_t Ran()
    {
        std::lock_guard<std::mutex> guard(journal.lock);
        return journal.ran.size();
    }
};

TEST_F(WorkingThreadLockStepTest, AWorkRunsAtTheNextFrameStartAfterWhatTheFrameDid)
{
    ASSERT_TRUE(worker.Start(&engine));
    for (int frame = 1; frame <= 3; ++frame) {
        const uint32_t id = Add(frame, 0);
        // The rest of the frame takes its time, as on a loaded machine, and changes what the
        // work is to read.
        journal.shared = frame * 10;
        ZUN::Sleep(30);
        journal.shared = frame * 10 + 1;
        EXPECT_EQ(Ran(), size_t(frame - 1)) << "frame " << frame << ": no work runs beside the frame";
        EXPECT_EQ(journal.completed.size(), size_t(frame - 1));
        engine.RunFrame();
        ASSERT_EQ(Ran(), size_t(frame)) << "frame " << frame << ": the next frame's start ran the work";
        EXPECT_EQ(journal.seen.back(), frame * 10 + 1) << "the work saw the end of the frame that asked for it";
        ASSERT_EQ(journal.completed.size(), size_t(frame)) << "its answer came in the same frame";
        EXPECT_EQ(journal.completed.back().first, id);
    }
    // A work queued by a work still runs in the same drain, before the frame goes on.
    Add(7, 0, true, 8);
    engine.RunFrame();
    EXPECT_EQ(journal.ran, (std::vector<int>{1, 2, 3, 7, 8}));
}

TEST_F(WorkingThreadLockStepTest, SwitchedOffTheQueuedWorksRunWithoutAFrame)
{
    ASSERT_TRUE(worker.Start(&engine));
    Add(5, 0);
    ZUN::Sleep(20);
    EXPECT_EQ(Ran(), 0u);
    WorkingThread::SetLockStep(false);
    for (int i = 0; i < 5000 && Ran() == 0; ++i) ZUN::Sleep(1);
    EXPECT_EQ(journal.ran, (std::vector<int>{5}));
    // Off, a work runs as soon as it is asked for.
    Add(6, 0);
    for (int i = 0; i < 5000 && Ran() < 2; ++i) ZUN::Sleep(1);
    EXPECT_EQ(journal.ran, (std::vector<int>{5, 6}));
}

// The worker is a function-static singleton, so at process exit it stops after the engine
// (and the engine's thread manager, which frees every sync object left) is gone.
TEST(WorkingThreadShutdown, StopsAfterTheEngineIsGone)
{
    Journal journal;
    Receiver receiver{journal};
    ZUN::GFunctor2C<Receiver, unsigned, WorkingThread::eWorkResult> completion{&receiver, &Receiver::OnDone};
    WorkingThread worker;
    journal.pWorker = &worker;
    StepParams p;
    auto add = [&](int tag) {
        p.tag = tag;
        return worker.AddWork(
            WorkingThread::WorkRequest<StepParams, Journal>{kStepWork, &journal, &p, 0, &completion});
    };
    auto drain = [&] {
        for (int i = 0; i < 5000 && (worker.GetQueuedCount() || worker.IsBusy()); ++i) ZUN::Sleep(1);
    };

    // An idle worker whose engine went first.
    auto* engine = new ZUN::CEngine(ZUN::SEngineParams());
    ASSERT_TRUE(worker.Start(engine->GetThreadManager()));
    EXPECT_EQ(engine->GetThreadManager()->GetSyncCount(), 1u);
    add(1);
    drain();
    delete engine;
    worker.Stop();
    EXPECT_FALSE(worker.IsStarted());
    EXPECT_TRUE(journal.completed.empty()) << "the completion went with the engine, undelivered";

    // A work still running when the engine goes finishes into nowhere: its completion is
    // dropped, neither called nor leaked.
    ZUN::CEvent gate, entered;
    journal.pGate = &gate;
    journal.pEntered = &entered;
    engine = new ZUN::CEngine(ZUN::SEngineParams());
    ASSERT_TRUE(worker.Start(engine->GetThreadManager())) << "a stopped worker starts on a new engine";
    add(99);
    entered.Wait();
    delete engine;
    gate.Set();
    drain();
    EXPECT_EQ(journal.ran, (std::vector<int>{1, 99}));
    worker.Stop();
    EXPECT_TRUE(journal.completed.empty());

    // A later engine gets a fresh dispatcher that delivers again.
    journal.pGate = nullptr;
    journal.pEntered = nullptr;
    engine = new ZUN::CEngine(ZUN::SEngineParams());
    ASSERT_TRUE(worker.Start(engine->GetThreadManager()));
    const uint32_t id = add(2);
    drain();
    ZUN::Sleep(2);
    engine->GetThreadManager()->RunFrame();
    ASSERT_EQ(journal.completed.size(), 1u);
    EXPECT_EQ(journal.completed[0].first, id);
    worker.Stop();
    delete engine;
}

TEST(WorkingThreadIds, WrapWithinTheInstanceByte)
{
    EXPECT_EQ(WorkingThread::FollowingWorkId(0x03FFFFFFu), 0x03000000u);
    EXPECT_EQ(WorkingThread::FollowingWorkId(0x00FFFFFFu), 0x00000000u);
    EXPECT_EQ(WorkingThread::FollowingWorkId(0x03000005u), 0x03000006u);
    // Each worker made takes the next instance byte.
    WorkingThread a, b;
    Journal j;
    StepParams p;
    uint32_t ida = a.AddWork(WorkingThread::WorkRequest<StepParams, Journal>{kStepWork, &j, &p, 0, nullptr});
    uint32_t idb = b.AddWork(WorkingThread::WorkRequest<StepParams, Journal>{kStepWork, &j, &p, 0, nullptr});
    EXPECT_EQ((idb >> 24), ((ida >> 24) + 1) & 0xFFu);
    EXPECT_EQ(ida & 0x00FFFFFFu, 0u);
}

} // namespace

// The command executor: commands one after the other through their phases on the hooks
// and the worker, observers told after each, and the failures that must not hang it.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "game3d/resources/CommandsExecutor.h"
#include "game3d/resources/CompressTexture.h"
#include "libs/genericlib/BufferMemoryAllocator.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureSaver.h"

#include <algorithm>

namespace {

class PhaseCommand : public CommandAdapter {
public:
    // syncTries is the number of RunSync calls it takes until the phase reports done; asyncOk is
    // what the worker phase returns. The log must outlive the command, which keeps only a pointer
    // to it.
    PhaseCommand(const char* name, Kind kind, std::vector<std::string>* log, int syncTries = 1, bool asyncOk = true)
        : CommandAdapter(ZUN::CObjectId(name), kind), m_name(name), m_pLog(log), m_syncTries(syncTries),
          m_bAsyncOk(asyncOk)
    {
    }
    void DeclareParams() override {}
    bool RunFirstHook(CommandData*) override { return Note("0"); }
    bool RunSecondHook(CommandData*) override { return Note("1"); }
    bool RunSync(CommandData*) override
    {
        // Logged before the countdown, so an attempt that is not finished leaves an entry too.
        // With 2 tries the first call counts down to 1 and returns false, the second reaches 0 and
        // returns true: two "S2" entries.
        Note("2");
        return --m_syncTries <= 0;
    }
    bool RunAsync(CommandData*) override
    {
        // Runs on the worker thread, so it must not call Note().
        m_asyncRuns++;
        return m_bAsyncOk;
    }
    std::atomic<int> m_asyncRuns{0};

private:
    // Returns true so that a hook phase can log and report success in one statement.
    bool Note(const char* phase)
    {
        m_pLog->push_back(m_name + phase);
        return true;
    }
    std::string m_name;
    std::vector<std::string>* m_pLog;
    int m_syncTries;
    bool m_bAsyncOk;
};

class CountingObserver : public CommandsExecutorNS::Observer {
public:
    void OnExecutorNotify() override { ++m_count; }
    int m_count = 0;
};

// Executor, worker and frame hooks wired together as one set. Members are destroyed in reverse
// order, so the executor goes before the worker and the thread manager it was given pointers to.
class CommandsExecutorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        worker.Start(&threads);
        executor.SetThreading(&threads, &worker);
        executor.AddObserver(&observer);
        // One store stands behind all four indices, so an entry set in it is found whichever index
        // is used.
        for (int i = 0; i < 4; ++i) executor.SetStore(i, &store);
    }
    void TearDown() override
    {
        // The executor is shut down while its worker and hooks still exist; one more frame runs
        // before the worker thread is stopped.
        executor.Shutdown();
        threads.RunFrame();
        worker.Stop();
    }
    // Frames until the executor leaves the running state (or a bound is hit).
    int RunUntilSettled(int maxFrames = 200)
    {
        // The bound turns a hang into a failed state check in the caller: after 200 frames the
        // state is still kRunning, and the loop gives up.
        int frames = 0;
        while (frames < maxFrames && (executor.GetState() == CommandsExecutor::kRunning)) {
            threads.RunFrame();
            ++frames;
            // Frames here cost next to no time, so without the pause the whole bound could be used
            // up before the worker thread gets to its job.
            if (worker.IsBusy() || worker.GetQueuedCount()) ZUN::Sleep(1);
        }
        return frames;
    }

    ZUN::CThreadManager threads;
    WorkingThread worker;
    CommandsExecutor executor;
    CountingObserver observer;
    CommandData store;
    std::vector<std::string> log;
};

TEST_F(CommandsExecutorTest, CommandsOfEachKindRunInTheirOrder)
{
    // Two tries: the synchronisation phase has to be repeated on a later call before the command
    // can move on.
    auto* sync = MemNew<PhaseCommand>("S", CommandAdapter::kSynchronous, &log, 2);
    auto* async = MemNew<PhaseCommand>("A", CommandAdapter::kAsynchronous, &log);
    auto* both = MemNew<PhaseCommand>("B", CommandAdapter::kBoth, &log);
    executor.AddCommand(sync);
    executor.AddCommand(async);
    executor.AddCommand(both);
    executor.Ready();
    executor.Start();
    RunUntilSettled();
    EXPECT_EQ(executor.GetState(), CommandsExecutor::kFinished);
    EXPECT_EQ(observer.m_count, 4) << "one notice per command and one at the end";
    // The command pointers are read after the run, which relies on the executor keeping finished
    // commands in its list.
    EXPECT_EQ(sync->m_asyncRuns, 0) << "a synchronous command never runs on the worker";
    EXPECT_EQ(async->m_asyncRuns, 1);
    EXPECT_EQ(both->m_asyncRuns, 1);
    // S needed its synchronisation twice; A ran no hook phase; B ran all of them.
    EXPECT_EQ(std::count(log.begin(), log.end(), "S2"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A0") + std::count(log.begin(), log.end(), "A2"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B0"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B2"), 1);
    // Strictly one after the other: every S entry precedes every B entry.
    auto lastS = std::find(log.rbegin(), log.rend(), "S2");
    auto firstB = std::find(log.begin(), log.end(), "B0");
    // base() points one past the last "S2", hence the + 1 on the other side. For a log S0 S1 S2 S2
    // B0 the left side is 4 and the right side 5. The counts checked above make sure both entries
    // were found.
    EXPECT_LT(std::distance(log.begin(), lastS.base()), std::distance(log.begin(), firstB) + 1);
    // The end of the run does not clear the current command: the last one stays readable, with its
    // phase completed.
    EXPECT_EQ(executor.GetCurrentCommandId(), ZUN::CObjectId("B"));
    EXPECT_EQ(executor.GetPhaseState(), CommandsExecutor::kPhaseCompleted);
}

TEST_F(CommandsExecutorTest, CancellingMarksTheRunningCommandBeforeDeletingItAndASecondCancelFindsNothing)
{
    // A command whose synchronisation phase never finishes, that says at its deletion
    // whether it had been cancelled.
    struct Watched : PhaseCommand {
        // A million tries are far more than the few frames run below, so the command is still in
        // its synchronisation phase when it is cancelled.
        Watched(std::vector<std::string>* log, int* seen) : PhaseCommand("W", kSynchronous, log, 1000000), m_pSeen(seen) {}
        ~Watched() override { *m_pSeen = IsCancelled() ? 1 : 0; }
        int* m_pSeen;
    };
    // -1 means not deleted yet, which tells a command that is still alive from one deleted without
    // being cancelled (0).
    int running = -1, queued = -1;
    executor.AddCommand(MemNew<Watched>(&log, &running));
    executor.AddCommand(MemNew<Watched>(&log, &queued));
    executor.Ready();
    executor.Start();
    for (int i = 0; i < 5; ++i) threads.RunFrame();
    // Asserted, because the values below mean something only if the first command is in progress
    // at the cancel.
    ASSERT_EQ(executor.GetPhaseState(), CommandsExecutor::kPhaseRunning);
    executor.Cancel();
    // Read right after Cancel() with no frame in between: both commands are deleted inside the
    // call itself.
    EXPECT_EQ(running, 1) << "the command in progress was told first";
    EXPECT_EQ(queued, 0) << "a command that never ran was deleted as it was";
    EXPECT_EQ(executor.GetCommandCount(), 0u);
    EXPECT_EQ(executor.GetCurrentCommandId(), ZUN::CObjectId());
    executor.Cancel(); // nothing left to cancel or delete
    EXPECT_EQ(executor.GetCommandCount(), 0u);
    // Filled again, it runs again.
    executor.AddCommand(MemNew<PhaseCommand>("S", CommandAdapter::kSynchronous, &log));
    // A cancelled executor needs the same Ready() and Start() as a fresh one.
    executor.Ready();
    executor.Start();
    RunUntilSettled();
    EXPECT_EQ(executor.GetState(), CommandsExecutor::kFinished);
}

TEST_F(CommandsExecutorTest, AnEmptyListFinishesAtTheFirstAdvance)
{
    executor.Ready();
    executor.Start();
    RunUntilSettled();
    EXPECT_EQ(executor.GetState(), CommandsExecutor::kFinished);
    // No commands, so only the notice for the end of the run arrives.
    EXPECT_EQ(observer.m_count, 1);
}

TEST_F(CommandsExecutorTest, AFailedWorkerPhaseEndsTheRunInsteadOfHanging)
{
    // The false makes the worker phase report failure; the sync count of 1 plays no part for an
    // asynchronous command.
    auto* failing = MemNew<PhaseCommand>("F", CommandAdapter::kAsynchronous, &log, 1, false);
    auto* after = MemNew<PhaseCommand>("N", CommandAdapter::kSynchronous, &log);
    executor.AddCommand(failing);
    executor.AddCommand(after);
    executor.Ready();
    executor.Start();
    RunUntilSettled();
    EXPECT_EQ(executor.GetState(), CommandsExecutor::kFailed);
    // A successful run of these two would have given three notices, one per command and one at the
    // end.
    EXPECT_EQ(observer.m_count, 1);
    // The failing command has no hook phase and so logs nothing itself: an entry here could only
    // come from the second command.
    EXPECT_TRUE(log.empty()) << "the next command never starts";
}

TEST_F(CommandsExecutorTest, CompressingA320By176TextureInFormat3TakesItsBuffer)
{
    // The photo capture tests of this program share the allocator: the first to initialise it
    // sizes it for them all.
    ASSERT_TRUE(ZUN::CBufferMemoryAllocator::GetInstance()->Initialise(16 * 1024 * 1024));
    auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(texture->Create(320, 176, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0), 1);
    Entry<ZUN::ITexture*> input(texture);
    Entry<ZUN::eSaveTexture> format(ZUN::kSaveTextureFormat3);
    // The two outputs start empty and are filled in by the command.
    Entry<uint8_t*> buffer;
    Entry<uint32_t> size;
    store.Set(CompressTexture::TextureInput(), &input);
    store.Set(CompressTexture::FormatInput(), &format);
    store.Set(CompressTexture::BufferOutput(), &buffer);
    store.Set(CompressTexture::SizeOutput(), &size);
    auto* compress = MemNew<CompressTexture>(ZUN::CObjectId("Compress"));
    // The store keys are the parameter ids themselves, so each parameter is bound to the key of
    // the same name.
    compress->BindParam(&store, CompressTexture::TextureInput(), CompressTexture::TextureInput());
    compress->BindParam(&store, CompressTexture::FormatInput(), CompressTexture::FormatInput());
    compress->BindParam(&store, CompressTexture::BufferOutput(), CompressTexture::BufferOutput());
    compress->BindParam(&store, CompressTexture::SizeOutput(), CompressTexture::SizeOutput());
    executor.AddCommand(compress);
    executor.Ready();
    executor.Start();
    RunUntilSettled();
    EXPECT_EQ(executor.GetState(), CommandsExecutor::kFinished);
    // The pixels take 320 * 176 * 3 = 168960 bytes; the buffer is 4096 bytes larger, which also
    // covers the 24 extra bytes counted in the written size below.
    EXPECT_EQ(CompressTexture::BufferSizeFor(320, 176, 3), 173056u);
    EXPECT_NE(buffer.m_value, nullptr) << "the worker's copy of the store wrote through to the owner's entries";
    EXPECT_EQ(size.m_value, 24u + 320u * 176u * 3u);
    EXPECT_EQ(buffer.m_value[0], 'Q');
    ZUN::ObjectRef::Release(texture);
    // Comes last, after the buffer's contents have been read.
    ZUN::CBufferMemoryAllocator::GetInstance()->Reset();
}

TEST(CompressTextureStream, AWritePastTheBufferFails)
{
    auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(texture->Create(16, 16, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0), 1);
    // One byte short: the image takes 16 * 16 * 3 + 24 = 792 bytes and the room is 791.
    std::vector<uint8_t> room(16 * 16 * 3 + 23, 0xAB);
    ZUN::MemBufferOutputStream stream(room.data(), room.size());
    EXPECT_EQ(ZUN::SaveTextureToStream(texture, stream, ZUN::kSaveTextureFormat3, 90, 0), 0);
    EXPECT_EQ(stream.GetSize(), 0u) << "nothing written when the image does not fit";
    // Exactly 792 bytes, so the full size is accepted and the limit is not off by one.
    std::vector<uint8_t> enough(16 * 16 * 3 + 24);
    ZUN::MemBufferOutputStream fits(enough.data(), enough.size());
    EXPECT_EQ(ZUN::SaveTextureToStream(texture, fits, ZUN::kSaveTextureFormat3, 90, 0), 1);
    EXPECT_EQ(fits.GetSize(), enough.size());
    ZUN::ObjectRef::Release(texture);
}

TEST(CommandAdapterParams, BindingAndReadingThroughStores)
{
    class P : public CommandAdapter {
    public:
        P() : CommandAdapter(ZUN::CObjectId("P"), kSynchronous) {}
        void DeclareParams() override
        {
            DeclareParam(ZUN::CObjectId("IN"));
            // Counts the calls, to show that the declaration happens once however many parameters
            // are bound.
            ++declared;
        }
        int declared = 0;
    } p;
    CommandData store;
    Entry<uint32_t> value(7);
    store.Set(ZUN::CObjectId("KEY"), &value);
    // The store already holds a value, but without a binding the parameter has no key to look
    // under and reads as zero.
    EXPECT_EQ(p.GetParam<uint32_t>(ZUN::CObjectId("IN"), &store), 0u) << "undeclared before binding";
    p.BindParam(&store, ZUN::CObjectId("IN"), ZUN::CObjectId("KEY"));
    // The repeated binding must neither declare again nor disturb the first.
    p.BindParam(&store, ZUN::CObjectId("IN"), ZUN::CObjectId("KEY"));
    EXPECT_EQ(p.declared, 1);
    EXPECT_EQ(p.GetParam<uint32_t>(ZUN::CObjectId("IN"), &store), 7u);
    EXPECT_EQ(p.GetParam<uint32_t>(ZUN::CObjectId("IN"), nullptr), 0u);
    EXPECT_EQ(p.GetParam<float>(ZUN::CObjectId("IN"), &store), 0.0f) << "another type reads as its default";
    p.SetParam<uint32_t>(ZUN::CObjectId("IN"), &store, 9u);
    // The store holds a pointer to the entry, so setting the parameter changes the caller's own
    // variable from 7 to 9.
    EXPECT_EQ(value.m_value, 9u);
}

} // namespace

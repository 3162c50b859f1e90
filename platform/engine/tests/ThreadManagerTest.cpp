// The stand-in engine frame: sync objects' hooks in their passes, by order word then by
// adding order, added and removed from inside hooks, and freed when finished.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Allocator.h"
#include "platform/engine/Event.h"
#include "platform/engine/Thread.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/Threads.h"

namespace {

// What the hooks did, as the pass digit and the object's name: "3b" is the third hook of b. The
// tests share it, so one that compares it clears it first.
std::vector<std::string> g_log;
// Objects built and not yet destroyed. It is atomic because one test builds objects on a second
// thread while the frames on the main thread free others.
std::atomic<int> g_live{0};

class LoggedSync : public ZUN::ThreadSync {
public:
    static LoggedSync* Make(const char* name, uint32_t order = 0)
    {
        // The object is built in place in a block of the engine's allocator. Once added it belongs
        // to the manager, which frees it; the tests never do.
        void* block = ZUN::IAllocator::Instance()->Allocate(sizeof(LoggedSync), __FILE__, __LINE__, "test",
                                                            ZUN::kAllocObject);
        auto* sync = new (block) LoggedSync(name);
        sync->SetOrder(order);
        return sync;
    }
    explicit LoggedSync(const char* name) : m_name(name) { ++g_live; }
    ~LoggedSync() override { --g_live; }

    std::string m_name;
    // How many third hooks answer false before one answers true: 0 finishes at the first call, 1
    // at the second, and -1 never finishes.
    int m_finishAfter = -1;
    ZUN::CThreadManager* m_pAddOnFirst = nullptr;
    ZUN::ThreadSync* m_pToAdd = nullptr;
    ZUN::ThreadSync* m_pToRemove = nullptr;

protected:
    void FirstHook() override
    {
        g_log.push_back("1" + m_name);
        // The exchange empties the pointer, so the same hook in the next frame adds or removes
        // nothing a second time.
        if (m_pAddOnFirst && m_pToAdd) m_pAddOnFirst->Add(std::exchange(m_pToAdd, nullptr));
        if (m_pAddOnFirst && m_pToRemove) m_pAddOnFirst->Remove(std::exchange(m_pToRemove, nullptr));
    }
    void SecondHook() override { g_log.push_back("2" + m_name); }
    bool ThirdHook() override
    {
        g_log.push_back("3" + m_name);
        // The count is lowered only while it is not negative, so an object left at -1 stays there
        // and runs on.
        return m_finishAfter >= 0 && --m_finishAfter < 0;
    }
};

TEST(ThreadManager, FrameRunsPassesByOrderThenAddingOrder)
{
    g_log.clear();
    {
        ZUN::CThreadManager manager;
        manager.Add(LoggedSync::Make("b", 5));
        manager.Add(LoggedSync::Make("a", 1));
        manager.Add(LoggedSync::Make("c", 5));
        // b and c share order 5 and keep their adding order, while a, added second with order 1,
        // goes first. The third hooks run between update and the second hooks.
        manager.RunFrame([] { g_log.push_back("update"); }, [] { g_log.push_back("render"); });
        EXPECT_EQ(g_log, (std::vector<std::string>{"1a", "1b", "1c", "update", "3a", "3b", "3c", "2a", "2b", "2c",
                                                   "render"}));
        EXPECT_EQ(g_live, 3);
    }
    EXPECT_EQ(g_live, 0) << "the manager frees what is still registered";
}

TEST(ThreadManager, AddedInAPassJoinsTheNextAndFinishedOnesAreFreed)
{
    g_log.clear();
    ZUN::CThreadManager manager;
    LoggedSync* adder = LoggedSync::Make("a");
    LoggedSync* late = LoggedSync::Make("n");
    LoggedSync* doomed = LoggedSync::Make("d");
    adder->m_pAddOnFirst = &manager;
    adder->m_pToAdd = late;
    adder->m_pToRemove = doomed;
    adder->m_finishAfter = 1;
    manager.Add(adder);
    manager.Add(doomed);
    EXPECT_FALSE(manager.Add(nullptr));
    manager.Add(adder); // twice changes nothing

    // a's first hook adds n and removes d. d stands behind a in this pass and is skipped, then
    // freed; n waits for the next pass. That leaves a and n alive.
    manager.RunFirstHooks();
    EXPECT_EQ(g_log, (std::vector<std::string>{"1a"})) << "removed in the pass: not called after; added: not yet";
    EXPECT_EQ(g_live, 2) << "the removed object is freed at the end of the pass";
    // This call lowers a's count from 1 to 0, which still answers false, so a stays for the second
    // hooks.
    manager.RunThirdHooks();
    manager.RunSecondHooks();
    // In this frame a's third hook takes the count from 0 to -1 and answers true, so the log has
    // "2n" but no second "2a".
    manager.RunFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"1a", "3a", "3n", "2a", "2n", "1a", "1n", "3a", "3n", "2n"}));
    EXPECT_EQ(manager.GetSyncCount(), 1u) << "a third hook answering true drops the object";
    EXPECT_EQ(g_live, 1);
}

TEST(ThreadManager, AddAndRemoveFromAnotherThread)
{
    g_log.clear();
    ZUN::CThreadManager manager;
    std::atomic<bool> stop{false};
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) {
            LoggedSync* s = LoggedSync::Make("x");
            // Set before Add, because the frames on the other thread may run and free the object
            // as soon as it is registered.
            s->m_finishAfter = 0;
            manager.Add(s);
        }
        stop = true;
    });
    while (!stop) manager.RunFrame();
    other.join();
    // Objects added after the loop's last third pass are still registered here; one more frame
    // finishes them.
    manager.RunFrame();
    EXPECT_EQ(manager.GetSyncCount(), 0u);
    EXPECT_EQ(g_live, 0);
}

TEST(EngineThread, RunsNamedWithItsOptionsAndJoins)
{
    struct Shared {
        ZUN::CEvent go;
        uint32_t seenId = 0;
    } shared;
    ZUN::CThread thread;
    ZUN::CThread::Options options;
    options.stackSize = 256 * 1024;
    options.lowerPriority = true;
    options.name = "WorkingThread";
    ASSERT_TRUE(thread.Start(
        [](void* p) -> uint32_t {
            auto* s = static_cast<Shared*>(p);
            // The thread holds here until the test has read its id and sets the event.
            s->go.Wait();
            s->seenId = ZUN::GetCurrentThreadId();
            return 7;
        },
        &shared, options));
    const uint32_t id = thread.GetThreadId();
    EXPECT_NE(id, ZUN::GetCurrentThreadId());
    shared.go.Set();
    // Join hands back the function's result, and once it returns the thread has ended, so seenId
    // can be read without a lock.
    EXPECT_EQ(thread.Join(), 7u);
    EXPECT_EQ(shared.seenId, id) << "the id the thread reports is the one it runs under";
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_GE(ZUN::CThread::GetProcessorsInfo().count, 1u);
}

TEST(EngineEvent, IsAutoReset)
{
    ZUN::CEvent event;
    // A wait of 0 only asks for the state: a new event starts cleared.
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0)) << "a wait that succeeds clears the event";
    event.Set();
    // Reset takes back a Set that no wait has used up yet.
    event.Reset();
    EXPECT_FALSE(event.Wait(1));
}

} // namespace

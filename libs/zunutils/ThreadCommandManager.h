// Defers changes to engine objects to the synchronisation point: any thread posts
// commands; the manager, a sync object of the engine's thread manager, runs them in its
// third hook and gives persistent commands their per-frame calls in the first two.
#pragma once
#include <atomic>
#include <cstdint>

#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/zunutils/ThreadCommand.h"
#include "platform/engine/ThreadManager.h"

class ThreadCommandManager : public ZUN::ThreadSync {
public:
    ThreadCommandManager();
    ~ThreadCommandManager() override;

    // Takes the command over (list 0: run once at the next synchronisation; list 1: run
    // at every synchronisation until it answers true). A closed or released manager, or
    // another list, refuses: the command is destroyed and the answer is false.
    bool Post(CThreadCommand* command, const int& list);
    // No more posts; the next synchronisation still runs what is there, then the manager
    // reports itself finished.
    void Release() { m_bReleased = true; }
    // No more posts; the next synchronisation destroys everything unrun.
    void Close() { m_bClosed = true; }
    // At the end of the next synchronisation every command is destroyed unrun; the
    // manager keeps running.
    void RequestClear() { m_bClearRequested = true; }
    void DeleteAll();

    // Bit 0 enables the first-hook calls, bit 1 the second-hook calls; 0 holds the
    // synchronisation too (unless released).
    void SetPhaseEnableBits(uint32_t bits) { m_phaseBits = bits; }
    uint32_t GetPhaseEnableBits() const { return m_phaseBits; }

    void RunPhase1Hooks();
    void RunPhase2Hooks();
    bool Synchronize();

    size_t GetPersistentCount() const { return m_persistent.Count(); }
    size_t GetPostedCount();

protected:
    void FirstHook() override { RunPhase1Hooks(); }
    void SecondHook() override { RunPhase2Hooks(); }
    bool ThirdHook() override { return Synchronize(); }

private:
    ZUN::CGrowableArray<CThreadCommand*> m_runOnce;
    ZUN::CGrowableArray<CThreadCommand*> m_postedRunOnce;
    ZUN::CGrowableArray<CThreadCommand*> m_persistent;
    ZUN::CGrowableArray<CThreadCommand*> m_postedPersistent;
    ZUN::CGrowableArray<CThreadCommand*> m_toRemove;
    std::atomic<bool> m_bReleased{false};
    std::atomic<bool> m_bClosed{false};
    std::atomic<bool> m_bClearRequested{false};
    std::atomic<bool> m_bPostedWaiting{false};
    CriticalSection m_lock;
    std::atomic<uint32_t> m_phaseBits{3};
};

// A new manager carrying the thread manager's identity words; the owner sets its order
// and adds it to the thread manager.
ThreadCommandManager* CreateThreadCommandManager(ZUN::CThreadManager* manager);

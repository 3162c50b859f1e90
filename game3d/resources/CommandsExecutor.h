// Runs a fixed list of commands one after the other, each through its phases on the
// thread command manager's hooks and on the worker, with observers told after every
// command and once when the list is done (photo mode: capture, then compress three
// images off the main thread).
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "game3d/resources/CommandAdapter.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/zunutils/ThreadCommandManager.h"

namespace CommandsExecutorNS {
class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnExecutorNotify() = 0;
};
} // namespace CommandsExecutorNS

class CommandsExecutor {
public:
    enum State : int32_t { kEmpty = 0, kReady = 2, kRunning = 3, kHeld = 4, kFinished = 5, kFailed = 6 };
    enum PhaseState : int32_t { kPhaseIdle = 0, kPhaseRunning = 1, kPhaseCompleted = 2 };
    static constexpr uint64_t kAsyncWorkType = 0x34567894u;

    // Runs phase 2 at the synchronisation point and phases 0 and 1 in the hooks.
    class SynchCommandExecutor : public CThreadCommand {
    public:
        SynchCommandExecutor(CommandAdapter* command, CommandsExecutor* executor)
            : m_pCommand(command), m_pExecutor(executor)
        {
        }
        bool Execute() override;
        void OnPhase1() override;
        void OnPhase2() override;

    private:
        CommandAdapter* m_pCommand;
        CommandsExecutor* m_pExecutor;
    };

    // Runs phase 3 on the worker with a copy of store 3.
    class AsyncCommandExecutor : public WorkWP<CommandData, CommandAdapter> {
    public:
        uint64_t GetTypeId() const override { return kAsyncWorkType; }

    protected:
        bool DoWork() override;
    };

    // Stays posted; advances the executor in the first hook while not paused.
    class ExecuteCommandCaller : public CThreadCommand {
    public:
        explicit ExecuteCommandCaller(CommandsExecutor* executor) : m_pExecutor(executor) {}
        bool Execute() override { return false; }
        void OnPhase1() override;
        void SetPaused(bool paused);
        bool IsPaused();

    private:
        CommandsExecutor* m_pExecutor;
        std::mutex m_lock;
        bool m_bPaused = true;
    };

    CommandsExecutor();
    ~CommandsExecutor();
    CommandsExecutor(const CommandsExecutor&) = delete;
    CommandsExecutor& operator=(const CommandsExecutor&) = delete;

    bool SetThreading(ZUN::CThreadManager* threads, WorkingThread* worker);
    // Takes the command over; commands run in the order they were added.
    void AddCommand(CommandAdapter* command, void* controller = nullptr);
    void AddObserver(CommandsExecutorNS::Observer* observer) { m_observers.push_back(observer); }
    // Phase `phase` (0 to 3) reads and writes this store (not owned).
    void SetStore(int phase, CommandData* store);
    int Ready();
    // Runs the list from its first command; the first advance comes at a first hook.
    int Start();
    void Clear();
    // Closes the thread command manager (its commands are dropped unrun) and clears.
    void Shutdown();
    // Gives the run up: the command in progress is marked cancelled, then the executor shuts
    // down (a phase still on the worker is waited for) and deletes every command. A second
    // call finds nothing left; the executor can be filled and started again.
    void Cancel();
    // Resets every command (its phases, and what the command keeps of its last run); true.
    bool ResetCommands();

    int32_t GetState() const { return m_state; }
    int32_t GetPhaseState() const { return m_phaseState; }
    const ZUN::CObjectId& GetCurrentCommandId() const { return m_currentId; }
    size_t GetCommandCount() const { return m_commands.size(); }

private:
    void Advance();
    void RunCurrent();
    void Notify();
    void OnCommandComplete(const ZUN::CObjectId* id);
    void OnAsyncFailed();
    void OnAsyncDone(bool succeeded);
    CommandData* Store(int phase) const { return m_stores[phase]; }

    std::vector<CommandsExecutorNS::Observer*> m_observers;
    std::vector<std::pair<CommandAdapter*, void*>> m_commands;
    size_t m_current = 0;
    int32_t m_state = kEmpty;
    int32_t m_phaseState = kPhaseIdle;
    ZUN::CObjectId m_currentId;
    CommandData* m_stores[4] = {nullptr, nullptr, nullptr, nullptr};
    ThreadCommandManager* m_pCommandManager = nullptr;
    ZUN::CThreadManager* m_pThreads = nullptr;
    WorkingThread* m_pWorker = nullptr;
    ExecuteCommandCaller* m_pCaller = nullptr;
    bool m_bShutDown = false;
    // Set on the worker when a command's work failed; read at the next advance.
    std::atomic<bool> m_bFailurePending{false};
    // Works queued and not yet finished: shutting down waits for them, since they run
    // the commands it destroys.
    std::atomic<int> m_asyncInFlight{0};
    uint32_t m_lastWorkId = WorkingThread::kInvalidWorkId;
    ZUN::GFunctor1C<CommandsExecutor, bool> m_asyncReport{this, &CommandsExecutor::OnAsyncDone};
    ZUN::GFunctor1C<CommandsExecutor, const ZUN::CObjectId*> m_completion{this, &CommandsExecutor::OnCommandComplete};
};

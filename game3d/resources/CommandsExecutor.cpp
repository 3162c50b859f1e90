/*
 * Drives a list of commands one at a time from the engine's hooks. Start posts a caller whose
 * first hook calls Advance; that launches the current command and pauses the caller. The command's
 * completion, or a failure, lifts the pause from whichever thread it happens on, and the next
 * first hook closes the step and starts the next one. Queued worker phases are counted, because
 * Shutdown must see that count at zero before it deletes the commands.
 */
#include "game3d/resources/CommandsExecutor.h"

#include <mutex>

#include "libs/genericlib/Memory.h"
#include "platform/engine/Threads.h"

namespace {
std::once_flag s_asyncRegistered;
} // namespace

bool CommandsExecutor::SynchCommandExecutor::Execute()
{
    m_pCommand->RunPhase(m_pExecutor->Store(2), 2);
    // With a command of both kinds this stays false until the worker phase is done too. Phases
    // already done are not repeated by later calls, while a failed one is tried again.
    return m_pCommand->IsComplete();
}

void CommandsExecutor::SynchCommandExecutor::OnPhase1()
{
    m_pCommand->RunPhase(m_pExecutor->Store(0), 0);
}

void CommandsExecutor::SynchCommandExecutor::OnPhase2()
{
    m_pCommand->RunPhase(m_pExecutor->Store(1), 1);
}

bool CommandsExecutor::AsyncCommandExecutor::DoWork()
{
    CommandAdapter* command = GetTarget();
    if (!command) return false;
    // Taken first: once the phase completes, the main side may move on and drop the command.
    CommandAdapter::AsyncReport* report = command->GetAsyncReport();
    command->RunPhase(&m_params, 3);
    const bool done = command->IsPhaseDone(3);
    // Reported after the phase has run: the report lowers the in-flight count, and at zero
    // Shutdown goes on to delete the commands.
    if (report) (*report)(done);
    return done;
}

void CommandsExecutor::ExecuteCommandCaller::OnPhase1()
{
    if (!IsPaused()) m_pExecutor->Advance();
}

void CommandsExecutor::ExecuteCommandCaller::SetPaused(bool paused)
{
    // The pause is set while advancing and may be lifted on the worker, hence the lock.
    std::lock_guard<std::mutex> guard(m_lock);
    m_bPaused = paused;
}

bool CommandsExecutor::ExecuteCommandCaller::IsPaused()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bPaused;
}

CommandsExecutor::CommandsExecutor()
{
    // The work type is shared by all executors, so its creator is registered once per process.
    std::call_once(s_asyncRegistered, [] {
        if (auto* registry = WorksRegistry::GetInstance()) {
            registry->RegisterCreator(kAsyncWorkType, []() -> WorkBase* { return MemNew<AsyncCommandExecutor>(); });
        }
    });
}

CommandsExecutor::~CommandsExecutor()
{
    if (!m_bShutDown) Shutdown();
}

bool CommandsExecutor::SetThreading(ZUN::CThreadManager* threads, WorkingThread* worker)
{
    m_pThreads = threads;
    m_pWorker = worker;
    return true;
}

void CommandsExecutor::AddCommand(CommandAdapter* command, void* controller)
{
    if (!command) return;
    // Both functors are members of this executor, so a command must not run a phase after the
    // executor is gone.
    command->SetCompletion(&m_completion);
    command->SetAsyncReport(&m_asyncReport);
    // The list keeps the order of adding: each compress command reads what the one
    // before it produced.
    m_commands.emplace_back(command, controller);
}

void CommandsExecutor::SetStore(int phase, CommandData* store)
{
    if (phase >= 0 && phase < 4) m_stores[phase] = store;
}

int CommandsExecutor::Ready()
{
    m_state = kReady;
    m_phaseState = kPhaseIdle;
    m_currentId = ZUN::CObjectId();
    return 0;
}

int CommandsExecutor::Start()
{
    m_current = 0;
    m_bFailurePending = false;
    // The manager and the caller are kept for later runs until Shutdown drops them.
    if (!m_pCommandManager) {
        m_pCommandManager = CreateThreadCommandManager(m_pThreads);
        if (!m_pCommandManager) {
            m_state = kFailed;
            Notify();
            return 0;
        }
        if (m_pThreads) m_pThreads->Add(m_pCommandManager);
        // The caller is created paused, so a hook that comes before the state is set below does
        // not advance.
        m_pCaller = MemNew<ExecuteCommandCaller>(this);
        const int persistent = kPostPersistent;
        if (!m_pCaller || !m_pCommandManager->Post(m_pCaller, persistent)) {
            m_pCaller = nullptr;
            m_state = kFailed;
            Notify();
            return 0;
        }
    }
    m_state = kRunning;
    m_phaseState = kPhaseIdle;
    m_pCaller->SetPaused(false);
    return 0;
}

void CommandsExecutor::Advance()
{
    // Reading also clears the flag, so one failure ends the run once. It is tested before the
    // running command is closed, or a failed command would be announced as completed.
    if (m_bFailurePending.exchange(false)) {
        // A phase on the worker failed or a work could not be queued: nothing would
        // ever complete the command, so the run ends here where observers see it.
        m_state = kFailed;
        m_pCaller->SetPaused(true);
        Notify();
        return;
    }
    // Being here with a phase running means the command has finished. Observers are told while its
    // id is still current, then the index moves on. Two commands give three notifications: one
    // after each, and one for the finished list. An empty list gives only the last.
    if (m_phaseState == kPhaseRunning) {
        m_phaseState = kPhaseCompleted;
        m_currentId = m_commands[m_current].first->GetId();
        Notify();
        ++m_current;
    }
    if (m_current < m_commands.size()) {
        m_state = kRunning;
        m_phaseState = kPhaseRunning;
        m_currentId = m_commands[m_current].first->GetId();
        RunCurrent();
        return;
    }
    m_state = kFinished;
    m_pCaller->SetPaused(true);
    Notify();
}

void CommandsExecutor::RunCurrent()
{
    CommandAdapter* command = m_commands[m_current].first;
    // Paused first: a work can complete before this returns.
    m_pCaller->SetPaused(true);
    if (m_state == kHeld) return;
    const CommandAdapter::Kind kind = command->GetKind();
    if (kind == CommandAdapter::kSynchronous || kind == CommandAdapter::kBoth) {
        const int persistent = kPostPersistent;
        // A failed post takes the same route as a failed work: the next first hook ends the run.
        // The worker phase is then not queued.
        if (!m_pCommandManager->Post(MemNew<SynchCommandExecutor>(command, this), persistent)) {
            OnAsyncFailed();
            return;
        }
    }
    if (kind == CommandAdapter::kAsynchronous || kind == CommandAdapter::kBoth) {
        // The worker gets its own list of entries, so a later Set on the original store cannot
        // disturb its lookups; the entries themselves are shared.
        CommandData copy = m_stores[3] ? *m_stores[3] : CommandData();
        WorkingThread* worker = m_pWorker ? m_pWorker : &WorkingThread::GetInstance();
        // Counted before queueing, since the work can finish and lower the count before AddWork
        // returns. A refused work is taken off again.
        ++m_asyncInFlight;
        m_lastWorkId = worker->AddWork(
            WorkingThread::WorkRequest<CommandData, CommandAdapter>{kAsyncWorkType, command, &copy, 0, nullptr});
        if (m_lastWorkId == WorkingThread::kInvalidWorkId) {
            --m_asyncInFlight;
            OnAsyncFailed();
        }
    }
}

void CommandsExecutor::Notify()
{
    for (CommandsExecutorNS::Observer* o : m_observers) o->OnExecutorNotify();
}

void CommandsExecutor::OnCommandComplete(const ZUN::CObjectId*)
{
    // Only the pause is lifted here; moving to the next command is left to the first hook, not to
    // the thread that finished the last phase.
    if (m_pCaller) m_pCaller->SetPaused(false);
}

void CommandsExecutor::OnAsyncFailed()
{
    // The flag goes up before the pause is lifted: in the other order a hook in between would take
    // the command for completed.
    m_bFailurePending = true;
    if (m_pCaller) m_pCaller->SetPaused(false);
}

void CommandsExecutor::OnAsyncDone(bool succeeded)
{
    // The failure is recorded before the count drops, because at zero Shutdown may continue and
    // let go of the caller.
    if (!succeeded) OnAsyncFailed();
    --m_asyncInFlight;
}

void CommandsExecutor::Clear()
{
    // The executor owns its commands, so no posted or queued phase may still refer to them here.
    // Observers and stores stay registered.
    for (auto& [command, controller] : m_commands) MemDeleteObject(command);
    m_commands.clear();
    m_current = 0;
    m_state = kEmpty;
    m_phaseState = kPhaseIdle;
    m_currentId = ZUN::CObjectId();
}

bool CommandsExecutor::ResetCommands()
{
    // Start does not clear phases, and a command that is already complete does not call its
    // completion again, which would leave the caller paused. A list that has run is therefore
    // reset before it is started again.
    for (auto& [command, controller] : m_commands) command->Reset();
    return true;
}

void CommandsExecutor::Cancel()
{
    if (m_phaseState == kPhaseRunning && m_current < m_commands.size()) m_commands[m_current].first->Cancel();
    // Deleting the commands before their posted and queued phases are gone would leave
    // those phases running deleted commands: shutting down waits for them first.
    Shutdown();
}

void CommandsExecutor::Shutdown()
{
    WorkingThread* worker = m_pWorker ? m_pWorker : &WorkingThread::GetInstance();
    // A work cancelled in time sends no report, so its count is taken off here; otherwise the loop
    // below would wait for it forever.
    if (m_asyncInFlight > 0 && m_lastWorkId != WorkingThread::kInvalidWorkId && worker->CancelWork(m_lastWorkId)) {
        --m_asyncInFlight;
    }
    while (m_asyncInFlight > 0) ZUN::Sleep(1);
    if (m_pCommandManager) {
        m_pCommandManager->Close();
        // Without a thread manager nobody runs its last synchronisation.
        if (!m_pThreads) m_pCommandManager->Free();
    }
    m_pCommandManager = nullptr;
    m_pCaller = nullptr;
    // Comes after the manager is closed, because the phases posted there hold pointers to these
    // commands.
    Clear();
    m_bShutDown = true;
}
